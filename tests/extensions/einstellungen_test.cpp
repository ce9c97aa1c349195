/*
 * Checks how settings entries are read: type and default, the fixed choices of a text setting, and
 * the page it is placed on. Einstellung builds an entry from a type, a default in raw JSON and
 * further members, and each test passes a table of such entries with the expected messages and, in
 * some rows, the printed record to PruefeEintraege. Faults in the choices or the page refuse the
 * entry, whereas an unusable page rank is just adjusted or dropped.
 */
#include <gtest/gtest.h>

#include "manifest_hilfen.h"

namespace ostrel::extensions {
namespace {

using namespace test;

// Covers wrong count, duplicates, empty or overlong texts, a missing default and a type other than
// text, so one row per cause is needed to pin them down.
const std::string WerteMeldung =
    "einstellungen[0]: „werte“ gibt es nur bei text: 1 bis 64 verschiedene Texte (je 1 bis 128 Zeichen), darunter "
    "die Vorgabe.";
const std::string SeitenMeldung = "einstellungen[0]: „seite“ hat 1 bis 3 Stufen, getrennt mit /, je 1 bis 64 Zeichen.";

// vorgabe is inserted as raw JSON, while typ is put between quotes. A text default therefore
// brings its own quotes: R"("a")" gives "vorgabe": "a", and plain true gives a truth value. This
// also lets a row pass a default of the wrong kind.
std::string Einstellung(std::string_view typ, std::string_view vorgabe, std::string_view mehr = {}) {
  std::string text = R"({"schluessel": "probe.wert", "titel": "Wert", "typ": ")" + std::string(typ) +
                     R"(", "vorgabe": )" + std::string(vorgabe);
  if (!mehr.empty()) text += ", " + std::string(mehr);
  return text + "}";
}

// The default is stored as its source text, not as a parsed value: 1.50e0 keeps its zeros and the
// text keeps its quotes and escapes. That is why the expected record is a raw literal there.
// „offen“ takes effect for text and stays False for bool, without a message. The type ignores
// case.
TEST(Einstellungen, KeepsTheDefaultAsWrittenAndChecksItsKind) {
  PruefeEintraege("einstellungen", {
      {Einstellung("Bool", "true", R"("offen": true)"), {},
       "EinstellungsBeitrag { Schluessel = probe.wert, Typ = bool, Vorgabe = true, Titel = Wert, Werte = , Seite = , "
       "Offen = False, SeitenRang =  }"},
      {Einstellung("zahl", "1.50e0"), {},
       "EinstellungsBeitrag { Schluessel = probe.wert, Typ = zahl, Vorgabe = 1.50e0, Titel = Wert, Werte = , Seite = , "
       "Offen = False, SeitenRang =  }"},
      {Einstellung("text", R"("a\u0020\"b\"")", R"("offen": true)"), {},
       R"(EinstellungsBeitrag { Schluessel = probe.wert, Typ = text, Vorgabe = "a\u0020\"b\"", Titel = Wert, Werte = , Seite = , Offen = True, SeitenRang =  })"},
      {Einstellung("zahl", R"("5")"), {"einstellungen[0]: „vorgabe“ passt nicht zum Typ."}},
      {Einstellung("bool", "null"), {"einstellungen[0]: „vorgabe“ passt nicht zum Typ."}},
      {Einstellung("liste", "1"), {"einstellungen[0]: „typ“ muss bool, text oder zahl sein."}},
      {R"({"schluessel": "probe.wert", "titel": "Wert", "typ": "bool"})", {"einstellungen[0]: „vorgabe“ fehlt."}},
      {R"({"schluessel": "probe.wert", "titel": "Wert", "vorgabe": true})", {"einstellungen[0]: „typ“ fehlt."}},
      {R"({"schluessel": "probe wert", "typ": "bool", "vorgabe": true})",
       {"einstellungen[0]: „schluessel“ ist keine gültige Kennung: probe wert", "einstellungen[0]: „titel“ fehlt."}},
  });
}

