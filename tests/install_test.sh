#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the Debian packages from it, then runs
# the installed programs: RONDO on the example, kvxinfo on its output, kvx2wav back to a WAVE
# file, and RONDO once more on that, which must give the same kvx file. The lowercase rondo must
# be a link to RONDO, with its manual page, and lintian (where installed; CI must have it) may
# report nothing but the placeholder contact address; for a hardened build not even a note, and
# its programs are position-independent, with their relocations read-only and bound at start. Where kvxprep is built, it has a package
# of its own, and the installed and the packaged kvxprep convert a stereo 24-bit 48 kHz file
# with a loop, which kvxinfo then checks.
set -euo pipefail
build="$1"
example="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install test: $*"
  exit 1
}

# A stale kvxprep of an earlier configuration would make the test pass for a build that lacks it.
with_kvxprep=false
if grep -q '^SOXR_FOUND:INTERNAL=1$' "$build/CMakeCache.txt" &&
  grep -q '^SNDFILE_FOUND:INTERNAL=1$' "$build/CMakeCache.txt"; then
  with_kvxprep=true
  [ -x "$build/kvxprep" ] || fail "kvxprep's libraries were found, but it is not built"
elif [ "${CI:-}" = true ]; then
  fail "CI requires kvxprep, and it is not built"
fi
programs=(RONDO kvxinfo kvx2wav)
if $with_kvxprep; then
  programs+=(kvxprep)
fi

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

