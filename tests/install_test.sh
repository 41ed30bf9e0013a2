#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the Debian package from it, then runs
# the installed programs: RONDO on the example, kvxinfo on its output, kvx2wav back to a WAVE
# file, and RONDO once more on that, which must give the same kvx file. The lowercase rondo must
# be a link to RONDO, with its manual page, and lintian (where installed; CI must have it) may
# report nothing but the placeholder contact address.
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
# The lowercase name: a relative link to the program and to its page.
lowercase() {
  local root="$1"
  [ "$(readlink "$root/bin/rondo")" = RONDO ] || fail "$root/bin/rondo is no link to RONDO"
  [ "$(readlink "$root/share/man/man1/rondo.1.gz")" = RONDO.1.gz ] ||
    fail "$root/share/man/man1/rondo.1.gz is no link to RONDO.1.gz"
  "$root/bin/rondo" --version | cmp -s - <("$root/bin/RONDO" --version) || fail "rondo --version"
  if command -v man >/dev/null; then
    # man matches names in any case unless told not to (-I), so the link is found only with -I.
    MANPATH="$root/share/man" man -I -w rondo >/dev/null 2>&1 || fail "man -I rondo finds no page"
    page="$(MANPATH="$root/share/man" MANWIDTH=80 LC_ALL=C.UTF-8 man -I rondo 2>/dev/null)"
    grep -q 'RONDO, rondo - convert' <<<"$page" || fail "man -I rondo does not show RONDO's page"
  fi
}

round_trip "$work/prefix/bin" "$work/installed"
lowercase "$work/prefix"
[ -f "$work/prefix/share/doc/rondo/copyright" ] || fail "share/doc/rondo/copyright not installed"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb="$(ls "$work"/package/rondo_*.deb)"
contents="$(dpkg-deb -c "$deb")"
for file in usr/bin/RONDO usr/bin/rondo usr/bin/kvxinfo usr/bin/kvx2wav \
  usr/share/man/man1/RONDO.1.gz usr/share/man/man1/rondo.1.gz usr/share/man/man1/kvxinfo.1.gz \
  usr/share/man/man1/kvx2wav.1.gz usr/share/doc/rondo/copyright usr/share/doc/rondo/changelog.gz; do
  grep -qE "\./$file( -> .*)?\$" <<<"$contents" || fail "the package lacks $file"
done
dpkg-deb -x "$deb" "$work/root"
round_trip "$work/root/usr/bin" "$work/packaged"
lowercase "$work/root/usr"
zcat "$work/root/usr/share/doc/rondo/changelog.gz" | head -1 | grep -q '^rondo (1\.0\.0) ' ||
  fail "changelog.gz does not start with this version"

# Only the placeholder contact address may be reported, in the control file and the changelog.
if command -v lintian >/dev/null; then
  report="$(lintian "$deb" 2>/dev/null || true)"
  left="$(grep -E '^[EW]: ' <<<"$report" | grep -vE '^E: rondo: bogus-mail-host(-in-debian-changelog)? ' || true)"
  [ -z "$left" ] || fail "lintian: $left"
elif [ "${CI:-}" = true ]; then
  fail "CI has no lintian"
fi
echo "installed and packaged programs work"
