// Buttons: the press and key edge list as a table of scripts (what IsPressed did and
// when Click came), re-entrant clicks, the repeat button over scripted frame times, the
// cancel button through a window double, commands with their observer, and the
// validation of ClickMode, Delay and Interval.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/layout/stack_panel.h"
#include "tests/ui/themes/textthema.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Writes "P+"/"P-" for every change of IsPressed and "K" for every Click.
class Protokollknopf : public Button {
 public:
  // Must be set before the first change of IsPressed, because the override below writes through it
  // directly. Buehne::Vorbereite points it at its own log, which outlives the button there.
  std::vector<std::string>* log = nullptr;
  void OnIsPressedChanged(bool p) override { log->push_back(p ? "P+" : "P-"); }
};

// A border that takes the pointer over the whole button (the theme's templates come later).
const ControlTemplatePtr& Flaeche() {
  // Built on the first call and shared by the buttons of this document that use it. The factory
  // runs per templated button, so each one still gets its own border.
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<ButtonBase>([](ButtonBase&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        rand->SetValue(Border::BackgroundProperty, Border::Trefferpinsel());
        rand->set_Child(ContentControl::Darsteller(&k));
        return rand;
      });
  return v;
}

// Joins the entries with single spaces, so "P+", "P-", "K" become "P+ P- K". An empty log gives an
// empty string, which is what the table expects where nothing may happen.
std::string Zeile(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& z : v) s += (s.empty() ? "" : " ") + z;
  return s;
}

// The order of the members matters: w is built last, and its initialiser calls Vorbereite, which
// already uses log, panel and both buttons. The click handler keeps this, so a Buehne must stay
// where it was constructed.
struct Buehne {
  std::vector<std::string> log;
  std::shared_ptr<StackPanel> panel = std::make_shared<StackPanel>();
  std::shared_ptr<Protokollknopf> knopf = std::make_shared<Protokollknopf>();
  std::shared_ptr<Button> anderer = std::make_shared<Button>();
  Fensterbank w;
  Buehne() : w(Vorbereite(), 400, 300) {
    knopf->AddHandler(ButtonBase::ClickEvent, [this](UIElement&, RoutedEventArgs&) { log.push_back("K"); });
    w.Layout();
  }
  std::shared_ptr<UIElement> Vorbereite() {
    ostrel::ui::test::InstalliereTextthema();
    knopf->log = &log;
    // The cast gives both list elements the type Button*; with two different pointer types the
    // loop's list could not be deduced.
    for (auto* b : {static_cast<Button*>(knopf.get()), anderer.get()}) {
      b->SetValue(Control::TemplateProperty, Flaeche());
      // knopf goes into the panel first and measures 100 by 40, so the scripts' point (50, 20) is
      // its middle, (55, 20) and (60, 20) are still on it, and (300, 200) lies outside both
      // buttons.
      b->SetValue(FrameworkElement::WidthProperty, 100.0);
      b->SetValue(FrameworkElement::HeightProperty, 40.0);
      b->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
      panel->get_Children().Add(b);
    }
    return panel;
  }
  // Sends a key-down whose time is one more than the last, so no two key events of a script share
  // a time. wiederholt marks the event as the auto-repeat of a held key.
  void Runter(Key k, ModifierKeys m = ModifierKeys::None, bool wiederholt = false) {
    w.Sende(EingabeEreignis::Taste(true, k, m, wiederholt, ++w.zeit, 0));
  }
  void Hoch(Key k, ModifierKeys m = ModifierKeys::None) { w.Sende(EingabeEreignis::Taste(false, k, m, false, ++w.zeit, 0)); }
};

