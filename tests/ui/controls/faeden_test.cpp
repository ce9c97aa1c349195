// First use from many threads at once: the default texts and the icons are built once
// and read by all (8 threads, one table and one icon each). Runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

#include "ui/controls/symbole.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {
namespace {

TEST(Faeden, TexteUndSymboleErsterGebrauch) {
  constexpr int n = 8;
  std::barrier start(n);
  std::vector<std::u16string> texte(n);
  std::vector<const graphics::PathGeometry*> symbole(n);
  std::vector<std::thread> faeden;
  for (int i = 0; i < n; ++i)
    faeden.emplace_back([&, i] {
      start.arrive_and_wait();
      texte[static_cast<std::size_t>(i)] =
          std::u16string(Standardtexte::TextIn(static_cast<std::size_t>(i % 4), Standardtext::Abbrechen)) +
          Standardtexte::Text(Standardtext::Ok);
      const auto& g = Symbole::Alle()[static_cast<std::size_t>(i * 9)];
      (void)g->get_Bounds();
      symbole[static_cast<std::size_t>(i)] = g.get();
    });
  for (auto& f : faeden) f.join();
  EXPECT_EQ(texte[0], u"AbbrechenOK");
  EXPECT_EQ(texte[1], u"CancelOK");
  EXPECT_EQ(texte[6], u"AnnulerOK");
  EXPECT_EQ(texte[7], u"AnnullaOK");
  for (int i = 0; i < n; ++i) EXPECT_EQ(symbole[static_cast<std::size_t>(i)], Symbole::Alle()[static_cast<std::size_t>(i * 9)].get());
}

}  // namespace
}  // namespace ostrel::ui
