#!/usr/bin/python3
"""Reference model of the premultiplied colour mix, written as the rule reads.

For every pair of alphas (256 x 256), at several t, with channels from a seeded
generator, writes one record per case: the two colours (A, R, G, B), t as a little-
endian double and the expected mix (A, R, G, B). Python's round() on floats is the
nearest integer with ties to even, and the operations run in the same order as the
C++ code, so the test expects exact equality.
"""
import math
import random
import struct
import sys

T_WERTE = [0.0, 0.125, 1.0 / 3.0, 0.5, 0.7, 0.999, 1.0, float("nan"), -0.5, 2.0]


def mische(a, b, t):
    if not (t >= 0):
        t = 0.0
    elif t > 1:
        t = 1.0
    alpha = a[0] + (b[0] - a[0]) * t
    if alpha <= 0:
        return (0, 0, 0, 0)
    aus = [round(alpha)]
    for k in (1, 2, 3):
        von = a[k] * a[0]
        bis = b[k] * b[0]
        wert = round((von + (bis - von) * t) / alpha)
        aus.append(min(255, max(0, wert)))
    return tuple(aus)


def main():
    ziel = sys.argv[1]
    zufall = random.Random(0x5EED)
    satz = struct.Struct("<8Bd4B")
    with open(ziel, "wb") as f:
        for t in T_WERTE:
            for alpha_a in range(256):
                for alpha_b in range(256):
                    a = (alpha_a, zufall.randrange(256), zufall.randrange(256), zufall.randrange(256))
                    b = (alpha_b, zufall.randrange(256), zufall.randrange(256), zufall.randrange(256))
                    f.write(satz.pack(*a, *b, t, *mische(a, b, t)))


if __name__ == "__main__":
    main()
