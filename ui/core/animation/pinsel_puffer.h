#pragma once
// The scratch brushes of one brush animation: two intermediate brushes taken in turn,
// so the brush shown in one frame is never the one recoloured for the next, and one
// stable copy of a start value that was itself a scratch brush. All three carry the
// changeable mark, so a drawing list copies them when it records them. One run owns a
// buffer and keeps it across reuses; UI thread only.

#include <memory>

#include "graphics/pinsel.h"

namespace ostrel::ui {

class PinselPuffer {
 public:
  PinselPuffer();

  // The next intermediate brush, set to the colour.
  graphics::BrushPtr Zwischen(graphics::Color farbe);
  // The next Zwischen skips this brush (the one currently shown).
  void Meide(const graphics::BrushPtr& pinsel) noexcept;
  // A start value that cannot change under the run.
  graphics::BrushPtr FestAnfang(const graphics::BrushPtr& pinsel);
  // A target that cannot change under the run: a changeable solid brush is copied.
  static graphics::BrushPtr FestZiel(const graphics::BrushPtr& pinsel);
  bool Gehoert(const graphics::Brush* pinsel) const noexcept;
  bool Gehoert(const graphics::BrushPtr& pinsel) const noexcept { return Gehoert(pinsel.get()); }

 private:
  std::shared_ptr<graphics::SolidColorBrush> zwischen_[2];
  std::shared_ptr<graphics::SolidColorBrush> anfang_;
  int naechster_ = 0;
};

}  // namespace ostrel::ui
