#include "base/druckform.h"

#include <cstdio>

namespace ostrel {

std::string Utf16ZuUtf8Druck(std::u16string_view text) {
  std::string aus;
  aus.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (c < 0x80) {
      aus += static_cast<char>(c);
    } else if (c < 0x800) {
      aus += static_cast<char>(0xC0 | (c >> 6));
      aus += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      aus += static_cast<char>(0xE0 | (c >> 12));
      aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      aus += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      aus += static_cast<char>(0xF0 | (c >> 18));
      aus += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      aus += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return aus;
}

template <class F>
static std::string ZahlTextVon(F wert) {
  if (std::isnan(wert)) return "NaN";
  if (std::isinf(wert)) return wert > 0 ? "∞" : "-∞";
  char puffer[64];
  auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
  std::string text(puffer, ende);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

std::string ZahlText(double wert) { return ZahlTextVon(wert); }
std::string ZahlText(float wert) { return ZahlTextVon(wert); }

}  // namespace ostrel
