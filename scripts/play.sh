#!/usr/bin/env bash
# Bootstraps, builds and runs the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh release
# Without arguments: the game from its splash screen and main menu.
if [ $# -eq 0 ]; then set -- --scene _Splash; fi
exec ./build/release/app/sniper "$@"
