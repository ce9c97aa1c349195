#pragma once
// Objective-C classes built at run time: the host registers, per method, a selector, a
// type encoding and a native-callable function. Kodierung checks an encoding against its
// selector before the runtime sees it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/hosts/macos/objc.h"

namespace ostrel::ui::macos {

struct ObjCMethode {
  std::string Selektor;
  std::string Typen;
  std::intptr_t Umsetzung = 0;

  friend bool operator==(const ObjCMethode&, const ObjCMethode&) = default;
  std::string ToString() const;
};

// The runtime's type encodings, in the subset the host writes: the one-letter types,
// "@?" (a block), "^" and a type, structures in braces and unions in parentheses (nested
// brackets of the same kind counted), the qualifiers r n N o O R V before a type, and
// frame offsets (decimal digits) after one.
class Kodierung {
 public:
  // Well formed, return type first, then "@" and ":", then one type per selector colon.
  static bool Passt(std::string_view selektor, std::string_view typen);
  // Number of types; -1 when one cannot be read; 0 for an empty text.
  static int Typen(std::string_view typen);
  static int SelektorArgumente(std::string_view selektor);
  // Reads one type at `position` and moves past it.
  static bool Ueberspringe(std::string_view typen, std::size_t& position);
};

class ObjCKlasse {
 public:
  // The class of that name when it exists (unchanged); otherwise a new subclass of the
  // named superclass with the methods and the protocols the runtime knows, registered.
  // UngueltigeOperation when the runtime refuses the class or a method, or an encoding
  // does not fit its selector; the new class then stays unregistered.
  static Handle Baue(std::string_view name, std::string_view oberklasse, const std::vector<ObjCMethode>& methoden,
                     const std::vector<std::string>& protokolle);
};

}  // namespace ostrel::ui::macos
