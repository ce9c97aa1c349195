#include "text/arabic_joiner.h"

namespace ostrel::text {

std::vector<JoiningForm> ArabicJoiner::Join(std::span<const int> codepoints) {
  const std::size_t n = codepoints.size();
  std::vector<JoiningType> arten(n);
  for (std::size_t i = 0; i < n; ++i) arten[i] = JoiningTypeTable::Of(codepoints[i]);
  // The nearest non-transparent type after each position, found from the end in one pass.
  std::vector<JoiningType> danach(n, JoiningType::U);
  for (std::size_t i = n; i-- > 1;) danach[i - 1] = arten[i] == JoiningType::T ? danach[i] : arten[i];

  using J = JoiningType;
  std::vector<JoiningForm> formen(n, JoiningForm::None);
  J davor = J::U;
  for (std::size_t i = 0; i < n; ++i) {
    const J t = arten[i];
    if (t == J::T) continue;  // transparent: no form, and it does not end a context
    if (t != J::C) {
      const J f = danach[i];
      const bool vorn = (t == J::R || t == J::D) && (davor == J::L || davor == J::D || davor == J::C);
      const bool hinten = (t == J::L || t == J::D) && (f == J::R || f == J::D || f == J::C);
      formen[i] = vorn && hinten ? JoiningForm::Medial
                  : vorn         ? JoiningForm::Final
                  : hinten       ? JoiningForm::Initial
                                 : JoiningForm::Isolated;
    }
    davor = t;
  }
  return formen;
}

}  // namespace ostrel::text
