#pragma once
// The outlines of a CFF2 instance: absolute path commands per glyph, every blend resolved.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/liste.h"

namespace ostrel::fonts {

enum class Cff2PathKind : std::uint8_t { Move = 0, Line = 1, Curve = 2, Close = 3 };
std::string_view NameVon(Cff2PathKind art);

struct Cff2PathCommand {
  Cff2PathKind Kind = Cff2PathKind::Move;
  // One point for Move and Line, three (control, control, end) for Curve, none for Close.
  Liste<std::pair<double, double>> Points;
  bool operator==(const Cff2PathCommand&) const = default;
  std::string ToString() const;
};

struct Cff2GlyphOutline {
  Liste<Cff2PathCommand> Commands;
  bool operator==(const Cff2GlyphOutline&) const = default;
  std::string ToString() const;
};

struct Cff2InstanceResult {
  Liste<Cff2GlyphOutline> Glyphs;
  // The normalised coordinates of the instance (avar applied), for the metrics variations.
  Liste<double> Coordinates;
  bool operator==(const Cff2InstanceResult&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::fonts
