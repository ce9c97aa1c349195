#!/usr/bin/env python3
"""Makes the JPEG XL fixtures of the tests into a build folder.

    proben.py OUT_DIR

Every fixture is a Pillow-made image (or a Netpbm file for depths Pillow does not
write) encoded by cjxl -d 0 with the options of its case, and djxl's decoding of it as
the reference (PAM, PGM or PPM). Before a case is listed, djxl's output must equal the
source: a fixture whose round trip already differs would test the encoder, not us.
liste.txt holds one line per case: name, jxl file, reference file and the reference's
bits per sample, tab-separated;
weitere.txt lists the embedded-profile, animation and re-boxed cases (kind, name,
jxl file, what it is compared with); ausgelassen.txt names the cases left out and why.
"""
import os
import random
import subprocess
import sys

from PIL import Image

aus = sys.argv[1]
os.makedirs(aus, exist_ok=True)
zeilen, ausgelassen = [], []


def bild(b, h, kanaele, tiefe, saat, art="rauschen"):
    """Samples as rows of tuples: smooth gradients with noise, edges and flat areas."""
    r = random.Random(saat)
    hoechst = (1 << tiefe) - 1
    daten = []
    for y in range(h):
        for x in range(b):
            px = []
            for c in range(kanaele):
                if art == "flach":
                    v = ((x // 7 + y // 5 + c) % 4) * hoechst // 3
                elif art == "palette":
                    v = [0, hoechst // 3, hoechst, hoechst // 2][(x * 3 + y * (c + 1)) // 5 % 4]
                else:
                    v = (x * (c + 1) * hoechst // max(b, 1) + y * hoechst // max(h, 1)) // 2
                    v = (v + r.randrange(-hoechst // 16 - 1, hoechst // 16 + 2)) % (hoechst + 1)
                    if (x // 9 + y // 9) % 5 == 0:
                        v = hoechst - v
                px.append(v)
            daten.append(px)
    return daten


def schreibe_pnm(pfad, b, h, kanaele, tiefe, daten):
    hoechst = (1 << tiefe) - 1
    breit = 2 if hoechst > 255 else 1
    typ = {1: "GRAYSCALE", 2: "GRAYSCALE_ALPHA", 3: "RGB", 4: "RGB_ALPHA"}[kanaele]
    kopf = f"P7\nWIDTH {b}\nHEIGHT {h}\nDEPTH {kanaele}\nMAXVAL {hoechst}\nTUPLTYPE {typ}\nENDHDR\n"
    roh = bytearray()
    for px in daten:
        for v in px:
            roh += v.to_bytes(breit, "big")
    with open(pfad, "wb") as f:
        f.write(kopf.encode() + roh)


def schreibe_png(pfad, b, h, kanaele, tiefe, daten):
    """A PNG of 8 or 16 bits per sample; other depths are scaled up as PNG scales them
    and named by an sBIT chunk, which is how cjxl learns the true depth."""
    import struct
    import zlib
    behaelter = 8 if tiefe <= 8 else 16
    hoechst, voll = (1 << tiefe) - 1, (1 << behaelter) - 1
    art = {1: 0, 2: 4, 3: 2, 4: 6}[kanaele]
    roh = bytearray()
    for y in range(h):
        roh.append(0)
        for px in daten[y * b:(y + 1) * b]:
            for v in px:
                roh += ((v * voll + hoechst // 2) // hoechst).to_bytes(behaelter // 8, "big")

    def block(typ, inhalt):
        return struct.pack(">I", len(inhalt)) + typ + inhalt + struct.pack(">I", zlib.crc32(typ + inhalt))
    png = b"\x89PNG\r\n\x1a\n" + block(b"IHDR", struct.pack(">IIBBBBB", b, h, behaelter, art, 0, 0, 0))
    if tiefe != behaelter:
        png += block(b"sBIT", bytes([tiefe] * kanaele))
    png += block(b"IDAT", zlib.compress(bytes(roh))) + block(b"IEND", b"")
    open(pfad, "wb").write(png)


def lies_pnm(pfad):
    """(width, height, channels, maxval, samples) of a P5, P6 or P7 file."""
    d = open(pfad, "rb").read()
    if d[:2] == b"P7":
        ende = d.index(b"ENDHDR\n") + 7
        felder = dict(z.split(b" ", 1) for z in d[3:ende - 7].split(b"\n") if b" " in z)
        b, h, k, m = (int(felder[n]) for n in (b"WIDTH", b"HEIGHT", b"DEPTH", b"MAXVAL"))
        roh = d[ende:]
    else:
        teile, pos = [], 2
        while len(teile) < 3:
            while d[pos:pos + 1].isspace():
                pos += 1
            if d[pos:pos + 1] == b"#":
                pos = d.index(b"\n", pos)
                continue
            start = pos
            while not d[pos:pos + 1].isspace():
                pos += 1
            teile.append(int(d[start:pos]))
        b, h, m = teile
        k = 1 if d[:2] == b"P5" else 3
        roh = d[pos + 1:]
    breit = 2 if m > 255 else 1
    werte = [int.from_bytes(roh[i:i + breit], "big") for i in range(0, b * h * k * breit, breit)]
    return b, h, k, m, werte


def fall(name, b, h, kanaele, tiefe, optionen, art="rauschen", saat=1):
    daten = bild(b, h, kanaele, tiefe, saat, art)
    # cjxl 0.7 misreads Netpbm files of depths other than 8 and 16, and djxl writes
    # 16-bit values under their maxval there: such depths go in as PNG with sBIT and
    # come back from djxl at 8 or 16 bits, mapped back to the true depth (here and in
    # the test) before they are compared.
    ungerade = tiefe not in (8, 16)
    rt = 8 if tiefe < 8 else 16 if ungerade else tiefe
    quelle = os.path.join(aus, name + (".png" if ungerade else ".pam"))
    if ungerade:
        schreibe_png(quelle, b, h, kanaele, tiefe, daten)
    else:
        schreibe_pnm(quelle, b, h, kanaele, tiefe, daten)
    jxl = os.path.join(aus, name + ".jxl")
    ref = os.path.join(aus, name + ".ref." + {1: "pgm", 3: "ppm"}.get(kanaele, "pam"))
    try:
        subprocess.run(["cjxl", quelle, jxl, "-d", "0"] + optionen, check=True, capture_output=True)
        subprocess.run(["djxl", jxl, ref] + ([f"--bits_per_sample={rt}"] if ungerade else []),
                       check=True, capture_output=True)
    except subprocess.CalledProcessError as e:
        ausgelassen.append(f"{name}: {e.stderr.decode(errors='replace').strip().splitlines()[-1]}")
        return
    rb, rh, rk, rm, werte = lies_pnm(ref)
    flach = [v for px in daten for v in px]
    if ungerade:
        # djxl's float round trip may be off by a little at 16 bits; mapping back to
        # the true depth is exact for every depth up to 16.
        mb, mr = (1 << tiefe) - 1, (1 << rt) - 1
        werte = [(w * mb * 2 + mr) // (2 * mr) for w in werte]
        rm = mb if rm == mr else -1
    if (rb, rh, rk, rm) != (b, h, kanaele, (1 << tiefe) - 1) or werte != flach:
        ausgelassen.append(f"{name}: djxl gibt die Quelle nicht wieder")
        return
    zeilen.append(f"{name}\t{jxl}\t{ref}\t{rt}\t{jxlinfo(jxl)}")


def jxlinfo(jxl):
    """jxlinfo's first line as "W H bits colour alpha" (colour 1 or 3, alpha 0 or 1)."""
    ausgabe = subprocess.run(["jxlinfo", jxl], check=True, capture_output=True).stdout.decode()
    zeile = next(z for z in ausgabe.splitlines() if z.startswith("JPEG XL image,"))
    teile = [t.strip() for t in zeile.split(",")]
    b, h = teile[1].split("x")
    bits, art = teile[3].split(" ", 1)
    farbe = 1 if art.startswith("Grayscale") else 3
    alpha = 1 if "Alpha" in art or art.endswith("RGBA") else 0
    return f"{b} {h} {bits.split('-')[0]} {farbe} {alpha}"


extra = []


def icc_fall(name, profil, kanaele):
    """A file with an embedded profile; djxl --orig_icc_out gives the profile's bytes."""
    daten = bild(24, 16, kanaele, 8, 5)
    quelle = os.path.join(aus, name + ".pam")
    schreibe_pnm(quelle, 24, 16, kanaele, 8, daten)
    jxl, icc = os.path.join(aus, name + ".jxl"), os.path.join(aus, name + ".icc")
    ppm = os.path.join(aus, name + ".ref." + ("pgm" if kanaele == 1 else "ppm"))
    try:
        subprocess.run(["cjxl", quelle, jxl, "-d", "0", "-x", "icc_pathname=" + profil], check=True,
                       capture_output=True)
        subprocess.run(["djxl", jxl, ppm, "--orig_icc_out=" + icc], check=True, capture_output=True)
    except subprocess.CalledProcessError as e:
        ausgelassen.append(f"{name}: {e.stderr.decode(errors='replace').strip().splitlines()[-1]}")
        return
    extra.append(f"icc\t{name}\t{jxl}\t{icc}")


def anim_fall(name, werkzeug, bilder):
    """An animation from apngasm or gifsicle frames; the test compares its first
    displayed frame with libjxl's decoder API."""
    frames = []
    for i, daten in enumerate(bilder):
        pfad = os.path.join(aus, f"{name}_{i}.png" if werkzeug == "apngasm" else f"{name}_{i}.gif")
        im = Image.new("RGBA", (40, 30))
        im.putdata([tuple(px) for px in daten])
        if werkzeug == "apngasm":
            im.save(pfad)
        else:
            im.convert("RGB").convert("P", palette=Image.ADAPTIVE, colors=64).save(pfad)
        frames.append(pfad)
    animation = os.path.join(aus, name + (".png" if werkzeug == "apngasm" else ".gif"))
    jxl = os.path.join(aus, name + ".jxl")
    try:
        if werkzeug == "apngasm":
            subprocess.run(["apngasm", animation] + frames + ["1", "10"], check=True, capture_output=True)
        else:
            subprocess.run(["gifsicle", "--delay", "10", "--loop", "-o", animation] + frames, check=True,
                           capture_output=True)
        subprocess.run(["cjxl", animation, jxl, "-d", "0"], check=True, capture_output=True)
    except subprocess.CalledProcessError as e:
        ausgelassen.append(f"{name}: {e.stderr.decode(errors='replace').strip().splitlines()[-1:]}")
        return
    extra.append(f"anim\t{name}\t{jxl}\t-")


def jxlp_fall(name, von):
    """A container whose codestream is cut into three jxlp boxes stored as parts 2, 0, 1."""
    import struct
    cs = open(os.path.join(aus, von + ".jxl"), "rb").read()
    if cs[:2] != b"\xff\x0a":
        return
    n = len(cs)
    teile = [cs[:n // 3], cs[n // 3:2 * n // 3], cs[2 * n // 3:]]

    def box(typ, inhalt):
        return struct.pack(">I", 8 + len(inhalt)) + typ + inhalt
    datei = box(b"JXL ", b"\x0d\x0a\x87\x0a") + box(b"ftyp", b"jxl \0\0\0\0jxl ")
    for index in (2, 0, 1):
        kopf = struct.pack(">I", index | (0x80000000 if index == 2 else 0))
        datei += box(b"jxlp", kopf + teile[index])
    pfad = os.path.join(aus, name + ".jxl")
    open(pfad, "wb").write(datei)
    extra.append(f"jxlp\t{name}\t{pfad}\t{os.path.join(aus, von + '.jxl')}")


# Efforts, predictors, RCTs, group sizes, iterations, channel modes, palettes.
for e in range(1, 10):
    fall(f"rgb_e{e}", 61, 47, 3, 8, ["-e", str(e)])
for p in range(16):
    fall(f"rgb_p{p}", 40, 33, 3, 8, ["-e", "7", "-P", str(p)], saat=p)
for c in range(42):
    fall(f"rgb_c{c}", 37, 29, 3, 8, ["-e", "7", "-C", str(c)], saat=c)
for g in range(4):
    fall(f"rgb_g{g}", 300, 140, 3, 8, ["-e", "3", "-g", str(g)])
for i in (0, 100):
    fall(f"rgb_i{i}", 50, 50, 3, 8, ["-e", "7", "-I", str(i)])
for ee in range(4):
    fall(f"rgba_E{ee}", 45, 30, 4, 8, ["-e", "7", "-E", str(ee)])
fall("palette_farben", 64, 48, 3, 8, ["-e", "7", "--modular_palette_colors=1024"], art="palette")
fall("palette_X", 64, 48, 3, 8, ["-e", "7", "-X", "50"], art="palette")
fall("palette_Y", 64, 48, 3, 8, ["-e", "7", "-Y", "50"], art="palette")
fall("palette_flach", 100, 60, 3, 8, ["-e", "9"], art="flach")
fall("squeeze_R1", 70, 50, 3, 8, ["-e", "7", "-R", "1"])
fall("squeeze_R1_grau", 33, 65, 1, 8, ["-R", "1"])
fall("grau", 52, 41, 1, 8, ["-e", "7"])
fall("grau_alpha", 52, 41, 2, 8, ["-e", "7"])
fall("rgba", 52, 41, 4, 8, ["-e", "7"])
for t in (1, 2, 5, 10, 12, 14, 16):
    fall(f"grau_{t}bit", 30, 20, 1, t, ["-e", "7"], saat=t)
    fall(f"rgb_{t}bit", 30, 20, 3, t, ["-e", "7"], saat=t)
fall("rgba_16bit", 30, 20, 4, 16, ["-e", "7"])
fall("gross_1x1", 1, 1, 3, 8, [])
fall("gross_17x33", 17, 33, 3, 8, [])
fall("gross_4001x3", 4001, 3, 3, 8, [])
fall("gross_1100x1100", 1100, 1100, 3, 8, ["-e", "2"])
# Several groups of alpha, grey and deeper samples (the groups write the samples).
fall("gross_rgba", 300, 270, 4, 8, ["-e", "3", "-g", "0"])
fall("gross_grau_16bit", 290, 140, 1, 16, ["-e", "3", "-g", "0"])
fall("gross_grau_alpha", 290, 140, 2, 8, ["-e", "3", "-g", "0"])
fall("gross_rgb_12bit", 270, 133, 3, 12, ["-e", "2", "-g", "0"])
fall("gross_rgb_e7", 300, 140, 3, 8, ["-e", "7", "-g", "0"])
fall("behaelter", 40, 30, 4, 8, ["--container=1"])

def gleitkomma_fall(name):
    """A float image (PFM) that cjxl keeps lossless: refused as float samples."""
    import struct
    quelle, jxl = os.path.join(aus, name + ".pfm"), os.path.join(aus, name + ".jxl")
    werte = [((x * 7 + y * 3) % 17) / 16.0 for y in range(8) for x in range(8) for _ in range(3)]
    open(quelle, "wb").write(b"PF\n8 8\n-1.0\n" + struct.pack("<" + "f" * len(werte), *werte))
    try:
        subprocess.run(["cjxl", quelle, jxl, "-d", "0"], check=True, capture_output=True)
    except subprocess.CalledProcessError as e:
        ausgelassen.append(f"{name}: {e.stderr.decode(errors='replace').strip().splitlines()[-1:]}")
        return
    extra.append(f"gleitkomma\t{name}\t{jxl}\t-")


gleitkomma_fall("gleitkomma")
icc_fall("icc_srgb", "/usr/share/color/icc/sRGB.icc", 3)
icc_fall("icc_adobe", "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc", 3)
icc_fall("icc_lstar", "/usr/share/color/icc/LStar-RGB.icc", 3)
icc_fall("icc_grau", "/usr/share/color/icc/Gray.icc", 1)
bewegt = [bild(40, 30, 4, 8, 40 + i, "flach" if i % 2 else "rauschen") for i in range(3)]
anim_fall("anim_apng", "apngasm", bewegt)
anim_fall("anim_gif", "gifsicle", bewegt)
jxlp_fall("jxlp_rgb_e7", "rgb_e7")
jxlp_fall("jxlp_gross", "gross_1100x1100")
with open(os.path.join(aus, "weitere.txt"), "w") as f:
    f.write("\n".join(extra) + "\n")
with open(os.path.join(aus, "ausgelassen.txt"), "w") as f:
    f.write("\n".join(ausgelassen) + "\n")
with open(os.path.join(aus, "liste.txt"), "w") as f:
    f.write("\n".join(zeilen) + "\n")
