#!/usr/bin/env python3
"""Intra pictures made by x265 and heif-enc, each with the reference decoding beside it:
ffmpeg's HEVC decoder writes the planes at the coded size (cropping off) as raw samples
(<name>.yuv). Run by the tests' CMake into the build folder; faelle.txt lists
"name width height bitdepth chroma_format_idc", or "name !" for a picture that must be
refused. Beside it libde265's dec265 writes the conformance window (<name>.de265); the
list's last two columns are that window's size."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from spur_intern import aus_heic  # noqa: E402

ziel = sys.argv[1]
os.makedirs(ziel, exist_ok=True)


def lauf(*befehl):
    subprocess.run(befehl, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


BASIS = ['--preset', 'ultrafast', '--max-tu-size', '16', '--no-strong-intra-smoothing', '--min-cu-size', '16',
         '--aq-mode', '0', '--no-cutree']
FORMATE = {'i420': ('yuv420p', 1), 'i400': ('gray', 0), 'i422': ('yuv422p', 2), 'i444': ('yuv444p', 3)}

FAELLE = [
    # name, size, input csp, bit depth, x265 options
    ('basis', '640x480', 'i420', 8, BASIS),
    ('grau', '320x240', 'i400', 8, BASIS),
    ('chroma422', '320x240', 'i422', 8, BASIS),
    ('chroma444', '320x240', 'i444', 8, BASIS),
    ('tiefe10', '320x240', 'i420', 10, BASIS),
    ('ohnewpp', '320x240', 'i420', 8, BASIS + ['--no-wpp']),
    ('tskip', '320x240', 'i420', 8, BASIS + ['--tskip']),
    ('ohnesao', '320x240', 'i420', 8, BASIS + ['--no-sao']),
    ('qg64', '320x240', 'i420', 8, BASIS + ['--qg-size', '64', '--aq-mode', '2']),
    ('chromaqp', '320x240', 'i420', 8, BASIS + ['--cbqpoffs', '3', '--crqpoffs', '-2']),
    ('ohnedeblock', '320x240', 'i420', 8, BASIS + ['--no-deblock', '--no-sao']),
    ('deblock_m2', '320x240', 'i420', 8, BASIS + ['--deblock=-2:-2']),
    ('deblock_3', '320x240', 'i420', 8, BASIS + ['--deblock=3:3']),
    ('ctu16', '320x240', 'i420', 8, BASIS + ['--ctu', '16']),
    ('ctu32', '320x240', 'i420', 8, BASIS + ['--ctu', '32']),
    ('klein16', '16x16', 'i420', 8, BASIS + ['--ctu', '16']),
    ('schnitt', '1000x1002', 'i420', 8, BASIS),
    # beyond those options: x265's own defaults and the tools they bring
    ('standard', '640x480', 'i420', 8, ['--preset', 'medium']),
    ('nxn', '320x240', 'i420', 8, BASIS + ['--min-cu-size', '8']),
    ('tu32', '320x240', 'i420', 8, BASIS + ['--max-tu-size', '32']),
    ('langsam10', '320x240', 'i420', 10, ['--preset', 'slow']),
    ('langsam422', '320x240', 'i422', 8, ['--preset', 'slow']),
    ('standard_schnitt', '1000x1002', 'i420', 8, ['--preset', 'medium']),
    ('einspaltig', '64x256', 'i420', 8, BASIS + ['--ctu', '64']),
    ('zwei_slices', '320x240', 'i420', 8, BASIS + ['--slices', '2']),
]
ABGELEHNT = {'zwei_slices'}

zeilen = []
for name, groesse, csp, tiefe, optionen in FAELLE:
    pixfmt, idc = FORMATE[csp]
    if tiefe == 10:
        pixfmt = {'yuv420p': 'yuv420p10le', 'gray': 'gray10le', 'yuv422p': 'yuv422p10le', 'yuv444p': 'yuv444p10le'}[pixfmt]
    png = os.path.join(ziel, name + '.png')
    lauf('convert', '-size', groesse, 'gradient:orange-navy', '-attenuate', '2', '+noise', 'Gaussian', png)
    roh = os.path.join(ziel, name + '.quelle')
    lauf('ffmpeg', '-y', '-loglevel', 'error', '-i', png, '-pix_fmt', pixfmt, '-f', 'rawvideo', roh)
    aus = os.path.join(ziel, name + '.hevc')
    lauf('x265', '--input', roh, '--input-res', groesse, '--fps', '1', '--input-csp', csp, '--input-depth', str(tiefe),
         '--output-depth', str(tiefe), '--frames', '1', '--log-level', 'error', *optionen, '-o', aus)
    os.remove(roh)
    os.remove(png)
    if name in ABGELEHNT:
        zeilen.append(name + ' !')
        continue
    lauf('ffmpeg', '-y', '-loglevel', 'error', '-apply_cropping', '0', '-i', aus, '-f', 'rawvideo', '-pix_fmt', pixfmt,
         os.path.join(ziel, name + '.yuv'))
    lauf('libde265-dec265', '-q', '-o', os.path.join(ziel, name + '.de265'), aus)
    w, h = (int(v) for v in groesse.split('x'))
    fw, fh = w, h
    cb = 16 if '--min-cu-size' in optionen and optionen[optionen.index('--min-cu-size') + 1] == '16' else 8
    w, h = (w + cb - 1) // cb * cb, (h + cb - 1) // cb * cb
    zeilen.append(f'{name} {w} {h} {tiefe} {idc} {fw} {fh}')

# heif-enc's own defaults, 8 and 10 bits, as Annex B from the item
# (full range: the decoder's own sample format, no range conversion by ffmpeg)
for name, optionen, pixfmt, tiefe in (('heic_standard', ['-b', '8'], 'yuvj420p', 8),
                                      ('heic_10bit', ['-b', '10'], 'yuv420p10le', 10)):
    png = os.path.join(ziel, name + '.png')
    lauf('convert', '-size', '640x480', 'gradient:orange-navy', '-attenuate', '2', '+noise', 'Gaussian', '-depth', str(max(tiefe, 16) if tiefe > 8 else 8), png)
    heic = os.path.join(ziel, name + '.heic')
    lauf('heif-enc', *optionen, '-o', heic, png)
    aus = os.path.join(ziel, name + '.hevc')
    aus_heic(heic, aus)
    os.remove(png)
    lauf('ffmpeg', '-y', '-loglevel', 'error', '-apply_cropping', '0', '-i', aus, '-f', 'rawvideo', '-pix_fmt', pixfmt,
         os.path.join(ziel, name + '.yuv'))
    lauf('libde265-dec265', '-q', '-o', os.path.join(ziel, name + '.de265'), aus)
    zeilen.append(f'{name} 640 480 {tiefe} 1 640 480')

with open(os.path.join(ziel, 'faelle.txt'), 'w') as f:
    f.write('\n'.join(zeilen) + '\n')
