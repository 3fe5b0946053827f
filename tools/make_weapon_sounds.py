#!/usr/bin/env python3
"""Writes the weapon sounds under assets/sounds/weapons/ as small 16-bit mono
WAV files: shots (noise bursts with a body tone and a fast decay), the empty
click, reload and ready clacks. Deterministic, so re-running it changes nothing.

    python3 tools/make_weapon_sounds.py [assets folder]
"""
import math
import os
import random
import struct
import sys

RATE = 22050


def envelope(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)


def shot(seconds, tone, decay, noise, seed):
    rnd = random.Random(seed)
    out, low = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        # Low-passed noise is the blast; a falling tone gives it a body.
        low += (rnd.uniform(-1, 1) - low) * 0.35
        body = math.sin(2 * math.pi * tone * t * (1 - 0.5 * t / seconds))
        out.append((noise * low + (1 - noise) * body) * envelope(t, 0.002, decay))
    return out


def clicks(times, seconds, pitch, seed):
    rnd = random.Random(seed)
    out = [0.0] * int(seconds * RATE)
    for start in times:
        for i in range(int(0.03 * RATE)):
            j = int(start * RATE) + i
            if j < len(out):
                t = i / RATE
                out[j] += (0.6 * rnd.uniform(-1, 1) + 0.4 * math.sin(2 * math.pi * pitch * t)) * math.exp(-t / 0.006)
    return out


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    data = b"".join(struct.pack("<h", int(max(-1, min(1, s / peak * 0.9)) * 32767)) for s in samples)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


SOUNDS = {
    "pistol_fire.wav": lambda: shot(0.25, 180, 0.05, 0.7, 1),
    "assault_fire.wav": lambda: shot(0.3, 140, 0.06, 0.75, 2),
    "shotgun_fire.wav": lambda: shot(0.5, 90, 0.12, 0.85, 3),
    "sniper_fire.wav": lambda: shot(0.7, 70, 0.18, 0.8, 4),
    "silenced_fire.wav": lambda: shot(0.15, 300, 0.025, 0.5, 5),
    "noammo.wav": lambda: clicks([0.0], 0.08, 2500, 6),
    "ready.wav": lambda: clicks([0.0, 0.12], 0.25, 1200, 7),
    "reload_magazine.wav": lambda: clicks([0.0, 0.55, 1.2], 1.4, 900, 8),
    "reload_shell.wav": lambda: clicks([0.0, 0.1], 0.3, 700, 9),
    "reload_pump.wav": lambda: clicks([0.0, 0.25], 0.45, 600, 10),
}


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    folder = os.path.join(assets, "sounds", "weapons")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        write(os.path.join(folder, name), make())
        print(os.path.join(folder, name))


if __name__ == "__main__":
    main()
