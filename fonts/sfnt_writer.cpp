/*
 * Assembles a font file from separate tables: a header, a directory sorted by tag, then the table
 * bytes in the same order. Write sizes the buffer first and fills it through the small big-endian
 * writers, which expect the room to be there. The adjustment in head comes last, because it
 * depends on every other byte.
 */
#include "fonts/sfnt_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ostrel::fonts {

namespace {
// The sum the whole finished file must reach, modulo 2^32.
constexpr std::uint32_t ChecksummenZiel = 0xB1B0AFBA;
constexpr std::size_t KopfGroesse = 12, EintragGroesse = 16;
}  // namespace

void SfntWriter::SchreibeU16(std::span<std::uint8_t> aus, std::size_t stelle, std::uint16_t wert) {
  aus[stelle] = static_cast<std::uint8_t>(wert >> 8);
  aus[stelle + 1] = static_cast<std::uint8_t>(wert);
}

void SfntWriter::SchreibeU32(std::span<std::uint8_t> aus, std::size_t stelle, std::uint32_t wert) {
  SchreibeU16(aus, stelle, static_cast<std::uint16_t>(wert >> 16));
  SchreibeU16(aus, stelle + 2, static_cast<std::uint16_t>(wert));
}

SfntWriter::Suchfelder SfntWriter::SearchParams(std::uint32_t numTables) {
  // The selector is the base-2 logarithm rounded down: 10 tables give selector 3, range 16 · 8 =
  // 128 and shift 160 - 128 = 32. Zero is handled apart because it would lead to a shift by -1.
  const int selector = numTables == 0 ? 0 : std::bit_width(numTables) - 1;
  const std::uint32_t range = 16u << selector;
  return {static_cast<std::uint16_t>(range), static_cast<std::uint16_t>(selector),
          static_cast<std::uint16_t>(16 * numTables - range)};
}

void SfntWriter::SchreibeKopf(std::span<std::uint8_t> aus, std::uint32_t version, std::uint16_t numTables) {
  const Suchfelder s = SearchParams(numTables);
  SchreibeU32(aus, 0, version);
  SchreibeU16(aus, 4, numTables);
  SchreibeU16(aus, 6, s.SearchRange);
  SchreibeU16(aus, 8, s.EntrySelector);
  SchreibeU16(aus, 10, s.RangeShift);
}

void SfntWriter::SchreibeEintrag(std::span<std::uint8_t> aus, std::size_t i, std::string_view tag,
                                 std::uint32_t checksum, std::uint32_t offset, std::uint32_t length) {
  const std::size_t satz = KopfGroesse + EintragGroesse * i;
  // Tags shorter than four characters are padded with spaces.
  for (std::size_t k = 0; k < 4; ++k) aus[satz + k] = k < tag.size() ? static_cast<std::uint8_t>(tag[k]) : ' ';
  SchreibeU32(aus, satz + 4, checksum);
  SchreibeU32(aus, satz + 8, offset);
  SchreibeU32(aus, satz + 12, length);
}

std::uint32_t SfntWriter::Checksum(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) {
  std::uint32_t summe = 0;
  const std::uint8_t* p = bytes.data() + offset;
  std::size_t i = 0;
  for (; i + 4 <= length; i += 4)
    summe += std::uint32_t{p[i]} << 24 | std::uint32_t{p[i + 1]} << 16 | std::uint32_t{p[i + 2]} << 8 | p[i + 3];
  // Up to three leftover bytes count as if zeros followed: 01 02 03 adds 0x01020300.
  for (std::size_t k = 0; i + k < length; ++k) summe += std::uint32_t{p[i + k]} << (24 - 8 * k);
  return summe;
}

std::vector<std::uint8_t> SfntWriter::Write(std::uint32_t version, std::span<const Table> tables) {
  // Sorting pointers leaves the caller's tables in place and copies no table bytes. The stable
  // sort keeps equal tags in the order given.
  std::vector<const Table*> sortiert;
  for (const Table& t : tables) sortiert.push_back(&t);
  std::stable_sort(sortiert.begin(), sortiert.end(), [](const Table* a, const Table* b) { return a->Tag < b->Tag; });
  std::size_t groesse = KopfGroesse + EintragGroesse * sortiert.size();
  for (const Table* t : sortiert) groesse += AufVier(t->Bytes.size());
  // Starts out filled with zeros, so bytes that no table covers are 0 in the file and in its
  // checksum.
  std::vector<std::uint8_t> aus(groesse);
  SchreibeKopf(aus, version, static_cast<std::uint16_t>(sortiert.size()));
  std::size_t offset = KopfGroesse + EintragGroesse * sortiert.size();
  std::size_t headOffset = 0;
  bool mitHead = false;
  for (std::size_t i = 0; i < sortiert.size(); ++i) {
    const Table& t = *sortiert[i];
    if (!t.Bytes.empty()) std::memcpy(aus.data() + offset, t.Bytes.data(), t.Bytes.size());
    // head's checksum is taken with checkSumAdjustment as 0. A head shorter than 12 bytes
    // has no such field, and adjusting would write into the next table.
    const bool head = t.Tag == "head" && t.Bytes.size() >= 12 && !mitHead;
    if (head) {
      // Clears the field in the output copy only. This has to happen before the entry's checksum
      // is taken from the same buffer just below.
      std::fill_n(aus.begin() + static_cast<std::ptrdiff_t>(offset + 8), 4, 0);
      mitHead = true;
      headOffset = offset;
    }
    SchreibeEintrag(aus, i, t.Tag, Checksum(aus, offset, t.Bytes.size()), static_cast<std::uint32_t>(offset),
                    static_cast<std::uint32_t>(t.Bytes.size()));
    // Has to advance by the same amount that was added to groesse, or the tables would not fit the
    // buffer.
    offset += AufVier(t.Bytes.size());
  }
  // The field is still 0 while the file is summed, so adding the difference brings the total to
  // the target; unsigned wraparound is intended. The directory keeps head's checksum from before
  // this change.
  if (mitHead) SchreibeU32(aus, headOffset + 8, ChecksummenZiel - Checksum(aus, 0, aus.size()));
  return aus;
}

}  // namespace ostrel::fonts
