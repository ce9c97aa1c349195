#!/usr/bin/env python3
"""Makes the lossy JPEG XL fixtures of the tests into a build folder.

    verlust_proben.py OUT_DIR [LUT16_PROFILE]

Pillow-made images (a photo-like scene, a smooth gradient, a screenshot-like picture,
grey and alpha variants) are encoded by cjxl with the options of each case: distances,
efforts, progressive modes, restoration filters, patches, noise, lossy
modular, JPEG transcodes of cjpeg files and other colour spaces; icc_matrix.jxl carries
an embedded matrix/TRC profile. liste.txt holds one
line per case: name and jxl file, tab-separated; ausgelassen.txt names what cjxl
refused.
"""
import math
import os
import random
import subprocess
import sys

from PIL import Image, ImageDraw

aus = sys.argv[1]
os.makedirs(aus, exist_ok=True)


def foto(b, h, saat):
    """Smooth shapes, fine texture, sharp edges and noise, as a photo has them."""
    r = random.Random(saat)
    im = Image.new("RGB", (b, h))
    px = im.load()
    for y in range(h):
        for x in range(b):
            g = 0.5 + 0.5 * math.sin(x / 19.0) * math.cos(y / 27.0)
            t = 0.5 + 0.5 * math.sin((x + 2 * y) / 3.1)
            v = [int(255 * (0.6 * g + 0.2 * t + 0.2 * x / b)),
                 int(255 * (0.5 * g + 0.5 * y / h)),
                 int(255 * (0.3 + 0.4 * t * (x / b)))]
            if (x - b * 0.6) ** 2 + (y - h * 0.4) ** 2 < (h * 0.2) ** 2:
                v = [230, 40 + (x % 7) * 3, 30]
            n = r.randrange(-12, 13)
            px[x, y] = tuple(max(0, min(255, c + n)) for c in v)
    return im


