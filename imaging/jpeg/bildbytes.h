#pragma once
// The bytes of an image file as every decoder takes them, read through the one
// bounds-checked cursor (`Lesezeiger`). A decoder gives its cursor the message its
// format uses for data that ends too early ("GIF-Daten abgeschnitten."); where the
// format names none, it says `BilddatenAbgeschnitten`. It lives in the lowest imaging
// library, the JPEG one, so that every decoder reaches it downwards.

#include <cstdint>
#include <span>
#include <string_view>

#include "base/lesezeiger.h"

namespace ostrel::imaging {

using Bytes = std::span<const std::uint8_t>;

inline constexpr std::string_view BilddatenAbgeschnitten = "Bilddaten abgeschnitten.";

}  // namespace ostrel::imaging
