/*
 * Checks the entries of the "sprachen" point through PruefeEintraege, which wraps each one in a
 * manifest. A case without messages must leave exactly one entry, a case with messages none, so a
 * single fault in a language drops the whole language but not the manifest. Where a printed form
 * is given, it also fixes the normalised values. Sprache() supplies a valid entry to which a case
 * adds the member under test.
 */
#include <gtest/gtest.h>

#include "manifest_hilfen.h"

namespace ostrel::extensions {
namespace {

using namespace test;

// The message for unknown highlighting lists these names in this order, so a new or moved name
// must be changed here too.
const std::string Bekannt =
    "csharp, java, fsharp, javascript, typescript, json, xml, html, css, yaml, sql, tsql, pgsql, postgresql, mysql, "
    "mariadb, sqlite, il";
// Shared by the faults in both word lists: wrong type, a word that is too long and too many words
// together.
const std::string Woerter = "sprachen[0]: „regeln“: Wörter müssen Listen von Text (1 bis 64 Zeichen) sein, zusammen höchstens 5000.";
const std::string Block = "sprachen[0]: „regeln“: „blockkommentar“ braucht Anfang und Ende mit 1 bis 8 Zeichen.";

// The only extension is "ost". The cases for "lspKennungen" rely on that, because their keys must
// be extensions of the language.
std::string Sprache(std::string_view mehr = {}) {
  std::string text = R"({"id": "ostrel", "name": "Ostrel", "endungen": ["ost"])";
  if (!mehr.empty()) text += ", " + std::string(mehr);
  return text + "}";
}

// Leading dots are removed and capitals lowered before duplicates are dropped: "..OST" and "ost"
// become one entry, while the inner dot of "Tar.Gz" stays. Null for an optional member counts as
// absent. A missing extension list gets the same message as one with too many entries.
TEST(Sprachen, NormalisesIdentifiersAndExtensions) {
  PruefeEintraege("sprachen", {
      {R"({"id": "OSTREL-Skript", "name": "Ostrel", "endungen": ["..OST", "ost", "Tar.Gz"], "hervorhebung": "CSharp"})",
       {},
       "SprachBeitrag { Id = ostrel-skript, Name = Ostrel, Endungen = [ost, tar.gz], Hervorhebung = csharp, Regeln = , "
       "Schreibgeschuetzt = [], LspKennungen = [] }"},
      {Sprache(R"("regeln": null, "schreibgeschuetzt": null, "lspKennungen": null)"), {}},
      {R"({"id": "a_b", "name": "N", "endungen": ["x"]})",
       {"sprachen[0]: „id“ ist keine gültige Sprachkennung (a–z, 0–9, . + -, höchstens 40): a_b"}},
      {R"({"id": ")" + std::string(41, 'a') + R"(", "name": "N", "endungen": ["x"]})",
       {"sprachen[0]: „id“ ist keine gültige Sprachkennung (a–z, 0–9, . + -, höchstens 40): " + std::string(41, 'a')}},
      {Sprache(R"("hervorhebung": "rust")"),
       {"sprachen[0]: „hervorhebung“ ist unbekannt: rust (bekannt: " + Bekannt + ")."}},
      {R"({"id": "x", "name": "N"})", {"sprachen[0]: „endungen“ muss eine Liste mit 1 bis 32 Endungen sein."}},
      {R"({"name": "N", "endungen": ["x"]})", {"sprachen[0]: „id“ fehlt."}},
  });
  const std::string ungueltig = "sprachen[0]: „endungen“ enthält eine ungültige Endung.";
  // The values are JSON fragments with their own quotes, so that the number 5 can stand among the
  // texts. Each is the only extension of its entry, and one invalid extension drops the language.
  for (std::string endung : std::vector<std::string>{"\".\"", "\"a.\"", "\"a..b\"", "\"" + std::string(17, 'e') + "\"", "\"a b\"", "5", "\"ä\""})
    PruefeEintraege("sprachen", {{R"({"id": "x", "name": "N", "endungen": [)" + endung + "]}", {ungueltig}}});
  // The limits from the accepted side and from beyond: 16 characters for an extension pass, where
  // 17 failed above, and 33 extensions are one more than allowed.
  PruefeEintraege("sprachen", {
      {R"({"id": "x", "name": "N", "endungen": [")" + std::string(16, 'e') + R"("]})", {}},
      {R"({"id": "x", "name": "N", "endungen": )" + TextArray(33, [](std::size_t i) { return std::to_string(i); }) + "}",
       {"sprachen[0]: „endungen“ muss eine Liste mit 1 bis 32 Endungen sein."}},
  });
}

// Only the first problem of the rules is reported: with a faulty line comment and a faulty block
// comment, just the line comment appears. Leaving out "fluchtzeichen" gives a backslash, while
// null means no escape character. It must be a single UTF-16 unit, so an emoji, which takes two,
// is refused. The limit of 5000 words covers both lists together: 3000 + 2000 pass, 3001 + 2000 do
// not.
TEST(Sprachen, ReadsHighlightingRulesAndReportsTheirFirstProblem) {
  PruefeEintraege("sprachen", {
      {Sprache(R"("regeln": {"schluesselwoerter": ["wenn", "sonst"], "typen": ["Zahl"], "grossKleinEgal": true,
                              "zeilenkommentar": "//", "blockkommentar": ["/*", "*/"],
                              "zeichenketten": [{"begrenzer": "\"", "mehrereZeilen": true}, {"begrenzer": "'"}]})"),
       {},
       "SprachBeitrag { Id = ostrel, Name = Ostrel, Endungen = [ost], Hervorhebung = , Regeln = RegelBeitrag { "
       "Schluesselwoerter = [wenn, sonst], Typen = [Zahl], GrossKleinEgal = True, Zeilenkommentar = //, BlockAnfang = "
       "/*, BlockEnde = */, Zeichenketten = [ZeichenkettenBeitrag { Begrenzer = \", MehrereZeilen = True }, "
       "ZeichenkettenBeitrag { Begrenzer = ', MehrereZeilen = False }], Fluchtzeichen = \\ }, Schreibgeschuetzt = [], "
       "LspKennungen = [] }"},
      {Sprache(R"("regeln": {"fluchtzeichen": null})"), {},
       "SprachBeitrag { Id = ostrel, Name = Ostrel, Endungen = [ost], Hervorhebung = , Regeln = RegelBeitrag { "
       "Schluesselwoerter = [], Typen = [], GrossKleinEgal = False, Zeilenkommentar = , BlockAnfang = , BlockEnde = , "
       "Zeichenketten = [], Fluchtzeichen =  }, Schreibgeschuetzt = [], LspKennungen = [] }"},
      {Sprache(R"("regeln": {"fluchtzeichen": "^"})"), {}},
      {Sprache(R"("regeln": [])"), {"sprachen[0]: „regeln“: kein Objekt."}},
      {Sprache(R"("regeln": {"fluchtzeichen": "ab"})"),
       {"sprachen[0]: „regeln“: „fluchtzeichen“ muss ein einzelnes Zeichen oder null sein."}},
      {Sprache(R"("regeln": {"fluchtzeichen": "😀"})"),
       {"sprachen[0]: „regeln“: „fluchtzeichen“ muss ein einzelnes Zeichen oder null sein."}},
      {Sprache(R"("regeln": {"schluesselwoerter": )" +
               TextArray(3000, [](std::size_t i) { return "w" + std::to_string(i); }) + R"(, "typen": )" +
               TextArray(2000, [](std::size_t i) { return "t" + std::to_string(i); }) + "}"),
       {}},
      {Sprache(R"("regeln": {"schluesselwoerter": )" +
               TextArray(3001, [](std::size_t i) { return "w" + std::to_string(i); }) + R"(, "typen": )" +
               TextArray(2000, [](std::size_t i) { return "t" + std::to_string(i); }) + "}"),
       {Woerter}},
      {Sprache(R"("regeln": {"schluesselwoerter": [")" + std::string(65, 'w') + R"("]})"), {Woerter}},
      {Sprache(R"("regeln": {"typen": "int"})"), {Woerter}},
      {Sprache(R"("regeln": {"blockkommentar": ["/*"]})"), {Block}},
      {Sprache(R"("regeln": {"blockkommentar": ["/*", "*/", "x"]})"), {Block}},
      {Sprache(R"("regeln": {"blockkommentar": ["/ *", "*/"]})"), {Block}},
      {Sprache(R"("regeln": {"zeilenkommentar": "123456789"})"),
       {"sprachen[0]: „regeln“: „zeilenkommentar“ muss 1 bis 8 Zeichen ohne Leerraum haben."}},
      {Sprache(R"("regeln": {"zeilenkommentar": "123456789", "blockkommentar": 1})"),
       {"sprachen[0]: „regeln“: „zeilenkommentar“ muss 1 bis 8 Zeichen ohne Leerraum haben."}},
      {Sprache(R"("regeln": {"zeichenketten": {}})"),
       {"sprachen[0]: „regeln“: „zeichenketten“ muss eine Liste mit höchstens 16 Einträgen sein."}},
      {Sprache(R"("regeln": {"zeichenketten": [{"begrenzer": "\""}, {"begrenzer": ""}]})"),
       {"sprachen[0]: „regeln“: Ein Begrenzer einer Zeichenkette muss 1 bis 8 Zeichen haben."}},
  });
}

