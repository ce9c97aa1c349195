// Reading, checking and normalised writing of version manifests.

#include <algorithm>
#include <unordered_set>

#include "base/json.h"
#include "base/text.h"
#include "update/fassungsnummer.h"
#include "update/modell.h"
#include "update/pfad.h"

namespace ostrel::update {

namespace {

constexpr std::size_t HoechstensDateien = 20000;
constexpr std::string_view BekannteRids[] = {"win-x64", "win-arm64", "osx-x64", "osx-arm64", "linux-x64", "linux-arm64"};

bool ProduktGueltig(std::string_view p) {
  if (p.empty() || p.size() > 64 || p[0] == '-') return false;
  return std::all_of(p.begin(), p.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool ShaGueltig(std::string_view s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

const JsonWert* Mitglied(const JsonWert& o, std::string_view name) { return o.FindeOhneFall(name); }

std::optional<std::string> Text(const JsonWert& o, std::string_view name) {
  const JsonWert* w = Mitglied(o, name);
  if (!w) return std::nullopt;
  return LiesTextOderNull(*w);
}

Fassungsmanifest LiesBaum(const JsonWert& wurzel) {
  Fassungsmanifest m;
  m.Produkt = Text(wurzel, "produkt").value_or("");
  m.Fassung = Text(wurzel, "fassung").value_or("");
  m.MindestStarter = Text(wurzel, "mindestStarter");
  const JsonWert* rids = Mitglied(wurzel, "rids");
  if (rids && !rids->IstNull()) {
    std::vector<std::pair<std::string, RidInhalt>> eintraege;
    for (const JsonMitglied& r : rids->Mitglieder()) {
      RidInhalt inhalt;
      if (!r.Wert.IstNull()) {
        r.Wert.Mitglieder();  // an object, or JsonFehler
        const JsonWert* dateien = Mitglied(r.Wert, "dateien");
        if (dateien && !dateien->IstNull()) {
          std::vector<ManifestDatei> liste;
          for (const JsonWert& d : dateien->Elemente()) {
            if (d.IstNull()) {
              if (!inhalt.LeererEintrag) inhalt.LeererEintrag = liste.size();
              continue;
            }
            d.Mitglieder();
            ManifestDatei md;
            md.Pfad = Text(d, "pfad").value_or("");
            md.Sha256 = Text(d, "sha256").value_or("");
            const JsonWert* gr = Mitglied(d, "groesse");
            md.Groesse = gr ? LiesInt64(*gr, Zahlform::AuchText) : 0;
            liste.push_back(std::move(md));
          }
          inhalt.Dateien = MacheListe(std::move(liste));
        }
      }
      eintraege.emplace_back(r.Name, std::move(inhalt));
    }
    m.Rids = MacheTabelle(std::move(eintraege));
  }
  return m;
}

}  // namespace

std::optional<std::string> Fassungsmanifest::Pruefe() const {
  const Fassungsmanifest& m = *this;
  if (!ProduktGueltig(m.Produkt)) return "Ungültiger Produktname „" + m.Produkt + "“.";
  if (!Fassungsnummer::Gueltig(std::string_view(m.Fassung))) return "Ungültige Fassung „" + m.Fassung + "“.";
  if (m.MindestStarter && !Fassungsnummer::Gueltig(std::string_view(*m.MindestStarter))) {
    return "Ungültige Starter-Fassung „" + *m.MindestStarter + "“.";
  }
  if (!m.Rids || m.Rids->empty()) return std::string("Manifest nennt keine RID.");
  for (const auto& [rid, inhalt] : *m.Rids) {
    if (std::find(std::begin(BekannteRids), std::end(BekannteRids), rid) == std::end(BekannteRids)) {
      return "Unbekannte RID „" + rid + "“.";
    }
    // A null entry counts as an entry: it is reported below, in its place.
    const std::size_t anzahl = (inhalt.Dateien ? inhalt.Dateien->size() : 0) + (inhalt.LeererEintrag ? 1 : 0);
    if (anzahl == 0) return rid + ": keine Dateien.";
    if (anzahl > HoechstensDateien) return rid + ": mehr als " + std::to_string(HoechstensDateien) + " Dateien.";
    std::unordered_set<std::string> gesehen;
    std::size_t i = 0;
    for (const ManifestDatei& d : *inhalt.Dateien) {
      if (inhalt.LeererEintrag == i) return rid + ": leerer Eintrag.";
      ++i;
      if (!PfadSicher(d.Pfad)) return rid + ": unsicherer Pfad „" + d.Pfad + "“.";
      if (!gesehen.insert(GrossInvariant(d.Pfad)).second) return rid + ": Pfad „" + d.Pfad + "“ doppelt.";
      if (!ShaGueltig(d.Sha256)) return rid + ": „" + d.Pfad + "“ hat keine gültige SHA-256.";
      if (d.Groesse < 0) return rid + ": „" + d.Pfad + "“ hat eine negative Grösse.";
    }
    if (inhalt.LeererEintrag) return rid + ": leerer Eintrag.";
  }
  return std::nullopt;
}

namespace {

void SchreibeText(JsonSchreiber& s, const std::optional<std::string>& t) {
  if (t) {
    s.Text(*t);
  } else {
    s.Null();
  }
}

}  // namespace

std::optional<Fassungsmanifest> Fassungsmanifest::Lies(std::optional<std::string_view> text, std::optional<std::string>& fehler) {
  if (!text || IstNurLeerraum(*text)) {
    fehler = "Manifest ist leer.";
    return std::nullopt;
  }
  Fassungsmanifest m;
  try {
    const JsonWert wurzel = LiesJson(*text, JsonOptionen::Streng(64));
    if (wurzel.IstNull()) {
      fehler = "Manifest ist leer.";
      return std::nullopt;
    }
    if (!wurzel.IstObjekt()) throw JsonFehler("Die Wurzel ist kein Objekt.", wurzel.Position());
    m = LiesBaum(wurzel);
  } catch (const JsonFehler& e) {
    fehler = "Manifest ist kein gültiges JSON: " + e.Meldung();
    return std::nullopt;
  }
  fehler = m.Pruefe();
  if (fehler) return std::nullopt;
  return m;
}

Liste<ManifestDatei> Fassungsmanifest::DateienFuer(std::string_view rid) const {
  if (!Rids) return nullptr;
  for (const auto& [k, v] : *Rids)
    if (k == rid) return v.Dateien;
  return nullptr;
}

std::string Fassungsmanifest::ZuJson() const {
  auto ordinal = [](const std::string& a, const std::string& b) { return OrdinalVergleich(a, b) < 0; };
  std::vector<std::pair<std::string, RidInhalt>> rids(Rids->begin(), Rids->end());
  std::stable_sort(rids.begin(), rids.end(), [&](const auto& a, const auto& b) { return ordinal(a.first, b.first); });
  JsonSchreiber s(true);
  s.BeginneObjekt();
  s.Schluessel("produkt");
  s.Text(Produkt);
  s.Schluessel("fassung");
  s.Text(Fassung);
  s.Schluessel("mindestStarter");
  SchreibeText(s, MindestStarter);
  s.Schluessel("rids");
  s.BeginneObjekt();
  for (const auto& [rid, inhalt] : rids) {
    std::vector<ManifestDatei> dateien(inhalt.Dateien->begin(), inhalt.Dateien->end());
    std::stable_sort(dateien.begin(), dateien.end(), [&](const auto& a, const auto& b) { return ordinal(a.Pfad, b.Pfad); });
    s.Schluessel(rid);
    s.BeginneObjekt();
    s.Schluessel("dateien");
    s.BeginneListe();
    for (const auto& d : dateien) {
      s.BeginneObjekt();
      s.Schluessel("pfad");
      s.Text(d.Pfad);
      s.Schluessel("sha256");
      s.Text(d.Sha256);
      s.Schluessel("groesse");
      s.Zahl(d.Groesse);
      s.EndeObjekt();
    }
    s.EndeListe();
    s.EndeObjekt();
  }
  s.EndeObjekt();
  s.EndeObjekt();
  return s.Fertig();
}

}  // namespace ostrel::update
