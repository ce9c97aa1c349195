/*
 * Feeds manifest texts to ManifestLeser::Lies and compares the messages and the manifest that come
 * back. Most tables go through Pruefe, while tests that need the parsed values keep the result and
 * look into it. The cases separate two outcomes: a problem that leaves no manifest, and one that
 * is only reported while the manifest stays usable. Messages are compared in full and in order, so
 * a changed wording or a changed order of checks shows up here. The exception is invalid JSON,
 * where just the start of the message is fixed.
 */
#include "extensions/manifest_leser.h"

#include <gtest/gtest.h>

#include "manifest_hilfen.h"

namespace ostrel::extensions {
namespace {

using namespace test;

// The two expectations are independent: messages together with brauchbar = true describe a
// warning, messages with false a refusal. The json member holds the whole manifest text, not an
// addition to it, and name only labels a failure.
struct Fall {
  std::string name;
  std::string json;
  std::vector<std::string> meldungen;
  bool brauchbar;
};

// Uses EXPECT for both checks, so a wrong message does not hide a wrong outcome and the calling
// loop goes on to the next case.
void Pruefe(const Fall& f) {
  ManifestErgebnis e = ManifestLeser::Lies(f.json, Ordner);
  EXPECT_EQ(Texte(e), f.meldungen) << f.name;
  EXPECT_EQ(e.Manifest.has_value(), f.brauchbar) << f.name;
}

// Cuts one member out of the text of Manifesttext(). The search relies on that text's exact
// spacing after the colon and on a quoted value without inner quotes, so the field must be one of
// its four required ones. For "id" it starts at 1, finds the comma at 21 and erases 22 characters,
// which leaves {"name": ... as the beginning.
std::string OhneFeld(std::string_view feld) {
  std::string text = Manifesttext();
  std::string suche = "\"" + std::string(feld) + "\": ";
  std::size_t a = text.find(suche);
  // The opening quote of the value sits at a + suche.size(). Searching one past it finds the
  // closing quote, and the separator is looked for only from there, so a comma inside the value
  // would not end the cut early.
  std::size_t e = text.find_first_of(",}", text.find('"', a + suche.size() + 1));
  // After a comma the blank behind it goes too, hence 2. Before the closing brace nothing more is
  // erased, since the brace must stay.
  text.erase(a, e - a + (text[e] == ',' ? 2 : 0));
  // Removing the last member, "einstieg", leaves the comma of the member before it. It is taken
  // out here so that the case tests a missing field and not a trailing comma.
  if (text.ends_with(", }")) text.replace(text.size() - 3, 3, "}");
  return text;
}

TEST(ManifestLeser, ChecksTheRequiredTopLevelFields) {
  // Null counts as missing, while a number gets the message about the type. The length limit
  // counts UTF-16 units, not bytes: 2048 emoji are 4096 units but 8192 bytes of UTF-8, and they
  // pass. A long faulty value is quoted with its first 64 characters and an ellipsis, so 70 dashes
  // come back as 64.
  const Fall faelle[] = {
      {"complete", Manifesttext(), {}, true},
      {"no id", OhneFeld("id"), {"„id“ fehlt."}, false},
      {"no name", OhneFeld("name"), {"„name“ fehlt."}, false},
      {"no version", OhneFeld("version"), {"„version“ fehlt."}, false},
      {"no entry", OhneFeld("einstieg"), {"„einstieg“ fehlt."}, false},
      {"null name", R"({"id":"a.b","name":null,"version":"1","einstieg":"a.dll"})", {"„name“ fehlt."}, false},
      {"number name", R"({"id":"a.b","name":5,"version":"1","einstieg":"a.dll"})", {"„name“ muss Text sein."}, false},
      {"empty version", R"({"id":"a.b","name":"n","version":"","einstieg":"a.dll"})", {"„version“ ist leer."}, false},
      {"bad id", R"({"id":"a..b","name":"n","version":"1","einstieg":"a.dll"})",
       {"„id“ ist keine gültige Kennung: a..b"}, false},
      {"name of 4096 units", R"({"id":"a.b","name":")" + std::string(4096, 'n') + R"(","version":"1","einstieg":"a.dll"})",
       {}, true},
      {"name of 2048 emoji", R"({"id":"a.b","name":")" + Wiederhole("😀", 2048) + R"(","version":"1","einstieg":"a.dll"})",
       {}, true},
      {"name of 4097 units", R"({"id":"a.b","name":")" + std::string(4097, 'n') + R"(","version":"1","einstieg":"a.dll"})",
       {"„name“ ist länger als 4096 Zeichen."}, false},
      {"id quoted shortened", R"({"id":")" + std::string(70, '-') + R"(","name":"n","version":"1","einstieg":"a.dll"})",
       {"„id“ ist keine gültige Kennung: " + std::string(64, '-') + "…"}, false},
  };
  for (const Fall& f : faelle) Pruefe(f);
}

// The ending is compared without regard to case, and something other than a leading dot must stand
// before it. The length limit is 255 characters including the ending: 251 + 4 passes, 252 + 4 does
// not. Each refusal gives the same single message.
TEST(ManifestLeser, AcceptsOnlyBareDllNamesAsEntry) {
  const std::string meldung = "„einstieg“ muss ein Dateiname mit der Endung .dll sein, ohne Pfad.";
  // The value is pasted into JSON text, so a backslash needs two levels of escaping: four in the
  // C++ literal are two in the JSON and one in the name that is read.
  struct {
    std::string einstieg;
    bool gut;
  } faelle[] = {
      {"Probe.dll", true},     {"PROBE.DLL", true},       {"a.Dll", true},          {".dll", false},
      {"lib/a.dll", false},    {"lib\\\\a.dll", false},   {"c:a.dll", false},       {".a.dll", false},
      {"a..b.dll", false},     {"a.dl", false},           {"a.dll.txt", false},
      {std::string(251, 'a') + ".dll", true},             {std::string(252, 'a') + ".dll", false},
  };
  for (const auto& f : faelle) {
    ManifestErgebnis e = ManifestLeser::Lies(
        R"({"id":"a.b","name":"n","version":"1","einstieg":")" + f.einstieg + R"("})", Ordner);
    EXPECT_EQ(e.Manifest.has_value(), f.gut) << f.einstieg;
    EXPECT_EQ(Texte(e), f.gut ? std::vector<std::string>{} : std::vector<std::string>{meldung}) << f.einstieg;
  }
}

TEST(ManifestLeser, RefusesTextsThatAreNoManifestBeforeReadingFields) {
  std::string genau(ManifestLeser::HoechstensBytes, ' ');
  std::string kern = Manifesttext();
  // Replaces as many blanks as the manifest has characters, so the text keeps its length of
  // exactly HoechstensBytes. The trailing blanks are valid JSON whitespace.
  genau.replace(0, kern.size(), kern);
  ManifestErgebnis e = ManifestLeser::Lies(genau, Ordner);
  EXPECT_TRUE(e.Manifest.has_value());
  EXPECT_EQ(Texte(e), std::vector<std::string>{});

  // One byte more crosses the limit, which is therefore inclusive. The only change is a blank, so
  // the size alone causes the refusal.
  e = ManifestLeser::Lies(genau + " ", Ordner);
  EXPECT_FALSE(e.Manifest.has_value());
  EXPECT_EQ(Texte(e), std::vector<std::string>{"Das Manifest ist grösser als 1048576 Bytes."});

  // An array is valid JSON but has no members. The single message shows that the required fields
  // are not reported as missing on top of it.
  e = ManifestLeser::Lies("[1, 2]", Ordner);
  EXPECT_EQ(Texte(e), std::vector<std::string>{"Das Manifest ist kein JSON-Objekt."});
  EXPECT_FALSE(e.Manifest.has_value());

  // 32 levels are the limit: the root object and 31 arrays.
  e = LiesMit("\"tief\": " + std::string(31, '[') + std::string(31, ']'));
  EXPECT_TRUE(e.Manifest.has_value());
  // The root object and 32 arrays make 33 levels, one too many. Excess depth is reported like a
  // syntax error.
  e = LiesMit("\"tief\": " + std::string(32, '[') + std::string(32, ']'));
  // Must be an ASSERT, because front() on an empty list would be undefined. Just the fixed start
  // of the message is compared, and the detail after it may vary.
  ASSERT_EQ(e.Fehler->size(), 1u);
  EXPECT_TRUE(e.Fehler->front().starts_with("Kein gültiges JSON: ")) << e.Fehler->front();
  EXPECT_FALSE(e.Manifest.has_value());

  e = ManifestLeser::Lies("{\"id\": ", Ordner);
  ASSERT_EQ(e.Fehler->size(), 1u);
  EXPECT_TRUE(e.Fehler->front().starts_with("Kein gültiges JSON: "));
}

// The text combines line and block comments, a trailing comma in an array and another at the end
// of the object; none of them may prevent reading.
TEST(ManifestLeser, ReadsTheLenientDialectWithTheLastOfRepeatedKeys) {
  ManifestErgebnis e = ManifestLeser::Lies(R"({
      // a comment
      "id": "erst.id", "id": "Ostrel.Zweit",
      "name": "N", /* block */ "version": "2.0 beta", "einstieg": "x.dll",
      "aktivierung": ["beimStart", ],
    })", Ordner);
  ASSERT_TRUE(e.Manifest.has_value()) << e.ToString();
  // The second "id" replaces the first, and the identifier is stored in lower case. The version
  // below is free text and keeps its blank and suffix.
  EXPECT_EQ(e.Manifest->Id, "ostrel.zweit");
  EXPECT_EQ(e.Manifest->Version, "2.0 beta");
  EXPECT_EQ(*e.Manifest->Aktivierung, std::vector<std::string>{"beimStart"});
  EXPECT_EQ(e.Manifest->Ordner, Ordner);
}

// The product is compared with regard to case, so "STUDIO" names another product and leaves no
// manifest. A value of the wrong type is merely reported, and null is treated like an absent
// field.
TEST(ManifestLeser, RefusesAnotherProductButOnlyWarnsAboutAWrongType) {
  const Fall faelle[] = {
      {"studio", Manifesttext(R"("produkt": "studio")"), {}, true},
      {"capitals", Manifesttext(R"("produkt": "STUDIO")"),
       {"Die Erweiterung ist für das Produkt „STUDIO“, nicht für Ostrel.Studio."}, false},
      {"number", Manifesttext(R"("produkt": 5)"), {"„produkt“ muss Text sein."}, true},
      {"null", Manifesttext(R"("produkt": null)"), {}, true},
  };
  for (const Fall& f : faelle) Pruefe(f);
}

// Bad entries are dropped one by one and the rest keep their order. The number and the empty text
// each produce the general message, whereas the absolute workspace pattern gets one that quotes
// it. That makes three messages for six entries, with three entries left.
TEST(ManifestLeser, ReadsActivationEventsAndDropsBadWorkspacePatterns) {
  ManifestErgebnis e = LiesMit(
      R"("aktivierung": ["beimStart", 5, "", "arbeitsbereich:**/*.ostrel", "arbeitsbereich:/abs", "befehl:x"])");
  ASSERT_TRUE(e.Manifest.has_value());
  EXPECT_EQ(*e.Manifest->Aktivierung,
            (std::vector<std::string>{"beimStart", "arbeitsbereich:**/*.ostrel", "befehl:x"}));
  EXPECT_EQ(Texte(e), (std::vector<std::string>{
                          "„aktivierung“ enthält einen ungültigen Eintrag.",
                          "„aktivierung“ enthält einen ungültigen Eintrag.",
                          "„aktivierung“: „arbeitsbereich:/abs“ ist kein gültiges Muster (höchstens 128 Zeichen, nur "
                          "*, ?, / und Namenszeichen).",
                      }));

  // Too many entries make the manifest unusable here, unlike the categories, where the same number
  // only brings a warning.
  e = LiesMit(R"("aktivierung": )" + TextArray(1001, [](std::size_t) { return std::string("x"); }));
  EXPECT_FALSE(e.Manifest.has_value());
  EXPECT_EQ(Texte(e), std::vector<std::string>{"„aktivierung“ hat mehr als 1000 Einträge."});

  // Exactly 1000 entries are allowed. They are equal texts and still count 1000 afterwards, so
  // repeated events are not merged.
  e = LiesMit(R"("aktivierung": )" + TextArray(1000, [](std::size_t) { return std::string("x"); }));
  EXPECT_TRUE(e.Manifest.has_value());
  EXPECT_EQ(e.Manifest->Aktivierung->size(), 1000u);

  // A text in place of the list is read as no events at all, without a message.
  e = LiesMit(R"("aktivierung": "beimStart")");
  EXPECT_TRUE(e.Manifest.has_value());
  EXPECT_TRUE(e.Manifest->Aktivierung->empty());
  EXPECT_EQ(Texte(e), std::vector<std::string>{});
}

// The identifier is put into lower case before the comparison, but the publisher is not:
// "Ostrel.Probe" fits "ostrel", whereas a publisher written "Ostrel" is refused. The dot belongs
// to the prefix, so "acmex.tool" does not pass for "acme". With a missing identifier or an invalid
// publisher the prefix is not complained about as well. A publisher that is not text is just a
// warning.
TEST(ManifestLeser, ChecksThePublisherAgainstTheLowerCasedIdentifier) {
  const Fall faelle[] = {
      {"prefix", R"({"id":"Ostrel.Probe","name":"n","version":"1","einstieg":"a.dll","herausgeber":"ostrel"})", {},
       true},
      {"other publisher", Manifesttext(R"("herausgeber": "acme")"),
       {"„id“ muss mit „acme.“ beginnen, weil „herausgeber“ acme ist."}, false},
      {"publisher without its dot", R"({"id":"acmex.tool","name":"n","version":"1","einstieg":"a.dll","herausgeber":"acme"})",
       {"„id“ muss mit „acme.“ beginnen, weil „herausgeber“ acme ist."}, false},
      {"capital publisher", Manifesttext(R"("herausgeber": "Ostrel")"),
       {"„herausgeber“ ist keine gültige Kennung (a–z, 0–9 und -, höchstens 64): Ostrel"}, false},
      {"empty publisher", Manifesttext(R"("herausgeber": "")"),
       {"„herausgeber“ ist keine gültige Kennung (a–z, 0–9 und -, höchstens 64): "}, false},
      {"publisher as number", Manifesttext(R"("herausgeber": 1)"), {"„herausgeber“ muss Text sein."}, true},
      {"prefix without dot", Manifesttext(R"("herausgeber": "ostrel.p")"),
       {"„herausgeber“ ist keine gültige Kennung (a–z, 0–9 und -, höchstens 64): ostrel.p"}, false},
      {"no id, publisher", R"({"name":"n","version":"1","einstieg":"a.dll","herausgeber":"acme"})", {"„id“ fehlt."},
       false},
  };
  for (const Fall& f : faelle) Pruefe(f);
}

// Each case here keeps a usable manifest. Null is not treated alike everywhere: for
// "abhaengigkeiten" and "schnittstelle" it is reported, although "produkt" accepts it. A
// dependency on the extension itself is recognised whatever its capitals, and the message quotes
// the spelling from the text. A text for "eigenerHost" brings no message.
TEST(ManifestLeser, WarnsAboutFaultyOptionalFieldsAndDropsThem) {
  // 65 characters exceed two limits at once: the 40 allowed for a category and the 64 that a
  // message quotes. The expected text therefore ends in an ellipsis.
  const std::string lang65(65, 'k');
  const Fall faelle[] = {
      {"description 300", Manifesttext(R"("beschreibung": ")" + std::string(300, 'b') + "\""), {}, true},
      {"description 301", Manifesttext(R"("beschreibung": ")" + std::string(301, 'b') + "\""),
       {"„beschreibung“ ist länger als 300 Zeichen."}, true},
      {"icon", Manifesttext(R"("symbol": "bilder/Symbol.PNG")"), {}, true},
      {"icon wrong ending", Manifesttext(R"("symbol": "bilder/symbol.jpg")"),
       {"„symbol“ muss ein relativer Pfad im Paket mit der Endung .png sein: bilder/symbol.jpg"}, true},
      {"icon absolute", Manifesttext(R"("symbol": "/symbol.png")"),
       {"„symbol“ muss ein relativer Pfad im Paket mit der Endung .png sein: /symbol.png"}, true},
      {"readme up", Manifesttext(R"("readme": "../liesmich.md")"),
       {"„readme“ muss ein relativer Pfad im Paket mit der Endung .md sein: ../liesmich.md"}, true},
      {"studio", Manifesttext(R"("studio": ">=2025.1")"), {}, true},
      {"studio bad", Manifesttext(R"("studio": "^1.4")"), {"„studio“ ist keine Fassung wie „>=1.4“: ^1.4"}, true},
      {"dependencies not object", Manifesttext(R"("abhaengigkeiten": null)"),
       {R"(„abhaengigkeiten“ muss ein Objekt sein ({"kennung": ">=1.0"}).)"}, true},
      {"dependency on itself", Manifesttext(R"("abhaengigkeiten": {"OSTREL.probe": ">=1.0"})"),
       {"„abhaengigkeiten“: „OSTREL.probe“ ist keine gültige andere Erweiterung."}, true},
      {"dependency bad id", Manifesttext(R"("abhaengigkeiten": {"a b": ">=1.0"})"),
       {"„abhaengigkeiten“: „a b“ ist keine gültige andere Erweiterung."}, true},
      {"dependency no version", Manifesttext(R"("abhaengigkeiten": {"x.y": 1})"),
       {"„abhaengigkeiten“: „x.y“ braucht eine Fassung wie „>=1.0“."}, true},
      {"interface 1000", Manifesttext(R"("schnittstelle": 1000)"), {}, true},
      {"interface 0", Manifesttext(R"("schnittstelle": 0)"), {"„schnittstelle“ muss eine ganze Zahl von 1 bis 1000 sein."}, true},
      {"interface 1001", Manifesttext(R"("schnittstelle": 1001)"), {"„schnittstelle“ muss eine ganze Zahl von 1 bis 1000 sein."}, true},
      {"interface 2.5", Manifesttext(R"("schnittstelle": 2.5)"), {"„schnittstelle“ muss eine ganze Zahl von 1 bis 1000 sein."}, true},
      {"interface text", Manifesttext(R"("schnittstelle": "5")"), {"„schnittstelle“ muss eine ganze Zahl von 1 bis 1000 sein."}, true},
      {"interface null", Manifesttext(R"("schnittstelle": null)"), {"„schnittstelle“ muss eine ganze Zahl von 1 bis 1000 sein."}, true},
      {"licence empty", Manifesttext(R"("lizenz": "")"), {"„lizenz“ muss 1 bis 128 Zeichen haben."}, true},
      {"licence 129", Manifesttext(R"("lizenz": ")" + std::string(129, 'l') + "\""), {"„lizenz“ muss 1 bis 128 Zeichen haben."}, true},
      {"category too long", Manifesttext(R"("kategorien": [")" + lang65 + "\"]"),
       {"„kategorien“: „" + std::string(64, 'k') + "…“ ist länger als 40 Zeichen."}, true},
      {"categories 1001", Manifesttext(R"("kategorien": )" + TextArray(1001, [](std::size_t i) { return std::to_string(i); })),
       {"„kategorien“ hat mehr als 1000 Einträge."}, true},
      {"own host as text", Manifesttext(R"("eigenerHost": "true")"), {}, true},
  };
  for (const Fall& f : faelle) Pruefe(f);
}

