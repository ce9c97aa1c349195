#!/usr/bin/python3
"""Makes the fixtures of the font-object and font-library tests with fontTools, into the
folder given as the first argument. Run by the tests' CMake at build time.

Every face has the glyphs .notdef (no outline) space A B C (boxes) with the code points
U+0020, U+0041–U+0043; each fixture changes one thing the tests look at.
"""
import os
import struct
import sys
import zlib

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables.DefaultTable import DefaultTable
from fontTools.ttLib.tables.TupleVariation import TupleVariation
from fontTools.ttLib.ttCollection import TTCollection

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'fonts'))
from glyphenbau import png  # noqa: E402

aus = sys.argv[1]
os.makedirs(aus, exist_ok=True)

GLYPHEN = ['.notdef', 'space', 'A', 'B', 'C', 'smile']
ZEICHEN = {0x20: 'space', 0x41: 'A', 0x42: 'B', 0x43: 'C', 0x1F600: 'smile'}


def kasten(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def leer():
    return TTGlyphPen(None).glyph()


def schrift(familie='Ostrel Probe', stil='Regular', gewicht=400, breite=5, auswahl=0x40, zeilenabstand=90,
            mac_stil=0, einheiten=1000, mehr=()):
    """mehr: further code points, drawn with B's box."""
    fb = FontBuilder(einheiten, isTTF=True)
    fb.setupGlyphOrder(GLYPHEN)
    fb.setupCharacterMap({**ZEICHEN, **{c: 'B' for c in mehr}})
    fb.setupGlyf({'.notdef': leer(), 'space': leer(), 'A': kasten(50, 0, 550, 700), 'B': kasten(60, 0, 560, 700),
                  'C': kasten(70, 0, 570, 700), 'smile': kasten(0, 0, 900, 900)})
    fb.setupHorizontalMetrics({'.notdef': (600, 0), 'space': (250, 0), 'A': (600, 50), 'B': (610, 60),
                               'C': (620, 70), 'smile': (1000, 0)})
    fb.setupHorizontalHeader(ascent=800, descent=-200, lineGap=zeilenabstand)
    fb.setupNameTable({'familyName': familie, 'styleName': stil})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200, usWeightClass=gewicht, usWidthClass=breite,
                fsSelection=auswahl)
    fb.setupPost()
    fb.font['head'].macStyle = mac_stil
    return fb


def speichere(fb, name):
    (fb.font if isinstance(fb, FontBuilder) else fb).save(os.path.join(aus, name))


def os2_gekuerzt(fb, laenge):
    """The OS/2 table cut to laenge bytes (an old or damaged table)."""
    roh = fb.font['OS/2'].compile(fb.font)
    t = DefaultTable('OS/2')
    t.data = roh[:laenge]
    fb.font['OS/2'] = t


speichere(schrift(), 'probe.ttf')
speichere(schrift(zeilenabstand=-1), 'zeilenabstand_negativ.ttf')
for gewicht in (7, 0, 1200, 250):
    speichere(schrift(gewicht=gewicht), 'gewicht_%d.ttf' % gewicht)
for breite in (0, 10, 3):
    speichere(schrift(breite=breite), 'breite_%d.ttf' % breite)
speichere(schrift(auswahl=0x01), 'kursiv.ttf')
speichere(schrift(auswahl=0x200), 'schraeg.ttf')
for laenge in (63, 64):
    # macStyle says italic, fsSelection (offset 62, bit 0) says upright.
    fb = schrift(auswahl=0x40, mac_stil=2)
    os2_gekuerzt(fb, laenge)
    speichere(fb, 'os2_%d.ttf' % laenge)
fb = schrift(gewicht=600)
os2_gekuerzt(fb, 5)
speichere(fb, 'os2_5.ttf')

