#!/usr/bin/env python3
"""Writes piano.wav: a short tone, 16-bit mono at 22050 Hz, that falls from its attack to a steady
sustain, with a sampler chunk whose loop runs over the sustain from about a quarter of a second
in to the end. The tone's period is 84 frames (262.5 Hz, near middle C) and the loop holds a whole
number of periods, so that it plays without a click. Run from this folder to remake the shipped
example."""

import math
import struct

RATE = 22050
PERIOD = 84
LOOP_START = 66 * PERIOD
SAMPLES = LOOP_START + 66 * PERIOD
SUSTAIN = 0.4
DECAY_SECONDS = 0.04


def chunk(chunk_id: bytes, payload: bytes) -> bytes:
    pad = b"\0" if len(payload) % 2 else b""
    return chunk_id + struct.pack("<I", len(payload)) + payload + pad


def tone() -> bytes:
    frames = []
    for n in range(SAMPLES):
        t = n / RATE
        phase = 2 * math.pi * (n % PERIOD) / PERIOD
        value = sum(math.sin(k * phase) / k for k in (1, 2, 3))
        level = SUSTAIN + (1 - SUSTAIN) * math.exp(-t / DECAY_SECONDS)
        frames.append(round(12000 * level * value))
    return struct.pack(f"<{SAMPLES}h", *frames)


fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
sampler = struct.pack("<9I", 0, 0, 1_000_000_000 // RATE, 60, 0, 0, 0, 1, 0)
sampler += struct.pack("<6I", 0, 0, LOOP_START, SAMPLES - 1, 0, 0)
form = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"smpl", sampler) + chunk(b"data", tone())
with open("piano.wav", "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", len(form)) + form)
