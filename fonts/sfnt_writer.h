#pragma once
// Writes a complete sfnt file from a version and a list of tables: a sorted directory
// with its search fields, table checksums and head's checkSumAdjustment. The directory
// helpers also serve the WOFF unpackers, which write the same header and records.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ostrel::fonts {

class SfntWriter {
 public:
  struct Table {
    std::string Tag;
    std::span<const std::uint8_t> Bytes;  // borrowed for the call
  };
  struct Suchfelder {
    std::uint16_t SearchRange, EntrySelector, RangeShift;
    bool operator==(const Suchfelder&) const = default;
  };

  static std::vector<std::uint8_t> Write(std::uint32_t version, std::span<const Table> tables);
  // Sum of the big-endian 32-bit words of the range, the last word padded with zeros.
  static std::uint32_t Checksum(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length);
  static Suchfelder SearchParams(std::uint32_t numTables);

  // The offset table at the start of `aus` and table record `i`.
  static void SchreibeKopf(std::span<std::uint8_t> aus, std::uint32_t version, std::uint16_t numTables);
  static void SchreibeEintrag(std::span<std::uint8_t> aus, std::size_t i, std::string_view tag,
                              std::uint32_t checksum, std::uint32_t offset, std::uint32_t length);
  static void SchreibeU16(std::span<std::uint8_t> aus, std::size_t stelle, std::uint16_t wert);
  static void SchreibeU32(std::span<std::uint8_t> aus, std::size_t stelle, std::uint32_t wert);
  static constexpr std::size_t AufVier(std::size_t n) { return (n + 3) & ~std::size_t{3}; }
};

}  // namespace ostrel::fonts
