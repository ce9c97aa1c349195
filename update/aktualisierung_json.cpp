#include "update/aktualisierung_json.h"

#include <type_traits>

#include "base/text.h"

namespace ostrel::update {

namespace {

// A fault below a member: the path is built on the way out, segment by segment, and
// turned into one JsonFehler at the top.
struct PfadFehler {
  std::string pfad;
  std::string meldung;
  std::size_t position;
};

template <class F>
void MitPfad(std::string_view segment, F&& f) {
  try {
    f();
  } catch (const JsonFehler& e) {
    throw PfadFehler{std::string(segment), e.Meldung(), e.Position()};
  } catch (PfadFehler& e) {
    e.pfad.insert(0, segment);
    throw;
  }
}

std::string Schluesselsegment(std::string_view name) { return "." + std::string(name); }
std::string Indexsegment(std::size_t i) { return "[" + std::to_string(i) + "]"; }

[[noreturn]] void Unpassend(const JsonWert& w, std::string_view erwartet) { WirfUnpassend(w, erwartet); }

bool SchluesselGleich(std::string_view a, std::string_view b) {
  if (a.size() == b.size()) {
    bool ascii = true;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const unsigned char x = static_cast<unsigned char>(a[i]);
      const unsigned char y = static_cast<unsigned char>(b[i]);
      if ((x | y) >= 0x80) {
        ascii = false;
        break;
      }
      if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) return false;
    }
    if (ascii) return true;
  }
  // Beyond ASCII a different byte length can still match (ſ upper-cases to S).
  for (unsigned char c : a) {
    if (c >= 0x80) return GleichOhneFall(a, b);
  }
  for (unsigned char c : b) {
    if (c >= 0x80) return GleichOhneFall(a, b);
  }
  return false;
}

// The members of an object, matched to the record's keys ignoring case; faults keep
// travelling as PfadFehler so the path grows on the way out.
template <class T>
T LiesFelder(const JsonTypbeschreibung<T>& b, const JsonWert& objekt) {
  if (!objekt.IstObjekt()) Unpassend(objekt, "ein Objekt");
  T t{};
  for (const auto& m : objekt.Mitglieder()) {
    for (const auto& feld : b.get_Mitglieder()) {
      if (SchluesselGleich(m.Name, feld.Schluessel)) {
        MitPfad(Schluesselsegment(feld.Schluessel), [&] { feld.Lies(t, m.Wert); });
        break;
      }
    }
  }
  return t;
}

// ----- Value forms -----------------------------------------------------------------

template <class M>
struct Form;

template <class T>
struct IstListe : std::false_type {};
template <class E>
struct IstListe<Liste<E>> : std::true_type {
  using Element = E;
};

template <>
struct Form<std::string> {
  static std::string Lies(const JsonWert& w) {
    if (w.IstNull()) return {};
    if (!w.IstText()) Unpassend(w, "ein Text");
    return w.Text();
  }
  static void Schreibe(JsonSchreiber& s, const std::string& v) { s.Text(v); }
};

template <>
struct Form<std::optional<std::string>> {
  static std::optional<std::string> Lies(const JsonWert& w) {
    if (w.IstNull()) return std::nullopt;
    if (!w.IstText()) Unpassend(w, "ein Text");
    return w.Text();
  }
  static void Schreibe(JsonSchreiber& s, const std::optional<std::string>& v) {
    if (v) {
      s.Text(*v);
    } else {
      s.Null();
    }
  }
};

template <>
struct Form<std::int64_t> {
  static std::int64_t Lies(const JsonWert& w) { return LiesInt64(w, Zahlform::AuchText); }
  static void Schreibe(JsonSchreiber& s, std::int64_t v) { s.Zahl(v); }
};

template <>
struct Form<std::int32_t> {
  static std::int32_t Lies(const JsonWert& w) { return LiesInt32(w, Zahlform::AuchText); }
  static void Schreibe(JsonSchreiber& s, std::int32_t v) { s.Zahl(v); }
};

template <>
struct Form<bool> {
  static bool Lies(const JsonWert& w) {
    if (!w.IstWahrheitswert()) Unpassend(w, "true oder false");
    return w.Wahrheitswert();
  }
  static void Schreibe(JsonSchreiber& s, bool v) { s.Wahrheitswert(v); }
};

template <>
struct Form<Zeitpunkt> {
  static Zeitpunkt Lies(const JsonWert& w) {
    constexpr std::string_view erwartet = "eine Zeit in der Form ISO 8601 (2025-01-31T12:00:00+00:00)";
    if (!w.IstText()) Unpassend(w, erwartet);
    auto z = Zeitpunkt::AusIso(w.Text());
    if (!z) Unpassend(w, erwartet);
    return *z;
  }
  // A time is a formatted value, not a text: its offset keeps its "+".
  static void Schreibe(JsonSchreiber& s, const Zeitpunkt& v) { s.TextUnmaskiert(v.ZuIso()); }
};

