#pragma once
// The words key gestures are written with: modifier words and the key words beside
// the member names, all in lower case, and the display words per language.

#include <array>
#include <string_view>

#include "ui/core/eingabe_arten.h"

namespace ostrel::ui::key_woerter {

struct Wort {
  std::u16string_view text;
  ModifierKeys modifikator;
};
inline constexpr std::array<Wort, 20> Modifikatoren = {{
    {u"ctrl", ModifierKeys::Control},    {u"strg", ModifierKeys::Control},
    {u"control", ModifierKeys::Control}, {u"cmd", ModifierKeys::Control},
    {u"command", ModifierKeys::Control}, {u"primary", ModifierKeys::Control},
    {u"\u2318", ModifierKeys::Control},  {u"shift", ModifierKeys::Shift},
    {u"umschalt", ModifierKeys::Shift},  {u"maj", ModifierKeys::Shift},
    {u"maiusc", ModifierKeys::Shift},    {u"\u21E7", ModifierKeys::Shift},
    {u"alt", ModifierKeys::Alt},         {u"option", ModifierKeys::Alt},
    {u"\u2325", ModifierKeys::Alt},      {u"win", ModifierKeys::Windows},
    {u"windows", ModifierKeys::Windows}, {u"meta", ModifierKeys::Windows},
    {u"super", ModifierKeys::Windows},   {u"\u2303", ModifierKeys::Windows},
}};

struct TastenWort {
  std::u16string_view text;
  Key taste;
};
inline constexpr std::array<TastenWort, 16> Tasten = {{
    {u"backspace", Key::Back}, {u"r\u00FCck", Key::Back},   {u"leertaste", Key::Space},
    {u"eingabe", Key::Enter},  {u"return", Key::Enter},     {u"esc", Key::Escape},
    {u"del", Key::Delete},     {u"entf", Key::Delete},      {u"ins", Key::Insert},
    {u"einfg", Key::Insert},   {u"bildauf", Key::PageUp},   {u"pgup", Key::PageUp},
    {u"bildab", Key::PageDown}, {u"pgdn", Key::PageDown},   {u"plus", Key::OemPlus},
    {u"minus", Key::OemMinus},
}};

// Display words for Control and Shift; every language not listed takes the German ones.
struct Anzeigewoerter {
  std::u16string_view sprache;
  std::u16string_view control;
  std::u16string_view shift;
};
inline constexpr std::array<Anzeigewoerter, 3> Sprachen = {{
    {u"en", u"Ctrl", u"Shift"},
    {u"fr", u"Ctrl", u"Maj"},
    {u"it", u"Ctrl", u"Maiusc"},
}};
inline constexpr Anzeigewoerter Deutsch = {u"de", u"Strg", u"Umschalt"};

// The macOS symbols in display order.
inline constexpr char16_t SymbolWindows = u'\u2303';
inline constexpr char16_t SymbolAlt = u'\u2325';
inline constexpr char16_t SymbolShift = u'\u21E7';
inline constexpr char16_t SymbolControl = u'\u2318';

}  // namespace ostrel::ui::key_woerter