// Duplicates are found without regard to case, the first spelling stays, and nothing is reported
// for them.
TEST(ManifestLeser, KeepsEightCategoriesAndOneSpellingOfEach) {
  // Makes k0 to k8. The first eight stay, so the last one kept is k7 and the single message stands
  // for the rest.
  ManifestErgebnis e = LiesMit(R"("kategorien": )" + TextArray(9, [](std::size_t i) { return "k" + std::to_string(i); }));
  ASSERT_TRUE(e.Manifest);
  EXPECT_EQ(e.Manifest->Angaben.Kategorien->size(), 8u);
  EXPECT_EQ(e.Manifest->Angaben.Kategorien->back(), "k7");
  EXPECT_EQ(Texte(e), std::vector<std::string>{"„kategorien“ hat mehr als 8 Einträge; der Rest fällt weg."});

  e = LiesMit(R"("kategorien": ["Sprachen", "SPRACHEN", "sprachen", "Werkzeuge"])");
  EXPECT_EQ(*e.Manifest->Angaben.Kategorien, (std::vector<std::string>{"Sprachen", "Werkzeuge"}));
  EXPECT_EQ(Texte(e), std::vector<std::string>{});
}

// Keys that differ only in capitals are one dependency. The later value wins, so two entries
// remain from three and the first carries 2.5.1 instead of 1.0. The printed version has neither
// the operator nor the suffix, and ">= 3" is filled up to 3.0.
TEST(ManifestLeser, ReadsDependenciesByLowerCasedIdentifierUpToThirtyTwo) {
  ManifestErgebnis e = LiesMit(R"("abhaengigkeiten": {"Ostrel.Git": ">=1.0", "ostrel.git": "2.5.1-beta", "x.y": ">= 3"})");
  ASSERT_TRUE(e.Manifest);
  const auto& abh = *e.Manifest->Angaben.Abhaengigkeiten;
  ASSERT_EQ(abh.size(), 2u);
  EXPECT_EQ(abh[0].first, "ostrel.git");
  EXPECT_EQ(abh[0].second.ToString(), "2.5.1");
  EXPECT_EQ(abh[1].first, "x.y");
  EXPECT_EQ(abh[1].second.ToString(), "3.0");

  // Builds 34 entries, p0 to p33. The two surplus ones share one message.
  std::string viele = R"("abhaengigkeiten": {)";
  for (int i = 0; i < 34; ++i) viele += (i ? "," : "") + std::string("\"p") + std::to_string(i) + R"(": "1.0")";
  e = LiesMit(viele + "}");
  EXPECT_EQ(e.Manifest->Angaben.Abhaengigkeiten->size(), 32u);
  EXPECT_EQ(Texte(e), std::vector<std::string>{"„abhaengigkeiten“ hat mehr als 32 Einträge; der Rest fällt weg."});
}

