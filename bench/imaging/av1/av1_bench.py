#!/usr/bin/env python3
"""12-megapixel AVIFs for the AV1 benchmark: one plasma picture of 4000 x 3000, encoded
by avifenc (aom, speed 6) as 4:2:0 8-bit and 4:4:4 10-bit, each item's OBUs written
beside it; and aomenc's key frame of a flat grey 8000 x 8000 picture (a few kilobytes that
decode to 64 megapixels, the legal large claim).  av1_bench.py OUT_DIR"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from spur_intern import aus_avif  # noqa: E402

ziel = sys.argv[1]
os.makedirs(ziel, exist_ok=True)
bild = os.path.join(ziel, 'foto_4000x3000.png')
if not os.path.exists(bild):
    subprocess.run(['convert', '-seed', '11', '-size', '4000x3000', 'plasma:fractal', '-blur', '0x1',
                    'PNG48:' + bild], check=True)
for name, optionen in [('foto_420_8', ['-y', '420', '-d', '8']), ('foto_444_10', ['-y', '444', '-d', '10'])]:
    datei = os.path.join(ziel, name + '.avif')
    if not os.path.exists(datei):
        subprocess.run(['avifenc', '-c', 'aom', '-s', '6', '-j', '6', *optionen, bild, datei], check=True,
                       stdout=subprocess.DEVNULL)
    aus_avif(datei, os.path.join(ziel, name + '.obu'))
flach = os.path.join(ziel, 'flach_8000.obu')
if not os.path.exists(flach):
    y4m = os.path.join(ziel, 'flach_8000.y4m')
    with open(y4m, 'wb') as f:
        f.write(b'YUV4MPEG2 W8000 H8000 F1:1 Ip A1:1 C420jpeg\nFRAME\n')
        f.write(bytes([128]) * (8000 * 8000 + 2 * 4000 * 4000))
    subprocess.run(['aomenc', '--limit=1', '--cpu-used=9', '--obu', '-o', flach, y4m], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.remove(y4m)
with open(os.path.join(ziel, 'liste.txt'), 'w') as f:
    f.write('foto_420_8\nfoto_444_10\nflach_8000\n')
