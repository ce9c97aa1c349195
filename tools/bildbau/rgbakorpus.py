#!/usr/bin/python3
"""Corpus of BMP, TGA, PNM, PSD, ICO and CUR files made by real encoders, each with
its reference pixels beside it.

For every file `<format>/<name>` there is `<format>/<name>.rgba` with ImageMagick's
8-bit RGBA dump (`.rgba16`, 16 bits most significant byte first, for 16-bit PSD files) (`convert <file> -depth 8 rgba:`; for icons the last entry) and
`<name>.masse` with "<width> <height>". The picture is 29 x 17 with a varying alpha.

  rgbakorpus.py <output folder>
"""
import os
import struct
import subprocess
import sys
import zlib

from PIL import Image

KONVERT = "/usr/bin/convert"  # the real ImageMagick, whatever stands first in PATH


def lauf(*befehl, **kw):
    subprocess.run(befehl, check=True, stderr=subprocess.DEVNULL, **kw)


def in_datei(pfad, *befehl, eingabe=None):
    with open(pfad, "wb") as f:
        subprocess.run(befehl, check=True, stdout=f, stderr=subprocess.DEVNULL, input=eingabe)


def basis(pfad):
    im = Image.new("RGBA", (29, 17))
    for y in range(17):
        for x in range(29):
            im.putpixel((x, y), ((x * 9) % 256, (y * 15) % 256, (x * y * 3) % 256, (x * 8 + y * 5) % 256))
    im.save(pfad)
    return im


