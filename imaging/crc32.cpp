/*
 * Advances a CRC-32 register over a byte span, eight bytes at a time and then singly for the
 * remainder. The tables are filled by BuildTable when Update first asks for them. Because the
 * register is passed in and returned uncomplemented, feeding a message in pieces gives the same
 * result as feeding it whole.
 */
#include "imaging/crc32_intern.h"

namespace ostrel::imaging {
namespace {

struct Tabellen {
  Crc32::Tafeln t;
  Tabellen() noexcept { Crc32::BuildTable(t); }
};

// A function-local static: built once, on first use, and the compiler guards the
// construction against concurrent first calls.
const Crc32::Tafeln& T() noexcept {
  static const Tabellen tabellen;
  return tabellen.t;
}

}  // namespace

void Crc32::BuildTable(Tafeln& t) noexcept {
  for (std::uint32_t j = 0; j < 256; ++j) {
    std::uint32_t c = j;
    for (int b = 0; b < 8; ++b) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][j] = c;
  }
  for (int k = 1; k < 8; ++k)
    for (int j = 0; j < 256; ++j) t[k][j] = t[0][t[k - 1][j] & 0xFF] ^ (t[k - 1][j] >> 8);
}

std::uint32_t Crc32::Update(std::uint32_t crc, std::span<const std::uint8_t> daten) noexcept {
  const Tafeln& t = T();
  const std::uint8_t* p = daten.data();
  std::size_t n = daten.size();
  while (n >= 8) {
    const std::uint32_t a = crc ^ (p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                   (std::uint32_t{p[3]} << 24));
    // The first byte of the block has seven more behind it and so uses table 7, while the last
    // uses table 0.
    crc = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    n -= 8;
  }
  for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace ostrel::imaging
