#pragma once
// Pens: how an outline is widened into a stroke. Immutable after construction, shared
// and compared by identity.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/doppelliste.h"
#include "graphics/pinsel.h"

namespace ostrel::graphics {

enum class PenLineJoin : std::int32_t { Miter = 0, Bevel = 1, Round = 2 };
enum class PenLineCap : std::int32_t { Flat = 0, Square = 1, Round = 2 };

std::string_view NameVon(PenLineJoin art) noexcept;
std::string_view NameVon(PenLineCap art) noexcept;

class Pen final {
 public:
  // Checks in this order: brush, thickness, miter limit, dash offset, dash lengths. The
  // dash array is copied, so later changes of the source do not reach the pen; an empty
  // one (or none) is a solid stroke.
  Pen(BrushPtr brush, double thickness, PenLineJoin lineJoin = PenLineJoin::Miter,
      PenLineCap lineCap = PenLineCap::Flat, double miterLimit = 10, std::span<const double> dashArray = {},
      double dashOffset = 0);
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  const BrushPtr& get_Brush() const noexcept { return brush_; }
  double get_Thickness() const noexcept { return thickness_; }
  double get_MiterLimit() const noexcept { return miterLimit_; }
  double get_DashOffset() const noexcept { return dashOffset_; }
  const std::vector<double>& get_DashArray() const noexcept { return dashArray_; }
  PenLineJoin get_LineJoin() const noexcept { return lineJoin_; }
  PenLineCap get_LineCap() const noexcept { return lineCap_; }

 private:
  BrushPtr brush_;
  double thickness_;
  double miterLimit_;
  double dashOffset_;
  std::vector<double> dashArray_;
  PenLineJoin lineJoin_;
  PenLineCap lineCap_;
};

using PenPtr = std::shared_ptr<const Pen>;

}  // namespace ostrel::graphics
