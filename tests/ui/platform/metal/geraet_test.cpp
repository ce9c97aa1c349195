// The device as the presenter talks to it, by message: the compiler refuses any other
// program with its error, textures in the three formats keep what is written, and a
// command buffer that cannot run its work says so through its error.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/lader.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/metal/metal_intern.h"

namespace ostrel::plattform::metal {
namespace {

using namespace objc;

// Passed by value in messages, so order and width of the fields must match what the receiver
// reads. The first three place the region and the last three size it: {1, 0, 0, 2, 2, 1} is 2 × 2
// at column 1, row 0.
struct Region {
  std::uint64_t x, y, z, b, h, t;
};

// Registers before it looks up the symbol, so each test can call it on its own. The caller owns
// the device and releases it with Gib.
id Geraet() {
  RegistriereMetal();
  auto* f = reinterpret_cast<id (*)()>(Lader::Symbol(PfadMetal, "MTLCreateSystemDefaultDevice"));
  return f();
}
std::u16string Text(id s) { return foundation::TextVon(s); }

TEST(MetalGeraet, AForeignProgramIsACompileError) {
  void* pool = ostrel_objc_autoreleasePoolPush();
  id g = Geraet();
  ASSERT_NE(g, nullptr);
  id quelle = Sende<id>(Klasse("NSString"), "stringWithUTF8String:", "kernel void k() {}");
  // Filled through its address when compiling fails. The error is not released here, so it must be
  // read before the pool is popped.
  id fehler = nullptr;
  id bib = Sende<id>(g, "newLibraryWithSource:options:error:", quelle, static_cast<id>(nullptr), &fehler);
  EXPECT_EQ(bib, nullptr);
  ASSERT_NE(fehler, nullptr);
  // A search backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(Text(Sende<id>(fehler, "localizedDescription")).rfind(u"program_source:1:1: error: ", 0), 0u);
  Gib(g);
  ostrel_objc_autoreleasePoolPop(pool);
}

TEST(MetalGeraet, TexturesOfTheThreeFormatsKeepTheirBytes) {
  void* pool = ostrel_objc_autoreleasePoolPush();
  id g = Geraet();
  const std::int64_t vorher = LebendeTexturen();
  for (auto [format, bpp] : {std::pair{FormatBgra8, 4}, std::pair{FormatR8, 1}, std::pair{FormatRg8, 2}}) {
    id d = Sende<id>(Klasse("MTLTextureDescriptor"), "texture2DDescriptorWithPixelFormat:width:height:mipmapped:",
                     format, std::uint64_t{3}, std::uint64_t{2}, false);
    id t = Sende<id>(g, "newTextureWithDescriptor:", d);
    ASSERT_NE(t, nullptr) << format;
    // Two rows of two pixels: 16, 4 and 8 bytes for the three formats.
    std::vector<std::uint8_t> ein(std::size_t(2 * bpp) * 2), aus(ein.size());
    // Counting from 1 keeps every written byte different from the zero of an untouched one.
    for (std::size_t i = 0; i < ein.size(); ++i) ein[i] = std::uint8_t(i + 1);
    // A 2 × 2 region at (1, 0); the row before it stays zero.
    Sende<void>(t, "replaceRegion:mipmapLevel:withBytes:bytesPerRow:", Region{1, 0, 0, 2, 2, 1}, std::uint64_t{0},
                static_cast<const void*>(ein.data()), std::uint64_t(2 * bpp));
    Sende<void>(t, "getBytes:bytesPerRow:fromRegion:mipmapLevel:", static_cast<void*>(aus.data()), std::uint64_t(2 * bpp),
                Region{1, 0, 0, 2, 2, 1}, std::uint64_t{0});
    EXPECT_EQ(aus, ein);
    std::int32_t b, h;
    std::uint64_t f;
    const std::uint8_t* p = TexturBytes(t, b, h, f);
    ASSERT_NE(p, nullptr);
    // This pixel lies at column 0, left of the region. A write that ignored the origin would have
    // put the first byte, 1, here.
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(Sende<std::uint64_t>(t, "pixelFormat"), format);
    Gib(t);
  }
  // Another format is refused, as a device without it would.
  id d = Sende<id>(Klasse("MTLTextureDescriptor"), "texture2DDescriptorWithPixelFormat:width:height:mipmapped:",
                   std::uint64_t{81}, std::uint64_t{3}, std::uint64_t{2}, false);
  EXPECT_EQ(Sende<id>(g, "newTextureWithDescriptor:", d), nullptr);
  // Covers both the three released textures and the refused one, which must not be counted as
  // living.
  EXPECT_EQ(LebendeTexturen(), vorher);
  Gib(g);
  ostrel_objc_autoreleasePoolPop(pool);
}

TEST(MetalGeraet, ADrawWithoutPipelineIsTheBuffersError) {
  void* pool = ostrel_objc_autoreleasePoolPush();
  id g = Geraet();
  id schlange = Sende<id>(g, "newCommandQueue");
  id d = Sende<id>(Klasse("MTLTextureDescriptor"), "texture2DDescriptorWithPixelFormat:width:height:mipmapped:",
                   FormatBgra8, std::uint64_t{2}, std::uint64_t{2}, false);
  Sende<void>(d, "setUsage:", std::uint64_t{5});
  id t = Sende<id>(g, "newTextureWithDescriptor:", d);
  id pass = Sende<id>(Klasse("MTLRenderPassDescriptor"), "renderPassDescriptor");
  id a = Sende<id>(Sende<id>(pass, "colorAttachments"), "objectAtIndexedSubscript:", std::uint64_t{0});
  Sende<void>(a, "setTexture:", t);
  id puffer = Sende<id>(schlange, "commandBuffer");
  id k = Sende<id>(puffer, "renderCommandEncoderWithDescriptor:", pass);
  // No pipeline state was set on the encoder. The draw itself reports nothing, and the error is
  // still null after encoding ends.
  Sende<void>(k, "drawPrimitives:vertexStart:vertexCount:", DreiecksStreifen, std::uint64_t{0}, std::uint64_t{4});
  Sende<void>(k, "endEncoding");
  EXPECT_EQ(Sende<id>(puffer, "error"), nullptr);
  Sende<void>(puffer, "commit");
  // The error is read only after this wait, when the buffer's work has come to its end.
  Sende<void>(puffer, "waitUntilCompleted");
  id fehler = Sende<id>(puffer, "error");
  ASSERT_NE(fehler, nullptr);
  EXPECT_EQ(Text(Sende<id>(fehler, "localizedDescription")), u"Gezeichnet ohne Pipeline.");
  // Only what came from a "new" or "Create" call is released by hand. The descriptor, pass, buffer
  // and encoder are left to the pool.
  Gib(t);
  Gib(schlange);
  Gib(g);
  ostrel_objc_autoreleasePoolPop(pool);
}

}  // namespace
}  // namespace ostrel::plattform::metal
