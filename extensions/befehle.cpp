/*
 * Writes the command and menu records out as text. Each method names its type to a Druckform,
 * chains one Feld call per member and ends with Fertig, which yields the string. The methods only
 * read their own record and need no order among themselves. The chains follow the order of the
 * declarations, which makes a forgotten member easy to spot.
 */
#include "extensions/befehle.h"

#include "base/druckform.h"

namespace ostrel::extensions {

std::string BefehlsBeitrag::ToString() const {
  return Druckform("BefehlsBeitrag")
      .Feld("Id", Id).Feld("Titel", Titel).Feld("Kategorie", Kategorie).Feld("Symbol", Symbol)
      .Feld("Freigabe", Freigabe).Feld("Ersetzt", Ersetzt).Feld("Wenn", Wenn)
      .Fertig();
}

std::string MenueBeitrag::ToString() const {
  return Druckform("MenueBeitrag")
      .Feld("Ort", Ort).Feld("Befehl", Befehl).Feld("Gruppe", Gruppe).Feld("Wenn", Wenn).Feld("Titel", Titel)
      .Fertig();
}

std::string UntermenueBeitrag::ToString() const {
  return Druckform("UntermenueBeitrag")
      .Feld("Ort", Ort).Feld("Titel", Titel).Feld("Gruppe", Gruppe).Feld("Wenn", Wenn)
      .Fertig();
}

std::string LeistenBeitrag::ToString() const {
  return Druckform("LeistenBeitrag").Feld("Ort", Ort).Feld("Befehl", Befehl).Feld("Wenn", Wenn).Fertig();
}

// Breite and Vorrang are plain numbers, so a record on which nobody set them passes 0 here, unlike
// the optional members, which can be passed without a value.
std::string LeistenauswahlBeitrag::ToString() const {
  return Druckform("LeistenauswahlBeitrag")
      .Feld("Id", Id).Feld("Ort", Ort).Feld("Befehl", Befehl).Feld("Kurzinfo", Kurzinfo)
      .Feld("Breite", Breite).Feld("Vorrang", Vorrang).Feld("Wenn", Wenn)
      .Fertig();
}

std::string KuerzelBeitrag::ToString() const {
  return Druckform("KuerzelBeitrag").Feld("Befehl", Befehl).Feld("Taste", Taste).Feld("Wenn", Wenn).Fertig();
}

std::string StatusleistenBeitrag::ToString() const {
  return Druckform("StatusleistenBeitrag")
      .Feld("Id", Id).Feld("Text", Text).Feld("Symbol", Symbol).Feld("Kurzinfo", Kurzinfo)
      .Feld("Befehl", Befehl).Feld("Rechts", Rechts).Feld("Vorrang", Vorrang).Feld("Wenn", Wenn)
      .Fertig();
}

// Endungen is passed as the whole list, not entry by entry; a record built with its defaults
// passes an empty list, not null.
std::string DateisymbolBeitrag::ToString() const {
  return Druckform("DateisymbolBeitrag")
      .Feld("Endungen", Endungen).Feld("Art", Art).Feld("Symbol", Symbol).Feld("Farbe", Farbe)
      .Fertig();
}

std::string VerweisBeitrag::ToString() const {
  return Druckform("VerweisBeitrag").Feld("Praefix", Praefix).Feld("Befehl", Befehl).Fertig();
}

}  // namespace ostrel::extensions
