#!/usr/bin/env python3
"""Draws the sample's sky and world map."""

import math
import pathlib

from make_ui_atlas import coverage, mix, png

# The height at which each kind of ground begins.
GROUNDS = ((-0.25, (62, 120, 164)), (0, (222, 206, 156)), (0.08, (138, 176, 104)), (0.55, (92, 144, 88)),
           (0.9, (150, 138, 118)), (1.1, (236, 236, 232)))
ISLANDS = ((320, 370, 250), (660, 270, 270), (990, 400, 230))


def sky(x, y):
    turn, up = 2 * math.pi * x / 1024, (y - 256) / 256
    color = mix((222, 232, 240), (70, 130, 210), min(1, abs(up) * 4))
    cloud = math.sin(7 * turn + 30 * up) * math.sin(50 * up + 2 * math.sin(5 * turn)) - 0.45
    return *mix(color, (255, 255, 255), min(1, max(0, cloud * 1.6)) if 0.02 < up < 0.4 else 0), 255


def world(x, y):
    height = max(1 - math.hypot(x - cx, (y - cy) * 1.2) / radius for cx, cy, radius in ISLANDS) * 1.15
    height += 0.12 * math.sin(x / 47 + 2 * math.sin(y / 61)) + 0.07 * math.sin(y / 23 + 2 * math.sin(x / 37))
    color = (44, 92, 140)
    for start, ground in GROUNDS:
        color = mix(color, ground, coverage((start - height) * 130))
    return *color, 255


folder = pathlib.Path(__file__).resolve().parents[1] / "Assets/AssetsPackages/scenes"
(folder / "sky.png").write_bytes(png(1024, 512, sky))
(folder / "world.png").write_bytes(png(1280, 640, world))
