#pragma once
// The opacity mask a PushOpacityMask command carries: a drawing rendered into a scratch
// layer of the masked area, whose pixels give the mask. Nothing in the system makes one
// yet, but every consumer of drawing lists accepts it.

#include <memory>

namespace ostrel::graphics {

class DrawingList;

class OpacityMask final {
 public:
  OpacityMask(std::shared_ptr<const DrawingList> inhalt, bool luminanz) : inhalt_(std::move(inhalt)), luminanz_(luminanz) {}
  OpacityMask(const OpacityMask&) = delete;
  OpacityMask& operator=(const OpacityMask&) = delete;

  const std::shared_ptr<const DrawingList>& get_Inhalt() const noexcept { return inhalt_; }
  // False: a pixel's mask value is its alpha / 255; true: (0.3·R + 0.59·G + 0.11·B) / 255
  // of the premultiplied pixel.
  bool get_Luminanz() const noexcept { return luminanz_; }

 private:
  std::shared_ptr<const DrawingList> inhalt_;
  bool luminanz_;
};

using MaskPtr = std::shared_ptr<const OpacityMask>;

}  // namespace ostrel::graphics
