"""Byte builder for ICC profiles and their tags, for the colour engine's table tests.

Every function returns bytes; nothing here checks what it builds, so damaged forms are
as easy to write as sound ones.
"""
import struct


def u8(v):
    return struct.pack(">B", v)


def u16(v):
    return struct.pack(">H", v)


def u32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def s15f16(v):
    return struct.pack(">i", round(v * 65536))


def pad4(b):
    return b + b"\0" * (-len(b) % 4)


def xyz(x, y, z, typ=b"XYZ "):
    return typ + b"\0" * 4 + s15f16(x) + s15f16(y) + s15f16(z)


def desc(text):
    t = text.encode("latin-1") + b"\0"
    return b"desc" + b"\0" * 4 + u32(len(t)) + t + u32(0) + u32(0) + u16(0) + u8(0) + b"\0" * 67


def desc_roh(zahl, nutz):
    """A "desc" tag whose ASCII count is `zahl` over the bytes `nutz`."""
    return b"desc" + b"\0" * 4 + u32(zahl) + nutz


def mluc(saetze):
    """saetze: list of (language, country, text)."""
    kopf = b"mluc" + b"\0" * 4 + u32(len(saetze)) + u32(12)
    daten = b""
    start = 16 + 12 * len(saetze)
    eintraege = b""
    for sprache, land, text in saetze:
        t = text.encode("utf-16-be")
        eintraege += sprache.encode() + land.encode() + u32(len(t)) + u32(start + len(daten))
        daten += t
    return kopf + eintraege + daten


def text(t):
    return b"text" + b"\0" * 4 + t.encode("latin-1") + b"\0"


def curv_gamma(roh):
    return b"curv" + b"\0" * 4 + u32(1) + u16(roh)


def curv_tabelle(werte):
    return b"curv" + b"\0" * 4 + u32(len(werte)) + b"".join(u16(v) for v in werte)


def curv_identitaet():
    return b"curv" + b"\0" * 4 + u32(0)


def para(typ, params):
    return b"para" + b"\0" * 4 + u16(typ) + u16(0) + b"".join(s15f16(p) for p in params)


EINHEIT = (1, 0, 0, 0, 1, 0, 0, 0, 1)


def lut8(ein, aus, gitter, matrix=EINHEIT, eintab=None, clut=None, austab=None):
    """lut8Type: eintab/austab are lists of 256 values per channel, clut the grid values."""
    eintab = eintab or [list(range(256))] * ein
    austab = austab or [list(range(256))] * aus
    clut = clut if clut is not None else [0] * (gitter ** ein * aus)
    b = b"mft1" + b"\0" * 4 + u8(ein) + u8(aus) + u8(gitter) + u8(0)
    b += b"".join(s15f16(m) for m in matrix)
    b += bytes(v for t in eintab for v in t) + bytes(clut) + bytes(v for t in austab for v in t)
    return b


def lut16_kopf(ein, aus, gitter, ein_laenge, aus_laenge, matrix=EINHEIT):
    b = b"mft2" + b"\0" * 4 + u8(ein) + u8(aus) + u8(gitter) + u8(0)
    b += b"".join(s15f16(m) for m in matrix)
    return b + u16(ein_laenge) + u16(aus_laenge)


def lut16(ein, aus, gitter, eintab, clut, austab, matrix=EINHEIT):
    b = lut16_kopf(ein, aus, gitter, len(eintab[0]), len(austab[0]), matrix)
    return b + b"".join(u16(v) for t in eintab for v in t) + b"".join(u16(v) for v in clut) + \
        b"".join(u16(v) for t in austab for v in t)


def clut_element(gitter, praezision, werte):
    kopf = bytes(gitter) + b"\0" * (16 - len(gitter)) + u8(praezision) + b"\0" * 3
    if praezision == 1:
        return kopf + bytes(werte)
    return kopf + b"".join(u16(v) for v in werte)


def mab(ein, aus, a=None, clut=None, m=None, matrix=None, b=None):
    """lutAtoBType; each element is bytes (curves already concatenated with padding) or None."""
    kopf_laenge = 32
    teile = []
    versatz = {}
    pos = kopf_laenge
    for name, daten in (("a", a), ("clut", clut), ("m", m), ("matrix", matrix), ("b", b)):
        if daten is None:
            versatz[name] = 0
            continue
        versatz[name] = pos
        d = pad4(daten)
        teile.append(d)
        pos += len(d)
    kopf = b"mAB " + b"\0" * 4 + u8(ein) + u8(aus) + b"\0\0"
    kopf += u32(versatz["b"]) + u32(versatz["matrix"]) + u32(versatz["m"]) + u32(versatz["clut"]) + u32(versatz["a"])
    return kopf + b"".join(teile)


def kurven(*k):
    return b"".join(pad4(x) for x in k)


def matrix12(werte):
    return b"".join(s15f16(v) for v in werte)


def profil(tags=(), klasse=b"mntr", raum=b"RGB ", pcs=b"XYZ ", version=(2, 0x40), intent=0,
           cmm=b"\0\0\0\0", groesse=None, anzahl=None, eintraege=None, nach=b""):
    """A whole profile. tags: (signature, data) in order, each placed padded to 4 bytes.
    eintraege replaces the table with raw (signature, offset, length) triples."""
    n = len(eintraege) if eintraege is not None else len(tags)
    pos = 132 + 12 * n
    tabelle = b""
    daten = b""
    if eintraege is not None:
        for sig, off, laenge in eintraege:
            tabelle += sig + u32(off) + u32(laenge)
        daten = b"".join(pad4(d) for _, d in tags)
    else:
        for sig, d in tags:
            tabelle += sig + u32(pos) + u32(len(d))
            daten += pad4(d)
            pos += len(pad4(d))
    gesamt = 132 + len(tabelle) + len(daten)
    kopf = bytearray(128)
    kopf[0:4] = u32(gesamt if groesse is None else groesse)
    kopf[4:8] = cmm
    kopf[8] = version[0]
    kopf[9] = version[1]
    kopf[12:16] = klasse
    kopf[16:20] = raum
    kopf[20:24] = pcs
    kopf[36:40] = b"acsp"
    kopf[64:68] = u32(intent)
    kopf[68:80] = s15f16(0.9642) + s15f16(1.0) + s15f16(0.8249)
    return bytes(kopf) + u32(n if anzahl is None else anzahl) + tabelle + daten + nach
