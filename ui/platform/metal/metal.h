#pragma once
// Metal of our own: MTLCreateSystemDefaultDevice answers a device that runs on the CPU
// the one program the macOS presenter compiles (textured rectangles, premultiplied
// source-over), with the formats BGRA8Unorm, R8Unorm and RG8Unorm, and CAMetalLayer
// whose presented drawable becomes the layer's contents. Any other program text is
// refused as a compile error, because the device cannot run what it was not written for.

#include <cstdint>

#include "ui/platform/objc/laufzeit.h"

namespace ostrel::plattform {

inline constexpr const char* PfadMetal = "/System/Library/Frameworks/Metal.framework/Metal";

// Registers Metal (MTLCreateSystemDefaultDevice) and CAMetalLayer, after Foundation.
// Idempotent.
void RegistriereMetal();

namespace metal {
// Textures alive now (leak tests).
std::int64_t LebendeTexturen();
// The pixels of a texture object (tests): rows without padding, nullptr for anything else.
const std::uint8_t* TexturBytes(id textur, std::int32_t& breite, std::int32_t& hoehe, std::uint64_t& format);
}  // namespace metal

}  // namespace ostrel::plattform
