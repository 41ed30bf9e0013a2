#!/usr/bin/env python3
"""kvxprep over SoundFont banks against the same samples as WAVE files.

The tables of each bank (Debian's three General MIDI SF2 banks by default) are read here, apart
from kvxprep's reader. Every sample that an instrument zone plays looped (sample modes 1 or 3)
with no address offset in the zone or its instrument's global zone is written out as a 16-bit
mono WAVE file at its own rate, its loop in a smpl chunk (start = start loop, end = end loop - 1,
both from the sample's start). Then, at the sample's own rate (kvxprep's default rate) and with
-r 22050:

- the bank converted whole and the WAVE files converted as a folder, and each WAVE file's output
  compared byte for byte with the bank's output of that way of playing the sample (the file
  'NNNN NAME.kvx', with ' (K)' for the K-th way the bank plays it);
- the wall time of both runs (the median of --runs, interleaved, each first in turn) and their
  ratio, over every sample of the bank: for the timing, every sample is written out, as the
  bank plays it first (looped or not), so that both runs convert the same samples;
- the peak resident memory of each run, as /usr/bin/time reads it.

    bench/bench_banks.py                          # the three banks, 6 timed runs each
    bench/bench_banks.py --bank /usr/share/sounds/sf2/FluidR3_GM.sf2 --jobs 1
    bench/bench_banks.py --smoke                  # a few seconds: a small bank made here
"""

import argparse
import shutil
import statistics
import struct
import sys
from array import array
from pathlib import Path

from bench import mib, peak_memory, run_once, sampler_chunk
from bench_loops import riff_chunks

ROOT = Path(__file__).resolve().parent.parent
DEBIAN_BANKS = [Path("/usr/share/sounds/sf2") / name
                for name in ("FluidR3_GM.sf2", "TimGM6mb.sf2", "sf_GMbank.sf2")]
# The generators that move where a zone plays: start, end, start loop, end loop, and the same
# four in steps of 32768 frames.
ADDRESS_OFFSETS = {0, 1, 2, 3, 4, 12, 45, 50}
SAMPLE_ID, SAMPLE_MODES = 53, 54


def read_tables(path: Path):
    """The 16-bit sample data, the sample headers (name, start, end, loop start, loop end, rate,
    type) and, per instrument, its zones as {generator: amount}."""
    data = path.read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"sfbk":
        sys.exit(f"bench: {path} is no SoundFont bank")
    smpl, tables = None, {}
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
            elif kind == b"pdta":
                tables[sub_id] = data[sub_body:sub_body + sub_size]
    headers = []
    shdr = tables[b"shdr"]
    for at in range(0, len(shdr) - 46 * 2 + 1, 46):
        name, start, end, loop_start, loop_end, rate, _, _, _, kind = \
            struct.unpack_from("<20sIIIIIBbHH", shdr, at)
        headers.append((name.split(b"\0")[0], start, end, loop_start, loop_end, rate, kind))
    bags = [struct.unpack_from("<H", tables[b"ibag"], at)[0]
            for at in range(0, len(tables[b"ibag"]), 4)]
    gens = [struct.unpack_from("<HH", tables[b"igen"], at)
            for at in range(0, len(tables[b"igen"]), 4)]
    inst = tables[b"inst"]
    firsts = [struct.unpack_from("<H", inst, at + 20)[0] for at in range(0, len(inst), 22)]
    instruments = []
    for i in range(len(firsts) - 1):
        zones = []
        for z in range(firsts[i], firsts[i + 1]):
            zones.append(dict(gens[bags[z]:bags[z + 1]]))
        instruments.append(zones)
    return smpl, headers, instruments


def signed(amount: int) -> int:
    return amount - 0x10000 if amount >= 0x8000 else amount


