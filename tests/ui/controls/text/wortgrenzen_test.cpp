// Cluster and word boundaries: the edge cases of editing one by one, the whole of
// GraphemeBreakTest.txt through both directions, and properties over random texts.

#include "ui/controls/text/wortgrenzen.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "base/graphem.h"
#include "base/unicode.h"
#include "tests/text/unicode_daten.h"

namespace ostrel::ui {
namespace {

using W = Wortgrenzen;
using K = Wortgrenzen::Klasse;
namespace td = ostrel::text::testdaten;

int Laenge(const std::u16string& t) { return static_cast<int>(t.size()); }
int Naechste(const std::u16string& t, int i) { return W::NaechsteGrenze(t.data(), Laenge(t), i); }
int Vorige(const std::u16string& t, int i) { return W::VorigeGrenze(t.data(), Laenge(t), i); }
int WortVor(const std::u16string& t, int i) { return W::NaechstesWort(t.data(), Laenge(t), i); }
int WortZurueck(const std::u16string& t, int i) { return W::VorigesWort(t.data(), Laenge(t), i); }
std::pair<int, int> Wort(const std::u16string& t, int i) { return W::WortBei(t.data(), Laenge(t), i); }

TEST(Wortgrenzen, ClassesOfCodePoints) {
  struct Fall {
    char32_t c;
    K klasse;
  } faelle[] = {
      {U'\n', K::Zeilenumbruch}, {U'\r', K::Zeilenumbruch}, {U'\t', K::Leerraum},
      {U' ', K::Leerraum},       {0xA0, K::Leerraum},       {0x2028, K::Leerraum},
      {0x2029, K::Leerraum},     {0x3000, K::Leerraum},     {U'a', K::Wort},
      {U'Ä', K::Wort},           {0x301, K::Wort},          {U'7', K::Wort},
      {0x2167, K::Wort} /* Nl */, {0xB2, K::Wort} /* No */, {0x200B, K::Wort},
      {0x200D, K::Wort},         {U'_', K::Wort},           {U',', K::Anderes},
      {U'-', K::Anderes},        {U'(', K::Anderes},        {U'"', K::Anderes},
      {U'€', K::Anderes},        {0x7, K::Anderes},         {0xE000, K::Anderes},
      {0x378, K::Anderes} /* unassigned */,
  };
  for (const auto& f : faelle) EXPECT_EQ(W::Von(f.c), f.klasse) << std::hex << int(f.c);
  const std::u16string einsam = u"\xD800x\xDC00";
  EXPECT_EQ(W::Art(einsam.data(), 3, 0), K::Anderes);  // U+FFFD
  EXPECT_EQ(W::Art(einsam.data(), 3, 2), K::Anderes);
  EXPECT_EQ(W::GraphemBreite(einsam.data(), 3, 0), 1);
  const std::u16string paar = u"\U0001D400";  // a mathematical letter, class word
  EXPECT_EQ(W::Art(paar.data(), 2, 0), K::Wort);
}

TEST(Wortgrenzen, ClusterSteps) {
  struct Fall {
    const char* was;
    std::u16string text;
    int von, naechste, vorige_von, vorige;
  } faelle[] = {
      {"letter, acute, letter", u"e\u0301x", 0, 2, 2, 0},
      {"emoji ZWJ sequence", u"\U0001F469\u200D\U0001F467x", 0, 5, 5, 0},
      {"flag of two regional indicators", u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 0, 4, 8, 4},
      {"CR LF pair", u"a\r\nb", 1, 3, 3, 1},
      {"negative position counts as 0", u"ab", -5, 1, -5, 0},
      {"beyond the end", u"ab", 9, 2, 9, 1},
      {"empty text", u"", 0, 0, 0, 0},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Naechste(f.text, f.von), f.naechste) << f.was;
    EXPECT_EQ(Vorige(f.text, f.vorige_von), f.vorige) << f.was;
  }
}

TEST(Wortgrenzen, WordStepsAndDoubleClicks) {
  // Forwards: two words joined by a low line are one run; the comma is a run of its own.
  const std::u16string satz = u"eins_zwei, drei";
  EXPECT_EQ(WortVor(satz, 0), 9);
  EXPECT_EQ(WortVor(satz, 9), 11);
  EXPECT_EQ(WortVor(satz, 11), 15);
  EXPECT_EQ(WortVor(satz, 15), 15);
  // A line break is one step, after a whole CR LF; a step stops before it.
  const std::u16string zeilen = u"ab  \r\n  cd";
  EXPECT_EQ(WortVor(zeilen, 0), 4);
  EXPECT_EQ(WortVor(zeilen, 4), 6);
  // Backwards: at a line start right after CR LF over the break to its start; after
  // spaces following a break just after the break.
  EXPECT_EQ(WortZurueck(zeilen, 6), 4);
  EXPECT_EQ(WortZurueck(zeilen, 8), 6);
  EXPECT_EQ(WortZurueck(zeilen, 10), 8);
  EXPECT_EQ(WortZurueck(zeilen, 4), 0);
  EXPECT_EQ(WortZurueck(satz, 15), 11);
  EXPECT_EQ(WortZurueck(satz, 11), 9);
  EXPECT_EQ(WortZurueck(satz, 9), 0);
  EXPECT_EQ(WortZurueck(satz, 0), 0);
  // A hyphenated word is three runs.
  const std::u16string bindestrich = u"Ost-West";
  EXPECT_EQ(WortVor(bindestrich, 0), 3);
  EXPECT_EQ(WortVor(bindestrich, 3), 4);
  EXPECT_EQ(WortVor(bindestrich, 4), 8);
  EXPECT_EQ(WortZurueck(bindestrich, 8), 4);
  EXPECT_EQ(WortZurueck(bindestrich, 4), 3);

  struct Fall {
    const char* was;
    std::u16string text;
    int bei;
    std::pair<int, int> wort;
  } faelle[] = {
      {"a word", u"eins zwei", 6, {5, 9}},
      {"spaces between words, all of them", u"eins   zwei", 5, {4, 7}},
      {"punctuation run", u"a?!b", 1, {1, 3}},
      {"empty line", u"a\n\nb", 2, {1, 1}},
      {"end of a line takes the word before the break", u"ab\ncd", 2, {0, 2}},
      {"end of a text ending with a break", u"ab\n", 3, {2, 2}},
      {"end of the text", u"ab cd", 5, {3, 5}},
      {"empty text", u"", 0, {0, 0}},
      {"a cluster is never split", u"e\u0301e\u0301 x", 1, {0, 4}},
  };
  for (const auto& f : faelle) EXPECT_EQ(Wort(f.text, f.bei), f.wort) << f.was;
}

TEST(Wortgrenzen, BackwardStepsFarFromALineBreak) {
  // 2,000 units after the last break, the walk starts inside the window and still
  // finds the cluster before the position; no list ever overflows.
  std::u16string t = u"x\n";
  for (int i = 0; i < 1000; ++i) t += u"e\u0301";
  const int n = Laenge(t);
  EXPECT_EQ(Vorige(t, n), n - 2);
  EXPECT_EQ(Vorige(t, n - 2), n - 4);
  std::u16string woerter(3000, u'a');
  woerter += u" bc";
  EXPECT_EQ(WortZurueck(woerter, Laenge(woerter)), 3001);
  EXPECT_EQ(WortZurueck(woerter, 3001), 0);
  EXPECT_EQ(Wort(woerter, 2500), std::make_pair(0, 3000));
  int liste[W::SammelKapazitaet];
  EXPECT_LE(W::Sammle(woerter.data(), Laenge(woerter), 2999, liste, W::SammelKapazitaet), 1025);
}

// GraphemeBreakTest.txt through both directions: every boundary the file names is
// reached stepping forwards from the start and backwards from the end. A line is
// skipped when one of its characters has another property value in our tables (the
// file is older), or when it holds an Indic consonant with a linker.
TEST(Wortgrenzen, GraphemeBreakTestForwardsAndBackwards) {
  const auto anders = td::GraphemGeaendert();
  int geprueft = 0, uebersprungen = 0, nr = 0;
  for (const auto& z : td::Zeilen("auxiliary/GraphemeBreakTest.txt")) {
    ++nr;
    const auto felder = td::Felder(z, '\t');
    if (felder.empty()) continue;
    const auto woerter = td::Woerter(felder[0]);
    std::u16string text;
    std::vector<int> grenzen;
    bool ueberspringen = false, konsonant = false, linker = false;
    for (std::size_t i = 1; i < woerter.size(); i += 2) {
      const char32_t c = char32_t(td::Hex(woerter[i]));
      if (woerter[i - 1] == "÷" && i > 1) grenzen.push_back(Laenge(text));
      ueberspringen |= anders(int(c)) || (c >= 0xD800 && c <= 0xDFFF);
      konsonant |= unicode::KonjunktionsklasseVon(c) == unicode::Konjunktionsklasse::Consonant;
      linker |= unicode::KonjunktionsklasseVon(c) == unicode::Konjunktionsklasse::Linker;
      if (c >= 0x10000) {
        text += char16_t(0xD800 + ((c - 0x10000) >> 10));
        text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        text += char16_t(c);
      }
    }
    if (ueberspringen || (konsonant && linker)) {
      ++uebersprungen;
      continue;
    }
    ++geprueft;
    grenzen.push_back(Laenge(text));
    std::vector<int> vor, zurueck;
    for (int p = 0; p < Laenge(text);) vor.push_back(p = Naechste(text, p));
    for (int p = Laenge(text); p > 0;) zurueck.insert(zurueck.begin(), std::exchange(p, Vorige(text, p)));
    EXPECT_EQ(vor, grenzen) << "GraphemeBreakTest.txt:" << nr << " forwards";
    EXPECT_EQ(zurueck, grenzen) << "GraphemeBreakTest.txt:" << nr << " backwards";
  }
  EXPECT_GT(geprueft, 500);
  std::cout << "GraphemeBreakTest.txt: " << geprueft << " lines compared, " << uebersprungen
            << " skipped (characters changed since)\n";
}

// Random texts from a small alphabet that meets every class and cluster rule.
std::u16string ZufallsText(const std::vector<int>& wahl) {
  static const std::u16string teile[] = {u"a", u"Z", u" ", u"\t", u"\r", u"\n", u"\r\n", u",", u"-",
                                         u"\u0301", u"\u200D", u"\U0001F469", u"\U0001F1E9", u"_",
                                         u"\xD800", u"\xDC00", u"\u0915\u094D\u0937", u"7"};
  std::u16string t;
  for (int w : wahl) t += teile[static_cast<unsigned>(w) % std::size(teile)];
  return t;
}

std::vector<bool> Anfaenge(const std::u16string& t) {
  std::vector<bool> a(t.size() + 1, false);
  for (int p = 0; p < Laenge(t); p += W::GraphemBreite(t.data(), Laenge(t), p)) a[p] = true;
  a[t.size()] = true;
  return a;
}

RC_GTEST_PROP(Wortgrenzen, ResultsLieOnClusterBoundariesAndStepMonotonically, (const std::vector<int>& wahl)) {
  const std::u16string t = ZufallsText(wahl);
  const int n = Laenge(t);
  const auto a = Anfaenge(t);
  for (int i = 0; i <= n; ++i) {
    const int v = Vorige(t, i), w = WortZurueck(t, i), x = WortVor(t, i);
    RC_ASSERT(a[v]);
    RC_ASSERT(a[w]);
    RC_ASSERT((i == 0 && v == 0) || v < i);
    RC_ASSERT(w <= i);
    const auto [s, e] = Wort(t, i);
    RC_ASSERT(a[s]);
    RC_ASSERT(a[e]);
    RC_ASSERT(s <= e);
    if (!a[i]) continue;
    const int nx = Naechste(t, i);
    RC_ASSERT(a[nx]);
    RC_ASSERT(a[x]);
    RC_ASSERT((i == n && nx == n) || nx > i);
    RC_ASSERT((i == n && x == n) || x > i);
  }
}

}  // namespace
}  // namespace ostrel::ui
