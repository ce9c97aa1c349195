#!/usr/bin/python3
"""Writes the seeds of fuzz_formung_indisch into fuzz/korpus/formung_indisch/ and Indic
seeds of fuzz_formung_text into fuzz/korpus/formung_text/: syllables of each served script in the Indic fixture font of the shaping tests and in subsets of the
Noto fonts (fonts-noto-core) with their layout tables. Usage: baue_indische_saaten.py
FIXTURE_FOLDER (the build's tests/text/formung_fixtures)."""
import io
import os
import struct
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

hier = os.path.dirname(os.path.abspath(__file__))
aus = os.path.join(hier, 'korpus', 'formung_indisch')
os.makedirs(aus, exist_ok=True)

BLOECKE = [(0x0900, 0x097F), (0x0980, 0x09FF), (0x0B80, 0x0BFF), (0x0C00, 0x0C7F), (0x0C80, 0x0CFF),
           (0x0D00, 0x0D7F), (0x1000, 0x109F), (0x1780, 0x17FF)]
ALPHABET = [c for a, b in BLOECKE for c in range(a, b + 1)] + [0x200C, 0x200D, 0x25CC, 0x0020, 0x00A0]


def saat(name, text, font):
    idx = [ALPHABET.index(ord(c)) for c in text]
    with open(os.path.join(aus, name), 'wb') as f:
        f.write(bytes([len(idx)]) + b''.join(struct.pack('>H', i) for i in idx) + font)


def textsaat(name, text, font):
    cp = b''.join(struct.pack('>I', ord(c))[1:] for c in text)
    with open(os.path.join(hier, 'korpus', 'formung_text', name), 'wb') as f:
        f.write(struct.pack('>H', len(text)) + cp + font)


def teilmenge(datei, text):
    f = TTFont(datei)
    o = subset.Options()
    o.layout_features = ['*']
    o.name_IDs = []
    o.notdef_outline = True
    s = subset.Subsetter(o)
    s.populate(text=text)
    s.subset(f)
    b = io.BytesIO()
    f.save(b)
    return b.getvalue()


NOTO = '/usr/share/fonts/truetype/noto/'
TEXTE = {
    'devanagari': ('NotoSansDevanagari-Regular.ttf', 'र्कि क्ष नमस्ते हिन्दी र्कं क्‍ष र्की र्के क् स्ति'),
    'bengali': ('NotoSansBengali-Regular.ttf', 'র্কি কো ক্য বাংলা কৌ র্কো ক্'),
    'tamil': ('NotoSansTamil-Regular.ttf', 'கொ க்ஷ ஸ்ரீ கௌ'),
}
for name, (datei, text) in TEXTE.items():
    noto = teilmenge(NOTO + datei, text)
    saat('noto_' + name, text, noto)
    textsaat('noto_' + name, text, noto)
with open(os.path.join(sys.argv[1], 'formung_indisch.ttf'), 'rb') as f:
    fixture = f.read()
saat('fixture_gemischt', 'र्कि क्ष কো র্কি ক্য க்ஷ கொ ക്ക ಕೋ ర్క ក្ក မြ क्य र्की र्कं ক্য র্কা क्‍', fixture)
