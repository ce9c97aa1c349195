#pragma once
// The value rules of the family writers, shared by the writers' files.

#include <cstdint>

#include "ui/core/theme.h"
#include "ui/themes/gestalt.h"
#include "ui/themes/gestalt_tabellen_intern.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui::gestalt {

struct Schreiber {
  ResourceDictionary& d;
  std::int32_t spalte;
  bool dunkel;

  explicit Schreiber(const Theme& t)
      : d(t.get_Woerterbuch()), spalte(Gestalt::Spalte(t.get_Designart())), dunkel(t.get_IstDunkel()) {}
  Schreiber(ResourceDictionary& woerterbuch, std::int32_t s, bool dn) : d(woerterbuch), spalte(s), dunkel(dn) {}

  template <class T>
  void Mass(const Schluessel<T>& k, const Spalten<T>& werte) {
    d.Setze<T>(k, werte[static_cast<std::size_t>(spalte)]);
  }
  // The value stored under `quelle`, else the table's.
  Spalten<double> Gefunden(const Schluessel<double>& quelle, const Spalten<double>& sonst) const {
    double wert = 0;
    return d.TryGet(quelle, wert) ? Ueberall(wert) : sonst;
  }
  // A new brush of the design's light or dark constant.
  void Konstante(const PinselSchluessel& k, const Farbspalten& f) {
    const auto& spalten = dunkel ? f.Dunkel : f.Hell;
    d.Setze<const graphics::Brush>(k, Gestalt::Pinsel(spalten[static_cast<std::size_t>(spalte)]));
  }
  // The very brush stored under `quelle` (empty when it has none).
  void Wie(const PinselSchluessel& k, const PinselSchluessel& quelle) {
    graphics::BrushPtr pinsel;
    d.TryGet(quelle, pinsel);
    d.Setze<const graphics::Brush>(k, std::move(pinsel));
  }
  // The colour under `quelle` with another alpha, as a new brush.
  void Anteil(const PinselSchluessel& k, const PinselSchluessel& quelle, std::uint8_t alpha) {
    graphics::BrushPtr pinsel;
    d.TryGet(quelle, pinsel);
    d.Setze<const graphics::Brush>(k, Gestalt::Akzentanteil(pinsel, alpha));
  }
  void Leer(const PinselSchluessel& k) { d.Setze<const graphics::Brush>(k, graphics::BrushPtr{}); }
};

}  // namespace ostrel::ui::gestalt
