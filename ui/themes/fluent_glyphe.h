#pragma once
// The theme's vector glyph: a check mark, a dash or one of four arrow triangles, designed
// on a 20 by 20 grid, scaled to the smaller side of the element and centred. Menus, tree
// items and the expander make it through the controls' seam (ui/controls/fluent_naht.h);
// Fluent templates place it directly. Never hit by the pointer, so input reaches the
// control around it.
//
// Redrawing an unchanged glyph allocates nothing: the outline and pen of the last
// drawing are kept and handed out again while form, size and brush stay.

#include <cstdint>
#include <memory>

#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "graphics/stift.h"
#include "ui/controls/fluent_naht.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class FluentGlyphe : public FrameworkElement {
  OSTREL_KLASSE(FluentGlyphe, FrameworkElement)

 public:
  static OstrelProperty<GlyphenForm>* const FormProperty;  // 0 to 6 only
  static OstrelProperty<graphics::BrushPtr>* const FuellungProperty;
  static constexpr double Raster = 20;
  static constexpr double Strichstaerke = 1.5;  // times the scale

  FluentGlyphe() = default;
  void OnRender(DrawingContext& kontext) override;
  bool HitTestCore(double, double) override { return false; }

  // The outline of a form in a box: the grid points scaled by the smaller side / 20 and
  // centred; the check mark and the dash open, the arrows closed and even-odd. Null for
  // Keine or an empty box.
  static graphics::GeometryPtr Umriss(GlyphenForm form, double breite, double hoehe);
  // The check mark and the dash are stroked with this pen; the arrows are filled.
  static bool IstStrich(GlyphenForm form) noexcept { return form == GlyphenForm::Haken || form == GlyphenForm::Strich; }
  static graphics::PenPtr Stift(const graphics::BrushPtr& pinsel, double breite, double hoehe);

 private:
  struct Zeichnung {
    GlyphenForm form = GlyphenForm::Keine;
    double breite = 0, hoehe = 0;
    graphics::BrushPtr pinsel;
    graphics::GeometryPtr umriss;
    graphics::PenPtr stift;
  };
  Zeichnung letzte_;
};

}  // namespace ostrel::ui
