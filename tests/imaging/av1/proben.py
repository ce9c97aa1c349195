#!/usr/bin/env python3
"""AV1 fixtures made by aomenc (all-intra, one frame, OBU output) from ImageMagick
pictures, each with the header oracle of ffmpeg's trace_headers beside it
(<name>.spur). Run by the tests' CMake into the build folder."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from spur_intern import aus_avif, spur  # noqa: E402

ziel = sys.argv[1]
os.makedirs(ziel, exist_ok=True)


def lauf(*befehl):
    subprocess.run(befehl, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def y4m(name, groesse, pixfmt, rauschen=False):
    png = os.path.join(ziel, name + '.png')
    bild = ['convert', '-size', groesse, 'gradient:red-blue']
    if rauschen:
        bild += ['-attenuate', '3', '+noise', 'Gaussian']
    lauf(*bild, png)
    aus = os.path.join(ziel, name + '.y4m')
    lauf('ffmpeg', '-y', '-loglevel', 'error', '-i', png, '-pix_fmt', pixfmt, '-strict', '-1', '-f', 'yuv4mpegpipe', aus)
    return aus


FAELLE = [
    # name, size, pixel format, noise, aomenc options
    ('klein420', '64x48', 'yuv420p', False, []),
    ('rauschen420', '256x192', 'yuv420p', True, ['--denoise-noise-level=20']),
    ('kacheln', '640x256', 'yuv420p', True, ['--tile-columns=2', '--tile-rows=1', '--num-tile-groups=2']),
    ('tiefe10', '96x64', 'yuv420p10le', False, ['--bit-depth=10', '--input-bit-depth=10']),
    ('voll444', '80x40', 'yuv444p', False, ['--profile=1']),
    ('grau', '72x56', 'gray', False, ['--monochrome']),
    ('ungerade', '33x17', 'yuv420p', True, []),
]

for name, groesse, pixfmt, rauschen, optionen in FAELLE:
    quelle = y4m(name, groesse, pixfmt, rauschen)
    obu = os.path.join(ziel, name + '.obu')
    eingabe = ['--input-bit-depth=10'] if 'le' in pixfmt else []
    lauf('aomenc', '--allintra', '--limit=1', '--obu', *optionen, '-o', obu, quelle)
    spur(obu, os.path.join(ziel, name + '.spur'), 'obu')
    os.remove(quelle)
# AVIF files of avifenc, as OBU streams from their av1C and item.
namen = [n for n, *_ in FAELLE]
for name, optionen in (('avif_420', ['-y', '420']), ('avif_444_10', ['-y', '444', '-d', '10']), ('avif_400', ['-y', '400'])):
    png = os.path.join(ziel, name + '.png')
    lauf('convert', '-size', '96x80', 'gradient:red-blue', '-depth', '8', 'PNG24:' + png)
    avif = os.path.join(ziel, name + '.avif')
    lauf('avifenc', *optionen, png, avif)
    aus_avif(avif, os.path.join(ziel, name + '.obu'))
    spur(os.path.join(ziel, name + '.obu'), os.path.join(ziel, name + '.spur'), 'obu')
    namen.append(name)
with open(os.path.join(ziel, 'faelle.txt'), 'w') as f:
    f.write('\n'.join(namen) + '\n')
