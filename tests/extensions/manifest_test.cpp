/*
 * Checks the manifest model without the reader: the rules for workspace patterns and package
 * paths, the shared empty records and the printed form. The reader's tests build on these, since
 * they compare records with Leer() and entries by their ToString() text.
 */
#include "extensions/manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::extensions {
namespace {

// The limit of 128 characters counts from behind the prefix: 120 letters and the eight characters
// of "1*?/.-_b" just fit. Letters and digits beyond ASCII are allowed, and the prefix must be in
// lower case.
TEST(Manifestmodell, ChecksWorkspacePatterns) {
  struct {
    std::string text;
    bool gut;
  } faelle[] = {
      {"arbeitsbereich:", false},
      {"arbeitsbereich:/src/*", false},
      {"arbeitsbereich:a/../b", false},
      {"arbeitsbereich:" + std::string(129, 'a'), false},
      {"arbeitsbereich:" + std::string(120, 'a') + "1*?/.-_b", true},
      {"arbeitsbereich:**/*.ostrel", true},
      {"arbeitsbereich:über/ä٣", true},
      {"arbeitsbereich:a b", false},
      {"arbeitsbereich:a+b", false},
      {"Arbeitsbereich:a", false},
      {"a", false},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(Arbeitsbereichsmuster::IstArbeitsbereichMuster(f.text), f.gut) << f.text;
}

// Empty, "." and ".." segments are refused, and so are a colon, a backslash and control
// characters, including U+0085 above the ASCII range. Up to 260 characters pass.
TEST(Manifestmodell, ChecksPathsInsideThePackage) {
  struct {
    std::string text;
    bool gut;
  } faelle[] = {
      {"bilder/symbol.png", true},
      {"a", true},
      {std::string(260, 'p'), true},
      {std::string(261, 'p'), false},
      {"", false},
      {"bilder//symbol.png", false},
      {"./symbol.png", false},
      {"a/../symbol.png", false},
      {"c:symbol.png", false},
      {"bilder\\symbol.png", false},
      {"/symbol.png", false},
      {"bilder/", false},
      {"bild\x01.png", false},
      {"bild\u0085.png", false},
  };
  for (const auto& f : faelle) EXPECT_EQ(ManifestAngaben::IstPaketpfad(f.text), f.gut) << f.text;
}

TEST(Manifestmodell, SharesOneEmptyInstanceOfTheOptionalFieldsAndContributions) {
  // Compares addresses, so Leer() must hand out the same object on each call, not an equal copy.
  EXPECT_EQ(&ManifestAngaben::Leer(), &ManifestAngaben::Leer());
  EXPECT_EQ(ManifestAngaben(), ManifestAngaben::Leer());
  EXPECT_EQ(Beitraege(), Beitraege::Leer());
  ASSERT_NE(Beitraege::Leer().Roh, nullptr);
  EXPECT_TRUE(Beitraege::Leer().Roh->empty());

  // Lists compare by identity: an equal but separate list makes another record.
  ManifestAngaben andere;
  andere.Kategorien = MacheListe<std::string>();
  EXPECT_NE(andere, ManifestAngaben::Leer());
}

// An absent value prints as nothing, a bool as True, and a table as "key: value" pairs in
// brackets.
TEST(Manifestmodell, PrintsRecordsWithTheirMembersInOrder) {
  ManifestErgebnis e{std::nullopt, MacheListe<std::string>({"a", "b"})};
  EXPECT_EQ(e.ToString(), "ManifestErgebnis { Manifest = , Fehler = [a, b] }");
  FarbschemaBeitrag f{"a.b", "T", true, MacheTabelle<std::string, std::string>({{"text", "#000000"}})};
  EXPECT_EQ(f.ToString(), "FarbschemaBeitrag { Id = a.b, Titel = T, Dunkel = True, Farben = [text: #000000] }");
  EXPECT_EQ(Beitraege::Leer().ToString(),
            "Beitraege { Befehle = [], Menues = [], Leisten = [], Kuerzel = [], Ansichten = [], Einstellungen = [], "
            "Sprachen = [], Projektdateien = [], Farbschemata = [], Untermenues = [], Statusleiste = [], "
            "Leistenauswahl = [], Dateisymbole = [], Verweise = [], Roh = [] }");
}

}  // namespace
}  // namespace ostrel::extensions
