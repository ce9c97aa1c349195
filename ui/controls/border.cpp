/*
 * Lays out one child inside a frame of border widths plus padding, paints a fill and a ring around
 * it, and tests pointer hits against the same outlines. The change callbacks copy values into
 * fields that rendering and hit testing read, while measuring and arranging read the property
 * store. Flaeche and Ring build their geometries on demand and keep them until size, radii or
 * widths differ, so OnRender and HitTestCore share one cached shape.
 */
#include "ui/controls/border.h"

#include <cmath>
#include <typeinfo>

#include "base/fehler.h"

namespace ostrel::ui {

// The change callbacks keep the drawn values in fields (they run for every change of
// the effective value, styled and animated ones included), so a redraw reads no store.
OstrelProperty<graphics::BrushPtr>* const Border::BackgroundProperty =
    OstrelProperty<>::Register<Border, graphics::BrushPtr>(
        u"Background", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr& neu) {
          auto& b = static_cast<Border&>(o);
          b.hinter_ = neu;
          b.InvalidateVisual();
        }});
OstrelProperty<graphics::BrushPtr>* const Border::BorderBrushProperty =
    OstrelProperty<>::Register<Border, graphics::BrushPtr>(
        u"BorderBrush", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr& neu) {
          auto& b = static_cast<Border&>(o);
          b.rand_ = neu;
          b.InvalidateVisual();
        }});
OstrelProperty<Thickness>* const Border::BorderThicknessProperty = OstrelProperty<>::Register<Border, Thickness>(
    u"BorderThickness", {.Geaendert = [](OstrelObject& o, const Thickness&, const Thickness& neu) {
                           auto& b = static_cast<Border&>(o);
                           b.dicke_ = neu;
                           // New widths change both the child's space and the ring, so layout and
                           // drawing are invalidated; a new radius or brush leaves the layout
                           // alone because MeasureOverride does not use it.
                           b.InvalidateMeasure();
                           b.InvalidateVisual();
                         },
                         .Pruefe = [](const Thickness& t) { return Border::IstRand(t); }});
OstrelProperty<CornerRadius>* const Border::CornerRadiusProperty = OstrelProperty<>::Register<Border, CornerRadius>(
    u"CornerRadius",
    {.Geaendert = [](OstrelObject& o, const CornerRadius&, const CornerRadius& neu) {
       auto& b = static_cast<Border&>(o);
       b.radien_ = neu;
       b.InvalidateVisual();
     },
     .Pruefe = [](const CornerRadius& r) { return r.get_IstGueltig(); }});
OstrelProperty<Thickness>* const Border::PaddingProperty = OstrelProperty<>::Register<Border, Thickness>(
    u"Padding",
    {.Geaendert = [](OstrelObject& o, const Thickness&, const Thickness&) { static_cast<UIElement&>(o).InvalidateMeasure(); },
     .Pruefe = [](const Thickness& t) { return Border::IstRand(t); }});

Border::~Border() = default;

bool Border::IstRand(const Thickness& d) noexcept {
  return d.get_IstEndlich() && d.Left >= 0 && d.Top >= 0 && d.Right >= 0 && d.Bottom >= 0;
}

Thickness Border::Summe(const Thickness& a, const Thickness& b) noexcept {
  return {a.Left + b.Left, a.Top + b.Top, a.Right + b.Right, a.Bottom + b.Bottom};
}

// Null counts as not transparent, so callers test for null themselves. Only an exact
// SolidColorBrush with alpha 0 gives true; another brush type, a derived one included, is drawn.
bool Border::IstDurchsichtig(const graphics::BrushPtr& pinsel) noexcept {
  // typeid, not dynamic_cast: this runs twice per border and frame.
  if (!pinsel) return false;
  const graphics::Brush& p = *pinsel;
  if (typeid(p) != typeid(graphics::SolidColorBrush)) return false;
  return static_cast<const graphics::SolidColorBrush&>(p).get_Color().A == 0;
}

const graphics::BrushPtr& Border::Trefferpinsel() {
  static const graphics::BrushPtr pinsel =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{0, 255, 255, 255});
  return pinsel;
}

void Border::set_Child(std::shared_ptr<UIElement> child) {
  PruefeZugriff();
  if (child == child_) return;
  if (child) AddVisualChild(child.get());  // a child with a parent is refused here; the old one stays
  // alt keeps the old child alive until it has been detached; without it the assignment below
  // could destroy it while it is still a visual child.
  auto alt = std::move(child_);
  child_ = std::move(child);
  try {
    if (alt && alt->get_VisualParent() == this) RemoveVisualChild(alt.get());
  } catch (...) {
    // child_ already names the new child at this point, so the layout must be redone even though
    // removing the old one failed.
    InvalidateMeasure();
    throw;
  }
  InvalidateMeasure();
}

// With 1 of border and 4 of padding on each side, rw is 10: a width of 100 offers the child 90,
// and a child wanting 30 makes the border ask for 40. A frame wider than the offer gives the child
// 0, not a negative size.
graphics::Size Border::MeasureOverride(double width, double height) {
  const Thickness rahmen = Summe(GetValue(BorderThicknessProperty), GetValue(PaddingProperty));
  const double rw = rahmen.get_Waagrecht(), rh = rahmen.get_Senkrecht();
  if (!child_) return {rw, rh};
  child_->Measure(std::max(width - rw, 0.0), std::max(height - rh, 0.0));
  const graphics::Size kind = child_->get_Wunschgroesse();
  return {rw + kind.Width, rh + kind.Height};
}

