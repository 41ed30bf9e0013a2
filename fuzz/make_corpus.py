#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets beside this script: corpus/ for the conversion,
kvx_corpus/ for the kvx round trip.

Conversion seeds:
Each seed is one byte that chooses the loop argument (below 0x80: none; otherwise 0x80 + the
length of the text that follows), then a WAVE file: both widths, with and without a sampler
chunk in front of or behind the data, odd-sized chunks with their pad bytes, rejected formats,
sizes of 0xFFFFFFFF and files cut short.

kvx seeds: headers of both widths with and without a loop, odd and empty bodies, and one broken
field each."""

import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent


def chunk(chunk_id: bytes, payload: bytes, declared: int | None = None) -> bytes:
    size = len(payload) if declared is None else declared
    pad = b"\0" if len(payload) % 2 else b""
    return chunk_id + struct.pack("<I", size) + payload + pad


def fmt(bits=16, rate=22050, channels=1, tag=1, extra=b"") -> bytes:
    align = channels * ((bits + 7) // 8)
    return chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra)


def smpl(loops=1, start=3, size=None) -> bytes:
    payload = struct.pack("<9I", 0, 0, 45351, 60, 0, 0, 0, loops, 0)
    payload += struct.pack("<6I", 0, 0, start, 9, 0, 0) * loops
    return chunk(b"smpl", payload, size)


def riff(*chunks: bytes) -> bytes:
    form = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(form)) + form


def loop(text: bytes | None) -> bytes:
    return b"\0" if text is None else bytes([0x80 + len(text)]) + text


RAMP = bytes(range(40))
SEEDS = {
    "16bit": (None, riff(fmt(16), chunk(b"data", RAMP))),
    "8bit": (None, riff(fmt(8, 44100), chunk(b"data", RAMP))),
    "8bit_odd_data": (None, riff(fmt(8, 11025), chunk(b"data", RAMP[:7]))),
    "smpl_before_data": (None, riff(fmt(16, 31250), smpl(), chunk(b"data", RAMP))),
    "smpl_behind_data": (None, riff(fmt(8, 4135), chunk(b"data", RAMP), smpl(start=0x12345))),
    "smpl_two_loops": (None, riff(fmt(16), smpl(loops=2), chunk(b"data", RAMP))),
    "smpl_wrong_size": (None, riff(fmt(16), chunk(b"smpl", b"\0" * 40), chunk(b"data", RAMP))),
    "odd_chunk_and_pad": (None, riff(fmt(16), chunk(b"LIST", b"abc"), chunk(b"data", RAMP))),
    "extensible_fmt": (None, riff(fmt(16, extra=b"\0\0"), chunk(b"data", RAMP))),
    "empty_data": (None, riff(fmt(16), chunk(b"data", b""))),
    "loop_hex": (b"0x1F00", riff(fmt(16), chunk(b"data", RAMP))),
    "loop_octal": (b"010", riff(fmt(8, 8270), chunk(b"data", RAMP))),
    "loop_too_large": (b"99999999999", riff(fmt(16, 33075), smpl(), chunk(b"data", RAMP))),
    "loop_negative": (b"-5", riff(fmt(16, 16540), chunk(b"data", RAMP))),
    "stereo": (None, riff(fmt(16, channels=2), chunk(b"data", RAMP))),
    "compressed": (None, riff(fmt(16, tag=2), chunk(b"data", RAMP))),
    "rate_48000": (None, riff(fmt(16, 48000), chunk(b"data", RAMP))),
    "24bit": (None, riff(fmt(24), chunk(b"data", RAMP))),
    "no_data": (None, riff(fmt(16), smpl())),
    "data_first": (None, riff(chunk(b"data", RAMP), fmt(16))),
    "fmt_size_max": (None, riff(chunk(b"fmt ", b"\1\0\1\0", 0xFFFFFFFF))),
    "smpl_size_max": (None, riff(fmt(16), chunk(b"smpl", b"\0" * 8, 0xFFFFFFFF))),
    "data_size_max": (None, riff(fmt(16), chunk(b"data", RAMP, 0xFFFFFFFF))),
    "data_cut_short": (None, riff(fmt(16), chunk(b"data", RAMP))[:-10]),
    "header_cut_short": (None, riff(fmt(16), chunk(b"data", RAMP))[:30]),
    "not_riff": (None, b"ID3\3\0\0\0\0\0\0" + RAMP),
    "empty": (None, b""),
}



def kvx(bits=16, count=None, rate_code=2, loop_on=False, address=0, body=RAMP, changes=()):
    """A kvx file as the sampler's format lays it out: 256 header bytes, then the body."""
    if count is None:
        count = len(body) if bits == 8 else len(body) // 2
    head = bytearray(b"\xff" * 256)
    head[0:6] = b"ZBK" + (b"P" if bits == 8 else b"W") + b"\0\0"
    head[6:8] = struct.pack("<H", count & 0xFFFF)
    head[8:10] = struct.pack("<H", address & 0xFFFF)
    head[10:14] = bytes([0, rate_code, 0, 0])
    head[14] = 0xFF if loop_on else 0x01
    head[16:48] = bytes([0x7F, 0x5F, 0x5F, 0, 0x5F, 0, 0, 0x5F]) * 4
    head[50] = 0xFE
    head[64:66] = struct.pack("<H", count >> 16)
    head[66:68] = struct.pack("<H", address >> 16)
    head[72:80] = bytes([0x7F, 0]) * 4
    for offset, value in changes:
        head[offset] = value
    return bytes(head) + body


KVX_SEEDS = {
    "16bit": kvx(),
    "8bit_loop": kvx(8, rate_code=10, loop_on=True, address=0x12345),
    "16bit_odd_body": kvx(body=RAMP[:9]),
    "empty_body": kvx(8, body=b""),
    "loop_at_zero": kvx(loop_on=True),
    "rate_code_11": kvx(rate_code=11),
    "loop_mode_0": kvx(changes=[(14, 0)]),
    "fixed_byte": kvx(changes=[(200, 0)]),
    "wrong_magic": kvx(changes=[(3, ord("Q"))]),
    "count_too_large": kvx(count=1000),
    "short": kvx()[:100],
}

if __name__ == "__main__":
    folder = HERE / "corpus"
    folder.mkdir(exist_ok=True)
    for name, (text, wave) in SEEDS.items():
        (folder / name).write_bytes(loop(text) + wave)
    folder = HERE / "kvx_corpus"
    folder.mkdir(exist_ok=True)
    for name, content in KVX_SEEDS.items():
        (folder / name).write_bytes(content)
