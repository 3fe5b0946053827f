#!/usr/bin/env python3
"""Writes the game's music and interface sounds as small 16-bit mono WAV files:

    assets/sounds/music/menu_theme.wav     the main menu's loop: a slow minor
                                           progression of soft pads, a bass
                                           and a plucked arpeggio (96 BPM)
    assets/sounds/music/mission_theme.wav  the missions' loop: a tense pulse
                                           in D minor with a low ostinato,
                                           muted hits and a high drone (112 BPM)
    assets/sounds/ui/tap.wav               the menus' tap
    assets/sounds/ui/popup.wav             a popup opening

Each loop is written so that its end runs into its start without a seam: the
tails of the last notes are folded back onto the beginning. Deterministic, so
re-running it changes nothing.

    python3 tools/make_music.py [assets folder]
"""
import math
import os
import random
import struct
import sys

RATE = 22050

NOTE = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def freq(name, octave):
    return 440.0 * 2 ** ((NOTE[name] + 12 * (octave + 1) - 69) / 12)


class Track:
    """A loop of fixed length; notes that run past its end wrap to its start."""

    def __init__(self, seconds):
        self.n = int(seconds * RATE)
        self.buf = [0.0] * self.n

    def add(self, start, samples):
        s = int(start * RATE)
        for i, v in enumerate(samples):
            self.buf[(s + i) % self.n] += v


def adsr(i, length, attack, release):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    left = (length - i) / RATE
    r = min(1.0, left / release) if release > 0 else 1.0
    return a * r


def pad(f, seconds, gain):
    # Three detuned soft saws, smoothed by a one-pole low-pass.
    n = int(seconds * RATE)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        v = 0.0
        for d in (-0.004, 0.0, 0.005):
            ph = (f * (1 + d) * t) % 1.0
            v += 2 * ph - 1
        low += (v / 3 - low) * 0.08
        out.append(low * gain * adsr(i, n, 0.6, 0.9))
    return out


def pluck(f, seconds, gain):
    n = int(seconds * RATE)
    return [gain * math.exp(-i / RATE / 0.22) * (math.sin(2 * math.pi * f * i / RATE)
                                                  + 0.3 * math.sin(4 * math.pi * f * i / RATE))
            * min(1.0, i / 40) for i in range(n)]


def bass(f, seconds, gain, decay=0.5):
    n = int(seconds * RATE)
    return [gain * math.exp(-i / RATE / decay) * math.sin(2 * math.pi * f * i / RATE) * adsr(i, n, 0.01, 0.05)
            for i in range(n)]


def hit(seconds, gain, seed, tone=180):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += (rnd.uniform(-1, 1) - low) * 0.25
        out.append(gain * (0.7 * low + 0.3 * math.sin(2 * math.pi * tone * t)) * math.exp(-t / 0.05))
    return out


def menu_theme():
    bpm = 96
    beat = 60 / bpm
    bars = [("A", "C", "E"), ("F", "A", "C"), ("C", "E", "G"), ("G", "B", "D")]
    roots = [("A", 2), ("F", 2), ("C", 3), ("G", 2)]
    track = Track(len(bars) * 4 * beat)
    for b, chord in enumerate(bars):
        start = b * 4 * beat
        for k, name in enumerate(chord):
            octave = 3 if NOTE[name] >= NOTE[chord[0]] else 4
            track.add(start, pad(freq(name, octave), 4 * beat + 0.6, 0.16))
        track.add(start, bass(freq(*roots[b]), 2 * beat, 0.32, 0.9))
        track.add(start + 2 * beat, bass(freq(*roots[b]), 2 * beat, 0.24, 0.9))
        arp = [chord[0], chord[1], chord[2], chord[1]] * 2
        for s, name in enumerate(arp):
            track.add(start + s * beat / 2, pluck(freq(name, 5), 0.9, 0.13 if s % 2 == 0 else 0.09))
    return track.buf


def mission_theme():
    bpm = 112
    beat = 60 / bpm
    roots = [("D", 2), ("D", 2), ("A#", 1), ("C", 2)]
    track = Track(len(roots) * 4 * beat)
    for b, root in enumerate(roots):
        start = b * 4 * beat
        for s in range(8):
            accent = 0.34 if s % 4 == 0 else 0.22
            track.add(start + s * beat / 2, bass(freq(*root), beat / 2, accent, 0.18))
        for s in (1, 3):
            track.add(start + s * beat, hit(0.25, 0.22, 17 * b + s))
        track.add(start + 3.5 * beat, hit(0.12, 0.1, 31 * b + 5, tone=420))
        fifth = freq(root[0], root[1] + 3) * 1.5
        track.add(start, pad(fifth, 4 * beat + 0.5, 0.07))
    for s, (name, octave) in enumerate([("D", 5), ("F", 5), ("E", 5), ("A", 4)]):
        track.add(s * 4 * beat + 2 * beat, pluck(freq(name, octave), 1.6, 0.08))
    return track.buf


def tap():
    n = int(0.05 * RATE)
    return [math.exp(-i / RATE / 0.008) * (0.7 * math.sin(2 * math.pi * 1800 * i / RATE)
                                           + 0.3 * math.sin(2 * math.pi * 900 * i / RATE)) for i in range(n)]


def popup():
    out = []
    for k, f in enumerate((660, 880)):
        n = int(0.12 * RATE)
        out += [0.8 * math.exp(-i / RATE / 0.06) * math.sin(2 * math.pi * f * i / RATE) * min(1.0, i / 60)
                for i in range(n)]
    return out


def wav(samples, peak_to=0.8):
    peak = max(1e-9, max(abs(s) for s in samples))
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s / peak * peak_to)) * 32767)) for s in samples)
    head = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    head += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    return head + b"data" + struct.pack("<I", len(data)) + data


SOUNDS = {
    "music/menu_theme.wav": lambda: wav(menu_theme(), 0.7),
    "music/mission_theme.wav": lambda: wav(mission_theme(), 0.6),
    "ui/tap.wav": lambda: wav(tap()),
    "ui/popup.wav": lambda: wav(popup()),
}


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                 "assets")
    for name, make in SOUNDS.items():
        path = os.path.join(assets, "sounds", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(make())
        print(os.path.normpath(path))


if __name__ == "__main__":
    main()
