#pragma once
// Elements that draw one geometry sized to their layout box with a fill and a stroke:
// the pen is built lazily and cached, the drawing area widened by the part of the
// stroke that can stick out of the box. A dash collection may change on any thread;
// such changes reach the shape through three atomic flags and one post per burst.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/doppelliste.h"
#include "graphics/pfad.h"
#include "graphics/stift.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class Dispatcher;

enum class Stretch : std::uint8_t { None = 0, Fill = 1, Uniform = 2, UniformToFill = 3 };
std::string_view NameVon(Stretch s) noexcept;

using DoubleCollectionPtr = std::shared_ptr<graphics::DoubleCollection>;

class Shape : public FrameworkElement {
  OSTREL_KLASSE(Shape, FrameworkElement)

 public:
  static OstrelProperty<graphics::BrushPtr>* const FillProperty;
  static OstrelProperty<graphics::BrushPtr>* const StrokeProperty;
  static OstrelProperty<double>* const StrokeThicknessProperty;
  static OstrelProperty<DoubleCollectionPtr>* const StrokeDashArrayProperty;
  static OstrelProperty<double>* const StrokeDashOffsetProperty;
  static OstrelProperty<graphics::PenLineJoin>* const StrokeLineJoinProperty;
  static OstrelProperty<double>* const StrokeMiterLimitProperty;
  static OstrelProperty<graphics::PenLineCap>* const StrokeLineCapProperty;
  static OstrelProperty<Stretch>* const StretchProperty;

  static constexpr double Wurzel2 = 1.4142135623730951;
  static constexpr double HoechsteDicke = 10'000;
  static constexpr const char* NegativesMuster =
      "Das Strichmuster (StrokeDashArray) enthält einen negativen Wert und wird übergangen; die Kontur ist "
      "durchgezogen.";
  static std::string ListeVoll();

  // The box of the geometry: (ok, x, y, w, h).
  struct Kasten {
    bool Ok = false;
    double X = 0, Y = 0, W = 0, H = 0;
  };

  Shape();
  ~Shape() override;

  double get_Wirksam() const;
  const graphics::GeometryPtr& get_Gerendert() const noexcept { return gerendert_; }
  const Rect& get_Tinte() const noexcept { return tinte_; }
  std::int32_t get_StiftStand() const noexcept { return stiftStand_; }
  std::int32_t get_GeometrieStand() const noexcept { return geometrieStand_; }

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  void OnRender(DrawingContext& kontext) override;
  bool HitTestCore(double x, double y) override;
  Rect get_Zeichenbereich() const override;

  virtual graphics::GeometryPtr BaueGerendert(double width, double height, double dicke) = 0;

  Kasten Flaeche(double width, double height, double dicke) const;
  graphics::Size MesseFlaeche(double aw, double ah, double dicke) const;
  static double Positiv(double x) noexcept;
  static bool IstEndlich(const graphics::PathGeometry& g) noexcept;
  graphics::PenPtr HoleStift();
  graphics::GeometryPtr HoleBeschnitt();
  void NeueTinte();

  // Any thread: a change of what the pen (true) or the geometry (false) is made of.
  // Sets the flag and posts processing to the shape's dispatcher unless one is pending.
  void MeldeFremd(bool stift) noexcept;
  // Owner thread: applies what other threads reported; elsewhere nothing.
  void VerarbeiteFremde();
  bool get_VerarbeitungGepostet() const noexcept;

  // Change reactions of the properties.
  void StiftGeaendert(bool auchMessen);
  void GeometrieGeaendert();
  void MusterGeaendert(const DoubleCollectionPtr& alt, const DoubleCollectionPtr& neu);
  void StrichGeaendert(const graphics::BrushPtr& alt, const graphics::BrushPtr& neu);

 private:
  struct Fremd;
  void VerwirfStift() noexcept;
  void Verarbeite(bool stift);
  static void MeldeVoll();

  std::shared_ptr<Fremd> fremd_;
  graphics::PenPtr stift_;
  bool stiftGueltig_ = false;
  std::int32_t stiftStand_ = 0;
  std::int32_t geometrieStand_ = 0;
  graphics::GeometryPtr gerendert_;
  DoubleCollectionPtr muster_;
  graphics::GeometryPtr beschnitt_;
  graphics::Size beschnittFuer_{-1, -1};
  struct Anordnung {
    bool Gueltig = false;
    double Dicke = 0;
    std::int32_t Stand = 0;
    Stretch Art = Stretch::None;
    double Width = 0, Height = 0;
    graphics::Size Ergebnis;
  } anordnung_;
  Rect tinte_;
};

class Ellipse : public Shape {
  OSTREL_KLASSE(Ellipse, Shape)

 public:
  graphics::GeometryPtr BaueGerendert(double width, double height, double dicke) override;
};

}  // namespace ostrel::ui
