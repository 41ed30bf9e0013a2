#!/usr/bin/env python3
"""kvxinfo --plot on files with hostile names: every picture must be XML that Python's own
parser reads, an SVG whose title shows the name's control characters as escapes.

The kvx file is RONDO's of the shipped example; each name is a copy of it, and one run of
kvxinfo draws them all into one folder.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"

# Each name, and the start of the title the picture must show for it.
NAMES = [
    (b"plain.kvx", "plain.kvx"),
    ("ピアノ.kvx".encode(), "ピアノ.kvx"),
    ("🎹.kvx".encode(), "🎹.kvx"),
    (b"amp&<>\"'.kvx", "amp&<>\"'.kvx"),
    (b"fffe\xef\xbf\xbe.kvx", "fffe\ufffd.kvx"),
    (b"ffff\xef\xbf\xbf.kvx", "ffff\ufffd.kvx"),
    (b"osc\x1b]0;pwned\x07.kvx", "osc\\033]0;pwned\\007.kvx"),
    (b"c0\x01\x1f\x7f.kvx", "c0\\001\\037\\177.kvx"),
    (b"line\nbreak\ttab\rreturn.kvx", "line\\nbreak\\ttab\\rreturn.kvx"),
    (b"csi\xc2\x9b31m.kvx", "csi\\302\\23331m.kvx"),
    (b"\xed\xa0\x80surrogate.kvx", "\ufffd\ufffd\ufffdsurrogate.kvx"),
    (b"\xc0\xafoverlong.kvx", "\ufffd\ufffdoverlong.kvx"),
    (b"cut\xe3\x83.kvx", "cut\ufffd.kvx"),
    (b"latin\xe9.kvx", "latin\ufffd.kvx"),
    (b"private\xee\x80\x80.kvx", "private\ue000.kvx"),
]


def main():
    rondo, kvxinfo, example = (os.path.abspath(argument) for argument in sys.argv[1:4])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        wd = os.fsencode(work)
        shutil.copy(example, os.path.join(work, "piano.wav"))
        made = subprocess.run([rondo, "piano.wav"], cwd=work, stdout=subprocess.DEVNULL,
                              check=False)
        if made.returncode != 0:
            print(f"RONDO ended with status {made.returncode}")
            return 1
        for name, _ in NAMES:
            shutil.copy(os.path.join(wd, b"piano.kvx"), os.path.join(wd, name))
        os.mkdir(os.path.join(wd, b"pics"))
        environment = dict(os.environ, LC_ALL="C.UTF-8", RONDO_ENCODING="UTF-8")
        run = subprocess.run([kvxinfo, "--plot", "pics/"] + [name for name, _ in NAMES], cwd=wd,
                             env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             check=False)
        if run.returncode != 0 or run.stderr:
            failures.append(f"status {run.returncode}, stderr {run.stderr!r}")
        for name, title in NAMES:
            picture = os.path.join(wd, b"pics", name[:-len(b".kvx")] + b".svg")
            try:
                root = ElementTree.parse(picture).getroot()
            except (OSError, ElementTree.ParseError) as error:
                failures.append(f"{name!r}: {error}")
                continue
            text = root.find(SVG + "text")
            if root.tag != SVG + "svg" or text is None:
                failures.append(f"{name!r}: no SVG with a title")
                continue
            if not text.text.startswith(title + "  "):
                failures.append(f"{name!r}: the title is {text.text!r}")
    for failure in failures:
        print(failure)
    print(f"{len(NAMES)} pictures checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
