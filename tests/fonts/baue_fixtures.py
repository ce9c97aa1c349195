#!/usr/bin/python3
"""Makes the font fixtures of the font-engine tests with fontTools (and the woff2 tools),
into the folder given as the first argument. Run by the tests' CMake at build time.

Every fixture is a small TrueType font of the glyphs .notdef A B C D E f i x f_f f_f_i
made by fontBuilder, with one feature under test added.
"""
import io
import os
import shutil
import struct
import subprocess
import sys
import zlib

from fontTools.fontBuilder import FontBuilder
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0
from fontTools.ttLib.tables import _s_b_i_x, sbixStrike, sbixGlyph
from fontTools.ttLib.ttCollection import TTCollection

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glyphenbau import png  # noqa: E402

aus = sys.argv[1]
os.makedirs(aus, exist_ok=True)

GLYPHEN = ['.notdef', 'A', 'B', 'C', 'D', 'E', 'f', 'i', 'x', 'f_f', 'f_f_i']
ZEICHEN = {0x41: 'A', 0x42: 'B', 0x43: 'C', 0x44: 'D', 0x45: 'E', 0x66: 'f', 0x69: 'i', 0x78: 'x'}


def rechteck(breite, hoehe, x0=50):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, 0))
    pen.lineTo((x0, hoehe))
    pen.lineTo((x0 + breite, hoehe))
    pen.lineTo((x0 + breite, 0))
    pen.closePath()
    return pen.glyph()


