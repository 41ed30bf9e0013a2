#!/usr/bin/env python3
"""The Linux and the Windows kvxprep give the same result for the same run.

    same_on_both_systems.py LINUX_BUILD WINDOWS_BUILD

Runs kvxprep of the Linux build tree and kvxprep.exe of the Windows one (under wine, in the
build's own wine prefix) on the same inputs, made here, through every path: the exact copy,
the streamed and the looped resampling, 8-bit output, --normalize, and the containers WAVE
(extensible, 24-bit, with a JUNK chunk and a loop), FLAC, Ogg Vorbis, Ogg Opus and AIFF. Where no sample
changes, the two outputs must be the same bytes; where samples are resampled, the headers must
be the same and no sample may differ by more than 1 LSB. The frames libsndfile decodes from
each input, the lossy Vorbis and Opus included, must be the same doubles (sound_frames of each
build). Prints a table of what
differs and exits 1 on any departure.
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HEADER = 256


def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def wave_file(path, rate, channels, bits, frames, loop=None, extensible=False):
    """Interleaved frames (floats in [-1, 1]) as PCM, with a JUNK chunk first, as DAWs write."""
    width = bits // 8
    scale = (1 << (bits - 1)) - 1
    data = bytearray()
    for frame in frames:
        for value in frame:
            level = max(-scale - 1, min(scale, round(value * scale)))
            if bits == 8:
                data += struct.pack("<B", level + 128)
            else:
                data += (level & ((1 << bits) - 1)).to_bytes(width, "little")
    block = width * channels
    if extensible:
        pcm = bytes.fromhex("0100000000001000800000aa00389b71")
        fmt = struct.pack("<HHIIHHHHI", 0xFFFE, channels, rate, rate * block, block, bits, 22,
                          bits, (1 << channels) - 1) + pcm
    else:
        fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, bits)
    body = b"WAVE" + chunk(b"JUNK", bytes(28)) + chunk(b"fmt ", fmt) + chunk(b"data", bytes(data))
    if loop is not None:
        start, end = loop  # end is the last frame of the loop, as the smpl chunk has it
        smpl = struct.pack("<9I", 0, 0, 1_000_000_000 // rate, 60, 0, 0, 0, 1, 0)
        smpl += struct.pack("<6I", 0, 0, start, end, 0, 0)
        body += chunk(b"smpl", smpl)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def tones(rate, channels, count, level=0.5):
    """A few partials and a little noise from a fixed generator, alike on every run."""
    seed = 12345
    frames = []
    for n in range(count):
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        noise = (seed / (1 << 31) - 0.5) * 0.01
        frame = []
        for c in range(channels):
            t = n / rate
            value = (math.sin(2 * math.pi * 220 * (c + 1) * t) * 0.6 +
                     math.sin(2 * math.pi * 1870 * t + c) * 0.3 + noise)
            frame.append(value * level)
        frames.append(frame)
    return frames


def make_inputs(folder, linux):
    wave_file(os.path.join(folder, "export.wav"), 48000, 2, 24, tones(48000, 2, 48000),
              loop=(12000, 35999), extensible=True)
    wave_file(os.path.join(folder, "mono16.wav"), 44100, 1, 16, tones(44100, 1, 20000))
    wave_file(os.path.join(folder, "mono16_loop.wav"), 22050, 1, 16, tones(22050, 1, 20000),
              loop=(5000, 14999))
    wave_file(os.path.join(folder, "mono8.wav"), 11025, 1, 8, tones(11025, 1, 8000))
    plain = os.path.join(folder, "plain.wav")
    wave_file(plain, 48000, 2, 24, tones(48000, 2, 48000))
    for name, options in (("tone.flac", []), ("tone.ogg", ["-r", "44100"]),
                          ("tone.aiff", ["-b", "16"])):
        # No dither (-D): sox's is random, and the inputs are to be the same on every run.
        subprocess.run(["sox", "-D", plain] + options + [os.path.join(folder, name)], check=True,
                       stderr=subprocess.DEVNULL)
    subprocess.run([os.path.join(linux, "sound_frames"), "--opus", plain,
                    os.path.join(folder, "tone.opus")], check=True)
    os.remove(plain)


# Each run: its name, the input, kvxprep's options, and whether a sample changes on the way.
RUNS = [
    ("exact copy", "mono16.wav", [], False),
    ("exact copy, looped", "mono16_loop.wav", [], False),
    ("exact copy, 8-bit", "mono8.wav", [], False),
    ("looped, 48 kHz 24-bit extensible", "export.wav", [], True),
    ("looped, to 22050 Hz", "export.wav", ["-r", "22050"], True),
    ("looped, 8-bit", "export.wav", ["-b", "8"], True),
    ("looped, --normalize", "export.wav", ["--normalize"], True),
    ("streamed, FLAC", "tone.flac", ["-r", "31250"], True),
    ("streamed, Ogg Vorbis", "tone.ogg", [], True),
    ("looped, Ogg Vorbis, --loop", "tone.ogg", ["--loop", "10000", "-r", "22050"], True),
    ("streamed, Ogg Opus", "tone.opus", ["-r", "33075"], True),
    ("streamed, AIFF, --normalize", "tone.aiff", ["--normalize", "-r", "16540"], True),
    ("streamed, AIFF, 8-bit", "tone.aiff", ["-b", "8"], True),
    ("mono from the second channel", "export.wav", ["-c", "2", "--loop", "none"], True),
]


def samples_of(kvx):
    if kvx[3] == ord("W"):
        return [int.from_bytes(kvx[i:i + 2], "little", signed=True)
                for i in range(HEADER, len(kvx) - 1, 2)]
    return [int.from_bytes(kvx[i:i + 1], "little", signed=True) for i in range(HEADER, len(kvx))]


def doubles_of(path):
    with open(path, "rb") as f:
        raw = f.read()
    return struct.unpack("<%dd" % (len(raw) // 8), raw)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    linux, windows = (os.path.abspath(a) for a in sys.argv[1:])
    wine_env = dict(os.environ, WINEPREFIX=os.path.join(windows, "wine"), WINEDEBUG="-all",
                    WINEDLLOVERRIDES="mscoree,mshtml=")
    wine = ["/usr/lib/wine/wine64"]
    work = tempfile.mkdtemp(prefix="rondo-both-systems-")
    failed = False
    # One wine server for all the runs, instead of one started and ended for each; its services
    # (wineboot starts them) must not hold the pipes of a run's output open.
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["/usr/lib/wine/wineserver", "-p"], env=wine_env, check=True, **quiet)
    subprocess.run(wine + ["wineboot"], env=wine_env, check=True, **quiet)
    try:
        make_inputs(work, linux)

        def linux_run(program, args):
            return subprocess.run([os.path.join(linux, program)] + args, cwd=work,
                                  capture_output=True)

        def windows_run(program, args):
            return subprocess.run(wine + [os.path.join(windows, program + ".exe")] + args,
                                  cwd=work, env=wine_env, capture_output=True)

        print("decoded frames (libsndfile of each build, as doubles):")
        for name in sorted(set(run[1] for run in RUNS)):
            linux_run("sound_frames", [name, name + ".linux.f64"])
            windows_run("sound_frames", [name, name + ".windows.f64"])
            a = doubles_of(os.path.join(work, name + ".linux.f64"))
            b = doubles_of(os.path.join(work, name + ".windows.f64"))
            differing = sum(1 for x, y in zip(a, b) if x != y)
            largest = max((abs(x - y) for x, y in zip(a, b)), default=0.0)
            same = len(a) == len(b) and differing == 0 and len(a) > 0
            print("  %-16s %8d values  %s" % (
                name, len(a), "identical" if same else
                "%d differ (largest %.3g), lengths %d and %d" % (differing, largest, len(a), len(b))))
            # Vorbis too, with libvorbis built with Debian's flags (without -ffast-math 40 % of
            # the values differ, by up to 2e-7).
            if not same:
                failed = True

        print("kvxprep outputs (Linux against Windows):")
        for index, (title, source, options, resampled) in enumerate(RUNS):
            out = "run%d" % index
            a_run = linux_run("kvxprep", ["-q", "-o", out + ".linux.kvx"] + options + [source])
            b_run = windows_run("kvxprep", ["-q", "-o", out + ".windows.kvx"] + options + [source])
            if a_run.returncode != 0 or b_run.returncode != 0:
                print("  %-34s statuses %d and %d: %s%s" % (title, a_run.returncode,
                      b_run.returncode, a_run.stderr.decode(errors="replace"),
                      b_run.stderr.decode(errors="replace")))
                failed = True
                continue
            with open(os.path.join(work, out + ".linux.kvx"), "rb") as f:
                a = f.read()
            with open(os.path.join(work, out + ".windows.kvx"), "rb") as f:
                b = f.read()
            header_same = a[:HEADER] == b[:HEADER] and len(a) == len(b)
            sa, sb = samples_of(a), samples_of(b)
            differing = sum(1 for x, y in zip(sa, sb) if x != y)
            largest = max((abs(x - y) for x, y in zip(sa, sb)), default=0)
            if a == b:
                verdict = "same bytes"
            elif not header_same:
                verdict = "HEADERS DIFFER"
                failed = True
            else:
                verdict = "header same, %d of %d samples differ, by at most %d LSB" % (
                    differing, len(sa), largest)
                if not resampled or largest > 1:
                    failed = True
            print("  %-34s %6d samples  %s" % (title, len(sa), verdict))
    finally:
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=wine_env)
        subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=wine_env)
        shutil.rmtree(work, ignore_errors=True)
    print("the Linux and Windows builds agree" if not failed else "the builds DISAGREE")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
