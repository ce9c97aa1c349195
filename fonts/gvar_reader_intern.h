#pragma once
// The gvar table of a variable TrueType font: the x and y delta of every point of one
// glyph (phantom points included) at normalized coordinates. Reads beyond the data raise
// BereichsFehler.
//
// Its tuple scalar is not the region scalar of the item variation stores
// (ItemVariationStore, Cff2VarStore): gvar filters no inverted or sign-crossing regions
// and takes an intermediate region as given; a zero denominator gives a factor of 0.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fonts/leseverstoss.h"

namespace ostrel::fonts {

class MutableGlyph;

class GvarReader {
 public:
  GvarReader(std::span<const std::uint8_t> bytes, std::int64_t gvarOffset, std::int32_t axisCount,
             std::int32_t numGlyphs);

  // One entry per point of the glyph, phantoms included; all 0 without variation data.
  void ComputeDeltas(std::int32_t glyph, std::span<const double> coordinates, const MutableGlyph& g,
                     std::vector<double>& dx, std::vector<double>& dy) const;

  // Packed point numbers; absent means every point.
  static std::optional<std::vector<std::int32_t>> ReadPointNumbers(const Lesezeiger& z, std::int64_t& pos);
  static void ReadPackedDeltas(const Lesezeiger& z, std::int64_t& pos, std::size_t count, std::vector<double>& aus);
  static double Scalar(std::span<const double> coordinates, std::span<const double> peak,
                       std::span<const double> start, std::span<const double> end);

 private:
  Lesezeiger z_;
  std::int32_t axisCount_;
  std::vector<double> sharedTuples_;
  std::int64_t arrayStart_ = 0;
  std::vector<std::int64_t> offsets_;
};

}  // namespace ostrel::fonts
