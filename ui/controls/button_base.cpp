/*
 * Turns pointer presses, Space and Enter into clicks and ties the button's enabled state to its
 * command. Class handlers forward events to static functions that record who holds the button in
 * zeigerDruck_, zeiger_ and leertaste_, change IsPressed through SetzeGedrueckt and call OnClick,
 * which raises Click and then runs the command. In the other direction a BefehlsBeobachter listens
 * to the command and calls PruefeCommand, which updates kannAusfuehren_ and the enabled state.
 */
#include "ui/controls/button_base.h"

#include "ui/core/automation_daten.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

// ----- command observer ----------------------------------------------------------

std::shared_ptr<BefehlsBeobachter> BefehlsBeobachter::Neu(ButtonBase& knopf, ICommandPtr befehl) {
  if (!befehl) throw NullArgumentFehler("befehl");
  // The observer gets only a weak pointer, so a long-lived command does not keep its buttons
  // alive. weak_from_this is empty while no shared_ptr owns the button; the first notification
  // would then end the subscription.
  std::shared_ptr<BefehlsBeobachter> b(new BefehlsBeobachter(knopf.weak_from_this(), std::move(befehl)));
  // The command's list holds the observer; the observer's Abo points back weakly.
  b->abo_ = b->befehl_->add_CanExecuteChanged([b] { b->Geaendert(); });
  return b;
}

void BefehlsBeobachter::Geaendert() {
  if (auto k = knopf_.lock())
    static_cast<ButtonBase&>(*k).PruefeCommand();
  else
    Loese();
}

void BefehlsBeobachter::Loese() {
  // The subscription may hold the last reference to this observer: take it out first,
  // so that the observer outlives its own Dispose.
  Abo abo = std::move(abo_);
  abo.Dispose();
}

// ----- registrations ---------------------------------------------------------------

RoutedEvent<RoutedEventArgs>* const ButtonBase::ClickEvent =
    EventManager::Register<RoutedEventArgs>(u"Click", RoutingStrategy::Bubble, &ButtonBase::KlassenTyp());
const OstrelPropertyKey<bool>* const ButtonBase::IsPressedPropertyKey =
    OstrelProperty<>::RegisterReadOnly<ButtonBase, bool>(u"IsPressed");
const OstrelProperty<bool>* const ButtonBase::IsPressedProperty = ButtonBase::IsPressedPropertyKey->get_Property();
OstrelProperty<ClickMode>* const ButtonBase::ClickModeProperty = OstrelProperty<>::Register<ButtonBase, ClickMode>(
    u"ClickMode", {.Pruefe = [](const ClickMode& m) { return static_cast<std::uint8_t>(m) < 2; }});
OstrelProperty<ICommandPtr>* const ButtonBase::CommandProperty = OstrelProperty<>::Register<ButtonBase, ICommandPtr>(
    u"Command", {.Geaendert = [](OstrelObject& o, const ICommandPtr& alt, const ICommandPtr& neu) {
      static_cast<ButtonBase&>(o).CommandGewechselt(alt, neu);
    }});
OstrelProperty<Wert>* const ButtonBase::CommandParameterProperty = OstrelProperty<>::Register<ButtonBase, Wert>(
    u"CommandParameter",
    {.Geaendert = [](OstrelObject& o, const Wert&, const Wert&) { static_cast<ButtonBase&>(o).PruefeCommand(); }});

ButtonBase::ButtonBase() {
  // A function-local static runs this once, at the first construction; registering per instance
  // would add the handlers again for each button.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent, [](UIElement& e, PointerEventArgs& a) { Gedrueckt(static_cast<ButtonBase&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerMovedEvent, [](UIElement& e, PointerEventArgs& a) { Bewegt(static_cast<ButtonBase&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerReleasedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           Losgelassen(static_cast<ButtonBase&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerCaptureLostEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           FangVerloren(static_cast<ButtonBase&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) { TasteRunter(static_cast<ButtonBase&>(e), a); });
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyUpEvent, [](UIElement& e, KeyEventArgs& a) { TasteHoch(static_cast<ButtonBase&>(e), a); });
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::LostFocusEvent,
                                                        [](UIElement& e, RoutedEventArgs& a) {
                                                          // A LostFocus with another source, such as an
                                                          // element inside the button, must not cancel the
                                                          // press.
                                                          if (a.get_Source() == &e) static_cast<ButtonBase&>(e).Abbrechen();
                                                        });
    return true;
  }();
  (void)einmal;
  auto& d = AutomationDaten::Von(this);
  d.set_Rolle(AutomationRolle::Schaltflaeche);
  d.set_Aktionen(AutomationAktionen::Ausloesen);
}

