#!/usr/bin/env python3
"""Fixtures from our reference encoder (tools/jpegref) for what no Debian tool writes:
12-bit and lossless JPEG, Adobe CMYK and YCCK; its 8-bit files also go through djpeg.

    referenz_fixtures.py <folder>

Writes <folder>/referenz.txt, one line per file:
  "<name> <jpeg> <samples or -> <width> <height> <components> <bits> <pt> <adobe> <art>"
and <folder>/referenz_djpeg.txt in the format of the djpeg list.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "jpegref"))
import jpegref  # noqa: E402

ziel = sys.argv[1]
os.makedirs(ziel, exist_ok=True)
zeilen = []


def schreibe(name, daten, proben, breite, hoehe, komp, bits, pt, adobe, art):
    jpeg = os.path.join(ziel, name + ".jpg")
    with open(jpeg, "wb") as f:
        f.write(daten)
    roh = "-"
    if proben is not None:
        roh = os.path.join(ziel, name + ".roh")
        with open(roh, "wb") as f:
            f.write(b"".join(v.to_bytes(2, "big") for v in proben))
    zeilen.append(f"{name} {jpeg} {roh} {breite} {hoehe} {komp} {bits} {pt} {-1 if adobe is None else adobe} {art}")
    return jpeg


# Lossless: precisions, predictors, point transforms, restarts, component counts, both codings.
FAELLE = [
    # name, w, h, comps, bits, ps, pt, restart
    ("p1_8", 13, 9, 1, 8, 1, 0, 0),
    ("p2_16", 11, 7, 1, 16, 2, 0, 0),
    ("p3_12", 9, 9, 3, 12, 3, 0, 0),
    ("p4_10", 10, 6, 2, 10, 4, 0, 0),
    ("p5_2", 8, 8, 1, 2, 5, 0, 0),
    ("p6_14", 12, 5, 4, 14, 6, 0, 0),
    ("p7_16", 7, 11, 3, 16, 7, 0, 0),
    ("p1_pt2", 9, 5, 1, 12, 1, 2, 0),
    ("p7_pt3_16", 6, 6, 3, 16, 7, 3, 0),
    ("neustart_zeile", 8, 6, 1, 12, 6, 0, 8),
    ("neustart_zwei_zeilen", 5, 6, 2, 8, 4, 0, 10),
    ("neustart_halb", 8, 4, 1, 8, 7, 0, 3),
    ("breit2000", 2000, 2, 2, 16, 1, 0, 0),
]
for name, w, h, k, bits, ps, pt, rst in FAELLE:
    proben = jpegref.pattern(w, h, k, bits, seed=len(name))
    erwartet = [(s >> pt) << pt for s in proben]
    for arith in (False, True):
        if arith and rst and rst % w:
            continue
        daten = jpegref.encode_lossless(proben, w, h, k, bits, ps, pt, rst, arith)
        schreibe(("arith_" if arith else "huff_") + name, daten, erwartet, w, h, k, bits, pt, None, "verlustfrei")

# A difference of 32768 (symbol 16): a 16-bit picture alternating 0 and 32768.
proben = [0 if (i % 2) else 32768 for i in range(8 * 2)]
schreibe("huff_symbol16", jpegref.encode_lossless(proben, 8, 2, 1, 16, 1), proben, 8, 2, 1, 16, 0, None,
         "verlustfrei")

# Scan selectors in another order than the frame; each component its own table.
proben = jpegref.pattern(6, 4, 3, 8, seed=7)
for arith in (False, True):
    schreibe(("arith" if arith else "huff") + "_selektoren",
             jpegref.encode_lossless(proben, 6, 4, 3, 8, 1, arithmetic=arith, table_of=[0, 1, 2], scan_order=[2, 0, 1]),
             proben, 6, 4, 3, 8, 0, None, "verlustfrei")

# 12-bit DCT: grey, YCbCr, Adobe RGB, CMYK, YCCK, four components without Adobe.
for name, k, adobe in [("zwoelf_grau", 1, None), ("zwoelf_ycc", 3, None), ("zwoelf_rgb", 3, 0),
                       ("zwoelf_cmyk", 4, 0), ("zwoelf_ycck", 4, 2), ("zwoelf_vier", 4, None)]:
    w, h = 19, 11
    proben = jpegref.pattern(w, h, k, 12, seed=k)
    if k >= 3 and adobe != 0:
        # Chroma near its centre keeps the YCbCr pictures inside the RGB cube.
        proben = [v if i % k in (0, 3) else 2048 + (v - 2048) // 4 for i, v in enumerate(proben)]
    ebenen = [proben[c::k] for c in range(k)]
    schreibe(name, jpegref.encode_dct(ebenen, w, h, 12, [2] * 64, adobe_transform=adobe), proben, w, h, k, 12, 0,
             adobe, "dct")

# Flat 12-bit blocks of 4079 and 4095 with DC quantiser 1: exact, 254 and 255.
proben = [4079 if x < 8 else 4095 for y in range(8) for x in range(16)]
schreibe("zwoelf_flach", jpegref.encode_dct([proben], 16, 8, 12, [1] + [2] * 63), proben, 16, 8, 1, 12, 0, None,
         "dct")

# 8-bit files: the same pixels in djpeg as in our decoder.
djpeg = []
for name, k, rst in [("ref8_grau", 1, 0), ("ref8_ycc", 3, 0), ("ref8_neustart", 3, 2)]:
    w, h = 21, 13
    proben = jpegref.pattern(w, h, k, 8, seed=3)
    jpeg = schreibe(name, jpegref.encode_dct([proben[c::k] for c in range(k)], w, h, 8, [3] * 64, restart=rst),
                    None, w, h, k, 8, 0, None, "djpeg")
    pnm = os.path.join(ziel, name + ".pnm")
    subprocess.run(["djpeg", "-dct", "int", "-pnm", "-outfile", pnm, jpeg], check=True)
    djpeg.append(f"{name} {jpeg} {pnm}")

# 8-bit CMYK and YCCK for the TurboJPEG comparison.
for name, adobe in [("ref8_cmyk", 0), ("ref8_ycck", 2)]:
    w, h = 23, 9
    proben = jpegref.pattern(w, h, 4, 8, seed=5)
    schreibe(name, jpegref.encode_dct([proben[c::4] for c in range(4)], w, h, 8, [2] * 64, adobe_transform=adobe),
             None, w, h, 4, 8, 0, adobe, "turbo")

# CMYK from ImageMagick (Adobe, inverted).
quelle = os.path.join(ziel, "magick_quelle.ppm")
with open(quelle, "wb") as f:
    f.write(b"P6\n31 17\n255\n" + bytes(((x * 8) % 256 if c == 0 else (y * 15) % 256 if c == 1 else (x * y) % 256)
                                        for y in range(17) for x in range(31) for c in range(3)))
magick = os.path.join(ziel, "magick_cmyk.jpg")
subprocess.run(["/usr/bin/convert", quelle, "-colorspace", "CMYK",
                "-quality", "92", magick], check=True)
zeilen.append(f"magick_cmyk {magick} - 31 17 4 8 0 -2 turbo")

# The arithmetic DC predictor wraps at 16 bits: 20000 + 20000 becomes -25536. At 8 bits
# the range table hides a wrap of 65536 (a multiple of its length after the IDCT's
# scaling); at 12 bits it shows.
schreibe("arith_dc_ueberlauf", jpegref.encode_arith_dc_only([20000, 20000, 0], 24, 8, precision=12), None, 24, 8, 1,
         12, 0, None,
         "sonder")

# Every file lies in `ziel`; the lists name them relative to it, since they are split at
# blanks and the build folder's path may hold one.
def relativ(zeile):
    return zeile.replace(os.path.join(ziel, ""), "")


with open(os.path.join(ziel, "referenz_djpeg.txt"), "w") as f:
    f.write("\n".join(map(relativ, djpeg)) + "\n")
with open(os.path.join(ziel, "referenz.txt"), "w") as f:
    f.write("\n".join(map(relativ, zeilen)) + "\n")
