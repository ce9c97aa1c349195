#!/usr/bin/env python3
"""Builds the JPEG decoder's reference fixtures into a folder: test pictures as PPM,
JPEG files from cjpeg and jpegtran in every mode the decoder must match, and for each
the pixels djpeg produces with the accurate integer IDCT.

    fixtures.py <folder>

Writes <folder>/liste.txt: one line per fixture, "<name> <jpeg> <expected pnm>".
"""
import os
import subprocess
import sys

ziel = sys.argv[1]
os.makedirs(ziel, exist_ok=True)


def bild(breite, hoehe, pfad):
    """A picture with gradients, hard edges, saturated colours and noise, so every
    coefficient band and the clamping of the colour conversion get exercised."""
    zustand = 12345
    daten = bytearray()
    for y in range(hoehe):
        for x in range(breite):
            zustand = (zustand * 1103515245 + 12345) & 0x7FFFFFFF
            rauschen = (zustand >> 16) % 48 - 24
            r = (x * 255 // max(1, breite - 1))
            g = (y * 255 // max(1, hoehe - 1))
            b = 255 if ((x // 5) + (y // 3)) % 2 else 0
            if (x * 7 + y * 3) % 23 < 4:
                r, g, b = 255, 0, 255
            daten += bytes(max(0, min(255, v + rauschen)) for v in (r, g, b))
    with open(pfad, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (breite, hoehe) + bytes(daten))


SKRIPT = """0,1,2: 0-0, 0, 1 ;
0: 1-5, 0, 2 ;
2: 1-63, 0, 1 ;
1: 1-63, 0, 1 ;
0: 6-63, 0, 2 ;
0: 1-63, 2, 1 ;
0,1,2: 0-0, 1, 0 ;
2: 1-63, 1, 0 ;
1: 1-63, 1, 0 ;
0: 1-63, 1, 0 ;
"""
SKRIPT_GRAU = """0: 0-0, 0, 1 ;
0: 1-5, 0, 2 ;
0: 6-63, 0, 2 ;
0: 1-63, 2, 1 ;
0: 0-0, 1, 0 ;
0: 1-63, 1, 0 ;
"""
with open(os.path.join(ziel, "skript.txt"), "w") as f:
    f.write(SKRIPT)
with open(os.path.join(ziel, "skript_grau.txt"), "w") as f:
    f.write(SKRIPT_GRAU)

skript = os.path.join(ziel, "skript.txt")
skript_grau = os.path.join(ziel, "skript_grau.txt")

# name -> cjpeg options; the 4:2:0 default is cjpeg's own.
ARTEN = {
    "basis": [],
    "optimiert": ["-optimize"],
    "progressiv": ["-progressive"],
    "skript": ["-scans", skript],
    "arith": ["-arithmetic"],
    "arith_progressiv": ["-arithmetic", "-progressive"],
    "arith_skript": ["-arithmetic", "-scans", skript],
    "neustart1": ["-restart", "1"],
    "neustart1b": ["-restart", "1B"],
    "arith_neustart1": ["-arithmetic", "-restart", "1"],
    "progressiv_neustart1b": ["-progressive", "-restart", "1B"],
    "s1x1": ["-sample", "1x1"],
    "s2x1": ["-sample", "2x1"],
    "s2x2": ["-sample", "2x2"],
    "s1x2": ["-sample", "1x2"],
    "s4x1": ["-sample", "4x1"],
    "s3x1": ["-sample", "3x1"],
    "s1x2_progressiv": ["-sample", "1x2", "-progressive"],
    "grau": ["-grayscale"],
    "grau_progressiv": ["-grayscale", "-progressive"],
    "grau_skript": ["-grayscale", "-scans", skript_grau],
    "rgb": ["-rgb"],
    "rgb_arith_progressiv": ["-rgb", "-arithmetic", "-progressive"],
    "q100": ["-quality", "100"],
}
GROESSEN = [(1, 1), (2, 2), (6, 6), (17, 17), (4001, 3), (67, 45)]

zeilen = []
for breite, hoehe in GROESSEN:
    quelle = os.path.join(ziel, f"quelle_{breite}x{hoehe}.ppm")
    bild(breite, hoehe, quelle)
    for art, optionen in ARTEN.items():
        name = f"{art}_{breite}x{hoehe}"
        jpeg = os.path.join(ziel, name + ".jpg")
        subprocess.run(["cjpeg", "-quality", "90", *optionen, "-outfile", jpeg, quelle], check=True)
        zeilen.append((name, jpeg))
    # jpegtran rewrites the entropy coding of an existing file without touching its
    # coefficients.
    basis = os.path.join(ziel, f"basis_{breite}x{hoehe}.jpg")
    for art, optionen in {
        "tran_progressiv": ["-progressive"],
        "tran_optimiert": ["-optimize"],
        "tran_arith": ["-arithmetic"],
        "tran_arith_progressiv": ["-arithmetic", "-progressive"],
        "tran_neustart1": ["-restart", "1"],
        "tran_skript": ["-scans", skript],
    }.items():
        name = f"{art}_{breite}x{hoehe}"
        jpeg = os.path.join(ziel, name + ".jpg")
        subprocess.run(["jpegtran", *optionen, "-outfile", jpeg, basis], check=True)
        zeilen.append((name, jpeg))

with open(os.path.join(ziel, "liste.txt"), "w") as liste:
    for name, jpeg in zeilen:
        erwartet = os.path.join(ziel, name + ".pnm")
        subprocess.run(["djpeg", "-dct", "int", "-pnm", "-outfile", erwartet, jpeg], check=True)
        # Names relative to the list's folder: the list is split at blanks, a path may hold one.
        liste.write(f"{name} {os.path.basename(jpeg)} {os.path.basename(erwartet)}\n")
