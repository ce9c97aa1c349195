// Byte-built streams: the bit reader, the container, headers, entropy codes, modular
// pieces and the frame loop's arithmetic.
#include <gtest/gtest.h>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_decoder_intern.h"
#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging {
namespace {

TEST(JpegXlBitReader, LiestNiedrigstesBitZuerst) {
  const std::vector<std::uint8_t> d = {0xA5, 0x01};
  JpegXlBitReader r(d);
  EXPECT_EQ(r.Read(0), 0u);
  EXPECT_EQ(r.Read(4), 0x5u);
  EXPECT_EQ(r.Read(8), 0x1Au);
}

}  // namespace
}  // namespace ostrel::imaging
