"""Glyph builders the fixture scripts share."""
import struct
import zlib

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


def png(breite, hoehe, farbe):
    """A breite × hoehe RGBA PNG of one colour (a colour-bitmap glyph image)."""
    def block(art, daten):
        return struct.pack('>I', len(daten)) + art + daten + struct.pack('>I', zlib.crc32(art + daten) & 0xFFFFFFFF)
    zeilen = b''.join(b'\0' + bytes(farbe) * breite for _ in range(hoehe))
    return (b'\x89PNG\r\n\x1a\n' + block(b'IHDR', struct.pack('>IIBBBBB', breite, hoehe, 8, 6, 0, 0, 0)) +
            block(b'IDAT', zlib.compress(zeilen)) + block(b'IEND', b''))
