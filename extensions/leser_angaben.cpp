// The optional fields of a manifest: publisher, description, categories, icon, read-me,
// IDE version, dependencies, interface level and licence.

#include <algorithm>

#include "base/paketkopf.h"
#include "base/text.h"
#include "extensions/leser_hilfen_intern.h"
#include "extensions/manifest_leser_intern.h"

namespace ostrel::extensions::leser {

using hilfen::Feld;
using hilfen::IstWahr;

// Reads one field after the other; a bad value is reported and left out, and reading goes on with
// the next field. unbrauchbar is only ever set to true here, so the caller must start it at false.
// The id may be missing, and then the checks against it are skipped.
ManifestAngaben Angaben(const JsonWert& element, const std::optional<std::string>& id,
                                       Meldungen& meldungen, bool& unbrauchbar) {
  using A = ManifestAngaben;
  ManifestAngaben angaben = ManifestAngaben::Leer();
  bool gesetzt = false;

  // Only the publisher can make the manifest unusable: the identifier must carry it.
  auto herausgeber = Text(element, "herausgeber", meldungen, "", false);
  // A malformed publisher is dropped before the prefix test, so the same mistake does not bring a
  // second message about the id.
  if (herausgeber && !Paketkopf::IstHerausgeber(*herausgeber)) {
    meldungen.Melde("„herausgeber“ ist keine gültige Kennung (a–z, 0–9 und -, höchstens " +
                    std::to_string(A::HoechstensHerausgeber) + "): " + Kurz(*herausgeber));
    herausgeber.reset();
    // The dot is part of the prefix: with the publisher "acme", "acme.tools" passes, but
    // "acmetools.x" does not.
    unbrauchbar = true;
  } else if (herausgeber && id && !id->starts_with(*herausgeber + ".")) {
    meldungen.Melde("„id“ muss mit " + Feld(*herausgeber + ".") + " beginnen, weil „herausgeber“ " + *herausgeber +
                    " ist.");
    unbrauchbar = true;
  }
  if (herausgeber) {
    angaben.Herausgeber = std::move(herausgeber);
    gesetzt = true;
  }

  auto beschreibung = Text(element, "beschreibung", meldungen, "", false);
  // Counted in UTF-16 units, not in bytes: "ä" counts once although it takes two bytes in UTF-8. A
  // text that is too long is dropped whole, not shortened.
  if (beschreibung && Utf16Laenge(*beschreibung) > A::HoechstensBeschreibung) {
    meldungen.Melde("„beschreibung“ ist länger als " + std::to_string(A::HoechstensBeschreibung) + " Zeichen.");
    beschreibung.reset();
  }
  if (beschreibung) {
    angaben.Beschreibung = std::move(beschreibung);
    gesetzt = true;
  }

  bool kategorienZuLang = false;  // too many categories only empty the list
  auto roh = TextListe(element, "kategorien", meldungen, kategorienZuLang);
  std::vector<std::string> kategorien;
  // The list is dereferenced without a test, so TextListe has to return a list even when the field
  // is absent.
  for (const std::string& k : *roh) {
    if (Utf16Laenge(k) > A::HoechstensKategorieZeichen) {
      meldungen.Melde("„kategorien“: " + Feld(Kurz(k)) + " ist länger als " +
                      std::to_string(A::HoechstensKategorieZeichen) + " Zeichen.");
      // Skipped before the count is tested, so an overlong category takes no place from a later
      // one.
      continue;
    }
    if (kategorien.size() == A::HoechstensKategorien) {
      meldungen.Melde("„kategorien“ hat mehr als " + std::to_string(A::HoechstensKategorien) +
                      " Einträge; der Rest fällt weg.");
      break;
    }
    // Duplicates differing only in case are left out without a message; the spelling that came
    // first stays.
    if (std::none_of(kategorien.begin(), kategorien.end(), [&](const std::string& h) { return GleichOhneFall(h, k); }))
      kategorien.push_back(k);
  }
  if (!kategorien.empty()) {
    angaben.Kategorien = MacheListe(std::move(kategorien));
    gesetzt = true;
  }

  if (auto symbol = Paketdatei(element, "symbol", ".png", meldungen)) {
    angaben.Symbol = std::move(symbol);
    gesetzt = true;
  }
  if (auto readme = Paketdatei(element, "readme", ".md", meldungen)) {
    angaben.Readme = std::move(readme);
    gesetzt = true;
  }

  if (auto studio = Text(element, "studio", meldungen, "", false)) {
    Fassungswert fassung;
    // A version that cannot be read costs only this field and a message; the manifest stays
    // usable.
    if (Paketkopf::TryFassung(*studio, fassung)) {
      angaben.Studio = fassung;
      gesetzt = true;
    } else {
      meldungen.Melde("„studio“ ist keine Fassung wie „>=1.4“: " + Kurz(*studio));
    }
  }

  if (const JsonWert* abh = element.Finde("abhaengigkeiten")) {
    if (!abh->IstObjekt()) {
      meldungen.Melde("„abhaengigkeiten“ muss ein Objekt sein ({\"kennung\": \">=1.0\"}).");
    } else {
      std::vector<std::pair<std::string, Fassungswert>> eintraege;
      for (const JsonMitglied& m : abh->Mitglieder()) {
        // Counts the entries taken over, not those read, so refused ones before this point do not
        // use up the limit.
        if (eintraege.size() == A::HoechstensAbhaengigkeiten) {
          meldungen.Melde("„abhaengigkeiten“ hat mehr als " + std::to_string(A::HoechstensAbhaengigkeiten) +
                          " Einträge; der Rest fällt weg.");
          break;
        }
        // Lower-cased first, so that the check, the comparison with the extension's own id and the
        // stored key all use one spelling. Messages show the name as written.
        std::string name = KleinInvariant(m.Name);
        if (!Paketkopf::IstGueltigeId(name) || (id && name == *id)) {
          meldungen.Melde("„abhaengigkeiten“: " + Feld(Kurz(m.Name)) + " ist keine gültige andere Erweiterung.");
          continue;
        }
        Fassungswert fassung;
        // The type is tested first; a number such as 1.0 without quotation marks is therefore
        // refused and never reaches TryFassung.
        if (!m.Wert.IstText() || !Paketkopf::TryFassung(m.Wert.Text(), fassung)) {
          meldungen.Melde("„abhaengigkeiten“: " + Feld(Kurz(m.Name)) + " braucht eine Fassung wie „>=1.0“.");
          continue;
        }
        hilfen::Setze(eintraege, std::move(name), std::move(fassung));
      }
      // If every entry was refused, the table keeps the value it has in Leer() and the field does
      // not count as set.
      if (!eintraege.empty()) {
        angaben.Abhaengigkeiten = MacheTabelle(std::move(eintraege));
        gesetzt = true;
      }
    }
  }

  if (const JsonWert* schnittstelle = element.Finde("schnittstelle")) {
    auto zahl = schnittstelle->AlsInt32();
    // AlsInt32 gives no value for what is not such a number, so wrong type and wrong range end in
    // the same message.
    if (zahl && *zahl >= 1 && *zahl <= A::HoechsteSchnittstelle) {
      angaben.Schnittstelle = *zahl;
      gesetzt = true;
    } else {
      meldungen.Melde("„schnittstelle“ muss eine ganze Zahl von 1 bis " + std::to_string(A::HoechsteSchnittstelle) +
                      " sein.");
    }
  }

  if (auto lizenz = Text(element, "lizenz", meldungen, "", false)) {
    if (lizenz->empty() || Utf16Laenge(*lizenz) > A::HoechstensLizenz) {
      meldungen.Melde("„lizenz“ muss 1 bis " + std::to_string(A::HoechstensLizenz) + " Zeichen haben.");
    } else {
      angaben.Lizenz = std::move(lizenz);
      gesetzt = true;
    }
  }

  // gesetzt turns true only when a field is taken over. A manifest whose optional fields were all
  // refused thus gives the same empty value as one that has none.
  if (!gesetzt) return ManifestAngaben::Leer();
  return angaben;
}

}  // namespace ostrel::extensions::leser
