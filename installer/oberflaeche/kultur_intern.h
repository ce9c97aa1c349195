#pragma once
// Text comparison in the UI culture (Anwendung::get_UiKultur), through ICU: the order of
// names in the component list and the case-blind search in them. Ids stay ordinal.

#include <string>
#include <string_view>

namespace ostrel::installer::kultur {

// Negative, zero or positive; case counts (ICU's tertiary strength).
int Vergleiche(std::u16string_view a, std::u16string_view b);
// Whether `teil` occurs in `text`, case ignored (ICU's secondary strength, so accents
// still count); an empty `teil` occurs everywhere.
bool Enthaelt(std::u16string_view text, std::u16string_view teil);

}  // namespace ostrel::installer::kultur
