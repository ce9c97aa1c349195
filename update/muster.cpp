/*
 * Matches names against the three patterns by hand; Passt picks the matcher from the kind stored
 * in the pattern. The regular-expression text kept beside the kind is never interpreted, so a
 * changed rule has to be changed in both the matcher and the text.
 */
#include "update/muster_intern.h"

#include "base/ascii.h"
#include "base/text.h"
#include "base/unicode.h"

namespace ostrel::update {

namespace {

bool KleinOderZiffer(char c) { return IstAsciiKleinbuchstabe(c) || IstAsciiZiffer(c); }

bool PasstProdukt(std::string_view t) {
  // The limit counts bytes, which here equals characters, since only ASCII characters are
  // accepted.
  constexpr std::size_t kHoechstlaenge = 64;
  if (t.empty() || t.size() > kHoechstlaenge || !KleinOderZiffer(t[0])) return false;
  for (char c : t.substr(1)) {
    if (!KleinOderZiffer(c) && c != '-') return false;
  }
  return true;
}

// Four groups of 1 to 9 decimal digits (any script), joined by ".".
bool PasstFassung(std::string_view t) {
  constexpr int kGruppen = 4;
  constexpr int kHoechstziffern = 9;
  std::size_t i = 0;
  for (int g = 0; g < kGruppen; ++g) {
    if (g > 0) {
      if (i >= t.size() || t[i] != '.') return false;
      ++i;
    }
    int ziffern = 0;
    // Stops at the first non-digit and leaves i there for the next group's "." test. In "1.20.3"
    // the fourth group finds i at the end and the text is refused.
    while (i < t.size()) {
      Codepunkt cp = LiesCodepunkt(t, i);
      // A damaged sequence reads as U+FFFD, which is no digit.
      if (!unicode::IstDezimalziffer(cp.wert)) break;
      // Counts digits, not bytes, because a digit of another script takes several bytes.
      if (++ziffern > kHoechstziffern) return false;
      i += cp.laenge;
    }
    if (ziffern == 0) return false;
  }
  // "1.2.3.4.5" leaves i at 7 of 9 and is refused.
  return i == t.size();
}

}  // namespace

bool Namensmuster::Passt(std::string_view text) const {
  switch (art_) {
    case Art::Produkt: return PasstProdukt(text);
    case Art::Sha: return IstSha256Hex(text);
    case Art::Fassung: return PasstFassung(text);
  }
  return false;
}

const Namensmuster& ProduktMuster() {
  static constexpr Namensmuster m(Namensmuster::Art::Produkt, "^[a-z0-9][a-z0-9-]{0,63}$");
  return m;
}

const Namensmuster& ShaMuster() {
  static constexpr Namensmuster m(Namensmuster::Art::Sha, "^[0-9a-f]{64}$");
  return m;
}

const Namensmuster& Muster() {
  static constexpr Namensmuster m(Namensmuster::Art::Fassung, "^\\d{1,9}\\.\\d{1,9}\\.\\d{1,9}\\.\\d{1,9}$");
  return m;
}

}  // namespace ostrel::update
