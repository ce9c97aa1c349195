#pragma once
// A bounded set of dirty rectangles: a root keeps at most eight separate regions for
// the host, merging reports where one larger rectangle costs no more area than two;
// when the set is full, the pair that adds the least area merges.

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/geometrie.h"

namespace ostrel::ui {

class Schmutzbereiche {
 public:
  static constexpr std::int32_t FuerWurzeln = 8;

  explicit Schmutzbereiche(std::int32_t hoechstzahl);

  void Melde(const graphics::Rect& r);
  void Melde(double x, double y, double width, double height) { Melde(graphics::Rect{x, y, width, height}); }
  static bool Lohnt(const graphics::Rect& a, const graphics::Rect& b) noexcept;
  static double Flaeche(const graphics::Rect& r) noexcept { return r.IsEmpty() ? 0 : r.Width * r.Height; }

  std::span<const graphics::Rect> get_Bereiche() const noexcept {
    return {feld_.data(), static_cast<std::size_t>(anzahl_)};
  }
  std::int32_t get_Anzahl() const noexcept { return anzahl_; }
  std::int32_t get_Hoechstzahl() const noexcept { return static_cast<std::int32_t>(feld_.size()); }
  void Leere() noexcept;

 private:
  void Verschmelze(std::int32_t i);

  std::vector<graphics::Rect> feld_;
  std::int32_t anzahl_ = 0;
};

}  // namespace ostrel::ui
