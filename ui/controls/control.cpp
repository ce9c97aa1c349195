/*
 * Builds a control's template tree, hosts it and replaces it. Setting Template merely raises
 * vorlageNoetig_; the next measure calls ApplyTemplate, which drops the old tree, builds and
 * attaches the new one, then runs OnApplyTemplate and the visual states. wurzel_ and kontext_ form
 * a pair, stored after a successful build and dropped together. Theme and resource changes do not
 * rebuild the tree but are passed to the context's bindings. Class handlers keep the focus flag,
 * and a budgeted search finds an element that can take focus.
 */
#include "ui/controls/control.h"

#include "ui/core/automation_daten.h"
#include "ui/controls/visual_state_manager.h"
#include "ui/core/erster_fehler.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

namespace {
// For properties that change the painting but not the size: a redraw is enough and layout is not
// run.
template <class T>
PropertyMetadata<T> Zeichnend() {
  return {.Geaendert = [](OstrelObject& o, const T&, const T&) { static_cast<Visual&>(o).InvalidateVisual(); }};
}
// Border widths and padding take up space, so a change needs a new measure and not just a redraw.
PropertyMetadata<Thickness> Rand() {
  return {.Geaendert = [](OstrelObject& o, const Thickness&, const Thickness&) {
            static_cast<UIElement&>(o).InvalidateMeasure();
          },
          .Pruefe = [](const Thickness& t) { return Control::IstRand(t); }};
}
// Alignment moves content inside a given area and leaves the desired size as it is, so arranging
// again is enough. The check admits the underlying values 0 to 3.
template <class T>
PropertyMetadata<T> Ausgerichtet() {
  return {.Standardwert = T::Stretch,
          .Geaendert = [](OstrelObject& o, const T&, const T&) { static_cast<UIElement&>(o).InvalidateArrange(); },
          .Pruefe = [](const T& a) { return static_cast<std::uint8_t>(a) < 4; }};
}
}  // namespace

// Registration order is the table order of the model; Template follows the seven.
OstrelProperty<graphics::BrushPtr>* const Control::BackgroundProperty =
    OstrelProperty<>::Register<Control, graphics::BrushPtr>(u"Background", Zeichnend<graphics::BrushPtr>());
OstrelProperty<graphics::BrushPtr>* const Control::BorderBrushProperty =
    OstrelProperty<>::Register<Control, graphics::BrushPtr>(u"BorderBrush", Zeichnend<graphics::BrushPtr>());
OstrelProperty<Thickness>* const Control::BorderThicknessProperty =
    OstrelProperty<>::Register<Control, Thickness>(u"BorderThickness", Rand());
OstrelProperty<Thickness>* const Control::PaddingProperty =
    OstrelProperty<>::Register<Control, Thickness>(u"Padding", Rand());
// Borrows the redraw callback from Zeichnend and adds a check of its own, which that helper does
// not provide.
OstrelProperty<CornerRadius>* const Control::CornerRadiusProperty = OstrelProperty<>::Register<Control, CornerRadius>(
    u"CornerRadius", {.Geaendert = Zeichnend<CornerRadius>().Geaendert,
                      .Pruefe = [](const CornerRadius& r) { return r.get_IstGueltig(); }});
OstrelProperty<HorizontalAlignment>* const Control::HorizontalContentAlignmentProperty =
    OstrelProperty<>::Register<Control, HorizontalAlignment>(u"HorizontalContentAlignment",
                                                             Ausgerichtet<HorizontalAlignment>());
OstrelProperty<VerticalAlignment>* const Control::VerticalContentAlignmentProperty =
    OstrelProperty<>::Register<Control, VerticalAlignment>(u"VerticalContentAlignment",
                                                           Ausgerichtet<VerticalAlignment>());

OstrelProperty<ControlTemplatePtr>* const Control::TemplateProperty =
    OstrelProperty<>::Register<Control, ControlTemplatePtr>(
        u"Template", {.Geaendert = [](OstrelObject& o, const ControlTemplatePtr&, const ControlTemplatePtr&) {
          auto& c = static_cast<Control&>(o);
          // Nothing is built here, so several changes before one measure cost one build. The old
          // tree stays attached until ApplyTemplate runs.
          c.vorlageNoetig_ = true;
          c.InvalidateMeasure();
        }});
