#!/usr/bin/env python3
"""HEIF test files, written into the build folder by the tests' CMake:

- bau/<name>.heif: the container's edge cases and damage, made with tools/heifbau
  (synthetic HEVC items whose slices carry the colour the tests' fake decoder paints,
  and x265 and aomenc streams wrapped as images, grids, alpha and depth);
- echt/<name>.(heic|avif): files of heif-enc and avifenc, with heif-info's account
  beside each (<name>.info), and heif-info's account of the writer's sound files."""
import os
import struct
import subprocess
import sys

hier = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(hier, '..', '..', '..', 'tools', 'heifbau'))
import heifbau as hb  # noqa: E402

ziel = sys.argv[1]
bau = os.path.join(ziel, 'bau')
echt = os.path.join(ziel, 'echt')
roh = os.path.join(ziel, 'roh')
for o in (bau, echt, roh):
    os.makedirs(o, exist_ok=True)


def lauf(*befehl, **k):
    return subprocess.run(befehl, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, **k).stdout


def png(name, groesse, alpha=False, rauschen=True, tiefe=8):
    pfad = os.path.join(roh, name + '.png')
    befehl = ['convert', '-size', groesse, '-depth', str(tiefe), 'gradient:teal-gold']
    if rauschen:
        befehl += ['-attenuate', '2', '+noise', 'Gaussian']
    if alpha:
        befehl += ['(', '+clone', '-channel', 'A', '-fx', 'i/w', ')', '-compose', 'copy-opacity', '-composite']
    art = ('PNG32:' if alpha else 'PNG24:') if tiefe == 8 else 'PNG48:'
    lauf(*befehl, '-depth', str(tiefe), art + pfad)
    return pfad


def x265(name, groesse, *optionen, pixfmt='yuv420p'):
    quelle = png(name, groesse)
    y4m = os.path.join(roh, name + '.y4m')
    lauf('ffmpeg', '-y', '-loglevel', 'error', '-i', quelle, '-pix_fmt', pixfmt, '-strict', '-1', '-f', 'yuv4mpegpipe', y4m)
    aus = os.path.join(roh, name + '.hevc')
    lauf('x265', '--input', y4m, '--frames', '1', '--preset', 'ultrafast', '--log-level', 'error', *optionen, '-o', aus)
    # the reference decoder's planes at the coded size, for the decoded pixels' comparison
    lauf('ffmpeg', '-y', '-loglevel', 'error', '-apply_cropping', '0', '-i', aus, '-f', 'rawvideo', '-pix_fmt', pixfmt,
         aus + '.yuv')
    return aus


def aomenc(name, groesse):
    quelle = png(name, groesse)
    y4m = os.path.join(roh, name + '.y4m')
    lauf('ffmpeg', '-y', '-loglevel', 'error', '-i', quelle, '-pix_fmt', 'yuv420p', '-f', 'yuv4mpegpipe', y4m)
    aus = os.path.join(roh, name + '.obu')
    lauf('aomenc', '--allintra', '--limit=1', '--obu', '-o', aus, y4m)
    return aus


def schreibe(name, daten):
    with open(os.path.join(bau, name + '.heif'), 'wb') as f:
        f.write(daten if isinstance(daten, bytes) else daten.bytes())


def einfach(breite=64, hoehe=64, ispe=None, farbe=(200, 100, 50), tiefe=8, **k):
    c, daten = hb.hevc_kuenstlich(breite, hoehe, tiefe=tiefe, farbe=farbe, **k)
    d = hb.Datei()
    d.item(1, 'hvc1', daten, [(c, True), (hb.ispe(*(ispe or (breite, hoehe))), False)])
    return d


