#pragma once
// WOFF 1.0: unwraps the sfnt inside a WOFF file. Metadata and private data are ignored.

#include <cstdint>
#include <span>
#include <vector>

#include "fonts/sfnt_writer.h"

namespace ostrel::fonts {

class WoffFont {
 public:
  static constexpr std::uint32_t HoechstensTabellen = 4096;
  static constexpr std::uint64_t HoechstensSfntBytes = 134'217'728;  // "WOFF: entpackte sfnt-Datei zu gross."

  static bool IsWoff(std::span<const std::uint8_t> bytes);
  static std::vector<std::uint8_t> Unpack(std::span<const std::uint8_t> bytes);
  // Inflates one zlib stream into exactly destination.size() bytes.
  static void Inflate(std::span<const std::uint8_t> compressed, std::span<std::uint8_t> destination);
  static SfntWriter::Suchfelder SearchParams(std::uint32_t numTables) { return SfntWriter::SearchParams(numTables); }
};

}  // namespace ostrel::fonts
