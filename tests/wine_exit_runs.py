#!/usr/bin/env python3
"""Windows programs under wine end with a status that tells the truth, run again and again.

  wine_exit_runs.py fault FAULTING_EXE EMULATOR...
      A program that faults in one of its threads ends with the fault's code (its low byte, as
      wine's own process reports it), 10 times out of 10, and starts no debugger. Left to the
      system, wine hands the fault to its debugger, which writes a report to standard output and
      ends the process with status 0.

  wine_exit_runs.py kvxprep KVXPREP_EXE EMULATOR...
      kvxprep.exe ends as cleanly as it converts: a folder of 200 small samples converted by 15
      jobs at once, 50 times over, ends each time with status 0, all its outputs written, and
      nothing on either stream (with -q the program prints nothing, so whatever comes is
      wine's). The runs turn on wine's checks of every free of the heap (WINEDEBUG=warn+heap),
      so that a block freed twice, or never allocated, is named on every run instead of
      faulting in one run of thirty. Worker threads whose buffers outlived the thread's storage
      for them did just that as the threads ended.

wine writes its own messages (a fault, its heap's warnings) to the standard error it was started
with, never to the one a Windows parent hands its child, and a Windows parent sees the exit code
that wine's own process does not always pass on: that is why these run the programs from here,
under the emulator, and not from a test program under wine.
"""
import array
import math
import os
import subprocess
import sys
import tempfile
import time
import wave

ILLEGAL_INSTRUCTION = 0xC000001D
FAULT_RUNS = 10
SAMPLES = 200
KVXPREP_RUNS = 50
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


def show(run, done, what):
    print(f"run {run}: status {done.returncode}, {what}")
    text = (done.stderr + done.stdout).decode(errors="replace")
    print("\n".join(text.splitlines()[:10]))


def fault_runs(program, emulator):
    failures = 0
    for run in range(1, FAULT_RUNS + 1):
        done = subprocess.run(emulator + [program], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=120)
        if done.returncode != ILLEGAL_INSTRUCTION & 0xFF or done.stdout:
            failures += 1
            if failures <= 3:
                show(run, done, f"not {ILLEGAL_INSTRUCTION & 0xFF}, or a debugger's report")
    print(f"{FAULT_RUNS - failures} of {FAULT_RUNS} faulting runs ended with the fault's code")
    return failures


def kvxprep_runs(program, emulator):
    command = with_heap_checks(emulator) + [program]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        write_samples(os.path.join(work, "f200"))
        for run in range(1, KVXPREP_RUNS + 1):
            outputs = f"o{run}"
            os.mkdir(os.path.join(work, outputs))
            done = subprocess.run(
                command + ["-q", "-j", "15", "-r", "22050", "-d", outputs, "f200"],
                cwd=work, stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
            written = len(os.listdir(os.path.join(work, outputs)))
            if done.returncode != 0 or done.stdout or done.stderr or written != SAMPLES:
                failures += 1
                if failures <= 3:
                    show(run, done, f"{written} outputs")
    print(f"{KVXPREP_RUNS - failures} of {KVXPREP_RUNS} runs clean")
    return failures


def main():
    mode, program, emulator = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    started = time.monotonic()
    failures = (fault_runs if mode == "fault" else kvxprep_runs)(program, emulator)
    print(f"in {time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
