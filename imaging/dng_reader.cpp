/*
 * Reads the single-channel sensor data of a DNG file and develops it into an 8-bit sRGB image.
 * ReadRaw walks the TIFF directories, picks the raw one, checks its dimensions and gathers
 * samples, colour pattern, levels and camera colour data into a DngRawImage. Develop takes such an
 * object, scales and white-balances the samples, interpolates the missing colours, applies the
 * camera matrix and encodes the result through a threshold table. Damaged files raise
 * BeschaedigteDaten and unsupported formats NichtUnterstuetzt, while missing optional colour data
 * falls back to neutral values.
 */
#include "imaging/dng_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/bayer_demosaic_intern.h"
#include "imaging/grenzen.h"
#include "imaging/jpeg/verlustfrei.h"

namespace ostrel::imaging {
namespace {

constexpr std::int32_t TagNewSubfileType = 254, TagImageWidth = 256, TagImageLength = 257, TagBitsPerSample = 258,
                       TagCompression = 259, TagPhotometric = 262, TagStripOffsets = 273,
                       TagSamplesPerPixel = 277, TagRowsPerStrip = 278, TagStripByteCounts = 279,
                       TagTileWidth = 322, TagTileLength = 323, TagTileOffsets = 324, TagTileByteCounts = 325,
                       TagSubIfds = 330, TagCfaPattern = 33422, TagDngVersion = 50706,
                       TagUniqueCameraModel = 50708, TagBlackLevel = 50714, TagWhiteLevel = 50717,
                       TagColorMatrix1 = 50721, TagAsShotNeutral = 50728;
constexpr std::int64_t PhotometricCfa = 32803, PhotometricLinearRaw = 34892;

std::vector<std::int64_t> Werte(const DngReader::Ort& o, const TiffIfd& ifd, std::int32_t tag) {
  const auto it = ifd.find(tag);
  if (it == ifd.end()) return {};
  return TiffDirectory::ReadValues(o.Datei, it->second, o.BigEndian);
}

std::vector<double> Zahlen(const DngReader::Ort& o, const TiffIfd& ifd, std::int32_t tag) {
  const auto it = ifd.find(tag);
  if (it == ifd.end()) return {};
  return TiffDirectory::ReadRationals(o.Datei, it->second, o.BigEndian);
}

// An absent tag and one without values look the same to callers: both give `sonst`.
std::int64_t Erster(const DngReader::Ort& o, const TiffIfd& ifd, std::int32_t tag, std::int64_t sonst) {
  const std::vector<std::int64_t> w = Werte(o, ifd, tag);
  return w.empty() ? sonst : w[0];
}

// NaN and everything below 0 give 0; above 1 gives 1.
constexpr double Auf01(double v) noexcept { return v > 0 ? (v < 1 ? v : 1) : 0; }

}  // namespace

std::string DngRawImage::ToString() const {
  return Druckform("DngRawImage")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("Samples", Samples ? "UInt16[]" : "")
      .Feld("Pattern", Pattern ? "Int32[]" : "")
      .Feld("BlackLevel", BlackLevel)
      .Feld("WhiteLevel", WhiteLevel)
      .Feld("AsShotNeutral", AsShotNeutral ? "Double[]" : "")
      .Feld("ColorMatrix", ColorMatrix ? "Double[]" : "")
      .Feld("CameraModel", CameraModel)
      .Fertig();
}

// Collects the first directory and its readable SubIFDs, then keeps the full-size one with a raw
// photometric value and the largest area. The result is empty when no candidate qualifies.
std::optional<TiffIfd> DngReader::FindRawDirectory(const Ort& ort, const TiffIfd& ifd0) {
  std::vector<TiffIfd> kandidaten{ifd0};
  for (const std::int64_t offset : Werte(ort, ifd0, TagSubIfds)) {
    try {
      kandidaten.push_back(TiffDirectory::Read(ort.Datei, offset, ort.BigEndian, ort.BigTiff));
    } catch (const UngueltigeDaten&) {
      // A SubIFD that is no directory is not a candidate.
    }
  }
  std::optional<TiffIfd> bester;
  std::uint64_t groesste = 0;
  for (TiffIfd& k : kandidaten) {
    const std::int64_t photometrisch = Erster(ort, k, TagPhotometric, -1);
    if (photometrisch != PhotometricCfa && photometrisch != PhotometricLinearRaw) continue;
    // Bit 0 of NewSubfileType marks a reduced-resolution copy, such as a preview, which must not
    // stand in for the raw image.
    if (Erster(ort, k, TagNewSubfileType, 0) & 1) continue;
    const std::int64_t w = Erster(ort, k, TagImageWidth, 0), h = Erster(ort, k, TagImageLength, 0);
    // Both are below 2^32 (or negative LONG8 patterns, which never win), so the
    // product fits in 64 unsigned bits but not always in 63.
    const std::uint64_t flaeche = w > 0 && h > 0 && w < (1ll << 32) && h < (1ll << 32)
                                      ? static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h)
                                      : 0;
    if (flaeche > groesste) {
      groesste = flaeche;
      bester = std::move(k);
    }
  }
  return bester;
}

