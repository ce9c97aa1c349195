#pragma once
// The strict reader of plugin manifests. Every problem of a manifest's content becomes
// one German message; an error leaves the result without a manifest, a warning only
// drops the faulty field or entry. Bad content never raises.
//
// The readers are static and keep nothing between calls; they may run on any thread.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/liste.h"
#include "extensions/manifest.h"

namespace ostrel::extensions {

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

class ManifestLeser {
 public:
  static constexpr std::string_view Dateiname = "erweiterung.json";
  static constexpr std::size_t HoechstensBytes = 1048576;
  static constexpr std::size_t HoechstensTiefe = 32;
  static constexpr std::size_t HoechstensZeichen = 4096;
  static constexpr std::size_t KurzZeichen = 64;
  static constexpr std::size_t HoechstensDllName = 255;

  // The fixed vocabularies, in the order their messages list them.
  static constexpr std::array<std::string_view, 5> Orte = {"links", "rechts", "unten", "dokument", "dialog"};
  static constexpr std::array<std::string_view, 7> Arten = {"baum",  "oxaml", "werte", "werteEingabe",
                                                            "zeichnung", "liste", "raster"};
  static constexpr std::array<std::string_view, 3> Typen = {"bool", "text", "zahl"};

  template <class T>
  using EintragsLeser = std::optional<T> (*)(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);

  // ----- Entry points -----
  static ManifestErgebnis LiesOrdner(std::string_view ordner);
  static ManifestErgebnis Lies(std::string_view json, std::string_view ordner);
  static ManifestErgebnis Fehler(std::string text);

  // ----- Frame -----
  static ManifestAngaben Angaben(const JsonWert& element, const std::optional<std::string>& id,
                                 Meldungen& meldungen, bool& unbrauchbar);
  // Every well-named point of "beitraege" with its value, taken out of `element` (the
  // read's own tree, which nothing reads after this step), so the values outlive it
  // without a copy.
  static Tabelle<std::string, JsonWert> Rohe(JsonWert& element, Meldungen& meldungen);
  template <class T>
  static ostrel::Liste<T> Liste(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                                bool& zuLang, EintragsLeser<T> leser);

  // ----- Field helpers -----
  static std::optional<std::string> Text(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                                         std::string_view praefix, bool pflicht);
  static std::optional<std::string> Id(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                                       std::string_view praefix);
  static ostrel::Liste<std::string> TextListe(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                                              bool& zuLang);
  static std::optional<std::string> Paketdatei(const JsonWert& element, std::string_view name,
                                               std::string_view endung, Meldungen& meldungen);
  static bool IstDllName(std::string_view text);
  static std::string Kurz(std::string_view text);
  // An optional condition; false after its message when it does not parse.
  static bool Bedingung(const JsonWert& element, std::string_view name, Meldungen& meldungen,
                        std::string_view praefix, std::optional<std::string>& text);
  static bool IstOrt(std::string_view text);
  // The file extensions under "endungen", shared by languages, views, file icons and
  // project files; absent after its one message.
  static ostrel::Liste<std::string> Endungen(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);

  // ----- Commands, menus, bars, shortcuts, status bar, file icons, references -----
  static std::optional<BefehlsBeitrag> Befehl(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);
  static std::optional<MenueBeitrag> Menue(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);
  static std::optional<UntermenueBeitrag> Untermenue(const JsonWert& element, Meldungen& meldungen,
                                                     std::string_view praefix);
  static std::optional<LeistenBeitrag> Leiste(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);
  static std::optional<LeistenauswahlBeitrag> Leistenauswahl(const JsonWert& element, Meldungen& meldungen,
                                                             std::string_view praefix);
  static std::optional<KuerzelBeitrag> Kuerzel(const JsonWert& element, Meldungen& meldungen,
                                               std::string_view praefix);
  static std::optional<StatusleistenBeitrag> Statuseintrag(const JsonWert& element, Meldungen& meldungen,
                                                           std::string_view praefix);
  static std::optional<DateisymbolBeitrag> Dateisymbol(const JsonWert& element, Meldungen& meldungen,
                                                       std::string_view praefix);
  static std::optional<VerweisBeitrag> Verweis(const JsonWert& element, Meldungen& meldungen,
                                               std::string_view praefix);

  // ----- Views -----
  static std::optional<AnsichtsBeitrag> Ansicht(const JsonWert& element, Meldungen& meldungen,
                                                std::string_view praefix);
  static ostrel::Liste<ListenSpalte> Spalten(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);
  static ostrel::Liste<ListenFilter> Filter(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);

  // ----- Editors and settings -----
  static EditorAngaben Editor(const JsonWert& element, Meldungen& meldungen, std::string_view praefix);
  static std::optional<EinstellungsBeitrag> Einstellung(const JsonWert& element, Meldungen& meldungen,
                                                        std::string_view praefix);
  static bool IstSeite(std::string_view pfad);

  // ----- Languages -----
  static std::optional<SprachBeitrag> Sprache(const JsonWert& element, Meldungen& meldungen,
                                              std::string_view praefix);
  static bool IstSprachId(std::string_view text);
  static std::optional<RegelBeitrag> Regeln(const JsonWert& element, std::optional<std::string>& problem);
  static ostrel::Liste<std::string> Woerter(const JsonWert& element, std::string_view schluessel);
  static std::optional<std::string> Begrenzer(const JsonWert& element, std::string_view schluessel,
                                              std::optional<std::string>& problem);
  static bool IstBegrenzer(const JsonWert& element);

  // ----- Colour schemes and project files -----
  static std::optional<FarbschemaBeitrag> Farbschema(const JsonWert& element, Meldungen& meldungen,
                                                     std::string_view praefix);
  static std::optional<ProjektdateiBeitrag> Projektdatei(const JsonWert& element, Meldungen& meldungen,
                                                         std::string_view praefix);
};

}  // namespace ostrel::extensions
