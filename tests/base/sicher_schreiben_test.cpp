/*
 * Checks that SchreibeSicher replaces a file whole through a temporary name beside it, and leaves
 * either the new content or the untouched target. Each test works in a fresh folder that the
 * fixture makes and removes. Namen lists that folder after a write, so a leftover temporary or a
 * stray file fails the comparison even when the target's content is right.
 */
#include "base/sicher_schreiben.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "base/dateien.h"
#include "base/fehler.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

class SicherSchreiben : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string muster = (fs::temp_directory_path() / "ostrel-sicher-XXXXXX").string();
    // mkdtemp writes the final name over the XXXXXX in place, so it needs a writable buffer; its
    // result points into muster and is copied before that goes away.
    ordner_ = ::mkdtemp(muster.data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(ordner_, ec);
  }
  std::string Pfad(std::string_view name) const { return ordner_ + "/" + std::string(name); }
  static void Schreibe(const std::string& pfad, std::string_view text) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next step reads it.
    std::ofstream(pfad, std::ios::binary) << text;
  }
  static std::string Lies(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    // An empty file sets failbit on s, but str() still gives the empty text.
    s << f.rdbuf();
    return s.str();
  }
  // The folder's names besides the ones given, so a leftover temporary shows.
  std::vector<std::string> Namen() const {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner_)) namen.push_back(e.path().filename().string());
    // directory_iterator gives names in no set order, so they are sorted for the comparison.
    std::sort(namen.begin(), namen.end());
    return namen;
  }

  std::string ordner_;
};

TEST_F(SicherSchreiben, ReplacesTheTargetAndLeavesNoTemporary) {
  struct Fall {
    const char* vorher;  // null: no target yet
    std::string inhalt;
  } faelle[] = {
      {nullptr, "{\"aktiv\": \"1.0.0.1\"}"},
      {"alt und deutlich länger als das Neue", "neu"},
      {"alt", ""},
      {"alt", std::string(300 * 1024, 'x')},  // more than one write
  };
  for (const auto& f : faelle) {
    const std::string ziel = Pfad("stand.json");
    // Removes the previous case's target, so a null vorher really starts without one.
    fs::remove(ziel);
    if (f.vorher) Schreibe(ziel, f.vorher);
    SchreibeSicher(ziel, f.inhalt);
    EXPECT_EQ(Lies(ziel), f.inhalt);
    EXPECT_EQ(Namen(), std::vector<std::string>{"stand.json"});
  }
}

TEST_F(SicherSchreiben, RemovesWhatStandsAtTheTemporaryNameWithoutFollowingIt) {
  // A link to a file, a dangling link, a link to a folder, a folder, a stale file.
  enum class Art { LinkAufDatei, LinkIns, LinkAufOrdner, Ordner, AlteDatei };
  for (Art art : {Art::LinkAufDatei, Art::LinkIns, Art::LinkAufOrdner, Art::Ordner, Art::AlteDatei}) {
    SCOPED_TRACE(static_cast<int>(art));
    // Gives each kind a folder of its own; the last one is left to the fixture's TearDown.
    TearDown();
    SetUp();
    const std::string opfer = Pfad("opfer"), opferOrdner = Pfad("opferordner");
    // Has to be the temporary name SchreibeSicher picks by default; a planted entry under another
    // name would remain and fail the final list.
    const std::string ziel = Pfad("teilauswahl.json"), neu = ziel + ".neu";
    Schreibe(opfer, "unberührt");
    fs::create_directory(opferOrdner);
    switch (art) {
      case Art::LinkAufDatei: fs::create_symlink(opfer, neu); break;
      case Art::LinkIns: fs::create_symlink(Pfad("gibt-es-nicht"), neu); break;
      case Art::LinkAufOrdner: fs::create_directory_symlink(opferOrdner, neu); break;
      // Something stands inside the folder, so removing a single entry is not enough.
      case Art::Ordner: fs::create_directories(neu + "/innen"); break;
      case Art::AlteDatei: Schreibe(neu, "halb geschrieb"); break;
    }
    SchreibeSicher(ziel, "{\"ohne\":[]}");
    EXPECT_EQ(Lies(ziel), "{\"ohne\":[]}");
    // Renaming the planted link onto the target would leave a link here.
    EXPECT_FALSE(fs::is_symlink(ziel));
    EXPECT_EQ(Lies(opfer), "unberührt");
    EXPECT_TRUE(fs::is_empty(opferOrdner));
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(Pfad("gibt-es-nicht")));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"opfer", "opferordner", "teilauswahl.json"}));
  }
}

TEST_F(SicherSchreiben, AFailedRenameKeepsTheTargetAndRemovesTheTemporary) {
  // A folder that is not empty cannot be replaced by a file, for root too.
  const std::string ziel = Pfad("stand.json");
  fs::create_directories(ziel + "/inhalt");
  EXPECT_THROW(SchreibeSicher(ziel, "neu"), EAFehler);
  EXPECT_TRUE(fs::is_directory(ziel + "/inhalt"));
  EXPECT_EQ(Namen(), std::vector<std::string>{"stand.json"});

  // The same with a temporary name of the caller's.
  EXPECT_THROW(SchreibeSicher(ziel, "neu", "stand.json.zwischen"), EAFehler);
  EXPECT_EQ(Namen(), std::vector<std::string>{"stand.json"});
}

TEST_F(SicherSchreiben, TakesTheCallersTemporaryNameInTheTargetsFolder) {
  const std::string ziel = Pfad("einstellungen.json");
  // A stale file at the caller's temporary name must not stop the write.
  Schreibe(Pfad(".einstellungen.tmp"), "alt");
  SchreibeSicher(ziel, "neu", ".einstellungen.tmp");
  EXPECT_EQ(Lies(ziel), "neu");
  EXPECT_EQ(Namen(), std::vector<std::string>{"einstellungen.json"});

  // Only a plain name beside the target: nothing is created anywhere else.
  for (const char* name : {"", ".", "..", "../neu", "unter/neu", "/tmp/neu"}) {
    EXPECT_THROW(SchreibeSicher(ziel, "anders", name), ArgumentFehler) << name;
  }
  EXPECT_EQ(Lies(ziel), "neu");
  EXPECT_EQ(Namen(), std::vector<std::string>{"einstellungen.json"});
}

TEST_F(SicherSchreiben, AMissingFolderIsAnIoErrorThatCreatesNothing) {
  EXPECT_THROW(SchreibeSicher(Pfad("fehlt/stand.json"), "x"), EAFehler);
  // The missing folder is not created on the way either.
  EXPECT_TRUE(Namen().empty());
}

}  // namespace
}  // namespace ostrel
