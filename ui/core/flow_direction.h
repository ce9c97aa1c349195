#pragma once

#include <cstdint>
#include <string_view>

namespace ostrel::ui {

enum class FlowDirection : std::uint8_t { LeftToRight = 0, RightToLeft = 1 };

constexpr std::string_view NameVon(FlowDirection f) noexcept {
  return f == FlowDirection::RightToLeft ? "RightToLeft" : "LeftToRight";
}

}  // namespace ostrel::ui
