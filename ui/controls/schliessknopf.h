#pragma once
// The small close button of a chip: an X without focus or tab stop, drawn through the
// shared close-button template (a transparent border, so its whole area takes the
// pointer). Its click area is a zone centred on it of at least 24 units for mouse and
// pen and 48 for touch, for clicks and hit tests alike.

#include <memory>

#include "ui/controls/button.h"

namespace ostrel::ui {

class Schliessknopf : public Button {
  OSTREL_KLASSE(Schliessknopf, Button)

 public:
  static constexpr double ZoneMaus = 24;
  static constexpr double ZoneTouch = 48;
  static constexpr double Symbolgroesse = 12;

  // The shared close-button template.
  static const ControlTemplatePtr& Vorlage();

  Schliessknopf();

  static bool InZone(const UIElement& knopf, ZeigerArt art, double x, double y);
  bool ImKlickbereich(ZeigerArt art, double x, double y) override;
  // With the pointer kind of the hit test running (mouse outside one).
  bool HitTestCore(double x, double y) override;

  // The element the button closes, held weakly; set by the hosting control.
  std::shared_ptr<UIElement> get_Ziel() const { return ziel_.lock(); }
  void set_Ziel(const std::shared_ptr<UIElement>& ziel) { ziel_ = ziel; }

 private:
  std::weak_ptr<UIElement> ziel_;
};

}  // namespace ostrel::ui
