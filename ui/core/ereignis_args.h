#pragma once
// The argument types of the element events. The pointer, key and text arguments are
// what the input manager passes on from host events; the gesture and drag arguments are
// still empty until their owners fill them.

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/geometrie.h"
#include "ui/core/eingabe_arten.h"
#include "ui/core/eingabe_ereignis.h"
#include "ui/core/routed_event.h"

namespace ostrel::ui {

class UIElement;
class Visual;

#define OSTREL_EREIGNISARGS(Name, Basis)                                \
  class Name : public Basis {                                           \
    OSTREL_KLASSE(Name, Basis)                                          \
   public:                                                              \
    using Basis::Basis;

// The input manager fills these before each raise; the fields mean what the
// EingabeEreignis fields of the same name mean.
OSTREL_EREIGNISARGS(PointerEventArgs, RoutedEventArgs)
  ui::ZeigerArt ZeigerArt = ui::ZeigerArt::Maus;
  ZeigerTasten Tasten = ZeigerTasten::Keine;
  ZeigerTasten GeaenderteTaste = ZeigerTasten::Keine;
  std::uint32_t ZeigerId = 0;
  std::int64_t Zeit = 0;
  float Druck = 0;
  ModifierKeys Modifikatoren = ModifierKeys::None;
  graphics::Point Position;

  // The position relative to the element; (NaN, NaN) when the element's transform to
  // the root cannot be inverted.
  graphics::Point PositionIn(const Visual* element) const;
  // Copies the pointer fields of a host event.
  void Uebernimm(const EingabeEreignis& e) noexcept;
};
OSTREL_EREIGNISARGS(PointerWheelEventArgs, PointerEventArgs)
  double RadX = 0;
  double RadY = 0;
};
OSTREL_EREIGNISARGS(KeyEventArgs, RoutedEventArgs)
  ui::Key Key = ui::Key::None;
  ModifierKeys Modifikatoren = ModifierKeys::None;
  bool Wiederholung = false;
  std::int32_t Scancode = 0;
  std::int64_t Zeit = 0;
};
OSTREL_EREIGNISARGS(TextInputEventArgs, RoutedEventArgs)
  ModifierKeys Modifikatoren = ModifierKeys::None;
  std::int64_t Zeit = 0;
  std::int32_t Zeichen = 0;
};
OSTREL_EREIGNISARGS(TextCompositionEventArgs, RoutedEventArgs)
  // 0 begin, 1 change, 2 end.
  std::int32_t Phase = 0;
  std::u16string KompositionsText;
  std::int64_t Zeit = 0;
  std::int32_t KompositionsCursor = 0;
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
// The dragged data, the effects the source allows, the effect the target chooses
// (handlers set it; it starts at the drag's default), the pointer in root coordinates
// and the modifiers held.
OSTREL_EREIGNISARGS(DragEventArgs, RoutedEventArgs)
  std::shared_ptr<DataObject> Daten;
  DragDropEffects Erlaubt = DragDropEffects::None;
  DragDropEffects Effekt = DragDropEffects::None;
  graphics::Point Position;
  ModifierKeys Modifikatoren = ModifierKeys::None;

  // The position relative to the element; (NaN, NaN) when the element's transform to
  // the root cannot be inverted.
  graphics::Point GetPosition(const Visual* element) const;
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
