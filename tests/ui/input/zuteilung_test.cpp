// Once warm, reading key gestures and ticking frames allocate nothing (counted by the
// replaced operator new of bench/zuteilungen.cpp).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/zuteilungen.h"
#include "ui/core/framework_element.h"
#include "ui/input/key_gesture.h"
#include "ui/input/takt_liste.h"
#include "tests/ui/input/fensterbank.h"

namespace {

using namespace ostrel::ui;

TEST(Zuteilungen, GestenLesenUndSchreiben) {
  const std::u16string texte[] = {u"Ctrl+Shift+S", u" strg + RÜCK ", u"⇧+⌘+F12", u"Alt+OemCloseBrackets",
                                  u"Ctrl+Ctrl+S", u"Win+Alt+Shift+Ctrl+NumPad9", u"kein+text"};
  std::u16string puffer;
  puffer.reserve(64);
  KeyGesture g;
  const long vorher = zuteilungen.load();
  for (int runde = 0; runde < 100; ++runde) {
    for (const auto& t : texte) {
      if (KeyGesture::TryParse(t, g)) {
        puffer.clear();
        g.SchreibeIn(puffer);
      }
    }
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
}

class Wurzel : public FrameworkElement {
  OSTREL_KLASSE(Wurzel, FrameworkElement)
};
struct Zaehler : ITaktTeilnehmer {
  int n = 0;
  bool Takt(std::int64_t) override { return ++n % 7 != 0; }
};

TEST(Zuteilungen, Takt) {
  auto wurzel = std::make_shared<Wurzel>();
  Taktliste liste(*wurzel);
  std::vector<std::shared_ptr<Zaehler>> teilnehmer;
  for (int i = 0; i < 16; ++i) teilnehmer.push_back(std::make_shared<Zaehler>());
  for (auto& t : teilnehmer) liste.MeldeAnimation(t);
  liste.Takt(0);  // warm: the list has its capacity
  for (auto& t : teilnehmer) liste.MeldeAnimation(t);
  const long vorher = zuteilungen.load();
  for (int frame = 1; frame < 50; ++frame) liste.Takt(frame * 16);
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
}

TEST(Zuteilungen, ZeigerTastenTextUndTaktDerEingabeverwaltung) {
  using test::NeuesFeld;
  auto p = NeuesFeld("p");
  std::vector<std::shared_ptr<test::Feld>> felder;
  for (int i = 0; i < 10; ++i) {
    felder.push_back(NeuesFeld("f"));
    felder.back()->SetValue(UIElement::FocusableProperty, true);
    p->AddVisualChild(felder.back().get());
    p->lagen.push_back({i * 50.0, 0, 50, 50});
  }
  test::Fensterbank w(p);
  int gesehen = 0;
  for (auto& f : felder) {
    f->AddHandler(UIElement::PointerMovedEvent, [&](UIElement&, PointerEventArgs&) { ++gesehen; });
    f->AddHandler(UIElement::KeyDownEvent, [&](UIElement&, KeyEventArgs&) { ++gesehen; });
    f->AddHandler(UIElement::TextInputEvent, [&](UIElement&, TextInputEventArgs&) { ++gesehen; });
  }
  auto z = std::make_shared<Zaehler>();
  const auto runde = [&](int r) {
    for (int i = 0; i < 10; ++i) w.Bewege(i * 50.0 + 5, 5);
    w.Druecke(r % 10 * 50.0 + 5, 5);
    w.Lasse(r % 10 * 50.0 + 5, 5);
    w.Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 9, ZeigerArt::Touch, ZeigerTasten::Links,
                                    ZeigerTasten::Keine, ModifierKeys::None, 1, 7, 7, 0.5f));
    w.Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerLosgelassen, 9, ZeigerArt::Touch, ZeigerTasten::Keine,
                                    ZeigerTasten::Links, ModifierKeys::None, 1, 7, 7, 0.5f));
    w.Sende(EingabeEreignis::Rad(1, ModifierKeys::None, 1, 20, 20, 0, 1));
    w.Taste(Key::Tab);
    w.Taste(Key::A);
    w.Sende(EingabeEreignis::Taste(false, Key::A, ModifierKeys::None, false, 1, 0));
    w.Sende(EingabeEreignis::Text(u'ä', ModifierKeys::None, 1));
    w.eingabe.MeldeAnimation(z);
    w.eingabe.Takt(r);
  };
  for (int r = 0; r < 30; ++r) runde(r);  // warm
  const long vorher = zuteilungen.load();
  for (int r = 30; r < 130; ++r) runde(r);
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_GT(gesehen, 0);
}

}  // namespace
