#pragma once
// A small element pinned to the top-right corner of another through the window's
// overlay layer: Badge.Inhalt on the target opens an entry whose child is the badge,
// centred on the target's corner and hidden while the target or an ancestor is not
// visible. A target outside a window gets its entry opened on its next arrange in one.

#include <memory>

#include "ui/core/ui_element.h"
#include "ui/input/overlay_ebene.h"

namespace ostrel::ui {

class Badge {
  OSTREL_WURZELKLASSE(Badge)

 public:
  static constexpr std::int32_t HoechsteKette = 1024;

  class Eintrag : public OverlayEintrag {
    OSTREL_KLASSE(Eintrag, OverlayEintrag)

   public:
    explicit Eintrag(UIElement* besitzer) : OverlayEintrag(besitzer) {}
    graphics::Point Platziere(double breite, double hoehe, double kindBreite, double kindHoehe) override;
    bool get_FolgtSichtbarkeit() const override { return true; }
  };

  static OstrelProperty<std::shared_ptr<UIElement>>* const InhaltProperty;
  static OstrelProperty<std::shared_ptr<Eintrag>>* const BadgeEintragProperty;

  virtual ~Badge() = default;
  static void Gewechselt(UIElement& ziel, const std::shared_ptr<UIElement>& badge);
  // Run by every arrange of an element with a badge: opens a pending entry.
  static void Angeordnet(UIElement& ziel);
};

}  // namespace ostrel::ui