# --- a collection of three faces, and one whose second face is damaged -----------------------
stile = [('Regular', 400, 0x40), ('Bold', 700, 0x20), ('Italic', 400, 0x01)]
for stil, gewicht, auswahl in stile:
    speichere(schrift('Ostrel Sammlung', stil, gewicht, auswahl=auswahl), 'sammlung_%s.ttf' % stil)
ttc = TTCollection()
ttc.fonts = [TTFont(os.path.join(aus, 'sammlung_%s.ttf' % s)) for s, _, _ in stile]
ttc.save(os.path.join(aus, 'sammlung3.ttc'))
with open(os.path.join(aus, 'sammlung3.ttc'), 'rb') as f:
    daten = bytearray(f.read())
# Face 1's table directory gets a head table beyond the file's end.
offset1 = struct.unpack_from('>I', daten, 16)[0]
anzahl = struct.unpack_from('>H', daten, offset1 + 4)[0]
for i in range(anzahl):
    eintrag = offset1 + 12 + 16 * i
    if daten[eintrag:eintrag + 4] == b'head':
        struct.pack_into('>I', daten, eintrag + 8, len(daten) + 1000)
with open(os.path.join(aus, 'sammlung3_defekt.ttc'), 'wb') as f:
    f.write(daten)

# --- a variable face: wght 100 … 700 (default 400), wdth 50 … 200 (default 100), slnt -12 … 0 -------
fb = schrift('Ostrel Variabel')
fb.setupFvar([('wght', 100, 400, 700, 'Weight'), ('wdth', 50, 100, 200, 'Width'),
              ('slnt', -12, 0, 0, 'Slant')], [])
punkte = [(0, 0)] * 8
fb.setupGvar({'A': [TupleVariation({'wght': (0, 1, 1)}, [(-20, 0), (-20, 0), (20, 0), (20, 0)] + [(0, 0)] * 4),
                    TupleVariation({'wdth': (0, 1, 1)}, [(0, 0), (0, 0), (200, 0), (200, 0), (0, 0), (200, 0),
                                                         (0, 0), (0, 0)])],
              'B': [TupleVariation({'wght': (-1, -1, 0)}, punkte)]})
speichere(fb, 'variabel.ttf')
fb = schrift('Ostrel Kursivachse')
fb.setupFvar([('wght', 100, 400, 900, 'Weight'), ('ital', 0, 0, 1, 'Italic'), ('slnt', -10, 0, 0, 'Slant')], [])
speichere(fb, 'kursivachse.ttf')


# --- colour bitmaps: CBDT strikes of 16, 32 and 64 pixels per em --------------------------------


