/*
 * Checks the list of parts a user's selection leaves out: reading it from JSON, matching paths
 * against it and writing it back. Lies returns either a selection or nothing and reports the
 * reason through its second argument, and Ausgeschlossen then works on the selection it returned.
 * Each test builds its own input.
 */
#include "update/teilauswahl.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::update {
namespace {

// Builds a selection with n distinct entries to probe the size limit; n = 2 gives {"ohne":
// ["p0","p1"]}.
std::string Eintraege(int n) {
  std::string s = R"({"ohne": [)";
  for (int i = 0; i < n; ++i) s += (i ? ",\"p" : "\"p") + std::to_string(i) + "\"";
  return s + "]}";
}

TEST(Teilauswahl, ReadsOrRefusesByTheFileRules) {
  // Entries that differ only in case collapse to the first spelling, in file order: b, a, A, b/c
  // become b, a, b/c. A non-string entry is refused and quoted as its JSON text, with null quoted
  // as nothing. The limit is inclusive: 512 entries pass, 513 fail.
  struct Fall {
    std::optional<std::string> text;
    std::optional<std::vector<std::string>> ohne;  // absent: no selection
    std::optional<std::string> fehler;
  } faelle[] = {
      {"{}", std::vector<std::string>{}, std::nullopt},
      {R"({"ohne": null})", std::vector<std::string>{}, std::nullopt},
      {R"({"Ohne": ["a"]})", std::vector<std::string>{}, std::nullopt},  // exact key case
      {R"({"ohne": ["b", "a", "A", "b/c"], "x": 1})", std::vector<std::string>{"b", "a", "b/c"}, std::nullopt},
      {"null", std::nullopt, "Teilauswahl ist kein Objekt."},
      {"[]", std::nullopt, "Teilauswahl ist kein Objekt."},
      {std::nullopt, std::nullopt, std::nullopt},  // the JSON message, checked below
      {R"({"ohne": "a"})", std::nullopt, "„ohne“ ist keine Liste."},
      {R"({"ohne": ["../x"]})", std::nullopt, "Unsicherer Eintrag „../x“ in der Teilauswahl."},
      {R"({"ohne": [5]})", std::nullopt, "Unsicherer Eintrag „5“ in der Teilauswahl."},
      {R"({"ohne": [{"a": 1}]})", std::nullopt, "Unsicherer Eintrag „{\"a\":1}“ in der Teilauswahl."},
      {R"({"ohne": [null]})", std::nullopt, "Unsicherer Eintrag „“ in der Teilauswahl."},
      {R"({"ohne": [true]})", std::nullopt, "Unsicherer Eintrag „true“ in der Teilauswahl."},
      {Eintraege(512), std::nullopt, std::nullopt},
      {Eintraege(513), std::nullopt, "Teilauswahl hat mehr als 512 Einträge."},
  };
  for (const auto& f : faelle) {
    // Filled beforehand, so a successful read must clear an old message to match the expected
    // empty value.
    std::optional<std::string> fehler = "vorher";
    const auto t = Teilauswahl::Lies(f.text, fehler);
    const std::string name = f.text.value_or("<null>").substr(0, 40);
    // Only the fixed start of the message is compared; what follows it is left open.
    if (!f.text) {
      EXPECT_FALSE(t);
      ASSERT_TRUE(fehler);
      EXPECT_EQ(fehler->rfind("Teilauswahl ist kein gültiges JSON: ", 0), 0u) << *fehler;
      continue;
    }
    // Its table row holds no expected list, so just the number of entries is checked.
    if (f.text == Eintraege(512)) {
      ASSERT_TRUE(t);
      EXPECT_EQ(t->Ohne->size(), 512u);
      continue;
    }
    EXPECT_EQ(fehler, f.fehler) << name;
    // Stops the test on a mismatch, because the comparison below dereferences both optionals.
    ASSERT_EQ(t.has_value(), f.ohne.has_value()) << name;
    if (t) {
      EXPECT_EQ(*t->Ohne, *f.ohne) << name;
    }
  }
}

TEST(Teilauswahl, EntryExcludesItselfAndWhatLiesBelowIgnoringCase) {
  std::optional<std::string> fehler;
  const auto t = Teilauswahl::Lies(R"({"ohne": ["erweiterungen/abc"]})", fehler);
  ASSERT_TRUE(t);
  struct Fall {
    const char* pfad;
    bool aus;
  } faelle[] = {
      {"erweiterungen/abc", true},
      {"Erweiterungen/ABC/lib/x.dll", true},
      {"erweiterungen/abcd", false},
      {"erweiterungen", false},
      {"anders/erweiterungen/abc", false},
  };
  // A match must end at a folder boundary and start at the root: "abc" covers "ABC/lib/x.dll" but
  // not "abcd", nor the same folder below "anders".
  for (const auto& f : faelle) EXPECT_EQ(t->Ausgeschlossen(f.pfad), f.aus) << f.pfad;
  EXPECT_FALSE(Teilauswahl::get_Leer().Ausgeschlossen("a"));
}

TEST(Teilauswahl, WritesCompactSortedJson) {
  // Writing sorts the entries, whereas reading keeps the order of the file.
  EXPECT_EQ((Teilauswahl{MacheListe<std::string>({"b", "a"})}.ZuJson()), R"({"ohne":["a","b"]})");
  EXPECT_EQ(Teilauswahl::get_Leer().ZuJson(), R"({"ohne":[]})");
  // Non-ASCII is escaped like every file of the update model.
  EXPECT_EQ((Teilauswahl{MacheListe<std::string>({"ü"})}.ZuJson()), R"({"ohne":["\u00FC"]})");
}

}  // namespace
}  // namespace ostrel::update
