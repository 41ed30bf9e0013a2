#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_kvxprep beside this script, in prep_corpus/.

Each seed is one byte that chooses kvxprep's options (its value modulo the number of option
sets in fuzz_kvxprep.cpp), then a small sound file of each container libsndfile reads: WAVE of
every sample width, float and extensible ones, with a sampler chunk, a chunk before "fmt ",
several loops, or cut short; AIFF with a sustain loop; AIFF-C; and, through sox where it is
installed, FLAC, CAF, W64, AU, VOC and Ogg Vorbis. Some declare what they do not hold: absurd
rates, a thousand channels, a 4 GiB data chunk, a FLAC total of 2*10^10 frames. The option bytes
run through all sets, so that every container meets more than one path."""

import math
import re
import shutil
import struct
import subprocess
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
# The number of option sets, as fuzz_kvxprep.cpp declares them.
OPTION_SETS = int(re.search(r"std::array<std::vector<std::string_view>, (\d+)> option_sets",
                            (HERE / "fuzz_kvxprep.cpp").read_text()).group(1))
FRAMES = 64


def tone(frames=FRAMES, channels=1, cycles=0.05):
    """Interleaved levels in [-1, 1]."""
    return [0.6 * math.sin(2 * math.pi * cycles * n + c) for n in range(frames) for c in range(channels)]


def pcm(levels, bits):
    if bits == 8:
        return bytes(int(round(v * 127)) + 128 for v in levels)
    if bits == 16:
        return b"".join(struct.pack("<h", int(round(v * 32767))) for v in levels)
    if bits == 24:
        return b"".join(struct.pack("<i", int(round(v * 8388607)))[:3] for v in levels)
    return b"".join(struct.pack("<i", int(round(v * 2147483647))) for v in levels)


def chunk(chunk_id: bytes, payload: bytes, declared=None) -> bytes:
    size = len(payload) if declared is None else declared
    return chunk_id + struct.pack("<I", size) + payload + (b"\0" if len(payload) % 2 else b"")


def fmt(bits=16, rate=44100, channels=1, tag=1, extensible=False) -> bytes:
    align = channels * (bits // 8)
    payload = struct.pack("<HHIIHH", 0xFFFE if extensible else tag, channels, rate, rate * align, align, bits)
    if extensible:
        guid = struct.pack("<H", tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
        payload += struct.pack("<HHI", 22, bits, 0) + guid
    return chunk(b"fmt ", payload)


def smpl(*loops) -> bytes:
    """Loops as (type, start, last frame), as the smpl chunk stores them."""
    payload = struct.pack("<9I", 0, 0, 22675, 60, 0, 0, 0, len(loops), 0)
    for kind, start, last in loops:
        payload += struct.pack("<6I", 0, kind, start, last, 0, 0)
    return chunk(b"smpl", payload)


def riff(*chunks: bytes) -> bytes:
    form = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(form)) + form


def extended(rate: int) -> bytes:
    """An AIFF sample rate: an 80-bit IEEE extended number."""
    exponent = rate.bit_length() - 1
    return struct.pack(">HQ", 16383 + exponent, rate << (63 - exponent))


def aiff(levels, channels=1, bits=16, rate=22050, loop=None, compressed=False) -> bytes:
    frames = len(levels) // channels
    data = b"".join(struct.pack(">h", int(round(v * 32767))) for v in levels) if bits == 16 else bytes(
        int(round(v * 127)) & 0xFF for v in levels)
    comm = struct.pack(">hIh", channels, frames, bits) + extended(rate)
    if compressed:
        comm += b"NONE" + b"\x0enot compressed\0"
    body = b"AIFC" if compressed else b"AIFF"
    if compressed:
        body += b"FVER" + struct.pack(">II", 4, 0xA2805140)
    body += b"COMM" + struct.pack(">I", len(comm)) + comm
    body += b"SSND" + struct.pack(">III", len(data) + 8, 0, 0) + data
    if loop is not None:
        mode, start, end = loop
        marks = struct.pack(">H", 2) + struct.pack(">HIH", 1, start, 0) + struct.pack(">HIH", 2, end, 0)
        inst = bytes([60, 0, 0, 127, 1, 127]) + struct.pack(">h", 0) + struct.pack(">HHH", mode, 1, 2) + b"\0" * 6
        body += b"MARK" + struct.pack(">I", len(marks)) + marks + b"INST" + struct.pack(">I", len(inst)) + inst
    return b"FORM" + struct.pack(">I", len(body)) + body


def declaring_frames(flac: bytes, frames: int) -> bytes:
    """A FLAC file whose STREAMINFO declares `frames`: the 36-bit total ends the 8 bytes that
    start 18 bytes in, behind the rate, channel and width fields."""
    (fields,) = struct.unpack(">Q", flac[18:26])
    fields = (fields & ~((1 << 36) - 1)) | frames
    return flac[:18] + struct.pack(">Q", fields) + flac[26:]


def through_sox(wave: bytes, extension: str, *options: str):
    """The WAVE file converted by sox into another container; none without sox."""
    if shutil.which("sox") is None:
        return None
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "in.wav"
        target = Path(folder) / ("out." + extension)
        source.write_bytes(wave)
        subprocess.run(["sox", str(source), *options, str(target)], check=True, capture_output=True)
        return target.read_bytes()


MONO16 = riff(fmt(16, 44100), chunk(b"data", pcm(tone(), 16)))
STEREO24 = riff(fmt(24, 48000, 2), chunk(b"data", pcm(tone(channels=2), 24)))

SEEDS = {
    "wav_16bit": MONO16,
    "wav_8bit_odd": riff(fmt(8, 22050), chunk(b"data", pcm(tone(63), 8))),
    "wav_24bit_stereo_48000": STEREO24,
    "wav_32bit": riff(fmt(32, 96000), chunk(b"data", pcm(tone(), 32))),
    "wav_float": riff(fmt(32, 44100, tag=3), chunk(b"data", b"".join(struct.pack("<f", v) for v in tone()))),
    "wav_extensible_24bit": riff(fmt(24, 48000, extensible=True), chunk(b"data", pcm(tone(), 24))),
    "wav_junk_before_fmt": riff(chunk(b"JUNK", b"\0" * 28), fmt(16, 32000), chunk(b"data", pcm(tone(), 16))),
    "wav_loop": riff(fmt(16, 44100), smpl((0, 8, 40)), chunk(b"data", pcm(tone(), 16))),
    "wav_loop_stereo_48000": riff(fmt(24, 48000, 2), smpl((0, 10, 63)), chunk(b"data", pcm(tone(channels=2), 24))),
    "wav_two_loops": riff(fmt(16, 22050), smpl((0, 4, 20), (0, 30, 50)), chunk(b"data", pcm(tone(), 16))),
    "wav_backward_loop": riff(fmt(8, 11025), smpl((2, 5, 60)), chunk(b"data", pcm(tone(), 8))),
    "wav_loop_outside": riff(fmt(16, 44100), smpl((0, 100, 200)), chunk(b"data", pcm(tone(), 16))),
    "wav_cut_short": riff(fmt(16, 48000), chunk(b"data", pcm(tone(), 16), 4000))[:-21],
    "wav_no_frames": riff(fmt(16, 44100), chunk(b"data", b"")),
    "aiff_loop": aiff(tone(), loop=(1, 10, 50)),
    "aiff_stereo_8bit": aiff(tone(channels=2), channels=2, bits=8, rate=8000),
    "aifc": aiff(tone(), compressed=True, rate=44100),
    # Declared values that once chose the memory and time of a run, not the bytes behind them.
    "wav_1hz": riff(fmt(16, 1), chunk(b"data", pcm(tone(), 16))),
    "wav_999hz_loop": riff(fmt(16, 999), smpl((0, 8, 40)), chunk(b"data", pcm(tone(), 16))),
    "wav_768001hz": riff(fmt(16, 768001), chunk(b"data", pcm(tone(), 16))),
    "wav_largest_rate_loop": riff(fmt(16, 0x7FFFFFFF), smpl((0, 2, 60)), chunk(b"data", pcm(tone(), 16))),
    "wav_1024_channels": riff(fmt(16, 44100, 1024), chunk(b"data", pcm(tone(1024), 16))),
    "wav_declares_4gib": riff(fmt(16, 44100), smpl((0, 3, 0xFFFFFFF0)), chunk(b"data", pcm(tone(), 16), 0xFFFFFFF0)),
}

# The seeds that declare what they do not hold.
DECLARING = {"wav_1hz", "wav_999hz_loop", "wav_768001hz", "wav_largest_rate_loop", "wav_1024_channels",
             "wav_declares_4gib", "flac_declares_2e10_frames"}

SOX_SEEDS = {
    "flac": ("flac",),
    "flac_stereo": ("flac",),
    "caf": ("caf",),
    "w64": ("w64",),
    "au": ("au",),
    "voc": ("voc",),
    "ogg": ("ogg",),
}

if __name__ == "__main__":
    folder = HERE / "prep_corpus"
    folder.mkdir(exist_ok=True)
    seeds = dict(SEEDS)
    for name, (extension, *options) in SOX_SEEDS.items():
        made = through_sox(MONO16 if "stereo" not in name else STEREO24, extension, *options)
        if made is not None:
            seeds[name] = made
    if "flac" in seeds:
        seeds["flac_declares_2e10_frames"] = declaring_frames(seeds["flac"], 20_000_000_000)
    for index, (name, content) in enumerate(sorted(seeds.items())):
        # Two option sets for each file, half the sets apart, so that each set meets several
        # containers; a file that declares what it does not hold meets every set, since each
        # path sizes its work in its own place.
        halves = ((index + offset) % OPTION_SETS for offset in (0, OPTION_SETS // 2))
        options = range(OPTION_SETS) if name in DECLARING else halves
        for option in options:
            (folder / f"{name}_{option}").write_bytes(bytes([option]) + content)
