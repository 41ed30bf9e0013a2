#!/usr/bin/env python3
"""kvxinfo --json on files with hostile names: every line must be valid UTF-8 and valid JSON.

Each name comes back in "file" as Python's own replacing decoder reads it, and a name that is
not valid UTF-8 also comes back byte for byte in "file_hex". Readable and unreadable files
alike.
"""
import json
import os
import subprocess
import sys
import tempfile

NAMES = [
    b"plain.kvx",
    "ピアノ.kvx".encode(),
    b"caf\xe9.kvx",  # Latin-1
    b"quote\"back\\slash.kvx",
    b"line\nbreak\ttab\x01\x1f\x7f.kvx",
    b"cut\xe3\x83.kvx",
    b"\xed\xa0\x80surrogate.kvx",
    b"\xc0\xafoverlong.kvx",
    b"\xf4\x90\x80\x80beyond.kvx",
    b"\xff\xfe.kvx",
    "\u2028separator.kvx".encode(),
    "🎹.kvx".encode(),
]


def main():
    program = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        wd = os.fsencode(work)
        for name in NAMES:
            with open(os.path.join(wd, name), "wb") as out:
                out.write(b"too short, but readable")
        missing = [b"missing-" + name for name in NAMES]
        environment = dict(os.environ, LC_ALL="C.UTF-8", RONDO_ENCODING="UTF-8")
        run = subprocess.run([program, "--json"] + NAMES + missing, cwd=wd, env=environment,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        if run.returncode != 2 or run.stderr:
            failures.append(f"status {run.returncode}, stderr {run.stderr!r}")
        lines = run.stdout.split(b"\n")
        if lines[-1] != b"":
            failures.append("the output does not end in a line break")
        lines = lines[:-1]
        if len(lines) != 2 * len(NAMES):
            failures.append(f"{len(lines)} lines for {2 * len(NAMES)} files")
        for name, line in zip(NAMES + missing, lines):
            try:
                report = json.loads(line.decode("utf-8"))
            except (UnicodeDecodeError, json.JSONDecodeError) as error:
                failures.append(f"{name!r}: {error}: {line!r}")
                continue
            if report["file"] != name.decode("utf-8", "replace"):
                failures.append(f"{name!r}: file is {report['file']!r}")
            try:
                name.decode("utf-8")
                if "file_hex" in report:
                    failures.append(f"{name!r}: file_hex beside a valid name")
            except UnicodeDecodeError:
                if report.get("file_hex") != name.hex():
                    failures.append(f"{name!r}: file_hex is {report.get('file_hex')!r}")
            expected_readable = not name.startswith(b"missing-")
            if report["readable"] != expected_readable:
                failures.append(f"{name!r}: readable is {report['readable']}")
            if not expected_readable and report.get("error") != "missing":
                failures.append(f"{name!r}: error is {report.get('error')!r}")
    for failure in failures:
        print(failure)
    print(f"{len(NAMES) * 2} names checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
