/*
 * Reads a comma-separated list of axis tags and numbers into a map from tag to value. Each piece
 * is split at its quotes or its first blank, and goes into the map only if its tag and its number
 * both pass their checks. A text that yields nothing shares one empty map instead of allocating
 * another.
 */
#include "text/schriftvariationen.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/text.h"

namespace ostrel::text {

namespace {

// A number of the invariant culture: sign, digits, decimal point, exponent; the whole
// text or nothing.
bool LiesZahl(std::u16string_view text, double& wert) {
  std::string ascii;
  for (const char16_t c : text) {
    // Checked before the cast below, which would otherwise fold a wider character onto some ASCII
    // one.
    if (c > 0x7F) return false;
    ascii += static_cast<char>(c);
  }
  std::string_view rest = ascii;
  bool negativ = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negativ = rest[0] == '-';
    rest.remove_prefix(1);
  }
  // from_chars takes no plus sign, so the sign was removed above; a second one is refused here, or
  // "+-5" would read as -5.
  if (rest.empty() || rest[0] == '+' || rest[0] == '-') return false;
  // from_chars would also take "inf" and "nan"; those are no numbers here.
  if (rest[0] != '.' && (rest[0] < '0' || rest[0] > '9')) return false;
  const auto [ende, fehler] = std::from_chars(rest.data(), rest.data() + rest.size(), wert, std::chars_format::general);
  // A leftover fails the whole number: "700px" is refused, not read as 700.
  if (fehler != std::errc() || ende != rest.data() + rest.size()) return false;
  if (negativ) wert = -wert;
  return std::isfinite(wert);
}

bool IstTag(std::u16string_view tag) {
  if (tag.size() != 4) return false;
  for (const char16_t c : tag)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

const Schriftvariationen::Werte& Schriftvariationen::Leer() {
  static const Werte leer = std::make_shared<const Schrift::Achsenwerte>();
  return leer;
}

Schriftvariationen::Werte Schriftvariationen::Lies(std::u16string_view text) {
  if (IstNurLeerraum(text)) return Leer();
  Schrift::Achsenwerte werte;
  std::size_t anfang = 0;
  // Skipped pieces count towards the limit as well.
  for (int stueck = 0; stueck < HoechstensStuecke && anfang <= text.size(); ++stueck) {
    const auto komma = text.find(u',', anfang);
    const auto ende = komma == std::u16string_view::npos ? text.size() : komma;
    const std::u16string_view teil = TrimmeAnsicht(text.substr(anfang, ende - anfang));
    // Without a further comma this becomes size + 1 and ends the loop even when the piece is
    // skipped below.
    anfang = ende + 1;
    std::u16string_view tag, wert;
    if (!teil.empty() && (teil[0] == u'"' || teil[0] == u'\'')) {
      const auto zu = teil.find(teil[0], 1);
      if (zu == std::u16string_view::npos) continue;
      tag = teil.substr(1, zu - 1);
      wert = teil.substr(zu + 1);
    } else {
      const auto luecke = teil.find_first_of(u" \t");
      if (luecke == std::u16string_view::npos) continue;
      tag = teil.substr(0, luecke);
      wert = teil.substr(luecke + 1);
    }
    double zahl = 0;
    if (!IstTag(tag) || !LiesZahl(TrimmeAnsicht(wert), zahl)) continue;
    std::string schluessel(tag.begin(), tag.end());
    // A repeated tag overwrites: "wght 400, wght 700" leaves 700.
    werte[std::move(schluessel)] = zahl;
    if (komma == std::u16string_view::npos) break;
  }
  if (werte.empty()) return Leer();
  return std::make_shared<const Schrift::Achsenwerte>(std::move(werte));
}

}  // namespace ostrel::text