const OstrelPropertyKey<bool>* const Control::IsFocusVisiblePropertyKey =
    OstrelProperty<>::RegisterReadOnly<Control, bool>(u"IsFocusVisible");
const OstrelProperty<bool>* const Control::IsFocusVisibleProperty = Control::IsFocusVisiblePropertyKey->get_Property();

bool Control::IstRand(const Thickness& d) noexcept {
  return d.get_IstEndlich() && d.Left >= 0 && d.Top >= 0 && d.Right >= 0 && d.Bottom >= 0;
}

void Control::FokusRand(UIElement& sender, RoutedEventArgs& args) {
  // Focus events of elements inside the control can reach this handler too; without the test a
  // focused child would switch the flag of the control around it.
  if (args.get_Source() != &sender) return;
  auto* c = dynamic_cast<Control*>(&sender);
  if (!c) return;
  const EingabeVerwaltung* e = EingabeVerwaltung::Von(c);
  // Reads the current focus state and not the kind of event, so one handler serves both events:
  // after a loss the focus is no longer on this control and the result is false. Without an input
  // manager it is false as well.
  const bool sichtbar = e && e->get_Fokus() == c && e->get_FokusPerTastatur();
  c->SetValue(IsFocusVisiblePropertyKey, sichtbar);
}

namespace {
// Installed with the first control: the focus handlers and Focusable true.
void InstalliereKlasse() {
  // A static inside a function, so the overrides and handlers are registered once, however many
  // controls are made.
  static const bool einmal = [] {
    const Typ* typ = &Control::KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, &Control::FokusRand, true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::LostFocusEvent, &Control::FokusRand, true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent,
        [](UIElement& e, PointerEventArgs&) {
          // Clears the flag whatever element the press came from; there is no source test as in
          // FokusRand.
          if (auto* c = dynamic_cast<Control*>(&e)) c->SetValue(Control::IsFocusVisiblePropertyKey, false);
        },
        true);
    return true;
  }();
  (void)einmal;
}
}  // namespace

Control::Control() { InstalliereKlasse(); }

// Filled statically, before any thread runs: the window connection reads a control's
// background on whatever thread owns its window.
[[maybe_unused]] static const bool hintergrundNaht =
    (Nahtstellen::Hintergrund = [](const UIElement& e) -> graphics::BrushPtr {
       const auto* control = dynamic_cast<const Control*>(&e);
       return control ? control->GetValue(Control::BackgroundProperty) : nullptr;
     },
     true);

namespace detail {
OstrelObject& AlsObjekt(Control& control) noexcept { return control; }
}  // namespace detail

ControlTemplate::ControlTemplate(const Typ* targetType, Baufunktion baue) : ziel_(targetType), baue_(std::move(baue)) {
  // Has to come before the type test below, which dereferences the pointer.
  if (!targetType) throw NullArgumentFehler("targetType");
  if (!baue_) throw NullArgumentFehler("baue");
  if (!targetType->IstAbgeleitetVon(Control::KlassenTyp()))
    throw ArgumentFehler(targetType->Name() + " ist kein Control.", "targetType");
}

std::shared_ptr<FrameworkElement> ControlTemplate::Baue(Control& control, VorlagenKontext& kontext) const {
  // The build runs inside the control's measure; what its bindings read marks parts.
  const FrameworkElement::OhneThemespur ohneSpur;
  auto wurzel = baue_(control, kontext);
  // ApplyTemplate dereferences the root right after the build, so a missing one is turned into an
  // error here.
  if (!wurzel) throw UngueltigeOperation("Die Vorlage für " + ziel_->Name() + " hat keine Wurzel geliefert.");
  return wurzel;
}

Control::~Control() {
  // Bindings hold subscriptions on this control; they end with it.
  if (kontext_) kontext_->Loese();
}

void Control::PruefeTeilname(std::u16string_view name) {
  if (IstNurLeerraum(name)) throw ArgumentFehler("Der Name darf nicht leer sein.", "name");
}

