#pragma once
// The variation store of a CFF2 table, as far as blend needs it: the region list and the
// region indices of each ItemVariationData (the deltas live in the charstrings).
//
// Its region scalar is the item variation store's (skip inverted and sign-crossing
// regions), not gvar's tuple scalar; unlike ItemVariationStore it reads no delta sets.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ostrel::fonts {

class Cff2VarStore {
 public:
  using Region = std::vector<std::array<double, 3>>;  // (start, peak, end) per axis

  static Cff2VarStore Parse(std::span<const std::uint8_t> table, std::int64_t length, std::int64_t offset);
  static Cff2VarStore Empty();
  static std::vector<std::vector<double>> ComputeScalars(const Cff2VarStore& store, std::span<const double> coordinates);
  static double SupportScalar(const Region& region, std::span<const double> coordinates);

  std::vector<Region> Regions;
  std::vector<std::vector<std::int32_t>> RegionIndices;  // never empty
};

}  // namespace ostrel::fonts
