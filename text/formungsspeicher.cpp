/*
 * Finds and stores shaping results by code points and direction in a fixed array that is scanned
 * linearly. After a miss in Versuche the caller shapes the run and passes the result to Merke.
 * Both stamp the entry they touch from one counter under the lock, and the smallest stamp marks
 * the slot to replace.
 */
#include "text/formungsspeicher_intern.h"

#include <algorithm>

#include "base/druckform.h"

namespace ostrel::text {

std::string Formungsspeicher::Eintrag::ToString() const {
  return Druckform("Eintrag")
      .Feld("Streuwert", Streuwert)
      .Feld("Richtung", Richtung)
      .Feld("Codepoints", Codepoints ? *Codepoints : std::vector<int>{})
      .Feld("Glyphen", Glyphen ? *Glyphen : std::vector<ShapedGlyph>{})
      .Feld("Zeit", Zeit)
      .Fertig();
}

std::uint32_t Formungsspeicher::Streuwert(std::span<const int> codepoints, int direction) {
  // FNV-1a over the direction and each code point, then a final mix; only a filter.
  std::uint32_t h = 2'166'136'261u;
  auto nimm = [&h](std::uint32_t w) {
    for (int i = 0; i < 4; ++i, w >>= 8) h = (h ^ (w & 0xFF)) * 16'777'619u;
  };
  nimm(static_cast<std::uint32_t>(direction));
  for (const int c : codepoints) nimm(static_cast<std::uint32_t>(c));
  h ^= h >> 16;
  h *= 0x85EB'CA6Bu;
  h ^= h >> 13;
  return h;
}

bool Formungsspeicher::Gleich(const std::vector<int>& eintrag, std::span<const int> codepoints) {
  return std::equal(eintrag.begin(), eintrag.end(), codepoints.begin(), codepoints.end());
}

// The caller must hold lock_, which is not recursive, so it is not taken here. The hash rejects
// most entries cheaply; Gleich then rules out collisions.
int Formungsspeicher::Finde(std::uint32_t h, std::span<const int> codepoints, int direction) const {
  for (int i = 0; i < anzahl_; ++i) {
    const Eintrag& e = eintraege_[static_cast<std::size_t>(i)];
    if (e.Streuwert == h && e.Richtung == direction && Gleich(*e.Codepoints, codepoints)) return i;
  }
  return -1;
}

bool Formungsspeicher::Versuche(std::span<const int> codepoints, int direction, GlyphenPtr& glyphs) {
  glyphs.reset();
  if (codepoints.size() > HoechstensCodepunkte) return false;
  const std::uint32_t h = Streuwert(codepoints, direction);
  const std::lock_guard sperre(lock_);
  const int i = Finde(h, codepoints, direction);
  if (i < 0) return false;
  Eintrag& e = eintraege_[static_cast<std::size_t>(i)];
  e.Zeit = ++zaehler_;
  glyphs = e.Glyphen;
  return true;
}

void Formungsspeicher::Merke(std::span<const int> codepoints, int direction, GlyphenPtr glyphs) {
  if (codepoints.size() > HoechstensCodepunkte) return;
  const std::uint32_t h = Streuwert(codepoints, direction);
  // Copied before locking, so the allocation does not hold up other threads.
  auto kopie = std::make_shared<const std::vector<int>>(codepoints.begin(), codepoints.end());
  const std::lock_guard sperre(lock_);
  if (const int i = Finde(h, codepoints, direction); i >= 0) {
    // Another caller stored the same run meanwhile: it keeps its glyphs.
    eintraege_[static_cast<std::size_t>(i)].Zeit = ++zaehler_;
    return;
  }
  // Slots fill from the front, so each index below anzahl_ has the non-null Codepoints that Finde
  // dereferences.
  int platz = anzahl_;
  if (anzahl_ < Plaetze) {
    ++anzahl_;
  } else {
    platz = 0;
    // Stamps are unique: among 7, 3 and 9 the slot stamped 3 is replaced.
    for (int i = 1; i < Plaetze; ++i)
      if (eintraege_[static_cast<std::size_t>(i)].Zeit < eintraege_[static_cast<std::size_t>(platz)].Zeit) platz = i;
  }
  eintraege_[static_cast<std::size_t>(platz)] = Eintrag{h, direction, std::move(kopie), std::move(glyphs), ++zaehler_};
}

int Formungsspeicher::Anzahl() const {
  const std::lock_guard sperre(lock_);
  return anzahl_;
}

}  // namespace ostrel::text