// Takes `bits` bits, most significant first, starting at any bit position. For 12 bits at position
// 12 in the bytes AB CD EF 01 the window is CDEF01, rest is 24 - 4 - 12 = 8, and the shift and
// mask leave DEF. Bytes past the end count as 0. With at most 16 bits and an offset of at most 7,
// rest never falls below 1.
std::uint32_t DngReader::ReadBitsBigEndian(Bytes data, std::uint64_t bitPosition, std::int32_t bits) noexcept {
  const std::uint64_t byte = bitPosition >> 3;
  std::uint32_t fenster = 0;  // 24 bits from the first byte on: enough for 16 bits at any offset
  for (std::uint64_t i = 0; i < 3; ++i)
    fenster = fenster << 8 | (byte + i < data.size() ? data[static_cast<std::size_t>(byte + i)] : 0u);
  const int rest = 24 - static_cast<int>(bitPosition & 7) - bits;
  return (fenster >> rest) & ((1u << bits) - 1);
}

// Copies an uncompressed block into its place in the image. The caller must have checked that the
// block lies inside the file, since subspan does not check. Sites that the block is too short to
// fill end up as 0.
void DngReader::CopyPacked(const Ort& ort, const Block& b, std::int32_t width, std::int32_t height,
                           std::int32_t bits, std::uint16_t* samples) {
  const Bytes block = ort.Datei.subspan(static_cast<std::size_t>(b.Offset), static_cast<std::size_t>(b.ByteCount));
  const auto count = static_cast<std::uint64_t>(b.ByteCount);
  // Each row starts on a byte boundary and is measured by the block's full width, even where the
  // image cuts it off: 5 values of 12 bits are 60 bits and take 8 bytes.
  const std::uint64_t zeilenBytes = (static_cast<std::uint64_t>(b.Width) * static_cast<std::uint64_t>(bits) + 7) / 8;
  const std::int64_t zeilen = std::min<std::int64_t>(b.Height, height - b.Y);
  const std::int64_t spalten = std::min<std::int64_t>(b.Width, width - b.X);
  for (std::int64_t r = 0; r < zeilen; ++r) {
    const std::uint64_t start = static_cast<std::uint64_t>(r) * zeilenBytes;
    if (start >= count) return;
    std::uint16_t* aus = samples + (b.Y + r) * std::int64_t{width} + b.X;
    // Only 16-bit values follow the file's byte order. The packed depths of 10, 12 and 14 bits are
    // read most significant bit first in either case.
    if (bits == 16 || bits == 8) {
      const std::uint64_t breite = static_cast<std::uint64_t>(bits / 8);
      // A value that would pass the block's end ends the whole block.
      const std::uint64_t passend = (count - start) / breite;
      const std::int64_t n = std::min<std::int64_t>(spalten, static_cast<std::int64_t>(std::min<std::uint64_t>(passend, 1ull << 40)));
      const std::uint8_t* p = block.data() + start;
      if (bits == 8) {
        for (std::int64_t c = 0; c < n; ++c) aus[c] = p[c];
      } else if (ort.BigEndian) {
        for (std::int64_t c = 0; c < n; ++c) aus[c] = Lesezeiger::Be16(p + 2 * c);
      } else {
        for (std::int64_t c = 0; c < n; ++c) aus[c] = Lesezeiger::Le16(p + 2 * c);
      }
      if (n < spalten) return;
    } else {
      const std::uint64_t bit0 = start * 8;
      for (std::int64_t c = 0; c < spalten; ++c)
        aus[c] = static_cast<std::uint16_t>(
            ReadBitsBigEndian(block, bit0 + static_cast<std::uint64_t>(bits) * static_cast<std::uint64_t>(c), bits));
    }
  }
}

