#!/usr/bin/env python3
"""HEVC fixtures made by x265 (Annex B) from ImageMagick pictures, each with the header
oracle of ffmpeg's trace_headers beside it (<name>.spur). Run by the tests' CMake into
the build folder."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from spur_intern import aus_heic, spur  # noqa: E402

ziel = sys.argv[1]
os.makedirs(ziel, exist_ok=True)


def lauf(*befehl):
    subprocess.run(befehl, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


FAELLE = [
    # name, size, pixel format, x265 options
    ('wpp420', '256x192', 'yuv420p', ['--frames', '1']),
    ('ohnewpp', '200x120', 'yuv420p', ['--frames', '1', '--no-wpp', '--no-sao']),
    ('ctu16', '104x72', 'yuv420p', ['--frames', '1', '--ctu', '16', '--min-cu-size', '8', '--no-wpp']),
    ('tiefe10', '128x96', 'yuv420p10le', ['--frames', '1', '--output-depth', '10', '--profile', 'main10']),
    ('voll444', '96x64', 'yuv444p', ['--frames', '1', '--profile', 'main444-8']),
    ('grau', '80x64', 'gray', ['--frames', '1', '--input-csp', 'i400', '--profile', 'main444-8']),
    ('skalierung', '64x64', 'yuv420p', ['--frames', '1', '--scaling-list', 'default']),
    ('cra', '72x64', 'yuv420p', ['--frames', '5', '--keyint', '2', '--open-gop', '--bframes', '0', '--no-wpp']),
    ('schneiden', '1000x1002', 'yuv420p', ['--frames', '1', '--no-wpp']),
]

for name, groesse, pixfmt, optionen in FAELLE:
    png = os.path.join(ziel, name + '.png')
    lauf('convert', '-size', groesse, 'gradient:orange-navy', '-attenuate', '2', '+noise', 'Gaussian', png)
    y4m = os.path.join(ziel, name + '.y4m')
    bilder = optionen[optionen.index('--frames') + 1]
    lauf('ffmpeg', '-y', '-loglevel', 'error', '-loop', '1', '-i', png, '-frames:v', bilder, '-pix_fmt', pixfmt, '-strict', '-1', '-f', 'yuv4mpegpipe', y4m)
    aus = os.path.join(ziel, name + '.hevc')
    lauf('x265', '--input', y4m, '--preset', 'ultrafast', '--log-level', 'error', *optionen, '-o', aus)
    spur(aus, os.path.join(ziel, name + '.spur'), 'hevc')
    os.remove(y4m)
    os.remove(png)
# HEIC files of heif-enc, as Annex B from their hvcC and item.
namen = [n for n, *_ in FAELLE]
for name, optionen in (('heic_standard', []), ('heic_10bit', ['-b', '10'])):
    png = os.path.join(ziel, name + '.png')
    lauf('convert', '-size', '160x128', '-depth', '16', 'gradient:orange-navy', 'PNG48:' + png)
    heic = os.path.join(ziel, name + '.heic')
    lauf('heif-enc', *optionen, '-o', heic, png)
    aus_heic(heic, os.path.join(ziel, name + '.hevc'))
    spur(os.path.join(ziel, name + '.hevc'), os.path.join(ziel, name + '.spur'), 'hevc')
    os.remove(png)
    namen.append(name)
with open(os.path.join(ziel, 'faelle.txt'), 'w') as f:
    f.write('\n'.join(namen) + '\n')
