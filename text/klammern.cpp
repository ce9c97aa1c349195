#include "text/klammern_intern.h"

#include <algorithm>
#include <array>

#include "base/unicode.h"

namespace ostrel::text {
namespace {

struct Eintrag {
  int codepunkt;
  int nummer;
};

// The 128 brackets sorted by code point, built once from base/'s pairs (a function-local
// static, so concurrent first uses see one finished table).
auto Sortiert = [] {
  std::array<Eintrag, 2 * AnzahlKlammerpaare> a{};
  for (int k = 0; k < AnzahlKlammerpaare; ++k) {
    a[2 * k] = {int(unicode::tabellen::Klammerpaare[k].oeffnend), 2 * k};
    a[2 * k + 1] = {int(unicode::tabellen::Klammerpaare[k].schliessend), 2 * k + 1};
  }
  std::sort(a.begin(), a.end(), [](const Eintrag& x, const Eintrag& y) { return x.codepunkt < y.codepunkt; });
  return a;
};

const std::array<Eintrag, 2 * AnzahlKlammerpaare>& Tabelle() {
  static const auto tabelle = Sortiert();
  return tabelle;
}

}  // namespace

int KlammerNummer(int codePoint) {
  static_assert(unicode::tabellen::AnzahlKlammerpaare == AnzahlKlammerpaare);
  const auto& t = Tabelle();
  if (codePoint < t.front().codepunkt || codePoint > t.back().codepunkt) return -1;
  const auto it = std::lower_bound(t.begin(), t.end(), codePoint,
                                   [](const Eintrag& e, int c) { return e.codepunkt < c; });
  return it != t.end() && it->codepunkt == codePoint ? it->nummer : -1;
}

}  // namespace ostrel::text
