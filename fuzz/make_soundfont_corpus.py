#!/usr/bin/env python3
"""Writes the seed corpus of the SoundFont reader's fuzz target, soundfont_corpus/ beside this
script: small banks of 16-bit, 24-bit and Vorbis samples, with a global zone, offsets, looped
and unlooped zones, a stereo pair and a ROM sample, an SF3 bank without the pad byte behind its
odd sample data, and a few broken ones (a table of partial records, a chunk past its parent, a
bank cut short)."""

import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent


def chunk(chunk_id: bytes, payload: bytes, pad: bool = True) -> bytes:
    return chunk_id + struct.pack("<I", len(payload)) + payload + (b"\0" if pad and len(payload) % 2 else b"")


def name(text: str) -> bytes:
    return text.encode()[:20].ljust(20, b"\0")


def bank(samples, instruments, data_bytes=400, low_bytes=None, pad=True) -> bytes:
    """samples: (name, start, end, loop start, loop end, type, link); instruments: (name, zones),
    each zone a list of (generator, amount)."""
    phdr = name("Preset") + struct.pack("<HHHIII", 0, 0, 0, 0, 0, 0)
    phdr += name("EOP") + struct.pack("<HHHIII", 0, 0, 1, 0, 0, 0)
    inst = ibag = igen = b""
    bags = gens = 0
    for inst_name, zones in instruments:
        inst += name(inst_name) + struct.pack("<H", bags)
        for zone in zones:
            ibag += struct.pack("<HH", gens, 0)
            bags += 1
            for oper, amount in zone:
                igen += struct.pack("<Hh", oper, amount)
                gens += 1
    inst += name("EOI") + struct.pack("<H", bags)
    ibag += struct.pack("<HH", gens, 0)
    igen += b"\0" * 4
    shdr = b""
    for s_name, start, end, loop_start, loop_end, kind, link in samples + [("EOS", 0, 0, 0, 0, 0, 0)]:
        shdr += name(s_name) + struct.pack("<IIIIIBbHH", start, end, loop_start, loop_end, 22050, 60, 0, link, kind)
    pdta = b"".join(chunk(i, t) for i, t in [
        (b"phdr", phdr), (b"pbag", b"\0" * 8), (b"pmod", b"\0" * 10), (b"pgen", b"\0" * 4),
        (b"inst", inst), (b"ibag", ibag), (b"imod", b"\0" * 10), (b"igen", igen), (b"shdr", shdr)])
    sdta = chunk(b"smpl", b"\0" * data_bytes, pad)
    if low_bytes is not None:
        sdta += chunk(b"sm24", b"\0" * low_bytes)
    body = b"sfbk" + chunk(b"LIST", b"INFO" + chunk(b"ifil", b"\2\0\4\0"))
    body += chunk(b"LIST", b"sdta" + sdta, pad) + chunk(b"LIST", b"pdta" + pdta)
    return chunk(b"RIFF", body)


LOOPED = (54, 1)
SEEDS = {
    "pcm16_zones": bank(
        [("Piano", 10, 150, 40, 120, 1, 0), ("Spare", 150, 190, 0, 0, 1, 0)],
        [("Grand", [[LOOPED, (58, 64)], [(0, 5), (2, -3), (53, 0)], [(54, 0), (53, 0)]]),
         ("Dry", [[(53, 0)]])]),
    "pcm24": bank([("Low", 0, 100, 20, 90, 1, 0)], [("Organ", [[LOOPED, (53, 0)]])], low_bytes=200),
    "stereo_rom": bank(
        [("Pad L", 0, 50, 10, 40, 4, 1), ("Pad R", 50, 100, 60, 90, 2, 0), ("Rom", 0, 10, 0, 0, 0x8001, 0)],
        [("Pad", [[LOOPED, (53, 0)], [LOOPED, (53, 1)], [(53, 2)]])]),
    "vorbis_unpadded": bank([("Flute", 1, 301, 5, 90, 0x11, 0)], [("Flute", [[LOOPED, (53, 0)]])],
                            data_bytes=301, pad=False),
    "coarse": bank([("Long", 0, 200, 10, 150, 1, 0)], [("Strings", [[LOOPED, (4, 0), (45, 0), (50, 0), (12, 0), (53, 0)]])]),
}
broken = bytearray(SEEDS["pcm16_zones"])
at = broken.find(b"shdr")
broken[at + 4:at + 8] = struct.pack("<I", 45)
SEEDS["partial_records"] = bytes(broken)
past = bytearray(SEEDS["pcm16_zones"])
at = past.find(b"smpl")
past[at + 4:at + 8] = struct.pack("<I", 402)
SEEDS["past_parent"] = bytes(past)
SEEDS["cut_short"] = SEEDS["pcm24"][:-30]

if __name__ == "__main__":
    out = HERE / "soundfont_corpus"
    out.mkdir(exist_ok=True)
    for seed_name, content in SEEDS.items():
        (out / seed_name).write_bytes(content)