def verlauf(b, h):
    im = Image.new("RGB", (b, h))
    px = im.load()
    for y in range(h):
        for x in range(b):
            px[x, y] = (x * 255 // (b - 1), y * 255 // (h - 1), (x + y) * 255 // (b + h - 2))
    return im


def bildschirm(b, h):
    """Flat panels, thin lines and repeated glyph-like marks (patch material)."""
    im = Image.new("RGB", (b, h), (240, 240, 240))
    d = ImageDraw.Draw(im)
    d.rectangle([0, 0, b, 22], fill=(40, 70, 140))
    d.rectangle([10, 40, b // 2, h - 10], fill=(255, 255, 255), outline=(120, 120, 120))
    for zeile in range(8):
        for i in range(14):
            x, y = 16 + i * 9, 48 + zeile * 14
            d.text((x, y), "AbX"[(i + zeile) % 3], fill=(0, 0, 0))
    for i in range(0, b, 5):
        d.line([b // 2 + 10, 40 + i % 60, b - 10, 40 + (i * 3) % 90], fill=(200, 30 + i % 200, 30))
    return im


fall = []


def speichere(name, im):
    pfad = os.path.join(aus, name + ".png")
    im.save(pfad)
    return pfad


def cjxl(name, quelle, *optionen):
    ziel = os.path.join(aus, name + ".jxl")
    r = subprocess.run(["cjxl", quelle, ziel, *optionen], capture_output=True)
    if r.returncode == 0 and os.path.exists(ziel):
        fall.append((name, ziel))
    else:
        with open(os.path.join(aus, "ausgelassen.txt"), "a") as f:
            f.write(f"{name}\t{' '.join(optionen)}\t{r.stderr.decode(errors='replace').strip()[-200:]}\n")


bild = speichere("foto", foto(320, 240, 1))
gross = speichere("foto_gross", foto(700, 520, 2))
glatt = speichere("verlauf", verlauf(256, 192))
schirm = speichere("bildschirm", bildschirm(320, 200))
grau = speichere("grau", foto(200, 150, 3).convert("L"))
mit_alpha = foto(240, 180, 4).convert("RGBA")
a = mit_alpha.load()
for y in range(180):
    for x in range(240):
        r_, g_, b_, _ = a[x, y]
        a[x, y] = (r_, g_, b_, (x * 255 // 239) if y > 40 else 255)
alpha = speichere("alpha", mit_alpha)
ungerade = speichere("ungerade", foto(97, 61, 5))

for d in ("0.1", "0.5", "1", "2", "4", "8", "15"):
    cjxl(f"foto_d{d}", bild, "-d", d)
for e in range(1, 10):
    cjxl(f"foto_e{e}", bild, "-d", "1", "-e", str(e))
cjxl("gross_d1", gross, "-d", "1")
# Filters over several rows of groups, the strongest edge-preserving filter reading three
# rows across each boundary, on a size that is no multiple of 8 and in grey.
cjxl("gross_epf3", gross, "-d", "2", "--epf=3")
krumm = speichere("krumm", foto(533, 517, 7))
cjxl("krumm_epf3", krumm, "-d", "1", "--epf=3")
cjxl("krumm_gaborish0_epf2", krumm, "-d", "3", "--epf=2", "--gaborish=0")
cjxl("krumm_grau_epf3", speichere("krumm_grau", foto(533, 517, 8).convert("L")), "-d", "1", "--epf=3")
cjxl("gross_d3_e8", gross, "-d", "3", "-e", "8")
cjxl("foto_p", bild, "-d", "1", "-p")
cjxl("foto_progac", bild, "-d", "1", "--progressive_ac")
cjxl("foto_qprogac", bild, "-d", "1", "--qprogressive_ac")
cjxl("foto_progdc1", bild, "-d", "1", "--progressive_dc=1")
cjxl("foto_progdc2", gross, "-d", "1", "--progressive_dc=2")
# cjxl 0.7 refuses every value of --resampling and --ec_resampling; from a distance of
# 20 on it downsamples by itself, so the upsampling is reached that way.
cjxl("foto_d20", gross, "-d", "20")
cjxl("foto_d25_e3", gross, "-d", "25", "-e", "3")
for epf in range(4):
    cjxl(f"foto_epf{epf}", bild, "-d", "2", f"--epf={epf}")
for g in (0, 1):
    cjxl(f"foto_gaborish{g}", bild, "-d", "2", f"--gaborish={g}")
cjxl("schirm_patches", schirm, "-d", "1", "--patches=1", "-e", "7")
cjxl("schirm_d3", schirm, "-d", "3", "-e", "9")
cjxl("foto_rauschen", bild, "-d", "1", "--photon_noise=ISO3200")
# Grain on rows that end on a 16-sample batch (288 = 256 + 32) and on ones that do not
# (97), at other strengths, and on a frame cjxl downsamples (the grain is drawn at full size).
cjxl("schmal_rauschen", speichere("schmal", foto(288, 176, 6)), "-d", "2", "--photon_noise=ISO800", "-e", "3")
cjxl("ungerade_rauschen", ungerade, "-d", "2", "--photon_noise=ISO12800")
cjxl("gross_rauschen_d20", gross, "-d", "20", "--photon_noise=ISO6400")
cjxl("verlauf_d1", glatt, "-d", "1")
cjxl("verlauf_d6", glatt, "-d", "6", "-e", "9")
cjxl("grau_d1", grau, "-d", "1")
cjxl("alpha_d1", alpha, "-d", "1")
cjxl("ungerade_d2", ungerade, "-d", "2")
cjxl("foto_modular", bild, "-d", "1", "-m", "1")
cjxl("foto_modular_d3", bild, "-d", "3", "-m", "1")

ppm = os.path.join(aus, "foto.ppm")
Image.open(bild).save(ppm)
for name, abtastung in (("444", "1x1"), ("422", "2x1"), ("420", "2x2")):
    jpg = os.path.join(aus, f"foto_{name}.jpg")
    subprocess.run(["cjpeg", "-quality", "85", "-sample", abtastung, "-outfile", jpg, ppm], check=True)
    cjxl(f"jpeg_{name}", jpg, "--lossless_jpeg=1")

for name, raum in (("pq", "RGB_D65_202_Rel_PeQ"), ("hlg", "RGB_D65_202_Rel_HLG"),
                   ("bt709", "RGB_D65_SRG_Rel_709"), ("dci", "RGB_DCI_DCI_Rel_DCI"),
                   ("linear", "RGB_D65_SRG_Rel_Lin"), ("gamma", "RGB_D65_SRG_Rel_g0.45455"),
                   ("p3", "RGB_D65_DCI_Rel_SRG"), ("dci_weiss", "RGB_DCI_DCI_Rel_SRG")):
    cjxl(f"raum_{name}", bild, "-d", "1", "-x", f"color_space={raum}")

# An embedded version 2 lut16 profile (argument 2, written by lut16_profil with lcms2):
# the decoder converts into it through its B2A table.
if len(sys.argv) > 2:
    ziel = os.path.join(aus, "icc_lut16.jxl")
    subprocess.run(["cjxl", bild, ziel, "-d", "1", "-x", f"icc_pathname={sys.argv[2]}"],
                   check=True, capture_output=True)

# An embedded matrix/TRC profile: lossy files with it have no B2A table to convert into.
subprocess.run(["cjxl", bild, os.path.join(aus, "icc_matrix.jxl"), "-d", "1", "-x",
                "icc_pathname=/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"],
               check=True, capture_output=True)

with open(os.path.join(aus, "liste.txt"), "w") as f:
    for name, pfad in fall:
        f.write(f"{name}\t{pfad}\n")
