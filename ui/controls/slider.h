#pragma once
// Slider: a range control picked with a thumb on a rail, by keys (arrows ±SmallChange,
// Page Up/Down ±LargeChange, Home/End), by the page areas or by pressing the rail
// (IsMoveToPointEnabled moves the thumb to the point and keeps following the pointer).
// Vertical sliders have their minimum at the bottom. Schiene is the rail the slider's
// page areas draw.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/controls/button.h"
#include "ui/controls/range_base.h"
#include "ui/controls/track.h"

namespace ostrel::ui {

enum class TickPlacement : std::uint8_t { None = 0, TopLeft = 1, BottomRight = 2, Both = 3 };
constexpr std::string_view NameVon(TickPlacement t) noexcept {
  switch (t) {
    case TickPlacement::None: return "None";
    case TickPlacement::TopLeft: return "TopLeft";
    case TickPlacement::BottomRight: return "BottomRight";
    case TickPlacement::Both: return "Both";
  }
  return "?";
}

// An element that decides the direction of the rails inside it.
class IRichtungsgeber {
 public:
  virtual ~IRichtungsgeber() = default;
  virtual bool get_SchieneSenkrecht() const = 0;
};

// The rail: a rounded bar of thickness Dicke, centred across the element; vertical
// inside a vertical slider, else when narrower than high.
class Schiene : public FrameworkElement {
  OSTREL_KLASSE(Schiene, FrameworkElement)

 public:
  static OstrelProperty<graphics::BrushPtr>* const FuellungProperty;
  static OstrelProperty<double>* const DickeProperty;

  static constexpr std::int32_t HoechsteSuche = 32;

  // From the first of 32 ancestors that decides it; none: no answer.
  std::optional<bool> Richtung() const;
  // The bar's rectangle in a rail of w × h (empty size or thickness: none).
  static std::optional<Rect> Balken(double w, double h, double dicke, bool senkrecht) noexcept;
  void OnRender(DrawingContext& kontext) override;
};

class Slider : public RangeBase, public IRichtungsgeber {
  OSTREL_KLASSE(Slider, RangeBase)

 public:
  static OstrelProperty<ui::Orientation>* const OrientationProperty;
  static OstrelProperty<bool>* const IsDirectionReversedProperty;
  static OstrelProperty<double>* const TickFrequencyProperty;
  static OstrelProperty<ui::TickPlacement>* const TickPlacementProperty;
  static OstrelProperty<bool>* const IsSnapToTickEnabledProperty;
  static OstrelProperty<bool>* const IsMoveToPointEnabledProperty;

  static constexpr double Griff = 12;
  static constexpr double Strichhoehe = 4;

  // The unfilled rail (grey at alpha 114) and the page areas' template.
  static const graphics::BrushPtr& Schienenpinsel();
  static const ControlTemplatePtr& Schienenvorlage();

  Slider();

  void OnApplyTemplate() override;
  ControlTemplatePtr get_StandardVorlage() const override;
  std::span<const OstrelProperty<>* const> get_Speichervorrat() const noexcept override;
  bool get_SchieneSenkrecht() const override;

  // Template helpers; a null context is an argument error for "k".
  static std::shared_ptr<Track> Bahn(VorlagenKontext* k);
  static std::shared_ptr<RepeatButton> Schienenknopf();
  static std::shared_ptr<TickBar> Teilstriche(VorlagenKontext* k, ui::TickPlacement seite,
                                              std::function<graphics::BrushPtr(Control&)> fuellung = {});

  // The computed values of the template: the track runs reversed for a vertical
  // slider (minimum at the bottom) unless IsDirectionReversed turns it back.
  static bool BahnUmgekehrt(const Control& c);
  static Visibility StrichSichtbar(const Control& c, ui::TickPlacement seite);

  // The value at a position in the track's coordinates, and the value snapped to
  // ticks when snapping is on (clamped to the range either way).
  double WertBei(graphics::Point inBahn) const;
  double Einrasten(double wert) const;
  void SetzeWert(double wert);

  static void Taste(Slider& s, KeyEventArgs& e);
  static void VorDruck(Slider& s, PointerEventArgs& e);
  static void Bewegt(Slider& s, PointerEventArgs& e);
  static void Losgelassen(Slider& s, PointerEventArgs& e);
  static void FangVerloren(Slider& s, PointerEventArgs& e);
  static void Geklickt(Slider& s, RoutedEventArgs& e);
  static void ZiehenBeginnt(Slider& s, ZiehArgs& e);
  static void Gezogen(Slider& s, ZiehArgs& e);

  const std::shared_ptr<Track>& get_Bahn() const noexcept { return bahn_; }
  bool get_Folgt() const noexcept { return folgt_; }

 private:
  static const Typ& Vorbereitet();

  std::shared_ptr<Track> bahn_;
  double startWert_ = 0;
  bool folgt_ = false;  // a press on the rail that follows the pointer
  std::uint32_t zeiger_ = 0;
};

}  // namespace ostrel::ui
