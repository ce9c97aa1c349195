/*
 * Checks a data object that holds values under named formats, the marker paths it hides from its
 * file list, and files known by a full path. Values go in through SetData or the typed setters and
 * come back through the typed getters, so a wrong type, a marker path or a duplicate shows in the
 * answer. Marke builds marker paths for these checks. The path test at the end writes random paths
 * to a temporary file, lets Python normalise them and compares the output line by line with
 * Pfaddatei, so it needs /usr/bin/python3.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

#include "base/benutzerordner.h"
#include "base/fehler.h"
#include "base/text.h"
#include "ui/input/data_object.h"
#include "ui/input/datei.h"
#include "ui/input/ziehordner.h"

namespace ostrel::ui {
namespace {

// Builds a path directly inside the marker folder. The number of digits is a parameter because it
// decides the case: 32 make a marker, 31 or 33 do not.
std::u16string Marke(std::size_t ziffern, char16_t ziffer = u'a') {
  return Ziehordner::get_Marken() + u"/Ostrel.UI.Ziehen." + std::u16string(ziffern, ziffer);
}

TEST(DataObject, FormatsAreCaseSensitiveAndLimitedToSixtyFour) {
  DataObject d;
  d.SetData(u"Text", std::u16string(u"gross"));
  d.SetData(u"text", std::u16string(u"klein"));
  EXPECT_EQ(d.get_Anzahl(), 2u);
  EXPECT_EQ(d.GetText(), u"gross");

  // Two formats are already in, so f2 to f63 add 62 more and reach exactly 64.
  for (int i = 2; i < 64; ++i) d.SetData(u"f" + Utf8ZuUtf16(std::to_string(i)), 1);
  EXPECT_EQ(d.get_Anzahl(), 64u);
  try {
    d.SetData(u"neu", 1);
    FAIL();
  } catch (const UngueltigeOperation& e) {
    EXPECT_STREQ(e.what(), "Höchstens 64 Formate je Datenobjekt.");
  }
  EXPECT_EQ(d.get_Anzahl(), 64u);
  d.SetData(u"text", std::u16string(u"ersetzt"));  // replacing never hits the limit
  // An empty std::any removes the format: the count falls from 64 to 63, so "neu", refused above,
  // now fits.
  d.SetData(u"f5", std::any());                     // removing makes room
  d.SetData(u"neu", 1);
  EXPECT_EQ(d.get_Anzahl(), 64u);
  d.SetData(u"gibt es nicht", std::any());  // removing what is absent does nothing
  EXPECT_THROW(d.SetData(u"", 1), ArgumentFehler);
}

TEST(DataObject, GettersOfMissingOrOtherTypedFormatsAnswerAbsent) {
  DataObject d;
  // Both values have the wrong type: an int where text belongs, and a single string where a list
  // belongs. The list getters still answer with an empty list that can be dereferenced, while text
  // answers nullopt.
  d.SetData(u"Text", 42);
  d.SetData(u"FileDrop", std::u16string(u"/a"));
  EXPECT_EQ(d.GetText(), std::nullopt);
  EXPECT_TRUE(d.GetFiles()->empty());
  EXPECT_TRUE(d.GetDateien()->empty());
  EXPECT_TRUE(d.GetAdressen()->empty());
  EXPECT_EQ(d.GetVersprechen(), nullptr);
  EXPECT_FALSE(d.GetData(u"fehlt").has_value());
}

TEST(DataObject, SettersCopyTheSequence) {
  std::vector<std::u16string> pfade = {u"/a"};
  DataObject d;
  d.SetFiles(pfade);
  // Grows the caller's vector after the call; an object that only referred to it would now show
  // "/b" as well.
  pfade.push_back(u"/b");
  EXPECT_EQ(*d.GetFiles(), std::vector<std::u16string>{u"/a"});
}

TEST(DataObject, MarkerFilesAreLeftOutOfTheFiles) {
  struct Fall {
    std::u16string pfad;
    bool marke;
  };
  const std::u16string marken = Ziehordner::get_Marken();
  const Fall faelle[] = {
      {Marke(32), true},
      {Marke(32, u'F'), true},
      {Marke(32) + u"/", true},                                                         // trailing separator
      {Marke(31), false},                                                               // one digit short
      {Marke(33), false},
      {marken + u"/Ostrel.UI.Ziehen." + std::u16string(31, u'a') + u"g", false},        // not hexadecimal
      {marken + u"/unter/Ostrel.UI.Ziehen." + std::u16string(32, u'0'), false},         // in a subfolder
      {GrossInvariant(marken) + u"/Ostrel.UI.Ziehen." + std::u16string(32, u'0'), true}, // folder in other case
      {marken + u"/ostrel.ui.ziehen." + std::u16string(32, u'0'), false},               // the name is exact
      {marken + u"//Ostrel.UI.Ziehen." + std::u16string(32, u'0'), true},              // folder's trailing "/" goes
      {u"/tmp/Ostrel.UI.Ziehen." + std::u16string(32, u'0'), false},
      {u"Ostrel.UI.Ziehen." + std::u16string(32, u'0'), false},
      {u"", false},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Ziehordner::IstMarke(f.pfad), f.marke) << Utf16ZuUtf8(f.pfad);
    DataObject d;
    // The neighbours on both sides show that only the marker goes and the order stays. A path that
    // is no marker passes through unchanged, even the empty one.
    const std::vector<std::u16string> pfade = {u"/vorher", f.pfad, u"/nachher"};
    d.SetFiles(pfade);
    const auto erwartet = f.marke ? std::vector<std::u16string>{u"/vorher", u"/nachher"} : pfade;
    EXPECT_EQ(*d.GetFiles(), erwartet);
    EXPECT_EQ(*d.AlleDateipfade(), erwartet);
  }
}

TEST(DataObject, WithoutMarkersTheStoredListItselfComesBack) {
  DataObject d;
  const std::vector<std::u16string> pfade = {u"/a", u"/b"};
  d.SetFiles(pfade);
  // Compares what the two calls return, not the dereferenced lists as the other tests do, so equal
  // contents alone are not the point here.
  EXPECT_EQ(d.GetFiles(), d.GetFiles());
}

// The file list comes first, then the entries whose path is not in it: {/a} with entries {/a, /b}
// gives /a, /b.
TEST(DataObject, AllFilePathsKeepTheOrderWithoutDuplicatesOfTheFileList) {
  struct Fall {
    std::vector<std::u16string> dateiliste;
    std::vector<std::u16string> eintraege;
    std::vector<std::u16string> erwartet;
  };
  const Fall faelle[] = {
      {{u"/a"}, {u"/a", u"/b"}, {u"/a", u"/b"}},
      {{}, {u"/b", u"/a"}, {u"/b", u"/a"}},
      {{u"/b", u"/a"}, {}, {u"/b", u"/a"}},
      {{u"/a"}, {u"/b", u"/b"}, {u"/a", u"/b", u"/b"}},  // only the file list's paths are skipped
      {{u"/A"}, {u"/a"}, {u"/A", u"/a"}},               // ordinal
  };
  for (const auto& f : faelle) {
    DataObject d;
    d.SetFiles(f.dateiliste);
    std::vector<DateiPtr> dateien;
    for (const auto& p : f.eintraege) dateien.push_back(std::make_shared<Pfaddatei>(p));
    d.SetDateien(dateien);
    EXPECT_EQ(*d.AlleDateipfade(), f.erwartet);
  }
}

// A file that cannot name a path, for the cases where an entry exists but offers nothing a path
// could be taken from.
struct OhnePfad final : Datei {
  std::optional<std::u16string> get_Pfad() const override { return std::nullopt; }
};

TEST(DataObject, SystemFormats) {
  DataObject leer;
  EXPECT_FALSE(leer.get_HatSystemformat());
  DataObject eintraege;
  eintraege.SetData(DataObject::FormatEintraege, std::vector<int>{1, 2});
  EXPECT_FALSE(eintraege.get_HatSystemformat());
  DataObject ohnePfad;
  ohnePfad.SetDateien(std::vector<DateiPtr>{std::make_shared<OhnePfad>()});
  EXPECT_FALSE(ohnePfad.get_HatSystemformat());
  DataObject nurMarke;
  // The format is set, but its only path is a marker and is filtered out, so nothing is left to
  // offer.
  nurMarke.SetFiles(std::vector<std::u16string>{Marke(32)});
  EXPECT_FALSE(nurMarke.get_HatSystemformat());

  DataObject text, datei, adresse, html, versprechen;
  // Even empty text counts as a system format, and so does the empty list of promises below: being
  // set is enough there.
  text.SetText(u"");
  datei.SetFiles(std::vector<std::u16string>{u"/a"});
  adresse.SetAdressen(std::vector<std::u16string>{u"https://ostrel.example/"});
  html.SetData(DataObject::FormatHtml, std::u16string(u"<b>x</b>"));
  versprechen.SetData(DataObject::FormatVersprechen, MacheListe<DateiversprechenPtr>());
  for (const DataObject* d : {&text, &datei, &adresse, &html, &versprechen}) EXPECT_TRUE(d->get_HatSystemformat());
}

TEST(Pfaddatei, NeedsAFullPathAndKeepsItsFullForm) {
  // Blanks are not trimmed away, so " /a" is refused like a relative path although a full path
  // follows the blank.
  for (const std::u16string_view falsch : {u"", u"   ", u"Bilder/a.png", u" /a", u"./a"}) {
    try {
      Pfaddatei p(falsch);
      FAIL() << Utf16ZuUtf8(falsch);
    } catch (const ArgumentFehler& e) {
      EXPECT_STREQ(e.what(), "Eine Pfaddatei braucht einen vollen Pfad.");
      EXPECT_EQ(e.Parameter(), "pfad");
    }
  }
  // "x/.." cancels out, which leaves /Users/x/a.png; ToString then gives only the last part, and
  // the root has none.
  EXPECT_EQ(Pfaddatei(u"/Users/x/../x/a.png").get_Pfad(), u"/Users/x/a.png");
  EXPECT_EQ(Pfaddatei(u"/Users/x/../x/a.png").ToString(), u"a.png");
  EXPECT_EQ(Pfaddatei(u"/").ToString(), u"");
  EXPECT_EQ(OhnePfad().ToString(), u"");
}

// The full form is the lexical one that python's os.path.normpath computes, except that
// normpath keeps exactly two leading slashes (POSIX leaves their meaning open; on macOS
// they are one), so generated paths start with one or three and more.
TEST(Pfaddatei, FullFormEqualsPythonsNormpath) {
  // The fixed seed and plain modulo, instead of a library distribution, give the same paths on
  // every run, so a failure can be repeated.
  std::mt19937 zufall(1234);
  // The empty part makes doubled slashes, "..." and ".a" are ordinary names that merely start with
  // dots, and the last one needs a surrogate pair in UTF-16.
  const std::vector<std::string> teile = {"a", "bc", ".", "..", "", "ä", "x y", "...", ".a", "a.", "\xF0\x9F\x98\x80"};
  std::vector<std::string> pfade;
  for (int i = 0; i < 3000; ++i) {
    std::string p = (zufall() % 4 == 0) ? "///" : "/";
    const int n = static_cast<int>(zufall() % 9);
    for (int k = 0; k < n; ++k) {
      if (k) p += "/";
      p += teile[zufall() % teile.size()];
    }
    if (zufall() % 5 == 0) p += "/";
    // An empty first part can turn "/" into "//a"; one more slash makes it "///a", which both
    // sides reduce to "/a".
    if (p.starts_with("//") && !p.starts_with("///")) p.insert(0, "/");
    pfade.push_back(p);
  }
  // The process id keeps test processes running at the same time from overwriting each other's
  // file.
  const std::string eingabe = ::testing::TempDir() + "pfade_" + std::to_string(::getpid()) + ".txt";
  {
    // The stream lives in its own block so that it is flushed and closed before Python opens the
    // file.
    std::ofstream f(eingabe, std::ios::binary);
    for (const auto& p : pfade) f << p << '\n';
  }
  // Every path ends in a newline, so the split leaves an empty last piece, which [:-1] drops;
  // otherwise Python would print one line too many.
  const std::string befehl = "/usr/bin/python3 -c 'import os,sys\nfor z in open(sys.argv[1],encoding=\"utf-8\").read().split(\"\\n\")[:-1]: print(os.path.normpath(z))' " + eingabe;
  FILE* rohr = ::popen(befehl.c_str(), "r");
  ASSERT_NE(rohr, nullptr);
  std::string ausgabe;
  char puffer[4096];
  while (std::size_t n = std::fread(puffer, 1, sizeof puffer, rohr)) ausgabe.append(puffer, n);
  // The output has been read to its end before this, so Python cannot block on a full pipe; a
  // nonzero exit status ends the test here.
  ASSERT_EQ(::pclose(rohr), 0);
  std::remove(eingabe.c_str());
  std::istringstream zeilen(ausgabe);
  std::string erwartet;
  for (const auto& p : pfade) {
    ASSERT_TRUE(std::getline(zeilen, erwartet));
    EXPECT_EQ(Utf16ZuUtf8(*Pfaddatei(Utf8ZuUtf16(p)).get_Pfad()), erwartet) << p;
  }
}

}  // namespace
}  // namespace ostrel::ui
