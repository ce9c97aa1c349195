#pragma once
// Checks of the panels' mirror of their children: each entry against its child, and
// a panel's layout against a fresh tree of the same children.

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/layout/kasten.h"
#include "ui/layout/grid.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/wrap_panel.h"

namespace ostrel::ui::test {

using graphics::Size;

// The first entry of p's mirror that differs from its child, as text; empty when all
// agree. Only meaningful while the mirror matches the children (no rebuild hides a
// stale entry: NimmKinderspiegel rebuilds only after the children changed).
inline std::string Abweichung(Panel& p) {
  const Spiegeleintrag* s = p.NimmKinderspiegel();
  for (std::int32_t i = 0; i < p.get_Children().get_Count(); ++i) {
    const Visual* v = p.GetVisualChild(i);
    std::ostringstream o;
    o << "Kind " << i << ": ";
    if (!v->get_IstElement()) {
      if (s[i].IstElement || !std::isnan(s[i].Vorgabe.Width)) return o.str() + "reines Visual mit Eintrag";
      continue;
    }
    const auto* e = static_cast<const UIElement*>(v);
    const bool gueltig = e->get_Gemessen() && !e->get_MessenNoetig();
    if (!s[i].IstElement) return o.str() + "kein Element im Eintrag";
    if (gueltig ? !(s[i].Vorgabe == e->get_Messvorgabe()) : !std::isnan(s[i].Vorgabe.Width))
      return o.str() + "Vorgabe " + s[i].Vorgabe.ToString() + " statt " +
             (gueltig ? e->get_Messvorgabe().ToString() : "keiner");
    if (!(s[i].Wunsch == e->get_Wunschgroesse()))
      return o.str() + "Wunsch " + s[i].Wunsch.ToString() + " statt " + e->get_Wunschgroesse().ToString();
    if (s[i].Eingeklappt != e->get_Eingeklappt()) return o.str() + "Eingeklappt falsch";
  }
  return {};
}

enum class Art { Stapel, Umbruch, Gitter };

inline std::shared_ptr<Panel> NeuesPanel(Art art) {
  if (art == Art::Stapel) return std::make_shared<StackPanel>();
  if (art == Art::Umbruch) return std::make_shared<WrapPanel>();
  auto g = std::make_shared<Grid>();
  for (int i = 0; i < 3; ++i) {
    auto c = std::make_shared<ColumnDefinition>();
    c->set_Length(GridLength::Auto);
    g->get_ColumnDefinitions().Add(c);
  }
  // An auto row too: a star row measures its children twice a pass, with two constraints.
  auto r = std::make_shared<RowDefinition>();
  r->set_Length(GridLength::Auto);
  g->get_RowDefinitions().Add(r);
  return g;
}

struct Ergebnis {
  Size wunsch;
  std::vector<Rect> plaetze;
  bool operator==(const Ergebnis&) const = default;
};
inline Ergebnis Lies(const Panel& p) {
  Ergebnis e{p.get_Wunschgroesse(), {}};
  for (std::int32_t i = 0; i < p.get_Children().get_Count(); ++i)
    e.plaetze.push_back(static_cast<const UIElement*>(p.GetVisualChild(i))->get_Anordnung());
  return e;
}
// The same children, with the same sizes and properties, in a panel that never laid out.
inline Ergebnis Frisch(const Panel& alt, Art art) {
  auto p = NeuesPanel(art);
  std::vector<std::shared_ptr<Kasten>> kopien;
  for (std::int32_t i = 0; i < alt.get_Children().get_Count(); ++i) {
    const auto* k = static_cast<const Kasten*>(alt.GetVisualChild(i));
    kopien.push_back(std::make_shared<Kasten>(k->groesse.Width, k->groesse.Height));
    for (const auto* e : {FrameworkElement::WidthProperty, FrameworkElement::HeightProperty})
      kopien.back()->SetValue(e, k->GetValue(e));
    kopien.back()->SetValue(Visual::VisibilityProperty, k->GetValue(Visual::VisibilityProperty));
    kopien.back()->SetValue(Grid::ColumnProperty, k->GetValue(Grid::ColumnProperty));
    p->get_Children().Add(kopien.back().get());
  }
  p->Measure(45, 100);
  p->Arrange(0, 0, 45, 100);
  return Lies(*p);
}


}  // namespace ostrel::ui::test
