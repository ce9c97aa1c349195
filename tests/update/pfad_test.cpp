#include "update/pfad.h"

#include <gtest/gtest.h>

#include <string>

#include "update/quellen.h"

namespace ostrel::update {
namespace {

TEST(PfadSicher, AcceptsOnlyPlainRelativePaths) {
  struct Fall {
    std::string pfad;
    bool sicher;
  } faelle[] = {
      {"a/b c/d.txt", true},
      {".hidden/x", true},
      {"Ostrel.Studio.App", true},
      {std::string(240, 'a'), true},
      {std::string(241, 'a'), false},
      {"", false},
      {"../x", false},
      {"/x", false},
      {"a//b", false},
      {"a/", false},
      {"a\\b", false},
      {"c:x", false},
      {"a/b.", false},
      {"a/b ", false},
      {"a/./b", false},
      {"a/../b", false},
      {"a\tb", false},
      {"a\x7F" "b", false},
      {"a\xC2\x85" "b", false},  // U+0085 is a control character
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(PfadSicher(f.pfad), f.sicher) << f.pfad;
  }
  EXPECT_FALSE(PfadSicher(std::nullopt));
  // Length counts UTF-16 units: 240 "ä" are 480 bytes but 240 units.
  std::string ae;
  for (int i = 0; i < 240; ++i) ae += "\xC3\xA4";
  EXPECT_TRUE(PfadSicher(ae));
  EXPECT_FALSE(PfadSicher(ae + "x"));
}

TEST(Quellaufbau, RelativRefusesUnsafePathsAndSchemes) {
  EXPECT_TRUE(Quellaufbau::Relativ("dateien/abc"));
  EXPECT_FALSE(Quellaufbau::Relativ("a/https://x"));  // refused by the colon already
  EXPECT_FALSE(Quellaufbau::Relativ("../x"));
  EXPECT_EQ(Quellaufbau::Angaben("1.0.0.1", "osx-arm64"), "fassungen/1.0.0.1/osx-arm64.json");
}

}  // namespace
}  // namespace ostrel::update