template <>
struct Form<std::vector<std::string>> {
  static std::vector<std::string> Lies(const JsonWert& w) {
    if (w.IstNull()) return {};
    if (!w.IstListe()) Unpassend(w, "eine Liste");
    std::vector<std::string> aus;
    aus.reserve(w.Elemente().size());
    for (std::size_t i = 0; i < w.Elemente().size(); ++i) {
      MitPfad(Indexsegment(i), [&] { aus.push_back(Form<std::string>::Lies(w.Elemente()[i])); });
    }
    return aus;
  }
  static void Schreibe(JsonSchreiber& s, const std::vector<std::string>& v) {
    s.BeginneListe();
    for (const auto& e : v) s.Text(e);
    s.EndeListe();
  }
};

// A record: its description. Used directly where a null reads as the default record
// (a platform's entry in the map), through optional where a null stays absent.
template <Aktualisierungstyp R>
struct Form<R> {
  static R Lies(const JsonWert& w) {
    if (w.IstNull()) return R{};
    return LiesFelder(AktualisierungJson::Beschreibung<R>(), w);
  }
  static void Schreibe(JsonSchreiber& s, const R& v) { AktualisierungJson::Beschreibung<R>().Schreibe(s, v); }
};

template <Aktualisierungstyp R>
struct Form<std::optional<R>> {
  static std::optional<R> Lies(const JsonWert& w) {
    if (w.IstNull()) return std::nullopt;
    return LiesFelder(AktualisierungJson::Beschreibung<R>(), w);
  }
  static void Schreibe(JsonSchreiber& s, const std::optional<R>& v) {
    if (v) {
      AktualisierungJson::Beschreibung<R>().Schreibe(s, *v);
    } else {
      s.Null();
    }
  }
};

template <class E>
struct Form<Liste<E>> {
  static Liste<E> Lies(const JsonWert& w) {
    if (w.IstNull()) return nullptr;
    if (!w.IstListe()) Unpassend(w, "eine Liste");
    const auto& elemente = w.Elemente();
    std::vector<E> aus;
    aus.reserve(elemente.size());
    for (std::size_t i = 0; i < elemente.size(); ++i) {
      MitPfad(Indexsegment(i), [&] { aus.push_back(Form<E>::Lies(elemente[i])); });
    }
    return MacheListe(std::move(aus));
  }
  static void Schreibe(JsonSchreiber& s, const Liste<E>& v) {
    if (!v) {
      s.Null();
      return;
    }
    s.BeginneListe();
    for (const auto& e : *v) Form<E>::Schreibe(s, e);
    s.EndeListe();
  }
};

template <class V>
struct Form<Tabelle<std::string, V>> {
  static Tabelle<std::string, V> Lies(const JsonWert& w) {
    if (w.IstNull()) return nullptr;
    if (!w.IstObjekt()) Unpassend(w, "ein Objekt");
    std::vector<std::pair<std::string, V>> aus;
    aus.reserve(w.Mitglieder().size());
    for (const auto& m : w.Mitglieder()) {
      MitPfad(Schluesselsegment(m.Name), [&] {
        V wert = Form<V>::Lies(m.Wert);
        // Keys compare exactly; a repeated key counts with its last value, in the
        // place of its first.
        for (auto& [k, v] : aus) {
          if (k == m.Name) {
            v = std::move(wert);
            return;
          }
        }
        aus.emplace_back(m.Name, std::move(wert));
      });
    }
    return MacheTabelle(std::move(aus));
  }
  static void Schreibe(JsonSchreiber& s, const Tabelle<std::string, V>& v) {
    if (!v) {
      s.Null();
      return;
    }
    s.BeginneObjekt();
    for (const auto& [k, wert] : *v) {
      s.Schluessel(k);
      Form<V>::Schreibe(s, wert);
    }
    s.EndeObjekt();
  }
};

template <auto Zeiger>
struct Feldtyp;
template <class T, class M, M T::*Zeiger>
struct Feldtyp<Zeiger> {
  using Record = T;
  using Member = M;
};

template <auto Zeiger>
typename JsonTypbeschreibung<typename Feldtyp<Zeiger>::Record>::Mitglied Feld(std::string_view schluessel) {
  using T = typename Feldtyp<Zeiger>::Record;
  using M = typename Feldtyp<Zeiger>::Member;
  return {schluessel, [](T& t, const JsonWert& w) { t.*Zeiger = Form<M>::Lies(w); },
          [](JsonSchreiber& s, const T& t) { Form<M>::Schreibe(s, t.*Zeiger); }};
}

// A platform's files: a null entry cannot live in the list, so the list keeps the
// other entries and the record remembers where the first null stood.
void LiesDateien(RidInhalt& r, const JsonWert& w) {
  r.LeererEintrag.reset();
  if (w.IstNull()) {
    r.Dateien = nullptr;
    return;
  }
  if (!w.IstListe()) Unpassend(w, "eine Liste");
  const auto& elemente = w.Elemente();
  std::vector<ManifestDatei> aus;
  aus.reserve(elemente.size());
  for (std::size_t i = 0; i < elemente.size(); ++i) {
    if (elemente[i].IstNull()) {
      if (!r.LeererEintrag) r.LeererEintrag = i;
      continue;
    }
    MitPfad(Indexsegment(i), [&] { aus.push_back(Form<ManifestDatei>::Lies(elemente[i])); });
  }
  r.Dateien = MacheListe(std::move(aus));
}

