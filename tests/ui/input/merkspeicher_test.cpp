#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/dateien.h"
#include "base/fehler.h"
#include "base/text.h"
#include "ui/input/merkspeicher.h"

namespace ostrel::ui {
namespace {

namespace fs = std::filesystem;

class Speicher : public ::testing::Test {
 protected:
  void SetUp() override {
    ordner = ::testing::TempDir() + "merkspeicher_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(ordner);
  }
  void TearDown() override { fs::remove_all(ordner); }

  std::vector<std::string> Namen() const {
    std::vector<std::string> n;
    if (fs::exists(ordner))
      for (const auto& e : fs::directory_iterator(ordner)) n.push_back(e.path().filename().string());
    return n;
  }
  std::string Bytes(const std::string& pfad) const {
    std::ifstream f(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }

  std::string ordner;
};

TEST(Merkspeicher, Keys) {
  struct Fall {
    std::u16string schluessel;
    bool gueltig;
  };
  const Fall faelle[] = {
      {u"a", true},
      {std::u16string(64, u'k'), true},
      {u"", false},
      {std::u16string(65, u'k'), false},
      {u".versteckt", false},
      {u"_unter", true},
      {u"-strich", true},
      {u"gpu.schnittstelle", true},
      {u"A-Z_0.9", true},
      {u"mit blank", false},
      {u"a/b", false},
      {u"a\nb", false},
      {u"\u00e4", false},
      {u"a\\b", false},
      {u"..", false},
      {u"a..b", true},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Merkspeicher::IstSchluessel(f.schluessel), f.gueltig) << Utf16ZuUtf8(f.schluessel);
    if (f.gueltig) {
      EXPECT_NO_THROW(Merkspeicher::PruefeSchluessel(f.schluessel));
      continue;
    }
    try {
      Merkspeicher::PruefeSchluessel(f.schluessel);
      FAIL();
    } catch (const ArgumentFehler& e) {
      EXPECT_EQ(std::string(e.what()), "„" + Utf16ZuUtf8(f.schluessel) +
                                           "“ ist kein Merkschlüssel (1 bis 64 Zeichen aus A–Z, 0–9, . _ -).");
      EXPECT_EQ(e.Parameter(), "schluessel");
    }
  }
}

TEST_F(Speicher, ValuesUpToTheLimitCountedInUtf16) {
  DateiMerkspeicher s(ordner);
  std::u16string grenze(Merkspeicher::HoechsteWertlaenge - 2, u'\u20ac');  // three bytes each
  grenze += u"\U0001F600";  // one character, two units
  ASSERT_EQ(grenze.size(), Merkspeicher::HoechsteWertlaenge);
  s.Schreibe(u"k", grenze);
  EXPECT_EQ(s.Lies(u"k"), grenze);
  try {
    s.Schreibe(u"k", grenze + u"x");
    FAIL();
  } catch (const ArgumentFehler& e) {
    EXPECT_STREQ(e.what(), "Ein gemerkter Wert hat höchstens 65536 Zeichen.");
    EXPECT_EQ(e.Parameter(), "wert");
  }
  EXPECT_EQ(s.Lies(u"k"), grenze);
  // A file changed by hand to one unit more reads as absent.
  std::ofstream(s.Pfad(u"k"), std::ios::app) << "x";
  EXPECT_EQ(s.Lies(u"k"), std::nullopt);
}

TEST_F(Speicher, ByteOrderMarkIsSkippedAndNeverWritten) {
  DateiMerkspeicher s(ordner);
  s.Schreibe(u"k", u"wert");
  EXPECT_EQ(Bytes(s.Pfad(u"k")), "wert");
  SchreibeDatei(s.Pfad(u"k"), "\xEF\xBB\xBFmit", false);
  EXPECT_EQ(s.Lies(u"k"), u"mit");
}

TEST_F(Speicher, EmptyIsNotAbsent) {
  DateiMerkspeicher s(ordner);
  s.Schreibe(u"k", std::nullopt);  // nothing there: nothing happens, no folder either
  EXPECT_FALSE(fs::exists(ordner));
  EXPECT_EQ(s.Lies(u"k"), std::nullopt);
  s.Schreibe(u"k", u"");
  EXPECT_TRUE(fs::exists(s.Pfad(u"k")));
  EXPECT_EQ(s.Lies(u"k"), u"");
  s.Schreibe(u"k", std::nullopt);
  EXPECT_FALSE(fs::exists(s.Pfad(u"k")));
  EXPECT_EQ(s.Lies(u"k"), std::nullopt);
}

TEST_F(Speicher, NoTemporaryStaysAfterAWrite) {
  DateiMerkspeicher s(ordner);
  s.Schreibe(u"a", u"1");
  s.Schreibe(u"a", u"2");
  s.Schreibe(u"b", u"3");
  auto n = Namen();
  std::sort(n.begin(), n.end());
  EXPECT_EQ(n, (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(Speicher, WhatIsNoRegularFileOfAllowedSizeReadsAsAbsentAtOnce) {
  DateiMerkspeicher s(ordner);
  fs::create_directories(ordner);
  {
    std::ofstream f(s.Pfad(u"gross"));
  }
  fs::resize_file(s.Pfad(u"gross"), std::uintmax_t{4} << 30);  // sparse: costs no disk
  ASSERT_EQ(::mkfifo(s.Pfad(u"rohr").c_str(), 0600), 0);
  fs::create_directories(s.Pfad(u"ordner"));
  SchreibeDatei(s.Pfad(u"knapp"), std::string(DateiMerkspeicher::HoechsteDateilaenge + 1, 'a'), false);

  for (const auto* k : {u"gross", u"rohr", u"ordner", u"knapp"}) {
    const auto anfang = std::chrono::steady_clock::now();
    EXPECT_EQ(s.Lies(k), std::nullopt) << Utf16ZuUtf8(k);
    EXPECT_LT(std::chrono::steady_clock::now() - anfang, std::chrono::milliseconds(500)) << Utf16ZuUtf8(k);
  }
  // Damaged UTF-8 reads as replacement characters, like every text of the system.
  SchreibeDatei(s.Pfad(u"kaputt"), "a\xFF" "b", false);
  EXPECT_EQ(s.Lies(u"kaputt"), u"a\uFFFDb");
}

TEST_F(Speicher, AFailedMoveLeavesNoTemporary) {
  DateiMerkspeicher s(ordner);
  fs::create_directories(s.Pfad(u"k"));
  std::ofstream(s.Pfad(u"k") + "/drin") << "x";  // a folder that is not empty cannot be replaced
  EXPECT_THROW(s.Schreibe(u"k", u"wert"), EAFehler);
  for (const auto& n : Namen()) EXPECT_FALSE(n.ends_with(".neu")) << n;
  EXPECT_THROW(s.Schreibe(u"k", std::nullopt), EAFehler);  // deleting reports too
}

TEST_F(Speicher, KeyErrorsComeBeforeAnyFileAccess) {
  DateiMerkspeicher s(ordner);
  EXPECT_THROW(s.Lies(u"../x"), ArgumentFehler);
  EXPECT_THROW(s.Schreibe(u"", u"x"), ArgumentFehler);
  EXPECT_THROW(s.Pfad(u".x"), ArgumentFehler);
  EXPECT_FALSE(fs::exists(ordner));
  EXPECT_THROW(DateiMerkspeicher(""), ArgumentFehler);
}

TEST_F(Speicher, FolderOfAnApplication) {
  const char* alt = std::getenv("HOME");
  const std::string vorher = alt ? alt : "";
  ::setenv("HOME", ordner.c_str(), 1);
  const auto s = DateiMerkspeicher::FuerAnwendung(u"Ostrel.UI");
  EXPECT_EQ(s->get_Ordner(), ordner + "/Library/Application Support/Ostrel/Ostrel.UI/Merkspeicher");
  EXPECT_EQ(s->Pfad(u"gpu.schnittstelle"), s->get_Ordner() + "/gpu.schnittstelle.txt");
  EXPECT_THROW(DateiMerkspeicher::FuerAnwendung(u"mit blank"), ArgumentFehler);
  s->Schreibe(u"gpu.schnittstelle", u"metal");
  EXPECT_EQ(DateiMerkspeicher::FuerAnwendung(u"Ostrel.UI")->Lies(u"gpu.schnittstelle"), u"metal");
  if (alt) ::setenv("HOME", vorher.c_str(), 1);
}

// A writer killed at any moment leaves the old or the new value whole, never an empty or
// partial file: the value reaches the disk before the rename replaces the key's file.
TEST_F(Speicher, AWriterKilledAtAnyMomentLeavesOldOrNew) {
  DateiMerkspeicher s(ordner);
  const std::u16string alt(40000, u'a'), neu(50000, u'n');
  s.Schreibe(u"k", alt);
  std::mt19937 zufall(7);
  for (int runde = 0; runde < 40; ++runde) {
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      for (int i = 0;; ++i) DateiMerkspeicher(ordner).Schreibe(u"k", i % 2 ? alt : neu);
    }
    ::usleep(static_cast<useconds_t>(zufall() % 20000));
    ::kill(kind, SIGKILL);
    int status = 0;
    ::waitpid(kind, &status, 0);
    const auto wert = s.Lies(u"k");
    ASSERT_TRUE(wert == alt || wert == neu) << "Runde " << runde << ": " << (wert ? wert->size() : 0);
  }
}

}  // namespace
}  // namespace ostrel::ui
