#!/usr/bin/env python3
"""A small reference JPEG encoder written from ITU-T T.81, for the files no Debian tool
writes: sequential Huffman DCT at 8 and 12 bits with 1, 3 or 4 components (Adobe CMYK and
YCCK too), and lossless JPEG with Huffman (SOF3) or arithmetic (SOF11) coding, predictors
1 to 7, point transform, restarts, 2 to 16 bits and 1 to 4 components.

It favours being obviously right over speed: pure Python, full-precision integers for
the arithmetic coder's code register, a floating-point forward DCT. Components are never
subsampled. Huffman tables are built from the image's own statistics (Annex K.2).

Use as a module (encode_dct, encode_lossless) or from the command line:
    jpegref.py lossless|dct --help
"""
import argparse
import math
import os
import sys

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48,
          41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
          30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63]


# ---------------------------------------------------------------- segments

def segment(code, payload):
    return bytes([0xFF, code, (len(payload) + 2) >> 8, (len(payload) + 2) & 255]) + bytes(payload)


def sof(code, bits, width, height, ids, tq=None):
    p = [bits, height >> 8, height & 255, width >> 8, width & 255, len(ids)]
    for i, cid in enumerate(ids):
        p += [cid, 0x11, 0 if tq is None else tq[i]]
    return segment(code, p)


def sos(ids, tables, ss, se, ahal):
    p = [len(ids)]
    for cid, t in zip(ids, tables):
        p += [cid, t]
    return segment(0xDA, p + [ss, se, ahal])


def adobe(transform):
    return segment(0xEE, list(b"Adobe") + [0, 100, 0, 0, 0, 0, transform])


# ---------------------------------------------------------------- Huffman (Annex C, K.2)

def code_lengths(freq):
    """Code sizes of at most 16 bits for the symbols with a count (Figures K.1 to K.3);
    one code point is reserved so that no code is all ones."""
    freq = dict(freq)
    freq[256] = 1
    size = {s: 0 for s in freq}
    others = {s: None for s in freq}
    f = dict(freq)
    while True:
        live = [s for s in f if f[s] > 0]
        if len(live) < 2:
            break
        v1 = min(live, key=lambda s: (f[s], -s))
        live.remove(v1)
        v2 = min(live, key=lambda s: (f[s], -s))
        f[v1] += f[v2]
        f[v2] = 0
        size[v1] += 1
        while others[v1] is not None:
            v1 = others[v1]
            size[v1] += 1
        others[v1] = v2
        size[v2] += 1
        while others[v2] is not None:
            v2 = others[v2]
            size[v2] += 1
    bits = [0] * (max(33, max(size.values()) + 1))
    for s, n in size.items():
        if n:
            bits[n] += 1
    i = len(bits) - 1
    while i > 16:
        while bits[i] > 0:
            j = i - 2
            while bits[j] == 0:
                j -= 1
            bits[i] -= 2
            bits[i - 1] += 1
            bits[j + 1] += 2
            bits[j] -= 1
        i -= 1
    while bits[i] == 0:
        i -= 1
    bits[i] -= 1  # the reserved code point
    order = sorted((s for s in freq if s != 256), key=lambda s: (size[s], s))
    # Symbols in order of their original size, assigned to the adjusted counts.
    counts = bits[1:17]
    values = order
    return counts, values


def huffman_codes(counts, values):
    """Annex C: code of each symbol."""
    codes = {}
    code = 0
    k = 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def dht(klass, index, counts, values):
    return segment(0xC4, [klass << 4 | index] + list(counts) + list(values))


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = 0
                self.n = 0

    def flush(self):
        while self.n:
            self.put(1, 1)
        return bytes(self.out)


def category(v):
    return 0 if v == 0 else abs(v).bit_length()


def value_bits(v, s):
    return v if v >= 0 else v + (1 << s) - 1


# ---------------------------------------------------------------- arithmetic coder (Annex D)

