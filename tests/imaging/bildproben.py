#!/usr/bin/env python3
"""Files for the ICNS, dispatcher and front-end tests, made by real tools into the folder
given: ICNS files by png2icns with icns2png's extraction beside them, a WebP by cwebp, a
JPEG by cjpeg, GIF animations with and without loop extension by gifsicle, and the small
PNGs they are made from."""
import os
import shutil
import struct
import subprocess
import sys
import zlib


def png(w, h, px):
    roh = b"".join(b"\0" + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def block(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    return (b"\x89PNG\r\n\x1a\n" + block(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            block(b"IDAT", zlib.compress(roh)) + block(b"IEND", b""))


def bild(s, saat=0):
    px = []
    for y in range(s):
        for x in range(s):
            px += [x * 255 // s, y * 255 // s, (x ^ y ^ saat) & 255, 255 if (x + y) % 5 else 128]
    return px


def main():
    ordner = sys.argv[1]
    os.makedirs(ordner, exist_ok=True)
    os.chdir(ordner)
    for s in (16, 32, 48, 128):
        with open("i%d.png" % s, "wb") as f:
            f.write(png(s, s, bild(s)))
    subprocess.run(["png2icns", "alle.icns", "i16.png", "i32.png", "i48.png", "i128.png"], check=True,
                   capture_output=True)
    subprocess.run(["png2icns", "klein.icns", "i16.png"], check=True, capture_output=True)
    os.makedirs("alle", exist_ok=True)
    subprocess.run(["icns2png", "-x", "-o", "alle", "alle.icns"], check=True, capture_output=True)
    subprocess.run(["cwebp", "-quiet", "-lossless", "i16.png", "-o", "i16.webp"], check=True)
    with open("i16.ppm", "wb") as f:
        px = bild(16)
        f.write(b"P6\n16 16\n255\n" + bytes(v for i, v in enumerate(px) if i % 4 != 3))
    subprocess.run(["cjpeg", "-outfile", "i16.jpg", "i16.ppm"], check=True)
    # GIF frames from two colours; gifsicle adds the loop extension or not.
    for n, farbe in enumerate(("#ff0000", "#0000ff")):
        subprocess.run(["convert", "-size", "4x4", "xc:" + farbe, "f%d.gif" % n], check=True)
    subprocess.run(["gifsicle", "--delay", "5", "f0.gif", "f1.gif", "-o", "ohne_schleife.gif"], check=True)
    subprocess.run(["gifsicle", "--delay", "5", "--loopcount=2", "f0.gif", "f1.gif", "-o", "schleife_2.gif"],
                   check=True)
    subprocess.run(["gifsicle", "--loopcount=forever", "f0.gif", "f1.gif", "-o", "endlos.gif"], check=True)
    shutil.copy("f0.gif", "still.gif")
    open("fertig", "w").close()


if __name__ == "__main__":
    main()
