/*
 * Reads the regions of a variation store and works out how strongly each applies at given
 * coordinates. Parse fills the region list and the index lists; ComputeScalars then follows each
 * index list into the regions and calls SupportScalar for every entry.
 */
#include "fonts/cff2_var_store_intern.h"

#include <string>

#include "base/fehler.h"
#include "fonts/leseverstoss.h"

namespace ostrel::fonts {

Cff2VarStore Cff2VarStore::Empty() {
  Cff2VarStore s;
  // One empty list keeps the first index list present, so ComputeScalars returns one list here as
  // well.
  s.RegionIndices.emplace_back();
  return s;
}

Cff2VarStore Cff2VarStore::Parse(std::span<const std::uint8_t> table, std::int64_t length, std::int64_t offset) {
  const Lesezeiger z(table.first(static_cast<std::size_t>(std::min<std::int64_t>(length, static_cast<std::int64_t>(table.size())))),
                     JenseitsDerSchriftdaten);
  const std::int64_t basis = offset + 2;  // after the CFF2 VariationStore's length
  const std::uint16_t format = z.U16(basis);
  if (format != 1)
    throw BeschaedigteDaten("CFF2: unbekanntes ItemVariationStore-Format " + std::to_string(format) + ".");
  const std::int64_t regionen = basis + z.U32(basis + 2);
  const std::int64_t datenAnzahl = z.U16(basis + 6);
  Cff2VarStore s;
  const std::int64_t achsen = z.U16(regionen), anzahl = z.U16(regionen + 2);
  // Checks the whole region list before memory is reserved for it; each axis of a region takes 6
  // bytes.
  z.Teil(regionen + 4, anzahl * achsen * 6);
  s.Regions.reserve(static_cast<std::size_t>(anzahl));
  for (std::int64_t r = 0; r < anzahl; ++r) {
    Region region;
    for (std::int64_t a = 0; a < achsen; ++a) {
      const std::int64_t p = regionen + 4 + (r * achsen + a) * 6;
      // F2Dot14 values: 8192 becomes 0.5.
      region.push_back({z.S16(p) / 16384.0, z.S16(p + 2) / 16384.0, z.S16(p + 4) / 16384.0});
    }
    s.Regions.push_back(std::move(region));
  }
  for (std::int64_t i = 0; i < datenAnzahl; ++i) {
    const std::int64_t daten = basis + z.U32(basis + 8 + 4 * i);
    const std::int64_t indizes = z.U16(daten + 4);
    z.Teil(daten + 6, 2 * indizes);
    std::vector<std::int32_t> liste;
    for (std::int64_t k = 0; k < indizes; ++k) liste.push_back(z.U16(daten + 6 + 2 * k));
    s.RegionIndices.push_back(std::move(liste));
  }
  if (s.RegionIndices.empty()) s.RegionIndices.emplace_back();
  return s;
}

// Multiplies one factor per axis, falling linearly from 1 at the peak to 0 at either end. For (0,
// 0.5, 1) the value 0.25 gives 0.5, and 1 gives 0.
double Cff2VarStore::SupportScalar(const Region& region, std::span<const double> coordinates) {
  double s = 1;
  for (std::size_t i = 0; i < region.size(); ++i) {
    const auto [start, peak, end] = region[i];
    if (peak == 0 || start > peak || peak > end || (start < 0 && end > 0)) continue;
    const double v = i < coordinates.size() ? coordinates[i] : 0;
    // Must come before the range test: with (0, 1, 1) the value 1 is both peak and end and has to
    // count fully.
    if (v == peak) continue;
    if (v <= start || v >= end) return 0;
    s *= v < peak ? (v - start) / (peak - start) : (end - v) / (end - peak);
  }
  return s;
}

std::vector<std::vector<double>> Cff2VarStore::ComputeScalars(const Cff2VarStore& store,
                                                              std::span<const double> coordinates) {
  std::vector<std::vector<double>> aus;
  for (const auto& indizes : store.RegionIndices) {
    std::vector<double> skalare;
    // An index past the region list gives 0 instead of being left out, which keeps the scalars in
    // step with the indices.
    for (std::int32_t r : indizes)
      skalare.push_back(r < static_cast<std::int32_t>(store.Regions.size())
                            ? SupportScalar(store.Regions[static_cast<std::size_t>(r)], coordinates)
                            : 0);
    aus.push_back(std::move(skalare));
  }
  return aus;
}

}  // namespace ostrel::fonts
