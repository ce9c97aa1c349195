#pragma once

#include <cstdint>
#include <string_view>

namespace ostrel::ui {

// MatchParent names "as the parent" where a caller passes a direction; the
// FlowDirection property accepts only the first two.
enum class FlowDirection : std::uint8_t { LeftToRight = 0, RightToLeft = 1, MatchParent = 2 };

constexpr std::string_view NameVon(FlowDirection f) noexcept {
  switch (f) {
    case FlowDirection::LeftToRight: return "LeftToRight";
    case FlowDirection::RightToLeft: return "RightToLeft";
    case FlowDirection::MatchParent: return "MatchParent";
  }
  return {};
}

}  // namespace ostrel::ui
