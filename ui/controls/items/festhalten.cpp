/*
 * Puts off the release of a last reference by giving it to an empty queued task that does nothing
 * but own it.
 */
#include "ui/controls/items/festhalten_intern.h"

#include <vector>

#include "ui/core/dispatcher.h"
#include "ui/core/visual.h"

namespace ostrel::ui {

void LasseSpaeterLos(std::shared_ptr<const void> objekt) {
  if (Dispatcher* d = Dispatcher::get_Aktuell()) {
    try {
      d->Post(DispatcherPrioritaet::Normal, [o = std::move(objekt)] {});
      return;
    } catch (...) {
      // A full or ended queue: kept below instead.
    }
  }
  static thread_local std::vector<std::shared_ptr<const void>> nachlass;
  if (objekt) nachlass.push_back(std::move(objekt));
}

// An element no shared pointer owns yields null here, and the destructor then does nothing.
Festhalten::Festhalten(Visual& v) : halt_(v.weak_from_this().lock()) {}

Festhalten::~Festhalten() {
  // A count of one means no other owner is left.
  if (halt_ && halt_.use_count() == 1) LasseSpaeterLos(std::move(halt_));
}

}  // namespace ostrel::ui
