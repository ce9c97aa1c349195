/*
 * Feeds single view entries, written as JSON text, to the manifest reader and compares the
 * messages and the printed record that come back. Ansicht builds an entry around a place and a
 * kind, Spalten supplies a column list for it, and the tests hang further fields on the end. Three
 * of the tests hand their table to PruefeEintraege as rows of entry, expected messages and, in
 * some rows, the printed record. The filter test runs its own loop instead, because it compares
 * the filter list alone.
 */
#include <gtest/gtest.h>

#include "manifest_hilfen.h"

namespace ostrel::extensions {
namespace {

using namespace test;

// The text stops just before the rejected place, so a row appends that place and a full stop: for
// „oben“ the message ends in „nicht oben.“.
const std::string OrtMeldung =
    "ansichten[0]: „ort“ muss links, rechts, unten, dokument, dialog oder (für oxaml) eigenschaften:<Fenster> sein, "
    "nicht ";
// A missing list, an empty one, an object in its place and a list of 33 columns share this text,
// so a row that expects it does not show which of these checks refused the entry.
const std::string SpaltenMeldung = "ansichten[0]: „spalten“ muss eine Liste mit 1 bis 32 Spalten sein.";
// There is no lower bound here, unlike for columns: an empty filter list is accepted, while null
// and 17 entries are refused.
const std::string FilterMeldung = "ansichten[0]: „filter“ muss eine Liste mit höchstens 16 Einträgen sein.";
// The presence of the key is enough. A baum with "spalten": null gets this message although it
// names no column at all.
const std::string NurListe = "ansichten[0]: „spalten“ und „filter“ gibt es nur für liste und raster.";
// One message covers four fields. It is expected as soon as one of them stands in a view without
// „endungen“, even as "binaer": false, and it takes the place of a complaint about the value, as
// with "merken": 1.
const std::string NurEditor =
    "ansichten[0]: „vorrang“, „binaer“, „teilung“ und „merken“ gibt es nur für Editoren (oxaml-Ansichten mit "
    "„endungen“); übergangen.";

// mehr is pasted in as finished JSON members, without a leading comma; ort and art go between
// quotes without escaping. With Spalten(1) as mehr the entry ends in "spalten": [{"id": "s0"}]}.
// The id and the title are fixed, so rows about a missing title or kind write out their JSON by
// hand.
std::string Ansicht(std::string_view ort, std::string_view art, std::string_view mehr = {}) {
  std::string text = R"({"id": "a.sicht", "titel": "Sicht", "ort": ")" + std::string(ort) + R"(", "art": ")" +
                     std::string(art) + "\"";
  // The comma is added together with the members, since one left before the closing brace would
  // make the JSON invalid.
  if (!mehr.empty()) text += ", " + std::string(mehr);
  return text + "}";
}

// Returns one member rather than an object, ready to be passed as mehr. The ids run from s0
// upwards and never repeat, so Spalten(32) and Spalten(33) differ in nothing but the count. With n
// = 0 the list is empty.
std::string Spalten(int n) {
  std::string aus = R"("spalten": [)";
  // At i = 0 no comma is put in front. The std::string around the literal is needed because two
  // character pointers cannot be added.
  for (int i = 0; i < n; ++i) aus += (i ? "," : "") + std::string(R"({"id": "s)") + std::to_string(i) + "\"}";
  return aus + "]";
}

// Place and kind are matched without regard to case and kept in lower case: „Links“ prints as
// links, and „Tabelle“ is reported as tabelle. „Zeichnung“ becomes the kind oxaml with Zeichnung =
// True. A place starting with „eigenschaften:“ needs a name after the colon and the kind oxaml;
// otherwise the place itself is reported. A list in the document area is refused even though its
// column is valid.
TEST(Ansichten, NormalisesAreaAndKind) {
  PruefeEintraege("ansichten", {
      {Ansicht("Links", "Zeichnung"), {},
       "AnsichtsBeitrag { Id = a.sicht, Titel = Sicht, Ort = links, Art = oxaml, Mehrfach = False, Haken = False, "
       "Umordnen = False, Endungen = , AufWunsch = False, Editor = , Zeichnung = True, Spalten = [], Filter = [], "
       "Suche = False }"},
      {Ansicht("unten", "WERTEEINGABE"), {}},
      {Ansicht("dokument", "werte"), {}},
      {Ansicht("dokument", "werteEingabe"), {}},
      {Ansicht("eigenschaften:Hauptfenster", "oxaml"), {}},
      {Ansicht("eigenschaften:", "oxaml"), {OrtMeldung + "eigenschaften:."}},
      {Ansicht("eigenschaften:fenster", "baum"), {OrtMeldung + "eigenschaften:fenster."}},
      {Ansicht("oben", "baum"), {OrtMeldung + "oben."}},
      {Ansicht("links", "Tabelle"), {"ansichten[0]: „art“ ist unbekannt: tabelle"}},
      {Ansicht("dialog", "baum"),
       {"ansichten[0]: Eine Baumansicht, Liste oder ein Raster steht nicht im dokument-Bereich; dort nur „art“: "
        "„oxaml“."}},
      {Ansicht("dokument", "LISTE", Spalten(1)),
       {"ansichten[0]: Eine Baumansicht, Liste oder ein Raster steht nicht im dokument-Bereich; dort nur „art“: "
        "„oxaml“."}},
      {R"({"id": "a.sicht", "ort": "links", "art": "baum"})", {"ansichten[0]: „titel“ fehlt."}},
      {R"({"id": "a.sicht", "titel": "T", "ort": "links"})", {"ansichten[0]: „art“ fehlt."}},
  });
}

// A width of 0, 4001 or 12.5 is left empty without a message and the column stays. Columns are
// sortable unless told otherwise, so null still gives True. In the list, „umordnen“ prints as
// False, again without a message. A column lacking its id yields two messages, first for the field
// and then for the column, whereas an id of 600 characters or a bare number yields just the
// second.
TEST(Ansichten, ReadsColumnsOfListAndGridViews) {
  PruefeEintraege("ansichten", {
      {Ansicht("links", "LISTE", R"("spalten": [{"id": "name", "titel": "Name", "breite": 200, "rechts": true,
                                               "bearbeitbar": true, "haken": true, "sortierbar": null},
                                              {"id": "b0", "breite": 0}, {"id": "b1", "breite": 4001},
                                              {"id": "b2", "breite": 12.5, "sortierbar": false}],
                                   "suche": true, "umordnen": true)"),
       {},
       "AnsichtsBeitrag { Id = a.sicht, Titel = Sicht, Ort = links, Art = liste, Mehrfach = False, Haken = False, "
       "Umordnen = False, Endungen = , AufWunsch = False, Editor = , Zeichnung = False, Spalten = [ListenSpalte { Id = "
       "name, Titel = Name, Breite = 200, Rechts = True, Bearbeitbar = True, Haken = True, Sortierbar = True }, "
       "ListenSpalte { Id = b0, Titel = , Breite = , Rechts = False, Bearbeitbar = False, Haken = False, Sortierbar = "
       "True }, ListenSpalte { Id = b1, Titel = , Breite = , Rechts = False, Bearbeitbar = False, Haken = False, "
       "Sortierbar = True }, ListenSpalte { Id = b2, Titel = , Breite = , Rechts = False, Bearbeitbar = False, Haken = "
       "False, Sortierbar = False }], Filter = [], Suche = True }"},
      {Ansicht("links", "raster", Spalten(32)), {}},
      {Ansicht("links", "raster", Spalten(33)), {SpaltenMeldung}},
      {Ansicht("links", "liste"), {SpaltenMeldung}},
      {Ansicht("links", "liste", R"("spalten": [])"), {SpaltenMeldung}},
      {Ansicht("links", "liste", R"("spalten": {})"), {SpaltenMeldung}},
      {Ansicht("links", "liste", R"("spalten": [1])"), {"ansichten[0]: „spalten“: jede Spalte braucht eine „id“."}},
      {Ansicht("links", "liste", R"("spalten": [{"titel": "x"}])"),
       {"ansichten[0]: „spalten“: „id“ fehlt.", "ansichten[0]: „spalten“: jede Spalte braucht eine „id“."}},
      {Ansicht("links", "liste", R"("spalten": [{"id": ")" + std::string(600, 'i') + R"("}])"),
       {"ansichten[0]: „spalten“: jede Spalte braucht eine „id“."}},
      {Ansicht("links", "liste", R"("spalten": [{"id": "x"}, {"id": "x"}])"),
       {"ansichten[0]: „spalten“: die Kennung x kommt zweimal vor."}},
      {Ansicht("links", "baum", R"("spalten": null)"), {NurListe}},
      {Ansicht("links", "baum", R"("filter": null, "suche": true, "umordnen": true)"), {NurListe}},
  });
}

