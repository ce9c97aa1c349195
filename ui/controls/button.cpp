/*
 * Adds to the click of ButtonBase a flyout, the default and cancel roles, and repetition while
 * pressed. Requests to the window go through function pointers that are tested for null before
 * use. Repetition runs across objects: a press calls Starte, which registers a Wiederholer with
 * the input manager, and its ticks come back through RepeatButton::Takt, which calls OnClick until
 * the press ends.
 */
#include "ui/controls/button.h"

#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

// ----- Button ----------------------------------------------------------------------

const OstrelPropertyKey<bool>* const Button::IsDefaultedPropertyKey =
    OstrelProperty<>::RegisterReadOnly<Button, bool>(u"IsDefaulted");
// Must stay below the key: these variables are initialised in definition order, and this line
// dereferences the key.
const OstrelProperty<bool>* const Button::IsDefaultedProperty = Button::IsDefaultedPropertyKey->get_Property();
OstrelProperty<bool>* const Button::IsDefaultProperty = OstrelProperty<>::Register<Button, bool>(
    u"IsDefault", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { static_cast<Button&>(o).StandardGewechselt(); }});
OstrelProperty<bool>* const Button::IsCancelProperty = OstrelProperty<>::Register<Button, bool>(u"IsCancel");
OstrelProperty<FlyoutBasePtr>* const Button::FlyoutProperty = OstrelProperty<>::Register<Button, FlyoutBasePtr>(u"Flyout");

void Button::OnClick() {
  const std::shared_ptr<Visual> halt = weak_from_this().lock();  // see ButtonBase::OnClick
  ButtonBase::OnClick();
  if (const FlyoutBasePtr flyout = GetValue(FlyoutProperty); flyout && Fensternaht::ZeigeFlyout)
    Fensternaht::ZeigeFlyout(*flyout, *this);
  if (!GetValue(IsCancelProperty) || !Fensternaht::FensterVon) return;
  Visual* fenster = Fensternaht::FensterVon(*this);
  // Checked after the Click handlers and the command have run: a handler that has already set a
  // DialogResult keeps its value instead of getting false.
  if (fenster && Fensternaht::DialogOhneErgebnis && Fensternaht::DialogOhneErgebnis(*fenster) &&
      Fensternaht::SetzeDialogResult)
    Fensternaht::SetzeDialogResult(*fenster, false);
}

void Button::StandardGewechselt() {
  if (!GetValue(IsDefaultProperty)) SetValue(IsDefaultedPropertyKey, false);
  if (!Fensternaht::FensterVon) return;
  if (Visual* fenster = Fensternaht::FensterVon(*this); fenster && Fensternaht::AktualisiereStandard)
    Fensternaht::AktualisiereStandard(*fenster);
}

// ----- RepeatButton ----------------------------------------------------------------

namespace {
// Ticks the button while it lives; the input manager's list holds this, not the button.
class Wiederholer final : public ITaktTeilnehmer {
 public:
  explicit Wiederholer(std::weak_ptr<Visual> knopf) : knopf_(std::move(knopf)) {}
  bool Takt(std::int64_t zeit) override {
    // The lock holds the button through the whole tick. Once the button is gone, false is
    // returned, which ends the participation.
    const auto k = knopf_.lock();
    return k && static_cast<RepeatButton&>(*k).Takt(zeit);
  }

 private:
  std::weak_ptr<Visual> knopf_;
};

bool IstDauer(std::int32_t ms, std::int32_t kleinste) noexcept {
  return ms >= kleinste && ms <= RepeatButton::HoechsteVerzoegerung;
}
}  // namespace

OstrelProperty<std::int32_t>* const RepeatButton::DelayProperty = OstrelProperty<>::Register<RepeatButton, std::int32_t>(
    u"Delay", {.Standardwert = 400, .Pruefe = [](const std::int32_t& ms) { return IstDauer(ms, 0); }});
// The minimum is 1 because Takt adds the interval to the due time; with 0 it would not advance,
// and each due tick would click four times.
OstrelProperty<std::int32_t>* const RepeatButton::IntervalProperty =
    OstrelProperty<>::Register<RepeatButton, std::int32_t>(
        u"Interval", {.Standardwert = 50, .Pruefe = [](const std::int32_t& ms) { return IstDauer(ms, 1); }});

RepeatButton::RepeatButton() {
  static const bool einmal = [] {
    ButtonBase::ClickModeProperty->OverrideMetadata(&KlassenTyp(), ClickMode::Press);
    return true;
  }();
  (void)einmal;
}

void RepeatButton::OnClick() {
  const std::shared_ptr<Visual> halt = weak_from_this().lock();  // see ButtonBase::OnClick
  const bool warWiederholt = wiederholt_;
  try {
    ButtonBase::OnClick();
  } catch (...) {
    if (SignalArgs::MeldeEinmal(std::current_exception())) return;
    wiederholt_ = false;
    throw;
  }
  // After an error stopped the repetition, a click while still pressed, such as with Enter, starts
  // it again with the full delay.
  if (!warWiederholt && get_IsPressed()) Starte();
}

void RepeatButton::OnIsPressedChanged(bool gedrueckt) {
  if (gedrueckt)
    Starte();
  else
    wiederholt_ = false;
}

void RepeatButton::Starte() {
  wiederholt_ = true;
  // -1 means no tick has come yet; Takt takes its start time from the first one, since no clock is
  // read here.
  ersterTakt_ = -1;
  EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
  if (!v) return;
  if (!teilnehmer_) teilnehmer_ = std::make_shared<Wiederholer>(weak_from_this());
  v->MeldeAnimation(teilnehmer_);
}

bool RepeatButton::Takt(std::int64_t t) {
  if (!get_IsPressed() || !wiederholt_) {
    wiederholt_ = false;
    return false;
  }
  // With the defaults, a first tick at 1000 only sets naechste_ to 1400. A tick at 1410 clicks
  // once and moves it to 1450. If the next comes at 1700, four clicks bring it to 1650, and the
  // rest is dropped by setting it to 1750.
  if (ersterTakt_ < 0) {
    ersterTakt_ = t;
    naechste_ = t + GetValue(DelayProperty);
    return true;
  }
  for (std::int32_t i = 0; i < HoechsteKlicksJeTakt && t >= naechste_ && get_IsPressed(); ++i) {
    naechste_ += GetValue(IntervalProperty);
    if (GetValue(UIElement::IsEnabledProperty)) OnClick();
  }
  // A late frame: what four clicks did not catch up is dropped.
  if (t >= naechste_) naechste_ = t + GetValue(IntervalProperty);
  return get_IsPressed();
}

// ----- HyperlinkButton -------------------------------------------------------------

OstrelProperty<std::optional<std::u16string>>* const HyperlinkButton::NavigateUriProperty =
    OstrelProperty<>::Register<HyperlinkButton, std::optional<std::u16string>>(u"NavigateUri");
OstrelProperty<bool>* const HyperlinkButton::IsVisitedProperty =
    OstrelProperty<>::Register<HyperlinkButton, bool>(u"IsVisited");

}  // namespace ostrel::ui
