#include "base/unicode.h"

// Interim bodies covering ASCII only; the generated tables replace them.
namespace ostrel::unicode {

std::string_view NameVon(Allgemeinkategorie k) {
  static constexpr std::string_view namen[] = {"Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl",
                                               "No", "Pc", "Pd", "Ps", "Pe", "Pi", "Pf", "Po", "Sm", "Sc",
                                               "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn"};
  return namen[static_cast<int>(k)];
}

Allgemeinkategorie Kategorie(char32_t c) {
  if (c >= 'A' && c <= 'Z') return Allgemeinkategorie::Lu;
  if (c >= 'a' && c <= 'z') return Allgemeinkategorie::Ll;
  if (c >= '0' && c <= '9') return Allgemeinkategorie::Nd;
  if (c == ' ') return Allgemeinkategorie::Zs;
  if (c < 0x20 || c == 0x7F) return Allgemeinkategorie::Cc;
  if (c < 0x80) return Allgemeinkategorie::Po;
  return Allgemeinkategorie::Cn;
}
bool IstLeerraum(char32_t c) { return c == ' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xA0; }
bool IstDezimalziffer(char32_t c) { return Kategorie(c) == Allgemeinkategorie::Nd; }
bool IstBuchstabe(char32_t c) { return Kategorie(c) <= Allgemeinkategorie::Lo; }
bool IstBuchstabeOderZiffer(char32_t c) { return IstBuchstabe(c) || IstDezimalziffer(c); }
char32_t Gross(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
char32_t Klein(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

}  // namespace ostrel::unicode
