#pragma once
// The machinery of the manifest reader (extensions/manifest_leser.h): the message list,
// the limits and vocabularies, and the field and entry readers that the reader's files
// share. Readers used by one file only stay in that file.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/liste.h"
#include "extensions/manifest.h"
#include "extensions/manifest_leser.h"

namespace ostrel::extensions::leser {

// The message list of one read. It also knows the source text, because a few fields
// keep a value's raw JSON text.
class Meldungen {
 public:
  explicit Meldungen(std::string_view quelle = {}) : quelle_(quelle) {}

  void Melde(std::string text) { liste_.push_back(std::move(text)); }
  std::size_t Anzahl() const noexcept { return liste_.size(); }
  const std::vector<std::string>& Liste() const noexcept { return liste_; }
  std::vector<std::string> Nimm() { return std::move(liste_); }

  // The value exactly as it stands in the source.
  std::string_view Roh(const JsonWert& wert) const;

 private:
  std::string_view quelle_;
  std::vector<std::string> liste_;
};

inline constexpr std::size_t HoechstensTiefe = 32;
inline constexpr std::size_t HoechstensZeichen = 4096;
inline constexpr std::size_t KurzZeichen = 64;
inline constexpr std::size_t HoechstensDllName = 255;

// The fixed vocabularies, in the order their messages list them.
inline constexpr std::array<std::string_view, 5> Orte = {"links", "rechts", "unten", "dokument", "dialog"};
inline constexpr std::array<std::string_view, 7> Arten = {"baum",  "oxaml", "werte", "werteEingabe",
                                                          "zeichnung", "liste", "raster"};
inline constexpr std::array<std::string_view, 3> Typen = {"bool", "text", "zahl"};

// ----- Frame -----
ManifestAngaben Angaben(const JsonWert& element, const std::optional<std::string>& id, Meldungen& meldungen,
                        bool& unbrauchbar);

// ----- Field helpers -----
std::optional<std::string> Text(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                                std::string_view praefix, bool pflicht);
std::optional<std::string> Id(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                              std::string_view praefix);
ostrel::Liste<std::string> TextListe(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                                     bool& zuLang);
std::optional<std::string> Paketdatei(const JsonWert& element, std::string_view name, std::string_view endung,
                                      Meldungen& meldungen);
bool IstDllName(std::string_view text);
std::string Kurz(std::string_view text);
// An optional condition; false after its message when it does not parse.
bool Bedingung(const JsonWert& element, std::string_view name, Meldungen& meldungen, std::string_view praefix,
               std::optional<std::string>& text);
bool IstOrt(std::string_view text);
// The file extensions under "endungen", shared by languages, views, file icons and
// project files; absent after its one message.
ostrel::Liste<std::string> Endungen(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);
EditorAngaben Editor(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);

// ----- Entry readers of the contribution lists -----
// Each reads one entry of its list; absent (or a message) drops the entry. Declared
// through their common function type, so the list reads as the table it is.
template <class T>
using Eintrag = std::optional<T>(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);

Eintrag<BefehlsBeitrag> Befehl;
Eintrag<MenueBeitrag> Menue;
Eintrag<UntermenueBeitrag> Untermenue;
Eintrag<LeistenBeitrag> Leiste;
Eintrag<LeistenauswahlBeitrag> Leistenauswahl;
Eintrag<KuerzelBeitrag> Kuerzel;
Eintrag<StatusleistenBeitrag> Statuseintrag;
Eintrag<DateisymbolBeitrag> Dateisymbol;
Eintrag<VerweisBeitrag> Verweis;
Eintrag<AnsichtsBeitrag> Ansicht;
Eintrag<EinstellungsBeitrag> Einstellung;
Eintrag<SprachBeitrag> Sprache;
Eintrag<FarbschemaBeitrag> Farbschema;
Eintrag<ProjektdateiBeitrag> Projektdatei;

}  // namespace ostrel::extensions::leser
