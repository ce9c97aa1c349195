// WrapPanel: lines closed where the next item would pass the limit.

#include "ui/layout/wrap_panel.h"

#include <algorithm>

#include "ui/layout/layout_regeln.h"

namespace ostrel::ui {

namespace {

// (length along the line, thickness across it) of a desired size.
struct Mass {
  double Laenge;
  double Dicke;
};
Mass MassVon(const Spiegeleintrag& e, bool waagrecht) noexcept {
  const graphics::Size& g = e.Wunsch;
  return waagrecht ? Mass{g.Width, g.Height} : Mass{g.Height, g.Width};
}

}  // namespace

OstrelProperty<Orientation>* const WrapPanel::OrientationProperty = OstrelProperty<>::Register<WrapPanel, Orientation>(
    u"Orientation",
    {.Standardwert = Orientation::Horizontal,
     .Geaendert = [](OstrelObject& o, const Orientation&, const Orientation&) { static_cast<UIElement&>(o).InvalidateMeasure(); },
     .Pruefe = [](const Orientation& o) { return static_cast<std::uint8_t>(o) < 2; }});

graphics::Size WrapPanel::MeasureOverride(double width, double height) {
  const bool waagrecht = GetValue(OrientationProperty) == Orientation::Horizontal;
  const double grenze = waagrecht ? width : height;
  double laengste = 0, gesamt = 0, l = 0, t = 0;
  Kinderlauf lauf(*this);
  for (std::int32_t i = 0; i < lauf.get_Count(); ++i) {
    const Spiegeleintrag* s = lauf.Miss(i, width, height);
    if (!s || s->Eingeklappt) continue;
    const Mass m = MassVon(*s, waagrecht);
    if (l > 0 && grenze < SaettigeSumme(l, m.Laenge)) {
      laengste = std::max(laengste, l);
      gesamt = SaettigeSumme(gesamt, t);
      l = t = 0;
    }
    l = SaettigeSumme(l, m.Laenge);
    t = std::max(t, m.Dicke);
  }
  laengste = std::max(laengste, l);
  gesamt = SaettigeSumme(gesamt, t);
  return waagrecht ? graphics::Size{laengste, gesamt} : graphics::Size{gesamt, laengste};
}

graphics::Size WrapPanel::ArrangeOverride(double width, double height) {
  const bool waagrecht = GetValue(OrientationProperty) == Orientation::Horizontal;
  const double grenze = waagrecht ? width : height;
  double quer = 0, l = 0, t = 0;
  std::int32_t anfang = 0;
  Kinderlauf lauf(*this);
  for (std::int32_t i = 0; i < lauf.get_Count(); ++i) {
    const Spiegeleintrag* s = lauf.Stand(i);
    if (!s) continue;
    if (s->Eingeklappt) {
      OrdneWeg(*lauf.Element(i));
      continue;
    }
    const Mass m = MassVon(*s, waagrecht);
    if (l > 0 && grenze < SaettigeSumme(l, m.Laenge)) {
      OrdneZeile(lauf, anfang, i, quer, t, waagrecht);
      quer = SaettigeSumme(quer, t);
      anfang = i;
      l = t = 0;
    }
    l = SaettigeSumme(l, m.Laenge);
    t = std::max(t, m.Dicke);
  }
  OrdneZeile(lauf, anfang, lauf.get_Count(), quer, t, waagrecht);
  return {width, height};
}

void WrapPanel::OrdneZeile(Kinderlauf& lauf, std::int32_t von, std::int32_t bis, double quer, double dicke,
                           bool waagrecht) {
  double a = 0;
  for (std::int32_t i = von; i < bis; ++i) {
    const Spiegeleintrag* s = lauf.Stand(i);
    if (!s || s->Eingeklappt) continue;
    UIElement* kind = lauf.Element(i);
    const double laenge = MassVon(*s, waagrecht).Laenge;
    if (waagrecht)
      kind->Arrange(a, quer, laenge, dicke);
    else
      kind->Arrange(quer, a, dicke, laenge);
    a = SaettigeSumme(a, laenge);
  }
}

}  // namespace ostrel::ui