def _qm_table():
    import json
    here = os.path.dirname(os.path.abspath(__file__))
    for path in (os.path.join(here, "..", "..", "..", "..", "shared", "standards", "jpeg-arithmetic.json"),
                 "/work/shared/standards/jpeg-arithmetic.json"):
        if os.path.exists(path):
            with open(path) as f:
                d = json.load(f)
            rows = d["tables"]["qe_state_machine"]["values"] + [d["tables"]["fixed_half_state"]["values"]]
            return [tuple(r) for r in rows]  # Qe, next LPS, next MPS, switch
    raise SystemExit("jpeg-arithmetic.json not found")


QM = None


class ArithEncoder:
    """The QM coder's encoder (D.1): the LPS takes the upper sub-interval unless the
    conditional exchange swaps them. C is kept to full precision, so carries need no
    stacking; the code string is C's binary fraction."""

    def __init__(self):
        global QM
        if QM is None:
            QM = _qm_table()
        self.a = 0x10000
        self.c = 0
        self.shifts = 0

    def encode(self, bins, i, bit):
        st = bins[i]
        state, mps = st & 0x7F, st >> 7
        qe, nlps, nmps, switch = QM[state]
        self.a -= qe
        if bit == mps:
            if self.a >= 0x8000:
                return
            if self.a < qe:
                self.c += self.a
                self.a = qe
            bins[i] = (mps << 7) | nmps
        else:
            if self.a >= qe:
                self.c += self.a
                self.a = qe
            bins[i] = ((mps ^ 1 if switch else mps) << 7) | nlps
        while self.a < 0x8000:
            self.a <<= 1
            self.c <<= 1
            self.shifts += 1

    def finish(self):
        """A value inside the final interval with as many trailing zeros as possible,
        as bytes with stuffing and without trailing zero bytes (the decoder reads zeros
        past the end)."""
        lo, hi = self.c, self.c + self.a  # [lo, hi) at scale 2^(16 + shifts)
        total = 16 + self.shifts
        v = lo
        for k in range(total, -1, -1):
            cand = ((lo + (1 << k) - 1) >> k) << k
            if cand < hi:
                v = cand
                break
        nbytes = (total + 7) // 8
        raw = (v << (8 * nbytes - total)).to_bytes(nbytes + 1, "big")[1:] if v else b""
        raw = raw.rstrip(b"\0")
        out = bytearray()
        for b in raw:
            out.append(b)
            if b == 0xFF:
                out.append(0)
        return bytes(out)


def classify(d, L, U):
    a = abs(d)
    if a <= (1 << L) >> 1:
        return 0
    if a > (1 << U):
        return 3 if d > 0 else 4
    return 1 if d > 0 else 2


def encode_signed(enc, stats, st, d, magnitude_start):
    """A non-zero difference after its "not zero" decision at S[st]: the sign at
    S[st + 1], then the magnitude category (first decision at S[st + 2 + sign], the rest
    from S[magnitude_start] on) and the bits below it at S[p + 14]. Returns the category
    m (0 for |d| = 1) and the sign."""
    sign = 1 if d < 0 else 0
    enc.encode(stats, st + 1, sign)
    v = abs(d) - 1
    if v == 0:
        enc.encode(stats, st + 2 + sign, 0)
        return 0, sign
    enc.encode(stats, st + 2 + sign, 1)
    p = magnitude_start
    m = 1
    while (m << 1) <= v:
        enc.encode(stats, p, 1)
        m <<= 1
        p += 1
    enc.encode(stats, p, 0)
    bit = m >> 1
    while bit:
        enc.encode(stats, p + 14, 1 if v & bit else 0)
        bit >>= 1
    return m, sign


def encode_lossless_diff(enc, stats, d, da, db, L=0, U=1):
    """H.2: the encoder side of the lossless model, 160 bins."""
    st = (5 * classify(da, L, U) + classify(db, L, U)) * 4
    enc.encode(stats, st, 0 if d == 0 else 1)
    if d:
        encode_signed(enc, stats, st, d, 100 if classify(db, L, U) < 3 else 130)


