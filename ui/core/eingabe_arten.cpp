/*
 * Turns the input enumerations into the text used when events are printed. Plain enumerations are
 * looked up by value in a table or a switch and give an empty view when the value is unknown. Flag
 * sets share one routine that joins the names of the set bits and keeps leftover bits as a number,
 * so no bit is lost in the output.
 */
#include "ui/core/eingabe_arten.h"

#include <array>
#include <utility>

namespace ostrel::ui {

namespace {

// Indexed by the value of EingabeArt, so the order must follow the enumeration.
constexpr std::array<std::string_view, 16> ArtNamen = {
    "ZeigerGedrueckt", "ZeigerBewegt",  "ZeigerLosgelassen",    "ZeigerRad",
    "ZeigerVerlassen", "ZeigerAbgebrochen", "TasteGedrueckt",   "TasteLosgelassen",
    "Text",            "KompositionBeginn", "KompositionAenderung", "KompositionEnde",
    "Zurueck",         "AblageDarueber", "AblageVerlassen",     "AblageAbgelegt"};

// Indexed by the value of Key. A name left out in the middle would still compile: the later names
// would move down by one and the last entry would be empty.
constexpr std::array<std::string_view, AnzahlTasten> TastenNamen = {
    "None", "Back", "Tab", "Enter", "Escape", "Space", "PageUp", "PageDown", "End", "Home", "Left", "Up",
    "Right", "Down", "Insert", "Delete", "PrintScreen", "Pause", "CapsLock", "NumLock", "Scroll", "Apps",
    "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "NumPad0", "NumPad1", "NumPad2", "NumPad3", "NumPad4", "NumPad5", "NumPad6", "NumPad7", "NumPad8",
    "NumPad9", "Multiply", "Add", "Separator", "Subtract", "Decimal", "Divide",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "LWin", "RWin",
    "OemSemicolon", "OemPlus", "OemComma", "OemMinus", "OemPeriod", "OemQuestion", "OemTilde",
    "OemOpenBrackets", "OemPipe", "OemCloseBrackets", "OemQuotes", "Oem8", "OemBackslash"};

using Flag = std::pair<std::uint8_t, std::string_view>;

// Names appear in the order of the list, not of the call. For ZeigerTasten, 37 (1 + 4 + 32) gives
// "Links, Mitte, 32".
std::string Flags(std::uint8_t wert, std::string_view null, std::initializer_list<Flag> namen) {
  if (wert == 0) return std::string(null);
  std::string aus;
  for (const auto& [bit, name] : namen) {
    if (!(wert & bit)) continue;
    if (!aus.empty()) aus += ", ";
    aus += name;
    // Clearing each named bit leaves only the unnamed ones for the number at the end.
    wert &= static_cast<std::uint8_t>(~bit);
  }
  if (wert != 0) {
    if (!aus.empty()) aus += ", ";
    aus += std::to_string(wert);
  }
  return aus;
}

}  // namespace

std::string_view NameVon(EingabeArt art) noexcept {
  auto i = static_cast<std::size_t>(art);
  // The bound check covers numbers cast to the enumeration, such as 16, which is one past the last
  // kind.
  return i < ArtNamen.size() ? ArtNamen[i] : std::string_view();
}

std::string_view NameVon(ZeigerArt art) noexcept {
  switch (art) {
    case ZeigerArt::Maus: return "Maus";
    case ZeigerArt::Touch: return "Touch";
    case ZeigerArt::Stift: return "Stift";
  }
  // Reached only by a value that is none of the three members.
  return {};
}

std::string_view NameVon(Key taste) noexcept {
  auto i = static_cast<std::size_t>(taste);
  // Key values from 119 to 255 fit the underlying type but have no name, so they give the empty
  // view.
  return i < TastenNamen.size() ? TastenNamen[i] : std::string_view();
}

std::string FlagText(ZeigerTasten t) {
  return Flags(static_cast<std::uint8_t>(t), "Keine",
               {{1, "Links"}, {2, "Rechts"}, {4, "Mitte"}, {8, "X1"}, {16, "X2"}});
}
std::string FlagText(ModifierKeys m) {
  return Flags(static_cast<std::uint8_t>(m), "None", {{1, "Alt"}, {2, "Control"}, {4, "Shift"}, {8, "Windows"}});
}
std::string FlagText(DragDropEffects e) {
  // All (7) is the union of the three; it prints as the platform prints flag unions
  // that have a member of their own.
  if (static_cast<std::uint8_t>(e) == 7) return "All";
  // Only exactly 7 takes the short form above: 3 gives "Copy, Move", and 15 gives "Copy, Move,
  // Link, 8".
  return Flags(static_cast<std::uint8_t>(e), "None", {{1, "Copy"}, {2, "Move"}, {4, "Link"}});
}

}  // namespace ostrel::ui
