#!/usr/bin/env python3
"""Measures kvxprep against sox on the same conversion, its memory over input length, and its
parallel run over a folder of drum hits; prints the tables.

Every input is generated here, in the work folder, and read once before it is timed, so that
what is measured is the conversion, not the disk. Runs of the commands being compared are
interleaved (round after round, in a rotating order), each output is removed before the run that
makes it, and the tables give the median wall time of each, its ratio to the first command of
the comparison (sox; -j 1), and the peak resident memory (the largest maxrss of an untimed run, as
/usr/bin/time reports it).

    bench/bench_kvxprep.py              # 5 minutes against sox, memory at 5 and 60 minutes,
                                        # 200 drum hits, 1000 hits in one run for memory reuse
    bench/bench_kvxprep.py --kvxprep-before old/kvxprep   # the reuse run beside an older build
    bench/bench_kvxprep.py --minutes 1 --runs 3 --hits 50
    bench/bench_kvxprep.py --smoke      # a few seconds, to show that the script still works
    bench/bench_kvxprep.py --kvxprep-before old/kvxprep --loop-seconds 10 600
                                        # and the looped path at 10 s and 10 min beside it
    bench/bench_kvxprep.py --outputs DIR --kvxprep OTHER/kvxprep
                                        # the outputs of every path into DIR, to compare two
                                        # builds with diff -r
"""

import argparse
import functools
import math
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
from pathlib import Path

from bench import Contender, compare, mib, peak_memory, remove, sampler_chunk, warm

ROOT = Path(__file__).resolve().parent.parent