def encode_dc_diff(enc, stats, ctx, d, L=0, U=1):
    """F.1.4.4.1: one DC difference with the 64 DC bins; returns the new context."""
    enc.encode(stats, ctx, 0 if d == 0 else 1)
    if d == 0:
        return 0
    m, sign = encode_signed(enc, stats, ctx, d, 20)
    if m < (1 << L) >> 1:
        return 0
    if m > (1 << U) >> 1:
        return 12 + 4 * sign
    return 4 + 4 * sign


def encode_arith_dc_only(dc_diffs, width, height, quant=1, precision=8):
    """A grey sequential arithmetic file (SOF9) whose blocks carry only the given DC
    differences (one per block, raster order); every AC band ends at once."""
    enc = ArithEncoder()
    dc, ac = [0] * 64, [0] * 245
    ctx = 0
    for d in dc_diffs:
        ctx = encode_dc_diff(enc, dc, ctx, d)
        enc.encode(ac, 0, 1)  # end of band at k = 1
    out = bytearray(b"\xFF\xD8")
    out += segment(0xDB, [0] + [quant] * 64)
    out += sof(0xC9, precision, width, height, [1])
    out += sos([1], [0], 0, 63, 0)
    out += enc.finish() + b"\xFF\xD9"
    return bytes(out)


# ---------------------------------------------------------------- lossless (Annex H)

def predict(ps, ra, rb, rc):
    return {1: ra, 2: rb, 3: rc, 4: ra + rb - rc, 5: ra + ((rb - rc) >> 1),
            6: rb + ((ra - rc) >> 1), 7: (ra + rb) >> 1}[ps]


def lossless_prediction(img, width, comps, x, y, k, e, ps, precision, pt):
    """H.1.2.1 with the restart rules: the first pixel of the scan or of a restart
    interval from 2^(P - Pt - 1), the rest of that interval's first line from the left,
    the first row from the left, the first column from above."""
    here = (y * width + x) * comps + k
    if e == 0:
        return 1 << (precision - pt - 1)
    if (e < width and x > 0) or y == 0:
        return img[here - comps]
    if x == 0:
        return img[here - width * comps]
    return predict(ps, img[here - comps], img[here - width * comps], img[here - width * comps - comps])


def wrap_diff(d):
    """A difference modulo 2^16 in -32767 .. 32768."""
    d &= 0xFFFF
    return d - 0x10000 if d > 0x8000 else d


