#!/usr/bin/env python3
"""Writes code points with their General_Category from python3's unicodedata: up to 48
per category, spread over the code space, as lines "hex category". The name rule's
test compares the element tree's answer with what the category says."""
import sys
import unicodedata

proben = {}
for c in range(0x110000):
    if 0xD800 <= c <= 0xDFFF:
        continue
    k = unicodedata.category(chr(c))
    if k == "Cn":
        continue
    proben.setdefault(k, []).append(c)

with open(sys.argv[1], "w") as aus:
    aus.write("# unicodedata %s\n" % unicodedata.unidata_version)
    for k in sorted(proben):
        liste = proben[k]
        schritt = max(1, len(liste) // 48)
        for c in liste[::schritt][:48]:
            aus.write("%X %s\n" % (c, k))
