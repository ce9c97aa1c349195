#pragma once
// The code-point map of a font: character code → glyph id. Codes never exceed 0x10FFFF
// (formats 0 to 6 give 16-bit codes, format 12 is clamped), so instead of hashing the
// map is a page table: 4,352 page slots of 256 codes, a page allocated only when one of
// its codes is mapped. A look-up is two array reads; a CJK font fills about 200 pages.

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel::fonts {

class Zeichentabelle {
 public:
  static constexpr std::uint32_t HoechsterCode = 0x10FFFF;

  // Maps code to glyph, replacing an earlier mapping; codes above HoechsterCode are ignored.
  void Setze(std::uint32_t code, std::int32_t glyph) {
    if (code > HoechsterCode) return;
    auto& seite = seiten_[code >> 8];
    if (!seite) seite = std::make_unique<Seite>();
    const std::uint32_t i = code & 0xFF;
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    if (!(seite->belegt[i >> 6] & bit)) {
      seite->belegt[i >> 6] |= bit;
      ++anzahl_;
    }
    seite->glyphen[i] = glyph;
  }

  std::optional<std::int32_t> Finde(std::uint32_t code) const noexcept {
    if (code > HoechsterCode) return std::nullopt;
    const Seite* seite = seiten_[code >> 8].get();
    const std::uint32_t i = code & 0xFF;
    if (!seite || !(seite->belegt[i >> 6] >> (i & 63) & 1)) return std::nullopt;
    return seite->glyphen[i];
  }

  // The glyph of a code, 0 when unmapped (an absent page reads as zeros).
  std::int32_t GlyphOderNull(std::uint32_t code) const noexcept {
    if (code > HoechsterCode) return 0;
    const Seite* seite = seiten_[code >> 8].get();
    return seite ? seite->glyphen[code & 0xFF] : 0;
  }

  std::size_t size() const noexcept { return anzahl_; }
  bool empty() const noexcept { return anzahl_ == 0; }

  // Calls f(code, glyph) for every mapped code in ascending order.
  template <class F>
  void FuerJeden(F&& f) const {
    for (std::uint32_t s = 0; s < Seiten; ++s) {
      const Seite* seite = seiten_[s].get();
      if (!seite) continue;
      for (std::uint32_t w = 0; w < 4; ++w)
        for (std::uint64_t bits = seite->belegt[w]; bits; bits &= bits - 1) {
          const std::uint32_t i = w * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
          f(s << 8 | i, seite->glyphen[i]);
        }
    }
  }

 private:
  static constexpr std::uint32_t Seiten = (HoechsterCode >> 8) + 1;
  struct Seite {
    std::array<std::int32_t, 256> glyphen{};
    std::array<std::uint64_t, 4> belegt{};
  };
  std::vector<std::unique_ptr<Seite>> seiten_ = std::vector<std::unique_ptr<Seite>>(Seiten);
  std::size_t anzahl_ = 0;
};

}  // namespace ostrel::fonts
