#include "ui/hosts/macos/mac_ziehen.h"

#include "ui/input/drag_drop_effects.h"

namespace ostrel::ui::macos {

DragDropEffects MacZiehen::Wirkungen(NSDragOperation operationen) noexcept {
  DragDropEffects e = DragDropEffects::None;
  if (operationen & (OperationMove | OperationGeneric)) e = e | DragDropEffects::Move;
  if (operationen & OperationCopy) e = e | DragDropEffects::Copy;
  if (operationen & OperationLink) e = e | DragDropEffects::Link;
  return e;
}

NSDragOperation MacZiehen::Operation(DragDropEffects wirkungen) noexcept {
  switch (Erste(wirkungen)) {
    case DragDropEffects::Move: return OperationMove;
    case DragDropEffects::Copy: return OperationCopy;
    case DragDropEffects::Link: return OperationLink;
    default: return 0;
  }
}

NSDragOperation MacZiehen::Maske(DragDropEffects wirkungen) noexcept {
  NSDragOperation m = 0;
  if (Hat(wirkungen, DragDropEffects::Move)) m |= OperationMove | OperationGeneric;
  if (Hat(wirkungen, DragDropEffects::Copy)) m |= OperationCopy;
  if (Hat(wirkungen, DragDropEffects::Link)) m |= OperationLink;
  return m;
}

}  // namespace ostrel::ui::macos
