#pragma once
// Bounded texts out of native memory: UTF-8 that a platform hands over (pasteboard
// strings, input-method text) is decoded with every limit applied before decoding, so a
// damaged or unterminated buffer costs at most its limit.

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::ui {

class Textumwandlung {
 public:
  // What AusUtf8Zeiger decodes at most, in UTF-16 units.
  static constexpr std::int32_t HoechstensZeichen = 1'048'576;

  // At most `hoechstens` UTF-16 units of the first `anzahl` bytes; ill-formed pieces read
  // as U+FFFD. Empty for a null pointer, a count below 1 or a limit below 1.
  static std::u16string AusUtf8(const std::uint8_t* bytes, std::int32_t anzahl, std::int32_t hoechstens);
  // The zero-terminated UTF-8 at `zeiger`, reading at most `hoechstensBytes` bytes.
  static std::u16string AusUtf8Zeiger(const char* zeiger, std::int32_t hoechstensBytes);
  // The bytes before the first zero byte, at most `hoechstensBytes`; 0 for null.
  static std::int32_t Laenge(const char* zeiger, std::int32_t hoechstensBytes) noexcept;

  // The first `hoechstens` units of the text, one fewer when the last kept unit is the
  // high half of a surrogate pair, so that no cut splits a pair.
  static std::u16string_view Schneide(std::u16string_view text, std::size_t hoechstens) noexcept;
};

}  // namespace ostrel::ui
