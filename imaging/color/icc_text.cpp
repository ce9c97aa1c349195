// The text tags of a profile: textDescriptionType, multiLocalizedUnicodeType, textType.
#include <optional>
#include <string>

#include "base/fehler.h"
#include "base/text.h"
#include "imaging/color/icc_lesen_intern.h"
#include "imaging/color/icc_profile.h"

namespace ostrel::imaging {

namespace {

using icc::IccLeser;

void OhneNulAmEnde(std::string& text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
}

// Raises damaged data (through the reader) for text that does not fit the tag.
std::optional<std::string> ReadTextDescription(const IccLeser& tag) {
  if (tag.Groesse() < 12) return std::nullopt;
  const std::int64_t anzahl = tag.U32(8);
  if (anzahl <= 1 || 12 + anzahl > tag.Groesse()) return std::nullopt;
  std::string text = tag.Ascii(12, anzahl);
  OhneNulAmEnde(text);
  return text;
}

std::optional<std::string> ReadMultiLocalized(const IccLeser& tag) {
  if (tag.Groesse() < 16) return std::nullopt;
  const std::int64_t anzahl = tag.U32(8);
  const std::int64_t groesse = tag.U32(12);
  // Both fields are 32-bit, so their product is compared by division, not formed.
  if (anzahl <= 0 || groesse < 12 || anzahl > (tag.Groesse() - 16) / groesse) return std::nullopt;
  std::int64_t satz = 16;
  for (std::int64_t i = 0; i < anzahl; ++i) {
    const std::int64_t s = 16 + i * groesse;
    const auto klein = [](std::uint8_t b) { return b >= 'A' && b <= 'Z' ? b + 32 : b; };
    if (klein(tag.U8(s)) == 'e' && klein(tag.U8(s + 1)) == 'n') {
      satz = s;
      break;
    }
  }
  // Both fields are unsigned on disk; as 32-bit signed values 2^31 and more are negative.
  const std::int64_t laenge = static_cast<std::int32_t>(tag.U32(satz + 4));
  const std::int64_t versatz = static_cast<std::int32_t>(tag.U32(satz + 8));
  if (laenge <= 0 || versatz < 0 || versatz + laenge > tag.Groesse()) return std::nullopt;
  std::u16string utf16;
  for (std::int64_t i = 0; i + 1 < laenge; i += 2) utf16 += static_cast<char16_t>(tag.U16(versatz + i));
  while (!utf16.empty() && utf16.back() == u'\0') utf16.pop_back();
  return Utf16ZuUtf8(utf16);
}

std::optional<std::string> ReadAsciiText(const IccLeser& tag) {
  std::string text = tag.Ascii(8, tag.Groesse() - 8);
  OhneNulAmEnde(text);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> IccProfile::TextOf(std::string_view signature) const {
  const IccLeser tag(TagData(signature));
  if (tag.Groesse() <= 7) return std::nullopt;
  try {
    const std::string typ = tag.Ascii(0, 4);
    if (typ == "desc") return ReadTextDescription(tag);
    if (typ == "mluc") return ReadMultiLocalized(tag);
    if (typ == "text") return ReadAsciiText(tag);
  } catch (const UngueltigeDaten&) {
  }
  return std::nullopt;
}

}  // namespace ostrel::imaging
