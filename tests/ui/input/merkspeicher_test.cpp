/*
 * Tests a store that keeps one small text per key, each in a file of its own inside one folder.
 * The early tests fix which keys and values are accepted and how a value maps to bytes; the later
 * ones cover files that are not readable values, failed writes and writers killed midway. A write
 * goes to a temporary ending in ".neu" that is then renamed onto the key's file, and much of the
 * testing is about that temporary never lingering or being taken from a live writer. Those tests
 * fork real processes that share the fixture's folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <set>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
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

// Gives each test a folder path built from process id and test name, so that parallel runs do not
// meet. The folder is only cleared and not created, since several tests check when the store
// creates it.
class Speicher : public ::testing::Test {
 protected:
  void SetUp() override {
    ordner = ::testing::TempDir() + "merkspeicher_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(ordner);
  }
  void TearDown() override { fs::remove_all(ordner); }

  // File names in the folder in no particular order, or an empty list while the folder does not
  // exist.
  std::vector<std::string> Namen() const {
    std::vector<std::string> n;
    if (fs::exists(ordner))
      for (const auto& e : fs::directory_iterator(ordner)) n.push_back(e.path().filename().string());
    return n;
  }
  // Raw bytes without any decoding. A missing file also gives an empty string, so callers that
  // care check for existence separately.
  std::string Bytes(const std::string& pfad) const {
    std::ifstream f(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }

  std::string ordner;
};

// A key has 1 to 64 characters from A–Z, a–z, 0–9, dot, underscore and hyphen, and may not start
// with a dot. That last rule refuses ".." while "a..b" passes; slashes are refused as well, so a
// key cannot lead out of the folder.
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
      // Reached only if the bad key was accepted; FAIL then leaves the whole test.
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
  // 65534 euro signs plus one pair make exactly 65536 units, though they take 196606 bytes as
  // UTF-8. A limit counted in bytes or in characters would give another result.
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
  // The refused write must leave the earlier value in place, so the length is checked before the
  // file is touched.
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

TEST_F(Speicher, AValueThatBeginsWithAByteOrderMarkKeepsIt) {
  // Only the file's own leading mark is skipped, never a value's first character.
  DateiMerkspeicher s(ordner);
  // The largest case: 65536 marks of three bytes each. Since reading drops one leading mark, the
  // file needs an extra one in front, 196611 bytes in all, and the limit on file size has to leave
  // room for it.
  const std::u16string viele(Merkspeicher::HoechsteWertlaenge, u'\uFEFF');
  for (const std::u16string& wert : {std::u16string(u"\uFEFF"), std::u16string(u"\uFEFFx"),
                                     std::u16string(u"\uFEFF\uFEFF"), std::u16string(u"x\uFEFF"), viele}) {
    s.Schreibe(u"k", wert);
    EXPECT_EQ(s.Lies(u"k"), wert) << Utf16ZuUtf8(wert.substr(0, 4)) << " (" << wert.size() << ")";
    // A new object has nothing in memory, so this reads what is really in the file.
    EXPECT_EQ(DateiMerkspeicher(ordner).Lies(u"k"), wert) << wert.size();
  }
  // A value without one at its start is written without a mark.
  s.Schreibe(u"k", u"x\uFEFF");
  EXPECT_EQ(Bytes(s.Pfad(u"k")), "x\xEF\xBB\xBF");
}

// An empty string is a value and gets a file; nullopt means no value and deletes the file. Lies
// keeps the two apart in the same way.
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
  // Directory order is unspecified, so the names are sorted before they are compared.
  std::sort(n.begin(), n.end());
  EXPECT_EQ(n, (std::vector<std::string>{"a.txt", "b.txt"}));
}

// Opening a pipe for reading normally blocks until a writer appears, and reading 4 GiB would take
// long and fill memory. The kind and size of the file must therefore be settled before any content
// is read; the time limit of 500 ms checks that. The file "knapp" is a single byte over the
// allowed length.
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
  // The literal above is split because "b" is a hex digit and would otherwise become part of the
  // escape.
  EXPECT_EQ(s.Lies(u"kaputt"), u"a\uFFFDb");
}

TEST_F(Speicher, AFailedMoveLeavesNoTemporary) {
  DateiMerkspeicher s(ordner);
  fs::create_directories(s.Pfad(u"k"));
  std::ofstream(s.Pfad(u"k") + "/drin") << "x";  // a folder that is not empty cannot be replaced
  // By the time the rename fails the temporary has already been written, so the error path has to
  // remove it before the exception leaves.
  EXPECT_THROW(s.Schreibe(u"k", u"wert"), EAFehler);
  for (const auto& n : Namen()) EXPECT_FALSE(n.ends_with(".neu")) << n;
  EXPECT_THROW(s.Schreibe(u"k", std::nullopt), EAFehler);  // deleting reports too
}

TEST_F(Speicher, KeyErrorsComeBeforeAnyFileAccess) {
  DateiMerkspeicher s(ordner);
  EXPECT_THROW(s.Lies(u"../x"), ArgumentFehler);
  EXPECT_THROW(s.Schreibe(u"", u"x"), ArgumentFehler);
  EXPECT_THROW(s.Pfad(u".x"), ArgumentFehler);
  // None of the refused keys may have caused the folder to be created.
  EXPECT_FALSE(fs::exists(ordner));
  EXPECT_THROW(DateiMerkspeicher(""), ArgumentFehler);
}

TEST_F(Speicher, FolderOfAnApplication) {
  const char* alt = std::getenv("HOME");
  // Copied at once, because setenv may invalidate the pointer that getenv returned; afterwards alt
  // only tells whether HOME was set.
  const std::string vorher = alt ? alt : "";
  ::setenv("HOME", ordner.c_str(), 1);
  const auto s = DateiMerkspeicher::FuerAnwendung(u"Ostrel.UI");
  EXPECT_EQ(s->get_Ordner(), ordner + "/Library/Application Support/Ostrel/Ostrel.UI/Merkspeicher");
  EXPECT_EQ(s->Pfad(u"gpu.schnittstelle"), s->get_Ordner() + "/gpu.schnittstelle.txt");
  // The application's name becomes a folder name and is refused when it contains a blank, as a key
  // would be.
  EXPECT_THROW(DateiMerkspeicher::FuerAnwendung(u"mit blank"), ArgumentFehler);
  s->Schreibe(u"gpu.schnittstelle", u"metal");
  EXPECT_EQ(DateiMerkspeicher::FuerAnwendung(u"Ostrel.UI")->Lies(u"gpu.schnittstelle"), u"metal");
  if (alt) ::setenv("HOME", vorher.c_str(), 1);
}

// A writer killed at any moment leaves the old or the new value whole, never an empty or
// partial file: the value reaches the disk before the rename replaces the key's file.
TEST_F(Speicher, AWriterKilledAtAnyMomentLeavesOldOrNew) {
  DateiMerkspeicher s(ordner);
  // The two values differ in length as well as in letters, so the size in a failure message hints
  // at what was read.
  const std::u16string alt(40000, u'a'), neu(50000, u'n');
  s.Schreibe(u"k", alt);
  // The fixed seed repeats the same delays, each below 20 ms, although where a kill hits the
  // writer still depends on scheduling.
  std::mt19937 zufall(7);
  for (int runde = 0; runde < 40; ++runde) {
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      // Runs until the parent kills it. The first pass writes neu, which differs from what the
      // file holds at the start.
      for (int i = 0;; ++i) DateiMerkspeicher(ordner).Schreibe(u"k", i % 2 ? alt : neu);
    }
    ::usleep(static_cast<useconds_t>(zufall() % 20000));
    ::kill(kind, SIGKILL);
    // Waiting for the child ensures that it is gone and cannot change the file during the read
    // below.
    int status = 0;
    ::waitpid(kind, &status, 0);
    const auto wert = s.Lies(u"k");
    // A missing value equals neither string and is reported with size 0.
    ASSERT_TRUE(wert == alt || wert == neu) << "Runde " << runde << ": " << (wert ? wert->size() : 0);
  }
}

// A writer killed in the middle of its write, here by the file-size limit, so the
// temporary stays behind with part of the value.
void SchreibeBisZumAbbruch(const std::string& ordner, const char16_t* schluessel) {
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    const rlimit kern{0, 0}, klein{4096, 4096};
    ::setrlimit(RLIMIT_CORE, &kern);
    ::setrlimit(RLIMIT_FSIZE, &klein);
    DateiMerkspeicher(ordner).Schreibe(schluessel, std::u16string(40000, u'z'));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
}

TEST_F(Speicher, AWriteClearsWhatKilledWritersLeftAndNothingElse) {
  DateiMerkspeicher s(ordner);
  s.Schreibe(u"k", u"alt");
  s.Schreibe(u"b", u"bleibt");
  // The order matters: "b" comes last, so the one stray left over must belong to it.
  for (const auto* k : {u"k", u"k", u"b"}) SchreibeBisZumAbbruch(ordner, k);
  auto strays = [&] {
    std::set<std::string> n;
    for (const auto& name : Namen())
      if (name.ends_with(".neu")) n.insert(name);
    return n;
  };
  // Each killed writer's next one cleared the stray before it, of any key: the last is left.
  ASSERT_EQ(strays().size(), 1u);
  EXPECT_TRUE(strays().begin()->starts_with("b.txt."));
  EXPECT_EQ(s.Lies(u"k"), u"alt");
  EXPECT_EQ(s.Lies(u"b"), u"bleibt");
  // A writer still at work holds its temporary; a file of another name is not ours.
  const std::string arbeitet = "k.txt." + std::string(32, 'a') + ".neu";
  SchreibeDatei(ordner + "/" + arbeitet, "halb", false);
  const int fd = ::open((ordner + "/" + arbeitet).c_str(), O_RDONLY | O_CLOEXEC);
  // The lock marks the file as in use. flock belongs to the open file description, so the store's
  // own open of this file meets the lock even within the same process.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  SchreibeDatei(ordner + "/notiz.neu", "fremd", false);

  s.Schreibe(u"k", u"neu");
  EXPECT_EQ(strays(), (std::set<std::string>{arbeitet, "notiz.neu"}));
  EXPECT_EQ(s.Lies(u"k"), u"neu");
  EXPECT_EQ(s.Lies(u"b"), u"bleibt");
  ::close(fd);
  // Closing fd released the lock, so the same file now counts as abandoned. A write to another key
  // is enough to clear it, while notiz.neu stays because its name does not fit the pattern.
  s.Schreibe(u"b", u"bleibt");
  EXPECT_EQ(strays(), (std::set<std::string>{"notiz.neu"}));
}

// Three processes write the same key 300 times each, so clearing and renaming overlap often.
TEST_F(Speicher, WritersOfOneKeyNeverClearEachOthersTemporary) {
  // Each write clears strays; a clearing writer must not take a live writer's file,
  // or that writer's rename fails.
  DateiMerkspeicher(ordner).Schreibe(u"k", u"anfang");
  std::vector<pid_t> kinder;
  for (int i = 0; i < 3; ++i) {
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      try {
        // Values are 1 to 7 copies of the child's own letter: a, b or c. An exception, such as one
        // from a failed rename, becomes exit code 1, which is how the parent learns of it. _exit
        // keeps the child from running the rest of the test program.
        for (int n = 0; n < 300; ++n) DateiMerkspeicher(ordner).Schreibe(u"k", std::u16string(n % 7 + 1, u'a' + i));
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    kinder.push_back(kind);
  }
  for (const pid_t kind : kinder) {
    int status = 0;
    ::waitpid(kind, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // After the last writer is done, no temporary may remain.
  for (const auto& n : Namen()) EXPECT_FALSE(n.ends_with(".neu")) << n;
}

}  // namespace
}  // namespace ostrel::ui
