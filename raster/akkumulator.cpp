#include "raster/akkumulator_intern.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace ostrel::raster {

void Akkumulator::Beginne(std::int32_t breite, std::int32_t hoehe) {
  // Only the blocks the last band touched hold anything but zero.
  const std::size_t alterSchritt = static_cast<std::size_t>(breite_) + 2;
  for (std::int32_t r = 0; r < hoehe_; ++r) {
    std::uint64_t* bits = belegt_.data() + static_cast<std::size_t>(r) * woerter_;
    float* zeile = zellen_.data() + r * alterSchritt;
    for (std::int32_t w = 0; w < woerter_; ++w) {
      for (std::uint64_t b = bits[w]; b != 0; b &= b - 1) {
        const std::size_t anfang = static_cast<std::size_t>(w * 64 + std::countr_zero(b)) * Block;
        std::fill_n(zeile + anfang, std::min<std::size_t>(Block, alterSchritt - anfang), 0.0f);
      }
      bits[w] = 0;
    }
  }
  breite_ = std::max(breite, 0);
  hoehe_ = std::max(hoehe, 0);
  const std::size_t noetig = static_cast<std::size_t>(hoehe_) * (static_cast<std::size_t>(breite_) + 2);
  if (zellen_.size() < noetig) zellen_ = std::vector<float>(std::max(noetig, zellen_.size() * 2));
  woerter_ = (breite_ + 2 + Block * 64 - 1) / (Block * 64);
  const std::size_t bitsNoetig = static_cast<std::size_t>(hoehe_) * woerter_;
  if (belegt_.size() < bitsNoetig) belegt_.resize(std::max(bitsNoetig, belegt_.size() * 2));
}

void Akkumulator::Merke(std::int32_t zeile, std::int32_t von, std::int32_t bis) noexcept {
  std::uint64_t* bits = belegt_.data() + static_cast<std::size_t>(zeile) * woerter_;
  for (std::int32_t b = von / Block; b <= bis / Block; ++b) bits[b >> 6] |= std::uint64_t{1} << (b & 63);
}

void Akkumulator::Kante(double x0, double y0, double x1, double y1) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  const double h = hoehe_;
  if (y0 == y1 || std::max(y0, y1) <= 0 || std::min(y0, y1) >= h) return;
  const double m = (x1 - x0) / (y1 - y0);
  auto schneide = [&](double& x, double& y) {
    if (y < 0) {
      x -= y * m;
      y = 0;
    } else if (y > h) {
      x += (h - y) * m;
      y = h;
    }
  };
  schneide(x0, y0);
  schneide(x1, y1);
  x0 = std::clamp(x0, -GroessteBreite, GroessteBreite);
  x1 = std::clamp(x1, -GroessteBreite, GroessteBreite);
  Waagerecht(x0, y0, x1, y1);
}

void Akkumulator::Waagerecht(double x0, double y0, double x1, double y1) {
  // Left of the band an edge still covers every pixel to its right, so the part there
  // becomes a vertical edge at x = 0; right of the band it covers nothing and becomes
  // one at x = W, whose cells are never read.
  auto teile = [&](double grenze) {
    if ((x0 < grenze && x1 > grenze) || (x0 > grenze && x1 < grenze)) {
      const double y = y0 + (grenze - x0) / (x1 - x0) * (y1 - y0);
      Waagerecht(x0, y0, grenze, y);
      x0 = grenze;
      y0 = y;
    }
  };
  const double w = breite_;
  teile(0);
  teile(w);
  x0 = std::clamp(x0, 0.0, w);
  x1 = std::clamp(x1, 0.0, w);
  Linie(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1));
}

namespace {
// floor and ceil of a value in 0 … 2^31 (Linie's are clamped to 0 … the band's width):
// truncation is the floor there, exactly, without std::floor's call.
inline std::int32_t Unten(float v) noexcept { return static_cast<std::int32_t>(v); }
inline std::int32_t Oben(float v) noexcept {
  const auto i = static_cast<std::int32_t>(v);
  return static_cast<float>(i) < v ? i + 1 : i;
}
}  // namespace

