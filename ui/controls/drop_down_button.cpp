/*
 * Opens a flyout from a button by click, Alt+Down or F4 and mirrors the flyout's open state on the
 * button. Each of these routes ends in OeffneFlyout, which goes through the hook Klappteil::Zeige.
 * Ownership is recorded on the flyout itself as a weak reference: PruefeBesitz refuses a flyout
 * that another living control owns, and FlyoutGewechselt writes or clears the record when the
 * Flyout property changes. The split buttons at the end fetch their template parts and report
 * changes of IsChecked.
 */
#include "ui/controls/drop_down_button.h"

#include "ui/controls/border.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"

namespace ostrel::ui {

// ----- Klappteil -------------------------------------------------------------------

std::string KlappBesitzer::ToString() const {
  const auto k = Knopf.lock();
  return k ? k->get_Typ().Name() : std::string();
}

OstrelProperty<KlappBesitzer>* const Klappteil::KlappknopfBesitzerProperty =
    OstrelProperty<>::RegisterAttached<Klappteil, KlappBesitzer>(u"KlappknopfBesitzer");

// Null for a flyout without an owner and for one whose owner is destroyed, so a dead button leaves
// its flyout free to be taken. The lock ends with this call: the result does not keep the control
// alive, and the callers here just compare its address.
Control* Klappteil::BesitzerVon(const FlyoutBase& flyout) {
  const auto k = flyout.GetValue(KlappknopfBesitzerProperty).Knopf.lock();
  return static_cast<Control*>(k.get());
}

FlyoutBasePtr Klappteil::PruefeBesitz(Control& knopf, const FlyoutBasePtr& flyout) {
  if (!flyout) return flyout;
  if (Control* besitzer = BesitzerVon(*flyout); besitzer && besitzer != &knopf) throw UngueltigeOperation(SchonVergeben);
  return flyout;
}

// ----- DropDownButton --------------------------------------------------------------

OstrelProperty<FlyoutBasePtr>* const DropDownButton::FlyoutProperty =
    OstrelProperty<>::Register<DropDownButton, FlyoutBasePtr>(
        u"Flyout",
        {.Geaendert = [](OstrelObject& o, const FlyoutBasePtr& alt,
                         const FlyoutBasePtr& neu) { static_cast<DropDownButton&>(o).FlyoutGewechselt(alt, neu); },
         .Begrenze = [](OstrelObject& o, const FlyoutBasePtr& f) {
           return Klappteil::PruefeBesitz(static_cast<Control&>(o), f);
         }});
// Must stay above IsFlyoutOpenProperty: statics of one source file are initialised in the order of
// their definitions, and the next one dereferences this key.
const OstrelPropertyKey<bool>* const DropDownButton::IsFlyoutOpenPropertyKey =
    OstrelProperty<>::RegisterReadOnly<DropDownButton, bool>(u"IsFlyoutOpen");
const OstrelProperty<bool>* const DropDownButton::IsFlyoutOpenProperty =
    DropDownButton::IsFlyoutOpenPropertyKey->get_Property();

DropDownButton::DropDownButton() {
  // The local static runs its initialiser for the first button alone; registering per instance
  // would make one key press run Taste several times.
  static const bool einmal = [] {
    EventManager::RegisterClassHandler<KeyEventArgs>(
        &KlassenTyp(), UIElement::KeyDownEvent,
        [](UIElement& e, KeyEventArgs& a) { Taste(static_cast<DropDownButton&>(e), a); });
    return true;
  }();
  (void)einmal;
}

std::shared_ptr<DockPanel> DropDownButton::MitPfeil(std::shared_ptr<UIElement> inhalt) {
  if (!inhalt) throw NullArgumentFehler("inhalt");
  auto pfeil = std::make_shared<PathIcon>();
  pfeil->SetValue(PathIcon::DataProperty, Symbole::ChevronUnten());
  pfeil->SetValue(FrameworkElement::WidthProperty, PfeilGroesse);
  pfeil->SetValue(FrameworkElement::HeightProperty, PfeilGroesse);
  // With the gap of 8 and its own width of 12 the chevron takes 20 units beside the content.
  pfeil->SetValue(FrameworkElement::MarginProperty, Thickness(PfeilAbstand, 0, 0, 0));
  pfeil->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  DockPanel::SetDock(pfeil.get(), Dock::Right);
  auto panel = std::make_shared<DockPanel>();
  panel->get_Children().Add(pfeil.get());
  panel->get_Children().Add(inhalt.get());
  return panel;
}

void DropDownButton::OnClick() {
  // The base click comes first: OeffneFlyout reads the Flyout property afterwards, so a flyout set
  // during the click is the one that opens.
  Button::OnClick();
  OeffneFlyout();
}

void DropDownButton::OeffneFlyout() {
  // The local shared pointer keeps the flyout alive through the call, even if the property changes
  // meanwhile.
  if (const FlyoutBasePtr f = GetValue(FlyoutProperty); f && Klappteil::Zeige) Klappteil::Zeige(*f, *this);
}

void DropDownButton::FlyoutGewechselt(const FlyoutBasePtr& alt, const FlyoutBasePtr& neu) {
  // Ends the old subscription before anything else, so that the old flyout can no longer write
  // IsFlyoutOpen here.
  offenAbo_ = {};
  // Clears the record only while it still names this button; an entry made for another owner
  // stays.
  if (alt && Klappteil::BesitzerVon(*alt) == this) alt->ClearValue(Klappteil::KlappknopfBesitzerProperty);
  if (neu) {
    neu->SetValue(Klappteil::KlappknopfBesitzerProperty, KlappBesitzer{weak_from_this()});
    std::weak_ptr<Visual> schwach = weak_from_this();
    // The button is held weakly because the flyout may outlive it. The flyout is a plain pointer
    // because the subscription sits on that same flyout; a shared one would make it hold itself.
    offenAbo_ = neu->Abonniere(FlyoutBase::IsOpenProperty, [schwach, f = neu.get()]() {
      if (auto k = schwach.lock())
        k->SetValue(IsFlyoutOpenPropertyKey, f->GetValue(FlyoutBase::IsOpenProperty));
    });
  }
  // The subscription reports later changes only, so the present state is copied once here; without
  // a new flyout this gives false.
  SetValue(IsFlyoutOpenPropertyKey, neu && neu->GetValue(FlyoutBase::IsOpenProperty));
}

void DropDownButton::Taste(DropDownButton& b, KeyEventArgs& e) {
  if (e.get_Handled() || e.get_Source() != &b) return;
  // Enter and Space click (ButtonBase), and the click opens.
  const bool altRunter = e.Key == Key::Down && e.Modifikatoren == ModifierKeys::Alt;
  // The modifiers must match exactly, so Alt+F4 is not taken here and stays free for closing the
  // window.
  const bool f4 = e.Key == Key::F4 && e.Modifikatoren == ModifierKeys::None;
  if (!altRunter && !f4) return;
  // Set before the enabled check: a disabled button uses up the key too, though nothing opens.
  e.set_Handled(true);
  if (b.GetValue(UIElement::IsEnabledProperty)) b.OeffneFlyout();
}

ControlTemplatePtr DropDownButton::get_StandardVorlage() const {
  // One template serves all buttons of the class, so the builder must keep no state of a single
  // button; what differs comes in through the bindings.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<DropDownButton>([](DropDownButton&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
        k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
        k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
        k.Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
        rand->set_Child(MitPfeil(ContentControl::Darsteller(&k)));
        return rand;
      });
  return vorlage;
}

// ----- split buttons ---------------------------------------------------------------

void SplitButton::OnApplyTemplate() {
  primaer_ = GetTemplateChild<ButtonBase>(u"PART_PrimaryButton");
  sekundaer_ = GetTemplateChild<ButtonBase>(u"PART_SecondaryButton");
}

OstrelProperty<bool>* const ToggleSplitButton::IsCheckedProperty = OstrelProperty<>::Register<ToggleSplitButton, bool>(
    u"IsChecked", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) {
      auto& b = static_cast<ToggleSplitButton&>(o);
      // Neither the old nor the new value is passed on; a handler reads IsChecked from the sender.
      if (b.isCheckedChanged_.HatHandler()) b.isCheckedChanged_.Ausloesen(b);
    }});

}  // namespace ostrel::ui
