/*
 * Checks package ids and publisher names character by character and extracts a comparable version
 * from a range text. TryFassung reduces the text to its leading numeric part and hands that to
 * LiesFassung, which parses strictly. The checks keep no state between calls and report rejected
 * text by returning false.
 */
#include "base/paketkopf.h"

#include <charconv>

#include "base/ascii.h"
#include "base/text.h"

namespace ostrel {

// An absent component reads as -1, so 1.4 against 1.4.0 is decided at the third one: -1 is less
// than 0.
std::strong_ordering Fassungswert::operator<=>(const Fassungswert& o) const {
  for (std::size_t i = 0; i < 4; ++i) {
    if (auto c = Teil(i) <=> o.Teil(i); c != 0) return c;
  }
  return Teile.size() <=> o.Teile.size();
}

std::string Fassungswert::ToString() const {
  std::string aus;
  for (std::size_t i = 0; i < Teile.size(); ++i) {
    if (i) aus += '.';
    aus += std::to_string(Teile[i]);
  }
  return aus;
}

namespace {

bool IstWortzeichen(char c) {
  return IstAsciiBuchstabeOderZiffer(c) || c == '_';
}

// Two to four "."-separated components of ASCII digits, each a non-negative int32.
bool LiesFassung(std::string_view text, Fassungswert& aus) {
  Fassungswert f;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t punkt = text.find('.', pos);
    const std::string_view teil = text.substr(pos, punkt == std::string_view::npos ? std::string_view::npos : punkt - pos);
    // The empty part rejects "1..2" and "1."; four parts already stored reject a fifth.
    if (teil.empty() || f.Teile.size() == 4) return false;
    // from_chars would accept a leading minus, so anything but digits is refused first.
    for (char c : teil) {
      if (c < '0' || c > '9') return false;
    }
    std::int32_t wert = 0;
    auto [ende, fehler] = std::from_chars(teil.data(), teil.data() + teil.size(), wert);
    // 2147483648 does not fit an int32 and is rejected here.
    if (fehler != std::errc() || ende != teil.data() + teil.size()) return false;
    f.Teile.push_back(wert);
    if (punkt == std::string_view::npos) break;
    pos = punkt + 1;
  }
  if (f.Teile.size() < 2) return false;
  aus = std::move(f);
  return true;
}

}  // namespace

bool Paketkopf::IstGueltigeId(std::string_view text) {
  // Every allowed character is ASCII, so the byte count is the character count of
  // any text that can pass.
  if (text.empty() || text.size() > HoechstlaengeId) return false;
  bool nachWort = false;
  for (char c : text) {
    if (IstWortzeichen(c)) {
      nachWort = true;
    } else if ((c == '-' || c == '.') && nachWort) {
      // A separator needs a word character before it: "a--b" fails at the second "-", and "a-" at
      // the final return.
      nachWort = false;
    } else {
      return false;
    }
  }
  return nachWort;
}

bool Paketkopf::IstHerausgeber(std::string_view text) {
  if (text.empty() || text.size() > HoechstlaengeHerausgeber || text.front() == '-' || text.back() == '-') {
    return false;
  }
  for (char c : text) {
    if (!(c == '-' || IstAsciiZiffer(c) || IstAsciiKleinbuchstabe(c))) return false;
  }
  return true;
}

bool Paketkopf::TryFassung(std::string_view roh, Fassungswert& fassung) {
  // LiesFassung assigns only on success, so this 0.0 survives every false return.
  fassung = Fassungswert{{0, 0}};
  if (IstNurLeerraum(roh) || Utf16Laenge(roh) > HoechstlaengeFassung) return false;
  std::string text = Trimme(roh);
  if (text.size() >= 2 && text.starts_with(">=")) text = TrimmeAnfang(std::string_view(text).substr(2));
  // A text that begins with one of the cut characters stays whole and fails below.
  if (const std::size_t schnitt = text.find_first_of("-+ "); schnitt != std::string::npos && schnitt >= 1) {
    text.resize(schnitt);
  }
  // Must follow the cut: "2-beta" becomes "2", then "2.0", which meets the minimum of two parts in
  // LiesFassung.
  if (text.find('.') == std::string::npos) text += ".0";
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  return LiesFassung(text, fassung);
}

}  // namespace ostrel