def ways_of_playing(headers, instruments):
    """Per sample, the ways its zones play it in the order met, each (offsets, looped); the
    offsets are the four address offsets in frames, those of a loop only where it loops."""
    ways: dict[int, list] = {}
    for zones in instruments:
        global_zone = zones[0] if zones and SAMPLE_ID not in zones[0] else {}
        for zone in zones:
            if SAMPLE_ID not in zone or zone[SAMPLE_ID] >= len(headers):
                continue
            value = lambda g: signed(zone.get(g, global_zone.get(g, 0)))  # noqa: E731
            offsets = (value(0) + 32768 * value(4), value(1) + 32768 * value(12),
                       value(2) + 32768 * value(45), value(3) + 32768 * value(50))
            looped = (zone.get(SAMPLE_MODES, global_zone.get(SAMPLE_MODES, 0)) & 1) == 1
            way = (offsets if looped else offsets[:2] + (0, 0), looped)
            known = ways.setdefault(zone[SAMPLE_ID], [])
            if way not in known:
                known.append(way)
    return ways


def write_wave(path: Path, rate: int, levels: array, loop: tuple[int, int] | None) -> None:
    data = levels.tobytes() if sys.byteorder == "little" else swapped(levels)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, 2 * rate, 2, 16)
    body = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if loop is not None:
        body += sampler_chunk(loop[0], rate, loop[1])
    body += b"data" + struct.pack("<I", len(data)) + data
    path.write_bytes(b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body)


def swapped(levels: array) -> bytes:
    copy = array("h", levels)
    copy.byteswap()
    return copy.tobytes()


def outputs_by_way(folder: Path) -> dict[tuple[int, int], Path]:
    """The bank's outputs by (sample number, way), from their names 'NNNN NAME[ (K)].kvx'."""
    found = {}
    for path in folder.iterdir():
        stem = path.stem
        number = int(stem.split(" ", 1)[0])
        way = 1
        if stem.endswith(")") and " (" in stem:
            head, _, tail = stem.rpartition(" (")
            if tail[:-1].isdigit():
                way = int(tail[:-1])
        found[(number, way)] = path
    return found


def write_samples(bank: Path, work: Path) -> tuple[Path, Path, dict[str, tuple[int, int]]]:
    """The WAVE folders: every sample as the bank first plays it (for the timing), and the
    samples played looped without offsets; the latter's names, to the bank output they match."""
    smpl, headers, instruments = read_tables(bank)
    ways = ways_of_playing(headers, instruments)
    every, compared = work / "every", work / "compared"
    for folder in (every, compared):
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
    matches = {}
    for number, (_, start, end, loop_start, loop_end, rate, kind) in enumerate(headers):
        if kind & 0x8000 or not start < end <= len(smpl):
            continue
        levels = smpl[start:end]
        loop = (loop_start - start, loop_end - 1 - start)
        played = ways.get(number, [])
        loops = start <= loop_start < loop_end <= end
        first_looped = bool(played) and played[0][1] and loops
        write_wave(every / f"{number:05d}.wav", rate, levels, loop if first_looped else None)
        for k, (offsets, looped) in enumerate(played, start=1):
            if looped and offsets == (0, 0, 0, 0) and loops:
                write_wave(compared / f"{number:05d}-{k}.wav", rate, levels, loop)
                matches[f"{number:05d}-{k}.kvx"] = (number, k)
    return every, compared, matches


def compare_bank(kvxprep: str, bank: Path, work: Path, rate: list[str], jobs: list[str],
                 runs: int) -> list[str]:
    every, compared, matches = write_samples(bank, work)
    out_bank, out_compared, out_every = work / "out-bank", work / "out-compared", work / "out-every"
    for folder in (out_bank, out_compared, out_every):
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir()
    bank_run = [kvxprep, "-q", *jobs, *rate, "-d", str(out_bank), str(bank)]
    run_once(bank_run)
    run_once([kvxprep, "-q", *jobs, *rate, "-d", str(out_compared), str(compared)])
    by_way = outputs_by_way(out_bank / bank.stem)
    same = sum(1 for name, way in matches.items()
               if way in by_way and (out_compared / name).read_bytes() == by_way[way].read_bytes())
    wave_run = [kvxprep, "-q", *jobs, *rate, "-d", str(out_every), str(every)]
    bank_times, wave_times = [], []
    # Round after round, each of the two goes first in turn, after one untimed run of both.
    run_once(wave_run)
    for round_number in range(runs):
        pair = [(bank_run, bank_times), (wave_run, wave_times)]
        for argv, times in pair if round_number % 2 == 0 else reversed(pair):
            times.append(run_once(argv))
    bank_rss = peak_memory(bank_run, [])
    wave_rss = peak_memory(wave_run, [])
    bank_time, wave_time = statistics.median(bank_times), statistics.median(wave_times)
    label = rate[1] if rate else "own"
    return [f"| {bank.name} | {label} | {same} / {len(matches)} | {bank_time:.2f} s | "
            f"{wave_time:.2f} s | {bank_time / wave_time:.3f} | {mib(bank_rss)} | {mib(wave_rss)} |"]


