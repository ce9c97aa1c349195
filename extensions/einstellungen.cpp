/*
 * Writes the editor and setting records out as text, one Feld call per member in the order of
 * declaration.
 */
#include "extensions/einstellungen.h"

#include "base/druckform.h"

namespace ostrel::extensions {

std::string EditorAngaben::ToString() const {
  return Druckform("EditorAngaben")
      .Feld("NurAufWunsch", NurAufWunsch).Feld("Binaer", Binaer).Feld("Teilung", Teilung).Feld("Merken", Merken)
      .Fertig();
}

// Vorgabe is raw JSON, so a text default is passed with its own quotation marks.
std::string EinstellungsBeitrag::ToString() const {
  return Druckform("EinstellungsBeitrag")
      .Feld("Schluessel", Schluessel).Feld("Typ", Typ).Feld("Vorgabe", Vorgabe).Feld("Titel", Titel)
      .Feld("Werte", Werte).Feld("Seite", Seite).Feld("Offen", Offen).Feld("SeitenRang", SeitenRang)
      .Fertig();
}

}  // namespace ostrel::extensions
