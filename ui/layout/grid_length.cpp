// GridLength: the checked factories and the value's equality and printable form.

#include "ui/layout/grid_length.h"

#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"

namespace ostrel::ui {

std::string_view NameVon(GridUnitType t) noexcept {
  switch (t) {
    case GridUnitType::Auto: return "Auto";
    case GridUnitType::Pixel: return "Pixel";
    case GridUnitType::Star: return "Star";
  }
  // Reached by a value outside the enumerators, such as one cast from a number.
  return "?";
}

// Same fields as a default GridLength, so the two compare equal; Value counts in the comparison
// even for auto.
const GridLength GridLength::Auto{1.0, GridUnitType::Auto};

// Zero passes; NaN, infinities and negative values raise.
double GridLength::Pruefe(std::string_view parameter, double x) {
  if (std::isfinite(x) && x >= 0) return x;
  throw ArgumentFehler("Der Wert " + ZahlText(x) + " ist keine gültige Länge (endlich, ≥ 0).", std::string(parameter));
}

GridLength GridLength::Pixel(double einheiten) { return {Pruefe("einheiten", einheiten), GridUnitType::Pixel}; }
GridLength GridLength::Star(double gewicht) { return {Pruefe("gewicht", gewicht), GridUnitType::Star}; }

// The fields are public, so a NaN can get in past Pruefe; without its own case such a length would
// differ from itself.
bool operator==(const GridLength& a, const GridLength& b) noexcept {
  return a.GridUnitType == b.GridUnitType && (a.Value == b.Value || (std::isnan(a.Value) && std::isnan(b.Value)));
}

std::string GridLength::ToString() const {
  return Druckform("GridLength").Feld("Value", Value).Feld("GridUnitType", GridUnitType).Fertig();
}

}  // namespace ostrel::ui
