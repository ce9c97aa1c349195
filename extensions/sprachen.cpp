/*
 * Builds the printed forms of the language contribution types by chaining one Feld call per member
 * onto a Druckform and closing it with Fertig. The calls follow the declaration order in
 * sprachen.h.
 */
#include "extensions/sprachen.h"

#include "base/druckform.h"

namespace ostrel::extensions {

std::string ZeichenkettenBeitrag::ToString() const {
  return Druckform("ZeichenkettenBeitrag").Feld("Begrenzer", Begrenzer).Feld("MehrereZeilen", MehrereZeilen).Fertig();
}

std::string SchreibgeschuetzterOrt::ToString() const {
  return Druckform("SchreibgeschuetzterOrt").Feld("Muster", Muster).Feld("Zusatz", Zusatz).Fertig();
}

std::string RegelBeitrag::ToString() const {
  // A member added to the struct joins the defaulted comparison by itself, but it shows up here
  // only once it gets its own Feld call.
  return Druckform("RegelBeitrag")
      .Feld("Schluesselwoerter", Schluesselwoerter).Feld("Typen", Typen).Feld("GrossKleinEgal", GrossKleinEgal)
      .Feld("Zeilenkommentar", Zeilenkommentar).Feld("BlockAnfang", BlockAnfang).Feld("BlockEnde", BlockEnde)
      .Feld("Zeichenketten", Zeichenketten).Feld("Fluchtzeichen", Fluchtzeichen)
      .Fertig();
}

std::string SprachBeitrag::ToString() const {
  return Druckform("SprachBeitrag")
      .Feld("Id", Id).Feld("Name", Name).Feld("Endungen", Endungen).Feld("Hervorhebung", Hervorhebung)
      .Feld("Regeln", Regeln).Feld("Schreibgeschuetzt", Schreibgeschuetzt)
      .Feld("LspKennungen", LspKennungen)
      .Fertig();
}

}  // namespace ostrel::extensions
