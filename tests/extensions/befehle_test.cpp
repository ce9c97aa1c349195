/*
 * Checks how the manifest sections around commands are read: commands, menus, submenus, bars, bar
 * selections, key bindings, status bar items, file icons and link prefixes. Each test passes a
 * section name and a table to PruefeEintraege, where a row holds the JSON entry, the expected
 * messages and sometimes the printed record. An empty message list stands for an accepted entry.
 * Rows with two mistakes matter most to a maintainer, as they fix which checks run on after a
 * failure and which stop there.
 */
#include <gtest/gtest.h>

#include "manifest_hilfen.h"

namespace ostrel::extensions {
namespace {

using namespace test;

// Id and title are both checked before the entry is given up, so „a b“ with an empty title gives
// two messages. The conditions come later and stop at the first failure: with a broken „freigabe“
// the equally broken „wenn“ is not reported. Positions count from 1, so in „a = b“ the sign stands
// at 3. A quoted value is cut after 64 characters: the apostrophe and 63 of the 70 letters, then
// „…“.
TEST(Befehle, ReadsCommandsWithTheirConditions) {
  PruefeEintraege("befehle", {
      {R"({"id": "Ostrel.Bauen", "titel": "Bauen"})", {},
       "BefehlsBeitrag { Id = Ostrel.Bauen, Titel = Bauen, Kategorie = , Symbol = , Freigabe = , Ersetzt = , Wenn =  }"},
      {R"({"id": "a.b", "titel": "T", "kategorie": "K", "symbol": "s.png", "freigabe": "a && !b",
          "ersetzt": "alt.befehl", "wenn": "x == 1"})", {},
       "BefehlsBeitrag { Id = a.b, Titel = T, Kategorie = K, Symbol = s.png, Freigabe = a && !b, Ersetzt = alt.befehl, "
       "Wenn = x == 1 }"},
      {R"({"id": "a.b"})", {"befehle[0]: „titel“ fehlt."}},
      {R"({"titel": "T"})", {"befehle[0]: „id“ fehlt."}},
      {R"({"id": "a b", "titel": ""})",
       {"befehle[0]: „id“ ist keine gültige Kennung: a b", "befehle[0]: „titel“ ist leer."}},
      {R"({"id": "a.b", "titel": "T", "freigabe": "a &&", "wenn": "(("})",
       {"befehle[0]: „freigabe“ ist ungültig (Am Ende fehlt ein Wert.): a &&"}},
      {R"({"id": "a.b", "titel": "T", "wenn": "a = b"})",
       {"befehle[0]: „wenn“ ist ungültig (Unerwartetes Zeichen an Stelle 3.): a = b"}},
      {R"({"id": "a.b", "titel": "T", "wenn": ""})", {"befehle[0]: „wenn“ ist ungültig (Der Ausdruck ist leer.): "}},
      {R"({"id": "a.b", "titel": "T", "wenn": 5})", {"befehle[0]: „wenn“ muss Text sein."}},
      {R"({"id": "a.b", "titel": "T", "ersetzt": null})", {"befehle[0]: „ersetzt“ fehlt."}},
      {R"({"id": "a.b", "titel": "T", "ersetzt": "x..y"})", {"befehle[0]: „ersetzt“ ist keine gültige Kennung: x..y"}},
      {R"({"id": "a.b", "titel": "T", "kategorie": 1})", {"befehle[0]: „kategorie“ muss Text sein."}},
      {R"({"id": "a.b", "titel": "T", "wenn": "')" + std::string(70, 'x') + R"("})",
       {"befehle[0]: „wenn“ ist ungültig (Der Text ab Stelle 1 ist nicht geschlossen.): '" + std::string(63, 'x') +
        "…"}},
  });
}

// The steps of a place are separated by slashes and none may be empty, so a//b fails although it
// has enough slashes. A bad place hides a bad condition: „a/b c“ with "&&" reports the place
// alone, while the same condition at a/b is reported. An empty title and one of 129 characters
// share one message.
TEST(Befehle, PlacesMenuItemsAtLocationsOfTwoToEightIdentifiers) {
  // Nine steps, one over the limit. The same constant serves as input and in the expected message,
  // so the two cannot drift apart.
  const std::string neun = "a/b/c/d/e/f/g/h/i";
  PruefeEintraege("menues", {
      {R"({"ort": "editor/kontext", "befehl": "a.b"})", {},
       "MenueBeitrag { Ort = editor/kontext, Befehl = a.b, Gruppe = , Wenn = , Titel =  }"},
      {R"({"ort": "a/b/c/d/e/f/g/h", "befehl": "a.b", "gruppe": "", "wenn": "w", "titel": "Eigener Titel"})", {},
       "MenueBeitrag { Ort = a/b/c/d/e/f/g/h, Befehl = a.b, Gruppe = , Wenn = w, Titel = Eigener Titel }"},
      {R"({"ort": "editor", "befehl": "a.b"})", {"menues[0]: „ort“ ist ungültig: editor"}},
      {R"({"ort": ")" + neun + R"(", "befehl": "a.b"})", {"menues[0]: „ort“ ist ungültig: " + neun}},
      {R"({"ort": "a//b", "befehl": "a.b"})", {"menues[0]: „ort“ ist ungültig: a//b"}},
      {R"({"ort": "a/b c", "befehl": "a.b", "wenn": "&&"})", {"menues[0]: „ort“ ist ungültig: a/b c"}},
      {R"({"ort": "a/b", "befehl": "a.b", "wenn": "&&"})",
       {"menues[0]: „wenn“ ist ungültig (An Stelle 1 wird ein Wert erwartet, nicht „&“.): &&"}},
      {R"({"ort": "a/b", "befehl": "a.b", "titel": ""})", {"menues[0]: „titel“ hat 1 bis 128 Zeichen."}},
      {R"({"ort": "a/b", "befehl": "a.b", "titel": ")" + std::string(129, 't') + R"("})",
       {"menues[0]: „titel“ hat 1 bis 128 Zeichen."}},
      {R"({"ort": "a/b"})", {"menues[0]: „befehl“ fehlt."}},
  });
}

// A group of 129 characters is dropped and the submenu stays, with the same printed result as an
// empty group. The title is stricter: 129 characters cost the entry. An empty title is reported
// here as „ist leer“, not with the range of 1 to 128 that menu items use for both cases.
TEST(Befehle, ReadsSubmenusAndDropsAnOverlongGroupSilently) {
  PruefeEintraege("untermenues", {
      {R"({"ort": "haupt/ansicht", "titel": "Mehr", "gruppe": ")" + std::string(129, 'g') + R"("})", {},
       "UntermenueBeitrag { Ort = haupt/ansicht, Titel = Mehr, Gruppe = , Wenn =  }"},
      {R"({"ort": "haupt/ansicht", "titel": "Mehr", "gruppe": "", "wenn": "a"})", {},
       "UntermenueBeitrag { Ort = haupt/ansicht, Titel = Mehr, Gruppe = , Wenn = a }"},
      {R"({"ort": "haupt/ansicht", "titel": "Mehr", "gruppe": "g1"})", {},
       "UntermenueBeitrag { Ort = haupt/ansicht, Titel = Mehr, Gruppe = g1, Wenn =  }"},
      {R"({"ort": "haupt/ansicht", "titel": ""})", {"untermenues[0]: „titel“ ist leer."}},
      {R"({"ort": "haupt/ansicht", "titel": ")" + std::string(129, 't') + R"("})",
       {"untermenues[0]: „titel“ hat 1 bis 128 Zeichen."}},
      {R"({"ort": "haupt", "titel": "T"})", {"untermenues[0]: „ort“ ist ungültig: haupt"}},
      {R"({"ort": "a/b", "titel": "T", "wenn": "("})", {"untermenues[0]: „wenn“ ist ungültig (Am Ende fehlt ein Wert.): ("}},
  });
}

// The prefix „ansicht/“ is allowed once in front and in lower case, and the rest need not be an
// identifier of one step: „ansicht/“ alone and „ansicht/ansicht/x“ pass, while „a/b“ and
// „Ansicht/x“ fail. A malformed place hides the bad command after it, but a missing place does not
// keep the condition from being checked, hence the two messages in the last row.
TEST(Befehle, ReadsBarEntriesWhoseNamesMayHoldViewPaths) {
  PruefeEintraege("leisten", {
      {R"({"ort": "ansicht/ostrel.baum", "befehl": "a.b"})", {},
       "LeistenBeitrag { Ort = ansicht/ostrel.baum, Befehl = a.b, Wenn =  }"},
      {R"({"ort": "ansicht/", "befehl": "a.b"})", {}},
      {R"({"ort": "editor.titel_leiste-1", "befehl": "a.b", "wenn": "a"})", {}},
      {R"({"ort": "ansicht/ansicht/x", "befehl": "a.b"})", {}},
      {R"({"ort": "a/b", "befehl": "a.b"})", {"leisten[0]: „ort“ ist keine Kennung: a/b"}},
      {R"({"ort": "Ansicht/x", "befehl": "a.b"})", {"leisten[0]: „ort“ ist keine Kennung: Ansicht/x"}},
      {R"({"ort": ")" + std::string(257, 'l') + R"(", "befehl": "x y"})",
       {"leisten[0]: „ort“ ist keine Kennung: " + std::string(64, 'l') + "…"}},
      {R"({"ort": "l", "befehl": "x y"})", {"leisten[0]: „befehl“ ist keine gültige Kennung: x y"}},
      {R"({"befehl": "a.b", "wenn": "!"})",
       {"leisten[0]: „ort“ fehlt.", "leisten[0]: „wenn“ ist ungültig (Am Ende fehlt ein Wert.): !"}},
  });
}

// Whole numbers are pulled to the nearest limit without a message: a width of 1000 becomes 600 and
// -5 becomes 0, a rank of 20000 becomes 10000. What cannot be read as such a number gives 0
// instead of a limit, namely 12.5, "5", null and 99999999999, which does not fit into 32 bits. A
// missing place means standard, but an empty one is an error, and „ansicht/x“, valid for bar
// entries, is refused here.
TEST(Befehle, ClampsTheNumbersOfBarSelections) {
  PruefeEintraege("leistenauswahl", {
      {R"({"id": "a.wahl"})", {},
       "LeistenauswahlBeitrag { Id = a.wahl, Ort = standard, Befehl = , Kurzinfo = , Breite = 0, Vorrang = 0, Wenn =  }"},
      {R"({"id": "a.wahl", "ort": "eigene", "befehl": "a.b", "kurzinfo": "K", "breite": 1000, "vorrang": 20000,
          "wenn": "w"})", {},
       "LeistenauswahlBeitrag { Id = a.wahl, Ort = eigene, Befehl = a.b, Kurzinfo = K, Breite = 600, Vorrang = 10000, "
       "Wenn = w }"},
      {R"({"id": "a.wahl", "breite": -5, "vorrang": -20000})", {},
       "LeistenauswahlBeitrag { Id = a.wahl, Ort = standard, Befehl = , Kurzinfo = , Breite = 0, Vorrang = -10000, "
       "Wenn =  }"},
      {R"({"id": "a.wahl", "breite": 12.5, "vorrang": "5"})", {},
       "LeistenauswahlBeitrag { Id = a.wahl, Ort = standard, Befehl = , Kurzinfo = , Breite = 0, Vorrang = 0, Wenn =  }"},
      {R"({"id": "a.wahl", "breite": 99999999999, "vorrang": null})", {},
       "LeistenauswahlBeitrag { Id = a.wahl, Ort = standard, Befehl = , Kurzinfo = , Breite = 0, Vorrang = 0, Wenn =  }"},
      {R"({"id": "a.wahl", "ort": "a b"})", {"leistenauswahl[0]: „ort“ ist keine Leiste: a b"}},
      {R"({"id": "a.wahl", "ort": ""})", {"leistenauswahl[0]: „ort“ ist keine Leiste: "}},
      {R"({"id": "a.wahl", "ort": "ansicht/x"})", {"leistenauswahl[0]: „ort“ ist keine Leiste: ansicht/x"}},
      {R"({"id": "a.wahl", "befehl": null})", {"leistenauswahl[0]: „befehl“ fehlt."}},
      {R"({"id": "a.wahl", "kurzinfo": ")" + std::string(1001, 'k') + R"(", "wenn": "&"})",
       {"leistenauswahl[0]: „kurzinfo“ hat höchstens 1000 Zeichen."}},
  });
}

// The key text is kept as written, including its capitals. The condition follows the same grammar
// as for commands, so the second word in „a b“ is an unexpected character at position 3.
TEST(Befehle, BindsKeysToCommands) {
  PruefeEintraege("kuerzel", {
      {R"({"befehl": "a.b", "taste": "Strg+Umschalt+B", "wenn": "editorFokus"})", {},
       "KuerzelBeitrag { Befehl = a.b, Taste = Strg+Umschalt+B, Wenn = editorFokus }"},
      {R"({"befehl": "a.b"})", {"kuerzel[0]: „taste“ fehlt."}},
      {R"({"befehl": "a.b", "taste": "F5", "wenn": "a b"})",
       {"kuerzel[0]: „wenn“ ist ungültig (Unerwartetes Zeichen an Stelle 3.): a b"}},
  });
}

// The id is the one required field. „rechts“ takes effect as a JSON true; the text "true" leaves
// it False without a message. The limits for „text“ and „kurzinfo“ differ, 256 and 1000, but
// exceeding either gives the same message, so it does not tell which field was too long.
TEST(Befehle, ReadsStatusBarItems) {
  PruefeEintraege("statusleiste", {
      {R"({"id": "a.status", "rechts": "true"})", {},
       "StatusleistenBeitrag { Id = a.status, Text = , Symbol = , Kurzinfo = , Befehl = , Rechts = False, Vorrang = 0, "
       "Wenn =  }"},
      {R"({"id": "a.status", "text": "Zeile 1", "symbol": "s", "kurzinfo": "k", "befehl": "a.b", "rechts": true,
          "vorrang": -12, "wenn": "w"})", {},
       "StatusleistenBeitrag { Id = a.status, Text = Zeile 1, Symbol = s, Kurzinfo = k, Befehl = a.b, Rechts = True, "
       "Vorrang = -12, Wenn = w }"},
      {R"({"id": "a.status", "text": ")" + std::string(257, 't') + R"("})",
       {"statusleiste[0]: „text“ hat höchstens 256, „kurzinfo“ höchstens 1000 Zeichen."}},
      {R"({"id": "a.status", "kurzinfo": ")" + std::string(1001, 'k') + R"("})",
       {"statusleiste[0]: „text“ hat höchstens 256, „kurzinfo“ höchstens 1000 Zeichen."}},
      {R"({"id": "a.status", "befehl": 3})", {"statusleiste[0]: „befehl“ muss Text sein."}},
      {R"({"text": "x"})", {"statusleiste[0]: „id“ fehlt."}},
  });
}

