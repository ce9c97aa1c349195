// Version manifests: reading with every check and message, and the normalised form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/aktualisierung_json.h"
#include "update/modell.h"

namespace ostrel::update {
namespace {

// A hash the reader accepts: 64 lowercase hex digits. The cases with 63 digits or with capital
// letters build their own text instead.
const std::string Sha = std::string(64, 'a');

// The text in `rest` goes in unchanged right after the hash, so it must be empty or begin with a
// comma. The path is not escaped either, so a quote or backslash in it would break the JSON around
// it. An empty `rest` leaves the size out, which reads as 0.
std::string Datei(const std::string& pfad, const std::string& rest = R"(, "groesse": 1)") {
  return R"({"pfad": ")" + pfad + R"(", "sha256": ")" + Sha + "\"" + rest + "}";
}

// A manifest around the given "rids" object text.
std::string Manifest(const std::string& rids, const std::string& kopf = R"("produkt": "studio", "fassung": "1.0.0.1")") {
  // `kopf` replaces both header fields at once, so a case that changes one must repeat the other
  // or test its absence. It must not be empty, because a comma follows it.
  return "{" + kopf + R"(, "rids": )" + rids + "}";
}

// An empty `dateien` yields `"dateien": []`, a platform that is present but lists nothing.
std::string EineRid(const std::string& dateien, const std::string& rid = "osx-arm64") {
  return R"({")" + rid + R"(": {"dateien": [)" + dateien + "]}}";
}

// Numbered paths keep the entries distinct, so the count limit is reached without a duplicate path
// being reported. For n = 2 the paths are d/0 and d/1, with a comma before the second only.
std::string VieleDateien(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + Datei("d/" + std::to_string(i));
  return s;
}

// An empty result means the manifest was accepted. Every call also checks that the reader delivers
// either a manifest or a message, not both and not neither.
std::optional<std::string> Fehler(const std::string& text) {
  std::optional<std::string> fehler;
  const auto m = Fassungsmanifest::Lies(text, fehler);
  // The text is cut because the cases with 20000 files are about 2 MB long.
  EXPECT_EQ(m.has_value(), !fehler.has_value()) << text.substr(0, 200);
  return fehler;
}

// The rows also fix the order of the checks: with product "Studio" and version "1.0" both wrong,
// only the product is reported. Files are judged in list order, so "../x" before a null entry
// gives the path message, and a null entry before "../x" gives the empty-entry message. Field
// names match in any case and unknown fields are ignored, but a RID must match exactly. Paths
// differing only in case collide within one platform, not across two.
TEST(Fassungsmanifest, ReportsTheFirstFaultWithItsMessage) {
  // One valid platform, so that a header case can fail by its header alone.
  const std::string gut = EineRid(Datei("a"));
  struct Fall {
    std::string text;
    std::optional<std::string> erwartet;
  } faelle[] = {
      {"", "Manifest ist leer."},
      {"  \n\t", "Manifest ist leer."},
      {"null", "Manifest ist leer."},
      {Manifest(gut), std::nullopt},
      {Manifest(gut, R"("Produkt": "studio", "FASSUNG": "1.0.0.1", "kommentar": "x")"), std::nullopt},
      {Manifest(gut, R"("produkt": "Studio", "fassung": "1.0")"), "Ungültiger Produktname „Studio“."},
      {Manifest(gut, R"("produkt": null, "fassung": "1.0.0.1")"), "Ungültiger Produktname „“."},
      {Manifest(gut, R"("produkt": "-a", "fassung": "1.0.0.1")"), "Ungültiger Produktname „-a“."},
      {Manifest(gut, R"("produkt": "studio", "fassung": "1.0")"), "Ungültige Fassung „1.0“."},
      {Manifest(gut, R"("produkt": "studio")"), "Ungültige Fassung „“."},
      {Manifest(gut, R"("produkt": "studio", "fassung": "1.0.0.1", "mindestStarter": "x")"),
       "Ungültige Starter-Fassung „x“."},
      {Manifest(gut, R"("produkt": "studio", "fassung": "1.0.0.1", "mindestStarter": null)"), std::nullopt},
      {Manifest("{}"), "Manifest nennt keine RID."},
      {Manifest("null"), "Manifest nennt keine RID."},
      {R"({"produkt": "studio", "fassung": "1.0.0.1"})", "Manifest nennt keine RID."},
      {Manifest(EineRid(Datei("a"), "OSX-ARM64")), "Unbekannte RID „OSX-ARM64“."},
      {Manifest(EineRid("")), "osx-arm64: keine Dateien."},
      {Manifest(R"({"osx-arm64": null})"), "osx-arm64: keine Dateien."},
      {Manifest(R"({"osx-arm64": {}})"), "osx-arm64: keine Dateien."},
      {Manifest(EineRid(VieleDateien(20000))), std::nullopt},
      {Manifest(EineRid(VieleDateien(20001))), "osx-arm64: mehr als 20000 Dateien."},
      {Manifest(EineRid("null")), "osx-arm64: leerer Eintrag."},
      {Manifest(EineRid(Datei("a") + ", null, " + Datei("../x"))), "osx-arm64: leerer Eintrag."},
      {Manifest(EineRid(Datei("../x") + ", null")), "osx-arm64: unsicherer Pfad „../x“."},
      {Manifest(EineRid(Datei("a//b"))), "osx-arm64: unsicherer Pfad „a//b“."},
      {Manifest(EineRid(Datei("Lib/a.dylib") + "," + Datei("lib/A.dylib"))),
       "osx-arm64: Pfad „lib/A.dylib“ doppelt."},
      {Manifest(R"({"osx-arm64": {"dateien": [)" + Datei("Lib/a.dylib") + R"(]}, "osx-x64": {"dateien": [)" +
                Datei("lib/A.dylib") + "]}}"),
       std::nullopt},
      {Manifest(EineRid(R"({"pfad": "a", "sha256": ")" + std::string(64, 'A') + "\"}")),
       "osx-arm64: „a“ hat keine gültige SHA-256."},
      {Manifest(EineRid(R"({"pfad": "a", "sha256": ")" + std::string(63, 'a') + "\"}")),
       "osx-arm64: „a“ hat keine gültige SHA-256."},
      {Manifest(EineRid(R"({"pfad": "a"})")), "osx-arm64: „a“ hat keine gültige SHA-256."},
      {Manifest(EineRid(Datei("a", ""))), std::nullopt},
      {Manifest(EineRid(Datei("a", R"(, "groesse": "2048")"))), std::nullopt},
      {Manifest(EineRid(Datei("a", R"(, "groesse": -1)"))), "osx-arm64: „a“ hat eine negative Grösse."},
      // A path is remembered before its hash and size are judged.
      {Manifest(EineRid(Datei("a", R"(, "groesse": -1)") + "," + Datei("A"))),
       "osx-arm64: „a“ hat eine negative Grösse."},
      {Manifest(EineRid(Datei(std::string(240, 'x')))), std::nullopt},
      {Manifest(EineRid(Datei(std::string(241, 'x')))), "osx-arm64: unsicherer Pfad „" + std::string(241, 'x') + "“."},
  };
  for (const auto& f : faelle) EXPECT_EQ(Fehler(f.text), f.erwartet) << f.text.substr(0, 200);
}

