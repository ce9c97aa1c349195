#pragma once
// Stand-in for the controls library's default texts until it exists: only the user
// interface language, which is German.

#include <string_view>

namespace ostrel::ui {

struct Standardtexte {
  static std::u16string_view get_Sprache() noexcept { return u"de"; }
};

}  // namespace ostrel::ui
