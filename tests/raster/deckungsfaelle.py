#!/usr/bin/python3
"""Exact per-pixel coverage of overlapping polygons on a 16 x 16 surface, from shapely,
for the accumulator test: nonzero is the union of the polygons (exteriors counter-
clockwise, holes clockwise), even-odd their symmetric difference.

The rasteriser applies the fill rule to the pixel's mean winding number, the sum of
the areas each polygon covers in the pixel; that sum is given too. Where the edges of
only one polygon cross a pixel the rule of the mean is the area of the region; where
edges of two cross, the mean mixes windings and the two differ.

Output, per case:
  fall <rule: 0 even-odd, 1 nonzero> <name>
  ring x0 y0 x1 y1 ...        every ring, in the orientation given to the rasteriser
  flaeche a00 a01 ... a(15,15) the area of region and pixel, row by row
  summe s00 ...                the sum of each polygon's area in the pixel
  rein r00 ...                 1 where the edges of at most one polygon cross the pixel
usage: deckungsfaelle.py <output.txt>
"""
import math
import random
import sys

from shapely.geometry import Polygon, box
from shapely.geometry.polygon import orient
from shapely.ops import unary_union

GROESSE = 16


def stern(cx, cy, r1, r2, n, drehung=0.0):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        w = drehung + math.pi * i / n
        pts.append((cx + r * math.cos(w), cy + r * math.sin(w)))
    return Polygon(pts)


def vieleck(cx, cy, r, n, drehung=0.0):
    return Polygon([(cx + r * math.cos(drehung + 2 * math.pi * i / n), cy + r * math.sin(drehung + 2 * math.pi * i / n))
                    for i in range(n)])


def faelle():
    zufall = random.Random(7)
    yield "konvexe", [vieleck(6.3, 6.1, 5.2, 7, 0.3), vieleck(9.7, 9.2, 5.6, 5, 1.1)]
    yield "konkave", [stern(8.1, 7.9, 7.4, 3.1, 5, 0.2), Polygon([(1.2, 14.7), (7.7, 2.3), (8.4, 9.9), (14.6, 1.1), (13.9, 15.2)])]
    yield "mit Loechern", [Polygon(vieleck(8, 8, 7.3, 9).exterior.coords, [vieleck(8.2, 7.9, 3.1, 6, 0.5).exterior.coords]),
                           Polygon(box(2.25, 3.5, 11.75, 9.125).exterior.coords, [box(4.5, 5.0, 6.5, 7.75).exterior.coords])]
    yield "ueber den Rand", [vieleck(1.5, 8.3, 6.8, 6, 0.1), vieleck(15.1, 2.2, 5.3, 4, 0.4), stern(8.4, 15.8, 6.2, 2.7, 4)]
    for k in range(3):
        teile = []
        for _ in range(3):
            teile.append(vieleck(zufall.uniform(3, 13), zufall.uniform(3, 13), zufall.uniform(2, 6), zufall.randint(3, 8),
                                 zufall.uniform(0, 6.28)))
        yield "zufall %d" % k, teile


def main():
    zeilen = []
    for name, polygone in faelle():
        polygone = [orient(p, 1.0) for p in polygone]
        for regel in (0, 1):
            if regel == 1:
                gebiet = unary_union(polygone)
            else:
                gebiet = polygone[0]
                for p in polygone[1:]:
                    gebiet = gebiet.symmetric_difference(p)
            zeilen.append("fall %d %s" % (regel, name.replace(" ", "_")))
            for p in polygone:
                for ring in [p.exterior] + list(p.interiors):
                    pts = list(ring.coords)[:-1]
                    zeilen.append("ring " + " ".join("%.17g %.17g" % q for q in pts))
            werte, summen, rein = [], [], []
            for y in range(GROESSE):
                for x in range(GROESSE):
                    pixel = box(x, y, x + 1, y + 1)
                    werte.append("%.9g" % gebiet.intersection(pixel).area)
                    summen.append("%.9g" % sum(p.intersection(pixel).area for p in polygone))
                    raender = sum(1 for p in polygone if p.boundary.intersects(pixel))
                    rein.append("1" if raender <= 1 else "0")
            zeilen.append("flaeche " + " ".join(werte))
            zeilen.append("summe " + " ".join(summen))
            zeilen.append("rein " + " ".join(rein))
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(zeilen) + "\n")


if __name__ == "__main__":
    main()
