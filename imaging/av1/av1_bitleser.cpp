// f(n), su(n), uvlc() and ns(n). Each read checks the whole width first, so a refused
// read consumes nothing.
#include <string>

#include "base/fehler.h"
#include "base/lesezeiger.h"
#include "imaging/av1/av1_kopf.h"

namespace ostrel::imaging {

std::uint32_t Av1BitReader::Read(std::int32_t n) {
  if (n < 0 || n > 32) throw BeschaedigteDaten("AV1: " + std::to_string(n) + " Bits sind keine gueltige Leseanforderung.");
  if (!bits_.Hat(n)) Leseverstoss::Daten("AV1: Lesen ueber das Ende des Bitstroms hinaus.").Wirf();
  return bits_.LiesFrei(n);
}

// Reads n bits as two's complement: with n = 4 the bits 1101 read as 13, the top bit is set, and
// 13 - 16 gives -3. The 64-bit arithmetic keeps n = 32 exact.
std::int32_t Av1BitReader::ReadSigned(std::int32_t n) {
  const std::int64_t wert = Read(n);
  if (n > 0 && (wert >> (n - 1)) & 1) return static_cast<std::int32_t>(wert - (std::int64_t{1} << n));
  return static_cast<std::int32_t>(wert);
}

// Counts zeros up to the first one bit, then reads as many bits again: 00101 has two zeros and the
// rest 01, giving 1 + 4 - 1 = 4.
std::uint32_t Av1BitReader::ReadUvlc() {
  std::int32_t nullen = 0;
  while (Read(1) == 0) {
    if (++nullen == 32) return 0xFFFFFFFFu;
  }
  const std::uint64_t wert = Read(nullen);
  return static_cast<std::uint32_t>(wert + (std::uint64_t{1} << nullen) - 1);
}

// Codes the values below n with the shorter width where possible. For n = 5, w is 3 and m is 3:
// two bits give 0 to 2 directly, while 3 takes one more bit and yields 3 or 4.
std::uint32_t Av1BitReader::ReadNonSymmetric(std::uint32_t n) {
  if (n < 2) return 0;
  std::int32_t w = 0;
  for (std::uint32_t x = n; x != 0; x >>= 1) ++w;
  const std::uint64_t m = (std::uint64_t{1} << w) - n;
  const std::uint64_t v = Read(w - 1);
  if (v < m) return static_cast<std::uint32_t>(v);
  return static_cast<std::uint32_t>((v << 1) - m + Read(1));
}

void Av1BitReader::Skip(std::int64_t n) {
  if (!bits_.Hat(n)) throw BeschaedigteDaten("AV1: Ueberspringen ueber das Ende des Bitstroms hinaus.");
  bits_.Vor(n);
}

}  // namespace ostrel::imaging
