#pragma once
// Synthetic pictures for the WebP fixtures and benchmarks: a photo stand-in (soft light,
// hard-edged shapes, texture and grain), the same with a soft alpha mask, palette
// pictures of N colours and a plain gradient. Deterministic for every size.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace ostrel::imaging::fotoersatz {

struct Bild {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
};

inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t s) {
  std::uint32_t h = x * 374761393u + y * 668265263u + s * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Smooth noise on a grid of `zelle` pixels, 0..1.
inline double Rauschen(int x, int y, int zelle, std::uint32_t s) {
  const int gx = x / zelle, gy = y / zelle;
  const double fx = (x % zelle) / double(zelle), fy = (y % zelle) / double(zelle);
  auto n = [&](int a, int b) { return (Hash(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), s) & 0xFFFF) / 65535.0; };
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double o = n(gx, gy) + (n(gx + 1, gy) - n(gx, gy)) * sx;
  const double u = n(gx, gy + 1) + (n(gx + 1, gy + 1) - n(gx, gy + 1)) * sx;
  return o + (u - o) * sy;
}

inline std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); }

inline Bild Zeichne(const std::string& art, int w, int h) {
  Bild b{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  int farben = 0;
  if (art.rfind("farben", 0) == 0) farben = std::atoi(art.c_str() + 6);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      if (farben > 0) {
        // Blocks and stripes of palette colours, so runs, repeats and new colours mix.
        const int i = static_cast<int>((Hash(static_cast<std::uint32_t>(x / 3), static_cast<std::uint32_t>(y / 5), 7) + (x + y) / 7) % static_cast<std::uint32_t>(farben));
        const std::uint32_t c = Hash(static_cast<std::uint32_t>(i), 0, 99);
        p[0] = static_cast<std::uint8_t>(c);
        p[1] = static_cast<std::uint8_t>(c >> 8);
        p[2] = static_cast<std::uint8_t>(c >> 16);
        p[3] = (i % 3 == 0 && farben > 2) ? static_cast<std::uint8_t>(c >> 24) : 255;
        continue;
      }
      if (art == "verlauf") {
        p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
        p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
        p[2] = static_cast<std::uint8_t>((x + y) & 255);
        p[3] = 255;
        continue;
      }
      // A photo stand-in: soft light, large shapes with hard edges, texture and grain.
      const double fx = x / double(std::max(w, 1)), fy = y / double(std::max(h, 1));
      double r = 120 + 90 * std::sin(6.1 * fx + 1.3) * std::cos(4.3 * fy);
      double g = 110 + 80 * std::sin(3.7 * fy + 2.1 * fx);
      double bl = 100 + 100 * Rauschen(x, y, 97, 3);
      const double dx = x - w * 0.6, dy = y - h * 0.45, rad = 0.22 * std::min(w, h);
      if (dx * dx + dy * dy < rad * rad) {
        r = 230 - 60 * fy;
        g = 60 + 40 * fx;
        bl = 40;
      }
      if ((x / 41 + y / 29) % 7 == 0) {
        r *= 0.5;
        g *= 0.5;
      }
      const double textur = 40 * (Rauschen(x, y, 7, 5) - 0.5) + 24 * (Rauschen(x, y, 2, 11) - 0.5);
      const double korn = ((Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 1) & 31) - 16) * 0.6;
      p[0] = Byte(r + textur + korn);
      p[1] = Byte(g + textur - korn);
      p[2] = Byte(bl + textur * 0.5 + korn);
      p[3] = 255;
      if (art == "foto_alpha") {
        const double ax = fx - 0.5, ay = fy - 0.5;
        const double d = std::sqrt(ax * ax + ay * ay);
        p[3] = d > 0.45 ? 0 : d < 0.2 ? 255 : Byte(255 * (0.45 - d) / 0.25 + 20 * (Rauschen(x, y, 5, 8) - 0.5));
      }
    }
  return b;
}

}  // namespace ostrel::imaging::fotoersatz
