#!/usr/bin/env python3
"""Writes byte-built JPEG 2000 codestreams and JP2 files with hand-coded packets into a
folder, with faelle.txt naming what each must give:

    j2kbau.py <folder>

One line per case, tab-separated: <file> <expectation>, the expectation either
"ok <width> <height> <components> <first sample of component 0>" or
"<error kind> <message>".
"""
import os
import struct
import sys

ordner = sys.argv[1]
os.makedirs(ordner, exist_ok=True)
faelle = []


def seg(code, body):
    return bytes([0xFF, code]) + struct.pack('>H', len(body) + 2) + body


def siz(w, h, comps=((8, False),), xo=0, yo=0, tw=None, th=None, txo=0, tyo=0, laenge=None):
    body = struct.pack('>HIIIIIIIIH', 0, w + xo, h + yo, xo, yo, tw or w, th or h, txo, tyo, len(comps))
    for tiefe, sig in comps:
        body += bytes([(tiefe - 1) | (0x80 if sig else 0), 1, 1])
    if laenge is not None:
        return bytes([0xFF, 0x51]) + struct.pack('>H', laenge) + body
    return seg(0x51, body)


def cod(nl=0, layers=1, prog=0, mct=0, xcb=4, ycb=4, stil=0, wavelet=1, scod=0, praezinkte=None, laenge=None):
    body = bytes([scod | (1 if praezinkte is not None else 0), prog]) + struct.pack('>H', layers)
    body += bytes([mct, nl, xcb, ycb, stil, wavelet])
    if praezinkte is not None:
        body += bytes(praezinkte)
    if laenge is not None:
        return bytes([0xFF, 0x52]) + struct.pack('>H', laenge) + body
    return seg(0x52, body)


def qcd(nl=0, guard=1, exponent=8, sqcd=None, body=None):
    if body is None:
        body = bytes([sqcd if sqcd is not None else guard << 5]) + bytes([exponent << 3] * (3 * nl + 1))
    return seg(0x5C, body)


def sot(tile, daten, part=0, psot=None, kopf=b''):
    laenge = 12 + len(kopf) + 2 + len(daten) if psot is None else psot
    return seg(0x90, struct.pack('>HIBB', tile, laenge, part, 1)) + kopf + b'\xff\x93' + daten


EOC = b'\xff\xd9'
SOC = b'\xff\x4f'


def strom(*teile):
    return SOC + b''.join(teile)


def einfach(w=4, h=4, comps=((8, False),), nl=0, daten=b'\x00', **k):
    return strom(siz(w, h, comps, **k), cod(nl=nl), qcd(nl=nl), sot(0, daten), EOC)


def box(art, inhalt, xl=False):
    if xl:
        return struct.pack('>I', 1) + art + struct.pack('>Q', len(inhalt) + 16) + inhalt
    return struct.pack('>I', len(inhalt) + 8) + art + inhalt


SIGNATUR = box(b'jP  ', b'\r\n\x87\n')
FTYP = box(b'ftyp', b'jp2 \x00\x00\x00\x00jp2 ')


def fall(name, daten, erwartung):
    with open(os.path.join(ordner, name), 'wb') as f:
        f.write(daten)
    faelle.append(name + '\t' + erwartung)


def ok(w, h, c=1, erster=128):
    return 'ok\t%d\t%d\t%d\t%d' % (w, h, c, erster)


def fehler(art, meldung):
    return art + '\t' + meldung


D = 'UngueltigeDaten'
N = 'NichtUnterstuetzt'

# The codestream and the JP2 container.
fall('kurz.j2k', b'\xff\x4f\xff', fehler(D, 'JPEG 2000: kein Codestream gefunden.'))
fall('nackt.j2k', einfach(), ok(4, 4))
fall('vorspann.j2k', b'abc' + einfach(), ok(4, 4))
fall('jp2.jp2', SIGNATUR + FTYP + box(b'jp2h', b'') + box(b'jp2c', einfach()), ok(4, 4))
fall('xlbox.jp2', SIGNATUR + FTYP + box(b'xml ', b'<x/>', xl=True) + box(b'jp2c', einfach()), ok(4, 4))
fall('ohne_jp2c.jp2', SIGNATUR + FTYP + box(b'jp2h', b''), fehler(D, 'JPEG 2000: kein Codestream gefunden.'))
fall('jp2c_ohne_soc.jp2', SIGNATUR + box(b'jp2c', b'\x00\x00' + einfach()),
     fehler(D, 'JPEG 2000: SOC-Marker (FF4F) fehlt.'))
