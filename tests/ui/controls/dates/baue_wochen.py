#!/usr/bin/python3
"""Writes the weekday and the ISO week of every day from 0001-01-01 to 9999-12-31, one
little-endian 16-bit word per day: week * 8 + weekday (Sunday 0), as Python's calendar
computes them."""
import datetime
import struct
import sys

tag = datetime.date(1, 1, 1)
ende = datetime.date(9999, 12, 31)
eins = datetime.timedelta(days=1)
teile = []
while True:
    woche = tag.isocalendar()[1]
    wochentag = (tag.weekday() + 1) % 7
    teile.append(woche * 8 + wochentag)
    if tag == ende:
        break
    tag += eins
with open(sys.argv[1], "wb") as f:
    f.write(struct.pack("<%dH" % len(teile), *teile))
