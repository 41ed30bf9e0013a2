#!/bin/sh
# A manual page as HTML for the Windows package: groff's HTML device (Debian package groff), the
# page read as UTF-8. grohtml of groff 1.22 puts a space, or a line end, between any two CJK
# characters; Japanese has none there, and the messages in the pages must read as the programs
# print them, so those spaces go again.
set -eu
groff -k -Kutf8 -Wchar -Thtml -man "$1" |
  perl -0pe 's/(&#(?:1[2-9]|[2-6][0-9])[0-9]{3};)\s+(?=&#(?:1[2-9]|[2-6][0-9])[0-9]{3};)/$1/g' >"$2"
