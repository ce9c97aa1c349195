/*
 * Checks how text from an update source is judged and read: which relative paths count as safe,
 * how addresses inside the source are formed, and how the newest version and an order are taken
 * from JSON. The calls depend on nothing but their arguments, so the tests share no state and can
 * run in any order. Bad input shows up as false or an empty optional.
 */
#include "update/pfad_intern.h"

#include <gtest/gtest.h>

#include <string>

#include "update/quellen.h"

namespace ostrel::update {
namespace {

TEST(PfadSicher, AcceptsOnlyPlainRelativePaths) {
  // The length limit is inclusive: 240 letters pass, 241 fail. Two literals are split before "b"
  // because a hex escape swallows every hex digit that follows, and b is one.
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
  // One more letter makes 241 units, so the refusal comes from the unit count.
  EXPECT_FALSE(PfadSicher(ae + "x"));
}

TEST(Quellaufbau, RelativRefusesUnsafePathsAndSchemes) {
  EXPECT_TRUE(Quellaufbau::Relativ("dateien/abc"));
  EXPECT_FALSE(Quellaufbau::Relativ("a/https://x"));  // refused by the colon already
  EXPECT_FALSE(Quellaufbau::Relativ("../x"));
  EXPECT_EQ(Quellaufbau::Angaben("1.0.0.1", "osx-arm64"), "fassungen/1.0.0.1/osx-arm64.json");
}

TEST(Quellaufbau, ReadsTheNewestVersionOnlyFromAnExactValidMember) {
  EXPECT_EQ(Quellaufbau::LiesZiel(R"({"fassung": "2025.1.0.17", "x": 1})"), "2025.1.0.17");
  // A version needs all four parts, its key in exact case and a string value; even a trailing
  // comma voids the whole text.
  for (const char* text : {"", "null", "[]", R"({"fassung": 5})", R"({"Fassung": "1.0.0.1"})",
                           R"({"fassung": null})", R"({"fassung": "1.0"})", R"({"fassung": "1.0.0.1",})"}) {
    EXPECT_EQ(Quellaufbau::LiesZiel(text), std::nullopt) << text;
  }
  EXPECT_EQ(Quellaufbau::LiesZiel(std::nullopt), std::nullopt);
}

TEST(Quellaufbau, ReadsAnOrderByItsRules) {
  const std::string sha(64, 'a');
  const std::string gross(64, 'A');
  const auto a = Quellaufbau::LiesAuftrag("1.0.0.1", R"({"datei": "p.zip", "sha256": ")" + gross + R"("})");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Fassung, "1.0.0.1");
  EXPECT_EQ(a->Sha256, sha);  // kept in lower case
  EXPECT_EQ(a->Signatur, "");
  EXPECT_EQ(a->Url, "fassungen/1.0.0.1/p.zip");
  EXPECT_FALSE(a->Einzeldateien);
  const auto b = Quellaufbau::LiesAuftrag(
      "1.0.0.1", R"({"datei": "p.zip", "sha256": ")" + sha + R"(", "signatur": "s", "einzeldateien": true})");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Signatur, "s");
  EXPECT_TRUE(b->Einzeldateien);
  EXPECT_TRUE(Quellaufbau::LiesAuftrag("1.0.0.1", R"({"datei": "p.zip", "sha256": ")" + sha + R"(", "signatur": null})"));
  // The file must be a bare name, so a subfolder is refused as well as "..". The two shortened
  // hashes fail for different reasons: 63 digits are too few, and 63 digits plus "g" have the
  // right length but a character that is not hexadecimal.
  for (const std::string& text : {
           R"({"datei": "sub/p.zip", "sha256": ")" + sha + "\"}",
           R"({"datei": "..", "sha256": ")" + sha + "\"}",
           R"({"datei": "p.zip", "sha256": ")" + sha + R"(", "einzeldateien": "ja"})",
           R"({"datei": "p.zip", "sha256": ")" + sha + R"(", "signatur": 1})",
           R"({"datei": "p.zip", "sha256": ")" + sha.substr(1) + "\"}",
           R"({"datei": "p.zip", "sha256": ")" + sha.substr(1) + "g\"}",
           std::string(R"({"datei": "p.zip"})"),
           R"({"Datei": "p.zip", "sha256": ")" + sha + "\"}",
           R"({"datei": null, "sha256": ")" + sha + "\"}",
           std::string("[]"),
           std::string("{"),
       }) {
    EXPECT_EQ(Quellaufbau::LiesAuftrag("1.0.0.1", text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace ostrel::update
