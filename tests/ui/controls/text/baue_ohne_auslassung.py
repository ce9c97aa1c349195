#!/usr/bin/python3
"""A Latin face without U+2026: DejaVu Sans cut to Basic Latin and Latin-1 under the
family "Ostrel Ohne Auslassung", so that a cell must take its ellipsis from a fallback."""
import sys
from fontTools import subset
from fontTools.ttLib import TTFont

ziel = sys.argv[1]
quelle = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
font = TTFont(quelle)
optionen = subset.Options()
optionen.layout_features = []
optionen.name_IDs = ["*"]
s = subset.Subsetter(optionen)
s.populate(unicodes=list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)))
s.subset(font)
assert 0x2026 not in font.getBestCmap()
for n in font["name"].names:
    if n.nameID in (1, 16):
        n.string = "Ostrel Ohne Auslassung"
    elif n.nameID in (4,):
        n.string = "Ostrel Ohne Auslassung"
    elif n.nameID == 6:
        n.string = "OstrelOhneAuslassung"
font.save(ziel)
