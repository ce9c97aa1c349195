#pragma once
// Track places a thumb and two page areas along one axis by a value in a range (and an
// optional viewport size) and turns a thumb displacement back into a value change.
// TickBar draws evenly spaced one-unit tick marks for a range.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/controls/thumb.h"
#include "ui/layout/orientation.h"

namespace ostrel::ui {

// What a track measures along its axis: its length, the thumb's length and the range.
struct Bahnmasse {
  double Laenge = 0;
  double Griff = 0;
  double Bereich = 0;
  friend bool operator==(const Bahnmasse&, const Bahnmasse&) = default;
  std::string ToString() const;
};

class Track : public FrameworkElement {
  OSTREL_KLASSE(Track, FrameworkElement)

 public:
  static OstrelProperty<ui::Orientation>* const OrientationProperty;
  static OstrelProperty<double>* const MinimumProperty;
  static OstrelProperty<double>* const MaximumProperty;
  static OstrelProperty<double>* const ValueProperty;
  static OstrelProperty<double>* const ViewportSizeProperty;
  static OstrelProperty<bool>* const IsDirectionReversedProperty;

  // A thumb is never shorter than this unless the track is.
  static constexpr double KleinsterGriff = 8;

  enum class Platz : std::uint8_t { Thumb = 0, DecreaseButton = 1, IncreaseButton = 2 };

  Track();

  const std::shared_ptr<ui::Thumb>& get_Thumb() const noexcept { return thumb_; }
  const std::shared_ptr<FrameworkElement>& get_DecreaseButton() const noexcept { return verringern_; }
  const std::shared_ptr<FrameworkElement>& get_IncreaseButton() const noexcept { return erhoehen_; }
  void set_Thumb(std::shared_ptr<ui::Thumb> t) { Tausche(Platz::Thumb, std::move(t)); }
  void set_DecreaseButton(std::shared_ptr<FrameworkElement> e) { Tausche(Platz::DecreaseButton, std::move(e)); }
  void set_IncreaseButton(std::shared_ptr<FrameworkElement> e) { Tausche(Platz::IncreaseButton, std::move(e)); }
  // Replaces one slot's element; the thumb stays the last visual child (drawn on top,
  // hit first). A thumb slot takes only a Thumb (anything else is an argument error).
  void Tausche(Platz platz, std::shared_ptr<FrameworkElement> neu);

  Bahnmasse Masse(double width, double height) const;
  // The value change of a thumb displacement at the track's current size.
  double WertFuerVerschiebung(double x, double y) const;

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  static void Lege(FrameworkElement* element, bool senkrecht, double versatz, double laenge, double width,
                   double height);

 private:
  std::shared_ptr<ui::Thumb> thumb_;
  std::shared_ptr<FrameworkElement> verringern_;
  std::shared_ptr<FrameworkElement> erhoehen_;
};

class TickBar : public FrameworkElement {
  OSTREL_KLASSE(TickBar, FrameworkElement)

 public:
  static OstrelProperty<double>* const MinimumProperty;
  static OstrelProperty<double>* const MaximumProperty;
  static OstrelProperty<double>* const TickFrequencyProperty;
  static OstrelProperty<double>* const ReservedSpaceProperty;
  static OstrelProperty<ui::Orientation>* const OrientationProperty;
  static OstrelProperty<bool>* const IsDirectionReversedProperty;
  static OstrelProperty<graphics::BrushPtr>* const FillProperty;

  // More marks than this are not drawn at all.
  static constexpr double HoechsteStriche = 1000;

  // The one rule for the four numbers: all finite; only "Minimum" and "Maximum" may be
  // negative.
  static bool Gueltig(std::u16string_view name, double wert) noexcept;
  // The number of marks (n + 1 of the drawing), counted in double; 0 when nothing is drawn.
  static double Striche(double minimum, double maximum, double frequenz) noexcept;

  void OnRender(DrawingContext& kontext) override;
  bool HitTestCore(double, double) override { return false; }
};

}  // namespace ostrel::ui
