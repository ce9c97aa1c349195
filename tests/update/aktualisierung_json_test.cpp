/*
 * Pins how the update records (version manifest, store state, heartbeat) are read from JSON,
 * written back and printed as text. Reading goes through a description per record type, which
 * gives an empty optional for a null root and throws JsonFehler on text it refuses. The read cases
 * are mostly tables in which an empty expected value means that error. The write cases compare
 * whole texts, so a change in member order, indentation or escaping shows up here. The cases share
 * no mutable state and can run in any order.
 */
#include "update/aktualisierung_json.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::update {
namespace {

// As long as a SHA-256 in hex, but reading does not insist on that form: Datei below passes "x" as
// the hash and its valid sizes still read.
const std::string kSha(64, 'a');

std::optional<Fassungsmanifest> LiesManifest(const std::string& json) {
  return AktualisierungJson::get_Fassungsmanifest().Lies(json);
}

// The size goes in as a raw JSON token, so a caller that wants a string must bring the quotes
// along: 2048 gives a number, "2048" with quotes a string.
std::string Datei(const std::string& groesse) {
  return R"({"produkt":"studio","rids":{"osx-arm64":{"dateien":[{"pfad":"a","sha256":"x","groesse":)" + groesse +
         "}]}}}";
}

TEST(AktualisierungJson, MatchesKeysIgnoringCaseAndSkipsUnknownMembers) {
  auto m = LiesManifest(R"({"Produkt":"studio","FASSUNG":"1.0.0.1","kommentar":"x","rids":{"osx-arm64":{
      "Dateien":[{"PFAD":"bin/a","sha256":")" + kSha + R"(","groesse":5}]}}})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Produkt, "studio");
  EXPECT_EQ(m->Fassung, "1.0.0.1");
  EXPECT_EQ(m->MindestStarter, std::nullopt);
  ASSERT_TRUE(m->Rids);
  ASSERT_EQ(m->Rids->size(), 1u);
  EXPECT_EQ((*m->Rids)[0].first, "osx-arm64");
  const auto& dateien = (*m->Rids)[0].second.Dateien;
  ASSERT_TRUE(dateien);
  ASSERT_EQ(dateien->size(), 1u);
  EXPECT_EQ((*dateien)[0], (ManifestDatei{"bin/a", kSha, 5}));
}

// The range is that of a signed 64-bit integer: 9223372036854775807 reads, one more is an error
// and does not wrap. A fraction part is refused even when the value is whole, as in 1.0.
TEST(AktualisierungJson, ReadsIntegersAlsoFromStrings) {
  struct {
    const char* groesse;
    std::optional<std::int64_t> wert;  // empty: JSON error
  } faelle[] = {
      {"2048", 2048},
      {"\"2048\"", 2048},
      {"-1", -1},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},
      {"1.5", std::nullopt},
      {"1.0", std::nullopt},
      {"null", std::nullopt},
      {"\"viel\"", std::nullopt},
      {"true", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const auto& f : faelle) {
    try {
      auto m = LiesManifest(Datei(f.groesse));
      // Reached only when reading succeeded. For a row without an expected value this ends the
      // test, which also keeps the next line from dereferencing an empty optional.
      ASSERT_TRUE(f.wert) << f.groesse << " liest ohne Fehler";
      EXPECT_EQ((*(*m->Rids)[0].second.Dateien)[0].Groesse, *f.wert);
    } catch (const JsonFehler& e) {
      EXPECT_FALSE(f.wert) << f.groesse << ": " << e.Meldung();
      // The message must carry the full path to the bad value, with the platform key and the list
      // index, so that a broken manifest entry can be found.
      EXPECT_NE(e.Meldung().find("„$.rids.osx-arm64.dateien[0].groesse“: "), std::string::npos) << e.Meldung();
    }
  }
}