// Decodes the block and lays its components side by side as neighbouring sites, so a picture 128
// wide with two components fills 256 columns. The copied area is the smallest of decoded picture,
// declared block and remaining image; whatever the picture does not cover stays 0.
void DngReader::CopyLosslessJpeg(const Ort& ort, const Block& b, std::int32_t width, std::int32_t height,
                                 std::uint16_t* samples) {
  const Bytes block = ort.Datei.subspan(static_cast<std::size_t>(b.Offset), static_cast<std::size_t>(b.ByteCount));
  const LosslessJpegImage bild = LosslessJpegDecoder::Decode(block);
  const std::int64_t proZeile = std::int64_t{bild.Width} * bild.Components;
  const std::int64_t zeilen = std::min<std::int64_t>({bild.Height, b.Height, height - b.Y});
  const std::int64_t spalten = std::min<std::int64_t>({proZeile, b.Width, width - b.X});
  const std::uint16_t* ein = bild.Samples->data();
  for (std::int64_t r = 0; r < zeilen; ++r)
    std::memcpy(samples + (b.Y + r) * std::int64_t{width} + b.X, ein + r * proZeile,
                static_cast<std::size_t>(spalten) * sizeof(std::uint16_t));
}

// Assembles the whole sensor plane from strips or tiles, one block after the other. It rejects
// unsupported bit depths first, because ReadBitsBigEndian does not check them.
std::vector<std::uint16_t> DngReader::ReadSamples(const Ort& ort, const TiffIfd& raw, std::int32_t width,
                                                  std::int32_t height, std::int32_t bits) {
  if (bits != 8 && bits != 10 && bits != 12 && bits != 14 && bits != 16)
    throw NichtUnterstuetzt("DNG: " + std::to_string(bits) + " Bit je Sensorwert werden nicht gelesen.");
  const std::int64_t kachelBreite = Erster(ort, raw, TagTileWidth, 0);
  const std::int64_t kachelHoehe = Erster(ort, raw, TagTileLength, 0);
  const bool gekachelt = kachelBreite > 0 && kachelHoehe > 0 && raw.count(TagTileOffsets);
  const std::vector<std::int64_t> offsets = Werte(ort, raw, gekachelt ? TagTileOffsets : TagStripOffsets);
  const std::vector<std::int64_t> bytes = Werte(ort, raw, gekachelt ? TagTileByteCounts : TagStripByteCounts);
  if (offsets.empty() || bytes.size() < offsets.size()) throw BeschaedigteDaten("DNG: die Rohdaten sind nicht auffindbar.");

  const auto dateiLaenge = static_cast<std::int64_t>(ort.Datei.size());
  // Compares against the difference because offset plus count could overflow with 64-bit values
  // from the file. The count is tested first, which keeps the difference from going negative.
  const auto liegtInDatei = [&](std::size_t k) {
    return offsets[k] >= 0 && bytes[k] >= 0 && bytes[k] <= dateiLaenge && offsets[k] <= dateiLaenge - bytes[k];
  };
  // One bit per site is the least that raw data or DNG's Huffman-coded lossless JPEG can
  // take, so blocks holding less cannot describe the sites: refuse before allocating.
  const std::int64_t sites = std::int64_t{width} * height;
  const std::int64_t mindestens = (sites + 7) / 8;
  std::int64_t vorhanden = 0;
  for (std::size_t k = 0; k < offsets.size() && vorhanden < mindestens; ++k)
    if (liegtInDatei(k)) vorhanden += bytes[k];
  if (vorhanden < mindestens)
    throw BeschaedigteDaten("DNG: die angegebenen Masse " + std::to_string(width) + "x" + std::to_string(height) +
                          " brauchen selbst im guenstigsten Fall " + std::to_string(mindestens) +
                          " Byte Rohdaten, vorhanden sind " + std::to_string(vorhanden) + ".");

  const std::int64_t kompression = Erster(ort, raw, TagCompression, 1);
  std::int64_t zeilenJeStreifen = Erster(ort, raw, TagRowsPerStrip, height);
  if (zeilenJeStreifen <= 0) zeilenJeStreifen = height;
  // Tiles per row, rounded up. An image 1000 wide with 256 x 256 tiles has 4, so block 5 starts at
  // X = 256 and Y = 256.
  const std::int64_t quer = gekachelt ? (width + kachelBreite - 1) / kachelBreite : 1;

  std::vector<std::uint16_t> samples(static_cast<std::size_t>(sites), 0);
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    if (!liegtInDatei(k)) throw BeschaedigteDaten("DNG: ein Datenblock liegt ausserhalb der Datei.");
    Block b{offsets[k], bytes[k], 0, 0, 0, 0};
    const auto ik = static_cast<std::int64_t>(k);
    if (gekachelt) {
      b.Width = kachelBreite;
      b.Height = kachelHoehe;
      b.X = kachelBreite * (ik % quer);
      b.Y = kachelHoehe * (ik / quer);
    } else {
      // With 100 rows in strips of 30, strip 3 starts at row 90 and supplies 10 rows, while a
      // strip 4 is placed at row 100 and supplies none.
      b.Width = width;
      b.Height = zeilenJeStreifen;
      // Rows past the image are no sites; saturating keeps the product in range.
      b.Y = ik > height / zeilenJeStreifen ? std::int64_t{height} : ik * zeilenJeStreifen;
    }
    // Parts of a block outside the image are dropped by the copies.
    if (kompression == 1) {
      CopyPacked(ort, b, width, height, bits, samples.data());
    } else if (kompression == 7 || kompression == 34892) {
      CopyLosslessJpeg(ort, b, width, height, samples.data());
    } else {
      throw NichtUnterstuetzt("DNG: die Kompression " + std::to_string(kompression) +
                              " wird nicht gelesen (nur unkomprimiert und verlustfreies JPEG).");
    }
  }
  return samples;
}

