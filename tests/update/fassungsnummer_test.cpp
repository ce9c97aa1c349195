/*
 * Checks how four-part version numbers are accepted, compared and sorted, how a machine's
 * architecture becomes a platform name, and which texts the underlying patterns match. Accepting a
 * version takes two steps, the pattern and then the parsing into numbers, and the pattern is the
 * looser one: Arabic-Indic digits match it, yet the version is refused. Comparison demands valid
 * versions on both sides and throws otherwise.
 */
#include "update/fassungsnummer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "update/muster_intern.h"

namespace ostrel::update {
namespace {

// The limit counts digits, not value: 1234567890 would fit a 32-bit integer but has ten digits.
// Leading zeros are allowed.
TEST(Fassungsnummer, AcceptsExactlyFourGroupsOfAsciiDigits) {
  struct {
    std::string text;
    bool gueltig;
  } faelle[] = {
      {"1.2.3.4", true},
      {"2025.1.0.17", true},
      {"01.2.3.4", true},
      {"999999999.0.0.0", true},
      {"1.2.3", false},
      {"1.2.3.4.5", false},
      {"1.2.3.a", false},
      {"1..2.3", false},
      {"1234567890.1.1.1", false},
      {"", false},
      {"1.2.3.4\n", false},
      {" 1.2.3.4", false},
      {"1.2.3.-4", false},
      {"+1.2.3.4", false},
      {"\u0661.\u0662.\u0663.\u0664", false},  // Arabic-Indic digits: the pattern passes, parsing fails
  };
  for (const auto& f : faelle) EXPECT_EQ(Fassungsnummer::Gueltig(f.text), f.gueltig) << f.text;
  // A missing version counts as invalid and does not throw.
  EXPECT_FALSE(Fassungsnummer::Gueltig(std::optional<std::string>()));
  EXPECT_TRUE(Fassungsnummer::Gueltig(std::optional<std::string>("1.0.0.1")));
}

TEST(Fassungsnummer, ComparesGroupsAsNumbers) {
  struct {
    const char* a;
    const char* b;
    int ergebnis;
  } faelle[] = {
      {"2.0.0.0", "10.0.0.0", -1}, {"1.02.0.0", "1.2.0.0", 0},   {"1.10.0.0", "1.9.0.0", 1},
      {"1.0.0.1", "1.0.0.0", 1},   {"1.0.0.0", "1.0.0.0", 0},    {"1.0.1.0", "1.0.0.9", 1},
      {"999999999.0.0.0", "1.0.0.0", 1},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Fassungsnummer::Vergleiche(f.a, f.b), f.ergebnis) << f.a << " " << f.b;
    // Swapping the sides must flip the sign, and the result must be exactly -1, 0 or 1.
    EXPECT_EQ(Fassungsnummer::Vergleiche(f.b, f.a), -f.ergebnis) << f.a << " " << f.b;
  }
  EXPECT_THROW(Fassungsnummer::Vergleiche("1.2.3", "1.2.3.4"), ArgumentFehler);
  EXPECT_THROW(Fassungsnummer::Vergleiche("1.2.3.4", "x"), ArgumentFehler);
}

TEST(Fassungsnummer, ComparerSortsOldestFirst) {
  std::vector<std::string> v = {"10.0.0.0", "1.10.0.0", "1.9.0.0", "2.0.0.0"};
  std::sort(v.begin(), v.end(), Fassungsnummer::get_Vergleicher());
  EXPECT_EQ(v, (std::vector<std::string>{"1.9.0.0", "1.10.0.0", "2.0.0.0", "10.0.0.0"}));
  // The same object serves as less-than for `std::sort` and as a three-way comparison here.
  EXPECT_EQ(Fassungsnummer::get_Vergleicher().Compare("1.0.0.0", "1.0.0.1"), -1);
}

// An architecture that is not recognised, even an empty one, falls back to osx-x64.
TEST(Rid, NamesTheMachineByItsArchitecture) {
  EXPECT_EQ(Rid::FuerMaschine("aarch64"), "osx-arm64");
  EXPECT_EQ(Rid::FuerMaschine("arm64"), "osx-arm64");
  EXPECT_EQ(Rid::FuerMaschine("x86_64"), "osx-x64");
  EXPECT_EQ(Rid::FuerMaschine("riscv64"), "osx-x64");
  EXPECT_EQ(Rid::FuerMaschine(""), "osx-x64");
#if defined(__aarch64__)
  EXPECT_EQ(Rid::get_Eigene(), "osx-arm64");
#elif defined(__x86_64__)
  EXPECT_EQ(Rid::get_Eigene(), "osx-x64");
#endif
  // The known platforms include ones that the machine mapping above does not yield, and case
  // matters.
  EXPECT_TRUE(Rid::IstBekannt("linux-arm64"));
  EXPECT_FALSE(Rid::IstBekannt("OSX-ARM64"));
  EXPECT_EQ(Rid::Bekannte.size(), 6u);
}

// The rows ending in a newline matter because `$` in many regex dialects also matches just before
// a final newline.
TEST(Muster, MatchTheWholeText) {
  struct {
    // A reference, so each row uses the pattern object itself and not a copy.
    const Namensmuster& muster;
    std::string text;
    bool passt;
  } faelle[] = {
      {ProduktMuster(), "studio", true},
      {ProduktMuster(), "a", true},
      {ProduktMuster(), "a-", true},
      {ProduktMuster(), "0a-b", true},
      {ProduktMuster(), std::string(64, 'a'), true},
      {ProduktMuster(), std::string(65, 'a'), false},
      {ProduktMuster(), "-a", false},
      {ProduktMuster(), "Studio", false},
      {ProduktMuster(), "", false},
      {ProduktMuster(), "studio\n", false},
      {ProduktMuster(), "st_udio", false},
      {ShaMuster(), std::string(64, 'a'), true},
      {ShaMuster(), std::string(32, '0') + std::string(32, 'f'), true},
      {ShaMuster(), std::string(64, 'A'), false},
      {ShaMuster(), std::string(63, 'a'), false},
      {ShaMuster(), std::string(65, 'a'), false},
      {ShaMuster(), std::string(63, 'a') + "g", false},
      {ShaMuster(), std::string(64, 'a') + "\n", false},
      {Muster(), "1.2.3.4", true},
      {Muster(), "123456789.1.1.1", true},
      {Muster(), "1234567890.1.1.1", false},
      {Muster(), "\u0661.\u0662.\u0663.\u0664", true},  // any decimal digit
      {Muster(), "\U0001D7CE.1.1.1", true},              // mathematical bold zero
      {Muster(), "\u00B2.1.1.1", false},                 // superscript two is No, not Nd
      {Muster(), "1.2.3.4\n", false},
      {Muster(), "1.2.3", false},
      {Muster(), "1.2.3.4.", false},
      {Muster(), ".1.2.3", false},
  };
  for (const auto& f : faelle) EXPECT_EQ(f.muster.Passt(f.text), f.passt) << f.muster.get_Text() << " " << f.text;
  // Repeated calls must hand out the same object.
  EXPECT_EQ(&ProduktMuster(), &ProduktMuster());
  EXPECT_EQ(Muster().get_Text(), "^\\d{1,9}\\.\\d{1,9}\\.\\d{1,9}\\.\\d{1,9}$");
}

}  // namespace
}  // namespace ostrel::update
