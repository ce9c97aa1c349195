#pragma once
// What the text formatter is given besides the text: sections that each carry a font,
// a size and the caller's tag, the paragraph form, and the alignment.

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/geometrie.h"

namespace ostrel::text {

class Schrift;
using SchriftPtr = std::shared_ptr<const Schrift>;

// One section of the text. Sections follow each other from UTF-16 index 0; a section
// with an object width stands for an inline object (one box per code point).
struct TextAbschnitt {
  int Laenge = 0;            // UTF-16 units covered
  SchriftPtr Schrift;        // required
  double Groesse = 0;        // em size, greater than 0 and at most 1e6
  int Kennung = 0;           // the caller's tag; picks the brush when drawing one per tag
  double ObjektBreite = std::numeric_limits<double>::quiet_NaN();
  double ObjektHoehe = 0;    // above the baseline

  bool IstObjekt() const noexcept { return !std::isnan(ObjektBreite); }
  // The font compares by identity, NaN widths as equal.
  bool operator==(const TextAbschnitt& o) const noexcept;
  std::string ToString() const;
};

struct AbsatzForm {
  // Exclusion areas. No caller supplies any, and lines do not flow around them: the
  // layout is the same with or without (kept so that the interface is complete).
  std::optional<std::vector<graphics::Rect>> Aussparungen;
  double Einzug = 0;          // indent of the layout's first line; finite
  double Zeilenhoehe = 0;     // 0: from the fonts; at most 1e6
  bool ZeilenhoeheErzwingen = false;  // also when smaller than the fonts' height
};

enum class TextAusrichtung : int {
  Links = 0,
  Mitte = 1,
  Rechts = 2,
  Anfang = 3,     // left in left-to-right lines, right in right-to-left ones
  Ende = 4,       // the opposite
  Blocksatz = 5,  // justified; the last line of a paragraph like Anfang
};
std::string_view NameVon(TextAusrichtung a);

}  // namespace ostrel::text