def encode_lossless(samples, width, height, comps, precision, ps, pt=0, restart=0, arithmetic=False,
                    ids=None, table_of=None, scan_order=None, adobe_transform=None):
    """samples: width*height*comps values in 0..2^P-1, interleaved. Returns the file.
    table_of[k] names the table (conditioning table) of frame component k. scan_order
    only reorders the component selectors of the scan header: the data and the tables
    stay in frame order by position, which is how lossless decoders of raw tiles read
    them (the selectors are not matched against the identifiers)."""
    ids = ids or list(range(1, comps + 1))
    table_of = table_of or [0] * comps
    scan_order = scan_order or list(range(comps))
    img = [s >> pt for s in samples]
    diffs = []
    e = 0
    for y in range(height):
        for x in range(width):
            if restart and e == restart:
                e = 0
            for k in range(comps):
                pred = lossless_prediction(img, width, comps, x, y, k, e, ps, precision, pt)
                diffs.append(wrap_diff(img[(y * width + x) * comps + k] - pred))
            e += 1
    out = bytearray(b"\xFF\xD8")
    if adobe_transform is not None:
        out += adobe(adobe_transform)
    out += sof(0xCB if arithmetic else 0xC3, precision, width, height, ids)
    if restart:
        out += segment(0xDD, [restart >> 8, restart & 255])
    tables = sorted(set(table_of))
    if not arithmetic:
        codes = {}
        for t in tables:
            freq = {}
            for i, d in enumerate(diffs):
                if table_of[i % comps] == t:
                    s = 16 if d == 32768 else category(d)
                    freq[s] = freq.get(s, 0) + 1
            counts, values = code_lengths(freq)
            out += dht(0, t, counts, values)
            codes[t] = huffman_codes(counts, values)
    out += sos([ids[k] for k in scan_order], [t << 4 for t in table_of], ps, 0, pt)

    def interval_bytes(start, end):
        if arithmetic:
            enc = ArithEncoder()
            stats = {t: [0] * 160 for t in tables}
            da = [0] * comps
            db = [0] * (width * comps)
            for i in range(start, end):
                pixel, k = divmod(i, comps)
                x = pixel % width
                if x == 0 and k == 0:
                    da = [0] * comps
                if i == start and start > 0:
                    db = [0] * (width * comps)
                d = diffs[i]
                encode_lossless_diff(enc, stats[table_of[k]], d, da[k], db[x * comps + k])
                da[k] = d
                db[x * comps + k] = d
            return enc.finish()
        w = BitWriter()
        for i in range(start, end):
            k = i % comps
            d = diffs[i]
            s = 16 if d == 32768 else category(d)
            code, length = codes[table_of[k]][s]
            w.put(code, length)
            if 0 < s < 16:
                w.put(value_bits(d, s), s)
        return w.flush()

    per = (restart or width * height) * comps
    start = 0
    n = 0
    while start < len(diffs):
        if n:
            out += bytes([0xFF, 0xD0 + (n - 1) % 8])
        out += interval_bytes(start, min(len(diffs), start + per))
        start += per
        n += 1
    out += b"\xFF\xD9"
    return bytes(out)


# ---------------------------------------------------------------- sequential DCT (Annex F)

def fdct(block):
    out = [0.0] * 64
    for v in range(8):
        for u in range(8):
            s = 0.0
            for y in range(8):
                cy = math.cos((2 * y + 1) * v * math.pi / 16)
                for x in range(8):
                    s += block[y * 8 + x] * math.cos((2 * x + 1) * u * math.pi / 16) * cy
            cu = 1 / math.sqrt(2) if u == 0 else 1.0
            cv = 1 / math.sqrt(2) if v == 0 else 1.0
            out[v * 8 + u] = 0.25 * cu * cv * s
    return out


