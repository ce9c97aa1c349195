/*
 * Supplies the model's shared empty instances, its two text checks and its printable forms. The
 * checks are pure functions that answer yes or no and leave the message to the caller; Lies uses
 * the pattern check to filter activation entries. The printable forms nest, so printing a
 * ManifestErgebnis reaches down to the raw JSON of each point.
 */
#include "extensions/manifest.h"

#include "base/druckform.h"
#include "base/text.h"
#include "base/unicode.h"
#include "extensions/zeichen.h"

namespace ostrel::extensions {

const ManifestAngaben& ManifestAngaben::Leer() {
  static const ManifestAngaben leer;
  return leer;
}

// Built on the first call, which C++ guards against concurrent threads. It is const, so a caller
// that wants to fill fields takes a copy, as Lies does.
const Beitraege& Beitraege::Leer() {
  static const Beitraege leer;
  return leer;
}

bool ManifestAngaben::IstPaketpfad(std::string_view text) {
  std::size_t laenge = Utf16Laenge(text);
  // The length test comes first because front() on an empty text is undefined.
  if (laenge < 1 || laenge > HoechstensPaketpfad || text.front() == '/') return false;
  if (text.find_first_of("\\:") != std::string_view::npos || zeichen::HatSteuerzeichen(text)) return false;
  // Compares whole segments: "a/../b" is refused, while "a/..b" passes.
  return zeichen::TeileErfuellen(text, '/', 1, laenge, [](std::string_view teil) {
    return !teil.empty() && teil != "." && teil != "..";
  });
}

bool Arbeitsbereichsmuster::IstArbeitsbereichMuster(std::string_view text) {
  if (!text.starts_with(Praefix)) return false;
  std::string_view muster = text.substr(Praefix.size());
  std::size_t laenge = Utf16Laenge(muster);
  if (laenge < 1 || laenge > HoechstensZeichen || muster.front() == '/') return false;
  // Stricter than the package path check: two dots in a row are refused anywhere, even in "a..b".
  if (muster.find("..") != std::string_view::npos) return false;
  for (std::size_t pos = 0; pos < muster.size();) {
    Codepunkt c = LiesCodepunkt(muster, pos);
    pos += c.laenge;
    // The range test must precede the cast: U+222A cut to one byte would be 0x2A, the "*", and
    // pass as a wildcard.
    if (c.wert < 0x80 && std::string_view("*?/.-_").find(static_cast<char>(c.wert)) != std::string_view::npos)
      continue;
    if (!unicode::IstBuchstabeOderZiffer(c.wert)) return false;
  }
  return true;
}

// The labels and members are listed by hand, so a new field must be added here, whereas the
// defaulted comparison picks it up by itself.
std::string ManifestAngaben::ToString() const {
  return Druckform("ManifestAngaben")
      .Feld("Herausgeber", Herausgeber).Feld("Beschreibung", Beschreibung).Feld("Kategorien", Kategorien)
      .Feld("Symbol", Symbol).Feld("Readme", Readme).Feld("Studio", Studio)
      .Feld("Abhaengigkeiten", Abhaengigkeiten).Feld("Lizenz", Lizenz)
      .Feld("Schnittstelle", Schnittstelle)
      .Fertig();
}

std::string Beitraege::ToString() const {
  std::string roh;
  // A null table prints as empty text, an empty one as "[]", and two points as "[a: 1, b: true]".
  if (Roh) {
    roh += '[';
    for (std::size_t i = 0; i < Roh->size(); ++i) {
      if (i) roh += ", ";
      roh += (*Roh)[i].first;
      roh += ": ";
      roh += SchreibeJson((*Roh)[i].second);
    }
    roh += ']';
  }
  return Druckform("Beitraege")
      .Feld("Befehle", Befehle).Feld("Menues", Menues).Feld("Leisten", Leisten).Feld("Kuerzel", Kuerzel)
      .Feld("Ansichten", Ansichten).Feld("Einstellungen", Einstellungen).Feld("Sprachen", Sprachen)
      .Feld("Projektdateien", Projektdateien).Feld("Farbschemata", Farbschemata)
      .Feld("Untermenues", Untermenues).Feld("Statusleiste", Statusleiste)
      .Feld("Leistenauswahl", Leistenauswahl).Feld("Dateisymbole", Dateisymbole).Feld("Verweise", Verweise)
      .Feld("Roh", roh)
      .Fertig();
}

std::string Manifest::ToString() const {
  return Druckform("Manifest")
      .Feld("Id", Id).Feld("Name", Name).Feld("Version", Version).Feld("Einstieg", Einstieg)
      .Feld("Aktivierung", Aktivierung).Feld("Beitraege", Beitraege).Feld("Ordner", Ordner)
      .Feld("Angaben", Angaben).Feld("EigenerHost", EigenerHost)
      .Fertig();
}

std::string ManifestErgebnis::ToString() const {
  return Druckform("ManifestErgebnis").Feld("Manifest", Manifest).Feld("Fehler", Fehler).Fertig();
}

}  // namespace ostrel::extensions
