// A realistic manifest with every contribution point reads without messages; each
// variant with one fault yields exactly its message.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "manifest_hilfen.h"

namespace ostrel::extensions {
namespace {

using namespace test;

// Binary mode keeps the fixture's bytes as they are. A file that can't be opened gives an empty
// text, and in the variants test the first search then fails. Those variants look for literal
// snippets, so even a changed space in the JSON can break them.
std::string Vollstaendig() {
  std::ifstream datei(OSTREL_SOURCE_DIR "/tests/extensions/daten/vollstaendig.json", std::ios::binary);
  std::stringstream inhalt;
  inhalt << datei.rdbuf();
  return inhalt.str();
}

TEST(VollstaendigesManifest, ReadsEveryContributionPointWithoutMessages) {
  ManifestErgebnis e = ManifestLeser::Lies(Vollstaendig(), Ordner);
  // An assertion, not an expectation, because the lines below dereference the manifest. On failure
  // the printed result shows which messages stood in the way.
  ASSERT_TRUE(e.Manifest) << e.ToString();
  // A usable manifest can still come with messages, as the variants marked true below show, so its
  // presence alone wouldn't prove a clean read.
  EXPECT_EQ(Texte(e), std::vector<std::string>{});
  const Manifest& m = *e.Manifest;
  EXPECT_EQ(m.Id, "ostrel.datenbank-werkzeuge");
  EXPECT_EQ(m.Einstieg, "Ostrel.Datenbank.dll");
  EXPECT_TRUE(m.EigenerHost);
  EXPECT_EQ(m.Aktivierung->size(), 3u);
  EXPECT_EQ(m.Angaben.Herausgeber, "ostrel");
  // The manifest spells this as „>=2025.1“; the comparison sign is read but not part of the
  // printed version.
  EXPECT_EQ(m.Angaben.Studio->ToString(), "2025.1");
  std::string text;
  DruckeWert(text, m.Angaben.Abhaengigkeiten);
  // Pins the order as well as the versions. The fixture writes „2.0.0-beta“ for ostrel.tabellen,
  // so the suffix after the hyphen is dropped when the version is read or printed.
  EXPECT_EQ(text, "[ostrel.sql-sprachen: 1.2, ostrel.tabellen: 2.0.0]");
  const Beitraege& b = m.Beitraege;
  EXPECT_EQ(b.Befehle->size(), 2u);
  EXPECT_EQ(b.Menues->size(), 2u);
  EXPECT_EQ(b.Untermenues->size(), 1u);
  EXPECT_EQ(b.Leisten->size(), 1u);
  EXPECT_EQ(b.Leistenauswahl->size(), 1u);
  EXPECT_EQ(b.Kuerzel->size(), 1u);
  EXPECT_EQ(b.Statusleiste->size(), 1u);
  EXPECT_EQ(b.Dateisymbole->size(), 2u);
  EXPECT_EQ(b.Verweise->size(), 1u);
  EXPECT_EQ(b.Ansichten->size(), 3u);
  EXPECT_EQ(b.Einstellungen->size(), 2u);
  EXPECT_EQ(b.Sprachen->size(), 1u);
  EXPECT_EQ(b.Projektdateien->size(), 1u);
  EXPECT_EQ(b.Farbschemata->size(), 1u);
  // One more than the fourteen typed lists checked above. The extra entry is eigenerPunkt, a
  // contribution point without a typed list, which is kept raw and in last place without raising a
  // message.
  EXPECT_EQ(b.Roh->size(), 15u);
  EXPECT_EQ(b.Roh->back().first, "eigenerPunkt");
  // Defaults are kept as JSON text, not as values: 30.0 keeps its decimal place and the text
  // default keeps its quotes.
  EXPECT_EQ(b.Einstellungen->at(0).Vorgabe, "30.0");
  EXPECT_EQ(b.Einstellungen->at(1).Vorgabe, "\"postgresql\"");
}

// One edit of the good manifest and its outcome. The search text must occur in the fixture, and
// only its first occurrence is replaced. The messages are the full list in order; the flag says
// whether a manifest still comes back.
struct Variante {
  std::string suche;
  std::string ersatz;
  std::vector<std::string> meldungen;
  bool brauchbar;
};

TEST(VollstaendigesManifest, ReportsExactlyTheOneFaultOfEachVariant) {
  // 1001 characters, one above the 1000 that „kurzinfo“ may have, so the variant sits just past
  // the limit.
  const std::string tausend(1001, 'k');
  // The first four variants hit the product, the publisher, the entry file or the name and cost
  // the whole manifest. The others still yield one. Indices in the messages count from 0 within
  // their contribution point. A single edit can break a rule between two fields: with
  // „herausgeber“ changed to acme, the untouched id ostrel.datenbank-werkzeuge no longer begins
  // with „acme.“.
  const Variante varianten[] = {
      {R"("produkt": "studio")", R"("produkt": "code")",
       {"Die Erweiterung ist für das Produkt „code“, nicht für Ostrel.Studio."}, false},
      {R"("herausgeber": "ostrel")", R"("herausgeber": "acme")",
       {"„id“ muss mit „acme.“ beginnen, weil „herausgeber“ acme ist."}, false},
      {R"("einstieg": "Ostrel.Datenbank.dll")", R"("einstieg": "bin/Ostrel.Datenbank.dll")",
       {"„einstieg“ muss ein Dateiname mit der Endung .dll sein, ohne Pfad."}, false},
      {R"("name": "Datenbank-Werkzeuge",)", "", {"„name“ fehlt."}, false},
      {R"("studio": ">=2025.1")", R"("studio": "neu")", {"„studio“ ist keine Fassung wie „>=1.4“: neu"}, true},
      {R"("schnittstelle": 3)", R"("schnittstelle": 0)", {"„schnittstelle“ muss eine ganze Zahl von 1 bis 1000 sein."}, true},
      {R"("symbol": "bilder/symbol.png")", R"("symbol": "bilder/symbol.gif")",
       {"„symbol“ muss ein relativer Pfad im Paket mit der Endung .png sein: bilder/symbol.gif"}, true},
      {R"("2.0.0-beta")", R"("neueste")", {"„abhaengigkeiten“: „ostrel.tabellen“ braucht eine Fassung wie „>=1.0“."}, true},
      {R"("arbeitsbereich:**/*.sql")", R"("arbeitsbereich:../*.sql")",
       {"„aktivierung“: „arbeitsbereich:../*.sql“ ist kein gültiges Muster (höchstens 128 Zeichen, nur *, ?, / und "
        "Namenszeichen)."}, true},
      {R"("!verbunden")", R"("!verbunden &&")",
       {"befehle[0]: „freigabe“ ist ungültig (Am Ende fehlt ein Wert.): !verbunden &&"}, true},
      {R"({"ort": "haupt/datenbank", "befehl")", R"({"ort": "haupt", "befehl")",
       {"menues[0]: „ort“ ist ungültig: haupt"}, true},
      {R"("titel": "Zuletzt benutzt")", R"("titel": "")", {"untermenues[0]: „titel“ ist leer."}, true},
      {R"("ort": "ansicht/ostrel.datenbank.schema")", R"("ort": "ansicht/ostrel/schema")",
       {"leisten[0]: „ort“ ist keine Kennung: ansicht/ostrel/schema"}, true},
      {R"("Aktive Verbindung")", "\"" + tausend + "\"",
       {"leistenauswahl[0]: „kurzinfo“ hat höchstens 1000 Zeichen."}, true},
      {R"("taste": "Strg+Eingabe")", R"("taste": "")", {"kuerzel[0]: „taste“ ist leer."}, true},
      {R"("id": "ostrel.datenbank.status")", R"("id": "ostrel..status")",
       {"statusleiste[0]: „id“ ist keine gültige Kennung: ostrel..status"}, true},
      {R"("#E38C00")", R"("E38C00")",
       {"dateisymbole[0]: ein Dateisymbol braucht „endungen“ oder „art“ (nicht beides), ein „symbol“ und als „farbe“ "
        "#RRGGBB."}, true},
      {R"("ostrel-db://verbindung/")", R"("file://verbindung/")",
       {"verweise[0]: „praefix“ braucht ein eigenes Schema mit etwas dahinter (etwa ostrel-studio://gemeinsam/): "
        "file://verbindung/"}, true},
      {R"("ort": "links", "art": "baum")", R"("ort": "dialog", "art": "baum")",
       {"ansichten[0]: Eine Baumansicht, Liste oder ein Raster steht nicht im dokument-Bereich; dort nur „art“: "
        "„oxaml“."}, true},
      {R"({"id": "wert", "titel": "Wert")", R"({"id": "zeile", "titel": "Wert")",
       {"ansichten[1]: „spalten“: die Kennung zeile kommt zweimal vor."}, true},
      {R"("vorrang": "option")", R"("vorrang": "Option")",
       {"ansichten[2]: „vorrang“ muss standard oder option sein; standard gilt."}, true},
      {R"("vorgabe": 30.0)", R"("vorgabe": "30")", {"einstellungen[0]: „vorgabe“ passt nicht zum Typ."}, true},
      {R"("Datenbank/Verbindung")", R"("Datenbank//Verbindung")",
       {"einstellungen[0]: „seite“ hat 1 bis 3 Stufen, getrennt mit /, je 1 bis 64 Zeichen."}, true},
      {R"("mysql", "sqlite"])", R"("mysql", "mysql"])",
       {"einstellungen[1]: „werte“ gibt es nur bei text: 1 bis 64 verschiedene Texte (je 1 bis 128 Zeichen), "
        "darunter die Vorgabe."}, true},
      {R"("hervorhebung": "pgsql")", R"("hervorhebung": "plsql")",
       {"sprachen[0]: „hervorhebung“ ist unbekannt: plsql (bekannt: csharp, java, fsharp, javascript, typescript, "
        "json, xml, html, css, yaml, sql, tsql, pgsql, postgresql, mysql, mariadb, sqlite, il)."}, true},
      {R"("zeilenkommentar": "--")", R"("zeilenkommentar": "- -")",
       {"sprachen[0]: „regeln“: „zeilenkommentar“ muss 1 bis 8 Zeichen ohne Leerraum haben."}, true},
      {R"({"osql": "sql"})", R"({"sql": "sql"})",
       {"sprachen[0]: „lspKennungen“: je Endung der Sprache eine gültige Sprachkennung (a–z, 0–9, . + -, höchstens "
        "40): sql"}, true},
      {R"(["dbproj"])", R"(["db proj"])", {"projektdateien[0]: „endungen“ enthält eine ungültige Endung."}, true},
      {R"("basis": "dunkel")", R"("basis": "schwarz")", {"farbschemata[0]: „basis“ muss hell oder dunkel sein."}, true},
      {R"("#FFE38C00")", R"("#FFE38C0")",
       {"farbschemata[0]: „farben“: „akzent“ ist kein bekannter Name mit einer Farbe #RRGGBB oder #AARRGGBB (text, "
        "textSekundaer, textAus, hintergrund, flaeche, leiste, rand, akzent, textAufAkzent, fehler, warnung, "
        "erfolg)."}, true},
      {R"("eigenerPunkt")", R"("eigener Punkt")",
       {"„beitraege“: „eigener Punkt“ ist kein gültiger Name eines Beitragspunkts (a–z, 0–9, . - _, höchstens 64)."},
       true},
  };
  const std::string gut = Vollstaendig();
  for (const Variante& v : varianten) {
    // A fresh copy for each variant, so that faults don't add up from one to the next.
    std::string text = gut;
    std::size_t stelle = text.find(v.suche);
    // Guards the replace below, which throws std::out_of_range for npos. A fixture edit that
    // removes a snippet therefore stops the test here and names the snippet.
    ASSERT_NE(stelle, std::string::npos) << v.suche;
    text.replace(stelle, v.suche.size(), v.ersatz);
    ManifestErgebnis e = ManifestLeser::Lies(text, Ordner);
    // Comparing the whole list also catches follow-on messages: a fault that is reported twice, or
    // that upsets a later check, fails here.
    EXPECT_EQ(Texte(e), v.meldungen) << v.suche;
    EXPECT_EQ(e.Manifest.has_value(), v.brauchbar) << v.suche;
  }
}

TEST(VollstaendigesManifest, RefusesBrokenJsonWithTheReadersDescription) {
  std::string text = Vollstaendig();
  // With only a position given, erase drops everything from the last brace to the end, so the root
  // object stays open. On an empty text rfind gives npos and erase throws.
  text.erase(text.rfind('}'));
  ManifestErgebnis e = ManifestLeser::Lies(text, Ordner);
  EXPECT_FALSE(e.Manifest);
  // Must hold before front() is called below. Broken JSON ends in one message, not in a list of
  // absent fields.
  ASSERT_EQ(e.Fehler->size(), 1u);
  EXPECT_TRUE(e.Fehler->front().starts_with("Kein gültiges JSON: ")) << e.Fehler->front();
  // Only the prefix is pinned. This line asks that some description from the JSON reader follows
  // it, whatever its wording.
  EXPECT_GT(e.Fehler->front().size(), std::string("Kein gültiges JSON: ").size());
}

}  // namespace
}  // namespace ostrel::extensions