def smoke_bank(path: Path) -> None:
    """Two samples of a made-up tone, one played looped, one by no instrument."""
    levels = array("h", (round(12000 * ((i % 100) / 50 - 1)) for i in range(6000)))
    data = levels.tobytes() if sys.byteorder == "little" else swapped(levels)

    def chunk(chunk_id: bytes, payload: bytes) -> bytes:
        return chunk_id + struct.pack("<I", len(payload)) + payload + b"\0" * (len(payload) & 1)

    def name(text: bytes) -> bytes:
        return text.ljust(20, b"\0")

    shdr = b"".join(name(n) + struct.pack("<5IBbHH", s, e, ls, le, 22050, 60, 0, 0, 1)
                    for n, s, e, ls, le in ((b"Saw", 0, 3000, 500, 2500),
                                            (b"Other", 3000, 6000, 3100, 5900),
                                            (b"EOS", 0, 0, 0, 0)))
    tables = [(b"phdr", name(b"P") + bytes(18) + name(b"EOP") + struct.pack("<HHH", 0, 0, 1) +
               bytes(12)), (b"pbag", bytes(8)), (b"pmod", bytes(10)), (b"pgen", bytes(4)),
              (b"inst", name(b"Lead") + struct.pack("<H", 0) + name(b"EOI") +
               struct.pack("<H", 1)),
              (b"ibag", struct.pack("<4H", 0, 0, 2, 0)), (b"imod", bytes(10)),
              (b"igen", struct.pack("<6H", SAMPLE_MODES, 1, SAMPLE_ID, 0, 0, 0)),
              (b"shdr", shdr)]
    pdta = b"".join(chunk(i, t) for i, t in tables)
    body = (b"sfbk" + chunk(b"LIST", b"sdta" + chunk(b"smpl", data)) +
            chunk(b"LIST", b"pdta" + pdta))
    path.write_bytes(chunk(b"RIFF", body))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kvxprep", default=str(ROOT / "build/release/kvxprep"))
    parser.add_argument("--bank", type=Path, action="append")
    parser.add_argument("--work", type=Path, default=Path("/tmp/bench-banks"))
    parser.add_argument("--runs", type=int, default=6)
    parser.add_argument("--jobs", type=int)
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    args.work.mkdir(parents=True, exist_ok=True)
    banks = args.bank or [b for b in DEBIAN_BANKS if b.exists()]
    if args.smoke:
        banks = [args.work / "smoke.sf2"]
        smoke_bank(banks[0])
        args.runs = 1
    if not banks:
        sys.exit("bench: no bank to read (install fluid-soundfont-gm, or give --bank)")
    jobs = ["-j", str(args.jobs)] if args.jobs else []
    rows = ["| bank | rate | byte-identical | bank | WAVE files | ratio | bank's peak RSS | "
            "WAVE files' peak RSS |", "|---|---|---|---|---|---|---|---|"]
    failed = False
    for bank in banks:
        for rate in ([], ["-r", "22050"]):
            row = compare_bank(args.kvxprep, bank, args.work / bank.stem, rate, jobs, args.runs)
            rows += row
            same, total = row[0].split("|")[3].split("/")
            failed = failed or int(same) != int(total)
    print("\n".join(rows))
    if failed:
        sys.exit("bench: a sample's output from the bank differs from its WAVE file's")


if __name__ == "__main__":
    main()
