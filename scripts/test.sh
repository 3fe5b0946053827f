#!/usr/bin/env bash
# Bootstraps, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh release
ctest --test-dir build/release --output-on-failure -j "${JOBS:-$(nproc)}"