// Gives the colours of the 2 x 2 cell in row order: 0 red, 1 green, 2 blue. A missing or short
// pattern becomes red, green, green, blue, and codes above 2 become green, which keeps every entry
// within 0..2 as Develop needs for indexing its gains and table.
std::vector<std::int32_t> DngReader::ReadPattern(const Ort& ort, const TiffIfd& raw) {
  const std::vector<std::uint8_t> b = TiffDirectory::ReadBytes(ort.Datei, raw, TagCfaPattern);
  if (b.size() < 4) return {0, 1, 1, 2};
  std::vector<std::int32_t> muster(4);
  for (int i = 0; i < 4; ++i) muster[i] = b[i] > 2 ? 1 : b[i];
  return muster;
}

// Uses the first black and the first white value for the whole sensor. Without a white level the
// largest value of the bit depth serves, 4095 for 12 bits. A white that is not above black is
// moved to black + 1, which avoids an empty range.
std::pair<double, double> DngReader::ReadLevels(const Ort& ort, const TiffIfd& raw, std::int32_t bits) {
  const std::vector<double> schwarz = Zahlen(ort, raw, TagBlackLevel);
  const double black = schwarz.empty() ? 0.0 : schwarz[0];
  double white = static_cast<double>(Erster(ort, raw, TagWhiteLevel, (std::int64_t{1} << bits) - 1));
  if (black >= white) white = black + 1;
  return {black, white};
}

// Cuts the text at the first NUL, replaces bytes above 0x7F by '?' and trims white space at both
// ends. Text that is empty after that counts as absent.
std::optional<std::string> DngReader::ReadAscii(const Ort& ort, const TiffIfd& ifd, std::int32_t tag) {
  const std::vector<std::uint8_t> b = TiffDirectory::ReadBytes(ort.Datei, ifd, tag);
  std::string text;
  for (const std::uint8_t c : b) {
    if (c == 0) break;
    text += c > 0x7F ? '?' : static_cast<char>(c);
  }
  const auto leer = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && leer(text.back())) text.pop_back();
  std::size_t anfang = 0;
  while (anfang < text.size() && leer(text[anfang])) ++anfang;
  text.erase(0, anfang);
  if (text.empty()) return std::nullopt;
  return text;
}

