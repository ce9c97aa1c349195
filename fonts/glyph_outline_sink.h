#pragma once
// Receivers of one glyph outline in font units, y up. The outline readers never call
// Close: a contour ends where the next MoveTo begins or where the outline ends, and every
// glyf contour returns to its start point by a segment of its own.

namespace ostrel::fonts {

class IGlyphOutlineSink {
 public:
  virtual ~IGlyphOutlineSink() = default;
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) = 0;
  virtual void Close() = 0;
};

// A sink that takes quadratic segments as they are; any other sink receives them as cubics.
class IQuadraticGlyphOutlineSink : public IGlyphOutlineSink {
 public:
  virtual void QuadraticTo(double cx, double cy, double x, double y) = 0;
};

}  // namespace ostrel::fonts
