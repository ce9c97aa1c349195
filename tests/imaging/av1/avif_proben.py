#!/usr/bin/env python3
"""AVIFs with an alpha item, made by avifenc into the build folder, and the alpha plane
the reference decoder makes of that item alone.

    avif_proben.py OUT_DIR

For each case writes <name>.avif, <name>.alpha.obu (the alpha item's configuration and
data OBUs) and <name>.alpha.y4m (dav1d's planes of it); alpha.txt lists the names.
"""
import os
import struct
import subprocess
import sys

ziel = sys.argv[1]
os.makedirs(ziel, exist_ok=True)
URN_ALPHA = b'urn:mpeg:mpegB:cicp:systems:auxiliary:alpha'


def lauf(*befehl):
    subprocess.run([str(b) for b in befehl], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def kaesten(daten, anfang, ende):
    """(type, content start, content end) of the boxes between anfang and ende."""
    pos = anfang
    while pos + 8 <= ende:
        groesse, typ = struct.unpack('>I4s', daten[pos:pos + 8])
        kopf = 8
        if groesse == 1:
            groesse = struct.unpack('>Q', daten[pos + 8:pos + 16])[0]
            kopf = 16
        elif groesse == 0:
            groesse = ende - pos
        yield typ.decode('latin-1'), pos + kopf, pos + groesse
        pos += groesse


def zahl(daten, pos, n):
    return int.from_bytes(daten[pos:pos + n], 'big'), pos + n


def alpha_obus(avif):
    """The alpha item's av1C OBUs and its extents, read from meta's iloc, ipco and ipma."""
    daten = open(avif, 'rb').read()
    meta = next((a, e) for t, a, e in kaesten(daten, 0, len(daten)) if t == 'meta')
    kinder = {t: (a, e) for t, a, e in kaesten(daten, meta[0] + 4, meta[1])}
    iprp = {t: (a, e) for t, a, e in kaesten(daten, *kinder['iprp'])}
    eigenschaften = list(kaesten(daten, *iprp['ipco']))
    a, _ = iprp['ipma']
    version, flags = daten[a], int.from_bytes(daten[a + 1:a + 4], 'big')
    anzahl, pos = zahl(daten, a + 4, 4)
    zuordnung = {}
    for _ in range(anzahl):
        item, pos = zahl(daten, pos, 2 if version < 1 else 4)
        n, pos = zahl(daten, pos, 1)
        liste = []
        for _ in range(n):
            w, pos = zahl(daten, pos, 2 if flags & 1 else 1)
            liste.append(w & (0x7FFF if flags & 1 else 0x7F))
        zuordnung[item] = liste
    alpha = av1c = None
    for item, liste in zuordnung.items():
        typen = {eigenschaften[i - 1][0]: eigenschaften[i - 1] for i in liste if i > 0}
        if 'auxC' in typen and URN_ALPHA in daten[typen['auxC'][1]:typen['auxC'][2]]:
            alpha, av1c = item, typen['av1C']
    a, _ = kinder['iloc']
    version = daten[a]
    groessen = (daten[a + 4] >> 4, daten[a + 4] & 15, daten[a + 5] >> 4, daten[a + 5] & 15)
    anzahl, pos = zahl(daten, a + 6, 2 if version < 2 else 4)
    for _ in range(anzahl):
        item, pos = zahl(daten, pos, 2 if version < 2 else 4)
        if version >= 1:
            pos += 2
        pos += 2
        basis, pos = zahl(daten, pos, groessen[2])
        n, pos = zahl(daten, pos, 2)
        stuecke = []
        for _ in range(n):
            if version >= 1 and groessen[3]:
                pos += groessen[3]
            versatz, pos = zahl(daten, pos, groessen[0])
            laenge, pos = zahl(daten, pos, groessen[1])
            stuecke.append(daten[basis + versatz:basis + versatz + laenge])
        if item == alpha:
            return b'\x12\x00' + daten[av1c[1] + 4:av1c[2]] + b''.join(stuecke)
    sys.exit(f'{avif}: kein Alpha-Element')


def quelle(name, w, h):
    pfad = os.path.join(ziel, name + '.png')
    # Colour from one plasma, alpha from another (grey), so that the two items differ.
    lauf('convert', '-seed', '7', '-size', f'{w}x{h}', 'plasma:fractal', '(', '-seed', '9', '-size', f'{w}x{h}',
         'plasma:fractal', '-colorspace', 'gray', ')', '-alpha', 'off', '-compose', 'CopyOpacity', '-composite',
         '-depth', '8', 'PNG32:' + pfad)
    return pfad


namen = []
klein, gross = quelle('quelle_131x97', 131, 97), quelle('quelle_300x260', 300, 260)
for name, bild, optionen in [('alpha_420', klein, ['-y', '420', '--minalpha', '20', '--maxalpha', '40']),
                             ('alpha_444_10', klein, ['-y', '444', '-d', '10']),
                             ('alpha_verlustfrei', klein, ['-l']),
                             ('alpha_grob', gross, ['--min', '30', '--max', '50', '--minalpha', '30',
                                                    '--maxalpha', '50', '-a', 'enable-cdef=1'])]:
    datei = os.path.join(ziel, name + '.avif')
    lauf('avifenc', '-s', '8', '-c', 'aom', *optionen, bild, datei)
    obu = os.path.join(ziel, name + '.alpha.obu')
    open(obu, 'wb').write(alpha_obus(datei))
    lauf('dav1d', '-q', '--demuxer', 'section5', '-i', obu, '-o', os.path.join(ziel, name + '.alpha.y4m'))
    namen.append(name)
with open(os.path.join(ziel, 'alpha.txt'), 'w') as f:
    f.write('\n'.join(namen) + '\n')
