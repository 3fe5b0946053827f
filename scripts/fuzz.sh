#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`, clang with address and undefined
# sanitizers), replays every kept seed in fuzz/corpus/<target>/, then fuzzes
# each target for FUZZ_SECONDS (default 30). Exits 1 on any finding; the
# input that found it is left in build/fuzz/findings/.
#   scripts/fuzz.sh                 every target
#   FUZZ_SECONDS=3600 scripts/fuzz.sh scene   one target, an hour
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
targets=(scene scenario bindings animator store bundle_manifest bundle_archive)
if [ $# -gt 0 ]; then targets=("$@"); fi

bash scripts/build.sh fuzz

findings=build/fuzz/findings
mkdir -p "$findings"
status=0
for t in "${targets[@]}"; do
  bin=build/fuzz/fuzz/fuzz_$t
  log="$findings/$t.log"
  # Every kept seed first, whole (the fuzzing below cuts inputs to max_len).
  if ! "$bin" -runs=0 -rss_limit_mb=3072 -timeout=60 -artifact_prefix="$findings/$t-" fuzz/corpus/"$t" >"$log" 2>&1; then
    echo "fuzz_$t: a kept seed fails; see $log"
    tail -n 40 "$log"
    status=1
    continue
  fi
  # New inputs go to a scratch folder, not into the kept corpus.
  work=$(mktemp -d)
  if "$bin" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=3072 \
      -artifact_prefix="$findings/$t-" -print_final_stats=1 "$work" fuzz/corpus/"$t" >>"$log" 2>&1; then
    echo "fuzz_$t: no finding in ${seconds}s ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?') runs)"
  else
    echo "fuzz_$t: FINDING; the input is in $findings/$t-*, the log in $log"
    tail -n 60 "$log"
    status=1
  fi
  rm -rf "$work"
done
exit $status
