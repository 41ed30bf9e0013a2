#!/usr/bin/env bash
# Builds the fuzz target (clang, libFuzzer, address and undefined-behaviour sanitizers) and runs
# it for the given number of seconds (default 60) on a working copy of the seed corpus, which
# grows in build/fuzz/corpus-run. Any crash, leak, hang (over 5 s), allocation over 16 MiB or
# failed invariant stops the run with a non-zero status and leaves the input as crash-*.
#
#   bash fuzz/run.sh          # one minute, as in CI
#   bash fuzz/run.sh 600      # ten minutes
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_conversion
mkdir -p build/fuzz/corpus-run build/fuzz/artifacts
cp -n fuzz/corpus/* build/fuzz/corpus-run/
status=0
./build/fuzz/fuzz/fuzz_conversion -max_total_time="$seconds" -print_final_stats=1 \
  -dict=fuzz/wave.dict -timeout=5 -malloc_limit_mb=16 -rss_limit_mb=512 \
  -artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus-run fuzz/corpus \
  >build/fuzz/last-run.log 2>&1 || status=$?
# The progress lines of new inputs are many; the rest (and any report) is shown.
grep -v -E '^#[0-9]+.*(NEW|REDUCE)' build/fuzz/last-run.log || true
exit "$status"
