#pragma once
// A scroll bar that draws its track and thumb, so pictures of scrolled windows show the
// bars above the content until the controls' own bar exists. Test support only:
// `Registriere()` once before the first scroll viewer makes a bar.

#include <algorithm>
#include <memory>

#include "graphics/pinsel.h"
#include "ui/core/abmeldung.h"
#include "ui/layout/bildlaufleiste.h"

namespace ostrel::ui::test {

class Zeichenleiste : public Ersatzleiste {
  OSTREL_KLASSE(Zeichenleiste, Ersatzleiste)

 public:
  void OnRender(DrawingContext& k) override {
    static const auto spur = std::make_shared<graphics::SolidColorBrush>(graphics::Color{200, 230, 230, 235});
    static const auto daumen = std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 90, 95, 110});
    const auto& l = get_Lage();
    k.DrawRectangle(spur, nullptr, {0, 0, l.Width, l.Height});
    const bool senkrecht = GetValue(OrientationProperty) == ui::Orientation::Vertical;
    const double laenge = senkrecht ? l.Height : l.Width;
    const double sicht = GetValue(ViewportSizeProperty), hoechst = GetValue(MaximumProperty);
    const double gesamt = sicht + hoechst;
    if (!(gesamt > 0) || !(laenge > 0)) return;
    const double teil = std::max(laenge * sicht / gesamt, 8.0);
    const double anfang = (laenge - teil) * (hoechst > 0 ? GetValue(ValueProperty) / hoechst : 0);
    const graphics::Rect d = senkrecht ? graphics::Rect{2, anfang + 1, l.Width - 4, teil - 2}
                                       : graphics::Rect{anfang + 1, 2, teil - 2, l.Height - 4};
    k.DrawRoundedRectangle(daumen, nullptr, d, 3, 3);
  }

  static std::shared_ptr<Zeichenleiste> Neu() {
    auto l = std::make_shared<Zeichenleiste>();
    Zeichenleiste* roh = l.get();
    int i = 0;
    for (auto* p : {ValueProperty, MaximumProperty, ViewportSizeProperty})
      l->abos_[i++] = l->Abonniere(p, [roh] { roh->InvalidateVisual(); });
    return l;
  }

  static void Registriere() {
    Leistenart art = Ersatzleiste::Art();
    art.Neu = [] { return std::shared_ptr<FrameworkElement>(Neu()); };
    Bildlaufleisten::Registriere(std::move(art));
  }

 private:
  Abmeldung abos_[3];
};

}  // namespace ostrel::ui::test