// The default is compared by content with the choices, though it is stored with quotes. The rows
// with 65 and 64 numbers share the default "0", so the count alone decides between them. For bool
// and zahl the mere presence of „werte“ is refused, even if the list holds the default or is
// empty.
TEST(Einstellungen, AllowsChoicesOnlyForTextSettingsThatHoldTheDefault) {
  PruefeEintraege("einstellungen", {
      {Einstellung("text", R"("a")", R"("werte": ["a", "b"])"), {},
       "EinstellungsBeitrag { Schluessel = probe.wert, Typ = text, Vorgabe = \"a\", Titel = Wert, Werte = [a, b], "
       "Seite = , Offen = False, SeitenRang =  }"},
      {Einstellung("text", R"("a")", R"("werte": ["b", "c"])"), {WerteMeldung}},
      {Einstellung("text", R"("a")", R"("werte": ["a", "a"])"), {WerteMeldung}},
      {Einstellung("text", R"("a")", R"("werte": ["a", ""])"), {WerteMeldung}},
      {Einstellung("text", R"("0")", R"("werte": )" + TextArray(65, [](std::size_t i) { return std::to_string(i); })),
       {WerteMeldung}},
      {Einstellung("text", R"("0")", R"("werte": )" + TextArray(64, [](std::size_t i) { return std::to_string(i); })),
       {}},
      {Einstellung("text", R"("a")", R"("werte": [")" + std::string(129, 'a') + R"(", "a"])"), {WerteMeldung}},
      {Einstellung("text", R"("a")", R"("werte": null)"), {WerteMeldung}},
      {Einstellung("bool", "true", R"("werte": ["true"])"), {WerteMeldung}},
      {Einstellung("zahl", "1", R"("werte": [])"), {WerteMeldung}},
  });
}

// Blanks around the whole page are trimmed, but blanks next to an inner slash are an error, as in
// „a / b“. The rank is held between 0 and 100000, so 250000 becomes 100000 and -5 becomes 0. A
// rank of 2.5 is left empty, and so is a rank of 7 without a page; neither gives a message.
TEST(Einstellungen, PlacesSettingsOnPagesOfUpToThreeSteps) {
  PruefeEintraege("einstellungen", {
      {Einstellung("bool", "false", R"("seite": "  Editor/Schrift ", "seitenrang": 250000)"), {},
       "EinstellungsBeitrag { Schluessel = probe.wert, Typ = bool, Vorgabe = false, Titel = Wert, Werte = , Seite = "
       "Editor/Schrift, Offen = False, SeitenRang = 100000 }"},
      {Einstellung("bool", "false", R"("seite": "a/b/c", "seitenrang": -5)"), {},
       "EinstellungsBeitrag { Schluessel = probe.wert, Typ = bool, Vorgabe = false, Titel = Wert, Werte = , Seite = "
       "a/b/c, Offen = False, SeitenRang = 0 }"},
      {Einstellung("bool", "false", R"("seite": "a", "seitenrang": 2.5)"), {},
       "EinstellungsBeitrag { Schluessel = probe.wert, Typ = bool, Vorgabe = false, Titel = Wert, Werte = , Seite = "
       "a, Offen = False, SeitenRang =  }"},
      {Einstellung("bool", "false", R"("seitenrang": 7)"), {},
       "EinstellungsBeitrag { Schluessel = probe.wert, Typ = bool, Vorgabe = false, Titel = Wert, Werte = , Seite = , "
       "Offen = False, SeitenRang =  }"},
      {Einstellung("bool", "false", R"("seite": "a / b")"), {SeitenMeldung}},
      {Einstellung("bool", "false", R"("seite": "a/b/c/d")"), {SeitenMeldung}},
      {Einstellung("bool", "false", R"("seite": "a//b")"), {SeitenMeldung}},
      {Einstellung("bool", "false", R"("seite": "")"), {SeitenMeldung}},
      {Einstellung("bool", "false", R"("seite": "a\u0001b")"), {SeitenMeldung}},
      {Einstellung("bool", "false", R"("seite": ")" + std::string(65, 's') + "\""), {SeitenMeldung}},
  });
}

}  // namespace
}  // namespace ostrel::extensions
