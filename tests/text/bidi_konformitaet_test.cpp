// The Unicode conformance tests of the bidi algorithm, BidiTest.txt and
// BidiCharacterTest.txt, from the system's (older) Unicode data. Lines with a character
// whose Bidi_Class or bracket pair differs in our tables are skipped and counted; the
// whole of BidiTest.txt runs a second time with BN characters inserted, which the
// algorithm must pass over as if they were removed.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/text/unicode_daten.h"
#include "text/bidi_algorithm.h"
#include "text/klammern_intern.h"

namespace ostrel::text {
namespace {

using testdaten::Felder;
using testdaten::Hex;
using testdaten::Woerter;

// A code point of each class (the same class in every Unicode version since 6.3), none
// of them a bracket.
int Vertreter(const std::string& klasse) {
  static const std::unordered_map<std::string, int> vertreter = {
      {"L", 0x0061},   {"R", 0x05D0},   {"AL", 0x0627},  {"EN", 0x0031},  {"ES", 0x002B},  {"ET", 0x0024},
      {"AN", 0x0660},  {"CS", 0x002C},  {"NSM", 0x0300}, {"BN", 0x00AD},  {"B", 0x2029},   {"S", 0x0009},
      {"WS", 0x0020},  {"ON", 0x0021},  {"LRE", 0x202A}, {"LRO", 0x202D}, {"RLE", 0x202B}, {"RLO", 0x202E},
      {"PDF", 0x202C}, {"LRI", 0x2066}, {"RLI", 0x2067}, {"FSI", 0x2068}, {"PDI", 0x2069},
  };
  return vertreter.at(klasse);
}

constexpr int Entfernt = -1;  // "x": a character X9 removes, which has no level

struct Fall {
  std::vector<int> cp;
  int richtung;                // requested paragraph level: 0, 1 or -1 for automatic
  int absatz;                  // expected paragraph level, -1 when the file gives none
  std::vector<int> stufen;     // Entfernt for the removed characters
  std::vector<int> reihe;      // visual order without the removed characters
};

// Empty when the result is right, else what differs.
std::string Pruefe(const Fall& f) {
  const auto r = BidiAlgorithm::Resolve(f.cp, f.richtung);
  std::string fehler;
  if (f.absatz >= 0 && r.ParagraphLevel != f.absatz) fehler += " paragraph level " + std::to_string(r.ParagraphLevel);
  if (r.Levels.size() != f.cp.size() || r.VisualOrder.size() != f.cp.size()) return " lengths";
  for (std::size_t i = 0; i < f.cp.size(); ++i)
    if (f.stufen[i] != Entfernt && r.Levels[i] != f.stufen[i])
      fehler += " level[" + std::to_string(i) + "]=" + std::to_string(r.Levels[i]);
  std::vector<int> reihe;
  for (const int i : r.VisualOrder)
    if (f.stufen[i] != Entfernt) reihe.push_back(i);
  if (reihe != f.reihe) fehler += " order";
  return fehler;
}


// A BN after every character: each original index i moves to 2i + 1.
Fall MitBn(const Fall& f) {
  Fall g;
  g.richtung = f.richtung;
  g.absatz = f.absatz;
  g.cp.push_back(0x200B);  // ZERO WIDTH SPACE, BN
  g.stufen.push_back(Entfernt);
  for (std::size_t i = 0; i < f.cp.size(); ++i) {
    g.cp.push_back(f.cp[i]);
    g.stufen.push_back(f.stufen[i]);
    g.cp.push_back(i % 2 ? 0x00AD : 0x2060);  // SOFT HYPHEN, WORD JOINER: BN
    g.stufen.push_back(Entfernt);
  }
  for (const int i : f.reihe) g.reihe.push_back(2 * i + 1);
  return g;
}

struct Bilanz {
  int geprueft = 0, falsch = 0;
  void Zaehle(const Fall& f, const std::string& ort) {
    ++geprueft;
    const auto fehler = Pruefe(f);
    if (fehler.empty()) return;
    if (++falsch <= 20) ADD_FAILURE() << ort << ":" << fehler;
  }
};

std::vector<Fall> BidiTestFaelle() {
  std::vector<Fall> faelle;
  std::vector<std::string> stufen;
  std::vector<int> reihe;
  for (const auto& z : testdaten::Zeilen("BidiTest.txt")) {
    if (z.empty() || z[0] == '#') continue;
    if (z.rfind("@Levels:", 0) == 0) {
      stufen = Woerter(z.substr(8));
      continue;
    }
    if (z.rfind("@Reorder:", 0) == 0) {
      reihe.clear();
      for (const auto& w : Woerter(z.substr(9))) reihe.push_back(std::stoi(w));
      continue;
    }
    if (z[0] == '@') continue;
    const auto f = Felder(z);
    if (f.size() != 2) continue;
    Fall fall;
    for (const auto& k : Woerter(f[0])) fall.cp.push_back(Vertreter(k));
    for (const auto& s : stufen) fall.stufen.push_back(s == "x" ? Entfernt : std::stoi(s));
    fall.reihe = reihe;
    fall.absatz = -1;
    const int bits = Hex(f[1]);
    for (const auto& [bit, richtung] : {std::pair{1, -1}, {2, 0}, {4, 1}}) {
      if (!(bits & bit)) continue;
      fall.richtung = richtung;
      faelle.push_back(fall);
    }
  }
  return faelle;
}

TEST(BidiKonformitaet, BidiTestPassesWhole) {
  const auto faelle = BidiTestFaelle();
  ASSERT_GT(faelle.size(), 400000u);
  Bilanz b;
  for (const auto& f : faelle) b.Zaehle(f, "BidiTest");
  EXPECT_EQ(b.falsch, 0) << "of " << b.geprueft;
  std::cout << "BidiTest.txt: " << b.geprueft << " cases, none skipped\n";
}

// The retained-BN cases: a BN before and after every character changes nothing, in
// particular not right after an isolate initiator, where it must not end the level run.
TEST(BidiKonformitaet, BidiTestWithBnEverywhere) {
  const auto faelle = BidiTestFaelle();
  Bilanz b;
  for (const auto& f : faelle) b.Zaehle(MitBn(f), "BidiTest+BN");
  EXPECT_EQ(b.falsch, 0) << "of " << b.geprueft;
}

TEST(BidiKonformitaet, BidiCharacterTestPassesWhereOurPropertiesAgree) {
  // The file's version of each character's class and bracket pair.
  const testdaten::Eigenschaft klassen("extracted/DerivedBidiClass.txt",
                                       {{"Left_To_Right", "L"}, {"Right_To_Left", "R"}, {"Arabic_Letter", "AL"},
                                        {"European_Terminator", "ET"}, {"Boundary_Neutral", "BN"}});
  const auto klammern = testdaten::Klammern("BidiBrackets.txt");
  auto gleich = [&](int c) {
    if (klassen.Von(c) != NameVon(BidiClassTable::Of(c))) return false;
    const auto it = klammern.find(c);
    const int nummer = KlammerNummer(c);
    if (it == klammern.end()) return nummer < 0;
    const int partner = it->second.oeffnend ? nummer + 1 : nummer - 1;
    return nummer >= 0 && IstOeffnendeKlammer(nummer) == it->second.oeffnend &&
           KlammerNummer(it->second.partner) == partner;
  };
  Bilanz b, mitBn;
  int uebersprungen = 0, zeile = 0;
  for (const auto& z : testdaten::Zeilen("BidiCharacterTest.txt")) {
    ++zeile;
    const auto f = Felder(z);
    if (f.size() != 5) continue;
    Fall fall;
    for (const auto& w : Woerter(f[0])) fall.cp.push_back(Hex(w));
    bool anders = false;
    for (const int c : fall.cp) anders = anders || !gleich(c);
    if (anders) {
      ++uebersprungen;
      continue;
    }
    const int richtung = std::stoi(f[1]);
    fall.richtung = richtung == 2 ? -1 : richtung;
    fall.absatz = std::stoi(f[2]);
    for (const auto& s : Woerter(f[3])) fall.stufen.push_back(s == "x" ? Entfernt : std::stoi(s));
    for (const auto& w : Woerter(f[4])) fall.reihe.push_back(std::stoi(w));
    const std::string ort = "BidiCharacterTest.txt:" + std::to_string(zeile);
    b.Zaehle(fall, ort);
    mitBn.Zaehle(MitBn(fall), ort + " +BN");
  }
  EXPECT_GT(b.geprueft, 90000);
  EXPECT_EQ(b.falsch, 0) << "of " << b.geprueft;
  EXPECT_EQ(mitBn.falsch, 0) << "of " << mitBn.geprueft;
  std::cout << "BidiCharacterTest.txt: " << b.geprueft << " lines checked, " << uebersprungen
            << " skipped (a character's Bidi_Class or bracket pair differs in the Unicode 17.0 tables)\n";
}

}  // namespace
}  // namespace ostrel::text
