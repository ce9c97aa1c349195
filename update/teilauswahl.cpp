/*
 * Handles the selection of paths that a partial installation leaves out. Lies parses and checks
 * the list, Ausgeschlossen tests a path against it, and ZuJson writes it back in sorted order.
 * Lies either returns a selection and clears `fehler`, or returns nothing and sets it.
 */
#include "update/teilauswahl.h"

#include <algorithm>
#include <vector>

#include "base/json.h"
#include "base/text.h"
#include "update/pfad_intern.h"

namespace ostrel::update {

const Teilauswahl& Teilauswahl::get_Leer() {
  static const Teilauswahl leer{MacheListe<std::string>()};
  return leer;
}

std::optional<Teilauswahl> Teilauswahl::Lies(std::optional<std::string_view> text, std::optional<std::string>& fehler) {
  JsonWert wurzel;
  try {
    wurzel = LiesJson(text.value_or(std::string_view{}), JsonOptionen::Streng(64));
  } catch (const JsonFehler& e) {
    fehler = "Teilauswahl ist kein gültiges JSON: " + e.Meldung();
    return std::nullopt;
  }
  if (!wurzel.IstObjekt()) {
    fehler = "Teilauswahl ist kein Objekt.";
    return std::nullopt;
  }
  std::vector<std::string> behalten;
  const JsonWert* ohne = wurzel.Finde("ohne");
  // A missing or null "ohne" is valid and leaves nothing out.
  if (ohne && !ohne->IstNull()) {
    if (!ohne->IstListe()) {
      fehler = "„ohne“ ist keine Liste.";
      return std::nullopt;
    }
    // Counts the raw entries, duplicates included, so the bound also limits the work of the loop
    // below.
    if (ohne->Elemente().size() > HoechstensEintraege) {
      fehler = "Teilauswahl hat mehr als " + std::to_string(HoechstensEintraege) + " Einträge.";
      return std::nullopt;
    }
    for (const JsonWert& e : ohne->Elemente()) {
      // One bad entry refuses the whole selection; dropping it silently would install files the
      // user meant to leave out. The message shows a null as empty and any other non-text value as
      // JSON.
      if (!e.IstText() || !PfadSicher(e.Text())) {
        const std::string eintrag = e.IstText() ? e.Text() : e.IstNull() ? std::string() : SchreibeJson(e, false);
        fehler = "Unsicherer Eintrag „" + eintrag + "“ in der Teilauswahl.";
        return std::nullopt;
      }
      // At most 512 entries: the quadratic duplicate test stays small.
      const bool doppelt = std::any_of(behalten.begin(), behalten.end(),
                                       [&](const std::string& b) { return GleichOhneFall(b, e.Text()); });
      // The first spelling met is the one kept.
      if (!doppelt) behalten.push_back(e.Text());
    }
  }
  fehler.reset();
  return Teilauswahl{MacheListe(std::move(behalten))};
}

bool Teilauswahl::Ausgeschlossen(std::string_view pfad) const {
  if (!Ohne) return false;
  for (const std::string& e : *Ohne) {
    if (GleichOhneFall(pfad, e)) return true;
    // Below the entry: some "/" of the path ends a beginning equal to the entry.
    for (std::size_t p = pfad.find('/'); p != std::string_view::npos; p = pfad.find('/', p + 1)) {
      if (GleichOhneFall(pfad.substr(0, p), e)) return true;
    }
  }
  return false;
}

std::string Teilauswahl::ZuJson() const {
  // Sorts a copy, so the selection itself keeps its order. An absent list is written as an empty
  // one.
  std::vector<std::string> eintraege = Ohne ? *Ohne : std::vector<std::string>{};
  std::stable_sort(eintraege.begin(), eintraege.end(),
                   [](const std::string& a, const std::string& b) { return OrdinalVergleich(a, b) < 0; });
  JsonSchreiber s(false);
  s.BeginneObjekt();
  s.Schluessel("ohne");
  s.BeginneListe();
  for (const auto& e : eintraege) s.Text(e);
  s.EndeListe();
  s.EndeObjekt();
  return s.Fertig();
}

}  // namespace ostrel::update
