#pragma once
// The colour table of a gradient brush: 1024 straight-alpha colours over the range of
// its stops, made only when neighbouring entries differ by at most one level per
// channel, so a lookup never differs visibly from evaluating the stops. Lives inside
// its brush (graphics::Anhang) and is immutable after construction.

#include <array>
#include <memory>

#include "graphics/anhang.h"
#include "graphics/pinsel.h"

namespace ostrel::raster {

class Verlaufstabelle final : public graphics::Anhangsinhalt {
 public:
  static constexpr int Eintraege = 1024;

  static const Verlaufstabelle& Fuer(const graphics::GradientBrush& pinsel);
  // Whether the stops vary slowly enough for a table of this step.
  static bool Genau(const graphics::GradientBrush& pinsel, double schritt) noexcept;

  bool get_HatTabelle() const noexcept { return tabelle_ != nullptr; }
  // The nearest entry; only with a table.
  graphics::Color Farbe(double t) const noexcept;

  explicit Verlaufstabelle(const graphics::GradientBrush& pinsel);

 private:
  double erster_ = 0;
  double massstab_ = 0;
  std::unique_ptr<std::array<graphics::Color, Eintraege>> tabelle_;
};

}  // namespace ostrel::raster
