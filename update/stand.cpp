#include "update/stand.h"

#include <algorithm>

#include "base/fehler.h"
#include "base/json.h"
#include "base/text.h"
#include "update/fassungsnummer.h"

namespace ostrel::update {

namespace {

const JsonWert* Mitglied(const JsonWert& o, std::string_view name) { return o.FindeOhneFall(name); }

std::optional<std::string> Text(const JsonWert& o, std::string_view name) {
  const JsonWert* w = Mitglied(o, name);
  return w ? LiesTextOderNull(*w) : std::nullopt;
}

Zeitpunkt Zeit(const JsonWert& w) {
  const std::string& t = w.Text();
  auto z = Zeitpunkt::AusIso(t);
  if (!z) throw JsonFehler("„" + t + "“ ist keine Zeit nach ISO 8601.", w.Position());
  return *z;
}

// Raises JsonFehler for every fault; absent for a JSON null root.
std::optional<Stand> LiesBaum(std::string_view text) {
  const JsonWert wurzel = LiesJson(text, JsonOptionen::Streng(64));
  if (wurzel.IstNull()) return std::nullopt;
  wurzel.Mitglieder();
  Stand s;
  s.Aktiv = Text(wurzel, "aktiv");
  s.Vorher = Text(wurzel, "vorher");
  if (const JsonWert* p = Mitglied(wurzel, "probe"); p && !p->IstNull()) {
    p->Mitglieder();
    Probe probe;
    probe.Fassung = Text(*p, "fassung");
    if (const JsonWert* seit = Mitglied(*p, "seit")) probe.Seit = Zeit(*seit);
    if (const JsonWert* a = Mitglied(*p, "abstuerze")) probe.Abstuerze = LiesInt32(*a, Zahlform::AuchText);
    s.Probe = probe;
  }
  std::vector<std::optional<std::string>> gesperrt;
  if (const JsonWert* g = Mitglied(wurzel, "gesperrt"); g && !g->IstNull()) {
    for (const JsonWert& e : g->Elemente()) gesperrt.push_back(LiesTextOderNull(e));
  }
  s.Gesperrt = MacheListe(std::move(gesperrt));
  return s;
}

const Stand& Leer() { return Stand::get_Leer(); }

void SchreibeText(JsonSchreiber& s, const std::optional<std::string>& t) {
  if (t) {
    s.Text(*t);
  } else {
    s.Null();
  }
}

}  // namespace

const Stand& Stand::get_Leer() {
  static const Stand leer{std::nullopt, std::nullopt, std::nullopt, MacheListe<std::optional<std::string>>()};
  return leer;
}

Stand Stand::AusJson(std::optional<std::string_view> text) {
  if (!text || IstNurLeerraum(*text)) return Leer();
  try {
    return LiesBaum(*text).value_or(Leer());
  } catch (const JsonFehler&) {
    return Leer();
  }
}

std::optional<Stand> LiesStandGeprueft(std::string_view text, std::optional<std::string>& fehler) {
  fehler.reset();
  if (IstNurLeerraum(text)) return Leer();
  try {
    return LiesBaum(text).value_or(Leer());
  } catch (const JsonFehler& e) {
    fehler = e.Meldung();
    return std::nullopt;
  }
}

std::string Stand::ZuJson() const {
  JsonSchreiber s(true);
  s.BeginneObjekt();
  s.Schluessel("aktiv");
  SchreibeText(s, Aktiv);
  s.Schluessel("vorher");
  SchreibeText(s, Vorher);
  s.Schluessel("probe");
  if (Probe) {
    s.BeginneObjekt();
    s.Schluessel("fassung");
    SchreibeText(s, Probe->Fassung);
    s.Schluessel("seit");
    s.Text(Probe->Seit.ZuIso());
    s.Schluessel("abstuerze");
    s.Zahl(Probe->Abstuerze);
    s.EndeObjekt();
  } else {
    s.Null();
  }
  s.Schluessel("gesperrt");
  s.BeginneListe();
  if (Gesperrt)
    for (const auto& g : *Gesperrt) SchreibeText(s, g);
  s.EndeListe();
  s.EndeObjekt();
  return s.Fertig();
}

Stand Fassungswechsel::Umgeschaltet(const std::optional<Stand>& s, const std::string& fassung, const Zeitpunkt& zeit) {
  if (!s) throw NullArgumentFehler("s");
  Stand neu = *s;
  neu.Vorher = s->Aktiv ? s->Aktiv : s->Vorher;
  neu.Aktiv = fassung;
  neu.Probe = update::Probe{fassung, zeit, 0};
  return neu;
}

Liste<std::string> Fassungswechsel::ZuLoeschen(const Liste<std::string>& installiert, const std::optional<Stand>& s,
                                               std::int32_t hoechstens) {
  if (!installiert) throw NullArgumentFehler("installiert");
  if (!s) throw NullArgumentFehler("s");
  std::vector<std::string> kandidaten;
  for (const auto& n : *installiert)
    if (Fassungsnummer::Gueltig(std::string_view(n)) && std::find(kandidaten.begin(), kandidaten.end(), n) == kandidaten.end())
      kandidaten.push_back(n);
  std::stable_sort(kandidaten.begin(), kandidaten.end(),
                   [](const std::string& a, const std::string& b) { return Fassungsnummer::Vergleiche(a, b) < 0; });
  auto geschuetzt = [&](const std::string& v) {
    return (s->Aktiv && *s->Aktiv == v) || (s->Vorher && *s->Vorher == v) || (s->Probe && s->Probe->Fassung == v);
  };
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
