#!/usr/bin/python3
"""Makes the outline fixtures of the font-engine tests with fontTools, into the folder
given as the first argument: TrueType composites of every kind, a name-keyed CFF font with
subroutines, seac, flex and hint masks, and CID-keyed CFF fonts with FDSelect 0 and 3.
"""
import os
import sys

from fontTools.cffLib import (FDArrayIndex, FDSelect, FontDict, GlobalSubrsIndex, PrivateDict,
                              SubrsIndex)
from fontTools.fontBuilder import FontBuilder
from fontTools.misc.psCharStrings import T2CharString
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glyphenbau import komposit  # noqa: E402

aus = sys.argv[1]
os.makedirs(aus, exist_ok=True)


def grund(fb, glyphen, zeichen, breiten):
    fb.setupGlyphOrder(glyphen)
    fb.setupCharacterMap(zeichen)
    fb.setupHorizontalMetrics(breiten)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({'familyName': 'Ostrel Umriss', 'styleName': 'Regular'})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)


# --- glyf: simple contours of every kind and composites by offset, scale and point numbers.
def kontur(pen, punkte):
    pen.moveTo(punkte[0])
    for p in punkte[1:]:
        pen.lineTo(p)
    pen.closePath()


def einfach():
    pen = TTGlyphPen(None)
    kontur(pen, [(100, 0), (100, 700), (500, 700), (500, 0)])
    kontur(pen, [(200, 100), (400, 100), (400, 600), (200, 600)])
    return pen.glyph()


def rund():
    # A contour of off-curve points only (TrueType's implied on-curve midpoints).
    pen = TTGlyphPen(None)
    pen.qCurveTo((0, 300), (300, 600), (600, 300), (300, 0), None)
    pen.closePath()
    return pen.glyph()


def gemischt():
    # Quadratic runs with implied points between lines, odd coordinates for half midpoints.
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.qCurveTo((51, 203), (149, 301), (250, 250))
    pen.lineTo((401, 0))
    pen.closePath()
    pen.moveTo((700, 700))
    pen.lineTo((700, 700))
    pen.closePath()
    return pen.glyph()


glyphen = ['.notdef', 'quadrat', 'rund', 'gemischt', 'versetzt', 'skaliert', 'gedreht', 'punkte', 'verschachtelt',
           'leer']
fb = FontBuilder(1000, isTTF=True)
glyf = {
    '.notdef': einfach(), 'quadrat': einfach(), 'rund': rund(), 'gemischt': gemischt(),
    'versetzt': komposit([('quadrat', 0, 0, None, None), ('rund', 300, -200, None, None)]),
    'skaliert': komposit([('rund', 10, 20, [[0.5, 0], [0, 1.5]], None)]),
    'gedreht': komposit([('gemischt', 100, 0, [[0, 1], [-1, 0]], None)]),
    # Point 2 of the first component (quadrat) meets point 0 of the second (rund).
    'punkte': komposit([('quadrat', 0, 0, None, None), ('rund', 0, 0, [[0.5, 0], [0, 0.5]], (2, 0))]),
    'verschachtelt': komposit([('punkte', 50, 50, None, None), ('versetzt', -100, 0, [[1, 0.25], [0, 1]], None)]),
    'leer': TTGlyphPen(None).glyph(),
}
grund(fb, glyphen, {0x41 + i: g for i, g in enumerate(glyphen[1:])}, {g: (600 + 10 * i, 30) for i, g in enumerate(glyphen)})
fb.setupGlyf(glyf)
fb.setupPost()
fb.save(os.path.join(aus, 'umriss_glyf.ttf'))


# --- CFF, name-keyed: subroutines (local and global), seac, the four flex forms, hint masks.
def cs(programm, private=None, globale=None):
    return T2CharString(program=programm, private=private, globalSubrs=globale)


