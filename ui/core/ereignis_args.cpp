/*
 * Converts the root positions stored in pointer and drag arguments into an element's own
 * coordinates, copies a host event's pointer fields into routed arguments, and prints manipulation
 * values. Both position queries go through one helper.
 */
#include "ui/core/ereignis_args.h"

#include <limits>

#include "base/druckform.h"
#include "base/fehler.h"
#include "ui/core/visual.h"

namespace ostrel::ui {

namespace {
graphics::Point PunktIn(const Visual* element, const graphics::Point& p) {
  if (!element) throw NullArgumentFehler("element");
  // Positions are stored in root coordinates, so the local-to-root matrix is inverted: for an
  // element shifted by (10, 20), root (15, 25) becomes (5, 5).
  graphics::Matrix umgekehrt;
  if (!element->get_LokalZuWurzel().TryInvert(umgekehrt)) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
  }
  return umgekehrt.Transform(p.X, p.Y);
}
}  // namespace

std::string ManipulationWerte::ToString() const {
  return Druckform("ManipulationWerte")
      .Feld("TranslationX", TranslationX)
      .Feld("TranslationY", TranslationY)
      .Feld("Scale", Scale)
      .Feld("Rotation", Rotation)
      .Fertig();
}

std::string ManipulationGeschwindigkeiten::ToString() const {
  return Druckform("ManipulationGeschwindigkeiten")
      .Feld("X", X)
      .Feld("Y", Y)
      .Feld("Winkel", Winkel)
      .Feld("Ausdehnung", Ausdehnung)
      .Fertig();
}

graphics::Point PointerEventArgs::PositionIn(const Visual* element) const { return PunktIn(element, Position); }

graphics::Point DragEventArgs::GetPosition(const Visual* element) const { return PunktIn(element, Position); }

// RadX and RadY are not copied; for a PointerWheelEventArgs they have to be set separately.
void PointerEventArgs::Uebernimm(const EingabeEreignis& e) noexcept {
  ZeigerArt = e.get_ZeigerArt();
  Tasten = e.get_Tasten();
  GeaenderteTaste = e.get_GeaenderteTaste();
  ZeigerId = e.get_ZeigerId();
  Zeit = e.get_Zeit();
  Druck = e.get_Druck();
  Modifikatoren = e.get_Modifikatoren();
  Position = e.get_Position();
}

}  // namespace ostrel::ui
