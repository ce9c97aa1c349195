/*
 * Holds Crc32 against zlib over pseudo-random bytes, and against the standard check value of
 * "123456789". Compute handles a whole span, while Update carries a raw register from piece to
 * piece. The last test calls Compute from eight threads at once.
 */
#include "imaging/crc32_intern.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <thread>
#include <vector>

namespace ostrel::imaging {
namespace {

TEST(Crc32, MatchesZlibForEveryLengthAtEveryAlignment) {
  // The 8 spare bytes keep the longest span inside the buffer at the largest offset: 7 + 4096 =
  // 4103.
  std::vector<std::uint8_t> daten(4096 + 8);
  std::uint32_t x = 12345;
  for (auto& b : daten) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
  for (std::size_t versatz = 0; versatz < 8; ++versatz)
    for (std::size_t n = 0; n <= 4096; ++n) {
      const std::span<const std::uint8_t> teil(daten.data() + versatz, n);
      ASSERT_EQ(Crc32::Compute(teil), crc32(0, teil.data(), static_cast<uInt>(n))) << versatz << " " << n;
    }
}

TEST(Crc32, KnownValuesAndRunningRegister) {
  const std::string text = "123456789";
  const std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  EXPECT_EQ(Crc32::Compute(b), 0xCBF43926u);
  EXPECT_EQ(Crc32::Compute({}), 0u);
  // The caller supplies the all-ones start and the final inversion, so the register can pass
  // between pieces unchanged.
  EXPECT_EQ(~Crc32::Update(Crc32::Update(0xFFFFFFFFu, b.first(4)), b.subspan(4)), 0xCBF43926u);
}

// Each test runs in its own process, so this is the tables' first use: eight threads
// race into it together (ThreadSanitizer checks the one-time build).
TEST(Crc32, TablesAreBuiltOnceWhenThreadsStartTogether) {
  const std::vector<std::uint8_t> daten(1000, 0xA5);
  // Taking the reference from zlib leaves Crc32 untouched until the threads start.
  const std::uint32_t erwartet = crc32(0, daten.data(), static_cast<uInt>(daten.size()));
  std::vector<std::thread> faeden;
  std::vector<std::uint32_t> ergebnisse(8);
  for (int i = 0; i < 8; ++i) faeden.emplace_back([&, i] { ergebnisse[i] = Crc32::Compute(daten); });
  for (auto& f : faeden) f.join();
  for (std::uint32_t e : ergebnisse) EXPECT_EQ(e, erwartet);
}

}  // namespace
}  // namespace ostrel::imaging