DngRawPtr DngReader::ReadRaw(Bytes file) {
  Ort ort{file, false, false};
  std::int64_t erstes = 0;
  if (!TiffDirectory::TryReadHeader(file, ort.BigEndian, erstes, ort.BigTiff))
    throw BeschaedigteDaten("DNG: kein TIFF-Kopf.");
  const TiffIfd ifd0 = TiffDirectory::Read(file, erstes, ort.BigEndian, ort.BigTiff);
  if (!ifd0.count(TagDngVersion)) throw BeschaedigteDaten("DNG: die Kennung DNGVersion fehlt.");
  const std::optional<TiffIfd> raw = FindRawDirectory(ort, ifd0);
  if (!raw) throw BeschaedigteDaten("DNG: kein Rohbild-Verzeichnis gefunden.");

  const std::int64_t w = Erster(ort, *raw, TagImageWidth, 0), h = Erster(ort, *raw, TagImageLength, 0);
  if (w <= 0 || h <= 0 || w > HoechstensSensorzellen || h > HoechstensSensorzellen || w * h > HoechstensSensorzellen)
    throw BeschaedigteDaten("DNG: unbrauchbare Rohbildmasse " + std::to_string(w) + "x" + std::to_string(h) + ".");
  const std::vector<std::int64_t> tiefe = Werte(ort, *raw, TagBitsPerSample);
  const std::int64_t bits64 = tiefe.empty() ? 16 : tiefe[0];
  // Clamping before narrowing keeps a 64-bit depth such as 2^32 + 16 from wrapping to a valid 16.
  // It becomes 2^20 instead, which ReadSamples rejects.
  const auto bits = static_cast<std::int32_t>(std::clamp<std::int64_t>(bits64, -1, 1 << 20));
  const std::vector<std::int64_t> proZelle = Werte(ort, *raw, TagSamplesPerPixel);
  if (!proZelle.empty() && proZelle[0] != 1)
    throw NichtUnterstuetzt(
        "DNG: nur Rohdaten mit einem Wert je Sensorzelle werden gelesen (kein LinearRaw mit drei Kanaelen).");

  auto bild = std::make_shared<DngRawImage>();
  bild->Width = static_cast<std::int32_t>(w);
  bild->Height = static_cast<std::int32_t>(h);
  // Must run before ReadLevels, which shifts by `bits` and relies on the depth having been
  // accepted here.
  bild->Samples = MacheListe(ReadSamples(ort, *raw, bild->Width, bild->Height, bits));
  bild->Pattern = MacheListe(ReadPattern(ort, *raw));
  std::tie(bild->BlackLevel, bild->WhiteLevel) = ReadLevels(ort, *raw, bits);
  // Neutral and matrix come from the first directory, not from the raw one, and are kept only with
  // exactly 3 and 9 values; otherwise Develop works with unit gains or an identity matrix.
  if (std::vector<double> n = Zahlen(ort, ifd0, TagAsShotNeutral); n.size() == 3) bild->AsShotNeutral = MacheListe(std::move(n));
  if (std::vector<double> m = Zahlen(ort, ifd0, TagColorMatrix1); m.size() == 9) bild->ColorMatrix = MacheListe(std::move(m));
  bild->CameraModel = ReadAscii(ort, ifd0, TagUniqueCameraModel);
  return bild;
}

// Scales red and blue to the green level: a neutral of 0.5, 1, 0.625 gives gains of 2, 1, 1.6. The
// negated comparisons also catch NaN, so a NaN, zero or negative entry yields unit gains.
std::array<double, 3> DngReader::WhiteBalanceGain(const Liste<double>& n) noexcept {
  if (!n || n->size() != 3 || !((*n)[0] > 0) || !((*n)[1] > 0) || !((*n)[2] > 0)) return {1, 1, 1};
  return {(*n)[1] / (*n)[0], 1, (*n)[1] / (*n)[2]};
}

