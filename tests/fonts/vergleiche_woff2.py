#!/usr/bin/python3
"""Compares an sfnt unpacked by the font engine with woff2_decompress's output of the same
WOFF2 file: every table byte for byte, except glyf and loca (compared glyph by glyph, as
both writers may encode a glyph differently) and head's checkSumAdjustment and
indexToLocFormat. Exit code 0 when they agree.

    vergleiche_woff2.py unser.ttf referenz.ttf
"""
import sys

from fontTools.ttLib import TTFont


def glyph_form(glyf, name):
    g = glyf[name]
    if g.numberOfContours == 0:
        return ('leer',)
    kopf = (g.numberOfContours, g.xMin, g.yMin, g.xMax, g.yMax)
    programm = g.program.getBytecode() if hasattr(g, 'program') else b''
    if g.isComposite():
        teile = [(c.glyphName, c.flags & ~0x0100 & ~0x0020, c.x, c.y, getattr(c, 'transform', None))
                 for c in g.components]
        return kopf + (tuple(map(str, teile)), programm)
    an_kurve = tuple(f & 1 for f in g.flags)
    return kopf + (tuple(g.coordinates), tuple(g.endPtsOfContours), an_kurve, programm)


def main(unser_pfad, referenz_pfad):
    unser, referenz = TTFont(unser_pfad), TTFont(referenz_pfad)
    fehler = []
    if sorted(unser.keys()) != sorted(referenz.keys()):
        fehler.append('Tabellen: %s gegen %s' % (sorted(unser.keys()), sorted(referenz.keys())))
    for tag in sorted(set(unser.reader.keys()) & set(referenz.reader.keys())):
        if tag in ('glyf', 'loca'):
            continue
        a, b = bytearray(unser.reader[tag]), bytearray(referenz.reader[tag])
        if tag == 'head':
            for t in (a, b):
                t[8:12] = b'\0' * 4
                t[50:52] = b'\0' * 2
        if a != b:
            fehler.append('Tabelle %s weicht ab (%d gegen %d Bytes)' % (tag, len(a), len(b)))
    if 'glyf' in referenz:
        for name in referenz.getGlyphOrder():
            if glyph_form(unser['glyf'], name) != glyph_form(referenz['glyf'], name):
                fehler.append('Glyphe %s weicht ab' % name)
                if len(fehler) > 10:
                    break
    for f in fehler:
        print(f)
    return 1 if fehler else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))
