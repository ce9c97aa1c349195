#include "base/ascii.h"

#include <algorithm>

namespace ostrel {

std::string HexKlein(std::span<const std::uint8_t> bytes) {
  static constexpr char ziffern[] = "0123456789abcdef";
  std::string text(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[2 * i] = ziffern[bytes[i] >> 4];
    text[2 * i + 1] = ziffern[bytes[i] & 15];
  }
  return text;
}

std::string DruckbareKennung(std::string_view bytes) {
  static constexpr char ziffern[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      text += c;
    } else {
      text += "\\x";
      text += ziffern[b >> 4];
      text += ziffern[b & 15];
    }
  }
  return text;
}

bool IstSha256Hex(std::string_view text) noexcept {
  constexpr std::size_t Ziffern = 64;
  return text.size() == Ziffern && std::all_of(text.begin(), text.end(), IstKleineHexZiffer<char>);
}

}  // namespace ostrel
