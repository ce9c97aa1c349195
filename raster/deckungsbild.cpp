// Kept coverage of whole fills: a shape met again at the same place relative to its
// accumulation rectangle gives the accumulator the same numbers, so its rows are taken
// from the first fill instead of summed again.

#include <algorithm>
#include <bit>
#include <cstring>

#include "raster/rasterisierer_intern.h"

namespace ostrel::raster {

namespace {

// v - d as a double when that is the real difference (the two-sum error term is
// nothing), else false. The accumulator subtracts whole numbers from the points and the
// band tops; equal real differences round alike there, so two fills whose differences
// are equal feed it the same bits.
inline bool GenauerAbstand(float v, double d, double& aus) noexcept {
  const double u = v, w = -d;
  const double s = u + w;
  const double bw = s - u;
  const double fehler = (u - (s - bw)) + (w - bw);
  aus = s;
  return fehler == 0.0;
}

inline std::uint64_t Mische64(std::uint64_t h, std::uint64_t v) noexcept {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

bool Rasterisierer::Innen::BereiteDeckung(const Konturen& k, const PixelRechteck& a, std::int32_t regel) {
  const auto n = static_cast<std::size_t>(k.get_Punktzahl());
  deckungX_.resize(n);
  deckungY_.resize(n);
  const float* x = k.X();
  const float* y = k.Y();
  std::uint64_t h = Mische64(static_cast<std::uint64_t>(regel), n);
  h = Mische64(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(a.Breite)) << 32 |
                      static_cast<std::uint32_t>(a.Hoehe));
  // Without a branch per point, and the hash in two chains that do not wait for each
  // other: every fill of a kept size pays this, kept or not.
  int ungenau = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ungenau += static_cast<int>(!GenauerAbstand(x[i], a.X, deckungX_[i]));
    ungenau += static_cast<int>(!GenauerAbstand(y[i], a.Y, deckungY_[i]));
  }
  if (ungenau != 0) return false;
  std::uint64_t hx = 0x243F6A8885A308D3ull, hy = 0x13198A2E03707344ull;
  for (std::size_t i = 0; i < n; ++i) {
    hx = (hx ^ std::bit_cast<std::uint64_t>(deckungX_[i])) * 0x9E3779B97F4A7C15ull;
    hy = (hy ^ std::bit_cast<std::uint64_t>(deckungY_[i])) * 0xC2B2AE3D27D4EB4Full;
  }
  h = Mische64(Mische64(h, hx ^ (hx >> 29)), hy ^ (hy >> 29));
  for (const Konturen::Kontur& c : k.get_Konturen())
    h = Mische64(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.Erster)) << 32 |
                        static_cast<std::uint32_t>(c.Anzahl));
  deckungSchluessel_ = h;
  return true;
}

const Rasterisierer::Innen::Deckungsbild* Rasterisierer::Innen::FindeDeckung(const Konturen& k, const PixelRechteck& a,
                                                                              std::int32_t regel) noexcept {
  const auto& konturen = k.get_Konturen();
  const std::size_t satz = deckungSchluessel_ % (Deckungsbilder / 2) * 2;
  for (std::size_t weg = 0; weg < 2; ++weg) {
    Deckungsbild& d = deckungsbilder_[satz + weg];
    if (d.zuletzt == 0 || d.schluessel != deckungSchluessel_ || d.regel != regel || d.bereich.Breite != a.Breite ||
        d.bereich.Hoehe != a.Hoehe || d.x.size() != deckungX_.size() || d.konturen.size() != konturen.size())
      continue;
    bool gleich = std::equal(d.x.begin(), d.x.end(), deckungX_.begin()) &&
                  std::equal(d.y.begin(), d.y.end(), deckungY_.begin());
    for (std::size_t i = 0; i < konturen.size() && gleich; ++i)
      gleich = konturen[i].Erster == d.konturen[i].Erster && konturen[i].Anzahl == d.konturen[i].Anzahl;
    if (!gleich) continue;
    d.zuletzt = ++deckungszeit_;
    return &d;
  }
  return nullptr;
}

bool Rasterisierer::Innen::DeckungWiedergesehen(const Konturen& k, const PixelRechteck& a,
                                                std::int32_t regel) noexcept {
  // A few points and the sizes, not all points: a frame of many shapes met once each
  // pays this and nothing more. Shapes that share it are only looked at more closely.
  const std::int32_t n = k.get_Punktzahl();
  std::uint64_t h = Mische64(static_cast<std::uint64_t>(regel), static_cast<std::uint64_t>(n));
  h = Mische64(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(a.Breite)) << 32 |
                      static_cast<std::uint32_t>(a.Hoehe));
  h = Mische64(h, k.get_Konturen().size());
  if (n > 0)
    for (const std::int32_t i : {0, n / 2, n - 1}) {
      h = Mische64(h, std::bit_cast<std::uint64_t>(static_cast<double>(k.X()[i]) - a.X));
      h = Mische64(h, std::bit_cast<std::uint64_t>(static_cast<double>(k.Y()[i]) - a.Y));
    }
  std::uint64_t& g = deckungGesehen_[h % Deckungsgesehen];
  if (g == h) return true;
  g = h;
  return false;
}

