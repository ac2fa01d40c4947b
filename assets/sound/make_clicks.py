#!/usr/bin/env python3
"""Writes the key clicks of the drawn keyboard: key_press.wav and key_release.wav.

A click is a few milliseconds of noise, shaped like a small metal lever striking its stop: a
sharp attack, a quick decay, and a low ring of the key's body under it. Made with the standard
library only, from a fixed seed, so that every run writes the same bytes.

    python3 assets/sound/make_clicks.py
"""

import math
import os
import random
import struct
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))


def click(seed, length_ms, decay_ms, ring_hz, ring_level, brightness, level):
    noise = random.Random(seed)
    count = int(RATE * length_ms / 1000)
    samples = []
    low = 0.0
    previous = 0.0
    for n in range(count):
        t = n / RATE
        envelope = math.exp(-t * 1000 / decay_ms)
        # Noise through a one-pole low-pass, then a first difference: a bright, dry tick.
        white = noise.uniform(-1.0, 1.0)
        low += brightness * (white - low)
        tick = low - previous
        previous = low
        ring = ring_level * math.sin(2 * math.pi * ring_hz * t) * math.exp(-t * 1000 / (decay_ms * 3))
        # A few samples of fade-in keep the start from popping.
        attack = min(1.0, n / 12)
        samples.append(level * attack * (envelope * tick * 4 + ring))
    peak = max(abs(s) for s in samples) or 1.0
    scale = min(1.0, level / peak)
    return [int(max(-1.0, min(1.0, s * scale)) * 32767) for s in samples]


def write(name, samples):
    with wave.open(os.path.join(HERE, name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def main():
    # The press strikes harder and lower than the release.
    write("key_press.wav", click(seed=17, length_ms=45, decay_ms=6, ring_hz=190,
                                 ring_level=0.25, brightness=0.55, level=0.8))
    write("key_release.wav", click(seed=29, length_ms=30, decay_ms=4, ring_hz=260,
                                   ring_level=0.15, brightness=0.7, level=0.5))


if __name__ == "__main__":
    main()
