// Emulation prevention: what an encoder's inserter makes of any payload, the removal
// undoes, and it names the positions of exactly the bytes the inserter added.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "imaging/hevc/hevc_kopf.h"

namespace ostrel::imaging {
namespace {

// H.265 7.4.2: after two zero bytes, a byte of 0..3 gets a 0x03 before it.
std::vector<std::uint8_t> Einfuegen(const std::vector<std::uint8_t>& rbsp, std::vector<std::int32_t>& stellen) {
  std::vector<std::uint8_t> aus;
  int nullen = 0;
  for (std::uint8_t b : rbsp) {
    if (nullen >= 2 && b <= 3) {
      stellen.push_back(static_cast<std::int32_t>(aus.size()));
      aus.push_back(3);
      nullen = 0;
    }
    aus.push_back(b);
    nullen = b == 0 ? nullen + 1 : 0;
  }
  return aus;
}

RC_GTEST_PROP(HevcEmulation, EntfernenUndEinfuegen, ()) {
  // Mostly small bytes, so that zero runs and 0..3 after them are common.
  const auto roh = *rc::gen::arbitrary<std::vector<std::uint8_t>>();
  std::vector<std::uint8_t> rbsp;
  for (const std::uint8_t b : roh) rbsp.push_back(b < 192 ? static_cast<std::uint8_t>(b % 4) : b);
  rbsp.push_back(0x80);  // an RBSP ends in its stop bit
  std::vector<std::int32_t> stellen;
  const auto nal = Einfuegen(rbsp, stellen);
  const HevcNal::Rbsp zurueck = HevcNal::RemoveEmulationPrevention(nal);
  RC_ASSERT(zurueck.Bytes == rbsp);
  RC_ASSERT(zurueck.RemovedPositions == stellen);
}

}  // namespace
}  // namespace ostrel::imaging