def cbdt_xml(strikes):
    """strikes: (ppem, glyph id, png); one glyph per strike, format 17 (small metrics)."""
    cblc, cbdt = ['<CBLC><header version="3.0"/>'], ['<CBDT><header version="3.0"/>']
    metrik = ''.join('<%s value="0"/>' % f for f in (
        'widthMax', 'caretSlopeNumerator', 'caretSlopeDenominator', 'caretOffset', 'minOriginSB',
        'minAdvanceSB', 'maxBeforeBL', 'minAfterBL', 'pad1', 'pad2'))
    for i, (ppem, gid, daten) in enumerate(strikes):
        linien = ''.join('<sbitLineMetrics direction="%s"><ascender value="%d"/><descender value="%d"/>%s'
                         '</sbitLineMetrics>' % (r, ppem, -ppem // 4, metrik) for r in ('hori', 'vert'))
        cblc.append('<strike index="%d"><bitmapSizeTable>%s<colorRef value="0"/><startGlyphIndex value="%d"/>'
                    '<endGlyphIndex value="%d"/><ppemX value="%d"/><ppemY value="%d"/><bitDepth value="32"/>'
                    '<flags value="1"/></bitmapSizeTable>' % (i, linien, gid, gid, ppem, ppem))
        cblc.append('<eblc_index_sub_table_1 imageFormat="17" firstGlyphIndex="%d" lastGlyphIndex="%d">'
                    '<glyphLoc id="%d" name="%s"/></eblc_index_sub_table_1></strike>'
                    % (gid, gid, gid, GLYPHEN[gid]))
        cbdt.append('<strikedata index="%d"><cbdt_bitmap_format_17 name="%s"><SmallGlyphMetrics>'
                    '<height value="%d"/><width value="%d"/><BearingX value="2"/><BearingY value="%d"/>'
                    '<Advance value="%d"/></SmallGlyphMetrics><rawimagedata>%s</rawimagedata>'
                    '</cbdt_bitmap_format_17></strikedata>'
                    % (i, GLYPHEN[gid], ppem, ppem, ppem - 3, ppem + 4, daten.hex()))
    return '<ttFont>' + ''.join(cblc) + '</CBLC>' + ''.join(cbdt) + '</CBDT></ttFont>'


fb = schrift('Ostrel Bildfarbe')
pfad = os.path.join(aus, 'zwischen.ttx')
with open(pfad, 'w') as f:
    f.write(cbdt_xml([(p, GLYPHEN.index('smile'), png(p, p, (255, 200, 0, 255))) for p in (64, 16, 32)]))
fb.font.importXML(pfad)
os.remove(pfad)
speichere(fb, 'strikes.ttf')

# --- COLR version 0 with CPAL: the emoji glyph in two layers -------------------------------------
fb = schrift('Ostrel Ebenenfarbe')
fb.setupCOLR({'smile': [('A', 0), ('B', 0xFFFF), ('C', 7)]})
fb.setupCPAL([[(1, 0, 0, 1), (0, 0, 1, 0.5)]])
speichere(fb, 'colr0.ttf')

# --- a GSUB table whose lists lie beyond the table: shaping fails, Forme falls back -----------
fb = schrift('Ostrel Kaputt')
gsub = DefaultTable('GSUB')
gsub.data = struct.pack('>HHHHH', 1, 0, 0xFFF0, 0xFFF0, 0xFFF0)
fb.font['GSUB'] = gsub
speichere(fb, 'gsub_defekt.ttf')

# --- faces named as the Linux fallback chain, in kette/: each later family maps a code point -----
# the earlier ones lack (Δ from DejaVu Sans on, ก only in Noto Sans Thai, near the chain's end);
# Hebrew and Arabic share a collection, so a face is told by its index; the emoji face has colour.
os.makedirs(os.path.join(aus, 'kette'), exist_ok=True)
speichere(schrift('Noto Sans'), 'kette/noto_sans.ttf')
speichere(schrift('Noto Sans', 'Bold', 700, auswahl=0x20), 'kette/noto_sans_fett.ttf')
speichere(schrift('Noto Sans', 'Condensed Italic', 400, 3, auswahl=0x01), 'kette/noto_sans_schmal_kursiv.ttf')
speichere(schrift('DejaVu Sans', mehr=[0x394]), 'kette/dejavu.ttf')
speichere(schrift('Noto Sans Thai', mehr=[0x394, 0xE01]), 'kette/thai.ttf')
for familie, zeichen in (('Noto Sans Hebrew', 0x5D0), ('Noto Sans Arabic', 0x627)):
    speichere(schrift(familie, mehr=[zeichen]), 'kette_%d.ttf' % zeichen)
ttc = TTCollection()
ttc.fonts = [TTFont(os.path.join(aus, 'kette_%d.ttf' % z)) for z in (0x5D0, 0x627)]
ttc.save(os.path.join(aus, 'kette', 'schriften.ttc'))
for z in (0x5D0, 0x627):
    os.remove(os.path.join(aus, 'kette_%d.ttf' % z))
fb = schrift('Noto Color Emoji')
fb.setupCOLR({'smile': [('A', 0), ('B', 0)]})
fb.setupCPAL([[(1, 0.8, 0, 1)]])
speichere(fb, 'kette/emoji.ttf')
