// Memory before data: a header claiming 16,384 components of 8000 x 8000 is refused
// with less than 1 MB allocated. The bytes are counted by the shared counting operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "base/fehler.h"
#include "bench/zuteilungen.h"
#include "imaging/jpeg2000_decoder.h"

#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_ZAEHLT 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_ZAEHLT 0
#endif
#endif
#ifndef OSTREL_ZAEHLT
#define OSTREL_ZAEHLT 1
#endif

// AddressSanitizer brings its own operator new, which shared libraries then call: with
// it, the bytes are not all counted.

namespace ostrel::imaging {
namespace {

void U16(std::vector<std::uint8_t>& v, std::uint32_t x) { v.insert(v.end(), {std::uint8_t(x >> 8), std::uint8_t(x)}); }
void U32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  U16(v, x >> 16);
  U16(v, x & 0xFFFF);
}

TEST(Jpeg2000Speicher, VieleGrosseKomponentenScheiternVorDenEbenen) {
  std::vector<std::uint8_t> d{0xFF, 0x4F, 0xFF, 0x51};
  const std::uint32_t c = 16384;
  U16(d, 38 + 3 * c);
  U16(d, 0);
  for (std::uint32_t v : {8000u, 8000u, 0u, 0u, 8000u, 8000u, 0u, 0u}) U32(d, v);
  U16(d, c);
  for (std::uint32_t i = 0; i < c; ++i) d.insert(d.end(), {7, 1, 1});
  d.insert(d.end(), {0xFF, 0x52, 0, 12, 0, 0, 0, 1, 0, 0, 4, 4, 0, 1, 0xFF, 0x5C, 0, 4, 0x20, 0x40});
  d.insert(d.end(), {0xFF, 0x90, 0, 10, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0x93, 0, 0xFF, 0xD9});
  EXPECT_GT(d.size(), 49'000u);
  const std::size_t vorher = zuteilungsBytes.load();
  try {
    Jpeg2000ImageDecoder::Decode(d);
    ADD_FAILURE();
  } catch (const NichtUnterstuetzt& e) {
    EXPECT_STREQ(e.what(), "JPEG 2000: Bilder mit mehr als 256000000 Abtastwerten werden nicht dekodiert.");
  }
  if (OSTREL_ZAEHLT) {
    EXPECT_GT(zuteilungsBytes.load() - vorher, 0u);  // the count works: the reader allocates a little
    EXPECT_LT(zuteilungsBytes.load() - vorher, std::size_t(1) << 20);
  }
}

}  // namespace
}  // namespace ostrel::imaging
