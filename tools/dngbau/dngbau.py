#!/usr/bin/env python3
"""A TIFF and DNG writer for test files: both byte orders, classic TIFF and BigTIFF, a
preview IFD0 with the raw image in a SubIFD (or the raw image in IFD0), strips or tiles,
8 to 16 bits per sensor value (10, 12 and 14 packed most significant bit first), the
colour tags, and lossless JPEG tiles from the reference encoder in tools/jpegref/.

Use as a module (Ifd, schreibe, dng) or from the command line:
    dngbau.py <ordner>      writes the test files and their entry lists there
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "jpegref"))
import jpegref  # noqa: E402

BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE, UNDEFINED, SSHORT, SLONG, SRATIONAL, FLOAT, DOUBLE = range(1, 13)
LONG8, SLONG8, IFD8 = 16, 17, 18
GROESSE = {SHORT: 2, SSHORT: 2, LONG: 4, SLONG: 4, FLOAT: 4, RATIONAL: 8, SRATIONAL: 8, DOUBLE: 8,
           LONG8: 8, SLONG8: 8, IFD8: 8}
FORMAT = {BYTE: "B", ASCII: "B", SBYTE: "b", UNDEFINED: "B", SHORT: "H", SSHORT: "h", LONG: "I", SLONG: "i",
          FLOAT: "f", DOUBLE: "d", LONG8: "Q", SLONG8: "q", IFD8: "Q"}


class Daten:
    """The value of an offsets tag: the blocks whose positions it holds."""
    def __init__(self, bloecke):
        self.bloecke = bloecke


class Unter:
    """The value of SubIFDs: the directories whose positions it holds."""
    def __init__(self, ifds):
        self.ifds = ifds


class Ifd:
    def __init__(self):
        self.eintraege = {}  # tag -> (type, values)

    def setze(self, tag, typ, werte):
        if isinstance(werte, (bytes, str)):
            werte = list(werte.encode("ascii") + b"\0") if isinstance(werte, str) else list(werte)
        self.eintraege[tag] = (typ, werte)


def _anzahl(werte):
    if isinstance(werte, Daten):
        return len(werte.bloecke)
    if isinstance(werte, Unter):
        return len(werte.ifds)
    return len(werte)


def _packe(typ, werte, be):
    o = ">" if be else "<"
    if typ in (RATIONAL, SRATIONAL):
        f = "I" if typ == RATIONAL else "i"
        return b"".join(struct.pack(o + f + f, z, n) for z, n in werte)
    return b"".join(struct.pack(o + FORMAT.get(typ, "B"), w) for w in werte)


def schreibe(ifd0, be=False, big=False):
    """The file; also returns the list of every entry as
    (ifd index, ifd offset, tag, type, count, value position, inline)."""
    o = ">" if be else "<"
    ifds = []

    def sammle(ifd):
        ifds.append(ifd)
        for _, (typ, werte) in sorted(ifd.eintraege.items()):
            if isinstance(werte, Unter):
                for u in werte.ifds:
                    sammle(u)
    sammle(ifd0)
    kopf = 16 if big else 8
    # The data blocks first, each on an even position.
    blockpos = {}
    pos = kopf
    for ifd in ifds:
        for _, (typ, werte) in sorted(ifd.eintraege.items()):
            if isinstance(werte, Daten):
                for b in werte.bloecke:
                    blockpos[id(b)] = pos
                    pos += len(b) + (len(b) & 1)
    feld = 8 if big else 4
    eintrag = 20 if big else 12
    # Then each directory with its out-of-line values after it.
    ifdpos = {}
    for ifd in ifds:
        ifdpos[id(ifd)] = pos
        n = len(ifd.eintraege)
        pos += (8 if big else 2) + n * eintrag + feld
        for _, (typ, werte) in sorted(ifd.eintraege.items()):
            laenge = _anzahl(werte) * GROESSE.get(typ, 1)
            if laenge > feld:
                pos += laenge + (laenge & 1)
    aus = bytearray(pos)
    aus[0:2] = b"MM" if be else b"II"
    if big:
        aus[2:16] = struct.pack(o + "HHHQ", 43, 8, 0, ifdpos[id(ifd0)])
    else:
        aus[2:8] = struct.pack(o + "HI", 42, ifdpos[id(ifd0)])
    for ifd in ifds:
        for b in [b for _, (t, w) in ifd.eintraege.items() if isinstance(w, Daten) for b in w.bloecke]:
            aus[blockpos[id(b)]:blockpos[id(b)] + len(b)] = b
    liste = []
    for index, ifd in enumerate(ifds):
        p = ifdpos[id(ifd)]
        n = len(ifd.eintraege)
        aus[p:p + (8 if big else 2)] = struct.pack(o + ("Q" if big else "H"), n)
        frei = p + (8 if big else 2) + n * eintrag + feld
        for i, (tag, (typ, werte)) in enumerate(sorted(ifd.eintraege.items())):
            e = p + (8 if big else 2) + i * eintrag
            if isinstance(werte, Daten):
                werte = [blockpos[id(b)] for b in werte.bloecke]
            elif isinstance(werte, Unter):
                werte = [ifdpos[id(u)] for u in werte.ifds]
            roh = _packe(typ, werte, be)
            anzahl = len(werte)
            aus[e:e + 4] = struct.pack(o + "HH", tag, typ)
            aus[e + 4:e + 4 + (8 if big else 4)] = struct.pack(o + ("Q" if big else "I"), anzahl)
            f = e + (12 if big else 8)
            if len(roh) <= feld:
                aus[f:f + len(roh)] = roh
                liste.append((index, p, tag, typ, anzahl, f, True))
            else:
                aus[f:f + feld] = struct.pack(o + ("Q" if big else "I"), frei)
                aus[frei:frei + len(roh)] = roh
                liste.append((index, p, tag, typ, anzahl, frei, False))
                frei += len(roh) + (len(roh) & 1)
    return bytes(aus), liste


def packe_zeilen(werte, breite, hoehe, bits, be):
    """Sensor values of a block, rows starting on byte boundaries."""
    aus = bytearray()
    for y in range(hoehe):
        zeile = werte[y * breite:(y + 1) * breite]
        if bits == 8:
            aus += bytes(zeile)
        elif bits == 16:
            aus += struct.pack((">" if be else "<") + "%dH" % breite, *zeile)
        else:
            akku = 0
            n = 0
            for v in zeile:
                akku = akku << bits | v
                n += bits
                while n >= 8:
                    n -= 8
                    aus.append(akku >> n & 255)
            if n:
                aus.append(akku << (8 - n) & 255)
    return bytes(aus)


def muster(breite, hoehe, bits, saat=1):
    """Sensor values in 0..2^bits-1 that differ between neighbours and colours."""
    h = (1 << bits) - 1
    return [(x * 2654435761 ^ y * 40503 ^ saat * 97 ^ (x * y)) % (h + 1) for y in range(hoehe) for x in range(breite)]


def _block(werte, breite, hoehe, x0, y0, bw, bh):
    """The block's values, sites outside the image as 0."""
    return [werte[(y0 + y) * breite + x0 + x] if y0 + y < hoehe and x0 + x < breite else 0
            for y in range(bh) for x in range(bw)]