// Extensions lose the leading dot, are lowered and then freed of duplicates, so .OST and ost leave
// a single ost, and tar.gz may keep its inner dot. The colour keeps its letter case and takes
// exactly six digits, unlike in colour schemes, where eight are allowed too. A wrong extension and
// a missing symbol are reported together.
TEST(Befehle, GivesFilesIconsByExtensionOrKind) {
  // Shared by several mistakes: both „endungen“ and „art“, neither of them, an „art“ that is empty
  // or has 65 characters, and a malformed colour. A missing symbol or a faulty extension list has
  // a message of its own.
  const std::string meldung =
      "dateisymbole[0]: ein Dateisymbol braucht „endungen“ oder „art“ (nicht beides), ein „symbol“ und als „farbe“ "
      "#RRGGBB.";
  PruefeEintraege("dateisymbole", {
      {R"({"endungen": [".OST", "ost", "tar.gz"], "symbol": "ost.svg", "farbe": "#aBcDeF"})", {},
       "DateisymbolBeitrag { Endungen = [ost, tar.gz], Art = , Symbol = ost.svg, Farbe = #aBcDeF }"},
      {R"({"art": "ordner", "symbol": "o.svg"})", {},
       "DateisymbolBeitrag { Endungen = [], Art = ordner, Symbol = o.svg, Farbe =  }"},
      {R"({"endungen": ["ost"], "art": "ordner", "symbol": "o.svg"})", {meldung}},
      {R"({"symbol": "o.svg"})", {meldung}},
      {R"({"art": "ordner", "symbol": "o.svg", "farbe": "123456"})", {meldung}},
      {R"({"art": "ordner", "symbol": "o.svg", "farbe": "#12345678"})", {meldung}},
      {R"({"art": "", "symbol": "o.svg"})", {meldung}},
      {R"({"art": ")" + std::string(65, 'a') + R"(", "symbol": "o.svg"})", {meldung}},
      {R"({"art": "ordner"})", {"dateisymbole[0]: „symbol“ fehlt."}},
      {R"({"endungen": [], "symbol": "o.svg"})", {"dateisymbole[0]: „endungen“ muss eine Liste mit 1 bis 32 Endungen sein."}},
      {R"({"endungen": ["a b"], "art": "x"})",
       {"dateisymbole[0]: „endungen“ enthält eine ungültige Endung.", "dateisymbole[0]: „symbol“ fehlt."}},
  });
}

TEST(Befehle, TiesLinkPrefixesWithAnOwnSchemeToCommands) {
  auto meldung = [](std::string_view wert) {
    return "verweise[0]: „praefix“ braucht ein eigenes Schema mit etwas dahinter (etwa ostrel-studio://gemeinsam/): " +
           std::string(wert);
  };
  PruefeEintraege("verweise", {
      {R"({"praefix": "OSTREL-Studio+x.1://Gemeinsam/", "befehl": "a.b"})", {},
       "VerweisBeitrag { Praefix = ostrel-studio+x.1://Gemeinsam/, Befehl = a.b }"},
      {R"({"praefix": "File://x", "befehl": "a.b"})", {meldung("File://x")}},
      {R"({"praefix": "abc://", "befehl": "a.b"})", {meldung("abc://")}},
      {R"({"praefix": "://x", "befehl": "a.b"})", {meldung("://x")}},
      {R"({"praefix": "1abc://x", "befehl": "a.b"})", {meldung("1abc://x")}},
      {R"({"praefix": "abc://x y", "befehl": "a.b"})", {meldung("abc://x y")}},
      {R"({"praefix": "a_b://x", "befehl": "a.b"})", {meldung("a_b://x")}},
      {R"({"praefix": "abc://x\u0007", "befehl": "a.b"})", {meldung("abc://x\a")}},
      {R"({"praefix": "abc:/x", "befehl": "a.b"})", {meldung("abc:/x")}},
      {R"({"praefix": "abc://)" + std::string(251, 'x') + R"(", "befehl": "a.b"})",
       {meldung("abc://" + std::string(58, 'x') + "…")}},
      {R"({"praefix": "abc://x"})", {"verweise[0]: „befehl“ fehlt."}},
  });
}

}  // namespace
}  // namespace ostrel::extensions