TEST(ManifestLeser, FillsTheOptionalFieldsOrCarriesTheSharedEmptyOnes) {
  ManifestErgebnis e = LiesMit("");
  ASSERT_TRUE(e.Manifest);
  EXPECT_EQ(e.Manifest->Angaben, ManifestAngaben::Leer());
  // Lists compare by identity, so this holds only if the manifest carries the shared empty list
  // itself. A fresh empty list would fail here.
  EXPECT_EQ(e.Manifest->Angaben.Kategorien, ManifestAngaben::Leer().Kategorien);
  EXPECT_EQ(e.Manifest->Beitraege, Beitraege::Leer());
  ASSERT_NE(e.Manifest->Beitraege.Roh, nullptr);
  EXPECT_TRUE(e.Manifest->Beitraege.Roh->empty());
  EXPECT_FALSE(e.Manifest->EigenerHost);

  // An array for "beitraege" gives the same record as leaving it out. The blanks around and inside
  // the "studio" text are accepted.
  e = LiesMit(R"("beitraege": [], "beschreibung": "", "eigenerHost": true, "lizenz": "MIT", "schnittstelle": 3,
                 "readme": "doku/LIESMICH.md", "studio": " >= 2025.2 ")");
  ASSERT_TRUE(e.Manifest);
  EXPECT_EQ(e.Manifest->Beitraege, Beitraege::Leer());
  const ManifestAngaben& a = e.Manifest->Angaben;
  // One filled field is enough to make the record differ from the shared empty one, even though
  // its lists are still empty.
  EXPECT_NE(a, ManifestAngaben::Leer());
  EXPECT_EQ(a.Beschreibung, "");
  EXPECT_EQ(a.Lizenz, "MIT");
  EXPECT_EQ(a.Schnittstelle, 3);
  EXPECT_EQ(a.Readme, "doku/LIESMICH.md");
  EXPECT_EQ(a.Studio->ToString(), "2025.2");
  EXPECT_TRUE(e.Manifest->EigenerHost);
  // An empty description prints the same as the absent publisher and icon, which is why
  // Beschreibung is also checked on its own above.
  EXPECT_EQ(a.ToString(),
            "ManifestAngaben { Herausgeber = , Beschreibung = , Kategorien = [], Symbol = , Readme = doku/LIESMICH.md, "
            "Studio = 2025.2, Abhaengigkeiten = [], Lizenz = MIT, Schnittstelle = 3 }");
}