def bmp(aus, quelle, im):
    p = lambda n: os.path.join(aus, n)
    im.convert("RGB").save(p("pil_rgb.bmp"))
    im.save(p("pil_rgba.bmp"))  # 32 bits without bit fields: the fourth byte is alpha
    im.convert("1").save(p("pil_1.bmp"))
    im.convert("L").save(p("pil_l.bmp"))
    im.convert("RGB").quantize(16).save(p("pil_p16.bmp"))
    ppm = p("basis.ppm")
    lauf(KONVERT, quelle, "-alpha", "off", "ppm:" + ppm)
    for bits, farben in ((1, 2), (4, 16), (8, 200), (24, 0)):
        quant = subprocess.run(["pnmquant", str(farben), ppm] if farben else ["cat", ppm], check=True,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        in_datei(p(f"ppm_w{bits}.bmp"), "ppmtobmp", f"-bpp={bits}", "-windows", eingabe=quant)
        in_datei(p(f"ppm_os2_{bits}.bmp"), "ppmtobmp", f"-bpp={bits}", "-os2", eingabe=quant)
    os.remove(ppm)
    lauf(KONVERT, quelle, "-alpha", "off", "-colors", "200", "-compress", "RLE", "bmp3:" + p("im_rle8.bmp"))
    lauf(KONVERT, quelle, "-alpha", "off", "-define", "bmp:subtype=RGB565", p("im_565.bmp"))
    lauf(KONVERT, quelle, "-alpha", "off", "-define", "bmp:subtype=RGB555", p("im_555.bmp"))
    lauf(KONVERT, quelle, "-define", "bmp:subtype=ARGB4444", p("im_4444.bmp"))
    lauf(KONVERT, quelle, "-define", "bmp:subtype=ARGB8888", p("im_8888.bmp"))
    lauf(KONVERT, quelle, "-alpha", "off", "bmp3:" + p("im_bmp3.bmp"))
    lauf(KONVERT, quelle, "-alpha", "off", "-flip", "-define", "bmp:top-down=true", p("im_oben.bmp"))


def ico(aus, quelle, im):
    """icotool's icons: 32-bit bitmap entries with masks from the alpha, palette entries
    whose AND mask makes pixels transparent, and a PNG entry; the largest entry stands
    last, where ImageMagick's `[-1]` reads it."""
    p = lambda n: os.path.join(aus, n)
    im.resize((16, 16)).save(p("i16.png"))
    im.crop((0, 0, 29, 17)).resize((32, 32)).save(p("i32.png"))
    stufen = im.convert("RGB").resize((16, 16)).quantize(15).convert("RGBA")
    for y in range(4):
        for x in range(16):
            if (x + y) % 3 == 0:
                stufen.putpixel((x, y), (0, 0, 0, 0))
    stufen.save(p("i16t.png"))
    lauf("icotool", "-c", "-o", p("zwei_32bit.ico"), p("i16.png"), p("i32.png"))
    lauf("icotool", "-c", "-o", p("png_eintrag.ico"), p("i16.png"), "-r", p("i32.png"))
    lauf("icotool", "-c", "-b", "4", "-o", p("palette4_maske.ico"), p("i16t.png"))
    lauf("icotool", "-c", "-b", "8", "-o", p("palette8_maske.ico"), p("i16t.png"))
    for name in ("i16.png", "i32.png", "i16t.png"):
        os.remove(p(name))


def cur(aus, quelle, im):
    p = lambda n: os.path.join(aus, n)
    im.crop((0, 0, 29, 17)).resize((32, 32)).save(p("i32.png"))
    lauf("icotool", "-c", "--cursor", "-X", "3", "-Y", "5", "-o", p("zeiger.cur"), p("i32.png"))
    os.remove(p("i32.png"))


def tga(aus, quelle, im):
    p = lambda n: os.path.join(aus, n)
    im.save(p("pil_rgba.tga"))
    im.convert("RGB").save(p("pil_rgb_rle.tga"), compression="tga_rle")
    im.save(p("pil_rgba_rle.tga"), compression="tga_rle")
    im.convert("L").save(p("pil_grau.tga"))
    im.convert("RGB").quantize(40).save(p("pil_palette.tga"))
    lauf(KONVERT, quelle, "-alpha", "off", p("im_rgb.tga"))
    lauf(KONVERT, quelle, "-compress", "RLE", p("im_rgba_rle.tga"))
    lauf(KONVERT, quelle, "-alpha", "off", "-colorspace", "Gray", "-compress", "RLE", p("im_grau_rle.tga"))
    lauf(KONVERT, quelle, "-alpha", "off", "-colors", "30", "-type", "Palette", p("im_palette.tga"))


def pnm(aus, quelle, im):
    """netpbm's own writers, raw and plain, 8 and 16 bits."""
    p = lambda n: os.path.join(aus, n)
    ppm = p("basis.ppm")
    lauf(KONVERT, quelle, "-alpha", "off", "ppm:" + ppm)
    with open(ppm, "rb") as f:
        roh = f.read()
    schritte = {
        "p6.ppm": [["cat"]],
        "p3.ppm": [["pnmtoplainpnm"]],
        "p5.pgm": [["ppmtopgm"]],
        "p2.pgm": [["ppmtopgm"], ["pnmtoplainpnm"]],
        "p4.pbm": [["ppmtopgm"], ["pgmtopbm", "-threshold"]],
        "p1.pbm": [["ppmtopgm"], ["pgmtopbm", "-threshold"], ["pnmtoplainpnm"]],
        "p6_16bit.ppm": [["pamdepth", "65535"]],
        "p5_max1000.pgm": [["ppmtopgm"], ["pamdepth", "1000"]],
        "p3_max7.ppm": [["pamdepth", "7"], ["pnmtoplainpnm"]],
    }
    for name, kette in schritte.items():
        daten = roh
        for befehl in kette:
            daten = subprocess.run(befehl, input=daten, check=True, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL).stdout
        with open(p(name), "wb") as f:
            f.write(daten)
    # netpbm writes plain bitmap rows as runs of digits without blanks; this decoder
    # reads a digit run as one number, so the same raster with blanks between the
    # pixels is compared as well.
    with open(p("p1.pbm"), "rb") as f:
        daten = f.read()
    kopf, _, raster = daten.partition(b"\n")
    breite_hoehe, _, raster = raster.partition(b"\n")
    with open(p("p1_getrennt.pbm"), "wb") as f:
        f.write(kopf + b"\n" + breite_hoehe + b"\n" + b" ".join(bytes([c]) for c in raster if c in b"01"))
    os.remove(ppm)


def packbits_zurueck(kodiert, laenge):
    aus, i = bytearray(), 0
    while i < len(kodiert) and len(aus) < laenge:
        h = kodiert[i] - 256 if kodiert[i] > 127 else kodiert[i]
        i += 1
        if h >= 0:
            aus += kodiert[i:i + h + 1]
            i += h + 1
        elif h != -128:
            aus += bytes([kodiert[i]]) * (1 - h)
            i += 1
    return bytes(aus[:laenge]).ljust(laenge, b"\0")


def psd_als_zip(quelle, ziel, vorhersage):
    """ImageMagick writes the merged image with PackBits only; this rewrites its image
    data section as one zlib stream (compression 2), or with each row stored as
    differences to its left neighbour first (compression 3)."""
    with open(quelle, "rb") as f:
        d = f.read()
    version, = struct.unpack(">H", d[4:6])
    kanaele, h, w, tiefe, _ = struct.unpack(">HiiHH", d[12:26])
    p = 26
    for breite in (4, 4, 8 if version == 2 else 4):
        laenge = int.from_bytes(d[p:p + breite], "big")
        p += breite + laenge
    assert struct.unpack(">H", d[p:p + 2])[0] == 1
    zeilen_bytes = w * tiefe // 8
    n = kanaele * h
    zaehler = 4 if version == 2 else 2
    laengen = [int.from_bytes(d[p + 2 + i * zaehler:p + 2 + (i + 1) * zaehler], "big") for i in range(n)]
    q = p + 2 + n * zaehler
    roh = bytearray()
    for laenge in laengen:
        zeile = packbits_zurueck(d[q:q + laenge], zeilen_bytes)
        q += laenge
        if vorhersage:
            if tiefe == 8:
                zeile = bytes([zeile[0]] + [(zeile[i] - zeile[i - 1]) & 255 for i in range(1, len(zeile))])
            else:
                werte = struct.unpack(f">{w}H", zeile)
                zeile = struct.pack(f">{w}H", werte[0], *[(werte[i] - werte[i - 1]) & 0xFFFF for i in range(1, w)])
        roh += zeile
    with open(ziel, "wb") as f:
        f.write(d[:p] + struct.pack(">H", 3 if vorhersage else 2) + zlib.compress(bytes(roh)))


def psd(aus, quelle, im):
    p = lambda n: os.path.join(aus, n)
    lauf(KONVERT, quelle, "-alpha", "off", p("rgb.psd"))
    lauf(KONVERT, quelle, p("rgba.psd"))
    lauf(KONVERT, quelle, "-depth", "16", p("rgba16.psd"))
    lauf(KONVERT, quelle, "-alpha", "off", "-depth", "16", p("rgb16.psd"))
    lauf(KONVERT, quelle, "-alpha", "off", "-colorspace", "Gray", p("grau.psd"))
    lauf(KONVERT, quelle, "-alpha", "off", "-colorspace", "Gray", "-depth", "16", p("grau16.psd"))
    lauf(KONVERT, quelle, "-alpha", "off", "-colorspace", "CMYK", p("cmyk.psd"))
    lauf(KONVERT, quelle, "psb:" + p("rgba.psb"))
    lauf(KONVERT, quelle, "-depth", "16", "psb:" + p("rgba16.psb"))
    for name in ("rgb.psd", "rgb16.psd", "rgba.psd", "rgba16.psd", "grau.psd", "rgba16.psb"):
        stamm, endung = name.split(".")
        psd_als_zip(p(name), p(f"{stamm}_zip.{endung}"), False)
        psd_als_zip(p(name), p(f"{stamm}_zipvorhersage.{endung}"), True)


FORMATE = {"bmp": bmp, "ico": ico, "cur": cur, "tga": tga, "pnm": pnm, "psd": psd}


def main():
    aus = sys.argv[1]
    os.makedirs(aus, exist_ok=True)
    quelle = os.path.join(aus, "basis.png")
    im = basis(quelle)
    for name, erzeuge in FORMATE.items():
        ordner = os.path.join(aus, name)
        os.makedirs(ordner, exist_ok=True)
        erzeuge(ordner, quelle, im)
        for datei in sorted(os.listdir(ordner)):
            pfad = os.path.join(ordner, datei)
            if datei.endswith((".rgba", ".rgba16", ".masse")):
                continue
            # A PSD's zlib copies take the pixels of the PackBits file they were made from.
            herkunft = pfad.replace("_zipvorhersage", "").replace("_zip", "")
            auswahl = {"ico": "[-1]", "cur": "[-1]", "psd": "[0]"}.get(name, "")
            # 16-bit PSD samples are dumped at 16 bits (most significant byte first): the
            # test takes their high bytes, as the decoder does, where ImageMagick would round.
            tiefe16 = name == "psd" and open(herkunft, "rb").read()[22:24] == b"\0\x10"
            ref = subprocess.run([KONVERT, herkunft + auswahl, "-auto-orient", "-endian", "MSB", "-depth",
                                  "16" if tiefe16 else "8", "rgba:-"],
                                 check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
            masse = subprocess.run(["/usr/bin/identify", "-format", "%w %h\n", herkunft], check=True,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode().split("\n")
            with open(pfad + (".rgba16" if tiefe16 else ".rgba"), "wb") as f:
                f.write(ref)
            with open(pfad + ".masse", "w") as f:
                f.write(masse[-2 if name in ("ico", "cur") else 0] + "\n")
    os.remove(quelle)


if __name__ == "__main__":
    main()