// An entry without „werte“ is a switch, which needs a title and starts as true. One with „werte“
// is a choice whose default is an index: with three values 2 is kept, while 3, -1 and the text "1"
// fall back to 0, and its title is dropped. The 17 entries are plain texts, each wrong in itself,
// yet the count alone is reported.
TEST(Ansichten, ReadsSwitchAndChoiceFilters) {
  const std::string werteMeldung = "ansichten[0]: „filter“ f: „werte“ muss 1 bis 100 Texte haben.";
  auto mitFilter = [](std::string_view filter) { return Ansicht("links", "liste", Spalten(1) + ", \"filter\": " + std::string(filter)); };
  auto filterDruck = [](const ManifestErgebnis& e) {
    // The list must be tested first, because at(0) throws on an empty one, and a refused filter
    // takes the whole view out of the list.
    return e.Manifest->Beitraege.Ansichten->empty() ? std::string()
                                                     : DruckeListe(e.Manifest->Beitraege.Ansichten->at(0).Filter);
  };
  struct {
    std::string filter;
    std::vector<std::string> meldungen;
    // An empty text means that the view is expected to be gone; "[]" means that it is there with
    // no filters.
    std::string druck;
  } faelle[] = {
      {"[]", {}, "[]"},
      {R"([{"id": "f", "titel": "Nur offene"}])", {},
       "[ListenFilter { Id = f, Titel = Nur offene, Werte = , Vorgabe = true, Kurzinfo =  }]"},
      {R"([{"id": "f", "titel": "T", "vorgabe": false, "kurzinfo": "K"}])", {},
       "[ListenFilter { Id = f, Titel = T, Werte = , Vorgabe = false, Kurzinfo = K }]"},
      {R"([{"id": "f", "werte": ["a", "b", "c"], "vorgabe": 2, "titel": "übergangen"}])", {},
       "[ListenFilter { Id = f, Titel = , Werte = [a, b, c], Vorgabe = 2, Kurzinfo =  }]"},
      {R"([{"id": "f", "werte": ["a", "b", "c"], "vorgabe": 3}])", {},
       "[ListenFilter { Id = f, Titel = , Werte = [a, b, c], Vorgabe = 0, Kurzinfo =  }]"},
      {R"([{"id": "f", "werte": ["a", "b", "c"], "vorgabe": -1}])", {},
       "[ListenFilter { Id = f, Titel = , Werte = [a, b, c], Vorgabe = 0, Kurzinfo =  }]"},
      {R"([{"id": "f", "werte": ["a", "b", "c"], "vorgabe": "1"}])", {},
       "[ListenFilter { Id = f, Titel = , Werte = [a, b, c], Vorgabe = 0, Kurzinfo =  }]"},
      {"null", {FilterMeldung}, ""},
      {TextArray(17, [](std::size_t) { return std::string("x"); }), {FilterMeldung}, ""},
      {R"([{"id": "f"}])", {"ansichten[0]: „filter“: „titel“ fehlt."}, ""},
      {R"([{"titel": "T"}])",
       {"ansichten[0]: „filter“: „id“ fehlt.", "ansichten[0]: „filter“: jeder Eintrag braucht eine eigene „id“."}, ""},
      {R"([{"id": "f", "titel": "T"}, {"id": "f", "titel": "T"}])",
       {"ansichten[0]: „filter“: jeder Eintrag braucht eine eigene „id“."}, ""},
      {R"(["f"])", {"ansichten[0]: „filter“: jeder Eintrag braucht eine eigene „id“."}, ""},
      {R"([{"id": "f", "werte": []}])", {werteMeldung}, ""},
      {R"([{"id": "f", "werte": [""]}])", {werteMeldung}, ""},
      {R"([{"id": "f", "werte": ["a", 1]}])", {werteMeldung}, ""},
      {R"([{"id": "f", "werte": [")" + std::string(257, 'w') + R"("]}])", {werteMeldung}, ""},
      {R"([{"id": "f", "werte": )" + TextArray(101, [](std::size_t i) { return std::to_string(i); }) + "}]",
       {werteMeldung}, ""},
  };
  for (const auto& f : faelle) {
    ManifestErgebnis e = MitEintraegen("ansichten", mitFilter(f.filter));
    // Ends the test when there is no manifest, since filterDruck dereferences it. The two
    // comparisons below let the loop go on and print the filter text, which tells the failing row.
    ASSERT_TRUE(e.Manifest);
    EXPECT_EQ(Texte(e), f.meldungen) << f.filter;
    EXPECT_EQ(filterDruck(e), f.druck) << f.filter;
  }
}

