// Field helpers that every entry reader of the manifest uses: texts, identifiers,
// package paths, conditions, locations and the shared reader of file extensions.

#include <algorithm>

#include "base/paketkopf.h"
#include "base/text.h"
#include "extensions/leser_hilfen_intern.h"
#include "extensions/manifest_leser_intern.h"
#include "extensions/wenn_ausdruck.h"
#include "extensions/zeichen.h"

namespace ostrel::extensions::leser {

using hilfen::Feld;
using hilfen::IstWahr;

namespace {

// Fetches single fields from a manifest object, checks them and reports faults as messages, so
// that the entry readers only decide whether to go on. Text is the base: Id, Paketdatei and
// Bedingung call it first and then add their own check to the text it returns. Most failures come
// back as an empty optional or a null list, with the reason already written to the Meldungen.
constexpr std::size_t HoechstensListe = Beitraege::HoechstensEintraege;
constexpr std::size_t HoechstensOrtsteile = 8;


// Ordinal suffix test ignoring case, for the ASCII endings ".png", ".md", ".dll".
bool EndetOhneFall(std::string_view text, std::string_view endung) {
  return text.size() >= endung.size() && GleichOhneFall(text.substr(text.size() - endung.size()), endung);
}

}  // namespace

// Cuts the value's source out of the manifest text by its recorded positions. Positions that do
// not fit the source give an empty view; the result points into quelle_ and must not outlive that
// text.
std::string_view Meldungen::Roh(const JsonWert& wert) const {
  if (wert.Ende() > quelle_.size() || wert.Position() > wert.Ende()) return {};
  return quelle_.substr(wert.Position(), wert.Ende() - wert.Position());
}

std::string Kurz(std::string_view text) { return Kuerze(text, KurzZeichen); }

// An empty result means either an absent optional field, which is silent, or a reported fault.
// JSON null counts as absent. An empty text is a fault only for a required field; otherwise it is
// returned as a present, empty value that callers must handle.
std::optional<std::string> Text(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                                               std::string_view praefix, bool pflicht) {
  const JsonWert* wert = element.Finde(name);
  if (!wert || wert->IstNull()) {
    if (pflicht) meldungen.Melde(Feld(praefix, name) + " fehlt.");
    return std::nullopt;
  }
  if (!wert->IstText()) {
    meldungen.Melde(Feld(praefix, name) + " muss Text sein.");
    return std::nullopt;
  }
  const std::string& text = wert->Text();
  // Four bytes never make more than four UTF-16 units, so short texts skip the count.
  if (text.size() > HoechstensZeichen && Utf16Laenge(text) > HoechstensZeichen) {
    meldungen.Melde(Feld(praefix, name) + " ist länger als " + std::to_string(HoechstensZeichen) + " Zeichen.");
    return std::nullopt;
  }
  if (text.empty() && pflicht) {
    meldungen.Melde(Feld(praefix, name) + " ist leer.");
    return std::nullopt;
  }
  return text;
}

// The field is always treated as required, so callers with an optional identifier test for its
// presence with Finde first.
std::optional<std::string> Id(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                                             std::string_view praefix) {
  auto text = Text(element, name, meldungen, praefix, true);
  if (text && !Paketkopf::IstGueltigeId(*text)) {
    meldungen.Melde(Feld(praefix, name) + " ist keine gültige Kennung: " + Kurz(*text));
    return std::nullopt;
  }
  return text;
}

// A missing field or one that is no list gives an empty list without a message. A list over the
// limit also comes back empty, and zuLang is what tells the two apart. Within the limit, bad
// entries are reported and skipped one by one, while the good ones keep their order.
ostrel::Liste<std::string> TextListe(const JsonWert& element, std::string_view name,
                                                    Meldungen& meldungen, bool& zuLang) {
  zuLang = false;
  const JsonWert* wert = element.Finde(name);
  if (!wert || !wert->IstListe()) return LeereListe<std::string>();
  const auto& elemente = wert->Elemente();
  if (elemente.size() > HoechstensListe) {
    meldungen.Melde(Feld("", name) + " hat mehr als " + std::to_string(HoechstensListe) + " Einträge.");
    zuLang = true;
    return LeereListe<std::string>();
  }
  std::vector<std::string> texte;
  texte.reserve(elemente.size());
  for (const JsonWert& e : elemente) {
    if (e.IstText() && !e.Text().empty() &&
        (e.Text().size() <= HoechstensZeichen || Utf16Laenge(e.Text()) <= HoechstensZeichen)) {
      texte.push_back(e.Text());
    } else {
      meldungen.Melde(Feld("", name) + " enthält einen ungültigen Eintrag.");
    }
  }
  return MacheListe(std::move(texte));
}

std::optional<std::string> Paketdatei(const JsonWert& element, std::string_view name,
                                                     std::string_view endung, Meldungen& meldungen) {
  auto text = Text(element, name, meldungen, "", false);
  if (!text) return std::nullopt;
  // The ending is compared without regard to case, so "Bild.PNG" satisfies ".png". An empty text
  // fails that comparison and is reported.
  if (ManifestAngaben::IstPaketpfad(*text) && EndetOhneFall(*text, endung)) return text;
  meldungen.Melde(Feld("", name) + " muss ein relativer Pfad im Paket mit der Endung " + std::string(endung) +
                  " sein: " + Kurz(*text));
  return std::nullopt;
}

bool IstDllName(std::string_view text) {
  std::size_t laenge = Utf16Laenge(text);
  // Five is the shortest possible name: one character and ".dll". This bound also ensures that
  // front() below has a character to read.
  if (laenge < 5 || laenge > HoechstensDllName || !EndetOhneFall(text, ".dll")) return false;
  // Separators, colons and double dots are refused, so the name cannot lead to another folder:
  // "a.dll" passes, "x/a.dll" and "a..dll" do not.
  if (text.find_first_of("/\\:") != std::string_view::npos || text.find("..") != std::string_view::npos) return false;
  return text.front() != '.';
}

// Returns false only when a text is there but does not parse as an expression. On true, text may
// still be empty, either because the field is absent or because Text has already reported it.
bool Bedingung(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                              std::string_view praefix, std::optional<std::string>& text) {
  text = Text(element, name, meldungen, praefix, false);
  if (!text) return true;
  std::optional<WennAusdruck> ausdruck;
  std::optional<std::string> fehler;
  if (WennAusdruck::TryLies(*text, ausdruck, fehler)) return true;
  // The dereference relies on TryLies filling fehler whenever it returns false.
  meldungen.Melde(Feld(praefix, name) + " ist ungültig (" + *fehler + "): " + Kurz(*text));
  return false;
}

// A location has 2 to 8 parts separated by slashes, each a valid identifier; a single word without
// a slash is refused.
bool IstOrt(std::string_view text) {
  return zeichen::TeileErfuellen(text, '/', 2, HoechstensOrtsteile,
                                 [](std::string_view teil) { return Paketkopf::IstGueltigeId(teil); });
}

// Works all or nothing: one bad entry gives null for the whole list. A non-null result holds at
// least one extension, which lets Dateisymbol use an empty list for an absent field.
ostrel::Liste<std::string> Endungen(const JsonWert& element, Meldungen& meldungen,
                                                   std::string_view praefix) {
  const JsonWert* wert = element.Finde("endungen");
  if (!wert || !wert->IstListe() || wert->Elemente().empty() ||
      wert->Elemente().size() > SprachGrenzen::HoechstensEndungen) {
    meldungen.Melde(Feld(praefix, "endungen") + " muss eine Liste mit 1 bis " +
                    std::to_string(SprachGrenzen::HoechstensEndungen) + " Endungen sein.");
    return nullptr;
  }
  auto istEndungszeichen = [](char c) {
    return IstAsciiKleinbuchstabe(c) || IstAsciiZiffer(c) || c == '_' || c == '+' || c == '-' || c == '.';
  };
  std::vector<std::string> endungen;
  for (const JsonWert& e : wert->Elemente()) {
    std::string endung;
    if (e.IstText()) {
      std::string_view roh = e.Text();
      // Leading dots are dropped, so ".cpp" and "cpp" mean the same. For a text made only of dots
      // the search yields npos, which min turns into the full length; the rest is then empty and
      // refused below.
      roh.remove_prefix(std::min(roh.find_first_not_of('.'), roh.size()));
      endung = KleinInvariant(roh);
    }
    // Only ASCII passes the class, so bytes are characters here.
    bool gut = e.IstText() && !endung.empty() && endung.size() <= SprachGrenzen::HoechstensEndungZeichen &&
               std::all_of(endung.begin(), endung.end(), istEndungszeichen) && endung.back() != '.' &&
               endung.find("..") == std::string::npos;
    if (!gut) {
      meldungen.Melde(Feld(praefix, "endungen") + " enthält eine ungültige Endung.");
      return nullptr;
    }
    // Duplicates are found after normalising, so ".md" and "MD" give one entry "md". They are
    // merged silently but did count towards the limit above.
    if (std::find(endungen.begin(), endungen.end(), endung) == endungen.end()) endungen.push_back(std::move(endung));
  }
  return MacheListe(std::move(endungen));
}

}  // namespace ostrel::extensions::leser
