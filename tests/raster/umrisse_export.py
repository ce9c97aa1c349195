#!/usr/bin/python3
"""Exports glyph outlines of a TrueType font into the plain text the rasteriser's tests,
scene program and benchmark read into their stand-in typeface (Umrissschrift).

Format, one item per line:
  upem <units per em>
  g <glyph id> <code point> <advance>     starts a glyph
  M x y | L x y | Q cx cy x y | Z          outline in font units, y up
  e                                        ends the glyph

usage: umrisse_export.py <font.ttf> <output.txt>
"""
import sys

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

ZEICHEN = [chr(c) for c in range(32, 127)] + list("äöüÄÖÜß„“–…€")


class Sammler(BasePen):
    def __init__(self, glyphset, zeilen):
        super().__init__(glyphset)
        self.zeilen = zeilen

    def _moveTo(self, p):
        self.zeilen.append("M %g %g" % p)

    def _lineTo(self, p):
        self.zeilen.append("L %g %g" % p)

    def _qCurveToOne(self, c, p):
        self.zeilen.append("Q %g %g %g %g" % (c[0], c[1], p[0], p[1]))

    def _curveToOne(self, c1, c2, p):
        raise ValueError("cubic outlines are not expected in a glyf font")

    def _closePath(self):
        self.zeilen.append("Z")

    def _endPath(self):
        self.zeilen.append("Z")


def main():
    font = TTFont(sys.argv[1])
    cmap = font.getBestCmap()
    glyphset = font.getGlyphSet()
    ordnung = font.getGlyphOrder()
    zeilen = ["upem %d" % font["head"].unitsPerEm]
    for z in ZEICHEN:
        name = cmap.get(ord(z))
        if name is None:
            continue
        zeilen.append("g %d %d %d" % (ordnung.index(name), ord(z), font["hmtx"][name][0]))
        glyphset[name].draw(Sammler(glyphset, zeilen))
        zeilen.append("e")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(zeilen) + "\n")


if __name__ == "__main__":
    main()
