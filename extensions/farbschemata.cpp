/*
 * Decides which colour names and colour values a scheme may use, and writes the scheme and project
 * file records out as text.
 */
#include "extensions/farbschemata.h"

#include <algorithm>

#include "base/druckform.h"
#include "extensions/zeichen.h"

namespace ostrel::extensions {

// Compares exactly: "textAus" is known, "textaus" is not.
bool FarbschemaGrenzen::IstName(std::string_view name) {
  return std::find(Namen.begin(), Namen.end(), name) != Namen.end();
}

bool FarbschemaGrenzen::IstFarbe(std::optional<std::string_view> text) {
  // 7 is "#" plus six digits, 9 is "#" plus eight, so "#F80" with its 4 characters fails. The size
  // is tested before the first character is read, which keeps an empty text away from the index.
  if (!text || (text->size() != 7 && text->size() != 9) || (*text)[0] != '#') return false;
  return std::all_of(text->begin() + 1, text->end(), IstHexZiffer<char>);
}

std::string FarbschemaBeitrag::ToString() const {
  return Druckform("FarbschemaBeitrag")
      .Feld("Id", Id).Feld("Titel", Titel).Feld("Dunkel", Dunkel).Feld("Farben", Farben)
      .Fertig();
}

std::string ProjektdateiBeitrag::ToString() const {
  return Druckform("ProjektdateiBeitrag").Feld("Titel", Titel).Feld("Endungen", Endungen).Fertig();
}

}  // namespace ostrel::extensions
