#pragma once
// What every entry point of the host's run-time classes does with an exception: it never
// unwinds into AppKit's frames, it is parked for the run loop, which rethrows it at once.

#include <exception>
#include <functional>

namespace ostrel::ui::macos {

class MacKlassen {
 public:
  // Parks the exception (Ausnahmefalle::Merke) and wakes the run loop; whatever either
  // step throws is swallowed.
  static void Fange(std::exception_ptr ausnahme) noexcept;
  // How Fange wakes the loop: the running host's StosseSchleifeAn; none outside a run.
  static void SetzeWecker(std::function<void()> wecker);
};

}  // namespace ostrel::ui::macos