// Keys of "lspKennungen" are lowered like extensions, so "OST" and "ost" are the same key and the
// last value, "ostrel.neu", remains. A leading dot is not removed here as it is in "endungen",
// hence ".ost" is refused. The message quotes the key even when the value is at fault.
TEST(Sprachen, ReadsReadOnlyLocationsAndLanguageServerIds) {
  // One message covers the faults of a location: an empty pattern, brackets in the suffix, or an
  // entry that is no object. A value that is not a list has its own message.
  const std::string ortMeldung =
      "sprachen[0]: „schreibgeschuetzt“ braucht je Ort „muster“ (1 bis 256 Zeichen) und „zusatz“ (1 bis 40 Zeichen "
      "ohne Klammern).";
  PruefeEintraege("sprachen", {
      {R"({"id": "ostrel", "name": "O", "endungen": ["ost", "osx"],
           "schreibgeschuetzt": [{"muster": "**/gen/*", "zusatz": "erzeugt"}],
           "lspKennungen": {"OST": "OSTREL", "osx": "ostrel-x", "ost": "ostrel.neu"}})",
       {},
       "SprachBeitrag { Id = ostrel, Name = O, Endungen = [ost, osx], Hervorhebung = , Regeln = , Schreibgeschuetzt = "
       "[SchreibgeschuetzterOrt { Muster = **/gen/*, Zusatz = erzeugt }], LspKennungen = [ost: ostrel.neu, osx: "
       "ostrel-x] }"},
      {Sprache(R"("schreibgeschuetzt": [{"muster": "x", "zusatz": "[x]"}])"), {ortMeldung}},
      {Sprache(R"("schreibgeschuetzt": [{"muster": "", "zusatz": "x"}])"), {ortMeldung}},
      {Sprache(R"("schreibgeschuetzt": [1])"), {ortMeldung}},
      {Sprache(R"("schreibgeschuetzt": {})"),
       {"sprachen[0]: „schreibgeschuetzt“ muss eine Liste mit höchstens 16 Orten sein."}},
      {Sprache(R"("lspKennungen": [])"), {"sprachen[0]: „lspKennungen“ muss ein Objekt Endung → Sprachkennung sein."}},
      {Sprache(R"("lspKennungen": {".ost": "ostrel"})"),
       {"sprachen[0]: „lspKennungen“: je Endung der Sprache eine gültige Sprachkennung (a–z, 0–9, . + -, höchstens "
        "40): .ost"}},
      {Sprache(R"("lspKennungen": {"ost": "a b"})"),
       {"sprachen[0]: „lspKennungen“: je Endung der Sprache eine gültige Sprachkennung (a–z, 0–9, . + -, höchstens "
        "40): ost"}},
  });
}

}  // namespace
}  // namespace ostrel::extensions