def dng(breite, hoehe, werte, bits=12, be=False, big=False, kacheln=None, zeilen_je_streifen=None, verlustfrei=False,
        vorschau=True, cfa=(0, 1, 1, 2), schwarz=None, weiss=None, neutral=None, matrix=None, modell="Ostrel Testkamera",
        roh_extra=None, ifd0_ohne=(), zweite=False):
    """A DNG file. kacheln = (width, height) or None for strips; lossless tiles are coded
    as two components of half the tile width, as cameras write them."""
    roh = Ifd()
    roh.setze(254, LONG, [0])
    roh.setze(256, LONG, [breite])
    roh.setze(257, LONG, [hoehe])
    roh.setze(258, SHORT, [bits])
    roh.setze(259, SHORT, [7 if verlustfrei else 1])
    roh.setze(262, SHORT, [32803])
    roh.setze(277, SHORT, [1])
    roh.setze(33421, SHORT, [2, 2])
    roh.setze(33422, BYTE, list(cfa))
    if schwarz is not None:
        roh.setze(50714, RATIONAL, [schwarz])
    if weiss is not None:
        roh.setze(50717, SHORT if weiss < 65536 else LONG, [weiss])
    off = LONG8 if big else LONG
    if kacheln:
        tw, th = kacheln
        bloecke = []
        for ty in range(0, hoehe, th):
            for tx in range(0, breite, tw):
                b = _block(werte, breite, hoehe, tx, ty, tw, th)
                if verlustfrei:
                    bloecke.append(jpegref.encode_lossless(b, tw // 2, th, 2, bits, 1))
                else:
                    bloecke.append(packe_zeilen(b, tw, th, bits, be))
        roh.setze(322, LONG, [tw])
        roh.setze(323, LONG, [th])
        roh.setze(324, off, Daten(bloecke))
        roh.setze(325, LONG, [len(b) for b in bloecke])
    else:
        rps = zeilen_je_streifen or hoehe
        bloecke = [packe_zeilen(werte[y * breite:min(hoehe, y + rps) * breite], breite, min(rps, hoehe - y), bits, be)
                   for y in range(0, hoehe, rps)]
        roh.setze(273, off, Daten(bloecke))
        roh.setze(278, LONG, [rps])
        roh.setze(279, LONG, [len(b) for b in bloecke])
    for tag, (typ, w) in (roh_extra or {}).items():
        roh.setze(tag, typ, w)
    if vorschau:
        ifd0 = Ifd()
        ifd0.setze(254, LONG, [1])
        ifd0.setze(256, LONG, [4])
        ifd0.setze(257, LONG, [2])
        ifd0.setze(258, SHORT, [8, 8, 8])
        ifd0.setze(259, SHORT, [1])
        ifd0.setze(262, SHORT, [2])
        ifd0.setze(273, off, Daten([bytes(range(24))]))
        ifd0.setze(277, SHORT, [3])
        ifd0.setze(278, LONG, [2])
        ifd0.setze(279, LONG, [24])
        unter = [roh]
        if zweite:
            # A second raw directory of the same size that must lose to the first.
            andere = Ifd()
            andere.eintraege = dict(roh.eintraege)
            andere.setze(33422, BYTE, [2, 1, 1, 0])
            unter.append(andere)
        ifd0.setze(330, IFD8 if big else LONG, Unter(unter))
    else:
        ifd0 = roh
    ifd0.setze(271, ASCII, "Ostrel")
    ifd0.setze(272, ASCII, modell)
    ifd0.setze(50706, BYTE, [1, 4, 0, 0])
    ifd0.setze(50708, ASCII, modell)
    if neutral is not None:
        ifd0.setze(50728, RATIONAL, neutral)
    if matrix is not None:
        ifd0.setze(50721, SRATIONAL, matrix)
    for tag in ifd0_ohne:
        del ifd0.eintraege[tag]
    return schreibe(ifd0, be, big)


# The test files: name, arguments of dng().
FAELLE = [
    ("ii_12_streifen", dict(breite=40, hoehe=30, bits=12, zeilen_je_streifen=7)),
    ("mm_12_streifen", dict(breite=40, hoehe=30, bits=12, be=True, zeilen_je_streifen=7)),
    ("ii_10_streifen", dict(breite=33, hoehe=27, bits=10)),
    ("mm_14_streifen", dict(breite=33, hoehe=27, bits=14, be=True, zeilen_je_streifen=5)),
    ("ii_16_streifen", dict(breite=24, hoehe=22, bits=16, zeilen_je_streifen=5)),
    ("mm_16_streifen", dict(breite=24, hoehe=22, bits=16, be=True)),
    ("ii_8_streifen", dict(breite=30, hoehe=24, bits=8, vorschau=False)),
    ("ii_12_kacheln", dict(breite=50, hoehe=34, bits=12, kacheln=(16, 16))),
    ("mm_16_kacheln", dict(breite=50, hoehe=34, bits=16, be=True, kacheln=(32, 16))),
    ("ii_14_verlustfrei", dict(breite=48, hoehe=32, bits=14, kacheln=(32, 16), verlustfrei=True)),
    ("mm_12_verlustfrei", dict(breite=40, hoehe=30, bits=12, be=True, kacheln=(16, 16), verlustfrei=True)),
    ("big_ii_12_streifen", dict(breite=40, hoehe=30, bits=12, big=True, zeilen_je_streifen=9)),
    ("big_mm_16_kacheln", dict(breite=50, hoehe=34, bits=16, be=True, big=True, kacheln=(16, 16))),
    ("farbe", dict(breite=24, hoehe=22, bits=12, schwarz=(256, 1), weiss=4000, neutral=[(1, 2), (1, 1), (2, 3)],
                   matrix=[(8, 10), (-2, 10), (-1, 10), (-3, 10), (11, 10), (2, 10), (0, 10), (1, 10), (6, 10)])),
]


# Files that must fail: name, arguments of dng() (values given or made), error kind and
# message.
FEHLERFAELLE = [
    ("ohne_dngversion", dict(breite=24, hoehe=22, bits=12, ifd0_ohne=(50706,)),
     "UngueltigeDaten", "DNG: die Kennung DNGVersion fehlt."),
    ("kompression_8", dict(breite=24, hoehe=22, bits=16, roh_extra={259: (SHORT, [8])}),
     "NichtUnterstuetzt", "DNG: die Kompression 8 wird nicht gelesen (nur unkomprimiert und verlustfreies JPEG)."),
    ("bits_11", dict(breite=24, hoehe=22, bits=16, roh_extra={258: (SHORT, [11])}),
     "NichtUnterstuetzt", "DNG: 11 Bit je Sensorwert werden nicht gelesen."),
    ("drei_kanaele", dict(breite=24, hoehe=22, bits=16, roh_extra={277: (SHORT, [3])}),
     "NichtUnterstuetzt",
     "DNG: nur Rohdaten mit einem Wert je Sensorzelle werden gelesen (kein LinearRaw mit drei Kanaelen)."),
    ("rohmass_8000x8001", dict(breite=2, hoehe=2, bits=16, roh_extra={256: (LONG, [8000]), 257: (LONG, [8001])}),
     "UngueltigeDaten", "DNG: unbrauchbare Rohbildmasse 8000x8001."),
    # Sides just below 2^32: their area does not fit in 63 bits.
    ("rohmass_fast_2hoch32", dict(breite=2, hoehe=2, bits=16,
                                  roh_extra={256: (LONG, [0xFF000004]), 257: (LONG, [0xFF000004])}),
     "UngueltigeDaten", "DNG: unbrauchbare Rohbildmasse 4278190084x4278190084."),
    ("gross_8000x8000", dict(breite=2, hoehe=2, bits=16, vorschau=False, modell="x" * 37,
                             roh_extra={256: (LONG, [8000]), 257: (LONG, [8000])}),
     "UngueltigeDaten", "DNG: die angegebenen Masse 8000x8000 brauchen selbst im guenstigsten Fall 8000000 Byte "
                        "Rohdaten, vorhanden sind 8."),
    ("ohne_rohbild", dict(breite=24, hoehe=22, bits=16, roh_extra={262: (SHORT, [2])}),
     "UngueltigeDaten", "DNG: kein Rohbild-Verzeichnis gefunden."),
    ("block_ausserhalb", dict(breite=24, hoehe=22, bits=16, roh_extra={279: (LONG, [5000])}),
     "UngueltigeDaten", "DNG: die angegebenen Masse 24x22 brauchen selbst im guenstigsten Fall 66 Byte "
                        "Rohdaten, vorhanden sind 0."),
    ("zweiter_block_ausserhalb", dict(breite=24, hoehe=22, bits=16, zeilen_je_streifen=11,
                                      roh_extra={279: (LONG, [528, 5000])}),
     "UngueltigeDaten", "DNG: ein Datenblock liegt ausserhalb der Datei."),
    ("kein_tiff", dict(breite=2, hoehe=2, bits=16, be=True, roh_extra={}),
     "UngueltigeDaten", "DNG: kein TIFF-Kopf."),
]

# Files whose samples are given: name, arguments of dng(), the samples ReadRaw must give.
WERTFAELLE = [
    # 12-bit packed: the bytes AB CD EF are the values 0xABC and 0xDEF, in both orders.
    ("zwoelf_ii", dict(breite=2, hoehe=1, bits=12, werte=[0xABC, 0xDEF]), [0xABC, 0xDEF]),
    ("zwoelf_mm", dict(breite=2, hoehe=1, bits=12, be=True, werte=[0xABC, 0xDEF]), [0xABC, 0xDEF]),
    # A strip shorter than its rows: 8 and 16 bits leave the rest 0, 12 bits read zero bits.
    ("kurz_16", dict(breite=3, hoehe=2, bits=16, werte=[1, 2, 3, 4, 5, 6], roh_extra={279: (LONG, [7])}),
     [1, 2, 3, 0, 0, 0]),
    ("kurz_8", dict(breite=3, hoehe=2, bits=8, werte=[1, 2, 3, 4, 5, 6], roh_extra={279: (LONG, [4])}),
     [1, 2, 3, 4, 0, 0]),
    ("kurz_12", dict(breite=2, hoehe=2, bits=12, werte=[0xABC, 0xDEF, 0x123, 0x456], roh_extra={279: (LONG, [4])}),
     [0xABC, 0xDEF, 0x120, 0]),
    # Two raw directories of equal size: the first SubIFD is read (its pattern is RGGB).
    ("zwei_gleich", dict(breite=4, hoehe=2, bits=16, werte=list(range(8)), zweite=True), list(range(8))),
]


def _u16(pfad, werte):
    with open(pfad, "wb") as f:
        f.write(struct.pack("<%dH" % len(werte), *werte))


def _tiff_werte(daten):
    """The 16-bit samples of dcraw's one-strip TIFF."""
    o = ">" if daten[:2] == b"MM" else "<"
    ifd = struct.unpack(o + "I", daten[4:8])[0]
    n = struct.unpack(o + "H", daten[ifd:ifd + 2])[0]
    felder = {}
    for i in range(n):
        tag, typ, anzahl, wert = struct.unpack(o + "HHII", daten[ifd + 2 + 12 * i:ifd + 14 + 12 * i])
        if typ == SHORT and anzahl == 1:
            wert &= 0xFFFF if o == "<" else 0xFFFFFFFF
            if o == ">":
                wert >>= 16
        felder[tag] = wert
    breite, hoehe, start = felder[256], felder[257], felder[273]
    return list(struct.unpack(o + "%dH" % (breite * hoehe), daten[start:start + 2 * breite * hoehe]))


def _pgm_werte(daten):
    """The 16-bit big-endian samples of a binary PGM."""
    teile = daten.split(maxsplit=4)
    breite, hoehe = int(teile[1]), int(teile[2])
    rest = teile[4] if len(teile) > 4 else b""
    rest = daten[len(daten) - 2 * breite * hoehe:]
    return list(struct.unpack(">%dH" % (breite * hoehe), rest))


def orakel(ordner, name):
    """dcraw -D -4 -T and LibRaw's unprocessed_raw on a file: their samples beside it,
    or nothing where the tool does not read the file (BigTIFF, packed tiles)."""
    import shutil
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        kopie = os.path.join(tmp, name + ".dng")
        shutil.copy(os.path.join(ordner, name + ".dng"), kopie)
        if subprocess.run(["dcraw", "-D", "-4", "-T", kopie], capture_output=True).returncode == 0:
            with open(os.path.join(tmp, name + ".tiff"), "rb") as f:
                _u16(os.path.join(ordner, name + ".dcraw.u16"), _tiff_werte(f.read()))
        r = subprocess.run(["unprocessed_raw", kopie], capture_output=True)
        if r.returncode == 0 and os.path.exists(kopie + ".pgm"):
            with open(kopie + ".pgm", "rb") as f:
                _u16(os.path.join(ordner, name + ".libraw.u16"), _pgm_werte(f.read()))
        for werkzeug, argumente in (("tiffdump", []), ("exiftool", ["-v3"])):
            r = subprocess.run([werkzeug] + argumente + [kopie], capture_output=True)
            with open(os.path.join(ordner, name + "." + werkzeug), "wb") as f:
                f.write(r.stdout)


def main():
    ordner = sys.argv[1]
    os.makedirs(ordner, exist_ok=True)
    with open(os.path.join(ordner, "eintraege.txt"), "w") as eintraege:
        for name, args in FAELLE:
            args = dict(args)
            werte = muster(args["breite"], args["hoehe"], args["bits"])
            daten, liste = dng(werte=werte, **args)
            with open(os.path.join(ordner, name + ".dng"), "wb") as f:
                f.write(daten)
            _u16(os.path.join(ordner, name + ".u16"), werte)
            orakel(ordner, name)
            for e in liste:
                eintraege.write("%s %d %d %d %d %d %d %d\n" % ((name,) + tuple(int(v) for v in e)))
            print(name, args["breite"], args["hoehe"], "big" if args.get("big") else "klassisch")
    with open(os.path.join(ordner, "fehler.txt"), "w") as liste:
        for name, args, art, meldung in FEHLERFAELLE:
            daten, _ = dng(werte=muster(args["breite"], args["hoehe"], 16), **args)
            if name == "gross_8000x8000":
                daten = daten.ljust(300, b"\0")  # the few hundred bytes that claim 64 million sites
            if name == "kein_tiff":
                daten = b"MX" + daten[2:]
            with open(os.path.join(ordner, name + ".dng"), "wb") as f:
                f.write(daten)
            liste.write("%s|%s|%s\n" % (name, art, meldung))
    with open(os.path.join(ordner, "werte.txt"), "w") as liste:
        for name, args, erwartet in WERTFAELLE:
            daten, _ = dng(**args)
            with open(os.path.join(ordner, name + ".dng"), "wb") as f:
                f.write(daten)
            _u16(os.path.join(ordner, name + ".u16"), erwartet)
            liste.write(name + "\n")


if __name__ == "__main__":
    main()
