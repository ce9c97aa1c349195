#pragma once
// What the dialog cards' builders share (message card, task card): the floating flag,
// the corner and padding reads, grid rows and columns from a list of lengths, and the
// footer's bindings.

#include <initializer_list>
#include <memory>

#include <algorithm>

#include "ui/controls/border.h"
#include "ui/controls/dialogkarte.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/grid.h"
#include "ui/themes/fluent_listen_intern.h"

namespace ostrel::ui::fluent {

inline bool Schwebend(const Control& c) { return c.GetValue(Dialogkarte::SchwebendProperty); }
inline double Ecke(const Control& c) { return Groesse(c, M().DialogEckenRadius, 8); }
inline Thickness DialogAbstand(const Control& c) {
  Thickness t;
  return Suche(c, M().DialogAbstand, t) ? t : Thickness(24);
}

inline void Spalten(Grid& g, std::initializer_list<GridLength> laengen) {
  for (const GridLength& l : laengen) {
    auto s = std::make_shared<ColumnDefinition>();
    s->set_Length(l);
    g.get_ColumnDefinitions().Add(s);
  }
}
inline void Reihen(Grid& g, std::initializer_list<GridLength> laengen) {
  for (const GridLength& l : laengen) {
    auto r = std::make_shared<RowDefinition>();
    r->set_Length(l);
    g.get_RowDefinitions().Add(r);
  }
}

// The card's frame "PART_Karte": its surface; a border and rounded corners while it floats.
inline std::shared_ptr<Border> NeueKarte(VorlagenKontext& k) {
  const auto* schwebend = Dialogkarte::SchwebendProperty;
  auto rahmen = k.Teil(u"PART_Karte", std::make_shared<Border>());
  rahmen->SetValue(Border::BorderThicknessProperty, Thickness(1));
  k.Binde<Pinselwert>(rahmen.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().DialogFlaeche); });
  k.Binde<Pinselwert>(
      rahmen.get(), Border::BorderBrushProperty,
      [](Control& c) { return Schwebend(c) ? Pinsel(c, T().DialogRand) : nullptr; }, nullptr, {schwebend});
  k.Binde<CornerRadius>(
      rahmen.get(), Border::CornerRadiusProperty, [](Control& c) { return CornerRadius(Schwebend(c) ? Ecke(c) : 0); },
      nullptr, {schwebend});
  return rahmen;
}

// The footer: its surface, half the dialog padding above and below (at least 8), and
// the card's bottom corners while it floats.
inline void BindeFuss(VorlagenKontext& k, Border& fuss) {
  k.Binde<Pinselwert>(&fuss, Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().DialogFussFlaeche); });
  k.Binde<Thickness>(&fuss, Border::PaddingProperty, [](Control& c) {
    const Thickness p = DialogAbstand(c);
    return Thickness(p.Left, std::max(p.Top / 2, 8.0), p.Right, std::max(p.Bottom / 2, 8.0));
  });
  k.Binde<CornerRadius>(
      &fuss, Border::CornerRadiusProperty,
      [](Control& c) {
        const double r = Schwebend(c) ? Ecke(c) : 0;
        return CornerRadius(0, 0, r, r);
      },
      nullptr, {Dialogkarte::SchwebendProperty});
}

}  // namespace ostrel::ui::fluent
