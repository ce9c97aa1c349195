#include "base/dateien.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

#include "base/fehler.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

unsigned Modus(const std::string& pfad) {
  struct stat st {};
  return ::lstat(pfad.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Dateien, PrivateFoldersAreNewOnesWithMode0700AndExistingOnesStayAsTheyAre) {
  std::string muster = (fs::temp_directory_path() / "ostrel-dateien-XXXXXX").string();
  const std::string wurzel = ::mkdtemp(muster.data());
  ::chmod(wurzel.c_str(), 0755);
  struct Fall {
    std::string pfad;
    std::string neu;  // the folders this call creates, each to be 0700
  } faelle[] = {
      {wurzel + "/a/b/c", wurzel + "/a"},
      {wurzel + "/a/b/c", ""},               // all there: nothing changes
      {wurzel + "/a/b/c/", ""},              // a trailing separator names the same folder
      {wurzel + "/a/x/../d", wurzel + "/a/x"},  // taken as written, as the load's folders are
  };
  for (const auto& f : faelle) {
    ErzeugeOrdnerPrivat(f.pfad);
    EXPECT_TRUE(IstOrdner(f.pfad)) << f.pfad;
    if (!f.neu.empty()) {
      EXPECT_EQ(Modus(f.neu), 0700u) << f.neu;
    }
  }
  for (const char* teil : {"/a", "/a/b", "/a/b/c", "/a/d"}) EXPECT_EQ(Modus(wurzel + teil), 0700u) << teil;
  EXPECT_EQ(Modus(wurzel), 0755u);

  // A file in the way is an I/O error naming the place.
  fs::create_directories(wurzel + "/f");
  { std::ofstream(wurzel + "/f/datei") << "x"; }
  try {
    ErzeugeOrdnerPrivat(wurzel + "/f/datei/unter");
    ADD_FAILURE() << "no exception";
  } catch (const EAFehler& e) {
    EXPECT_NE(e.Meldung().find(wurzel + "/f/datei/unter"), std::string::npos) << e.Meldung();
  }
  fs::remove_all(wurzel);
}

std::string LiesAlles(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void SchreibeAlles(const std::string& pfad, const std::string& inhalt) {
  std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
}

TEST(Dateien, WritersReplaceWhatStandsAtTheTargetAndNeverWriteThroughIt) {
  // A symbolic link and a second hard link of a file outside: the outside file keeps its
  // bytes, the target becomes a regular file of its own.
  std::string muster = (fs::temp_directory_path() / "ostrel-dateien-XXXXXX").string();
  const std::string wurzel = ::mkdtemp(muster.data());
  const std::string quelle = wurzel + "/quelle", draussen = wurzel + "/draussen", ziel = wurzel + "/ziel";
  SchreibeAlles(quelle, "neu");
  struct Fall {
    const char* was;
    void (*schreibe)(const std::string& von, const std::string& nach);
  } faelle[] = {
      {"copy", [](const std::string& von, const std::string& nach) { KopiereDatei(von, nach, true); }},
      {"bounded copy", [](const std::string& von, const std::string& nach) { KopiereDatei(von, nach, true, {}, 3); }},
      {"write", [](const std::string&, const std::string& nach) { SchreibeDatei(nach, "neu", true); }},
  };
  for (const auto& f : faelle) {
    for (const bool hart : {false, true}) {
      SchreibeAlles(draussen, "bleibt");
      fs::remove(ziel);
      if (hart) {
        fs::create_hard_link(draussen, ziel);
      } else {
        fs::create_symlink(draussen, ziel);
      }
      f.schreibe(quelle, ziel);
      EXPECT_EQ(LiesAlles(draussen), "bleibt") << f.was << hart;
      EXPECT_EQ(LiesAlles(ziel), "neu") << f.was << hart;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ziel))) << f.was << hart;
    }
  }
  // Past the bound: an error, and no target is left.
  fs::remove(ziel);
  EXPECT_THROW(KopiereDatei(quelle, ziel, true, {}, 2), EAFehler);
  EXPECT_FALSE(fs::exists(fs::symlink_status(ziel)));
  fs::remove_all(wurzel);
}

}  // namespace
}  // namespace ostrel
