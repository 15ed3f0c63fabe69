#!/usr/bin/python3
"""Writes the sample's music and its button and toggle sounds. Needs libsndfile."""

import ctypes
import math
import pathlib

RATE = 22050
FOLDER = pathlib.Path(__file__).resolve().parent.parent / "Assets/AssetsPackages/Audio"
FORMATS = {".wav": 0x010002, ".ogg": 0x200060}  # 16-bit PCM, and Vorbis
WRITE = 0x20


class Info(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64)] + [
        (name, ctypes.c_int) for name in ("samplerate", "channels", "format", "sections", "seekable")]


def mix(seconds, notes):
    """A note is (start, MIDI number, length, loudness). Its tail wraps round, so a loop has no seam."""
    samples = [0.0] * int(seconds * RATE)
    for start, number, length, loudness in notes:
        step = math.tau * 440 * 2 ** ((number - 69) / 12) / RATE
        count = int(length * RATE)
        for i in range(count):
            envelope = min(i / 100, 1) * (1 - i / count) ** 3
            wave = math.sin(i * step) + 0.25 * envelope * math.sin(2 * i * step)
            samples[(int(start * RATE) + i) % len(samples)] += loudness * envelope * wave
    return samples


def music():
    beat, bar = 0.3, 2.4
    chords = [(57, 60, 64, 69), (53, 57, 60, 65), (48, 55, 60, 64), (55, 59, 62, 67)]
    notes = []
    for place, chord in enumerate(chords):
        notes.append((place * bar, chord[0] - 12, 3.2, 0.2))
        for step, voice in enumerate((0, 1, 2, 3, 2, 3, 1, 2)):
            notes.append((place * bar + step * beat, chord[voice] + 12, 1.2, 0.1))
    return mix(bar * len(chords), notes)


def write(name, samples):
    library = ctypes.CDLL("libsndfile.so.1")
    library.sf_open.restype = ctypes.c_void_p
    path = FOLDER / name
    info = Info(samplerate=RATE, channels=1, format=FORMATS[path.suffix])
    file = ctypes.c_void_p(library.sf_open(bytes(path), WRITE, ctypes.byref(info)))
    if not file:
        raise OSError(f"cannot write {path}")
    library.sf_write_float(file, (ctypes.c_float * len(samples))(*samples), ctypes.c_int64(len(samples)))
    library.sf_close(file)


FOLDER.mkdir(exist_ok=True)
write("theme.ogg", music())
write("button.wav", mix(0.12, [(0, 81, 0.12, 0.4)]))
write("toggle.wav", mix(0.16, [(0, 76, 0.08, 0.35), (0.06, 83, 0.1, 0.35)]))