void Control::MeldeTeilfehler(const std::string& meldung) {
  const auto fehler = std::make_exception_ptr(UngueltigeOperation(meldung));
  if (!SignalArgs::MeldeAusnahme(fehler)) std::rethrow_exception(fehler);
}

void Control::MarkiereVorlagenTeile(Visual& element, std::int32_t tiefe) {
  // Marks before testing the depth: the root has depth 0, elements at depth 1024 are still marked,
  // and their children are not. The limit keeps the recursion from exhausting the stack. Visuals
  // that are no framework elements get no mark, but their children are visited.
  if (element.get_IstRahmenelement()) static_cast<FrameworkElement&>(element).MarkiereVorlagenTeil(true);
  if (tiefe >= HoechsteTiefe) return;
  for (std::int32_t i = 0; i < element.get_Kinderzahl(); ++i)
    if (Visual* k = element.GetVisualChild(i)) MarkiereVorlagenTeile(*k, tiefe + 1);
}

std::span<const OstrelProperty<>* const> Control::get_Speichervorrat() const noexcept {
  static const Speichervorrat vorrat{TemplateProperty, ThemeProperty};
  return vorrat.get_Liste();
}

void Control::EntferneVorlage() {
  // Both members are emptied before any other code runs, so a handler called during the removal
  // sees a control without a template, not a half-removed one.
  auto wurzel = std::move(wurzel_);
  auto kontext = std::move(kontext_);
  wurzel_.reset();
  kontext_.reset();
  if (kontext) kontext->Loese();
  if (wurzel && wurzel->get_VisualParent() == this) {
    RemoveVisualChild(wurzel.get());
    // ContentPresenter::get_IstAbgehaengt looks for this mark at the top of the parent chain.
    // Without it a content element could not move from the old presenter to the one in the new
    // tree.
    wurzel->MarkiereAbgeloest(true);
  }
}

// Cleans up a build that has not reached wurzel_ and kontext_, so EntferneVorlage could not find
// it. The root is null if Baue itself failed, and has no parent yet if the error came before it
// was attached.
void Control::AufraeumenNachFehler(Control& control, VorlagenKontext& kontext, FrameworkElement* wurzel) {
  kontext.Loese();
  if (wurzel && wurzel->get_VisualParent() == &control) {
    control.RemoveVisualChild(wurzel);
    wurzel->MarkiereAbgeloest(true);
  }
}

bool Control::ApplyTemplate() {
  PruefeZugriff();
  if (!vorlageNoetig_) return false;
  // Cleared first, so a Template set during the build or in OnApplyTemplate stays pending. It also
  // means that a failed build is not repeated until something raises the flag again.
  vorlageNoetig_ = false;
  EntferneVorlage();
  ControlTemplatePtr vorlage = GetValue(TemplateProperty);
  if (!vorlage) vorlage = get_StandardVorlage();
  // True means that a pending request was dealt with, not that a tree exists: the old one is
  // already gone, and handled errors below return true as well.
  if (!vorlage) return true;

  SignalArgs::Bereich bereich;
  // A template for a base class suits derived controls, but not the reverse: one made for
  // ContentControl fits a UserControl and is refused on a plain Control.
  if (!get_Typ().IstAbgeleitetVon(vorlage->get_TargetType())) {
    const auto fehler = std::make_exception_ptr(UngueltigeOperation(
        "Die Vorlage für " + vorlage->get_TargetType().Name() + " passt nicht auf " + get_Typ().Name() + "."));
    if (SignalArgs::MeldeEinmal(fehler)) return true;
    std::rethrow_exception(fehler);
  }
  // Takes over the extent that the template noted after its last successful Baue; MerkeUmfang
  // below updates it for the next control.
  const auto kontext = VorlagenKontext::Neu(*this, vorlage->get_Umfang());
  std::shared_ptr<FrameworkElement> wurzel;
  {
    // Subscriptions made while it builds find the context through this control.
    const VorlagenKontext::Bau bau(*kontext);
    try {
      wurzel = vorlage->Baue(*this, *kontext);
      vorlage->MerkeUmfang(kontext->get_Umfang());
      // Every target bound during the build must lie in the returned tree.
      kontext->SetzeWurzel(*wurzel);
      // Done before attaching, so the parts already carry their mark when they join the control's
      // tree.
      MarkiereVorlagenTeile(*wurzel, 0);
      AddVisualChild(wurzel.get());
    } catch (...) {
      const std::exception_ptr fehler = std::current_exception();
      // Cleaning up comes before reporting, so an error handler does not meet a half-built tree.
      AufraeumenNachFehler(*this, *kontext, wurzel.get());
      if (SignalArgs::MeldeEinmal(fehler)) return true;
      throw;
    }
  }
  // Must be stored before OnApplyTemplate, because GetTemplateChild looks up parts through
  // kontext_.
  wurzel_ = std::move(wurzel);
  kontext_ = kontext;
  kontext->Angewendet();
  try {
    OnApplyTemplate();
  } catch (...) {
    // The new tree stays in place when OnApplyTemplate fails. If the error is handled, the visual
    // states are still set up; otherwise they are skipped.
    if (!SignalArgs::MeldeEinmal(std::current_exception())) throw;
  }
  VisualStateManager::NachVorlage(*this);
  return true;
}