// „endungen“ is what gives a document view its editor data; the bare "*" already yields a full set
// of defaults. Extensions lose their leading dot and are lowered, so „.Ostrel“ becomes ostrel, and
// "*" may not stand beside others. „vorrang“ is matched exactly, unlike place and kind: „Option“
// is reported and standard applies. A key in „merken“ may have 64 characters but not 65.
TEST(Ansichten, MakesDocumentViewsWithExtensionsEditors) {
  PruefeEintraege("ansichten", {
      {Ansicht("dokument", "oxaml", R"("endungen": ["*"])"), {},
       "AnsichtsBeitrag { Id = a.sicht, Titel = Sicht, Ort = dokument, Art = oxaml, Mehrfach = False, Haken = False, "
       "Umordnen = False, Endungen = [*], AufWunsch = False, Editor = EditorAngaben { NurAufWunsch = False, Binaer = "
       "False, Teilung = , Merken =  }, Zeichnung = False, Spalten = [], Filter = [], Suche = False }"},
      {Ansicht("dokument", "oxaml", R"("endungen": [".Ostrel"], "vorrang": "option", "binaer": true,
                                      "teilung": "rechts", "merken": "a.B_c-1", "aufWunsch": true, "mehrfach": true,
                                      "haken": true)"),
       {},
       "AnsichtsBeitrag { Id = a.sicht, Titel = Sicht, Ort = dokument, Art = oxaml, Mehrfach = True, Haken = True, "
       "Umordnen = False, Endungen = [ostrel], AufWunsch = True, Editor = EditorAngaben { NurAufWunsch = True, Binaer "
       "= True, Teilung = rechts, Merken = a.B_c-1 }, Zeichnung = False, Spalten = [], Filter = [], Suche = False }"},
      {Ansicht("dokument", "oxaml", R"("endungen": ["*", "txt"])"),
       {"ansichten[0]: „endungen“ enthält eine ungültige Endung."}},
      {Ansicht("links", "oxaml", R"("endungen": ["txt"])"),
       {"ansichten[0]: „endungen“ gibt es nur für oxaml-Ansichten im Dokumentbereich; übergangen."}},
      {Ansicht("links", "oxaml", R"("merken": 1)"), {NurEditor}},
      {Ansicht("dokument", "oxaml", R"("binaer": false)"), {NurEditor}},
      {Ansicht("dokument", "oxaml", R"("endungen": ["txt"], "vorrang": "Option")"),
       {"ansichten[0]: „vorrang“ muss standard oder option sein; standard gilt."}},
      {Ansicht("dokument", "oxaml", R"("endungen": ["txt"], "vorrang": null)"),
       {"ansichten[0]: „vorrang“ muss standard oder option sein; standard gilt."}},
      {Ansicht("dokument", "oxaml", R"("endungen": ["txt"], "teilung": "mitte")"),
       {"ansichten[0]: „teilung“ muss oben, unten, links oder rechts sein; übergangen."}},
      {Ansicht("dokument", "oxaml", R"("endungen": ["txt"], "merken": ")" + std::string(64, 'm') + "\""), {}},
      {Ansicht("dokument", "oxaml", R"("endungen": ["txt"], "merken": ")" + std::string(65, 'm') + "\""),
       {"ansichten[0]: „merken“ muss ein Schlüssel bis 64 Zeichen sein (Buchstaben, Ziffern, . _ -); übergangen."}},
      {Ansicht("dokument", "oxaml", R"("endungen": ["txt"], "merken": "a b")"),
       {"ansichten[0]: „merken“ muss ein Schlüssel bis 64 Zeichen sein (Buchstaben, Ziffern, . _ -); übergangen."}},
      {Ansicht("dokument", "oxaml", R"("endungen": ["txt"], "merken": "a/b")"),
       {"ansichten[0]: „merken“ muss ein Schlüssel bis 64 Zeichen sein (Buchstaben, Ziffern, . _ -); übergangen."}},
  });
}

}  // namespace
}  // namespace ostrel::extensions