cff_glyphen = ['.notdef', 'A', 'acute', 'Aacute', 'flex', 'hflex', 'hflex1', 'flex1', 'masken', 'kurven', 'lokal']
programme = {
    '.notdef': [500, 'endchar'],
    'A': [600, 50, 0, 'rmoveto', 250, 700, 250, -700, 'rlineto', -100, 'hlineto', -150, 450, -150, -450, 'rlineto',
          'endchar'],
    'acute': [300, 100, 750, 'rmoveto', 100, 150, -50, 0, -100, -150, 'rlineto', 'endchar'],
    # seac: base A (code 65), accent acute (code 194), accent moved by (150, 20).
    'Aacute': [600, 150, 20, 65, 194, 'endchar'],
    'flex': [700, 0, 300, 'rmoveto', 100, 50, 100, 50, 100, 0, 100, 0, 100, -50, 100, -50, 50, 'flex', 0, -300,
             'rlineto', 'endchar'],
    'hflex': [700, 0, 300, 'rmoveto', 100, 100, 60, 100, 100, 100, 100, 'hflex', 0, -300, 'rlineto', 'endchar'],
    'hflex1': [700, 0, 300, 'rmoveto', 100, 30, 100, 30, 100, 100, 100, 20, 100, 'hflex1', 0, -300, 'rlineto',
               'endchar'],
    'flex1': [700, 0, 300, 'rmoveto', 100, 20, 100, 40, 100, 10, 100, -10, 100, -40, 60, 'flex1', 0, -300, 'rlineto',
              'endchar'],
    'masken': [650, 0, 100, 600, 100, 'hstemhm', 100, 50, 400, 50, 'hintmask', bytes([0xF0]), 100, 0, 'rmoveto',
               50, 700, -50, 'hlineto', 'hintmask', bytes([0x30]), 450, 0, 'rmoveto', 50, 700, -50, 'hlineto',
               'endchar'],
    'kurven': [800, 100, 100, 'rmoveto', 100, 200, 100, 100, 'vhcurveto', 100, 50, 50, 100, 30, 'hvcurveto',
               20, 50, 50, 50, 50, 'hhcurveto', 10, 20, 30, 40, 50, 'vvcurveto', 10, 10, 20, 20, 30, 30, 40, 0,
               'rcurveline', 0, -50, 10, -50, -50, -50, -50, -50, 'rlinecurve', 'endchar'],
    # Local subroutine 0 (biased -107) draws a box, global subroutine 0 moves.
    'lokal': [500, -107, 'callgsubr', -107, 'callsubr', 'endchar'],
}
lokale = [cs([100, 0, 300, -100, -300, 'hlineto', 'return'])]
globale = [cs([50, 50, 'rmoveto', 'return'])]

fb = FontBuilder(1000, isTTF=False)
grund(fb, cff_glyphen, {0x41: 'A', 0xB4: 'acute', 0xC1: 'Aacute', 0x61: 'flex', 0x62: 'hflex', 0x63: 'hflex1',
                        0x64: 'flex1', 0x65: 'masken', 0x66: 'kurven', 0x67: 'lokal'},
      {g: (programme[g][0], 0) for g in cff_glyphen})
fb.setupCFF('OstrelUmriss-Regular', {'FullName': 'Ostrel Umriss'},
            {g: cs(p) for g, p in programme.items()}, {})
cff = fb.font['CFF '].cff
top = cff.topDictIndex[0]
privat = top.Private
subrs = SubrsIndex()
for s in lokale:
    subrs.append(s)
privat.Subrs = subrs
gsubrs = GlobalSubrsIndex()
for s in globale:
    gsubrs.append(s)
cff.GlobalSubrs = gsubrs
top.GlobalSubrs = gsubrs
for name in cff_glyphen:
    c = top.CharStrings[name]
    c.private = privat
    c.globalSubrs = gsubrs
fb.setupPost()
fb.save(os.path.join(aus, 'umriss_cff.otf'))


# --- CID-keyed CFF: three font dictionaries with their own local subroutines.
def cid_schrift(name, fdselect_format):
    glyphen = ['.notdef'] + ['cid%05d' % i for i in range(1, 8)]
    # Glyph i calls local subroutine 0 of its own dictionary, which draws a box of width 100·(fd + 1).
    programme = {g: [500, 100 * i, 0, 'rmoveto', -107, 'callsubr', 'endchar'] for i, g in enumerate(glyphen)}
    fb = FontBuilder(1000, isTTF=False)
    grund(fb, glyphen, {0x41 + i: g for i, g in enumerate(glyphen[1:])}, {g: (500, 0) for g in glyphen})
    # Written name-keyed first, then turned CID-keyed (fontBuilder makes no CID fonts).
    fb.setupCFF(name, {'FullName': name}, {g: cs([500, 'endchar']) for g in glyphen}, {})
    fb.setupPost()
    pfad = os.path.join(aus, name + '.otf')
    fb.save(pfad)
    font = TTFont(pfad)
    cff = font['CFF '].cff
    cff.desubroutinize  # noqa: B018 (loads the table)
    top = cff.topDictIndex[0]
    zeichen = [top.CharStrings[g] for g in glyphen]
    for c in zeichen:
        c.decompile()
    top.ROS = ('Adobe', 'Identity', 0)
    top.CIDCount = len(glyphen)
    fds = FDArrayIndex()
    fds.strings = cff.strings
    for fd in range(3):
        d = FontDict()
        d.setCFF2(False)
        d.FontMatrix = [0.001, 0, 0, 0.001, 0, 0]
        d.FontName = '%s-%d' % (name, fd)
        p = PrivateDict(strings=cff.strings)
        s = SubrsIndex()
        s.append(cs([100 * (fd + 1), 200 + 50 * fd, -100 * (fd + 1), 'hlineto', 'return']))
        p.Subrs = s
        d.Private = p
        fds.append(d)
    top.FDArray = fds
    sel = FDSelect()
    sel.format = fdselect_format
    sel.gidArray = [0, 1, 1, 2, 2, 2, 0, 1]
    top.FDSelect = sel
    top.rawDict.pop('Private', None)
    top.__dict__.pop('Private', None)
    for i, (g, c) in enumerate(zip(glyphen, zeichen)):
        c.program = programme[g]
        c.private = fds[sel.gidArray[i]].Private
    font.save(pfad)


cid_schrift('umriss_cid0', 0)
cid_schrift('umriss_cid3', 3)