def scaled_frames(frames: int, in_rate: int, out_rate: int) -> int:
    """kvxprep's rounding of a length moved to another rate: half up."""
    return (frames * out_rate + in_rate // 2) // in_rate


@functools.cache
def one_second(rate: int, channels: int, bits: int, seed: int) -> bytes:
    """One second of a chord with some noise, periodic over the second, so that it repeats into
    a file of any length without a seam. Little-endian PCM of 16 or 24 bits."""
    rng = random.Random(seed)
    tones = [(220.0 * (n + 1), 0.2 / (n + 1)) for n in range(4)]
    full = (1 << (bits - 1)) - 1
    out = bytearray()
    for n in range(rate):
        for c in range(channels):
            value = sum(a * math.sin(2 * math.pi * f * (c + 1) * n / rate) for f, a in tones)
            value += rng.uniform(-0.01, 0.01)
            out += struct.pack("<i", round(value * full))[: bits // 8]
    return bytes(out)


def write_wave(path: Path, rate: int, channels: int, bits: int, frames: int,
               loop_start: int | None = None, seed: int = 1) -> None:
    """A PCM WAVE file of `frames` frames; with loop_start, a smpl chunk whose one loop runs from
    there to the last frame."""
    align = channels * bits // 8
    data_size = frames * align
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits)
    tail = b"" if loop_start is None else sampler_chunk(loop_start, rate, frames - 1)
    pad = b"\0" if data_size % 2 else b""
    riff_size = 4 + 8 + len(fmt) + 8 + data_size + len(pad) + len(tail)
    second = one_second(rate, channels, bits, seed)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", riff_size) + b"WAVE")
        out.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        out.write(b"data" + struct.pack("<I", data_size))
        left = data_size
        while left > 0:
            piece = second[: min(left, len(second))]
            out.write(piece)
            left -= len(piece)
        out.write(pad + tail)


def check_kvx(path: Path, samples: int) -> None:
    """A 16-bit kvx file of this many samples: the header and nothing else is trusted here."""
    size = path.stat().st_size
    if size != 256 + 2 * samples:
        sys.exit(f"bench: {path} holds {size} bytes, not {256 + 2 * samples}")


def rows_of(title: str, contenders: list[Contender], seconds_of_audio: float) -> list[str]:
    base = statistics.median(contenders[0].times)
    rows = []
    for c in contenders:
        median = statistics.median(c.times)
        rows.append(
            f"| {title} | {c.name} | {len(c.times)} | {median * 1000:.1f} ms | "
            f"{median / base:.2f} | {seconds_of_audio / median:.0f}× | {mib(c.maxrss)} |"
        )
    return rows


def against_sox(kvxprep: str, work: Path, minutes: float, runs: int) -> list[str]:
    """The DAW export of the comparison: 48 kHz stereo 24-bit to 44100 mono 16-bit, without a
    loop (both stream) and with one (kvxprep converts the loop as a whole)."""
    frames = round(minutes * 60 * 48000)
    rows = []
    for looped in (False, True):
        wave = work / f"export{'-loop' if looped else ''}.wav"
        write_wave(wave, 48000, 2, 24, frames, frames // 4 if looped else None)
        warm(wave)
        kvx, sox_out = wave.with_suffix(".kvx"), wave.with_suffix(".sox.wav")
        ours = Contender("kvxprep", [kvxprep, "-q", "-r", "44100", str(wave)], [kvx], runs)
        contenders = [ours]
        if not looped and shutil.which("sox"):
            argv = ["sox", str(wave), "-b", "16", str(sox_out), "channels", "1", "rate", "-v",
                    "44100", "dither"]
            contenders.insert(0, Contender("sox", argv, [sox_out], runs))
        for c in contenders:
            c.maxrss = peak_memory(c.argv, c.outputs)
        subprocess.run(ours.argv, check=True)
        check_kvx(kvx, scaled_frames(frames, 48000, 44100))
        compare(contenders, runs)
        title = f"{minutes:g} min 48 kHz stereo 24-bit → 44100 mono 16-bit"
        rows += rows_of(title + (", loop from ¼" if looped else ""), contenders, minutes * 60)
        remove(wave)
    return rows


def memory_by_length(kvxprep: str, work: Path, lengths: list[float]) -> list[str]:
    rows = []
    for minutes in lengths:
        wave = work / f"memory{minutes:g}.wav"
        write_wave(wave, 48000, 2, 24, round(minutes * 60 * 48000))
        size = wave.stat().st_size
        rss = peak_memory([kvxprep, "-q", "-r", "44100", str(wave)], [wave.with_suffix(".kvx")])
        rows.append(f"| {minutes:g} min 48 kHz stereo 24-bit, no loop | {size / 1e6:.0f} MB | "
                    f"{mib(rss)} |")
        remove(wave)
    return rows


def looped_path(kvxprep: str, before: str | None, work: Path, lengths: list[float],
                runs: int) -> list[str]:
    """The looped conversion (48 kHz stereo 24-bit to 44100, a loop in the last tenth and one
    from a quarter to the end) at each length, by this build and, given one, an earlier one:
    the same bytes, its time and its peak memory."""
    rows = []
    for seconds in lengths:
        frames = round(seconds * 48000)
        for name, start in (("loop in the last tenth", frames * 9 // 10),
                            ("loop from ¼", frames // 4)):
            wave = work / f"looped-{seconds:g}.wav"
            write_wave(wave, 48000, 2, 24, frames, start, seed=9)
            warm(wave)
            builds = ([("before", before)] if before else []) + [("this build", kvxprep)]
            contenders = [Contender(label, [program, "-q", "-r", "44100", "-o",
                                            str(work / f"looped-{n}.kvx"), str(wave)],
                                    [work / f"looped-{n}.kvx"], runs)
                          for n, (label, program) in enumerate(builds)]
            for c in contenders:
                c.maxrss = peak_memory(c.argv, c.outputs)
            compare(contenders, runs)
            for c in contenders:
                subprocess.run(c.argv, check=True)
            outputs = [c.outputs[0].read_bytes() for c in contenders]
            if any(o != outputs[0] for o in outputs):
                sys.exit(f"bench: the builds differ on {wave.name} ({name})")
            length = f"{seconds / 60:g} min" if seconds >= 60 else f"{seconds:g} s"
            rows += rows_of(f"{length} 48 kHz stereo 24-bit, {name}", contenders, seconds)
            remove(wave, *[c.outputs[0] for c in contenders])
    return rows


def drum_hits(kvxprep: str, work: Path, count: int, runs: int) -> list[str]:
    """Short stereo hits at 44.1 and 48 kHz, 16 and 24 bits, converted into another folder."""
    folder, out = work / "hits", work / "hits-kvx"
    for d in (folder, out):
        shutil.rmtree(d, ignore_errors=True)
        d.mkdir()
    for n in range(count):
        rate = 48000 if n % 2 else 44100
        write_wave(folder / f"hit{n:03}.wav", rate, 2, 24 if n % 3 else 16, round(0.3 * rate),
                   seed=n % 8)
    processors = os.cpu_count() or 1
    outputs = [out / f"hit{n:03}.kvx" for n in range(count)]
    base = [kvxprep, "-q", "-r", "22050", "-d", str(out)]
    contenders = [Contender("-j 1", base + ["-j", "1", str(folder)], outputs, runs)]
    # Half the processors too: on a machine that others share, all of them may be worse.
    if processors >= 4:
        half = str(processors // 2)
        contenders.append(Contender(f"-j {half}", base + ["-j", half, str(folder)], outputs, runs))
    contenders.append(Contender(f"-j {processors} (default)", base + [str(folder)], outputs, runs))
    for c in contenders:
        c.maxrss = peak_memory(c.argv, c.outputs)
    compare(contenders, runs)
    for d in (folder, out):
        shutil.rmtree(d)
    return rows_of(f"{count} hits of 0.3 s, 44.1/48 kHz stereo → 22050", contenders, count * 0.3)


def page_faults(argv: list[str]) -> int:
    """The minor page faults of one run, as the kernel counts them for the child."""
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(argv, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"bench: {' '.join(argv)} failed with status {status}")
    return usage.ru_minflt


def memory_reuse(kvxprep: str, before: str | None, work: Path, count: int, runs: int) -> list[str]:
    """Many short hits in one run, where the heap either keeps what each file freed for the next
    or gives it back and faults it in again: the page faults and the time of kvxprep at -j 1 and
    at one job per processor, and of an earlier build given as --kvxprep-before."""
    folder, out = work / "reuse", work / "reuse-kvx"
    for d in (folder, out):
        shutil.rmtree(d, ignore_errors=True)
        d.mkdir()
    for n in range(count):
        write_wave(folder / f"hit{n:04}.wav", 48000, 2, 24, round(0.3 * 48000), seed=n % 8)
    outputs = [out / f"hit{n:04}.kvx" for n in range(count)]
    builds = [("before", before)] if before else []
    builds.append(("this build", kvxprep))
    processors = str(os.cpu_count() or 1)
    rows = []
    for jobs in ("1", processors):
        contenders = [Contender(name, [program, "-q", "-j", jobs, "-d", str(out), str(folder)],
                                outputs, runs) for name, program in builds]
        faults = {}
        for c in contenders:
            remove(*outputs)
            faults[c.name] = page_faults(c.argv)
        compare(contenders, runs)
        base = statistics.median(contenders[0].times)
        for c in contenders:
            median = statistics.median(c.times)
            rows.append(f"| {count} hits of 0.3 s, -j {jobs} | {c.name} | {faults[c.name]} | "
                        f"{median * 1000:.0f} ms | {median / base:.2f} |")
    for d in (folder, out):
        shutil.rmtree(d)
    return rows


def sox_convert(source: Path, target: Path, *effects: str) -> bool:
    """The same sound in another container or encoding, the same bytes every time (no dither,
    a fixed seed); False where sox cannot write it."""
    if not shutil.which("sox"):
        return False
    return subprocess.run(["sox", "-R", "-D", str(source), *effects, str(target)],
                          stderr=subprocess.DEVNULL).returncode == 0


def path_outputs(kvxprep: str, work: Path, target: Path) -> None:
    """Converts inputs that take every way through kvxprep (copied exactly, streamed, looped,
    8-bit, normalised, as WAVE, lossy and lossless containers), each output named after its
    input and options, so that two builds' folders compare with diff -r."""
    inputs = work / "paths"
    shutil.rmtree(inputs, ignore_errors=True)
    inputs.mkdir(parents=True)
    target.mkdir(parents=True, exist_ok=True)
    seconds = 3
    write_wave(inputs / "mono16.wav", 44100, 1, 16, seconds * 44100)
    write_wave(inputs / "mono16-loop.wav", 44100, 1, 16, seconds * 44100, 44100)
    write_wave(inputs / "stereo24.wav", 48000, 2, 24, seconds * 48000, seed=2)
    write_wave(inputs / "stereo24-loop.wav", 48000, 2, 24, seconds * 48000, 48000 // 2, seed=3)
    write_wave(inputs / "stereo24-lastten.wav", 48000, 2, 24, seconds * 48000,
               seconds * 48000 * 9 // 10, seed=4)
    write_wave(inputs / "loop0.wav", 22050, 1, 16, 22050, 0, seed=5)
    write_wave(inputs / "low8000.wav", 8000, 1, 16, seconds * 8000, 4000, seed=6)
    sox_convert(inputs / "mono16.wav", inputs / "mono8.wav", "-b", "8")
    sox_convert(inputs / "stereo24-loop.wav", inputs / "stereo24-loop.flac")
    sox_convert(inputs / "stereo24.wav", inputs / "stereo24.flac")
    sox_convert(inputs / "stereo24.wav", inputs / "float.wav", "-e", "floating-point", "-b", "32")
    sox_convert(inputs / "stereo24.wav", inputs / "stereo.aiff", "-b", "16")
    sox_convert(inputs / "stereo24.wav", inputs / "lossy.ogg")
    variants = {
        "default": [],
        "r22050": ["-r", "22050"],
        "r16540-b8": ["-r", "16540", "-b", "8"],
        "normalize": ["--normalize"],
        "r31250-normalize-b8": ["-r", "31250", "--normalize", "-b", "8"],
        "c1-keep-tail": ["-c", "1", "--keep-tail"],
        "l1000-r11025": ["-l", "1000", "-r", "11025"],
        "no-loop": ["-l", "none", "-r", "33075"],
        "fit64k": ["--fit", "64K"],
    }
    for source in sorted(inputs.iterdir()):
        for name, options in variants.items():
            for wave in (False, True):
                out = target / f"{source.name}.{name}{'.wave.wav' if wave else '.kvx'}"
                argv = [kvxprep, "-q", *options, *(["-w"] if wave else []), "-o", str(out),
                        str(source)]
                result = subprocess.run(argv, stderr=subprocess.PIPE)
                if result.returncode != 0:
                    (target / f"{out.name}.status").write_text(
                        f"{result.returncode}\n{result.stderr.decode(errors='replace')}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--kvxprep", default=str(ROOT / "build/release/kvxprep"))
    parser.add_argument("--work", default=str(ROOT / "build/bench-kvxprep"), help="folder for the inputs")
    parser.add_argument("--minutes", type=float, default=5, help="length of the sox comparison")
    parser.add_argument("--runs", type=int, default=9, help="runs of kvxprep and sox")
    parser.add_argument("--memory-minutes", type=float, nargs="*", default=[5, 60])
    parser.add_argument("--hits", type=int, default=200, help="files in the drum-hit folder")
    parser.add_argument("--hit-runs", type=int, default=7)
    parser.add_argument("--loop-seconds", type=float, nargs="*", default=[10, 600])
    parser.add_argument("--reuse-hits", type=int, default=1000, help="files of the reuse run")
    parser.add_argument("--kvxprep-before",
                        help="an earlier kvxprep to compare the reuse run and the looped path with")
    parser.add_argument("--smoke", action="store_true", help="tiny sizes, one run each")
    parser.add_argument("--outputs", help="only convert the inputs of every path into this folder")
    args = parser.parse_args()
    if args.smoke:
        args.minutes, args.runs, args.memory_minutes = 0.02, 1, [0.01, 0.02]
        args.hits, args.hit_runs, args.reuse_hits, args.loop_seconds = 4, 1, 4, [1]
    if not os.access(args.kvxprep, os.X_OK):
        sys.exit(f"bench: no kvxprep at {args.kvxprep}; build it with the release preset first")
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    if args.outputs:
        path_outputs(args.kvxprep, work, Path(args.outputs))
        return

    looped = looped_path(args.kvxprep, args.kvxprep_before, work, args.loop_seconds, args.runs)
    speed = against_sox(args.kvxprep, work, args.minutes, args.runs)
    memory = memory_by_length(args.kvxprep, work, args.memory_minutes)
    hits = drum_hits(args.kvxprep, work, args.hits, args.hit_runs)
    reuse = memory_reuse(args.kvxprep, args.kvxprep_before, work, args.reuse_hits, args.hit_runs)

    print(f"\n{os.cpu_count()} cores; medians of interleaved runs; ratio to the first command; "
          "speed in seconds of audio per second\n")
    print("| input | command | runs | median | ratio | speed | peak RSS |")
    print("|---|---|---|---|---|---|---|")
    print("\n".join(speed + hits))
    print("\nThe looped path; ratio to the build before, where one is given\n")
    print("| input | command | runs | median | ratio | speed | peak RSS |")
    print("|---|---|---|---|---|---|---|")
    print("\n".join(looped))
    print("\n| input | file size | peak RSS of kvxprep |\n|---|---|---|")
    print("\n".join(memory))
    print("\n| input | kvxprep | page faults | median | ratio |\n|---|---|---|---|---|")
    print("\n".join(reuse))


if __name__ == "__main__":
    main()
