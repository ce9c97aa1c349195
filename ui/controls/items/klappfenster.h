#pragma once
// Stand-in for the popup of ui/controls until it lands: the least the drop-downs of
// this library need. An invisible element that, while `IsOpen`, shows its child in an
// overlay entry below its placement target (or itself); without `StaysOpen` a press
// outside the child closes it, and closing always goes through `IsOpen` = false. The
// combo box and the suggestion list build on it through `ComboBox::Klappe`; replacing
// it by the popup changes only the type these builders create.

#include <memory>

#include "ui/core/framework_element.h"
#include "ui/input/overlay_ebene.h"

namespace ostrel::ui {

class Klappfenster : public FrameworkElement {
  OSTREL_KLASSE(Klappfenster, FrameworkElement)

 public:
  static OstrelProperty<bool>* const IsOpenProperty;
  static OstrelProperty<bool>* const StaysOpenProperty;

  Klappfenster();
  ~Klappfenster() override;

  bool get_IsOpen() const { return GetValue(IsOpenProperty); }
  void set_IsOpen(bool offen) { SetValue(IsOpenProperty, offen); }
  UIElement* get_Child() const noexcept { return kind_.get(); }
  void Haenge(std::shared_ptr<UIElement> kind);
  OverlayEintrag* get_Eintrag() const noexcept;
  // Held weakly: the target is usually the control whose template holds this element.
  void set_PlacementTarget(UIElement* ziel);
  UIElement* get_PlacementTarget() const noexcept { return ziel_.expired() ? nullptr : zielRoh_; }

  graphics::Size MeasureOverride(double, double) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override { return {breite, hoehe}; }
  bool HitTestCore(double, double) override { return false; }
  Visual* get_PopupKind() const noexcept override { return kind_.get(); }

 private:
  class Eintrag;
  void Gewechselt(bool offen);
  void Parke(bool parken);
  std::shared_ptr<Eintrag> eintrag_;
  std::shared_ptr<UIElement> kind_;
  std::weak_ptr<Visual> ziel_;
  UIElement* zielRoh_ = nullptr;
};

}  // namespace ostrel::ui
