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
template <bool Waagrecht>
Mass MassVon(const graphics::Size& g) noexcept {
  return Waagrecht ? Mass{g.Width, g.Height} : Mass{g.Height, g.Width};
}

}  // namespace

OstrelProperty<Orientation>* const WrapPanel::OrientationProperty = OstrelProperty<>::Register<WrapPanel, Orientation>(
    u"Orientation",
    {.Standardwert = Orientation::Horizontal,
     .Geaendert = [](OstrelObject& o, const Orientation&, const Orientation&) { static_cast<UIElement&>(o).InvalidateMeasure(); },
     .Pruefe = [](const Orientation& o) { return static_cast<std::uint8_t>(o) < 2; }});

// The loops are written once for each orientation, so a child costs no test of it.
graphics::Size WrapPanel::MeasureOverride(double width, double height) {
  if (GetValue(OrientationProperty) == Orientation::Horizontal) return Messe<true>(width, height);
  return Messe<false>(width, height);
}

template <bool Waagrecht>
graphics::Size WrapPanel::Messe(double width, double height) {
  const double grenze = Waagrecht ? width : height;
  const double mw = Kinderlauf::Vorgabe(width);
  const double mh = Kinderlauf::Vorgabe(height);
  double laengste = 0, gesamt = 0, l = 0, t = 0;
  Kinderlauf lauf(*this);
  lauf.MissAlle(mw, mh, [&](const Spiegeleintrag& s) {
    if (s.Eingeklappt) return;
    const Mass m = MassVon<Waagrecht>(s.Wunsch);
    if (l > 0 && grenze < SaettigeSumme(l, m.Laenge)) {
      laengste = std::max(laengste, l);
      gesamt = SaettigeSumme(gesamt, t);
      l = t = 0;
    }
    l = SaettigeSumme(l, m.Laenge);
    t = std::max(t, m.Dicke);
  });
  laengste = std::max(laengste, l);
  gesamt = SaettigeSumme(gesamt, t);
  return Waagrecht ? graphics::Size{laengste, gesamt} : graphics::Size{gesamt, laengste};
}

graphics::Size WrapPanel::ArrangeOverride(double width, double height) {
  if (GetValue(OrientationProperty) == Orientation::Horizontal)
    Ordne<true>(width, height);
  else
    Ordne<false>(width, height);
  return {width, height};
}

template <bool Waagrecht>
void WrapPanel::Ordne(double width, double height) {
  const double grenze = Waagrecht ? width : height;
  double quer = 0, l = 0, t = 0;
  std::int32_t anfang = 0;
  Kinderlauf lauf(*this);
  const std::int32_t n = lauf.get_Count();
  for (std::int32_t i = 0; i < n; ++i) {
    const Spiegeleintrag* s = lauf.Stand(i);
    if (!s) continue;
    if (s->Eingeklappt) {
      OrdneWeg(lauf.Kind(i));
      continue;
    }
    const Mass m = MassVon<Waagrecht>(s->Wunsch);
    if (l > 0 && grenze < SaettigeSumme(l, m.Laenge)) {
      OrdneZeile<Waagrecht>(lauf, anfang, i, quer, t);
      quer = SaettigeSumme(quer, t);
      anfang = i;
      l = t = 0;
    }
    l = SaettigeSumme(l, m.Laenge);
    t = std::max(t, m.Dicke);
  }
  OrdneZeile<Waagrecht>(lauf, anfang, n, quer, t);
}

template <bool Waagrecht>
void WrapPanel::OrdneZeile(Kinderlauf& lauf, std::int32_t von, std::int32_t bis, double quer, double dicke) {
  double a = 0;
  for (std::int32_t i = von; i < bis; ++i) {
    const Spiegeleintrag* s = lauf.Stand(i);
    if (!s || s->Eingeklappt) continue;
    const double laenge = MassVon<Waagrecht>(s->Wunsch).Laenge;
    if (Waagrecht)
      lauf.Kind(i).Arrange(a, quer, laenge, dicke);
    else
      lauf.Kind(i).Arrange(quer, a, dicke, laenge);
    a = SaettigeSumme(a, laenge);
  }
}

}  // namespace ostrel::ui