// Comments, trailing commas and anything after the root value are refused, and so are roots other
// than an object. An empty text is an error too, unlike the text null.
TEST(AktualisierungJson, RefusesMalformedTextsAndWrongKinds) {
  const char* faelle[] = {
      "",
      "{",
      "[]",
      "5",
      "\"x\"",
      "{} x",
      "{} {}",
      "{\"produkt\":\"a\",}",
      "{/* k */}",
      "// k\n{}",
      "{\"rids\":\"x\"}",
      "{\"rids\":[]}",
      "{\"produkt\":5}",
      "{\"produkt\":{}}",
      "{\"rids\":{\"osx-arm64\":{\"dateien\":{}}}}",
      "{\"rids\":{\"osx-arm64\":{\"dateien\":[{\"pfad\":{}}]}}}",
      "{\"rids\":{\"osx-arm64\":{\"dateien\":[5]}}}",
      "{\"rids\":{\"osx-arm64\":5}}",
  };
  for (const char* f : faelle) EXPECT_THROW(LiesManifest(f), JsonFehler) << f;
  // 64 levels read (the record itself is level 1); 65 do not.
  auto tief = [](int n) { return "{\"x\":" + std::string(n - 1, '[') + std::string(n - 1, ']') + "}"; };
  // One object plus 63 nested arrays makes 64. The arrays hang below an unknown member, so the
  // depth limit also covers values that are skipped.
  EXPECT_NO_THROW(LiesManifest(tief(64)));
  EXPECT_THROW(LiesManifest(tief(65)), JsonFehler);
}

TEST(AktualisierungJson, ReadsNullRootAsNoRecordAndMissingMembersAsDefaults) {
  EXPECT_EQ(LiesManifest("null"), std::nullopt);
  EXPECT_EQ(LiesManifest(" null "), std::nullopt);
  auto m = LiesManifest("{}");
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, Fassungsmanifest{});
  // A null list stays a null pointer, distinct from an empty list. The missing "seit" takes the
  // default time, whereas an explicit null there is an error.
  auto s = AktualisierungJson::get_Stand().Lies(R"({"probe":{"fassung":"1.0.0.1"},"gesperrt":null})");
  ASSERT_TRUE(s && s->Probe);
  EXPECT_EQ(s->Probe->Fassung, "1.0.0.1");
  EXPECT_EQ(s->Probe->Seit, Zeitpunkt());
  EXPECT_EQ(s->Probe->Abstuerze, 0);
  EXPECT_EQ(s->Aktiv, std::nullopt);
  EXPECT_EQ(s->Gesperrt, nullptr);
}

TEST(AktualisierungJson, KeepsPlatformOrderAndNullEntries) {
  auto m = LiesManifest(R"({"rids":{"win-x64":null,"osx-arm64":{"dateien":[{"pfad":"a"},null,null,{"pfad":"b"}]},
      "OSX-ARM64":{"dateien":null}}})");
  ASSERT_TRUE(m);
  const auto& rids = *m->Rids;
  ASSERT_EQ(rids.size(), 3u);
  EXPECT_EQ(rids[0].first, "win-x64");
  // A platform given as null keeps its place in the table and has no file list.
  EXPECT_EQ(rids[0].second.Dateien, nullptr);
  EXPECT_EQ(rids[1].first, "osx-arm64");
  EXPECT_EQ(rids[1].second.Dateien->size(), 2u);
  // The nulls at positions 1 and 2 are dropped from the list, leaving a and b. The value kept is
  // the position of the first null, not their number.
  EXPECT_EQ(rids[1].second.LeererEintrag, 1u);
  EXPECT_EQ(rids[2].first, "OSX-ARM64");  // keys compare exactly
  // A repeated platform counts with its last value, in the place of its first.
  auto d = LiesManifest(R"({"rids":{"a":{"dateien":[]},"b":null,"a":null}})");
  ASSERT_EQ(d->Rids->size(), 2u);
  EXPECT_EQ((*d->Rids)[0].first, "a");
  // The later null replaces the earlier empty list; the two values are not merged.
  EXPECT_EQ((*d->Rids)[0].second.Dateien, nullptr);
  // A repeated member counts with its last occurrence, whatever its case.
  EXPECT_EQ(LiesManifest(R"({"produkt":"a","Produkt":"b"})")->Produkt, "b");
}

