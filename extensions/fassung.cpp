/*
 * Checks package identifiers and publisher names and reads a version of two to four numbers out of
 * a text such as ">=1.4". The functions keep no state; TryFassung fills a Fassung, whose ToString
 * joins the parts with dots again.
 */
#include "extensions/fassung.h"

#include <charconv>

#include "base/text.h"

namespace ostrel::extensions {

std::string Fassung::ToString() const {
  std::string aus;
  for (std::size_t i = 0; i < Teile.size(); ++i) {
    if (i) aus += '.';
    aus += std::to_string(Teile[i]);
  }
  return aus;
}

static bool IstWort(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Words of letters, digits and "_" joined by single "-" or "." signs. wort says whether the last
// character belonged to a word: "a.b-c" passes, "a--b" fails at the second sign, and "a." fails at
// the end because wort is false there.
bool Paketkopf::IstGueltigeId(std::string_view text) {
  if (text.empty() || Utf16Laenge(text) > 128) return false;
  bool wort = false;
  for (char c : text) {
    if (IstWort(c)) wort = true;
    else if ((c == '-' || c == '.') && wort) wort = false;
    else return false;
  }
  return wort;
}

bool Paketkopf::IstHerausgeber(std::string_view text) {
  if (text.empty() || text.size() > 64 || text.front() == '-' || text.back() == '-') return false;
  for (char c : text)
    if (!(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// On failure fassung holds 0.0, never a half-read value, because the parts gather in f first.
bool Paketkopf::TryFassung(std::string_view roh, Fassung& fassung) {
  fassung = Fassung{{0, 0}};
  if (IstNurLeerraum(roh) || Utf16Laenge(roh) > 40) return false;
  std::string text = Trimme(roh);
  if (text.size() >= 2 && text.starts_with(">=")) text = TrimmeAnfang(std::string_view(text).substr(2));
  std::size_t schnitt = text.find_first_of("-+ ");
  if (schnitt != std::string::npos && schnitt >= 1) text.resize(schnitt);
  // A lone number gets a second part, so "3" reads as 3.0. This comes after the cut, so "3-beta"
  // gives 3.0 as well.
  if (text.find('.') == std::string::npos) text += ".0";
  if (text.empty() || !(text[0] >= '0' && text[0] <= '9')) return false;
  Fassung f;
  std::size_t pos = 0;
  while (true) {
    std::size_t punkt = text.find('.', pos);
    std::string_view teil = std::string_view(text).substr(pos, punkt == std::string::npos ? std::string::npos : punkt - pos);
    std::int32_t wert = 0;
    auto [ende, fehler] = std::from_chars(teil.data(), teil.data() + teil.size(), wert);
    // An empty part, as in "1..2", a stray character or a number beyond 32 bits refuses the whole
    // text.
    if (teil.empty() || fehler != std::errc() || ende != teil.data() + teil.size() || wert < 0) return false;
    f.Teile.push_back(wert);
    if (punkt == std::string::npos) break;
    pos = punkt + 1;
  }
  if (f.Teile.size() < 2 || f.Teile.size() > 4) return false;
  fassung = f;
  return true;
}

}  // namespace ostrel::extensions
