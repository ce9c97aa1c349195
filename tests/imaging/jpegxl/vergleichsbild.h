#pragma once
// Ours, the anchor's and their difference times 16 on mid grey as three PNGs beside the
// test binaries, to look at.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/imaging/webp/testhilfe.h"

namespace ostrel::imaging::jxltest {

// wir(j) and sie(j): sample j of the interleaved images (spp samples a pixel, the first
// `farben` of them colour; grey is shown as grey).
template <typename Wir, typename Sie>
void SchreibeVergleich(const std::string& basis, const std::string& anker, int breite, int hoehe, int spp,
                       int farben, Wir wir, Sie sie) {
  const std::size_t n = static_cast<std::size_t>(breite) * hoehe;
  std::vector<std::uint8_t> a, b, d;
  for (std::size_t i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c) {
      if (c == 3) {
        a.push_back(255), b.push_back(255), d.push_back(255);
        continue;
      }
      const std::size_t j = i * spp + std::min(c, farben - 1);
      const int x = wir(j), y = sie(j);
      a.push_back(static_cast<std::uint8_t>(x));
      b.push_back(static_cast<std::uint8_t>(y));
      d.push_back(static_cast<std::uint8_t>(std::clamp(128 + 16 * (x - y), 0, 255)));
    }
  testhilfe::SchreibePng(basis + "_wir.png", breite, hoehe, a);
  testhilfe::SchreibePng(basis + "_" + anker + ".png", breite, hoehe, b);
  testhilfe::SchreibePng(basis + "_differenz16.png", breite, hoehe, d);
}

}  // namespace ostrel::imaging::jxltest
