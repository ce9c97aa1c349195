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
  struct Platz {
    graphics::BrushPtr pinsel;
    double hoehe = 0;
    graphics::Color oben, unten;
  };
  void Farben() noexcept;

  // What a redraw reads, together: the property values kept by the change callbacks (so
  // a redraw reads fields, not the value store, and knows the two solid colours without
  // a type test), the ring, and the size its fill was made for. A change of thickness or
  // radii clears the fill's validity in its callback, so a redraw compares only the size.
  graphics::BrushPtr rand_;
  graphics::GeometryPtr lesbar_;  // the ring, as the drawing list takes it
  graphics::BrushPtr verlaufPinsel_;  // the shading of the last drawing, for verlaufHoehe_
  double verlaufHoehe_ = 0;
  double dicke_ = 1;
  double fuellBreite_ = 0, fuellHoehe_ = 0;
  graphics::Color obenFarbe_, untenFarbe_;
  bool fuellGueltig_ = false;
  bool verlauf_ = false;  // both solid and of different colours
  bool veraenderlich_ = false;
  bool rund_ = false;           // what the ring was made for
  bool rundGewuenscht_ = false;  // some radius is not 0
  std::uint8_t zuletzt_ = 0;  // the slot of the last answer
  std::uint8_t naechster_ = 0;

  graphics::BrushPtr unten_;
  CornerRadius radien_;
  graphics::EigeneGeometriePtr ring_;
  std::array<Platz, Verlaufsplaetze> plaetze_;
};

}  // namespace ostrel::ui
