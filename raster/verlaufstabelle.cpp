/*
 * Samples a gradient brush at evenly spaced offsets once, then answers colour queries by index.
 * Fuer attaches one object to the brush; its constructor checks the range and slope of the stops
 * and leaves the object without a table if either fails, so get_HatTabelle comes before any
 * lookup. Gemeinsam takes the entries from a process-wide cache or has Baue compute them. Platz
 * turns an offset into an index with the origin and scale the constructor stored.
 */
#include "raster/verlaufstabelle_intern.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>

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
    // From black to white over a range of 1 the step is 1/1023, and 255/1023 is about 0.25, which
    // fits. Over a gap of 0.1 it does not. Two different colours at one offset, a hard edge,
    // always fail, while equal colours pass at any distance.
    if (m != 0 && !(m * schritt <= stops[i].Offset - stops[i - 1].Offset)) return false;
  }
  return true;
}

Verlaufstabelle::Verlaufstabelle(const graphics::GradientBrush& pinsel) {
  const auto& stops = pinsel.get_Stops();
  if (stops.empty()) return;
  const double bereich = stops.back().Offset - stops.front().Offset;
  // A single stop has range 0 and ends here too; the negated test also catches NaN.
  if (!(bereich > 0) || !std::isfinite(bereich)) return;
  if (!Genau(pinsel, bereich / (Eintraege - 1))) return;
  erster_ = stops.front().Offset;
  massstab_ = (Eintraege - 1) / bereich;
  tabelle_ = Gemeinsam(pinsel, erster_, massstab_);
}

// The entries divide the range into 1023 steps, so the first lies on the first stop and the last
// on the last, up to rounding.
std::shared_ptr<const Verlaufstabelle::Tabelle> Verlaufstabelle::Baue(const graphics::GradientBrush& pinsel,
                                                                      double erster, double massstab) {
  auto t = std::make_shared<Tabelle>();
  for (int i = 0; i < Eintraege; ++i) {
    const graphics::Color c = pinsel.ColorAt(erster + i / massstab);
    const Farbwert w = Abtaster::Vormultipliziert(c);
    t->Farben[i] = c;
    t->Werte[i] = w;
    std::uint32_t wort = 0;
    if (w.A == 1.0f) MischePixel(wort, w.R, w.G, w.B, w.A);
    t->Woerter[i] = wort;
  }
  return t;
}

namespace {

// Stops as the table sees them: equal only with the same offsets to the bit.
bool GleicheStops(const std::vector<graphics::GradientStop>& a, const std::vector<graphics::GradientStop>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const graphics::GradientStop& x, const graphics::GradientStop& y) {
    return std::bit_cast<std::uint64_t>(x.Offset) == std::bit_cast<std::uint64_t>(y.Offset) && x.Color == y.Color;
  });
}

// How many tables of recent stops are kept for new brushes, about 24 KiB each.
constexpr std::size_t Gemerkte = 32;

}  // namespace

std::shared_ptr<const Verlaufstabelle::Tabelle> Verlaufstabelle::Gemeinsam(const graphics::GradientBrush& pinsel,
                                                                           double erster, double massstab) {
  struct Eintrag {
    std::vector<graphics::GradientStop> Stops;
    std::shared_ptr<const Tabelle> Werte;
  };
  // A slot without Werte is unused. Naechster is the slot written next, so the oldest table gives
  // way once all are filled.
  struct Merker {
    std::mutex Sperre;
    std::array<Eintrag, Gemerkte> Eintraege;
    std::size_t Naechster = 0;
  };
  static Merker merker;
  const auto& stops = pinsel.get_Stops();
  {
    std::lock_guard<std::mutex> sperre(merker.Sperre);
    for (const Eintrag& e : merker.Eintraege)
      if (e.Werte && GleicheStops(e.Stops, stops)) return e.Werte;
  }
  // Built outside the lock; two threads with the same new stops may both build, and
  // both tables are the same.
  std::shared_ptr<const Tabelle> neu = Baue(pinsel, erster, massstab);
  std::lock_guard<std::mutex> sperre(merker.Sperre);
  // Replacing a slot frees nothing still in use: each brush holds its table through its own
  // shared_ptr.
  Eintrag& e = merker.Eintraege[merker.Naechster];
  merker.Naechster = (merker.Naechster + 1) % Gemerkte;
  e.Stops = stops;
  e.Werte = neu;
  return neu;
}

// Adding 0.5 before the cast rounds to the nearest entry: with stops from 0 to 1, t = 0.5 gives
// 511.5 + 0.5 and place 512. NaN and offsets before the first stop go to 0, later ones to 1023,
// both before the cast, which is undefined for values outside int.
int Verlaufstabelle::Platz(double t) const noexcept {
  const double i = (t - erster_) * massstab_ + 0.5;
  if (!(i > 0)) return 0;
  if (i > Eintraege - 1) return Eintraege - 1;
  return static_cast<int>(i);
}

}  // namespace ostrel::raster
