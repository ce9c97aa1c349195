#!/usr/bin/python3
"""PNG corpus for the differential test against libpng, made by real encoders.

All 15 colour type and bit depth pairs (ImageMagick), each rewritten by optipng with
every filter choice (-f0 to -f5) with and without Adam7, plus tRNS files from Pillow
and netpbm, and an APNG from apngasm with apngdis's frames in `apng/`. The picture is 37 x 23 so that every Adam7 pass has a ragged edge.

  pngkorpus.py <output folder>
"""
import os
import subprocess
import sys

from PIL import Image

KONVERT = "/usr/bin/convert"  # the real ImageMagick, whatever stands first in PATH

PAARE = [(0, 1), (0, 2), (0, 4), (0, 8), (0, 16), (2, 8), (2, 16), (3, 1), (3, 2), (3, 4), (3, 8),
         (4, 8), (4, 16), (6, 8), (6, 16)]


def lauf(*befehl):
    subprocess.run(befehl, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def basis(pfad, w=37, h=23):
    im = Image.new("RGBA", (w, h))
    for y in range(h):
        for x in range(w):
            im.putpixel((x, y), ((x * 7 + y * 3) % 256, (x * x + y * 11) % 256, (x * y * 5) % 256,
                                 (x * 13 + y * 17) % 256))
    im.save(pfad)


def paar(quelle, typ, tiefe, ziel):
    if typ == 3:
        # ImageMagick widens small palettes to 8 bits; Pillow writes the depth asked for.
        Image.open(quelle).convert("RGB").quantize(1 << tiefe).save(ziel, bits=tiefe)
        return
    grau = ["-colorspace", "Gray"] if typ in (0, 4) else []
    alpha = ["-alpha", "off"] if typ in (0, 2) else []
    lauf(KONVERT, quelle, *alpha, *grau, "-depth", str(tiefe),
         "-define", f"png:color-type={typ}", "-define", f"png:bit-depth={tiefe}", ziel)


def main():
    aus = sys.argv[1]
    os.makedirs(aus, exist_ok=True)
    quelle = os.path.join(aus, "basis.png")
    basis(quelle)
    for typ, tiefe in PAARE:
        roh = os.path.join(aus, f"roh_t{typ}_d{tiefe}.png")
        paar(quelle, typ, tiefe, roh)
        for f in range(6):
            for i in (0, 1):
                lauf("optipng", "-quiet", "-nx", "-force", f"-f{f}", f"-i{i}", "-out",
                     os.path.join(aus, f"t{typ}_d{tiefe}_f{f}_i{i}.png"), roh)
        os.remove(roh)
    # tRNS: a grey key, an RGB key and a palette alpha table (Pillow); a 16-bit RGB key
    # (ImageMagick keeps 16-bit tRNS for an image with one fully transparent colour).
    im = Image.open(quelle).convert("RGB")
    im.save(os.path.join(aus, "trns_rgb8.png"), transparency=im.getpixel((3, 4)))
    g = im.convert("L")
    g.save(os.path.join(aus, "trns_grau8.png"), transparency=g.getpixel((5, 5)))
    p = im.quantize(16)
    p.save(os.path.join(aus, "trns_palette.png"), transparency=bytes(range(0, 256, 37)))
    p.save(os.path.join(aus, "trns_palette_i.png"), transparency=bytes(range(0, 256, 37)), optimize=False)
    # 16-bit key: netpbm's encoder, over squares of the key colour and of a colour that
    # shares only its high bytes (which must stay opaque).
    ppm = os.path.join(aus, "schluessel.ppm")
    lauf(KONVERT, quelle, "-alpha", "off", "-depth", "16", "-fill", "#101020203030", "-draw", "rectangle 0,0 9,9",
         "-fill", "#101120203031", "-draw", "rectangle 10,0 19,9", "ppm:" + ppm)
    with open(os.path.join(aus, "trns_rgb16.png"), "wb") as f:
        subprocess.run(["pnmtopng", "-transparent", "=rgb:1010/2020/3030", ppm], check=True, stdout=f,
                       stderr=subprocess.DEVNULL)
    os.remove(ppm)
    lauf("optipng", "-quiet", "-nx", "-force", "-i1", "-out", os.path.join(aus, "trns_rgb16_i1.png"),
         os.path.join(aus, "trns_rgb16.png"))
    os.remove(quelle)
    apng(os.path.join(aus, "apng"))


def apng(aus):
    """Opaque frames joined by apngasm and taken apart again by apngdis, whose frames
    are the composed canvases."""
    os.makedirs(aus, exist_ok=True)
    namen = []
    for n in range(4):
        im = Image.new("RGB", (40, 30), (20, 40, 60))
        for y in range(30):
            for x in range(40):
                if (x // 8 + y // 6 + n) % 3 == 0 or 10 + n * 5 < x < 20 + n * 5:
                    im.putpixel((x, y), ((x * 6 + n * 50) % 256, (y * 8) % 256, (n * 60) % 256))
        namen.append(os.path.join(aus, f"quelle{n}.png"))
        im.save(namen[-1])
    lauf("apngasm", os.path.join(aus, "anim.png"), *namen, "1", "10")
    subprocess.run(["apngdis", "anim.png"], cwd=aus, check=True, stdout=subprocess.DEVNULL)
    for name in namen:
        os.remove(name)


if __name__ == "__main__":
    main()
