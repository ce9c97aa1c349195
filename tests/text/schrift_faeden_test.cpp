// One Schrift and one font library shared by the threads that lay out and draw text:
// four threads read outlines, colour bitmaps and layers, make instances and shape on one
// face, and look faces up in one library, while a fifth registers files into it.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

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

// A scan registers names only, so the first look-ups of a fresh library read and parse the
// faces: four threads doing that at once, each in another order, get what one thread gets
// from a library whose files were read whole.
TEST(SchriftFaeden, FirstLookUpsOfAFreshScanAgreeAcrossThreads) {
  const auto durchsucht = [](bool ganz) {
    auto b = std::make_shared<Schriftbibliothek>(128 << 20, 10'000, 20'000, 8 << 20, 1 << 30);
    b->set_GanzLesen(ganz);
    b->DurchsucheOrdner(Fixture("kette"), 1);
    return b;
  };
  const auto beschreibe = [](const SchriftPtr& s) {
    return s ? s->get_Familie() + " | " + s->get_Stil() + " | " + std::to_string(s->get_Gewicht()) : "keine";
  };
  struct Frage {
    std::string familie;
    std::int32_t gewicht;
    std::int32_t zeichen;  // 0: the face itself
  };
  std::vector<Frage> fragen;
  for (const char* familie : {"Noto Sans", "DejaVu Sans", "Noto Sans Thai", "Noto Sans Arabic", "Fehlt"})
    for (const std::int32_t gewicht : {400, 700})
      for (const std::int32_t zeichen : {0, 0x41, 0x394, 0x5D0, 0x627, 0xE01, 0x1F600})
        fragen.push_back({familie, gewicht, zeichen});
  const auto antwort = [&](Schriftbibliothek& b, const Frage& f) {
    auto s = b.Finde(f.familie, f.gewicht, 5, false);
    if (!s) s = b.Rueckfall(f.gewicht, 5, false);
    return beschreibe(f.zeichen && s ? b.FuerZeichen(f.zeichen, s) : s);
  };
  std::vector<std::string> soll;
  {
    const auto ganz = durchsucht(true);
    for (const auto& f : fragen) soll.push_back(antwort(*ganz, f));
  }
  const auto bibliothek = durchsucht(false);
  std::atomic<int> abweichungen{0};
  std::vector<std::thread> faeden;
  for (std::size_t t = 0; t < 4; ++t)
    faeden.emplace_back([&, t] {
      for (std::size_t k = 0; k < fragen.size(); ++k) {
        const std::size_t n = fragen.size(), i = ((t % 2 ? n - 1 - k : k) + t * 17) % n;
        if (antwort(*bibliothek, fragen[i]) != soll[i]) ++abweichungen;
      }
    });
  for (auto& t : faeden) t.join();
  EXPECT_EQ(abweichungen.load(), 0);
  EXPECT_EQ(soll[0], "Noto Sans | Regular | 400");
}

}  // namespace
}  // namespace ostrel::text