TEST(ButtonBase, RandfaelleAlsTabelle) {
  // One script with the log it must leave. On a release click the button first lets go and then
  // clicks, hence "P- K" and not "K P-".
  struct Fall {
    const char* name;
    std::function<void(Buehne&)> skript;
    const char* erwartet;
  };
  const std::vector<Fall> faelle = {
      {"drinnen", [](Buehne& b) { b.w.Druecke(50, 20); b.w.Lasse(50, 20); }, "P+ P- K"},
      {"hinaus", [](Buehne& b) { b.w.Druecke(50, 20); b.w.Bewege(300, 200); b.w.Lasse(300, 200); }, "P+ P-"},
      {"zurueck",
       [](Buehne& b) {
         // The pointer stays down all the while. Leaving the button takes IsPressed back,
         // returning sets it again, and since the release then happens inside, it clicks: P+ P- P+
         // P- K.
         b.w.Druecke(50, 20);
         b.w.Bewege(300, 200);
         b.w.Bewege(60, 20);
         b.w.Lasse(60, 20);
       },
       "P+ P- P+ P- K"},
      {"Press",
       [](Buehne& b) {
         // In this mode the click belongs to the press: K follows P+ at once, and the release only
         // adds P-.
         b.knopf->SetValue(ButtonBase::ClickModeProperty, ClickMode::Press);
         b.w.Druecke(50, 20);
         b.w.Lasse(50, 20);
       },
       "P+ K P-"},
      {"zweiter Zeiger",
       [](Buehne& b) {
         // The last argument tells the two pointers apart. Two presses and two releases on the
         // button still leave a single P+ P- K; the log does not show which of the releases ended
         // the press.
         b.w.Druecke(50, 20, 1);
         b.w.Druecke(55, 20, 2);
         b.w.Lasse(55, 20, 2);
         b.w.Lasse(50, 20, 1);
       },
       "P+ P- K"},
      {"Leertaste", [](Buehne& b) { b.knopf->Focus(); b.Runter(Key::Space); b.Hoch(Key::Space); }, "P+ P- K"},
      {"Leertaste gehalten",
       [](Buehne& b) {
         // The two repeated key-downs add nothing: no second P+ and no click until the key goes
         // up.
         b.knopf->Focus();
         b.Runter(Key::Space);
         b.Runter(Key::Space, ModifierKeys::None, true);
         b.Runter(Key::Space, ModifierKeys::None, true);
         b.Hoch(Key::Space);
       },
       "P+ P- K"},
      {"Leertaste mit Umschalt",
       [](Buehne& b) {
         // With Shift held the space bar neither presses nor clicks, so the log stays empty.
         b.knopf->Focus();
         b.Runter(Key::Space, ModifierKeys::Shift);
         b.Hoch(Key::Space, ModifierKeys::Shift);
       },
       ""},
      {"Eingabe", [](Buehne& b) { b.knopf->Focus(); b.Runter(Key::Enter); b.Hoch(Key::Enter); }, "K"},
      {"Leertaste, dann Fokus weg",
       [](Buehne& b) {
         // Moving the focus away ends the press without a click. anderer writes no log, so the
         // late key-up could only show here if knopf still reacted to it.
         b.knopf->Focus();
         b.Runter(Key::Space);
         b.anderer->Focus();
         b.Hoch(Key::Space);
       },
       "P+ P-"},
      {"gesperrt",
       [](Buehne& b) {
         b.knopf->SetValue(UIElement::IsEnabledProperty, false);
         b.w.Druecke(50, 20);
         b.w.Lasse(50, 20);
       },
       ""},
      {"gesperrt mitten im Druck",
       [](Buehne& b) {
         // Disabling during the press must still lead to P-, or the button would stay pressed, and
         // the release must bring no K.
         b.w.Druecke(50, 20);
         b.knopf->SetValue(UIElement::IsEnabledProperty, false);
         b.w.Lasse(50, 20);
       },
       "P+ P-"},
  };
  for (const auto& f : faelle) {
    // A fresh stage per case, so that no ClickMode, disabled state or focus carries over from the
    // case before.
    Buehne b;
    f.skript(b);
    EXPECT_EQ(Zeile(b.log), f.erwartet) << f.name;
    // Whatever way the script took, the button must not end up pressed, even where the log is
    // empty.
    EXPECT_FALSE(b.knopf->get_IsPressed()) << f.name;
  }
}

TEST(ButtonBase, WiederEintretenderKlickBekommtFrischeArgumente) {
  ostrel::ui::test::InstalliereTextthema();
  auto b = std::make_shared<Button>();
  std::vector<RoutedEventArgs*> gesehen;
  // Limits the nesting to one level; without it the handler would click itself without end.
  bool zweitesMal = false;
  b->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs& a) {
    gesehen.push_back(&a);
    if (!zweitesMal) {
      zweitesMal = true;
      b->OnClick();
    } else {
      a.set_Handled(true);
    }
  });
  // Starts as true, so the check below also fails if the second handler does not run. The final
  // argument true lets that handler see handled events as well. It therefore runs twice: first for
  // the inner click, storing true, then for the outer one, storing false, and the outer value is
  // the one that remains.
  bool aussenBehandelt = true;
  b->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs& a) { aussenBehandelt = a.get_Handled(); }, true);
  b->OnClick();
  ASSERT_EQ(gesehen.size(), 2u);
  // Both argument objects are alive at the same time during the nested click, so different
  // addresses do mean different objects.
  EXPECT_NE(gesehen[0], gesehen[1]);
  EXPECT_FALSE(aussenBehandelt);  // the inner handler marked only its own arguments
  // The kept object serves the next click again, cleared.
  gesehen.clear();
  // Keeps the handler from nesting, so both clicks take the branch that marks the arguments
  // handled. The first handler was added without the flag for handled events; seeing it twice
  // shows that the mark of one click is gone at the next.
  zweitesMal = true;
  b->OnClick();
  b->OnClick();
  ASSERT_EQ(gesehen.size(), 2u);
  EXPECT_EQ(gesehen[0], gesehen[1]);
}

