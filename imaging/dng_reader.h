#pragma once
// Digital Negative (DNG) files into 8-bit sRGB: ReadRaw finds the full-resolution colour
// filter array among the TIFF directories and reads its sensor values and the few tags
// developing needs; Develop applies levels, white balance, bilinear demosaicing, the
// camera-to-sRGB matrix and the sRGB curve. One 2x2 pattern, one black and one white
// level, uncompressed or lossless JPEG data.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/liste.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"
#include "imaging/tiff_verzeichnis.h"

namespace ostrel::imaging {

struct DngRawImage {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  Liste<std::uint16_t> Samples;          // Width x Height, row by row
  Liste<std::int32_t> Pattern;           // 4 colours: 0 red, 1 green, 2 blue
  double BlackLevel = 0;
  double WhiteLevel = 0;                 // always above BlackLevel
  Liste<double> AsShotNeutral;           // 3 values, or absent
  Liste<double> ColorMatrix;             // 9 values (XYZ to camera, row by row), or absent
  std::optional<std::string> CameraModel;

  bool operator==(const DngRawImage&) const = default;
  std::string ToString() const;
};

using DngRawPtr = std::shared_ptr<const DngRawImage>;

class DngReader {
 public:
  DngReader() = delete;

  // Most sensor sites (8000 x 8000, the pixel cap of every decoder); more fail with
  // "DNG: unbrauchbare Rohbildmasse …".
  static constexpr std::int64_t HoechstensSensorzellen = 64'000'000;

  static DngRawPtr ReadRaw(Bytes file);
  static RgbaImage Develop(const DngRawPtr& raw);
  static std::array<double, 3> Weissabgleich(const DngRawPtr& raw);
  static std::array<double, 9> KameraNachSrgb(const DngRawPtr& raw);

  // The steps.
  struct Ort {
    Bytes Datei;
    bool BigEndian = false;
    bool BigTiff = false;
  };
  static std::optional<TiffIfd> FindRawDirectory(const Ort& ort, const TiffIfd& ifd0);
  static std::vector<std::uint16_t> ReadSamples(const Ort& ort, const TiffIfd& raw, std::int32_t width,
                                                std::int32_t height, std::int32_t bits);
  // One block of blockWidth x blockHeight sites at (blockX, blockY) of the image.
  struct Block {
    std::int64_t Offset = 0, ByteCount = 0;
    std::int64_t Width = 0, Height = 0, X = 0, Y = 0;
  };
  static void CopyPacked(const Ort& ort, const Block& block, std::int32_t width, std::int32_t height,
                         std::int32_t bits, std::uint16_t* samples);
  // `bits` bits from bit `bitPosition` on, most significant first; bits beyond the data
  // read as 0.
  static std::uint32_t ReadBitsBigEndian(Bytes data, std::uint64_t bitPosition, std::int32_t bits) noexcept;
  static void CopyLosslessJpeg(const Ort& ort, const Block& block, std::int32_t width, std::int32_t height,
                               std::uint16_t* samples);
  static std::vector<std::int32_t> ReadPattern(const Ort& ort, const TiffIfd& raw);
  static std::pair<double, double> ReadLevels(const Ort& ort, const TiffIfd& raw, std::int32_t bits);
  static std::optional<std::string> ReadAscii(const Ort& ort, const TiffIfd& ifd, std::int32_t tag);
  static std::array<double, 3> WhiteBalanceGain(const Liste<double>& asShotNeutral) noexcept;
  static std::array<double, 9> CameraToSrgb(const Liste<double>& colorMatrix) noexcept;
  static bool Invert3x3(const std::array<double, 9>& m, std::array<double, 9>& inverse) noexcept;
  static double SrgbCurve(double v) noexcept;
  // SrgbCurve(v) x 255 rounded half to even, clamped to 0..255; NaN gives 0.
  static std::uint8_t SrgbByte(double v) noexcept;
  // The same byte through a table of the values where the byte changes (built once).
  static std::uint8_t SrgbByteSchnell(double v) noexcept;
};

}  // namespace ostrel::imaging
