#pragma once
// The thin border of a Fluent control: a ring filled with one brush, whose bottom edge
// may shade into a second colour over its last 3 units (the raised look of buttons and
// fields). Draws itself into the drawing context, never hit by the pointer.
//
// Redrawing allocates nothing while the inputs stay: the ring is one reusable geometry,
// refilled only when thickness, size or radii change and replaced only when the corners
// switch between square and rounded; the shading brushes come from a cache of 4, reused
// round-robin, so a border alternating between up to 4 heights makes no new brushes.

#include <array>
#include <cstddef>
#include <cstdint>

#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class FluentRand : public FrameworkElement {
  OSTREL_KLASSE(FluentRand, FrameworkElement)

 public:
  static OstrelProperty<graphics::BrushPtr>* const RandProperty;
  static OstrelProperty<graphics::BrushPtr>* const UntenProperty;
  static OstrelProperty<CornerRadius>* const CornerRadiusProperty;  // every corner finite, not negative
  static OstrelProperty<double>* const DickeProperty;              // finite, not negative; 1
  static constexpr double Verlaufshoehe = 3;
  static constexpr std::size_t Verlaufsplaetze = 4;

  FluentRand() = default;
  void OnRender(DrawingContext& kontext) override;
  bool HitTestCore(double, double) override { return false; }

  // The shading brush: top colour above h - 3, shading to the bottom colour at h. From the
  // cache when a slot holds these colours and this height, else new in the oldest slot.
  const graphics::BrushPtr& Verlauf(graphics::Color oben, graphics::Color unten, double hoehe);
  // The ring geometry the last drawing used (null before the first).
  const graphics::GeometryPtr& get_Ring() const noexcept { return lesbar_; }

 private:
  struct Fuellschluessel {
    double dicke = 0, breite = 0, hoehe = 0;
    CornerRadius radien;
    bool gueltig = false;
  };
  struct Platz {
    graphics::BrushPtr pinsel;
    double hoehe = 0;
    graphics::Color oben, unten;
  };

  graphics::EigeneGeometriePtr ring_;
  graphics::GeometryPtr lesbar_;  // the same object, as the drawing list takes it
  bool rund_ = false;
  Fuellschluessel schluessel_;
  std::array<Platz, Verlaufsplaetze> plaetze_;
  std::size_t naechster_ = 0;
};

}  // namespace ostrel::ui
