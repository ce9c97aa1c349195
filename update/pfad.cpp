/*
 * Decides whether a relative path from outside is acceptable, first by its length, then character
 * by character, then segment by segment. The first broken rule refuses the path.
 */
#include "update/pfad_intern.h"

#include "base/text.h"

namespace ostrel::update {

bool PfadSicher(std::optional<std::string_view> pfad) {
  if (!pfad || pfad->empty() || Utf16Laenge(*pfad) > HoechstensPfadlaenge) return false;
  const std::string_view p = *pfad;
  for (std::size_t i = 0; i < p.size();) {
    const Codepunkt c = LiesCodepunkt(p, i);
    if (c.wert == U'\\' || c.wert == U':' || IstSteuerzeichen(c.wert)) return false;
    i += c.laenge;
  }
  std::size_t anfang = 0;
  for (;;) {
    const std::size_t ende = p.find('/', anfang);
    const std::string_view stueck = p.substr(anfang, ende == std::string_view::npos ? std::string_view::npos : ende - anfang);
    // The test for an empty segment also covers a leading, a trailing and a doubled slash: "/a",
    // "a/" and "a//b" are all refused.
    if (stueck.empty() || stueck == "." || stueck == ".." || stueck.back() == ' ' || stueck.back() == '.') return false;
    if (ende == std::string_view::npos) return true;
    anfang = ende + 1;
  }
}

}  // namespace ostrel::update
