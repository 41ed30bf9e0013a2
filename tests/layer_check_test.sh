#!/usr/bin/env bash
# The layer check passes on the real tree, and on the system's own code in its folders, and
# fails on each kind of forbidden include or condition.
set -euo pipefail
checker="$1"
source_tree="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$checker" "$source_tree" >/dev/null || { echo "the real tree fails the check"; exit 1; }

# One file, at src/PLACE, holding the given lines.
tree_of() {
  local place="$1"
  shift
  rm -rf "$work/src" && mkdir -p "$work/src/$(dirname "$place")"
  printf '%s\n' "$@" >"$work/src/$place"
}

expect_refused() {
  tree_of "$@"
  if python3 "$checker" "$work/src" >/dev/null; then
    echo "not refused: $*"
    exit 1
  fi
}

expect_accepted() {
  tree_of "$@"
  python3 "$checker" "$work/src" >/dev/null || { echo "refused: $*"; exit 1; }
}

# Includes point down the floors only.
expect_refused base/x.cpp '#include "text/encoding.hpp"'
expect_refused text/x.cpp '#include "platform/terminal.hpp"'
expect_refused platform/x.cpp '#include "wave/riff_layout.hpp"'
expect_refused wave/x.cpp '#include "kvx/header.hpp"'
expect_refused kvx/x.cpp '#include "wave/riff_layout.hpp"'
expect_refused kvx/x.cpp '#include "rondo/command_line.hpp"'
expect_refused sound/x.cpp '#include "kvx/header.hpp"'
expect_refused wave/x.cpp '#include "sound/frames.hpp"'
expect_refused sound/x.cpp '#include "kvxprep/prep_plan.hpp"'
expect_refused bank/x.cpp '#include "wave/riff_layout.hpp"'
expect_refused wave/x.cpp '#include "program/long_options.hpp"'
expect_refused program/x.cpp '#include "kvxinfo/kvx_report.hpp"'
expect_refused kvx/x.cpp '#include "wording/kvx_problem_text.hpp"'
expect_refused bank/x.cpp '#include "wording/bank_problem_text.hpp"'
expect_refused sound/x.cpp '#include "wording/fit_text.hpp"'
expect_refused wording/x.cpp '#include "kvxinfo/kvx_report.hpp"'
expect_refused wording/x.cpp '#include "program/long_options.hpp"'
expect_refused program/x.cpp '#include "wording/fit_text.hpp"'
expect_refused rondo/x.cpp '#include "kvxinfo/kvx_report.hpp"'
expect_refused driver/x.cpp '#include "base/failure.hpp"'
expect_refused kvx/x.cpp '#include "header.hpp"'

# The system's side of the platform is its own.
expect_refused kvx/x.cpp '#include "platform/posix/long_name.hpp"'
expect_refused platform/x.cpp '#include "platform/windows/code_page.hpp"'
expect_refused platform/windows/x.cpp '#include "platform/posix/descriptor_writes.hpp"'
expect_accepted platform/posix/x.cpp '#include "platform/posix/descriptor_writes.hpp"'

# System headers and conditions on the system stand in platform/posix and platform/windows.
expect_refused kvxprep/x.cpp '#include <unistd.h>'
expect_refused platform/x.cpp '#include <windows.h>'
expect_refused text/x.cpp '#include <langinfo.h>'
expect_refused wave/x.cpp '#include <sndfile.h>'
expect_refused kvx/x.cpp '#ifdef _WIN32' '#endif'
expect_refused platform/x.hpp '#if defined(__GLIBC__)' '#endif'
expect_refused rondo/x.cpp '#  elif __linux__'
expect_accepted platform/posix/x.cpp '#include <unistd.h>' '#if defined(__GLIBC__)' '#endif'
expect_accepted platform/windows/x.cpp '#include <windows.h>' '#ifdef _WIN32' '#endif'
expect_accepted kvxprep/x.cpp '#include <sndfile.h>' '#include <vector>'
expect_accepted sound/x.cpp '#include <soxr.h>'
echo "layer check: every forbidden edge, system header and system condition is refused"
