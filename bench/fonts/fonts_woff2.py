#!/usr/bin/python3
"""Makes the WOFF2 inputs of the font benchmarks into the given folder: DejaVu Sans by the
woff2 library's own encoder (woff2_compress), and face 0 of the CJK collection by fontTools.
"""
import os
import shutil
import subprocess
import sys

from fontTools.ttLib import TTFont

aus = sys.argv[1]
os.makedirs(aus, exist_ok=True)
kopie = os.path.join(aus, 'DejaVuSans.ttf')
shutil.copy('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', kopie)
subprocess.run(['woff2_compress', kopie], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.remove(kopie)
face = TTFont('/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc', fontNumber=0)
face.flavor = 'woff2'
face.save(os.path.join(aus, 'NotoSansCJK-0.woff2'))
