#pragma once
// Reused event arguments, shared by the input manager and gesture tracking: each keeps
// one arguments object per kind of event, so a raise allocates nothing once running.

#include <memory>

#include "ui/core/routed_event.h"

namespace ostrel::ui {

// The cached arguments `zwischen` for a raise of `ereignis`, or fresh ones (kept alive
// by `frisch`) while a handler raises the same kind again and the cached ones are still
// being raised further out. Only the routing state is reset: the raiser sets every
// field it passes and also what handlers may set (`Abschliessen`), and a text field
// keeps its capacity.
template <class TArgs>
TArgs& Bereit(TArgs& zwischen, std::unique_ptr<TArgs>& frisch, const RoutedEvent<TArgs>* ereignis) {
  if (!zwischen.get_Source()) {
    zwischen.set_RoutedEvent(ereignis);
    zwischen.set_Handled(false);
    return zwischen;
  }
  frisch = std::make_unique<TArgs>(ereignis);
  return *frisch;
}

}  // namespace ostrel::ui
