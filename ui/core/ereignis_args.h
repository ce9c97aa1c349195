#pragma once
// The argument types of the element events. The input layer fills their data; here
// they carry what the element tree itself reads (the key for input bindings, the
// rectangle of a bring-into-view request), and the input layer's issue adds the rest.

#include <cstdint>
#include <string>

#include "ui/core/routed_event.h"

namespace ostrel::ui {

class UIElement;

#define OSTREL_EREIGNISARGS(Name, Basis)                                \
  class Name : public Basis {                                           \
    OSTREL_KLASSE(Name, Basis)                                          \
   public:                                                              \
    using Basis::Basis;

OSTREL_EREIGNISARGS(PointerEventArgs, RoutedEventArgs)
  std::int32_t ZeigerId = 0;
  double X = 0;
  double Y = 0;
};
OSTREL_EREIGNISARGS(PointerWheelEventArgs, PointerEventArgs)
  double DeltaX = 0;
  double DeltaY = 0;
};
OSTREL_EREIGNISARGS(KeyEventArgs, RoutedEventArgs)
  std::int32_t Key = 0;
  std::int32_t Modifiers = 0;
  bool IsRepeat = false;
};
OSTREL_EREIGNISARGS(TextInputEventArgs, RoutedEventArgs)
  std::u16string Text;
};
OSTREL_EREIGNISARGS(TextCompositionEventArgs, RoutedEventArgs)
  std::u16string Text;
  std::int32_t Cursor = 0;
};
OSTREL_EREIGNISARGS(ManipulationStartedEventArgs, RoutedEventArgs)
};
OSTREL_EREIGNISARGS(ManipulationDeltaEventArgs, RoutedEventArgs)
};
OSTREL_EREIGNISARGS(ManipulationInertiaStartingEventArgs, RoutedEventArgs)
};
OSTREL_EREIGNISARGS(ManipulationCompletedEventArgs, RoutedEventArgs)
};
OSTREL_EREIGNISARGS(TappedEventArgs, RoutedEventArgs)
};
OSTREL_EREIGNISARGS(GewischtEventArgs, RoutedEventArgs)
};
OSTREL_EREIGNISARGS(DragEventArgs, RoutedEventArgs)
};
// The target element and the rectangle in the target's coordinates.
OSTREL_EREIGNISARGS(RequestBringIntoViewEventArgs, RoutedEventArgs)
  UIElement* Ziel = nullptr;
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
};

#undef OSTREL_EREIGNISARGS

}  // namespace ostrel::ui
