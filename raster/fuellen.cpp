// The scan-converting fill: flattened contours become exact coverage band by band in
// the accumulator, and each coverage row goes either into the target through a sampler
// or into a new clip mask.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/rasterisierer_intern.h"

namespace ostrel::raster {

namespace {
// After a huge fill the edge table goes back to this size.
constexpr std::size_t GrosseKantentabelle = 65'536;
constexpr std::int32_t KleineFuellung = 16'384;
constexpr std::size_t Rueckfall = 4096;
// Above every coverage: Deckung then writes no run into the row.
constexpr float Ungeschrieben = 2.0f;
// A coverage row in pieces: pixel by pixel between the runs of one coverage, each run
// as a whole.
template <class Stueck, class Lauf>
void JeStueck(std::span<const Akkumulator::Lauf> laeufe, std::int32_t anzahl, Stueck&& stueck, Lauf&& lauf) {
  std::int32_t i = 0;
  for (const Akkumulator::Lauf& l : laeufe) {
    stueck(i, l.Anfang);
    lauf(l);
    i = l.Ende;
  }
  stueck(i, anzahl);
}

}  // namespace

void Rasterisierer::Innen::Fuelle(const Konturen& k, graphics::FillRule regel, const graphics::Brush* pinsel,
                           std::vector<std::uint8_t>* maske, const graphics::Matrix* pinselMatrix) {
  PixelRechteck umfang;
  if (!Grenzen(k, umfang)) return;
  if (umfang.Schnitt(grenze_).get_IstLeer()) return;
  Abtaster abtaster;
  if (pinsel && !Abtaster::Erzeuge(pinsel, pinselMatrix ? *pinselMatrix : matrix_, abtaster)) return;
  Fuelle(k, umfang, regel, abtaster, maske);
}

void Rasterisierer::Innen::Kantenpuffer(std::int32_t punkte) {
  const std::size_t n = static_cast<std::size_t>(std::max(punkte, 0));
  std::size_t neu = 0;
  // Shrinking must still leave room for this fill's edges, one per point.
  if (kanteVon_.size() > GrosseKantentabelle && punkte <= KleineFuellung)
    neu = std::max(Rueckfall, n);
  else if (kanteVon_.size() < n)
    neu = std::max(n, 2 * kanteVon_.size());
  if (neu == 0) return;
  for (auto* v : {&kanteVon_, &kanteBis_, &reihenfolge_, &aktiv_}) *v = std::vector<std::int32_t>(neu);
  for (auto* v : {&kanteOben_, &kanteUnten_, &schluessel_}) *v = std::vector<float>(neu);
}

std::int32_t Rasterisierer::Innen::LegeKantenAn(const Konturen& k) {
  Kantenpuffer(k.get_Punktzahl());
  const float* x = k.X();
  const float* y = k.Y();
  std::int32_t n = 0;
  for (const Konturen::Kontur& kontur : k.get_Konturen())
    for (std::int32_t j = 0; j < kontur.Anzahl; ++j) {
      const std::int32_t a = kontur.Erster + j, b = kontur.Erster + (j + 1) % kontur.Anzahl;
      if (x[a] != x[a] || y[a] != y[a] || x[b] != x[b] || y[b] != y[b]) continue;
      kanteVon_[n] = a;
      kanteBis_[n] = b;
      kanteOben_[n] = std::min(y[a], y[b]);
      kanteUnten_[n] = std::max(y[a], y[b]);
      schluessel_[n] = kanteOben_[n];
      ++n;
    }
  // Sorted by top y as one word per edge, the float's bits made to order as unsigned
  // integers with the edge number below; which edges a band takes in depends only on
  // the order of the tops, and within a band they are put in edge order anyway.
  sortierung_.resize(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t b = std::bit_cast<std::uint32_t>(schluessel_[i]);
    const std::uint32_t geordnet = (b & 0x80000000u) ? ~b : (b | 0x80000000u);
    sortierung_[i] = static_cast<std::uint64_t>(geordnet) << 32 | static_cast<std::uint32_t>(i);
  }
  std::sort(sortierung_.begin(), sortierung_.end());
  for (std::int32_t i = 0; i < n; ++i) reihenfolge_[i] = static_cast<std::int32_t>(sortierung_[i] & 0xFFFFFFFFu);
  return n;
}

void Rasterisierer::Innen::Fuelle(const Konturen& k, PixelRechteck umfang, graphics::FillRule regel,
                                  const Abtaster& abtaster, std::vector<std::uint8_t>* maske, bool merken) {
  // r is written; a is where the accumulation runs, the same rectangle whatever the
  // call's clip: bands and columns counted from its corner and its right border, so
  // that a pixel's float sums, and with them its coverage, do not depend on the clip.
  // Under a clip that is the whole surface the two are one, as they always were.
  PixelRechteck r = umfang.Schnitt(grenze_);
  const PixelRechteck a = umfang.Schnitt(bezug_);
  if (r.get_IstLeer() || a.Schnitt(r) != r) return;
  const std::int32_t regelwert = static_cast<std::int32_t>(regel);
  // Pixels, not masks, and not in the tests' pixel-by-pixel form, which replay is
  // compared with.
  // Kept from the second fill of its kind on; one not to keep stays so.
  bool merkbar = merken && !maske && !einzeln_ && std::int64_t{a.Breite} * a.Hoehe <= GroessteDeckung &&
                 DeckungWiedergesehen(k, a, regelwert) && BereiteDeckung(k, a, regelwert);
  const float unbeschrieben = maske_ ? 0.0f : KleinsteDeckung;
  // One colour without a mask takes a run's coverage from the run: replay leaves runs
  // out of deckung_ then.
  const float abgespielt = !maske_ && abtaster.get_Einfarbig() ? Ungeschrieben : unbeschrieben;
  const auto spieleAb = [&](const Deckungsbild& d, const PixelRechteck& z) {
    for (std::int32_t zeile = z.Y; zeile < z.get_Unten(); ++zeile) {
      SpieleAb(d, zeile - a.Y, z.X - a.X, z.Breite, deckung_.data(), laeufe_, abgespielt);
      Mische(zeile, z.X, deckung_.data(), z.Breite, abtaster, laeufe_);
    }
  };
  if (merkbar) {
    const Deckungsbild* d = FindeDeckung(k, a, regelwert);
    if (d && d->zuViel) merkbar = false;
    if (d && !d->zuViel) {
      if (static_cast<std::int32_t>(deckung_.size()) < r.Breite) deckung_ = std::vector<float>(r.Breite);
      spieleAb(*d, r);
      return;
    }
  }
  // A fill of a kept size is accumulated whole and kept; a part of it (a neighbour's
  // strip in a partial frame) is then replayed from what was kept, as the next draws of
  // the shape will be.
  Deckungsbild* neu = merkbar ? BeginneDeckung(k, a, regelwert) : nullptr;
  const PixelRechteck gezeigt = r;
  const bool zeichne = !neu || r == a;
  if (!zeichne) r = a;
  if (static_cast<std::int32_t>(deckung_.size()) < r.Breite) deckung_ = std::vector<float>(r.Breite);
  // Kept contours keep their edge table; the table and its order are those LegeKantenAn
  // makes, so the fill is the same either way.
  Abflachung* behalten = letzteAbflachung_ && &letzteAbflachung_->konturen == &k ? letzteAbflachung_ : nullptr;
  std::int32_t kanten;
  if (behalten && behalten->kanten >= 0) {
    Kantenpuffer(k.get_Punktzahl());  // room for the active list
    kanten = behalten->kanten;
  } else {
    kanten = LegeKantenAn(k);
    if (behalten) {
      const auto n = static_cast<std::ptrdiff_t>(kanten);
      behalten->von.assign(kanteVon_.begin(), kanteVon_.begin() + n);
      behalten->bis.assign(kanteBis_.begin(), kanteBis_.begin() + n);
      behalten->reihenfolge.assign(reihenfolge_.begin(), reihenfolge_.begin() + n);
      behalten->oben.assign(kanteOben_.begin(), kanteOben_.begin() + n);
      behalten->unten.assign(kanteUnten_.begin(), kanteUnten_.begin() + n);
      behalten->kanten = kanten;
    }
  }
  const std::int32_t* kanteVon = behalten ? behalten->von.data() : kanteVon_.data();
  const std::int32_t* kanteBis = behalten ? behalten->bis.data() : kanteBis_.data();
  const std::int32_t* reihenfolge = behalten ? behalten->reihenfolge.data() : reihenfolge_.data();
  const float* kanteOben = behalten ? behalten->oben.data() : kanteOben_.data();
  const float* kanteUnten = behalten ? behalten->unten.data() : kanteUnten_.data();
  aktivBits_.assign(static_cast<std::size_t>(kanten + 63) / 64, 0);
  const float* x = k.X();
  const float* y = k.Y();
  std::int32_t naechste = 0, aktive = 0;
  // The first band that reaches r, on a's band grid.
  const std::int32_t erstesBand = a.Y + (r.Y - a.Y) / Bandhoehe * Bandhoehe;
  for (std::int32_t b = erstesBand; b < r.get_Unten(); b += Bandhoehe) {
    const std::int32_t h = static_cast<std::int32_t>(std::min<std::int64_t>(Bandhoehe, a.get_Unten() - b));
    akku_.Beginne(a.Breite, h);
    const float unten = static_cast<float>(b + h), oben = static_cast<float>(b);
    while (naechste < kanten && kanteOben[reihenfolge[naechste]] < unten) aktiv_[aktive++] = reihenfolge[naechste++];
    // Contour order within a band, so that float sums do not depend on the sort: the
    // edges still reaching into the band are marked by number and read back in order.
    std::fill(aktivBits_.begin(), aktivBits_.end(), 0);
    for (std::int32_t i = 0; i < aktive; ++i)
      if (kanteUnten[aktiv_[i]] > oben) aktivBits_[aktiv_[i] >> 6] |= std::uint64_t{1} << (aktiv_[i] & 63);
    aktive = 0;
    for (std::size_t w = 0; w < aktivBits_.size(); ++w)
      for (std::uint64_t bits = aktivBits_[w]; bits != 0; bits &= bits - 1)
        aktiv_[aktive++] = static_cast<std::int32_t>(w * 64 + std::countr_zero(bits));
    // The band's rows within r: a band of a's grid may begin above it or end below it.
    const std::int32_t von = std::max(b, r.Y);
    const std::int32_t bis = static_cast<std::int32_t>(std::min<std::int64_t>(b + h, r.get_Unten()));
    // The band's first and last column are where the target is read first; walking the
    // edges below hides the wait for them.
    if (!maske && zeichne) {
      Materialisiere();
      VorholeSpalten(r.X, static_cast<std::int32_t>(r.get_Rechts() - 1), von, bis);
    }
    // An edge wholly right of r only adds to cells that no pixel of r sums: it changes
    // nothing there, so it is not walked. A neighbour's shape drawn for a strip at its
    // left side has nearly all its edges there.
    const float rechts = static_cast<float>(r.get_Rechts());
    for (std::int32_t i = 0; i < aktive; ++i) {
      const std::int32_t e = aktiv_[i];
      const std::int32_t p = kanteVon[e], q = kanteBis[e];
      if (x[p] >= rechts && x[q] >= rechts) continue;
      akku_.Kante(static_cast<double>(x[p]) - a.X, static_cast<double>(y[p]) - b, static_cast<double>(x[q]) - a.X,
                  static_cast<double>(y[q]) - b);
    }
    const std::int32_t links = r.X - a.X;
    for (std::int32_t zeile = von; zeile < bis; ++zeile) {
      const std::int32_t z = zeile - b;
      // Mische passes runs below the least coverage over unread, but not under a clip
      // mask; a new mask takes its runs from laeufe_ and no run from deckung_.
      if (maske && einzeln_) {
        akku_.Deckung(z, regelwert, deckung_.data(), r.Breite, laeufe_, 0.0f, links);
        SchreibeMaske(zeile, r.X, deckung_.data(), r.Breite, *maske);
      } else if (maske) {
        akku_.Deckung(z, regelwert, deckung_.data(), r.Breite, laeufe_, Ungeschrieben, links);
        SchreibeMaske(zeile, r.X, deckung_.data(), r.Breite, *maske, laeufe_);
      } else {
        akku_.Deckung(z, regelwert, deckung_.data(), r.Breite, laeufe_, unbeschrieben, links);
        if (neu) MerkeZeile(*neu, deckung_.data(), laeufe_);
        if (zeichne) Mische(zeile, r.X, deckung_.data(), r.Breite, abtaster, laeufe_);
      }
    }
  }
  if (!neu) return;
  SchliesseDeckung(*neu);
  if (zeichne) return;
  if (!neu->zuViel) {
    spieleAb(*neu, gezeigt);
    return;
  }
  // Too many single values to keep: the part is filled the usual way.
  Fuelle(k, umfang, regel, abtaster, nullptr, false);
}

void Rasterisierer::Innen::Mische(std::int32_t y, std::int32_t x, const float* deckung, std::int32_t anzahl,
                                  const Abtaster& abtaster, std::span<const Akkumulator::Lauf> laeufe) {
  Materialisiere();
  std::uint32_t* ziel = Zeile(x, y);
  const std::uint8_t* mzeile = maske_ ? Maskenzeile(x, y) : nullptr;
  // A mask varies per pixel, so runs of one coverage only help without one.
  if (mzeile) laeufe = {};
  if (abtaster.get_Tabellarisch()) {
    const double py = y + 0.5;
    const Verlaufstabelle& t = *abtaster.Tabelle;
    auto stueck = [&](std::int32_t von, std::int32_t bis) {
      for (std::int32_t i = von; i < bis; ++i) {
        float f = deckung[i];
        if (mzeile) f = f * (static_cast<float>(mzeile[i]) * Eins255);
        if (!(f >= KleinsteDeckung)) continue;
        const int p = abtaster.Platz(x + i + 0.5, py);
        if (p < 0) continue;
        if (f == 1.0f) {
          if (const std::uint32_t wort = t.Deckwort(p)) {
            ziel[i] = wort;
            continue;
          }
        }
        const Farbwert& c = t.Vormultipliziert(p);
        MischePixel(ziel[i], c.R * f, c.G * f, c.B * f, c.A * f);
      }
    };
    JeStueck(laeufe, anzahl, stueck, [&](const Akkumulator::Lauf& l) {
      if (l.Wert >= KleinsteDeckung) stueck(l.Anfang, l.Ende);
    });
    return;
  }
  if (!abtaster.get_Einfarbig()) {
    const double py = y + 0.5;
    auto stueck = [&](std::int32_t von, std::int32_t bis) {
      for (std::int32_t i = von; i < bis; ++i) {
        float f = deckung[i];
        if (mzeile) f = f * (static_cast<float>(mzeile[i]) * Eins255);
        if (!(f >= KleinsteDeckung)) continue;
        const Farbwert c = abtaster.Farbe(x + i + 0.5, py);
        MischePixel(ziel[i], c.R * f, c.G * f, c.B * f, c.A * f);
      }
    };
    JeStueck(laeufe, anzahl, stueck, [&](const Akkumulator::Lauf& l) {
      if (l.Wert >= KleinsteDeckung) stueck(l.Anfang, l.Ende);
    });
    return;
  }
  // One colour: an opaque one at full weight gives the same word over any pixel, and
  // equal weights over equal words give equal results, so both are computed once.
  const Farbwert c = abtaster.Farbe_;
  std::uint32_t voll = 0;
  MischePixel(voll, c.R, c.G, c.B, c.A);
  const bool deckend = c.A == 1.0f;
  std::uint32_t vorher = 0, nachher = 0;
  float letztes = -1.0f;
  // Without a mask, and not for the tests' pixel-by-pixel form they are compared with.
  [[maybe_unused]] const bool vierer = !mzeile && !einzeln_;
  // One pixel at weight f: the last blend (l over v gave n) is reused when it repeats.
  auto mische = [&](std::int32_t i, float f, std::uint32_t& v, std::uint32_t& n, float& l) {
    const std::uint32_t alt = ziel[i];
    if (f == l && alt == v) {
      ziel[i] = n;
      return;
    }
    l = f;
    v = alt;
    std::uint32_t w = alt;
    MischePixel(w, c.R * f, c.G * f, c.B * f, c.A * f);
    ziel[i] = w;
    n = w;
  };
  auto stueck = [&](std::int32_t von, std::int32_t bis) {
    // Kept in registers for the piece: as captured words they could alias the target,
    // and every pixel reloaded them.
    std::uint32_t v = vorher, n = nachher;
    float l = letztes;
    for (std::int32_t i = von; i < bis; ++i) {
#if defined(__SSE2__)
      // Four at a time while all four are empty or, for an opaque colour, all full: the
      // blocks the edges touch are mostly such pixels beside a few edge ones.
      if (vierer && i + 4 <= bis) {
        const __m128 w = _mm_loadu_ps(deckung + i);
        if (_mm_movemask_ps(_mm_cmpge_ps(w, _mm_set1_ps(KleinsteDeckung))) == 0) {
          i += 3;
          continue;
        }
        if (deckend && _mm_movemask_ps(_mm_cmpeq_ps(w, _mm_set1_ps(1.0f))) == 0xF) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(ziel + i), _mm_set1_epi32(static_cast<int>(voll)));
          i += 3;
          continue;
        }
      }
#endif
      float f = deckung[i];
      if (mzeile) f = f * (static_cast<float>(mzeile[i]) * Eins255);
      if (!(f >= KleinsteDeckung)) continue;
      if (f == 1.0f && deckend) {
        ziel[i] = voll;
        continue;
      }
      mische(i, f, v, n, l);
    }
    vorher = v, nachher = n, letztes = l;
  };
  // A run as stueck would go through it, its one coverage taken from the run: a row
  // replayed from kept coverage need not spell it out.
  auto lauf = [&](std::int32_t von, std::int32_t bis, float f) {
    std::uint32_t v = vorher, n = nachher;
    float l = letztes;
    for (std::int32_t i = von; i < bis; ++i) mische(i, f, v, n, l);
    vorher = v, nachher = n, letztes = l;
  };
  JeStueck(laeufe, anzahl, stueck, [&](const Akkumulator::Lauf& l) {
    if (l.Wert == 1.0f && deckend)
      FuelleWorte(ziel + l.Anfang, static_cast<std::size_t>(l.Ende - l.Anfang), voll);
    else if (l.Wert >= KleinsteDeckung)
      lauf(l.Anfang, l.Ende, l.Wert);
  });
}

