/*
 * Writes the view records out as text: each method hands its record's fields, under their own
 * names and in the order of their declaration, to a Druckform that Fertig closes. The fields are
 * listed by hand, so one added to a struct stays out of the text until it is added here too.
 */
#include "extensions/ansichten.h"

#include "base/druckform.h"

namespace ostrel::extensions {

std::string ListenSpalte::ToString() const {
  return Druckform("ListenSpalte")
      .Feld("Id", Id).Feld("Titel", Titel).Feld("Breite", Breite).Feld("Rechts", Rechts)
      .Feld("Bearbeitbar", Bearbeitbar).Feld("Haken", Haken).Feld("Sortierbar", Sortierbar)
      .Fertig();
}

std::string ListenFilter::ToString() const {
  return Druckform("ListenFilter")
      .Feld("Id", Id).Feld("Titel", Titel).Feld("Werte", Werte).Feld("Vorgabe", Vorgabe).Feld("Kurzinfo", Kurzinfo)
      .Fertig();
}

// Endungen and Editor go in as they are, so a view that is no editor passes a null list and an
// empty optional.
std::string AnsichtsBeitrag::ToString() const {
  return Druckform("AnsichtsBeitrag")
      .Feld("Id", Id).Feld("Titel", Titel).Feld("Ort", Ort).Feld("Art", Art)
      .Feld("Mehrfach", Mehrfach).Feld("Haken", Haken).Feld("Umordnen", Umordnen).Feld("Endungen", Endungen)
      .Feld("AufWunsch", AufWunsch).Feld("Editor", Editor).Feld("Zeichnung", Zeichnung)
      .Feld("Spalten", Spalten).Feld("Filter", Filter).Feld("Suche", Suche)
      .Fertig();
}

}  // namespace ostrel::extensions
