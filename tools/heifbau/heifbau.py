#!/usr/bin/env python3
"""A HEIF writer for test files: items with their properties and locations, references,
and the box forms readers must accept (pitm v0/v1, infe v1 to v3, iloc v0 to v2 with
base offsets, several extents and idat, iref v0/v1, ipma flags 0/1 with the essential
bit, size-0 and size-1 boxes). It wraps x265 (Annex B) and aomenc (OBU) streams as
images, and builds HEVC items from a synthetic SPS for the container's edge cases.

Used as a module by the test generators; `python3 heifbau.py probe <out.heic>` writes
one grid file as a demonstration."""
import struct
import subprocess
import sys


def box(typ, inhalt=b'', form=None):
    """form None: 32-bit size; 'null': size 0 (to the end); 'gross': size 1 with 64 bits."""
    typ = typ.encode('latin-1') if isinstance(typ, str) else typ
    if form == 'null':
        return struct.pack('>I', 0) + typ + inhalt
    if form == 'gross':
        return struct.pack('>I', 1) + typ + struct.pack('>Q', 16 + len(inhalt)) + inhalt
    return struct.pack('>I', 8 + len(inhalt)) + typ + inhalt


def vollbox(typ, version, flags, inhalt=b''):
    return box(typ, bytes([version]) + flags.to_bytes(3, 'big') + inhalt)


def ispe(w, h):
    return vollbox('ispe', 0, 0, struct.pack('>ii', w, h))


def auxc(urn):
    return vollbox('auxC', 0, 0, urn.encode() + b'\0')


# --- HEVC -----------------------------------------------------------------------------

class Bits:
    def __init__(self):
        self.bits = []

    def u(self, wert, n):
        self.bits += [(wert >> (n - 1 - i)) & 1 for i in range(n)]
        return self

    def ue(self, k):
        v = k + 1
        n = v.bit_length() - 1
        self.bits += [0] * n
        return self.u(v, n + 1)

    def se(self, v):
        return self.ue(2 * v - 1 if v > 0 else -2 * v)

    def rbsp(self):
        b = self.bits + [1]
        b += [0] * (-len(b) % 8)
        return bytes(int(''.join(map(str, b[i:i + 8])), 2) for i in range(0, len(b), 8))


def emulation(rbsp):
    aus, nullen = bytearray(), 0
    for b in rbsp:
        if nullen >= 2 and b <= 3:
            aus.append(3)
            nullen = 0
        aus.append(b)
        nullen = nullen + 1 if b == 0 else 0
    return bytes(aus)


def nal(typ, rbsp):
    return bytes([typ << 1, 1]) + emulation(rbsp)


def sps_kuenstlich(breite, hoehe, log2cb=3, log2ctb=4, tiefe=8, chroma=1):
    w = Bits().u(0, 4).u(0, 3).u(1, 1)
    w.u(0x01, 8).u(0x60000000, 32).u(0x90, 8).u(0, 40).u(90, 8)  # Main profile, level 3
    w.ue(0).ue(chroma)
    if chroma == 3:
        w.u(0, 1)
    w.ue(breite).ue(hoehe).u(0, 1)
    w.ue(tiefe - 8).ue(tiefe - 8).ue(4)
    w.u(1, 1).ue(0).ue(0).ue(0)
    w.ue(log2cb - 3).ue(log2ctb - log2cb).ue(0).ue(max(log2ctb - 2, 0) if log2ctb <= 5 else 3).ue(0).ue(1)
    w.u(0, 1).u(0, 1).u(1, 1).u(0, 1)
    w.ue(0).u(0, 1).u(0, 1).u(1, 1)
    w.u(0, 1).u(0, 1)  # no VUI, no extension
    return nal(33, w.rbsp())


