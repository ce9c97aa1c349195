// Once warm, reading key gestures and ticking frames allocate nothing (counted by the
// replaced operator new of bench/zuteilungen.cpp).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/zuteilungen.h"
#include "ui/core/framework_element.h"
#include "ui/input/key_gesture.h"
#include "ui/input/gesten.h"
#include "ui/input/takt_liste.h"
#include "tests/ui/input/fensterbank.h"

namespace {

using namespace ostrel::ui;

TEST(Zuteilungen, GestenLesenUndSchreiben) {
  const std::u16string texte[] = {u"Ctrl+Shift+S", u" strg + RÜCK ", u"⇧+⌘+F12", u"Alt+OemCloseBrackets",
                                  u"Ctrl+Ctrl+S", u"Win+Alt+Shift+Ctrl+NumPad9", u"kein+text"};
  std::u16string puffer;
  // Reserved before the counter is read, because growth of the buffer inside the loop would count
  // as an allocation. The clear below keeps this capacity, so one buffer serves all rounds.
  puffer.reserve(64);
  KeyGesture g;
  const long vorher = zuteilungen.load();
  for (int runde = 0; runde < 100; ++runde) {
    for (const auto& t : texte) {
      // Texts that do not parse are only read, not written, so the refusing path is held to zero
      // allocations as well.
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
// A tick participant that answers false on calls 7, 14, 21 and so on, and true otherwise, so
// whoever drives it meets both answers.
struct Zaehler : ITaktTeilnehmer {
  int n = 0;
  bool Takt(std::int64_t) override { return ++n % 7 != 0; }
};

TEST(Zuteilungen, Takt) {
  auto wurzel = std::make_shared<Wurzel>();
  // The list is built from the root, which is declared earlier and therefore destroyed after it.
  Taktliste liste(*wurzel);
  std::vector<std::shared_ptr<Zaehler>> teilnehmer;
  for (int i = 0; i < 16; ++i) teilnehmer.push_back(std::make_shared<Zaehler>());
  for (auto& t : teilnehmer) liste.MeldeAnimation(t);
  liste.Takt(0);  // warm: the list has its capacity
  // Reporting the same participants again happens before the counter is read, so only the ticks
  // themselves are measured.
  for (auto& t : teilnehmer) liste.MeldeAnimation(t);
  const long vorher = zuteilungen.load();
  // 49 ticks at times 16 to 784, enough for a participant called each time to answer false several
  // times.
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
    // The fields lie side by side, each 50 wide, so x = i * 50 + 5 falls inside field i.
    p->lagen.push_back({i * 50.0, 0, 50, 50});
  }
  test::Fensterbank w(p);
  int gesehen = 0;
  for (auto& f : felder) {
    // Handlers are attached before the warm rounds, so their own storage is not counted. Their
    // shared counter later proves that events arrived at all.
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
    // Reported anew in each round, since the participant answers false on every seventh call.
    w.eingabe.MeldeAnimation(z);
    w.eingabe.Takt(r);
  };
  // The pressed field is r % 10, so 30 rounds press each field three times before counting starts,
  // and the 100 counted rounds press each ten times.
  for (int r = 0; r < 30; ++r) runde(r);  // warm
  const long vorher = zuteilungen.load();
  for (int r = 30; r < 130; ++r) runde(r);
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  // Without this, a run in which no event reached a field would also pass with zero allocations.
  EXPECT_GT(gesehen, 0);
}

// A tracked finger: the contact, the running manipulation's step and its delta
// arguments, and the move the tracker hides from the elements; also tap-free moves
// of a second finger that only updates its contact.
TEST(Zuteilungen, EinVerfolgterFingerBewegtSichOhneZuteilung) {
  using test::NeuesFeld;
  auto inhalt = NeuesFeld("inhalt");
  auto karte = NeuesFeld("karte");
  inhalt->AddVisualChild(karte.get());
  // The card covers 0 to 400 both ways, so the finger at (100, 100) hits it and the one at (600,
  // 100) does not.
  inhalt->lagen = {{0, 0, 400, 400}};
  karte->SetValue(UIElement::ManipulationModeProperty,
                  ManipulationModes::TranslateX | ManipulationModes::TranslateY | ManipulationModes::Scale);
  {
    // The inner block ends the window's life before the card is taken out of its parent below.
    test::Fensterbank w(inhalt);
    int deltas = 0;
    karte->AddHandler(UIElement::ManipulationDeltaEvent,
                      [&](UIElement&, ManipulationDeltaEventArgs&) { ++deltas; });
    // The first button set is what is held after the event, the second what changed: a press has
    // the left button in both, a move only in the first, a release only in the second.
    const auto finger = [&](EingabeArt art, std::uint32_t id, double x, double y, std::int64_t t) {
      w.Sende(EingabeEreignis::Zeiger(art, id, ZeigerArt::Touch,
                                      art == EingabeArt::ZeigerLosgelassen ? ZeigerTasten::Keine : ZeigerTasten::Links,
                                      art == EingabeArt::ZeigerBewegt ? ZeigerTasten::Keine : ZeigerTasten::Links,
                                      ModifierKeys::None, t, x, y, 0.5f));
    };
    finger(EingabeArt::ZeigerGedrueckt, 4, 100, 100, 0);
    finger(EingabeArt::ZeigerGedrueckt, 5, 600, 100, 0);  // outside the card: a plain contact
    std::int64_t t = 0;
    const auto runde = [&] {
      for (int i = 0; i < 10; ++i) {
        t += 8;
        // The remainders keep the finger on the card, with x below 300 and y below 150, however
        // long the test runs. As t grows by 8, each move changes the point: t = 192 gives x = 292,
        // t = 200 gives 100 again.
        finger(EingabeArt::ZeigerBewegt, 4, 100 + static_cast<double>(t % 200), 100 + static_cast<double>(t % 50), t);
        finger(EingabeArt::ZeigerBewegt, 5, 600, 100 + static_cast<double>(t % 30), t);
      }
    };
    for (int r = 0; r < 5; ++r) runde();  // warm
    // The count below means something only while a manipulation is running, so the test stops here
    // if the 50 warm moves started none.
    ASSERT_TRUE(Gesten::Von(*w.wurzel)->get_Gestartet());
    const long vorher = zuteilungen.load();
    for (int r = 0; r < 50; ++r) runde();
    EXPECT_EQ(zuteilungen.load() - vorher, 0);
    // The counted part sends 50 * 10 = 500 moves of finger 4. The deltas of the warm moves are
    // included in this number.
    EXPECT_GE(deltas, 500);
    finger(EingabeArt::ZeigerLosgelassen, 4, 100, 100, t + 200);
    finger(EingabeArt::ZeigerLosgelassen, 5, 600, 100, t + 200);
  }
  inhalt->RemoveVisualChild(karte.get());
}

}  // namespace
