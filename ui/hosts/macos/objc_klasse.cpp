/*
 * Scans Objective-C type encodings and builds run-time classes from lists of methods. Baue is the
 * entry: it checks each encoding with Passt, which rests on Ueberspringe as the scanner for one
 * type and on Typen as the counter above it. The class pair is allocated first, then filled with
 * methods and protocols, and registered last.
 */
#include "ui/hosts/macos/objc_klasse.h"

#include <algorithm>

#include "base/druckform.h"
#include "base/fehler.h"

namespace ostrel::ui::macos {

std::string ObjCMethode::ToString() const {
  return Druckform("ObjCMethode").Feld("Selektor", Selektor).Feld("Typen", Typen).Feld("Umsetzung", Umsetzung).Fertig();
}

// On false the position may already have moved, so the callers give up instead of reading on.
bool Kodierung::Ueberspringe(std::string_view t, std::size_t& pos) {
  for (;;) {
    while (pos < t.size() && std::string_view("rnNoORV").find(t[pos]) != std::string_view::npos) ++pos;
    if (pos >= t.size()) return false;
    char c = t[pos++];
    switch (c) {
      case '#': case '?': case 'B': case 'C': case 'I': case 'S': case 'l': case 'v': case 'c': case 'd':
      case 'f': case 'i': case 'L': case 'Q': case 'q': case 's': case ':': case '*':
        return true;
      case '@':
        // Taken as one type; otherwise "v@:@?" would count as five types instead of four.
        if (pos < t.size() && t[pos] == '?') ++pos;
        return true;
      case '^':
        continue;  // the pointed-to type follows
      case '{':
      case '(': {
        char auf = c, zu = c == '{' ? '}' : ')';
        int tiefe = 1;
        // Only brackets of the opening kind change the depth: "{R={P=dd}{S=dd}}" goes 1, 2, 1, 2,
        // 1, 0 and ends at the last brace. Text that runs out first is unreadable.
        while (pos < t.size()) {
          char x = t[pos++];
          if (x == auf) ++tiefe;
          else if (x == zu && --tiefe == 0) return true;
        }
        return false;
      }
      default:
        return false;
    }
  }
}

int Kodierung::Typen(std::string_view t) {
  if (t.empty()) return 0;
  int n = 0;
  std::size_t pos = 0;
  while (pos < t.size()) {
    if (!Ueberspringe(t, pos)) return -1;
    while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') ++pos;
    ++n;
  }
  return n;
}

int Kodierung::SelektorArgumente(std::string_view s) { return static_cast<int>(std::count(s.begin(), s.end(), ':')); }

bool Kodierung::Passt(std::string_view selektor, std::string_view t) {
  std::size_t pos = 0;
  if (!Ueberspringe(t, pos)) return false;
  if (pos + 1 >= t.size() || t[pos] != '@' || t[pos + 1] != ':') return false;
  // Return type, self and selector are the three taken off: "v@:@" has four types, leaving 1 for
  // the one colon of "setX:". An unreadable text gives -1 - 3, raised to -1, which equals no colon
  // count.
  return std::max(Typen(t) - 3, -1) == SelektorArgumente(selektor);
}

Handle ObjCKlasse::Baue(std::string_view name, std::string_view oberklasse, const std::vector<ObjCMethode>& methoden,
                        const std::vector<std::string>& protokolle) {
  if (Handle da = ObjC::Klasse(name)) return da;
  Handle c = ObjC::ErzeugeKlasse(ObjC::Klasse(oberklasse), name, 0);
  if (!c) throw UngueltigeOperation("objc_allocateClassPair(" + std::string(name) + ") ist gescheitert.");
  for (const auto& m : methoden) {
    if (!Kodierung::Passt(m.Selektor, m.Typen))
      throw UngueltigeOperation("Kodierung „" + m.Typen + "“ passt nicht zu " + m.Selektor + ".");
    if (!ObjC::FuegeMethodeHinzu(c, ObjC::Sel(m.Selektor), m.Umsetzung, m.Typen))
      throw UngueltigeOperation("class_addMethod(" + std::string(name) + " " + m.Selektor + ") ist gescheitert.");
  }
  // A protocol the runtime does not know is skipped without an error.
  for (const auto& p : protokolle)
    if (Handle h = ObjC::Protokoll(p)) ObjC::FuegeProtokollHinzu(c, h);
  ObjC::RegistriereKlasse(c);
  return c;
}

}  // namespace ostrel::ui::macos
