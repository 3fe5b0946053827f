#!/usr/bin/env bash
# Bootstraps, builds and runs the whole test suite: the release build, the
# same suite under the address and undefined-behaviour sanitizers (preset
# `asan`, no benchmarks), the threaded parts under the thread sanitizer
# (preset `tsan`: it builds only their two small test binaries), and
# every fuzz target for a short fixed time (scripts/fuzz.sh, FUZZ_SECONDS
# each). JOBS sets the parallelism of builds
# and tests (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
export JOBS="${JOBS:-$(nproc)}"
bash scripts/bootstrap.sh
bash scripts/build.sh release
ctest --test-dir build/release --output-on-failure -j "$JOBS"
bash scripts/build.sh asan
ctest --preset asan -j "$JOBS"
bash scripts/build.sh tsan
ctest --preset tsan -j "$JOBS"
bash scripts/fuzz.sh
