// The store state: its JSON form, the switch to another version and the retention rule.

#include "update/stand.h"

#include <gtest/gtest.h>

#include <type_traits>

#include <string>
#include <vector>

#include "base/fehler.h"
#include "update/modell.h"

namespace ostrel::update {
namespace {

Liste<std::string> L(std::vector<std::string> v) { return MacheListe(std::move(v)); }

TEST(Stand, ReadsWhatIsThereAndTurnsEveryFaultIntoTheEmptyState) {
  const Stand& leer = Stand::get_Leer();
  // A single bad member voids the whole state rather than just that member, and text after the
  // closing brace counts as a fault too.
  for (const char* text : {"", "  \n", "null", "[]", R"({"aktiv": 5})", "{", R"({"probe": {"seit": "gestern"}})",
                           R"({"probe": {"abstuerze": 1.5}})", R"({"gesperrt": "1.0.0.1"})", R"({} x)"}) {
    EXPECT_EQ(Stand::AusJson(text), leer) << text;
  }
  EXPECT_EQ(Stand::AusJson(std::nullopt), leer);

  // A missing list and an explicit null both give an empty list, never a null one, so callers can
  // dereference Gesperrt after reading.
  const Stand s = Stand::AusJson("{}");
  EXPECT_FALSE(s.Aktiv || s.Vorher || s.Probe);
  ASSERT_TRUE(s.Gesperrt);
  EXPECT_TRUE(s.Gesperrt->empty());
  const Stand n = Stand::AusJson(R"({"gesperrt": null, "kommentar": 1})");
  ASSERT_TRUE(n.Gesperrt);
  EXPECT_TRUE(n.Gesperrt->empty());

  // The key "Aktiv" is matched here despite its capital letter, unlike the keys of an order or a
  // partial selection. Members missing from the trial take their defaults.
  const Stand p = Stand::AusJson(R"({"Aktiv": "kein.v", "probe": {"fassung": "1.0.0.1"}, "gesperrt": ["1.0.0.0"]})");
  EXPECT_EQ(p.Aktiv, "kein.v");  // values are carried, not judged
  ASSERT_TRUE(p.Probe);
  EXPECT_EQ(p.Probe->Fassung, "1.0.0.1");
  EXPECT_EQ(p.Probe->Seit, Zeitpunkt());
  EXPECT_EQ(p.Probe->Abstuerze, 0);
  EXPECT_EQ(*p.Gesperrt, (std::vector<std::optional<std::string>>{"1.0.0.0"}));
  // A whole number written as a string is accepted as a count, while the fraction 1.5 above
  // empties the state.
  EXPECT_EQ(Stand::AusJson(R"({"probe": {"abstuerze": "3"}})").Probe->Abstuerze, 3);
}

TEST(Stand, WritesEveryMemberInOrderAndReadsItBack) {
  EXPECT_EQ(Stand::get_Leer().ZuJson(),
            "{\n  \"aktiv\": null,\n  \"vorher\": null,\n  \"probe\": null,\n  \"gesperrt\": []\n}");
  // A state built without a list of locked versions writes the empty list too.
  EXPECT_EQ(Stand{}.ZuJson(), Stand::get_Leer().ZuJson());
  const Stand s = Fassungswechsel::Umgeschaltet(
      Stand{"1.0.0.1", std::nullopt, std::nullopt, MacheListe<std::optional<std::string>>({"0.9.0.0"})}, "1.0.0.2",
      *Zeitpunkt::AusIso("2026-01-02T12:00:00Z"));
  const std::string json = s.ZuJson();
  // The layout is compared character by character: two spaces per level, fixed member order, and
  // the time written with the offset +00:00 although it was read with Z.
  EXPECT_EQ(json,
            "{\n"
            "  \"aktiv\": \"1.0.0.2\",\n"
            "  \"vorher\": \"1.0.0.1\",\n"
            "  \"probe\": {\n"
            "    \"fassung\": \"1.0.0.2\",\n"
            "    \"seit\": \"2026-01-02T12:00:00+00:00\",\n"
            "    \"abstuerze\": 0\n"
            "  },\n"
            "  \"gesperrt\": [\n"
            "    \"0.9.0.0\"\n"
            "  ]\n"
            "}");
  const Stand wieder = Stand::AusJson(json);
  EXPECT_EQ(wieder.ZuJson(), json);
  EXPECT_EQ(wieder.Probe, s.Probe);
  // Both lists are dereferenced so that their elements are compared.
  EXPECT_EQ(*wieder.Gesperrt, *s.Gesperrt);
}

// Blank text and null still count as an empty state here, but broken JSON, a wrong root type or a
// wrong member type give a failed result with a message. Stand::AusJson turns the same three
// faults into the empty state, so only this function lets a caller notice the damage.
TEST(Stand, CheckedReadingTellsADamagedFileFromAnEmptyOne) {
  EXPECT_EQ(LiesStandGeprueft("  "), Stand::get_Leer());
  EXPECT_EQ(LiesStandGeprueft("null"), Stand::get_Leer());
  EXPECT_EQ(LiesStandGeprueft(R"({"aktiv": "1.0.0.1"})")->Aktiv, "1.0.0.1");
  for (const char* text : {"{", "[]", R"({"aktiv": 5})"}) {
    const Resultat<Stand> s = LiesStandGeprueft(text);
    EXPECT_FALSE(s) << text;
    // EXPECT_FALSE does not end the test, so the message is read only when there really is a
    // failure.
    if (!s) {
      EXPECT_FALSE(s.Meldung().empty()) << text;
    }
  }
}

TEST(Fassungswechsel, SwitchingKeepsThePreviousVersionAndStartsATrial) {
  const Zeitpunkt jetzt = *Zeitpunkt::AusIso("2026-03-01T08:00:00Z");
  const Stand a = Fassungswechsel::Umgeschaltet(Stand::get_Leer(), "1.0.0.1", jetzt);
  EXPECT_EQ(a.Aktiv, "1.0.0.1");
  EXPECT_FALSE(a.Vorher);
  EXPECT_EQ(a.Probe, (Probe{"1.0.0.1", jetzt, 0}));
  const auto gesperrt = MacheListe<std::optional<std::string>>({"1.0.0.0"});
  const Stand b = Fassungswechsel::Umgeschaltet(Stand{"1.0.0.2", "1.0.0.1", std::nullopt, gesperrt}, "1.0.0.3", jetzt);
  EXPECT_EQ(b.Vorher, "1.0.0.2");
  EXPECT_EQ(b.Gesperrt, gesperrt);
  // With no active version there is nothing to move, so the previous version already recorded is
  // kept instead of being cleared.
  const Stand c = Fassungswechsel::Umgeschaltet(Stand{std::nullopt, "1.0.0.1", std::nullopt, gesperrt}, "1.0.0.3", jetzt);
  EXPECT_EQ(c.Vorher, "1.0.0.1");
  EXPECT_EQ(c.Gesperrt, gesperrt);
  // A missing state cannot be passed at all.
  static_assert(!std::is_invocable_v<decltype(&Fassungswechsel::Umgeschaltet), std::nullopt_t, std::string, Zeitpunkt>);
}

// The active, previous and trial versions are never given up, yet they count towards the limit.
// The result is compared as a vector, so its order matters as well: oldest first.
TEST(Fassungswechsel, RetentionGivesUpTheOldestUnprotectedVersions) {
  auto stand = [](std::optional<std::string> aktiv, std::optional<std::string> vorher,
                  std::optional<std::string> probe = std::nullopt) {
    std::optional<Probe> p;
    if (probe) p = Probe{probe, Zeitpunkt(), 0};
    return Stand{std::move(aktiv), std::move(vorher), p, MacheListe<std::optional<std::string>>()};
  };
  // Listed out of order, so a result in ascending order must come from sorting and not from the
  // input.
  const auto fuenf = L({"1.0.0.3", "1.0.0.1", "1.0.0.5", "1.0.0.2", "1.0.0.4"});
  struct Fall {
    Liste<std::string> installiert;
    Stand s;
    int hoechstens;
    std::vector<std::string> erwartet;
  } faelle[] = {
      {fuenf, stand("1.0.0.5", "1.0.0.4"), 3, {"1.0.0.1", "1.0.0.2"}},
      {fuenf, stand("1.0.0.1", "1.0.0.5"), 3, {"1.0.0.2", "1.0.0.3"}},
      {L({"1.0.0.1", "1.0.0.2", "1.0.0.3", "1.0.0.4"}), stand("1.0.0.1", "1.0.0.2", "1.0.0.3"), 3, {"1.0.0.4"}},
      {L({"alt", "1.0.0.1", "1.0.0.2"}), Stand::get_Leer(), 1, {"1.0.0.1"}},
      {fuenf, Stand::get_Leer(), 5, {}},
      {fuenf, Stand::get_Leer(), 9, {}},
      {L({"1.10.0.0", "1.9.0.0", "1.9.0.0"}), Stand::get_Leer(), 1, {"1.9.0.0"}},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(*Fassungswechsel::ZuLoeschen(f.installiert, f.s, f.hoechstens), f.erwartet) << f.s.ToString();
  }
  // A null list is an error of the caller and throws; it is not treated as nothing installed.
  EXPECT_THROW(Fassungswechsel::ZuLoeschen(nullptr, Stand::get_Leer(), 1), NullArgumentFehler);
  static_assert(
      !std::is_invocable_v<decltype(&Fassungswechsel::ZuLoeschen), Liste<std::string>, std::nullopt_t, std::int32_t>);
}

}  // namespace
}  // namespace ostrel::update
