#pragma once
// The byte types every interface of the package checks names: owned bytes and a view
// of bytes held elsewhere.

#include <cstdint>
#include <span>
#include <vector>

namespace ostrel::packages {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

}  // namespace ostrel::packages