def pps_kuenstlich():
    w = Bits().ue(0).ue(0).u(0, 1).u(0, 1).u(0, 3).u(0, 1).u(0, 1).ue(0).ue(0).se(0)
    w.u(0, 1).u(0, 1).u(0, 1).se(0).se(0).u(0, 1).u(0, 1).u(0, 1).u(0, 1).u(0, 1).u(0, 1)
    w.u(1, 1).u(0, 1).u(0, 1).u(0, 1).ue(0).u(0, 1).u(0, 1)
    return nal(34, w.rbsp())


def vps_kuenstlich():
    return nal(32, bytes([0x0C, 0x01, 0xFF, 0xFF, 0x01, 0x60, 0, 0, 0, 0x90, 0, 0, 0, 0, 0, 90]))


def hvcc(vps, sps, pps, chroma=1, tiefe=8, laenge=4, weitere=()):
    """The decoder configuration record; profile, tier and level come from the SPS."""
    rbsp = sps[2:].replace(b'\0\0\3', b'\0\0')
    # A cut SPS still gets a whole record, so the record tests the SPS, not its own layout.
    kopf = bytes([1]) + rbsp[1:13].ljust(12, b'\0') + bytes([0xF0, 0x00, 0xFC, 0xFC | chroma, 0xF8 | (tiefe - 8), 0xF8 | (tiefe - 8), 0, 0,
                                          0x0C | (laenge - 1)])
    felder = [(32, [vps]), (33, [sps]), (34, [pps])] + list(weitere)
    inhalt = kopf + bytes([len(felder)])
    for typ, einheiten in felder:
        inhalt += bytes([0x80 | typ]) + struct.pack('>H', len(einheiten))
        for e in einheiten:
            inhalt += struct.pack('>H', len(e)) + e
    return box('hvcC', inhalt)


def laengen(einheiten, n=4):
    return b''.join(len(e).to_bytes(n, 'big') + e for e in einheiten)


def annexb(daten):
    teile = [t.rstrip(b'\0') for t in daten.split(b'\0\0\1')]
    return [t for t in teile if t]


def hevc_aus_x265(hevc_datei, chroma=1, tiefe=8):
    """(hvcC box, item data) of the first picture of an Annex B stream."""
    einheiten = annexb(open(hevc_datei, 'rb').read())
    art = lambda e: (e[0] >> 1) & 0x3F  # noqa: E731
    vps = next(e for e in einheiten if art(e) == 32)
    sps = next(e for e in einheiten if art(e) == 33)
    pps = next(e for e in einheiten if art(e) == 34)
    bild = [e for e in einheiten if art(e) < 32][:1]
    return hvcc(vps, sps, pps, chroma, tiefe), laengen(bild)


def schnitt_kuenstlich(farbe=(200, 100, 50)):
    """An IDR slice for the synthetic SPS and PPS: a sound header (first segment, I,
    no SAO, qp delta 0), then the colour as its data."""
    return bytes([19 << 1, 1, 0xAC, 0xA0]) + bytes(farbe) + b'\x80'


def hevc_kuenstlich(breite, hoehe, log2cb=3, log2ctb=4, tiefe=8, farbe=(200, 100, 50), chroma=1):
    """A synthetic HEVC item: a real SPS of the coded size and a slice whose payload
    carries the colour the tests' fake decoder paints."""
    sps = sps_kuenstlich(breite, hoehe, log2cb, log2ctb, tiefe, chroma)
    schnitt = schnitt_kuenstlich(farbe)
    return hvcc(vps_kuenstlich(), sps, pps_kuenstlich(), chroma, tiefe), laengen([schnitt])


# --- AV1 ------------------------------------------------------------------------------

def obus(daten):
    aus, pos = [], 0
    while pos < len(daten):
        kopf = daten[pos]
        typ = (kopf >> 3) & 15
        p = pos + 1 + (1 if kopf & 4 else 0)
        groesse, schicht = 0, 0
        while True:
            b = daten[p]
            groesse |= (b & 0x7F) << (7 * schicht)
            p += 1
            schicht += 1
            if not b & 0x80:
                break
        aus.append((typ, daten[pos:p + groesse]))
        pos = p + groesse
    return aus


