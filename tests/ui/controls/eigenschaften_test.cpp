// Properties over random inputs: a border's child slot and desired size, its hit test
// against a plain model of the rounded rectangle and the ring, and random content
// sequences over two content controls (texts, numbers, elements moved between them,
// absent): each presenter shows at most one child, the one it names, and HasContent
// follows the content.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/ui/core/hilfen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/content_control.h"

namespace ostrel::ui {
namespace {

using namespace test;

rc::Gen<double> Mass(int bis) {
  // Whole units: layout rounds positions to device pixels.
  return rc::gen::map(rc::gen::inRange(0, bis + 1), [](int v) { return static_cast<double>(v); });
}

Thickness ZufallsRand(int bis) { return Thickness(*Mass(bis), *Mass(bis), *Mass(bis), *Mass(bis)); }

RC_GTEST_PROP(BorderEigenschaft, PlatzUndWunschgroesse, ()) {
  const Thickness dicke = ZufallsRand(12), innen = ZufallsRand(12);
  const double kw = *Mass(60), kh = *Mass(60), aw = *Mass(120), ah = *Mass(120);
  auto b = std::make_shared<Border>();
  b->SetValue(Border::BorderThicknessProperty, dicke);
  b->SetValue(Border::PaddingProperty, innen);
  auto kind = NeuesFeld("k", kw, kh);
  b->set_Child(kind);
  b->Measure(aw, ah);
  const double rw = dicke.Left + dicke.Right + innen.Left + innen.Right;
  const double rh = dicke.Top + dicke.Bottom + innen.Top + innen.Bottom;
  RC_ASSERT(b->get_BegrenzteWunschgroesse().Width == rw + kind->get_Wunschgroesse().Width);
  RC_ASSERT(b->get_BegrenzteWunschgroesse().Height == rh + kind->get_Wunschgroesse().Height);
  RC_ASSERT(kind->get_Wunschgroesse().Width == std::min(kw, std::max(aw - rw, 0.0)));

  // The slot: a child that asks for nothing fills it exactly.
  auto leer = NeuesFeld("l");
  b->set_Child(leer);
  const double fw = *Mass(120), fh = *Mass(120);
  b->Measure(fw, fh);
  b->Arrange(0, 0, fw, fh);
  const Rect r = leer->get_Lage();
  RC_ASSERT(r.X == dicke.Left + innen.Left);
  RC_ASSERT(r.Y == dicke.Top + innen.Top);
  RC_ASSERT(r.Width == std::max(fw - rw, 0.0));
  RC_ASSERT(r.Height == std::max(fh - rh, 0.0));
}

RC_GTEST_PROP(BorderEigenschaft, TrefferWieDasModell, ()) {
  const double w = 20 + *Mass(200), h = 20 + *Mass(200);
  const CornerRadius radien(*Mass(40), *Mass(40), *Mass(40), *Mass(40));
  const Thickness dicke = ZufallsRand(10);
  const bool hinter = *rc::gen::arbitrary<bool>(), rand = *rc::gen::arbitrary<bool>();
  const auto pinsel = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{0, 255, 255, 255});
  auto b = std::make_shared<Border>();
  if (hinter) b->SetValue(Border::BackgroundProperty, graphics::BrushPtr(pinsel));
  if (rand) b->SetValue(Border::BorderBrushProperty, graphics::BrushPtr(pinsel));
  b->SetValue(Border::CornerRadiusProperty, radien);
  b->SetValue(Border::BorderThicknessProperty, dicke);
  b->Measure(w, h);
  b->Arrange(0, 0, w, h);

