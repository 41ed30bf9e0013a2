#!/usr/bin/env python3
"""Measures kvxprep's loop tools on recorded instrument notes whose loops were set by hand.

The notes are the samples of a General MIDI soundfont (Debian's fluid-soundfont-gm): each mono
16-bit sample with a loop of at least 0.2 s, at least 20 ms from its start, is written as a WAVE
file with its loop in a smpl chunk, and again with the loop stripped. Then:

- --find-loop on every stripped copy, against the hand-set loop: the share whose seam is no
  worse than the hand-set one + 3 dB, the medians of both seams and of both lengths, and the
  share of each whose step at the wrap (on the input's levels) is at most 0 dB;
- --crossfade 20 on every looped copy whose loop is at least 20 ms long, has 20 ms before it and
  is louder than -50 dBFS: the loop's last frame against the frame before the loop start, the
  seam before and after, the level over the faded frames against the quieter of the two
  stretches it blends, and kvxinfo's loop_seam_db against the figure computed here;
- the time and peak memory of --find-loop on 10-, 60- and 300-second notes (and 30 minutes with
  --long), and the search's time over that of the conversion alone (at --timing-rate if given);
- with --pitch, every looped mono sample of the soundfonts given (any loop length), planned at
  11025, 22050 and 44100 Hz by the build and by --kvxprep-before: the pitch error of each
  converted loop, 1200·log2(k·L·r / L') for L input frames as k repeats made L' output frames
  (the counts over 1, 5 and 20 cents, the worst, the largest k), and, for each loop converted
  as repeats, the step at the wrap of both outputs against the steps inside the loop.
- with --clicks, over the hand-set loops of Debian's three GM banks (FluidR3_GM, TimGM6mb,
  sf_GMbank), each converted at its own rate or the nearest kvx rate: the distribution of the
  step figure (median, 95th percentile, share over +6 dB) on the levels of the hand-set loop and
  on those kvxprep writes (kvxinfo's loop_click_db, against the figure computed here), and how
  many loops each warning names: the seam warning as it was (over -12 dB; counted from the
  warnings of --kvxprep-before KVXPREP, an earlier build, where given, else from kvxinfo's seam of the
  output), the seam warning now (over 0 dB) and the click warning (over +6 dB).

The seam figure is computed here from its definition, on the levels of the files:
W = min((R + 50) // 100, s, L) and 20·log10(rms(x[e-W+1..e] - x[s-W..s-1]) / rms(x[s..e])).
So is the step: with d[n] = x[n] - 2x[n-1] + x[n-2], the larger |d| of the two frames played
after the wrap over the 99.9th percentile (nearest rank, at least 1) of |d| for n = s+2..e.

    bench/bench_loops.py                 # every sample of the soundfont, and the timings
    bench/bench_loops.py --limit 200     # the first 200 samples that qualify
    bench/bench_loops.py --smoke         # a few seconds: two made-up notes, no soundfont needed
    bench/bench_loops.py --pitch --kvxprep-before OLD/kvxprep --soundfont A.sf2 B.sf2
                                         # the loops' pitch before and after, and nothing else
    bench/bench_loops.py --clicks --kvxprep-before old/kvxprep   # the step figure, the warnings
"""

import argparse
import math
import os
import random
import re
import shutil
import statistics
import struct
import subprocess
import sys
from array import array
from pathlib import Path

from bench import mib, peak_memory, run_once, sampler_chunk

ROOT = Path(__file__).resolve().parent.parent
SOUNDFONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
GM_BANKS = [Path("/usr/share/sounds/sf2") / name
            for name in ("FluidR3_GM.sf2", "TimGM6mb.sf2", "sf_GMbank.sf2")]


# --- the soundfont ---------------------------------------------------------------------------

def riff_chunks(data: bytes, start: int, end: int):
    """(id, offset of the body, size) of each chunk from start to end."""
    at = start
    while at + 8 <= end:
        chunk_id = data[at:at + 4]
        (size,) = struct.unpack_from("<I", data, at + 4)
        yield chunk_id, at + 8, size
        at += 8 + size + (size & 1)


