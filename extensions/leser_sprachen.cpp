// Entry reader of the point "sprachen": languages with their extensions, highlighting,
// rules, read-only locations and language-server ids.

#include <algorithm>

#include "base/text.h"
#include "extensions/leser_hilfen_intern.h"
#include "extensions/manifest_leser_intern.h"
#include "extensions/zeichen.h"

namespace ostrel::extensions::leser {

using hilfen::Feld;
using hilfen::IstWahr;
using G = SprachGrenzen;

namespace {

// Builds one SprachBeitrag from one JSON element or rejects the element whole. Sprache checks the
// fields in turn and stops at the first invalid one, except that a missing id or name is held back
// until the end so the other fields are still examined. The rules block goes to Regeln, which does
// not write to Meldungen but hands back a single problem text; Merke keeps the first problem and
// ignores later ones, and Sprache turns it into one message. The extensions must be read before
// "lspKennungen", whose keys are checked against them.
void Merke(std::optional<std::string>& problem, std::string text) {
  if (!problem) problem = std::move(text);
}

// Accepts a null pointer and answers false, so callers can pass the result of a lookup directly.
// The length is in UTF-16 units, and `verboten` is a set of single characters: "[]" refuses a text
// with either bracket, not just the pair.
bool IstTextMit(const JsonWert* wert, std::size_t hoechstens, std::string_view verboten) {
  if (!wert || !wert->IstText() || wert->Text().empty()) return false;
  const std::string& t = wert->Text();
  return Utf16Laenge(t) <= hoechstens && !zeichen::HatSteuerzeichen(t) && t.find_first_of(verboten) == std::string::npos;
}

// Upper case is refused, so callers lower-case first: "C++" becomes "c++" and passes, while "c#"
// fails on the "#". Counting bytes equals counting characters here, since an accepted id is pure
// ASCII.
bool IstSprachId(std::string_view text) {
  return !text.empty() && text.size() <= G::HoechstensSprachId &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return IstAsciiKleinbuchstabe(c) || IstAsciiZiffer(c) || c == '+' || c == '-' || c == '.';
         });
}

// Whitespace is refused anywhere in the text, not just at its ends. A character beyond U+FFFF
// counts as two towards the limit.
bool IstBegrenzer(const JsonWert& element) {
  if (!element.IstText()) return false;
  std::size_t laenge = Utf16Laenge(element.Text());
  return laenge >= 1 && laenge <= G::HoechstensBegrenzer && !zeichen::HatLeerraum(element.Text());
}

// Has three outcomes the caller must tell apart: an empty list when the key is missing or null,
// nullptr when the value is faulty, otherwise the words in their order with duplicates kept. One
// bad word spoils the whole list.
ostrel::Liste<std::string> Woerter(const JsonWert& element, std::string_view schluessel) {
  const JsonWert* wert = element.Finde(schluessel);
  if (!wert || wert->IstNull()) return LeereListe<std::string>();
  if (!wert->IstListe() || wert->Elemente().size() > G::HoechstensWoerter) return nullptr;
  std::vector<std::string> woerter;
  woerter.reserve(wert->Elemente().size());
  for (const JsonWert& w : wert->Elemente()) {
    if (!w.IstText() || w.Text().empty() || Utf16Laenge(w.Text()) > G::HoechstensWort) return nullptr;
    woerter.push_back(w.Text());
  }
  return MacheListe(std::move(woerter));
}

// Returns nullopt both for "not given" and for "faulty"; only the second also records a problem,
// so the caller must look at `problem` and not at the result.
std::optional<std::string> Begrenzer(const JsonWert& element, std::string_view schluessel,
                                                    std::optional<std::string>& problem) {
  const JsonWert* wert = element.Finde(schluessel);
  if (!wert || wert->IstNull()) return std::nullopt;
  if (IstBegrenzer(*wert)) return wert->Text();
  Merke(problem, Feld(schluessel) + " muss 1 bis " + std::to_string(G::HoechstensBegrenzer) +
                     " Zeichen ohne Leerraum haben.");
  return std::nullopt;
}

