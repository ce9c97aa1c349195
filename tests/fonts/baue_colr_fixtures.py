#!/usr/bin/python3
"""Makes the COLR version 1 fixture of the colour tests with fontTools' colorLib, into the
folder given as the first argument: every paint format, variable paints with an item
variation store and a delta-set index map, and the depth and cycle cases.
"""
import os
import sys

from fontTools.colorLib.builder import buildCOLR, buildCPAL
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables import otTables as ot
from fontTools.varLib import builder as vb

aus = sys.argv[1]
os.makedirs(aus, exist_ok=True)
P = ot.PaintFormat

farbglyphen = ['solid', 'linear', 'radial', 'sweep', 'transforms', 'composite', 'ebenen', 'verweis', 'kreis',
               'tief32', 'tief33', 'variabel', 'dreh', 'unter']
glyphen = ['.notdef', 'form'] + farbglyphen


def quadrat():
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((0, 500))
    pen.lineTo((500, 500))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.glyph()


linie = {'Extend': 'repeat', 'ColorStop': [{'StopOffset': 0, 'PaletteIndex': 0, 'Alpha': 1},
                                            {'StopOffset': 1, 'PaletteIndex': 1, 'Alpha': 0.5}]}
varlinie = {'Extend': 'reflect', 'ColorStop': [{'StopOffset': 0, 'PaletteIndex': 0, 'Alpha': 1, 'VarIndexBase': 0},
                                                {'StopOffset': 1, 'PaletteIndex': 9, 'Alpha': 1, 'VarIndexBase': 0}]}


def glyph(paint, name='form'):
    return {'Format': P.PaintGlyph, 'Paint': paint, 'Glyph': name}


def solid(index=0, alpha=1.0):
    return {'Format': P.PaintSolid, 'PaletteIndex': index, 'Alpha': alpha}


def verschachtelt(tiefe):
    paint = solid(1)
    for _ in range(tiefe):
        paint = {'Format': P.PaintTranslate, 'Paint': paint, 'dx': 1, 'dy': 0}
    return glyph(paint)


farben = {
    'solid': glyph(solid(0xFFFF, 0.5)),
    'linear': glyph({'Format': P.PaintLinearGradient, 'ColorLine': linie, 'x0': 0, 'y0': 0, 'x1': 500, 'y1': 0,
                     'x2': 0, 'y2': 500}),
    'radial': glyph({'Format': P.PaintScale, 'scaleX': 1.5, 'scaleY': 1.25, 'Paint': {
        'Format': P.PaintRadialGradient, 'ColorLine': linie, 'x0': 10, 'y0': 20, 'r0': 5, 'x1': 30, 'y1': 40,
        'r1': 100}}),
    'sweep': glyph({'Format': P.PaintSweepGradient, 'ColorLine': linie, 'centerX': 250, 'centerY': 250,
                    'startAngle': 0, 'endAngle': 180}),
    # Every non-variable transform form between the glyph and a PaintTransform.
    'transforms': {'Format': P.PaintTransform, 'Transform': {'xx': 1, 'yx': 0, 'xy': 0, 'yy': 1, 'dx': 7, 'dy': 9},
                   'Paint': {'Format': P.PaintScaleAroundCenter, 'scaleX': 1.5, 'scaleY': 1.5, 'centerX': 10, 'centerY': 10,
                   'Paint': {'Format': P.PaintScaleUniform, 'scale': 0.5,
                   'Paint': {'Format': P.PaintScaleUniformAroundCenter, 'scale': 1, 'centerX': 3, 'centerY': 4,
                   'Paint': {'Format': P.PaintRotateAroundCenter, 'angle': 0, 'centerX': 1, 'centerY': 1,
                   'Paint': {'Format': P.PaintSkew, 'xSkewAngle': 0, 'ySkewAngle': 0,
                   'Paint': {'Format': P.PaintSkewAroundCenter, 'xSkewAngle': 0, 'ySkewAngle': 0, 'centerX': 5,
                             'centerY': 5, 'Paint': glyph(solid(1))}}}}}}},
    'composite': {'Format': P.PaintComposite, 'CompositeMode': 'screen', 'SourcePaint': glyph(solid(1)),
                  'BackdropPaint': glyph(solid(0))},
    'ebenen': {'Format': P.PaintColrLayers, 'Layers': [glyph(solid(0)), glyph(solid(1)), glyph(solid(2))]},
    'verweis': {'Format': P.PaintColrGlyph, 'Glyph': 'solid'},
    'kreis': {'Format': P.PaintColrGlyph, 'Glyph': 'kreis'},
    'tief32': verschachtelt(32),
    'tief33': verschachtelt(33),
    'variabel': {'Format': P.PaintVarTranslate, 'dx': 10, 'dy': 0, 'VarIndexBase': 0, 'Paint': glyph(
        {'Format': P.PaintVarSolid, 'PaletteIndex': 0, 'Alpha': 0.5, 'VarIndexBase': 0})},
    'dreh': {'Format': P.PaintRotate, 'angle': 90, 'Paint': glyph(solid(0))},
    # The same PaintTransform below the glyph moves the gradient instead.
    'unter': glyph({'Format': P.PaintTransform, 'Transform': {'xx': 1, 'yx': 0, 'xy': 0, 'yy': 1, 'dx': 7, 'dy': 9},
                    'Paint': {'Format': P.PaintVarLinearGradient, 'ColorLine': varlinie, 'x0': 0, 'y0': 0, 'x1': 500,
                              'y1': 0, 'x2': 0, 'y2': 500, 'VarIndexBase': 0}}),
}

fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(glyphen)
fb.setupCharacterMap({0x41 + i: g for i, g in enumerate(glyphen[1:])})
fb.setupGlyf({g: quadrat() for g in glyphen})
fb.setupHorizontalMetrics({g: (600, 0) for g in glyphen})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({'familyName': 'Ostrel Farbe', 'styleName': 'Regular'})
fb.setupOS2()
fb.setupPost()
fb.setupFvar([('wght', 100, 400, 900, 'Weight')], [])
# One region (wght peak 1) and one delta per variation index: index 0 adds 8192 (0.5 as
# F2Dot14, 8192 font units as a translation), index 1 adds 100.
regionen = vb.buildVarRegionList([{'wght': (0, 1, 1)}], ['wght'])
store = vb.buildVarStore(regionen, [vb.buildVarData([0], [[8192], [100]])])
colr = buildCOLR(farben, version=1, glyphMap=fb.font.getReverseGlyphMap(), varStore=store)
fb.font['COLR'] = colr
fb.font['CPAL'] = buildCPAL([[(1, 0, 0, 1), (0, 0, 1, 1), (0, 1, 0, 0.5)]])
fb.save(os.path.join(aus, 'colr1.ttf'))
