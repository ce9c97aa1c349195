/*
 * Measures a dialog card between two width bounds taken from resources, and runs the task card
 * built on it. A template build calls NeueTeile, fills the parts and ends with TeileFertig, which
 * writes the heading, the text and the kept state into them. Progress, details text, chosen option
 * and confirmation are read from the old parts before these are replaced, so they survive a change
 * of template. NeueTeile has to run before OnApplyTemplate, which otherwise drops the parts. The
 * rest is the details view, the task's empty default reactions and the flyout properties.
 */
#include "ui/controls/dialogkarte.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/controls/range_base.h"
#include "ui/controls/symbole.h"
#include "ui/controls/toggle_button.h"

namespace ostrel::ui {

OstrelProperty<bool>* const Dialogkarte::SchwebendProperty =
    OstrelProperty<>::Register<Dialogkarte, bool>(u"Schwebend");

const std::shared_ptr<const RessourcenSchluessel<double>>& Dialogkarte::BreiteMin() {
  static const auto k = RessourcenSchluessel<double>::Neu(u"Theme.DialogBreiteMin");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<double>>& Dialogkarte::BreiteMax() {
  static const auto k = RessourcenSchluessel<double>::Neu(u"Theme.DialogBreiteMax");
  return k;
}

// Measures the root twice: unbounded for its natural width, then at the clamped width, because the
// height of wrapping text depends on the width. With bounds 300 and 500, a natural width of 700 is
// measured again at 500.
graphics::Size Dialogkarte::MeasureOverride(double width, double height) {
  const auto groesse = [this](const std::shared_ptr<const RessourcenSchluessel<double>>& k, double standard) {
    double w = standard;
    // A missing, infinite, NaN, zero or negative resource falls back to the standard value.
    if (!TryFindResource(k, w) || !std::isfinite(w) || !(w > 0)) w = standard;
    return w;
  };
  double min = groesse(BreiteMin(), StandardMin), max = groesse(BreiteMax(), StandardMax);
  // Keeps min at or below max, which std::clamp requires; with crossed bounds the minimum wins.
  if (max < min) max = min;
  if (std::isfinite(width) && width < max) {
    // The available width beats both bounds: with 300 and 500 but only 200 available, both become
    // 200. A negative width counts as 0.
    max = std::max(width, 0.0);
    if (min > max) min = max;
  }
  // Has to come before the root is fetched, since applying the template is what supplies it.
  ApplyTemplate();
  const auto& wurzel = get_Vorlagenwurzel();
  if (!wurzel) return {min, 0};
  wurzel->Measure(std::numeric_limits<double>::infinity(), height);
  const double breite = std::clamp(wurzel->get_Wunschgroesse().Width, min, max);
  wurzel->Measure(breite, height);
  return {breite, wurzel->get_Wunschgroesse().Height};
}

// A change shows in the text blocks of the build in place; the next build fills its own.
OstrelProperty<std::u16string>* const Aufgabenkarte::UeberschriftProperty =
    OstrelProperty<>::Register<Aufgabenkarte, std::u16string>(
        u"Ueberschrift", {.Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string&) {
          static_cast<Aufgabenkarte&>(o).Fuelle();
        }});
OstrelProperty<std::u16string>* const Aufgabenkarte::TextProperty =
    OstrelProperty<>::Register<Aufgabenkarte, std::u16string>(
        u"Text", {.Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string&) {
          static_cast<Aufgabenkarte&>(o).Fuelle();
        }});

Aufgabenkarte::Aufgabenkarte() {
  // The metadata belongs to the class, so the static initializer overrides it once, at the first
  // construction, and later cards skip it.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    UIElement::IsTabStopProperty->OverrideMetadata(&KlassenTyp(), false);
    return true;
  }();
  (void)einmal;
}

void Aufgabenkarte::NeueTeile() {
  // Reads the old elements, so it must run before teile_ is replaced.
  Merke();
  teile_ = Teile();
  gebaut_ = true;
}

void Aufgabenkarte::TeileFertig() {
  // Set first, because Fuelle returns at once while the build is unfinished.
  teile_.Fertig = true;
  Fuelle();
  FuelleStand();
}

// Only a complete build's elements count: those of a failed one never showed, and with
// none (another look) the state taken before stays for the next build.
void Aufgabenkarte::Merke() {
  if (!teile_.Fertig) return;
  Stand s;
  if (teile_.Fortschritt) {
    s.Fortschritt = teile_.Fortschritt->get_Value();
    s.Unbestimmt = teile_.Fortschritt->GetValue(ProgressBar::IsIndeterminateProperty);
  }
  if (teile_.Details) s.Details = teile_.Details->get_Text()->get_Text();
  // With several buttons checked the last one wins; with none checked, Option stays empty.
  for (const auto& [knopf, kennung] : teile_.Optionen)
    if (knopf->get_IsChecked() == true) s.Option = kennung;
  if (teile_.Bestaetigung) s.Bestaetigt = teile_.Bestaetigung->get_IsChecked() == true;
  // Replaces the kept state as a whole, so a value whose element this build lacked is not carried
  // over from an earlier one.
  stand_ = std::move(s);
}

