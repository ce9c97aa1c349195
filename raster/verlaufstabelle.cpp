#include "raster/verlaufstabelle_intern.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ostrel::raster {

const Verlaufstabelle& Verlaufstabelle::Fuer(const graphics::GradientBrush& pinsel) {
  return pinsel.get_Anhang().Hole<Verlaufstabelle>([&] { return std::make_unique<const Verlaufstabelle>(pinsel); });
}

bool Verlaufstabelle::Genau(const graphics::GradientBrush& pinsel, double schritt) noexcept {
  const auto& stops = pinsel.get_Stops();
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const graphics::Color a = stops[i - 1].Color, b = stops[i].Color;
    const int m = std::max({std::abs(a.A - b.A), std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
    if (m != 0 && !(m * schritt <= stops[i].Offset - stops[i - 1].Offset)) return false;
  }
  return true;
}

Verlaufstabelle::Verlaufstabelle(const graphics::GradientBrush& pinsel) {
  const auto& stops = pinsel.get_Stops();
  if (stops.empty()) return;
  const double bereich = stops.back().Offset - stops.front().Offset;
  if (!(bereich > 0) || !std::isfinite(bereich)) return;
  if (!Genau(pinsel, bereich / (Eintraege - 1))) return;
  erster_ = stops.front().Offset;
  massstab_ = (Eintraege - 1) / bereich;
  tabelle_ = std::make_unique<std::array<graphics::Color, Eintraege>>();
  for (int i = 0; i < Eintraege; ++i) (*tabelle_)[i] = pinsel.ColorAt(erster_ + i / massstab_);
}

graphics::Color Verlaufstabelle::Farbe(double t) const noexcept {
  const double i = (t - erster_) * massstab_ + 0.5;
  if (!(i > 0)) return (*tabelle_)[0];
  if (i > Eintraege - 1) return (*tabelle_)[Eintraege - 1];
  return (*tabelle_)[static_cast<int>(i)];
}

}  // namespace ostrel::raster
