/*
 * Scans UTF-8 manifest texts for character classes, byte by byte for name characters and by code
 * point for white space and control characters.
 */
#include "extensions/zeichen.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace ostrel::extensions::zeichen {

// True for an empty text too; a caller that needs a name has to test for that separately.
bool NurNamenszeichen(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IstNamenszeichen);
}

// Stops at the first hit; an empty text has none.
template <class Pruefung>
static bool Irgendein(std::string_view text, Pruefung pruefung) {
  for (std::size_t pos = 0; pos < text.size();) {
    // Most manifest texts are ASCII; decode only what is not.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      if (pruefung(static_cast<char32_t>(text[pos]))) return true;
      ++pos;
      continue;
    }
    Codepunkt c = LiesCodepunkt(text, pos);
    if (pruefung(c.wert)) return true;
    pos += c.laenge;
  }
  return false;
}

bool HatLeerraum(std::string_view text) { return Irgendein(text, unicode::IstLeerraum); }
bool HatSteuerzeichen(std::string_view text) { return Irgendein(text, IstSteuerzeichen); }

}  // namespace ostrel::extensions::zeichen
