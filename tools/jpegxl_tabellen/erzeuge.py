#!/usr/bin/env python3
"""Writes the constant tables of the JPEG XL decoder as a C++ header.

    tools/jpegxl_tabellen/erzeuge.py [STANDARDS_DIR/jpegxl.json] [OUT_DIR]

Reads the entropy tables (special_distances, log_count_prefix_table,
code_length_code_table, code_length_code_order), delta_palette,
weighted_predictor_reciprocal and the lossy tables (afv_basis, coeff_freq_context,
coeff_num_nonzero_context, default_block_context_map, upsampling{2,4,8}_default_weights,
dequant_defaults.*) from jpegxl.json (numbers of ISO/IEC 18181-1 as the file's
`source` names them) and writes
jxl_tabellen_intern.h (committed under imaging/jpegxl/); special_distances is only
checked, since the LZ77 distance map it shares with WebP lossless is written once, by
tools/webp_tabellen/erzeuge.py into imaging/lz77_distanzen.h. Before writing, every table
is checked against its declared count and sum and against the entries the decoder's
design prints inline; a mismatch stops the run. The output is deterministic.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from standardquelle import finde_quelle  # noqa: E402

TABELLEN = ["special_distances", "log_count_prefix_table", "code_length_code_table",
            "code_length_code_order", "delta_palette", "weighted_predictor_reciprocal",
            "afv_basis", "coeff_freq_context", "coeff_num_nonzero_context",
            "default_block_context_map", "upsampling2_default_weights",
            "upsampling4_default_weights", "upsampling8_default_weights"]
MODI = {"IDENTITY": 1, "DCT2": 2, "DCT4": 3, "DCT4X8": 4, "AFV": 5, "DCT": 6}


def flach(werte):
    if isinstance(werte, list):
        for w in werte:
            yield from flach(w)
    else:
        yield werte


def pruefe(name, tabelle):
    werte = list(flach(tabelle["values"]))
    soll = tabelle["check"]
    if len(werte) != soll["count"] or abs(sum(werte) - soll["sum"]) > 1e-6 * max(1, abs(soll["sum"])):
        sys.exit(f"{name}: {len(werte)} Werte, Summe {sum(werte)}; erwartet {soll}")
    anzahl = 1
    for d in tabelle["shape"]:
        anzahl *= d
    if anzahl != len(werte):
        sys.exit(f"{name}: Form {tabelle['shape']} passt nicht zu {len(werte)} Werten")


def pruefe_gedruckt(t):
    """The entries the decoder's design states in its own words."""
    sd = t["special_distances"]["values"]
    if sd[:6] != [[0, 1], [1, 0], [1, 1], [-1, 1], [0, 2], [2, 0]]:
        sys.exit("special_distances: die ersten sechs Eintraege weichen ab")
    dp = t["delta_palette"]["values"]
    if dp[0] != [0, 0, 0] or dp[1] != [4, 4, 4] or dp[2] != [11, 0, 0] or dp[71] != [-24, 45, -45]:
        sys.exit("delta_palette: Eintraege 0, 1, 2 oder 71 weichen ab")
    if t["code_length_code_order"]["values"] != [1, 2, 3, 4, 0, 5, 17, 6, 16, 7, 8, 9, 10, 11,
                                                 12, 13, 14, 15]:
        sys.exit("code_length_code_order weicht ab")
    if t["weighted_predictor_reciprocal"]["values"] != [(1 << 24) // (i + 1) for i in range(64)]:
        sys.exit("weighted_predictor_reciprocal ist nicht floor(2^24 / (i + 1))")
    if t["default_block_context_map"]["values"] != [0, 1, 2, 2, 3, 3, 4, 5, 6, 6, 6, 6, 6, 7, 8, 9, 9,
                                                    10, 11, 12, 13, 14, 14, 14, 14, 14, 7, 8, 9, 9,
                                                    10, 11, 12, 13, 14, 14, 14, 14, 14]:
        sys.exit("default_block_context_map weicht ab")
    if t["coeff_num_nonzero_context"]["values"][:6] != [0, 0, 31, 62, 62, 93] or \
            t["coeff_num_nonzero_context"]["values"][63] != 206:
        sys.exit("coeff_num_nonzero_context weicht ab")
    afv = t["afv_basis"]["values"]
    if afv[0] != [0.25] * 16 or [round(v, 7) for v in afv[1][:3]] != [0.8769029, 0.2206518, -0.1014005]:
        sys.exit("afv_basis: Zeile 0 oder der Anfang von Zeile 1 weicht ab")
    for name, anfang in (("upsampling2_default_weights", [-0.017162, -0.03452303, -0.04022174, -0.02921014]),
                         ("upsampling4_default_weights", [-0.02419067, -0.03491987, -0.03693351]),
                         ("upsampling8_default_weights", [-0.02928613, -0.03706353, -0.03783812])):
        if t[name]["values"][:len(anfang)] != anfang:
            sys.exit(f"{name}: der Anfang weicht ab")
    gedruckt = {0: [[3150, 0, -0.4, -0.4, -0.4, -2], [560, 0, -0.3, -0.3, -0.3, -0.3], [512, -2, -1, 0, -1, -2]],
                9: [[2198.0505, -0.96269625, -0.7619425, -0.65511405], [764.36554, -0.926302, -0.967523, -0.2784529],
                    [527.10754, -1.4594386, -1.4500821, -1.5843723]]}
    for art, soll in gedruckt.items():
        ist = matrix(t, art)["values"]["bands"]
        if any(abs(a - b) > 1e-4 * max(1, abs(b)) for za, zb in zip(ist, soll) for a, b in zip(za, zb)):
            sys.exit(f"dequant_defaults.{art}: die Baender weichen ab")
    for art, x0 in ((4, 8996.873), (5, 15718.408), (6, 7240.7734), (7, 16283.249), (8, 13844.971)):
        if abs(matrix(t, art)["values"]["bands"][0][0] - x0) > 1e-3:
            sys.exit(f"dequant_defaults.{art}: das erste X-Band weicht ab")
    # The largest kinds: the seeds and scales of the design decide.
    saat = {11: (0.9, 0), 13: (1.8, 0), 15: (3.6, 0), 12: (0.65, 1), 14: (1.3, 1), 16: (2.6, 1)}
    saaten = [(26629.073922049844, 9311.323871001005, 4992.248644553863),
              (23629.073922049844, 8611.323871001005, 4492.248644553863)]
    rest = [[-1.025, -0.78, -0.65012, -0.19041574, -0.20819396, -0.421064, -0.32733846],
            [-0.30419582, -0.36330363, -0.3566038, -0.34430745, -0.33699593, -0.30180866, -0.27321684],
            [-1.2, -1.2, -0.8, -0.7, -0.7, -0.4, -0.5]]
    for art, (skala, s) in saat.items():
        b = matrix(t, art)["values"]["bands"]
        for c in range(3):
            if abs(b[c][0] - skala * saaten[s][c]) > 1e-6 * b[c][0] or \
                    any(abs(x - y) > 1e-7 for x, y in zip(b[c][1:], rest[c])):
                sys.exit(f"dequant_defaults.{art}: weicht von Saat und Skala ab")
    for bits, wert in t["log_count_prefix_table"]["values"]:
        if not (1 <= bits <= 7 and 0 <= wert <= 13):
            sys.exit("log_count_prefix_table: unmoeglicher Eintrag")
    for bits, wert in t["code_length_code_table"]["values"]:
        if not (2 <= bits <= 4 and 0 <= wert <= 5):
            sys.exit("code_length_code_table: unmoeglicher Eintrag")


def matrix(t, art):
    return next(v for k, v in t.items() if k.startswith(f"dequant_defaults.{art}."))


def gleit(v):
    return repr(float(v)) + "f"


def vorgaben(t):
    """The default dequantisation encodings, one record per matrix kind."""
    zeilen = []
    for art in range(17):
        m = matrix(t, art)
        w = m["values"]
        modus = MODI[m["mode"]]
        baender = w.get("bands") if isinstance(w.get("bands"), list) else []
        param = w.get("params", [])
        mult = w.get("multipliers", [])
        def feld(z, n):
            return "{" + ", ".join("{" + ", ".join(gleit(v) for v in (zz + [0] * (n - len(zz)))) + "}"
                                   for zz in (z if z else [[], [], []])) + "}"
        zeilen.append(f"    {{{modus}, {len(baender[0]) if baender else 0}, {feld(baender, 8)},\n"
                      f"     {len(param[0]) if param else 0}, {feld(param, 9)},\n"
                      f"     {len(mult[0]) if mult else 0}, {feld(mult, 2)}}}")
    return ("// Default dequantisation encodings by matrix kind: mode, bands (first value already\n"
            "// times 64), parameters and multipliers per channel X, Y, B. AFV takes its bands\n"
            "// from kinds 9 and 3.\n"
            "struct VorgabeKodierung {\n  int Modus;\n  int AnzahlBaender;\n  float Baender[3][8];\n"
            "  int AnzahlParameter;\n  float Parameter[3][9];\n  int AnzahlMultiplikatoren;\n"
            "  float Multiplikatoren[3][2];\n};\n"
            "inline constexpr VorgabeKodierung VorgabeMatrizen[17] = {\n" + ",\n".join(zeilen) + "};\n\n")


def paare(werte, typ, name, kommentar):
    zeilen = []
    for i in range(0, len(werte), 8):
        zeilen.append("    " + ", ".join("{" + ", ".join(str(v) for v in w) + "}"
                                         for w in werte[i:i + 8]))
    n = len(werte[0])
    return (f"// {kommentar}\ninline constexpr {typ} {name}[{len(werte)}][{n}] = {{\n"
            + ",\n".join(zeilen) + "};\n\n")


def reihe(werte, typ, name, kommentar):
    zeilen = []
    for i in range(0, len(werte), 10):
        zeilen.append("    " + ", ".join(str(v) for v in werte[i:i + 10]))
    return (f"// {kommentar}\ninline constexpr {typ} {name}[{len(werte)}] = {{\n"
            + ",\n".join(zeilen) + "};\n\n")


def main():
    quelle = sys.argv[1] if len(sys.argv) > 1 else finde_quelle("jpegxl.json")
    aus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
        "imaging", "jpegxl")
    daten = json.load(open(quelle))
    t = daten["tables"]
    for name in TABELLEN:
        pruefe(name, t[name])
    pruefe_gedruckt(t)
    s = ("// Generated by tools/jpegxl_tabellen/erzeuge.py from jpegxl.json; do not edit.\n"
         f"// Source of the numbers: {daten['source'].split('.')[0]}.\n"
         "#pragma once\n\n#include <cstdint>\n\nnamespace ostrel::imaging::jxl {\n\n")
    s += paare(t["log_count_prefix_table"]["values"], "std::uint8_t", "LogZaehlerCode",
               "Histogram log counts by the next 7 bits: (bits used, value); 13 is a run.")
    s += paare(t["code_length_code_table"]["values"], "std::uint8_t", "CodeLaengenCode",
               "Code-length-code lengths by the next 4 bits: (bits used, length).")
    s += reihe(t["code_length_code_order"]["values"], "std::uint8_t", "CodeLaengenFolge",
               "Order in which the 18 code-length-code lengths arrive.")
    s += paare(t["delta_palette"]["values"], "std::int16_t", "DeltaPalette",
               "Delta palette entries (c0, c1, c2).")
    s += reihe(t["weighted_predictor_reciprocal"]["values"], "std::uint32_t", "Kehrwerte",
               "floor(2^24 / (i + 1)), the weighted predictor's division.")
    s += reihe([gleit(v) for v in flach(t["afv_basis"]["values"])], "float", "AfvBasis",
               "The AFV basis, row j the basis function of AFV coefficient j.")
    s += reihe(t["coeff_freq_context"]["values"], "std::uint8_t", "FrequenzKontext",
               "Zero-density context of a coefficient position bucket.")
    s += reihe(t["coeff_num_nonzero_context"]["values"], "std::uint16_t", "NichtNullKontext",
               "Zero-density context of the remaining non-zero count.")
    s += reihe(t["default_block_context_map"]["values"], "std::uint8_t", "VorgabeBlockKontexte",
               "The default HF block context map.")
    for f in (2, 4, 8):
        s += reihe([gleit(v) for v in t[f"upsampling{f}_default_weights"]["values"]], "float",
                   f"Hochrechnung{f}", f"Default weights of upsampling by {f}.")
    s += vorgaben(t)
    s += "}  // namespace ostrel::imaging::jxl\n"
    open(os.path.join(aus, "jxl_tabellen_intern.h"), "w").write(s)


if __name__ == "__main__":
    main()
