#!/usr/bin/env python3
"""kvxprep.exe ends as cleanly as it converts: a folder of 200 small samples converted by 15
jobs at once, 50 times over, ends each time with status 0, all its outputs written, and nothing
on either stream: with -q the program prints nothing, so whatever comes is wine's.

wine writes its own messages (a fault, its heap's warnings) to the standard error it was started
with, never to the one a Windows parent hands its child: that is why this runs kvxprep.exe from
here, under the emulator, and not from a test program under wine. The runs turn on wine's checks
of every free of the heap (WINEDEBUG=warn+heap), so that a block freed twice, or never
allocated, is named on every run instead of faulting in one run of thirty. Worker threads whose
buffers outlived the thread's storage for them did just that as the threads ended.

Usage: kvxprep_exit_runs.py KVXPREP_EXE EMULATOR...
"""
import array
import math
import os
import subprocess
import sys
import tempfile
import time
import wave

SAMPLES = 200
RUNS = 50
HEAP_CHECKS = "WINEDEBUG=warn+heap"


def write_samples(folder):
    """Stereo 16-bit at 44100 Hz, a twentieth of a second and more: every file is mixed and
    resampled, so that every buffer of a job is used."""
    os.mkdir(folder)
    for i in range(SAMPLES):
        frames = 2205 + 10 * i
        levels = array.array("h")
        for n in range(frames):
            levels.append(int(12000 * math.sin(2 * math.pi * (0.003 + 0.0001 * i) * n)))
            levels.append(int(9000 * math.sin(2 * math.pi * 0.017 * n)))
        if sys.byteorder == "big":
            levels.byteswap()
        with wave.open(os.path.join(folder, f"s{i:03d}.wav"), "wb") as out:
            out.setnchannels(2)
            out.setsampwidth(2)
            out.setframerate(44100)
            out.writeframes(levels.tobytes())


def with_heap_checks(emulator):
    """The emulator's command with wine's heap checks in place of its own debug channels."""
    command = [HEAP_CHECKS if word.startswith("WINEDEBUG=") else word for word in emulator]
    return command if HEAP_CHECKS in command else ["env", HEAP_CHECKS] + command


def main():
    program = os.path.abspath(sys.argv[1])
    command = with_heap_checks(sys.argv[2:]) + [program]
    failures = []
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as work:
        write_samples(os.path.join(work, "f200"))
        for run in range(1, RUNS + 1):
            outputs = f"o{run}"
            os.mkdir(os.path.join(work, outputs))
            done = subprocess.run(
                command + ["-q", "-j", "15", "-r", "22050", "-d", outputs, "f200"],
                cwd=work, stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
            written = len(os.listdir(os.path.join(work, outputs)))
            if done.returncode != 0 or done.stdout or done.stderr or written != SAMPLES:
                failures.append(run)
                if len(failures) <= 3:
                    print(f"run {run}: status {done.returncode}, {written} outputs")
                    text = (done.stderr + done.stdout).decode(errors="replace")
                    print("\n".join(text.splitlines()[:10]))
    print(f"{RUNS - len(failures)} of {RUNS} runs clean in {time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
