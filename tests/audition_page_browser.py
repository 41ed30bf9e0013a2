#!/usr/bin/env python3
"""kvxinfo --html opened in a real browser: Debian's headless Chromium.

The page's self-test (#selftest) decodes every embedded body and renders each loop three times
round in an OfflineAudioContext; what it decoded and rendered is compared here with the .kvx
files themselves, read from their bytes: the frame counts, the loop frames, checksums of every
level, and the frames on both sides of each wrap, which must continue the body sample for
sample (the loop's last frame, then its first), and the keys that choose, play and stop. A set
of 200 samples must pass within the browser's time budget. Skipped, with the reason, where no
headless Chromium is installed.
"""
import html
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave

SKIPPED = 77
HEADER = 256
BROWSER_NAMES = ["chromium-headless-shell", "/usr/lib/chromium/chromium-headless-shell"]


def find_browser():
    for name in BROWSER_NAMES:
        found = shutil.which(name)
        if found:
            return found
    return None


def write_wave(path, bits, rate, levels):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(bits // 8)
        out.setframerate(rate)
        if bits == 16:
            out.writeframes(struct.pack(f"<{len(levels)}h", *levels))
        else:
            out.writeframes(bytes((level + 128) & 0xFF for level in levels))


def tone(bits, count, period, phase=0):
    """A tone with a little of everything in it: every level is a different one."""
    full = 32767 if bits == 16 else 127
    return [round(full * 0.8 * math.sin(2 * math.pi * (i + phase) / period)
                  + full * 0.1 * math.sin(2 * math.pi * i / 7.3)) for i in range(count)]


def make_kvx(rondo, folder, name, bits, rate, levels, loop):
    """The .kvx that RONDO makes of a WAVE file of these levels."""
    wave_name = name[:-len(".kvx")] + ".wav"
    write_wave(os.path.join(folder, wave_name), bits, rate, levels)
    arguments = [rondo, wave_name] + ([str(loop)] if loop is not None else [])
    run = subprocess.run(arguments, cwd=folder, stdout=subprocess.PIPE, check=False)
    if run.returncode != 0:
        raise RuntimeError(f"RONDO {arguments[1:]} ended with {run.returncode}: {run.stdout!r}")
    os.remove(os.path.join(folder, wave_name))


def fnv(levels):
    """The page's checksum: FNV-1a over each level's two bytes, low byte first."""
    value = 0x811C9DC5
    for level in levels:
        bytes_ = level & 0xFFFF
        value = ((value ^ (bytes_ & 0xFF)) * 0x01000193) & 0xFFFFFFFF
        value = ((value ^ (bytes_ >> 8)) * 0x01000193) & 0xFFFFFFFF
    return value


def kvx_levels(path, bits, count):
    """A kvx body's levels: 8-bit ones signed bytes, 16-bit ones signed little-endian pairs."""
    with open(path, "rb") as source:
        body = source.read()[HEADER:]
    width = 1 if bits == 8 else 2
    held = min(count, len(body) // width)
    if bits == 8:
        return list(struct.unpack(f"{held}b", body[:held]))
    return list(struct.unpack(f"<{held}h", body[:2 * held]))


def facts(kvxinfo, folder, names):
    """What kvxinfo's JSON says of each file, by name."""
    run = subprocess.run([kvxinfo, "--json", "--"] + names, cwd=folder, stdout=subprocess.PIPE,
                         env=dict(os.environ, LC_ALL="C.UTF-8"), check=False)
    return {report["file"]: report for report in map(json.loads, run.stdout.splitlines())}


def self_test(browser, page):
    """The page's self-test results, as the browser left them in the page."""
    with tempfile.TemporaryDirectory() as profile:
        command = [browser, "--headless", "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-gpu",
                   f"--user-data-dir={profile}", "--virtual-time-budget=5000", "--dump-dom",
                   "file://" + page + "#selftest"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        started = time.monotonic()
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=240, check=False)
        seconds = time.monotonic() - started
    found = re.search(rb'<pre id="selftest"[^>]*data-state="done"[^>]*>(.*?)</pre>', run.stdout,
                      re.DOTALL)
    if run.returncode != 0 or not found:
        raise RuntimeError(f"the browser ended with {run.returncode} and no self-test result; "
                           f"{run.stderr.decode(errors='replace')[-2000:]}")
    keys = re.search(rb'<pre id="selftest"[^>]*data-keys="([^"]*)"', run.stdout)
    return (json.loads(html.unescape(found.group(1).decode("utf-8"))),
            keys.group(1).decode() if keys else None, seconds)


def check_page(kvxinfo, browser, folder, names, expected_status, playable):
    """Writes the page of the named files, opens it, and checks every result; returns the
    failures, the page's size and the seconds taken to write and to open it."""
    page = os.path.join(folder, "page.html")
    started = time.monotonic()
    run = subprocess.run([kvxinfo, "--html", page, "--"] + names, cwd=folder,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    written = time.monotonic() - started
    failures = []
    if run.returncode != expected_status or run.stderr:
        failures.append(f"kvxinfo --html: status {run.returncode}, stderr {run.stderr!r}")
    results, keys, opened = self_test(browser, page)
    # Down, down, down, up: the second file, played by Enter, stopped by Escape.
    if keys != "0 1 2 1 1+ 1":
        failures.append(f"the keys left {keys!r}")
    reports = facts(kvxinfo, folder, names)
    if [result.get("index") for result in results] != list(range(len(names))):
        failures.append(f"results for {[result.get('index') for result in results]}")
    for name, result in zip(names, results):
        failures += [f"{name!r}: {problem}" for problem in check_result(
            folder, name, reports.get(name), result, name in playable)]
    return failures, os.path.getsize(page), written, opened


def check_result(folder, name, report, result, playable):
    if "error" in result:
        return [f"the page's script failed: {result['error']}"]
    problems = []
    if result["name"] != name or result["heading"] != name:
        problems.append(f"named {result['name']!r} in the data, {result['heading']!r} on the page")
    if result["embedded"] != playable:
        problems.append(f"embedded is {result['embedded']}")
    if not playable:
        return problems
    bits, rate, count = report["bits"], report["sample_rate"], report["sample_count"]
    levels = kvx_levels(os.path.join(folder, name), bits, count)
    loop = report["loop_address"] if report["loop"] and report["loop_address"] < count else None
    wanted = {"bits": bits, "rate": rate, "frames": len(levels), "loop": loop,
              "decoded_frames": len(levels), "decoded_checksum": fnv(levels),
              "decoded_inexact": 0, "buffer_frames": len(levels), "buffer_rate": rate,
              "rendered_inexact": 0}
    rendered = levels if loop is None else levels + 2 * levels[loop:]
    wanted["rendered_frames"] = len(rendered)
    wanted["rendered_checksum"] = fnv(rendered)
    for key, value in wanted.items():
        if result.get(key) != value:
            problems.append(f"{key} is {result.get(key)}, the file's is {value}")
    if loop is not None:
        length = len(levels) - loop
        for round_, wrap in enumerate(result.get("wraps", []), start=1):
            at = loop + round_ * length
            around = [rendered[i] for i in range(max(0, at - 4), min(len(rendered), at + 4))]
            # After the loop's last frame comes its first, exactly.
            if wrap["at"] != at or wrap["levels"] != around:
                problems.append(f"wrap {round_} at {wrap['at']}: {wrap['levels']}, the body "
                                f"gives {around} at {at}")
        if len(result.get("wraps", [])) != 2:
            problems.append(f"{len(result.get('wraps', []))} wraps rendered")
    return problems


def kinds_of_sample(rondo, folder):
    """One of each kind: 16 and 8 bits, loops from an odd frame, from frame 0 and none, the
    lowest and the highest rate, a hostile name, an invalid file and a missing one."""
    os.mkdir(os.path.join(folder, "<"))
    made = [
        ("pad16.kvx", 16, 22050, tone(16, 22050, 50.3), 12345),
        ("lead8.kvx", 8, 11025, tone(8, 8000, 33.1), 3001),
        ("kick.kvx", 16, 44100, tone(16, 30000, 400), None),
        ("whole.kvx", 8, 4135, tone(8, 2000, 20), 0),
        ("fast.kvx", 16, 31250, tone(16, 7777, 91.7), 7776),
        ('</script x>&"\'.kvx', 16, 16540, tone(16, 5000, 37), 1234),
    ]
    for name, bits, rate, levels, loop in made:
        make_kvx(rondo, folder, name, bits, rate, levels, loop)
    # A body shorter than its count: not a valid file, named on the page, not played.
    with open(os.path.join(folder, "pad16.kvx"), "rb") as source:
        whole = source.read()
    with open(os.path.join(folder, "cut.kvx"), "wb") as out:
        out.write(whole[:HEADER + 1001])
    names = [entry[0] for entry in made]
    return names + ["cut.kvx", "missing.kvx"], set(names)


def many_samples(rondo, folder, count):
    """A bank of short samples at several rates and widths, most of them looped."""
    rates = [4135, 8270, 11025, 16540, 22050, 33075, 44100]
    names = []
    for i in range(count):
        bits = 16 if i % 3 else 8
        rate = rates[i % len(rates)]
        frames = rate // 4 + 37 * i
        loop = None if i % 5 == 0 else frames // 3 + i
        name = f"bank{i:03d}.kvx"
        make_kvx(rondo, folder, name, bits, rate, tone(bits, frames, 20 + i % 40, i), loop)
        names.append(name)
    return names, set(names)


def main():
    kvxinfo, rondo = (os.path.abspath(path) for path in sys.argv[1:3])
    browser = find_browser()
    if browser is None:
        print("skipped: no headless Chromium (apt-get install chromium-headless-shell)")
        return SKIPPED
    failures = []
    for title, make, status in [("kinds", kinds_of_sample, 2),
                                ("200 samples", lambda r, f: many_samples(r, f, 200), 0)]:
        with tempfile.TemporaryDirectory() as folder:
            names, playable = make(rondo, folder)
            found, size, written, opened = check_page(kvxinfo, browser, folder, names, status,
                                                      playable)
            print(f"{title}: {len(names)} files, a page of {size} bytes written in "
                  f"{written:.2f} s, its self-test done in {opened:.2f} s")
            failures += [f"{title}: {failure}" for failure in found]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
