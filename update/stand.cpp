/*
 * Reads and writes the store state and computes its changes. LiesText is the common reader:
 * AusJson turns its faults into the empty state, while LiesStandGeprueft passes them on as a
 * failure, for callers that must tell a damaged text from an empty one. Fassungswechsel works on
 * values alone; switching and deleting on disk are left to its caller.
 */
#include "update/stand.h"

#include <algorithm>

#include "base/fehler.h"
#include "base/json.h"
#include "base/text.h"
#include "update/aktualisierung_json.h"
#include "update/fassungsnummer.h"

namespace ostrel::update {

namespace {

const Stand& Leer() { return Stand::get_Leer(); }

// Raises JsonFehler for every fault; a blank text or a JSON null root is the empty
// state, and an absent or null list of locked versions the empty list.
Stand LiesText(std::string_view text) {
  if (IstNurLeerraum(text)) return Leer();
  std::optional<Stand> s = AktualisierungJson::get_Stand().Lies(text);
  if (!s) return Leer();
  if (!s->Gesperrt) s->Gesperrt = Leer().Gesperrt;
  return *std::move(s);
}

}  // namespace

const Stand& Stand::get_Leer() {
  // Initialised by position, so the values must follow the declaration order of Stand's members.
  static const Stand leer{std::nullopt, std::nullopt, std::nullopt, MacheListe<std::optional<std::string>>()};
  return leer;
}

Stand Stand::AusJson(std::optional<std::string_view> text) {
  if (!text) return Leer();
  try {
    return LiesText(*text);
  } catch (const JsonFehler&) {
    return Leer();
  }
}

Resultat<Stand> LiesStandGeprueft(std::string_view text) {
  try {
    return LiesText(text);
  } catch (const JsonFehler& e) {
    return Fehlmeldung{e.Meldung()};
  }
}

std::string Stand::ZuJson() const {
  // A state built in code may lack the list; the file always has one.
  if (!Gesperrt) {
    Stand mitListe = *this;
    mitListe.Gesperrt = Leer().Gesperrt;
    return AktualisierungJson::get_Stand().Schreibe(mitListe);
  }
  return AktualisierungJson::get_Stand().Schreibe(*this);
}

Stand Fassungswechsel::Umgeschaltet(const Stand& s, const std::string& fassung, const Zeitpunkt& zeit) {
  Stand neu = s;
  // With nothing active the earlier previous version is kept, so a known version to go back to is
  // not lost.
  neu.Vorher = s.Aktiv ? s.Aktiv : s.Vorher;
  neu.Aktiv = fassung;
  neu.Probe = update::Probe{fassung, zeit, 0};
  return neu;
}

Liste<std::string> Fassungswechsel::ZuLoeschen(const Liste<std::string>& installiert, const Stand& s,
                                               std::int32_t hoechstens) {
  // An absent list is a caller's error, unlike an empty one, which gives an empty result.
  if (!installiert) throw NullArgumentFehler("installiert");
  std::vector<std::string> kandidaten;
  // Names that are no valid version never become candidates and so are never offered for deletion.
  // Duplicates are dropped, since they would raise the count below.
  for (const auto& n : *installiert)
    if (Fassungsnummer::Gueltig(std::string_view(n)) && std::find(kandidaten.begin(), kandidaten.end(), n) == kandidaten.end())
      kandidaten.push_back(n);
  std::stable_sort(kandidaten.begin(), kandidaten.end(),
                   [](const std::string& a, const std::string& b) { return Fassungsnummer::Vergleiche(a, b) < 0; });
  auto geschuetzt = [&](const std::string& v) {
    return (s.Aktiv && *s.Aktiv == v) || (s.Vorher && *s.Vorher == v) || (s.Probe && s.Probe->Fassung == v);
  };
  // Signed and 64 bits wide, so fewer candidates than the limit give a negative number instead of
  // wrapping. Protected versions count here but are skipped below: with versions 1 to 4, limit 1,
  // 4 active and 1 previous, n is 3, yet only 2 and 3 are returned.
  std::int64_t n = static_cast<std::int64_t>(kandidaten.size()) - hoechstens;
  std::vector<std::string> weg;
  for (const auto& v : kandidaten) {
    if (n < 1) break;
    if (geschuetzt(v)) continue;
    weg.push_back(v);
    --n;
  }
  return MacheListe(std::move(weg));
}

}  // namespace ostrel::update
