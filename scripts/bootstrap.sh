#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: when all are
# present it only asks dpkg and returns.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config git ccache
  libsdl2-dev libepoxy-dev libglm-dev libimgui-dev libbullet-dev
  libsqlite3-dev libcurl4-openssl-dev libarchive-dev libssl-dev nlohmann-json3-dev libstb-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libfuzzer-14-dev
  xvfb xauth libgl1-mesa-dri libegl1 libegl-mesa0 libgles2
  fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