def av1c(seq_profil=0, stufe=0, tiefe=8, mono=False, sx=1, sy=1, obu=b'', marke=0x81):
    b2 = (0x40 if tiefe > 8 else 0) | (0x20 if tiefe == 12 else 0) | (0x10 if mono else 0) | (sx << 3) | (sy << 2)
    return box('av1C', bytes([marke, (seq_profil << 5) | stufe, b2, 0]) + obu)


def av1_aus_aomenc(obu_datei, mit_kopf_in_av1c=True, **farbe):
    """(av1C box, item data): the stream without temporal delimiters."""
    teile = [(t, d) for t, d in obus(open(obu_datei, 'rb').read()) if t != 2]
    seq = b''.join(d for t, d in teile if t == 1)
    return av1c(obu=seq if mit_kopf_in_av1c else b'', **farbe), b''.join(d for _, d in teile)


# --- the file -------------------------------------------------------------------------

class Item:
    def __init__(self, id_, typ, daten=b'', eigenschaften=(), name='', versteckt=False, methode=0, teile=None):
        self.id, self.typ, self.daten, self.name = id_, typ, daten, name
        self.eigenschaften = list(eigenschaften)  # (box bytes, essential)
        self.versteckt, self.methode = versteckt, methode
        self.teile = teile  # extent lengths; None: one extent


