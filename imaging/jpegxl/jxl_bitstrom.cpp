/*
 * Decodes the variable-length header fields of a JPEG XL codestream and lifts the codestream out
 * of its box container. The composite fields are all built on the strict Read, so a truncated
 * stream surfaces as BeschaedigteDaten whichever field it cuts. The reader's only state is its bit
 * position, so fields have to be read in stream order. The container functions are stateless: they
 * test the signature, then walk the boxes and copy out the payload.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_bitstrom_intern.h"

namespace ostrel::imaging {

std::uint32_t JpegXlBitReader::Read(std::uint32_t n) {
  if (n > 32)
    throw BeschaedigteDaten("JPEG XL: " + std::to_string(n) +
                            " Bits sind keine gueltige Leseanforderung.");
  if (!bits_.Hat(n))
    throw BeschaedigteDaten("JPEG XL: Lesen ueber das Ende des Bitstroms hinaus.");
  return ReadLenient(static_cast<int>(n));
}

void JpegXlBitReader::Skip(std::int64_t n) {
  if (!bits_.Hat(n)) throw BeschaedigteDaten("JPEG XL: Ueberspringen ueber das Ende des Bitstroms hinaus.");
  bits_.Vor(n);
}

void JpegXlBitReader::AlignToByte() {
  // At bit 13 this skips 3; on a byte boundary it skips nothing, not a whole byte.
  if (Position() % 8 != 0) Skip(8 - Position() % 8);
}

std::uint32_t JpegXlBitReader::ReadU32(JpegXlU32 c0, JpegXlU32 c1, JpegXlU32 c2, JpegXlU32 c3) {
  const JpegXlU32 wahl[4] = {c0, c1, c2, c3};
  // The two selector bits come first; only the chosen form decides how many more are read.
  const JpegXlU32 w = wahl[Read(2)];
  return w.Offset + (w.Bits ? Read(w.Bits) : 0u);
}

// Selector 1 covers 1 to 16 and selector 2 covers 17 to 272. Selector 3 starts with 12 bits and
// adds groups of 8, each announced by a 1 bit.
std::uint64_t JpegXlBitReader::ReadU64() {
  switch (Read(2)) {
    case 0: return 0;
    case 1: return 1 + Read(4);
    case 2: return 17 + Read(8);
    default: break;
  }
  std::uint64_t v = Read(12);
  int shift = 12;
  while (Read(1)) {
    // Twelve bits and six groups fill 60, so the last group has only 4 bits and no flag after it.
    if (shift == 60) {
      v |= static_cast<std::uint64_t>(Read(4)) << 60;
      break;
    }
    v |= static_cast<std::uint64_t>(Read(8)) << shift;
    shift += 8;
  }
  return v;
}

std::uint32_t JpegXlBitReader::ReadEnum() {
  // The four forms give 0, 1, 2 to 17 and 18 to 81.
  return ReadU32(Val(0), Val(1), BitsOffset(4, 2), BitsOffset(6, 18));
}

float JpegXlBitReader::ReadF16() {
  const std::uint32_t bits = Read(16);
  const std::uint32_t vorzeichen = bits >> 15;
  const std::uint32_t exponent = (bits >> 10) & 31;
  const std::uint32_t mantisse = bits & 1023;
  if (exponent == 31)
    throw BeschaedigteDaten("JPEG XL: F16 laesst weder unendlich noch 'keine Zahl' zu.");
  if (exponent == 0) {
    // Subnormals have no implicit leading 1: the value is the mantissa times 2^-24.
    const float v = static_cast<float>(mantisse) * (1.0f / 16777216.0f);
    return vorzeichen ? -v : v;
  }
  // Adding 112 moves the exponent bias from 15 to 127: 0x3C00 has exponent 15, becomes 127 and
  // reads as 1.0.
  const std::uint32_t f = vorzeichen << 31 | (exponent + 112) << 23 | mantisse << 13;
  float aus;
  std::memcpy(&aus, &f, 4);
  return aus;
}

bool JpegXlContainer::IsBareCodestream(std::span<const std::uint8_t> b) {
  return b.size() >= 2 && b[0] == 0xFF && b[1] == 0x0A;
}

bool JpegXlContainer::IsContainer(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSignatur[12] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ',
                                                 0x0D, 0x0A, 0x87, 0x0A};
  return b.size() >= 12 && std::equal(kSignatur, kSignatur + 12, b.begin());
}

// The caller guarantees four bytes; there is no check here.
std::uint32_t JpegXlContainer::ReadBigEndian32(std::span<const std::uint8_t> b) {
  return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
         static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

std::vector<std::uint8_t> JpegXlContainer::ExtractCodestream(std::span<const std::uint8_t> b) {
  if (IsBareCodestream(b)) return {b.begin(), b.end()};
  if (!IsContainer(b))
    throw BeschaedigteDaten("JPEG XL: weder nackter Codestream noch Behaelter.");
  struct Teil {
    std::uint32_t Index;
    std::span<const std::uint8_t> Daten;
  };
  std::vector<Teil> teile;
  const std::uint64_t laenge = b.size();
  std::uint64_t p = 0;
  while (p + 8 <= laenge) {
    std::uint64_t groesse = ReadBigEndian32(b.subspan(p));
    const auto typ = b.subspan(p + 4, 4);
    std::uint64_t kopf = 8;
    // Size 1 announces a 64-bit size behind the type; size 0 means the box runs to the end of the
    // data.
    if (groesse == 1) {
      if (p + 16 > laenge) break;
      groesse = static_cast<std::uint64_t>(ReadBigEndian32(b.subspan(p + 8))) << 32 |
                ReadBigEndian32(b.subspan(p + 12));
      kopf = 16;
    } else if (groesse == 0) {
      groesse = laenge - p;
    }
    // Comparing with the rest, not adding to p, keeps a huge 64-bit size from wrapping. Requiring
    // at least the header makes p advance on each round. A bad box ends the walk, but parts found
    // before it still count.
    if (groesse < kopf || groesse > laenge - p) break;
    const auto inhalt = b.subspan(p + kopf, groesse - kopf);
    auto ist = [&](const char* t) { return std::equal(typ.begin(), typ.end(), t); };
    // A complete codestream wins at once, even over jxlp parts already gathered.
    if (ist("jxlc")) return {inhalt.begin(), inhalt.end()};
    if (ist("jxlp") && inhalt.size() >= 4)
      teile.push_back({ReadBigEndian32(inhalt) & 0x7FFFFFFFu, inhalt.subspan(4)});
    p += groesse;
  }
  if (teile.empty())
    throw BeschaedigteDaten("JPEG XL: der Behaelter enthaelt keinen Codestream.");
  // Stable, so parts with equal numbers keep their file order.
  std::stable_sort(teile.begin(), teile.end(),
                   [](const Teil& a, const Teil& c) { return a.Index < c.Index; });
  std::vector<std::uint8_t> aus;
  for (const Teil& t : teile) aus.insert(aus.end(), t.Daten.begin(), t.Daten.end());
  return aus;
}

}  // namespace ostrel::imaging
