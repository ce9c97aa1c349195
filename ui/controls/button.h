#pragma once
// The plain button with the default and cancel roles of a dialog window, the button
// that repeats its click while held (paced by the window's frame ticks), and the
// button drawn as a link. The window itself comes later: what a button asks of its
// window goes through Fensternaht, which the window fills (null: no window).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/controls/button_base.h"
#include "ui/controls/dialogkarte.h"
#include "ui/core/takt_teilnehmer.h"

namespace ostrel::ui {

// What buttons ask of the window that contains them.
struct Fensternaht {
  // The nearest window among the element and its visual ancestors, or null.
  static inline Visual* (*FensterVon)(Visual& element) = nullptr;
  // The window recomputes which button Enter activates.
  static inline void (*AktualisiereStandard)(Visual& fenster) = nullptr;
  // Shown as a dialog, open, and without a DialogResult yet.
  static inline bool (*DialogOhneErgebnis)(Visual& fenster) = nullptr;
  // Sets DialogResult, which closes the dialog.
  static inline void (*SetzeDialogResult)(Visual& fenster, bool ergebnis) = nullptr;
  // A flyout is asked to show itself for its button (filled by the menus).
  static inline void (*ZeigeFlyout)(FlyoutBase& flyout, UIElement& knopf) = nullptr;
};

class Button : public ButtonBase {
  OSTREL_KLASSE(Button, ButtonBase)

 public:
  static const OstrelPropertyKey<bool>* const IsDefaultedPropertyKey;
  static const OstrelProperty<bool>* const IsDefaultedProperty;
  static OstrelProperty<bool>* const IsDefaultProperty;
  static OstrelProperty<bool>* const IsCancelProperty;
  static OstrelProperty<FlyoutBasePtr>* const FlyoutProperty;

  Button() = default;

  // Click, the flyout, and for a cancel button the dialog's DialogResult false.
  void OnClick() override;
  void StandardGewechselt();
};

class RepeatButton : public ButtonBase {
  OSTREL_KLASSE(RepeatButton, ButtonBase)

 public:
  static constexpr std::int32_t HoechsteVerzoegerung = 60'000;
  // Clicks one frame tick may still catch up; later ones are dropped.
  static constexpr std::int32_t HoechsteKlicksJeTakt = 4;

  static OstrelProperty<std::int32_t>* const DelayProperty;
  static OstrelProperty<std::int32_t>* const IntervalProperty;

  RepeatButton();

  // An error of a Click handler is reported once: a handled one is swallowed, else
  // the repetition stops and it propagates.
  void OnClick() override;
  void OnIsPressedChanged(bool gedrueckt) override;
  // Registers the button's tick participant with its window's input manager.
  void Starte();
  // One frame tick at t milliseconds; false ends the participation.
  bool Takt(std::int64_t t);

  bool get_Wiederholt() const noexcept { return wiederholt_; }
  const std::shared_ptr<ITaktTeilnehmer>& get_Teilnehmer() const noexcept { return teilnehmer_; }

 private:
  bool wiederholt_ = false;
  std::int64_t ersterTakt_ = -1;
  std::int64_t naechste_ = 0;
  std::shared_ptr<ITaktTeilnehmer> teilnehmer_;
};

class HyperlinkButton : public ButtonBase {
  OSTREL_KLASSE(HyperlinkButton, ButtonBase)

 public:
  // No operation opens it; a Click handler does.
  static OstrelProperty<std::optional<std::u16string>>* const NavigateUriProperty;
  static OstrelProperty<bool>* const IsVisitedProperty;

  HyperlinkButton() = default;
};

}  // namespace ostrel::ui
