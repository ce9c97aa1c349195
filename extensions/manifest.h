#pragma once
// The model of a plugin manifest "erweiterung.json": the plugin's identity, entry point,
// activation events and contributions (Manifest), its optional descriptive fields
// (ManifestAngaben), its contribution points (Beitraege) and the reader's result
// (ManifestErgebnis). Lists keep the manifest's order and compare by identity.

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/liste.h"
#include "extensions/ansichten.h"
#include "extensions/befehle.h"
#include "extensions/einstellungen.h"
#include "extensions/farbschemata.h"
#include "base/paketkopf.h"
#include "extensions/listen.h"
#include "extensions/sprachen.h"

namespace ostrel::extensions {

struct ManifestAngaben {
  static constexpr std::size_t HoechstensHerausgeber = 64;
  static constexpr std::size_t HoechstensBeschreibung = 300;
  static constexpr std::size_t HoechstensKategorien = 8;
  static constexpr std::size_t HoechstensKategorieZeichen = 40;
  static constexpr std::size_t HoechstensAbhaengigkeiten = 32;
  static constexpr std::size_t HoechstensLizenz = 128;
  static constexpr int HoechsteSchnittstelle = 1000;
  static constexpr std::size_t HoechstensPaketpfad = 260;

  std::optional<std::string> Herausgeber;
  std::optional<std::string> Beschreibung;
  Liste<std::string> Kategorien = LeereListe<std::string>();
  std::optional<std::string> Symbol;
  std::optional<std::string> Readme;
  std::optional<Fassungswert> Studio;
  Tabelle<std::string, Fassungswert> Abhaengigkeiten = LeereTabelle<std::string, Fassungswert>();
  std::optional<std::string> Lizenz;
  std::optional<int> Schnittstelle;

  // The one instance a manifest carries when it sets no optional field.
  static const ManifestAngaben& Leer();

  // A path inside the plugin package: 1 to 260 units, relative, no backslash, colon or
  // control character, no empty, "." or ".." segment.
  static bool IstPaketpfad(std::string_view text);

  bool operator==(const ManifestAngaben&) const = default;
  std::string ToString() const;
};

struct Beitraege {
  static constexpr std::size_t HoechstensEintraege = 1000;
  static constexpr std::size_t HoechstensFarbschemata = 32;
  static constexpr std::size_t HoechstensPunkte = 128;
  static constexpr std::size_t HoechstensPunktname = 64;

  Liste<BefehlsBeitrag> Befehle = LeereListe<BefehlsBeitrag>();
  Liste<MenueBeitrag> Menues = LeereListe<MenueBeitrag>();
  Liste<LeistenBeitrag> Leisten = LeereListe<LeistenBeitrag>();
  Liste<KuerzelBeitrag> Kuerzel = LeereListe<KuerzelBeitrag>();
  Liste<AnsichtsBeitrag> Ansichten = LeereListe<AnsichtsBeitrag>();
  Liste<EinstellungsBeitrag> Einstellungen = LeereListe<EinstellungsBeitrag>();
  Liste<SprachBeitrag> Sprachen = LeereListe<SprachBeitrag>();
  Liste<ProjektdateiBeitrag> Projektdateien = LeereListe<ProjektdateiBeitrag>();
  Liste<FarbschemaBeitrag> Farbschemata = LeereListe<FarbschemaBeitrag>();
  Liste<UntermenueBeitrag> Untermenues = LeereListe<UntermenueBeitrag>();
  Liste<StatusleistenBeitrag> Statusleiste = LeereListe<StatusleistenBeitrag>();
  Liste<LeistenauswahlBeitrag> Leistenauswahl = LeereListe<LeistenauswahlBeitrag>();
  Liste<DateisymbolBeitrag> Dateisymbole = LeereListe<DateisymbolBeitrag>();
  Liste<VerweisBeitrag> Verweise = LeereListe<VerweisBeitrag>();
  // Every point of "beitraege", known or not, with its value kept whole.
  Tabelle<std::string, JsonWert> Roh = LeereTabelle<std::string, JsonWert>();

  // The one instance a manifest carries when "beitraege" is missing or no object.
  static const Beitraege& Leer();

  bool operator==(const Beitraege&) const = default;
  std::string ToString() const;
};

struct Manifest {
  static constexpr std::size_t HoechstensText = 4096;

  std::string Id;
  std::string Name;
  std::string Version;
  std::string Einstieg;
  Liste<std::string> Aktivierung = LeereListe<std::string>();
  extensions::Beitraege Beitraege = extensions::Beitraege::Leer();
  std::string Ordner;
  ManifestAngaben Angaben = ManifestAngaben::Leer();
  bool EigenerHost = false;

  bool operator==(const Manifest&) const = default;
  std::string ToString() const;
};

struct ManifestErgebnis {
  std::optional<extensions::Manifest> Manifest;
  // Every message in the order found; with a manifest these are the warnings.
  Liste<std::string> Fehler = LeereListe<std::string>();

  bool operator==(const ManifestErgebnis&) const = default;
  std::string ToString() const;
};

struct Arbeitsbereichsmuster {
  static constexpr std::string_view Praefix = "arbeitsbereich:";
  static constexpr std::size_t HoechstensZeichen = 128;

  // "arbeitsbereich:" and a pattern of 1 to 128 units of Unicode letters, decimal
  // digits and * ? / . - _, not beginning with "/" and without "..".
  static bool IstArbeitsbereichMuster(std::string_view text);
};

}  // namespace ostrel::extensions