// The number in a message is the position in the JSON list, not among the kept entries. The two
// non-objects at 0 and 1 are skipped and the entry at 2 is still read.
TEST(ManifestLeser, ChecksEveryContributionListInTheFrame) {
  ManifestErgebnis e = LiesMit(R"("beitraege": {"befehle": {}, "menues": [5, "x", {"ort": "a/b", "befehl": "c"}]})");
  ASSERT_TRUE(e.Manifest);
  EXPECT_EQ(Texte(e), (std::vector<std::string>{"„befehle“ muss eine Liste sein.", "menues[0]: kein Objekt.",
                                                 "menues[1]: kein Objekt."}));
  EXPECT_EQ(e.Manifest->Beitraege.Menues->size(), 1u);

  e = LiesMit(R"("beitraege": {"befehle": null})");
  EXPECT_EQ(Texte(e), std::vector<std::string>{"„befehle“ muss eine Liste sein."});

  // 1000 times "1," and a last "1" give 1001 entries, none of them an object. Only the count is
  // reported, so the length is checked before the entries are looked at.
  e = MitEintraegen("verweise", Wiederhole("1,", 1000) + "1");
  EXPECT_FALSE(e.Manifest);
  EXPECT_EQ(Texte(e), std::vector<std::string>{"„verweise“ hat mehr als 1000 Einträge."});
}

