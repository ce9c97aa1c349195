// The headless window's input, ticks, cursor and text input state through the
// stand-in window binding.

#include "ui/hosts/headless/ersatzbindung.h"

#include <gtest/gtest.h>

#include "tests/ui/core/hilfen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui {
namespace {

using test::Feld;
using test::NeuesFeld;

// A parent p with two focusable children side by side, so x = 10 hits a and x = 150 hits b.
// Members are destroyed in reverse order: the binding, which was given the window by reference,
// goes before the window and the host.
struct Aufbau {
  HeadlessHost host;
  std::shared_ptr<HeadlessFenster> fenster = host.ErzeugeHeadlessFenster({});
  std::shared_ptr<Feld> p = NeuesFeld("p"), a = NeuesFeld("a"), b = NeuesFeld("b");
  std::unique_ptr<Ersatzbindung> bindung;
  std::int64_t zeit = 0;
  Aufbau() {
    p->AddVisualChild(a.get());
    p->AddVisualChild(b.get());
    p->lagen = {{0, 0, 100, 100}, {100, 0, 100, 100}};
    a->SetValue(UIElement::FocusableProperty, true);
    b->SetValue(UIElement::FocusableProperty, true);
    bindung = std::make_unique<Ersatzbindung>(*fenster, p);
    // Ticks once before any input, because hits depend on positions that layout assigns.
    fenster->Takte(++zeit);
  }
  void Zeiger(EingabeArt art, double x, double y, ZeigerTasten t) {
    fenster->SendeEingabe(
        EingabeEreignis::Zeiger(art, 1, ZeigerArt::Maus, t, ZeigerTasten::Links, ModifierKeys::None, ++zeit, x, y, 0));
  }
  void Klick(double x, double y) {
    Zeiger(EingabeArt::ZeigerGedrueckt, x, y, ZeigerTasten::Links);
    Zeiger(EingabeArt::ZeigerLosgelassen, x, y, ZeigerTasten::Keine);
  }
};

TEST(Ersatzbindung, EinGesperrtesFensterLaesstJedeEingabeFallen) {
  Aufbau t;
  t.fenster->set_EingabeGesperrt(true);
  t.Klick(10, 10);
  t.fenster->SendeEingabe(EingabeEreignis::Taste(true, Key::Tab, ModifierKeys::None, false, ++t.zeit, 0));
  EXPECT_EQ(t.bindung->get_Eingabe().get_Fokus(), nullptr);
  t.fenster->set_EingabeGesperrt(false);
  // The same click now moves the focus, which shows that the lock alone held it back before.
  t.Klick(10, 10);
  EXPECT_EQ(t.bindung->get_Eingabe().get_Fokus(), t.a.get());
}

TEST(Ersatzbindung, NachEinemFokuswechselMeldetDasFensterKeineTexteingabe) {
  Aufbau t;
  t.Klick(10, 10);
  ASSERT_EQ(t.bindung->get_Eingabe().get_Fokus(), t.a.get());
  t.bindung->get_Eingabe().MeldeTexteingabe(t.a.get(), true, 5, 5, 1, 16, Tastaturart::Zahl, Eingabeaktion::Fertig,
                                            false, false);
  ASSERT_TRUE(t.fenster->get_Texteingabe());
  EXPECT_TRUE(t.fenster->get_Texteingabe()->Aktiv);
  EXPECT_EQ(t.fenster->get_Texteingabe()->Caret, (Rect{5, 5, 1, 16}));
  t.Klick(150, 10);
  EXPECT_EQ(t.bindung->get_Eingabe().get_Fokus(), t.b.get());
  EXPECT_FALSE(t.fenster->get_Texteingabe()->Aktiv);
  // One report from a switching text input on, one from the focus change switching it off; b adds
  // none.
  EXPECT_EQ(t.fenster->get_AnzahlTexteingabe(), 2);
}

TEST(Ersatzbindung, CursorTakteEinzuegeUndDeaktivierung) {
  Aufbau t;
  t.b->SetValue(UIElement::CursorProperty, Cursors::Hand());
  t.Zeiger(EingabeArt::ZeigerBewegt, 150, 10, ZeigerTasten::Keine);
  EXPECT_EQ(t.fenster->get_Cursor(), Cursors::Hand());
  t.Zeiger(EingabeArt::ZeigerBewegt, 10, 10, ZeigerTasten::Keine);
  EXPECT_EQ(t.fenster->get_Cursor(), Cursors::Arrow());
  EXPECT_EQ(t.fenster->get_AnzahlCursor(), 2);

  struct Zwei : ITaktTeilnehmer {
    int n = 0;
    // Asks to go on after the first call (1 < 2) and stops after the second (2 < 2), so a further
    // call would show as n = 3.
    bool Takt(std::int64_t) override { return ++n < 2; }
  };
  auto z = std::make_shared<Zwei>();
  t.bindung->get_Eingabe().MeldeAnimation(z);
  EXPECT_TRUE(t.fenster->Takte(100));
  EXPECT_FALSE(t.fenster->Takte(116));  // nothing requested a frame meanwhile
  t.fenster->FordereBildAn();
  EXPECT_TRUE(t.fenster->Takte(132));
  EXPECT_EQ(z->n, 2);
  EXPECT_TRUE(t.bindung->get_LetztesLayout());

  // Index 1 arrives as the top edge inset, index 7 as the bottom keyboard inset.
  Einzuege e;
  e.Werte[1] = 24;
  e.Werte[7] = 300;
  t.fenster->SetzeEinzuege(e);
  EXPECT_EQ(t.bindung->get_Wurzel().get_Randeinzuege(), (Thickness{0, 24, 0, 0}));
  EXPECT_EQ(t.bindung->get_Wurzel().get_Tastatureinzuege().Bottom, 300);
  // The insets reach the root at once, but p moves down to 24 only with the layout of a tick.
  t.fenster->Takte(150);
  EXPECT_EQ(t.p->get_Lage().Y, 24);

  // Pointer 1 still has an element from the last move; without this check the null after
  // deactivation would prove nothing.
  ASSERT_NE(t.bindung->get_Eingabe().ZeigerUeber(1), nullptr);
  t.fenster->Melde(FensterAenderungsArt::Deaktiviert);
  EXPECT_EQ(t.bindung->get_Eingabe().ZeigerUeber(1), nullptr);
  EXPECT_FALSE(t.a->GetValue(UIElement::IsPointerOverPropertyKey->get_Property()));
}

}  // namespace
}  // namespace ostrel::ui