class Datei:
    def __init__(self, marke='heic'):
        self.marke = marke
        self.items = []
        self.refs = []  # (type, from, [to])
        self.primaer = 1
        self.pitm_version = 0
        self.infe_version = 2
        self.iloc_version = 1
        self.ipma_flags = 0
        self.iref_version = 0
        self.basis = 0          # base offset written for every item (data placed after it)
        self.meta_form = None   # 'null' or 'gross' for the meta box
        self.mdat_form = None
        self.ohne = set()       # boxes left out: 'ftyp', 'meta', 'pitm', 'iinf', 'iprp', 'iloc'
        self.ipco_vorn = []     # properties placed before the items' own (not associated)
        self.iloc_kuerzen = 0   # bytes cut from the end of iloc (a damaged file)

    def item(self, *a, **k):
        i = Item(*a, **k)
        self.items.append(i)
        return i

    def ref(self, typ, von, zu):
        self.refs.append((typ, von, list(zu)))

    def _iinf(self):
        kinder = b''
        for i in self.items:
            v = self.infe_version
            if v < 2:
                inhalt = struct.pack('>HH', i.id, 0) + i.name.encode() + b'\0' + b'\0' + b'\0'
            else:
                idf = struct.pack('>H', i.id) if v == 2 else struct.pack('>I', i.id)
                inhalt = idf + struct.pack('>H', 0) + i.typ.encode('latin-1') + i.name.encode() + b'\0'
            kinder += vollbox('infe', v, 1 if i.versteckt else 0, inhalt)
        anzahl = struct.pack('>H', len(self.items))
        return vollbox('iinf', 0, 0, anzahl + kinder)

    def _iprp(self):
        ipco = b''.join(self.ipco_vorn)
        n = len(self.ipco_vorn)
        eintraege = b''
        zugeordnet = [i for i in self.items if i.eigenschaften]
        for i in zugeordnet:
            indizes = b''
            for eig, wesentlich in i.eigenschaften:
                ipco += eig
                n += 1
                if self.ipma_flags & 1:
                    indizes += struct.pack('>H', (0x8000 if wesentlich else 0) | n)
                else:
                    indizes += bytes([(0x80 if wesentlich else 0) | n])
            eintraege += struct.pack('>H', i.id) + bytes([len(i.eigenschaften)]) + indizes
        ipma = vollbox('ipma', 0, self.ipma_flags, struct.pack('>I', len(zugeordnet)) + eintraege)
        return box('iprp', box('ipco', ipco) + ipma)

    def _iref(self):
        if not self.refs:
            return b''
        breit = self.iref_version != 0
        kinder = b''
        for typ, von, zu in self.refs:
            f = '>I' if breit else '>H'
            kinder += box(typ, struct.pack(f, von) + struct.pack('>H', len(zu)) + b''.join(struct.pack(f, t) for t in zu))
        return vollbox('iref', self.iref_version, 0, kinder)

    def _iloc(self, orte):
        v = self.iloc_version
        kopf = bytes([0x44, 0x40 if v == 0 else 0x40])  # offset 4, length 4, base 4, index 0
        anzahl = struct.pack('>H' if v < 2 else '>I', len(self.items))
        eintraege = b''
        for i in self.items:
            eintraege += struct.pack('>H' if v < 2 else '>I', i.id)
            if v != 0:
                eintraege += struct.pack('>H', i.methode)
            eintraege += struct.pack('>H', 0) + struct.pack('>I', self.basis)
            ausdehnungen = orte[i.id]
            eintraege += struct.pack('>H', len(ausdehnungen))
            for off, laenge in ausdehnungen:
                eintraege += struct.pack('>II', off - self.basis if i.methode == 0 else off, laenge)
        inhalt = kopf + anzahl + eintraege
        return vollbox('iloc', v, 0, inhalt[:len(inhalt) - self.iloc_kuerzen])

    def bytes(self):
        ftyp = box('ftyp', self.marke.encode() + struct.pack('>I', 0) + b'mif1' + self.marke.encode())
        idat = b''
        for i in self.items:
            if i.methode == 1:
                idat += i.daten
        mdat_inhalt = b''.join(i.daten for i in self.items if i.methode == 0)
        orte = {}
        meta = b''
        for _ in range(2):  # the second pass knows where mdat starts
            start = len(ftyp) + len(meta) + (16 if self.mdat_form == 'gross' else 8) + self.basis
            pos_mdat, pos_idat = start, 0
            for i in self.items:
                teile = i.teile or [len(i.daten)]
                ausdehnungen = []
                for t in teile:
                    if i.methode == 0:
                        ausdehnungen.append((pos_mdat, t))
                        pos_mdat += t
                    else:
                        ausdehnungen.append((pos_idat, t))
                        pos_idat += t
                orte[i.id] = ausdehnungen
            pitm = vollbox('pitm', self.pitm_version, 0,
                           struct.pack('>H', self.primaer) if self.pitm_version == 0 else struct.pack('>I', self.primaer))
            hdlr = vollbox('hdlr', 0, 0, b'\0' * 4 + b'pict' + b'\0' * 12 + b'\0')
            teile = [hdlr]
            if 'pitm' not in self.ohne:
                teile.append(pitm)
            if 'iloc' not in self.ohne:
                teile.append(self._iloc(orte))
            if 'iinf' not in self.ohne:
                teile.append(self._iinf())
            teile.append(self._iref())
            if 'iprp' not in self.ohne:
                teile.append(self._iprp())
            if idat:
                teile.append(box('idat', idat))
            meta = vollbox('meta', 0, 0, b''.join(teile)) if self.meta_form is None else \
                box('meta', b'\0\0\0\0' + b''.join(teile), self.meta_form)
        fuell = b'\0' * self.basis
        mdat = box('mdat', fuell + mdat_inhalt, self.mdat_form)
        aus = b''
        if 'ftyp' not in self.ohne:
            aus += ftyp
        if 'meta' not in self.ohne:
            aus += meta
        return aus + mdat

    def schreibe(self, pfad):
        with open(pfad, 'wb') as f:
            f.write(self.bytes())


def probe(pfad):
    d = Datei()
    d.item(1, 'grid', bytes([0, 0, 1, 1]) + struct.pack('>HH', 1000, 1000), [(ispe(1000, 1000), False)])
    for k in range(4):
        c, daten = hevc_kuenstlich(512, 512, farbe=(k * 60, 0, 0))
        d.item(2 + k, 'hvc1', daten, [(c, True), (ispe(512, 512), False)], versteckt=True)
    d.ref('dimg', 1, [2, 3, 4, 5])
    d.schreibe(pfad)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'probe':
        probe(sys.argv[2])
    else:
        sys.exit(__doc__)