graphics::Size Border::ArrangeOverride(double width, double height) {
  if (child_) {
    const Thickness rahmen = Summe(GetValue(BorderThicknessProperty), GetValue(PaddingProperty));
    const Rect r = CornerRadius::Eingerueckt({0, 0, width, height}, rahmen);
    child_->Arrange(r.X, r.Y, r.Width, r.Height);
  }
  return {width, height};
}

Border::Geometriecache& Border::Geometrien() {
  if (!geometrien_) geometrien_ = std::make_unique<Geometriecache>();
  return *geometrien_;
}

const graphics::EigeneGeometriePtr& Border::Flaeche() {
  const double w = get_Lage().Width, h = get_Lage().Height;
  const CornerRadius& radien = radien_;
  Cache& f = Geometrien().flaeche;
  // A fresh entry holds size 0 by 0 and default radii, which a border of size zero could match;
  // gueltig keeps it from returning the still empty pointer.
  if (f.gueltig && Gleich(f.w, w) && Gleich(f.h, h) && f.radien == radien)
    return f.geometrie;
  const bool rund = !radien.get_IstEckig();
  if (!f.geometrie || f.rund != rund) {
    f.geometrie = graphics::PathGeometry::EigenerPuffer(rund, 1, graphics::FillRule::EvenOdd);
    f.lesbar = f.geometrie;
    f.rund = rund;
  }
  const CornerRadius a = radien.Aussen(w, h);
  CornerRadius::Setze(*f.geometrie, 0,
                      CornerRadius::Berechne(CornerRadius::ZuEllipsen(a.TopLeft, a.TopRight, a.BottomRight, a.BottomLeft),
                                             {0, 0, w, h}),
                      rund);
  f.geometrie->Fertig();
  f.w = w;
  f.h = h;
  f.radien = radien;
  f.gueltig = true;
  return f.geometrie;
}

const graphics::EigeneGeometriePtr& Border::Ring() {
  static const graphics::EigeneGeometriePtr keiner;
  const Thickness& dicke = dicke_;
  // Written as a negated comparison so that a NaN sum also means no ring. This returns before
  // Geometrien(), so a border without widths allocates no cache here.
  if (!(Saeubere(dicke.Left) + Saeubere(dicke.Top) + Saeubere(dicke.Right) + Saeubere(dicke.Bottom) > 0)) return keiner;
  const double w = get_Lage().Width, h = get_Lage().Height;
  const CornerRadius& radien = radien_;
  Cache& r = Geometrien().ring;
  if (r.gueltig && Gleich(r.w, w) && Gleich(r.h, h) && r.radien == radien && r.dicke == dicke)
    return r.geometrie;
  const bool rund = !radien.get_IstEckig();
  if (!r.geometrie || r.rund != rund) {
    // Two figures under the even-odd rule: a point inside both the outer and the inner outline
    // counts as outside, which leaves the middle open.
    r.geometrie = graphics::PathGeometry::EigenerPuffer(rund, 2, graphics::FillRule::EvenOdd);
    r.lesbar = r.geometrie;
    r.rund = rund;
  }
  radien.FuelleRing(*r.geometrie, rund, 0, 0, w, h, dicke.Left, dicke.Top, dicke.Right, dicke.Bottom);
  r.w = w;
  r.h = h;
  r.radien = radien;
  r.dicke = dicke;
  r.gueltig = true;
  return r.geometrie;
}

void Border::OnRender(DrawingContext& kontext) {
  if (hinter_ && !IstDurchsichtig(hinter_)) {
    if (radien_.get_IstEckig()) {
      kontext.DrawRectangle(hinter_, nullptr, {0, 0, get_Lage().Width, get_Lage().Height});
    } else {
      // Called for its effect: it creates geometrien_ and refreshes the entry, which the next line
      // dereferences unchecked.
      Flaeche();
      kontext.DrawGeometry(hinter_, nullptr, geometrien_->flaeche.lesbar);
    }
  }
  // Drawn after the fill, so the ring lies on top. Ring() must come back non-null first, because
  // without widths geometrien_ may not exist.
  if (rand_ && !IstDurchsichtig(rand_))
    if (Ring()) kontext.DrawGeometry(rand_, nullptr, geometrien_->ring.lesbar);
}

std::span<const OstrelProperty<>* const> Border::get_Speichervorrat() const noexcept {
  static const Speichervorrat vorrat{BackgroundProperty, BorderBrushProperty, BorderThicknessProperty,
                                     CornerRadiusProperty, PaddingProperty};
  return vorrat.get_Liste();
}

bool Border::HitTestCore(double x, double y) {
  // Having a brush is what counts, not its alpha: a Trefferpinsel background takes hits although
  // OnRender skips it.
  const bool hatFuellung = hinter_ != nullptr;
  const bool hatRand = rand_ != nullptr;
  if (!hatFuellung && !hatRand) return false;
  const double w = get_Lage().Width, h = get_Lage().Height;
  if (!(x >= 0 && y >= 0 && x <= w && y <= h)) return false;
  if (hatFuellung) {
    if (radien_.get_IstEckig()) return true;
    if (Flaeche()->Contains(x, y)) return true;
  }
  // With only a border brush the middle is open: for a 100 by 100 border with widths of 1, the
  // point (50, 50) is no hit.
  if (hatRand)
    if (auto ring = Ring(); ring && ring->Contains(x, y)) return true;
  return false;
}

}  // namespace ostrel::ui
