#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/druckform.h"
#include "text/zeicheneigenschaften.h"

namespace ostrel::text {

// The resolved paragraph: one embedding level per code point and the visual order
// (entry k is the logical index shown at visual position k, left to right).
struct BidiResult {
  int ParagraphLevel = 0;
  std::vector<int> Levels;
  std::vector<int> VisualOrder;

  bool operator==(const BidiResult&) const = default;
  std::string ToString() const {
    return Druckform("BidiResult")
        .Feld("ParagraphLevel", ParagraphLevel)
        .Feld("Levels", Levels)
        .Feld("VisualOrder", VisualOrder)
        .Fertig();
  }
};

// The Unicode bidirectional algorithm for one paragraph shown on one line. Explicit
// formatting characters and BN stay in the text: they take the level of the character
// before them, are passed over by the resolving rules as if removed, and count as
// trailing white space for the line.
class BidiAlgorithm {
 public:
  static constexpr int MaxDepth = 125;          // deepest explicit embedding level
  static constexpr int MaxBracketPairing = 63;  // bracket pairs open at once in one sequence

  // `paragraphLevel` 0 forces left-to-right, 1 right-to-left; any other value (callers
  // pass -1) takes the first strong character outside isolates.
  static BidiResult Resolve(std::span<const int> codepoints, int paragraphLevel);

  // The level of the first strong character in [from, to), skipping isolates: 0 for L
  // or none, 1 for R and AL.
  static int FirstStrongLevel(std::span<const int> codepoints, int from, int to);
};

}  // namespace ostrel::text
