/*
 * Builds a PNG file in memory from pixels and writes it to disk. SchreibePng turns premultiplied
 * words into straight RGBA through GeradeRgba and hands them to SchreibeRgbaPng, which has RgbaPng
 * put the file together from a signature and three blocks. An empty result stands for failure on
 * the way, so nothing is written then.
 */
#include "tests/graphics/png_schreiben.h"

#include <zlib.h>

#include <fstream>
#include <vector>

namespace ostrel::graphics::test {

namespace {

// Highest byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void Wort(std::vector<unsigned char>& aus, std::uint32_t w) {
  for (int s = 24; s >= 0; s -= 8) aus.push_back(static_cast<unsigned char>(w >> s));
}

void Block(std::vector<unsigned char>& aus, const char* art, const std::vector<unsigned char>& daten) {
  Wort(aus, static_cast<std::uint32_t>(daten.size()));
  // Taken after the length, because the checksum covers the type and the data but not the length.
  const std::size_t anfang = aus.size();
  aus.insert(aus.end(), art, art + 4);
  aus.insert(aus.end(), daten.begin(), daten.end());
  Wort(aus, static_cast<std::uint32_t>(crc32(0, aus.data() + anfang, static_cast<uInt>(aus.size() - anfang))));
}

}  // namespace

std::vector<std::uint8_t> GeradeRgba(std::span<const std::uint32_t> pixel) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(4 * pixel.size());
  for (const std::uint32_t p : pixel) {
    const unsigned a = p >> 24;
    // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. Alpha 0
    // gives 0 instead of a division by zero. c must not exceed a, or the result would not fit a
    // byte.
    auto kanal = [a](unsigned c) { return static_cast<std::uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
    rgba.insert(rgba.end(), {kanal(p >> 16 & 255), kanal(p >> 8 & 255), kanal(p & 255), static_cast<std::uint8_t>(a)});
  }
  return rgba;
}

bool SchreibePng(const std::string& pfad, std::int32_t breite, std::int32_t hoehe,
                 std::span<const std::uint32_t> pixel) {
  return SchreibeRgbaPng(pfad, breite, hoehe, GeradeRgba(pixel));
}

std::vector<std::uint8_t> RgbaPng(std::int32_t breite, std::int32_t hoehe, std::span<const std::uint8_t> rgba) {
  const std::size_t zeile = 4 * static_cast<std::size_t>(breite);
  if (rgba.size() < zeile * static_cast<std::size_t>(hoehe)) return {};
  std::vector<unsigned char> zeilen;
  // One filter byte goes before each row: a 2 x 2 image takes 2 * (1 + 8) = 18 bytes.
  zeilen.reserve(static_cast<std::size_t>(hoehe) * (1 + zeile));
  for (std::int32_t y = 0; y < hoehe; ++y) {
    zeilen.push_back(0);  // no filter: deflate alone comes within 1 % of optipng on drawn frames
    const auto anfang = rgba.begin() + static_cast<std::ptrdiff_t>(y * zeile);
    zeilen.insert(zeilen.end(), anfang, anfang + static_cast<std::ptrdiff_t>(zeile));
  }
  // laenge is the room available going in and the packed size coming out, hence the resize below.
  uLongf laenge = compressBound(static_cast<uLong>(zeilen.size()));
  std::vector<unsigned char> gepackt(laenge);
  if (compress2(gepackt.data(), &laenge, zeilen.data(), static_cast<uLong>(zeilen.size()), 9) != Z_OK) return {};
  gepackt.resize(laenge);

  std::vector<unsigned char> datei = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> kopf;
  Wort(kopf, static_cast<std::uint32_t>(breite));
  Wort(kopf, static_cast<std::uint32_t>(hoehe));
  kopf.insert(kopf.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
  Block(datei, "IHDR", kopf);
  Block(datei, "IDAT", gepackt);
  Block(datei, "IEND", {});
  return datei;
}

bool SchreibeRgbaPng(const std::string& pfad, std::int32_t breite, std::int32_t hoehe,
                     std::span<const std::uint8_t> rgba) {
  const std::vector<std::uint8_t> datei = RgbaPng(breite, hoehe, rgba);
  if (datei.empty()) return false;
  std::ofstream aus(pfad, std::ios::binary);
  aus.write(reinterpret_cast<const char*>(datei.data()), static_cast<std::streamsize>(datei.size()));
  return static_cast<bool>(aus);
}

}  // namespace ostrel::graphics::test
