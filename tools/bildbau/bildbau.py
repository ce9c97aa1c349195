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
    fehler("png", "zu_gross.png", PNG_SIG + ihdr(8001, 8000, 8, 0), U,
           "PNG ist zu gross: 8001x8000 Pixel ueberschreitet die Grenze von 64000000 Pixeln.")
    # 8000 x 8000 passes the pixel cap; it fails only for its missing data.
    fehler("png", "an_der_grenze.png", PNG_SIG + ihdr(8000, 8000, 1, 0) + chunk(b"IDAT", zlib.compress(b"\0")),
           U, "PNG-Bilddaten zu kurz.")
    # The size check comes before the colour type check.
    fehler("png", "zu_gross_farbtyp_1.png", PNG_SIG + ihdr(8001, 8000, 8, 1), U,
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


def main():
    global ausgabe
    ausgabe = sys.argv[1]
    os.makedirs(ausgabe, exist_ok=True)
    for erzeuge in (png_faelle, apng_faelle):
        erzeuge()
    with open(os.path.join(ausgabe, "faelle.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(faelle) + "\n")


if __name__ == "__main__":
    main()
