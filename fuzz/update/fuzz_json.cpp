// The JSON reader in every dialect, and the update model's JSON form on top of it.
// The first byte picks the dialect; the rest is the text. Besides not crashing, every
// text that reads must write and read back to the same tree, and each value's raw
// text must read on its own to the same value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/zeit.h"
#include "update/aktualisierung_json.h"

using namespace ostrel;
using namespace ostrel::update;

namespace {

void Pruefe(bool bedingung) {
  if (!bedingung) std::abort();
}

void Baum(std::string_view text, const JsonOptionen& o) {
  JsonDokument d;
  try {
    d = JsonDokument::Lies(text, o);
  } catch (const JsonFehler& e) {
    Pruefe(e.Position() <= text.size());
    return;
  }
  Pruefe(d.Gelesen() <= text.size());
  const std::string kompakt = SchreibeJson(d.Wurzel());
  const std::string eingerueckt = SchreibeJson(d.Wurzel(), true);
  // Written output is strict JSON of the same depth and reads back to the same tree.
  const JsonOptionen streng = JsonOptionen::Streng(o.Hoechsttiefe);
  Pruefe(SchreibeJson(LiesJson(kompakt, streng)) == kompakt);
  Pruefe(SchreibeJson(LiesJson(eingerueckt, streng)) == kompakt);

  JsonOptionen allein = o;
  allein.NurErsterWert = false;
  auto rohGleich = [&](const JsonWert& w, std::size_t tiefe) {
    JsonOptionen t = allein;
    t.Hoechsttiefe = o.Hoechsttiefe - tiefe;
    Pruefe(SchreibeJson(LiesJson(d.Roh(w), t)) == SchreibeJson(w));
  };
  rohGleich(d.Wurzel(), 0);
  if (d.Wurzel().IstListe()) {
    for (const auto& e : d.Wurzel().Elemente()) rohGleich(e, 1);
  } else if (d.Wurzel().IstObjekt()) {
    for (const auto& m : d.Wurzel().Mitglieder()) {
      rohGleich(m.Wert, 1);
      d.Wurzel().FindeOhneFall(m.Name);
      for (auto form : {Zahlform::NurZahl, Zahlform::AuchText}) {
        try {
          LiesInt64(m.Wert, form);
          LiesInt32(m.Wert, form);
          LiesDouble(m.Wert, form);
        } catch (const JsonFehler&) {
        }
      }
    }
  }
}

template <class T>
void Modell(std::string_view text, const JsonTypbeschreibung<T>& b) {
  std::optional<T> r;
  try {
    r = b.Lies(text);
  } catch (const JsonFehler&) {
    return;
  }
  if (!r) return;
  const std::string geschrieben = b.Schreibe(*r);
  auto zurueck = b.Lies(geschrieben);
  Pruefe(zurueck.has_value());
  Pruefe(b.Schreibe(*zurueck) == geschrieben);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse == 0) return 0;
  const std::uint8_t wahl = daten[0];
  const std::string_view text(reinterpret_cast<const char*>(daten + 1), groesse - 1);

  JsonOptionen o;
  o.Kommentare = wahl & 1;
  o.NachgestellteKommas = wahl & 2;
  o.NurErsterWert = wahl & 4;
  o.Hoechsttiefe = 1 + (wahl >> 3) * 2;  // 1 to 63
  Baum(text, o);

  switch (wahl % 3) {
    case 0: Modell(text, AktualisierungJson::get_Fassungsmanifest()); break;
    case 1: Modell(text, AktualisierungJson::get_Stand()); break;
    default: Modell(text, AktualisierungJson::Beschreibung<Herzschlag>()); break;
  }

  if (auto z = Zeitpunkt::AusIso(text.substr(0, 48))) {
    Pruefe(Zeitpunkt::AusIso(z->ZuIso()) == z);
    Pruefe(Zeitpunkt::AusIso(z->ZuIso())->ZuIso() == z->ZuIso());
  }
  return 0;
}
