/*
 * Lays out small installations in a temporary folder and checks what Zustand::Lies reads back from
 * them: active version, byte count and deselected parts.
 */
#include "setup/zustand.h"

#include <gtest/gtest.h>

#include "tests/setup/hilfen.h"

namespace ostrel::setup {
namespace {

using namespace test;

class ZustandTest : public ::testing::Test {
 protected:
  std::string Version(const std::string& f) { return ort.get_Ort() + "/fassungen/" + f; }
  // Must stay above ort: members are initialised in declaration order, and ort's path is built
  // from tmp.
  TempOrdner tmp;
  Installationsort ort{tmp / "basis", Rid()};
};

TEST_F(ZustandTest, NothingInstalledReadsAsEmpty) {
  EXPECT_EQ(Zustand::Lies(ort, TestPruefung()), (Zustand{std::nullopt, update::Teilauswahl::get_Leer(), 0}));
}

TEST_F(ZustandTest, CountsEveryFileOfTheActiveVersion) {
  Schreibe(Version("1.0.0.1") + "/Ostrel.Studio.App", std::string(10, 'a'));
  Schreibe(Version("1.0.0.1") + "/a/b/c/tief.bin", std::string(100, 'b'));
  Schreibe(Version("1.0.0.1") + "/.versteckt", std::string(1000, 'c'));
  Schreibe(Version("1.0.0.2") + "/Ostrel.Studio.App", std::string(5, 'z'));
  Schreibe(ort.get_Ort() + "/stand.json", R"({"aktiv": "1.0.0.1"})");
  Schreibe(ort.get_Ort() + "/teilauswahl.json", R"({"ohne": ["erweiterungen/x"]})");
  const Zustand z = Zustand::Lies(ort, TestPruefung());
  EXPECT_EQ(z.Aktiv, "1.0.0.1");
  EXPECT_EQ(z.Bytes, 1110);
  EXPECT_EQ(*z.Auswahl.Ohne, std::vector<std::string>{"erweiterungen/x"});
}

TEST_F(ZustandTest, AnActiveVersionWhoseFolderIsGoneIsNotActive) {
  Schreibe(ort.get_Ort() + "/stand.json", R"({"aktiv": "1.0.0.3"})");
  const Zustand z = Zustand::Lies(ort, TestPruefung());
  EXPECT_EQ(z.Aktiv, std::nullopt);
  EXPECT_EQ(z.Bytes, 0);
}

}  // namespace
}  // namespace ostrel::setup
