#!/bin/sh
# The Windows zip on a wine prefix made for it alone, with nothing else installed: every program
# starts, and kvxprep.exe converts a 48 kHz stereo 24-bit export with its loop, as a user who
# unpacks the zip would run it. A DLL that the zip lacks would show as a program that does not
# start (under WINEDEBUG=-all only as its exit status).
#
#   zip_on_fresh_wine.sh ZIP
set -eu
zip="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/rondo-zip-XXXXXX")"
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
/usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1
cd "$work"
python3 -m zipfile -e "$zip" .
folder="$(find . -maxdepth 1 -type d -name 'rondo-*-win64' | head -n 1)"
# The zip's README is a Windows user's: how to run the programs, nothing of building them.
test -s "$folder/README.txt" || { echo "zip: no README.txt"; exit 1; }
if grep -n -i -E 'cmake|apt-get|debian|mingw' "$folder/README.txt"; then
  echo "zip: README.txt speaks of building"
  exit 1
fi
grep -q 'PowerShell' "$folder/README.txt" && grep -q 'cmd.exe' "$folder/README.txt" ||
  { echo "zip: README.txt does not show cmd.exe and PowerShell"; exit 1; }
for program in "$folder"/*.exe; do
  /usr/lib/wine/wine64 "$program" --version </dev/null >/dev/null 2>&1 ||
    { echo "zip: $(basename "$program") does not start on a fresh wine prefix"; exit 1; }
done
sox -n -r 48000 -b 24 -c 2 export.wav synth 1 sine 220 sine 330 gain -6 2>/dev/null
/usr/lib/wine/wine64 "$folder/kvxprep.exe" -q -r 22050 export.wav </dev/null
test -s export.kvx
echo "zip: $(ls "$folder"/*.exe | wc -l) programs start on a fresh wine prefix; kvxprep.exe converted a 48 kHz stereo 24-bit file"
