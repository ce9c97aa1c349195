#!/usr/bin/env python3
"""The 12-megapixel 14-bit DNG files of dng_bench, written by tools/dngbau: packed
strips, and lossless JPEG tiles of 256 x 256 from the reference encoder."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "dngbau"))
import dngbau  # noqa: E402

ordner = sys.argv[1]
os.makedirs(ordner, exist_ok=True)
breite, hoehe = 4000, 3000
# A smooth scene with some noise, as sensors give, in 14 bits.
werte = [((x * 3 + y * 2) + ((x * 7919 + y * 104729) % 61)) & 0x3FFF for y in range(hoehe) for x in range(breite)]
neutral = [(1, 2), (1, 1), (2, 3)]
matrix = [(8, 10), (-2, 10), (-1, 10), (-3, 10), (11, 10), (2, 10), (0, 10), (1, 10), (6, 10)]
for name, args in (("gepackt.dng", dict(zeilen_je_streifen=64)),
                   ("verlustfrei.dng", dict(kacheln=(256, 256), verlustfrei=True))):
    daten, _ = dngbau.dng(breite, hoehe, werte, bits=14, schwarz=(512, 1), weiss=16383, neutral=neutral,
                          matrix=matrix, **args)
    with open(os.path.join(ordner, name), "wb") as f:
        f.write(daten)
