#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the Debian package from it, then runs
# the installed programs: RONDO on the example, kvxinfo on its output, kvx2wav back to a WAVE
# file, and RONDO once more on that, which must give the same kvx file.
set -euo pipefail
build="$1"
example="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install test: $*"
  exit 1
}

round_trip() {
  local bin="$1" dir="$2"
  mkdir -p "$dir/again"
  cp "$example" "$dir/piano.wav"
  "$bin/RONDO" "$dir/piano.wav" >/dev/null || fail "$bin/RONDO failed"
  "$bin/kvxinfo" "$dir/piano.kvx" >/dev/null || fail "$bin/kvxinfo rejects RONDO's output"
  "$bin/kvxinfo" --json "$dir/piano.kvx" | grep -q '"valid":true' || fail "kvxinfo --json"
  "$bin/kvx2wav" "$dir/piano.kvx" >/dev/null || fail "$bin/kvx2wav failed"
  cp "$dir/piano.kvx.wav" "$dir/again/piano.wav"
  "$bin/RONDO" "$dir/again/piano.wav" >/dev/null || fail "RONDO on kvx2wav's output failed"
  cmp -s "$dir/piano.kvx" "$dir/again/piano.kvx" || fail "the round trip changed the kvx file"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for program in RONDO kvxinfo kvx2wav; do
  [ -x "$work/prefix/bin/$program" ] || fail "bin/$program not installed"
  page="$work/prefix/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "man page $program.1.gz not installed"
  if command -v man >/dev/null; then
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$program.1: $warnings"
  fi
done
round_trip "$work/prefix/bin" "$work/installed"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb="$(ls "$work"/package/rondo_*.deb)"
contents="$(dpkg-deb -c "$deb")"
for file in usr/bin/RONDO usr/bin/kvxinfo usr/bin/kvx2wav usr/share/man/man1/RONDO.1.gz \
  usr/share/man/man1/kvxinfo.1.gz usr/share/man/man1/kvx2wav.1.gz; do
  grep -q "\./$file\$" <<<"$contents" || fail "the package lacks $file"
done
dpkg-deb -x "$deb" "$work/root"
round_trip "$work/root/usr/bin" "$work/packaged"
echo "installed and packaged programs work"
