#pragma once

#include <string>

#include "base/druckform.h"
#include "text/zeicheneigenschaften.h"

namespace ostrel::text {

// A run of code points of one script: [Start, Start + Length).
struct ScriptRun {
  int Start = 0;
  int Length = 0;
  text::Script Script = text::Script::Common;

  bool operator==(const ScriptRun&) const = default;
  std::string ToString() const {
    return Druckform("ScriptRun").Feld("Start", Start).Feld("Length", Length).Feld("Script", Script).Fertig();
  }
};

}  // namespace ostrel::text
