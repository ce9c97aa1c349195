/*
 * Parks exceptions in Ausnahmefalle, then wakes the run loop through a replaceable callback
 * guarded by a mutex.
 */
#include "ui/hosts/macos/mac_klassen.h"

#include <mutex>

#include "ui/hosts/weckdienst.h"

namespace ostrel::ui::macos {

namespace {
std::mutex sperre;
std::function<void()>& Wecker() {
  static auto* w = new std::function<void()>;
  return *w;
}
}  // namespace

void MacKlassen::Fange(std::exception_ptr ausnahme) noexcept {
  try {
    Ausnahmefalle::Merke(std::move(ausnahme));
    // Copied under the lock but called after it, so the callback may itself use SetzeWecker
    // without a deadlock.
    std::function<void()> w;
    {
      std::lock_guard l(sperre);
      w = Wecker();
    }
    if (w) w();
  } catch (...) {
  }
}

void MacKlassen::SetzeWecker(std::function<void()> wecker) {
  std::lock_guard l(sperre);
  Wecker() = std::move(wecker);
}

}  // namespace ostrel::ui::macos
