#!/usr/bin/env bash
# Line coverage of the program's sources reached by a fuzz corpus: builds the fuzz target with
# clang's source-based coverage (no sanitizers), runs every input of the corpus once, and
# prints llvm-cov's report for src/.
#
#   bash fuzz/coverage.sh                       # the corpus grown by fuzz/run.sh
#   bash fuzz/coverage.sh fuzz/corpus           # the seed corpus alone
set -euo pipefail
cd "$(dirname "$0")/.."
corpus="${1:-build/fuzz/fuzz_conversion-corpus}"
build=build/fuzz-coverage
flags="-fsanitize=fuzzer-no-link -fprofile-instr-generate -fcoverage-mapping"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DRONDO_BUILD_TESTS=OFF -DRONDO_BUILD_FUZZ=ON \
  -DRONDO_STATIC_RUNTIME=OFF >/dev/null
cmake --build "$build" --target fuzz_conversion -j 8 >/dev/null
rm -f "$build"/*.profraw
LLVM_PROFILE_FILE="$build/run.profraw" "$build/fuzz_conversion" -runs=0 "$corpus" \
  >"$build/run.log" 2>&1
tools_suffix="$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/-\1/p')"
profdata="$(command -v "llvm-profdata$tools_suffix" || command -v llvm-profdata)"
cov="$(command -v "llvm-cov$tools_suffix" || command -v llvm-cov)"
"$profdata" merge -sparse "$build/run.profraw" -o "$build/run.profdata"
"$cov" report "$build/fuzz_conversion" -instr-profile="$build/run.profdata" \
  "$PWD/src" -ignore-filename-regex='src/driver/main.cpp'
