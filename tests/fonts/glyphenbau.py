"""Glyph builders the fixture scripts share."""
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent


def komposit(teile):
    """A composite of (name, x, y, transform or None, (parent point, child point) or None)."""
    g = Glyph()
    g.numberOfContours = -1
    g.components = []
    for name, x, y, transform, punkte in teile:
        c = GlyphComponent()
        c.glyphName = name
        c.flags = 0
        if punkte:
            c.firstPt, c.secondPt = punkte
        else:
            c.x, c.y = x, y
        if transform:
            c.transform = transform
        g.components.append(c)
    return g