def encode_dct(planes, width, height, precision, quant, ids=None, adobe_transform=None, restart=0):
    """planes: one list of width*height samples per component (stored values, already in
    the colour space the file declares). quant: 64 values in zigzag order, used by every
    component. Returns the file (SOF0 at 8 bits, SOF1 at 12)."""
    comps = len(planes)
    ids = ids or list(range(1, comps + 1))
    bx, by = (width + 7) // 8, (height + 7) // 8
    shift = 1 << (precision - 1)
    blocks = []  # per MCU, per component: the 64 quantised coefficients in zigzag order
    for my in range(by):
        for mx in range(bx):
            mcu = []
            for plane in planes:
                b = []
                for y in range(8):
                    for x in range(8):
                        # Edge blocks repeat the last column and row.
                        sx, sy = min(mx * 8 + x, width - 1), min(my * 8 + y, height - 1)
                        b.append(plane[sy * width + sx] - shift)
                f = fdct(b)
                mcu.append([int(round(f[ZIGZAG[k]] / quant[k])) for k in range(64)])
            blocks.append(mcu)

    def symbols():
        pred = [0] * comps
        for i, mcu in enumerate(blocks):
            if restart and i % restart == 0 and i:
                pred = [0] * comps
                yield ("rst", None, None)
            for k, c in enumerate(mcu):
                d = c[0] - pred[k]
                pred[k] = c[0]
                yield ("dc", category(d), d)
                run = 0
                for z in range(1, 64):
                    if c[z] == 0:
                        run += 1
                        continue
                    while run > 15:
                        yield ("ac", 0xF0, None)
                        run -= 16
                    s = category(c[z])
                    yield ("ac", run << 4 | s, c[z])
                    run = 0
                if run:
                    yield ("ac", 0x00, None)

    fdc, fac = {}, {}
    for kind, sym, _ in symbols():
        if kind == "dc":
            fdc[sym] = fdc.get(sym, 0) + 1
        elif kind == "ac":
            fac[sym] = fac.get(sym, 0) + 1
    if not fac:
        fac[0] = 1
    dcc, dcv = code_lengths(fdc)
    acc, acv = code_lengths(fac)
    cdc, cac = huffman_codes(dcc, dcv), huffman_codes(acc, acv)
    out = bytearray(b"\xFF\xD8")
    if adobe_transform is not None:
        out += adobe(adobe_transform)
    q16 = precision > 8 and max(quant) > 255
    out += segment(0xDB, [0x10 if q16 else 0] + sum(([q >> 8, q & 255] if q16 else [q] for q in quant), []))
    out += sof(0xC0 if precision == 8 else 0xC1, precision, width, height, ids)
    out += dht(0, 0, dcc, dcv) + dht(1, 0, acc, acv)
    if restart:
        out += segment(0xDD, [restart >> 8, restart & 255])
    out += sos(ids, [0] * comps, 0, 63, 0)
    w = BitWriter()
    n = 0
    for kind, sym, val in symbols():
        if kind == "rst":
            out += w.flush()
            out += bytes([0xFF, 0xD0 + n % 8])
            n += 1
            w = BitWriter()
            continue
        code, length = (cdc if kind == "dc" else cac)[sym]
        w.put(code, length)
        s = sym if kind == "dc" else sym & 15
        if s:
            w.put(value_bits(val, s), s)
    out += w.flush() + b"\xFF\xD9"
    return bytes(out)


# ---------------------------------------------------------------- test pictures

def pattern(width, height, comps, precision, seed=1):
    """Gradients, edges and noise over the full sample range, interleaved."""
    top = (1 << precision) - 1
    state = seed
    out = []
    for y in range(height):
        for x in range(width):
            for k in range(comps):
                state = (state * 1103515245 + 12345) & 0x7FFFFFFF
                noise = (state >> 8) % (top // 16 + 1)
                base = [x * top // max(1, width - 1), y * top // max(1, height - 1),
                        top if (x // 3 + y // 2) % 2 else 0, (x * y) % (top + 1)][k % 4]
                out.append(max(0, min(top, base + noise - top // 32)))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("art", choices=["lossless", "dct"])
    ap.add_argument("--width", type=int, default=16)
    ap.add_argument("--height", type=int, default=16)
    ap.add_argument("--components", type=int, default=1)
    ap.add_argument("--bits", type=int, default=8)
    ap.add_argument("--predictor", type=int, default=1)
    ap.add_argument("--pt", type=int, default=0)
    ap.add_argument("--restart", type=int, default=0)
    ap.add_argument("--arithmetic", action="store_true")
    ap.add_argument("--adobe", type=int)
    ap.add_argument("--quant", type=int, default=2)
    ap.add_argument("--out", required=True)
    ap.add_argument("--samples", help="also write the input samples, 16-bit big-endian")
    a = ap.parse_args()
    s = pattern(a.width, a.height, a.components, a.bits)
    if a.art == "lossless":
        data = encode_lossless(s, a.width, a.height, a.components, a.bits, a.predictor, a.pt, a.restart,
                               a.arithmetic, adobe_transform=a.adobe)
    else:
        planes = [s[k::a.components] for k in range(a.components)]
        data = encode_dct(planes, a.width, a.height, a.bits, [a.quant] * 64, adobe_transform=a.adobe,
                          restart=a.restart)
    with open(a.out, "wb") as f:
        f.write(data)
    if a.samples:
        with open(a.samples, "wb") as f:
            f.write(b"".join(v.to_bytes(2, "big") for v in s))


if __name__ == "__main__":
    sys.exit(main())