// The offset is kept as written: 14:00+02:00 is not turned into 12:00 UTC. Z comes back as +00:00,
// and the fraction .25 is not padded.
TEST(AktualisierungJson, ReadsTimesAndRefusesOthers) {
  struct {
    const char* seit;
    const char* iso;  // null: JSON error
  } faelle[] = {
      {"\"2025-03-01T12:00:00+00:00\"", "2025-03-01T12:00:00+00:00"},
      {"\"2025-03-01T12:00:00.25Z\"", "2025-03-01T12:00:00.25+00:00"},
      {"\"2025-03-01T14:00:00+02:00\"", "2025-03-01T14:00:00+02:00"},
      {"\"gestern\"", nullptr},
      {"\"2025-02-30T00:00:00Z\"", nullptr},
      {"null", nullptr},
      {"0", nullptr},
  };
  for (const auto& f : faelle) {
    const std::string json = std::string(R"({"probe":{"seit":)") + f.seit + "}}";
    try {
      auto s = AktualisierungJson::get_Stand().Lies(json);
      ASSERT_TRUE(f.iso) << f.seit;
      EXPECT_EQ(s->Probe->Seit.ZuIso(), f.iso);
    } catch (const JsonFehler& e) {
      EXPECT_FALSE(f.iso) << f.seit << ": " << e.Meldung();
    }
  }
  // One above the largest signed 32-bit integer, so the crash counter refuses it where a file size
  // would still fit.
  EXPECT_THROW(AktualisierungJson::get_Stand().Lies(R"({"probe":{"abstuerze":2147483648}})"), JsonFehler);
  EXPECT_THROW(AktualisierungJson::Beschreibung<Herzschlag>().Lies(R"({"dienst":null})"), JsonFehler);
  // Booleans are stricter than integers: a quoted true is an error, though a quoted number reads.
  EXPECT_THROW(AktualisierungJson::Beschreibung<Herzschlag>().Lies(R"({"dienst":"true"})"), JsonFehler);
  EXPECT_EQ(AktualisierungJson::Beschreibung<Herzschlag>().Lies(R"({"Dienst":true})")->Dienst, true);
}

TEST(AktualisierungJson, WritesEveryMemberInDeclarationOrderWithNulls) {
  Stand s;
  s.Aktiv = "1.0.0.2";
  s.Gesperrt = MacheListe<std::optional<std::string>>({"1.0.0.1", std::nullopt});
  EXPECT_EQ(AktualisierungJson::get_Stand().Schreibe(s),
            "{\n"
            "  \"aktiv\": \"1.0.0.2\",\n"
            "  \"vorher\": null,\n"
            "  \"probe\": null,\n"
            "  \"gesperrt\": [\n"
            "    \"1.0.0.1\",\n"
            "    null\n"
            "  ]\n"
            "}");
  Stand leer;
  // An empty list is written as [] and an unset one as null, so the two states survive in the
  // file.
  leer.Gesperrt = MacheListe<std::optional<std::string>>();
  leer.Probe = Probe{"1.0.0.1", Zeitpunkt::Aus(2025, 3, 1, 12, 0, 0, Zeitspanne()), 0};
  EXPECT_EQ(AktualisierungJson::get_Stand().Schreibe(leer),
            "{\n"
            "  \"aktiv\": null,\n"
            "  \"vorher\": null,\n"
            "  \"probe\": {\n"
            "    \"fassung\": \"1.0.0.1\",\n"
            "    \"seit\": \"2025-03-01T12:00:00+00:00\",\n"
            "    \"abstuerze\": 0\n"
            "  },\n"
            "  \"gesperrt\": []\n"
            "}");
}

