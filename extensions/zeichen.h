#pragma once
// Character classes that the manifest readers and the condition parser share. Lengths
// and positions count UTF-16 code units (base/text.h), because every limit of the
// manifest format is stated in those units; the texts themselves stay UTF-8.

#include <cstddef>
#include <string_view>

namespace ostrel::extensions::zeichen {

inline bool IstAsciiBuchstabe(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IstAsciiZiffer(char c) { return c >= '0' && c <= '9'; }
inline bool IstHexZiffer(char c) {
  return IstAsciiZiffer(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Name characters: ASCII letters, digits, "-", "." and "_".
inline bool IstNamenszeichen(char c) {
  return IstAsciiBuchstabe(c) || IstAsciiZiffer(c) || c == '-' || c == '.' || c == '_';
}
bool NurNamenszeichen(std::string_view text);

// Unicode general category Cc (U+0000–U+001F, U+007F–U+009F).
inline bool IstSteuerzeichen(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// True when a white-space (Unicode White_Space) or control character occurs anywhere.
bool HatLeerraum(std::string_view text);
bool HatSteuerzeichen(std::string_view text);

}  // namespace ostrel::extensions::zeichen
