// Property: a gesture text reads alike whatever the case of its words and the blanks
// around its parts.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <string>

#include "ui/input/key_gesture.h"

namespace {

using namespace ostrel::ui;

// Letter i becomes upper case where gross[i] is true and lower case otherwise, also past the end
// of gross. "ctrl" with {true, false, true} gives "CtRl". The ü needs its own line because the
// ranges cover only a to z.
std::u16string Gemischt(const std::u16string& wort, const std::vector<bool>& gross) {
  std::u16string aus = wort;
  for (std::size_t i = 0; i < aus.size(); ++i) {
    char16_t c = aus[i];
    bool g = i < gross.size() && gross[i];
    if (c >= u'a' && c <= u'z' && g) aus[i] = c - 32;
    if (c >= u'A' && c <= u'Z' && !g) aus[i] = c + 32;
    if (c == u'ü' && g) aus[i] = u'Ü';
  }
  return aus;
}

// Walks through the kinds of blank in order: Leer(3) is a space, a tab and a no-break space.
std::u16string Leer(int n) {
  static const char16_t arten[] = {u' ', u'\t', u'\u00A0', u'\u3000'};
  std::u16string aus;
  for (int i = 0; i < n; ++i) aus += arten[i % 4];
  return aus;
}

RC_GTEST_PROP(KeyGestureEigenschaft, FallUndLeerraumAendernNichts, ()) {
  static const std::u16string mods[] = {u"ctrl", u"strg", u"control", u"cmd", u"shift", u"umschalt",
                                        u"maj",  u"maiusc", u"alt",   u"option", u"win", u"meta", u"super"};
  static const std::u16string tasten[] = {u"a", u"f5", u"escape", u"rück", u"entf", u"bildauf", u"plus",
                                          u"oemcomma", u"numpad3", u"7", u"leertaste", u"pgdn"};
  // The upper bounds are exclusive: up to two modifiers, with indices 0 to 12 into the 13 words.
  // The same modifier may come up twice.
  const auto wahl = *rc::gen::container<std::vector<int>>(*rc::gen::inRange(0, 3),
                                                          rc::gen::inRange(0, 13));
  const int taste = *rc::gen::inRange(0, 12);
  std::u16string schlicht, verfremdet;
  for (int m : wahl) {
    schlicht += mods[m] + u"+";
    verfremdet += Leer(*rc::gen::inRange(0, 3)) + Gemischt(mods[m], *rc::gen::arbitrary<std::vector<bool>>()) +
                  Leer(*rc::gen::inRange(0, 3)) + u"+";
  }
  schlicht += tasten[taste];
  verfremdet += Leer(*rc::gen::inRange(0, 3)) + Gemischt(tasten[taste], *rc::gen::arbitrary<std::vector<bool>>()) +
                Leer(*rc::gen::inRange(0, 3));
  // The added blanks could push only the second text over the length limit, and then the two
  // results would rightly differ.
  RC_PRE(verfremdet.size() <= KeyGesture::LaengsterText);
  KeyGesture a, b;
  const bool gutA = KeyGesture::TryParse(schlicht, a);
  const bool gutB = KeyGesture::TryParse(verfremdet, b);
  // Success itself is not required, since a random combination may be invalid; both texts must
  // merely succeed or fail together and leave equal gestures.
  RC_ASSERT(gutA == gutB);
  RC_ASSERT(a == b);
}

}  // namespace