// Two limits apply to this list. Beyond 32 schemes the rest is dropped with a warning, and beyond
// 1000 entries the general limit for lists leaves no manifest.
TEST(ManifestLeser, KeepsTheFirstThirtyTwoColourSchemes) {
  // Numbers the schemes from s0, so of 33 the one named s32 is dropped and s31 is the last to
  // stay.
  auto schemata = [](int n) {
    std::string aus;
    for (int i = 0; i < n; ++i)
      aus += (i ? "," : "") + std::string(R"({"id": "s)") + std::to_string(i) +
             R"(", "titel": "S", "basis": "hell", "farben": {}})";
    return aus;
  };
  ManifestErgebnis e = MitEintraegen("farbschemata", schemata(33));
  ASSERT_TRUE(e.Manifest);
  EXPECT_EQ(e.Manifest->Beitraege.Farbschemata->size(), 32u);
  EXPECT_EQ(e.Manifest->Beitraege.Farbschemata->back().Id, "s31");
  EXPECT_EQ(Texte(e), std::vector<std::string>{"„farbschemata“ hat mehr als 32 Einträge; der Rest fällt weg."});

  e = MitEintraegen("farbschemata", schemata(1001));
  EXPECT_FALSE(e.Manifest);
  EXPECT_EQ(Texte(e), std::vector<std::string>{"„farbschemata“ hat mehr als 1000 Einträge."});
}

