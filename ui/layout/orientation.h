/*
 * Names the two directions, horizontal and vertical, in one byte.
 */
#pragma once

#include <cstdint>

namespace ostrel::ui {

enum class Orientation : std::uint8_t { Horizontal = 0, Vertical = 1 };

}  // namespace ostrel::ui
