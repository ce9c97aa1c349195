#pragma once
// The built-in sRGB profile: a small version 2.4 matrix/TRC display profile, the source
// of the JPEG XL colour output. Built anew on every call; nothing is cached.

#include <cstdint>
#include <vector>

namespace ostrel::imaging {

struct IccStandardProfiles {
  // The 576 bytes of the profile.
  static std::vector<std::uint8_t> BuildMatrixTrcRgb();
};

}  // namespace ostrel::imaging