// Inverts through cofactors divided by the determinant. On false, for a determinant near zero or
// NaN, `inv` is left untouched.
bool DngReader::Invert3x3(const std::array<double, 9>& m, std::array<double, 9>& inv) noexcept {
  const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
  const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const double det = a * A + b * B + c * C;
  if (!(std::abs(det) >= 1e-9)) return false;
  inv = {A / det, -(b * i - c * h) / det, (b * f - c * e) / det,
         B / det, (a * i - c * g) / det,  -(a * f - c * d) / det,
         C / det, -(a * h - b * g) / det, (a * e - b * d) / det};
  return true;
}

// Builds the matrix from white-balanced camera colour to linear sRGB. S takes linear sRGB to XYZ
// and `cm` takes XYZ to camera, so their product q goes from sRGB to camera and its inverse is
// what Develop needs. A missing, degenerate or non-invertible matrix gives the identity.
std::array<double, 9> DngReader::CameraToSrgb(const Liste<double>& cm) noexcept {
  constexpr std::array<double, 9> Einheit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  constexpr std::array<double, 9> S = {0.4124564, 0.3575761, 0.1804375, 0.2126729, 0.7151522,
                                       0.072175,  0.0193339, 0.119192,  0.9503041};
  if (!cm || cm->size() != 9) return Einheit;
  std::array<double, 9> q{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += (*cm)[r * 3 + k] * S[k * 3 + c];
      q[r * 3 + c] = s;
    }
    const double summe = q[r * 3] + q[r * 3 + 1] + q[r * 3 + 2];
    if (!(std::abs(summe) >= 1e-9)) return Einheit;
    // After this each row sums to 1, so q maps 1, 1, 1 to itself and so does its inverse: a grey
    // that white balance made equal in all channels stays grey.
    for (int c = 0; c < 3; ++c) q[r * 3 + c] /= summe;
  }
  std::array<double, 9> m{};
  return Invert3x3(q, m) ? m : Einheit;
}

double DngReader::SrgbCurve(double v) noexcept {
  v = Auf01(v);
  return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 0.4166666666666667) - 0.055;
}

std::uint8_t DngReader::SrgbByte(double v) noexcept {
  const double b = std::nearbyint(SrgbCurve(v) * 255);
  return static_cast<std::uint8_t>(b > 0 ? (b < 255 ? b : 255) : 0);
}

namespace {

// The byte is a non-decreasing function of v (every step of the curve is, and so is
// each correctly rounded operation), so it is fixed by the 255 smallest doubles at
// which it reaches 1 .. 255, found by bisection over the ordered bit patterns of [0, 1].
struct SrgbStufen {
  static constexpr int Faecher = 4096;
  std::array<double, 256> Ab{};               // Ab[k]: least v with byte >= k (Ab[0] = 0)
  std::array<std::uint8_t, Faecher + 1> Start{};  // byte at k / Faecher

  SrgbStufen() {
    for (int k = 1; k < 256; ++k) {
      // For non-negative doubles the bit patterns sort like the values. The search keeps hi at a
      // pattern whose byte reaches k, which holds at the start because 1.0 gives 255, and so ends
      // on the smallest such value.
      std::uint64_t lo = 0, hi = std::bit_cast<std::uint64_t>(1.0);
      while (lo < hi) {
        const std::uint64_t mitte = lo + (hi - lo) / 2;
        if (DngReader::SrgbByte(std::bit_cast<double>(mitte)) >= k) hi = mitte;
        else lo = mitte + 1;
      }
      Ab[k] = std::bit_cast<double>(lo);
    }
    for (int i = 0; i <= Faecher; ++i) Start[i] = DngReader::SrgbByte(static_cast<double>(i) / Faecher);
  }
};

const SrgbStufen& Stufen() {
  static const SrgbStufen s;
  return s;
}

// Gives the same byte as SrgbByte without calling pow. The bucket's left edge never exceeds v,
// since multiplying by 4096 is exact and the cast rounds down, so the loop only has to step
// upwards until the next threshold lies above v. The early returns handle NaN and keep the index
// below 4096.
inline std::uint8_t Schnell(const SrgbStufen& s, double v) noexcept {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  int b = s.Start[static_cast<int>(v * SrgbStufen::Faecher)];
  while (b < 255 && v >= s.Ab[b + 1]) ++b;
  return static_cast<std::uint8_t>(b);
}

}  // namespace