// Well-formed JSON of the wrong type lands here too, such as a number as product name. A size may
// be a string of digits, as "2048" shows in the test above, but not "viel", 1.5 or null.
TEST(Fassungsmanifest, JsonFaultsNameThemselvesAfterTheFixedPrefix) {
  const std::string praefix = "Manifest ist kein gültiges JSON: ";
  for (const std::string& text : {
           // The bare literals are wrapped because a braced list in a range-for needs one common
           // element type.
           std::string("[]"),
           std::string("{"),
           Manifest(EineRid(Datei("a")) + " // x"),
           Manifest(EineRid(Datei("a", R"(, "groesse": 1.5)"))),
           Manifest(EineRid(Datei("a", R"(, "groesse": null)"))),
           Manifest(EineRid(Datei("a", R"(, "groesse": "viel")"))),
           Manifest(R"("osx-arm64")"),
           Manifest(EineRid(R"({"pfad": {}, "sha256": "x"})")),
           Manifest(EineRid(Datei("a")), R"("produkt": 5, "fassung": "1.0.0.1")"),
       }) {
    const auto f = Fehler(text);
    ASSERT_TRUE(f) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What follows the prefix is left open, except that it must not be empty.
    EXPECT_EQ(f->rfind(praefix, 0), 0u) << *f;
    EXPECT_GT(f->size(), praefix.size()) << text;
  }
}

