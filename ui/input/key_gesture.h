#pragma once
// A key plus modifiers, as shortcuts and access keys are declared ("Ctrl+S"). The
// invariant text form is for storage and comparison; the display form follows the
// user-interface language or uses the macOS modifier symbols.

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/core/eingabe_arten.h"

namespace ostrel::ui {

struct KeyGesture {
  // Longer texts are refused before they are read.
  static constexpr std::size_t LaengsterText = 64;

  ui::Key Key = ui::Key::None;
  ModifierKeys Modifiers = ModifierKeys::None;

  friend bool operator==(const KeyGesture&, const KeyGesture&) = default;

  // Never throws and allocates nothing; false, with the default gesture, for anything
  // malformed.
  static bool TryParse(std::u16string_view text, KeyGesture& gesture) noexcept;

  // "Ctrl+Win+Alt+Shift+" as set, then the key's name.
  std::u16string ToString() const;
  // The same appended to `aus` (no allocation once `aus` has room).
  void SchreibeIn(std::u16string& aus) const;

  // In the language of Standardtexte, or with the macOS symbols (⌃⌥⇧⌘, no separators).
  static std::u16string Anzeige(const KeyGesture& gesture, bool macSymbole);
  // The same in a given language ("en", "fr", "it"; anything else is German).
  static std::u16string Anzeige(const KeyGesture& gesture, bool macSymbole, std::u16string_view sprache);

  // The digit for D0 … D9, the member name for every other key.
  static std::u16string Name(ui::Key key);
  // The two word readers of TryParse (the word already trimmed); None when not a word.
  static ModifierKeys Modifikator(std::u16string_view wort) noexcept;
  static ui::Key LiesTaste(std::u16string_view wort) noexcept;
};

}  // namespace ostrel::ui
