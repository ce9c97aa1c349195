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

// The line being filled: its length so far and its thickness.
struct Zeile {
  Laufsumme l;
  double t = 0;
  // Whether item m no longer fits on the line (a line always takes its first item).
  bool VollFuer(const Mass& m, double grenze) const noexcept { return l.get_Wert() > 0 && grenze < l.Mit(m.Laenge); }
  void Nimm(const Mass& m) noexcept {
    l.Dazu(m.Laenge);
    t = std::max(t, m.Dicke);
  }
};

// Walks the mirror from von while its items fit on line z, and returns where it
// stopped: at bis, at the first item of the next line or at a collapsed child, which
// the caller arranges away before the walk goes on. It calls nothing, so the line's
// sums stay in registers.
template <bool Waagrecht>
[[gnu::noinline]] std::int32_t FuelleZeile(const Spiegeleintrag* s, std::int32_t von, std::int32_t bis,
                                           double grenze, Zeile& z) noexcept {
  Zeile lokal = z;
  for (; von < bis; ++von) {
    const Spiegeleintrag& e = s[von];
    if (!e.IstElement) continue;
    if (e.Eingeklappt) break;
    const Mass m = MassVon<Waagrecht>(e.Wunsch);
    if (lokal.VollFuer(m, grenze)) break;
    lokal.Nimm(m);
  }
  z = lokal;
  return von;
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
  // The line being filled and the lines closed before it.
  struct Zeilen {
    double laengste = 0, gesamt = 0;
    Zeile offen;
    void Schliesse() noexcept {
      laengste = std::max(laengste, offen.l.get_Wert());
      gesamt = SaettigeSumme(gesamt, offen.t);
    }
  };
  Kinderlauf lauf(*this);
  Zeilen z = lauf.MissAlle(mw, mh, Zeilen{}, [grenze](Zeilen& z, const Spiegeleintrag& s) {
    if (s.Eingeklappt) return;
    const Mass m = MassVon<Waagrecht>(s.Wunsch);
    if (z.offen.VollFuer(m, grenze)) {
      z.Schliesse();
      z.offen = {};
    }
    z.offen.Nimm(m);
  });
  z.Schliesse();
  return Waagrecht ? graphics::Size{z.laengste, z.gesamt} : graphics::Size{z.gesamt, z.laengste};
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
  double quer = 0;
  Zeile z;
  std::int32_t anfang = 0;
  Kinderlauf lauf(*this);
  const std::int32_t n = lauf.get_Count();
  for (std::int32_t i = 0; i < n; ++i) {
    if (const Spiegeleintrag* spiegel = lauf.get_Spiegel()) [[likely]] {
      i = FuelleZeile<Waagrecht>(spiegel, i, n, grenze, z);
      if (i == n) break;
    }
    const Spiegeleintrag* s = lauf.Stand(i);
    if (!s) continue;
    if (s->Eingeklappt) {
      OrdneWeg(lauf.Kind(i));
      continue;
    }
    const Mass m = MassVon<Waagrecht>(s->Wunsch);
    if (z.VollFuer(m, grenze)) {
      OrdneZeile<Waagrecht>(lauf, anfang, i, quer, z.t);
      quer = SaettigeSumme(quer, z.t);
      anfang = i;
      z = {};
    }
    z.Nimm(m);
  }
  OrdneZeile<Waagrecht>(lauf, anfang, n, quer, z.t);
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