def read_soundfont(path: Path):
    """The 16-bit sample data as an array and the sample headers: name, start, end, loop start,
    loop end (one past the loop, as SF2 gives it), rate, type."""
    data = path.read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"sfbk":
        sys.exit(f"bench: {path} is no SF2 file")
    smpl = None
    headers = []
    for chunk_id, body, size in riff_chunks(data, 12, len(data)):
        if chunk_id != b"LIST":
            continue
        kind = data[body:body + 4]
        for sub_id, sub_body, sub_size in riff_chunks(data, body + 4, body + size):
            if kind == b"sdta" and sub_id == b"smpl":
                smpl = array("h")
                smpl.frombytes(data[sub_body:sub_body + sub_size])
                if sys.byteorder != "little":
                    smpl.byteswap()
            elif kind == b"pdta" and sub_id == b"shdr":
                for at in range(sub_body, sub_body + sub_size - 46 + 1, 46):
                    name, start, end, loop_start, loop_end, rate, _, _, _, kind_of = \
                        struct.unpack_from("<20sIIIIIBbHH", data, at)
                    headers.append((name.split(b"\0")[0].decode("latin-1"), start, end,
                                    loop_start, loop_end, rate, kind_of))
    if smpl is None or not headers:
        sys.exit(f"bench: {path} holds no sample data or headers")
    return smpl, headers[:-1]  # the last header only ends the list


def hand_looped_notes(path: Path, limit: int | None, any_loop: bool = False):
    """(name, rate, levels, loop start, loop's last frame) for each mono sample whose loop is at
    least 0.2 s long and starts at least 20 ms in; with any_loop, every loop of 8 frames or
    more."""
    smpl, headers = read_soundfont(path)
    seen = set()
    for name, start, end, loop_start, loop_end, rate, kind in headers:
        # 1, 2, 4: mono, right, left; ROM samples (0x8000) have no data here.
        if kind not in (1, 2, 4) or not (start < loop_start < loop_end <= end <= len(smpl)):
            continue
        if any_loop:
            if loop_end - loop_start < 8:
                continue
        elif rate < 8000 or loop_end - loop_start < rate // 5 or loop_start - start < rate // 50:
            continue
        if (start, end) in seen:
            continue
        seen.add((start, end))
        yield (name, rate, smpl[start:end], loop_start - start, loop_end - 1 - start)
        if limit is not None and len(seen) >= limit:
            return


def made_up_notes():
    """Two notes with a loop set by hand, for a run without the soundfont."""
    for n, (rate, hz) in enumerate(((22050, 220.0), (44100, 311.1))):
        rng = random.Random(n)
        frames = rate * 3 // 2
        levels = array("h")
        for i in range(frames):
            rise = min(1.0, i / (0.03 * rate))
            t = i / rate
            value = 0.4 * rise * (math.sin(2 * math.pi * hz * t) + 0.3 * math.sin(4 * math.pi * hz * t))
            levels.append(round(32767 * value + rng.uniform(-40, 40)))
        start = rate // 2
        yield (f"made-up-{n}", rate, levels, start, start + round(rate * 0.6) - 1)


# --- files and figures -----------------------------------------------------------------------

def write_wave(path: Path, rate: int, levels: array, loop: tuple[int, int] | None) -> None:
    """Mono 16-bit PCM, with the loop (start, last frame) in a smpl chunk when given."""
    data = levels.tobytes() if sys.byteorder == "little" else _swapped(levels)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, 2 * rate, 2, 16)
    tail = b"" if loop is None else sampler_chunk(loop[0], rate, loop[1])
    body = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    body += tail
    path.write_bytes(b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body)


def _swapped(levels: array) -> bytes:
    copy = array("h", levels)
    copy.byteswap()
    return copy.tobytes()


