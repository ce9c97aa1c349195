#pragma once
// ASCII character classes and hexadecimal digits. Formats of the system (ids, hashes,
// version texts, URLs, JSON) define their syntax in ASCII, whatever the locale says:
// these never look at the C locale, and a byte of a multi-byte UTF-8 sequence (or any
// value above U+007F) is in no class. Unicode classes are in base/unicode.h.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ostrel {

template <class C>
constexpr bool IstAsciiZiffer(C c) noexcept {
  return c >= C('0') && c <= C('9');
}
template <class C>
constexpr bool IstAsciiKleinbuchstabe(C c) noexcept {
  return c >= C('a') && c <= C('z');
}
template <class C>
constexpr bool IstAsciiGrossbuchstabe(C c) noexcept {
  return c >= C('A') && c <= C('Z');
}
template <class C>
constexpr bool IstAsciiBuchstabe(C c) noexcept {
  return IstAsciiKleinbuchstabe(c) || IstAsciiGrossbuchstabe(c);
}
template <class C>
constexpr bool IstAsciiBuchstabeOderZiffer(C c) noexcept {
  return IstAsciiBuchstabe(c) || IstAsciiZiffer(c);
}
// "0"–"9", "a"–"f" and "A"–"F".
template <class C>
constexpr bool IstHexZiffer(C c) noexcept {
  return IstAsciiZiffer(c) || (c >= C('a') && c <= C('f')) || (c >= C('A') && c <= C('F'));
}
// "0"–"9" and "a"–"f" only: the form of every hash the system writes.
template <class C>
constexpr bool IstKleineHexZiffer(C c) noexcept {
  return IstAsciiZiffer(c) || (c >= C('a') && c <= C('f'));
}

// The value of a hexadecimal digit, -1 for anything else.
template <class C>
constexpr int HexWert(C c) noexcept {
  if (IstAsciiZiffer(c)) return static_cast<int>(c - C('0'));
  if (c >= C('a') && c <= C('f')) return static_cast<int>(c - C('a')) + 10;
  if (c >= C('A') && c <= C('F')) return static_cast<int>(c - C('A')) + 10;
  return -1;
}

// A–Z to a–z and back; everything else unchanged.
template <class C>
constexpr C AsciiKlein(C c) noexcept {
  return IstAsciiGrossbuchstabe(c) ? static_cast<C>(c - C('A') + C('a')) : c;
}
template <class C>
constexpr C AsciiGross(C c) noexcept {
  return IstAsciiKleinbuchstabe(c) ? static_cast<C>(c - C('a') + C('A')) : c;
}

// Bytes as lower-case hexadecimal digits, two per byte.
std::string HexKlein(std::span<const std::uint8_t> bytes);

// Bytes of a file's four-character code (a box type, a tag, a signature) for a message:
// printable ASCII as it is, every other byte as \xNN (two upper-case digits), so a NUL
// cannot cut the message short and no control byte reaches a log.
std::string DruckbareKennung(std::string_view bytes);

// Exactly 64 lower-case hexadecimal digits: a SHA-256 value as the system writes and
// accepts it (upper-case digits are refused).
bool IstSha256Hex(std::string_view text) noexcept;

}  // namespace ostrel
