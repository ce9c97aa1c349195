#pragma once
// AppKit's accessibility side, as a screen reader and the tests read it: the record of
// posted notifications and the role descriptions AppKit gives when an element has none of
// its own. The classes (NSAccessibilityElement, the accessibility methods of NSView and
// NSWindow) and the C entry points are reached by message and through the loader.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/objc/laufzeit.h"

namespace ostrel::plattform::appkit {

// One posted notification. The target and the user info stay retained until the reader
// lets the record go, so a reader can still ask an element that its owner dropped right
// after posting ("AXUIElementDestroyed") about itself.
class Mitteilung {
 public:
  Mitteilung(id ziel, std::u16string name, id info);
  Mitteilung(Mitteilung&& m) noexcept;
  Mitteilung& operator=(Mitteilung&& m) noexcept;
  Mitteilung(const Mitteilung&) = delete;
  Mitteilung& operator=(const Mitteilung&) = delete;
  ~Mitteilung();

  id Ziel() const { return ziel_; }
  const std::u16string& Name() const { return name_; }
  id Info() const { return info_; }  // the user-info dictionary, or nil

 private:
  id ziel_ = nullptr;
  std::u16string name_;
  id info_ = nullptr;
};

// Takes every notification posted since the last call, oldest first (any thread; release
// the records on the main thread, as their targets belong to it).
std::vector<Mitteilung> NimmMitteilungen();
// Notifications posted so far (a count that only grows; waiting readers compare it).
std::uint64_t MitteilungenGesamt();
// Waits until more than `gesehen` notifications were posted or `bis` has passed (a
// driver thread; the main thread would wait for itself). Answers whether more came.
bool WarteAufMitteilung(std::uint64_t gesehen, std::chrono::steady_clock::time_point bis);
// The record keeps at most this many; older ones are let go when more arrive, so a program
// whose notifications nobody reads does not hold its elements for ever.
inline constexpr std::size_t HoechstensMitteilungen = 10000;
// Notifications let go unread because the record was full.
std::uint64_t VerworfeneMitteilungen();

// What NSAccessibilityRoleDescription answers: the description of the subrole when it has
// one of its own, else the role's; empty for a role it does not know.
std::u16string Rollenbeschreibung(std::u16string_view rolle, std::u16string_view unterrolle);

}  // namespace ostrel::plattform::appkit