void Rasterisierer::Innen::SchreibeMaske(std::int32_t y, std::int32_t x, const float* deckung, std::int32_t anzahl,
                                  std::vector<std::uint8_t>& maske, std::span<const Akkumulator::Lauf> laeufe) {
  std::uint8_t* ziel = maske.data() + (static_cast<std::size_t>(y - region_.Y) * region_.Breite + (x - region_.X));
  const std::uint8_t* alt = maske_ ? Maskenzeile(x, y) : nullptr;
  auto byte = [&](std::int32_t i, float v) {
    if (alt) v = v * (static_cast<float>(alt[i]) / 255.0f);
    ziel[i] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  };
  auto stueck = [&](std::int32_t von, std::int32_t bis) {
    for (std::int32_t i = von; i < bis; ++i) byte(i, deckung[i]);
  };
  // A clip's inside and the rest of its bounds are runs: without an outer mask each is
  // one byte, stored at once.
  JeStueck(laeufe, anzahl, stueck, [&](const Akkumulator::Lauf& l) {
    if (alt) {
      for (std::int32_t i = l.Anfang; i < l.Ende; ++i) byte(i, l.Wert);
      return;
    }
    std::memset(ziel + l.Anfang, static_cast<std::uint8_t>(l.Wert * 255.0f + 0.5f),
                static_cast<std::size_t>(l.Ende - l.Anfang));
  });
}

}  // namespace ostrel::raster
