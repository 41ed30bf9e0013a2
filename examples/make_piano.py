#!/usr/bin/env python3
"""Writes piano.wav: a short decaying tone, 16-bit mono at 22050 Hz, with a sampler chunk whose
loop starts a quarter of a second in. Run from this folder to remake the shipped example."""

import math
import struct

RATE = 22050
SAMPLES = RATE // 2
LOOP_START = RATE // 4


def chunk(chunk_id: bytes, payload: bytes) -> bytes:
    pad = b"\0" if len(payload) % 2 else b""
    return chunk_id + struct.pack("<I", len(payload)) + payload + pad


def tone() -> bytes:
    frames = []
    for n in range(SAMPLES):
        t = n / RATE
        value = sum(math.sin(2 * math.pi * 261.63 * k * t) / k for k in (1, 2, 3))
        frames.append(int(12000 * math.exp(-3 * t) * value))
    return struct.pack(f"<{SAMPLES}h", *frames)


fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
sampler = struct.pack("<9I", 0, 0, 1_000_000_000 // RATE, 60, 0, 0, 0, 1, 0)
sampler += struct.pack("<6I", 0, 0, LOOP_START, SAMPLES - 1, 0, 0)
form = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"smpl", sampler) + chunk(b"data", tone())
with open("piano.wav", "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", len(form)) + form)
