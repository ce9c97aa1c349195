#pragma once
// The drag marker folder: files named "Ostrel.UI.Ziehen." and 32 hexadecimal digits
// directly inside <temp>/Ostrel.UI/Ziehen are markers of a drag in progress, never files
// a user dropped. Nothing in this system creates them; they are only kept out of lists.

#include <string>
#include <string_view>

namespace ostrel::ui {

class Ziehordner {
 public:
  static constexpr std::u16string_view Markenanfang = u"Ostrel.UI.Ziehen.";
  static constexpr std::size_t Markenziffern = 32;

  // <temporary folder>/Ostrel.UI/Ziehen.
  static std::u16string get_Marken();
  // Folder names compare ignoring case (ordinal after upper-casing).
  static bool Gleich(std::u16string_view a, std::u16string_view b);
  static bool IstMarke(std::u16string_view pfad);
};

}  // namespace ostrel::ui
