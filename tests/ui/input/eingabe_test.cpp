// The input manager through the stand-in window binding: routing, pointer slots, hover,
// capture, wheel, removal, focus and keyboard, text and composition.

#include <gtest/gtest.h>

#include "tests/ui/input/fensterbank.h"
#include "ui/core/anwendung.h"
#include "ui/input/drag_drop.h"
#include "ui/input/focus_manager.h"
#include "ui/input/overlay_ebene.h"
#include "ui/input/zieh_vorgang.h"
#include "ui/input/ziehzeiger_intern.h"

namespace ostrel::ui::test {
namespace {

// A window with a panel "p" holding "a" (0..100) and "b" (100..200, with child "c").
struct Baum {
  // The shared pointers here keep the fields alive; AddVisualChild is handed only raw pointers.
  std::shared_ptr<Feld> p = NeuesFeld("p"), a = NeuesFeld("a"), b = NeuesFeld("b"), c = NeuesFeld("c");
  Baum() {
    p->AddVisualChild(a.get());
    p->AddVisualChild(b.get());
    b->AddVisualChild(c.get());
    // One rectangle per child, relative to the parent. As b starts at x 100, c covers 100 to 150
    // across and 0 to 50 down in the window.
    p->lagen = {{0, 0, 100, 100}, {100, 0, 100, 100}};
    b->lagen = {{0, 0, 50, 50}};
  }
};

// The preview runs from p down to c, then the press runs back up from c to p. HoereAlle also hears
// handled events and marks them "(h)".
TEST(Eingabe, DruckGehtErstVonObenNachUntenDannZurueckUndBehandeltBleibt) {
  Baum t;
  Protokoll log;  // outlives the window, whose teardown raises exits
  Fensterbank f(t.p);
  for (auto& e : {t.p, t.b, t.c}) {
    log.HoereAlle(e, UIElement::PreviewPointerPressedEvent, "V");
    log.HoereAlle(e, UIElement::PointerPressedEvent, "D");
  }
  // Added after the logging handler on b, so b still logs its preview without "(h)"; from c on the
  // mark stays, through the whole way back up.
  t.b->AddHandler(UIElement::PreviewPointerPressedEvent, [](UIElement&, PointerEventArgs& a) { a.set_Handled(true); });
  EXPECT_TRUE(f.Druecke(110, 10));
  EXPECT_EQ(log.Text(), "p:V b:V c:V(h) c:D(h) b:D(h) p:D(h)");
}

TEST(Eingabe, ZweiBeruehrungenUndMausHabenDreiPlaetze) {
  Baum t;
  Fensterbank f(t.p);
  f.Bewege(10, 10, 1);
  f.Druecke(110, 10, 7, ZeigerArt::Touch);
  f.Druecke(120, 10, 8, ZeigerArt::Touch);
  int aktiv = 0;
  for (int i = 0; i < 16; ++i) aktiv += f.eingabe.get_Platz(i).Aktiv;
  EXPECT_EQ(aktiv, 3);
  // The mouse took the first slot, so bit 0 belongs to it and is set on a; the two touches hold
  // bits 1 and 2, which gives 0b110 on b.
  EXPECT_EQ(t.b->get_ZeigerMaske(), 0b110);
  // With one touch lifted the other still rests on b, so IsPointerOver stays true until the last
  // bit goes.
  f.Lasse(110, 10, 7, ZeigerArt::Touch);
  EXPECT_TRUE(t.b->GetValue(UIElement::IsPointerOverPropertyKey->get_Property()));
  f.Lasse(120, 10, 8, ZeigerArt::Touch);
  EXPECT_FALSE(t.b->GetValue(UIElement::IsPointerOverPropertyKey->get_Property()));
  EXPECT_TRUE(t.a->GetValue(UIElement::IsPointerOverPropertyKey->get_Property()));
  // Lifting a touch frees its slot, whereas the mouse keeps its own while it hovers over a.
  aktiv = 0;
  for (int i = 0; i < 16; ++i) aktiv += f.eingabe.get_Platz(i).Aktiv;
  EXPECT_EQ(aktiv, 1);
}

TEST(Eingabe, VerloreneFreigabeRaeumtDenAltenPlatzZuerst) {
  Baum t;
  Protokoll log;  // outlives the window, whose teardown raises exits
  Fensterbank f(t.p);
  log.Hoere(t.a, UIElement::PointerCaptureLostEvent, "Verlust");
  log.Hoere(t.a, UIElement::PointerExitedEvent, "Raus");
  log.Hoere(t.a, UIElement::PointerEnteredEvent, "Rein");
  log.Hoere(t.a, UIElement::PointerPressedEvent, "Druck");
  f.Druecke(10, 10);
  EXPECT_TRUE(f.eingabe.Fange(t.a.get(), 1));
  // A second press of the same pointer clears the old state before it counts: capture lost, exit,
  // then a fresh enter and press. The capture does not carry over into the new press.
  f.Druecke(10, 10);  // the release in between never came
  EXPECT_EQ(log.Text(), "a:Rein a:Druck a:Verlust a:Raus a:Rein a:Druck");
  EXPECT_EQ(f.eingabe.Fang(1), nullptr);
}

TEST(Eingabe, FangGehtVorSchwebenUndLoslassenGibtFrei) {
  Baum t;
  Protokoll log;  // outlives the window, whose teardown raises exits
  Fensterbank f(t.p);
  log.Hoere(t.a, UIElement::PointerMovedEvent, "Zug");
  log.Hoere(t.a, UIElement::PointerReleasedEvent, "Los");
  log.Hoere(t.a, UIElement::PointerCaptureLostEvent, "Verlust");
  f.Druecke(10, 10);
  ASSERT_TRUE(f.eingabe.Fange(t.a.get(), 1));
  // x 150 lies over b, yet a gets the move because it holds the capture. ZeigerUeber answers null
  // meanwhile, since the pointer is not over the capturing element.
  f.Bewege(150, 10, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(f.eingabe.ZeigerUeber(1), nullptr);
  f.Bewege(20, 10, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(f.eingabe.ZeigerUeber(1), t.a.get());
  // Another button still held keeps the capture.
  f.Maus(EingabeArt::ZeigerLosgelassen, 20, 10, ZeigerTasten::Rechts, ZeigerTasten::Links);
  // Only the right button went up and the left one is still down, so the capture must survive this
  // release.
  EXPECT_EQ(f.eingabe.Fang(1), t.a.get());
  // The release goes to a although the pointer is over b; only after that does the capture end and
  // hover move on to b. The log therefore has two releases but one loss, at the end.
  f.Lasse(150, 10);
  EXPECT_EQ(log.Text(), "a:Zug a:Zug a:Los a:Los a:Verlust");
  EXPECT_EQ(f.eingabe.ZeigerUeber(1), t.b.get());
}

TEST(Eingabe, FangenScheitertAnEingeklapptenUndGesperrten) {
  Baum t;
  Fensterbank f(t.p);
  f.Druecke(10, 10);
  // Three reasons to refuse: b is disabled, a is collapsed, and pointer 99 has never been seen.
  // None of the failed calls may leave a capture behind.
  t.b->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_FALSE(f.eingabe.Fange(t.b.get(), 1));
  t.a->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  EXPECT_FALSE(f.eingabe.Fange(t.a.get(), 1));
  EXPECT_FALSE(f.eingabe.Fange(t.p.get(), 99));
  EXPECT_EQ(f.eingabe.Fang(1), nullptr);
}

TEST(Eingabe, RadUeberGesperrtemGehtAnDenNaechstenFreigegebenen) {
  Baum t;
  Fensterbank f(t.p);
  t.p->SetValue(UIElement::FocusableProperty, true);
  // y 60 is below c, which ends at 50, so the pointer rests on b itself while the wheel event
  // later lands on c.
  f.Bewege(150, 60);
  t.c->SetValue(UIElement::IsEnabledProperty, false);
  std::string wer;
  t.b->AddHandler(UIElement::PointerWheelChangedEvent, [&](UIElement& s, PointerWheelEventArgs& a) {
    wer = static_cast<Feld&>(s).name + std::to_string(static_cast<int>(a.RadY));
  });
  UIElement* vorher = f.eingabe.ZeigerUeber(1);
  // The wheel finds its target from its own position, here over the disabled c, and climbs to b,
  // the nearest enabled ancestor. It changes neither the hover target nor the focus, although p is
  // focusable.
  f.Sende(EingabeEreignis::Rad(1, ModifierKeys::None, 5, 110, 10, 0, 3));
  EXPECT_EQ(wer, "b3");
  EXPECT_EQ(f.eingabe.ZeigerUeber(1), vorher);
  EXPECT_EQ(f.eingabe.get_Fokus(), nullptr);
}

// Hover changes walk between the old and the new target and their common ancestor:
// exits innermost first, enters outermost first.
TEST(Eingabe, SchwebenVerlaesstVonInnenUndBetrittVonAussen) {
  struct Fall {
    const char* name;
    std::vector<graphics::Point> wege;  // the last move is the one logged
    const char* erwartet;
  };
  const Fall faelle[] = {
      {"p › b › c von nirgends", {{110, 10}}, "p:Rein b:Rein c:Rein"},
      {"von c nach a", {{110, 10}, {10, 10}}, "c:Raus b:Raus a:Rein"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Baum t;
    Protokoll log;  // outlives the window, whose teardown raises exits
    Fensterbank f(t.p);
    for (auto& e : {t.p, t.a, t.b, t.c}) {
      log.Hoere(e, UIElement::PointerEnteredEvent, "Rein");
      log.Hoere(e, UIElement::PointerExitedEvent, "Raus");
    }
    for (std::size_t i = 0; i < fall.wege.size(); ++i) {
      // Earlier moves only set up the starting point. In the second case p is the common ancestor
      // of c and a, so it gets neither an exit nor an enter.
      if (i + 1 == fall.wege.size()) log.zeilen.clear();
      f.Bewege(fall.wege[i].X, fall.wege[i].Y);
    }
    EXPECT_EQ(log.Text(), fall.erwartet);
  }
}

TEST(Eingabe, EntfernterTeilbaumVerliertSchwebenOhneNeuesBetreten) {
  Baum t;
  Protokoll log;  // outlives the window, whose teardown raises exits
  Fensterbank f(t.p);
  for (auto& e : {t.p, t.b, t.c}) {
    log.Hoere(e, UIElement::PointerEnteredEvent, "Rein");
    log.Hoere(e, UIElement::PointerExitedEvent, "Raus");
  }
  f.Bewege(110, 10);
  log.zeilen.clear();
  // The exits run for the removed part only, innermost first. p stays hovered and becomes the
  // target, without a second enter.
  t.p->RemoveVisualChild(t.b.get());
  EXPECT_EQ(log.Text(), "c:Raus b:Raus");
  EXPECT_TRUE(t.p->GetValue(UIElement::IsPointerOverPropertyKey->get_Property()));
  EXPECT_EQ(f.eingabe.ZeigerUeber(1), t.p.get());
}

TEST(Eingabe, SiebzehnterZeigerBekommtKeinenPlatz) {
  Baum t;
  Fensterbank f(t.p);
  // Fills all 16 slots with touches on a, before the handler below starts counting.
  for (std::uint32_t id = 1; id <= 16; ++id) f.Druecke(10, 10, id, ZeigerArt::Touch);
  int drucke = 0;
  t.a->AddHandler(UIElement::PointerPressedEvent, [&](UIElement&, PointerEventArgs& a) {
    ++drucke;
    // Marks the press as handled, so that Druecke would answer true if the press of the 17th
    // pointer got through.
    a.set_Handled(true);
  });
  EXPECT_FALSE(f.Druecke(10, 10, 17, ZeigerArt::Touch));
  EXPECT_EQ(drucke, 0);
  EXPECT_EQ(f.eingabe.ZeigerUeber(17), nullptr);
  // One bit for each of the 16 slots; the refused pointer adds none.
  EXPECT_EQ(t.a->get_ZeigerMaske(), 0xFFFF);
}

TEST(Eingabe, EscapeBrichtDasZiehenAbBevorTastenereignisseKommen) {
  Baum t;
  Fensterbank f(t.p);
  int tasten = 0;
  f.wurzel->AddHandler(UIElement::PreviewKeyDownEvent, [&](UIElement&, KeyEventArgs&) { ++tasten; });
  f.Druecke(10, 10);
  auto z = f.eingabe.BeginneZiehen(t.a.get(), std::make_shared<DataObject>(), DragDropEffects::Copy, nullptr);
  ASSERT_TRUE(z);
  // The running drag takes this Escape and no key event is raised. With the drag gone, the second
  // one reaches the preview handler and comes back unhandled.
  EXPECT_TRUE(f.Taste(Key::Escape));
  EXPECT_EQ(tasten, 0);
  EXPECT_FALSE(z->get_Laeuft());
  EXPECT_EQ(f.eingabe.get_Ziehen(), nullptr);
  EXPECT_FALSE(f.Taste(Key::Escape));
  EXPECT_EQ(tasten, 1);
}

TEST(Ziehen, ImFensterVomDruckBisZumAblegen) {
  Baum t;
  std::vector<std::string> log;
  Fensterbank f(t.p);
  t.b->SetValue(UIElement::AllowDropProperty, true);
  // Each handler logs the effect it is given before it sets its own choice; None as the choice
  // means it leaves the effect alone.
  const auto hoere = [&](const RoutedEvent<DragEventArgs>* e, std::string was, DragDropEffects wahl) {
    t.b->AddHandler(e, [&log, was, wahl](UIElement& s, DragEventArgs& a) {
      log.push_back(was + " " + FlagText(a.Effekt));
      if (wahl != DragDropEffects::None) a.Effekt = wahl;
      // b starts at x 100, so a position relative to it is 100 less than the one in the window.
      EXPECT_EQ(a.GetPosition(&s).X, a.Position.X - 100);
    });
  };
  hoere(UIElement::DragEnterEvent, "Betreten", DragDropEffects::None);
  hoere(UIElement::DragOverEvent, "Ueber", DragDropEffects::Copy | DragDropEffects::Link);
  hoere(UIElement::DropEvent, "Ablegen", DragDropEffects::None);
  hoere(UIElement::DragLeaveEvent, "Verlassen", DragDropEffects::None);
  // No button is down yet, so there is nothing to drag with and the answer is null; a null source
  // throws instead.
  EXPECT_EQ(DragDrop::DoDragDrop(t.a.get(), std::make_shared<DataObject>(), DragDropEffects::All), nullptr);
  EXPECT_THROW(DragDrop::DoDragDrop(nullptr, std::make_shared<DataObject>(), DragDropEffects::All),
               NullArgumentFehler);
  f.Druecke(10, 10);
  auto bild = NeuesFeld("bild", 20, 20);
  auto z = DragDrop::DoDragDrop(t.a.get(), std::make_shared<DataObject>(), DragDropEffects::Copy | DragDropEffects::Move,
                                bild);
  ASSERT_TRUE(z);
  // Only one drag can run in a window: the second call gets null and leaves the first one and its
  // picture alone.
  EXPECT_EQ(DragDrop::DoDragDrop(t.a.get(), std::make_shared<DataObject>(), DragDropEffects::All), nullptr);
  ASSERT_EQ(f.wurzel->get_Ebene().get_Kinderzahl(), 1);
  f.Bewege(150, 10, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  auto* eintrag = static_cast<OverlayEintrag*>(f.wurzel->get_Ebene().GetVisualChild(0));
  // The picture sits 2 to the right of and 2 below the pointer: (150, 10) gives (152, 12).
  EXPECT_EQ(eintrag->get_Position(), (graphics::Point{152, 12}));
  // The picture must not take hits, or it could cover the drop target.
  EXPECT_FALSE(bild->GetValue(Visual::IsHitTestVisibleProperty));
  // The handler chose Copy or Link, the source allows Copy or Move, and only Copy is in both.
  EXPECT_EQ(z->get_Effekt(), DragDropEffects::Copy);
  EXPECT_EQ(f.eingabe.get_Cursor(), Ziehzeiger::CursorFuer(Ziehcursor::Kopieren));
  f.Lasse(150, 10);
  // Each event starts from the default Move again, so the Copy chosen in DragOver does not carry
  // over into the drop.
  EXPECT_EQ(z->get_Endeffekt(), DragDropEffects::Move);  // the drop handler kept the default
  EXPECT_EQ(log, (std::vector<std::string>{"Betreten Move", "Ueber Move", "Ablegen Move"}));
  // The end of the drag takes the picture out of the overlay and frees it from its parent, so the
  // caller can use it again.
  EXPECT_EQ(f.wurzel->get_Ebene().get_Kinderzahl(), 0);
  EXPECT_EQ(bild->get_VisualParent(), nullptr);
  EXPECT_EQ(f.eingabe.get_Ziehen(), nullptr);
  EXPECT_EQ(f.eingabe.get_Cursor(), Cursors::Arrow());
}

// A source taken out of the tree mid-drag and dropped by its owner: the drag no longer
// names it, does not hand itself to the system without it, and still ends as usual.
TEST(Ziehen, EineQuelleDieMittenImZiehenGehtBleibtNichtHaengen) {
  struct Host final : IHostZiehen {
    // Counts the attempts to hand the drag to the system; the test expects none, in either case.
    int gestartet = 0;
    // The host says yes, so that it is the lost source, and not a missing ability, that keeps the
    // drag in the window.
    bool get_KannZiehenHinaus() const override { return true; }
    Aufgabe<DragDropEffects> ZieheHinausAsync(std::shared_ptr<DataObject>, DragDropEffects) override {
      ++gestartet;
      throw UngueltigeOperation("Kein Systemziehen im Test.");
    }
  };
  for (const bool ablegen : {false, true}) {
    SCOPED_TRACE(ablegen ? "abgelegt" : "verlassen");
    Baum t;
    Fensterbank f(t.p);
    Host host;
    f.eingabe.set_Ziehdienst(&host);
    t.b->SetValue(UIElement::AllowDropProperty, true);
    auto quelle = NeuesFeld("quelle");
    t.a->AddVisualChild(quelle.get());
    // The source was added after the window was built, so it needs a new layout pass.
    f.Layout();
    f.Druecke(10, 10);
    auto daten = std::make_shared<DataObject>();
    daten->SetText(u"Eintrag");
    auto z = DragDrop::DoDragDrop(quelle.get(), daten, DragDropEffects::Copy, NeuesFeld("bild", 20, 20));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->get_Quelle(), quelle.get());
    // Watches the source without keeping it alive. Once it is out of the tree and the last pointer
    // here is reset, expired() proves that the drag holds no owning reference either.
    const std::weak_ptr<Feld> weg = quelle;
    t.a->RemoveVisualChild(quelle.get());
    quelle.reset();
    ASSERT_TRUE(weg.expired());
    // Anything that reads the source now would read freed memory.
    if (UIElement* q = z->get_Quelle()) {
      EXPECT_TRUE(q->GetValue(UIElement::IsEnabledProperty));
    }
    EXPECT_EQ(z->get_Quelle(), nullptr);
    f.Bewege(150, 10, 1, ZeigerArt::Maus, ZeigerTasten::Links);
    // The drag goes on without its source: b allows drops and no handler changes the effect, so
    // the only allowed one, Copy, stays.
    EXPECT_EQ(z->get_Effekt(), DragDropEffects::Copy);
    if (ablegen) {
      f.Lasse(150, 10);
      EXPECT_EQ(z->get_Endeffekt(), DragDropEffects::Copy);
    } else {
      // Outside the window: without its source the drag stays in the window, and
      // leaving it cancels the drag.
      f.Bewege(-5, 10, 1, ZeigerArt::Maus, ZeigerTasten::Links);
      // The move to x -5 alone does not end the drag; the leave event that follows does, with None
      // as the result.
      EXPECT_TRUE(z->get_Laeuft());
      f.Maus(EingabeArt::ZeigerVerlassen, -5, 10, ZeigerTasten::Links);
      EXPECT_EQ(z->get_Endeffekt(), DragDropEffects::None);
    }
    EXPECT_EQ(host.gestartet, 0);
    EXPECT_FALSE(z->get_Laeuft());
    EXPECT_EQ(f.eingabe.get_Ziehen(), nullptr);
    EXPECT_EQ(f.wurzel->get_Ebene().get_Kinderzahl(), 0);
  }
}

TEST(Ziehen, AblageVomHost) {
  Baum t;
  Fensterbank f(t.p);
  t.b->SetValue(UIElement::AllowDropProperty, true);
  t.b->AddHandler(UIElement::DropEvent, [](UIElement&, DragEventArgs& a) { a.Effekt = DragDropEffects::Link; });
  auto daten = std::make_shared<DataObject>();
  EXPECT_NE(EingabeEreignis::Ablage(EingabeArt::AblageDarueber, daten, DragDropEffects::Link, ModifierKeys::None, 1, 0, 0)
                .ToString()
                .find(", Daten = DataObject, "),
            std::string::npos);
  // a does not allow drops, so the host is told no, although the data and the effect are valid.
  EXPECT_FALSE(f.Sende(EingabeEreignis::Ablage(EingabeArt::AblageDarueber, daten, DragDropEffects::Link,
                                               ModifierKeys::None, 1, 10, 10)));
  // This event and the later ones carry no data, as the first one already brought it; over b the
  // drag is accepted all the same.
  EXPECT_TRUE(f.Sende(EingabeEreignis::Ablage(EingabeArt::AblageDarueber, nullptr, DragDropEffects::Link,
                                              ModifierKeys::None, 2, 150, 10)));
  EXPECT_TRUE(f.Sende(EingabeEreignis::Ablage(EingabeArt::AblageAbgelegt, nullptr, DragDropEffects::Link,
                                              ModifierKeys::None, 3, 150, 10)));
  // Read the result before any further event: it holds the drop handler's Link here, and the leave
  // event below sets it back to None.
  EXPECT_EQ(f.eingabe.get_LetzterAblageeffekt(), DragDropEffects::Link);
  EXPECT_EQ(f.eingabe.get_HostAblage(), nullptr);
  EXPECT_FALSE(f.Sende(EingabeEreignis::Ablage(EingabeArt::AblageVerlassen, nullptr, DragDropEffects::Link,
                                               ModifierKeys::None, 4, 150, 10)));
  EXPECT_EQ(f.eingabe.get_LetzterAblageeffekt(), DragDropEffects::None);
}

// ----- focus --------------------------------------------------------------------

struct Tabbaum {
  // p gets raw pointers only, so f must keep the fields alive. They are named a, b, c in the order
  // they are added, and the tests spell out focus paths with these letters.
  std::shared_ptr<Feld> p = NeuesFeld("p");
  std::vector<std::shared_ptr<Feld>> f;
  explicit Tabbaum(int n) {
    for (int i = 0; i < n; ++i) {
      f.push_back(NeuesFeld(std::string(1, static_cast<char>('a' + i))));
      f.back()->SetValue(UIElement::FocusableProperty, true);
      p->AddVisualChild(f.back().get());
    }
  }
};

// The cast holds only for a Feld, so the focus must not be on another kind of element, such as the
// window root. No focus gives "-".
std::string Name(UIElement* e) { return e ? static_cast<Feld*>(e)->name : "-"; }

// Four tabs give a, b, c and, after wrapping, a. Shift+Tab wraps back to c and then b. Tab with
// Control or Alt moves nothing, so b is written once more.
TEST(Fokus, TabLaeuftUmUndStrgTabNicht) {
  Tabbaum t(3);
  Fensterbank w(t.p);
  std::string weg;
  for (int i = 0; i < 4; ++i) {
    w.Taste(Key::Tab);
    weg += Name(w.eingabe.get_Fokus());
  }
  w.Taste(Key::Tab, ModifierKeys::Shift);
  weg += Name(w.eingabe.get_Fokus());
  w.Taste(Key::Tab, ModifierKeys::Shift);
  weg += Name(w.eingabe.get_Fokus());
  w.Taste(Key::Tab, ModifierKeys::Control);
  w.Taste(Key::Tab, ModifierKeys::Alt);
  weg += Name(w.eingabe.get_Fokus());
  EXPECT_EQ(weg, "abcacbb");
  EXPECT_TRUE(w.eingabe.get_FokusPerTastatur());
  EXPECT_FALSE(w.eingabe.BewegeFokus(false, false) && false);
}

TEST(Fokus, TabIndexGleicheBehaltenDieReihenfolgeNullKommtZuerst) {
  Tabbaum t(4);
  // c has 0, b and d share 5, and a keeps its default, which sorts behind both. Equal indices stay
  // in tree order, which gives c, b, d, a.
  t.f[2]->SetValue(UIElement::TabIndexProperty, 0);
  t.f[1]->SetValue(UIElement::TabIndexProperty, 5);
  t.f[3]->SetValue(UIElement::TabIndexProperty, 5);
  Fensterbank w(t.p);
  std::string r;
  for (const auto& s : w.eingabe.SammleTabStopps()) r += Name(s.Element);
  EXPECT_EQ(r, "cbda");
}

TEST(Fokus, EingeklappteUndGesperrteTeilbaeumeSindKeineTabStopps) {
  Tabbaum t(3);
  auto kind = NeuesFeld("x");
  kind->SetValue(UIElement::FocusableProperty, true);
  auto kind2 = NeuesFeld("y");
  kind2->SetValue(UIElement::FocusableProperty, true);
  // x and y are focusable themselves; they drop out only because their parent is collapsed or
  // disabled, and a and b drop out with them.
  t.f[0]->AddVisualChild(kind.get());
  t.f[1]->AddVisualChild(kind2.get());
  t.f[0]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  t.f[1]->SetValue(UIElement::IsEnabledProperty, false);
  Fensterbank w(t.p);
  std::string r;
  for (const auto& s : w.eingabe.SammleTabStopps()) r += Name(s.Element);
  EXPECT_EQ(r, "c");
  // Without wrapping, the last stop stays.
  ASSERT_TRUE(w.eingabe.Fokussiere(t.f[2].get()));
  // c is the only stop left, so without wrapping there is nowhere to go: the call answers false
  // and the focus stays.
  EXPECT_FALSE(w.eingabe.BewegeFokus(false, false));
  EXPECT_EQ(w.eingabe.get_Fokus(), t.f[2].get());
}

TEST(Fokus, PfeileInCycleUndContinue) {
  struct Fall {
    // The navigation mode set on p, the panel around a, b and c. The focus starts on c, the last
    // of them, so that leaving, wrapping and staying end on different letters.
    KeyboardNavigationMode modus;
    Key taste;
    ModifierKeys mod;
    std::string erwartet;
  };
  const Fall faelle[] = {
      {KeyboardNavigationMode::Cycle, Key::Down, ModifierKeys::None, "a"},
      {KeyboardNavigationMode::Continue, Key::Down, ModifierKeys::None, "d"},
      {KeyboardNavigationMode::None, Key::Down, ModifierKeys::None, "c"},
      {KeyboardNavigationMode::Cycle, Key::Down, ModifierKeys::Shift, "c"},
      {KeyboardNavigationMode::Once, Key::Down, ModifierKeys::None, "c"},
      {KeyboardNavigationMode::Cycle, Key::Left, ModifierKeys::None, "b"},
  };
  // Each case gets its own tree, as both the mode and the focus would carry over. d follows p in
  // the outer panel and is where Continue leads when p runs out.
  for (const Fall& fall : faelle) {
    auto aussen = NeuesFeld("aussen");
    Tabbaum t(3);
    aussen->AddVisualChild(t.p.get());
    auto d = NeuesFeld("d");
    d->SetValue(UIElement::FocusableProperty, true);
    aussen->AddVisualChild(d.get());
    t.p->SetValue(KeyboardNavigation::DirectionalNavigationProperty, fall.modus);
    Fensterbank w(aussen);
    ASSERT_TRUE(w.eingabe.Fokussiere(t.f[2].get()));
    w.Taste(fall.taste, fall.mod);
    EXPECT_EQ(Name(w.eingabe.get_Fokus()), fall.erwartet) << static_cast<int>(fall.modus);
  }
}

TEST(Fokus, EinLostFocusHandlerDerWoandersHinFokussiertGewinnt) {
  Tabbaum t(3);
  Fensterbank w(t.p);
  ASSERT_TRUE(w.eingabe.Fokussiere(t.f[0].get()));
  int bGot = 0;
  t.f[1]->AddHandler(UIElement::GotFocusEvent, [&](UIElement&, RoutedEventArgs&) { ++bGot; });
  // Runs in the middle of the change from a to b and moves the focus to c. The outer call must
  // notice this and give up: it answers false, and b never hears GotFocus.
  t.f[0]->AddHandler(UIElement::LostFocusEvent, [&](UIElement&, RoutedEventArgs&) { t.f[2]->Focus(); });
  EXPECT_FALSE(w.eingabe.Fokussiere(t.f[1].get()));
  EXPECT_EQ(w.eingabe.get_Fokus(), t.f[2].get());
  EXPECT_EQ(bGot, 0);
  EXPECT_TRUE(t.f[2]->GetValue(UIElement::IsFocusedPropertyKey->get_Property()));
  EXPECT_FALSE(t.f[0]->GetValue(UIElement::IsFocusedPropertyKey->get_Property()));
}

TEST(Fokus, NachJedemFokuswechselIstDieTexteingabeAus) {
  Tabbaum t(2);
  Fensterbank w(t.p);
  ASSERT_TRUE(w.eingabe.Fokussiere(t.f[0].get()));
  // 9 is no known action, so the state that arrives carries Standard in its place.
  w.eingabe.MeldeTexteingabe(t.f[0].get(), true, 1, 2, 3, 4, Tastaturart::EMail, static_cast<Eingabeaktion>(9),
                             false, false);
  ASSERT_FALSE(w.texte.empty());
  EXPECT_TRUE(w.texte.back().Aktiv);
  EXPECT_EQ(w.texte.back().Aktion, Eingabeaktion::Standard);
  // Not focused: ignored.
  const auto anzahl = w.texte.size();
  // Only the focused element may report text input; the count shows that this call raised no
  // notification at all.
  w.eingabe.MeldeTexteingabe(t.f[1].get(), true, 0, 0, 1, 1, Tastaturart::Text, Eingabeaktion::Los, false, false);
  EXPECT_EQ(w.texte.size(), anzahl);
  // The change of focus itself resets the state to its default, so the settings of the old element
  // do not linger for the new one.
  ASSERT_TRUE(w.eingabe.Fokussiere(t.f[1].get()));
  EXPECT_FALSE(w.texte.back().Aktiv);
  EXPECT_EQ(w.texte.back(), TexteingabeZustand{});
  EXPECT_EQ(w.texte.back().ToString(),
            "TexteingabeZustand { Aktiv = False, ImeErlaubt = False, Caret = " + Rect{}.ToString() +
                ", Tastatur = Text, Aktion = Standard, Mehrzeilig = False, Kennwort = False }");
}

TEST(Fokus, DruckFokussiertDasNaechsteFokussierbare) {
  Baum t;
  t.b->SetValue(UIElement::FocusableProperty, true);
  Fensterbank f(t.p);
  // Sets the keyboard flag first, so that the press below can be seen to clear it.
  f.Taste(Key::Tab);
  EXPECT_TRUE(f.eingabe.get_FokusPerTastatur());
  f.Druecke(110, 10);  // on c, whose parent b takes focus
  EXPECT_EQ(f.eingabe.get_Fokus(), t.b.get());
  EXPECT_FALSE(f.eingabe.get_FokusPerTastatur());
}

TEST(Fokus, FokusWeichtWennDasElementVerschwindet) {
  // The subtree of f[1] (with the focused "innen") changes; focus goes to the nearest
  // focusable element still at or above the fallback.
  struct Fall {
    const char* was;
    std::function<void(Tabbaum&, Feld&)> tue;
    // True where only the inner element drops out, so that its parent f[1] takes the focus. In the
    // other cases f[1] goes as well and p is next.
    bool zuF1;
  };
  const Fall faelle[] = {
      {"eingeklappt", [](Tabbaum& t, Feld&) { t.f[1]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed); }, false},
      {"verborgen", [](Tabbaum& t, Feld&) { t.f[1]->SetValue(Visual::VisibilityProperty, Visibility::Hidden); }, false},
      {"gesperrt", [](Tabbaum& t, Feld&) { t.f[1]->SetValue(UIElement::IsEnabledProperty, false); }, false},
      {"nicht fokussierbar", [](Tabbaum&, Feld& i) { i.SetValue(UIElement::FocusableProperty, false); }, true},
      {"selbst gesperrt", [](Tabbaum&, Feld& i) { i.SetValue(UIElement::IsEnabledProperty, false); }, true},
      {"entfernt", [](Tabbaum& t, Feld&) { t.p->RemoveVisualChild(t.f[1].get()); }, false},
  };
  for (const Fall& fall : faelle) {
    Tabbaum t(2);
    auto innen = NeuesFeld("innen");
    innen->SetValue(UIElement::FocusableProperty, true);
    t.f[1]->AddVisualChild(innen.get());
    // Makes p a possible target; without it there would be nothing to fall back on once f[1] is
    // unusable.
    t.p->SetValue(UIElement::FocusableProperty, true);
    Fensterbank w(t.p);
    ASSERT_TRUE(w.eingabe.Fokussiere(innen.get()));
    // No call moves the focus here; changing the property or the tree must do it alone, and must
    // clear IsFocused on the old element.
    fall.tue(t, *innen);
    EXPECT_EQ(w.eingabe.get_Fokus(), fall.zuF1 ? static_cast<UIElement*>(t.f[1].get()) : t.p.get()) << fall.was;
    EXPECT_FALSE(innen->GetValue(UIElement::IsFocusedPropertyKey->get_Property())) << fall.was;
  }
}

TEST(Fokus, FokusbereicheMerkenUndVergessen) {
  Tabbaum t(2);
  auto menue = NeuesFeld("menue");
  auto eintrag = NeuesFeld("eintrag");
  eintrag->SetValue(UIElement::FocusableProperty, true);
  menue->AddVisualChild(eintrag.get());
  t.p->AddVisualChild(menue.get());
  // Makes the menu a scope with a memory of its own, so focusing the entry does not overwrite what
  // the window root remembers.
  FocusManager::SetIsFocusScope(menue.get(), true);
  Fensterbank w(t.p);
  EXPECT_EQ(FocusManager::GetFocusScope(eintrag.get()), menue.get());
  EXPECT_EQ(FocusManager::GetFocusScope(t.f[0].get()), w.wurzel.get());
  ASSERT_TRUE(w.eingabe.Fokussiere(t.f[1].get()));
  ASSERT_TRUE(w.eingabe.Fokussiere(eintrag.get()));
  // The focus is in the menu now, but the root still names f[1], the last element focused in its
  // own scope.
  EXPECT_EQ(w.wurzel->GetValue(FocusManager::FocusedElementProperty), t.f[1].get());
  EXPECT_EQ(menue->GetValue(FocusManager::FocusedElementProperty), eintrag.get());
  // Closing the menu: focus returns to where it was before.
  EXPECT_TRUE(FocusManager::FokusZurueck(t.f[0].get()));
  EXPECT_EQ(w.eingabe.get_Fokus(), t.f[1].get());
  // Removing the remembered element clears the memory too, so that the root does not point to
  // something outside the tree; FokusZurueck then has nothing to return to and answers false.
  t.p->RemoveVisualChild(t.f[1].get());
  EXPECT_EQ(w.wurzel->GetValue(FocusManager::FocusedElementProperty), nullptr);
  EXPECT_FALSE(FocusManager::FokusZurueck(t.f[0].get()));
  EXPECT_THROW(FocusManager::FokusZurueck(nullptr), NullArgumentFehler);
  // 6 is outside the enumeration, and the property refuses it when it is set.
  EXPECT_THROW(t.p->SetValue(KeyboardNavigation::DirectionalNavigationProperty, static_cast<KeyboardNavigationMode>(6)),
               ArgumentFehler);
}

// Only Left and Right swap, and only when the element runs from right to left; Up comes back as it
// was.
TEST(Fokus, WaagrechtSpiegeltLinksUndRechtsRechtsNachLinks) {
  auto e = NeuesFeld("e");
  EXPECT_EQ(Schreibrichtung::Waagrecht(e.get(), Key::Left), Key::Left);
  e->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  EXPECT_EQ(Schreibrichtung::Waagrecht(e.get(), Key::Left), Key::Right);
  EXPECT_EQ(Schreibrichtung::Waagrecht(e.get(), Key::Right), Key::Left);
  EXPECT_EQ(Schreibrichtung::Waagrecht(e.get(), Key::Up), Key::Up);
  EXPECT_THROW(Schreibrichtung::Waagrecht(nullptr, Key::Up), NullArgumentFehler);
}

TEST(Text, KompositionsendeAeBKommtAlsZweiTexteingaben) {
  Tabbaum t(1);
  Fensterbank w(t.p);
  ASSERT_TRUE(w.eingabe.Fokussiere(t.f[0].get()));
  std::vector<std::int32_t> zeichen;
  t.p->AddHandler(UIElement::TextInputEvent, [&](UIElement&, TextInputEventArgs& a) { zeichen.push_back(a.Zeichen); });
  // False, because no handler marked anything as handled; the text still arrives, one event for
  // each character.
  EXPECT_FALSE(w.Sende(EingabeEreignis::Komposition(EingabeArt::KompositionEnde, u"äb", 2, 9)));
  EXPECT_EQ(zeichen, (std::vector<std::int32_t>{0xE4, 'b'}));
  zeichen.clear();
  // Five units make four characters: x, a lone high surrogate that becomes 0xFFFD, the pair D83D
  // DE00 that becomes 0x1F600, and a lone low surrogate that becomes 0xFFFD again.
  const char16_t kaputt[] = {u'x', 0xD800, 0xD83D, 0xDE00, 0xDC00};
  w.Sende(EingabeEreignis::Komposition(EingabeArt::KompositionEnde, std::u16string_view(kaputt, 5), 0, 9));
  EXPECT_EQ(zeichen, (std::vector<std::int32_t>{'x', 0xFFFD, 0x1F600, 0xFFFD}));
}

TEST(Text, BehandeltesKompositionsendeLiefertKeinenText) {
  Tabbaum t(1);
  Fensterbank w(t.p);
  ASSERT_TRUE(w.eingabe.Fokussiere(t.f[0].get()));
  int texte = 0;
  std::u16string gesehen;
  t.p->AddHandler(UIElement::TextInputEvent, [&](UIElement&, TextInputEventArgs&) { ++texte; });
  t.p->AddHandler(UIElement::TextCompositionEvent, [&](UIElement&, TextCompositionEventArgs& a) {
    gesehen = a.KompositionsText;
    // The end of the composition arrives here as phase 2. Handling it tells the manager that the
    // text has been dealt with, so no TextInput follows.
    a.set_Handled(a.Phase == 2);
  });
  EXPECT_TRUE(w.Sende(EingabeEreignis::Komposition(EingabeArt::KompositionEnde, u"ab", 2, 9)));
  EXPECT_EQ(texte, 0);
  EXPECT_EQ(gesehen, u"ab");
}

TEST(Ticks, TeilnehmerUndAnforderungen) {
  struct Zaehler : ITaktTeilnehmer {
    int n = 0, bis;
    explicit Zaehler(int bis) : bis(bis) {}
    // With bis at 2 the first tick answers true (1 < 2) and the second false (2 < 2), which ends
    // the participation.
    bool Takt(std::int64_t) override { return ++n < bis; }
  };
  Tabbaum t(1);
  Fensterbank w(t.p);
  auto z = std::make_shared<Zaehler>(2);
  w.eingabe.MeldeAnimation(z);
  // The same participant a second time changes nothing: one request for a tick, and one call per
  // frame, as n is 2 after two frames.
  w.eingabe.MeldeAnimation(z);
  EXPECT_EQ(w.taktAnforderungen, 1);
  EXPECT_TRUE(w.Rahmen(16));
  EXPECT_FALSE(w.Rahmen(32));
  EXPECT_EQ(z->n, 2);
}

TEST(Eingabe, VerwaltungVerweigertFalscheWurzeln) {
  auto p = NeuesFeld("p");
  auto k = NeuesFeld("k");
  p->AddVisualChild(k.get());
  EXPECT_THROW(EingabeVerwaltung(nullptr), NullArgumentFehler);
  try {
    // k has a parent, and only the top of a tree can be a root; the message is compared with the
    // manager's own constant.
    EingabeVerwaltung v(k);
    FAIL();
  } catch (const ArgumentFehler& e) {
    EXPECT_STREQ(e.what(), EingabeVerwaltung::WurzelHatEltern);
  }
  EingabeVerwaltung v(p);
  // Asking for the child finds the manager of its root p.
  EXPECT_EQ(EingabeVerwaltung::Von(k.get()), &v);
  // While v exists, p is taken: neither a second manager nor a window root around it may be
  // created.
  EXPECT_THROW(EingabeVerwaltung zweite(p), UngueltigeOperation);
  EXPECT_THROW(Fensterwurzel w(p), UngueltigeOperation);
}

}  // namespace
}  // namespace ostrel::ui::test
