#!/usr/bin/env bash
# Bootstraps, builds and runs the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh release
# Without arguments: a sniper mission at the stored level (the first one on a new save).
if [ $# -eq 0 ]; then set -- --mode sniper; fi
exec ./build/release/app/sniper "$@"
