#pragma once
// Coverage masks of small glyphs, keyed by typeface, glyph, scale and quarter-pixel
// position, within a byte budget with least-recently-used eviction. The key holds its
// typeface by shared ownership until the entry leaves, so a freed typeface can never
// alias a new one at the same address. Used only by the rendering thread; no locks.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "graphics/glyphen.h"

namespace ostrel::raster {

struct GlyphSchluessel {
  graphics::TypefacePtr Schrift;
  std::uint32_t Glyphe = 0;
  double Sx = 0;
  double Sy = 0;
  std::int32_t StufeX = 0;

  friend bool operator==(const GlyphSchluessel& a, const GlyphSchluessel& b) noexcept {
    return a.Schrift == b.Schrift && a.Glyphe == b.Glyphe && graphics::ZahlGleich(a.Sx, b.Sx) &&
           graphics::ZahlGleich(a.Sy, b.Sy) && a.StufeX == b.StufeX;
  }
  std::size_t Hash() const noexcept;
};

struct GlyphSchluesselHash {
  std::size_t operator()(const GlyphSchluessel& s) const noexcept { return s.Hash(); }
};

struct GlyphMaske {
  std::vector<std::uint8_t> Bytes;
  std::int32_t X = 0, Y = 0, Breite = 0, Hoehe = 0;
  bool ZuGross = false;
  GlyphSchluessel Schluessel;
};

class Glyphencache {
 public:
  static constexpr std::int64_t Standardbudget = 0x400000;
  static constexpr std::int64_t Eintragskosten = 128;
  // Em squares above this many pixels are drawn from outlines.
  static constexpr double GroessteEm = 256;
  // Masks wider or taller than this are not cached.
  static constexpr std::int32_t GroessteSeite = 512;

  explicit Glyphencache(std::int64_t budget = Standardbudget);
  ~Glyphencache();
  Glyphencache(const Glyphencache&) = delete;
  Glyphencache& operator=(const Glyphencache&) = delete;

  void Leere();
  // None: draw the glyph from its outline.
  const GlyphMaske* Hole(const graphics::TypefacePtr& schrift, std::uint32_t glyphe, std::int32_t stufe, double sx,
                         double sy);
  // The same with the typeface's units per em, which a run knows once for all glyphs.
  const GlyphMaske* Hole(const graphics::TypefacePtr& schrift, std::uint32_t glyphe, std::int32_t stufe, double sx,
                         double sy, double upem);
  // Rasterises into the given mask (its key set).
  void Rastere(GlyphMaske& maske);

  std::int64_t get_Belegt() const noexcept { return belegt_; }
  std::size_t get_Anzahl() const noexcept { return liste_.size(); }
  static double EinheitenJeEm(const graphics::IGlyphTypeface& schrift) noexcept;

 private:
  std::int64_t budget_;
  std::int64_t belegt_ = 0;
  std::list<GlyphMaske> liste_;
  std::unordered_map<GlyphSchluessel, std::list<GlyphMaske>::iterator, GlyphSchluesselHash> index_;
  GlyphMaske ungespeichert_;
  // The glyphs of one typeface and scale met last, by glyph and position: a run repeats
  // its letters, and this answers them without hashing the whole key. An entry counts
  // while its generation is the current one; a new typeface or scale and every eviction
  // start a new generation, so no entry outlives the list element it names (whose key
  // keeps the typeface alive, so the address below cannot belong to another one).
  struct Laufmerk {
    std::uint64_t Generation = 0;
    std::uint32_t Glyphe = 0;
    std::int32_t Stufe = 0;
    std::list<GlyphMaske>::iterator Eintrag;
  };
  std::array<Laufmerk, 64> laufmerk_{};
  std::uint64_t laufgeneration_ = 1;
  const graphics::IGlyphTypeface* laufSchrift_ = nullptr;
  std::uint64_t laufSx_ = 0, laufSy_ = 0;
  // What Rastere draws with, kept between glyphs (glyphencache.cpp).
  struct Innen;
  std::unique_ptr<Innen> innen_;
};

}  // namespace ostrel::raster
