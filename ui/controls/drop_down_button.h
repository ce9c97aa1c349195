#pragma once
// The button that opens a flyout and shows a chevron after its content, the holder of
// the attached owner that keeps one flyout on one button, and the split buttons.
// Opening goes through Klappteil::Zeige, which the menus fill for the menu flyout
// (null: nothing opens); IsFlyoutOpen follows the flyout's IsOpen.

#include <memory>
#include <string>

#include "base/ereignis.h"
#include "ui/controls/button.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui {

// The button that owns a flyout, held weakly (a button holds its flyout strongly).
struct KlappBesitzer {
  std::weak_ptr<Visual> Knopf;
  friend bool operator==(const KlappBesitzer& a, const KlappBesitzer& b) noexcept {
    return !a.Knopf.owner_before(b.Knopf) && !b.Knopf.owner_before(a.Knopf);
  }
  std::string ToString() const;
};

class Klappteil {
  OSTREL_WURZELKLASSE(Klappteil)

 public:
  static constexpr const char* SchonVergeben = "Das Flyout hängt schon an einem anderen Knopf; erst dort entfernen.";

  // Attached to a flyout: the control that owns it.
  static OstrelProperty<KlappBesitzer>* const KlappknopfBesitzerProperty;
  // Shows a flyout for its button; filled by the flyout kinds that can show.
  static inline void (*Zeige)(FlyoutBase& flyout, Control& knopf) = nullptr;

  virtual ~Klappteil() = default;

  // The flyout unchanged, unless another control owns it: UngueltigeOperation.
  static FlyoutBasePtr PruefeBesitz(Control& knopf, const FlyoutBasePtr& flyout);
  static Control* BesitzerVon(const FlyoutBase& flyout);
};

class DropDownButton : public Button {
  OSTREL_KLASSE(DropDownButton, Button)

 public:
  static constexpr double PfeilGroesse = 12;
  static constexpr double PfeilAbstand = 8;

  // Its own, apart from Button's.
  static OstrelProperty<FlyoutBasePtr>* const FlyoutProperty;
  static const OstrelPropertyKey<bool>* const IsFlyoutOpenPropertyKey;
  static const OstrelProperty<bool>* const IsFlyoutOpenProperty;

  DropDownButton();

  // A dock panel of the down chevron (docked right) and the content; null content:
  // NullArgumentFehler "inhalt".
  static std::shared_ptr<DockPanel> MitPfeil(std::shared_ptr<UIElement> inhalt);

  void OnClick() override;
  // Asks the flyout to show itself (Klappteil::Zeige).
  void OeffneFlyout();
  // Takes the new flyout, gives back the old one, follows the new one's IsOpen.
  void FlyoutGewechselt(const FlyoutBasePtr& alt, const FlyoutBasePtr& neu);
  static void Taste(DropDownButton& b, KeyEventArgs& e);
  ControlTemplatePtr get_StandardVorlage() const override;

 private:
  OstrelObject::Abmeldung offenAbo_;
};

class SplitButton : public ContentControl {
  OSTREL_KLASSE(SplitButton, ContentControl)

 public:
  SplitButton() = default;
  // The optional parts "PART_PrimaryButton" and "PART_SecondaryButton".
  void OnApplyTemplate() override;
  const std::shared_ptr<ButtonBase>& get_Primaer() const noexcept { return primaer_; }
  const std::shared_ptr<ButtonBase>& get_Sekundaer() const noexcept { return sekundaer_; }

 private:
  std::shared_ptr<ButtonBase> primaer_;
  std::shared_ptr<ButtonBase> sekundaer_;
};

class ToggleSplitButton : public SplitButton {
  OSTREL_KLASSE(ToggleSplitButton, SplitButton)

 public:
  static OstrelProperty<bool>* const IsCheckedProperty;

  ToggleSplitButton() = default;
  // After every change of IsChecked, with the sender (only while handlers are attached).
  [[nodiscard]] Abo add_IsCheckedChanged(std::function<void(ToggleSplitButton&)> handler) {
    return isCheckedChanged_.Abonniere(std::move(handler));
  }

 private:
  Ereignis<ToggleSplitButton&> isCheckedChanged_;
};

}  // namespace ostrel::ui
