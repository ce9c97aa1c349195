#pragma once
// The scratch brushes of one brush animation: two intermediate brushes taken in turn,
// so the brush shown in one frame is never the one recoloured for the next, and one
// stable copy of a start value that was itself a scratch brush. All three carry the
// changeable mark, so a drawing list copies them when it records them. One run owns a
// buffer and keeps it across reuses; UI thread only.

#include <memory>
#include <typeinfo>

#include "graphics/pinsel.h"

namespace ostrel::ui {

namespace detail {
// The brush as a solid one, or null. The type is final, so comparing the type is the
// whole test (cheaper than a cast that searches the hierarchy, on every frame).
inline const graphics::SolidColorBrush* AlsVollton(const graphics::Brush* pinsel) noexcept {
  return pinsel && typeid(*pinsel) == typeid(graphics::SolidColorBrush)
             ? static_cast<const graphics::SolidColorBrush*>(pinsel)
             : nullptr;
}
}  // namespace detail

class PinselPuffer {
 public:
  PinselPuffer();

  // The next intermediate brush, set to the colour (the buffer's own reference).
  const graphics::BrushPtr& Zwischen(graphics::Color farbe);
  // The next Zwischen skips this brush (the one currently shown).
  void Meide(const graphics::Brush* pinsel) noexcept;
  void Meide(const graphics::BrushPtr& pinsel) noexcept { Meide(pinsel.get()); }
  // A start value that cannot change under the run.
  graphics::BrushPtr FestAnfang(const graphics::BrushPtr& pinsel);
  // A target that cannot change under the run: a changeable solid brush is copied.
  static graphics::BrushPtr FestZiel(const graphics::BrushPtr& pinsel);
  bool Gehoert(const graphics::Brush* pinsel) const noexcept;
  bool Gehoert(const graphics::BrushPtr& pinsel) const noexcept { return Gehoert(pinsel.get()); }

 private:
  // Kept as brush references, so handing one out takes no reference of its own.
  graphics::BrushPtr zwischen_[2];
  graphics::SolidColorBrush* farbe_[2] = {};
  std::shared_ptr<graphics::SolidColorBrush> anfang_;
  int naechster_ = 0;
};

}  // namespace ostrel::ui
