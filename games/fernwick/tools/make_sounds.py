#!/usr/bin/env python3
"""Writes the game's sounds as small 16-bit mono WAV files into games/fernwick/sounds/.

Every sound is synthesised from a few sine partials with short envelopes, so the files are
reproducible from this script alone (standard library only):

    python3 games/fernwick/tools/make_sounds.py
"""

import math
import os
import random
import struct
import wave

RATE = 11025  # enough for these soft tones, and keeps the files small
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sounds")


def note(freq, seconds, volume=0.5, attack=0.005, decay=None, partials=((1, 1.0),)):
    """One tone: the partials (multiple of freq, weight) under an attack-then-decay envelope."""
    count = int(seconds * RATE)
    decay = decay if decay is not None else seconds
    out = []
    for i in range(count):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t * 5.0 / decay)
        value = sum(w * math.sin(2 * math.pi * freq * m * t) for m, w in partials)
        out.append(volume * env * value)
    return out


def glide(start, end, seconds, volume=0.5):
    """A sine whose pitch slides from start to end Hz, fading out."""
    count = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(count):
        t = i / count
        freq = start + (end - start) * t
        phase += 2 * math.pi * freq / RATE
        out.append(volume * (1 - t) * math.sin(phase))
    return out


def noise(seconds, volume=0.3, rng=random.Random(7), smooth=0.8):
    """Low-passed noise fading out: a rustle or a thud."""
    out, last = [], 0.0
    count = int(seconds * RATE)
    for i in range(count):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(volume * last * (1 - i / count))
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def join(*parts):
    return [s for p in parts for s in p]


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        peak = max(1e-9, max(abs(s) for s in samples))
        gain = min(1.0, 0.9 / peak)
        f.writeframes(b"".join(struct.pack("<h", int(s * gain * 32767)) for s in samples))


BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
SOFT = ((1, 1.0), (2, 0.2))


def music():
    """Bg_snd: a gentle eight-bar waltz in C on a soft bell voice, 12 s, made to loop."""
    beat = 0.5
    melody = [  # (semitones above C5, beats)
        (4, 2), (7, 1), (9, 2), (7, 1), (4, 2), (2, 1), (0, 3),
        (2, 2), (4, 1), (7, 2), (4, 1), (2, 2), (0, 1), (2, 3),
    ]
    bass = [0, -5, -3, -7, 0, -5, -7, -5]  # one root per bar (three beats), below C3
    lead = []
    for step, beats in melody:
        lead += note(523.25 * 2 ** (step / 12), beats * beat, 0.25, 0.02, beats * beat * 1.5, SOFT)
    low = []
    for root in bass:
        freq = 130.81 * 2 ** (root / 12)
        low += note(freq, 3 * beat, 0.22, 0.05, 3 * beat * 1.2, SOFT)
    track = mix(lead, low)
    total = int(24 * beat * RATE)
    track = (track + silence(24 * beat))[:total]
    fade = int(0.05 * RATE)  # no click where the loop joins
    for i in range(fade):
        track[i] *= i / fade
        track[-1 - i] *= i / fade
    return track


def main():
    os.makedirs(OUT, exist_ok=True)
    write("Bg_snd", music())
    write("Bgmove_snd", mix(noise(0.35, 0.5, smooth=0.93), glide(220, 160, 0.3, 0.15)))
    write("Clk_snd", note(1400, 0.06, 0.6, 0.001, 0.05, SOFT))
    write("clk_snd", note(900, 0.08, 0.6, 0.001, 0.06, BELL))
    write("move_btn_snd", mix(noise(0.18, 0.4, smooth=0.9), glide(500, 300, 0.15, 0.2)))
    write("wrong_clk_snd", join(note(196, 0.12, 0.5, 0.002, 0.2, SOFT), note(185, 0.2, 0.5, 0.002, 0.3, SOFT)))
    write("Dooropen_snd", mix(glide(180, 120, 0.6, 0.3), noise(0.6, 0.25, smooth=0.97)))
    write("objtake_snd", join(note(784, 0.08, 0.4, 0.002, 0.15, BELL), note(1175, 0.25, 0.4, 0.002, 0.3, BELL)))
    write("Objhit_snd", mix(noise(0.15, 0.6, smooth=0.96), note(110, 0.2, 0.5, 0.001, 0.15)))
    write("iobj_remove_snd", glide(900, 400, 0.25, 0.4))
    write("Gameover_snd", join(*(note(523.25 * 2 ** (s / 12), 0.22, 0.4, 0.005, 0.4, BELL) for s in (0, 4, 7)),
                               note(1046.5, 1.0, 0.45, 0.005, 1.2, BELL)))


if __name__ == "__main__":
    main()