ButtonBase::~ButtonBase() {
  // The command's list keeps the observer alive, so without this it would stay subscribed until
  // the next CanExecuteChanged finds the button gone.
  if (beobachter_) beobachter_->Loese();
}

// ----- clicking --------------------------------------------------------------------

void ButtonBase::OnClick() {
  // A handler may drop the last reference (closing the window the button sits in); the
  // rest of the click, the command included, still needs the button.
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  std::unique_ptr<RoutedEventArgs> frisch;
  RoutedEventArgs* args;
  if (loestAus_) {
    // A handler clicked again: the outer handlers keep their own arguments.
    frisch = std::make_unique<RoutedEventArgs>(ClickEvent);
    args = frisch.get();
  } else {
    // The arguments object is reused, so a repeating button allocates it once; source and handled
    // flag are left over from the last click and must be reset.
    if (!klickArgs_) klickArgs_ = std::make_unique<RoutedEventArgs>(ClickEvent);
    args = klickArgs_.get();
    args->set_Source(nullptr);
    args->set_Handled(false);
  }
  // Restored later rather than set to false: after a nested click the outer event is still
  // running, and a further nested click must not take klickArgs_ from it.
  const bool vorher = loestAus_;
  loestAus_ = true;
  try {
    RaiseEvent(args);
  } catch (...) {
    loestAus_ = vorher;
    throw;
  }
  loestAus_ = vorher;
  // The handlers may have replaced the command; run the one set now.
  if (const ICommandPtr befehl = GetValue(CommandProperty)) {
    // A handled Click does not stop the command, but an exception from a handler does. CanExecute
    // gets the same parameter as Execute.
    const Wert parameter = GetValue(CommandParameterProperty);
    if (befehl->CanExecute(parameter)) befehl->Execute(parameter);
  }
}

bool ButtonBase::ImKlickbereich(ZeigerArt, double x, double y) {
  const Rect& r = get_Lage();
  // The right and bottom edges are outside: at a width of 100, x = 99.5 counts and x = 100 does
  // not.
  return x >= 0 && y >= 0 && x < r.Width && y < r.Height;
}

void ButtonBase::SetzeGedrueckt(bool gedrueckt) {
  const bool vorher = get_IsPressed();
  SetValue(IsPressedPropertyKey, gedrueckt);
  // Read back, so the notification follows the effective value and fires on a change only; moves
  // inside a pressed button do not restart a RepeatButton.
  const bool jetzt = get_IsPressed();
  if (jetzt != vorher) OnIsPressedChanged(jetzt);
}

bool ButtonBase::Enthaelt(const PointerEventArgs& e) {
  const graphics::Point p = e.PositionIn(this);
  return ImKlickbereich(e.ZeigerArt, p.X, p.Y);
}

void ButtonBase::Abbrechen() {
  leertaste_ = false;
  if (zeigerDruck_) {
    // Cleared before the capture is released, so a capture-lost event raised by that finds no
    // press to end in FangVerloren.
    zeigerDruck_ = false;
    if (EingabeVerwaltung* v = EingabeVerwaltung::Von(this)) v->GibFrei(this, zeiger_);
  }
  SetzeGedrueckt(false);
}

// ----- command ---------------------------------------------------------------------

void ButtonBase::CommandGewechselt(const ICommandPtr&, const ICommandPtr& neu) {
  if (beobachter_) {
    beobachter_->Loese();
    beobachter_.reset();
  }
  if (neu) beobachter_ = BefehlsBeobachter::Neu(*this, neu);
  PruefeCommand();
}

