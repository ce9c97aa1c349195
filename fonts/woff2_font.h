#pragma once
// WOFF 2.0: unwraps the sfnt inside a WOFF2 file (single fonts; metadata and private data
// ignored). The glyf/loca transform and the hmtx transform are reversed; any other
// transformed table is refused.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fonts/leseverstoss.h"
#include "fonts/sfnt_writer.h"

namespace ostrel::fonts {

class Woff2Font {
 public:
  static constexpr std::uint32_t HoechstensTabellen = 4096;
  static constexpr std::size_t HoechstensBytes = 134'217'728;  // decompressed stream and unpacked font
  static constexpr std::size_t Leseschritt = 65'536;

  struct Entry {
    std::string Tag;
    std::uint8_t Flags = 0;
    std::uint32_t OrigLength = 0;
    std::uint32_t TransformLength = 0;
    bool Transformed = false;
    std::span<const std::uint8_t> Bytes;   // the slice of the stream, or of `Neu`
    std::vector<std::uint8_t> Neu;        // a rebuilt table
    int TransformVersion() const { return Flags >> 6; }
  };

  static bool IsWoff2(std::span<const std::uint8_t> bytes);
  static std::vector<std::uint8_t> Unpack(std::span<const std::uint8_t> bytes);

  static std::vector<std::uint8_t> UnpackCore(std::span<const std::uint8_t> bytes);
  static std::vector<std::uint8_t> Reassemble(std::uint32_t flavor, const std::vector<Entry>& entries);
  static void ReconstructGlyf(std::vector<Entry>& entries);
  static void ReconstructHmtx(std::vector<Entry>& entries);
  // erwartet: the stream size the directory announces, reserved up front (never above the limit).
  static std::vector<std::uint8_t> BrotliDecompress(std::span<const std::uint8_t> bytes, std::size_t erwartet = 0);
  static std::uint32_t ReadBase128(Lesezeiger& zeiger);
  static SfntWriter::Suchfelder SearchParams(std::uint32_t numTables) { return SfntWriter::SearchParams(numTables); }
  static std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    return SfntWriter::Checksum(bytes, 0, bytes.size());
  }
};

}  // namespace ostrel::fonts
