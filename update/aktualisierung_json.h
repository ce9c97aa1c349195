#pragma once
// The JSON form of the update model: one shared set of settings and, per record type,
// a fixed description of its members (key, type, order). The version manifest and the
// store state are read and written only through it.
//
// Settings: keys are the member names with a lower-case first letter; reading matches
// keys ignoring case, skips members the record does not have, takes numbers also from
// strings that hold one ("groesse": "1024"), and is otherwise strict (no comments, no
// trailing commas, depth at most 64, only white space after the root). A repeated key
// counts with its last occurrence. Writing puts every member in declaration order,
// nulls included, indented by two blanks, with the escaping of JsonSchreiber.
//
// Every fault raises JsonFehler whose description names the member's path
// ("$.rids.osx-arm64.dateien[0].groesse") and the fault. Writing never fails.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "update/modell.h"

namespace ostrel::update {

template <class T>
concept Aktualisierungstyp = std::same_as<T, Fassungsmanifest> || std::same_as<T, RidInhalt> ||
                             std::same_as<T, ManifestDatei> || std::same_as<T, Stand> ||
                             std::same_as<T, Probe> || std::same_as<T, Herzschlag>;

// The JSON members of one record type.
template <class T>
class JsonTypbeschreibung {
 public:
  struct Mitglied {
    std::string_view Schluessel;
    void (*Lies)(T& ziel, const JsonWert& wert);
    void (*Schreibe)(JsonSchreiber& aus, const T& quelle);
  };

  JsonTypbeschreibung(std::string_view name, std::vector<Mitglied> mitglieder)
      : name_(name), mitglieder_(std::move(mitglieder)) {}

  std::string_view get_Name() const { return name_; }
  const std::vector<Mitglied>& get_Mitglieder() const { return mitglieder_; }

  // A whole JSON text: the record, or empty when the root is the JSON null.
  std::optional<T> Lies(std::string_view json) const;
  // An object value of a parsed tree (anything else is a JsonFehler).
  T LiesObjekt(const JsonWert& objekt) const;

  std::string Schreibe(const T& wert) const;
  void Schreibe(JsonSchreiber& aus, const T& wert) const;

 private:
  std::string_view name_;
  std::vector<Mitglied> mitglieder_;
};

class AktualisierungJson {
 public:
  // The reader's dialect.
  static const JsonOptionen& get_Optionen();

  static const JsonTypbeschreibung<Fassungsmanifest>& get_Fassungsmanifest();
  static const JsonTypbeschreibung<Stand>& get_Stand();

  // The description of any covered record type, built once on first request (safe
  // from any number of threads) and shared read-only afterwards.
  template <Aktualisierungstyp T>
  static const JsonTypbeschreibung<T>& Beschreibung();
};

template <>
const JsonTypbeschreibung<Fassungsmanifest>& AktualisierungJson::Beschreibung<Fassungsmanifest>();
template <>
const JsonTypbeschreibung<RidInhalt>& AktualisierungJson::Beschreibung<RidInhalt>();
template <>
const JsonTypbeschreibung<ManifestDatei>& AktualisierungJson::Beschreibung<ManifestDatei>();
template <>
const JsonTypbeschreibung<Stand>& AktualisierungJson::Beschreibung<Stand>();
template <>
const JsonTypbeschreibung<Probe>& AktualisierungJson::Beschreibung<Probe>();
template <>
const JsonTypbeschreibung<Herzschlag>& AktualisierungJson::Beschreibung<Herzschlag>();

}  // namespace ostrel::update
