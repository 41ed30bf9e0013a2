#!/usr/bin/env bash
# Runs the built program under valgrind's memcheck on a successful conversion and on the
# failure paths that unwind from deep inside a run (a file cut short, a failing disk, a missing
# input). Any invalid access, use of undefined memory or leak fails the test. (The C++
# runtime's emergency exception pool stays reachable until exit by design; it is no leak, and so
# is the storage of the thread that takes the ending signals.)
set -euo pipefail
program="$1"
example="$2"
suppressions="$(cd "$(dirname "$0")" && pwd)/valgrind_signal_thread.supp"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp "$example" "$dir/piano.wav"
head -c 2000 "$example" >"$dir/short.wav"
cp "$example" "$dir/full.wav"
ln -s /dev/full "$dir/full.kvx"

check() {
  local expected="$1"
  shift
  local status=0
  (cd "$dir" && valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible \
    --suppressions="$suppressions"     "$program" "$@" >/dev/null) || status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "RONDO $* ended with status $status under valgrind, expected $expected"
    exit 1
  fi
}

check 0 piano.wav
check 0 piano.wav 0x100
check 11 short.wav
check 1 full.wav
check 1 missing.wav
check 3