void ButtonBase::PruefeCommand() {
  const ICommandPtr befehl = GetValue(CommandProperty);
  const bool kann = !befehl || befehl->CanExecute(GetValue(CommandParameterProperty));
  if (kann == kannAusfuehren_) return;
  kannAusfuehren_ = kann;
  AktualisiereIsEnabled();
}

// ----- pointer ---------------------------------------------------------------------

void ButtonBase::Gedrueckt(ButtonBase& b, PointerEventArgs& e) {
  // A second left press while one pointer holds the button is ignored, so another finger cannot
  // take over zeiger_.
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links || b.zeigerDruck_) return;
  e.set_Handled(true);
  EingabeVerwaltung* v = EingabeVerwaltung::Von(&b);
  // Without capture there is no press: a release outside the button might not arrive, and
  // IsPressed would stay set.
  if (!v || !v->Fange(&b, e.ZeigerId)) return;
  b.zeigerDruck_ = true;
  b.zeiger_ = e.ZeigerId;
  // Set before the click, so handlers see IsPressed true and a RepeatButton has already started
  // its repetition.
  b.SetzeGedrueckt(true);
  if (b.get_Modus() == ClickMode::Press && b.get_Aktiv()) b.OnClick();
}

void ButtonBase::Bewegt(ButtonBase& b, PointerEventArgs& e) {
  if (e.get_Handled() || !b.zeigerDruck_ || e.ZeigerId != b.zeiger_) return;
  // Dragging out clears IsPressed and dragging back sets it again, so a release outside gives no
  // click.
  b.SetzeGedrueckt(b.Enthaelt(e));
  e.set_Handled(true);
}

void ButtonBase::Losgelassen(ButtonBase& b, PointerEventArgs& e) {
  if (e.get_Handled() || !b.zeigerDruck_ || e.ZeigerId != b.zeiger_ || e.GeaenderteTaste != ZeigerTasten::Links)
    return;
  e.set_Handled(true);
  // Decided before the lines below clear IsPressed. The click itself comes last, when press and
  // capture are already given up, and b is not touched after it.
  const bool klick = b.get_IsPressed() && b.get_Modus() == ClickMode::Release && b.Enthaelt(e);
  b.zeigerDruck_ = false;
  b.SetzeGedrueckt(false);
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&b)) v->GibFrei(&b, e.ZeigerId);
  if (klick && b.get_Aktiv()) b.OnClick();
}

void ButtonBase::FangVerloren(ButtonBase& b, PointerEventArgs& e) {
  // Handled is not checked: the capture is gone whatever another handler did. A held Space keeps
  // the button pressed.
  if (!b.zeigerDruck_ || e.ZeigerId != b.zeiger_) return;
  b.zeigerDruck_ = false;
  if (!b.leertaste_) b.SetzeGedrueckt(false);
}

// ----- keys ------------------------------------------------------------------------

void ButtonBase::TasteRunter(ButtonBase& b, KeyEventArgs& e) {
  if (e.get_Handled() || e.get_Source() != &b || e.Modifikatoren != ModifierKeys::None) return;
  if (e.Key == Key::Space) {
    e.set_Handled(true);
    if (e.Wiederholung) return;
    b.leertaste_ = true;
    b.SetzeGedrueckt(true);
    if (b.get_Modus() == ClickMode::Press && b.get_Aktiv()) b.OnClick();
  } else if (e.Key == Key::Enter) {
    // Enter clicks on key down in both click modes, without setting IsPressed.
    e.set_Handled(true);
    if (b.get_Aktiv()) b.OnClick();
  }
}

void ButtonBase::TasteHoch(ButtonBase& b, KeyEventArgs& e) {
  // A Space that went down elsewhere has not set leertaste_, so its release here does nothing.
  if (e.get_Handled() || e.Key != Key::Space || !b.leertaste_) return;
  e.set_Handled(true);
  b.leertaste_ = false;
  const bool klick = b.get_IsPressed() && b.get_Modus() == ClickMode::Release;
  // A pointer that still holds the button keeps it pressed.
  if (!b.zeigerDruck_) b.SetzeGedrueckt(false);
  if (klick && b.get_Aktiv()) b.OnClick();
}

}  // namespace ostrel::ui
