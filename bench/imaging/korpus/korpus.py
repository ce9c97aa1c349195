#!/usr/bin/env python3
"""Encodes the benchmark corpus: pictures a user has, each through the reference encoders
at their defaults.

    korpus.py <picture folder> <screen.png> <output folder>

The picture folder is the one tools/setup unpacks (scikit-image's photos, Debian's desktop
artwork); the screen is the rasteriser's application screen. Writes the encoded files and
liste.txt ("<format> <name> <file name>" per line, names relative to the output folder)
into the output folder.
"""

import os
import shutil
import subprocess
import sys
import tempfile

BILDER = [
    ("skimage/astronaut.png", "astronaut"),
    ("skimage/chelsea.png", "chelsea"),
    ("skimage/coffee.png", "coffee"),
    ("skimage/motorcycle_left.png", "motorrad"),
    ("skimage/rocket.jpg", "rakete"),
    ("skimage/hubble_deep_field.jpg", "hubble"),
    ("skimage/retina.jpg", "netzhaut"),
    ("desktop-base/grub-16x9.png", "wellen_1080"),
    ("desktop-base/plymouth_background_waves.png", "wellen_1200"),
]

# The encoders' defaults, plus the kinds the JPEG decoder has separate paths for.
JPEG = [
    ("basis", []),
    ("progressiv", ["-progressive"]),
    ("422_optimiert", ["-sample", "2x1", "-optimize"]),
    ("arithmetisch", ["-arithmetic"]),
]


def lauf(*befehl):
    subprocess.run(befehl, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    quelle, bildschirm, ziel = sys.argv[1:4]
    os.makedirs(ziel, exist_ok=True)
    bilder = [(os.path.join(quelle, datei), name) for datei, name in BILDER]
    bilder.append((bildschirm, "bildschirm"))
    zeilen = []
    with tempfile.TemporaryDirectory() as tmp:
        for pfad, name in bilder:
            if not os.path.exists(pfad):
                continue
            ppm = os.path.join(tmp, name + ".ppm")
            png = os.path.join(tmp, name + ".png")
            # Opaque RGB, 8 bits: what a photo or screenshot is.
            lauf("convert", pfad, "-alpha", "off", "-depth", "8", "-strip", "ppm:" + ppm)
            lauf("convert", "ppm:" + ppm, "png:" + png)
            for art, optionen in JPEG:
                aus = os.path.join(ziel, f"{name}_{art}.jpg")
                lauf("cjpeg", *optionen, "-outfile", aus, ppm)
                zeilen.append(f"jpeg {name}_{art} {os.path.basename(aus)}")
            for art, optionen in (("verlustbehaftet", []), ("verlustfrei", ["-lossless"])):
                aus = os.path.join(ziel, f"{name}_{art}.webp")
                lauf("cwebp", "-quiet", *optionen, png, "-o", aus)
                zeilen.append(f"webp {name}_{art} {os.path.basename(aus)}")
            gif = os.path.join(tmp, name + ".gif")
            lauf("convert", "ppm:" + ppm, gif)
            aus = os.path.join(ziel, name + ".gif")
            lauf("gifsicle", gif, "-o", aus)
            zeilen.append(f"gif {name} {os.path.basename(aus)}")
            aus = os.path.join(ziel, name + ".png")
            shutil.copy(png, aus)
            lauf("optipng", "-quiet", aus)
            zeilen.append(f"png {name} {os.path.basename(aus)}")
            aus = os.path.join(ziel, name + ".ppm")
            shutil.copy(ppm, aus)
            zeilen.append(f"pnm {name} {os.path.basename(aus)}")
    with open(os.path.join(ziel, "liste.txt"), "w") as f:
        f.write("\n".join(zeilen) + "\n")


if __name__ == "__main__":
    main()
