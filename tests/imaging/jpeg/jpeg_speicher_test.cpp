// A few header bytes must not make the decoder allocate what their frame claims: the
// coefficient buffers grow only as the scan's data fills them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "jpegbau.h"

// Its own operator new rather than the shared counter (bench/zuteilungen.cpp): with the
// standard one visible, GCC 12 takes the byte builder's inlined vector insertions for
// overlapping copies and warns. GCC cannot see that these replacements pair malloc with
// free and warns at each use.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<std::size_t> groesste{0};
}

void* operator new(std::size_t n) {
  std::size_t alt = groesste.load();
  while (n > alt && !groesste.compare_exchange_weak(alt, n)) {
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ostrel::imaging {
namespace {

using jpegtest::JpegBau;

TEST(JpegSpeicher, KopfOhneDatenBelegtKeinenRiesenpuffer) {
  for (int sof : {0xC0, 0xC2}) {
    JpegBau b;
    b.Soi().Dqt(0, 1).Dht(0x00, {1}, {0}).Dht(0x10, {1}, {0});
    b.Sof(sof, 8, 8000, 8000, {{1, 0x11, 0}, {2, 0x11, 0}, {3, 0x11, 0}, {4, 0x11, 0}});
    b.Sos({{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0, sof == 0xC0 ? 63 : 0, 0).Roh({0x00, 0x00, 0x00, 0x00}).Eoi();
    groesste = 0;
    EXPECT_THROW(JpegDecoder::Decode(b.d), UngueltigeDaten);
    // One block row of one component is 1000 blocks of 64 coefficients (256 KB).
    EXPECT_LT(groesste.load(), std::size_t{1} << 20) << sof;
  }
}

}  // namespace
}  // namespace ostrel::imaging
