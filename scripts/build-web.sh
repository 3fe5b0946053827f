#!/usr/bin/env bash
# Builds the game to WebAssembly with Debian's Emscripten (preset "web").
#
# The libraries the game links (Bullet, SQLite, SDL2, GoogleTest) are built
# from Debian's own sources once, into build/web-deps/<package>-<version>/,
# and reused until Debian's version changes. Emscripten's "ports"
# (-sUSE_SDL=2 and the like) download from the internet and are never used.
#
#   scripts/build-web.sh            dependencies, then the game in build/web/
#   scripts/build-web.sh deps       the dependencies only
#
# JOBS (default: the number of cores) limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${JOBS:-$(nproc)}"
what="${1:-all}"
deps="$root/build/web-deps"

log() { echo "build-web: $*"; }
# Emscripten's JavaScript tools need node's Debian modules (acorn).
export NODE_PATH=/usr/share/nodejs
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# --- Debian packages: the compiler, headers the web build needs, and a
# deb-src entry mirroring the machine's own apt source so that
# `apt-get source` finds the libraries' sources.
PACKAGES=(emscripten nodejs libfast-float-dev libc++-14-dev dpkg-dev xz-utils make
          libbullet-dev libsdl2-dev libsqlite3-dev zlib1g-dev libarchive-dev googletest)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
src_list=/etc/apt/sources.list.d/sniper-web-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  base=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$base" ]; then
    echo "build-web: no $base to mirror as a deb-src entry; add one by hand" >&2
    exit 1
  fi
  log "adding $src_list (deb-src twin of $base)"
  sed 's/^Types:.*/Types: deb-src/' "$base" | $SUDO tee "$src_list"
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ "$need_update" = 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The source package and version behind an installed binary package: the web
# libraries are the very versions the native build links.
src_of() { dpkg-query -W -f='${source:Package}' "$1"; }
ver_of() { dpkg-query -W -f='${source:Version}' "$1"; }

# Unpacks a Debian source package into build/web-deps/src/ and prints its
# directory.
fetch_source() {
  local pkg="$1" ver="$2"
  mkdir -p "$deps/src"
  local dir
  dir="$(find "$deps/src" -maxdepth 1 -type d -name "${pkg}-*" -print -quit)"
  if [ -z "$dir" ] || ! grep -qs "^${pkg} (${ver})" "$dir/debian/changelog"; then
    [ -n "$dir" ] && rm -rf "$dir"
    (cd "$deps/src" && apt-get source -qq "${pkg}=${ver}" >&2)
    dir="$(find "$deps/src" -maxdepth 1 -type d -name "${pkg}-*" -print -quit)"
  fi
  echo "$dir"
}

build_bullet() {
  local src="$1" out="$2" b="$deps/work/bullet"
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_BULLET3=OFF
  cmake --build "$b" -j "$jobs" --target BulletDynamics BulletCollision LinearMath BulletSoftBody
  mkdir -p "$out/lib" "$out/include/bullet"
  find "$b" -name 'lib*.a' -exec cp {} "$out/lib/" \;
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$out/include/bullet/" \;)
}

build_sqlite() {
  local src="$1" out="$2" b="$deps/work/sqlite"
  rm -rf "$b" && mkdir -p "$b"
  # The amalgamation is made by the native tools; only its compile is web.
  (cd "$b" && "$src/configure" --disable-tcl  && make -j "$jobs" sqlite3.c )
  mkdir -p "$out/lib" "$out/include"
  # One thread in the browser; extensions cannot be loaded there.
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_ENABLE_JSON1 -DSQLITE_DEFAULT_FOREIGN_KEYS=0
  emar rcs "$out/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$out/include/"
}