TEST(RepeatButton, GehaltenEineSekundeMitSpaetemBild) {
  ostrel::ui::test::InstalliereTextthema();
  auto r = std::make_shared<RepeatButton>();
  r->SetValue(Control::TemplateProperty, Flaeche());
  EXPECT_EQ(r->GetValue(ButtonBase::ClickModeProperty), ClickMode::Press);
  Fensterbank w(r, 100, 40);
  // Negative until the first frame, so the click that comes with the press itself is logged as "D"
  // instead of a time.
  std::int64_t jetzt = -1;
  std::vector<std::string> klicks;
  r->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) {
    klicks.push_back(jetzt < 0 ? "D" : std::to_string(jetzt));
  });
  w.Druecke(50, 20);
  EXPECT_EQ(w.eingabe.get_TaktTeilnehmerZahl(), 1u);
  // Frames every 20 ms, but the one after 500 comes 300 ms late.
  std::vector<std::int64_t> zeiten;
  for (std::int64_t t = 0; t <= 500; t += 20) zeiten.push_back(t);
  for (std::int64_t t = 800; t <= 1000; t += 20) zeiten.push_back(t);
  for (std::int64_t t : zeiten) {
    // The frames go straight to the button, and the handler reads jetzt to log the frame in which
    // a click came.
    jetzt = t;
    EXPECT_TRUE(r->Takt(t)) << t;
  }
  // The first frame, 0, starts the count. With a delay of 400 and an interval of 50, clicks are
  // due at 400, 450, 500 and so on, and each comes with the first frame at or after it: 450 at
  // 460. At 800 six are due (550 to 800), but only four are made and the rest are dropped. The
  // grid stays as it was: 850 comes at 860, 950 at 960.
  EXPECT_EQ(Zeile(klicks), "D 400 460 500 800 800 800 800 860 900 960 1000");
  w.Lasse(50, 20);
  // This frame goes through the window's input instead: after the release the button has left the
  // clock, so nobody wants another frame and the count stays at 12.
  EXPECT_FALSE(w.eingabe.Takt(1020));
  EXPECT_EQ(w.eingabe.get_TaktTeilnehmerZahl(), 0u);
  EXPECT_EQ(klicks.size(), 12u);
}

TEST(RepeatButton, GrenzenVonDelayUndInterval) {
  ostrel::ui::test::InstalliereTextthema();
  auto r = std::make_shared<RepeatButton>();
  r->SetValue(Control::TemplateProperty, Flaeche());
  EXPECT_EQ(r->GetValue(RepeatButton::DelayProperty), 400);
  EXPECT_EQ(r->GetValue(RepeatButton::IntervalProperty), 50);
  // Both ends of the range for Delay, 0 and 60000, are allowed. Interval shares the upper limit
  // but refuses 0.
  EXPECT_NO_THROW(r->SetValue(RepeatButton::DelayProperty, 0));
  EXPECT_NO_THROW(r->SetValue(RepeatButton::DelayProperty, 60000));
  EXPECT_THROW(r->SetValue(RepeatButton::IntervalProperty, 0), ArgumentFehler);
  EXPECT_THROW(r->SetValue(RepeatButton::DelayProperty, 60001), ArgumentFehler);
  EXPECT_THROW(r->SetValue(RepeatButton::IntervalProperty, 60001), ArgumentFehler);
  EXPECT_THROW(r->SetValue(RepeatButton::DelayProperty, -1), ArgumentFehler);
  // A refused write leaves the old value: Delay keeps the last accepted 60000, Interval its
  // default.
  EXPECT_EQ(r->GetValue(RepeatButton::DelayProperty), 60000);
  EXPECT_EQ(r->GetValue(RepeatButton::IntervalProperty), 50);
  EXPECT_THROW(r->SetValue(ButtonBase::ClickModeProperty, static_cast<ClickMode>(2)), ArgumentFehler);
}

