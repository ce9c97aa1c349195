#pragma once
// Character classes that the manifest readers and the condition parser share. Lengths
// and positions count UTF-16 code units (base/text.h), because every limit of the
// manifest format is stated in those units; the texts themselves stay UTF-8.

#include <cstddef>
#include <string_view>

#include "base/ascii.h"
#include "base/text.h"

namespace ostrel::extensions::zeichen {

// Name characters: ASCII letters, digits, "-", "." and "_".
inline bool IstNamenszeichen(char c) {
  return IstAsciiBuchstabe(c) || IstAsciiZiffer(c) || c == '-' || c == '.' || c == '_';
}
bool NurNamenszeichen(std::string_view text);

// True when a white-space (Unicode White_Space) or control character occurs anywhere.
bool HatLeerraum(std::string_view text);
bool HatSteuerzeichen(std::string_view text);

// Calls `pruefe` for every part of the text between the separators (empty parts
// included) and counts them; false as soon as a part fails or there are more than
// `hoechstens` parts, otherwise whether there are at least `mindestens`.
template <class Pruefung>
bool TeileErfuellen(std::string_view text, char trenner, std::size_t mindestens, std::size_t hoechstens,
                    Pruefung pruefe) {
  std::size_t teile = 0;
  std::size_t anfang = 0;
  while (true) {
    std::size_t ende = text.find(trenner, anfang);
    std::string_view teil = text.substr(anfang, ende == std::string_view::npos ? std::string_view::npos : ende - anfang);
    if (++teile > hoechstens || !pruefe(teil)) return false;
    if (ende == std::string_view::npos) return teile >= mindestens;
    anfang = ende + 1;
  }
}

}  // namespace ostrel::extensions::zeichen
