// DockPanel: edges consumed in order, the fill child takes the rest.

#include "ui/layout/dock_panel.h"

#include <algorithm>

#include "base/fehler.h"
#include "ui/layout/layout_regeln.h"

namespace ostrel::ui {

namespace {

// a − b where b is below a, else 0: what is left of a length.
double Rest(double a, double b) noexcept { return b < a ? a - b : 0; }

}  // namespace

OstrelProperty<Dock>* const DockPanel::DockProperty = OstrelProperty<>::RegisterAttached<DockPanel, Dock>(
    u"Dock", {.Standardwert = Dock::Left,
              .Geaendert = [](OstrelObject& o, const Dock&, const Dock&) { Panel::ElternNeuMessen<DockPanel>(o); },
              .Pruefe = [](const Dock& d) { return static_cast<std::uint8_t>(d) < 4; }});
OstrelProperty<bool>* const DockPanel::LastChildFillProperty = OstrelProperty<>::Register<DockPanel, bool>(
    u"LastChildFill",
    {.Standardwert = true,
     .Geaendert = [](OstrelObject& o, const bool&, const bool&) { static_cast<UIElement&>(o).Markiere(false); }});

Dock DockPanel::GetDock(const OstrelObject* element) {
  if (!element) throw NullArgumentFehler("element");
  return element->GetValue(DockProperty);
}

void DockPanel::SetDock(OstrelObject* element, Dock dock) {
  if (!element) throw NullArgumentFehler("element");
  element->SetValue(DockProperty, dock);
}

graphics::Size DockPanel::MeasureOverride(double width, double height) {
  double u = 0, v = 0, w = 0, h = 0;
  Kinderlauf lauf(*this);
  lauf.FuerJedes([&](UIElement& kind) {
    kind.Measure(Rest(width, u), Rest(height, v));
    if (IstEingeklappt(kind)) return;
    const graphics::Size& g = kind.get_Wunschgroesse();
    switch (kind.GetValue(DockProperty)) {
      case Dock::Left:
      case Dock::Right:
        h = std::max(h, SaettigeSumme(v, g.Height));
        u = SaettigeSumme(u, g.Width);
        break;
      case Dock::Top:
      case Dock::Bottom:
        w = std::max(w, SaettigeSumme(u, g.Width));
        v = SaettigeSumme(v, g.Height);
        break;
    }
  });
  return {std::max(w, u), std::max(h, v)};
}

graphics::Size DockPanel::ArrangeOverride(double width, double height) {
  Kinderlauf lauf(*this);
  // A collapsed last child still is the fill child, so no other child fills.
  const UIElement* fuellt = nullptr;
  if (GetValue(LastChildFillProperty))
    for (std::int32_t i = lauf.get_Count() - 1; i >= 0 && !fuellt; --i) fuellt = lauf.Element(i);
  double links = 0, oben = 0, rechts = 0, unten = 0;
  lauf.FuerJedes([&](UIElement& kind) {
    if (IstEingeklappt(kind)) return OrdneWeg(kind);
    const graphics::Size& g = kind.get_Wunschgroesse();
    const double rw = Rest(Rest(width, links), rechts);
    const double rh = Rest(Rest(height, oben), unten);
    if (&kind == fuellt) return kind.Arrange(links, oben, rw, rh);
    switch (kind.GetValue(DockProperty)) {
      case Dock::Left:
        kind.Arrange(links, oben, g.Width, rh);
        links = SaettigeSumme(links, g.Width);
        break;
      case Dock::Top:
        kind.Arrange(links, oben, rw, g.Height);
        oben = SaettigeSumme(oben, g.Height);
        break;
      case Dock::Right:
        kind.Arrange(Rest(Rest(width, rechts), g.Width), oben, g.Width, rh);
        rechts = SaettigeSumme(rechts, g.Width);
        break;
      case Dock::Bottom:
        kind.Arrange(links, Rest(Rest(height, unten), g.Height), rw, g.Height);
        unten = SaettigeSumme(unten, g.Height);
        break;
    }
  });
  return {width, height};
}

}  // namespace ostrel::ui