# --- sound forms and edge cases --------------------------------------------------------
schreibe('einfach', einfach())
d = einfach()
d.mdat_form = 'null'
schreibe('groesse0_zuletzt', d)
d = einfach()
d.meta_form = 'gross'
schreibe('groesse1_meta', d)
schreibe('a9_box', einfach().bytes() + hb.box(b'\xa9too', b'xy'))
basis = einfach().bytes()
schreibe('boxen_100001', basis + hb.box('free') * (100_001 - 3))
schreibe('boxen_100002', basis + hb.box('free') * (100_002 - 3))
d = einfach()
d.infe_version = 1
schreibe('infe_v1', d)
d = einfach()
d.infe_version = 3
d.pitm_version = 1
d.iloc_version = 2
d.iref_version = 1
d.basis = 20
schreibe('breite_felder', d)
d = einfach()
d.iloc_version = 0
schreibe('iloc_v0', d)
d = einfach()
d.ipma_flags = 1
d.ipco_vorn = [hb.box('free'), hb.box('free')]
schreibe('ipma_8003', d)
c, daten = hb.hevc_kuenstlich(64, 64)
d = hb.Datei()
d.ipco_vorn = [hb.ispe(300, 200)]
d.item(1, 'hvc1', daten, [(c, True)])
schreibe('ispe_geliehen', d)
d = einfach()
d.items[0].daten += b'\0' * (150 - len(d.items[0].daten))
d.items[0].teile = [100, 50]
schreibe('ausdehnungen_100_50', d)
d = hb.Datei()
d.item(1, 'jpeg', b'\xff\xd8\xff\xd9', [(hb.ispe(33, 44), False)])
schreibe('typ_jpeg', d)
schreibe('kodiert_1088_ispe_1080', einfach(1920, 1088, (1920, 1080)))
schreibe('kodiert_1088_ispe_1060', einfach(1920, 1088, (1920, 1060)))
schreibe('zehn_bit', einfach(64, 64, tiefe=10))


def mit_hilfsbild(urn, farbe_hilf, haupt_tiefe=8, hilf_groesse=(64, 64)):
    d = einfach(64, 64, tiefe=haupt_tiefe)
    c, daten = hb.hevc_kuenstlich(*hilf_groesse, farbe=farbe_hilf, tiefe=haupt_tiefe)
    d.item(2, 'hvc1', daten, [(c, True), (hb.ispe(*hilf_groesse), False), (hb.auxc(urn), True)], versteckt=True)
    d.ref('auxl', 2, [1])
    return d


schreibe('alpha_rot', mit_hilfsbild('urn:mpeg:hevc:2015:auxid:1', (255, 0, 0)))
schreibe('alpha_rot_10bit', mit_hilfsbild('urn:mpeg:hevc:2015:auxid:1', (255, 0, 0), 10))
schreibe('alpha_andere_groesse_10bit', mit_hilfsbild('urn:mpeg:hevc:2015:auxid:1', (255, 0, 0), 10, (32, 32)))
schreibe('tiefe', mit_hilfsbild('urn:mpeg:hevc:2015:auxid:2', (9, 9, 9)))


def gitter(w, h, kacheln=4, tile=512, flags=0, beschreibung=None, zeilen=2, spalten=2):
    d = hb.Datei()
    if beschreibung is None:
        beschreibung = bytes([0, flags, zeilen - 1, spalten - 1]) + (
            struct.pack('>II', w, h) if flags & 1 else struct.pack('>HH', w, h))
    d.item(1, 'grid', beschreibung, [(hb.ispe(w, h), False)])
    for k in range(kacheln):
        c, daten = hb.hevc_kuenstlich(tile, tile, farbe=(40 * k + 20, 0, 0))
        d.item(2 + k, 'hvc1', daten, [(c, True), (hb.ispe(tile, tile), False)], versteckt=True)
    d.ref('dimg', 1, list(range(2, 2 + kacheln)))
    return d


schreibe('gitter_1000', gitter(1000, 1000))
schreibe('gitter_1100', gitter(1100, 1000))
schreibe('gitter_drei', gitter(1000, 1000, kacheln=3))
schreibe('gitter_flags1_8byte', gitter(1000, 1000, beschreibung=bytes([0, 1, 1, 1]) + struct.pack('>HH', 1000, 1000)))
schreibe('gitter_flags1_12byte', gitter(1000, 1000, flags=1))
schreibe('gitter_kachel_draussen', gitter(500, 1000))

# --- real streams wrapped ----------------------------------------------------------------
c, daten = hb.hevc_aus_x265(x265('x265_1000x1002', '1000x1002', '--no-wpp'))
d = hb.Datei()
d.item(1, 'hvc1', daten, [(c, True), (hb.ispe(1000, 1002), False)])
schreibe('x265_1000x1002', d)

teile = []
for k in range(4):
    teile.append(hb.hevc_aus_x265(x265('x265_kachel%d' % k, '256x256')))
d = hb.Datei()
d.item(1, 'grid', bytes([0, 0, 1, 1]) + struct.pack('>HH', 480, 500), [(hb.ispe(480, 500), False)])
for k, (c, daten) in enumerate(teile):
    d.item(2 + k, 'hvc1', daten, [(c, True), (hb.ispe(256, 256), False)], versteckt=True)
d.ref('dimg', 1, [2, 3, 4, 5])
schreibe('x265_gitter', d)

