#pragma once
// The alignments of an element in its layout slot ("HorizontalAlignment",
// "VerticalAlignment"). Apart from framework_element.h because UIElement keeps them in
// its layout cache.

#include <cstdint>
#include <string_view>

namespace ostrel::ui {

enum class HorizontalAlignment : std::uint8_t { Left = 0, Center = 1, Right = 2, Stretch = 3 };
enum class VerticalAlignment : std::uint8_t { Top = 0, Center = 1, Bottom = 2, Stretch = 3 };
std::string_view NameVon(HorizontalAlignment a) noexcept;
std::string_view NameVon(VerticalAlignment a) noexcept;

}  // namespace ostrel::ui
