#pragma once
// What the list families' peers share: a header's name and the scroll provider around
// a list's items host.

#include <string>

#include "ui/automation/provider.h"
#include "ui/core/wert.h"

namespace ostrel::ui {

class Selector;

struct Listenhilfe {
  // A string header names itself; an element header gives its peer's name; else "".
  static std::u16string Kopfname(const Wert& kopf);
  // The scroll provider of the scroll viewer around a list's items host, or null.
  static IScrollProvider* Bildlauf(const Selector& selector);
};

}  // namespace ostrel::ui
