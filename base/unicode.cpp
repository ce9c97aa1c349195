#include "base/unicode.h"

#include <array>

namespace ostrel::unicode {

std::string_view NameVon(Allgemeinkategorie k) {
  static constexpr std::string_view namen[AnzahlAllgemeinkategorien] = {
      "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps", "Pe",
      "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn"};
  return namen[static_cast<int>(k)];
}

std::span<const Schrift> Schrifterweiterungen(char32_t c) {
  // Most code points have no list of their own: they answer with their Script, a
  // one-element span into this table of every value.
  static constexpr auto einzeln = [] {
    std::array<Schrift, AnzahlSchrift> a{};
    for (int i = 0; i < AnzahlSchrift; ++i) a[i] = static_cast<Schrift>(i);
    return a;
  }();
  const auto liste = tabellen::Schrifterweiterung(detail::Begrenzt(c));
  if (liste == 0) return {&einzeln[static_cast<int>(SchriftVon(c))], 1};
  const auto anfang = tabellen::SchriftlisteAnfang[liste];
  return {tabellen::SchriftlisteWerte + anfang, std::size_t(tabellen::SchriftlisteAnfang[liste + 1] - anfang)};
}

}  // namespace ostrel::unicode
