/*
 * Evaluates variation deltas: Parse unpacks the regions, the delta rows and the optional index map
 * into memory, and Delta works on these alone. Delta turns an index into a data block and a row,
 * then sums that row with each column weighted by the SupportScalar of its region. Indices that
 * lead nowhere contribute 0, whereas Parse throws on a store format other than 1.
 */
#include "fonts/item_variation_store.h"

#include "base/fehler.h"

namespace ostrel::fonts {

namespace {
double F2Dot14(std::int16_t wert) { return wert / 16384.0; }
constexpr std::uint32_t KeineVariation = 0xFFFFFFFF;
}  // namespace

ItemVariationStore ItemVariationStore::Parse(std::span<const std::uint8_t> bytes, std::int64_t storeOffset,
                                             std::int64_t mapOffset) {
  const Lesezeiger z(bytes, JenseitsDerSchriftdaten);
  const std::uint16_t format = z.U16(storeOffset);
  if (format != 1) throw BeschaedigteDaten("ItemVariationStore: unbekanntes Format " + std::to_string(format) + ".");
  ItemVariationStore store;
  const std::int64_t regionList = storeOffset + z.U32(storeOffset + 2);
  const std::uint16_t dataCount = z.U16(storeOffset + 6);
  const std::uint16_t axisCount = z.U16(regionList), regionCount = z.U16(regionList + 2);
  for (std::int64_t r = 0; r < regionCount; ++r) {
    std::vector<Achse> region(axisCount);
    for (std::int64_t a = 0; a < axisCount; ++a) {
      const std::int64_t satz = regionList + 4 + 6 * (r * axisCount + a);
      region[static_cast<std::size_t>(a)] = {F2Dot14(z.S16(satz)), F2Dot14(z.S16(satz + 2)), F2Dot14(z.S16(satz + 4))};
    }
    store.regions_.push_back(std::move(region));
  }
  for (std::int64_t i = 0; i < dataCount; ++i)
    store.data_.push_back(ReadItemVariationData(z, storeOffset + z.U32(storeOffset + 8 + 4 * i)));
  // A map offset of 0 or less leaves map_ unset, so Delta splits the index itself. That differs
  // from a map that is present but empty, which makes Delta return 0.
  if (mapOffset > 0) store.map_ = ReadDeltaSetIndexMap(z, mapOffset);
  return store;
}

ItemVariationStore::ItemVariationData ItemVariationStore::ReadItemVariationData(const Lesezeiger& z,
                                                                                std::int64_t s) {
  const std::uint16_t itemCount = z.U16(s), wordDeltaCount = z.U16(s + 2), regionIndexCount = z.U16(s + 4);
  std::vector<std::uint16_t> regionen(regionIndexCount);
  for (std::int64_t i = 0; i < regionIndexCount; ++i) regionen[static_cast<std::size_t>(i)] = z.U16(s + 6 + 2 * i);
  const bool langeWorte = wordDeltaCount & 0x8000;
  // The first columns of a row are wide and the rest narrow; the high bit of wordDeltaCount
  // doubles both widths. With 3 regions and a count of 1, a row takes 2 + 1 + 1 = 4 bytes, or 4 +
  // 2 + 2 = 8 with the high bit set. Capping at the region count keeps the number of narrow
  // columns from going negative.
  const std::int64_t worte = std::min<std::int64_t>(wordDeltaCount & 0x7FFF, regionIndexCount);
  const std::int64_t wortGroesse = langeWorte ? 4 : 2, kurzGroesse = langeWorte ? 2 : 1;
  const std::int64_t zeile = worte * wortGroesse + (regionIndexCount - worte) * kurzGroesse;
  std::int64_t stelle = s + 6 + 2 * std::int64_t{regionIndexCount};
  // Every row must lie in the data before the rows are sized.
  z.Teil(stelle, zeile * itemCount);
  std::vector<std::int64_t> deltas;
  deltas.reserve(static_cast<std::size_t>(itemCount) * regionIndexCount);
  for (std::int64_t item = 0; item < itemCount; ++item)
    for (std::int64_t c = 0; c < regionIndexCount; ++c) {
      const bool wort = c < worte;
      const std::int64_t groesse = wort ? wortGroesse : kurzGroesse;
      deltas.push_back(groesse == 4 ? z.S32(stelle) : groesse == 2 ? z.S16(stelle) : z.S8(stelle));
      stelle += groesse;
    }
  return {MacheListe(std::move(regionen)), MacheListe(std::move(deltas)), itemCount};
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> ItemVariationStore::ReadDeltaSetIndexMap(const Lesezeiger& z,
                                                                                              std::int64_t s) {
  const std::uint8_t format = z.U8(s), entryFormat = z.U8(s + 1);
  const std::int64_t mapCount = format == 0 ? z.U16(s + 2) : z.U32(s + 2);
  // An entry takes 1 to 4 bytes, and its low 1 to 16 bits are the row. An entryFormat of 0x13
  // means 2 bytes with 4 row bits, so the entry 0x0025 splits into block 2, row 5.
  const std::int64_t eintrag = ((entryFormat >> 4) & 3) + 1, innerBits = (entryFormat & 0x0F) + 1;
  const std::int64_t start = s + (format == 0 ? 4 : 6);
  // Checking the whole map against the data first keeps a huge stated count from reaching the
  // reserve below.
  z.Teil(start, eintrag * mapCount);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> map;
  map.reserve(static_cast<std::size_t>(mapCount));
  for (std::int64_t i = 0; i < mapCount; ++i) {
    std::uint32_t wert = 0;
    for (std::int64_t b = 0; b < eintrag; ++b) wert = wert << 8 | z.U8(start + eintrag * i + b);
    map.emplace_back(static_cast<std::uint32_t>(std::uint64_t{wert} >> innerBits),
                     static_cast<std::uint32_t>(wert & ((std::uint64_t{1} << innerBits) - 1)));
  }
  return map;
}

double ItemVariationStore::SupportScalar(std::span<const Achse> region, std::span<const double> coordinates) {
  double skalar = 1;
  for (std::size_t a = 0; a < region.size(); ++a) {
    const Achse& x = region[a];
    // An axis with a zero peak, bounds out of order or a range across 0 has no influence, which is
    // a factor of 1, not 0.
    if (x.Peak == 0 || x.Start > x.Peak || x.Peak > x.End || (x.Start < 0 && 0 < x.End)) continue;
    const double c = a < coordinates.size() ? coordinates[a] : 0;
    // The peak is tested before the bounds because it may coincide with one: for a region 0, 1, 1
    // the coordinate 1 must give 1, not 0. After both tests the coordinate lies strictly between a
    // bound and the peak, so neither division below is by zero.
    if (c == x.Peak) continue;
    if (c <= x.Start || c >= x.End) return 0;
    skalar *= c < x.Peak ? (c - x.Start) / (x.Peak - x.Start) : (x.End - c) / (x.End - x.Peak);
  }
  return skalar;
}

double ItemVariationStore::Delta(std::uint32_t index, std::span<const double> coordinates) const {
  if (index == KeineVariation) return 0;
  std::uint32_t aussen = index >> 16, innen = index & 0xFFFF;
  if (map_) {
    if (map_->empty()) return 0;
    // The map is looked up with the whole index, and an index past its end uses the last entry:
    // 300 in a map of 200 entries reads entry 199.
    const auto& e = (*map_)[std::min<std::size_t>(index, map_->size() - 1)];
    aussen = e.first;
    innen = e.second;
  }
  if (aussen >= data_.size()) return 0;
  const ItemVariationData& d = data_[aussen];
  if (innen >= d.ItemCount) return 0;
  const std::size_t spalten = d.RegionIndexes->size();
  double summe = 0;
  for (std::size_t c = 0; c < spalten; ++c) {
    // A column whose region does not exist is left out, and the other columns still count.
    const std::uint16_t r = (*d.RegionIndexes)[c];
    if (r >= regions_.size()) continue;
    summe += static_cast<double>((*d.Deltas)[innen * spalten + c]) * SupportScalar(regions_[r], coordinates);
  }
  return summe;
}

}  // namespace ostrel::fonts
