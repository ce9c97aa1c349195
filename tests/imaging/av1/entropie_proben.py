#!/usr/bin/env python3
"""AV1 streams for the entropy decoding tests, made by the real encoders into the
build folder: avifenc (aom, rav1e, svt) and aomenc from a photo-like picture of
ImageMagick (a seeded plasma), and a flat picture for the screen content refusal.

    entropie_proben.py OUT_DIR

Writes <name>.obu per case and liste.txt, one line per case:
    gut <name>               decodes; every tile must end as the encoder left it
    nein <name> <message>    refused with exactly this reason
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from spur_intern import aus_avif, kasten  # noqa: E402

ziel = sys.argv[1]
os.makedirs(ziel, exist_ok=True)
zeilen = []


def lauf(*befehl):
    subprocess.run([str(b) for b in befehl], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def foto(w, h, tiefe=8, alpha=False, saat=7, weich=True):
    pfad = os.path.join(ziel, f'foto_{w}x{h}_{tiefe}{"a" if alpha else ""}_{saat}{"w" if weich else ""}.png')
    if not os.path.exists(pfad):
        befehl = ['convert', '-seed', str(saat), '-size', f'{w}x{h}', 'plasma:fractal']
        if weich:
            befehl += ['-blur', '0x1']
        if alpha:
            befehl += ['(', '+clone', '-channel', 'A', '-fx', 'i/w', ')', '-compose', 'copy-opacity', '-composite']
        art = ('PNG32:' if alpha else 'PNG24:') if tiefe == 8 else 'PNG48:'
        lauf(*befehl, '-depth', tiefe, art + pfad)
    return pfad


def flach(w, h):
    pfad = os.path.join(ziel, f'flach_{w}x{h}.png')
    lauf('convert', '-size', f'{w}x{h}', 'xc:white', '-fill', 'red', '-draw', 'rectangle 8,8 40,40', 'PNG24:' + pfad)
    return pfad


def y4m(png, pixfmt):
    aus = png[:-4] + '_' + pixfmt + '.y4m'
    if not os.path.exists(aus):
        lauf('ffmpeg', '-y', '-loglevel', 'error', '-i', png, '-pix_fmt', pixfmt, '-strict', '-1',
             '-f', 'yuv4mpegpipe', aus)
    return aus


def avif(name, png, *optionen, erwartet=None):
    datei = os.path.join(ziel, name + '.avif')
    lauf('avifenc', '-s', '8', *optionen, png, datei)
    aus_avif(datei, os.path.join(ziel, name + '.obu'))
    zeilen.append(f'gut {name}' if erwartet is None else f'nein {name} {erwartet}')


def avif_alpha(name, png, *optionen):
    """The alpha item on its own: its av1C and its extent, found through iloc."""
    datei = os.path.join(ziel, name + '.avif')
    lauf('avifenc', '-s', '8', *optionen, png, datei)
    daten = open(datei, 'rb').read()
    meta = kasten(daten, 'meta')[4:]
    iloc = kasten(meta, 'iloc')
    version = iloc[0]
    groessen = iloc[4]
    off_g, len_g, basis_g = groessen >> 4, groessen & 15, iloc[5] >> 4
    idx_g = iloc[5] & 15 if version in (1, 2) else 0
    pos = 6
    anzahl = int.from_bytes(iloc[pos:pos + (2 if version < 2 else 4)], 'big')
    pos += 2 if version < 2 else 4
    lage = {}
    for _ in range(anzahl):
        n = 2 if version < 2 else 4
        item = int.from_bytes(iloc[pos:pos + n], 'big')
        pos += n
        if version in (1, 2):
            pos += 2
        pos += 2
        basis = int.from_bytes(iloc[pos:pos + basis_g], 'big')
        pos += basis_g
        teile = int.from_bytes(iloc[pos:pos + 2], 'big')
        pos += 2
        stuecke = []
        for _ in range(teile):
            pos += idx_g
            o = int.from_bytes(iloc[pos:pos + off_g], 'big')
            pos += off_g
            ln = int.from_bytes(iloc[pos:pos + len_g], 'big')
            pos += len_g
            stuecke.append((basis + o, ln))
        lage[item] = stuecke
    # The alpha item is the one an auxC box names; avifenc gives it the second id and
    # its own av1C as the second av1C in ipco.
    ipco = kasten(kasten(meta, 'iprp'), 'ipco')
    av1c = []
    pos = 0
    while pos + 8 <= len(ipco):
        n = int.from_bytes(ipco[pos:pos + 4], 'big')
        if ipco[pos + 4:pos + 8] == b'av1C':
            av1c.append(ipco[pos + 8:pos + n])
        pos += max(n, 8)
    inhalt = b''.join(daten[o:o + ln] for o, ln in lage[2])
    with open(os.path.join(ziel, name + '.obu'), 'wb') as f:
        f.write(b'\x12\x00' + av1c[-1][4:] + inhalt)
    zeilen.append(f'gut {name}')


def aom(name, png, pixfmt, *optionen, erwartet=None, modus='--allintra'):
    quelle = y4m(png, pixfmt)
    obu = os.path.join(ziel, name + '.obu')
    tiefe = ['--input-bit-depth=10', '--bit-depth=10'] if '10' in pixfmt else []
    lauf('aomenc', modus, '--limit=1', '--obu', *tiefe, *optionen, '-o', obu, quelle)
    zeilen.append(f'gut {name}' if erwartet is None else f'nein {name} {erwartet}')


f = foto(131, 97)
for y in ('400', '420', '422', '444'):
    avif(f'avif_{y}', f, '-c', 'aom', '-y', y)
avif('avif_420_10', f, '-c', 'aom', '-d', '10')
avif('avif_444_12', foto(131, 97, 16), '-c', 'aom', '-d', '12', '-y', '444')
avif('avif_verlustfrei', f, '-c', 'aom', '-l')
avif('avif_kacheln', foto(300, 260), '-c', 'aom', '--tilerowslog2', '1', '--tilecolslog2', '1')
avif('avif_sb128', foto(300, 260), '-c', 'aom', '-a', 'sb-size=128')
avif('avif_cdef_lr', foto(200, 150), '-c', 'aom', '-a', 'enable-cdef=1', '-a', 'enable-restoration=1')
avif('avif_rauschen', foto(131, 97), '-c', 'aom', '-a', 'denoise-noise-level=20')
avif_alpha('avif_alpha', foto(131, 97, alpha=True), '-c', 'aom')
g = foto(160, 120)
aom('aom_tilegroups', foto(640, 256), 'yuv420p', '--tile-columns=2', '--tile-rows=1', '--num-tile-groups=2')
aom('aom_reduziert', g, 'yuv420p', '--reduced-tx-type-set=1')
aom('aom_ohne_filterintra', g, 'yuv420p', '--enable-filter-intra=0')
aom('aom_ohne_cfl', g, 'yuv420p', '--enable-cfl-intra=0')
aom('aom_verlustfrei', g, 'yuv420p', '--lossless=1')
aom('aom_ohne_anpassung', g, 'yuv420p', '--cdf-update-mode=0')
aom('aom_444', g, 'yuv444p', '--profile=1')
aom('aom_10bit', g, 'yuv420p10le')
aom('aom_umschaltbar', foto(512, 384, saat=3, weich=False), 'yuv420p', '--sb-size=64', '--enable-cdef=1')
# The all-intra mode leaves cdef_bits at 0; the good-quality mode signals CDEF indices.
aom('aom_cdef', foto(512, 384), 'yuv420p', '--cpu-used=4', '--enable-cdef=1', '--sb-size=64', modus='--good')
aom('aom_1x1', foto(1, 1), 'yuv420p')
aom('aom_17x33', foto(17, 33), 'yuv420p')
aom('aom_4001x3', foto(4001, 3), 'yuv420p')
# Refusals of real files.
avif('rav1e', f, '-c', 'rav1e', erwartet='AV1: Segmentierung wird nicht ausgewertet.')
avif('svt', foto(128, 96), '-c', 'svt', '-y', '420', erwartet=(
    'AV1: Nur der Einzelbild-Rahmenkopf (reduced_still_picture_header) ist umgesetzt; ein Bewegtbild braucht '
    'die Bezugsbild-Verwaltung, die hier fehlt.'))
aom('aom_qm', g, 'yuv420p', '--enable-qm=1', erwartet=(
    'AV1: der Rahmen benutzt Quantisierungsmatrizen (using_qmatrix) — die normative Tabelle Quantizer_Matrix ist '
    'hier nicht hinterlegt; ohne sie waere jeder Koeffizient falsch zurueckgerechnet.'))
aom('aom_superres', g, 'yuv420p', '--superres-mode=1', '--superres-kf-denominator=12',
    erwartet='AV1: Ueberabtastung (use_superres) wird nicht ausgewertet.')
aom('aom_flach', flach(64, 64), 'yuv420p',
    erwartet='AV1: die Bildschirminhalt-Werkzeuge (Palette) werden nicht ausgewertet.')
with open(os.path.join(ziel, 'liste.txt'), 'w', encoding='utf-8') as d:
    d.write('\n'.join(zeilen) + '\n')
