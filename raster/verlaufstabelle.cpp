#include "raster/verlaufstabelle_intern.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "raster/abtaster_intern.h"
#include "raster/mischen_intern.h"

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
  tabelle_ = std::make_unique<Tabelle>();
  for (int i = 0; i < Eintraege; ++i) {
    const graphics::Color c = pinsel.ColorAt(erster_ + i / massstab_);
    const Farbwert w = Abtaster::Vormultipliziert(c);
    tabelle_->Farben[i] = c;
    tabelle_->Werte[i] = w;
    std::uint32_t wort = 0;
    if (w.A == 1.0f) MischePixel(wort, w.R, w.G, w.B, w.A);
    tabelle_->Woerter[i] = wort;
  }
}

int Verlaufstabelle::Platz(double t) const noexcept {
  const double i = (t - erster_) * massstab_ + 0.5;
  if (!(i > 0)) return 0;
  if (i > Eintraege - 1) return Eintraege - 1;
  return static_cast<int>(i);
}

}  // namespace ostrel::raster