def kvx_levels(path: Path) -> array:
    """The 16-bit levels of a kvx file: its 256-byte header is skipped, nothing else trusted."""
    levels = array("h")
    levels.frombytes(path.read_bytes()[256:])
    if sys.byteorder != "little":
        levels.byteswap()
    return levels


def energy(x, start: int, stop: int) -> float:
    return math.fsum(v * v for v in x[start:stop])


def seam_db(x, start: int, last: int, rate: int) -> float | None:
    length = last - start + 1
    w = min((rate + 50) // 100, start, length)
    loop = energy(x, start, last + 1)
    if w == 0 or loop == 0:
        return None
    difference = math.fsum((x[last - w + 1 + k] - x[start - w + k]) ** 2 for k in range(w))
    ratio = (difference / w) / (loop / length)
    return 10 * math.log10(ratio) if ratio > 0 else -200.0


def click_db(x, start: int, last: int) -> float | None:
    if last - start + 1 < 8:
        return None
    inside = sorted(abs(x[n] - 2 * x[n - 1] + x[n - 2]) for n in range(start + 2, last + 1))
    wrap = max(abs(x[start] - 2 * x[last] + x[last - 1]), abs(x[start + 1] - 2 * x[start] + x[last]))
    if wrap == 0 and inside[-1] == 0:
        return None
    count = len(inside)
    percentile = max(inside[count - count // 1000 - 1], 1)
    return 20 * math.log10(wrap / percentile) if wrap > 0 else -200.0


def rms_db(x, start: int, stop: int) -> float:
    e = energy(x, start, stop)
    return 10 * math.log10(e / (stop - start) / 32768 ** 2) if e > 0 else -math.inf


def run(argv: list[str]) -> subprocess.CompletedProcess:
    env = dict(os.environ, RONDO_ENCODING="UTF-8", RONDO_LANG="ja")
    return subprocess.run(argv, capture_output=True, text=True, check=False, env=env)


# kvxprep's warnings about the wrap of the loop it wrote.
SEAM_WARNING = re.compile(r"のループのつなぎ目は(-?[\d.]+) dBです")
STEP_WARNING = re.compile(r"のループの段差は(-?[\d.]+) dBで")

# What kvxprep says of the loop it found, in input frames.
FOUND = re.compile(r"のループ: (\d+)から(\d+) \(つなぎ目 (-?[\d.]+) dB\)")

# The rates a kvx file holds: a note at one of them is converted at its own rate, frame for frame.
KVX_RATES = {4135, 5512, 8270, 11025, 15630, 16540, 22050, 23810, 31250, 33075, 44100}


def kvxinfo_json(kvxinfo: str, path: Path) -> dict:
    import json
    result = run([kvxinfo, "--json", str(path)])
    return json.loads(result.stdout.splitlines()[0])


# --- the measurements ------------------------------------------------------------------------

def find_loop_rows(kvxprep: str, work: Path, notes) -> list[str]:
    results = []
    for name, rate, levels, start, last in notes:
        stripped = work / "stripped.wav"
        out = work / "stripped.kvx"
        write_wave(stripped, rate, levels, None)
        out.unlink(missing_ok=True)
        done = run([kvxprep, "--find-loop", "-o", str(out), str(stripped)])
        hand = seam_db(levels, start, last, rate)
        found = None
        said = FOUND.search(done.stderr)
        if done.returncode == 0 and said:
            found_start, found_last = int(said.group(1)), int(said.group(2))
            found = (found_start, found_last, seam_db(levels, found_start, found_last, rate))
        hand_click = click_db(levels, start, last)
        found_click = None if found is None else click_db(levels, found[0], found[1])
        results.append((name, rate, hand, last - start + 1, found, hand_click, found_click))
    rows = []
    looped = [r for r in results if r[4] is not None and r[4][2] is not None and r[2] is not None]
    within = [r for r in looped if r[4][2] <= r[2] + 3.0]
    hand_median = statistics.median(r[2] for r in results if r[2] is not None)
    found_median = statistics.median(r[4][2] for r in looped) if looped else math.nan
    hand_length = statistics.median(r[3] / r[1] for r in results)
    found_length = statistics.median((r[4][1] - r[4][0] + 1) / r[1] for r in looped) if looped else math.nan
    rows.append(f"| notes | {len(results)} |")
    rows.append(f"| a loop found | {len(looped)} |")
    rows.append(f"| seam no worse than the hand-set one + 3 dB | {len(within)} "
                f"({100 * len(within) / max(1, len(results)):.1f} %) |")
    rows.append(f"| median seam, hand-set / found | {hand_median:.1f} dB / {found_median:.1f} dB |")
    rows.append(f"| median length, hand-set / found | {hand_length:.3f} s / {found_length:.3f} s |")
    clean = lambda figure: figure is None or figure <= 0.0
    hand_clean = sum(clean(r[5]) for r in results)
    found_clean = sum(clean(r[6]) for r in looped)
    rows.append(f"| step at the wrap at most 0 dB, hand-set / found | "
                f"{hand_clean} ({100 * hand_clean / max(1, len(results)):.1f} %) / "
                f"{found_clean} ({100 * found_clean / max(1, len(looped)):.1f} %) |")
    worst = sorted((r for r in looped if r not in within), key=lambda r: r[4][2] - r[2], reverse=True)
    for r in worst[:5]:
        rows.append(f"| worse: {r[0]} | hand {r[2]:.1f} dB, found {r[4][2]:.1f} dB |")
    return rows


def crossfade_rows(kvxprep: str, kvxinfo: str, work: Path, notes) -> list[str]:
    tried = joins = improves = levels_kept = agrees = 0
    failures = []
    gains = []
    for name, rate, levels, start, last in notes:
        faded = (20 * rate + 500) // 1000
        length = last - start + 1
        if start < faded or length < faded or rms_db(levels, start, last + 1) < -50:
            continue
        if rate not in KVX_RATES:
            continue
        tried += 1
        looped = work / "looped.wav"
        out = work / "looped.kvx"
        write_wave(looped, rate, levels, (start, last))
        out.unlink(missing_ok=True)
        done = run([kvxprep, "-q", "--crossfade", "20", "-o", str(out), str(looped)])
        if done.returncode != 0:
            failures.append(f"{name}: {done.stderr.strip()}")
            continue
        y = kvx_levels(out)
        before = seam_db(levels, start, last, rate)
        after = seam_db(y, start, last, rate)
        loop_rms = math.sqrt(energy(levels, start, last + 1) / length)
        # The dither adds up to 1 LSB to each of the two frames compared.
        if abs(y[last] - levels[start - 1]) <= 2 + 0.01 * loop_rms:
            joins += 1
        if before is not None and after is not None:
            gains.append(before - after)
            if after <= before - 6 or after <= -40:
                improves += 1
        faded_level = rms_db(y, last - faded + 1, last + 1)
        quieter = min(rms_db(levels, last - faded + 1, last + 1), rms_db(levels, start - faded, start))
        if faded_level >= quieter - 1.5:
            levels_kept += 1
        reported = kvxinfo_json(kvxinfo, out).get("loop_seam_db")
        if after is not None and reported is not None and abs(reported - after) <= 0.5:
            agrees += 1
    share = lambda n: f"{n} ({100 * n / max(1, tried):.1f} %)"
    rows = [
        f"| loops crossfaded (notes at a kvx rate, converted frame for frame) | {tried} |",
        f"| last frame = frame before the start (dither + 1 % of the loop's rms) | {share(joins)} |",
        f"| seam better by 6 dB or at -40 dB or better | {share(improves)} |",
        f"| median improvement | {statistics.median(gains) if gains else math.nan:.1f} dB |",
        f"| faded frames no more than 1.5 dB below the quieter stretch | {share(levels_kept)} |",
        f"| kvxinfo's loop_seam_db within 0.5 dB of the definition | {share(agrees)} |",
    ]
    rows += [f"| failed: {f} |" for f in failures[:5]]
    return rows


def nearest_kvx_rate(rate: int) -> int:
    return min(KVX_RATES, key=lambda kvx: (abs(kvx - rate), -kvx))


def percentile(values: list[float], share: float) -> float:
    """Nearest rank."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)] if ordered else math.nan


def click_rows(kvxprep: str, kvxinfo: str, before: str | None, work: Path, banks) -> list[str]:
    """One row per bank and one for all: the step figure's distribution and the warnings."""
    rows = []
    totals = None
    for bank, notes in banks:
        tally = {"loops": 0, "hand": [], "written": [], "agree": 0, "measured": 0,
                 "old_seam": 0, "new_seam": 0, "click": 0, "failed": 0}
        for name, rate, levels, start, last in notes:
            tally["loops"] += 1
            looped = work / "clicks.wav"
            out = work / "clicks.kvx"
            write_wave(looped, rate, levels, (start, last))
            out.unlink(missing_ok=True)
            # The rate kvxprep chooses by itself, given here so that an earlier build agrees.
            args = ["-r", str(nearest_kvx_rate(rate)), "-o", str(out), str(looped)]
            done = run([kvxprep] + args)
            if done.returncode != 0:
                tally["failed"] += 1
                continue
            hand = click_db(levels, start, last)
            if hand is not None:
                tally["hand"].append(hand)
            report = kvxinfo_json(kvxinfo, out)
            written = report.get("loop_click_db")
            y = kvx_levels(out)
            own = click_db(y, report["loop_address"], len(y) - 1)
            if written is not None:
                tally["written"].append(written)
            tally["measured"] += 1
            if (written is None) == (own is None) and (own is None or abs(written - own) <= 0.05):
                tally["agree"] += 1
            tally["new_seam"] += bool(SEAM_WARNING.search(done.stderr))
            tally["click"] += bool(STEP_WARNING.search(done.stderr))
            if before:
                out.unlink(missing_ok=True)
                earlier = run([before] + args)
                tally["old_seam"] += bool(SEAM_WARNING.search(earlier.stderr))
            else:
                seam = report.get("loop_seam_db")
                tally["old_seam"] += seam is not None and seam > -12.0
        rows.append(click_row(bank, tally))
        if totals is None:
            totals = {k: (list(v) if isinstance(v, list) else v) for k, v in tally.items()}
        else:
            for key, value in tally.items():
                totals[key] += value
    if totals is not None and len(banks) > 1:
        rows.append(click_row("all", totals))
    return rows


def click_row(bank: str, t: dict) -> str:
    def spread(values):
        if not values:
            return "- | - | -"
        over = sum(v > 6.0 for v in values)
        return (f"{statistics.median(values):.1f} | {percentile(values, 0.95):.1f} | "
                f"{over} of {len(values)} ({100 * over / len(values):.1f} %)")
    share = lambda n: f"{n} ({100 * n / max(1, t['loops']):.1f} %)"
    return (f"| {bank} | {t['loops']} | {spread(t['hand'])} | {spread(t['written'])} | "
            f"{t['agree']}/{t['measured']} | {share(t['old_seam'])} | {share(t['new_seam'])} | "
            f"{share(t['click'])} |")


def long_note(rate: int, seconds: float, seed: int) -> array:
    """A held note of many partials whose pitch and level drift slowly, with a little noise:
    nothing repeats exactly, as in a recording."""
    rng = random.Random(seed)
    frames = round(seconds * rate)
    levels = array("h", bytes(2 * frames))
    partials = [(196.0 * (k + 1), 0.3 / (k + 1), rng.uniform(0, 6.28)) for k in range(6)]
    phases = [p for _, _, p in partials]
    for i in range(frames):
        drift = 1 + 0.002 * math.sin(2 * math.pi * 0.3 * i / rate)
        swell = 0.9 + 0.1 * math.sin(2 * math.pi * 0.7 * i / rate)
        value = 0.0
        for k, (hz, amplitude, _) in enumerate(partials):
            phases[k] += 2 * math.pi * hz * drift / rate
            value += amplitude * math.sin(phases[k])
        rise = min(1.0, i / (0.05 * rate))
        levels[i] = round(32767 * 0.6 * rise * swell * value + rng.uniform(-30, 30))
    return levels


def timing_rows(kvxprep: str, work: Path, lengths: list[float], runs: int,
                rate: int | None) -> list[str]:
    rows = []
    one = long_note(44100, min(10.0, max(lengths)), 5)
    for seconds in lengths:
        frames = round(seconds * 44100)
        levels = array("h", one)
        while len(levels) < frames:
            # Later seconds are the first ones again, reversed in time now and then, so that a
            # long note has no loop of whole repeats of the first ten seconds.
            piece = one[: frames - len(levels)]
            levels.extend(piece if (len(levels) // len(one)) % 2 == 0 else piece[::-1])
        note = work / f"note{seconds:g}.wav"
        out = work / f"note{seconds:g}.kvx"
        write_wave(note, 44100, levels[:frames], None)
        to_rate = [] if rate is None else ["-r", str(rate)]
        plain_time = statistics.median(
            run_once([kvxprep, "-q", *to_rate, "-o", str(out), str(note)]) for _ in range(runs))
        found_argv = [kvxprep, "-q", *to_rate, "--find-loop", "-o", str(out), str(note)]
        found_time = statistics.median(run_once(found_argv) for _ in range(runs))
        rss = peak_memory(found_argv, [out])
        rows.append(f"| {seconds:g} s 44.1 kHz mono 16-bit | {plain_time * 1000:.0f} ms | "
                    f"{found_time * 1000:.0f} ms | {(found_time - plain_time) * 1000:.0f} ms | "
                    f"{(found_time - plain_time) / plain_time:.1f} | {mib(rss)} |")
        note.unlink()
        out.unlink(missing_ok=True)
    return rows


# --- the loops' pitch --------------------------------------------------------------------------

PITCH_RATES = (11025, 22050, 44100)

# What -n says of a loop: its length in output frames, and the repeats where more than one.
PLANNED_LOOP = re.compile(r"長さ(\d+)フレーム(?: \(ピッチ [^)]*?(?:、ループ(\d+)回分)?\))?")


def every_looped_sample(paths: list[Path]):
    """(name, rate, levels, loop start, loop's last frame) for each mono sample of the soundfonts
    with a loop inside it, however short."""
    for path in paths:
        smpl, headers = read_soundfont(path)
        seen = set()
        for name, start, end, loop_start, loop_end, rate, kind in headers:
            if kind not in (1, 2, 4) or not (start <= loop_start < loop_end <= end <= len(smpl)):
                continue
            if rate < 1000 or (start, end) in seen:
                continue
            seen.add((start, end))
            yield (f"{path.stem}/{name}", rate, smpl[start:end], loop_start - start,
                   loop_end - 1 - start)


def planned_loop(kvxprep: str, wave: Path, rate: int) -> tuple[int, int] | None:
    """The output loop's length and its repeats as the dry run plans them."""
    done = run([kvxprep, "-n", "-q", "-r", str(rate), str(wave)])
    # Older builds print the plan on standard error.
    said = PLANNED_LOOP.search(done.stdout + done.stderr)
    if done.returncode != 0 or not said:
        return None
    return int(said.group(1)), int(said.group(2) or 1)


def loop_cents(length: int, rate_in: int, rate_out: int, planned: tuple[int, int]) -> float:
    frames_out, repeats = planned
    return 1200 * math.log2(repeats * length * rate_out / rate_in / frames_out)


def wrap_step(x, start: int) -> float | None:
    """The second difference at the two frames played behind the wrap over the 99.9th
    percentile of its size inside the loop, in dB; none for a loop under 8 frames or silent."""
    loop = x[start:]
    n = len(loop)
    if n < 8:
        return None
    inside = sorted(abs(loop[i] - 2 * loop[i - 1] + loop[i - 2]) for i in range(2, n))
    typical = inside[min(len(inside) - 1, int(0.999 * len(inside)))]
    at_wrap = max(abs(loop[0] - 2 * loop[-1] + loop[-2]), abs(loop[1] - 2 * loop[0] + loop[-1]))
    if typical == 0:
        return None
    return 20 * math.log10(at_wrap / typical) if at_wrap > 0 else -200.0


def pitch_rows(before: str, after: str, work: Path, notes) -> list[str]:
    errors = {(build, rate): [] for build in ("before", "after") for rate in PITCH_RATES}
    most_repeats = {rate: 1 for rate in PITCH_RATES}
    steps = {rate: [] for rate in PITCH_RATES}
    count = 0
    for name, rate_in, levels, start, last in notes:
        count += 1
        wave = work / "pitch.wav"
        write_wave(wave, rate_in, levels, (start, last))
        length = last - start + 1
        for rate in PITCH_RATES:
            planned = {"before": planned_loop(before, wave, rate),
                       "after": planned_loop(after, wave, rate)}
            if None in planned.values():
                continue
            for build, plan in planned.items():
                errors[(build, rate)].append((abs(loop_cents(length, rate_in, rate, plan)), name))
            repeats = planned["after"][1]
            most_repeats[rate] = max(most_repeats[rate], repeats)
            if repeats > 1:
                figures = []
                for build, kvxprep in (("before", before), ("after", after)):
                    out = work / f"pitch-{build}.kvx"
                    run([kvxprep, "-q", "-r", str(rate), "-o", str(out), str(wave)])
                    y = kvx_levels(out)
                    figures.append(wrap_step(y, len(y) - planned[build][0]))
                if None not in figures:
                    steps[rate].append(figures)
    rows = [f"| loops | {count} |", "",
            "| output rate | build | loops | > 1 cent | > 5 | > 20 | worst | largest k |",
            "|---|---|---|---|---|---|---|---|"]
    for rate in PITCH_RATES:
        for build in ("before", "after"):
            e = errors[(build, rate)]
            worst = max(e, default=(0.0, "-"))
            k = most_repeats[rate] if build == "after" else 1
            rows.append(f"| {rate} | {build} | {len(e)} | {sum(c > 1 for c, _ in e)} | "
                        f"{sum(c > 5 for c, _ in e)} | {sum(c > 20 for c, _ in e)} | "
                        f"{worst[0]:.2f} ({worst[1]}) | {k} |")
    rows += ["", "| output rate | loops as repeats | wrap step, median before / after | "
             "after worse by > 3 dB |", "|---|---|---|---|"]
    for rate in PITCH_RATES:
        pairs = steps[rate]
        if pairs:
            rows.append(f"| {rate} | {len(pairs)} | {statistics.median(b for b, _ in pairs):.1f} dB / "
                        f"{statistics.median(a for _, a in pairs):.1f} dB | "
                        f"{sum(a > b + 3 for b, a in pairs)} |")
        else:
            rows.append(f"| {rate} | 0 | - | - |")
    return rows


KVXINFO = str(ROOT / "build/release/kvxinfo")


def main() -> None:
    global KVXINFO
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--kvxprep", default=str(ROOT / "build/release/kvxprep"))
    parser.add_argument("--kvxinfo", default=KVXINFO)
    parser.add_argument("--work", default=str(ROOT / "build/bench-loops"), help="folder for the files")
    parser.add_argument("--soundfont", nargs="+", default=[str(SOUNDFONT)],
                        help="the soundfonts (the first only, but for --pitch)")
    parser.add_argument("--pitch", action="store_true",
                        help="the loops' pitch before and after, and nothing else")
    parser.add_argument("--kvxprep-before",
                        help="an earlier build: --pitch compares with it, --clicks counts its seam"
                             " warnings")
    parser.add_argument("--limit", type=int, help="at most this many notes")
    parser.add_argument("--lengths", type=float, nargs="*", default=[10, 60, 300],
                        help="seconds of the timed notes")
    parser.add_argument("--long", action="store_true", help="a 30-minute note among the timed ones")
    parser.add_argument("--timing-rate", type=int,
                        help="the output rate of the timed conversions (the input's own by default)")
    parser.add_argument("--runs", type=int, default=3, help="timed runs of each")
    parser.add_argument("--smoke", action="store_true", help="two made-up notes, short timings")
    parser.add_argument("--clicks", action="store_true",
                        help="only the step figure and the warnings, over the three GM banks")
    parser.add_argument("--any-loop", action="store_true",
                        help="with --clicks, every loop of 8 frames or more, however short")
    args = parser.parse_args()
    KVXINFO = args.kvxinfo
    for program in (args.kvxprep, args.kvxinfo):
        if not os.access(program, os.X_OK):
            sys.exit(f"bench: no {program}; build it with the release preset first")
    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    if args.pitch:
        before = args.kvxprep_before or args.kvxprep
        if args.smoke:
            notes = list(made_up_notes())
            source = "two made-up notes"
        else:
            fonts = [Path(f) for f in args.soundfont]
            notes = every_looped_sample(fonts)
            source = ", ".join(f.name for f in fonts) + ": every looped mono sample"
        print(f"\nThe pitch of the converted loops, {before} against {args.kvxprep} ({source})\n")
        print("\n".join(pitch_rows(before, args.kvxprep, work, notes)))
        shutil.rmtree(work)
        return
    soundfont = Path(args.soundfont[0])
    if args.long:
        args.lengths.append(1800)
    if args.smoke:
        args.lengths, args.runs = [1], 1
    if args.clicks:
        banks = [(path.name, list(hand_looped_notes(path, args.limit, args.any_loop)))
                 for path in GM_BANKS if path.exists()] if not args.smoke else []
        if not banks:
            banks = [("two made-up notes", list(made_up_notes()))]
        print("\nThe step at the wrap of the hand-set loops, and the warnings about it"
              " (at each note's own rate or the nearest kvx rate)\n")
        print("| bank | loops | hand-set step: median | 95th percentile | over +6 dB | written: median |"
              " 95th percentile | over +6 dB | kvxinfo = definition | seam warning at -12 dB |"
              " seam warning at 0 dB | click warning |")
        print("|---|---|---|---|---|---|---|---|---|---|---|---|")
        print("\n".join(click_rows(args.kvxprep, args.kvxinfo, args.kvxprep_before, work, banks)))
        shutil.rmtree(work)
        return
    if args.smoke or not soundfont.exists():
        if not args.smoke:
            print(f"bench: no {soundfont} (apt-get install fluid-soundfont-gm): made-up notes only")
        notes = list(made_up_notes())
        source = "two made-up notes"
    else:
        notes = list(hand_looped_notes(soundfont, args.limit))
        source = f"{soundfont.name}: mono 16-bit samples with a loop of 0.2 s or more"

    print(f"\n--find-loop on the notes with their loop stripped ({source})\n")
    print("| | |\n|---|---|")
    print("\n".join(find_loop_rows(args.kvxprep, work, notes)))
    print(f"\n--crossfade 20 on the hand-set loops ({source})\n")
    print("| | |\n|---|---|")
    print("\n".join(crossfade_rows(args.kvxprep, args.kvxinfo, work, notes)))
    print(f"\n--find-loop's time (median of {args.runs}) and peak memory\n")
    rate = f" at {args.timing_rate} Hz" if args.timing_rate else ""
    print(f"| input | kvxprep{rate} | kvxprep --find-loop | the search | the search / kvxprep | "
          "peak RSS with --find-loop |")
    print("|---|---|---|---|---|---|")
    print("\n".join(timing_rows(args.kvxprep, work, args.lengths, args.runs, args.timing_rate)))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