# A colour profile holding FF 4F ahead of the codestream does not become its start.
fall('ff4f_im_kopf.jp2', SIGNATUR + FTYP + box(b'jp2h', box(b'colr', b'\x02\x00\x00\xff\x4f\xff\x51')) +
     box(b'jp2c', einfach()), ok(4, 4))
# The codestream box bounds the codestream: bytes after it are not read.
fall('nach_jp2c.jp2', SIGNATUR + box(b'jp2c', einfach()[:-2]) + box(b'xml ', b'\xff\x90\x00'), ok(4, 4))

# Main header.
fall('qcd_vor_siz.j2k', strom(qcd(), seg(0x64, b'\x00\x01hallo'), siz(4, 4), cod(), sot(0, b'\x00')), ok(4, 4))
fall('zweiter_cod.j2k', strom(siz(4, 4), cod(layers=0), cod(), qcd(), sot(0, b'\x00')), ok(4, 4))
fall('ohne_cod.j2k', strom(siz(4, 4), qcd(), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: unvollstaendiger Kopf (SIZ/COD fehlt).'))
fall('lcod17.j2k', strom(siz(64, 64), cod(nl=5, praezinkte=[0xFF] * 5, laenge=17), qcd(nl=5), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: COD nennt Precincts, traegt sie aber nicht.'))
fall('lcod18.j2k', strom(siz(64, 64), cod(nl=5, praezinkte=[0xFF] * 6), qcd(nl=5), sot(0, b'\x00')), ok(64, 64))
# A COD cut by the end of the data inside its precinct bytes.
fall('cod_abgeschnitten.j2k', strom(siz(64, 64), cod(nl=5, praezinkte=[0xFF] * 6))[:-3],
     fehler(D, 'JPEG 2000: COD nennt Precincts, traegt sie aber nicht.'))
fall('xcb8.j2k', strom(siz(4, 4), cod(xcb=8, ycb=0), qcd(), sot(0, b'\x00')), ok(4, 4))
fall('xcb9.j2k', strom(siz(4, 4), cod(xcb=9, ycb=0), qcd(), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: ungueltige COD-Parameter.'))
fall('nl33.j2k', strom(siz(4, 4), cod(nl=33), qcd(nl=33), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: ungueltige COD-Parameter.'))
fall('nl32.j2k', strom(siz(4, 4), cod(nl=32), qcd(nl=32), sot(0, b'\x00')), ok(4, 4))
fall('siz_kurz.j2k', strom(siz(4, 4, laenge=37)), fehler(D, 'JPEG 2000: SIZ zu kurz.'))
fall('streubyte.j2k', strom(siz(4, 4), b'\x00', cod()), fehler(D, 'JPEG 2000: Marker erwartet bei 45.'))

# Tile-parts.
fall('psot0.j2k', strom(siz(4, 4), cod(), qcd(), sot(0, b'\x00\x00', psot=0), EOC), ok(4, 4))
fall('abgeschnitten.j2k', strom(siz(4, 4), cod(), qcd(), sot(0, b'\x00', psot=500)), ok(4, 4))
fall('plt_vor_sod.j2k', strom(siz(4, 4), cod(), qcd(), sot(0, b'\x00', kopf=seg(0x58, b'\x00\x01') +
                                                          seg(0x64, b'\x00\x01x')), EOC), ok(4, 4))
fall('ohne_sod.j2k', strom(siz(4, 4), cod(), qcd(), seg(0x90, struct.pack('>HIBB', 0, 0, 0, 1))),
     fehler(D, 'JPEG 2000: SOD-Marker fehlt.'))
fall('kachel3_fehlt.j2k', strom(siz(8, 8, tw=4, th=4), cod(), qcd(), sot(0, b'\x00'), sot(1, b'\x00'),
                                 sot(2, b'\x00'), EOC), fehler(D, 'JPEG 2000: die Kachel 3 fehlt im Codestream.'))
fall('teile_vertauscht.j2k', strom(siz(4, 4), cod(layers=2), qcd(), sot(0, b'\x00', part=1), sot(0, b'\x00'), EOC),
     ok(4, 4))
# T.800 allows the tile grid to start left of and above the image; beyond it, not.
fall('kachelraster_links.j2k', strom(siz(6, 6, xo=3, yo=2, tw=4, th=4, txo=1, tyo=1), cod(), qcd(),
                                     *[sot(t, b'\x00') for t in range(4)], EOC), ok(6, 6))
fall('kachelraster_rechts.j2k', strom(siz(6, 6, xo=1, tw=4, th=4, txo=2), cod(), qcd(), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: die Kachelaufteilung passt nicht zum Bild.'))

# Quantization.
fall('qcd_nur_im_kachelkopf.j2k', strom(siz(4, 4), cod(), sot(0, b'\x00', kopf=qcd())),
     fehler(D, 'JPEG 2000: QCD-Marker fehlt.'))
fall('qcd_l2.j2k', strom(siz(4, 4), cod(), seg(0x5C, b''), sot(0, b'\x00')), fehler(D, 'JPEG 2000: QCD zu kurz.'))
fall('stil0_15.j2k', strom(siz(64, 64), cod(nl=5), qcd(body=b'\x20' + b'\x40' * 15), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: QCD (Stil 0) zu kurz.'))
fall('stil0_16.j2k', strom(siz(64, 64), cod(nl=5), qcd(body=b'\x20' + b'\x40' * 17), sot(0, b'\x00')), ok(64, 64))
fall('stil3.j2k', strom(siz(4, 4), cod(), qcd(sqcd=0x03), sot(0, b'\x00')),
     fehler(N, 'JPEG 2000: unbekannter Quantisierungsstil 3.'))
fall('stil1_negativ.j2k', strom(siz(64, 64), cod(nl=5, wavelet=0), qcd(body=b'\x21\x18\x00'), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: QCD (Stil 1) leitet negative Exponenten ab.'))
fall('stil1.j2k', strom(siz(16, 16), cod(nl=2, wavelet=0), qcd(body=b'\x21\x48\x00'), sot(0, b'\x00')), ok(16, 16))

# The decoder's checks.
fall('schichten0.j2k', strom(siz(4, 4), cod(layers=0), qcd(), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: unsinnige Zahl von Qualitaetsschichten.'))
fall('progression5.j2k', strom(siz(4, 4), cod(prog=5), qcd(), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: unbekannter Progressionsverlauf 5.'))
fall('stil_m.j2k', strom(siz(4, 4), cod(stil=1), qcd(), sot(0, b'\x00')),
     fehler(N, 'JPEG 2000: nur Standard-Code-Block-Stil unterstuetzt.'))
fall('mct_zwei.j2k', strom(siz(4, 4, ((8, False),) * 2), cod(mct=1), qcd(), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: die Mehrkomponenten-Transformation verlangt mindestens 3 Komponenten.'))
fall('tiefe31.j2k', einfach(comps=((31, False),)), ok(4, 4, 1, 1 << 30))
fall('tiefe32.j2k', einfach(comps=((32, False),)),
     fehler(N, 'JPEG 2000: Bittiefen ueber 31 Bit sind nicht unterstuetzt (hier 32).'))
fall('signiert.j2k', einfach(comps=((8, True),)), ok(4, 4, 1, 0))
fall('64_millionen.j2k', einfach(8000, 8000), ok(8000, 8000))
fall('64_millionen_und_eins.j2k', einfach(64000001, 1),
     fehler(N, 'JPEG 2000: das Bild ist mit 64000001x1 Bildpunkten zu gross (hoechstens 64000000).'))
# 16,384 components of 8000 x 8000 in a 49 KB header: refused before any plane exists.
fall('viele_komponenten.j2k', einfach(8000, 8000, ((8, False),) * 16384),
     fehler(N, 'JPEG 2000: Bilder mit mehr als 256000000 Abtastwerten werden nicht dekodiert.'))
fall('praezinkt_null.j2k', strom(siz(16, 16), cod(nl=1, praezinkte=[0x00, 0x40]), qcd(nl=1), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: ab Aufloesung 1 muss das Precinct-Mass groesser als 1 sein.'))
fall('qcd_zu_wenige.j2k', strom(siz(16, 16), cod(nl=1), qcd(nl=0), sot(0, b'\x00')),
     fehler(D, 'JPEG 2000: QCD (Stil 0) zu kurz.'))

# Markers that would change the reading.
fall('rgn.j2k', strom(siz(4, 4), cod(), qcd(), seg(0x5E, b'\x00\x00\x03'), sot(0, b'\x00')),
     fehler(N, 'JPEG 2000: der Marker RGN wird noch nicht unterstuetzt.'))
fall('ppm.j2k', strom(siz(4, 4), cod(), qcd(), seg(0x60, b'\x00'), sot(0, b'\x00')),
     fehler(N, 'JPEG 2000: der Marker PPM wird noch nicht unterstuetzt.'))
fall('ppt.j2k', strom(siz(4, 4), cod(), qcd(), sot(0, b'\x00', kopf=seg(0x61, b'\x00\x00'))),
     fehler(N, 'JPEG 2000: der Marker PPT wird noch nicht unterstuetzt.'))
fall('coc_anders.j2k', strom(siz(4, 4), cod(), seg(0x53, bytes([0, 0, 0, 5, 4, 0, 1])), qcd(), sot(0, b'\x00')),
     fehler(N, 'JPEG 2000: der Marker COC wird noch nicht unterstuetzt.'))
fall('coc_gleich.j2k', strom(siz(4, 4), cod(), seg(0x53, bytes([0, 0, 0, 4, 4, 0, 1])), qcd(), sot(0, b'\x00')),
     ok(4, 4))
fall('qcc_gleich.j2k', strom(siz(4, 4), cod(), qcd(), seg(0x5D, bytes([0, 0x20, 8 << 3])), sot(0, b'\x00')),
     ok(4, 4))
fall('qcc_anders.j2k', strom(siz(4, 4), cod(), qcd(), seg(0x5D, bytes([0, 0x20, 9 << 3])), sot(0, b'\x00')),
     fehler(N, 'JPEG 2000: der Marker QCC wird noch nicht unterstuetzt.'))
fall('kachel_cod_gleich.j2k', strom(siz(4, 4), cod(), qcd(), sot(0, b'\x00', kopf=cod() + qcd())), ok(4, 4))
fall('kachel_cod_anders.j2k', strom(siz(4, 4), cod(), qcd(), sot(0, b'\x00', kopf=cod(layers=2))),
     fehler(N, 'JPEG 2000: der Marker COD wird noch nicht unterstuetzt.'))

# Packets, hand-coded: one 4 x 4 code-block, NL 0, guard 1, exponent 8 (Mb = 8).
# Header bits: 1 (not empty), 1 (included), 0000000 1 (seven zero bit-planes: one plane
# left), 0 (one pass), 0 (Lblock stays 3), 010 (two bytes).
KOPF = b'\xc0\x44'
fall('paket.j2k', einfach(daten=KOPF + b'\x00\x00'), ok(4, 4, 1, 128))
fall('paket_im_koerper_abgeschnitten.j2k', strom(siz(4, 4), cod(), qcd(), sot(0, KOPF + b'\x00')),
     fehler(D, 'JPEG 2000: Code-Block-Daten reichen ueber das Tile hinaus.'))
# Cut at a packet boundary: the packets of layer 2 and 3 are missing and read as empty.
fall('pakete_an_grenze_abgeschnitten.j2k', strom(siz(4, 4), cod(layers=3), qcd(), sot(0, KOPF + b'\x00\x00')),
     ok(4, 4, 1, 128))
# SOP before and EPH after the header (Scod bits 1 and 2).
fall('sop_eph.j2k', strom(siz(4, 4), cod(scod=6), qcd(),
                          sot(0, b'\xff\x91\x00\x04\x00\x00' + KOPF + b'\xff\x92' + b'\x00\x00')), ok(4, 4, 1, 128))
# 65,535 layers over 16,384 one-sample components: the walk ends with the data.
fall('schichten_komponenten.j2k', strom(siz(1, 1, ((8, False),) * 16384), cod(layers=65535), qcd(),
                                        sot(0, b'\x00' * 64)), ok(1, 1, 16384, 128))
# A 129 x 128 tile, one level, precincts of 2^6, 16 x 16 blocks: the third precinct
# column of resolution 1 holds no HL or HH blocks and one column of LH blocks.
fall('kachel_129x128.j2k', strom(siz(129, 128), cod(nl=1, xcb=2, ycb=2, praezinkte=[0x66, 0x66]), qcd(nl=1),
                                 sot(0, b'\x00' * 8)), ok(129, 128))

with open(os.path.join(ordner, 'faelle.txt'), 'w') as f:
    f.write('\n'.join(faelle) + '\n')
