#pragma once
// An OpenType ItemVariationStore with an optional DeltaSetIndexMap: the interpolated delta
// of a variation index at normalized coordinates. Reads beyond the data raise BereichsFehler.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/liste.h"
#include "fonts/leseverstoss.h"

namespace ostrel::fonts {

class ItemVariationStore {
 public:
  struct Achse {
    double Start, Peak, End;
  };
  struct ItemVariationData {
    Liste<std::uint16_t> RegionIndexes;
    // itemCount rows of RegionIndexes->size() deltas, row after row.
    Liste<std::int64_t> Deltas;
    std::int64_t ItemCount = 0;
    bool operator==(const ItemVariationData&) const = default;
  };

  static ItemVariationStore Parse(std::span<const std::uint8_t> bytes, std::int64_t storeOffset,
                                  std::int64_t mapOffset);
  double Delta(std::uint32_t index, std::span<const double> coordinates) const;

  static ItemVariationData ReadItemVariationData(const Lesezeiger& z, std::int64_t offset);
  static std::vector<std::pair<std::uint32_t, std::uint32_t>> ReadDeltaSetIndexMap(const Lesezeiger& z,
                                                                                   std::int64_t offset);
  static double SupportScalar(std::span<const Achse> region, std::span<const double> coordinates);

  const std::vector<std::vector<Achse>>& Regions() const { return regions_; }
  const std::vector<ItemVariationData>& Data() const { return data_; }
  const std::optional<std::vector<std::pair<std::uint32_t, std::uint32_t>>>& Map() const { return map_; }

 private:
  std::vector<std::vector<Achse>> regions_;
  std::vector<ItemVariationData> data_;
  std::optional<std::vector<std::pair<std::uint32_t, std::uint32_t>>> map_;
};

}  // namespace ostrel::fonts