c, daten = hb.hevc_aus_x265(x265('x265_haupt', '128x96'))
ca, alpha = hb.hevc_aus_x265(x265('x265_alpha', '128x96', '--input-csp', 'i400', pixfmt='gray'), chroma=0)
ct, tiefe = hb.hevc_aus_x265(x265('x265_tiefe', '128x96', '--input-csp', 'i400', pixfmt='gray'), chroma=0)
d = hb.Datei()
d.item(1, 'hvc1', daten, [(c, True), (hb.ispe(128, 96), False)])
d.item(2, 'hvc1', alpha, [(ca, True), (hb.ispe(128, 96), False), (hb.auxc('urn:mpeg:hevc:2015:auxid:1'), True)],
       versteckt=True)
d.item(3, 'hvc1', tiefe, [(ct, True), (hb.ispe(128, 96), False), (hb.auxc('urn:mpeg:hevc:2015:auxid:2'), True)],
       versteckt=True)
d.ref('auxl', 2, [1])
d.ref('auxl', 3, [1])
schreibe('x265_alpha_tiefe', d)
# The same picture with its alpha item coded lossless (cu_transquant_bypass), a tool outside
# the decoder's set: the picture is refused, never shown opaque.
cv, verlustfrei = hb.hevc_aus_x265(x265('x265_alpha_verlustfrei', '128x96', '--input-csp', 'i400', '--lossless',
                                        pixfmt='gray'), chroma=0)
d = hb.Datei()
d.item(1, 'hvc1', daten, [(c, True), (hb.ispe(128, 96), False)])
d.item(2, 'hvc1', verlustfrei, [(cv, True), (hb.ispe(128, 96), False), (hb.auxc('urn:mpeg:hevc:2015:auxid:1'), True)],
       versteckt=True)
d.ref('auxl', 2, [1])
schreibe('x265_alpha_verlustfrei', d)

c, daten = hb.hevc_aus_x265(x265('x265_idat', '96x64'))
d = hb.Datei()
d.iloc_version = 1
d.item(1, 'hvc1', daten, [(c, True), (hb.ispe(96, 64), False)], methode=1)
schreibe('x265_idat', d)

obu = aomenc('aom_klein', '64x48')
c, daten = hb.av1_aus_aomenc(obu)
d = hb.Datei('avif')
d.item(1, 'av01', daten, [(c, True), (hb.ispe(64, 48), False)])
schreibe('aom_klein', d)
for name, mit in (('av1_idat_mit_kopf', True), ('av1_idat_ohne_kopf', False)):
    c, daten = hb.av1_aus_aomenc(obu, mit)
    d = hb.Datei('avif')
    d.item(1, 'av01', daten, [(c, True), (hb.ispe(64, 48), False)], methode=1)
    schreibe(name, d)
c, daten = hb.av1_aus_aomenc(obu)
d = hb.Datei('avif')
d.item(1, 'av01', daten, [(c, True), (hb.ispe(64, 48), False)])
d.item(2, 'av01', daten, [(c, True), (hb.ispe(64, 48), False), (hb.auxc('urn:mpeg:mpegB:cicp:systems:auxiliary:alpha'), True)],
       versteckt=True)
d.ref('auxl', 2, [1])
schreibe('aom_alpha', d)
# The alpha item's data in idat, which the reader does not take: the alpha is not found.
d = hb.Datei('avif')
d.iloc_version = 1
d.item(1, 'av01', daten, [(c, True), (hb.ispe(64, 48), False)])
d.item(2, 'av01', daten, [(c, True), (hb.ispe(64, 48), False), (hb.auxc('urn:mpeg:mpegB:cicp:systems:auxiliary:alpha'), True)],
       versteckt=True, methode=1)
d.ref('auxl', 2, [1])
schreibe('aom_alpha_idat', d)

# --- damage --------------------------------------------------------------------------------
d = einfach()
d.ohne = {'ftyp'}
schreibe('ohne_ftyp', d)
d = einfach()
d.ohne = {'meta'}
schreibe('ohne_meta', d)
d = einfach()
d.ohne = {'pitm'}
schreibe('ohne_pitm', d)
d = einfach()
d.primaer = 7
schreibe('primaer_ohne_typ', d)
d = hb.Datei()
c, daten = hb.hevc_kuenstlich(64, 64)
d.item(1, 'hvc1', daten, [(c, True)])
schreibe('ohne_ispe', d)
ftyp = hb.box('ftyp', b'heic\0\0\0\0mif1')


def meta_mit(*kinder):
    return hb.vollbox('meta', 0, 0, b''.join(kinder))


