/*
 * Turns native UTF-8 into UTF-16 under two limits, one on the bytes read and one on the units
 * kept.
 */
#include "ui/hosts/textumwandlung.h"

#include <cstring>

#include "base/text.h"

namespace ostrel::ui {

std::u16string_view Textumwandlung::Schneide(std::u16string_view text, std::size_t hoechstens) noexcept {
  if (text.size() <= hoechstens) return text;
  std::size_t n = hoechstens;
  if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  return text.substr(0, n);
}

std::u16string Textumwandlung::AusUtf8(const std::uint8_t* bytes, std::int32_t anzahl, std::int32_t hoechstens) {
  if (!bytes || hoechstens < 1 || anzahl < 1) return {};
  // A UTF-16 unit needs at most three bytes, so more than three per unit can only be
  // cut away; cutting first keeps the work bounded by the limit.
  std::size_t n = std::size_t(anzahl);
  const std::size_t grenze = std::size_t(hoechstens) * 3;
  if (n > grenze) {
    // bytes[n] is readable because n is now below `anzahl`. Stepping back over continuation bytes
    // drops a character the cut would split: with a limit of 1, a four-byte character is cut at 3
    // and goes back to 0.
    n = grenze;
    while (n > 0 && (bytes[n] & 0xC0) == 0x80) --n;
  }
  std::u16string text = Utf8ZuUtf16(std::string_view(reinterpret_cast<const char*>(bytes), n));
  // The byte limit alone is too loose: with a limit of 2, six ASCII bytes decode to six units, and
  // this leaves two.
  const std::size_t behalten = Schneide(text, std::size_t(hoechstens)).size();
  text.resize(behalten);
  return text;
}

std::int32_t Textumwandlung::Laenge(const char* zeiger, std::int32_t hoechstensBytes) noexcept {
  if (!zeiger || hoechstensBytes < 1) return 0;
  const void* null = std::memchr(zeiger, 0, std::size_t(hoechstensBytes));
  return null ? std::int32_t(static_cast<const char*>(null) - zeiger) : hoechstensBytes;
}

std::u16string Textumwandlung::AusUtf8Zeiger(const char* zeiger, std::int32_t hoechstensBytes) {
  if (!zeiger || hoechstensBytes <= 0) return {};
  return AusUtf8(reinterpret_cast<const std::uint8_t*>(zeiger), Laenge(zeiger, hoechstensBytes), HoechstensZeichen);
}

}  // namespace ostrel::ui
