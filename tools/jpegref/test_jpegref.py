#!/usr/bin/env python3
"""The reference encoder's predictors against 4x4 blocks computed by hand, and its
Huffman code lengths against the limit of 16 bits."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jpegref  # noqa: E402

# One component, P = 8, Pt = 0, no restarts.
BLOCK = [10, 20, 30, 40,
         15, 25, 35, 45,
         12, 22, 32, 42,
         18, 28, 38, 48]

# Predictions worked out from T.81 Table H.1 and the edge rules: the first pixel 128,
# the first row from the left, the first column from above.
ERWARTET = {
    1: [128, 10, 20, 30, 10, 15, 25, 35, 15, 12, 22, 32, 12, 18, 28, 38],
    2: [128, 10, 20, 30, 10, 20, 30, 40, 15, 25, 35, 45, 12, 22, 32, 42],
    3: [128, 10, 20, 30, 10, 10, 20, 30, 15, 15, 25, 35, 12, 12, 22, 32],
    4: [128, 10, 20, 30, 10, 25, 35, 45, 15, 22, 32, 42, 12, 28, 38, 48],
    5: [128, 10, 20, 30, 10, 20, 30, 40, 15, 17, 27, 37, 12, 23, 33, 43],
    6: [128, 10, 20, 30, 10, 22, 32, 42, 15, 23, 33, 43, 12, 25, 35, 45],
    7: [128, 10, 20, 30, 10, 17, 27, 37, 15, 18, 28, 38, 12, 20, 30, 40],
}


class Vorhersagen(unittest.TestCase):
    def test_bloecke(self):
        for ps, erwartet in ERWARTET.items():
            ist = [jpegref.lossless_prediction(BLOCK, 4, 1, i % 4, i // 4, 0, i, ps, 8, 0) for i in range(16)]
            self.assertEqual(ist, erwartet, f"Vorhersage {ps}")

    def test_neustart_zeile(self):
        # Restart interval 4 (one row): each row starts from 128, then from the left.
        ist = [jpegref.lossless_prediction(BLOCK, 4, 1, i % 4, i // 4, 0, i % 4, 4, 8, 0) for i in range(16)]
        self.assertEqual(ist, [128, 10, 20, 30, 128, 15, 25, 35, 128, 12, 22, 32, 128, 18, 28, 38])

    def test_codelaengen(self):
        freq = {s: 1 << min(s, 30) for s in range(40)}
        counts, werte = jpegref.code_lengths(freq)
        self.assertEqual(sum(counts), 40)
        codes = jpegref.huffman_codes(counts, werte)
        self.assertTrue(all(l <= 16 for _, l in codes.values()))
        self.assertNotIn((1 << 16) - 1, [c for c, l in codes.values() if l == 16])


if __name__ == "__main__":
    unittest.main()
