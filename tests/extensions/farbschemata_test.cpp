/*
 * Checks how colour schemes and project file kinds are read from a manifest, and tests the colour
 * check FarbschemaGrenzen::IstFarbe directly. Schema builds a scheme entry around a raw JSON value
 * for the colours, and the tables go to PruefeEintraege.
 */
#include <gtest/gtest.h>

#include "manifest_hilfen.h"

namespace ostrel::extensions {
namespace {

using namespace test;

// farben is raw JSON, so a row can pass a list in place of the object.
std::string Schema(std::string_view farben, std::string_view basis = "dunkel") {
  return R"({"id": "a.nacht", "titel": "Nacht", "basis": ")" + std::string(basis) + R"(", "farben": )" +
         std::string(farben) + "}";
}

// For a repeated name the last colour wins but the first position stays: text prints before
// akzent, with #000000. An empty object is valid. Names and „basis“ are matched with their case,
// so „Text“ and „Dunkel“ fail.
TEST(Farbschemata, ReadsNamedColoursAsWritten) {
  const std::string namen =
      "text, textSekundaer, textAus, hintergrund, flaeche, leiste, rand, akzent, textAufAkzent, fehler, warnung, "
      "erfolg";
  auto falsch = [&](std::string_view name) {
    return "farbschemata[0]: „farben“: „" + std::string(name) +
           "“ ist kein bekannter Name mit einer Farbe #RRGGBB oder #AARRGGBB (" + namen + ").";
  };
  PruefeEintraege("farbschemata", {
      {Schema(R"({"text": "#ffFFff", "akzent": "#80123456", "text": "#000000"})"), {},
       "FarbschemaBeitrag { Id = a.nacht, Titel = Nacht, Dunkel = True, Farben = [text: #000000, akzent: #80123456] }"},
      {Schema("{}", "hell"), {}, "FarbschemaBeitrag { Id = a.nacht, Titel = Nacht, Dunkel = False, Farben = [] }"},
      {Schema("{}", "Dunkel"), {"farbschemata[0]: „basis“ muss hell oder dunkel sein."}},
      {Schema("[]"), {"farbschemata[0]: „farben“ fehlt oder ist kein Objekt."}},
      {R"({"id": "a.nacht", "titel": "Nacht", "basis": "hell"})", {"farbschemata[0]: „farben“ fehlt oder ist kein Objekt."}},
      {Schema(R"({"text": "#fff"})"), {falsch("text")}},
      {Schema(R"({"text": "ffffff"})"), {falsch("text")}},
      {Schema(R"({"text": "#fffffff"})"), {falsch("text")}},
      {Schema(R"({"text": "#ggggggg"})"), {falsch("text")}},
      {Schema(R"({"text": 1})"), {falsch("text")}},
      {Schema(R"({"Text": "#ffffff"})"), {falsch("Text")}},
      {R"({"titel": "Nacht", "basis": "hell", "farben": {}})", {"farbschemata[0]: „id“ fehlt."}},
  });
}

// A missing title does not stop the check of the extensions, so both messages are expected, in
// this order.
TEST(Farbschemata, ReadsProjectFileKindsAndReportsBothFaults) {
  PruefeEintraege("projektdateien", {
      {R"({"titel": "Ostrel-Projekt", "endungen": ["ostproj", ".OSTPROJ"]})", {},
       "ProjektdateiBeitrag { Titel = Ostrel-Projekt, Endungen = [ostproj] }"},
      {R"({"endungen": ["a b"]})",
       {"projektdateien[0]: „titel“ fehlt.", "projektdateien[0]: „endungen“ enthält eine ungültige Endung."}},
  });
}

TEST(Farbschemata, ChecksColourTexts) {
  EXPECT_TRUE(FarbschemaGrenzen::IstFarbe("#a1B2c3"));
  EXPECT_TRUE(FarbschemaGrenzen::IstFarbe("#a1B2c3d4"));
  EXPECT_FALSE(FarbschemaGrenzen::IstFarbe(std::nullopt));
  EXPECT_FALSE(FarbschemaGrenzen::IstFarbe("#a1B2c"));
  // Seven characters, as long as #RRGGBB, so it is the missing # that decides.
  EXPECT_FALSE(FarbschemaGrenzen::IstFarbe("a1B2c3d"));
}

}  // namespace
}  // namespace ostrel::extensions
