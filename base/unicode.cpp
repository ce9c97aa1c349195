#include "base/unicode.h"

namespace ostrel::unicode {

std::string_view NameVon(Allgemeinkategorie k) {
  static constexpr std::string_view namen[AnzahlAllgemeinkategorien] = {
      "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps", "Pe",
      "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn"};
  return namen[static_cast<int>(k)];
}

}  // namespace ostrel::unicode
