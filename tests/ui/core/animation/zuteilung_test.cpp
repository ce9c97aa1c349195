// Once warm, an animation frame allocates nothing: the brush runs recolour their
// scratch brushes and the value stores reuse the value nodes that reclamation found
// free (counted by the replaced operator new of bench/zuteilungen.cpp). Reuse must not
// keep a replaced value alive longer than before.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/zuteilungen.h"
#include "tests/ui/core/animation/fenster.h"
#include "tests/ui/core/animation/flaeche.h"
#include "ui/core/animation/animator.h"
#include "ui/core/schutz.h"

#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_LECKPRUEFUNG 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_LECKPRUEFUNG 1
#endif
#endif
#ifdef OSTREL_LECKPRUEFUNG
#include <sanitizer/lsan_interface.h>
#endif

namespace ostrel::ui {
namespace {

using graphics::BrushPtr;
using graphics::Color;
using graphics::SolidColorBrush;

using test::Flaeche;

struct Fall {
  const char* name;
  Vorrang stufe;
  bool abonniert;  // a handler on every element: notifications run too
};

class WarmesBild : public ::testing::TestWithParam<Fall> {};

// Enough elements and frames for many reclamation rounds (each round looks at a few
// dozen retired nodes).
constexpr int Elemente = 64;
constexpr int Bilder = 200;

TEST_P(WarmesBild, AllokiertNichts) {
  const Fall& fall = GetParam();
  test::Fenster fenster;
  std::vector<std::shared_ptr<Flaeche>> flaechen;
  std::vector<Abmeldung> abos;
  int meldungen = 0;
  for (int i = 0; i < Elemente; ++i) {
    flaechen.push_back(std::make_shared<Flaeche>());
    fenster.wurzel->AddVisualChild(flaechen.back().get());
    // At the lowest level, so the animated level wins.
    flaechen.back()->SetValue(Flaeche::FarbeProperty,
                              std::make_shared<SolidColorBrush>(Color{255, 0, 0, static_cast<std::uint8_t>(i)}),
                              Vorrang::Theme);
    if (fall.abonniert)
      abos.push_back(flaechen.back()->Abonniere(Flaeche::FarbeProperty,
                                                [&](OstrelObject&, const BrushPtr&, const BrushPtr&) { ++meldungen; }));
  }
  auto u = std::make_shared<Uebergang<BrushPtr>>(Zeitspanne::AusSekunden(60), Interpolationen::Pinsel());
  const BrushPtr ziel = std::make_shared<SolidColorBrush>(Color{255, 255, 255, 255});
  for (auto& f : flaechen) Animator::Animiere(f.get(), Flaeche::FarbeProperty, ziel, u, fall.stufe);
  std::int64_t zeit = 0;
  for (int i = 0; i < 8; ++i) fenster.Takt(zeit += 16);  // scratch brushes made, nodes kept
  const int vorherMeldungen = meldungen;
  const long vorher = zuteilungen.load();
  for (int i = 0; i < Bilder; ++i) ASSERT_TRUE(fenster.Takt(zeit += 16));
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  if (fall.abonniert) {
    EXPECT_EQ(meldungen - vorherMeldungen, Elemente * Bilder);
  }
  // The frames really wrote: every element shows a mix between its colours.
  const auto* farbe = detail::AlsVollton(flaechen[0]->GetValue(Flaeche::FarbeProperty).get());
  ASSERT_NE(farbe, nullptr);
  EXPECT_GT(farbe->get_Color().G, 0);
  EXPECT_LT(farbe->get_Color().G, 255);
  for (auto& f : flaechen) fenster.wurzel->RemoveVisualChild(f.get());
}

INSTANTIATE_TEST_SUITE_P(Stufen, WarmesBild,
                         ::testing::Values(Fall{"Lokal", Vorrang::Lokal, false}, Fall{"Animation", Vorrang::Animation, false},
                                           Fall{"Style", Vorrang::Style, true}, Fall{"LokalAbonniert", Vorrang::Lokal, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing a level of an existing store reuses value nodes: a reference value and a
// text (one short enough to live inside the string) written over and over. Nodes are
// kept per size, so the first rounds may still add a few while the mix settles.
TEST(Zuteilungen, WerteSchreibenOhneAllokation) {
  Flaeche f;
  const BrushPtr a = std::make_shared<SolidColorBrush>(Color{255, 1, 2, 3});
  const BrushPtr b = std::make_shared<SolidColorBrush>(Color{255, 4, 5, 6});
  const std::u16string kurz[2] = {u"ja", u"nein"};
  auto schreibe = [&](int i) {
    f.SetValue(Flaeche::FarbeProperty, i % 2 ? a : b, i % 3 ? Vorrang::Lokal : Vorrang::Style);
    f.SetValue(Flaeche::TextProperty, kurz[i % 2]);
  };
  for (int i = 0; i < 4000; ++i) schreibe(i);
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 4000; ++i) schreibe(i);
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_EQ(f.GetValue(Flaeche::TextProperty), u"nein");
}

// A few warm rounds are enough: a slot written a few times per round (far fewer writes
// than a reclamation round waits for) takes back what it retired instead of growing its
// kept nodes round after round until the rounds line up (dozens of rounds). Brush and
// text nodes fall in different size classes.
struct Mischung {
  const char* name;
  int pinsel;  // brush writes per round
  int texte;   // text writes per round
};

class WenigeWarmeRunden : public ::testing::TestWithParam<Mischung> {};

TEST_P(WenigeWarmeRunden, GenuegenFuerNullZuteilungen) {
  const Mischung& m = GetParam();
  detail::RaeumeAuf();
  Flaeche f;
  const BrushPtr farben[2] = {std::make_shared<SolidColorBrush>(Color{255, 1, 2, 3}),
                              std::make_shared<SolidColorBrush>(Color{255, 4, 5, 6})};
  const std::u16string texte[2] = {u"ein", u"aus"};
  int n = 0;
  const auto runde = [&] {
    for (int i = 0; i < m.pinsel; ++i) f.SetValue(Flaeche::FarbeProperty, farben[++n % 2]);
    for (int i = 0; i < m.texte; ++i) f.SetValue(Flaeche::TextProperty, texte[++n % 2]);
  };
  for (int i = 0; i < 3; ++i) runde();
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 50; ++i) runde();
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
}

INSTANTIATE_TEST_SUITE_P(Mischungen, WenigeWarmeRunden,
                         ::testing::Values(Mischung{"EinPinsel", 1, 0}, Mischung{"SechsPinsel", 6, 0},
                                           Mischung{"PinselUndText", 5, 3}, Mischung{"NurText", 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fade asked back to the value it still shows (reversed before its first visible
// step, as when the pointer crosses a row within one frame) is kept for the next fade of
// the property, as a finished one is; it used to be dropped and the next fade made anew.
struct Umkehr {
  const char* name;
  Vorrang stufe;
  int schritte;  // frames before the reversal (the first frame shows the start value)
};

class UmgekehrteBlende : public ::testing::TestWithParam<Umkehr> {};

TEST_P(UmgekehrteBlende, BehaeltIhrenLauf) {
  const Umkehr& u = GetParam();
  test::Fenster fenster;
  auto f = std::make_shared<Flaeche>();
  fenster.wurzel->AddVisualChild(f.get());
  const BrushPtr ruhe = std::make_shared<SolidColorBrush>(Color{255, 0, 0, 0});
  const BrushPtr hell = std::make_shared<SolidColorBrush>(Color{255, 255, 255, 255});
  f->SetValue(Flaeche::FarbeProperty, ruhe, u.stufe);
  auto blende = std::make_shared<Uebergang<BrushPtr>>(Zeitspanne::AusMillisekunden(83), Interpolationen::Pinsel());
  std::int64_t zeit = 0;
  const auto runde = [&] {
    Animator::Animiere(f.get(), Flaeche::FarbeProperty, hell, blende, u.stufe);
    for (int i = 0; i < u.schritte; ++i) fenster.Takt(zeit += 16);
    Animator::Animiere(f.get(), Flaeche::FarbeProperty, ruhe, blende, u.stufe);
    for (int i = 0; i < 10; ++i) fenster.Takt(zeit += 16);
  };
  runde();
  const Animator::Listen* listen = Animator::ListenVon(*f);
  ASSERT_NE(listen, nullptr);
  EXPECT_TRUE(listen->laufend.empty());
  EXPECT_EQ(listen->behalten.size(), 1u);
  // Two more to warm the thread's value nodes and lists (the case may run alone).
  for (int i = 0; i < 2; ++i) runde();
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 5; ++i) runde();
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_EQ(listen->behalten.size(), 1u);
  // Settled where it was asked to go.
  EXPECT_EQ(detail::AlsVollton(f->GetValue(Flaeche::FarbeProperty).get())->get_Color(), (Color{255, 0, 0, 0}));
  fenster.wurzel->RemoveVisualChild(f.get());
}

INSTANTIATE_TEST_SUITE_P(Stufen, UmgekehrteBlende,
                         ::testing::Values(Umkehr{"LokalVorDemErstenBild", Vorrang::Lokal, 0},
                                           Umkehr{"LokalNachDemErstenBild", Vorrang::Lokal, 1},
                                           Umkehr{"StyleNachDemErstenBild", Vorrang::Style, 1},
                                           Umkehr{"LokalMittendrin", Vorrang::Lokal, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A replaced value goes when reclamation finds its node free, not later: reused nodes
// hold no value.
TEST(Zuteilungen, ErsetzterWertWirdFreigegeben) {
  Flaeche f;
  std::weak_ptr<const graphics::Brush> alt;
  {
    BrushPtr p = std::make_shared<SolidColorBrush>(Color{255, 9, 9, 9});
    alt = p;
    f.SetValue(Flaeche::FarbeProperty, std::move(p));
  }
  f.SetValue(Flaeche::FarbeProperty, std::make_shared<SolidColorBrush>(Color{255, 1, 1, 1}));
  detail::RaeumeAuf();
  EXPECT_TRUE(alt.expired());
  // Nodes made for values after the round come from those it kept.
  const long vorher = zuteilungen.load();
  f.SetValue(Flaeche::FarbeProperty, nullptr);
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
}

// Kept nodes stay reachable for a leak checker, on a running thread and after a thread
// that kept many has ended. The check runs mid-process, as libFuzzer runs it after an
// input that allocated more than it freed. Kept nodes are poisoned, and the checker
// follows no pointer stored in poisoned memory: when the kept nodes were linked through
// themselves, every one behind the first was reported as leaked.
struct Faden {
  const char* name;
  bool eigener;  // on this thread, else on one that has ended before the check
};

class BehalteneKnoten : public ::testing::TestWithParam<Faden> {};

TEST_P(BehalteneKnoten, SindFuerDieLeckpruefungErreichbar) {
  auto schreibe = [] {
    // Objects that go free their value nodes at once, so the thread keeps them all.
    std::vector<std::unique_ptr<Flaeche>> flaechen;
    for (int i = 0; i < 600; ++i) {
      flaechen.push_back(std::make_unique<Flaeche>());
      flaechen.back()->SetValue(Flaeche::TextProperty, u"Fläche");
    }
    flaechen.clear();
    detail::RaeumeAuf();
    EXPECT_GE(detail::BehalteneAnzahl(), 600u);
  };
  if (GetParam().eigener)
    schreibe();
  else
    std::thread(schreibe).join();
#ifdef OSTREL_LECKPRUEFUNG
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Faeden, BehalteneKnoten,
                         ::testing::Values(Faden{"Eigener", true}, Faden{"Beendeter", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel::ui
