// f(n), su(n), uvlc() and ns(n). Each read checks the whole width first, so a refused
// read consumes nothing.
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/av1/av1_kopf.h"

namespace ostrel::imaging {

std::uint32_t Av1BitReader::Read(std::int32_t n) {
  if (n < 0 || n > 32) throw BeschaedigteDaten("AV1: " + std::to_string(n) + " Bits sind keine gueltige Leseanforderung.");
  if (pos_ + n > Bits()) daten_.Wirf();
  std::uint64_t wert = 0;
  for (std::int32_t i = 0; i < n;) {
    // Whole bytes where the position is aligned, single bits elsewhere.
    const std::int64_t byte = (pos_ + i) >> 3;
    const std::int32_t imByte = static_cast<std::int32_t>((pos_ + i) & 7);
    const std::int32_t nimm = std::min(8 - imByte, n - i);
    const std::uint32_t b = daten_.U8(byte);
    wert = wert << nimm | ((b >> (8 - imByte - nimm)) & ((1u << nimm) - 1));
    i += nimm;
  }
  pos_ += n;
  return static_cast<std::uint32_t>(wert);
}

std::int32_t Av1BitReader::ReadSigned(std::int32_t n) {
  const std::int64_t wert = Read(n);
  if (n > 0 && (wert >> (n - 1)) & 1) return static_cast<std::int32_t>(wert - (std::int64_t{1} << n));
  return static_cast<std::int32_t>(wert);
}

std::uint32_t Av1BitReader::ReadUvlc() {
  std::int32_t nullen = 0;
  while (Read(1) == 0) {
    if (++nullen == 32) return 0xFFFFFFFFu;
  }
  const std::uint64_t wert = Read(nullen);
  return static_cast<std::uint32_t>(wert + (std::uint64_t{1} << nullen) - 1);
}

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
  if (n < 0 || n > Bits() - pos_) throw BeschaedigteDaten("AV1: Ueberspringen ueber das Ende des Bitstroms hinaus.");
  pos_ += n;
}

}  // namespace ostrel::imaging
