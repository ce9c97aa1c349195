/*
 * Formats floating-point numbers for records independently of the locale, through one template for
 * both widths, and forwards UTF-16 text to the shared converter.
 */
#include "base/druckform.h"

#include <cstdio>

#include "base/text.h"

namespace ostrel {

// Records print UTF-16 members through the one shared converter.
std::string Utf16ZuUtf8Druck(std::u16string_view text) { return Utf16ZuUtf8(text); }

template <class F>
static std::string ZahlTextVon(F wert) {
  if (std::isnan(wert)) return "NaN";
  if (std::isinf(wert)) return wert > 0 ? "∞" : "-∞";
  char puffer[64];
  // The shortest round-trip form of a double needs at most 24 characters, so the buffer suffices.
  auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
  std::string text(puffer, ende);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

std::string ZahlText(double wert) { return ZahlTextVon(wert); }
std::string ZahlText(float wert) { return ZahlTextVon(wert); }

}  // namespace ostrel
