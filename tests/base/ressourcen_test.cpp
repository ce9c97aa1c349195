/*
 * Compares resources registered in the executable byte for byte with the files they were made
 * from, and checks the rules of the registry: exact names, a sorted name list and no second
 * registration under a taken name. ErwarteGleich does the comparing for the embedded files.
 */
#include "base/ressourcen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ostrel {
namespace {

// A file that cannot be opened gives an empty vector, not an error; ErwarteGleich relies on that
// to notice it.
std::vector<std::byte> LiesDatei(const std::string& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  std::vector<char> roh((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  std::vector<std::byte> bytes(roh.size());
  std::transform(roh.begin(), roh.end(), bytes.begin(), [](char c) { return std::byte(static_cast<unsigned char>(c)); });
  return bytes;
}

void ErwarteGleich(std::string_view name, const std::string& pfad) {
  auto inhalt = Ressourcen::Finde(name);
  ASSERT_TRUE(inhalt.has_value()) << name;
  auto datei = LiesDatei(pfad);
  // Without this, a missing file would match an empty resource.
  ASSERT_FALSE(datei.empty()) << pfad;
  EXPECT_EQ(inhalt->size(), datei.size()) << name;
  EXPECT_TRUE(std::equal(inhalt->begin(), inhalt->end(), datei.begin(), datei.end())) << name;
}

TEST(Ressourcen, FindsTheBytesOfAnEmbeddedSourceFile) {
  ErwarteGleich("probe", OSTREL_SOURCE_DIR "/tests/base/daten/ressource_probe.bin");
}

TEST(Ressourcen, FindsAResourceOfAStaticLibraryThatNothingReferences) {
  ErwarteGleich("probe-bibliothek", OSTREL_SOURCE_DIR "/tests/base/daten/ressource_probe.bin");
}

TEST(Ressourcen, EmbedsAFileThatTheBuildGenerates) {
  // Three megabytes made at build time: the stand-in for a built starter binary.
  ErwarteGleich("probe-gross", OSTREL_RESSOURCE_GROSS);
  EXPECT_EQ(Ressourcen::Finde("probe-gross")->size(), 3u * 1024 * 1024 + 7);
}

TEST(Ressourcen, AnUnknownNameFindsNothing) {
  EXPECT_FALSE(Ressourcen::Finde("gibt-es-nicht").has_value());
  EXPECT_FALSE(Ressourcen::Finde("").has_value());
  EXPECT_FALSE(Ressourcen::Finde("Probe").has_value());  // names are exact
  auto namen = Ressourcen::Namen();
  EXPECT_TRUE(std::is_sorted(namen.begin(), namen.end()));
  EXPECT_NE(std::find(namen.begin(), namen.end(), "probe"), namen.end());
}

TEST(Ressourcen, ASecondRegistrationUnderATakenNameIsIgnored) {
  // Static, so the bytes outlive the test in case the registry holds on to the pointers.
  static const unsigned char andere[] = {1, 2, 3};
  EXPECT_FALSE(Ressourcen::Registriere("probe", andere, andere + 3));
  // Only the size is compared, so this holds as long as the probe file is not three bytes long.
  EXPECT_NE(Ressourcen::Finde("probe")->size(), 3u);
}

}  // namespace
}  // namespace ostrel