  const double e = 1e-9;
  const double gross = std::max({radien.TopLeft, radien.TopRight, radien.BottomRight, radien.BottomLeft});
  const bool ringDa = dicke.Left + dicke.Top + dicke.Right + dicke.Bottom > 0;
  // Points beside each straight edge, away from every corner: (x, y, in the fill, in the ring).
  struct Probe {
    double x, y;
    bool flaeche, ring;
  };
  std::vector<Probe> proben;
  const double ux = dicke.Left + gross + 1, ox = w - dicke.Right - gross - 1;
  const double uy = dicke.Top + gross + 1, oy = h - dicke.Bottom - gross - 1;
  if (ux < ox) {
    const double x = ux + (ox - ux) * (*rc::gen::inRange(0, 101)) / 100.0;
    proben.push_back({x, e, true, dicke.Top > e});
    proben.push_back({x, -e, false, false});
    proben.push_back({x, h - e, true, dicke.Bottom > e});
    proben.push_back({x, h + e, false, false});
    if (dicke.Top > 2 * e) proben.push_back({x, dicke.Top - e, true, true});
    if (dicke.Bottom > 2 * e) proben.push_back({x, h - dicke.Bottom + e, true, true});
    if (h - dicke.Top - dicke.Bottom > 4 * e) {
      proben.push_back({x, dicke.Top + e, true, false});
      proben.push_back({x, h - dicke.Bottom - e, true, false});
    }
  }
  if (uy < oy) {
    const double y = uy + (oy - uy) * (*rc::gen::inRange(0, 101)) / 100.0;
    proben.push_back({e, y, true, dicke.Left > e});
    proben.push_back({-e, y, false, false});
    proben.push_back({w - e, y, true, dicke.Right > e});
    proben.push_back({w + e, y, false, false});
    if (dicke.Left > 2 * e) proben.push_back({dicke.Left - e, y, true, true});
    if (w - dicke.Left - dicke.Right > 4 * e) proben.push_back({dicke.Left + e, y, true, false});
  }
  // The tip of a clearly rounded corner lies outside both.
  const double f = std::min({1.0, w / std::max(radien.TopLeft + radien.TopRight, 1e-300),
                             h / std::max(radien.TopLeft + radien.BottomLeft, 1e-300)});
  if (radien.TopLeft * f > 1) proben.push_back({1e-3, 1e-3, false, false});

  for (const auto& p : proben) {
    const bool erwartet = (hinter && p.flaeche) || (rand && ringDa && p.ring);
    RC_ASSERT(b->HitTestCore(p.x, p.y) == erwartet);
  }
}

RC_GTEST_PROP(InhaltEigenschaft, FolgenZeigenEinElement, ()) {
  Meldungen m;
  m.markiere = true;  // an element shown elsewhere is reported and not shown
  std::shared_ptr<ContentControl> c[2] = {std::make_shared<ContentControl>(), std::make_shared<ContentControl>()};
  std::vector<std::shared_ptr<Feld>> elemente = {NeuesFeld("a", 3, 3), NeuesFeld("b", 4, 4)};
  const int schritte = *rc::gen::inRange(1, 30);
  for (int i = 0; i < schritte; ++i) {
    auto& ziel = *c[*rc::gen::inRange(0, 2)];
    switch (*rc::gen::inRange(0, 6)) {
      case 0: ziel.set_Content(Utf8ZuUtf16(*rc::gen::container<std::string>(rc::gen::inRange('a', 'z')))); break;
      case 1: ziel.set_Content(static_cast<double>(*rc::gen::inRange(-1000, 1000)) / 8); break;
      case 2:
      case 3: ziel.set_Content(elemente[static_cast<std::size_t>(*rc::gen::inRange(0, 2))]); break;
      case 4: ziel.set_Content(Wert()); break;
      default: ziel.SetValue(Control::TemplateProperty, ControlTemplate::Fuer<ContentControl>(
                                 [](ContentControl&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
                                   return ContentControl::Darsteller(&k);
                                 }));
    }
    for (auto& s : c) {
      s->Measure(100, 100);
      auto p = s->GetTemplateChild<ContentPresenter>(u"PART_Inhalt", true);
      RC_ASSERT(p->get_Kinderzahl() <= 1);
      if (p->get_Kinderzahl() == 1) RC_ASSERT(p->GetVisualChild(0) == p->get_Gezeigt().get());
      RC_ASSERT((p->get_Kinderzahl() == 0) == (p->get_Gezeigt() == nullptr));
      RC_ASSERT(s->get_HasContent() == s->get_Content().get_IstDa());
      // A text or number shows the text block; an element itself or nothing.
      const Wert inhalt = s->get_Content();
      if (inhalt && !inhalt.Als<Feld>()) RC_ASSERT(p->get_Gezeigt() == p->get_TextBlock());
      if (!inhalt) RC_ASSERT(p->get_Gezeigt() == nullptr);
    }
  }
  // No element sits in two places.
  for (const auto& e : elemente)
    if (e->get_VisualParent()) RC_ASSERT(e->get_VisualParent()->get_Kinderzahl() == 1);
}

}  // namespace
}  // namespace ostrel::ui
