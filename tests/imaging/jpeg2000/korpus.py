#!/usr/bin/env python3
"""Writes the JPEG 2000 test corpus into a build folder: files made by opj_compress and
grk_compress from generated raw planes, each with the reference decoder's planes beside
it, and the ICNS icons made by png2icns with icns2png's pixels.

    korpus.py <folder>

Tile-part files: the encoders' own split (by resolution, component or layer) is checked
to give every tile as many tile-parts as asked, and a copy with the tile-parts stored
last to first (tiles and parts within a tile) must decode as the original.

liste.txt has one line per case, tab-separated:
  ok    <name> <width> <height> <components> <depth> <s|u> <tolerance> <encoder> <references>
        (what was asked of the encoder; <stem>.opj_<k>.pgx and <stem>.grk_<k>.pgx hold
        the planes of opj_decompress and grk_decompress, those named are compared)
  nein  <name> <kind> <message>
  icns  <name> <size>
"""
import os
import random
import struct
import subprocess
import sys
import zlib

ordner = sys.argv[1]
os.makedirs(ordner, exist_ok=True)
zeilen = []


def ebene(w, h, tiefe, signiert, saat, art):
    """A plane a camera or a drawing might give: smooth ramps with texture and edges."""
    rnd = random.Random(saat)
    hoch = (1 << tiefe) - 1
    werte = []
    for y in range(h):
        for x in range(w):
            if art == 'rauschen':
                v = rnd.randrange(hoch + 1)
            else:
                v = (x * 3 + y * 5 + saat * 17) % (2 * (hoch + 1))
                v = v if v <= hoch else 2 * hoch + 1 - v
                if (x // 7 + y // 5) % 3 == 0:
                    v = (v + hoch // 2) % (hoch + 1)
                v = min(hoch, max(0, v + rnd.randrange(-(hoch // 16) - 1, (hoch // 16) + 2)))
            if signiert:
                v -= 1 << (tiefe - 1)
            werte.append(v)
    return werte


def pgx_ebenen(name, referenz, c):
    aus = []
    for k in range(c):
        with open(os.path.join(ordner, '%s.%s_%d.pgx' % (name, referenz, k)), 'rb') as f:
            d = f.read()
        kopf, daten = d[:d.index(b'\n')].split(), d[d.index(b'\n') + 1:]
        signiert, tiefe = kopf[2] == b'-', int(kopf[3])
        breit = 1 if tiefe <= 8 else (2 if tiefe <= 16 else 4)
        aus.append([int.from_bytes(daten[i:i + breit], 'big', signed=signiert) for i in range(0, len(daten), breit)])
    return aus


def raw(pfad, ebenen, tiefe, signiert):
    breit = 1 if tiefe <= 8 else 2
    with open(pfad, 'wb') as f:
        for e in ebenen:
            for v in e:
                f.write(v.to_bytes(breit, 'big', signed=signiert))


def lauf(befehl):
    r = subprocess.run(befehl, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if r.returncode != 0:
        sys.exit('fehlgeschlagen: ' + ' '.join(befehl) + '\n' + r.stdout.decode(errors='replace'))


def kachelteile(daten):
    """The codestream's tile-parts in stored order: (Isot, TPsot, bytes from SOT to the
    end of the part). The main header ends at the first SOT; Psot 0 runs to EOC."""
    o = 2
    while daten[o:o + 2] != b'\xff\x90':
        if daten[o] != 0xFF:
            sys.exit('kein Marker im Hauptkopf bei %d' % o)
        o += 2 + struct.unpack('>H', daten[o + 2:o + 4])[0]
    kopf, teile = o, []
    while daten[o:o + 2] == b'\xff\x90':
        isot, psot, tpsot = struct.unpack('>HIB', daten[o + 4:o + 11])
        laenge = psot if psot else len(daten) - 2 - o
        teile.append((isot, tpsot, daten[o:o + laenge]))
        o += laenge
    if daten[o:] != b'\xff\xd9':
        sys.exit('nach den Kachelteilen folgt nicht EOC bei %d' % o)
    return daten[:kopf], teile


def pruefe_teile(name, anzahl):
    """Every tile has `anzahl` tile-parts, each with packet data behind its SOD."""
    with open(os.path.join(ordner, name + '.j2k'), 'rb') as f:
        _, teile = kachelteile(f.read())
    je = {}
    for isot, tpsot, teil in teile:
        je.setdefault(isot, []).append(tpsot)
        kopf = 12  # SOT segment
        while teil[kopf:kopf + 2] != b'\xff\x93':
            kopf += 2 + struct.unpack('>H', teil[kopf + 2:kopf + 4])[0]
        if len(teil) <= kopf + 2:
            sys.exit('%s: der Kachelteil %d/%d traegt keine Daten' % (name, isot, tpsot))
    for isot, liste in je.items():
        if liste != list(range(anzahl)):
            sys.exit('%s: die Kachel %d hat die Kachelteile %r statt %d' % (name, isot, liste, anzahl))


def umgestellt(name, neu):
    """A copy with the tile-parts stored last to first; the planes expected are the
    original's (the standard wants a tile's parts in order, so the reference decoders
    are not asked)."""
    with open(os.path.join(ordner, name + '.j2k'), 'rb') as f:
        kopf, teile = kachelteile(f.read())
    if any(b'\x00\x00\x00\x00' == t[6:10] for _, _, t in teile):
        sys.exit('%s: ein Kachelteil ohne Laenge laesst sich nicht umstellen' % name)
    with open(os.path.join(ordner, neu + '.j2k'), 'wb') as f:
        f.write(kopf + b''.join(t for _, _, t in reversed(teile)) + b'\xff\xd9')
    alt = [z for z in zeilen if z.split('\t')[1] == name + '.j2k'][0].split('\t')
    for referenz in alt[9].split(','):
        for k in range(int(alt[4])):
            with open(os.path.join(ordner, '%s.%s_%d.pgx' % (name, referenz, k)), 'rb') as q, \
                 open(os.path.join(ordner, '%s.%s_%d.pgx' % (neu, referenz, k)), 'wb') as z:
                z.write(q.read())
    alt[1] = neu + '.j2k'
    zeilen.append('\t'.join(alt))


def fall(name, w, h, c=1, tiefe=8, signiert=False, optionen=(), art='glatt', endung='j2k', werkzeug='opj',
         toleranz=None):
    ebenen = [ebene(w, h, tiefe, signiert, 7 * k + len(name), art) for k in range(c)]
    quelle = os.path.join(ordner, name + '.quelle.raw')
    raw(quelle, ebenen, tiefe, signiert)
    # opj_compress refuses raw input of one component ("invalid raw image parameters")
    # and reads PGX and PGM of fewer than 8 bits as 8-bit: grk_compress makes those
    # files, and opj_decompress still is their reference.
    kodierer = 'grk' if c == 1 else werkzeug
    datei = os.path.join(ordner, name + '.' + endung)
    optionen = list(optionen)
    if '-n' not in optionen:
        # The encoders want every level to halve the smallest tile side at least once.
        kleinste = min(w, h)
        if '-t' in optionen:
            tw, th = optionen[optionen.index('-t') + 1].split(',')
            kleinste = min(kleinste, int(tw), int(th))
        optionen += ['-n', str(max(1, min(6, kleinste.bit_length())))]
    form = '%d,%d,%d,%d,%s' % (w, h, c, tiefe, 's' if signiert else 'u')
    lauf([kodierer + '_compress', '-i', quelle, '-o', datei, '-F', form] + optionen)
    # Both decoders are references; PGX keeps each plane's size, depth and sign beside
    # its samples.
    referenzen = []
    for referenz in ('opj', 'grk'):
        lauf([referenz + '_decompress', '-i', datei, '-o', os.path.join(ordner, name + '.' + referenz + '.pgx')])
        # A lossless file must give back what went in: a reference that does not is
        # wrong there and is not compared with (grk_decompress 10.0.5 misreads the last
        # tile row of -t 100,100 files with five levels; opj_decompress and ours agree
        # with the source).
        if '-I' in optionen or '-r' in optionen or pgx_ebenen(name, referenz, c) == ebenen:
            referenzen.append(referenz)
        elif referenz == 'opj':
            sys.exit('opj_decompress gibt %s nicht verlustfrei zurueck' % name)
    os.remove(quelle)
    if toleranz is None:
        toleranz = 1 if '-I' in optionen else 0
    zeilen.append('\t'.join(['ok', name + '.' + endung, str(w), str(h), str(c), str(tiefe),
                             's' if signiert else 'u', str(toleranz), kodierer, ','.join(referenzen)]))


def abgelehnt(name, w, h, c, optionen, art, meldung):
    quelle = os.path.join(ordner, name + '.quelle.raw')
    raw(quelle, [ebene(w, h, 8, False, k, 'glatt') for k in range(c)], 8, False)
    optionen = list(optionen) + ['-n', '3']
    lauf(['opj_compress', '-i', quelle, '-o', os.path.join(ordner, name + '.j2k'),
          '-F', '%d,%d,%d,8,u' % (w, h, c)] + list(optionen))
    os.remove(quelle)
    zeilen.append('\t'.join(['nein', name + '.j2k', art, meldung]))


# Lossless 5/3: components, depths, signs.
fall('grau8', 64, 48)
fall('rgb_mct', 64, 48, 3, optionen=['-mct', '1'])
fall('rgb_ohne_mct', 64, 48, 3, optionen=['-mct', '0'])
fall('rgba', 40, 30, 4)
fall('zwei', 33, 20, 2)
fall('fuenf', 30, 21, 5, art='rauschen')
fall('signiert8', 40, 24, 1, 8, True)
fall('signiert_rgb12', 40, 24, 3, 12, True, ['-mct', '1'])
for tiefe in (1, 2, 4, 7, 10, 12, 16):
    fall('tiefe%d' % tiefe, 37, 29, 1, tiefe)
fall('tiefe16_rgb', 32, 32, 3, 16, optionen=['-mct', '1'])
fall('rauschen', 70, 50, art='rauschen')
# Decomposition levels.
for n in range(1, 9):
    fall('n%d' % n, 160, 130, 1, optionen=['-n', str(n)])
# Code-block sizes.
for b in ('4,4', '8,32', '16,16', '32,128', '64,64', '1024,4', '4,1024'):
    fall('b' + b.replace(',', 'x'), 150, 90, optionen=['-b', b])
# Progressions with precincts, layers and rates (truncated 5/3).
for p in ('LRCP', 'RLCP', 'RPCL', 'PCRL', 'CPRL'):
    fall('p_' + p, 140, 100, 3, optionen=['-p', p, '-c', '[64,64],[32,32],[16,16]', '-r', '40,20,10,1'])
    fall('pt_' + p, 130, 110, 3, optionen=['-p', p, '-t', '48,40', '-c', '[32,32],[16,16]', '-n', '3'])
fall('praezinkte', 200, 120, optionen=['-c', '[128,128],[64,64],[32,32],[16,16],[8,8],[4,4]'])
fall('schichten', 120, 80, 3, optionen=['-r', '80,30,10'])
fall('schichten_grau', 120, 80, optionen=['-r', '50,10', '-p', 'RLCP'])
# Tiles and offsets on the reference grid.
fall('kacheln64', 200, 150, 3, optionen=['-t', '64,64'])
fall('kacheln100', 250, 230, 1, optionen=['-t', '100,100'])
fall('kacheln100_rgb', 230, 210, 3, optionen=['-t', '100,100', '-n', '5'])
fall('versatz11', 90, 70, optionen=['-d', '1,1'])
fall('versatz73', 90, 70, 3, optionen=['-d', '7,3', '-t', '32,32', '-n', '4'])
fall('kachelursprung', 90, 70, optionen=['-d', '10,13', '-T', '5,7', '-t', '40,40', '-n', '3'])
fall('sop_eph', 100, 70, 3, optionen=['-SOP', '-EPH', '-r', '20,5'])
fall('sop_eph_praezinkte', 100, 70, optionen=['-SOP', '-EPH', '-c', '[32,32]', '-p', 'PCRL'])
fall('jp2', 60, 40, 3, endung='jp2')
fall('jp2_i', 60, 40, 3, endung='jp2', optionen=['-I', '-r', '12'])
# Tile-parts split by resolution, component and layer; PLT and TLM segments.
# opj_compress splits only when asked by -TP (a lower-case -tp it passes by in silence);
# its -n counts resolutions, so -TP R with -n 4 makes four parts per tile.
for name, optionen, anzahl in (('teile_r', ['-TP', 'R', '-t', '64,64', '-p', 'RLCP', '-n', '4'], 4),
                               ('teile_c', ['-TP', 'C', '-p', 'CPRL'], 3),
                               ('teile_l', ['-TP', 'L', '-r', '20,5'], 2)):
    fall(name, 130, 110, 3, optionen=optionen)
    pruefe_teile(name, anzahl)
    umgestellt(name, name + '_umgestellt')
fall('plt_tlm', 130, 110, 3, optionen=['-PLT', '-TLM', '-t', '64,64'])
fall('i_ohne_mct', 90, 60, 3, optionen=['-mct', '0', '-I', '-r', '5'])
# Sizes at the edges.
fall('eins', 1, 1, optionen=['-n', '1'])
fall('zwei_mal_zwei', 2, 2, 3, optionen=['-n', '2'])
fall('s17x33', 17, 33, optionen=['-n', '3'])
fall('s4001x3', 4001, 3, optionen=['-n', '2'])
# 9/7: the references work in single precision, so within one step per sample.
fall('i_grau', 100, 80, optionen=['-I', '-r', '20'])
fall('i_rgb', 100, 80, 3, optionen=['-I', '-r', '10,5'])
fall('i_rgb_hoch', 64, 64, 3, optionen=['-I'])
fall('i_grau12', 70, 50, 1, 12, optionen=['-I', '-r', '8'])
fall('i_kacheln', 250, 230, 3, optionen=['-I', '-r', '30', '-t', '100,100'])
fall('i_versatz', 90, 70, optionen=['-I', '-d', '3,5', '-p', 'CPRL', '-c', '[32,32]'])
fall('i_signiert', 40, 40, 1, 10, True, ['-I', '-r', '4'])
# The same kinds of files from the other encoder, against its own decoder.
fall('grk_rgb', 90, 60, 3, endung='j2k', werkzeug='grk')
fall('grk_pcrl', 120, 90, 3, optionen=['-p', 'PCRL', '-c', '[32,32],[16,16]', '-t', '100,100', '-r', '20,5'],
     werkzeug='grk')
fall('grk_i', 100, 80, 3, optionen=['-I', '-r', '15'], werkzeug='grk')
for p in ('LRCP', 'RLCP', 'RPCL', 'CPRL'):
    fall('grk_p_' + p, 130, 110, 3, optionen=['-p', p, '-c', '[32,32],[16,16]', '-r', '40,10'], werkzeug='grk')
fall('grk_kacheln100', 230, 210, 3, optionen=['-t', '100,100', '-n', '5'], werkzeug='grk')
fall('grk_versatz', 90, 70, 3, optionen=['-d', '7,3', '-t', '32,32', '-n', '4'], werkzeug='grk')
fall('grk_kachelursprung', 90, 70, optionen=['-d', '10,13', '-T', '5,7', '-t', '40,40', '-n', '3'], werkzeug='grk')
fall('grk_sop_eph', 100, 70, 3, optionen=['-SOP', '-EPH', '-r', '20,5'], werkzeug='grk')
fall('grk_b4x4', 60, 50, optionen=['-b', '4,4'], werkzeug='grk')
fall('grk_i_kacheln', 130, 110, 3, optionen=['-I', '-r', '10', '-t', '64,64'], werkzeug='grk')
# What is not decoded.
abgelehnt('unterabtastung', 32, 32, 3, ['-s', '2,2'], 'NichtUnterstuetzt',
          'JPEG 2000: Komponenten-Unterabtastung noch nicht unterstuetzt.')
abgelehnt('stil_bypass', 32, 32, 1, ['-M', '1'], 'NichtUnterstuetzt',
          'JPEG 2000: nur Standard-Code-Block-Stil unterstuetzt.')
abgelehnt('roi', 64, 64, 1, ['-ROI', 'c=0,U=3'], 'NichtUnterstuetzt',
          'JPEG 2000: der Marker RGN wird noch nicht unterstuetzt.')
abgelehnt('poc', 64, 64, 3, ['-POC', 'T1=0,0,1,3,2,CPRL/T1=0,0,2,3,2,CPRL', '-r', '10,5'], 'NichtUnterstuetzt',
          'JPEG 2000: der Marker POC wird noch nicht unterstuetzt.')


# ICNS: png2icns makes JPEG 2000 elements with alpha from 256 and 512 pixel PNGs.
def png(pfad, w, h, saat):
    rnd = random.Random(saat)
    roh = bytearray()
    for y in range(h):
        roh.append(0)
        for x in range(w):
            a = 255 if (x - w / 2) ** 2 + (y - h / 2) ** 2 < (w / 2.2) ** 2 else (x * y) % 256
            roh += bytes([(x * 255) // w, (y * 255) // h, (x ^ y) & 255, a if rnd.random() > 0.01 else 0])
    def stueck(art, daten):
        return struct.pack('>I', len(daten)) + art + daten + struct.pack('>I', zlib.crc32(art + daten))
    with open(pfad, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + stueck(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
                stueck(b'IDAT', zlib.compress(bytes(roh))) + stueck(b'IEND', b''))


for groesse in (256, 512):
    name = 'icon%d' % groesse
    quelle = os.path.join(ordner, name + '.png')
    png(quelle, groesse, groesse, groesse)
    icns = os.path.join(ordner, name + '.icns')
    lauf(['png2icns', icns, quelle])
    os.remove(quelle)
    unter = os.path.join(ordner, name + '_x')
    os.makedirs(unter, exist_ok=True)
    subprocess.run(['icns2png', '-x', '-o', unter, icns], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)
    erzeugt = [d for d in os.listdir(unter) if d.endswith('.png') and '%dx%d' % (groesse, groesse) in d]
    if len(erzeugt) != 1:
        sys.exit('icns2png hat fuer %s %r geschrieben' % (name, os.listdir(unter)))
    os.replace(os.path.join(unter, erzeugt[0]), os.path.join(ordner, name + '.soll.png'))
    zeilen.append('\t'.join(['icns', name + '.icns', str(groesse)]))

with open(os.path.join(ordner, 'liste.txt'), 'w') as f:
    f.write('\n'.join(zeilen) + '\n')
