#pragma once
// The decorator of nearly every template: at most one child, placed inside the border
// widths and the padding, over a background and a border ring, both with rounded
// corners. The ring is a filled two-figure geometry, not a stroked line, so inner
// corners follow the widths of their two sides. Both geometries are cached, keyed by
// render size, radii (and widths), and refilled in place; a new object is made only
// when the corners change between square and curved, so an unchanged border redraws
// without allocating.

#include <memory>

#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class Border : public FrameworkElement {
  OSTREL_KLASSE(Border, FrameworkElement)

 public:
  static OstrelProperty<graphics::BrushPtr>* const BackgroundProperty;
  static OstrelProperty<graphics::BrushPtr>* const BorderBrushProperty;
  static OstrelProperty<Thickness>* const BorderThicknessProperty;
  static OstrelProperty<CornerRadius>* const CornerRadiusProperty;
  static OstrelProperty<Thickness>* const PaddingProperty;

  Border() = default;
  ~Border() override;

  const std::shared_ptr<UIElement>& get_Child() const noexcept { return child_; }
  // The new child is added first; only when that worked does it replace the old one.
  void set_Child(std::shared_ptr<UIElement> child);

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  void OnRender(DrawingContext& kontext) override;
  bool HitTestCore(double x, double y) override;
  // A template's border sets its face: the brushes, widths and corners.
  std::span<const OstrelProperty<>* const> get_Speichervorrat() const noexcept override;

  static bool IstDurchsichtig(const graphics::BrushPtr& pinsel) noexcept;
  // The one fully transparent brush (A 0, R G B 255) that makes an area take the pointer
  // without drawing: header rows, list items.
  static const graphics::BrushPtr& Trefferpinsel();
  static bool IstRand(const Thickness& dicke) noexcept;
  static Thickness Summe(const Thickness& a, const Thickness& b) noexcept;
  // The cached outline of the render rectangle, and the ring (null without widths).
  const graphics::EigeneGeometriePtr& Flaeche();
  const graphics::EigeneGeometriePtr& Ring();

 private:
  struct Cache {
    graphics::EigeneGeometriePtr geometrie;
    graphics::GeometryPtr lesbar;  // the same object, as the drawing takes it (no conversion per frame)
    bool rund = false;
    bool gueltig = false;
    double w = 0, h = 0;
    CornerRadius radien;
    Thickness dicke;
  };
  static bool Gleich(double a, double b) noexcept { return a == b || (a != a && b != b); }

  std::shared_ptr<UIElement> child_;
  graphics::BrushPtr hinter_, rand_;
  CornerRadius radien_;
  Thickness dicke_;
  // The outlines are made at the first drawing or hit test that needs one, beside the
  // border: a square fill without widths never does.
  struct Geometriecache {
    Cache flaeche, ring;
  };
  Geometriecache& Geometrien();
  std::unique_ptr<Geometriecache> geometrien_;
};

}  // namespace ostrel::ui
