// Inverse wavelets, one resolution at a time: the low-pass image of the level below and
// the three detail bands are interleaved by the parity of their absolute coordinates,
// then rows and then columns are lifted. The 5/3 path stays in 32-bit integers that
// wrap (damaged data may overflow, exact data never does); the 9/7 path is in
// single precision, as the reference decoders compute it, so its bands take half the
// memory and twice the vector lanes.
#include <algorithm>
#include <bit>
#include <type_traits>

#include "imaging/jpeg2000/jpeg2000_intern.h"

namespace ostrel::imaging {

std::int64_t Jpeg2000Wavelet::Mirror(std::int64_t i, std::int64_t n) {
  if (n == 1) return 0;
  const std::int64_t p = 2 * n - 2;
  i %= p;
  if (i < 0) i += p;
  return i < n ? i : p - i;
}

namespace {

inline std::int32_t Plus(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Minus(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// One lifting step over the samples of one parity, with a whole-sample symmetric edge.
// `erstes` is the first index of that parity; `f(x, links, rechts)` updates x.
template <class T, class F>
inline void Schritt(T* x, std::int64_t n, std::int64_t erstes, F&& f) {
  std::int64_t j = erstes;
  if (j == 0) {
    x[0] = f(x[0], x[1], n > 1 ? x[1] : x[n - 2]);
    j = 2;
  }
  // Inside the line both neighbours exist: no edge test per sample.
  for (; j + 1 < n; j += 2) x[j] = f(x[j], x[j - 1], x[j + 1]);
  if (j < n) x[j] = f(x[j], x[j - 1], x[n - 2]);
}

// The same step down the columns of a w x h array, row by row for the cache.
template <class T, class F>
inline void SchrittSpalten(T* a, std::int64_t w, std::int64_t h, std::int64_t abstand, std::int64_t erstes, F&& f) {
  for (std::int64_t j = erstes; j < h; j += 2) {
    T* z = a + j * abstand;
    const T* l = a + (j > 0 ? j - 1 : 1) * abstand;
    const T* r = a + (j + 1 < h ? j + 1 : h - 2) * abstand;
    for (std::int64_t i = 0; i < w; ++i) z[i] = f(z[i], l[i], r[i]);
  }
}

constexpr float K = 1.230174104914001f;
constexpr float Delta = 0.443506852043971f;
constexpr float Gamma = 0.882911075530934f;
constexpr float Beta = -0.052980118572961f;
constexpr float Alpha = -1.586134342059924f;

template <class Zeile>
void Lift53(Zeile&& schritt) {
  schritt(0, [](std::int32_t x, std::int32_t l, std::int32_t r) { return Minus(x, Plus(Plus(l, r), 2) >> 2); });
  schritt(1, [](std::int32_t x, std::int32_t l, std::int32_t r) { return Plus(x, Plus(l, r) >> 1); });
}

template <class Zeile>
void Lift97OhneSkalierung(Zeile&& schritt) {
  schritt(0, [](float x, float l, float r) { return x - Delta * (l + r); });
  schritt(1, [](float x, float l, float r) { return x - Gamma * (l + r); });
  schritt(0, [](float x, float l, float r) { return x - Beta * (l + r); });
  schritt(1, [](float x, float l, float r) { return x - Alpha * (l + r); });
}

template <class Skaliere, class Zeile>
void Lift97(Skaliere&& skaliere, Zeile&& schritt) {
  skaliere(0, K);
  skaliere(1, 1.0f / K);
  schritt(0, [](float x, float l, float r) { return x - Delta * (l + r); });
  schritt(1, [](float x, float l, float r) { return x - Gamma * (l + r); });
  schritt(0, [](float x, float l, float r) { return x - Beta * (l + r); });
  schritt(1, [](float x, float l, float r) { return x - Alpha * (l + r); });
}

}  // namespace

void Jpeg2000Wavelet::Inverse1D(std::int32_t* x, std::int64_t n, bool ungerade) {
  if (n <= 0) return;
  if (n == 1) {
    if (ungerade) x[0] /= 2;
    return;
  }
  const int u = ungerade ? 1 : 0;
  Lift53([&](int paritaet, auto f) { Schritt(x, n, (paritaet + u) & 1, f); });
}

void Jpeg2000Wavelet97::Inverse1D(float* x, std::int64_t n, bool ungerade) {
  if (n <= 0) return;
  if (n == 1) {
    if (ungerade) x[0] /= 2;
    return;
  }
  const int u = ungerade ? 1 : 0;
  Lift97(
      [&](int paritaet, float k) {
        for (std::int64_t j = (paritaet + u) & 1; j < n; j += 2) x[j] *= k;
      },
      [&](int paritaet, auto f) { Schritt(x, n, (paritaet + u) & 1, f); });
}

namespace {

void Spalten(std::int32_t* a, std::int64_t w, std::int64_t h, std::int64_t abstand, bool ungerade) {
  if (h == 1) {
    if (ungerade)
      for (std::int64_t i = 0; i < w; ++i) a[i] /= 2;
    return;
  }
  const int u = ungerade ? 1 : 0;
  Lift53([&](int paritaet, auto f) { SchrittSpalten(a, w, h, abstand, (paritaet + u) & 1, f); });
}

// The 9/7 columns of a 2-D step whose scaling by K and 1 / K came with the interleave
// (a row's scale commutes with the lifting of rows).
void Spalten(float* a, std::int64_t w, std::int64_t h, std::int64_t abstand, bool ungerade) {
  if (h == 1) {
    if (ungerade)
      for (std::int64_t i = 0; i < w; ++i) a[i] /= 2;
    return;
  }
  const int u = ungerade ? 1 : 0;
  Lift97OhneSkalierung([&](int paritaet, auto f) { SchrittSpalten(a, w, h, abstand, (paritaet + u) & 1, f); });
}

inline void Zeile(std::int32_t* x, std::int64_t n, bool u) { Jpeg2000Wavelet::Inverse1D(x, n, u); }
inline void Zeile(float* x, std::int64_t n, bool ungerade) {
  if (n <= 1) {
    if (n == 1 && ungerade) x[0] /= 2;
    return;
  }
  const int u = ungerade ? 1 : 0;
  Lift97OhneSkalierung([&](int paritaet, auto f) { Schritt(x, n, (paritaet + u) & 1, f); });
}

}  // namespace

namespace {

// Columns [a, b) of a level of w x h (rectangle r1) into ziel (row stride abstand, column
// a at 0): rows interleaved and lifted over [a, b) only, then the columns. A piece
// narrower than the row is exact only at least four samples away from an edge of it
// that is not the row's.
template <class T>
void Kern(const std::vector<T>& tief, const std::vector<T>& hl, const std::vector<T>& lh, const std::vector<T>& hh,
          const Jpeg2000Rect& r1, std::int64_t a, std::int64_t b, T* ziel, std::int64_t abstand) {
  const std::int64_t w = r1.Breite(), h = r1.Hoehe(), n = b - a;
  if (n <= 0 || h == 0) return;
  const std::int64_t nl = Jpeg2000Geometry::AufTeilen(r1.X1, 1) - Jpeg2000Geometry::AufTeilen(r1.X0, 1);
  const std::int64_t nh = w - nl;
  const std::int64_t ux = (r1.X0 & 1) != 0 ? 1 : 0;
  const bool uy = (r1.Y0 & 1) != 0;
  // Row position p is low-pass where p + ux is even, sample (p - ux) / 2 of the low half,
  // else sample (p + ux - 1) / 2 of the high half.
  const std::int64_t pl = a + ((a + ux) & 1), ph = a + ((a + ux + 1) & 1);
  const std::int64_t il = (pl - ux) / 2, ih = (ph + ux - 1) / 2;
  const std::int64_t zl = std::max<std::int64_t>(0, std::min(nl - il, (b - pl + 1) / 2));
  const std::int64_t zh = std::max<std::int64_t>(0, std::min(nh - ih, (b - ph + 1) / 2));
  const bool stueckUngerade = ((ux + a) & 1) != 0;
  std::int64_t yl = 0, yh = 0;
  for (std::int64_t y = 0; y < h; ++y) {
    const bool tiefZeile = ((r1.Y0 + y) & 1) == 0;
    const T* links = (tiefZeile ? tief.data() + yl * nl : lh.data() + yh * nl) + il;
    const T* rechts = (tiefZeile ? hl.data() + yl * nh : hh.data() + yh * nh) + ih;
    (tiefZeile ? yl : yh)++;
    T* z = ziel + y * abstand;
    T* gerade = z + (pl - a);
    T* ungerade = z + (ph - a);
    if constexpr (std::is_same_v<T, float>) {
      // The 9/7 scaling of both directions, applied here once: K for low-pass, 1 / K
      // for high-pass, only along a direction longer than one sample.
      const float fy = h > 1 ? (tiefZeile ? K : 1.0f / K) : 1.0f;
      const float fl = fy * (w > 1 ? K : 1.0f), fh = fy * (w > 1 ? 1.0f / K : 1.0f);
      for (std::int64_t i = 0; i < zl; ++i) gerade[2 * i] = links[i] * fl;
      for (std::int64_t i = 0; i < zh; ++i) ungerade[2 * i] = rechts[i] * fh;
    } else {
      for (std::int64_t i = 0; i < zl; ++i) gerade[2 * i] = links[i];
      for (std::int64_t i = 0; i < zh; ++i) ungerade[2 * i] = rechts[i];
    }
    Zeile(z, n, stueckUngerade);
  }
  // Columns lift independently: 128 bytes of columns at a time, so all four steps over
  // the height find their rows in the cache.
  constexpr std::int64_t Gruppe = 128 / sizeof(T);
  for (std::int64_t x = 0; x < n; x += Gruppe) Spalten(ziel + x, std::min(Gruppe, n - x), h, abstand, uy);
}

}  // namespace

void Jpeg2000Dwt::StufeAmOrt(std::int32_t* feld, std::int64_t abstand, const Jpeg2000Rect& r1, AmOrtPuffer& p) {
  const std::int64_t w = r1.Breite(), h = r1.Hoehe();
  if (w <= 0 || h <= 0) return;
  const std::int64_t nl = Jpeg2000Geometry::AufTeilen(r1.X1, 1) - Jpeg2000Geometry::AufTeilen(r1.X0, 1);
  const std::int64_t hl = Jpeg2000Geometry::AufTeilen(r1.Y1, 1) - Jpeg2000Geometry::AufTeilen(r1.Y0, 1);
  const std::int64_t nh = w - nl;
  const std::int64_t ux = (r1.X0 & 1) != 0 ? 1 : 0;
  const bool uy = (r1.Y0 & 1) != 0;
  // The same steps as Kern over the whole row, in the same order per sample, so the
  // level is bit for bit the one made from separate bands.
  const std::int64_t pl = ux, ph = 1 - ux;
  const std::int64_t zl = std::min(nl, (w - pl + 1) / 2), zh = std::min(nh, (w - ph + 1) / 2);
  p.Zeile.resize(static_cast<std::size_t>(w));
  float* z = p.Zeile.data();
  for (std::int64_t s = 0; s < h; ++s) {
    const bool tiefZeile = s < hl;
    std::int32_t* reihe = feld + s * abstand;
    const float fy = h > 1 ? (tiefZeile ? K : 1.0f / K) : 1.0f;
    const float fl = fy * (w > 1 ? K : 1.0f), fh = fy * (w > 1 ? 1.0f / K : 1.0f);
    for (std::int64_t i = 0; i < zl; ++i) z[pl + 2 * i] = std::bit_cast<float>(reihe[i]) * fl;
    for (std::int64_t i = 0; i < zh; ++i) z[ph + 2 * i] = std::bit_cast<float>(reihe[nl + i]) * fh;
    Zeile(z, w, ux != 0);
    for (std::int64_t i = 0; i < w; ++i) reihe[i] = std::bit_cast<std::int32_t>(z[i]);
  }
  // Columns in groups of 32 gathered into output order (low rows above, high rows below
  // in the field), lifted and put back.
  constexpr std::int64_t Gruppe = 32;
  p.Spalten.resize(static_cast<std::size_t>(Gruppe * h));
  float* sp = p.Spalten.data();
  for (std::int64_t x = 0; x < w; x += Gruppe) {
    const std::int64_t g = std::min(Gruppe, w - x);
    std::int64_t yl = 0, yh = hl;
    for (std::int64_t y = 0; y < h; ++y) {
      const bool tiefZeile = ((r1.Y0 + y) & 1) == 0;
      const std::int32_t* q = feld + (tiefZeile ? yl++ : yh++) * abstand + x;
      for (std::int64_t j = 0; j < g; ++j) sp[y * g + j] = std::bit_cast<float>(q[j]);
    }
    Spalten(sp, g, h, g, uy);
    for (std::int64_t y = 0; y < h; ++y) {
      std::int32_t* q = feld + y * abstand + x;
      for (std::int64_t j = 0; j < g; ++j) q[j] = std::bit_cast<std::int32_t>(sp[y * g + j]);
    }
  }
}

template <class T>
std::vector<T> Jpeg2000Dwt::Stufe(const std::vector<T>& tief, const std::vector<T>& hl, const std::vector<T>& lh,
                                  const std::vector<T>& hh, const Jpeg2000Rect& r1) {
  std::vector<T> a(static_cast<std::size_t>(r1.Breite() * r1.Hoehe()));
  Kern(tief, hl, lh, hh, r1, 0, r1.Breite(), a.data(), r1.Breite());
  return a;
}

template <class T>
void Jpeg2000Dwt::StufeIn(const std::vector<T>& tief, const std::vector<T>& hl, const std::vector<T>& lh,
                          const std::vector<T>& hh, const Jpeg2000Rect& r1, T* ziel, std::int64_t abstand) {
  Kern(tief, hl, lh, hh, r1, 0, r1.Breite(), ziel, abstand);
}

template std::vector<std::int32_t> Jpeg2000Dwt::Stufe(const std::vector<std::int32_t>&, const std::vector<std::int32_t>&,
                                                      const std::vector<std::int32_t>&, const std::vector<std::int32_t>&,
                                                      const Jpeg2000Rect&);
template std::vector<float> Jpeg2000Dwt::Stufe(const std::vector<float>&, const std::vector<float>&,
                                               const std::vector<float>&, const std::vector<float>&,
                                               const Jpeg2000Rect&);
template void Jpeg2000Dwt::StufeIn(const std::vector<std::int32_t>&, const std::vector<std::int32_t>&,
                                   const std::vector<std::int32_t>&, const std::vector<std::int32_t>&,
                                   const Jpeg2000Rect&, std::int32_t*, std::int64_t);

}  // namespace ostrel::imaging
