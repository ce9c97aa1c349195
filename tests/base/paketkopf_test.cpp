/*
 * Checks the text rules of Paketkopf for package ids, publisher names and versions taken from a
 * range text, and how Fassungswert prints and orders. Each test walks a table of inputs with the
 * expected verdict and prints the input on failure.
 */
#include "base/paketkopf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel {
namespace {

// A dot or hyphen must stand between word characters, so "a..b" and "a-.b" fail, while an
// underscore may stand alone. 128 characters pass and 129 do not.
TEST(Paketkopf, ChecksPackageIds) {
  struct {
    std::string text;
    bool gueltig;
  } faelle[] = {
      {"abc.def-ghi_2", true}, {"A", true},         {"_", true},    {std::string(128, 'a'), true},
      {".a", false},           {"a.", false},       {"a..b", false}, {"a-.b", false},
      {"a b", false},          {"ä", false},        {"", false},     {std::string(129, 'a'), false},
      {"-a", false},           {"a/b", false},
  };
  for (const auto& f : faelle) EXPECT_EQ(Paketkopf::IstGueltigeId(f.text), f.gueltig) << f.text;
  EXPECT_FALSE(Paketkopf::IstGueltigeId(std::optional<std::string>()));
}

// Narrower than package ids in its alphabet, without capitals, dots or underscores, yet "a--b"
// passes because hyphens may repeat inside the name. 64 characters pass and 65 do not.
TEST(Paketkopf, ChecksPublisherNames) {
  struct {
    std::string text;
    bool gueltig;
  } faelle[] = {
      {"abc", true},  {"a--b", true}, {"a1", true},   {std::string(64, 'a'), true},
      {"-a", false},  {"a-", false},  {"A", false},   {"a_b", false},
      {"", false},    {std::string(65, 'a'), false},  {"a.b", false},
  };
  for (const auto& f : faelle) EXPECT_EQ(Paketkopf::IstHerausgeber(f.text), f.gueltig) << f.text;
}

// A single number gets a second part of 0, so ">=2" reads as 2.0, and a suffix such as "-beta" is
// dropped.
TEST(Paketkopf, ReadsTheVersionOutOfARangeText) {
  struct {
    std::string text;
    std::vector<std::int32_t> teile;  // empty: refused
  } faelle[] = {
      {">=1.4", {1, 4}},
      {" >= 2 ", {2, 0}},
      {">=2", {2, 0}},
      {"1.4.0-beta", {1, 4, 0}},
      {"1.4.0+7", {1, 4, 0}},
      {"1.4 und mehr", {1, 4}},
      {"1.2.3.4", {1, 2, 3, 4}},
      {"\u3000>=1.4\u3000", {1, 4}},  // Unicode white space is trimmed
      {"2147483647.0", {2147483647, 0}},
      {"1.2.3.4.5", {}},
      {"x1.4", {}},
      {"^1.4", {}},
      {"-1.0", {}},
      {"1.", {}},
      {"", {}},
      {"   ", {}},
      {">=", {}},
      {"2147483648.0", {}},
      {"1.\t4", {}},
      {std::string(41, '1'), {}},
      {"1.0" + std::string(37, ' ') + "x", {}},  // 41 characters before trimming
  };
  for (const auto& f : faelle) {
    // Starts at 9.9 so that a refusal must visibly reset the value: "1." has to leave 0.0.
    Fassungswert w{{9, 9}};
    EXPECT_EQ(Paketkopf::TryFassung(f.text, w), !f.teile.empty()) << f.text;
    if (f.teile.empty()) {
      EXPECT_EQ(w.Teile, (std::vector<std::int32_t>{0, 0})) << f.text;
    } else {
      EXPECT_EQ(w.Teile, f.teile) << f.text;
    }
  }
  Fassungswert w;
  EXPECT_FALSE(Paketkopf::TryFassung(std::optional<std::string>(), w));
  EXPECT_EQ(w.ToString(), "0.0");
}

TEST(Fassungswert, PrintsAndOrdersLikeAVersion) {
  EXPECT_EQ((Fassungswert{{1, 4}}).ToString(), "1.4");
  EXPECT_EQ((Fassungswert{{1, 4, 0, 7}}).ToString(), "1.4.0.7");
  // A missing part sorts before a 0, so 1.4 is less than 1.4.0.
  EXPECT_LT((Fassungswert{{1, 4}}), (Fassungswert{{1, 4, 0}}));
  EXPECT_LT((Fassungswert{{1, 9}}), (Fassungswert{{1, 10}}));
  EXPECT_EQ((Fassungswert{{1, 4, 2}}).get_Build(), 2);
  // A part that is not there reads as -1, not 0.
  EXPECT_EQ((Fassungswert{{1, 4}}).get_Revision(), -1);
}

}  // namespace
}  // namespace ostrel
