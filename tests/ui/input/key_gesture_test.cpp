// Key gestures: the words they are read from, their invariant and display forms, and
// the round trip of every gesture a shortcut can be.

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "ui/input/key_gesture.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;
using M = ModifierKeys;

// Turns UTF-16 into UTF-8 so that failure messages and compared texts print as readable words
// instead of lists of code units.
std::string U8(std::u16string_view t) { return Utf16ZuUtf8(t); }

// Each row goes through TryParse once. Case, the order of modifiers and blanks around a word do
// not matter, but every word needs a plus between it and the next, so "⇧⌘S" is refused while
// "⇧+⌘+S" is read. The plus sign itself cannot be typed as a key: "Ctrl++" fails and "ctrl+plus"
// is the way to write it. A single digit names a digit key, whereas "12" and "65" are refused and
// are not taken as numeric key codes.
TEST(KeyGesture, Lesen) {
  // For a refused row, key and mod are still checked: they hold None, which is what the out
  // parameter must contain after a failure.
  struct Fall {
    std::u16string text;
    bool gut;
    Key key;
    ModifierKeys mod;
  } faelle[] = {
      {u"Ctrl+S", true, Key::S, M::Control},
      {u"ctrl + s", true, Key::S, M::Control},
      {u"STRG+S", true, Key::S, M::Control},
      {u" \tShift +  Entf ", true, Key::Delete, M::Shift},
      {u"Cmd+Rück", true, Key::Back, M::Control},
      {u"CMD+RÜCK", true, Key::Back, M::Control},
      {u"⇧+⌘+S", true, Key::S, M::Shift | M::Control},
      {u"⌥+⌃+A", true, Key::A, M::Alt | M::Windows},
      {u"Ctrl+1", true, Key::D1, M::Control},
      {u"maj+bildauf", true, Key::PageUp, M::Shift},
      {u"Maiusc+BildAb", true, Key::PageDown, M::Shift},
      {u"umschalt+pgdn", true, Key::PageDown, M::Shift},
      {u"primary+control", false, Key::None, M::None},
      {u"option+leertaste", true, Key::Space, M::Alt},
      {u"meta+eingabe", true, Key::Enter, M::Windows},
      {u"super+return", true, Key::Enter, M::Windows},
      {u"windows+esc", true, Key::Escape, M::Windows},
      {u"win+del", true, Key::Delete, M::Windows},
      {u"command+ins", true, Key::Insert, M::Control},
      {u"alt+einfg", true, Key::Insert, M::Alt},
      {u"ctrl+plus", true, Key::OemPlus, M::Control},
      {u"ctrl+minus", true, Key::OemMinus, M::Control},
      {u"ctrl+backspace", true, Key::Back, M::Control},
      {u"F5", true, Key::F5, M::None},
      {u"escape", true, Key::Escape, M::None},
      {u"oemcomma", true, Key::OemComma, M::None},
      {u"NumPad7", true, Key::NumPad7, M::None},
      // Lower-casing is Unicode's: the Kelvin sign is a "k", the dotted capital I an "i".
      {u"Ctrl+\u212A", true, Key::K, M::Control},
      {u"\u0130ns", true, Key::Insert, M::None},
      {u"Ctrl+Win+Alt+Shift+F24", true, Key::F24, M::Control | M::Windows | M::Alt | M::Shift},
      // refused
      {u"Ctrl+Ctrl+S", false, Key::None, M::None},
      {u"Ctrl+Strg+S", false, Key::None, M::None},
      {u"Ctrl++", false, Key::None, M::None},
      {u"+", false, Key::None, M::None},
      {u"+S", false, Key::None, M::None},
      {u"Ctrl+", false, Key::None, M::None},
      {u"⇧⌘S", false, Key::None, M::None},
      {u"Ctrl+12", false, Key::None, M::None},
      {u"Ctrl+65", false, Key::None, M::None},
      {u"Ctrl+LeftShift", false, Key::None, M::None},
      {u"Ctrl+RWin", false, Key::None, M::None},
      {u"Ctrl+None", false, Key::None, M::None},
      {u"Ctrl", false, Key::None, M::None},
      {u"", false, Key::None, M::None},
      {u"   ", false, Key::None, M::None},
      {u"Foo+S", false, Key::None, M::None},
      {u"Ctrl+S+S", false, Key::None, M::None},
      {u"Ctrl+\xD800", false, Key::None, M::None},
      {u"Ctrl+S\xD800", false, Key::None, M::None},
      {u"Ctrl+Ctrl", false, Key::None, M::None},
  };
  for (const auto& f : faelle) {
    // Preloaded with a gesture that no row expects, so a TryParse that left its out parameter
    // untouched would show up, on refusal as well as on success.
    KeyGesture g{Key::A, M::Shift};
    EXPECT_EQ(KeyGesture::TryParse(f.text, g), f.gut) << U8(f.text);
    EXPECT_EQ(g, (KeyGesture{f.key, f.mod})) << U8(f.text);
  }
}

// The limit applies to the raw text, before blanks are dropped: 5 + 58 + 1 units make 64 and are
// read, and one more trailing blank makes 65 and is refused although the words are the same.
TEST(KeyGesture, HoechstensVierundsechzigZeichen) {
  std::u16string gut = u"Ctrl+" + std::u16string(58, u' ') + u"S";  // 64
  std::u16string lang = gut + u" ";                                    // 65
  KeyGesture g;
  EXPECT_TRUE(KeyGesture::TryParse(gut, g));
  EXPECT_FALSE(KeyGesture::TryParse(lang, g));
  // g held Ctrl+S from the successful call, so this shows that the refusal reset it.
  EXPECT_EQ(g, KeyGesture{});
}

