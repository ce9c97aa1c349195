#pragma once
// The colour table of a gradient brush: 1024 straight-alpha colours over the range of
// its stops, made only when neighbouring entries differ by at most one level per
// channel, so a lookup never differs visibly from evaluating the stops. Lives inside
// its brush (graphics::Anhang) and is immutable after construction. Beside each colour
// it keeps the premultiplied value a sampler gives for it and, for an opaque one, the
// word that value composites to at full weight over any pixel, so a span of a gradient
// costs one lookup per pixel. Brushes with the same stops share one table: the table is
// a function of the stops alone, and a theme makes many brushes over a few colour pairs.

#include <array>
#include <memory>
#include <vector>

#include "graphics/anhang.h"
#include "graphics/pinsel.h"
#include "raster/farbwert_intern.h"

namespace ostrel::raster {

class Verlaufstabelle final : public graphics::Anhangsinhalt {
 public:
  static constexpr int Eintraege = 1024;

  static const Verlaufstabelle& Fuer(const graphics::GradientBrush& pinsel);
  // Whether the stops vary slowly enough for a table of this step.
  static bool Genau(const graphics::GradientBrush& pinsel, double schritt) noexcept;

  bool get_HatTabelle() const noexcept { return tabelle_ != nullptr; }
  // The nearest entry's place and colour; only with a table.
  int Platz(double t) const noexcept;
  graphics::Color Farbe(double t) const noexcept { return tabelle_->Farben[Platz(t)]; }
  const Farbwert& Vormultipliziert(int platz) const noexcept { return tabelle_->Werte[platz]; }
  // The composited word of an opaque entry, 0 for a translucent one.
  std::uint32_t Deckwort(int platz) const noexcept { return tabelle_->Woerter[platz]; }

  explicit Verlaufstabelle(const graphics::GradientBrush& pinsel);

  // For the tests: whether two tables share their entries.
  bool TeiltMit(const Verlaufstabelle& andere) const noexcept { return tabelle_ && tabelle_ == andere.tabelle_; }

 private:
  double erster_ = 0;
  double massstab_ = 0;
  struct Tabelle {
    std::array<graphics::Color, Eintraege> Farben;
    std::array<Farbwert, Eintraege> Werte;
    std::array<std::uint32_t, Eintraege> Woerter;
  };
  std::shared_ptr<const Tabelle> tabelle_;

  static std::shared_ptr<const Tabelle> Baue(const graphics::GradientBrush& pinsel, double erster, double massstab);
  // The table of these stops from the recently built ones, or a new one kept there.
  static std::shared_ptr<const Tabelle> Gemeinsam(const graphics::GradientBrush& pinsel, double erster,
                                                  double massstab);
};

}  // namespace ostrel::raster
