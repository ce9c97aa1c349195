#!/usr/bin/python3
"""Makes the variable-font fixtures of the instancing tests, into the folder given as the
first argument, and their static instances by fontTools' instancer as the oracle:

- var_glyf.ttf: glyf, gvar, avar and fvar (wght 100..900, wdth 75..125) with shared and
  private point numbers, intermediate tuples, x/y and point-number composites, phantom
  point deltas; GDEF with an item variation store so the copy must cut it off.
- inter_<wght>.ttf: Inter (fonts-inter-variable) instanced at several weights.
- var_glyf_<wght>_<wdth>.ttf: the fixture instanced.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.TupleVariation import TupleVariation
from fontTools.varLib import instancer
from fontTools.ttLib import TTFont, newTable

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glyphenbau import komposit  # noqa: E402

aus = sys.argv[1]
os.makedirs(aus, exist_ok=True)
INTER = '/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf'


def quadrat(x0, y0, b, h):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y0 + h))
    pen.lineTo((x0 + b, y0 + h))
    pen.lineTo((x0 + b, y0))
    pen.closePath()
    return pen


def glyphe_o():
    pen = quadrat(100, 0, 400, 700)
    pen.moveTo((200, 100))
    pen.qCurveTo((200, 600), (400, 600), (400, 100))
    pen.closePath()
    return pen.glyph()


glyphen = ['.notdef', 'I', 'O', 'IO', 'punkt', 'verschachtelt', 'leer']
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(glyphen)
fb.setupCharacterMap({0x49: 'I', 0x4F: 'O', 0x41: 'IO', 0x42: 'punkt', 0x43: 'verschachtelt', 0x20: 'leer'})
fb.setupGlyf({
    '.notdef': quadrat(50, 0, 400, 700).glyph(),
    'I': quadrat(100, 0, 100, 700).glyph(),
    'O': glyphe_o(),
    'IO': komposit([('I', 0, 0, None, None), ('O', 250, 0, None, None)]),
    # O placed so that its point 0 meets point 2 of I.
    'punkt': komposit([('I', 0, 0, None, None), ('O', 0, 0, None, (2, 0))]),
    'verschachtelt': komposit([('IO', 100, 50, None, None), ('punkt', 800, 0, None, None)]),
    'leer': TTGlyphPen(None).glyph(),
})
fb.setupHorizontalMetrics({'.notdef': (500, 50), 'I': (300, 100), 'O': (600, 100), 'IO': (900, 100),
                           'punkt': (700, 100), 'verschachtelt': (1600, 100), 'leer': (250, 0)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({'familyName': 'Ostrel Variabel', 'styleName': 'Regular'})
fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
fb.setupPost()
fb.setupFvar([('wght', 100, 400, 900, 'Weight'), ('wdth', 75, 100, 125, 'Width')], [])
avar = newTable('avar')
avar.segments = {'wght': {-1.0: -1.0, 0.0: 0.0, 0.4: 0.7, 1.0: 1.0}, 'wdth': {-1.0: -1.0, 0.0: 0.0, 1.0: 1.0}}
fb.font['avar'] = avar
T = TupleVariation
variationen = {
    # Every point listed (no point numbers): phantom point 2 (advance) moves too.
    'I': [T({'wght': (0, 1, 1)}, [(-20, 0), (-20, 0), (40, 0), (40, 0), (0, 0), (40, 0), (0, 0), (0, 0)]),
          T({'wdth': (-1, -1, 0)}, [(10, 0), (10, 0), (-10, 0), (-10, 0), (0, 0), (-20, 0), (0, 0), (0, 0)])],
    # Private points: only some points, the rest by interpolation; an intermediate tuple.
    'O': [T({'wght': (0, 1, 1)}, [(-30, -10), None, None, (30, 10), (-20, 0), None, (20, 0), None, None, None, None, None]),
          T({'wght': (0.2, 0.5, 0.8)}, [None, (5, 25), None, None, None, (3, 7), None, None, None, (11, 0), None, None]),
          T({'wght': (0, 1, 1), 'wdth': (0, 1, 1)}, [(0, 0)] * 8 + [(0, 0), (60, 0), (0, 0), (0, 0)])],
    # Composite offsets vary.
    'IO': [T({'wght': (0, 1, 1)}, [(0, 0), (30, 0), (0, 0), (30, 0), (0, 0), (0, 0)])],
    'verschachtelt': [T({'wdth': (0, 1, 1)}, [(0, 0), (100, 0), (0, 0), (100, 0), (0, 0), (0, 0)])],
}
fb.setupGvar(variationen)
gvar = fb.font['gvar']
# Shared tuples and shared point numbers come from the compiler: optimise off keeps them as given.
fb.save(os.path.join(aus, 'var_glyf.ttf'))

# GDEF 1.3 with a variation store, so the instance must cut the store off.
from fontTools.ttLib.tables import otTables
from fontTools.varLib import builder as vb
font = TTFont(os.path.join(aus, 'var_glyf.ttf'))
gdef = otTables.GDEF()
gdef.Version = 0x00010003
gdef.GlyphClassDef = otTables.GlyphClassDef()
gdef.GlyphClassDef.classDefs = {'I': 1, 'O': 1}
gdef.AttachList = gdef.LigCaretList = gdef.MarkAttachClassDef = gdef.MarkGlyphSetsDef = None
regionen = vb.buildVarRegionList([{'wght': (0, 1, 1)}], ['wght', 'wdth'])
gdef.VarStore = vb.buildVarStore(regionen, [vb.buildVarData([0], [[10]])])
t = newTable('GDEF')
t.table = gdef
font['GDEF'] = t
font.save(os.path.join(aus, 'var_glyf.ttf'))

for wght, wdth in [(100, 100), (250, 75), (550, 110), (900, 125), (400, 100)]:
    font = TTFont(os.path.join(aus, 'var_glyf.ttf'))
    instancer.instantiateVariableFont(font, {'wght': wght, 'wdth': wdth}, inplace=True)
    font.save(os.path.join(aus, 'var_glyf_%d_%d.ttf' % (wght, wdth)))

if os.path.exists(INTER) and not os.environ.get('OHNE_INTER'):
    for wght in (100, 333, 700, 900):
        font = TTFont(INTER)
        instancer.instantiateVariableFont(font, {'wght': wght}, inplace=True)
        font.save(os.path.join(aus, 'inter_%d.ttf' % wght))


# --- CFF2: blends over two regions, a second item variation data chosen by vsindex,
# subroutines that blend, HVAR for the advances.
from fontTools.misc.psCharStrings import T2CharString
from fontTools.ttLib.tables import otTables as ot
from fontTools.varLib import mutator


def cff2_schrift():
    glyphen = ['.notdef', 'A', 'B', 'C', 'D']
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(glyphen)
    fb.setupCharacterMap({0x41: 'A', 0x42: 'B', 0x43: 'C', 0x44: 'D'})
    regionen = [{'wght': (0, 1, 1)}, {'wdth': (0, 1, 1)}, {'wght': (0, 0.5, 1), 'wdth': (0, 1, 1)}]
    programme = {
        '.notdef': [50, 0, 'rmoveto', 400, 700, -400, 'hlineto'],
        # Blends with k = 3 regions of item variation data 0.
        'A': [100, 10, 20, 5, 0, 0, 0, 0, 2, 'blend', 'rmoveto',
              300, 40, 0, 0, 700, 0, 30, 0, 2, 'blend', 'rlineto', -200, -30, 0, 0, 1, 'blend', 'hlineto'],
        # vsindex 1: item variation data 1 with one region (wdth).
        'B': [1, 'vsindex', 100, 0, 'rmoveto', 100, 50, 200, 40, 300, 0, 20, 0, 10, 3, 'blend', 'rrcurveto',
              300, 40, 1, 'blend', 'hlineto'],
        # Subroutine call (global 0) that holds a blend.
        'C': [50, 50, 'rmoveto', -107, 'callgsubr', 0, 300, 'rlineto'],
        # Flex in CFF2.
        'D': [0, 300, 'rmoveto', 100, 50, 100, 50, 100, 0, 100, 0, 100, -50, 100, -50, 50, 'flex', 0, -300, 'rlineto'],
    }
    fb.setupNameTable({'familyName': 'Ostrel CFF2', 'styleName': 'Regular'})
    fb.setupFvar([('wght', 100, 400, 900, 'Weight'), ('wdth', 75, 100, 125, 'Width')], [])
    fb.setupCFF2({g: T2CharString(program=p) for g, p in programme.items()}, regions=regionen)
    cff = fb.font['CFF2'].cff
    top = cff.topDictIndex[0]
    store = top.VarStore.otVarStore
    daten = ot.VarData()
    daten.VarRegionIndex = [1]
    daten.VarRegionCount = 1
    daten.NumShorts = 0
    daten.Item = []
    daten.ItemCount = 0
    store.VarData.append(daten)
    store.VarDataCount = len(store.VarData)
    # A global subroutine that blends its line.
    gsub = T2CharString(program=[200, 50, 0, 0, 0, 0, 1, 'blend', 0, 'rlineto', 'return'])
    cff.GlobalSubrs.append(gsub)
    for name in glyphen:
        c = top.CharStrings[name]
        c.globalSubrs = cff.GlobalSubrs
    fb.setupHorizontalMetrics({g: (600, 50) for g in glyphen})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    avar = newTable('avar')
    avar.segments = {'wght': {-1.0: -1.0, 0.0: 0.0, 0.5: 0.8, 1.0: 1.0}, 'wdth': {-1.0: -1.0, 0.0: 0.0, 1.0: 1.0}}
    fb.font['avar'] = avar
    hvar = ot.HVAR()
    hvar.Version = 0x00010000
    hregionen = vb.buildVarRegionList([{'wght': (0, 1, 1)}, {'wdth': (0, 1, 1)}], ['wght', 'wdth'])
    hvar.VarStore = vb.buildVarStore(hregionen, [vb.buildVarData([0, 1], [[0, 0], [60, 10], [40, -20], [0, 30], [10, 0]])])
    hvar.AdvWidthMap = hvar.LsbMap = hvar.RsbMap = None
    t = newTable('HVAR')
    t.table = hvar
    fb.font['HVAR'] = t
    fb.save(os.path.join(aus, 'var_cff2.otf'))


cff2_schrift()
for wght, wdth in [(100, 100), (650, 110), (900, 125), (400, 100)]:
    font = TTFont(os.path.join(aus, 'var_cff2.otf'))
    mutator.instantiateVariableFont(font, {'wght': wght, 'wdth': wdth}, inplace=True)
    font.save(os.path.join(aus, 'var_cff2_%d_%d.otf' % (wght, wdth)))
