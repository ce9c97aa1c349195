#!/usr/bin/python3
"""Tiny byte-built image files for the decoders' table tests.

Each case is a file plus one line of the table `faelle.txt` (tab-separated):
  <decoder> <file> ok <width> <height> <rgba hex>
  <decoder> <file> fehler <kind> <message>
  <decoder> <file> frames <loop count> <delay>:<rgba hex>,<delay>:<rgba hex>...
  <decoder> <file> anzahl <number of frames>
The files are small enough that the expected pixels are written out in full; the
cases stand where decoders break (check order, limits, odd corners of the formats).

  bildbau.py <output folder>
"""
import os
import struct
import sys
import zlib

faelle = []
ausgabe = None


def fall(decoder, name, daten, *erwartung):
    pfad = os.path.join(ausgabe, decoder, name)
    os.makedirs(os.path.dirname(pfad), exist_ok=True)
    with open(pfad, "wb") as f:
        f.write(daten)
    faelle.append("\t".join([decoder, decoder + "/" + name] + [str(e) for e in erwartung]))


def ok(decoder, name, daten, w, h, rgba):
    fall(decoder, name, daten, "ok", w, h, bytes(rgba).hex())


def fehler(decoder, name, daten, art, meldung):
    fall(decoder, name, daten, "fehler", art, meldung)


# ---------------------------------------------------------------- PNG

PNG_SIG = b"\x89PNG\r\n\x1a\n"


def chunk(typ, daten, crc=None):
    if crc is None:
        crc = zlib.crc32(typ + daten)
    return struct.pack(">I", len(daten)) + typ + daten + struct.pack(">I", crc & 0xFFFFFFFF)


def ihdr(w, h, tiefe, typ, interlace=0, kompression=0, filter_=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, tiefe, typ, kompression, filter_, interlace))


def png(w, h, tiefe, typ, zeilen, *extra, interlace=0, iend=True, davor=()):
    """zeilen: the filtered scanline bytes (filter byte included), deflated here."""
    teile = [PNG_SIG, ihdr(w, h, tiefe, typ, interlace)] + list(davor)
    teile.append(chunk(b"IDAT", zlib.compress(bytes(zeilen))))
    teile += list(extra)
    if iend:
        teile.append(chunk(b"IEND", b""))
    return b"".join(teile)


