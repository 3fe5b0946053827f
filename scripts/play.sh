#!/usr/bin/env bash
# Bootstraps, builds and runs the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh release
exec ./build/release/app/sniper "$@"
