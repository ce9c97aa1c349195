#pragma once
// Splitting a text into the words a spell checker is asked about. Everything counts
// UTF-16 units, as the text boxes do: a character outside the Basic Multilingual Plane
// (an emoji) is two surrogate units, and surrogates are never word characters, so it
// ends a word.

#include <cstddef>
#include <iterator>
#include <string_view>

namespace ostrel::rechtschreibung {

// A word's UTF-16 start and length.
struct Wortstelle {
  int Start = 0;
  int Laenge = 0;
  bool operator==(const Wortstelle&) const = default;
};

// The words of a text, found while iterating; iterating again starts over. Borrows both
// texts: they must outlive the sequence.
class Wortfolge {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Wortstelle;
    using difference_type = std::ptrdiff_t;
    using pointer = const Wortstelle*;
    using reference = const Wortstelle&;

    Iterator() = default;
    const Wortstelle& operator*() const { return wort_; }
    const Wortstelle* operator->() const { return &wort_; }
    Iterator& operator++() {
      Weiter();
      return *this;
    }
    void operator++(int) { Weiter(); }
    bool operator==(const Iterator& o) const { return ende_ == o.ende_ && (ende_ || pos_ == o.pos_); }

   private:
    friend class Wortfolge;
    Iterator(std::u16string_view text, std::u16string_view extra) : text_(text), extra_(extra) { Weiter(); }
    void Weiter();

    std::u16string_view text_, extra_;
    std::size_t pos_ = 0;
    Wortstelle wort_;
    bool ende_ = true;
  };

  Wortfolge(std::u16string_view text, std::u16string_view extra) : text_(text), extra_(extra) {}
  Iterator begin() const { return Iterator(text_, extra_); }
  Iterator end() const { return Iterator(); }

 private:
  std::u16string_view text_, extra_;
};

class Woerterbuch {
 public:
  // A word character: general category Lu, Ll, Lt, Lm, Lo, Nd, Mn or Mc, or one of
  // `extra`. Surrogate units never are.
  static bool Wortzeichen(char16_t c, std::u16string_view extra);
  // The words of `text`, in text order. Inside a word, "-", "'", "." and U+2019 join
  // when a letter or digit stands on both sides, so "z.B." gives "z.B" and "3.5" one
  // word, while a trailing full stop or a doubled hyphen ends the word.
  static Wortfolge Zerlege(std::u16string_view text, std::u16string_view extra) { return Wortfolge(text, extra); }
};

}  // namespace ostrel::rechtschreibung
