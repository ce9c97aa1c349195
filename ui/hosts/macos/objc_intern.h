#pragma once
// What the message layer's tests see of it.

#include <atomic>

namespace ostrel::ui::macos::objc_intern {
// How often LadeAppKit loaded the frameworks (once per process).
extern std::atomic<int> appKitLadungen;
}  // namespace ostrel::ui::macos::objc_intern
