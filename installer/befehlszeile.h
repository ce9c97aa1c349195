#pragma once
// The command line of ostrel-studio-installer, without the program path.

#include <string>
#include <vector>

#include "installer/auftrag.h"

namespace ostrel::installer {

class Befehlszeile {
 public:
  // Never fails for a bad command line: every fault gives Auftrag::Ungueltig(). A null
  // list raises NullArgumentFehler("args").
  static Auftrag Lies(const std::vector<std::string>* args);
  static Auftrag Lies(const std::vector<std::string>& args) { return Lies(&args); }
};

}  // namespace ostrel::installer
