#pragma once
// Popups, menus, tooltips, badges and the drag image live in the overlay layer of the
// window root, above the content. Each shown item is an entry that covers the window,
// belongs to an owner element in the content, places its one child where the owner's
// control wants it and may close when the user presses outside it.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "ui/core/framework_element.h"

namespace ostrel::ui {

class OverlayEbene;

class OverlayEintrag : public FrameworkElement {
  OSTREL_KLASSE(OverlayEintrag, FrameworkElement)

 public:
  // NullArgumentFehler "besitzer".
  explicit OverlayEintrag(UIElement* besitzer);

  // Null once a shared-owned owner is gone.
  UIElement* get_Besitzer() const noexcept;
  UIElement* get_Child() const noexcept { return kind_.get(); }
  void set_Child(std::shared_ptr<UIElement> kind);
  bool get_SchliesstAussen() const noexcept { return schliesstAussen_; }
  void set_SchliesstAussen(bool wert);
  const graphics::Point& get_Position() const noexcept { return position_; }
  void set_Position(graphics::Point p);
  void set_Durchlass(UIElement* element);
  UIElement* get_Durchlass() const noexcept;
  // Decides what a close request does (replacing the close).
  std::function<void(OverlayEintrag&)> SchliessenVerlangt;
  // The layer the entry is open in, or null.
  OverlayEbene* get_Ebene() const noexcept;

  // ----- virtual slots
  virtual graphics::Point Platziere(double breite, double hoehe, double kindBreite, double kindHoehe);
  virtual graphics::Size Hoechstgroesse(double breite, double hoehe);
  virtual void OnSchliessenVerlangt();
  virtual void OnBesitzerVerloren();
  virtual bool get_FolgtSichtbarkeit() const { return false; }

  Visual* get_RoutenEltern() const override { return get_Besitzer(); }
  Rect get_Zeichenbereich() const override { return {}; }
  bool HitTestCore(double x, double y) override;
  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override;

  graphics::Size Begrenzt(double breite, double hoehe);
  bool ImDurchlass(double x, double y) const;
  void PlatziereKind();
  void Ausserhalb(RoutedEventArgs& e);

 private:
  UIElement* besitzer_;
  std::weak_ptr<Visual> besitzerHalt_;
  bool besitzerGeteilt_;
  std::shared_ptr<UIElement> kind_;
  UIElement* durchlass_ = nullptr;
  std::weak_ptr<Visual> durchlassHalt_;
  bool durchlassGeteilt_ = false;
  bool schliesstAussen_ = false;
  graphics::Point position_;
};

class OverlayEbene final : public FrameworkElement {
  OSTREL_KLASSE(OverlayEbene, FrameworkElement)

 public:
  static constexpr std::int32_t HoechstensOffen = 256;
  static constexpr const char* SchonOffen = "Der Eintrag ist schon offen.";
  static constexpr const char* FremdesFenster = "Der Besitzer hängt nicht in diesem Fenster.";
  static constexpr const char* WirdGeleert = "Die Ebene wird gerade geleert.";

  static OverlayEbene* Von(const Visual* element);
  static bool IstIn(const Visual* element, const Visual* vorfahr) noexcept;

  void Oeffne(const std::shared_ptr<OverlayEintrag>& eintrag);
  void Schliesse(OverlayEintrag* eintrag);
  bool SchliesseOberstes();
  void SchliesseAlle();
  void TeilbaumEntfernt(Visual& entfernt);
  using UIElement::SichtbarkeitGeaendert;
  void SichtbarkeitGeaendert();
  void PlatziereAlle();
  void VerliereBesitzer(OverlayEintrag& eintrag, std::exception_ptr& gemerkt);
  static void WirfGemerkte(std::exception_ptr gemerkt);
  bool get_WirdGeleert() const noexcept { return wirdGeleert_; }

  graphics::Size MeasureOverride(double breite, double hoehe) override;
  bool HitTestCore(double, double) override { return false; }

 private:
  template <class F>
  void VerliereBesitzerWo(F&& nimm);
  bool wirdGeleert_ = false;
};

}  // namespace ostrel::ui
