#pragma once
// The structure of TIFF files, classic (TIFF 6.0) and BigTIFF, in both byte orders: the
// header, single image file directories and the values of single tags. No tag is
// interpreted here; the DNG reader decides which directories and tags it needs. Every
// read is bounded by the whole file held in memory.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

// One directory entry. `ValueOffset` is the absolute position of the first value,
// whether the values lie in the entry's value field (`Inline`) or elsewhere.
struct TiffTagEntry {
  std::int32_t Type = 0;
  std::int64_t Count = 0;
  std::int64_t ValueOffset = 0;
  bool Inline = false;

  bool operator==(const TiffTagEntry&) const = default;
  std::string ToString() const;
};

// Tag number (0..65535) to its entry; the first entry of a tag wins.
using TiffIfd = std::map<std::int32_t, TiffTagEntry>;

class TiffDirectory {
 public:
  TiffDirectory() = delete;

  // False, with the outputs cleared, for anything but a classic or BigTIFF header.
  static bool TryReadHeader(Bytes file, bool& bigEndian, std::int64_t& firstIfd, bool& bigTiff);
  static TiffIfd Read(Bytes file, std::int64_t offset, bool bigEndian, bool bigTiff);
  // Integer values; signed types come back as their unsigned bit patterns.
  static std::vector<std::int64_t> ReadValues(Bytes file, const TiffTagEntry& entry, bool bigEndian);
  // Numbers: rationals divided (0 for a zero denominator), FLOAT widened, integers as
  // they are.
  static std::vector<double> ReadRationals(Bytes file, const TiffTagEntry& entry, bool bigEndian);
  // `Count` bytes at the value position whatever the type; empty when the tag is absent.
  static std::vector<std::uint8_t> ReadBytes(Bytes file, const TiffIfd& directory, std::int32_t tag);
  static std::int32_t TypeSize(std::int32_t type) noexcept;

  static std::uint16_t ReadUInt16(Bytes file, std::int64_t position, bool bigEndian);
  static std::uint32_t ReadUInt32(Bytes file, std::int64_t position, bool bigEndian);
  // Only at positions whose bounds the caller tested.
  static std::uint64_t ReadUInt64(Bytes file, std::int64_t position, bool bigEndian);
  static double Ratio(double numerator, double denominator) noexcept;
};

}  // namespace ostrel::imaging
