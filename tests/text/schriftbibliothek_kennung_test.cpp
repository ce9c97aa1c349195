// A folder scan reads only what names a face; whatever the library answers afterwards must
// be what it answers after reading every file whole: the same entries and messages and, for
// every family, request and character, the same face of the same file.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/text/schrift_hilfen.h"
#include "text/schriftbibliothek.h"
#include "text/systemschriftordner.h"

namespace ostrel::text {
namespace {

// Both libraries under comparison are built here with the same caps, so the read mode is the only
// thing that differs between them.
std::shared_ptr<Schriftbibliothek> Durchsucht(const std::vector<std::string>& ordner, bool ganz) {
  auto b = std::make_shared<Schriftbibliothek>(128 << 20, 10'000, 20'000, 8 << 20, 1 << 30);
  // Has to come before the scan, because the scan is what reads the files.
  b->set_GanzLesen(ganz);
  for (const auto& o : ordner) b->DurchsucheOrdner(o, 1);
  return b;
}

// The registered face (file and index) behind a result, with the axis values of an instance.
std::string Gesicht(Schriftbibliothek& b, const SchriftPtr& s) {
  if (!s) return "keine";
  // An instance of a variable face is not in the list of entries; its base is. A face without a
  // base stands for itself.
  const auto basis = s->get_Basis();
  const auto* selbst = basis ? basis.get() : s.get();
  // Matches by address, so two files with identical names and values still give different answers.
  for (const auto& e : b.get_Eintraege())
    if (e->Schrift.get() == selbst)
      return e->get_Quelle() + " #" + std::to_string(e->get_Index()) +
             (basis ? " " + Schrift::Instanzschluessel(s->get_Achswerte()) : "");
  return "nicht registriert: " + s->get_Familie();
}

// Samples of several scripts, two symbols, an emoji and, at the end, a private-use code point that
// is likely to have no glyph.
constexpr std::int32_t Zeichen[] = {0x41,  0xE4,   0x394,  0x416,  0x5D0,  0x627,   0x915,
                                    0xE01, 0x4E2D, 0xAC00, 0x2603, 0x231A, 0x1F600, 0x10FFFD};

// Everything the library answers, one line each, in a fixed order.
std::vector<std::string> Antworten(Schriftbibliothek& b) {
  std::vector<std::string> zeilen;
  // The set sorts the names and removes duplicates, so both libraries are asked in the same order
  // and their lines can be compared by index.
  std::set<std::string> familien(b.get_Ersatzkette().begin(), b.get_Ersatzkette().end());
  // Adds one more name, so that a lookup expected to find nothing is compared too.
  familien.insert("Ostrel Fehlt");
  for (const auto& e : b.get_Eintraege()) {
    familien.insert(e->get_Familie());
    zeilen.push_back(e->get_Familie() + " | " + e->get_Stil() + " | " + std::to_string(e->get_Gewicht()) + " " +
                     std::to_string(e->get_Breite()) + (e->get_Kursiv() ? " kursiv | " : " | ") + e->get_Quelle() +
                     " #" + std::to_string(e->get_Index()));
  }
  // Faces from which the character fallback is asked later. Of the 36 requests per family only
  // weight 400 at width 5 is kept, upright and italic, so at most two faces per family go on to
  // the 14 characters.
  std::vector<SchriftPtr> gewaehlte;
  for (const auto& familie : familien)
    for (const std::int32_t gewicht : {1, 250, 400, 500, 700, 1000})
      for (const std::int32_t breite : {1, 5, 9})
        for (const bool kursiv : {false, true}) {
          const auto s = b.Finde(familie, gewicht, breite, kursiv);
          zeilen.push_back("Finde " + familie + " " + std::to_string(gewicht) + " " + std::to_string(breite) +
                           (kursiv ? " kursiv" : "") + ": " + Gesicht(b, s));
          if (s && gewicht == 400 && breite == 5) gewaehlte.push_back(s);
        }
  for (const std::int32_t gewicht : {100, 400, 900}) {
    const auto s = b.Rueckfall(gewicht, 5, false);
    zeilen.push_back("Rueckfall " + std::to_string(gewicht) + ": " + Gesicht(b, s));
    if (s) gewaehlte.push_back(s);
  }
  for (const auto& s : gewaehlte)
    for (const auto z : Zeichen)
      zeilen.push_back("FuerZeichen " + std::to_string(z) + " zu " + Gesicht(b, s) + ": " +
                       Gesicht(b, b.FuerZeichen(z, s)));
  // Collected last, so that messages raised while answering the requests above are included.
  for (const auto& m : b.get_Meldungen()) zeilen.push_back("Meldung " + m.ToString());
  return zeilen;
}

struct Bestand {
  const char* name;
  std::vector<std::string> ordner;
};

TEST(SchriftbibliothekKennung, AnswersAsAfterReadingEveryFileWhole) {
  const Bestand bestaende[] = {
      {"fixtures", {OSTREL_SCHRIFT_FIXTURES}},
      {"system", Systemschriftordner::Ermittle()},
  };
  for (const auto& [name, ordner] : bestaende) {
    SCOPED_TRACE(name);
    const auto knapp = Durchsucht(ordner, false);
    const auto ganz = Durchsucht(ordner, true);
    const auto soll = Antworten(*ganz);
    const auto ist = Antworten(*knapp);
    // Checked separately, because the loop below stops at the shorter list and would not notice
    // extra lines.
    EXPECT_EQ(ist.size(), soll.size());
    int abweichungen = 0;
    // One missing line shifts all lines after it, so the output ends after 20 differences per set
    // of folders.
    for (std::size_t i = 0; i < std::min(ist.size(), soll.size()) && abweichungen < 20; ++i)
      if (ist[i] != soll[i]) {
        ++abweichungen;
        ADD_FAILURE() << "knapp: " << ist[i] << "\nganz:  " << soll[i];
      }
  }
}

// The fixtures' chain reaches every face it should, so the comparison above is not between
// two libraries that both answer nothing.
TEST(SchriftbibliothekKennung, TheFixtureChainReachesLateFacesAndCollectionMembers) {
  // Uses the scan that reads only the naming data, so the faces below must be loaded on request.
  const auto b = Durchsucht({OSTREL_SCHRIFT_FIXTURES}, false);
  const auto noto = b->Finde("Noto Sans", 400, 5, false);
  ASSERT_TRUE(noto);
  const std::string kette = std::string(OSTREL_SCHRIFT_FIXTURES) + "/kette/";
  struct Fall {
    std::int32_t zeichen;
    std::string gesicht;
  };
  // The Hebrew and Arabic rows lead to members 0 and 1 of one collection, which also tests the
  // face index. For 0x4E2D the answer is the starting face itself, as it is when no face of the
  // chain draws the character.
  const Fall faelle[] = {
      {0x41, kette + "noto_sans.ttf #0"},       {0x394, kette + "dejavu.ttf #0"},
      {0xE01, kette + "thai.ttf #0"},           {0x5D0, kette + "schriften.ttc #0"},
      {0x627, kette + "schriften.ttc #1"},      {0x1F600, kette + "emoji.ttf #0"},
      {0x4E2D, kette + "noto_sans.ttf #0"},
  };
  for (const auto& [zeichen, gesicht] : faelle)
    EXPECT_EQ(Gesicht(*b, b->FuerZeichen(zeichen, noto)), gesicht) << zeichen;
  // The family name matches regardless of case, and weight 800 lands on the bold file. The next
  // request asks for narrow and italic together and must get the one file that has both.
  EXPECT_EQ(Gesicht(*b, b->Finde("noto sans", 800, 5, false)), kette + "noto_sans_fett.ttf #0");
  EXPECT_EQ(Gesicht(*b, b->Finde("Noto Sans", 400, 2, true)), kette + "noto_sans_schmal_kursiv.ttf #0");
}

}  // namespace
}  // namespace ostrel::text
