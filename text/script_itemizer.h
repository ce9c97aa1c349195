#pragma once

#include <span>
#include <vector>

#include "text/script_run.h"

namespace ostrel::text {

// Splits code points into runs of one script. Common and Inherited characters join the
// run around them; a closing bracket takes the script its opening bracket was seen in,
// so "(Ωμέγα)" inside Latin text keeps its parentheses with the Greek letters' neighbours
// as the opening bracket saw them.
class ScriptItemizer {
 public:
  // Runs that cover the input in order without gaps; an empty input gives none.
  static std::vector<ScriptRun> Itemize(std::span<const int> codepoints);
};

}  // namespace ostrel::text