schreibe('pitm_kurz', ftyp + meta_mit(hb.box('pitm', b'\0\0')))
schreibe('pitm_abgeschnitten', ftyp + meta_mit(hb.box('pitm', b'\0\0\0\0\0')))
schreibe('groesse64_abgeschnitten', ftyp + hb.box('free') + struct.pack('>I', 1) + b'free' + b'\0\0')
schreibe('groesse64_zwoelf', ftyp + struct.pack('>I', 1) + b'free' + struct.pack('>Q', 12) + b'\0' * 8)
schreibe('ipma_abgeschnitten', ftyp + meta_mit(hb.vollbox('pitm', 0, 0, b'\0\1'),
                                               hb.box('iprp', hb.box('ipco') + hb.vollbox('ipma', 0, 0, b'\0\0\0\3\0\1'))))
# A cut iloc: its entry ends inside the box. The HEVC road reads it under its guard, the
# AV1 road does not.
d = einfach()
d.iloc_kuerzen = 4
schreibe('iloc_abgeschnitten_hevc', d)
c, daten = hb.av1_aus_aomenc(obu)
d = hb.Datei('avif')
d.item(1, 'av01', daten, [(c, True), (hb.ispe(64, 48), False)])
d.iloc_kuerzen = 4
schreibe('iloc_abgeschnitten_av1', d)


def ausserhalb(d):
    # Lengthens the item's extent far past the file's end.
    raw = bytearray(d.bytes())
    laenge = len(d.items[0].daten)
    i = raw.find(struct.pack('>I', laenge), raw.find(b'iloc'))
    raw[i:i + 4] = struct.pack('>I', 10_000_000)
    return bytes(raw)


schreibe('ausdehnung_ausserhalb_hevc', ausserhalb(einfach()))
d = hb.Datei('avif')
d.item(1, 'av01', daten, [(c, True), (hb.ispe(64, 48), False)])
schreibe('ausdehnung_ausserhalb_av1', ausserhalb(d))
seq = b''.join(x for t, x in hb.obus(open(obu, 'rb').read()) if t == 1)
for name, av1c in (('av1c_drei_bytes', hb.box('av1C', b'\x81\0\0')), ('av1c_marke_0', hb.av1c(obu=seq, marke=0x01)),
                   ('av1c_profil_3', hb.av1c(obu=bytes([0x0A, 0x01, 0x60])))):
    d = hb.Datei('avif')
    d.item(1, 'av01', daten if name != 'av1c_profil_3' else b'\x12\x00', [(av1c, True), (hb.ispe(64, 48), False)])
    schreibe(name, d)
vps, sps, pps = hb.vps_kuenstlich(), hb.sps_kuenstlich(64, 64), hb.pps_kuenstlich()
schnitt = hb.laengen([hb.schnitt_kuenstlich()])
gut = hb.hvcc(vps, sps, pps)
for name, hvcc, item in (
        ('hvcc_kurz', hb.box('hvcC', gut[8:30]), schnitt),
        ('hvcc_array_kopf', hb.box('hvcC', gut[8:30] + b'\1\xa1'), schnitt),
        ('hvcc_laenge', hb.box('hvcC', gut[8:30] + b'\1\xa1\0\1\0'), schnitt),
        ('hvcc_einheit', hb.box('hvcC', gut[8:30] + b'\1\xa1\0\1\0\x09\x42\1'), schnitt),
        ('sps_kurz', hb.hvcc(vps, b'\x42\1', pps), schnitt),
        ('pps_kurz', hb.hvcc(vps, sps, b'\x44\1'), schnitt),
        ('slice_kurz', gut, hb.laengen([bytes([38, 1])])),
        ('slice_ueber_ende', gut, hb.laengen([bytes([38, 1, 0x40])])),
        ('sps_ue_ausser_reichweite', hb.hvcc(vps, sps[:20] + b'\0' * 6 + b'\x80', pps), schnitt)):
    d = hb.Datei()
    d.item(1, 'hvc1', item, [(hvcc if hvcc[4:8] == b'hvcC' else hb.box('hvcC', hvcc), True), (hb.ispe(64, 64), False)])
    schreibe(name, d)
# A writer file for the benchmark: a 16 x 16 grid, 1,000 items in all.
d = hb.Datei()
d.ipma_flags = 1  # more than 127 properties
d.item(1, 'grid', bytes([0, 0, 15, 15]) + struct.pack('>HH', 1024, 1024), [(hb.ispe(1024, 1024), False)])
c, daten = hb.hevc_kuenstlich(64, 64)
for k in range(256):
    d.item(2 + k, 'hvc1', daten, [(c, True), (hb.ispe(64, 64), False)], versteckt=True)