void Akkumulator::Linie(float x0, float y0, float x1, float y1) {
  if (y0 == y1) return;
  float richtung = 1.0f;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    richtung = -1.0f;
  }
  const float k = (x1 - x0) / (y1 - y0);
  const float w = static_cast<float>(breite_);
  const std::int32_t schritt = breite_ + 2;
  float x = x0;
  const std::int32_t ende = std::min(hoehe_, static_cast<std::int32_t>(std::ceil(y1)));
  if (x0 == x1) {
    // Upright (the sides of boxes and borders, most of their rows): every row piece
    // stays at x, one column and the same split, as the loop below would find it.
    const std::int32_t c0 = Unten(x);
    const std::int32_t c1 = Oben(x);
    const float f = (x + x) / 2.0f - static_cast<float>(c0);
    for (std::int32_t r = static_cast<std::int32_t>(y0); r < ende; ++r) {
      const float rf = static_cast<float>(r);
      const float d = (std::min(rf + 1.0f, y1) - std::max(rf, y0)) * richtung;
      float* zeile = zellen_.data() + static_cast<std::size_t>(r) * schritt;
      Merke(r, c0, std::max(c1, c0 + 1));
      zeile[c0] += d * (1.0f - f);
      zeile[c0 + 1] += d * f;
    }
    return;
  }
  for (std::int32_t r = static_cast<std::int32_t>(y0); r < ende; ++r) {
    const float rf = static_cast<float>(r);
    const float dy = std::min(rf + 1.0f, y1) - std::max(rf, y0);
    const float xn = std::clamp(x + k * dy, 0.0f, w);
    const float d = dy * richtung;
    const float xa = std::min(x, xn), xb = std::max(x, xn);
    const std::int32_t c0 = Unten(xa);
    const std::int32_t c1 = Oben(xb);
    float* zeile = zellen_.data() + static_cast<std::size_t>(r) * schritt;
    Merke(r, c0, std::max(c1, c0 + 1));
    if (c1 <= c0 + 1) {
      const float f = (x + xn) / 2.0f - static_cast<float>(c0);
      zeile[c0] += d * (1.0f - f);
      zeile[c0 + 1] += d * f;
    } else {
      const float s = 1.0f / (xb - xa);
      const float a = xa - static_cast<float>(c0);
      const float a1 = s / 2.0f * ((1.0f - a) * (1.0f - a));
      const float b = xb - static_cast<float>(c1) + 1.0f;
      const float a2 = s / 2.0f * (b * b);
      zeile[c0] += d * a1;
      if (c1 == c0 + 2) {
        zeile[c0 + 1] += d * (1.0f - a1 - a2);
      } else {
        zeile[c0 + 1] += d * (s * (1.5f - a) - a1);
        for (std::int32_t c = c0 + 2; c <= c1 - 2; ++c) zeile[c] += d * s;
        zeile[c1 - 1] += d * (1.0f - (static_cast<float>(c1 - c0 - 3) * s + s * (1.5f - a)) - a2);
      }
      zeile[c1] += d * a2;
    }
    x = xn;
  }
}

namespace {

// std::fill on floats stays one four-byte store per pixel; runs are most of a row.
inline void Fuelle(float* ziel, std::size_t anzahl, float w) noexcept {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128 v = _mm_set1_ps(w);
  for (; i + 4 <= anzahl; i += 4) _mm_storeu_ps(ziel + i, v);
#endif
  for (; i < anzahl; ++i) ziel[i] = w;
}

inline float Wert(float s, std::int32_t regel) noexcept {
  if (regel == 1) return std::min(std::fabs(s), 1.0f);
  float c = std::fabs(s);
  // Below 2 the floor below is 0 and leaves c as it is: the common case skips it (a
  // floor costs a call or a long sequence without SSE4.1).
  if (c < 2.0f) return c > 1.0f ? 2.0f - c : c;
  c = c - 2.0f * std::floor(c / 2.0f);
  return c > 1.0f ? 2.0f - c : c;
}

}  // namespace

void Akkumulator::Deckung(std::int32_t zeile, std::int32_t regel, float* werte, std::int32_t laenge,
                          std::vector<Lauf>& laeufe, float unbeschrieben, std::int32_t von) const {
  laeufe.clear();
  const float* z = zellen_.data() + static_cast<std::size_t>(zeile) * (breite_ + 2);
  const std::uint64_t* bits = belegt_.data() + static_cast<std::size_t>(zeile) * woerter_;
  von = std::clamp(von, 0, breite_);
  const std::int32_t n = static_cast<std::int32_t>(std::min<std::int64_t>(breite_, std::int64_t(von) + laenge));
  float s = 0.0f;
  std::int32_t i = 0;
  // Left of the wanted pixels only the sum is needed, in the same order as when they
  // are all wanted: the touched blocks' cells one by one, the untouched passed over.
  while (i < von) {
    const std::int32_t block = i / Block;
    const std::int32_t ende = std::min(von, (block + 1) * Block);
    if (Beruehrt(bits, block))
      for (; i < ende; ++i) s += z[i];
    else
      i = ende;
  }
  werte -= von;
  while (i < n) {
    std::int32_t block = i / Block;
    if (Beruehrt(bits, block)) {
      const std::int32_t ende = std::min(n, (block + 1) * Block);
      for (; i < ende; ++i) {
        s += z[i];
        werte[i] = Wert(s, regel);
      }
      continue;
    }
    // Adding the zeros of untouched blocks leaves the sum as it is.
    while ((block + 1) * Block < n && !Beruehrt(bits, block + 1)) ++block;
    const std::int32_t ende = std::min(n, (block + 1) * Block);
    const float w = Wert(s, regel);
    if (!(w < unbeschrieben)) Fuelle(werte + i, static_cast<std::size_t>(ende - i), w);
    laeufe.push_back({i - von, ende - von, w});
    i = ende;
  }
}

void Akkumulator::Deckung(std::int32_t zeile, std::int32_t regel, float* werte, std::int32_t laenge) const {
  const float* z = zellen_.data() + static_cast<std::size_t>(zeile) * (breite_ + 2);
  const std::int32_t n = std::min(breite_, laenge);
  float s = 0.0f;
  if (regel == 1) {
    for (std::int32_t i = 0; i < n; ++i) {
      s += z[i];
      werte[i] = std::min(std::fabs(s), 1.0f);
    }
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    s += z[i];
    float c = std::fabs(s);
    c = c - 2.0f * std::floor(c / 2.0f);
    werte[i] = c > 1.0f ? 2.0f - c : c;
  }
}

}  // namespace ostrel::raster
