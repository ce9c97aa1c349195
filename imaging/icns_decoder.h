#pragma once
// Apple icon files (ICNS): classic 24-bit RGB elements (raw or run-length coded planes,
// with their 8-bit masks), ARGB elements, and PNG or JPEG 2000 elements. A damaged or
// unsupported element is skipped while another one decodes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/liste.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct IcnsImage {
  std::shared_ptr<const RgbaImage> Image;
  std::string OsType;

  bool operator==(const IcnsImage&) const = default;
  std::string ToString() const;
};

class IcnsDecoder {
 public:
  IcnsDecoder() = delete;

  // Every known element in the order of the type table; at least one.
  static Liste<IcnsImage> DecodeAll(Bytes data);
  // The largest image; the first of equal sizes in table order.
  static std::shared_ptr<const RgbaImage> Decode(Bytes data);

  // The steps.
  static RgbaImage DecodeRgbBlock(Bytes data, std::int32_t size, bool it32);
  static RgbaImage DecodeArgbBlock(Bytes data, std::int32_t size);
  // `planes` planes of `count` bytes each: raw and interleaved when the data is exactly
  // planes x count bytes, otherwise run-length coded one plane after the other.
  static std::vector<std::uint8_t> DecodePlanes(Bytes data, std::int32_t planes, std::size_t count);
  static void DecodeRlePlane(Bytes data, std::size_t& position, std::uint8_t* out, std::size_t count);
  static void ApplyMask(std::vector<std::uint8_t>& rgba, Bytes mask, std::int32_t size);
  static RgbaImage DecodeModernBlock(Bytes data);
  static RgbaImage FromJpeg2000(Bytes data);
  static std::string TypeOf(Bytes data, std::size_t offset);
  static std::uint32_t ReadU32(Bytes data, std::size_t offset);
};

}  // namespace ostrel::imaging
