#include "ui/themes/fluent_rand.h"

#include <cmath>

namespace ostrel::ui {

namespace {

void NeuZeichnen(OstrelObject& o) { static_cast<Visual&>(o).InvalidateVisual(); }

const graphics::SolidColorBrush* Voll(const graphics::BrushPtr& p) {
  return dynamic_cast<const graphics::SolidColorBrush*>(p.get());
}

}  // namespace

OstrelProperty<graphics::BrushPtr>* const FluentRand::RandProperty =
    OstrelProperty<>::Register<FluentRand, graphics::BrushPtr>(
        u"Rand", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) {
          NeuZeichnen(o);
        }});
OstrelProperty<graphics::BrushPtr>* const FluentRand::UntenProperty =
    OstrelProperty<>::Register<FluentRand, graphics::BrushPtr>(
        u"Unten", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) {
          NeuZeichnen(o);
        }});
OstrelProperty<CornerRadius>* const FluentRand::CornerRadiusProperty =
    OstrelProperty<>::Register<FluentRand, CornerRadius>(
        u"CornerRadius", {.Geaendert = [](OstrelObject& o, const CornerRadius&, const CornerRadius&) { NeuZeichnen(o); },
                          .Pruefe = [](const CornerRadius& r) { return r.get_IstGueltig(); }});
OstrelProperty<double>* const FluentRand::DickeProperty = OstrelProperty<>::Register<FluentRand, double>(
    u"Dicke", {.Standardwert = 1,
               .Geaendert = [](OstrelObject& o, const double&, const double&) { NeuZeichnen(o); },
               .Pruefe = [](const double& d) { return std::isfinite(d) && d >= 0; }});

const graphics::BrushPtr& FluentRand::Verlauf(graphics::Color oben, graphics::Color unten, double hoehe) {
  for (const Platz& p : plaetze_)
    if (p.pinsel && p.oben == oben && p.unten == unten && p.hoehe == hoehe) return p.pinsel;
  const graphics::GradientStop stops[] = {{0, oben}, {1, unten}};
  Platz& platz = plaetze_[naechster_];
  platz.pinsel = std::make_shared<const graphics::LinearGradientBrush>(stops, graphics::Point{0, hoehe - Verlaufshoehe},
                                                                       graphics::Point{0, hoehe});
  platz.hoehe = hoehe;
  platz.oben = oben;
  platz.unten = unten;
  naechster_ = (naechster_ + 1) % Verlaufsplaetze;
  return platz.pinsel;
}

void FluentRand::OnRender(DrawingContext& kontext) {
  graphics::BrushPtr pinsel = GetValue(RandProperty);
  const double dicke = GetValue(DickeProperty);
  const double w = get_Lage().Width, h = get_Lage().Height;
  if (!pinsel || !(dicke > 0) || !(w > 0) || !(h > 0)) return;

  const graphics::BrushPtr unten = GetValue(UntenProperty);
  const auto* oben = Voll(pinsel);
  const auto* unterer = Voll(unten);
  if (oben && unterer && oben->get_Color() != unterer->get_Color())
    pinsel = Verlauf(oben->get_Color(), unterer->get_Color(), h);

  const CornerRadius radien = GetValue(CornerRadiusProperty);
  const bool rund = !radien.get_IstEckig();
  if (!ring_ || rund_ != rund) {
    ring_ = graphics::PathGeometry::EigenerPuffer(rund, 2, graphics::FillRule::EvenOdd);
    lesbar_ = ring_;
    rund_ = rund;
    schluessel_.gueltig = false;
  }
  using graphics::ZahlGleich;
  if (!(schluessel_.gueltig && ZahlGleich(schluessel_.dicke, dicke) && ZahlGleich(schluessel_.breite, w) &&
        ZahlGleich(schluessel_.hoehe, h) && schluessel_.radien == radien)) {
    radien.FuelleRing(*ring_, rund, 0, 0, w, h, dicke, dicke, dicke, dicke);
    schluessel_ = {dicke, w, h, radien, true};
  }
  kontext.DrawGeometry(pinsel, nullptr, lesbar_);
}

}  // namespace ostrel::ui
