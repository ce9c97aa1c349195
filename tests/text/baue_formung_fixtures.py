#!/usr/bin/python3
"""Makes the font fixtures of the shaping tests with fontTools' feature compiler, into
the folder given as the first argument. Run by the tests' CMake at build time.

formung_gsub.ttf: every GSUB lookup type and format the engine applies, an extension
lookup, and features registered under different scripts and language systems.
formung_gpos.ttf: single adjustment, mark to base, mark to mark, pair adjustment,
chained positioning and an extension lookup, with GDEF glyph classes.
formung_indisch*.ttf: Indic syllables (reph per script, feature order); formung_thai.ttf
and .otf: Thai glyphs with known outline boxes.
"""
import os
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

aus = sys.argv[1]
os.makedirs(aus, exist_ok=True)

# Glyph ids follow this order; the tests name them by these numbers.
GLYPHEN = ['.notdef', 'a', 'b', 'c', 'd', 'e', 'f', 'i', 'x', 'f_i', 'f_f_i', 'acute', 'grave', 'y']
ZEICHEN = {0x61: 'a', 0x62: 'b', 0x63: 'c', 0x64: 'd', 0x65: 'e', 0x66: 'f', 0x69: 'i', 0x78: 'x',
           0x301: 'acute', 0x300: 'grave', 0x79: 'y'}
VORSCHUB = {'a': 600, 'acute': 0, 'grave': 0}


def leer():
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((0, 10))
    pen.lineTo((10, 0))
    pen.closePath()
    return pen.glyph()


