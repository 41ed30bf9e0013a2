#!/usr/bin/env python3
"""Measures what the loss of each rate costs beside the conversion it stands for: for inputs from
a drum hit to minutes of 24-bit stereo, and at rates up to 768 kHz, the median wall time of
kvxprep converting the input to 22050 Hz, of rate_loss_figures (the same input read and mixed as
kvxprep reads it, then fed to the loss meter), the seconds spent in the meter alone, and of
kvxprep converting it with its rates measured first (--fit-total), with their ratios to the
conversion (for the last, the share its measure adds) and the peak resident memory of each.

The inputs are generated in the work folder and read once before they are timed; the runs of
the two commands are interleaved round after round.

    bench/bench_rate_loss.py                    # the table, 7 runs each
    bench/bench_rate_loss.py --runs 3 --minutes 1
    bench/bench_rate_loss.py --smoke            # a few seconds, to show that the script works
"""

import argparse
import statistics
import subprocess
import sys
from pathlib import Path

from bench import Contender, compare, mib, peak_memory, remove, warm
from bench_kvxprep import write_wave

ROOT = Path(__file__).resolve().parent.parent


def meter_seconds(figures: str, wave: Path) -> float:
    """The seconds one run of rate_loss_figures spent in the meter, as it reports them."""
    out = subprocess.run([figures, str(wave)], capture_output=True, text=True, check=True).stdout
    line = next(line for line in out.splitlines() if line.startswith("meter_seconds "))
    return float(line.split()[1])


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kvxprep", default=str(ROOT / "build/ci/kvxprep"))
    parser.add_argument("--figures", default=str(ROOT / "build/ci/rate_loss_figures"))
    parser.add_argument("--work", default=str(ROOT / "build/bench-rate-loss"),
                        help="folder for the inputs")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--minutes", type=float, default=5, help="length of the longest input")
    parser.add_argument("--smoke", action="store_true", help="tiny sizes, one run each")
    args = parser.parse_args()
    for program in (args.kvxprep, args.figures):
        if not Path(program).exists():
            sys.exit(f"bench_rate_loss: {program} is not built (cmake --build --preset ci)")
    runs = 1 if args.smoke else args.runs
    scale = 0.01 if args.smoke else 1.0
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)

    # (label, rate, channels, bits, seconds)
    inputs = [
        ("drum hit", 44100, 2, 16, 0.3),
        ("note", 48000, 2, 24, 10.0),
        ("long take", 48000, 2, 24, 60.0 * args.minutes),
        ("mono take", 44100, 1, 16, 60.0 * args.minutes),
        ("96 kHz", 96000, 2, 24, 60.0),
        ("768 kHz", 768000, 1, 24, 20.0),
    ]
    rows = [
        "| input | frames | kvxprep -r 22050 | rate_loss_figures | ratio | meter alone | ratio "
        "| measured first | its measure / conversion | memory (kvxprep / figures / measured) |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for label, rate, channels, bits, seconds in inputs:
        frames = max(1, round(rate * seconds * (1.0 if label == "drum hit" else scale)))
        wave = work / f"{label.replace(' ', '_')}.wav"
        if not wave.exists() or wave.stat().st_size < frames * channels * bits // 8:
            write_wave(wave, rate, channels, bits, frames)
        warm(wave)
        out = work / "out.kvx"
        convert = Contender("kvxprep", [args.kvxprep, "-q", "-r", "22050", "-o", str(out),
                                        str(wave)], [out], runs)
        figures = Contender("figures", [args.figures, str(wave)], [], runs)
        # The same conversion with the inputs measured first: a budget that every output meets
        # asks for the measure and changes nothing else.
        measured = Contender("measured", [args.kvxprep, "-q", "-r", "22050", "--fit-total",
                                          "4095M", "-o", str(out), str(wave)], [out], runs)
        compare([convert, figures, measured], runs)
        alone = statistics.median(meter_seconds(args.figures, wave) for _ in range(runs))
        convert_memory = peak_memory(convert.argv, [out])
        figures_memory = peak_memory(figures.argv, [])
        measured_memory = peak_memory(measured.argv, [out])
        remove(out)
        base = statistics.median(convert.times)
        whole = statistics.median(figures.times)
        both = statistics.median(measured.times)
        rows.append(f"| {label}, {rate} Hz, {channels} ch, {bits} bit | {frames} | {base:.3f} s "
                    f"| {whole:.3f} s | {whole / base:.2f} | {alone:.3f} s | {alone / base:.2f} "
                    f"| {both:.3f} s | {(both - base) / base:.2f} "
                    f"| {mib(convert_memory)} / {mib(figures_memory)} / {mib(measured_memory)} |")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
