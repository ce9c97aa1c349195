#include "base/sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fehler.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

std::string Lies(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A copy either holds the source's bytes and reports their hash, or is not made at all.
TEST(Sha256Kopie, CopiesAndHashesOnlyARegularFileOfTheGivenLength) {
  std::string muster = (fs::temp_directory_path() / "ostrel-sha256-kopie-XXXXXX").string();
  const std::string w = ::mkdtemp(muster.data());
  // Larger than one read buffer, so the copy crosses block boundaries.
  std::string gross(600 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < gross.size(); ++i) gross[i] = static_cast<char>(i * 131 + i / 7);
  std::ofstream(w + "/gross", std::ios::binary) << gross;
  std::ofstream(w + "/leer", std::ios::binary);
  ::chmod((w + "/gross").c_str(), 0750);
  fs::create_directories(w + "/ordner");
  ASSERT_EQ(::mkfifo((w + "/rohr").c_str(), 0600), 0);
  struct Fall {
    const char* name;
    std::int64_t groesse;
    bool kopiert;
  } faelle[] = {
      {"gross", static_cast<std::int64_t>(gross.size()), true},
      {"leer", 0, true},
      {"gross", static_cast<std::int64_t>(gross.size()) - 1, false},  // wrong length
      {"fehlt", 3, false},
      {"ordner", 0, false},
      {"rohr", 0, false},  // a planted pipe neither blocks nor counts
  };
  int n = 0;
  for (const auto& f : faelle) {
    const std::string von = w + "/" + f.name;
    const std::string nach = w + "/kopie-" + std::to_string(n++);
    const auto sha = Sha256Kopie(von, f.groesse, nach, {});
    EXPECT_EQ(sha.has_value(), f.kopiert) << f.name;
    EXPECT_EQ(fs::exists(nach), f.kopiert) << f.name;
    if (!f.kopiert) continue;
    EXPECT_EQ(Lies(nach), Lies(von)) << f.name;
    EXPECT_EQ(*sha, Sha256Text(Lies(von))) << f.name;
    EXPECT_EQ(*sha, Sha256Datei(nach, {})) << f.name;
  }
  struct stat st {};
  ASSERT_EQ(::stat((w + "/kopie-0").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);

  // What was at the target before is replaced whole, also when it was longer.
  std::ofstream(w + "/alt", std::ios::binary) << std::string(gross.size() * 2, 'x');
  const auto sha = Sha256Kopie(w + "/gross", static_cast<std::int64_t>(gross.size()), w + "/alt", {});
  EXPECT_EQ(Lies(w + "/alt"), gross);
  EXPECT_EQ(sha, Sha256Text(gross));

  // A target that cannot be made is an I/O error naming it.
  try {
    Sha256Kopie(w + "/gross", static_cast<std::int64_t>(gross.size()), w + "/fehlt/unter", {});
    ADD_FAILURE() << "no exception";
  } catch (const EAFehler& e) {
    EXPECT_NE(e.Meldung().find(w + "/fehlt/unter"), std::string::npos) << e.Meldung();
  }
  fs::remove_all(w);
}

}  // namespace
}  // namespace ostrel