def png_faelle():
    U, N = "UngueltigeDaten", "NichtUnterstuetzt"
    ok("png", "grau1.png", png(1, 1, 1, 0, [0, 0x80]), 1, 1, [255, 255, 255, 255])
    ok("png", "grau1_trns.png", png(1, 1, 1, 0, [0, 0x80], davor=[chunk(b"tRNS", b"\x00\x01")]),
       1, 1, [255, 255, 255, 0])
    # 2-bit grey, four pixels 0..3 stretched to 0, 85, 170, 255.
    ok("png", "grau2.png", png(4, 1, 2, 0, [0, 0b00011011]), 4, 1,
       [0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255])
    px16 = struct.pack(">HHH", 0x12FF, 0x3400, 0x56AB)
    ok("png", "rgb16.png", png(1, 1, 16, 2, b"\x00" + px16), 1, 1, [0x12, 0x34, 0x56, 255])
    # A key sharing only the high bytes leaves the pixel opaque; the exact key clears it.
    ok("png", "rgb16_trns_hoch.png",
       png(1, 1, 16, 2, b"\x00" + px16, davor=[chunk(b"tRNS", struct.pack(">HHH", 0x1200, 0x3411, 0x5600))]),
       1, 1, [0x12, 0x34, 0x56, 255])
    ok("png", "rgb16_trns_genau.png", png(1, 1, 16, 2, b"\x00" + px16, davor=[chunk(b"tRNS", px16)]),
       1, 1, [0x12, 0x34, 0x56, 0])
    ok("png", "grau16_trns.png",
       png(2, 1, 16, 0, b"\x00" + struct.pack(">HH", 0xAB00, 0xABCD), davor=[chunk(b"tRNS", b"\xab\xcd")]),
       2, 1, [0xAB, 0xAB, 0xAB, 255, 0xAB, 0xAB, 0xAB, 0])
    ok("png", "palette_index5.png", png(1, 1, 8, 3, [0, 5], davor=[chunk(b"PLTE", b"\x10\x20\x30\x40\x50\x60")]),
       1, 1, [0, 0, 0, 255])
    ok("png", "palette_trns.png",
       png(3, 1, 8, 3, [0, 0, 1, 2], davor=[chunk(b"PLTE", b"\x10\x20\x30\x40\x50\x60"), chunk(b"tRNS", b"\x80")]),
       3, 1, [0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 255, 0, 0, 0, 255])
    ok("png", "rgba_trns.png", png(1, 1, 8, 6, [0, 1, 2, 3, 4], davor=[chunk(b"tRNS", b"\x00\x01\x00\x02\x00\x03")]),
       1, 1, [1, 2, 3, 4])
    ok("png", "grau_alpha.png", png(1, 1, 8, 4, [0, 9, 77]), 1, 1, [9, 9, 9, 77])
    # Interlaced 1x1: pass 1 alone. Interlaced 3x3: passes 2 (x starts at 4) and 3
    # (y starts at 4) are empty and take no bytes.
    ok("png", "adam7_1x1.png", png(1, 1, 8, 0, [0, 200], interlace=1), 1, 1, [200, 200, 200, 255])
    # Passes of 3x3: 1 (1x1: (0,0)), 4 (1x1: (2,0)), 5 (2x1: (0,2),(2,2)), 6 (1x2: (1,0),(1,2)),
    # 7 (3x1: row 1).
    werte = {}
    zeilen = []
    n = 10
    for (x0, y0, dx, dy) in [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]:
        pw = max(0, (3 + dx - x0 - 1) // dx)
        ph = max(0, (3 + dy - y0 - 1) // dy)
        if pw == 0 or ph == 0:
            continue
        for i in range(ph):
            zeilen.append(0)
            for j in range(pw):
                werte[(x0 + j * dx, y0 + i * dy)] = n
                zeilen.append(n)
                n += 10
    erwartet = []
    for y in range(3):
        for x in range(3):
            v = werte[(x, y)]
            erwartet += [v, v, v, 255]
    ok("png", "adam7_3x3.png", png(3, 3, 8, 0, zeilen, interlace=1), 3, 3, erwartet)
    # IDAT split by an unknown chunk, a second PLTE that is ignored, no IEND.
    daten = zlib.compress(bytes([0, 0, 1]))
    geteilt = (PNG_SIG + ihdr(2, 1, 8, 3) + chunk(b"PLTE", b"\x01\x02\x03\x04\x05\x06") +
               chunk(b"IDAT", daten[:3]) + chunk(b"abCd", b"xyz") + chunk(b"PLTE", b"\xff" * 6) +
               chunk(b"IDAT", daten[3:]))
    ok("png", "idat_geteilt.png", geteilt, 2, 1, [1, 2, 3, 255, 4, 5, 6, 255])
    ok("png", "crc_falsch.png", png(1, 1, 8, 0, [0, 7]).replace(chunk(b"IEND", b""), chunk(b"IEND", b"", crc=1)),
       1, 1, [7, 7, 7, 255])
    # Filters: sub, up, average and Paeth on a 2x2 RGB image with known results.
    zeilen = [1, 10, 20, 30, 5, 5, 5,  # sub: second pixel 15, 25, 35
              4, 1, 1, 1, 1, 1, 1]  # Paeth below: left/up/upleft picks
    # Row 2 Paeth: pixel 0: left 0, up 10, upleft 0 -> p = 10, picks up -> 11, 21, 31.
    # pixel 1: left 11, up 15, upleft 10 -> p = 16, pa = 5, pb = 1, pc = 6 -> up 15 -> 16, 26, 36.
    ok("png", "filter_sub_paeth.png", png(2, 2, 8, 2, zeilen), 2, 2,
       [10, 20, 30, 255, 15, 25, 35, 255, 11, 21, 31, 255, 16, 26, 36, 255])
    ok("png", "filter_avg_up.png", png(2, 2, 8, 0, [3, 100, 50, 2, 1, 1]), 2, 2,
       [100, 100, 100, 255, 100, 100, 100, 255, 101, 101, 101, 255, 101, 101, 101, 255])

    # Failures, in the order of the checks.
    fehler("png", "ohne_signatur.png", b"\x89PNG\r\n\x1a", U, "Kein PNG (Signatur fehlt).")
    ganz = png(1, 1, 8, 0, [0, 7])
    fehler("png", "abgeschnitten_crc.png", ganz[:-2], U, "PNG-Chunk abgeschnitten.")
    fehler("png", "laenge_2hoch31.png", PNG_SIG + struct.pack(">I", 1 << 31) + b"IDAT" + b"\0" * 8, U,
           "PNG-Chunk abgeschnitten.")
    fehler("png", "ihdr_kurz.png", PNG_SIG + chunk(b"IHDR", b"\0" * 12), U, "IHDR zu kurz.")
    fehler("png", "ohne_ihdr.png", PNG_SIG + chunk(b"IEND", b""), U, "PNG ohne gueltigen IHDR.")
    fehler("png", "breite_0.png", png(0, 1, 8, 0, [0]), U, "PNG ohne gueltigen IHDR.")
    fehler("png", "breite_negativ.png", png(0x80000000, 1, 8, 0, [0]), U, "PNG ohne gueltigen IHDR.")
    fehler("png", "kompression_1.png", PNG_SIG + ihdr(1, 1, 8, 0, kompression=1), N,
           "PNG mit Kompressionsverfahren 1 wird nicht unterstuetzt (der Standard kennt nur 0 = Deflate).")
    fehler("png", "filterverfahren_1.png", PNG_SIG + ihdr(1, 1, 8, 0, filter_=1), N,
           "PNG mit Filterverfahren 1 wird nicht unterstuetzt (der Standard kennt nur 0).")
    fehler("png", "interlace_2.png", PNG_SIG + ihdr(1, 1, 8, 0, interlace=2), N,
           "PNG mit Interlace-Verfahren 2 wird nicht unterstuetzt (der Standard kennt nur 0 = keines und 1 = Adam7).")
    fehler("png", "zu_gross.png", PNG_SIG + ihdr(8001, 8000, 8, 0), N,
           "PNG ist zu gross: 8001x8000 Pixel ueberschreitet die Grenze von 64000000 Pixeln.")
    # 8000 x 8000 passes the pixel cap; it fails only for its missing data.
    fehler("png", "an_der_grenze.png", PNG_SIG + ihdr(8000, 8000, 1, 0) + chunk(b"IDAT", zlib.compress(b"\0")),
           U, "PNG-Bilddaten zu kurz.")
    # The size check comes before the colour type check.
    fehler("png", "zu_gross_farbtyp_1.png", PNG_SIG + ihdr(8001, 8000, 8, 1), N,
           "PNG ist zu gross: 8001x8000 Pixel ueberschreitet die Grenze von 64000000 Pixeln.")
    fehler("png", "farbtyp_1.png", PNG_SIG + ihdr(1, 1, 8, 1), U, "Unbekannter PNG-Farbtyp 1.")
    fehler("png", "farbtyp_7.png", PNG_SIG + ihdr(1, 1, 8, 7), U, "Unbekannter PNG-Farbtyp 7.")
    fehler("png", "rgb_4bit.png", PNG_SIG + ihdr(1, 1, 4, 2), N,
           "PNG mit Farbtyp 2 und 4 Bit wird nicht unterstuetzt \u2014 diese Kombination ist im PNG-Standard nicht vorgesehen.")
    fehler("png", "palette_16bit.png", PNG_SIG + ihdr(1, 1, 16, 3), N,
           "PNG mit Farbtyp 3 und 16 Bit wird nicht unterstuetzt \u2014 diese Kombination ist im PNG-Standard nicht vorgesehen.")
    fehler("png", "ohne_plte.png", png(1, 1, 8, 3, [0, 0]), U, "Indexed-PNG mit fehlender/ungueltiger PLTE.")
    fehler("png", "plte_4.png", png(1, 1, 8, 3, [0, 0], davor=[chunk(b"PLTE", b"\0" * 4)]), U,
           "Indexed-PNG mit fehlender/ungueltiger PLTE.")
    fehler("png", "rgba_6000.png", PNG_SIG + ihdr(6000, 6000, 8, 6), U, "PNG-Bild ueberschreitet das Speicherbudget.")
    fehler("png", "deflate_kaputt.png", PNG_SIG + ihdr(1, 1, 8, 0) + chunk(b"IDAT", b"\x78\x9c\xff\xff\xff"), U,
           "PNG-Bilddaten (Deflate) sind beschaedigt.")
    fehler("png", "ohne_idat.png", PNG_SIG + ihdr(1, 1, 8, 0) + chunk(b"IEND", b""), U, "PNG-Bilddaten zu kurz.")
    fehler("png", "zeile_fehlt.png", png(1, 2, 8, 0, [0, 1]), U, "PNG-Bilddaten zu kurz.")
    fehler("png", "filter_5.png", png(1, 1, 8, 0, [5, 1]), U, "Unbekannter PNG-Zeilenfilter 5.")
    # Adler-32: a wrong checksum is damage; a stream cut after the image bytes is not.
    strom = zlib.compress(bytes([0, 42]))
    fehler("png", "adler_falsch.png",
           PNG_SIG + ihdr(1, 1, 8, 0) + chunk(b"IDAT", strom[:-4] + bytes(4)) + chunk(b"IEND", b""),
           U, "PNG-Bilddaten (Deflate) sind beschaedigt.")
    ok("png", "adler_fehlt.png", PNG_SIG + ihdr(1, 1, 8, 0) + chunk(b"IDAT", strom[:-4]) + chunk(b"IEND", b""),
       1, 1, [42, 42, 42, 255])
    # Data beyond the expected size is never inflated.
    ok("png", "zu_viele_daten.png", png(1, 1, 8, 0, [0, 42, 0, 43, 0, 44]), 1, 1, [42, 42, 42, 255])


# ---------------------------------------------------------------- APNG


def fctl(seq, w, h, x=0, y=0, num=1, den=10, dispose=0, blend=0):
    return chunk(b"fcTL", struct.pack(">IIIIIHHBB", seq, w, h, x, y, num, den, dispose, blend))


def rgba_daten(w, h, pixel):
    zeilen = b""
    for i in range(h):
        zeilen += b"\0" + bytes(pixel[i * w * 4:(i + 1) * w * 4])
    return zlib.compress(zeilen)


def apng(w, h, frames, loop=0, default=None):
    """frames: (fctl arguments, pixels); the first frame is the IDAT image unless
    `default` gives a separate default image (then all frames are fdAT)."""
    teile = [PNG_SIG, ihdr(w, h, 8, 6), chunk(b"acTL", struct.pack(">II", len(frames), loop))]
    seq = 0
    if default is not None:
        teile.append(chunk(b"IDAT", rgba_daten(w, h, default)))
    for n, (args, pixel) in enumerate(frames):
        fw, fh = args.get("w", w), args.get("h", h)
        teile.append(fctl(seq, **dict(args, w=fw, h=fh)))
        seq += 1
        daten = rgba_daten(max(fw, 1), max(fh, 1), pixel)
        if n == 0 and default is None:
            teile.append(chunk(b"IDAT", daten))
        else:
            teile.append(chunk(b"fdAT", struct.pack(">I", seq) + daten))
            seq += 1
    teile.append(chunk(b"IEND", b""))
    return b"".join(teile)


def frames_text(frames):
    return ",".join(f"{d}:{bytes(p).hex()}" for d, p in frames)


def apng_faelle():
    U = "UngueltigeDaten"
    rot = [255, 0, 0, 255]
    # Delays: 1/0 counts as 1/100; halves round to even.
    datei = apng(1, 1, [({"num": 1, "den": 0}, rot), ({"num": 1, "den": 3}, rot), ({"num": 1, "den": 2000}, rot),
                        ({"num": 3, "den": 2000}, rot)], loop=3)
    fall("apng", "delays.png", datei, "frames", 3, frames_text([(10, rot), (333, rot), (0, rot), (2, rot)]))
    # A half-transparent frame blended onto the empty canvas keeps its colour.
    datei = apng(1, 1, [({"blend": 1}, [255, 0, 0, 128])])
    fall("apng", "blend_leer.png", datei, "frames", 0, frames_text([(100, [255, 0, 0, 128])]))
    # Blended over an opaque frame: the plain mix, 255 * 128/255 + 0 = 128, 255 * 127/255 = 127.
    datei = apng(1, 1, [({}, [0, 0, 255, 255]), ({"blend": 1}, [255, 0, 0, 128])])
    fall("apng", "blend_deckend.png", datei, "frames", 0,
         frames_text([(100, [0, 0, 255, 255]), (100, [128, 0, 127, 255])]))
    # Dispose 2 on the first frame restores the empty canvas; dispose 1 clears the rectangle.
    datei = apng(2, 1, [({"dispose": 2}, [1, 2, 3, 255] * 2), ({"w": 1, "h": 1, "x": 1, "dispose": 1}, [9, 9, 9, 255]),
                        ({"w": 1, "h": 1}, [7, 7, 7, 255])])
    fall("apng", "dispose.png", datei, "frames", 0,
         frames_text([(100, [1, 2, 3, 255] * 2), (100, [0, 0, 0, 0, 9, 9, 9, 255]), (100, [7, 7, 7, 255, 0, 0, 0, 0])]))
    # The default image before the first fcTL is not part of the animation.
    datei = apng(1, 1, [({}, [5, 5, 5, 255]), ({}, [6, 6, 6, 255])], default=[1, 1, 1, 255])
    fall("apng", "default_bild.png", datei, "frames", 0, frames_text([(100, [5, 5, 5, 255]), (100, [6, 6, 6, 255])]))
    # One fcTL before two IDAT chunks: the frame is made of both.
    daten = rgba_daten(1, 1, [4, 3, 2, 255])
    datei = (PNG_SIG + ihdr(1, 1, 8, 6) + chunk(b"acTL", struct.pack(">II", 1, 0)) + fctl(0, 1, 1) +
             chunk(b"IDAT", daten[:5]) + chunk(b"IDAT", daten[5:]) + chunk(b"IEND", b""))
    fall("apng", "zwei_idat.png", datei, "frames", 0, frames_text([(100, [4, 3, 2, 255])]))
    # acTL after the first IDAT: still an animation for the decoder (its fdAT frames).
    datei = (PNG_SIG + ihdr(1, 1, 8, 6) + chunk(b"IDAT", rgba_daten(1, 1, [1, 1, 1, 255])) +
             chunk(b"acTL", struct.pack(">II", 1, 0)) + fctl(0, 1, 1, num=1, den=50) +
             chunk(b"fdAT", struct.pack(">I", 1) + rgba_daten(1, 1, [8, 8, 8, 255])) + chunk(b"IEND", b""))
    fall("apng", "actl_spaet.png", datei, "frames", 0, frames_text([(20, [8, 8, 8, 255])]))
    # A frame of width 0 is rebuilt 1 wide; one partly outside the canvas is clipped.
    datei = apng(2, 2, [({}, [0, 0, 0, 255] * 4), ({"w": 0, "h": 1, "x": 1, "y": 1}, [3, 3, 3, 255]),
                        ({"w": 2, "h": 2, "x": 1, "y": 0}, [5, 5, 5, 255] * 4)])
    fall("apng", "rand.png", datei, "frames", 0,
         frames_text([(100, [0, 0, 0, 255] * 4), (100, [0, 0, 0, 255] * 3 + [3, 3, 3, 255]),
                      (100, [0, 0, 0, 255, 5, 5, 5, 255, 0, 0, 0, 255, 5, 5, 5, 255])]))
    # Without acTL: a still image of one frame.
    fall("apng", "still.png", png(1, 1, 8, 0, [0, 9]), "frames", 0, frames_text([(0, [9, 9, 9, 255])]))
    # The budget: 4000 x 4000 at 32,000,000 pixels gives two frames, 6000 x 6000 one.
    klein = {"w": 1, "h": 1}
    fall("apng", "budget_4000.png", apng(4000, 4000, [(klein, rot)] * 3), "anzahl", 2)
    fall("apng", "budget_6000.png", apng(6000, 6000, [(klein, rot)] * 3), "anzahl", 1)
    fehler("apng", "ohne_signatur.png", b"\x89PNG", U, "Kein PNG (Signatur fehlt).")
    fehler("apng", "block_draussen.png", apng(1, 1, [({}, rot)])[:-3], U, "PNG-Block liegt ausserhalb der Datei.")
    fehler("apng", "ohne_idat.png", PNG_SIG + ihdr(1, 1, 8, 6) + chunk(b"IEND", b""), U,
           "PNG ohne Kopf oder ohne Bilddaten.")
    fehler("apng", "ohne_ihdr.png", PNG_SIG + chunk(b"IDAT", b""), U, "PNG ohne Kopf oder ohne Bilddaten.")
    fehler("apng", "masse_0.png", apng(0, 5, [({"w": 1, "h": 1}, rot)]), U, "PNG: unbrauchbare Masse 0x5.")
    fehler("apng", "masse_gross.png", apng(8001, 8000, [({"w": 1, "h": 1}, rot)]), U,
           "PNG: unbrauchbare Masse 8001x8000.")
    # A frame's own PNG errors pass through.
    fehler("apng", "frame_kaputt.png", apng(1, 1, [({}, rot), ({"w": 2}, [1] * 4)]), U, "PNG-Bilddaten zu kurz.")


# ---------------------------------------------------------------- GIF


def lzw_codes(codes, m):
    """Packs codes least significant bit first at the widths a decoder uses."""
    klar = 1 << m
    breite, frei, vorher = m + 1, klar + 2, None
    bits = []
    for code in codes:
        bits += [(code >> b) & 1 for b in range(breite)]
        if code == klar:
            breite, frei, vorher = m + 1, klar + 2, None
        elif code == klar + 1:
            pass
        elif vorher is None:
            vorher = code
        else:
            if frei < 4096:
                frei += 1
                if frei == 1 << breite and breite < 12:
                    breite += 1
            vorher = code
    bits += [0] * (-len(bits) % 8)
    return bytes(sum(bits[i + b] << b for b in range(8)) for i in range(0, len(bits), 8))


def sub_bloecke(daten):
    aus = b""
    for i in range(0, len(daten), 255):
        teil = daten[i:i + 255]
        aus += bytes([len(teil)]) + teil
    return aus + b"\0"


def gif_bild(w, h, indizes, m=2, x=0, y=0, lokal=None, interlace=False, codes=None):
    flags = (0x40 if interlace else 0)
    tafel = b""
    if lokal is not None:
        groesse = max(0, (len(lokal) // 3 - 1).bit_length() - 1)
        flags |= 0x80 | groesse
        tafel = lokal + b"\0" * ((2 << groesse) * 3 - len(lokal))
    if codes is None:
        # Clear, then each index as a literal, clearing before the table would grow.
        codes, zahl = [1 << m], 0
        for i in indizes:
            codes.append(i)
            zahl += 1
            if zahl == (1 << m) - 1:
                codes.append(1 << m)
                zahl = 0
        codes.append((1 << m) + 1)
    return (b"\x2c" + struct.pack("<HHHHB", x, y, w, h, flags) + tafel + bytes([m]) +
            sub_bloecke(lzw_codes(codes, m)))


def gif(w, h, *bloecke, tafel=b"\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff", version=b"GIF89a", ende=True):
    flags = 0
    if tafel:
        groesse = max(0, (len(tafel) // 3 - 1).bit_length() - 1)
        flags = 0x80 | groesse
        tafel = tafel + b"\0" * ((2 << groesse) * 3 - len(tafel))
    return version + struct.pack("<HHBBB", w, h, flags, 0, 0) + tafel + b"".join(bloecke) + (b"\x3b" if ende else b"")


def gce(delay=0, transparent=None, dispose=0):
    packed = (dispose << 2) | (1 if transparent is not None else 0)
    return b"\x21\xf9\x04" + struct.pack("<BHB", packed, delay, transparent or 0) + b"\0"


def netscape(n):
    return b"\x21\xff\x0bNETSCAPE2.0\x03\x01" + struct.pack("<H", n) + b"\0"


def gif_faelle():
    U, N = "UngueltigeDaten", "NichtUnterstuetzt"
    SCHWARZ, ROT, GRUEN, BLAU = [0, 0, 0, 255], [255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 255]
    farbe = [SCHWARZ, ROT, GRUEN, BLAU]
    # The codes 4 (clear), 0, 1, 6, 8: 6 is (0, 1), 8 is the next free code: (0, 1) + 0.
    datei = gif(7, 1, gif_bild(7, 1, None, codes=[4, 0, 1, 6, 8, 5]), version=b"GIF87a")
    ok("gif", "lzw_4_0_1_6_8.gif", datei, 7, 1, sum((farbe[i] for i in [0, 1, 0, 1, 0, 1, 0]), []))
    fall("gif_anim", "lzw_4_0_1_6_8.gif", datei, "frames", 0,
         "0:" + bytes(sum((farbe[i] for i in [0, 1, 0, 1, 0, 1, 0]), [])).hex())
    fehler("gif", "code_ausserhalb.gif", gif(7, 1, gif_bild(7, 1, None, codes=[4, 0, 1, 0, 9, 5])), U,
           "GIF-LZW: Code ausserhalb des Woerterbuchs.")
    fehler("gif", "erster_code.gif", gif(2, 1, gif_bild(2, 1, None, codes=[4, 6, 5])), U, "GIF-LZW: ungueltiger erster Code.")
    # A full table without a clear code: 4091 literals fill it (width 12), later codes add
    # nothing and keep the width; 4095 then stands for (0, 0).
    codes = [4] + [0] * 4100 + [4095, 1, 5]
    n = 4100 + 2 + 1
    ok("gif", "tabelle_voll.gif", gif(n, 1, gif_bild(n, 1, None, codes=codes)), n, 1,
       SCHWARZ * 4102 + ROT)
    # Interlaced rows arrive in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    reihen = [0, 8, 4, 2, 6, 1, 3, 5, 7, 9]
    indizes = [reihen.index(y) % 4 for y in range(10)]
    strom = [reihen[i] % 4 for i in range(10)]
    ok("gif", "interlace.gif", gif(1, 10, gif_bild(1, 10, strom, interlace=True)), 1, 10,
       sum((farbe[reihen[i] % 4] for i in sorted(range(10), key=lambda i: reihen[i])), []))
    ok("gif", "transparent.gif", gif(2, 1, gce(transparent=1), gif_bild(2, 1, [1, 2])), 2, 1, [255, 0, 0, 0] + GRUEN)
    ok("gif", "index_draussen.gif", gif(2, 1, gif_bild(2, 1, [2, 3], m=2), tafel=b"\x01\x02\x03\x04\x05\x06"),
       2, 1, [0, 0, 0, 255, 0, 0, 0, 255])
    ok("gif", "lokal.gif", gif(1, 1, gif_bild(1, 1, [1], lokal=b"\x09\x09\x09\x08\x08\x08")), 1, 1, [8, 8, 8, 255])
    # The first image at its own size, not composed; the animation places it.
    datei = gif(3, 2, gif_bild(1, 1, [1], x=1, y=1), gif_bild(1, 1, [2], x=2, y=0))
    ok("gif", "erstes_bild.gif", datei, 1, 1, ROT)
    leer = [0, 0, 0, 0]
    fall("gif_anim", "erstes_bild.gif", datei, "frames", 0,
         frames_text([(0, leer * 4 + ROT + leer), (0, leer * 2 + GRUEN + leer + ROT + leer)]))
    # Disposal 2 clears only the part inside the canvas; disposal 3 restores the canvas.
    datei = gif(2, 2, gce(delay=5, dispose=2), gif_bild(2, 2, [1, 1, 1, 1], x=1, y=1),
                gce(dispose=3), gif_bild(1, 1, [2]), gif_bild(1, 1, [3], x=1))
    fall("gif_anim", "entsorgung.gif", datei, "frames", 0,
         frames_text([(50, leer * 3 + ROT), (0, GRUEN + leer * 3), (0, leer + BLAU + leer * 2)]))
    # A logical screen of 0 x 0 takes the first image's size.
    fall("gif_anim", "schirm_0.gif", gif(0, 0, gif_bild(1, 2, [3, 1])), "frames", 0, frames_text([(0, BLAU + ROT)]))
    fall("gif_anim", "schleife_3.gif", gif(1, 1, netscape(3), gif_bild(1, 1, [1])), "frames", 3, frames_text([(0, ROT)]))
    animexts = b"\x21\xff\x0bANIMEXTS1.0\x03\x01\x05\x00\x00"
    fall("gif_anim", "animexts.gif", gif(1, 1, animexts, gif_bild(1, 1, [1])), "frames", 0, frames_text([(0, ROT)]))
    fall("gif_anim", "ohne_trailer.gif", gif(1, 1, gif_bild(1, 1, [1]), ende=False), "frames", 0, frames_text([(0, ROT)]))
    fall("gif_anim", "budget_4000.gif", gif(4000, 4000, *[gif_bild(1, 1, [1])] * 10), "anzahl", 2)
    fehler("gif_anim", "flaeche_gross.gif", gif(8001, 8000, gif_bild(1, 1, [1])), N,
           "GIF-Flaeche ueberschreitet den Pixel-Deckel.")

    fehler("gif", "ohne_signatur.gif", b"GIF88a" + b"\0" * 10, U, "Kein GIF (Signatur fehlt).")
    fehler("gif", "kurz.gif", b"GIF89a\1\0\1\0\0\0", U, "Kein GIF (Signatur fehlt).")
    fehler("gif", "tafel_kurz.gif", b"GIF89a\1\0\1\0\x87\0\0" + b"\0" * 100, U, "GIF-Farbtabelle abgeschnitten.")
    fehler("gif", "ohne_bild.gif", gif(1, 1, ende=False), U, "GIF ohne Bildrahmen.")
    fehler("gif_anim", "ohne_bild.gif", gif(1, 1), U, "GIF ohne Bildrahmen.")
    fehler("gif", "trailer.gif", gif(1, 1), U, "GIF endet ohne Bilddaten.")
    fehler("gif", "block_00.gif", gif(1, 1, b"\x00"), U, "Unbekannter GIF-Blockkennung 0x00.")
    fehler("gif_anim", "block_00.gif", gif(1, 1, gif_bild(1, 1, [1]), b"\x00", gif_bild(1, 1, [1])), U,
           "Unbekannter GIF-Blockkennung 0x00.")
    fehler("gif", "block_ab.gif", gif(1, 1, b"\xab"), U, "Unbekannter GIF-Blockkennung 0xAB.")
    fehler("gif", "erweiterung_kurz.gif", gif(1, 1, b"\x21", ende=False), U, "GIF-Erweiterung abgeschnitten.")
    fehler("gif", "gce_kaputt.gif", gif(1, 1, b"\x21\xf9\x05\0\0\0\0\0"), U, "GIF Graphic Control Extension beschaedigt.")
    fehler("gif", "gce_kurz.gif", gif(1, 1, b"\x21\xf9\x04\0\0", ende=False), U, "GIF Graphic Control Extension beschaedigt.")
    fehler("gif", "sub_bloecke.gif", gif(1, 1, b"\x21\xfe\x01a", ende=False), U, "GIF-Sub-Bloecke abgeschnitten.")
    fehler("gif", "sub_block.gif", gif(1, 1, b"\x21\xfe\x05ab", ende=False), U, "GIF-Sub-Block abgeschnitten.")
    fehler("gif", "descriptor.gif", gif(1, 1, b"\x2c\0\0\0\0\1\0\1", ende=False), U, "GIF Image Descriptor abgeschnitten.")
    fehler("gif_anim", "descriptor.gif", gif(1, 1, b"\x2c\0\0\0\0\1\0\1", ende=False), U,
           "GIF Image Descriptor abgeschnitten.")
    fehler("gif", "groesse_0.gif", gif(1, 1, b"\x2c" + struct.pack("<HHHHB", 0, 0, 0, 1, 0)), U, "GIF-Bild mit Groesse 0.")
    fehler("gif", "zu_gross.gif", gif(1, 1, b"\x2c" + struct.pack("<HHHHB", 0, 0, 8001, 8000, 0)), N,
           "GIF ist zu gross: 8001x8000 ueberschreitet die Grenze von 64000000 Pixeln.")
    fehler("gif", "ohne_tafel.gif", gif(1, 1, gif_bild(1, 1, [0]), tafel=b""), N,
           "GIF ohne Farbtabelle (weder global noch lokal) wird nicht unterstuetzt.")
    fehler("gif", "ohne_daten.gif", gif(1, 1, b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0), ende=False), U,
           "GIF-Bilddaten fehlen.")
    fehler("gif", "codebreite_9.gif", gif(1, 1, b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x09\0"), U,
           "Ungueltige GIF-LZW-Mindestcodebreite 9.")
    fehler("gif", "codebreite_1.gif", gif(1, 1, b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x01\0"), U,
           "Ungueltige GIF-LZW-Mindestcodebreite 1.")
    fehler("gif", "bild_sub_bloecke.gif", gif(1, 1, b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x01\x44",
                                               ende=False), U, "GIF-Bild-Sub-Bloecke abgeschnitten.")
    fehler("gif", "bild_sub_block.gif", gif(1, 1, b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x05\x44",
                                             ende=False), U, "GIF-Bild-Sub-Block abgeschnitten.")
    fehler("gif", "zu_wenig_pixel.gif", gif(3, 1, gif_bild(3, 1, None, codes=[4, 1, 5])), U,
           "GIF-Bilddaten zu kurz (LZW-Strom liefert zu wenige Pixel).")
    # A tiny file that claims the largest image fails for its data, not for memory.
    fehler("gif", "riesig_leer.gif", gif(8000, 8000, gif_bild(8000, 8000, None, codes=[4, 1, 5])), U,
           "GIF-Bilddaten zu kurz (LZW-Strom liefert zu wenige Pixel).")


# ---------------------------------------------------------------- BMP


def bmp(w, h, bits, pixel, kompression=0, palette=b"", hs=40, benutzt=0, masken=None, versatz=None, rest=b""):
    """A file header, a DIB header of `hs` bytes (12: OS/2 core), masks, palette, pixels."""
    if hs == 12:
        kopf = struct.pack("<IHHHH", 12, w, h, 1, bits)
    else:
        kopf = struct.pack("<IiiHHIIiiII", hs, w, h, 1, bits, kompression, len(pixel), 2835, 2835, benutzt, 0)
        if masken is not None and hs >= 52:
            kopf += struct.pack("<III", *masken[:3]) + (struct.pack("<I", masken[3]) if hs >= 56 else b"")
        kopf += b"\0" * (hs - len(kopf))
        if masken is not None and hs < 52:
            kopf += struct.pack("<III", *masken[:3])
    if versatz is None:
        versatz = 14 + len(kopf) + len(palette)
    return b"BM" + struct.pack("<IHHI", 14 + len(kopf) + len(palette) + len(pixel), 0, 0, versatz) + kopf + palette + pixel + rest


def bgr0(*farben):
    return b"".join(bytes([b, g, r, 0]) for r, g, b in farben)


def bmp_faelle():
    U, N, B = "UngueltigeDaten", "NichtUnterstuetzt", "BereichsFehler"
    # 2 x 2, 24 bits: the first stored row is the bottom one; rows padded to 8 bytes.
    zeilen = bytes([1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0])
    unten = [3, 2, 1, 255, 6, 5, 4, 255]
    oben = [9, 8, 7, 255, 12, 11, 10, 255]
    ok("bmp", "rgb24.bmp", bmp(2, 2, 24, zeilen), 2, 2, oben + unten)
    ok("bmp", "rgb24_oben.bmp", bmp(2, -2, 24, zeilen), 2, 2, unten + oben)
    # 1 bit, palette blue and white: bit 0 of the first byte is the eighth pixel.
    ok("bmp", "bit1.bmp", bmp(8, 1, 1, b"\x01\0\0\0", palette=bgr0((0, 0, 255), (255, 255, 255))), 8, 1,
       [0, 0, 255, 255] * 7 + [255, 255, 255, 255])
    ok("bmp", "bit4.bmp", bmp(3, 1, 4, b"\x10\x20\0\0", palette=bgr0((1, 1, 1), (2, 2, 2), (3, 3, 3))), 3, 1,
       [2, 2, 2, 255, 1, 1, 1, 255, 3, 3, 3, 255])
    # Colours used 2, index 5: black, opaque.
    ok("bmp", "benutzt_2.bmp", bmp(1, 1, 8, b"\x05\0\0\0", benutzt=2, palette=bgr0((9, 9, 9), (8, 8, 8))), 1, 1,
       [0, 0, 0, 255])
    # Colours used 300 in an 8-bit file: the table keeps its 256 entries, read in full,
    # and the 44 entries' worth of bytes after them stay unread.
    voll = bgr0(*[(i, i, i) for i in range(255)], (7, 8, 9)) + b"\xee" * (44 * 4)
    ok("bmp", "benutzt_300.bmp", bmp(1, 1, 8, b"\xff\0\0\0", benutzt=300, palette=voll), 1, 1, [7, 8, 9, 255])
    # 16 bits without bit fields: 5-5-5, 31 gives 255, 16 gives 132.
    ok("bmp", "bit16.bmp", bmp(2, 1, 16, struct.pack("<HH", 0x7FFF, 0x4210)), 2, 1,
       [255, 255, 255, 255, 132, 132, 132, 255])
    ok("bmp", "bit16_565.bmp", bmp(1, 1, 16, struct.pack("<HH", 0xF81F, 0), kompression=3,
                                   masken=(0xF800, 0x07E0, 0x001F, 0)), 1, 1, [255, 0, 255, 255])
    # 32 bits without bit fields: the fourth byte is alpha, so zeros make it transparent.
    ok("bmp", "bit32_alpha0.bmp", bmp(1, 1, 32, bytes([10, 20, 30, 0])), 1, 1, [30, 20, 10, 0])
    ok("bmp", "bit32_alpha.bmp", bmp(1, 1, 32, bytes([10, 20, 30, 77])), 1, 1, [30, 20, 10, 77])
    # Bit fields in a 40-byte header carry no alpha mask: opaque.
    ok("bmp", "bit32_felder.bmp", bmp(1, 1, 32, bytes([10, 20, 30, 0]), kompression=3,
                                      masken=(0xFF0000, 0xFF00, 0xFF, 0)), 1, 1, [30, 20, 10, 255])
    # A 56-byte header holds the alpha mask; a 108-byte one holds all masks inside.
    ok("bmp", "bit32_kopf56.bmp", bmp(1, 1, 32, bytes([10, 20, 30, 40]), kompression=3, hs=56,
                                      masken=(0xFF, 0xFF00, 0xFF0000, 0xFF000000), rest=b"\0" * 8), 1, 1,
       [10, 20, 30, 40])
    ok("bmp", "bit32_kopf108.bmp", bmp(1, 1, 32, bytes([10, 20, 30, 40]), kompression=3, hs=108,
                                       masken=(0xFF00, 0xFF0000, 0xFF000000, 0xFF), rest=b"\0" * 8), 1, 1,
       [20, 30, 40, 10])
    # Bit fields are read only from files of at least header size + 26 bytes.
    ok("bmp", "bit32_kopf56_kurz.bmp", bmp(1, 1, 32, bytes([10, 20, 30, 40]), kompression=3, hs=56,
                                           masken=(0xFF, 0xFF00, 0xFF0000, 0xFF000000)), 1, 1, [30, 20, 10, 40])
    ok("bmp", "os2.bmp", bmp(2, 1, 8, b"\x01\x00\0\0", hs=12, palette=b"\x01\x02\x03\x04\x05\x06" + b"\0" * 762),
       2, 1, [6, 5, 4, 255, 3, 2, 1, 255])
    # RLE8 03 05 00 00 00 01 on 4 x 2: bottom row 5, 5, 5, 0; top row all index 0.
    pal = bgr0((0, 0, 0), (1, 1, 1), (2, 2, 2), (3, 3, 3), (4, 4, 4), (5, 5, 5)) + bytes(4 * 250)
    fuenf, null = [5, 5, 5, 255], [0, 0, 0, 255]
    ok("bmp", "rle8.bmp", bmp(4, 2, 8, bytes([3, 5, 0, 0, 0, 1]), kompression=1, palette=pal), 4, 2,
       null * 4 + fuenf * 3 + null)
    # Delta: (0, 2, 2, 1) moves two right and one up; a literal of three indices is
    # padded to an even byte.
    strom = bytes([1, 1, 0, 2, 2, 1, 1, 2, 0, 0, 0, 3, 3, 4, 5, 0, 1, 4, 0, 1])
    ok("bmp", "rle8_delta.bmp", bmp(4, 3, 8, strom, kompression=1, palette=pal), 4, 3,
       [3, 3, 3, 255, 4, 4, 4, 255, 5, 5, 5, 255, 4, 4, 4, 255] + null * 3 + [2, 2, 2, 255] +
       [1, 1, 1, 255] + null * 3)
    # RLE4: a run alternates the nibbles; a literal of three takes two bytes plus one of
    # padding; pixels past the row end are dropped.
    pal4 = bgr0(*[(i, i, i) for i in range(16)])
    strom = bytes([5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 0, 0, 1])
    g = lambda i: [i, i, i, 255]
    ok("bmp", "rle4.bmp", bmp(4, 2, 4, strom, kompression=2, palette=pal4), 4, 2,
       g(3) + g(4) + g(5) + g(0) + g(1) + g(2) + g(1) + g(2))
    ok("bmp", "versatz_falsch.bmp", bmp(1, 1, 24, b"\x01\x02\x03\0", versatz=5000), 1, 1, [3, 2, 1, 255])

    fehler("bmp", "kein_bm.bmp", b"BA" + b"\0" * 30, U, "Kein BMP: die Datei beginnt nicht mit 'BM' oder ist zu kurz.")
    fehler("bmp", "kurz.bmp", b"BM" + b"\0" * 23, U, "Kein BMP: die Datei beginnt nicht mit 'BM' oder ist zu kurz.")
    fehler("bmp", "kopf_1025.bmp", b"BM" + b"\0" * 12 + struct.pack("<I", 1025) + b"\0" * 1100, U,
           "BMP: unbrauchbare Kopfgroesse 1025.")
    fehler("bmp", "kopf_11.bmp", b"BM" + b"\0" * 12 + struct.pack("<I", 11) + b"\0" * 20, U, "BMP: unbrauchbare Kopfgroesse 11.")
    fehler("bmp", "kopf_ueber_ende.bmp", b"BM" + b"\0" * 12 + struct.pack("<I", 40) + b"\0" * 20, U,
           "BMP: unbrauchbare Kopfgroesse 40.")
    fehler("bmp", "kopf_riesig.bmp", b"BM" + b"\0" * 12 + struct.pack("<I", 0xFFFFFFF0) + b"\0" * 20, U,
           "BMP: unbrauchbare Kopfgroesse 4294967280.")
    # A 16-byte header in a 30-byte file: the compression field lies past the data.
    fehler("bmp", "feld_draussen.bmp", b"BM" + b"\0" * 12 + struct.pack("<IiiH", 16, 1, 1, 1) + b"\x18\0", B,
           "BMP: Lesen ueber das Ende der Daten hinaus.")
    fehler("bmp", "hoehe_min.bmp", bmp(1, -2147483648, 24, b"\0" * 4), U, "BMP: unbrauchbare Hoehe.")
    fehler("bmp", "breite_0.bmp", bmp(0, 1, 24, b""), U, "BMP: unbrauchbare Masse 0x1.")
    fehler("bmp", "breite_negativ.bmp", bmp(-3, 1, 24, b""), U, "BMP: unbrauchbare Masse -3x1.")
    fehler("bmp", "zu_gross.bmp", bmp(8001, 8000, 24, b""), N, "BMP: 8001x8000 ueberschreitet den Pixel-Deckel.")
    fehler("bmp", "bit2.bmp", bmp(1, 1, 2, b"\0" * 4), N, "BMP mit 2 Bit je Bildpunkt wird nicht unterstuetzt.")
    fehler("bmp", "jpeg.bmp", bmp(1, 1, 24, b"\0" * 4, kompression=4), N, "BMP mit eingebettetem JPEG/PNG wird nicht unterstuetzt.")
    fehler("bmp", "png.bmp", bmp(1, 1, 24, b"\0" * 4, kompression=5), N, "BMP mit eingebettetem JPEG/PNG wird nicht unterstuetzt.")
    fehler("bmp", "kompression_6.bmp", bmp(1, 1, 24, b"\0" * 4, kompression=6), N, "BMP-Kompression 6 wird nicht unterstuetzt.")
    fehler("bmp", "rle8_4bit.bmp", bmp(1, 1, 4, b"\0" * 4, kompression=1, palette=pal4), U,
           "BMP: Kompression 1 passt nicht zu 4 Bit je Bildpunkt.")
    fehler("bmp", "rle4_8bit.bmp", bmp(1, 1, 8, b"\0" * 4, kompression=2, palette=pal), U,
           "BMP: Kompression 2 passt nicht zu 8 Bit je Bildpunkt.")
    fehler("bmp", "rle_draussen.bmp", bmp(1, 1, 8, b"", kompression=1, versatz=5000), U,
           "BMP: die Pixeldaten liegen ausserhalb der Datei.")
    fehler("bmp", "daten_kurz.bmp", bmp(2, 2, 24, b"\0" * 15), U, "BMP: die Pixeldaten sind kuerzer als der Bildkopf angibt.")
    # The largest picture from a few bytes: refused before anything is allocated.
    fehler("bmp", "riesig_leer.bmp", bmp(8000, 8000, 32, b""), U, "BMP: die Pixeldaten sind kuerzer als der Bildkopf angibt.")


# ---------------------------------------------------------------- ICO, CUR, ANI


def dib(w, h, bits, farbe, maske=None, palette=b"", benutzt=0):
    """An icon bitmap: 40-byte header with the doubled height, palette, colour rows
    (bottom-up) and the AND mask rows (bottom-up)."""
    stride = (w * bits + 31) // 32 * 4
    mstride = (w + 31) // 32 * 4
    if maske is None:
        maske = b"\0" * (mstride * h)
    kopf = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bits, 0, 0, 0, 0, benutzt, 0)
    assert len(farbe) == stride * h and len(maske) == mstride * h
    return kopf + palette + farbe + maske


def ico(eintraege, typ=1, hotspots=None, verschiebung=0):
    teile = [struct.pack("<HHH", 0, typ, len(eintraege))]
    versatz = 6 + 16 * len(eintraege)
    daten = b""
    for i, e in enumerate(eintraege):
        hx, hy = (hotspots[i] if hotspots else (1, 32))
        teile.append(struct.pack("<BBBBHHII", 0, 0, 0, 0, hx, hy, len(e) + (verschiebung if i == 0 else 0), versatz))
        versatz += len(e)
        daten += e
    return b"".join(teile) + daten


def riff(typ, daten):
    return typ + struct.pack("<I", len(daten)) + daten + (b"\0" if len(daten) % 2 else b"")


def ani(icons, rate=None, seq=None, breite=0, hoehe=0, jiffies=10, riffgroesse=None):
    teile = riff(b"anih", struct.pack("<IIIIIIIII", 36, len(icons), len(icons), breite, hoehe, 32, 1, jiffies, 1))
    if rate is not None:
        teile += riff(b"rate", struct.pack(f"<{len(rate)}I", *rate))
    if seq is not None:
        teile += riff(b"seq ", struct.pack(f"<{len(seq)}I", *seq))
    teile += riff(b"LIST", b"fram" + b"".join(riff(b"icon", i) for i in icons))
    inhalt = b"ACON" + teile
    return b"RIFF" + struct.pack("<I", len(inhalt) if riffgroesse is None else riffgroesse) + inhalt


def einfarbig(w, h, b, g, r, a=255):
    return dib(w, h, 32, bytes([b, g, r, a]) * (w * h))


def ico_faelle():
    U = "UngueltigeDaten"
    klein, gross = einfarbig(16, 16, 1, 2, 3), einfarbig(32, 32, 4, 5, 6)
    ok("ico", "groesstes.ico", ico([klein, gross]), 32, 32, [6, 5, 4, 255] * 1024)
    ok("ico", "gleich_gross.ico", ico([gross, einfarbig(32, 32, 9, 9, 9)]), 32, 32, [6, 5, 4, 255] * 1024)
    # An entry one byte past the file is skipped.
    ok("ico", "eintrag_draussen.ico", ico([klein, gross], verschiebung=0)[:-1] + b"", 16, 16, [3, 2, 1, 255] * 256)
    fehler("ico", "nur_draussen.ico", ico([klein], verschiebung=1), U, "ICO: kein brauchbares Bild enthalten.")
    # 4 bits, mask bit set for the top-left pixel: it lies in the last (top) mask row.
    pal = bgr0((0, 0, 0), (200, 100, 50))
    farbe = b"\x11\x00\x00\x00" * 2
    maske = b"\0\0\0\0" + b"\x80\0\0\0"
    ok("ico", "maske.ico", ico([dib(2, 2, 4, farbe, maske, palette=pal + b"\0" * 56)]), 2, 2,
       [200, 100, 50, 0, 200, 100, 50, 255, 200, 100, 50, 255, 200, 100, 50, 255])
    # 32 bits with an all-zero mask keeps the pixels' own alpha.
    ok("ico", "alpha32.ico", ico([einfarbig(1, 1, 1, 2, 3, 77)]), 1, 1, [3, 2, 1, 77])
    # A PNG entry gets no mask.
    ok("ico", "png_eintrag.ico", ico([png(1, 1, 8, 6, [0, 1, 2, 3, 4])]), 1, 1, [1, 2, 3, 4])
    ok("ico", "schaden_uebersprungen.ico", ico([b"\x89PNG\r\n\x1a\n" + b"\0" * 40, dib(1, 1, 8, b"\0" * 4, palette=bgr0((7, 8, 9)), benutzt=1)]),
       1, 1, [7, 8, 9, 255])
    fehler("ico", "kopf.ico", b"\0\0\3\0\1\0", U, "Kein ICO/CUR: der Dateikopf passt nicht.")
    fehler("ico", "kurz.ico", b"\0\0\1\0\1", U, "Kein ICO/CUR: der Dateikopf passt nicht.")
    fehler("ico", "anzahl_0.ico", b"\0\0\1\0\0\0", U, "ICO: unbrauchbare Anzahl Bilder.")
    fehler("ico", "verzeichnis_kurz.ico", b"\0\0\1\0\2\0" + b"\0" * 20, U, "ICO: unbrauchbare Anzahl Bilder.")
    fehler("ico", "bildkopf_kurz.ico", ico([b"\x28" + b"\0" * 38]), U, "ICO: kein brauchbares Bild enthalten.")
    fehler("ico", "masse_0.ico", ico([dib(1, 1, 32, b"\0" * 4)[:8] + struct.pack("<i", 1) + dib(1, 1, 32, b"\0" * 4)[12:]]),
           U, "ICO: kein brauchbares Bild enthalten.")
    # Animated cursors: a rate of two values for three icons; the third takes the header's.
    rot, gruen, blau = (ico([einfarbig(1, 1, 0, 0, 255)], typ=2), ico([einfarbig(1, 1, 0, 255, 0)], typ=2),
                        ico([einfarbig(1, 1, 255, 0, 0)], typ=2))
    fall("ani", "rate.ani", ani([rot, gruen, blau], rate=[3, 4], jiffies=9), "frames", 0,
         frames_text([(3, [255, 0, 0, 255]), (4, [0, 255, 0, 255]), (9, [0, 0, 255, 255])]))
    fall("ani", "riff_ffffffff.ani", ani([rot], riffgroesse=0xFFFFFFFF), "frames", 0, frames_text([(10, [255, 0, 0, 255])]))
    fall("ani", "seq.ani", ani([rot, gruen], seq=[0, 5, 1]), "frames", 0,
         frames_text([(10, [255, 0, 0, 255]), (10, [0, 255, 0, 255])]))
    fall("ani", "icon_kaputt.ani", ani([b"\0\0\7\0\1\0\0", gruen]), "frames", 0, frames_text([(10, [0, 255, 0, 255])]))
    fehler("ani", "kein_riff.ani", b"RIFX\0\0\0\0ACON", U, "Kein animierter Zeiger: RIFF/ACON fehlt.")
    fehler("ani", "ohne_icon.ani", b"RIFF\4\0\0\0ACON", U, "Animierter Zeiger ohne brauchbare Einzelbilder.")
    fehler("ani", "icons_kaputt.ani", ani([b"\0\0\7\0\1\0\0"]), U, "Animierter Zeiger: kein Einzelbild liess sich lesen.")


# ---------------------------------------------------------------- TGA


def tga(w, h, typ, tiefe, pixel, oben=True, map_typ=0, erster=0, map_laenge=0, map_bits=0, karte=b"", ident=b""):
    return (struct.pack("<BBBHHBHHHHBB", len(ident), map_typ, typ, erster, map_laenge, map_bits, 0, 0, w, h, tiefe,
                        0x20 if oben else 0) + ident + karte + pixel)


def tga_faelle():
    U, N = "UngueltigeDaten", "NichtUnterstuetzt"
    ok("tga", "bgr24.tga", tga(2, 1, 2, 24, b"\x01\x02\x03\x04\x05\x06", ident=b"kennung"), 2, 1,
       [3, 2, 1, 255, 6, 5, 4, 255])
    # Descriptor bit 5 clear: the first stored pixel is the bottom-left one.
    ok("tga", "unten_zuerst.tga", tga(1, 2, 3, 8, b"\x10\x20", oben=False), 1, 2, [0x20] * 3 + [255] + [0x10] * 3 + [255])
    ok("tga", "bgra32.tga", tga(1, 1, 2, 32, b"\x01\x02\x03\x00"), 1, 1, [3, 2, 1, 0])
    # 16 bits: bit 15 is alpha; as 15 bits both are opaque.
    ok("tga", "bit16.tga", tga(2, 1, 2, 16, struct.pack("<HH", 0x7FFF, 0xFFFF)), 2, 1, [255, 255, 255, 0] + [255] * 4)
    ok("tga", "bit15.tga", tga(2, 1, 2, 15, struct.pack("<HH", 0x7FFF, 0xFFFF)), 2, 1, [255] * 8)
    # Colour map from entry 16: pixel 3 lies below it (transparent black), 17 is the
    # second entry, 40 lies past the map (opaque black). Entry 0x801F is opaque blue.
    karte = struct.pack("<HH", 0x801F, 0x001F)
    ok("tga", "karte.tga", tga(3, 1, 1, 8, bytes([3, 17, 40]), map_typ=1, erster=16, map_laenge=2, map_bits=16, karte=karte),
       3, 1, [0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255])
    ok("tga", "karte_eintrag.tga", tga(1, 1, 1, 8, b"\x00", map_typ=1, map_laenge=1, map_bits=16, karte=b"\x1f\x80"),
       1, 1, [0, 0, 255, 255])
    # A short colour map is no error of its own, but the position moves past all its
    # entries, so the pixels are missing then.
    fehler("tga", "karte_kurz.tga", tga(1, 1, 1, 8, b"", map_typ=1, map_laenge=300, map_bits=24, karte=b"\x01\x02\x03\x00"),
           U, "TGA: die Bilddaten sind zu kurz.")
    # Type 33 has low bits 1: uncompressed colour-mapped. 16-bit pixels of a colour-mapped
    # image ignore the map.
    ok("tga", "typ33.tga", tga(1, 1, 33, 8, b"\x00", map_typ=1, map_laenge=1, map_bits=24, karte=b"\x01\x02\x03"),
       1, 1, [3, 2, 1, 255])
    ok("tga", "karte_16bit.tga", tga(1, 1, 1, 16, struct.pack("<H", 0x801F), map_typ=1, map_laenge=1, map_bits=24,
                                     karte=b"\x01\x02\x03"), 1, 1, [0, 0, 255, 255])
    # RLE: a run of 128 pixels spans rows; packets are cut at the last pixel.
    ok("tga", "rle_lauf.tga", tga(50, 3, 10, 24, b"\xff\x01\x02\x03" + b"\x95\x04\x05\x06"), 50, 3,
       [3, 2, 1, 255] * 128 + [6, 5, 4, 255] * 22)
    literal = b"\x02" + b"\x01\x01\x02\x02\x03\x03"
    # A literal packet of three 16-bit pixels that ends exactly at the file's end.
    ok("tga", "rle_literal_ende.tga", tga(3, 1, 11, 16, literal), 3, 1,
       [0, 65, 8, 0, 0, 131, 16, 0, 0, 197, 24, 0])
    fehler("tga", "rle_literal_kurz.tga", tga(3, 1, 11, 16, literal[:-1]), U, "TGA: die Bilddaten sind zu kurz.")
    fehler("tga", "rle_kopf_fehlt.tga", tga(3, 1, 10, 24, b"\x80\x01\x02\x03"), U, "TGA: die Bilddaten sind zu kurz.")
    fehler("tga", "kurz.tga", b"\0" * 17, U, "Kein TGA: die Datei ist kuerzer als der Kopf.")
    fehler("tga", "masse_0.tga", tga(0, 5, 2, 24, b""), U, "TGA: unbrauchbare Masse 0x5.")
    fehler("tga", "zu_gross.tga", tga(65535, 1000, 2, 24, b""), N, "TGA: 65535x1000 ueberschreitet den Pixel-Deckel.")
    fehler("tga", "typ0.tga", tga(1, 1, 0, 24, b""), U, "TGA-Bildtyp 0 wird nicht unterstuetzt.")
    fehler("tga", "typ32.tga", tga(1, 1, 32, 24, b""), U, "TGA-Bildtyp 32 wird nicht unterstuetzt.")
    fehler("tga", "tiefe_12.tga", tga(1, 1, 2, 12, b"\0\0"), N, "TGA mit 12 Bit je Bildpunkt wird nicht unterstuetzt.")
    fehler("tga", "pixel_kurz.tga", tga(2, 1, 2, 24, b"\0" * 5), U, "TGA: die Bilddaten sind zu kurz.")
    # A tiny file that claims the largest image fails before allocating it.
    fehler("tga", "riesig_rle.tga", tga(8000, 8000, 10, 32, b"\xff\0\0\0\0"), U, "TGA: die Bilddaten sind zu kurz.")


# ---------------------------------------------------------------- PNM


def pnm_faelle():
    U, N = "UngueltigeDaten", "NichtUnterstuetzt"
    w, s_ = [255, 255, 255, 255], [0, 0, 0, 255]
    g = lambda v: [v, v, v, 255]
    ok("pnm", "p1.pbm", b"P1\n3 2\n0 1 0\n1 0 0\n", 3, 2, w + s_ + w + s_ + w + w)
    # "0110" is one number: one black pixel.
    ok("pnm", "p1_zusammen.pbm", b"P1 1 1 0110", 1, 1, s_)
    ok("pnm", "p1_kommentar.pbm", b"P1 2 1 1#x\n0", 2, 1, s_ + w)
    # Comments before each header number read the same header.
    ok("pnm", "p2_kommentare.pgm", b"P2\n# a\n2\n# b\n1\n#c\n255\n300 7\n", 2, 1, g(255) + g(7))
    ok("pnm", "p2_ohne_leer.pgm", b"P22 1 10 5 10", 2, 1, g(127) + g(255))
    ok("pnm", "p3.ppm", b"P3 1 1 15 15 0 7", 1, 1, [255, 0, 119, 255])
    ok("pnm", "p4_breite9.pbm", b"P4\n9 2\n" + bytes([0b10000000, 0b11111111, 0b00000000, 0b01111111]), 9, 2,
       s_ + w * 7 + s_ + w * 9)
    ok("pnm", "p5.pgm", b"P5\n2 2\n255\n" + bytes([0, 50, 100, 250]), 2, 2, g(0) + g(50) + g(100) + g(250))
    fehler("pnm", "p5_kurz.pgm", b"P5\n2 2\n255\n" + bytes([0, 50, 100]), U, "Netpbm: die Bilddaten sind zu kurz.")
    ok("pnm", "p6_1000.ppm", b"P6 1 1 1000\n" + struct.pack(">HHH", 1000, 500, 0), 1, 1, [255, 127, 0, 255])
    ok("pnm", "p5_16bit.pgm", b"P5 2 1 65535\n" + struct.pack(">HH", 65535, 32768), 2, 1, g(255) + g(127))
    # A comment after the header is not skipped before a raw raster: "#" is a sample.
    ok("pnm", "p5_kommentar_raster.pgm", b"P5 1 1 255\n#", 1, 1, g(35))
    fehler("pnm", "ueberlauf.pgm", b"P2 1 1 255 4000000000", "Ueberlauf", "Netpbm: die Zahl passt nicht in 32 Bit.")
    fehler("pnm", "ueberlauf_kopf.pgm", b"P2 2147483648 1 255", "Ueberlauf", "Netpbm: die Zahl passt nicht in 32 Bit.")
    fehler("pnm", "p7.pam", b"P7\nWIDTH 1\n", U, "Netpbm-Typ P7 wird nicht unterstuetzt.")
    fehler("pnm", "p0.pnm", b"P0", U, "Netpbm-Typ P0 wird nicht unterstuetzt.")
    fehler("pnm", "pa.pnm", b"PA", U, "Netpbm-Typ P17 wird nicht unterstuetzt.")
    fehler("pnm", "kein_p.pnm", b"Q1", U, "Kein Netpbm-Bild: die Datei beginnt nicht mit 'P'.")
    fehler("pnm", "kurz.pnm", b"P", U, "Kein Netpbm-Bild: die Datei beginnt nicht mit 'P'.")
    fehler("pnm", "keine_zahl.pgm", b"P2 3 x", U, "Netpbm: es wurde eine Zahl erwartet.")
    fehler("pnm", "max_0.pgm", b"P2 3 2 0", U, "Netpbm: unbrauchbare Kopfangaben 3x2, max 0.")
    fehler("pnm", "max_70000.pgm", b"P2 3 2 70000", U, "Netpbm: unbrauchbare Kopfangaben 3x2, max 70000.")
    fehler("pnm", "breite_0.pbm", b"P1 0 2", U, "Netpbm: unbrauchbare Kopfangaben 0x2, max 1.")
    fehler("pnm", "zu_gross.pgm", b"P5 8001 8000 255 ", N, "Netpbm: 8001x8000 ueberschreitet den Pixel-Deckel.")
    fehler("pnm", "zahlen_aus.ppm", b"P3 2 1 255 1 2 3 4", U, "Netpbm: es wurde eine Zahl erwartet.")
    # Plain data that runs out early fails without an image of the claimed size.
    fehler("pnm", "riesig_plain.pgm", b"P2 8000 8000 255 1 2 3", U, "Netpbm: es wurde eine Zahl erwartet.")
    fehler("pnm", "p4_kurz.pbm", b"P4 9 2 " + bytes(3), U, "Netpbm: die Bilddaten sind zu kurz.")


# ---------------------------------------------------------------- PSD


def psd(w, h, kanaele, tiefe, modus, daten, kompression=0, farbdaten=b"", version=1, ebenen=b"", ressourcen=b""):
    lang = ">Q" if version == 2 else ">I"
    return (b"8BPS" + struct.pack(">H", version) + b"\0" * 6 + struct.pack(">HiiHH", kanaele, h, w, tiefe, modus) +
            struct.pack(">I", len(farbdaten)) + farbdaten + struct.pack(">I", len(ressourcen)) + ressourcen +
            struct.pack(lang, len(ebenen)) + ebenen + struct.pack(">H", kompression) + daten)


def packbits_zeilen(zeilen, psb=False):
    """Compression 1 data: the row count table, then the rows (each given encoded)."""
    form = ">I" if psb else ">H"
    return b"".join(struct.pack(form, len(z)) for z in zeilen) + b"".join(zeilen)


def psd_faelle():
    U, N = "UngueltigeDaten", "NichtUnterstuetzt"
    g = lambda v: [v, v, v, 255]
    fehler("psd", "kurz.psd", b"8BPS" + b"\0" * 21, U, "Kein PSD: die Signatur '8BPS' fehlt.")
    fehler("psd", "version_3.psd", psd(1, 1, 1, 8, 1, b"\0", version=3), U, "PSD-Version 3 wird nicht unterstuetzt.")
    fehler("psd", "kanaele_0.psd", psd(2, 3, 0, 8, 1, b""), U, "PSD: unbrauchbare Angaben 2x3, 0 Kanaele.")
    fehler("psd", "breite_negativ.psd", psd(-2, 3, 1, 8, 1, b""), U, "PSD: unbrauchbare Angaben -2x3, 1 Kanaele.")
    fehler("psd", "zu_gross.psd", psd(10000, 6401, 1, 8, 1, b""), N, "PSD: 10000x6401 ueberschreitet den Pixel-Deckel.")
    # 10,000 x 6,400 passes the cap; the least-bytes test refuses it before allocating.
    fehler("psd", "an_der_grenze.psd", psd(10000, 6400, 1, 8, 1, b""), U,
           "PSD: die angegebenen Masse 10000x6400 mit 1 Kanaelen brauchen selbst im guenstigsten Fall 64000000 Byte "
           "Bilddaten, vorhanden sind 0.")
    fehler("psd", "tiefe_32.psd", psd(1, 1, 1, 32, 1, b""), N, "PSD mit 32 Bit je Kanal wird nicht unterstuetzt.")
    kopf = psd(1, 1, 1, 8, 1, b"")[:26]
    fehler("psd", "abschnitt_fehlt.psd", kopf + b"\0\0\0", U, "PSD: ein Abschnitt fehlt.")
    fehler("psd", "abschnitt_negativ.psd", kopf + b"\xff\xff\xff\xff" + b"\0" * 20, U,
           "PSD: ein Abschnitt reicht ueber das Dateiende hinaus.")
    fehler("psd", "abschnitt_lang.psd", kopf + b"\0\0\0\x10" + b"\0" * 8, U, "PSD: ein Abschnitt reicht ueber das Dateiende hinaus.")
    fehler("psd", "ohne_kompression.psd", kopf + b"\0" * 12 + b"\0", U, "PSD: der Bilddaten-Abschnitt fehlt.")
    fehler("psd", "kompression_4.psd", psd(1, 1, 1, 8, 1, b"", kompression=4), N, "PSD-Kompression 4 wird nicht unterstuetzt.")
    # Grey with two channels ignores the second.
    ok("psd", "grau_2kanaele.psd", psd(2, 1, 2, 8, 1, bytes([10, 20, 99, 99]), ressourcen=b"8BIM" + b"\0" * 8,
                                       ebenen=b"\0" * 6), 2, 1, g(10) + g(20))
    ok("psd", "rgb_alpha.psd", psd(1, 1, 4, 8, 3, bytes([1, 2, 3, 4])), 1, 1, [1, 2, 3, 4])
    ok("psd", "rgb_3.psd", psd(1, 1, 3, 8, 3, bytes([1, 2, 3])), 1, 1, [1, 2, 3, 255])
    ok("psd", "cmyk.psd", psd(2, 1, 5, 8, 4, bytes([255, 255, 128, 128, 0, 0, 255, 128, 7, 7])), 2, 1,
       [255, 128, 0, 255, 128, 64, 0, 255])
    palette = bytes(range(256)) + bytes(255 - i for i in range(256)) + bytes([7] * 256)
    ok("psd", "indiziert.psd", psd(1, 1, 1, 8, 2, b"\x05", farbdaten=palette), 1, 1, [5, 250, 7, 255])
    ok("psd", "indiziert_kurz.psd", psd(1, 1, 1, 8, 2, b"\x05", farbdaten=palette[:767]), 1, 1, g(5))
    # Bitmap: set bits black; a 9-pixel row takes two bytes.
    ok("psd", "bitmap_9.psd", psd(9, 1, 1, 1, 0, bytes([0b10101010, 0b10000000])), 9, 1,
       sum(([0, 0, 0, 255] if i % 2 == 0 else [255] * 4 for i in range(8)), []) + [0, 0, 0, 255])
    ok("psd", "tiefe_16.psd", psd(2, 1, 1, 16, 1, struct.pack(">HH", 0x12FF, 0xAB01)), 2, 1, g(0x12) + g(0xAB))
    # PackBits: -128 is skipped; -2 repeats three times; a repeat header as the last
    # byte ends the row (the rest stays 0).
    zeilen = [bytes([0x80, 1, 9, 8]), bytes([0xFE, 4, 0xFF])]
    ok("psd", "packbits.psd", psd(4, 2, 1, 8, 1, packbits_zeilen(zeilen), kompression=1), 4, 2,
       g(9) + g(8) + g(0) + g(0) + g(4) + g(4) + g(4) + g(0))
    fehler("psd", "packbits_mindestens.psd", psd(300, 2, 1, 8, 1, b"\0" * 11, kompression=1), U,
           "PSD: die angegebenen Masse 300x2 mit 1 Kanaelen brauchen selbst im guenstigsten Fall 16 Byte Bilddaten, "
           "vorhanden sind 11.")
    fehler("psd", "packbits_zeile_draussen.psd", psd(1, 2, 1, 8, 1, struct.pack(">HH", 1, 9) + b"\0" * 5, kompression=1),
           U, "PSD: eine kodierte Zeile liegt ausserhalb der Datei.")
    # zlib that ends early: the planes it did not reach stay 0.
    strom = zlib.compress(bytes([10, 20, 30, 40, 50, 60]))
    ok("psd", "zip_frueh.psd", psd(3, 1, 3, 8, 3, strom[:-4], kompression=2), 3, 1, [10, 40, 0, 255, 20, 50, 0, 255, 30, 60, 0, 255])
    strom = zlib.compress(bytes([10, 20, 30, 40, 50, 60]))
    ok("psd", "zip_ende.psd", psd(3, 1, 1, 8, 1, zlib.compress(bytes([10, 20])), kompression=2), 3, 1, g(10) + g(20) + g(0))
    fehler("psd", "zip_kaputt.psd", psd(1, 1, 1, 8, 1, b"\x78\x9c\xff\xff", kompression=2), U,
           "PSD: der ZIP-komprimierte Kanal ist unbrauchbar.")
    # Compression 3: rows hold differences to the left neighbour, modulo 256 or 65536.
    ok("psd", "zip_vorhersage_8.psd", psd(3, 2, 1, 8, 1, zlib.compress(bytes([10, 5, 250, 200, 100, 0])), kompression=3),
       3, 2, g(10) + g(15) + g(9) + g(200) + g(44) + g(44))
    deltas = struct.pack(">HHH", 0x1234, 0x0100, 0xFF00)
    ok("psd", "zip_vorhersage_16.psd", psd(3, 1, 1, 16, 1, zlib.compress(deltas), kompression=3), 3, 1,
       g(0x12) + g(0x13) + g(0x12))
    fehler("psd", "zip_vorhersage_1bit.psd", psd(8, 1, 1, 1, 0, zlib.compress(b"\0"), kompression=3), N,
           "PSD: ZIP mit Vorhersage wird bei 1 Bit je Kanal nicht unterstuetzt.")
    # PSB: an 8-byte layer section length and 4-byte PackBits row counts.
    zeilen = [bytes([0xFD, 9]), bytes([1, 3, 4])]
    ok("psb", "psb_packbits.psb", psd(4, 2, 1, 8, 1, packbits_zeilen(zeilen, psb=True), kompression=1, version=2,
                                      ebenen=b"\0" * 5), 4, 2, g(9) * 4 + g(3) + g(4) + g(0) + g(0))
    ok("psb", "psb_roh.psb", psd(2, 1, 3, 8, 3, bytes([1, 2, 3, 4, 5, 6]), version=2), 2, 1, [1, 3, 5, 255, 2, 4, 6, 255])
    # The least-bytes test counts 4 bytes per PSB row count: 2 rows x 4 + 2 x 2 = 12.
    fehler("psb", "psb_mindestens.psb", psd(4, 2, 1, 8, 1, b"\0" * 11, kompression=1, version=2), U,
           "PSD: die angegebenen Masse 4x2 mit 1 Kanaelen brauchen selbst im guenstigsten Fall 12 Byte Bilddaten, "
           "vorhanden sind 11.")


def main():
    global ausgabe
    ausgabe = sys.argv[1]
    os.makedirs(ausgabe, exist_ok=True)
    for erzeuge in (png_faelle, apng_faelle, gif_faelle, bmp_faelle, ico_faelle, tga_faelle, pnm_faelle, psd_faelle):
        erzeuge()
    with open(os.path.join(ausgabe, "faelle.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(faelle) + "\n")


if __name__ == "__main__":
    main()
