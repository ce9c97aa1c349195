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

}  // namespace
