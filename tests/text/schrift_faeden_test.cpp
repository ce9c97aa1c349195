// One Schrift and one font library shared by the threads that lay out and draw text:
// four threads read outlines, colour bitmaps and layers, make instances and shape on one
// face, and look faces up in one library, while a fifth registers files into it.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/text/schrift_hilfen.h"
#include "text/schriftbibliothek.h"

namespace ostrel::text {
namespace {

using test::Fixture;

TEST(SchriftFaeden, FourThreadsUseOneFaceAndOneLibraryWhileAFifthRegisters) {
  auto bibliothek = std::make_shared<Schriftbibliothek>(128 << 20, 10'000, 20'000, 8 << 20, 1 << 30);
  const auto registriere = [&](const std::string& pfad) {
    return bibliothek->Registriere(fonts::Schriftdaten::Uebernimm(test::LiesDatei(pfad)), pfad, 1, false);
  };
  registriere(Fixture("sammlung3.ttc"));
  registriere(Fixture("variabel.ttf"));
  const auto variabel = test::LadeDatei(Fixture("variabel.ttf"));
  const auto farbig = test::LadeDatei(Fixture("strikes.ttf"));
  const auto ebenen = test::LadeDatei(Fixture("colr0.ttf"));
  const auto gewaehlt = test::LadeDatei(Fixture("probe.ttf"));

  std::atomic<int> fehler{0};
  std::atomic<bool> fertig{false};
  std::vector<std::thread> faeden;
  for (int f = 0; f < 4; ++f) {
    faeden.emplace_back([&, f] {
      std::vector<graphics::Farbebene> liste;
      for (int runde = 0; runde < 60; ++runde) {
        graphics::GeometryPtr umriss;
        for (std::uint32_t g = 0; g < 6; ++g) variabel->TryGetGlyphOutline((g + static_cast<std::uint32_t>(f)) % 6, umriss);
        graphics::Farbbild bild;
        if (!farbig->TryGetFarbbild(5, 10.0 + 10 * ((runde + f) % 8), bild)) ++fehler;
        if (!ebenen->TryGetFarbebenen(5, &liste) || liste.size() != 3) ++fehler;
        Schrift::Achsenwerte werte{{"wght", 100.0 + (runde * 7 + f) % 600}};
        if (!variabel->Instanz(&werte)) ++fehler;
        const std::vector<int> text = {'A', 'B' + (runde + f) % 2, 'C'};
        if (variabel->Forme(text, runde % 2)->size() != 3) ++fehler;
        const auto s = bibliothek->Finde("Ostrel Sammlung", 400 + 300 * ((runde + f) % 2), 5, false);
        if (!s) ++fehler;
        bibliothek->Kette(gewaehlt);
        if (!bibliothek->FuerZeichen(0x1F600, gewaehlt)) ++fehler;
        if (bibliothek->Finde("Ostrel Variabel", 500 + f, 5, f % 2 == 0) == nullptr) ++fehler;
      }
    });
  }
  std::thread schreiber([&] {
    for (int i = 0; i < 20; ++i) registriere(Fixture(i % 2 ? "probe.ttf" : "colr0.ttf"));
    fertig = true;
  });
  for (auto& t : faeden) t.join();
  schreiber.join();
  EXPECT_TRUE(fertig);
  EXPECT_EQ(fehler.load(), 0);
  EXPECT_EQ(bibliothek->get_Eintraege().size(), 3u + 1u + 20u);
  EXPECT_LE(variabel->AnzahlInstanzen(), Schrift::HoechstensInstanzen);
}

}  // namespace
}  // namespace ostrel::text
