#pragma once
// Writes premultiplied pixel words (A << 24 | R << 16 | G << 8 | B) as an RGBA PNG, so
// that what a test draws can be looked at. Test support only; zlib does the deflating.

#include <cstdint>
#include <span>
#include <string>

namespace ostrel::graphics::test {

// False when the file cannot be written.
bool SchreibePng(const std::string& pfad, std::int32_t breite, std::int32_t hoehe,
                 std::span<const std::uint32_t> pixel);

}  // namespace ostrel::graphics::test
