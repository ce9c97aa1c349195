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

}  // namespace
}  // namespace ostrel
