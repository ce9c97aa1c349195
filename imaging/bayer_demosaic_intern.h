#pragma once
// Bilinear demosaicing of a 2x2 colour filter array: each site keeps its own colour and
// takes each other one as the mean of the sites of that colour in its 3x3 window.

#include <cstdint>
#include <span>
#include <vector>

namespace ostrel::imaging {

class BayerDemosaic {
 public:
  BayerDemosaic() = delete;

  // R, G, B per site. `pattern` gives the colour (0 red, 1 green, 2 blue) of the sites
  // (row mod 2, column mod 2) at 2 * (row mod 2) + (column mod 2). The spans stand for
  // arrays the caller may pass as absent (a null data pointer with size 0 is "none").
  static std::vector<double> Bilinear(std::span<const double> plane, std::int32_t width, std::int32_t height,
                                      std::span<const std::int32_t> pattern);
  static void Pruefe(std::span<const double> plane, std::int32_t width, std::int32_t height,
                     std::span<const std::int32_t> pattern);

  // The three channels of site (x, y): `wert(x, y)` gives a site's value. The sums run
  // over the window in row order, so every caller gets the same doubles.
  template <class Wert>
  static void Neighbourhood(const Wert& wert, std::int32_t width, std::int32_t height, const std::int32_t* pattern,
                            std::int32_t x, std::int32_t y, double* rgb) {
    double summe[3] = {0, 0, 0};
    int anzahl[3] = {0, 0, 0};
    const std::int32_t y0 = y > 0 ? y - 1 : 0, y1 = y + 1 < height ? y + 1 : y;
    const std::int32_t x0 = x > 0 ? x - 1 : 0, x1 = x + 1 < width ? x + 1 : x;
    for (std::int32_t yy = y0; yy <= y1; ++yy) {
      const std::int32_t* zeile = pattern + 2 * (yy & 1);
      for (std::int32_t xx = x0; xx <= x1; ++xx) {
        const std::int32_t c = zeile[xx & 1];
        summe[c] += wert(xx, yy);
        ++anzahl[c];
      }
    }
    const std::int32_t eigene = pattern[2 * (y & 1) + (x & 1)];
    const double selbst = wert(x, y);
    for (int c = 0; c < 3; ++c) rgb[c] = c == eigene ? selbst : anzahl[c] ? summe[c] / anzahl[c] : selbst;
  }
};

}  // namespace ostrel::imaging