def grundschrift(familie='Ostrel Probe', stil='Regular', zeichen=ZEICHEN):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(GLYPHEN)
    fb.setupCharacterMap(zeichen)
    fb.setupGlyf({g: rechteck(100 + 10 * i, 500 + 5 * i) for i, g in enumerate(GLYPHEN)})
    # Advances 500, 510, 520, …: each glyph tells its id by its width.
    fb.setupHorizontalMetrics({g: (500 + 10 * i, 50) for i, g in enumerate(GLYPHEN)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({'familyName': familie, 'styleName': stil})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    return fb


def speichere(fb_oder_font, name):
    font = fb_oder_font.font if isinstance(fb_oder_font, FontBuilder) else fb_oder_font
    font.save(os.path.join(aus, name))


def untertabelle(format, plattform, kodierung, abbildung, sprache=0):
    t = CmapSubtable.newSubtable(format)
    t.platformID, t.platEncID, t.language = plattform, kodierung, sprache
    t.cmap = dict(abbildung)
    return t


def cmap_schrift(name, tabellen):
    fb = grundschrift()
    fb.font['cmap'].tables = tabellen
    speichere(fb, name)


# --- cmap formats and the choice of subtable -------------------------------------------
A, B, C = 'A', 'B', 'C'
cmap_schrift('cmap_format0.ttf', [untertabelle(0, 1, 0, {0x41: A, 0xE9: B})])
cmap_schrift('cmap_format2.ttf', [untertabelle(2, 3, 2, {0x41: A, 0x8140: B, 0x8145: C})])
cmap_schrift('cmap_format4.ttf', [untertabelle(4, 3, 1, {0x41: A, 0x42: B, 0x1234: C, 0xFFFE: 'D'})])
cmap_schrift('cmap_format6.ttf', [untertabelle(6, 3, 1, {0x41: A, 0x42: B, 0x44: C})])
cmap_schrift('cmap_format12.ttf', [untertabelle(12, 3, 10, {0x41: A, 0x1F600: B, 0x1F601: C, 0x10FFFD: 'D'})])
# (3,1) format 4 beside (3,10) format 12: format 12 wins.
cmap_schrift('cmap_4_und_12.ttf', [untertabelle(4, 3, 1, {0x41: A}), untertabelle(12, 3, 10, {0x41: B, 0x1F600: C})])
# (0,3) beside (3,1): (3,1) wins.
cmap_schrift('cmap_0_3_und_3_1.ttf', [untertabelle(4, 0, 3, {0x41: A}), untertabelle(4, 3, 1, {0x41: B})])
# Two platform-0 records: the first wins.
cmap_schrift('cmap_0_3_und_0_4.ttf', [untertabelle(4, 0, 3, {0x41: A}), untertabelle(12, 0, 4, {0x41: B})])
# A format 14 or 13 record beside a usable (1,0) one: the usable one maps.
t14 = CmapSubtable.newSubtable(14)
t14.platformID, t14.platEncID, t14.language = 0, 5, 0
t14.cmap = {}
t14.uvsDict = {0xFE0F: [(0x41, None)]}
cmap_schrift('cmap_14_und_1_0.ttf', [untertabelle(0, 1, 0, {0x41: C}), t14])
# Variation sequences: named glyphs, default ranges (fontTools packs A to C as one range)
# and a selector with both.
t14 = CmapSubtable.newSubtable(14)
t14.platformID, t14.platEncID, t14.language = 0, 5, 0
t14.cmap = {}
t14.uvsDict = {0xFE00: [(0x41, C)], 0xFE0F: [(0x41, None), (0x42, None), (0x43, None)],
               0xE0100: [(0x44, A), (0x42, None)]}
cmap_schrift('cmap_variationen.ttf', [untertabelle(4, 3, 1, {0x41: A, 0x42: B, 0x43: C, 0x44: 'D'}), t14])
cmap_schrift('cmap_13_und_1_0.ttf', [untertabelle(0, 1, 0, {0x41: C}), untertabelle(13, 3, 10, {0x41: A, 0x42: A})])

# --- name records of every platform ------------------------------------------------------
fb = grundschrift()
name = fb.font['name']
name.names = []
name.setName('Familie Englisch', 1, 3, 1, 0x409)
name.setName('Familie Deutsch', 1, 3, 1, 0x407)
name.setName('Familie Mac', 1, 1, 0, 0)
name.setName('   ', 2, 3, 1, 0x409)        # white space only: passed over
name.setName('Stil Unicode', 2, 0, 3, 0)
name.setName('Stil Mac', 2, 1, 0, 0)
name.setName('Typo\0\0', 16, 3, 1, 0x409)  # trailing NULs go
name.setName('Nur Mac', 4, 1, 0, 2)
name.setName('Nur Unicode', 5, 0, 4, 0)
name.setName('Nur ISO', 6, 2, 1, 0)
speichere(fb, 'namen.ttf')

# --- a collection of two faces ---------------------------------------------------------
for stil in ('Regular', 'Bold'):
    speichere(grundschrift('Ostrel Sammlung', stil), 'sammlung_%s.ttf' % stil)
ttc = TTCollection()
ttc.fonts = [TTFont(os.path.join(aus, 'sammlung_%s.ttf' % stil)) for stil in ('Regular', 'Bold')]
ttc.save(os.path.join(aus, 'sammlung.ttc'))

# --- kerning -----------------------------------------------------------------------------
# Glyph ids: A 1, B 2, C 3, D 4, E 5.
KERN_FEA = '''
@L = [A B];
@R = [C D];
feature kern {
  pos @L @R -30;
  pos A C -50;
  pos A E -70;
} kern;
'''
fb = grundschrift()
addOpenTypeFeaturesFromString(fb.font, KERN_FEA)
kern = newTable('kern')
kern.version = 0
sub = KernTable_format_0()
sub.version, sub.coverage, sub.format = 0, 1, 0
sub.kernTable = {('A', 'C'): -5, ('B', 'E'): -9, ('D', 'E'): -11}
kern.kernTables = [sub]
fb.font['kern'] = kern
speichere(fb, 'kern_gpos_und_kern.ttf')

def als_erweiterung(font, tag):
    # Wraps every lookup of the table in extension lookups (type 9 in GPOS, 7 in GSUB).
    from fontTools.ttLib.tables import otTables
    typ, klasse = (9, otTables.ExtensionPos) if tag == 'GPOS' else (7, otTables.ExtensionSubst)
    for lookup in font[tag].table.LookupList.Lookup:
        huellen = []
        for sub in lookup.SubTable:
            h = klasse()
            h.Format = 1
            h.ExtensionLookupType = lookup.LookupType
            h.ExtSubTable = sub
            huellen.append(h)
        lookup.SubTable = huellen
        lookup.LookupType = typ


fb = grundschrift()
addOpenTypeFeaturesFromString(fb.font, 'feature kern { pos A C -50; } kern;')
als_erweiterung(fb.font, 'GPOS')
speichere(fb, 'kern_erweiterung.ttf')

# Two class-pair subtables: the first with a non-zero value wins, a zero lets the second apply.
fb = grundschrift()
addOpenTypeFeaturesFromString(fb.font, '''
lookup K1 { pos [A] [C] -10; pos [A] [D] 0; } K1;
lookup K2 { pos [A] [C D] -20; } K2;
feature kern { lookup K1; lookup K2; } kern;
''')
speichere(fb, 'kern_zwei_klassen.ttf')

# A class-pair lookup before a pair lookup that names the same pair: the pair wins.
fb = grundschrift()
addOpenTypeFeaturesFromString(fb.font, '''
lookup K1 { pos [A B] [C D] -30; } K1;
lookup K2 { pos A C -50; } K2;
feature kern { lookup K1; lookup K2; } kern;
''')
speichere(fb, 'kern_klasse_zuerst.ttf')
speichere(grundschrift(), 'ohne_kerning.ttf')

# --- ligatures ---------------------------------------------------------------------------
fb = grundschrift()
addOpenTypeFeaturesFromString(fb.font, '''
feature liga { sub f f i by f_f_i; sub f f by f_f; } liga;
feature dlig { sub x x by E; } dlig;
''')
speichere(fb, 'ligaturen.ttf')
fb = grundschrift()
addOpenTypeFeaturesFromString(fb.font, 'feature liga { sub f f by f_f; sub f_f i by f_f_i; } liga;')
als_erweiterung(fb.font, 'GSUB')
speichere(fb, 'ligaturen_erweiterung.ttf')

# --- variation axes ----------------------------------------------------------------------
fb = grundschrift()
fb.setupFvar([('wght', 100, 400, 900, 'Weight'), ('wdth', 75, 100, 125.5, 'Width')], [])
speichere(fb, 'fvar.ttf')

# --- COLR version 0 with CPAL ------------------------------------------------------------
fb = grundschrift()
fb.setupCOLR({'A': [('B', 0), ('C', 1), ('D', 0xFFFF)], 'E': []})
fb.setupCPAL([[(1.0, 128 / 255, 16 / 255, 64 / 255), (0, 0, 1, 1)], [(0, 1, 0, 1), (1, 1, 1, 1)]])
speichere(fb, 'colr.ttf')


# --- colour bitmaps ----------------------------------------------------------------------


def cbdt_xml(strikes):
    """strikes: list of (ppemX, ppemY, first, last, {glyph: png bytes})."""
    cblc, cbdt = ['<CBLC><header version="3.0"/>'], ['<CBDT><header version="3.0"/>']
    for i, (px, py, erst, letzt, bilder) in enumerate(strikes):
        metrik = ''.join('<%s value="0"/>' % f for f in (
            'widthMax', 'caretSlopeNumerator', 'caretSlopeDenominator', 'caretOffset', 'minOriginSB',
            'minAdvanceSB', 'maxBeforeBL', 'minAfterBL', 'pad1', 'pad2'))
        linien = ''.join('<sbitLineMetrics direction="%s"><ascender value="%d"/><descender value="%d"/>%s'
                         '</sbitLineMetrics>' % (r, py, -py // 4, metrik) for r in ('hori', 'vert'))
        cblc.append('<strike index="%d"><bitmapSizeTable>%s<colorRef value="0"/><startGlyphIndex value="%d"/>'
                    '<endGlyphIndex value="%d"/><ppemX value="%d"/><ppemY value="%d"/><bitDepth value="32"/>'
                    '<flags value="1"/></bitmapSizeTable>' % (i, linien, erst, letzt, px, py))
        cblc.append('<eblc_index_sub_table_1 imageFormat="17" firstGlyphIndex="%d" lastGlyphIndex="%d">' % (erst, letzt))
        cbdt.append('<strikedata index="%d">' % i)
        for gid in range(erst, letzt + 1):
            name = GLYPHEN[gid]
            cblc.append('<glyphLoc id="%d" name="%s"/>' % (gid, name))
            daten = bilder[name]
            cbdt.append('<cbdt_bitmap_format_17 name="%s"><SmallGlyphMetrics><height value="%d"/><width value="%d"/>'
                        '<BearingX value="2"/><BearingY value="%d"/><Advance value="%d"/></SmallGlyphMetrics>'
                        '<rawimagedata>%s</rawimagedata></cbdt_bitmap_format_17>'
                        % (name, py, px, py - 3, px + 4, daten.hex()))
        cblc.append('</eblc_index_sub_table_1></strike>')
        cbdt.append('</strikedata>')
    cblc.append('</CBLC>')
    cbdt.append('</CBDT>')
    return '<ttFont>' + ''.join(cblc) + ''.join(cbdt) + '</ttFont>'


def mit_xml(fb, xml):
    pfad = os.path.join(aus, 'zwischen.ttx')
    with open(pfad, 'w') as f:
        f.write(xml)
    fb.font.importXML(pfad)
    os.remove(pfad)


rot, blau = png(20, 20, (255, 0, 0, 255)), png(109, 109, (0, 0, 255, 255))
fb = grundschrift()
mit_xml(fb, cbdt_xml([(20, 20, 1, 1, {'A': rot}), (109, 109, 1, 2, {'A': blau, 'B': blau})]))
speichere(fb, 'cbdt.ttf')
fb = grundschrift()
mit_xml(fb, cbdt_xml([(15, 16, 1, 1, {'A': rot})]))
speichere(fb, 'cbdt_15_16.ttf')


def sbix_tabelle(strikes):
    sbix = newTable('sbix')
    for ppem, glyphen in strikes:
        strike = sbixStrike.Strike(ppem=ppem, resolution=72)
        for name, (art, daten) in glyphen.items():
            strike.glyphs[name] = sbixGlyph.Glyph(glyphName=name, graphicType=art, imageData=daten,
                                                  originOffsetX=3, originOffsetY=-4)
        sbix.strikes[ppem] = strike
    return sbix


gid = {g: i for i, g in enumerate(GLYPHEN)}
fb = grundschrift()
fb.font['sbix'] = sbix_tabelle([(32, {
    'A': ('png ', png(32, 30, (0, 255, 0, 255))),
    'B': ('dupe', struct.pack('>H', gid['A'])),
    'C': ('dupe', struct.pack('>H', gid['D'])),
    'D': ('dupe', struct.pack('>H', gid['C'])),
    'E': ('png ', b'kein PNG, nur Text mit genug Bytes'),
}), (64, {'A': ('png ', png(64, 64, (0, 0, 0, 255)))})])
speichere(fb, 'sbix.ttf')
fb = grundschrift()
mit_xml(fb, cbdt_xml([(20, 20, 1, 1, {'A': rot})]))
fb.font['sbix'] = sbix_tabelle([(40, {'B': ('png ', png(40, 40, (9, 9, 9, 255)))})])
speichere(fb, 'cbdt_und_sbix.ttf')

# --- WOFF and WOFF2 ----------------------------------------------------------------------
# The head table's modified time stays as saved: recomputing it would make the WOFF
# differ from probe.ttf whenever the two saves fall into different seconds.
font = TTFont(os.path.join(aus, 'kern_gpos_und_kern.ttf'), recalcTimestamp=False)
font.flavor = 'woff'
font.save(os.path.join(aus, 'probe.woff'))
# The same file with metadata and private blocks appended (fontTools 4.38 fails to pad
# them itself), the header pointing at them.
with open(os.path.join(aus, 'probe.woff'), 'rb') as f:
    woff = bytearray(f.read())
woff += b'\0' * (-len(woff) % 4)
meta_roh = b'<?xml version="1.0"?><metadata version="1.0"/>'
meta = zlib.compress(meta_roh)
meta_offset = len(woff)
woff += meta + b'\0' * (-len(meta) % 4)
priv_offset = len(woff)
woff += b'privat'
struct.pack_into('>I', woff, 8, len(woff))
struct.pack_into('>IIIII', woff, 24, meta_offset, len(meta), len(meta_roh), priv_offset, 6)
with open(os.path.join(aus, 'probe_meta.woff'), 'wb') as f:
    f.write(woff)
shutil.copy(os.path.join(aus, 'kern_gpos_und_kern.ttf'), os.path.join(aus, 'probe.ttf'))

dejavu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'


def woff2(quelle, ziel, *optionen):
    subprocess.run([sys.executable, '-m', 'fontTools.ttLib.woff2', 'compress', *optionen, '-o', ziel, quelle],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


for basis, quelle in (('probe', os.path.join(aus, 'probe.ttf')), ('dejavu', dejavu)):
    woff2(quelle, os.path.join(aus, basis + '_ft.woff2'))
    woff2(quelle, os.path.join(aus, basis + '_hmtx.woff2'), '--hmtx-transform')
    woff2(quelle, os.path.join(aus, basis + '_ohne_glyf.woff2'), '--no-glyf-transform')
    # woff2_compress writes beside its input.
    kopie = os.path.join(aus, basis + '_w2.ttf')
    shutil.copy(quelle, kopie)
    subprocess.run(['woff2_compress', kopie], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.remove(kopie)
# woff2_decompress's output of each, the reference of the unpack test.
for datei in sorted(os.listdir(aus)):
    if datei.endswith('.woff2'):
        subprocess.run(['woff2_decompress', os.path.join(aus, datei)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

# --- a Brotli bomb: a WOFF2 file whose stream inflates past the 128 MiB limit -------------
import brotli  # noqa: E402  (python3-brotli)

strom = brotli.compress(b'\0' * (129 * 1024 * 1024), quality=1)
verzeichnis = bytes([5]) + bytes([0x64])  # "name", origLength 100 (UIntBase128)
kopf = bytearray(48)
kopf[0:4] = b'wOF2'
struct.pack_into('>IIHH', kopf, 4, 0x00010000, 48 + len(verzeichnis) + len(strom), 1, 0)
struct.pack_into('>II', kopf, 16, 112, len(strom))
with open(os.path.join(aus, 'brotli_bombe.woff2'), 'wb') as f:
    f.write(bytes(kopf) + verzeichnis + strom)
