#!/usr/bin/python3
"""Writes a seed of fuzz_formung_tabellen from a font: the big-endian 16-bit lengths of its
GSUB and GPOS, the two tables, then GDEF.

    baue_tabellen_saat.py FONT SAAT
"""
import struct
import sys

from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])


def roh(tag):
    return font.getTableData(tag) if tag in font else b''


gsub, gpos = roh('GSUB'), roh('GPOS')
if len(gsub) > 0xFFFF or len(gpos) > 0xFFFF:
    sys.exit('GSUB oder GPOS ist fuer die Saat zu gross')
with open(sys.argv[2], 'wb') as aus:
    aus.write(struct.pack('>HH', len(gsub), len(gpos)) + gsub + gpos + roh('GDEF'))
