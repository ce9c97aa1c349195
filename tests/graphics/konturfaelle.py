#!/usr/bin/python3
"""Makes the oracle cases of the stroke hit test with shapely: random polylines widened by
buffer (flat, square and round caps; round, bevel and miter joins, miters within their
limit), each sampled on a grid of points. A point within 1e-3 of the half width of the
buffer's boundary is left out, so rounding on either side cannot decide a case.

Output, one line each:
  F <cap> <join> <miter limit> <thickness> <n> x1 y1 ... xn yn   (cap, join: our enum values)
  P <x> <y> <0|1>
"""
import math
import random
import sys

from shapely.geometry import LineString, Point

KAPPEN = {0: 2, 1: 3, 2: 1}  # our Flat, Square, Round -> shapely cap_style
ECKEN = {0: 2, 1: 3, 2: 1}   # our Miter, Bevel, Round -> shapely join_style
RASTER = 36
AUFLOESUNG = 128             # arc segments per quarter: 1 - cos(pi/512) is far below 1e-3


def gehrungen(punkte):
    """Miter length over half width at every inner vertex."""
    werte = []
    for a, v, b in zip(punkte, punkte[1:], punkte[2:]):
        d1 = (v[0] - a[0], v[1] - a[1])
        d2 = (b[0] - v[0], b[1] - v[1])
        l1, l2 = math.hypot(*d1), math.hypot(*d2)
        q = (d1[0] * d2[0] + d1[1] * d2[1]) / (l1 * l2) + 1
        werte.append(math.inf if q < 1e-9 else math.sqrt(2 / q))
    return werte


def linie(zufall):
    while True:
        n = zufall.randint(2, 5)
        punkte = [(round(zufall.uniform(0, 100), 3), round(zufall.uniform(0, 100), 3)) for _ in range(n)]
        if any(math.hypot(b[0] - a[0], b[1] - a[1]) < 5 for a, b in zip(punkte, punkte[1:])):
            continue
        if max(gehrungen(punkte), default=1) > 8:
            continue  # too sharp a turn for a miter within a sensible limit
        return punkte


def main():
    zufall = random.Random(20261226)
    zeilen = []
    for fall in range(60):
        kappe = fall % 3
        ecke = (fall // 3) % 3
        punkte = linie(zufall)
        dicke = round(zufall.uniform(2, 24), 3)
        grenze = max(gehrungen(punkte), default=1) + 0.5 if ecke == 0 else 10
        grenze = max(grenze, 1.0)
        flaeche = LineString(punkte).buffer(dicke / 2, resolution=AUFLOESUNG, cap_style=KAPPEN[kappe],
                                            join_style=ECKEN[ecke], mitre_limit=grenze)
        rand = flaeche.boundary
        zeilen.append("F %d %d %r %r %d %s" % (kappe, ecke, grenze, dicke, len(punkte),
                                             " ".join("%r %r" % p for p in punkte)))
        x0, y0, x1, y1 = flaeche.bounds
        for i in range(RASTER):
            for j in range(RASTER):
                x = x0 - 2 + (x1 - x0 + 4) * (i + 0.5) / RASTER
                y = y0 - 2 + (y1 - y0 + 4) * (j + 0.5) / RASTER
                punkt = Point(x, y)
                if rand.distance(punkt) < 1e-3 * dicke / 2:
                    continue
                zeilen.append("P %r %r %d" % (x, y, 1 if flaeche.contains(punkt) else 0))
    with open(sys.argv[1], "w") as aus:
        aus.write("\n".join(zeilen) + "\n")


if __name__ == "__main__":
    main()