TEST(AktualisierungJson, WritesTheManifestLayout) {
  Fassungsmanifest m;
  m.Produkt = "studio";
  m.Fassung = "1.0.0.1";
  // Only "dateien" appears in the expected text below; the second value of RidInhalt is not
  // written.
  m.Rids = MacheTabelle<std::string, RidInhalt>(
      {{"osx-arm64", RidInhalt{MacheListe<ManifestDatei>({{"bin/ü<x>.dll", kSha, 2048}}), std::nullopt}}});
  const std::string text = AktualisierungJson::get_Fassungsmanifest().Schreibe(m);
  EXPECT_EQ(text,
            "{\n"
            "  \"produkt\": \"studio\",\n"
            "  \"fassung\": \"1.0.0.1\",\n"
            "  \"mindestStarter\": null,\n"
            "  \"rids\": {\n"
            "    \"osx-arm64\": {\n"
            "      \"dateien\": [\n"
            "        {\n"
            "          \"pfad\": \"bin/\\u00FC\\u003Cx\\u003E.dll\",\n"
            "          \"sha256\": \"" + kSha + "\",\n"
            "          \"groesse\": 2048\n"
            "        }\n"
            "      ]\n"
            "    }\n"
            "  }\n"
            "}");
  // What is written reads back as the same content.
  auto zurueck = LiesManifest(text);
  ASSERT_TRUE(zurueck);
  EXPECT_EQ(zurueck->Produkt, m.Produkt);
  // The lists are dereferenced to compare their contents; comparing the holders would compare
  // identity and fail after a round trip.
  EXPECT_EQ(*(*zurueck->Rids)[0].second.Dateien, *(*m.Rids)[0].second.Dateien);
  Fassungsmanifest leer;
  EXPECT_EQ(AktualisierungJson::get_Fassungsmanifest().Schreibe(leer),
            "{\n  \"produkt\": \"\",\n  \"fassung\": \"\",\n  \"mindestStarter\": null,\n  \"rids\": null\n}");
}

TEST(AktualisierungJson, WritesHeartbeats) {
  // The last argument counts ticks of 100 ns: 1,000,000 of them are 0.1 s, written as .1 without
  // trailing zeros.
  Herzschlag h{Zeitpunkt::Aus(2025, 3, 1, 12, 0, 0, Zeitspanne(), 1'000'000), true};
  EXPECT_EQ(AktualisierungJson::Beschreibung<Herzschlag>().Schreibe(h),
            "{\n  \"zeit\": \"2025-03-01T12:00:00.1+00:00\",\n  \"dienst\": true\n}");
  EXPECT_EQ(AktualisierungJson::Beschreibung<Herzschlag>().get_Mitglieder().size(), 2u);
  // Both ways of access must yield the same object, not merely equal descriptions.
  EXPECT_EQ(&AktualisierungJson::get_Stand(), &AktualisierungJson::Beschreibung<Stand>());
}

TEST(Modell, PrintsRecords) {
  ManifestDatei d{"a", "b", 5};
  EXPECT_EQ(d.ToString(), "ManifestDatei { Pfad = a, Sha256 = b, Groesse = 5 }");
  Stand s;
  s.Aktiv = "1.0.0.1";
  s.Gesperrt = MacheListe<std::optional<std::string>>({"x"});
  // Unset values print as nothing after the equals sign, unlike the JSON form, which spells out
  // null.
  EXPECT_EQ(s.ToString(), "Stand { Aktiv = 1.0.0.1, Vorher = , Probe = , Gesperrt = [x] }");
  Fassungsmanifest m;
  m.Rids = MacheTabelle<std::string, RidInhalt>({{"osx-x64", RidInhalt{MacheListe<ManifestDatei>({d}), {}}}});
  EXPECT_EQ(m.ToString(),
            "Fassungsmanifest { Produkt = , Fassung = , MindestStarter = , Rids = [osx-x64: RidInhalt { Dateien = "
            "[ManifestDatei { Pfad = a, Sha256 = b, Groesse = 5 }] }] }");
  // Lists compare by identity.
  Stand t = s;
  // The copy shares its list with the original and is therefore equal; a new list with the same
  // single entry makes the records differ.
  EXPECT_EQ(t, s);
  t.Gesperrt = MacheListe<std::optional<std::string>>({"x"});
  EXPECT_NE(t, s);
}

}  // namespace
}  // namespace ostrel::update