# One second of a stereo 24-bit 48 kHz tone whose smpl loop runs from frame 12000 to the end, as
# a DAW exports it. At 44100 Hz the loop starts at round(12000 × r) = 11025 and its 36000 frames
# become 33075: 44100 samples in all.
make_daw_export() {
  python3 - "$1" <<'PY'
import math, struct, sys
rate, frames = 48000, 48000
data = bytearray()
for n in range(frames):
    left = round(0.5 * math.sin(2 * math.pi * 441 * n / rate) * 8388607)
    right = round(0.25 * math.sin(2 * math.pi * 882 * n / rate) * 8388607)
    data += struct.pack("<i", left)[:3] + struct.pack("<i", right)[:3]
fmt = struct.pack("<HHIIHH", 1, 2, rate, rate * 6, 6, 24)
smpl = struct.pack("<9I", 0, 0, 1_000_000_000 // rate, 60, 0, 0, 0, 1, 0)
smpl += struct.pack("<6I", 0, 0, 12000, frames - 1, 0, 0)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
body += b"data" + struct.pack("<I", len(data)) + bytes(data)
body += b"smpl" + struct.pack("<I", len(smpl)) + smpl
with open(sys.argv[1], "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY
}

prepare() {
  local bin="$1" dir="$2"
  mkdir -p "$dir/via-wave"
  make_daw_export "$dir/export.wav"
  "$bin/kvxprep" -q -r 44100 "$dir/export.wav" || fail "$bin/kvxprep failed"
  local report
  report="$("$bin/kvxinfo" --json "$dir/export.kvx")" || fail "kvxinfo rejects kvxprep's output"
  for field in '"valid":true' '"bits":16' '"sample_rate":44100' '"sample_count":44100' \
    '"loop":true' '"loop_address":11025'; do
    grep -qF "$field" <<<"$report" || fail "kvxprep's output lacks $field: $report"
  done
  # The prepared WAVE file is what RONDO turns into the same kvx file.
  "$bin/kvxprep" -q -r 44100 -w -o "$dir/via-wave/export.wav" "$dir/export.wav" ||
    fail "$bin/kvxprep --wave failed"
  "$bin/RONDO" "$dir/via-wave/export.wav" >/dev/null || fail "RONDO refuses kvxprep's WAVE file"
  cmp -s "$dir/export.kvx" "$dir/via-wave/export.kvx" || fail "RONDO and kvxprep disagree"
}

# The package names of a Depends field, without their versions.
depends_of() {
  dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/(.*//; s/[[:space:]]//g' | grep . | sort -u |
    paste -sd ' '
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for program in "${programs[@]}"; do
  [ -x "$work/prefix/bin/$program" ] || fail "bin/$program not installed"
  page="$work/prefix/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "man page $program.1.gz not installed"
  if command -v man >/dev/null; then
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$program.1: $warnings"
  fi
  # Each page points to every sibling.
  see_also="$(zcat "$page" | sed -n '/^\.SH SEE ALSO/,/^\.SH [^S]/p')"
  for sibling in "${programs[@]}"; do
    [ "$sibling" = "$program" ] || grep -q "^\.BR $sibling (1)" <<<"$see_also" ||
      fail "$program.1 does not name $sibling under SEE ALSO"
  done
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

hardened=false
grep -q '^RONDO_HARDENING:BOOL=ON$' "$build/CMakeCache.txt" && hardened=true
if $hardened; then
  for program in "${programs[@]}"; do
    dynamic="$(readelf -d "$work/prefix/bin/$program")"
    grep -qE 'FLAGS_1\).*Flags:.* NOW.* PIE' <<<"$dynamic" || fail "$program: not PIE bound now"
    readelf -lW "$work/prefix/bin/$program" | grep -q GNU_RELRO || fail "$program: no RELRO"
  done
fi

round_trip "$work/prefix/bin" "$work/installed"
lowercase "$work/prefix"
[ -f "$work/prefix/share/doc/rondo/copyright" ] || fail "share/doc/rondo/copyright not installed"
if $with_kvxprep; then
  prepare "$work/prefix/bin" "$work/installed"
fi

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb="$work/package/rondo_1.0.0_amd64.deb"
[ -f "$deb" ] || fail "no rondo_1.0.0_amd64.deb among: $(ls "$work/package")"
contents="$(dpkg-deb -c "$deb")"
for file in usr/bin/RONDO usr/bin/rondo usr/bin/kvxinfo usr/bin/kvx2wav \
  usr/share/man/man1/RONDO.1.gz usr/share/man/man1/rondo.1.gz usr/share/man/man1/kvxinfo.1.gz \
  usr/share/man/man1/kvx2wav.1.gz usr/share/doc/rondo/copyright usr/share/doc/rondo/changelog.gz; do
  grep -qE "\./$file( -> .*)?\$" <<<"$contents" || fail "the package lacks $file"
done
! grep -q kvxprep <<<"$contents" || fail "the rondo package holds kvxprep's files"

# With the C++ runtime linked in, the C library is all that the programs need; otherwise the
# runtime (and a sanitizer's) come on top, and only the sound libraries are checked.
static_runtime=false
grep -q '^RONDO_STATIC_RUNTIME:BOOL=ON$' "$build/CMakeCache.txt" && static_runtime=true
rondo_depends="$(depends_of "$deb")"
if $static_runtime; then
  [ "$rondo_depends" = libc6 ] || fail "rondo depends on $rondo_depends, not on libc6 alone"
else
  grep -qw libc6 <<<"$rondo_depends" || fail "rondo does not depend on libc6: $rondo_depends"
  ! grep -qE 'libsndfile|libsoxr' <<<"$rondo_depends" || fail "rondo depends on $rondo_depends"
fi
dpkg-deb -x "$deb" "$work/root"
round_trip "$work/root/usr/bin" "$work/packaged"
lowercase "$work/root/usr"
zcat "$work/root/usr/share/doc/rondo/changelog.gz" | head -1 | grep -q '^rondo (1\.0\.0) ' ||
  fail "changelog.gz does not start with this version"


if $with_kvxprep; then
  prep_deb="$work/package/kvxprep_1.0.0_amd64.deb"
  [ -f "$prep_deb" ] || fail "no kvxprep_1.0.0_amd64.deb among: $(ls "$work/package")"
  prep_contents="$(dpkg-deb -c "$prep_deb")"
  for file in usr/bin/kvxprep usr/share/man/man1/kvxprep.1.gz; do
    grep -q "\./$file\$" <<<"$prep_contents" || fail "the kvxprep package lacks $file"
  done
  extra="$(grep -E '\./usr/(bin|share/man/man1)/.' <<<"$prep_contents" |
    grep -vE '\./usr/(bin/kvxprep|share/man/man1/kvxprep\.1\.gz)$' || true)"
  [ -z "$extra" ] || fail "the kvxprep package holds more: $extra"
  [ "$(dpkg-deb -f "$prep_deb" Recommends)" = rondo ] || fail "kvxprep does not recommend rondo"
  prep_depends="$(depends_of "$prep_deb")"
  if $static_runtime; then
    [ "$prep_depends" = "libc6 libkissfft-float131 libsndfile1 libsoxr0" ] ||
      fail "kvxprep depends on $prep_depends, not on libc6, libkissfft-float131, libsndfile1 and libsoxr0"
  else
    for package in libkissfft-float131 libsndfile1 libsoxr0; do
      grep -qw "$package" <<<"$prep_depends" || fail "kvxprep does not depend on $package"
    done
  fi
  # kvxprep's package holds no RONDO or kvxinfo: the packaged ones go beside it.
  dpkg-deb -x "$prep_deb" "$work/root"
  prepare "$work/root/usr/bin" "$work/packaged"
fi

# Only the placeholder contact address may be reported, in the control file and the changelog.
if command -v lintian >/dev/null; then
  levels=EW
  $hardened && levels=EWI
  packages=("$deb")
  if $with_kvxprep; then
    packages+=("$prep_deb")
  fi
  for package_file in "${packages[@]}"; do
    report="$(lintian --display-info "$package_file" 2>/dev/null || true)"
    left="$(grep -E "^[$levels]: " <<<"$report" |
      grep -vE '^E: (rondo|kvxprep): bogus-mail-host(-in-debian-changelog)? ' || true)"
    [ -z "$left" ] || fail "lintian: $left"
  done
elif [ "${CI:-}" = true ]; then
  fail "CI has no lintian"
fi
echo "installed and packaged programs work"
