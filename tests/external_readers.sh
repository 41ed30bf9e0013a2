#!/usr/bin/env bash
# Checks that the WAVE files kvx2wav writes are read by sox and ffmpeg as the same samples at
# the same rate as the WAVE files RONDO was given: 16-bit and 8-bit, at several rates, with the
# loop on and off. Each reader that is not installed is skipped with a message; with neither,
# the test is reported as skipped (status 77).
set -euo pipefail
rondo="$1"
kvx2wav="$2"
example="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

have_sox=0
have_ffmpeg=0
command -v sox >/dev/null && have_sox=1
command -v ffmpeg >/dev/null && have_ffmpeg=1
[ "$have_sox" = 1 ] || echo "sox is not installed: skipping its checks (Debian package sox)"
[ "$have_ffmpeg" = 1 ] || echo "ffmpeg is not installed: skipping its checks (Debian package ffmpeg)"
if [ "$have_sox" = 0 ] && [ "$have_ffmpeg" = 0 ]; then
  exit 77
fi

fail() {
  echo "external readers: $*"
  exit 1
}

# The samples of a WAVE file as a reader decodes them, in the file's own width, and its rate.
decode() {
  local reader="$1" file="$2" bits="$3"
  case "$reader" in
    sox)
      sox "$file" -t raw -e "$([ "$bits" = 8 ] && echo unsigned || echo signed)" -b "$bits" - |
        md5sum
      soxi -r "$file"
      soxi -c "$file"
      ;;
    ffmpeg)
      ffmpeg -nostdin -v error -i "$file" -f "$([ "$bits" = 8 ] && echo u8 || echo s16le)" - |
        md5sum
      ffprobe -v error -show_entries stream=sample_rate,channels -of csv=p=0 "$file"
      ;;
  esac
}

# Makes an input at the given width and rate from the example's samples, by RONDO's own rules:
# RONDO accepts the file only if it is mono PCM at a rate of its table.
make_input() {
  local bits="$1" rate="$2" out="$3"
  python3 - "$example" "$bits" "$rate" "$out" <<'PY'
import struct, sys
source, bits, rate, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
data = open(source, "rb").read()
at = data.index(b"data") + 8
samples = data[at : at + struct.unpack("<I", data[at - 4 : at])[0]]
if bits == 8:
    samples = bytes(((b + 0x80) & 0xFF) for b in samples[1::2])
samples = samples[: len(samples) - 1] if len(samples) % 2 and bits == 16 else samples
align = bits // 8
fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * align, align, bits)
pad = b"\0" if len(samples) % 2 else b""
form = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(samples)) + samples + pad
open(out, "wb").write(b"RIFF" + struct.pack("<I", len(form)) + form)
PY
}

checked=0
for setting in "16 22050" "16 44100 0x100" "8 11025" "8 31250 7"; do
  set -- $setting
  bits="$1" rate="$2" loop="${3:-}"
  dir="$work/$bits-$rate"
  mkdir -p "$dir"
  make_input "$bits" "$rate" "$dir/in.wav"
  "$rondo" "$dir/in.wav" $loop >/dev/null || fail "RONDO rejected a $bits-bit file at $rate Hz"
  "$kvx2wav" "$dir/in.kvx" "$dir/back.wav" >/dev/null || fail "kvx2wav failed at $setting"
  for reader in sox ffmpeg; do
    if { [ "$reader" = sox ] && [ "$have_sox" = 0 ]; } ||
      { [ "$reader" = ffmpeg ] && [ "$have_ffmpeg" = 0 ]; }; then
      continue
    fi
    original="$(decode "$reader" "$dir/in.wav" "$bits")"
    returned="$(decode "$reader" "$dir/back.wav" "$bits")"
    [ "$original" = "$returned" ] ||
      fail "$reader reads kvx2wav's file differently ($setting): $original / $returned"
    grep -qx "$rate" <<<"$returned" || grep -q "^$rate,1\$" <<<"$returned" ||
      fail "$reader reads the rate of $setting wrong: $returned"
    checked=$((checked + 1))
  done
done
echo "$checked checks by external readers passed"