// The rules are taken whole or not at all: nullopt comes back exactly when `problem` is set. The
// reset at the start matters because Merke would otherwise keep a text left by the caller and the
// last test would reject good rules.
std::optional<RegelBeitrag> Regeln(const JsonWert& element, std::optional<std::string>& problem) {
  problem.reset();
  if (!element.IstObjekt()) {
    problem = "kein Objekt.";
    return std::nullopt;
  }
  RegelBeitrag regeln;
  auto schluesselwoerter = Woerter(element, "schluesselwoerter");
  auto typen = Woerter(element, "typen");
  // The null tests must come first, since the sum dereferences both lists. The limit applies to
  // each list in Woerter and here to both together, so two full lists fail even though each passed
  // alone.
  if (!schluesselwoerter || !typen || schluesselwoerter->size() + typen->size() > G::HoechstensWoerter) {
    problem = "Wörter müssen Listen von Text (1 bis " + std::to_string(G::HoechstensWort) +
              " Zeichen) sein, zusammen höchstens " + std::to_string(G::HoechstensWoerter) + ".";
    return std::nullopt;
  }
  regeln.Schluesselwoerter = std::move(schluesselwoerter);
  regeln.Typen = std::move(typen);

  regeln.Zeilenkommentar = Begrenzer(element, "zeilenkommentar", problem);

  const JsonWert* block = element.Finde("blockkommentar");
  if (block && !block->IstNull()) {
    // The size test guards the two index accesses. Start and end are set together or not at all,
    // so a comment start never stands without its end.
    if (block->IstListe() && block->Elemente().size() == 2 && IstBegrenzer(block->Elemente()[0]) &&
        IstBegrenzer(block->Elemente()[1])) {
      regeln.BlockAnfang = block->Elemente()[0].Text();
      regeln.BlockEnde = block->Elemente()[1].Text();
    } else {
      Merke(problem, "„blockkommentar“ braucht Anfang und Ende mit 1 bis " + std::to_string(G::HoechstensBegrenzer) +
                         " Zeichen.");
    }
  }

  const JsonWert* ketten = element.Finde("zeichenketten");
  if (ketten && !ketten->IstNull()) {
    if (!ketten->IstListe() || ketten->Elemente().size() > G::HoechstensZeichenketten) {
      Merke(problem, "„zeichenketten“ muss eine Liste mit höchstens " + std::to_string(G::HoechstensZeichenketten) +
                         " Einträgen sein.");
    } else {
      std::vector<ZeichenkettenBeitrag> liste;
      for (const JsonWert& k : ketten->Elemente()) {
        const JsonWert* begrenzer = k.IstObjekt() ? k.Finde("begrenzer") : nullptr;
        if (!begrenzer || !IstBegrenzer(*begrenzer)) {
          Merke(problem, "Ein Begrenzer einer Zeichenkette muss 1 bis " + std::to_string(G::HoechstensBegrenzer) +
                             " Zeichen haben.");
          // Ends at the first bad delimiter. The partly filled list is still stored below, but the
          // recorded problem makes the function discard the rules.
          break;
        }
        liste.push_back(ZeichenkettenBeitrag{begrenzer->Text(), IstWahr(k, "mehrereZeilen")});
      }
      regeln.Zeichenketten = MacheListe(std::move(liste));
    }
  }

  // A missing key and null differ here: a missing key leaves the default of RegelBeitrag, null
  // clears the escape character.
  if (const JsonWert* flucht = element.Finde("fluchtzeichen")) {
    if (flucht->IstNull()) {
      regeln.Fluchtzeichen.reset();
    } else if (flucht->IstText() && Utf16Laenge(flucht->Text()) == 1) {
      regeln.Fluchtzeichen = Utf8ZuUtf16(flucht->Text())[0];
    } else {
      Merke(problem, "„fluchtzeichen“ muss ein einzelnes Zeichen oder null sein.");
    }
  }

  regeln.GrossKleinEgal = IstWahr(element, "grossKleinEgal");
  // The steps since the word lists only note their problem and carry on; this is where it takes
  // effect.
  if (problem) return std::nullopt;
  return regeln;
}

}  // namespace

