// Memory before data: a codestream of a few bytes that claims 32768 x 32768 pixels
// fails on the pixel limit (a valid header over a limit, not damage) with less than
// 1 MB allocated. Every allocation of this binary is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "base/fehler.h"
#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/codestrom.h"

// Its own counting operator new rather than the shared one (bench/zuteilungen.cpp):
// with the standard one visible, GCC 12 takes the byte builder's inlined buffers for
// misuse and warns. GCC cannot see that these replacements pair malloc with free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<std::size_t> gezaehlt{0};
}

void* operator new(std::size_t n) {
  gezaehlt += n;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ostrel::imaging {
namespace {

TEST(JpegXlSpeicher, RiesigerAnspruchScheitertVorDemAnlegen) {
  jxltest::BitSchreiber w;
  jxltest::Bildkopf(w, 32768, 32768);
  jxltest::Rahmen(w, 0, true);
  const std::vector<std::uint8_t> d = w.Bytes();
  ASSERT_LT(d.size(), 2048u);
  const std::size_t vorher = gezaehlt;
  EXPECT_THROW(JpegXlDecoder::Decode(d, false), GrenzeUeberschritten);
  EXPECT_LT(gezaehlt - vorher, 1u << 20);
}

}  // namespace
}  // namespace ostrel::imaging