for k in range(256, 999):
    d.item(2 + k, 'Exif', b'Exif\0\0', [], versteckt=True)
d.ref('dimg', 1, list(range(2, 258)))
schreibe('gitter_16x16_1000', d)

# --- files of the real encoders ---------------------------------------------------------------
bild = png('quelle', '160x120')
bild_a = png('quelle_alpha', '160x120', alpha=True)


def quelle_bildschirm():
    """Colour from a gradient with noise, alpha of four flat levels in hard-edged shapes,
    as a screen's would be: libaom finds palette blocks in it."""
    pfad = os.path.join(roh, 'quelle_bildschirm.png')
    lauf('convert', '-size', '160x120', 'gradient:teal-gold', '-attenuate', '2', '+noise', 'Gaussian',
         '(', '-size', '160x120', 'xc:black', '-fill', 'gray50', '-draw', 'rectangle 8,8 70,60',
         '-fill', 'white', '-draw', 'rectangle 80,12 150,44', '-fill', 'gray25', '-draw', 'circle 100,84 120,104',
         '-fill', 'white', '-draw', 'rectangle 12,80 60,112', ')', '-alpha', 'off', '-compose', 'CopyOpacity',
         '-composite', '-depth', '8', 'PNG32:' + pfad)
    return pfad


# libaom's screen content tools for the alpha item only (intra block copy off, so that
# palette is what they bring); the colour item stays within the decoder's tools.
PALETTE_ALPHA = ['-c', 'aom', '-a', 'a:tune-content=screen', '-a', 'a:enable-intrabc=0']


def alpha_groesse(*optionen):
    aus = os.path.join(roh, 'alpha_probe.avif')
    text = lauf('avifenc', *PALETTE_ALPHA, *optionen, quelle_bildschirm(), aus).decode()
    return int(text.split('Alpha AV1 total size: ')[1].split()[0])


# Palette is really chosen: the same alpha with palette refused costs more bytes, and
# palette is the only thing the option changes.
mit, ohne = alpha_groesse('-a', 'a:enable-palette=1'), alpha_groesse('-a', 'a:enable-palette=0')
if not mit < ohne:
    sys.exit('avif_alpha_palette: libaom waehlt keine Palette (%d gegen %d Bytes)' % (mit, ohne))
avif = [
    ('avif_aom_420', ['-c', 'aom', '-y', '420'], bild),
    ('avif_rav1e_420', ['-c', 'rav1e', '-y', '420'], bild),
    ('avif_400', ['-y', '400'], bild),
    ('avif_422', ['-y', '422'], bild),
    ('avif_444', ['-y', '444'], bild),
    ('avif_10', ['-d', '10'], bild),
    ('avif_12', ['-d', '12'], bild),
    ('avif_alpha', [], bild_a),
    ('avif_alpha_palette', PALETTE_ALPHA + ['-a', 'a:enable-palette=1'], quelle_bildschirm()),
    ('avif_gitter', ['--grid', '2x2'], png('quelle_gitter', '256x256')),
    ('avif_verlustfrei', ['-l'], bild),
]
heic = [
    ('heic_standard', [], bild),
    ('heic_x265', ['-p', 'x265:preset=ultrafast'], bild),
    ('heic_alpha', [], bild_a),
    ('heic_10', ['-b', '10'], png('quelle16', '160x120', tiefe=16)),
]
namen = []
for name, optionen, quelle in avif:
    aus = os.path.join(echt, name + '.avif')
    try:
        lauf('avifenc', *optionen, quelle, aus)
    except subprocess.CalledProcessError:
        continue  # an encoder this avifenc lacks (rav1e): the file is left out
    namen.append(name + '.avif')
for name, optionen, quelle in heic:
    aus = os.path.join(echt, name + '.heic')
    lauf('heif-enc', *optionen, '-o', aus, quelle)
    namen.append(name + '.heic')
for datei in sorted(os.listdir(bau)):
    if datei.startswith(('x265_', 'aom_')):
        namen.append('../bau/' + datei)
for n in namen:
    pfad = os.path.join(echt, n)
    info = subprocess.run(['heif-info', pfad], capture_output=True, text=True).stdout
    with open(pfad + '.info', 'w') as f:
        f.write(info)
    # heif-convert's picture of each HEVC file, 8 bits, for the decoded pixels' comparison
    if n.endswith('.heic') or '/x265_' in n:
        subprocess.run(['heif-convert', pfad, pfad + '.referenz.png'], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
with open(os.path.join(echt, 'faelle.txt'), 'w') as f:
    f.write('\n'.join(namen) + '\n')
