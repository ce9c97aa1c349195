// A few header bytes must not make the decoder allocate what their frame claims: the
// coefficient buffers grow only as the scan's data fills them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "base/fehler.h"
#include "bench/zuteilungen.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "jpegbau.h"


namespace ostrel::imaging {
namespace {

using jpegtest::JpegBau;

TEST(JpegSpeicher, KopfOhneDatenBelegtKeinenRiesenpuffer) {
  for (int sof : {0xC0, 0xC2}) {
    JpegBau b;
    b.Soi().Dqt(0, 1).Dht(0x00, {1}, {0}).Dht(0x10, {1}, {0});
    b.Sof(sof, 8, 8000, 8000, {{1, 0x11, 0}, {2, 0x11, 0}, {3, 0x11, 0}, {4, 0x11, 0}});
    b.Sos({{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0, sof == 0xC0 ? 63 : 0, 0).Roh({0x00, 0x00, 0x00, 0x00}).Eoi();
    groessteZuteilung = 0;
    EXPECT_THROW(JpegDecoder::Decode(b.d), UngueltigeDaten);
    // One block row of one component is 1000 blocks of 64 coefficients (256 KB).
    EXPECT_LT(groessteZuteilung.load(), std::size_t{1} << 20) << sof;
  }
}

}  // namespace
}  // namespace ostrel::imaging
