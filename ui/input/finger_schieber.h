#pragma once
// What gesture tracking asks of elements that pan with a finger (the scroll viewer),
// without depending on the library that builds them; and the question the viewer
// asks gesture tracking back, a seam that gesture tracking fills.

#include <cstdint>

#include "ui/core/ereignis_args.h"

namespace ostrel::ui {

class UIElement;

class IFingerSchieber {
 public:
  // Tracking this pointer and panning with it.
  virtual bool SchiebtFinger(std::uint32_t zeiger) const = 0;
  // Panning with the event's pointer, or about to: its travel would start panning.
  virtual bool SchiebtOderFaengt(const PointerEventArgs& e) const = 0;

 protected:
  ~IFingerSchieber() = default;
};

struct Gestenfragen {
  // Whether element is manipulating with the pointer; null (no gesture tracking)
  // answers no.
  static inline bool (*Manipuliert)(const UIElement& element, std::uint32_t zeiger) = nullptr;
};

}  // namespace ostrel::ui
