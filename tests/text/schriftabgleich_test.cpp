/*
 * Checks three text helpers against tables: choosing a face by width, style and weight, parsing
 * axis settings, and deriving the font folders of a system. Each test walks its own rows, builds
 * the input from a row and compares the result with the expected value, under a trace that goes
 * into the failure text. After the loops come edge cases that do not fit a row, such as an empty
 * candidate list, a missing argument or a cap on entries. The tests share no state. Only the last
 * calls of the folder test depend on the machine, which has to be a Linux system.
 */
#include "text/schriftabgleich_intern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "base/fehler.h"
#include "text/schriftvariationen.h"
#include "text/systemschriftordner.h"

namespace ostrel::text {
namespace {

// Members left out of a row keep these defaults, so {300} means weight 300, width 5, upright.
struct Gesicht {
  int gewicht = 400, breite = 5;
  bool kursiv = false;
};

// The position in the list is also the number in the source name (q0, q1, …), so even faces with
// equal values are separate objects that can be told apart.
Schriftabgleich::Kandidaten Liste(const std::vector<Gesicht>& gesichter) {
  Schriftabgleich::Kandidaten k;
  int i = 0;
  for (const auto& g : gesichter)
    k.push_back(std::make_shared<SchriftEintrag>("F", "S", "q" + std::to_string(i++), g.gewicht, g.breite, g.kursiv, 1, 0));
  return k;
}

// Between widths 3 and 7 a request for 5 takes 3 and one for 6 takes 7. A weight request of 450
// takes 480 over 300, but 300 over 600: heavier faces up to 500 come first, then lighter ones,
// then the rest.
TEST(Schriftabgleich, WidthThenStyleThenWeight) {
  struct Fall {
    std::vector<Gesicht> gesichter;
    Gesicht anfrage;
    int erwartet;  // index of the chosen face
  };
  const Fall faelle[] = {
      // widths 3 and 7
      {{{400, 3}, {400, 7}}, {400, 5}, 0},
      {{{400, 3}, {400, 7}}, {400, 6}, 1},
      {{{400, 2}, {400, 3}}, {400, 8}, 1},
      // weights 300, 600, 700
      {{{300}, {600}, {700}}, {450}, 0},
      {{{300}, {600}, {700}}, {500}, 0},
      {{{300}, {600}, {700}}, {350}, 0},
      {{{300}, {600}, {700}}, {650}, 2},
      {{{300}, {600}, {700}}, {800}, 2},
      // weights 300 and 480
      {{{300}, {480}}, {450}, 1},
      {{{400}, {900}}, {450}, 0},
      {{{500}, {700}}, {400}, 0},
      {{{300}, {600}}, {400}, 0},
      // style falls back both ways
      {{{400, 5, false}, {700, 5, false}}, {400, 5, true}, 0},
      {{{400, 5, true}, {700, 5, true}}, {400, 5, false}, 0},
      {{{700, 5, false}, {400, 5, true}}, {400, 5, false}, 0},
      // equal faces: the first registered
      {{{400}, {400}}, {400}, 0},
  };
  for (const auto& f : faelle) {
    auto k = Liste(f.gesichter);
    // The expected index counts in the list as it was built, so it is looked up in this copy and
    // not in k, which is handed to Waehle as a mutable object.
    const auto alle = k;
    const auto gewaehlt = Schriftabgleich::Waehle(k, f.anfrage.gewicht, f.anfrage.breite, f.anfrage.kursiv);
    SCOPED_TRACE(testing::Message() << "Anfrage " << f.anfrage.gewicht << "/" << f.anfrage.breite);
    // Compares pointers, not values. The row with two equal faces therefore really requires the
    // first one.
    EXPECT_EQ(gewaehlt, alle[static_cast<std::size_t>(f.erwartet)]);
  }
  Schriftabgleich::Kandidaten leer;
  EXPECT_EQ(Schriftabgleich::Waehle(leer, 400, 5, false), nullptr);
  const auto k = Liste({{300}, {500}});
  // The filter rejects both 300 and 500. With nothing left, a maximum is INT_MIN and, below, a
  // minimum INT_MAX, so callers can compare without a separate check for "none".
  EXPECT_EQ(Schriftabgleich::Groesste(k, [](const SchriftEintrag& e) { return e.get_Gewicht(); },
                                      [](int w) { return w < 300; }),
            INT_MIN);
  EXPECT_EQ(Schriftabgleich::Kleinste(k, [](const SchriftEintrag& e) { return e.get_Gewicht(); },
                                      [](int w) { return w > 500; }),
            INT_MAX);
}

// An entry that cannot be read is dropped without an error, and the others stay. The comma ends an
// entry: "wght 7,5" gives 7, and the lone "5" has no tag. Tags need exactly four characters, and a
// repeated tag takes its last value.
TEST(Schriftvariationen, ReadsTheSettingsText) {
  using W = std::map<std::string, double, std::less<>>;
  struct Fall {
    const char16_t* text;
    W erwartet;
  };
  const Fall faelle[] = {
      {u"wght 700, wdth 80", {{"wght", 700}, {"wdth", 80}}},
      {u"'wght' 700", {{"wght", 700}}},
      {u"\"wdth\"75.5", {{"wdth", 75.5}}},
      {u"wght700", {}},
      {u"wght 7,5", {{"wght", 7}}},
      {u"wght NaN", {}},
      {u"wght Infinity", {}},
      {u"wght 1e999", {}},
      {u"wght 100, wght 200", {{"wght", 200}}},
      {u"  slnt\t-12  ", {{"slnt", -12}}},
      {u"GRAD +1.5e2", {{"GRAD", 150}}},
      {u"wgh 700", {}},
      {u"wghtt 700", {}},
      {u"'wght 700", {}},
      {u"wght 1,000", {{"wght", 1}}},
      {u"wght 0x10", {}},
      {u"wght --1", {}},
      {u"", {}},
      {u"   ", {}},
      {u",,,", {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::u16string(f.text).size());
    EXPECT_EQ(*Schriftvariationen::Lies(f.text), f.erwartet);
  }
  // Without dereferencing, this compares identity: a text with no usable entry must yield the
  // shared empty object, not a new empty map.
  EXPECT_EQ(Schriftvariationen::Lies(u"wght700"), Schriftvariationen::Leer());
  // 70 distinct tags xAaz, xAbz, …
  std::u16string siebzig;
  for (int i = 0; i < 70; ++i) {
    // The second letter advances every 26 steps and the third on each step: i = 27 gives xBbz, i =
    // 69 gives xCrz.
    const char16_t tag[] = {u'x', static_cast<char16_t>(u'A' + i / 26), static_cast<char16_t>(u'a' + i % 26), u'z', 0};
    siebzig += std::u16string(tag) + u" " + static_cast<char16_t>(u'0' + i % 10) + u",";
  }
  // Of the 70 tags 64 remain. Only the number is checked, not which ones are dropped.
  EXPECT_EQ(Schriftvariationen::Lies(siebzig)->size(), 64u);
}

TEST(Systemschriftordner, FoldersPerKindOfSystem) {
  using U = std::map<std::string, std::string>;
  struct Fall {
    // Kind of system: 1 takes Windows folders, 2 the XDG ones, 3 those of macOS, 4 and 5 one fixed
    // folder; 0 and 6 give an empty list.
    int art;
    U umgebung;
    std::string heim;
    std::vector<std::string> erwartet;
  };
  // Only the first two may appear in a result. The third has another name, and the last differs in
  // case, which counts here. The trailing slash of the second is kept as listed.
  const std::vector<std::string> assets = {"/System/Library/AssetsV2/com_apple_MobileAsset_Font7",
                                           "/System/Library/AssetsV2/com_apple_MobileAsset_FontInfo/",
                                           "/System/Library/AssetsV2/com_apple_MobileAsset_Voice",
                                           "/System/Library/AssetsV2/com_apple_mobileasset_font7"};
  // Relative and empty entries are skipped, and duplicates count once:
  // "/opt/share/:/usr/share::/usr/share" leaves two folders. A blank home adds none.
  const Fall faelle[] = {
      {2, {{"XDG_DATA_HOME", "relative/dir"}}, "/home/u",
       {"/home/u/.local/share/fonts", "/usr/local/share/fonts", "/usr/share/fonts", "/home/u/.fonts"}},
      {2, {{"XDG_DATA_DIRS", "/opt/share/:/usr/share::/usr/share"}}, " ", {"/opt/share/fonts", "/usr/share/fonts"}},
      {2, {{"XDG_DATA_HOME", "/x/"}, {"XDG_DATA_DIRS", "rel:/a"}}, "/h/", {"/x/fonts", "/a/fonts", "/h/.fonts"}},
      {3, {}, "/", {"/System/Library/Fonts", "/Library/Fonts", assets[0], assets[1]}},
      {3, {}, "/Users/name",
       {"/System/Library/Fonts", "/Library/Fonts", "/Users/name/Library/Fonts", assets[0], assets[1]}},
      {1, {{"WINDIR", "C:\\Windows\\"}}, "", {"C:\\Windows\\Fonts"}},
      // Paths differing only in case count as one.
      {1, {{"WINDIR", "c:\\x\\Microsoft\\Windows"}, {"LOCALAPPDATA", "C:\\X"}}, "",
       {"c:\\x\\Microsoft\\Windows\\Fonts"}},
      {1, {{"WINDIR", "C:\\W"}, {"LOCALAPPDATA", "C:\\U\\L"}}, "",
       {"C:\\W\\Fonts", "C:\\U\\L\\Microsoft\\Windows\\Fonts"}},
      {4, {}, "/h", {"/System/Library/Fonts"}},
      {5, {}, "/h", {"/system/fonts"}},
      {0, {}, "/h", {}},
      {6, {}, "/h", {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.art);
    // An unset variable is nullopt, not empty text, and the real environment is never consulted
    // here.
    const auto umgebung = [&](std::string_view n) -> std::optional<std::string> {
      const auto t = f.umgebung.find(std::string(n));
      if (t == f.umgebung.end()) return std::nullopt;
      return t->second;
    };
    // The lister returns the same assets for every kind and path, so the rows of other kinds also
    // show that its result is not mixed in there.
    EXPECT_EQ(Systemschriftordner::Fuer(f.art, umgebung, f.heim, [&](const std::string&) { return assets; }),
              f.erwartet);
  }
  const auto keine = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  // The environment function and the home are required. An empty home is allowed, and the lister
  // may be null, as the call for kind 3 shows.
  EXPECT_THROW(Systemschriftordner::Fuer(2, nullptr, std::string("/h"), nullptr), NullArgumentFehler);
  EXPECT_THROW(Systemschriftordner::Fuer(2, keine, std::nullopt, nullptr), NullArgumentFehler);
  EXPECT_EQ(Systemschriftordner::Fuer(3, keine, std::string(""), nullptr),
            (std::vector<std::string>{"/System/Library/Fonts", "/Library/Fonts"}));
  EXPECT_EQ(Systemschriftordner::Absolut(std::nullopt), std::nullopt);
  EXPECT_EQ(Systemschriftordner::Absolut(std::string(" ")), std::nullopt);
  EXPECT_EQ(Systemschriftordner::Absolut(std::string("a/b")), std::nullopt);
  EXPECT_EQ(Systemschriftordner::Absolut(std::string("/a")), "/a");
  EXPECT_EQ(Systemschriftordner::Unix("/a///", "b"), "/a/b");
  EXPECT_EQ(Systemschriftordner::Windows("C:\\\\", "b"), "C:\\b");
  EXPECT_EQ(Systemschriftordner::get_Aktuelle(), 2);
  EXPECT_TRUE(Systemschriftordner::Unterordner("/gibt/es/nicht").empty());
  const auto ermittelt = Systemschriftordner::Ermittle();
  EXPECT_NE(std::find(ermittelt.begin(), ermittelt.end(), "/usr/share/fonts"), ermittelt.end());
}

}  // namespace
}  // namespace ostrel::text