graphics::Size Control::MeasureOverride(double width, double height) {
  // A template set while one is applied (from OnApplyTemplate) marks measure during this
  // measure, which settles that mark: build it now, a bounded number of times.
  ApplyTemplate();
  // If OnApplyTemplate sets another template each time, one measure makes 1 + 8 = 9 builds and
  // then goes on with the last tree; the flag stays set for a later measure.
  for (std::int32_t i = 0; vorlageNoetig_ && i < HoechsteNeubauten; ++i) ApplyTemplate();
  if (!wurzel_) return {0, 0};
  wurzel_->Measure(width, height);
  return wurzel_->get_Wunschgroesse();
}

graphics::Size Control::ArrangeOverride(double width, double height) {
  // The root gets the whole area. Padding is not subtracted here; a template has to apply it, as
  // ContentControl::Darsteller does.
  if (wurzel_) wurzel_->Arrange(0, 0, width, height);
  return {width, height};
}

void Control::OnThemeChanged(const Theme* alt, const Theme* neu) {
  FrameworkElement::OnThemeChanged(alt, neu);
  // Held: a binding's handler may replace the template. Raises nothing: a class's own
  // theme reaction after this call still runs, and the error leaves through "Theme".
  if (const auto k = kontext_) k->Themewechsel();
}

void Control::OnRessourcenGeaendert() {
  // Held: a binding's handler may replace the template, which drops the context.
  if (const auto k = kontext_) k->AktualisiereAlle();
}

// With a template the control itself is not hit, which leaves hits to the elements of its tree.
// Without one the base class decides.
bool Control::HitTestCore(double x, double y) { return wurzel_ ? false : FrameworkElement::HitTestCore(x, y); }

std::shared_ptr<AutomationPeer> Control::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

UIElement* FokusHilfe::Suche(Visual* element, std::int32_t& budget) {
  if (!element) return nullptr;
  // The budget is shared by all branches, so it limits the total number of visits, not the depth.
  // With 3 units, a root, its first child and a grandchild use it up, and a second child is not
  // examined even if it could take focus.
  if (budget <= 0) return nullptr;
  --budget;
  // A subtree that is not visible is skipped as a whole, whereas an element that is disabled or
  // not focusable is passed over and its children are still searched.
  if (element->GetValue(Visual::VisibilityProperty) != Visibility::Visible) return nullptr;
  auto* u = element->get_IstElement() ? static_cast<UIElement*>(element) : nullptr;
  if (u && u->GetValue(UIElement::FocusableProperty) && u->GetValue(UIElement::IsEnabledProperty)) return u;
  for (std::int32_t i = 0; i < element->get_Kinderzahl(); ++i)
    if (UIElement* f = Suche(element->GetVisualChild(i), budget)) return f;
  return nullptr;
}

}  // namespace ostrel::ui
