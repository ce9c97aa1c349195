#pragma once

#include <memory>

namespace ostrel::text {

// The registry of program modules whose embedded fonts would join the library as
// project fonts. This program registers none, so attaching only remembers the library.
class Schriftbibliothek;
class Projektschriften {
 public:
  static void Verbinde(const std::shared_ptr<Schriftbibliothek>& bibliothek);
  static std::shared_ptr<Schriftbibliothek> get_Bibliothek();
};


}  // namespace ostrel::text