std::uint8_t DngReader::SrgbByteSchnell(double v) noexcept { return Schnell(Stufen(), v); }

std::array<double, 3> DngReader::Weissabgleich(const DngRawPtr& raw) {
  if (!raw) throw NullArgumentFehler("raw");
  return WhiteBalanceGain(raw->AsShotNeutral);
}

std::array<double, 9> DngReader::KameraNachSrgb(const DngRawPtr& raw) {
  if (!raw) throw NullArgumentFehler("raw");
  return CameraToSrgb(raw->ColorMatrix);
}

// Produces one opaque pixel per sensor site. The checks on plane, pattern and size come first
// because the loops below index samples and pattern without testing.
RgbaImage DngReader::Develop(const DngRawPtr& raw) {
  if (!raw) throw NullArgumentFehler("raw");
  const std::int32_t w = raw->Width, h = raw->Height;
  const std::span<const std::int32_t> muster =
      raw->Pattern ? std::span<const std::int32_t>(*raw->Pattern) : std::span<const std::int32_t>();
  const std::size_t n = w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) : 0;
  // The plane the demosaic checks stands for the samples; its values are never read.
  const double platzhalter = 0;
  BayerDemosaic::Pruefe(std::span<const double>(raw->Samples ? &platzhalter : nullptr,
                                                raw->Samples && raw->Samples->size() >= n ? n : 0),
                        w, h, muster);
  if (UeberBildpunktgrenze(w, h)) throw ArgumentFehler("Die Masse passen nicht zur Sensorebene.", "plane");

  // Levels and white balance per colour and sample value: v = (s - black) / range in
  // 0..1, times the colour's gain, at most 1. Every sample goes through the same
  // doubles as site by site; large images take them from a table.
  const std::array<double, 3> gewinn = WhiteBalanceGain(raw->AsShotNeutral);
  const double schwarz = raw->BlackLevel;
  // At least 1, so that a raw image filled in by other means than ReadLevels cannot cause a
  // division by zero.
  const double umfang = std::max(raw->WhiteLevel - schwarz, 1.0);
  const auto pegel = [&](int c, std::uint16_t s) { return std::min(Auf01((s - schwarz) / umfang) * gewinn[c], 1.0); };
  const std::uint16_t* s = raw->Samples->data();
  std::vector<double> tabelle;
  // The table costs 196,608 evaluations, so only images with more sites than that gain from it;
  // 512 x 384 is exactly at the limit and goes without.
  const bool mitTabelle = n > 3 * 65536;
  if (mitTabelle) {
    tabelle.resize(3 * 65536);
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 65536; ++v) tabelle[c * 65536 + v] = pegel(c, static_cast<std::uint16_t>(v));
  }
  const std::int32_t* p = muster.data();
  const auto wert = [&](std::int32_t x, std::int32_t y) {
    const int c = p[2 * (y & 1) + (x & 1)];
    const std::uint16_t v = s[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
    return mitTabelle ? tabelle[c * 65536 + v] : pegel(c, v);
  };

  const std::array<double, 9> m = CameraToSrgb(raw->ColorMatrix);
  const SrgbStufen& stufen = Stufen();
  std::vector<std::uint8_t> rgba(n * 4);
  std::uint8_t* aus = rgba.data();
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x, aus += 4) {
      double rgb[3];
      BayerDemosaic::Neighbourhood(wert, w, h, p, x, y, rgb);
      // The matrix can push a component below 0 or above 1; Schnell clamps it.
      for (int c = 0; c < 3; ++c)
        aus[c] = Schnell(stufen, m[c * 3] * rgb[0] + m[c * 3 + 1] * rgb[1] + m[c * 3 + 2] * rgb[2]);
      aus[3] = 255;
    }
  }
  return RgbaImage(w, h, std::move(rgba));
}

}  // namespace ostrel::imaging
