#!/usr/bin/env python3
"""One budget for a set of real notes: 30 hand-looped notes of one instrument of a General MIDI
soundfont (Debian's fluid-soundfont-gm, its P200 piano: the left and right samples of its
notes), each written as a mono WAVE file with its loop, converted by kvxprep with --fit-total at
a quarter of what the set takes at its default rates. Then, for the run:

- that it fits: status 0, every note written, the files together within the budget;
- every loop in tune and whole: no note is said to be off pitch, the pitch each -v line gives
  is within --loop-cents' 1 cent, the loop ends at the output's last frame, and kvxinfo finds
  no problem in any file;
- the loss each -v line gives against the one measured on the written file: the energy the
  conversion took, 1 - E(out)·(in rate / out rate) / E(in), with the loop counted as often as
  it was repeated, in dB; within 1 dB wherever the figure is -40 dB or more (below that, the
  16-bit dither's own energy is of the size of what is measured);
- and a table of each note: rate, bytes, the loss planned and measured.

With --check the script fails (status 1) where any of these does not hold; it is the test
`soundfont_set_fit` (ctest --preset soundfont), outside CI's default run, skipped (status 77)
without the soundfont.

    bench/bench_set_fit.py                      # the table
    bench/bench_set_fit.py --check --quiet      # the test
"""

import argparse
import math
import os
import re
import subprocess
import sys
from pathlib import Path

from bench_loops import SOUNDFONT, energy, hand_looped_notes, kvx_levels, write_wave

ROOT = Path(__file__).resolve().parent.parent
INSTRUMENT = "P200 Piano"
NOTES = 30

# The -v line of a run that chooses its rates, and the loop of a plain -v line.
SET_LINE = re.compile(r"^(?P<input>.+?) -> (?P<output>.+?): (?P<rate>\d+) Hz, (?P<bytes>\d+) "
                      r"bytes, (?:loss (?P<loss>-?[\d.]+) dB|nothing lost)$")
LOOP = re.compile(r"loop from (?P<start>\d+), (?P<length>\d+) frames? long"
                  r"(?: \(pitch (?P<cents>[-+][\d.]+) cents(?:, (?P<repeats>\d+) repeats)?)?")


def run(argv: list[str]) -> subprocess.CompletedProcess:
    env = dict(os.environ, RONDO_ENCODING="UTF-8", RONDO_LANG="en")
    return subprocess.run(argv, capture_output=True, text=True, check=False, env=env)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kvxprep", default=str(ROOT / "build/ci/kvxprep"))
    parser.add_argument("--kvxinfo", default=str(ROOT / "build/ci/kvxinfo"))
    parser.add_argument("--soundfont", type=Path, default=SOUNDFONT)
    parser.add_argument("--work", type=Path, default=ROOT / "build/bench-set-fit")
    parser.add_argument("--check", action="store_true", help="fail where a figure misses")
    parser.add_argument("--quiet", action="store_true", help="no table")
    args = parser.parse_args()
    if not args.soundfont.exists():
        print(f"bench_set_fit: no {args.soundfont} (apt-get install fluid-soundfont-gm)")
        return 77
    notes = [n for n in hand_looped_notes(args.soundfont, None, any_loop=True)
             if n[0].startswith(INSTRUMENT)][:NOTES]
    if len(notes) < NOTES:
        print(f"bench_set_fit: {args.soundfont} holds {len(notes)} notes of {INSTRUMENT}")
        return 1
    work = args.work
    (work / "out").mkdir(parents=True, exist_ok=True)
    for old in (work / "out").iterdir():
        old.unlink()
    inputs = {}
    for i, (name, rate, levels, start, last) in enumerate(notes):
        wave = work / f"{i:02d}.wav"
        write_wave(wave, rate, levels, (start, last))
        inputs[wave.name] = (name, rate, levels, start, last)

    waves = [str(work / name) for name in sorted(inputs)]
    planned = run([args.kvxprep, "-n", "-q", *waves])
    native = sum(int(line.split(", ")[3].split()[0]) for line in planned.stdout.splitlines())
    budget = native // 4
    done = run([args.kvxprep, "-v", "--fit-total", str(budget), "-d", str(work / "out"), *waves])
    problems = []
    if done.returncode != 0:
        problems.append(f"status {done.returncode}: {done.stderr}")
    if "off pitch" in done.stderr:
        problems.append("a loop is said to be off pitch")
    outputs = sorted((work / "out").iterdir())
    total = sum(path.stat().st_size for path in outputs)
    if len(outputs) != NOTES or total > budget:
        problems.append(f"{len(outputs)} outputs of {total} bytes for a budget of {budget}")

    rows = ["| note | rate | bytes | loss planned | loss measured | pitch |",
            "|---|---:|---:|---:|---:|---:|"]
    worst_gap = 0.0
    compared = 0
    # The plain -v line of each output gives its loop; the run's own lines give rate and loss.
    lines = [m for m in map(SET_LINE.match, done.stderr.splitlines()) if m]
    if len(lines) != NOTES:
        problems.append(f"{len(lines)} lines of -v for {NOTES} notes")
    for line in lines:
        wave = Path(line["input"]).name
        name, rate, levels, start, last = inputs[wave]
        out_rate = int(line["rate"])
        output = Path(line["output"])
        shape = run([args.kvxprep, "-n", "-q", "-r", str(out_rate), str(work / wave)]).stdout
        loop = LOOP.search(shape)
        cents = float(loop["cents"]) if loop and loop["cents"] else 0.0
        repeats = int(loop["repeats"]) if loop and loop["repeats"] else 1
        y = kvx_levels(output)
        if not loop or int(loop["start"]) + int(loop["length"]) != len(y) or abs(cents) > 1.0:
            problems.append(f"{name}: the loop of {output.name} is not whole and in tune: {shape}")
        info = run([args.kvxinfo, str(output)])
        if info.returncode != 0:
            problems.append(f"{name}: kvxinfo: {info.stdout}{info.stderr}")
        # The input as the output plays it: what lies before the loop, then the loop's repeats.
        e_in = energy(levels, 0, start) + repeats * energy(levels, start, last + 1)
        e_out = energy(y, 0, len(y)) * rate / out_rate
        taken = 1.0 - e_out / e_in
        measured = 10 * math.log10(taken) if taken > 0 else -math.inf
        planned_db = float(line["loss"]) if line["loss"] else -math.inf
        if planned_db >= -40.0:
            compared += 1
            gap = abs(planned_db - measured)
            worst_gap = max(worst_gap, gap)
            if gap > 1.0:
                problems.append(f"{name}: loss planned {planned_db} dB, measured {measured:.2f} dB")
        rows.append(f"| {name} | {out_rate} | {output.stat().st_size} | {planned_db:.1f} dB "
                    f"| {measured:.1f} dB | {cents:+.2f} c ×{repeats} |")
    if not args.quiet:
        print("\n".join(rows))
        print(f"\n{NOTES} notes: {native} bytes at their default rates, a budget of {budget}, "
              f"{total} written; {compared} losses of -40 dB or more compared, the widest gap "
              f"{worst_gap:.2f} dB")
    for problem in problems:
        print(f"bench_set_fit: {problem}", file=sys.stderr)
    return 1 if args.check and problems else 0


if __name__ == "__main__":
    sys.exit(main())