void SchreibeDateien(JsonSchreiber& s, const RidInhalt& r) { Form<Liste<ManifestDatei>>::Schreibe(s, r.Dateien); }

}  // namespace

// ----- Descriptions ----------------------------------------------------------------

template <class T>
T JsonTypbeschreibung<T>::LiesObjekt(const JsonWert& objekt) const {
  try {
    return LiesFelder(*this, objekt);
  } catch (const PfadFehler& e) {
    throw JsonFehler("„$" + e.pfad + "“: " + e.meldung, e.position);
  }
}

template <class T>
std::optional<T> JsonTypbeschreibung<T>::Lies(std::string_view json) const {
  const JsonWert wurzel = LiesJson(json, AktualisierungJson::get_Optionen());
  if (wurzel.IstNull()) return std::nullopt;
  return LiesObjekt(wurzel);
}

template <class T>
void JsonTypbeschreibung<T>::Schreibe(JsonSchreiber& aus, const T& wert) const {
  aus.BeginneObjekt();
  for (const Mitglied& m : mitglieder_) {
    aus.Schluessel(m.Schluessel);
    m.Schreibe(aus, wert);
  }
  aus.EndeObjekt();
}

template <class T>
std::string JsonTypbeschreibung<T>::Schreibe(const T& wert) const {
  JsonSchreiber aus(true);
  Schreibe(aus, wert);
  return aus.Fertig();
}

const JsonTypbeschreibung<Fassungsmanifest>& AktualisierungJson::get_Fassungsmanifest() {
  return Beschreibung<Fassungsmanifest>();
}

const JsonTypbeschreibung<Stand>& AktualisierungJson::get_Stand() { return Beschreibung<Stand>(); }

const JsonOptionen& AktualisierungJson::get_Optionen() {
  static const JsonOptionen optionen = JsonOptionen::Streng(64);
  return optionen;
}

template <>
const JsonTypbeschreibung<Fassungsmanifest>& AktualisierungJson::Beschreibung<Fassungsmanifest>() {
  static const JsonTypbeschreibung<Fassungsmanifest> b(
      "Fassungsmanifest", {Feld<&Fassungsmanifest::Produkt>("produkt"), Feld<&Fassungsmanifest::Fassung>("fassung"),
                           Feld<&Fassungsmanifest::MindestStarter>("mindestStarter"),
                           Feld<&Fassungsmanifest::Rids>("rids")});
  return b;
}

template <>
const JsonTypbeschreibung<RidInhalt>& AktualisierungJson::Beschreibung<RidInhalt>() {
  static const JsonTypbeschreibung<RidInhalt> b("RidInhalt", {{"dateien", &LiesDateien, &SchreibeDateien}});
  return b;
}

template <>
const JsonTypbeschreibung<ManifestDatei>& AktualisierungJson::Beschreibung<ManifestDatei>() {
  static const JsonTypbeschreibung<ManifestDatei> b(
      "ManifestDatei", {Feld<&ManifestDatei::Pfad>("pfad"), Feld<&ManifestDatei::Sha256>("sha256"),
                        Feld<&ManifestDatei::Groesse>("groesse")});
  return b;
}

template <>
const JsonTypbeschreibung<Stand>& AktualisierungJson::Beschreibung<Stand>() {
  static const JsonTypbeschreibung<Stand> b(
      "Stand", {Feld<&Stand::Aktiv>("aktiv"), Feld<&Stand::Vorher>("vorher"), Feld<&Stand::Probe>("probe"),
                Feld<&Stand::Gesperrt>("gesperrt")});
  return b;
}

template <>
const JsonTypbeschreibung<Probe>& AktualisierungJson::Beschreibung<Probe>() {
  static const JsonTypbeschreibung<Probe> b(
      "Probe", {Feld<&Probe::Fassung>("fassung"), Feld<&Probe::Seit>("seit"), Feld<&Probe::Abstuerze>("abstuerze")});
  return b;
}

template <>
const JsonTypbeschreibung<Herzschlag>& AktualisierungJson::Beschreibung<Herzschlag>() {
  static const JsonTypbeschreibung<Herzschlag> b(
      "Herzschlag", {Feld<&Herzschlag::Zeit>("zeit"), Feld<&Herzschlag::Dienst>("dienst")});
  return b;
}

template class JsonTypbeschreibung<Fassungsmanifest>;
template class JsonTypbeschreibung<RidInhalt>;
template class JsonTypbeschreibung<ManifestDatei>;
template class JsonTypbeschreibung<Stand>;
template class JsonTypbeschreibung<Probe>;
template class JsonTypbeschreibung<Herzschlag>;

}  // namespace ostrel::update
