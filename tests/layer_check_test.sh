#!/usr/bin/env bash
# The layer check passes on the real tree and fails on each kind of forbidden include.
set -euo pipefail
checker="$1"
source_tree="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$checker" "$source_tree" >/dev/null || { echo "the real tree fails the check"; exit 1; }

expect_refused() {
  local folder="$1" include="$2"
  rm -rf "$work/src" && mkdir -p "$work/src/$folder"
  printf '#include "%s"\n' "$include" >"$work/src/$folder/x.cpp"
  if python3 "$checker" "$work/src" >/dev/null; then
    echo "not refused: $folder includes $include"
    exit 1
  fi
}

expect_refused util wave/riff_layout.hpp
expect_refused wave kvx/header.hpp
expect_refused kvx wave/riff_layout.hpp
expect_refused kvx rondo/command_line.hpp
expect_refused sound kvx/header.hpp
expect_refused wave sound/frames.hpp
expect_refused sound kvxprep/prep_plan.hpp
expect_refused bank wave/riff_layout.hpp
expect_refused bank kvxprep/prep_plan.hpp
expect_refused kvx wording/kvx_problem_text.hpp
expect_refused bank wording/bank_problem_text.hpp
expect_refused sound wording/fit_text.hpp
expect_refused wording kvxinfo/kvx_report.hpp
expect_refused rondo kvxinfo/kvx_report.hpp
expect_refused driver util/failure.hpp
echo "layer check: every forbidden edge is refused"
