#pragma once
// The fixed translations between the toolkit's drag effects and AppKit's drag
// operations (NSDragOperation bits), and the pasteboard types a window's view accepts
// for drops. Pure: built and tested on every platform.

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/core/eingabe_arten.h"

namespace ostrel::ui::macos {

// NSDragOperation is an NSUInteger mask.
using NSDragOperation = std::uint64_t;

class MacZiehen {
 public:
  static constexpr NSDragOperation OperationCopy = 1;
  static constexpr NSDragOperation OperationLink = 2;
  static constexpr NSDragOperation OperationGeneric = 4;
  static constexpr NSDragOperation OperationMove = 16;

  // File URLs, URLs, UTF-8 text, HTML, in the order the view registers them.
  static constexpr std::array<std::string_view, 4> Ziehtypen = {"public.file-url", "public.url",
                                                                "public.utf8-plain-text", "public.html"};

  // Generic counts as Move: AppKit offers it for a plain drag with no modifier.
  static DragDropEffects Wirkungen(NSDragOperation operationen) noexcept;
  // The one operation to report: Move before Copy before Link, else none.
  static NSDragOperation Operation(DragDropEffects wirkungen) noexcept;
  // What a drag source offers; Move offers Generic too, so a plain drop moves.
  static NSDragOperation Maske(DragDropEffects wirkungen) noexcept;
};

}  // namespace ostrel::ui::macos
