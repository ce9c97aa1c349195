#pragma once
// The argument types of the element events. The pointer, key and text arguments are
// what the input manager passes on from host events; the gesture arguments are what
// gesture tracking (ui/input/gesten.h) raises.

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
// Translation (px), scale (a factor) and rotation (degrees) of a manipulation, summed
// up or for one step.
struct ManipulationWerte {
  double TranslationX = 0;
  double TranslationY = 0;
  double Scale = 1;
  double Rotation = 0;
  friend bool operator==(const ManipulationWerte&, const ManipulationWerte&) = default;
  std::string ToString() const;
};
// X and Y in px/s, angular in degrees/s, expansion as the natural logarithm of the
// scale per second.
struct ManipulationGeschwindigkeiten {
  double X = 0;
  double Y = 0;
  double Winkel = 0;
  double Ausdehnung = 0;
  friend bool operator==(const ManipulationGeschwindigkeiten&, const ManipulationGeschwindigkeiten&) = default;
  std::string ToString() const;
};
// Position is the manipulation's centre in root coordinates; Fingerzahl 0 during inertia.
OSTREL_EREIGNISARGS(ManipulationEventArgs, RoutedEventArgs)
  ui::ZeigerArt ZeigerArt = ui::ZeigerArt::Touch;
  std::int32_t Fingerzahl = 0;
  graphics::Point Position;
  ManipulationWerte Kumuliert;
};
// A handler sets Abbrechen to end the manipulation at once.
OSTREL_EREIGNISARGS(ManipulationStartedEventArgs, ManipulationEventArgs)
  bool Abbrechen = false;
};
// A handler sets Abschliessen to complete the manipulation.
OSTREL_EREIGNISARGS(ManipulationDeltaEventArgs, ManipulationEventArgs)
  ManipulationWerte Delta;
  ManipulationGeschwindigkeiten Geschwindigkeiten;
  bool IstTraegheit = false;
  bool Abschliessen = false;
};
// Handlers may change the initial velocities and the deceleration.
OSTREL_EREIGNISARGS(ManipulationInertiaStartingEventArgs, ManipulationEventArgs)
  ManipulationGeschwindigkeiten Geschwindigkeiten;
  double Verzoegerung = 4;
};
OSTREL_EREIGNISARGS(ManipulationCompletedEventArgs, ManipulationEventArgs)
  ManipulationGeschwindigkeiten Geschwindigkeiten;
  bool IstTraegheit = false;
};
// Zeit is the release time, Position the press position (root coordinates).
OSTREL_EREIGNISARGS(TappedEventArgs, RoutedEventArgs)
  ui::ZeigerArt ZeigerArt = ui::ZeigerArt::Maus;
  std::int64_t Zeit = 0;
  graphics::Point Position;
};
// Richtung: 0 left, 1 right, 2 up, 3 down; Geschwindigkeit in px/s, Start the press
// position.
OSTREL_EREIGNISARGS(GewischtEventArgs, RoutedEventArgs)
  std::int32_t Richtung = 0;
  ui::ZeigerArt ZeigerArt = ui::ZeigerArt::Touch;
  graphics::Point Geschwindigkeit;
  graphics::Point Start;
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
