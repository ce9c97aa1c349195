#pragma once
// An invisible placeholder that shows one child above the window's content, through an
// overlay entry of its own, placed beside a target element (flipped to the other side
// when there is no room, mirrored under right-to-left flow). A popup opened before it
// reached a window opens at its first measure there. Closing always goes through
// IsOpen = false, so the property and what is shown stay in step.

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/ereignis.h"
#include "ui/core/framework_element.h"
#include "ui/input/overlay_ebene.h"

namespace ostrel::ui {

class Border;

enum class PlacementMode : std::uint8_t { Bottom = 0, Top = 1, Right = 2, Left = 3, Center = 4, Absolute = 5 };
std::string_view NameVon(PlacementMode m) noexcept;

class Popup : public FrameworkElement {
  OSTREL_KLASSE(Popup, FrameworkElement)

 public:
  static constexpr const char* HatEltern = "Das Element hat schon ein Elternteil.";
  static constexpr std::int32_t HoechsteKette = 1024;

  static OstrelProperty<bool>* const IsOpenProperty;
  static OstrelProperty<PlacementMode>* const PlacementProperty;
  static OstrelProperty<std::shared_ptr<UIElement>>* const PlacementTargetProperty;
  static OstrelProperty<double>* const HorizontalOffsetProperty;
  static OstrelProperty<double>* const VerticalOffsetProperty;
  static OstrelProperty<bool>* const StaysOpenProperty;
  static OstrelProperty<bool>* const DeckendProperty;
  static OstrelProperty<bool>* const BleibtNebenZielProperty;

  class PopupEintrag : public OverlayEintrag {
    OSTREL_KLASSE(PopupEintrag, OverlayEintrag)

   public:
    explicit PopupEintrag(Popup* popup) : OverlayEintrag(popup), popup_(popup) {}
    Popup* get_Popup() const noexcept { return popup_; }
    graphics::Point Platziere(double breite, double hoehe, double kindBreite, double kindHoehe) override;
    graphics::Size Hoechstgroesse(double breite, double hoehe) override;
    void OnSchliessenVerlangt() override;
    void OnBesitzerVerloren() override;

   private:
    friend class Popup;
    Popup* popup_;
  };

  Popup();
  ~Popup() override;

  bool get_IsOpen() const { return GetValue(IsOpenProperty); }
  void set_IsOpen(bool offen) { SetValue(IsOpenProperty, offen); }
  UIElement* get_Child() const noexcept { return kind_.get(); }
  // The only child setter: HatEltern when the child hangs elsewhere (nothing changes).
  void Haenge(std::shared_ptr<UIElement> kind);
  const std::shared_ptr<PopupEintrag>& get_Eintrag() const noexcept { return eintrag_; }
  Border* get_Grund() const noexcept { return grund_.get(); }

  [[nodiscard]] Abo add_Opened(std::function<void(Popup&)> h) { return opened_.Abonniere(std::move(h)); }
  [[nodiscard]] Abo add_Closed(std::function<void(Popup&)> h) { return closed_.Abonniere(std::move(h)); }
  static void remove_Closed(Abo& abo) { abo.Dispose(); }

  void Zeige();
  void Verberge();
  void GestalteGrund();
  graphics::Point Lage(double breite, double hoehe, double kindBreite, double kindHoehe);
  graphics::Size Hoechstgroesse(double breite, double hoehe);
  // The axis-aligned box of the element's rectangle in root coordinates.
  static Rect Huelle(const UIElement& element);
  // The element or one of its ancestors (at most HoechsteKette compared) is `vorfahr`.
  static bool IstIn(const Visual* element, const Visual* vorfahr) noexcept;

  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override { return {breite, hoehe}; }
  bool HitTestCore(double, double) override { return false; }
  Visual* get_PopupKind() const noexcept override { return kind_.get(); }

 private:
  void Umlegen();
  // The target of the placement and its box.
  const UIElement& Ziel() const;
  std::shared_ptr<PopupEintrag> eintrag_;
  std::shared_ptr<UIElement> kind_;
  std::shared_ptr<Border> grund_;
  // Focus before opening, held weakly: it may leave the tree while the popup is open.
  std::weak_ptr<Visual> fokusVorher_;
  Ereignis<Popup&> opened_;
  Ereignis<Popup&> closed_;
};

}  // namespace ostrel::ui