// Roh keeps points by name with their JSON value, whether or not a list reader knows them.
// Capitals are accepted in such a name, a blank or an empty name is not. The repeated key appears
// once, with its last value 7.
TEST(ManifestLeser, KeepsEveryWellNamedPointRaw) {
  ManifestErgebnis e = LiesMit(R"("beitraege": {
      "Befehle": [{"id": "x"}], "eigenes.punkt_1": {"a": [1, 2]}, "eigenes.punkt_1": 7,
      "mit blank": 1, "": 2, "befehle": [{"id": "a.b", "titel": "T"}]})");
  ASSERT_TRUE(e.Manifest);
  EXPECT_EQ(Texte(e),
            (std::vector<std::string>{
                "„beitraege“: „mit blank“ ist kein gültiger Name eines Beitragspunkts (a–z, 0–9, . - _, höchstens 64).",
                "„beitraege“: „“ ist kein gültiger Name eines Beitragspunkts (a–z, 0–9, . - _, höchstens 64).",
            }));
  const auto& roh = *e.Manifest->Beitraege.Roh;
  ASSERT_EQ(roh.size(), 3u);
  EXPECT_EQ(roh[0].first, "Befehle");
  EXPECT_EQ(SchreibeJson(roh[0].second), R"([{"id":"x"}])");
  EXPECT_EQ(roh[1].first, "eigenes.punkt_1");
  EXPECT_EQ(SchreibeJson(roh[1].second), "7");
  EXPECT_EQ(roh[2].first, "befehle");
  // Only the exact key is a list reader's point.
  EXPECT_EQ(e.Manifest->Beitraege.Befehle->size(), 1u);

  std::string viele = R"("beitraege": {)";
  // Makes 130 valid points, two over the limit. The badly named one appended behind them gets no
  // message of its own, since names past the limit are no longer checked.
  for (int i = 0; i < 130; ++i) viele += (i ? "," : "") + std::string("\"p") + std::to_string(i) + R"(": 1)";
  e = LiesMit(viele + R"(, "schlecht name": 1})");
  EXPECT_EQ(e.Manifest->Beitraege.Roh->size(), 128u);
  EXPECT_EQ(Texte(e), std::vector<std::string>{"„beitraege“ hat mehr als 128 Punkte; der Rest fällt weg."});

  e = LiesMit(R"("beitraege": {")" + std::string(65, 'p') + R"(": 1})");
  EXPECT_EQ(Texte(e), std::vector<std::string>{"„beitraege“: „" + std::string(64, 'p') +
                                               "…“ ist kein gültiger Name eines Beitragspunkts (a–z, 0–9, . - _, "
                                               "höchstens 64)."});
}

// A missing required field does not end the reading, so one run shows both problems. The message
// for the required field comes first.
TEST(ManifestLeser, ReportsOptionalFieldsEvenWhenTheManifestIsUnusable) {
  ManifestErgebnis e = ManifestLeser::Lies(R"({"name": "n", "version": "1", "einstieg": "a.dll", "lizenz": ""})", Ordner);
  EXPECT_FALSE(e.Manifest);
  EXPECT_EQ(Texte(e), (std::vector<std::string>{"„id“ fehlt.", "„lizenz“ muss 1 bis 128 Zeichen haben."}));
}

}  // namespace
}  // namespace ostrel::extensions
