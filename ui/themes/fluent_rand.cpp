/*
 * Draws a control's thin edge as one filled ring, with an optional shading at the bottom. The
 * property callbacks copy each new value into a field, mark what it makes stale and ask for a
 * redraw; the drawing then settles the brush, then the ring, and issues a single geometry. Stale
 * state is passed on in two ways: a cleared `fuellGueltig_` means the ring must be refilled, a
 * null `verlaufPinsel_` means the shading must be fetched again through `Verlauf`.
 */
#include "ui/themes/fluent_rand.h"

#include <cmath>

namespace ostrel::ui {

namespace {

void NeuZeichnen(OstrelObject& o) { static_cast<Visual&>(o).InvalidateVisual(); }

// Null both for an absent brush and for one that is not a solid colour, so callers need a single
// test.
const graphics::SolidColorBrush* Voll(const graphics::BrushPtr& p) {
  return dynamic_cast<const graphics::SolidColorBrush*>(p.get());
}

}  // namespace

OstrelProperty<graphics::BrushPtr>* const FluentRand::RandProperty =
    OstrelProperty<>::Register<FluentRand, graphics::BrushPtr>(
        u"Rand", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr& neu) {
          auto& r = static_cast<FluentRand&>(o);
          r.rand_ = neu;
          // Reads the fields, so it has to follow the assignment above.
          r.Farben();
          NeuZeichnen(o);
        }});
OstrelProperty<graphics::BrushPtr>* const FluentRand::UntenProperty =
    OstrelProperty<>::Register<FluentRand, graphics::BrushPtr>(
        u"Unten", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr& neu) {
          auto& r = static_cast<FluentRand&>(o);
          r.unten_ = neu;
          r.Farben();
          NeuZeichnen(o);
        }});
OstrelProperty<CornerRadius>* const FluentRand::CornerRadiusProperty =
    OstrelProperty<>::Register<FluentRand, CornerRadius>(
        u"CornerRadius", {.Geaendert =
                              [](OstrelObject& o, const CornerRadius&, const CornerRadius& neu) {
                                auto& r = static_cast<FluentRand&>(o);
                                r.radien_ = neu;
                                // A mere note for the next drawing, which compares it with `rund_`
                                // and makes a new ring when the two differ.
                                r.rundGewuenscht_ = !neu.get_IstEckig();
                                r.fuellGueltig_ = false;
                                NeuZeichnen(o);
                              },
                          .Pruefe = [](const CornerRadius& r) { return r.get_IstGueltig(); }});
OstrelProperty<double>* const FluentRand::DickeProperty = OstrelProperty<>::Register<FluentRand, double>(
    u"Dicke", {.Standardwert = 1,
               .Geaendert =
                   [](OstrelObject& o, const double&, const double& neu) {
                     auto& r = static_cast<FluentRand&>(o);
                     r.dicke_ = neu;
                     r.fuellGueltig_ = false;
                     NeuZeichnen(o);
                   },
               .Pruefe = [](const double& d) { return std::isfinite(d) && d >= 0; }});

void FluentRand::Farben() noexcept {
  const auto* oben = Voll(rand_);
  const auto* unten = Voll(unten_);
  // An animation's scratch brush changes its colour in place: read it at every drawing.
  veraenderlich_ = (oben && oben->get_Veraenderlich()) || (unten && unten->get_Veraenderlich());
  verlauf_ = oben && unten && oben->get_Color() != unten->get_Color();
  // The brush is dropped when the colour pair really changes. While no shading applies, the last
  // pair and its brush are kept, so returning to the same colours costs nothing.
  if (verlauf_ && (oben->get_Color() != obenFarbe_ || unten->get_Color() != untenFarbe_)) {
    obenFarbe_ = oben->get_Color();
    untenFarbe_ = unten->get_Color();
    verlaufPinsel_ = nullptr;
  }
}

// The answer refers into a cache slot and holds until that slot is refilled; the drawing copies it
// into `verlaufPinsel_`. For a height of 32 the shading runs from y = 29 to 32.
const graphics::BrushPtr& FluentRand::Verlauf(graphics::Color oben, graphics::Color unten, double hoehe) {
  // The slot of the last answer first: a border keeps its height from frame to frame.
  const auto passt = [&](const Platz& p) {
    return p.pinsel && p.hoehe == hoehe && p.oben == oben && p.unten == unten;
  };
  if (passt(plaetze_[zuletzt_])) return plaetze_[zuletzt_].pinsel;
  for (std::uint8_t i = 0; i < Verlaufsplaetze; ++i)
    if (passt(plaetze_[i])) {
      zuletzt_ = i;
      return plaetze_[i].pinsel;
    }
  const graphics::GradientStop stops[] = {{0, oben}, {1, unten}};
  Platz& platz = plaetze_[naechster_];
  platz.pinsel = std::make_shared<const graphics::LinearGradientBrush>(stops, graphics::Point{0, hoehe - Verlaufshoehe},
                                                                       graphics::Point{0, hoehe});
  platz.hoehe = hoehe;
  platz.oben = oben;
  platz.unten = unten;
  zuletzt_ = naechster_;
  // Slots are refilled in the order 0, 1, 2, 3, 0, whatever was used last: a fifth combination
  // replaces the first.
  naechster_ = static_cast<std::uint8_t>((naechster_ + 1) % Verlaufsplaetze);
  return platz.pinsel;
}

void FluentRand::OnRender(DrawingContext& kontext) {
  const double dicke = dicke_;
  const double w = get_Lage().Width, h = get_Lage().Height;
  // Written as `!(x > 0)` so that a NaN size is turned away too. Without `rand_` nothing is drawn,
  // even when `unten_` is set.
  if (!rand_ || !(dicke > 0) || !(w > 0) || !(h > 0)) return;
  if (veraenderlich_) Farben();
  if (verlauf_ && !(verlaufPinsel_ && verlaufHoehe_ == h)) {
    verlaufPinsel_ = Verlauf(obenFarbe_, untenFarbe_, h);
    verlaufHoehe_ = h;
  }
  const graphics::BrushPtr& pinsel = verlauf_ ? verlaufPinsel_ : rand_;

  const bool rund = rundGewuenscht_;
  // A new ring starts without a fill, so the flag is cleared to force the refill below even at an
  // unchanged size.
  if (!lesbar_ || rund_ != rund) {
    ring_ = graphics::PathGeometry::EigenerPuffer(rund, 2, graphics::FillRule::EvenOdd);
    lesbar_ = ring_;
    rund_ = rund;
    fuellGueltig_ = false;
  }
  if (!(fuellGueltig_ && graphics::ZahlGleich(fuellBreite_, w) && graphics::ZahlGleich(fuellHoehe_, h))) {
    radien_.FuelleRing(*ring_, rund, 0, 0, w, h, dicke, dicke, dicke, dicke);
    fuellBreite_ = w;
    fuellHoehe_ = h;
    fuellGueltig_ = true;
  }
  kontext.DrawGeometry(pinsel, nullptr, lesbar_);
}

}  // namespace ostrel::ui
