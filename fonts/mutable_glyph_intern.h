#pragma once
// One TrueType glyph in the editable form of the instancer: points that deltas move
// (phantom points included), re-encoded in glyf form afterwards.
//
// Not the outline reader's glyph (glyph_bounds_glyf.cpp): that one only draws; this one
// keeps instructions, raw component bytes and phantom points for writing the glyph back.
// Reads beyond the data raise BereichsFehler, which the instancer turns into its message.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ostrel::fonts {

class MutableGlyph {
 public:
  enum class Art : std::uint8_t { Leer, Einfach, Zusammengesetzt };

  struct CompositeComponent {
    std::uint16_t Flags = 0;
    std::uint16_t GlyphIndex = 0;
    std::int32_t Arg1 = 0, Arg2 = 0;
    bool ArgsAreWords = false;
    bool ArgsAreXy = false;
    double A = 1, B = 0, C = 0, D = 1;  // xscale, scale01, scale10, yscale
    std::vector<std::uint8_t> TransformBytes;
  };

  // What Components() yields: a component point (x, y) maps to (A·x + C·y, B·x + D·y).
  struct Component {
    std::int32_t GlyphIndex = 0;
    double A = 1, B = 0, C = 0, D = 1;
    std::int32_t Ex = 0, Ey = 0;  // the arguments after any deltas
    bool IsXy = false;
    bool ArgsAreWords = false;
    bool operator==(const Component& o) const;  // NaN equals NaN
    std::string ToString() const;
  };

  static MutableGlyph Empty(std::int32_t advance);
  static MutableGlyph Parse(std::span<const std::uint8_t> data, std::int64_t offset, std::int32_t advance,
                            std::int32_t lsb);

  // Every point moves by ⌊d + 0.5⌋, phantom and component points included.
  void ApplyDeltas(std::span<const double> dx, std::span<const double> dy);

  std::vector<std::uint8_t> Encode() const;
  std::vector<Component> Components() const;

  static std::int32_t Min(std::span<const std::int32_t> werte, std::int32_t n);
  static std::int32_t Max(std::span<const std::int32_t> werte, std::int32_t n);
  static void WriteI16(std::vector<std::uint8_t>& aus, std::int32_t wert);
  static void WriteU16(std::vector<std::uint8_t>& aus, std::uint32_t wert);

  Art Kind() const { return art_; }
  // Points without the four phantoms (the component count for a composite).
  std::int32_t PointCount() const { return n_; }
  // Every point, the four phantoms last.
  std::span<const std::int32_t> X() const { return x_; }
  std::span<const std::int32_t> Y() const { return y_; }
  std::span<const std::uint16_t> EndPoints() const { return endPts_; }
  bool OnCurve(std::int32_t i) const { return onCurve_[static_cast<std::size_t>(i)]; }
  void SetBounds(std::int32_t xMin, std::int32_t yMin, std::int32_t xMax, std::int32_t yMax);

 private:
  static MutableGlyph ParseComposite(std::span<const std::uint8_t> data, std::int64_t offset, std::int32_t advance,
                                     std::int32_t lsb);
  std::vector<std::uint8_t> EncodeComposite() const;
  void Phantome(std::int32_t xMin, std::int32_t advance, std::int32_t lsb);

  Art art_ = Art::Leer;
  std::int16_t numberOfContours_ = 0;
  std::vector<std::uint16_t> endPts_;
  std::vector<std::uint8_t> instructions_;
  std::vector<std::int32_t> x_, y_;
  std::vector<bool> onCurve_;
  std::vector<CompositeComponent> components_;
  std::int32_t n_ = 0;
  bool hasBounds_ = false;
  std::int32_t bounds_[4] = {0, 0, 0, 0};
};

}  // namespace ostrel::fonts
