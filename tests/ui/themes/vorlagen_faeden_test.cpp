// The two tables first touched from 8 threads while another builds the dark theme:
// every thread sees one object per entry, and the dark theme registers the same ones.
#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <thread>
#include <vector>

#include "ui/controls/button_base.h"
#include "ui/controls/text/text_box.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {
namespace {

TEST(FluentVorlagenFaeden, EinObjektJeEintrag) {
  constexpr int N = 8;
  std::barrier start(N + 1);
  std::array<const FluentTabelle*, N> gesehen{};
  std::array<StylePtr, N> knopf;
  std::array<const FluentEingabeTabelle*, N> eingabe{};
  std::array<StylePtr, N> feld;
  std::vector<std::thread> faeden;
  for (int i = 0; i < N; ++i)
    faeden.emplace_back([&, i] {
      start.arrive_and_wait();
      // Half the threads start with the input table, so its first touch races the other's.
      if (i % 2) eingabe[i] = &FluentEingabe::Tabelle();
      gesehen[i] = &FluentVorlagen::Tabelle();
      knopf[i] = gesehen[i]->ButtonBaseStil;
      if (!eingabe[i]) eingabe[i] = &FluentEingabe::Tabelle();
      feld[i] = eingabe[i]->FeldStil;
    });
  ThemePtr dunkel;
  std::thread bauer([&] {
    start.arrive_and_wait();
    dunkel = Fluent::Standardtheme(true);
  });
  for (auto& f : faeden) f.join();
  bauer.join();
  ASSERT_TRUE(dunkel);
  for (int i = 0; i < N; ++i) {
    EXPECT_EQ(gesehen[i], gesehen[0]);
    EXPECT_EQ(knopf[i], knopf[0]);
    ASSERT_TRUE(knopf[i]);
    EXPECT_EQ(eingabe[i], eingabe[0]);
    EXPECT_EQ(feld[i], feld[0]);
  }
  EXPECT_EQ(dunkel->StilFuer(&TextBoxBase::KlassenTyp()), feld[0]);
  EXPECT_EQ(dunkel->StilFuer(&ButtonBase::KlassenTyp()), knopf[0]);
}

}  // namespace
}  // namespace ostrel::ui
