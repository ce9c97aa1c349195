#pragma once
// What advances on a window's frame ticks (animations, carets, inertia, tooltips
// waiting to open). Declared below the element tree's owners because the animation
// engine in ui/core is one; the list that ticks them belongs to the input manager.

#include <cstdint>

namespace ostrel::ui {

class ITaktTeilnehmer {
 public:
  virtual ~ITaktTeilnehmer() = default;
  // Advances to the frame time (milliseconds of the host's frame clock); false when no
  // further ticks are wanted.
  virtual bool Takt(std::int64_t zeit) = 0;
};

}  // namespace ostrel::ui