void Aufgabenkarte::FuelleStand() {
  // Raises fuellt_ while values are restored, so that OptionGeaendert and BestaetigungGeaendert do
  // not pass them to the task as user input. The destructor lowers it even if a setter throws.
  struct Flagge {
    bool& f;
    explicit Flagge(bool& f) : f(f) { f = true; }
    ~Flagge() { f = false; }
  } flagge(fuellt_);
  // Values the build set itself (a range, a kind) stay unless a value was kept.
  if (teile_.Fortschritt && stand_.Fortschritt) {
    teile_.Fortschritt->SetValue(ProgressBar::IsIndeterminateProperty, stand_.Unbestimmt);
    teile_.Fortschritt->SetValue(RangeBase::ValueProperty, *stand_.Fortschritt);
  }
  if (teile_.Details && stand_.Details) teile_.Details->get_Text()->set_Text(*stand_.Details);
  // Only checks the matching button and unchecks none; if the new build has no such option, its
  // own choice stands.
  if (stand_.Option)
    for (const auto& [knopf, kennung] : teile_.Optionen)
      if (kennung == *stand_.Option) knopf->set_IsChecked(true);
  // A kept false is written as well, so a box the user cleared stays cleared even if the build
  // checks it by default.
  if (teile_.Bestaetigung && stand_.Bestaetigt) teile_.Bestaetigung->set_IsChecked(*stand_.Bestaetigt);
}

void Aufgabenkarte::OptionGeaendert(const Wert& kennung, bool an) {
  if (!fuellt_ && aufgabe_) aufgabe_->OptionGewaehlt(kennung, an);
}

void Aufgabenkarte::BestaetigungGeaendert(bool an) {
  if (!fuellt_ && aufgabe_) aufgabe_->Bestaetigt(an);
}

// Changes before a build is finished are not lost: TeileFertig calls this again and the texts are
// read from the properties.
void Aufgabenkarte::Fuelle() {
  if (!teile_.Fertig) return;
  if (teile_.Ueberschrift) teile_.Ueberschrift->set_Text(get_Ueberschrift());
  if (teile_.Text) teile_.Text->set_Text(get_Text());
}

void Aufgabenkarte::OnApplyTemplate() {
  // No NeueTeile since the last apply means that this template brought no parts of its own. The
  // old ones are saved and let go, so later text changes do not write into replaced elements.
  if (!gebaut_) {
    Merke();
    teile_ = Teile();
  }
  gebaut_ = false;
  Dialogkarte::OnApplyTemplate();
}

// Kind 0 has no picture but still a brush key and a text. Numbers outside 0 to 4, negative ones
// included, get the shield with the header band's text brush.
Aufgabenkarte::Zeichen Aufgabenkarte::Symbol(std::int32_t art) {
  switch (art) {
    case 0: return {nullptr, u"Theme.SymbolInfo", Standardtext::Information};
    case 1: return {Symbole::Info(), u"Theme.SymbolInfo", Standardtext::Information};
    case 2: return {Symbole::Warnung(), u"Theme.SymbolWarnung", Standardtext::Warnung};
    case 3: return {Symbole::Fehler(), u"Theme.SymbolFehler", Standardtext::Fehler};
    case 4: return {Symbole::Schild(), u"Theme.SymbolInfo", Standardtext::Schild};
    default: return {Symbole::Schild(), u"Theme.DialogKopfbandText", Standardtext::Schild};
  }
}

void IAufgabe::OptionGewaehlt(const Wert&, bool) {}
void IAufgabe::Bestaetigt(bool) {}
void IAufgabe::Geklickt(const Wert&, RoutedEventArgs&) {}
void IAufgabe::DetailsOffen(const std::u16string&, bool) {}

DetailsAnsicht::DetailsAnsicht()
    : expander_(std::make_shared<Expander>()), text_(std::make_shared<SelectableTextBlock>()) {
  // The text starts collapsed and outside the tab order, placed after the expander in the
  // children.
  text_->SetValue(UIElement::IsTabStopProperty, false);
  text_->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
  text_->SetValue(FrameworkElement::MarginProperty, Thickness(0, 4, 0, 0));
  text_->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  get_Children().Add(expander_.get());
  get_Children().Add(text_.get());
}

std::string_view NameVon(FlyoutPlacementMode m) noexcept {
  switch (m) {
    case FlyoutPlacementMode::Top: return "Top";
    case FlyoutPlacementMode::Bottom: return "Bottom";
    case FlyoutPlacementMode::Left: return "Left";
    case FlyoutPlacementMode::Right: return "Right";
    case FlyoutPlacementMode::Full: return "Full";
    case FlyoutPlacementMode::Auto: return "Auto";
  }
  // Reached for a number that matches no enumerator; the views point to literals and stay valid.
  return "?";
}

// Numeric values 0 to 5 pass the check; 6 fails it.
OstrelProperty<FlyoutPlacementMode>* const FlyoutBase::PlacementProperty =
    OstrelProperty<>::Register<FlyoutBase, FlyoutPlacementMode>(
        u"Placement", {.Pruefe = [](const FlyoutPlacementMode& m) { return static_cast<std::uint8_t>(m) < 6; }});
const OstrelPropertyKey<bool>* const FlyoutBase::IsOpenPropertyKey =
    OstrelProperty<>::RegisterReadOnly<FlyoutBase, bool>(u"IsOpen");
// Reads the key defined just above. Statics in one source file are initialized from top to bottom,
// so swapping the two would dereference a null key.
const OstrelProperty<bool>* const FlyoutBase::IsOpenProperty = IsOpenPropertyKey->get_Property();
OstrelProperty<FlyoutBasePtr>* const FlyoutBase::ContextFlyoutProperty =
    OstrelProperty<>::RegisterAttached<FlyoutBase, FlyoutBasePtr>(u"ContextFlyout");

}  // namespace ostrel::ui