TEST(Fassungsmanifest, ReadsSizesAndPlatformsAsWritten) {
  std::optional<std::string> fehler;
  // osx-x64 stands first on purpose: sorted order would put osx-arm64 first, so the check below
  // can tell the two apart.
  const auto m = Fassungsmanifest::Lies(
      Manifest(R"({"osx-x64": {"dateien": [)" + Datei("b", R"(, "groesse": "2048")") +
               R"(]}, "osx-arm64": {"dateien": [)" + Datei("a", "") + "]}}"),
      fehler);
  ASSERT_TRUE(m) << *fehler;
  ASSERT_EQ(m->Rids->size(), 2u);
  EXPECT_EQ((*m->Rids)[0].first, "osx-x64");  // the file's order
  EXPECT_EQ((*m->DateienFuer("osx-x64"))[0].Groesse, 2048);
  EXPECT_EQ((*m->DateienFuer("osx-arm64"))[0].Groesse, 0);
  // The lookup is exact in case and gives a null pointer for a platform the manifest lacks, so a
  // result may be dereferenced only when the platform is known to be there.
  EXPECT_EQ(m->DateienFuer("OSX-X64"), nullptr);
  EXPECT_EQ(m->DateienFuer("linux-x64"), nullptr);
  EXPECT_FALSE(m->MindestStarter);
}

TEST(Fassungsmanifest, NormalisedFormDependsOnlyOnContent) {
  const std::string a = Manifest(R"({"osx-x64": {"dateien": [)" + Datei("z") + "," + Datei("b") +
                                 R"(]}, "osx-arm64": {"dateien": [)" + Datei("ü") + "," + Datei("a") + "]}}");
  // The same content as `a`, with platforms and files in the opposite order.
  const std::string b = Manifest(R"({"osx-arm64": {"dateien": [)" + Datei("a") + "," + Datei("ü") +
                                 R"(]}, "osx-x64": {"dateien": [)" + Datei("b") + "," + Datei("z") + "]}}");
  std::optional<std::string> fehler;
  const auto ma = Fassungsmanifest::Lies(a, fehler);
  const auto mb = Fassungsmanifest::Lies(b, fehler);
  ASSERT_TRUE(ma && mb);
  const std::string json = ma->ZuJson();
  EXPECT_EQ(json, mb->ZuJson());
  const auto wieder = Fassungsmanifest::Lies(json, fehler);
  ASSERT_TRUE(wieder) << *fehler;
  // Reading the normalised text and writing it again must change nothing.
  EXPECT_EQ(wieder->ZuJson(), json);
  EXPECT_EQ(*wieder->DateienFuer("osx-arm64"), *mb->DateienFuer("osx-arm64"));
  // Platforms and files in ordinal order, written in the context's layout.
  auto d = [](const std::string& pfad) { return ManifestDatei{pfad, Sha, 1}; };
  // Built by hand in the expected order, with size 1 as `Datei` writes it by default. "ü" comes
  // after "a" because ordinal order compares code values, not the rules of a language.
  Fassungsmanifest erwartet{"studio", "1.0.0.1", std::nullopt,
                            MacheTabelle<std::string, RidInhalt>(
                                {{"osx-arm64", RidInhalt{MacheListe<ManifestDatei>({d("a"), d("ü")}), std::nullopt}},
                                 {"osx-x64", RidInhalt{MacheListe<ManifestDatei>({d("b"), d("z")}), std::nullopt}}})};
  // Comparing `a` with `b` alone would also pass if both came out in the same wrong order; this
  // pins the order and the layout.
  EXPECT_EQ(json, AktualisierungJson::get_Fassungsmanifest().Schreibe(erwartet));
}

}  // namespace
}  // namespace ostrel::update
