#!/usr/bin/env bash
# Builds a fuzz target (clang, libFuzzer, address and undefined-behaviour sanitizers) and runs
# it for the given number of seconds (default 60) on a working copy of its seed corpus, which
# grows in build/fuzz/<target>-corpus. Any crash, leak, hang (over 5 s), allocation over 16 MiB
# (64 MiB for kvxprep, its stated bound for a job) or failed invariant stops the run with a
# non-zero status and leaves the input in build/fuzz/artifacts.
#
#   bash fuzz/run.sh                           # the whole conversion, one minute, as in CI
#   bash fuzz/run.sh 600                       # ten minutes
#   bash fuzz/run.sh 60 fuzz_kvx_round_trip    # kvx2wav and back through RONDO
#   bash fuzz/run.sh 30 fuzz_kvxprep           # kvxprep over small files of each container
#   bash fuzz/run.sh 30 fuzz_sfz               # the SFZ reader over texts and their includes
#   bash fuzz/run.sh 30 fuzz_soundfont         # the SoundFont reader over small banks
#   bash fuzz/run.sh 30 fuzz_prep_bank         # kvxprep over small SoundFont banks
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
target="${2:-fuzz_conversion}"
case "$target" in
  fuzz_conversion) seeds=fuzz/corpus options=(-dict=fuzz/wave.dict) ;;
  fuzz_kvx_round_trip) seeds=fuzz/kvx_corpus options=() ;;
  # Small files keep the time on kvxprep's own code rather than in libsndfile's decoders.
  # One allocation may take at most what kvxprep's manual page allows a whole job (64 MiB), and
  # the process at most that over what the instrumented fuzzer holds by itself: with a 16 MiB
  # quarantine, ASan's shadow, its quarantine and libFuzzer's corpus come to about 110 MiB.
  fuzz_kvxprep) seeds=fuzz/prep_corpus options=(-max_len=4096) malloc_limit=64 rss_limit=192
    asan_quarantine=16 ;;
  # The reader's bank may come to 32 MiB through #define, and a string growing to it doubles;
  # the process at most that twice over what the fuzzer holds, with ASan's quarantine small.
  fuzz_sfz) seeds=fuzz/sfz_corpus options=(-max_len=4096) malloc_limit=64 rss_limit=256
    asan_quarantine=16 ;;
  fuzz_soundfont) seeds=fuzz/soundfont_corpus options=(-max_len=8192) ;;
  # kvxprep over the same banks, a job's bound on one allocation as for fuzz_kvxprep; the first
  # byte of an input chooses the options, so the reader's seeds serve with it.
  fuzz_prep_bank) seeds=fuzz/soundfont_corpus options=(-max_len=8192) malloc_limit=64
    rss_limit=192 asan_quarantine=16 ;;
  *) echo "no fuzz target $target" && exit 2 ;;
esac

if [ -n "${asan_quarantine:-}" ]; then
  export ASAN_OPTIONS="quarantine_size_mb=$asan_quarantine${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
fi

# libvorbis's one leak on a malformed Ogg stream is not this project's: the sanitize preset's
# suppression serves here too.
export LSAN_OPTIONS="suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "$target"
corpus="build/fuzz/$target-corpus"
mkdir -p "$corpus" build/fuzz/artifacts
cp -n "$seeds"/* "$corpus"/
log="build/fuzz/$target.log"
status=0
"./build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" \
  -timeout=5 -malloc_limit_mb="${malloc_limit:-16}" -rss_limit_mb="${rss_limit:-512}" -artifact_prefix=build/fuzz/artifacts/ \
  "$corpus" "$seeds" >"$log" 2>&1 || status=$?
# The progress lines of new inputs are many; the rest (and any report) is shown.
grep -v -E '^#[0-9]+.*(NEW|REDUCE)' "$log" || true
exit "$status"
