#pragma once
// PNG still images into 8-bit straight RGBA: all 15 colour type and depth pairs,
// Adam7, tRNS. 16-bit samples are reduced to their high byte; a 16-bit tRNS key is
// compared against the full samples first. Ancillary chunks other than tRNS carry no
// meaning here and chunk CRCs are not computed.

#include <cstdint>
#include <string>
#include <vector>

#include "base/liste.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

// What the chunk walk found, validated. Arrays are shared and compare by identity.
struct PngChunks {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t BitDepth = 0;
  std::int32_t ColorType = 0;
  bool Interlaced = false;
  Liste<std::uint8_t> Palette;       // first PLTE, absent when none
  Liste<std::uint8_t> Transparency;  // first tRNS, absent when none
  Liste<std::uint8_t> Idat;          // all IDAT data in file order

  std::int32_t Channels() const noexcept {
    return ColorType == 2 ? 3 : ColorType == 4 ? 2 : ColorType == 6 ? 4 : 1;
  }
  bool operator==(const PngChunks&) const = default;
  std::string ToString() const;
};

class PngDecoder {
 public:
  // Limits, each beside its message in the decoder.
  static constexpr std::uint64_t HoechstensIdatBytes = 64ull << 20;   // "PNG-IDAT ueberschreitet …"
  static constexpr std::uint64_t HoechstensRohBytes = 128ull << 20;   // "PNG-Bild ueberschreitet …"

  static bool IsPng(Bytes bytes) noexcept;
  static RgbaImage Decode(Bytes bytes);
  // The same pixels premultiplied, each row converted while it is in cache.
  static BgraBild DecodeBgra(Bytes bytes);
  static PngChunks ReadChunks(Bytes bytes);
  static void PruefeKopf(std::int32_t width, std::int32_t height, std::int32_t bitDepth,
                         std::int32_t colorType, const Liste<std::uint8_t>& palette);
  static void ValidateColorTypeAndDepth(std::int32_t colorType, std::int32_t bitDepth);
  // One byte per sample (16-bit samples truncated), Width x Height x Channels bytes.
  static std::vector<std::uint8_t> DecodeRaw(const PngChunks& chunks);

  // The steps.
  struct Pass {
    std::int32_t X0, Y0, DX, DY;
  };
  static constexpr Pass Adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  static std::int64_t PassSize(std::int64_t extent, std::int32_t start, std::int32_t step) noexcept;
  static std::vector<std::uint8_t> Inflate(Bytes zlib, std::size_t expected);
  // Undoes the filters of `rows` rows of 1 + rowBytes bytes in place.
  static void Unfilter(std::uint8_t* data, std::size_t rows, std::size_t rowBytes, std::size_t bpp);
  static std::uint8_t Paeth(std::uint8_t left, std::uint8_t up, std::uint8_t upLeft) noexcept;
  static std::uint8_t ReadSubByte(const std::uint8_t* row, std::size_t index, std::int32_t depth) noexcept;
  static void StretchGray(std::vector<std::uint8_t>& samples, std::int32_t depth) noexcept;
  static std::uint32_t ScaleKey(std::uint32_t key, std::int32_t depth) noexcept;
};

}  // namespace ostrel::imaging
