#!/usr/bin/env python3
"""Measures RONDO against cp (and sox and ffmpeg where installed) and prints a table.

Every input is generated here, in the work folder, and kept in the page cache: what is measured
is how fast the bytes move, not the disk. Runs of the programs being compared are interleaved
(round after round, in a rotating order), each output is removed before the run that makes it,
a second row for one input has every run replace the output of the run before it, and the
table shows the median wall time of each, its ratio to the median of cp on the same
input, the throughput over the sample data, and the peak resident memory (the largest maxrss of
any run, as /usr/bin/time reports it).

    bench/bench.py                      # the full set: 512 MiB, 16 MiB and 1 GiB, 1,000 files
    bench/bench.py --size-mib 64 --runs 5 --files 200
    bench/bench.py --smoke              # a few seconds, to show that the script still works
"""

import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MIB = 1024 * 1024
RATE = 22050


def chunk_header(chunk_id: bytes, size: int) -> bytes:
    return chunk_id + struct.pack("<I", size)


def sampler_chunk(loop_start: int, rate: int = RATE, loop_last: int = 0) -> bytes:
    """A smpl chunk with one forward loop; RONDO reads only its start."""
    payload = struct.pack("<9I", 0, 0, 1_000_000_000 // rate, 60, 0, 0, 0, 1, 0)
    payload += struct.pack("<6I", 0, 0, loop_start, loop_last, 0, 0)
    return chunk_header(b"smpl", len(payload)) + payload


def write_wave(path: Path, bits: int, data_size: int, sampler_behind: bool) -> None:
    """A mono PCM file: format chunk, data chunk of pseudo-random bytes, optional smpl chunk."""
    block_align = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * block_align, block_align, bits)
    tail = sampler_chunk(RATE // 4) if sampler_behind else b""
    pad = b"\0" if data_size % 2 else b""
    riff_size = 4 + 8 + len(fmt) + 8 + data_size + len(pad) + len(tail)
    pattern = os.urandom(MIB)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", riff_size) + b"WAVE")
        out.write(chunk_header(b"fmt ", len(fmt)) + fmt + chunk_header(b"data", data_size))
        left = data_size
        while left > 0:
            piece = pattern[: min(left, MIB)]
            out.write(piece)
            left -= len(piece)
        out.write(pad + tail)


def warm(path: Path) -> None:
    """Reads a file once so that every timed run finds it in the page cache."""
    with open(path, "rb") as f:
        while f.read(8 * MIB):
            pass


def remove(*paths: Path) -> None:
    for p in paths:
        try:
            p.unlink()
        except FileNotFoundError:
            pass


def run_once(argv: list[str]) -> float:
    """Runs one command with its output discarded; returns its wall time in seconds."""
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        status = subprocess.run(argv, stdout=null, stderr=null).returncode
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"bench: {' '.join(argv)} failed with status {status}")
    return elapsed


def peak_memory(argv: list[str], outputs: list[Path]) -> int | None:
    """Peak resident memory of one untimed run in KiB, as /usr/bin/time reads it. (The maxrss
    that a Python parent could read itself would include the forked interpreter's memory.)"""
    if not Path("/usr/bin/time").exists():
        return None
    remove(*outputs)
    with tempfile.NamedTemporaryFile("r") as report:
        command = ["/usr/bin/time", "-o", report.name, "-f", "%M", *argv]
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        rss = int(report.read().split()[-1])
    remove(*outputs)
    return rss


def mib(kib: int | None) -> str:
    return "—" if kib is None else f"{kib / 1024:.2f} MiB"


class Contender:
    """One command of a comparison, with the outputs it leaves, and what its runs measured."""

    def __init__(self, name: str, argv: list[str], outputs: list[Path], rounds: int):
        self.name, self.argv, self.outputs, self.rounds = name, argv, outputs, rounds
        self.times: list[float] = []
        self.maxrss: int | None = None


def compare(contenders: list[Contender], rounds: int, replacing: bool = False) -> None:
    """Times the contenders round after round. Replacing, every run finds the output of the one
    before it (the first ones are made untimed) and writes over it."""
    if replacing:
        for c in contenders:
            run_once(c.argv)
    for r in range(rounds):
        order = contenders[r % len(contenders) :] + contenders[: r % len(contenders)]
        for c in order:
            if r >= c.rounds:
                continue
            if not replacing:
                remove(*c.outputs)
            c.times.append(run_once(c.argv))
    for c in contenders:
        remove(*c.outputs)


def table_rows(title: str, contenders: list[Contender], data_bytes: int) -> list[str]:
    base = statistics.median(next(c for c in contenders if c.name == "cp").times)
    rows = []
    for c in contenders:
        median = statistics.median(c.times)
        throughput = data_bytes / median / 1e6 if data_bytes else 0.0
        rows.append(
            f"| {title} | {c.name} | {len(c.times)} | {median * 1000:.1f} ms | "
            f"{median / base:.2f} | {throughput:.0f} MB/s | {mib(c.maxrss)} |"
        )
    return rows


def rondo_and_cp(rondo: str, wave: Path, rounds: int) -> list[Contender]:
    kvx = wave.with_suffix(".kvx")
    copy = wave.with_name(wave.stem + ".copy")
    return [
        Contender("RONDO", [rondo, str(wave)], [kvx], rounds),
        Contender("cp", ["cp", str(wave), str(copy)], [copy], rounds),
    ]


