#pragma once

#include <span>
#include <vector>

#include "text/zeicheneigenschaften.h"

namespace ostrel::text {

// The contextual joining form of each code point by its Joining_Type and its nearest
// non-transparent neighbours; the whole list is one context.
class ArabicJoiner {
 public:
  static std::vector<JoiningForm> Join(std::span<const int> codepoints);
};

}  // namespace ostrel::text
