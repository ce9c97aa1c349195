// Entry readers of the points "farbschemata" and "projektdateien".

#include <algorithm>

#include "extensions/leser_hilfen_intern.h"
#include "extensions/manifest_leser_intern.h"

namespace ostrel::extensions::leser {

using hilfen::Feld;

// Reads one colour scheme or one project file kind from its JSON object and returns nothing if a
// required part is missing or wrong. Both readers get their fields from the shared helpers, which
// report problems themselves. Farbschema then walks its colour object and gathers the pairs into a
// table in manifest order.
std::optional<FarbschemaBeitrag> Farbschema(const JsonWert& element, Meldungen& meldungen,
                                                           std::string_view praefix) {
  auto id = Id(element, "id", meldungen, praefix);
  auto titel = Text(element, "titel", meldungen, praefix, true);
  auto basis = Text(element, "basis", meldungen, praefix, true);
  if (basis && *basis != "hell" && *basis != "dunkel") {
    meldungen.Melde(Feld(praefix, "basis") + " muss hell oder dunkel sein.");
    return std::nullopt;
  }
  const JsonWert* farben = element.Finde("farben");
  if (!farben || !farben->IstObjekt()) {
    meldungen.Melde(Feld(praefix, "farben") + " fehlt oder ist kein Objekt.");
    return std::nullopt;
  }
  std::vector<std::pair<std::string, std::string>> paare;
  for (const JsonMitglied& m : farben->Mitglieder()) {
    // A single unknown name or bad colour discards the whole scheme, and later colours are not
    // examined. An empty object passes and gives an empty table.
    if (!FarbschemaGrenzen::IstName(m.Name) || !m.Wert.IstText() || !FarbschemaGrenzen::IstFarbe(m.Wert.Text())) {
      meldungen.Melde(Feld(praefix, "farben") + ": " + Feld(Kurz(m.Name)) +
                      " ist kein bekannter Name mit einer Farbe #RRGGBB oder #AARRGGBB (" + hilfen::Aufzaehlung(FarbschemaGrenzen::Namen) +
                      ").");
      return std::nullopt;
    }
    // A name given twice keeps its first place and takes the later colour.
    hilfen::Setze(paare, m.Name, m.Wert.Text());
  }
  if (!id || !titel || !basis) return std::nullopt;
  return FarbschemaBeitrag{std::move(*id), std::move(*titel), *basis == "dunkel", MacheTabelle(std::move(paare))};
}

std::optional<ProjektdateiBeitrag> Projektdatei(const JsonWert& element, Meldungen& meldungen,
                                                               std::string_view praefix) {
  auto titel = Text(element, "titel", meldungen, praefix, true);
  auto endungen = Endungen(element, meldungen, praefix);
  // Endungen returns null for a missing or faulty list, so the extensions are required here.
  if (!titel || !endungen) return std::nullopt;
  return ProjektdateiBeitrag{std::move(*titel), std::move(endungen)};
}

}  // namespace ostrel::extensions::leser
