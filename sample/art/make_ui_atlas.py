#!/usr/bin/env python3
"""Draws the sample's window art: white shapes that templates tint, the crest, the backdrop and a mask."""

import json
import math
import pathlib
import struct
import zlib

FOLDER = "Assets/AssetsPackages/Atlas/atlas_ui"
WHITE, GOLD, NIGHT = (255, 255, 255), (240, 190, 90), (24, 32, 56)


def png(width, height, pixel):
    """`pixel(x, y)` gives RGBA, with y counted from the bottom."""

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    rows = (b"\0" + bytes(round(c) for x in range(width) for c in pixel(x, y)) for y in reversed(range(height)))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def coverage(distance):
    return min(1, max(0, 0.5 - distance))


def mix(a, b, t):
    return [p + (q - p) * t for p, q in zip(a, b)]


def to_segment(x, y, ax, ay, bx, by):
    t = min(1, max(0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / math.hypot(bx - ax, by - ay)**2))
    return math.hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay))


# Each shape takes a point measured from its centre.
def panel(x, y):
    return *WHITE, 255 * coverage(math.hypot(max(abs(x) - 4, 0), max(abs(y) - 4, 0)) - 12)


def dot(x, y):
    return *WHITE, 255 * coverage(math.hypot(x, y) - 15)


def check(x, y):
    return *WHITE, 255 * coverage(min(to_segment(x, y, -9, 0, -3, -7), to_segment(x, y, -3, -7, 10, 8)) - 2.5)


def crest(x, y):
    letter = min(abs(math.hypot(x, y - 2) - 26) - 6, to_segment(x, y, 8, -8, 30, -30) - 6)
    rim = abs(math.hypot(x, y) - 59) - 3
    return *mix(NIGHT, GOLD, coverage(min(letter, rim))), 255 * coverage(math.hypot(x, y) - 62)


SPRITES = {"crest": (2, 0, 128, crest), "panel": (136, 2, 32, panel), "dot": (136, 40, 32, dot),
           "check": (136, 80, 32, check)}


def atlas(x, y):
    for left, bottom, size, shape in SPRITES.values():
        if left - 1 <= x <= left + size and bottom - 1 <= y <= bottom + size:
            return shape(x + 0.5 - left - size / 2, y + 0.5 - bottom - size / 2)
    return *WHITE, 0


def backdrop(x, y):
    color = mix((196, 124, 112), (30, 40, 84), min(1, y / 330)**0.8)
    for height, sway, phase, shade in ((128, 26, 0.5, (84, 70, 112)), (88, 22, 2.4, (52, 50, 90)), (44, 16, 4.4, NIGHT)):
        ridge = height + sway * (math.sin(x / 83 + phase) + 0.4 * math.sin(x / 31 + 2 * phase))
        color = mix(color, shade, coverage(y - ridge))
    return *color, 255


def hexagon(x, y):
    sides = (abs((x - 127.5) * math.cos(a) + (y - 127.5) * math.sin(a)) for a in (0, math.pi / 3, 2 * math.pi / 3))
    return *WHITE, 255 * coverage(max(sides) - 108)


if __name__ == "__main__":
    folder = pathlib.Path(__file__).resolve().parents[1] / FOLDER
    (folder / "ui.png").write_bytes(png(176, 128, atlas))
    (folder / "backdrop.png").write_bytes(png(640, 360, backdrop))
    (folder / "hexagon.png").write_bytes(png(256, 256, hexagon))
    sprites = {name: {"rect": [left, bottom, size, size]} for name, (left, bottom, size, _) in SPRITES.items()}
    sprites["panel"]["border"] = [14] * 4
    entries = ",\n".join(f"    {json.dumps(name)}: {json.dumps(sprite)}" for name, sprite in sprites.items())
    text = f'{{\n  "texture": "{FOLDER}/ui.png",\n  "sprites": {{\n{entries}\n  }}\n}}\n'
    (folder / "ui.spriteatlas").write_text(text)