def schrift(fea, name):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(GLYPHEN)
    fb.setupCharacterMap(ZEICHEN)
    fb.setupGlyf({g: leer() for g in GLYPHEN})
    fb.setupHorizontalMetrics({g: (VORSCHUB.get(g, 500 + 10 * i), 0) for i, g in enumerate(GLYPHEN)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({'familyName': 'Ostrel Formung', 'styleName': 'Regular'})
    fb.setupOS2()
    fb.setupPost()
    addOpenTypeFeaturesFromString(fb.font, fea)
    fb.font.save(os.path.join(aus, name))
    return fb.font


gsub = schrift('''
languagesystem DFLT dflt;
languagesystem latn dflt;
languagesystem latn TRK;
languagesystem cyrl dflt;

lookup EINZEL1 { sub a by b; sub c by d; } EINZEL1;          # format 1 (one delta)
lookup EINZEL2 { sub a by x; sub b by e; } EINZEL2;          # format 2
lookup MEHRFACH { sub d by a b c; } MEHRFACH;
lookup LOESCHEN { sub y by NULL; } LOESCHEN;
lookup LIG { sub f f i by f_f_i; sub f i by f_i; } LIG;
lookup KETTE3 { sub [a c] [a b]' lookup EINZEL2 [d e]; } KETTE3;
lookup KETTE1 { sub e a' lookup EINZEL1 d; sub e c' lookup EINZEL1 e; } KETTE1;
lookup ERWEITERT useExtension { sub e by x; } ERWEITERT;

feature ccmp { lookup MEHRFACH; lookup LOESCHEN; } ccmp;
feature liga { lookup LIG; } liga;
feature ss01 { lookup EINZEL1; } ss01;
feature ss02 { lookup EINZEL2; } ss02;
feature ss03 { lookup ERWEITERT; } ss03;
feature calt { lookup KETTE3; } calt;
feature ss05 { lookup KETTE1; } ss05;
feature locl { script latn; language TRK exclude_dflt; sub i by x; } locl;
feature ss04 { script cyrl; sub a by c; } ss04;
''', 'formung_gsub.ttf')

from fontTools.ttLib.tables import otTables as ot  # noqa: E402


def erweitere(tabelle, index, typ):
    """Wraps the subtables of a lookup into extension subtables (the compiler of this
    fontTools writes them unwrapped)."""
    l = tabelle.LookupList.Lookup[index]
    neu = []
    for s in l.SubTable:
        e = ot.ExtensionSubst() if typ == 7 else ot.ExtensionPos()
        e.Format, e.ExtensionLookupType, e.ExtSubTable = 1, l.LookupType, s
        neu.append(e)
    l.SubTable, l.LookupType = neu, typ


erweitere(gsub['GSUB'].table, 7, 7)

# The class-based chain (format 2) is not what the compiler picks for a rule this small,
# so it is written as fontTools table objects.


def klassen(abbildung):
    k = ot.ClassDef()
    k.classDefs = abbildung
    return k


def abdeckung(glyphen):
    c = ot.Coverage()
    c.glyphs = glyphen
    return c


st = ot.ChainContextSubst()
st.Format = 2
st.Coverage = abdeckung(['a', 'c'])
st.BacktrackClassDef = klassen({'e': 1})
st.InputClassDef = klassen({'a': 1, 'c': 1})
st.LookAheadClassDef = klassen({'b': 1, 'd': 1})
regel = ot.ChainSubClassRule()
regel.Backtrack, regel.BacktrackGlyphCount = [1], 1
regel.Input, regel.GlyphCount = [], 1
regel.LookAhead, regel.LookAheadGlyphCount = [1], 1
lookups = gsub['GSUB'].table.LookupList.Lookup


def einzel(quelle, ziel):
    """The index of the single-substitution lookup that maps quelle to ziel."""
    return next(i for i, l in enumerate(lookups) if l.LookupType == 1 and l.SubTable[0].mapping.get(quelle) == ziel)


def saetze(*paare):
    aus = []
    for folge, lookup in paare:
        r = ot.SubstLookupRecord()
        r.SequenceIndex, r.LookupListIndex = folge, lookup
        aus.append(r)
    return aus


def haenge_an(st, typ, tag):
    """Appends a lookup of one subtable and a feature `tag` for it in every language system."""
    lookup = ot.Lookup()
    lookup.LookupType, lookup.LookupFlag, lookup.SubTable, lookup.SubTableCount = typ, 0, [st], 1
    lookups.append(lookup)
    gsub['GSUB'].table.LookupList.LookupCount = len(lookups)
    feature = ot.FeatureRecord()
    feature.FeatureTag = tag
    feature.Feature = ot.Feature()
    feature.Feature.FeatureParams = None
    feature.Feature.LookupListIndex = [len(lookups) - 1]
    feature.Feature.LookupCount = 1
    fl = gsub['GSUB'].table.FeatureList
    fl.FeatureRecord.append(feature)
    fl.FeatureCount = len(fl.FeatureRecord)
    for sr in gsub['GSUB'].table.ScriptList.ScriptRecord:
        for ls in [sr.Script.DefaultLangSys] + [r.LangSys for r in sr.Script.LangSysRecord]:
            if ls is not None:
                ls.FeatureIndex.append(fl.FeatureCount - 1)
                ls.FeatureCount = len(ls.FeatureIndex)


regel.SubstLookupRecord, regel.SubstCount = saetze((0, einzel('a', 'x'))), 1
regelsatz = ot.ChainSubClassSet()
regelsatz.ChainSubClassRule, regelsatz.ChainSubClassRuleCount = [regel], 1
st.ChainSubClassSet = [None, regelsatz]
st.ChainSubClassSetCount = 2
haenge_an(st, 6, 'ss06')

# Contextual substitution (type 5), which feaLib never writes (it compiles every context
# as a chain): ss07 format 1 (a c: a -> b, c -> d), ss08 format 2 (class {a c} then class
# {e}: the first -> b / d), ss09 format 3 ([a b] [c] [d e]: the third through the
# extension lookup e -> x).
k1 = ot.ContextSubst()
k1.Format, k1.Coverage = 1, abdeckung(['a'])
r1 = ot.SubRule()
r1.Input, r1.GlyphCount = ['c'], 2
r1.SubstLookupRecord = saetze((0, einzel('a', 'b')), (1, einzel('a', 'b')))
r1.SubstCount = 2
s1 = ot.SubRuleSet()
s1.SubRule, s1.SubRuleCount = [r1], 1
k1.SubRuleSet, k1.SubRuleSetCount = [s1], 1
haenge_an(k1, 5, 'ss07')

k2 = ot.ContextSubst()
k2.Format, k2.Coverage, k2.ClassDef = 2, abdeckung(['a', 'c']), klassen({'a': 1, 'c': 1, 'e': 2})
r2 = ot.SubClassRule()
r2.Class, r2.GlyphCount = [2], 2
r2.SubstLookupRecord, r2.SubstCount = saetze((0, einzel('a', 'b'))), 1
s2 = ot.SubClassSet()
s2.SubClassRule, s2.SubClassRuleCount = [r2], 1
k2.SubClassSet, k2.SubClassSetCount = [None, s2], 2
haenge_an(k2, 5, 'ss08')

k3 = ot.ContextSubst()
k3.Format, k3.GlyphCount = 3, 3
k3.Coverage = [abdeckung(['a', 'b']), abdeckung(['c']), abdeckung(['d', 'e'])]
k3.SubstLookupRecord, k3.SubstCount = saetze((2, 7)), 1
haenge_an(k3, 5, 'ss09')
gsub.save(os.path.join(aus, 'formung_gsub.ttf'))

gpos = schrift('''
languagesystem DFLT dflt;
languagesystem latn dflt;

table GDEF { GlyphClassDef [a b c d e f i x y], , [acute grave], ; } GDEF;

markClass [acute grave] <anchor 50 0> @OBEN;
lookup BASIS { pos base a <anchor 300 700> mark @OBEN; } BASIS;
lookup MARKE { pos mark [acute grave] <anchor 60 900> mark @OBEN; } MARKE;
lookup EINZELPOS { pos x <-20 0 40 0>; } EINZELPOS;
lookup EINZELPOS2 { pos b <5 0 0 0>; pos c <7 0 0 0>; } EINZELPOS2;
lookup PAAR { pos a b -100; } PAAR;
lookup KETTE { pos a x' lookup EINZELPOS; } KETTE;
lookup ERWEITERT useExtension { pos e <0 0 7 0>; } ERWEITERT;

feature kern { lookup PAAR; } kern;
feature mark { lookup BASIS; } mark;
feature mkmk { lookup MARKE; } mkmk;
feature ss01 { lookup EINZELPOS; } ss01;
feature ss02 { lookup EINZELPOS2; } ss02;
feature ss03 { lookup KETTE; } ss03;
feature ss04 { lookup ERWEITERT; } ss04;
''', 'formung_gpos.ttf')
erweitere(gpos['GPOS'].table, 6, 9)
gpos.save(os.path.join(aus, 'formung_gpos.ttf'))

# A chained rule whose nested lookup inserts a glyph the rule matches again: only the
# step limit of the pass ends it.
schleife = schrift('''
lookup VERDOPPLE { sub a by a a; } VERDOPPLE;
lookup KETTE { sub a' lookup VERDOPPLE a; } KETTE;
feature calt { lookup KETTE; } calt;
''', 'formung_schleife.ttf')

# Indic syllables: glyphs named uniXXXX for the code points below, and a reph glyph per
# script. formung_indisch.ttf has rphf for every script (the Brahmic variants other
# than Bengali must still form none), half forms, and lookups whose feature order differs
# from their lookup order; formung_indisch_ohne.ttf has the same glyphs and no features.
from fontTools.pens.t2CharStringPen import T2CharStringPen  # noqa: E402

RA_VIRAMA = {'dev2': (0x0930, 0x094D), 'bng2': (0x09B0, 0x09CD), 'tml2': (0x0BB0, 0x0BCD),
             'mlm2': (0x0D30, 0x0D4D), 'tel2': (0x0C30, 0x0C4D), 'knd2': (0x0CB0, 0x0CCD),
             'khmr': (0x179A, 0x17D2), 'mym2': (0x101B, 0x1039)}
INDISCH = sorted({0x0915, 0x0937, 0x0905, 0x0902, 0x093C, 0x093F, 0x0940, 0x200D, 0x0995, 0x09BE, 0x09BF,
                  0x09C7, 0x09CB, 0x09CC, 0x09D7, 0x0B95, 0x0D15, 0x0C15, 0x0C95, 0x1780, 0x1000} |
                 {c for paar in RA_VIRAMA.values() for c in paar})
# Mapped after the glyphs above, so their ids stay: ya of both scripts for a post-base
# form, vowel sign e, and a space for the hidden joiner.
INDISCH_NEU = [0x092F, 0x09AF, 0x0947, 0x0020]


def uni(c):
    return 'uni%04X' % c


def indisch(fea, name):
    glyphen = ['.notdef'] + [uni(c) for c in INDISCH] + ['reph_' + s for s in RA_VIRAMA] + \
        ['ka_half', 'glyph_x', 'glyph_y', 'ka_ka'] + [uni(c) for c in INDISCH_NEU] + \
        ['ya_post', 'ii_reph', 'reph_anusvara']
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(glyphen)
    fb.setupCharacterMap({c: uni(c) for c in INDISCH + INDISCH_NEU})
    fb.setupGlyf({g: leer() for g in glyphen})
    fb.setupHorizontalMetrics({g: (400 + 2 * i, 0) for i, g in enumerate(glyphen)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({'familyName': 'Ostrel Indisch', 'styleName': 'Regular'})
    fb.setupOS2()
    fb.setupPost()
    if fea:
        addOpenTypeFeaturesFromString(fb.font, fea)
    fb.font.save(os.path.join(aus, name))


reph_lookups = ''.join('lookup R_%s { sub %s %s by reph_%s; } R_%s;\n' % (s, uni(r), uni(v), s, s)
                       for s, (r, v) in RA_VIRAMA.items())
reph_feature = 'feature rphf {\n' + ''.join('  script %s; lookup R_%s;\n' % (s, s) for s in RA_VIRAMA) + '} rphf;\n'
indisch(''.join('languagesystem %s dflt;\n' % s for s in ['DFLT'] + list(RA_VIRAMA)) + '''
lookup CLIG { sub glyph_x by glyph_y; } CLIG;
lookup CCMP { sub uni0937 by glyph_x; } CCMP;
lookup HALF { sub uni0915 uni094D by ka_half; } HALF;
lookup PRES { sub uni0915 uni0915 by ka_ka; } PRES;
lookup PSTF { sub uni094D uni092F by ya_post; sub uni09CD uni09AF by ya_post; } PSTF;
lookup ABVS { sub uni0940 reph_dev2 by ii_reph; sub reph_dev2 uni0902 by reph_anusvara; } ABVS;
''' + reph_lookups + reph_feature + '''
feature pstf { script dev2; lookup PSTF; script bng2; lookup PSTF; } pstf;
feature abvs { script dev2; lookup ABVS; } abvs;
feature clig { script dev2; lookup CLIG; } clig;
feature ccmp { script dev2; lookup CCMP; } ccmp;
feature half { script dev2; lookup HALF; script bng2; lookup HALF; } half;
feature pres { script dev2; lookup PRES; } pres;
''', 'formung_indisch.ttf')
indisch('', 'formung_indisch_ohne.ttf')

# Thai bases and marks with known outline boxes, once with glyf and once with CFF
# outlines: the Thai shaper's placement rules read the boxes from the outlines. U+0E03
# has no outline.
THAI = {0x0E01: (20, -10, 500, 530), 0x0E02: (20, -2000, 500, 530), 0x0E03: None,
        0x0E34: (-300, 560, -40, 700), 0x0E48: (-150, 580, -90, 760), 0x0E38: (-200, -250, -100, -40)}
THAI_VORSCHUB = {0x0E01: 600, 0x0E02: 640, 0x0E03: 620}


def rechteck(pen, box):
    if box is None:
        return
    x0, y0, x1, y1 = box
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def thai(cff, name):
    glyphen = ['.notdef'] + [uni(c) for c in THAI]
    vorschub = {'.notdef': 500, **{uni(c): THAI_VORSCHUB.get(c, 240) for c in THAI}}
    fb = FontBuilder(1000, isTTF=not cff)
    fb.setupGlyphOrder(glyphen)
    fb.setupCharacterMap({c: uni(c) for c in THAI})
    boxen = {'.notdef': (0, 0, 400, 700), **{uni(c): b for c, b in THAI.items()}}
    if cff:
        zeichen = {}
        for g in glyphen:
            pen = T2CharStringPen(vorschub[g], None)
            rechteck(pen, boxen[g])
            zeichen[g] = pen.getCharString()
        fb.setupCFF('OstrelThai', {'FullName': 'Ostrel Thai'}, zeichen, {})
    else:
        def glyphe(g):
            pen = TTGlyphPen(None)
            rechteck(pen, boxen[g])
            return pen.glyph()
        fb.setupGlyf({g: glyphe(g) for g in glyphen})
    fb.setupHorizontalMetrics({g: (vorschub[g], 0) for g in glyphen})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({'familyName': 'Ostrel Thai', 'styleName': 'Regular'})
    fb.setupOS2()
    fb.setupPost()
    fb.font.save(os.path.join(aus, name))


thai(False, 'formung_thai.ttf')
thai(True, 'formung_thai.otf')