TEST(RepeatButton, FehlerEinesHandlersBeendetDieWiederholung) {
  ostrel::ui::test::InstalliereTextthema();
  auto r = std::make_shared<RepeatButton>();
  r->SetValue(Control::TemplateProperty, Flaeche());
  Fensterbank w(r, 100, 40);
  int klicks = 0;
  r->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) {
    // The press already makes click 1, so the exception comes out of the first repetition, inside
    // Takt(400).
    if (++klicks == 2) throw std::runtime_error("Handler");
  });
  w.Druecke(50, 20);
  EXPECT_TRUE(r->Takt(0));
  EXPECT_THROW(r->Takt(400), std::runtime_error);
  EXPECT_FALSE(r->get_Wiederholt());
  // 450 would be the next due time; the ended repetition asks for no more frames and does not
  // click.
  EXPECT_FALSE(r->Takt(450));
  EXPECT_EQ(klicks, 2);
}

// A window that answers through the seam: a dialog or a plain window.
struct Fensterdouble {
  // The hooks are global and capture nothing; they find their double through aktiv. So only one
  // may exist at a time: a second would take over the hooks, and its destructor would clear them
  // for both.
  Visual* fenster = nullptr;
  bool dialog = false;
  std::optional<bool> ergebnis;
  int standardNeu = 0;
  static inline Fensterdouble* aktiv = nullptr;
  explicit Fensterdouble(Visual* f, bool d) : fenster(f), dialog(d) {
    aktiv = this;
    Fensternaht::FensterVon = [](Visual&) { return aktiv->fenster; };
    // True only for this window, only as a dialog, and only until a result is set.
    Fensternaht::DialogOhneErgebnis = [](Visual& f) {
      return &f == aktiv->fenster && aktiv->dialog && !aktiv->ergebnis.has_value();
    };
    Fensternaht::SetzeDialogResult = [](Visual&, bool e) { aktiv->ergebnis = e; };
    Fensternaht::AktualisiereStandard = [](Visual&) { ++aktiv->standardNeu; };
  }
  // Takes the hooks out again, so that later code runs without a window; the last part of the next
  // test depends on that.
  ~Fensterdouble() {
    Fensternaht::FensterVon = nullptr;
    Fensternaht::DialogOhneErgebnis = nullptr;
    Fensternaht::SetzeDialogResult = nullptr;
    Fensternaht::AktualisiereStandard = nullptr;
    aktiv = nullptr;
  }
};

TEST(Button, AbbrechenImDialogUndImFenster) {
  ostrel::ui::test::InstalliereTextthema();
  for (bool dialog : {true, false}) {
    auto b = std::make_shared<Button>();
    b->SetValue(Button::IsCancelProperty, true);
    b->SetValue(Control::TemplateProperty, Flaeche());
    Fensterbank w(b, 100, 40);
    // Declared after w and therefore destroyed before it: the hooks are gone by the time the
    // window is taken down.
    Fensterdouble f(w.wurzel.get(), dialog);
    int klicks = 0;
    b->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
    w.Druecke(50, 20);
    w.Lasse(50, 20);
    EXPECT_EQ(klicks, 1) << dialog;
    // The click is raised in both cases, but only the dialog receives a result, and that is false.
    EXPECT_EQ(f.ergebnis, dialog ? std::optional<bool>(false) : std::nullopt) << dialog;
    // IsDefault false clears IsDefaulted and lets the window look again.
    b->SetValue(Button::IsDefaultProperty, true);
    b->SetValue(Button::IsDefaultProperty, false);
    // Each of the two writes, true and then false, asks the window once; the click before them did
    // not.
    EXPECT_EQ(f.standardNeu, 2);
    EXPECT_FALSE(b->GetValue(Button::IsDefaultedProperty));
  }
  // Without a window nothing is asked.
  auto b = std::make_shared<Button>();
  b->SetValue(Button::IsCancelProperty, true);
  EXPECT_NO_THROW(b->OnClick());
}

// A command whose can-execute the test turns; it counts its subscribers.
class Schalterbefehl : public ICommand {
 public:
  bool kann = true;
  int ausgefuehrt = 0;
  Wert letzter;
  Ereignis<> geaendert;
  bool CanExecute(const Wert&) override { return kann; }
  void Execute(const Wert& p) override {
    ++ausgefuehrt;
    letzter = p;
  }
  Abo add_CanExecuteChanged(std::function<void()> h) override { return geaendert.Abonniere(std::move(h)); }
  // The new answer is stored before the event is raised, because observers ask CanExecute during
  // the notification.
  void Dreh(bool k) {
    kann = k;
    geaendert.Ausloesen();
  }
};

