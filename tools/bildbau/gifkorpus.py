#!/usr/bin/python3
"""GIF corpus for the differential tests, made by Pillow and gifsicle.

Local colour tables, interlacing, transparency and disposal 2 and 3. Beside each file
`<name>.rgba` holds ImageMagick's coalesced frames (`-coalesce -depth 8 rgba:`), the
reference for the composed animation; giflib reads the first images in the test itself.

  gifkorpus.py <output folder>
"""
import os
import subprocess
import sys

from PIL import Image

KONVERT = "/usr/bin/convert"  # the real ImageMagick, whatever stands first in PATH


def lauf(*befehl, **kw):
    subprocess.run(befehl, check=True, stderr=subprocess.DEVNULL, **kw)


def bild(n, w=33, h=21, transparent=False):
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0) if transparent else (30, 60, 90, 255))
    for y in range(h):
        for x in range(w):
            if (x // 5 + y // 4 + n) % 3 == 0:
                im.putpixel((x, y), ((x * 8 + n * 70) % 256, (y * 12) % 256, (n * 90 + 40) % 256, 255))
    return im


def main():
    aus = sys.argv[1]
    os.makedirs(aus, exist_ok=True)
    p = lambda name: os.path.join(aus, name)
    # Pillow: a still picture, a transparent animation with disposal 2 and one with 3.
    bild(0).convert("RGB").save(p("pillow_still.gif"))
    frames = [bild(n, transparent=True) for n in range(4)]
    frames[0].save(p("pillow_dispose2.gif"), save_all=True, append_images=frames[1:], duration=[70, 20, 0, 150],
                   loop=0, disposal=2, transparency=0, optimize=False)
    frames[0].save(p("pillow_dispose3.gif"), save_all=True, append_images=frames[1:], duration=40, loop=2,
                   disposal=3, optimize=False)
    frames[0].save(p("pillow_optimiert.gif"), save_all=True, append_images=frames[1:], duration=40, disposal=1)
    # gifsicle: single frames with their own palettes become local tables when joined.
    einzeln = []
    for n in range(3):
        einzeln.append(p(f"teil{n}.gif"))
        bild(n + 5, transparent=n == 1).quantize(8 + n * 40).save(einzeln[-1])
    with open(p("gifsicle_lokal.gif"), "wb") as f:
        lauf("gifsicle", "--loopcount=3", "--delay=12", *einzeln, stdout=f)
    with open(p("gifsicle_interlace.gif"), "wb") as f:
        lauf("gifsicle", "--interlace", "--disposal=background", *einzeln, stdout=f)
    with open(p("gifsicle_previous.gif"), "wb") as f:
        lauf("gifsicle", "--disposal=previous", "-O2", *einzeln, stdout=f)
    with open(p("gifsicle_o3.gif"), "wb") as f:
        lauf("gifsicle", "-O3", "--colors=16", p("pillow_dispose2.gif"), stdout=f)
    for name in einzeln:
        os.remove(name)
    for name in sorted(os.listdir(aus)):
        if name.endswith(".gif"):
            lauf(KONVERT, p(name), "-coalesce", "-depth", "8", "rgba:" + p(name[:-4] + ".rgba"))


if __name__ == "__main__":
    main()
