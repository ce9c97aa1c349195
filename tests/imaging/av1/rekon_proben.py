#!/usr/bin/env python3
"""AV1 streams with CDEF and restoration off, deblocking off or on, made by
aomenc and avifenc into the build folder, each decoded by two reference decoders'
command lines (dav1d, and aomdec where it takes the file) to y4m beside it.

    rekon_proben.py OUT_DIR

Writes <name>.obu, <name>.dav1d.y4m, <name>.aom.y4m and liste.txt (one name a line);
for AVIFs also <name>.gav1.y4m (avifdec -c libgav1), for 8-bit AVIFs <name>.avifdec.png
(avifdec -u nearest) and rgba.txt. Names starting d_ keep deblocking on, c_ deblocking
and CDEF, l_ all three, g_ carry film grain (the references decode them with grain
off), u_ are avifenc's defaults with chroma from luma past the picture's edge. The
references must agree byte for byte, else the generator stops.

orakel.txt names the cases whose RGBA the formula of the conversion, applied here to
dav1d's planes in double precision, gives as <name>.orakel.rgba (8 bits) and, above 8
bits, <name>.orakel.rgba64 (16 bits, little endian).

z_klein.obu and z_gross.obu are one picture at 512 x 512 and 4000 x 3000 with the same
settings, for counting allocations.
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from spur_intern import aus_avif, spur  # noqa: E402

ziel = sys.argv[1]
os.makedirs(ziel, exist_ok=True)
namen = []
rgba = []
AUS = ['--enable-cdef=0', '--enable-restoration=0', '--loopfilter-control=0', '--deltaq-mode=0']


def lauf(*befehl):
    subprocess.run([str(b) for b in befehl], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def foto(w, h, tiefe=8, saat=7, weich=True):
    pfad = os.path.join(ziel, f'foto_{w}x{h}_{tiefe}_{saat}{"w" if weich else ""}.png')
    if not os.path.exists(pfad):
        art = 'PNG24:' if tiefe == 8 else 'PNG48:'
        weichzeichnen = ['-blur', '0x1'] if weich else []
        lauf('convert', '-seed', str(saat), '-size', f'{w}x{h}', 'plasma:fractal', *weichzeichnen, '-depth', tiefe,
             art + pfad)
    return pfad


def y4m(png, pixfmt):
    aus = png[:-4] + '_' + pixfmt + '.y4m'
    if not os.path.exists(aus):
        lauf('ffmpeg', '-y', '-loglevel', 'error', '-i', png, '-pix_fmt', pixfmt, '-strict', '-1',
             '-f', 'yuv4mpegpipe', aus)
    return aus


def bild_daten(y4m_datei):
    return open(y4m_datei, 'rb').read().split(b'FRAME', 1)[1].split(b'\n', 1)[1]


def referenzen(name, avif_datei=None, koernung=False, gav1=True):
    obu = os.path.join(ziel, name + '.obu')
    d = os.path.join(ziel, name + '.dav1d.y4m')
    a = os.path.join(ziel, name + '.aom.y4m')
    lauf('dav1d', '-q', '--demuxer', 'section5', *(['--filmgrain', '0'] if koernung else []), '-i', obu, '-o', d)
    # aomdec does not take every avifenc item as a raw OBU file; then avifdec's aom.
    if subprocess.run(['aomdec', *(['--skip-film-grain'] if koernung else []), '-o', a, obu],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
        if os.path.exists(a):
            os.remove(a)
        if avif_datei and not koernung:
            lauf('avifdec', '-c', 'aom', avif_datei, a)
    andere = [a] if os.path.exists(a) else []
    if avif_datei and not koernung and gav1:
        # avifdec applies grain whenever the stream has it: libgav1 only on grain-free files
        # (and not on 12 bits, which it refuses).
        g = os.path.join(ziel, name + '.gav1.y4m')
        lauf('avifdec', '-c', 'libgav1', avif_datei, g)
        andere.append(g)
    for r in andere:
        if bild_daten(d) != bild_daten(r):
            sys.exit(f'{name}: dav1d und {os.path.basename(r)} sind sich nicht einig')
    namen.append(name)


def aom(name, png, pixfmt, *optionen, entblocken=False, cdef=False, koernung=False):
    quelle = y4m(png, pixfmt)
    obu = os.path.join(ziel, name + '.obu')
    tiefe = ['--input-bit-depth=10', '--bit-depth=10'] if '10' in pixfmt else []
    aus = [a for a in AUS if not (entblocken and a.startswith('--loopfilter')) and not (cdef and 'cdef' in a)]
    aus += ['--enable-cdef=1'] if cdef else []
    lauf('aomenc', '--allintra', '--limit=1', '--obu', *tiefe, *aus, *optionen, '-o', obu, quelle)
    referenzen(name, koernung=koernung)


def avif(name, png, *optionen, entblocken=False, cdef=False):
    datei = os.path.join(ziel, name + '.avif')
    filter = [] if entblocken else ['-a', 'loopfilter-control=0']
    lauf('avifenc', '-s', '8', '-c', 'aom', '-a', f'enable-cdef={int(cdef)}', '-a', 'enable-restoration=0', *filter,
         '-a', 'deltaq-mode=0', *optionen, png, datei)
    aus_avif(datei, os.path.join(ziel, name + '.obu'))
    referenzen(name, avif_datei=datei, gav1='12' not in optionen)
    if '10' not in optionen and '12' not in optionen:
        # The RGBA oracle: avifdec's nearest-sample chroma, which ToRgba must meet within 1.
        lauf('avifdec', '-c', 'dav1d', '-u', 'nearest', '-d', '8', datei, os.path.join(ziel, name + '.avifdec.png'))
        rgba.append(name)


g = foto(131, 97)
aom('r_420', g, 'yuv420p')
aom('r_444', g, 'yuv444p', '--profile=1')
aom('r_422', g, 'yuv422p', '--profile=2')
aom('r_400', g, 'gray', '--monochrome')
avif('r_avif_10', g, '-d', '10')
aom('r_verlustfrei', g, 'yuv420p', '--lossless=1')
aom('r_reduziert', g, 'yuv420p', '--reduced-tx-type-set=1')
aom('r_grob', foto(256, 192, saat=3), 'yuv420p', '--end-usage=q', '--cq-level=50')
aom('r_fein', foto(256, 192, saat=5), 'yuv420p', '--end-usage=q', '--cq-level=5')
aom('r_sb128', foto(300, 260), 'yuv420p', '--sb-size=128')
aom('r_kacheln', foto(300, 260), 'yuv420p', '--tile-columns=1', '--tile-rows=1')
aom('r_17x33', foto(17, 33), 'yuv420p')
avif('r_avif_420', g)
avif('r_avif_444', g, '-y', '444')
# Deblocking on (CDEF and restoration still off).
aom('d_420', g, 'yuv420p', entblocken=True)
aom('d_444', g, 'yuv444p', '--profile=1', entblocken=True)
aom('d_422', g, 'yuv422p', '--profile=2', entblocken=True)
aom('d_400', g, 'gray', '--monochrome', entblocken=True)
aom('d_grob', foto(256, 192, saat=3), 'yuv420p', '--end-usage=q', '--cq-level=50', entblocken=True)
aom('d_scharf', foto(256, 192, saat=3), 'yuv420p', '--end-usage=q', '--cq-level=40', '--sharpness=7',
    entblocken=True)
aom('d_sb128', foto(300, 260), 'yuv420p', '--sb-size=128', '--end-usage=q', '--cq-level=45', entblocken=True)
aom('d_17x33', foto(17, 33), 'yuv420p', '--end-usage=q', '--cq-level=45', entblocken=True)
avif('d_avif_10', g, '-d', '10', '--min', '40', '--max', '50', entblocken=True)
avif('d_avif_444', g, '-y', '444', '--min', '40', '--max', '50', entblocken=True)
# CDEF on as well (restoration still off); the tiled ones filter across tile seams.
aom('c_420', foto(256, 192, saat=3), 'yuv420p', '--end-usage=q', '--cq-level=40', entblocken=True, cdef=True)
aom('c_444', g, 'yuv444p', '--profile=1', '--end-usage=q', '--cq-level=40', entblocken=True, cdef=True)
aom('c_422', g, 'yuv422p', '--profile=2', '--end-usage=q', '--cq-level=40', entblocken=True, cdef=True)
aom('c_400', g, 'gray', '--monochrome', '--end-usage=q', '--cq-level=40', entblocken=True, cdef=True)
aom('c_gut', foto(512, 384), 'yuv420p', '--cpu-used=4', '--sb-size=64', entblocken=True, cdef=True)
aom('c_sb128', foto(300, 260), 'yuv420p', '--sb-size=128', '--end-usage=q', '--cq-level=45', entblocken=True,
    cdef=True)
avif('c_kacheln', foto(300, 260), '--tilerowslog2', '1', '--tilecolslog2', '1', '--min', '35', '--max', '45',
     entblocken=True, cdef=True)
avif('c_avif_10', g, '-d', '10', '--min', '35', '--max', '45', entblocken=True, cdef=True)
# Everything on, loop restoration included (switchable, Wiener and self-guided units).
rau = foto(512, 384, saat=3, weich=False)
for name, bild, pix, extra in [('l_420', rau, 'yuv420p', []),
                               ('l_444', rau, 'yuv444p', ['--profile=1']),
                               ('l_422', rau, 'yuv422p', ['--profile=2']),
                               ('l_400', rau, 'gray', ['--monochrome']),
                               ('l_rau', foto(512, 384, saat=3), 'yuv420p', ['--sb-size=64']),
                               ('l_klein', foto(131, 97, weich=False), 'yuv420p', []),
                               ('l_sb128', rau, 'yuv420p', ['--sb-size=128'])]:
    aus = [a for a in AUS if 'deltaq' in a]
    quelle = y4m(bild, pix)
    lauf('aomenc', '--allintra', '--limit=1', '--obu', *aus, '--enable-cdef=1', '--enable-restoration=1',
         '--end-usage=q', '--cq-level=40', *extra, '-o', os.path.join(ziel, name + '.obu'), quelle)
    referenzen(name)
avif('l_avif_10', rau, '-d', '10', '-a', 'enable-restoration=1', entblocken=True, cdef=True)
# 12 bits (profile 2): the clamps and rounding of the widest samples, every filter on in
# the second.
avif('r_avif_12', foto(131, 97, tiefe=16), '-d', '12')
avif('l_avif_12', foto(512, 384, tiefe=16, saat=3, weich=False), '-d', '12', '-a', 'enable-restoration=1',
     entblocken=True, cdef=True)
avif('l_kacheln', foto(300, 260, weich=False), '--tilerowslog2', '1', '--tilecolslog2', '1', '-a', 'enable-restoration=1',
     entblocken=True, cdef=True)
# avifenc's defaults (speed 6, every filter on) at sizes where a chroma-from-luma block
# starts inside the picture and its last luma transform block ends past the bottom
# (u_unten) or the right edge (u_rechts): the chroma averages luma the picture does not
# show.
for name, groesse, saat in [('u_unten', (256, 248), 11), ('u_rechts', (248, 256), 7)]:
    datei = os.path.join(ziel, name + '.avif')
    lauf('avifenc', '-s', '6', '-c', 'aom', '-y', '420', '-d', '8', foto(*groesse, tiefe=16, saat=saat), datei)
    aus_avif(datei, os.path.join(ziel, name + '.obu'))
    referenzen(name, avif_datei=datei)

# Film grain: the parameters are read, the grain is not synthesised; the references
# decode with grain off.
for name, pix, extra in [('g_420', 'yuv420p', []), ('g_444', 'yuv444p', ['--profile=1']),
                         ('g_10', 'yuv420p10le', [])]:
    aom(name, foto(256, 192, saat=5), pix, '--denoise-noise-level=20', *extra, entblocken=True, cdef=True,
        koernung=True)
avif('a_709', g, '--cicp', '1/13/1', '-y', '420')
avif('a_identitaet', g, '--cicp', '1/13/0', '-y', '444')
avif('a_begrenzt', g, '-r', 'limited', '-y', '422')


def orakel(name):
    """RGBA by the conversion's formula in double precision on dav1d's planes."""
    daten = open(os.path.join(ziel, name + '.dav1d.y4m'), 'rb').read()
    kopf = daten.split(b'\n', 1)[0].decode().split()
    w = int(next(t[1:] for t in kopf if t[0] == 'W'))
    h = int(next(t[1:] for t in kopf if t[0] == 'H'))
    farbe = next((t[1:] for t in kopf if t[0] == 'C'), '420')
    b = 10 if 'p10' in farbe else 12 if 'p12' in farbe else 8
    ssx, ssy = (0, 0) if farbe.startswith('444') else (1, 0) if farbe.startswith('422') else (1, 1)
    mono = farbe.startswith('mono')
    ebenen = []
    pos = 0
    roh = bild_daten(os.path.join(ziel, name + '.dav1d.y4m'))
    for p in range(1 if mono else 3):
        pw = w if p == 0 else (w + ssx) >> ssx
        ph = h if p == 0 else (h + ssy) >> ssy
        n = pw * ph * (2 if b > 8 else 1)
        teil = roh[pos:pos + n]
        pos += n
        werte = list(teil) if b == 8 else [teil[i] | teil[i + 1] << 8 for i in range(0, n, 2)]
        ebenen.append((pw, werte))
    # The sequence header's matrix and range, as the decoder reads them.
    kopfzeilen = open(os.path.join(ziel, name + '.seq.txt')).read().split()
    matrix, voll = int(kopfzeilen[0]), kopfzeilen[1] == '1'
    kr, kb = {1: (0.2126, 0.0722), 7: (0.212, 0.087), 9: (0.2627, 0.0593), 10: (0.2627, 0.0593)}.get(matrix,
                                                                                                    (0.299, 0.114))
    kg = 1 - kr - kb
    for m, endung, breite in [(255, '.orakel.rgba', 1), (65535, '.orakel.rgba64', 2)]:
        if m == 65535 and b == 8:
            continue
        s = m / ((1 << b) - 1)
        mitte = float(1 << (b - 1))
        aus = bytearray()

        def rund(v):
            # Halves away from zero, without the inexact sum |v| + 0.5.
            ganz = math.floor(abs(v))
            if abs(v) - ganz >= 0.5:
                ganz += 1
            r = ganz if v >= 0 else -ganz
            return 0 if not r > 0 else m if r >= m else int(r)
        for y in range(h):
            for x in range(w):
                yraw = ebenen[0][1][y * ebenen[0][0] + x]
                if mono:
                    r = g_ = bl = yraw * s
                elif matrix == 0:
                    r = ebenen[2][1][y * ebenen[2][0] + x] * s
                    g_ = yraw * s
                    bl = ebenen[1][1][y * ebenen[1][0] + x] * s
                else:
                    ci = (y >> ssy) * ebenen[1][0] + (x >> ssx)
                    yy = yraw * s
                    cb = (ebenen[1][1][ci] - mitte) * s
                    cr = (ebenen[2][1][ci] - mitte) * s
                    if not voll:
                        yy = (yy - m * 16.0 / 255) * 255 / 219
                        cb = cb * 1.1383928571428572
                        cr = cr * 1.1383928571428572
                    r = yy + 2 * (1 - kr) * cr
                    bl = yy + 2 * (1 - kb) * cb
                    g_ = yy - (2 * (1 - kr) * kr / kg) * cr - (2 * (1 - kb) * kb / kg) * cb
                for v in (rund(r), rund(g_), rund(bl), m):
                    aus += v.to_bytes(breite, 'little')
        open(os.path.join(ziel, name + endung), 'wb').write(bytes(aus))


def sequenzkopf(name):
    """matrix_coefficients and color_range as ffmpeg's header trace reads them."""
    spur(os.path.join(ziel, name + '.obu'), os.path.join(ziel, name + '.spur.txt'), 'obu')
    felder = {}
    for zeile in open(os.path.join(ziel, name + '.spur.txt')):
        teile = zeile.rstrip('\n').split('\t')
        if len(teile) == 5 and teile[0] == 'Sequence_Header':
            felder[teile[1]] = int(teile[4])
    matrix = felder.get('matrix_coefficients', 2)
    voll = felder.get('color_range', 1 if felder.get('mono_chrome', 0) == 0 and matrix == 0 else 0)
    open(os.path.join(ziel, name + '.seq.txt'), 'w').write(f'{matrix} {voll}\n')


ORAKEL = ['r_420', 'r_444', 'r_422', 'r_400', 'r_avif_10', 'r_avif_420', 'r_avif_444', 'a_709', 'a_identitaet',
          'a_begrenzt', 'g_10', 'r_avif_12']
for n in ORAKEL:
    sequenzkopf(n)
    orakel(n)
with open(os.path.join(ziel, 'orakel.txt'), 'w') as f:
    f.write('\n'.join(ORAKEL) + '\n')

# One picture at two sizes with the same settings (every filter on), for counting the
# allocations of a decode.
for name, groesse in [('z_klein', (512, 512)), ('z_gross', (4000, 3000))]:
    datei = os.path.join(ziel, name + '.avif')
    lauf('avifenc', '-s', '9', '-j', '4', '-c', 'aom', foto(*groesse, saat=13), datei)
    aus_avif(datei, os.path.join(ziel, name + '.obu'))

with open(os.path.join(ziel, 'rgba.txt'), 'w') as f:
    f.write('\n'.join(rgba) + '\n')
with open(os.path.join(ziel, 'liste.txt'), 'w') as f:
    f.write('\n'.join(namen) + '\n')
