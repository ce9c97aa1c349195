#pragma once
// Extended grapheme clusters (the default rules of Unicode's text segmentation, with
// the Indic conjunct rule): what a user sees as one character and what a caret, a
// deletion or a line break must never split. Over the generated tables of
// base/unicode_tabellen.cpp, so the rules follow the tables' Unicode version.

#include <cstddef>
#include <span>

namespace ostrel::unicode {

// Walks a text code point by code point and answers, for each one, whether a cluster
// begins there. Keeps the little context the rules need (the run of regional
// indicators, an emoji before a joiner, an Indic consonant before a linker), so a
// whole text costs one table lookup per code point.
class Graphemgrenzen {
 public:
  // True when a cluster begins at c, given the code points passed before it. The first
  // code point of a text always begins one.
  bool Beginnt(char32_t c);

 private:
  int vorige_ = -1;        // Graphemklasse of the previous code point; -1 at the start
  bool riUngerade_ = false;   // an odd number of regional indicators ends before c
  bool piktogramm_ = false;   // Extended_Pictographic Extend* ends before c
  bool zwjNachPiktogramm_ = false;  // ... followed by a ZWJ, which is the previous one
  int konjunktion_ = 0;       // 0 none; 1 consonant [Extend|Linker]*; 2 the same with a linker
};

// Marks in `anfaenge` (as long as `text`) every code point that begins a cluster.
void Graphemanfaenge(std::span<const char32_t> text, std::span<bool> anfaenge);

// The index just after the cluster that begins at `von` (text.size() at the end).
std::size_t GraphemEnde(std::span<const char32_t> text, std::size_t von);

}  // namespace ostrel::unicode