build_sdl2() {
  local src="$1" out="$2" b="$deps/work/sdl2"
  rm -rf "$b" && mkdir -p "$b"
  # SDL2's own emscripten back-end (video, audio, events, timers), static.
  (cd "$b" && emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$out" \
      --disable-shared --enable-static --disable-pthreads --disable-threads --disable-assembly \
      --disable-cpuinfo --disable-joystick --disable-haptic --disable-hidapi --disable-sensor \
      --disable-power --disable-filesystem --disable-loadso --disable-video-x11 --disable-video-wayland \
      --disable-video-vulkan --disable-video-opengl --enable-video-opengles --disable-pulseaudio \
      --disable-alsa --disable-pipewire --disable-jack --disable-sndio --disable-esd --disable-arts \
      --disable-nas --disable-libsamplerate --disable-dbus --disable-ibus --disable-fcitx \
      --disable-libudev CFLAGS=-O2 && emmake make -j "$jobs" && emmake make install)
}

build_zlib() {
  local src="$1" out="$2" b="$deps/work/zlib" f
  rm -rf "$b" && mkdir -p "$b" "$out/lib" "$out/include"
  cp "$src/zconf.h.in" "$b/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -I"$b" -c "$src/$f.c" -o "$b/$f.o"
  done
  emar rcs "$out/lib/libz.a" "$b"/*.o
  cp "$src/zlib.h" "$b/zconf.h" "$out/include/"
}

build_libarchive() {
  local src="$1" out="$2" b="$deps/work/libarchive" zlib
  zlib="$(cat "$deps/zlib.prefix")"
  rm -rf "$b"
  # Reading gzipped tar files is all the game asks of it.
  # (Make, not Ninja: on Emscripten its shared and static targets write one file.)
  emcmake cmake -S "$src" -B "$b" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
    -DENABLE_ZLIB=ON -DZLIB_INCLUDE_DIR="$zlib/include" -DZLIB_LIBRARY="$zlib/lib/libz.a" \
    -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_OPENSSL=OFF -DENABLE_LIBB2=OFF -DENABLE_LZ4=OFF \
    -DENABLE_LZO=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF -DENABLE_LIBXML2=OFF \
    -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF -DENABLE_LIBGCC=OFF -DENABLE_CNG=OFF -DENABLE_TAR=OFF \
    -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_XATTR=OFF -DENABLE_ACL=OFF -DENABLE_ICONV=OFF \
    -DENABLE_TEST=OFF -DENABLE_WERROR=OFF
  cmake --build "$b" -j "$jobs" --target archive_static
  mkdir -p "$out/lib" "$out/include"
  cp "$b/libarchive/libarchive.a" "$out/lib/libarchive.a"
  cp "$src/libarchive/archive.h" "$src/libarchive/archive_entry.h" "$out/include/"
}

build_gtest() {
  local out="$1" b="$deps/work/gtest"
  rm -rf "$b"
  emcmake cmake -S /usr/src/googletest -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
    -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON -DCMAKE_CXX_FLAGS=-fexceptions
  cmake --build "$b" -j "$jobs"
  cmake --install "$b"
}

# dep NAME BINARY-PACKAGE BUILDER [needs-source]
dep() {
  local name="$1" bin="$2" builder="$3" with_src="${4:-yes}"
  local pkg ver out src=""
  pkg="$(src_of "$bin")"
  ver="$(ver_of "$bin")"
  out="$deps/${name}-${ver//:/_}"  # an epoch's colon stays out of paths
  if [ -f "$out/.done" ]; then
    log "$name $ver: cached"
  else
    log "$name $ver: building into ${out#"$root"/}"
    rm -rf "$out"
    if [ "$with_src" = yes ]; then src="$(fetch_source "$pkg" "$ver")"; fi
    local args=("$out")
    if [ "$with_src" = yes ]; then args=("$src" "$out"); fi
    mkdir -p "$deps/logs"
    local logfile="$deps/logs/${name}.log" t0
    t0=$(date +%s)
    if ! "$builder" "${args[@]}" >"$logfile" 2>&1; then
      tail -n 30 "$logfile" >&2
      echo "build-web: building $name failed; the whole log is $logfile" >&2
      exit 1
    fi
    log "$name built in $(($(date +%s) - t0)) s"
    touch "$out/.done"
  fi
  printf '%s' "$out" >"$deps/${name}.prefix"
}

dep bullet libbullet-dev build_bullet
dep sqlite libsqlite3-dev build_sqlite
dep sdl2 libsdl2-dev build_sdl2
dep zlib zlib1g-dev build_zlib
dep libarchive libarchive-dev build_libarchive
dep gtest googletest build_gtest no
rm -rf "$deps/work"

# CMakePresets' web preset reads the prefixes from this file.
{
  echo "# Written by scripts/build-web.sh: where the web dependencies are."
  for n in bullet sqlite sdl2 zlib libarchive gtest; do
    echo "set(SNIPER_WEB_$(echo "$n" | tr a-z A-Z) \"$(cat "$deps/$n.prefix")\")"
  done
} >"$deps/prefixes.cmake"

[ "$what" = deps ] && exit 0

t0=$(date +%s)
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
log "web build done in $(($(date +%s) - t0)) s: build/web (tests: ctest --preset web)"
