#pragma once
// The seam to the menu bar of a window that the window's host shows natively (the
// system menu bar). The walk over the content belongs to the menu controls, which sit
// above this layer, so they install it here as a finder (`Menu::Systemmenue`,
// ui/controls/items); without one installed a window has no system menu.

#include <atomic>
#include <memory>

#include "ui/input/menuequelle.h"

namespace ostrel::ui {

class Fensterwurzel;

// A menu bar that a host window can show natively.
class ISystemmenue : public IMenue {
 public:
  // True once a window's host shows the bar natively, false when it stops; the bar
  // need not draw itself inside the window meanwhile.
  virtual void set_NativGezeigt(bool gezeigt) = 0;
};

class Systemmenue {
 public:
  using Finder = std::shared_ptr<ISystemmenue> (*)(const Fensterwurzel& wurzel);

  // Installs the walk of the menu controls (null: none). Any thread.
  static void set_Finder(Finder finder) noexcept { Ablage().store(finder, std::memory_order_release); }
  static Finder get_Finder() noexcept { return Ablage().load(std::memory_order_acquire); }

  // The system menu bar under the window root's content, or null.
  static std::shared_ptr<ISystemmenue> Finde(const Fensterwurzel& wurzel) {
    const Finder f = get_Finder();
    return f ? f(wurzel) : nullptr;
  }

 private:
  static std::atomic<Finder>& Ablage() noexcept {
    static std::atomic<Finder> finder{nullptr};
    return finder;
  }
};

}  // namespace ostrel::ui