std::optional<SprachBeitrag> Sprache(const JsonWert& element, Meldungen& meldungen,
                                                    std::string_view praefix) {
  auto id = Text(element, "id", meldungen, praefix, true);
  if (id) {
    // Lower-cased before the check, so "CPP" is accepted and stored as "cpp". A missing id skips
    // the check and is dealt with at the end.
    id = KleinInvariant(*id);
    if (!IstSprachId(*id)) {
      meldungen.Melde(Feld(praefix, "id") + " ist keine gültige Sprachkennung (a–z, 0–9, . + -, höchstens " +
                      std::to_string(G::HoechstensSprachId) + "): " + Kurz(*id));
      return std::nullopt;
    }
  }
  auto name = Text(element, "name", meldungen, praefix, true);
  auto endungen = Endungen(element, meldungen, praefix);
  // An early return is needed here because the check of "lspKennungen" dereferences the list.
  if (!endungen) return std::nullopt;

  auto hervorhebung = Text(element, "hervorhebung", meldungen, praefix, false);
  if (hervorhebung) {
    // Lower-cased before the lookup, so the spelling in the manifest may vary in case while the
    // stored value equals one of the known names.
    hervorhebung = KleinInvariant(*hervorhebung);
    if (std::find(G::Hervorhebungen.begin(), G::Hervorhebungen.end(), *hervorhebung) == G::Hervorhebungen.end()) {
      meldungen.Melde(Feld(praefix, "hervorhebung") + " ist unbekannt: " + Kurz(*hervorhebung) + " (bekannt: " +
                      hilfen::Aufzaehlung(G::Hervorhebungen) + ").");
      return std::nullopt;
    }
  }

  std::optional<RegelBeitrag> regeln;
  const JsonWert* regelWert = element.Finde("regeln");
  // An explicit null counts as not given, as it does for the two optional blocks below.
  if (regelWert && !regelWert->IstNull()) {
    std::optional<std::string> problem;
    regeln = Regeln(*regelWert, problem);
    if (!regeln) {
      meldungen.Melde(Feld(praefix, "regeln") + ": " + problem.value_or(""));
      return std::nullopt;
    }
  }

  // Starts as the shared empty list so that languages without locations compare equal by identity.
  ostrel::Liste<SchreibgeschuetzterOrt> orte = LeereListe<SchreibgeschuetzterOrt>();
  const JsonWert* schutz = element.Finde("schreibgeschuetzt");
  if (schutz && !schutz->IstNull()) {
    if (!schutz->IstListe() || schutz->Elemente().size() > G::HoechstensOrte) {
      meldungen.Melde(Feld(praefix, "schreibgeschuetzt") + " muss eine Liste mit höchstens " +
                      std::to_string(G::HoechstensOrte) + " Orten sein.");
      return std::nullopt;
    }
    std::vector<SchreibgeschuetzterOrt> liste;
    for (const JsonWert& o : schutz->Elemente()) {
      const JsonWert* muster = o.IstObjekt() ? o.Finde("muster") : nullptr;
      const JsonWert* zusatz = o.IstObjekt() ? o.Finde("zusatz") : nullptr;
      // A location that is no object leaves both pointers null, which IstTextMit rejects, so the
      // dereferences below have a text to read. One faulty location rejects the language, not just
      // the location.
      if (!IstTextMit(muster, G::HoechstensMuster, "") || !IstTextMit(zusatz, G::HoechstensZusatz, "[]")) {
        meldungen.Melde(Feld(praefix, "schreibgeschuetzt") + " braucht je Ort „muster“ (1 bis " +
                        std::to_string(G::HoechstensMuster) + " Zeichen) und „zusatz“ (1 bis " +
                        std::to_string(G::HoechstensZusatz) + " Zeichen ohne Klammern).");
        return std::nullopt;
      }
      liste.push_back(SchreibgeschuetzterOrt{muster->Text(), zusatz->Text()});
    }
    orte = MacheListe(std::move(liste));
  }

  Tabelle<std::string, std::string> lsp = LeereTabelle<std::string, std::string>();
  const JsonWert* lspWert = element.Finde("lspKennungen");
  if (lspWert && !lspWert->IstNull()) {
    if (!lspWert->IstObjekt()) {
      meldungen.Melde(Feld(praefix, "lspKennungen") + " muss ein Objekt Endung → Sprachkennung sein.");
      return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> paare;
    for (const JsonMitglied& m : lspWert->Mitglieder()) {
      // Key and value are both lower-cased before they are compared and stored, so two keys that
      // differ only in case reach Setze as the same extension.
      std::string endung = KleinInvariant(m.Name);
      std::string kennung = m.Wert.IstText() ? KleinInvariant(m.Wert.Text()) : std::string();
      // The key must equal an entry of this language's own extensions exactly. A value that is not
      // text became an empty id above and fails here as well.
      bool gut = std::find(endungen->begin(), endungen->end(), endung) != endungen->end() && m.Wert.IstText() &&
                 IstSprachId(kennung);
      if (!gut) {
        meldungen.Melde(Feld(praefix, "lspKennungen") +
                        ": je Endung der Sprache eine gültige Sprachkennung (a–z, 0–9, . + -, höchstens " +
                        std::to_string(G::HoechstensSprachId) + "): " + Kurz(m.Name));
        return std::nullopt;
      }
      hilfen::Setze(paare, std::move(endung), std::move(kennung));
    }
    lsp = MacheTabelle(std::move(paare));
  }

  // Held back until now so that faults in the later fields are reported together with the missing
  // id or name.
  if (!id || !name) return std::nullopt;
  // Filled by position in the member order of SprachBeitrag. Highlighting and rules may be empty
  // optionals, while the lists and the table are set in every case.
  return SprachBeitrag{std::move(*id), std::move(*name), std::move(endungen), std::move(hervorhebung),
                       std::move(regeln), std::move(orte), std::move(lsp)};
}

}  // namespace ostrel::extensions::leser