TEST(KeyGesture, TextUndAnzeige) {
  // text is the invariant form from ToString and the rest are display forms. The worded forms list
  // modifiers as Ctrl, Win, Alt, Shift; the mac form orders them ⌃⌥⇧⌘ and joins them without a
  // plus. There Control appears as ⌘ and Windows as ⌃, matching how TryParse reads those signs.
  struct Fall {
    KeyGesture g;
    std::u16string text, de, en, fr, it, mac;
  } faelle[] = {
      {{Key::D5, M::Control | M::Shift}, u"Ctrl+Shift+5", u"Strg+Umschalt+5", u"Ctrl+Shift+5", u"Ctrl+Maj+5",
       u"Ctrl+Maiusc+5", u"⇧⌘5"},
      {{Key::A, M::Windows | M::Alt}, u"Win+Alt+A", u"Win+Alt+A", u"Win+Alt+A", u"Win+Alt+A", u"Win+Alt+A",
       u"⌃⌥A"},
      {{Key::OemPlus, M::None}, u"OemPlus", u"OemPlus", u"OemPlus", u"OemPlus", u"OemPlus", u"OemPlus"},
      {{Key::F5, M::Control | M::Windows | M::Alt | M::Shift}, u"Ctrl+Win+Alt+Shift+F5",
       u"Strg+Win+Alt+Umschalt+F5", u"Ctrl+Win+Alt+Shift+F5", u"Ctrl+Win+Alt+Maj+F5", u"Ctrl+Win+Alt+Maiusc+F5",
       u"⌃⌥⇧⌘F5"},
      {{Key::S, M::Shift}, u"Shift+S", u"Umschalt+S", u"Shift+S", u"Maj+S", u"Maiusc+S", u"⇧S"},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(U8(f.g.ToString()), U8(f.text));
    EXPECT_EQ(U8(KeyGesture::Anzeige(f.g, false)), U8(f.de));  // the UI language is German
    EXPECT_EQ(U8(KeyGesture::Anzeige(f.g, false, u"de")), U8(f.de));
    // A language without words of its own here, such as nl, gets the same text as the German one.
    EXPECT_EQ(U8(KeyGesture::Anzeige(f.g, false, u"nl")), U8(f.de));
    EXPECT_EQ(U8(KeyGesture::Anzeige(f.g, false, u"en")), U8(f.en));
    EXPECT_EQ(U8(KeyGesture::Anzeige(f.g, false, u"fr")), U8(f.fr));
    EXPECT_EQ(U8(KeyGesture::Anzeige(f.g, false, u"it")), U8(f.it));
    EXPECT_EQ(U8(KeyGesture::Anzeige(f.g, true)), U8(f.mac));
  }
  // Digit keys are named by the bare digit, while the number pad keeps its long name, so the two
  // stay distinct when read back.
  EXPECT_EQ(KeyGesture::Name(Key::D0), u"0");
  EXPECT_EQ(KeyGesture::Name(Key::D9), u"9");
  EXPECT_EQ(KeyGesture::Name(Key::OemBackslash), u"OemBackslash");
  EXPECT_EQ(KeyGesture::Name(Key::NumPad0), u"NumPad0");
}

// The single-word readers report an unknown word as None and do not throw. Words must match whole:
// "ctr" is no modifier. LiesTaste takes both "7" and "d7" for the same key, and gives None for
// "lwin", a key that cannot end a gesture.
TEST(KeyGesture, WortleserEinzeln) {
  EXPECT_EQ(KeyGesture::Modifikator(u"UMSCHALT"), M::Shift);
  EXPECT_EQ(KeyGesture::Modifikator(u"⌘"), M::Control);
  EXPECT_EQ(KeyGesture::Modifikator(u"ctr"), M::None);
  EXPECT_EQ(KeyGesture::Modifikator(u""), M::None);
  EXPECT_EQ(KeyGesture::LiesTaste(u"7"), Key::D7);
  EXPECT_EQ(KeyGesture::LiesTaste(u"d7"), Key::D7);
  EXPECT_EQ(KeyGesture::LiesTaste(u"0x41"), Key::None);
  EXPECT_EQ(KeyGesture::LiesTaste(u"lwin"), Key::None);
  EXPECT_EQ(KeyGesture::LiesTaste(u"ENTF"), Key::Delete);
}

// Every key a gesture can name, with each of the 16 modifier sets, reads back as itself.
TEST(KeyGesture, JedeGesteUeberlebtDenRundweg) {
  int geprueft = 0;
  for (int k = 1; k < AnzahlTasten; ++k) {
    if (k >= 98 && k <= 105) continue;
    for (int m = 0; m < 16; ++m) {
      const KeyGesture g{static_cast<Key>(k), static_cast<ModifierKeys>(m)};
      KeyGesture zurueck;
      // The invariant form is the one that must read back. The assertion is fatal, so a broken key
      // stops the run at its first gesture.
      ASSERT_TRUE(KeyGesture::TryParse(g.ToString(), zurueck)) << U8(g.ToString());
      ASSERT_EQ(zurueck, g) << U8(g.ToString());
      ++geprueft;
    }
  }
  // Guards against a loop that silently covers less: with codes 98 to 105 left out, 110 keys
  // remain, which gives 1760 gestures and fails as soon as the number of keys changes.
  EXPECT_EQ(geprueft, 110 * 16);
}

}  // namespace
