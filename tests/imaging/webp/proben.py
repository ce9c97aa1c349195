#!/usr/bin/env python3
"""Makes the WebP test fixtures with the real encoders, and their references.

    proben.py PROBENBILD OUT_DIR

PROBENBILD is the build-time helper (synthetic source pictures, eight-partition
encoder). Writes into OUT_DIR the sources (PAM), the encoded files, the references
decoded by dwebp, and liste.txt with one line per case:

    still-lossy   <name> <file.webp> <reference.pam>    (dwebp -nofancy -pam)
    still-lossless <name> <file.webp> <reference.pam>   (dwebp -pam)
    anim          <name> <file.webp> -                  (compared in-process)
"""
import os
import subprocess
import sys

probenbild, aus = sys.argv[1], sys.argv[2]
os.makedirs(aus, exist_ok=True)
zeilen = []


def lauf(*args):
    subprocess.run([str(a) for a in args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


quellen = {}


def quelle(art, w, h):
    name = f"{art}_{w}x{h}"
    if name not in quellen:
        pfad = os.path.join(aus, f"quelle_{name}.pam")
        lauf(probenbild, "quelle", art, w, h, pfad)
        quellen[name] = pfad
    return quellen[name]


def verlustbehaftet(name, q, *optionen):
    webp = os.path.join(aus, f"lossy_{name}.webp")
    ref = os.path.join(aus, f"lossy_{name}.pam")
    lauf("cwebp", "-quiet", *optionen, q, "-o", webp)
    lauf("dwebp", "-quiet", "-nofancy", "-pam", webp, "-o", ref)
    zeilen.append(f"still-lossy {name} {webp} {ref}")


def verlustfrei(name, q, *optionen):
    webp = os.path.join(aus, f"lossless_{name}.webp")
    ref = os.path.join(aus, f"lossless_{name}.pam")
    lauf("cwebp", "-quiet", "-lossless", *optionen, q, "-o", webp)
    lauf("dwebp", "-quiet", "-pam", webp, "-o", ref)
    zeilen.append(f"still-lossless {name} {webp} {ref}")


foto = quelle("foto", 131, 97)
alpha = quelle("foto_alpha", 131, 97)

# Lossy stills over the encoder's choices.
for q in (0, 50, 100):
    verlustbehaftet(f"q{q}", foto, "-q", q)
for m in range(7):
    verlustbehaftet(f"m{m}", foto, "-m", m)
for s in range(1, 5):
    verlustbehaftet(f"segments{s}", foto, "-segments", s)
for sns in (0, 50, 100):
    verlustbehaftet(f"sns{sns}", foto, "-sns", sns)
for f in (0, 30, 60, 100):
    verlustbehaftet(f"f{f}", foto, "-f", f)
for sh in range(8):
    verlustbehaftet(f"sharpness{sh}", foto, "-f", 60, "-sharpness", sh)
verlustbehaftet("strong", foto, "-f", 70, "-strong")
verlustbehaftet("nostrong", foto, "-f", 70, "-nostrong")
verlustbehaftet("q90_m6_seg4", foto, "-q", 90, "-m", 6, "-segments", 4, "-sns", 80)
for am in (0, 1):
    verlustbehaftet(f"alpha_method{am}", alpha, "-alpha_method", am)
for af in ("none", "fast", "best"):
    verlustbehaftet(f"alpha_filter_{af}", alpha, "-alpha_filter", af)
verlustbehaftet("alpha_q50", alpha, "-alpha_q", 50)
for w, h in ((1, 1), (17, 33), (4001, 3)):
    verlustbehaftet(f"groesse{w}x{h}", quelle("foto", w, h), "-q", 75)
    verlustbehaftet(f"groesse{w}x{h}_alpha", quelle("foto_alpha", w, h), "-q", 75)

# Eight token partitions: only the encoder API can ask for them.
webp = os.path.join(aus, "lossy_partitionen8.webp")
ref = os.path.join(aus, "lossy_partitionen8.pam")
lauf(probenbild, "partitionen", quelle("foto", 133, 150), 70, webp)
lauf("dwebp", "-quiet", "-nofancy", "-pam", webp, "-o", ref)
zeilen.append(f"still-lossy partitionen8 {webp} {ref}")

# Lossless stills.
for z in range(10):
    verlustfrei(f"z{z}", alpha, "-z", z)
verlustfrei("exact", alpha, "-exact")
verlustfrei("near_lossless60", foto, "-near_lossless", 60)
for n in (2, 4, 16, 256):
    verlustfrei(f"farben{n}", quelle(f"farben{n}", 61, 37))
verlustfrei("farben2_9x1", quelle("farben2", 9, 1))
for w, h in ((1, 1), (2, 1), (1, 3), (3, 3), (5, 2)):
    verlustfrei(f"klein{w}x{h}", quelle("foto_alpha", w, h), "-exact")
verlustfrei("verlauf", quelle("verlauf", 300, 40))

# Animations: frames from img2webp in its three modes, and webpmux with offsets,
# dispose, blending and a loop count.
bilder = [quelle("foto_alpha", 64, 48), quelle("farben16", 64, 48), quelle("foto", 64, 48), quelle("foto_alpha", 64, 48)]
for modus in ("-lossy", "-lossless", "-mixed"):
    datei = os.path.join(aus, f"anim_img2webp{modus}.webp")
    args = ["img2webp", "-loop", "3"]
    if modus == "-mixed":
        args += ["-mixed"]
        for i, b in enumerate(bilder):
            args += ["-d", 40 + 10 * i, b]
    else:
        for i, b in enumerate(bilder):
            args += ["-d", 40 + 10 * i, modus, b]
    lauf(*args, "-o", datei)
    zeilen.append(f"anim img2webp{modus} {datei} -")

teile = []
for i, (art, w, h, verlustfrei_) in enumerate((("foto", 64, 48, True), ("foto_alpha", 30, 20, True),
                                               ("farben4", 21, 15, True), ("foto_alpha", 40, 30, False),
                                               ("foto_alpha", 64, 48, True))):
    datei = os.path.join(aus, f"teil{i}.webp")
    lauf("cwebp", "-quiet", *(["-lossless", "-exact"] if verlustfrei_ else ["-q", "80"]), quelle(art, w, h), "-o", datei)
    teile.append(datei)
datei = os.path.join(aus, "anim_webpmux.webp")
lauf("webpmux",
     "-frame", teile[0], "+100+0+0+0-b",
     "-frame", teile[1], "+50+10+6+1+b",   # blended, then disposed
     "-frame", teile[2], "+70+31+21+0+b",  # odd offsets become even ones
     "-frame", teile[3], "+60+20+10+0+b",  # lossy with alpha, blended
     "-frame", teile[4], "+80+0+0+0+b",    # semi-transparent frame over the canvas
     "-loop", "7", "-o", datei)
zeilen.append(f"anim webpmux {datei} -")
datei = os.path.join(aus, "anim_webpmux_transparent.webp")
lauf("webpmux", "-frame", teile[1], "+30+0+0+0+b", "-frame", teile[4], "+30+0+0+1+b",
     "-frame", teile[1], "+30+4+4+0+b", "-loop", "0", "-o", datei)
zeilen.append(f"anim webpmux_transparent {datei} -")

# Every file lies in `aus`; the list names them relative to it, since it is split at
# blanks and the build folder's path may hold one.
with open(os.path.join(aus, "liste.txt"), "w") as f:
    f.write("\n".join(z.replace(os.path.join(aus, ""), "") for z in zeilen) + "\n")
