#pragma once
// One font's cache of shaping results: 256 runs of at most 512 code points, the least
// recently used replaced when full. The caller shapes outside the lock between Versuche
// and Merke. A hit hands out the stored array itself, shared and never changed.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "text/shaped_glyph.h"

namespace ostrel::text {

class Formungsspeicher {
 public:
  static constexpr int Plaetze = 256;
  static constexpr std::size_t HoechstensCodepunkte = 512;  // longer runs are not cached

  using GlyphenPtr = std::shared_ptr<const std::vector<ShapedGlyph>>;

  struct Eintrag {
    std::uint32_t Streuwert = 0;
    std::int32_t Richtung = 0;
    std::shared_ptr<const std::vector<int>> Codepoints;
    GlyphenPtr Glyphen;
    std::int64_t Zeit = 0;

    // The arrays compare by identity.
    bool operator==(const Eintrag&) const = default;
    std::string ToString() const;
  };

  Formungsspeicher() = default;

  // True and the cached glyphs on a hit; false and null otherwise.
  bool Versuche(std::span<const int> codepoints, int direction, GlyphenPtr& glyphs);
  void Merke(std::span<const int> codepoints, int direction, GlyphenPtr glyphs);

  static std::uint32_t Streuwert(std::span<const int> codepoints, int direction);
  static bool Gleich(const std::vector<int>& eintrag, std::span<const int> codepoints);

  int Anzahl() const;

 private:
  int Finde(std::uint32_t h, std::span<const int> codepoints, int direction) const;

  mutable std::mutex lock_;
  std::array<Eintrag, Plaetze> eintraege_{};
  std::int64_t zaehler_ = 0;
  int anzahl_ = 0;
};

}  // namespace ostrel::text
