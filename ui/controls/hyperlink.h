#pragma once
// The text shown for a link target (the help text of a link): its absolute form with
// an international host in its punycode form, and, when a user part precedes the
// host (which can spell another host name), "Host " and the real host first. A text
// without a scheme names no host to disguise and is shown as written; so is a text
// that is no URI.

#include <string>
#include <string_view>

namespace ostrel::ui {

class Hyperlink {
 public:
  // Longer targets are shown as written.
  static constexpr std::size_t HoechsteLaenge = 65536;

  static std::u16string Zieladresse(std::u16string_view uri);

  Hyperlink() = delete;
};

}  // namespace ostrel::ui
