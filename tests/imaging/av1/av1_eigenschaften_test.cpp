// leb128 as the OBU walk reads it: every value written in the shortest form, or padded
// with continuation bytes up to eight, reads back.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "imaging/av1/av1_kopf.h"

namespace ostrel::imaging {
namespace {

RC_GTEST_PROP(Av1Leb128, SchreibenUndLesen, (std::uint64_t roh, std::uint8_t fuell)) {
  const std::uint64_t wert = roh >> 8;  // 56 bits: what eight groups of seven hold
  std::vector<std::uint8_t> bytes;
  std::uint64_t rest = wert;
  do {
    bytes.push_back(static_cast<std::uint8_t>(rest & 0x7F));
    rest >>= 7;
  } while (rest != 0);
  while (bytes.size() < 8 && fuell-- % 3 != 0) bytes.push_back(0);
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) bytes[i] |= 0x80;
  bytes.push_back(0xAB);  // what follows stays unread
  std::int64_t pos = 0;
  std::uint64_t gelesen = 0;
  RC_ASSERT(Av1Obu::TryReadLeb128(bytes, pos, gelesen));
  RC_ASSERT(gelesen == wert);
  RC_ASSERT(pos == static_cast<std::int64_t>(bytes.size()) - 1);
}

}  // namespace
}  // namespace ostrel::imaging
