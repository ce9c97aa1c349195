#pragma once
// Paints: what colour a filled or stroked area gets. Brushes are plain data without
// drawing operations; every consumer tests the concrete type and reads the fields, and
// a type it does not know paints nothing. Brushes are shared and compared by identity.

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/anhang.h"
#include "graphics/geometrie.h"

namespace ostrel::graphics {

class Brush {
 public:
  virtual ~Brush() = default;
  // The type name, which is how commands print the objects they carry.
  virtual std::string_view Typname() const noexcept = 0;

 protected:
  Brush() = default;
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
};

using BrushPtr = std::shared_ptr<const Brush>;

class SolidColorBrush final : public Brush {
 public:
  explicit SolidColorBrush(Color farbe, bool veraenderlich = false) noexcept
      : farbe_(farbe.ZuWort()), veraenderlich_(veraenderlich) {}

  Color get_Color() const noexcept { return Color::AusWort(farbe_.load(std::memory_order_relaxed)); }
  // Only the animation engine's scratch brushes (Veraenderlich) are rewritten, on the UI
  // thread between frames; a list closed without being reusable copies them first.
  // A scratch brush also escapes through the property it animates, which any thread may
  // read, and a reader may keep it: the colour is one atomic word, so such a reader sees
  // a whole colour of the animation, never a write in progress. Relaxed, because
  // nothing else is published with it; on the common machines it is a plain load.
  void SetzeColor(Color farbe) noexcept { farbe_.store(farbe.ZuWort(), std::memory_order_relaxed); }
  bool get_Veraenderlich() const noexcept { return veraenderlich_; }

  std::string_view Typname() const noexcept override { return "SolidColorBrush"; }

 private:
  // The colour's packed word rather than an atomic Color: a struct of four bytes has
  // the alignment of one, and clang then makes every load a library call.
  std::atomic<std::uint32_t> farbe_;
  static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
  bool veraenderlich_;
};

struct GradientStop {
  double Offset = 0;
  graphics::Color Color;

  friend bool operator==(const GradientStop& a, const GradientStop& b) noexcept {
    return ZahlGleich(a.Offset, b.Offset) && a.Color == b.Color;
  }
  std::string ToString() const;
};

class GradientBrush : public Brush {
 public:
  // Sorted by offset, stably, so stops of equal offset keep their given order.
  const std::vector<GradientStop>& get_Stops() const noexcept { return stops_; }
  bool get_ExtendStart() const noexcept { return extendStart_; }
  bool get_ExtendEnd() const noexcept { return extendEnd_; }

  // The colour at a gradient position; channels interpolated with ties to even.
  Color ColorAt(double position) const noexcept;
  // The rasteriser's colour table of this gradient.
  const Anhang& get_Anhang() const noexcept { return anhang_; }

 protected:
  explicit GradientBrush(std::span<const GradientStop> stops);

 private:
  std::vector<GradientStop> stops_;
  bool extendStart_ = true;
  bool extendEnd_ = true;
  Anhang anhang_;
};

class LinearGradientBrush final : public GradientBrush {
 public:
  LinearGradientBrush(std::span<const GradientStop> stops, Point start, Point ende)
      : GradientBrush(stops), start_(start), ende_(ende) {}

  Point get_StartPoint() const noexcept { return start_; }
  Point get_EndPoint() const noexcept { return ende_; }
  std::string_view Typname() const noexcept override { return "LinearGradientBrush"; }

 private:
  Point start_, ende_;
};

class RadialGradientBrush final : public GradientBrush {
 public:
  RadialGradientBrush(std::span<const GradientStop> stops, Point center, Point gradientOrigin, double radiusX,
                      double radiusY, double originRadius = 0)
      : GradientBrush(stops),
        center_(center),
        origin_(gradientOrigin),
        radiusX_(radiusX),
        radiusY_(radiusY),
        originRadius_(originRadius) {}

  Point get_Center() const noexcept { return center_; }
  Point get_GradientOrigin() const noexcept { return origin_; }
  double get_RadiusX() const noexcept { return radiusX_; }
  double get_RadiusY() const noexcept { return radiusY_; }
  double get_OriginRadius() const noexcept { return originRadius_; }
  // The plain elliptic gradient; otherwise the two-circle form.
  bool IstElliptisch() const noexcept { return origin_ == center_ && originRadius_ == 0; }
  std::string_view Typname() const noexcept override { return "RadialGradientBrush"; }

 private:
  Point center_, origin_;
  double radiusX_, radiusY_, originRadius_;
};

struct MeshTriangle {
  Point A;
  Color ColorA;
  Point B;
  Color ColorB;
  Point C;
  Color ColorC;

  friend bool operator==(const MeshTriangle&, const MeshTriangle&) noexcept = default;
  std::string ToString() const;
};

class MeshGradientBrush final : public Brush {
 public:
  explicit MeshGradientBrush(std::vector<MeshTriangle> dreiecke) : dreiecke_(std::move(dreiecke)) {}
  const std::vector<MeshTriangle>& get_Triangles() const noexcept { return dreiecke_; }
  std::string_view Typname() const noexcept override { return "MeshGradientBrush"; }
  // The rasteriser's grid index of the triangles.
  const Anhang& get_Anhang() const noexcept { return anhang_; }

 private:
  std::vector<MeshTriangle> dreiecke_;
  Anhang anhang_;
};

}  // namespace ostrel::graphics
