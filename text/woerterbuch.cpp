/*
 * Finds words in UTF-16 text one at a time: each step skips to the next word character, then
 * extends the word over word characters and over joiners between letters or digits. The position
 * stays at the word's end, where the next step resumes.
 */
#include "text/woerterbuch.h"

#include "base/unicode.h"

namespace ostrel::rechtschreibung {

namespace {

using unicode::Allgemeinkategorie;

bool IstSurrogat(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Letters and decimal digits: what must stand on both sides of a joining character.
bool BuchstabeOderZiffer(char16_t c) { return !IstSurrogat(c) && unicode::IstBuchstabeOderZiffer(c); }

bool IstVerbinder(char16_t c) { return c == u'-' || c == u'\'' || c == u'.' || c == 0x2019; }

}  // namespace

bool Woerterbuch::Wortzeichen(char16_t c, std::u16string_view extra) {
  // Tested before extra, so a surrogate listed there still ends a word.
  if (IstSurrogat(c)) return false;
  const auto k = unicode::Kategorie(c);
  if (k <= Allgemeinkategorie::Lo || k == Allgemeinkategorie::Nd || k == Allgemeinkategorie::Mn ||
      k == Allgemeinkategorie::Mc)
    return true;
  return extra.find(c) != std::u16string_view::npos;
}

void Wortfolge::Iterator::Weiter() {
  const std::size_t n = text_.size();
  while (pos_ < n && !Woerterbuch::Wortzeichen(text_[pos_], extra_)) ++pos_;
  if (pos_ >= n) {
    ende_ = true;
    return;
  }
  const std::size_t start = pos_;
  while (pos_ < n) {
    const char16_t c = text_[pos_];
    if (Woerterbuch::Wortzeichen(c, extra_)) {
      // "don't" stays whole, while "end." loses its dot and "a--b" splits, unless extra contains
      // the joiner. A combining mark beside the joiner also splits the word.
      ++pos_;
    } else if (IstVerbinder(c) && pos_ > start && pos_ + 1 < n && BuchstabeOderZiffer(text_[pos_ - 1]) &&
               BuchstabeOderZiffer(text_[pos_ + 1])) {
      ++pos_;
    } else {
      break;
    }
  }
  wort_ = {static_cast<int>(start), static_cast<int>(pos_ - start)};
  ende_ = false;
}

}  // namespace ostrel::rechtschreibung