def file_contenders(rondo: str, wave: Path, bits: int, rounds: int, others: int) -> list[Contender]:
    raw = wave.with_name(wave.stem + ".raw")
    contenders = rondo_and_cp(rondo, wave, rounds)
    if shutil.which("sox"):
        argv = ["sox", str(wave), "-t", "raw", "-e", "signed-integer", str(raw)]
        contenders.append(Contender("sox", argv, [raw], others))
    if shutil.which("ffmpeg"):
        codec = "s8" if bits == 8 else "s16le"
        argv = ["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", str(wave), "-f", codec, str(raw)]
        contenders.append(Contender("ffmpeg", argv, [raw], others))
    for c in contenders:
        c.maxrss = peak_memory(c.argv, c.outputs)
    return contenders


def small_files(rondo: str, work: Path, count: int, rounds: int) -> list[str]:
    folder = work / "small"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    for n in range(count):
        write_wave(folder / f"s{n:04}.wav", 16 if n % 2 else 8, 20_000 + n % 7, n % 3 == 0)
    loop = 'for f in "$0"/*.wav; do {} || exit 1; done'
    kvx_loop = loop.format(f'"$1" "$f" >/dev/null')
    cp_loop = loop.format('cp "$f" "${f%.wav}.copy"')
    contenders = [
        Contender("RONDO", ["bash", "-c", kvx_loop, str(folder), rondo], [], rounds),
        Contender("cp", ["bash", "-c", cp_loop, str(folder)], [], rounds),
    ]
    for c in contenders:
        suffix = ".kvx" if c.name == "RONDO" else ".copy"
        c.outputs = [folder / f"s{n:04}{suffix}" for n in range(count)]
    compare(contenders, rounds)
    shutil.rmtree(folder)
    return table_rows(f"{count} files of ~20 KB, one process each", contenders, count * 20_000)


def hyperfine_check(rondo: str, wave: Path, runs: int) -> None:
    """Times the same pair with hyperfine, as a second opinion on the interleaved medians."""
    kvx, copy = wave.with_suffix(".kvx"), wave.with_name(wave.stem + ".copy")
    subprocess.run(
        [
            "hyperfine", "-N", "--style", "basic", "--warmup", "2", "--runs", str(runs),
            "--prepare", f"rm -f {kvx} {copy}",
            f"{rondo} {wave}", f"cp {wave} {copy}",
        ],
        check=True,
    )
    remove(kvx, copy)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--rondo", default=str(ROOT / "build/release/RONDO"))
    parser.add_argument("--work", default=str(ROOT / "build/bench"), help="folder for the inputs")
    parser.add_argument("--size-mib", type=int, default=512, help="data size of the speed inputs")
    parser.add_argument("--memory-mib", type=int, nargs="*", default=[16, 1024])
    parser.add_argument("--runs", type=int, default=15, help="runs of RONDO and cp per input")
    parser.add_argument("--other-runs", type=int, default=3, help="runs of sox and ffmpeg")
    parser.add_argument("--files", type=int, default=1000, help="files in the small-file loop")
    parser.add_argument("--file-runs", type=int, default=7)
    parser.add_argument("--smoke", action="store_true", help="tiny sizes, one run each")
    parser.add_argument("--no-hyperfine", action="store_true")
    args = parser.parse_args()
    if args.smoke:
        args.size_mib, args.memory_mib, args.runs, args.other_runs = 1, [1], 1, 1
        args.files, args.file_runs, args.no_hyperfine = 5, 1, True
    if not os.access(args.rondo, os.X_OK):
        sys.exit(f"bench: no RONDO at {args.rondo}; build it with the release preset first")
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)

    rows = []
    data_size = args.size_mib * MIB
    last = None
    for bits in (8, 16):
        for sampler_behind in (False, True):
            wave = work / f"speed{bits}{'s' if sampler_behind else ''}.wav"
            write_wave(wave, bits, data_size, sampler_behind)
            warm(wave)
            contenders = file_contenders(args.rondo, wave, bits, args.runs, args.other_runs)
            compare(contenders, args.runs)
            title = f"{args.size_mib} MiB {bits}-bit, {'smpl behind data' if sampler_behind else 'no smpl'}"
            rows += table_rows(title, contenders, data_size)
            if bits == 16 and not sampler_behind:
                replacing = rondo_and_cp(args.rondo, wave, args.runs)
                compare(replacing, args.runs, replacing=True)
                title = f"{args.size_mib} MiB 16-bit, no smpl, replacing an output of the same size"
                rows += table_rows(title, replacing, data_size)
            if last:
                remove(last)
            last = wave
    memory = []
    for size in args.memory_mib:
        wave = work / f"memory{size}.wav"
        write_wave(wave, 16, size * MIB, True)
        rss = peak_memory([args.rondo, str(wave)], [wave.with_suffix(".kvx")])
        memory.append(f"| {size} MiB 16-bit, smpl behind data | {mib(rss)} |")
        remove(wave)
    rows += small_files(args.rondo, work, args.files, args.file_runs)

    print(f"\n{os.cpu_count()} cores; medians of interleaved runs; ratio to cp of the same input\n")
    print("| input | program | runs | median | ratio to cp | throughput | peak RSS |")
    print("|---|---|---|---|---|---|---|")
    print("\n".join(rows))
    print("\n| input | peak RSS of RONDO |\n|---|---|")
    print("\n".join(memory))
    if last and shutil.which("hyperfine") and not args.no_hyperfine:
        print("\nhyperfine on the last input:")
        sys.stdout.flush()
        hyperfine_check(args.rondo, last, args.runs)
    if last:
        remove(last)


if __name__ == "__main__":
    main()
