// The frame of the manifest reader: the top level of "erweiterung.json", the generic
// reader of one contribution list and the raw points.

#include <algorithm>

#include "base/text.h"
#include "extensions/leser_hilfen_intern.h"
#include "extensions/manifest_leser_intern.h"
#include "extensions/zeichen.h"

namespace ostrel::extensions {

using hilfen::Feld;
using hilfen::IstWahr;
using namespace leser;

// Turns a manifest text into a ManifestErgebnis. Lies checks size, syntax and root type, and a
// failure there ends the read through Fehler with a single message. After that one Meldungen
// object collects the problems of the later steps, while the flags unbrauchbar and zuLang record
// the fatal ones and are tested together near the end, so one read can report several faults.
// LiesListe is called for each typed contribution list with the entry reader of that point, and
// Rohe then moves the raw values out of the same tree.
ManifestErgebnis ManifestLeser::Fehler(std::string text) {
  return ManifestErgebnis{std::nullopt, MacheListe<std::string>({std::move(text)})};
}

namespace {

// Works for any entry type because the caller passes the matching reader as a function pointer. A
// missing point gives the shared empty list without a message; a value of the wrong type gives the
// same list with one. Faulty entries are left out singly and the good ones keep their order, so an
// index in the result can differ from the index in the manifest.
template <class T>
ostrel::Liste<T> LiesListe(const JsonWert& element, std::string_view name, Meldungen& meldungen, bool& zuLang,
                           Eintrag<T>* leser) {
  const JsonWert* wert = element.Finde(name);
  if (!wert) return LeereListe<T>();
  if (!wert->IstListe()) {
    meldungen.Melde(Feld(name) + " muss eine Liste sein.");
    return LeereListe<T>();
  }
  const auto& elemente = wert->Elemente();
  // Too many entries is fatal, unlike a wrong type: zuLang makes Lies withhold the manifest.
  // Exactly 1000 elements still pass, and the count includes elements that would be dropped later.
  if (elemente.size() > Beitraege::HoechstensEintraege) {
    meldungen.Melde(Feld(name) + " hat mehr als " + std::to_string(Beitraege::HoechstensEintraege) + " Einträge.");
    zuLang = true;
    return LeereListe<T>();
  }
  std::vector<T> eintraege;
  eintraege.reserve(elemente.size());
  std::string praefix;
  for (std::size_t i = 0; i < elemente.size(); ++i) {
    // Rebuilt for each element so that a message names its place: the fourth element of "befehle"
    // gets "befehle[3]: ".
    praefix.assign(name);
    praefix += '[';
    praefix += std::to_string(i);
    praefix += "]: ";
    if (!elemente[i].IstObjekt()) {
      meldungen.Melde(praefix + "kein Objekt.");
      continue;
    }
    // The message count decides, not the return value alone: a reader that reports something and
    // still returns an entry loses that entry too. The empty result without any message is caught
    // separately below, so no entry disappears silently.
    std::size_t vorher = meldungen.Anzahl();
    std::optional<T> eintrag = leser(elemente[i], meldungen, praefix);
    if (meldungen.Anzahl() != vorher) continue;  // its messages stand; the entry is dropped
    if (!eintrag) {
      meldungen.Melde(praefix + "ungültig.");
      continue;
    }
    eintraege.push_back(std::move(*eintrag));
  }
  return MacheListe(std::move(eintraege));
}

// Every well-named point of "beitraege" with its value, taken out of `element` (the
// read's own tree, which nothing reads after this step), so the values outlive it
// without a copy.
Tabelle<std::string, JsonWert> Rohe(JsonWert& element, Meldungen& meldungen) {
  std::vector<std::pair<std::string, JsonWert>> punkte;
  for (JsonMitglied& m : element.Mitglieder()) {
    // The length is counted in bytes. A badly named point costs one message and does not count
    // towards the limit below.
    bool gutBenannt = !m.Name.empty() && m.Name.size() <= Beitraege::HoechstensPunktname &&
                      zeichen::NurNamenszeichen(m.Name);
    if (!gutBenannt) {
      meldungen.Melde("„beitraege“: " + Feld(Kurz(m.Name)) +
                      " ist kein gültiger Name eines Beitragspunkts (a–z, 0–9, . - _, höchstens " +
                      std::to_string(Beitraege::HoechstensPunktname) + ").");
      continue;
    }
    // Tested before inserting: with 128 points kept, the next well-named member ends the loop, and
    // members after it are neither stored nor checked for their names.
    if (punkte.size() == Beitraege::HoechstensPunkte) {
      meldungen.Melde("„beitraege“ hat mehr als " + std::to_string(Beitraege::HoechstensPunkte) +
                      " Punkte; der Rest fällt weg.");
      break;
    }
    hilfen::Setze(punkte, m.Name, std::move(m.Wert));
  }
  return MacheTabelle(std::move(punkte));
}

}  // namespace

ManifestErgebnis ManifestLeser::Lies(std::string_view json, std::string_view ordner) {
  // Checked before parsing, so an oversized text costs no parse. The limit is in bytes and
  // inclusive: 1048576 bytes are accepted.
  if (json.size() > HoechstensBytes)
    return Fehler("Das Manifest ist grösser als " + std::to_string(HoechstensBytes) + " Bytes.");

  JsonWert wurzel;
  try {
    wurzel = LiesJson(json, JsonOptionen::Nachsichtig(HoechstensTiefe));
  } catch (const JsonFehler& f) {
    return Fehler("Kein gültiges JSON: " + f.Meldung());
  }
  if (!wurzel.IstObjekt()) return Fehler("Das Manifest ist kein JSON-Objekt.");

  Meldungen meldungen(json);
  bool unbrauchbar = false;
  bool zuLang = false;

  auto id = Id(wurzel, "id", meldungen, "");
  // Lower-cased before Angaben receives it, so that step and the finished manifest work with the
  // same form of the id.
  if (id) id = KleinInvariant(*id);
  auto name = Text(wurzel, "name", meldungen, "", true);
  auto version = Text(wurzel, "version", meldungen, "", true);
  auto einstieg = Text(wurzel, "einstieg", meldungen, "", true);
  // Clearing the value makes a wrong file name count as a missing one in the test that follows.
  if (einstieg && !IstDllName(*einstieg)) {
    meldungen.Melde("„einstieg“ muss ein Dateiname mit der Endung .dll sein, ohne Pfad.");
    einstieg.reset();
  }
  // Tested after the four required fields have been read, so a fault in the first does not hide
  // faults in the others. Reading goes on even now, for the sake of the remaining messages.
  if (!id || !name || !version || !einstieg) unbrauchbar = true;

  auto produkt = Text(wurzel, "produkt", meldungen, "", false);
  // A missing "produkt" is accepted; a given one must match "studio" exactly, including case.
  if (produkt && *produkt != "studio") {
    meldungen.Melde("Die Erweiterung ist für das Produkt " + Feld(Kurz(*produkt)) + ", nicht für Ostrel.Studio.");
    unbrauchbar = true;
  }

  auto aktivierung = TextListe(wurzel, "aktivierung", meldungen, zuLang);
  // Looks for a bad pattern first, so that a list without one stays the very instance TextListe
  // returned; lists compare by identity. Entries without the workspace prefix are not judged here.
  if (std::any_of(aktivierung->begin(), aktivierung->end(), [](const std::string& e) {
        return e.starts_with(Arbeitsbereichsmuster::Praefix) && !Arbeitsbereichsmuster::IstArbeitsbereichMuster(e);
      })) {
    std::vector<std::string> behalten;
    for (const std::string& e : *aktivierung) {
      if (e.starts_with(Arbeitsbereichsmuster::Praefix) && !Arbeitsbereichsmuster::IstArbeitsbereichMuster(e)) {
        meldungen.Melde("„aktivierung“: " + Feld(Kurz(e)) + " ist kein gültiges Muster (höchstens " +
                        std::to_string(Arbeitsbereichsmuster::HoechstensZeichen) +
                        " Zeichen, nur *, ?, / und Namenszeichen).");
      } else {
        behalten.push_back(e);
      }
    }
    aktivierung = MacheListe(std::move(behalten));
  }

  // A copy of the shared empty instance. If "beitraege" is missing or not an object, its lists
  // stay the shared empty ones and the model compares equal to Leer().
  Beitraege beitraege = Beitraege::Leer();
  JsonWert* punkte = wurzel.Finde("beitraege");
  if (punkte && punkte->IstObjekt()) {
    JsonWert& b = *punkte;
    beitraege.Befehle = LiesListe<BefehlsBeitrag>(b, "befehle", meldungen, zuLang, &Befehl);
    beitraege.Menues = LiesListe<MenueBeitrag>(b, "menues", meldungen, zuLang, &Menue);
    beitraege.Leisten = LiesListe<LeistenBeitrag>(b, "leisten", meldungen, zuLang, &Leiste);
    beitraege.Kuerzel = LiesListe<KuerzelBeitrag>(b, "kuerzel", meldungen, zuLang, &Kuerzel);
    beitraege.Ansichten = LiesListe<AnsichtsBeitrag>(b, "ansichten", meldungen, zuLang, &Ansicht);
    beitraege.Einstellungen = LiesListe<EinstellungsBeitrag>(b, "einstellungen", meldungen, zuLang, &Einstellung);
    beitraege.Sprachen = LiesListe<SprachBeitrag>(b, "sprachen", meldungen, zuLang, &Sprache);
    beitraege.Projektdateien = LiesListe<ProjektdateiBeitrag>(b, "projektdateien", meldungen, zuLang, &Projektdatei);
    beitraege.Farbschemata = LiesListe<FarbschemaBeitrag>(b, "farbschemata", meldungen, zuLang, &Farbschema);
    beitraege.Untermenues = LiesListe<UntermenueBeitrag>(b, "untermenues", meldungen, zuLang, &Untermenue);
    beitraege.Statusleiste = LiesListe<StatusleistenBeitrag>(b, "statusleiste", meldungen, zuLang, &Statuseintrag);
    beitraege.Leistenauswahl =
        LiesListe<LeistenauswahlBeitrag>(b, "leistenauswahl", meldungen, zuLang, &Leistenauswahl);
    beitraege.Dateisymbole = LiesListe<DateisymbolBeitrag>(b, "dateisymbole", meldungen, zuLang, &Dateisymbol);
    beitraege.Verweise = LiesListe<VerweisBeitrag>(b, "verweise", meldungen, zuLang, &Verweis);
    // Must follow the LiesListe calls: it moves the values out of b, and a typed reader placed
    // after it would meet moved-from values.
    beitraege.Roh = Rohe(b, meldungen);
    // Counts the entries that survived LiesListe, so rejected ones take no place: of 40 entries
    // with 10 faulty, 30 remain and nothing is cut. Unlike zuLang this is only a warning, and Roh
    // still holds the whole point.
    if (beitraege.Farbschemata->size() > Beitraege::HoechstensFarbschemata) {
      meldungen.Melde("„farbschemata“ hat mehr als " + std::to_string(Beitraege::HoechstensFarbschemata) +
                      " Einträge; der Rest fällt weg.");
      beitraege.Farbschemata = MacheListe(std::vector<FarbschemaBeitrag>(
          beitraege.Farbschemata->begin(), beitraege.Farbschemata->begin() + Beitraege::HoechstensFarbschemata));
    }
  }

  ManifestAngaben angaben = Angaben(wurzel, id, meldungen, unbrauchbar);

  // Past this return the four required optionals hold values, which the dereferences below rely
  // on.
  if (unbrauchbar || zuLang) return ManifestErgebnis{std::nullopt, MacheListe(meldungen.Nimm())};

  const JsonWert* eigenerHost = wurzel.Finde("eigenerHost");
  // Filled by position, so the order must follow the members of Manifest. The first four are all
  // strings, and swapping two of them would still compile.
  Manifest manifest{
      std::move(*id),
      std::move(*name),
      std::move(*version),
      std::move(*einstieg),
      std::move(aktivierung),
      std::move(beitraege),
      std::string(ordner),
      std::move(angaben),
      eigenerHost && eigenerHost->IstWahrheitswert() && eigenerHost->Wahrheitswert(),
  };
  return ManifestErgebnis{std::move(manifest), MacheListe(meldungen.Nimm())};
}

}  // namespace ostrel::extensions