Rasterisierer::Innen::Deckungsbild* Rasterisierer::Innen::BeginneDeckung(const Konturen& k, const PixelRechteck& a,
                                                                         std::int32_t regel) {
  // The older of its set's two.
  const std::size_t satz = deckungSchluessel_ % (Deckungsbilder / 2) * 2;
  Deckungsbild* d = &deckungsbilder_[satz];
  if (deckungsbilder_[satz + 1].zuletzt < d->zuletzt) d = &deckungsbilder_[satz + 1];
  // Not findable until it is whole.
  d->zuletzt = 0;
  d->schluessel = deckungSchluessel_;
  d->regel = regel;
  d->bereich = a;
  d->x.assign(deckungX_.begin(), deckungX_.end());
  d->y.assign(deckungY_.begin(), deckungY_.end());
  d->konturen.assign(k.get_Konturen().begin(), k.get_Konturen().end());
  d->zeileLauf.clear();
  d->zeileWert.clear();
  d->laeufe.clear();
  d->werte.clear();
  d->zuViel = false;
  return d;
}

void Rasterisierer::Innen::MerkeZeile(Deckungsbild& d, const float* werte, std::span<const Akkumulator::Lauf> laeufe) {
  if (d.zuViel) return;
  d.zeileLauf.push_back(static_cast<std::int32_t>(d.laeufe.size()));
  d.zeileWert.push_back(static_cast<std::int32_t>(d.werte.size()));
  // Counted before anything is stored, so that no record grows past its limit.
  std::size_t einzelne = static_cast<std::size_t>(d.bereich.Breite);
  for (const Akkumulator::Lauf& l : laeufe) einzelne -= static_cast<std::size_t>(l.Ende - l.Anfang);
  if (d.werte.size() + einzelne > GroessteEinzelwerte) {
    d.zuViel = true;
    return;
  }
  std::int32_t i = 0;
  for (const Akkumulator::Lauf& l : laeufe) {
    d.werte.insert(d.werte.end(), werte + i, werte + l.Anfang);
    d.laeufe.push_back(l);
    i = l.Ende;
  }
  d.werte.insert(d.werte.end(), werte + i, werte + d.bereich.Breite);
}

void Rasterisierer::Innen::SchliesseDeckung(Deckungsbild& d) {
  if (d.zuViel) {
    d.zeileLauf.clear();
    d.zeileWert.clear();
    d.laeufe.clear();
    d.werte.clear();
    d.zuletzt = ++deckungszeit_;
    return;
  }
  if (static_cast<std::int32_t>(d.zeileLauf.size()) != d.bereich.Hoehe) return;
  d.zeileLauf.push_back(static_cast<std::int32_t>(d.laeufe.size()));
  d.zeileWert.push_back(static_cast<std::int32_t>(d.werte.size()));
  d.zuletzt = ++deckungszeit_;
}

void Rasterisierer::Innen::SpieleAb(const Deckungsbild& d, std::int32_t z, std::int32_t links, std::int32_t laenge,
                                    float* werte, std::vector<Akkumulator::Lauf>& laeufe, float unbeschrieben) {
  laeufe.clear();
  const std::int32_t n = std::min(d.bereich.Breite, links + laenge);
  werte -= links;
  const float* w = d.werte.data() + d.zeileWert[static_cast<std::size_t>(z)];
  // The pixels between runs, those of [links, n) copied.
  const auto einzeln = [&](std::int32_t von, std::int32_t bis) {
    const std::int32_t s = std::max(von, links), e = std::min(bis, n);
    if (s < e) std::memcpy(werte + s, w + (s - von), static_cast<std::size_t>(e - s) * sizeof(float));
    w += bis - von;
  };
  std::int32_t i = 0;
  const auto ende = static_cast<std::size_t>(d.zeileLauf[static_cast<std::size_t>(z) + 1]);
  for (auto j = static_cast<std::size_t>(d.zeileLauf[static_cast<std::size_t>(z)]); j < ende; ++j) {
    const Akkumulator::Lauf& l = d.laeufe[j];
    einzeln(i, l.Anfang);
    i = l.Ende;
    const std::int32_t s = std::max(l.Anfang, links), e = std::min(l.Ende, n);
    if (s >= e) continue;
    if (!(l.Wert < unbeschrieben)) std::fill(werte + s, werte + e, l.Wert);
    laeufe.push_back({s - links, e - links, l.Wert});
  }
  einzeln(i, d.bereich.Breite);
}

}  // namespace ostrel::raster