// A click handler that drops the last reference (as closing the button's window does)
// leaves the button whole until the click has ended: the command still runs, once, and
// the button goes afterwards (ASan sees any touch of freed memory).
TEST(ButtonBase, AHandlerDroppingTheButtonLetsTheClickFinish) {
  ostrel::ui::test::InstalliereTextthema();
  for (const bool abbrechen : {false, true}) {
    auto befehl = std::make_shared<Schalterbefehl>();
    auto b = std::make_shared<Button>();
    b->SetValue(ButtonBase::CommandProperty, befehl);
    b->SetValue(Button::IsCancelProperty, abbrechen);
    std::weak_ptr<Button> schwach = b;
    // b is the test's only owning reference, so from here on the running click itself must keep
    // the button alive.
    b->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { b.reset(); });
    Button* roh = b.get();
    roh->OnClick();
    EXPECT_EQ(befehl->ausgefuehrt, 1) << abbrechen;
    // That hold must end with the click; a reference left behind would show here as a button that
    // did not go.
    EXPECT_TRUE(schwach.expired()) << abbrechen;
  }
}

TEST(ButtonBase, Befehle) {
  ostrel::ui::test::InstalliereTextthema();
  auto befehl = std::make_shared<Schalterbefehl>();
  // Refuses from the start, so merely setting the command must disable the button, without any
  // notification.
  befehl->kann = false;
  auto b = std::make_shared<Button>();
  b->SetValue(ButtonBase::CommandParameterProperty, Wert(u"P"));
  b->SetValue(ButtonBase::CommandProperty, befehl);
  EXPECT_FALSE(b->GetValue(UIElement::IsEnabledProperty));
  befehl->Dreh(true);
  EXPECT_TRUE(b->GetValue(UIElement::IsEnabledProperty));
  b->OnClick();
  EXPECT_EQ(befehl->ausgefuehrt, 1);
  EXPECT_EQ(befehl->letzter, Wert(u"P"));

  // A replaced command no longer reaches the button.
  auto zweiter = std::make_shared<Schalterbefehl>();
  b->SetValue(ButtonBase::CommandProperty, zweiter);
  EXPECT_FALSE(befehl->geaendert.HatHandler());
  // The old command now refuses while the new one still agrees, so a leftover subscription would
  // show as a disabled button.
  befehl->Dreh(false);
  EXPECT_TRUE(b->GetValue(UIElement::IsEnabledProperty));
  zweiter->Dreh(false);
  EXPECT_FALSE(b->GetValue(UIElement::IsEnabledProperty));

  // A button nobody holds any more does not stay alive through its command, and the
  // command's next notification finds no observer.
  std::weak_ptr<Button> schwach = b;
  b.reset();
  EXPECT_TRUE(schwach.expired());
  // The notification comes after the button's end and must not touch it; afterwards no
  // subscription may be left on the command.
  zweiter->Dreh(true);
  EXPECT_FALSE(zweiter->geaendert.HatHandler());
}

TEST(ButtonBase, AutomationsdatenUndStandard) {
  ostrel::ui::test::InstalliereTextthema();
  // The three kinds of button must report the same role and action; the type name in the message
  // tells which one differs.
  for (const std::shared_ptr<ButtonBase>& b : std::vector<std::shared_ptr<ButtonBase>>{
           std::make_shared<Button>(), std::make_shared<RepeatButton>(), std::make_shared<HyperlinkButton>()}) {
    const auto& f = AutomationDaten::Von(b.get());
    EXPECT_EQ(f.get_Rolle(), AutomationRolle::Schaltflaeche) << b->get_Typ().Name();
    EXPECT_EQ(f.get_Aktionen(), AutomationAktionen::Ausloesen) << b->get_Typ().Name();
    EXPECT_TRUE(b->GetValue(UIElement::FocusableProperty));
  }
  auto h = std::make_shared<HyperlinkButton>();
  EXPECT_FALSE(h->GetValue(HyperlinkButton::NavigateUriProperty).has_value());
  EXPECT_FALSE(h->GetValue(HyperlinkButton::IsVisitedProperty));
}

}  // namespace
}  // namespace ostrel::ui
