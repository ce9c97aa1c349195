/*
 * Turns glyph outlines into 8-bit coverage masks and keeps them in a list ordered by last use,
 * within a byte budget. A lookup tries the small table of recent glyphs, then the hash index, and
 * only then rasterises. Table and index both hold iterators into the list, which splicing leaves
 * valid but removal does not. Returned pointers belong to the cache, so a caller must finish with
 * one before a later lookup or a clear can remove it.
 */
#include "raster/glyphencache.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "raster/abflacher_intern.h"
#include "raster/akkumulator_intern.h"
#include "raster/konturen_intern.h"

namespace ostrel::raster {

// Sx and Sy go through ZahlHash because equality compares them with ZahlGleich: keys that compare
// equal must hash alike, or the index would miss them.
std::size_t GlyphSchluessel::Hash() const noexcept {
  std::size_t h = std::hash<const void*>{}(Schrift.get());
  h = graphics::MischeHash(h, std::hash<std::uint32_t>{}(Glyphe));
  h = graphics::MischeHash(h, graphics::ZahlHash(Sx));
  h = graphics::MischeHash(h, graphics::ZahlHash(Sy));
  return graphics::MischeHash(h, std::hash<std::int32_t>{}(StufeX));
}

// The outline's points, the coverage accumulator and one row of coverage: grown buffers
// that every miss reuses.
struct Glyphencache::Innen {
  Akkumulator akku;
  Konturen konturen;
  std::vector<float> zeile = std::vector<float>(64);
};

// A negative budget counts as 0. Since each entry costs at least Eintragskosten, nothing is then
// stored and every mask passes through ungespeichert_.
Glyphencache::Glyphencache(std::int64_t budget)
    : budget_(std::max<std::int64_t>(budget, 0)), innen_(std::make_unique<Innen>()) {}

Glyphencache::~Glyphencache() = default;

double Glyphencache::EinheitenJeEm(const graphics::IGlyphTypeface& schrift) noexcept {
  if (const auto* echt = dynamic_cast<const graphics::Schriftbild*>(&schrift)) return echt->get_EinheitenJeEm();
  return 1000;
}

void Glyphencache::Leere() {
  index_.clear();
  liste_.clear();
  ungespeichert_ = GlyphMaske{};
  belegt_ = 0;
  // The table still names list elements that were just destroyed; the new generation makes those
  // iterators unreachable.
  ++laufgeneration_;
}

const GlyphMaske* Glyphencache::Hole(const graphics::TypefacePtr& schrift, std::uint32_t glyphe, std::int32_t stufe,
                                     double sx, double sy) {
  return Hole(schrift, glyphe, stufe, sx, sy, EinheitenJeEm(*schrift));
}

const GlyphMaske* Glyphencache::Hole(const graphics::TypefacePtr& schrift, std::uint32_t glyphe, std::int32_t stufe,
                                     double sx, double sy, double upem) {
  // The negated comparisons also turn NaN away. With 1000 units per em, a scale of 0.25 gives 250
  // pixels and passes, while 0.3 gives 300 and returns null.
  if (!(std::fabs(sx) * upem <= GroessteEm) || !(std::fabs(sy) * upem <= GroessteEm)) return nullptr;
  // Bit for bit, so that a scale the key would call equal only starts a new generation.
  const auto bx = std::bit_cast<std::uint64_t>(sx), by = std::bit_cast<std::uint64_t>(sy);
  if (schrift.get() != laufSchrift_ || bx != laufSx_ || by != laufSy_) {
    laufSchrift_ = schrift.get();
    laufSx_ = bx;
    laufSy_ = by;
    ++laufgeneration_;
  }
  // Glyph 36 at step 2 gives 146 % 64 = 18, and so does glyph 52 at step 2 (210 % 64). Slots are
  // shared, so the test below compares glyph and step as well as generation.
  Laufmerk& merk = laufmerk_[(glyphe * 4u + static_cast<std::uint32_t>(stufe)) % laufmerk_.size()];
  if (merk.Generation == laufgeneration_ && merk.Glyphe == glyphe && merk.Stufe == stufe) {
    // The short path must refresh the order too, or the letters used most would drift to the end
    // and be evicted.
    liste_.splice(liste_.begin(), liste_, merk.Eintrag);
    return merk.Eintrag->ZuGross ? nullptr : &*merk.Eintrag;
  }
  GlyphSchluessel schluessel{schrift, glyphe, sx, sy, stufe};
  if (auto it = index_.find(schluessel); it != index_.end()) {
    liste_.splice(liste_.begin(), liste_, it->second);
    merk = {laufgeneration_, glyphe, stufe, it->second};
    return it->second->ZuGross ? nullptr : &*it->second;
  }
  GlyphMaske neu;
  neu.Schluessel = std::move(schluessel);
  Rastere(neu);
  const std::int64_t groesse = static_cast<std::int64_t>(neu.Bytes.size()) + Eintragskosten;
  // A mask that exceeds the whole budget is lent from ungespeichert_ and lasts only until the next
  // such mask or a clear.
  if (groesse > budget_) {
    ungespeichert_ = std::move(neu);
    return ungespeichert_.ZuGross ? nullptr : &ungespeichert_;
  }
  while (!liste_.empty() && belegt_ + groesse > budget_) {
    ++laufgeneration_;  // an evicted element may be one the entries name
    // The index entry goes first, because its key is read from the element that pop_back destroys.
    index_.erase(liste_.back().Schluessel);
    belegt_ -= static_cast<std::int64_t>(liste_.back().Bytes.size()) + Eintragskosten;
    liste_.pop_back();
  }
  liste_.push_front(std::move(neu));
  index_.emplace(liste_.front().Schluessel, liste_.begin());
  belegt_ += groesse;
  // Written after the eviction loop, so that the entry carries the generation the loop ended with.
  laufmerk_[(glyphe * 4u + static_cast<std::uint32_t>(stufe)) % laufmerk_.size()] = {laufgeneration_, glyphe, stufe,
                                                                                     liste_.begin()};
  // Oversized glyphs are stored without bytes, so a repeated request gets its null without
  // flattening the outline again.
  return liste_.front().ZuGross ? nullptr : &liste_.front();
}

// Every early return but the oversized one leaves an empty mask with ZuGross false. Hole stores it
// and returns it as a valid pointer with nothing to draw.
void Glyphencache::Rastere(GlyphMaske& maske) {
  const GlyphSchluessel& s = maske.Schluessel;
  graphics::GeometryPtr umriss;
  if (s.Schrift == graphics::GlyphRun::OhneUmrisse() || !s.Schrift->TryGetGlyphOutline(s.Glyphe, umriss) ||
      !umriss)
    return;
  // The step shifts the outline by quarter pixels after scaling: step 3 moves it 0.75 to the
  // right.
  const graphics::Matrix m{s.Sx, 0, 0, s.Sy, s.StufeX * 0.25, 0};
  Akkumulator& akku = innen_->akku;
  Konturen& konturen = innen_->konturen;
  std::vector<float>& zeile = innen_->zeile;
  if (!Abflacher::Flache(*umriss, m, konturen)) return;
  const std::int32_t n = konturen.get_Punktzahl();
  const float* x = konturen.X();
  const float* y = konturen.Y();
  float x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0];
  for (std::int32_t i = 1; i < n; ++i) {
    x0 = std::min(x0, x[i]), x1 = std::max(x1, x[i]), y0 = std::min(y0, y[i]), y1 = std::max(y1, y[i]);
  }
  // Rounding outwards keeps partly covered border pixels: x from 1.25 to 7.5 gives bx = 1 and bw =
  // 8 - 1 = 7.
  const double bx = std::floor(x0), by = std::floor(y0);
  const double bw = std::ceil(x1) - bx, bh = std::ceil(y1) - by;
  if (bw > GroessteSeite || bh > GroessteSeite) {
    maske.ZuGross = true;
    return;
  }
  if (!(bw > 0) || !(bh > 0)) return;
  maske.X = static_cast<std::int32_t>(bx);
  maske.Y = static_cast<std::int32_t>(by);
  maske.Breite = static_cast<std::int32_t>(bw);
  maske.Hoehe = static_cast<std::int32_t>(bh);
  akku.Beginne(maske.Breite, maske.Hoehe);
  for (const Konturen::Kontur& k : konturen.get_Konturen())
    for (std::int32_t j = 0; j < k.Anzahl; ++j) {
      // The modulo joins the last point to the first: Erster 4 with Anzahl 3 gives the edges 4-5,
      // 5-6 and 6-4.
      const std::int32_t a = k.Erster + j, b = k.Erster + (j + 1) % k.Anzahl;
      akku.Kante(x[a] - bx, y[a] - by, x[b] - bx, y[b] - by);
    }
  if (static_cast<std::int32_t>(zeile.size()) < maske.Breite) zeile.resize(maske.Breite);
  maske.Bytes.resize(static_cast<std::size_t>(maske.Breite) * maske.Hoehe);
  for (std::int32_t r = 0; r < maske.Hoehe; ++r) {
    akku.Deckung(r, 1, zeile.data(), maske.Breite);
    std::uint8_t* ziel = maske.Bytes.data() + static_cast<std::size_t>(r) * maske.Breite;
    for (std::int32_t i = 0; i < maske.Breite; ++i) ziel[i] = static_cast<std::uint8_t>(zeile[i] * 255.0f + 0.5f);
  }
}

}  // namespace ostrel::raster
