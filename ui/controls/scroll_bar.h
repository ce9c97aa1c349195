#pragma once
// The scroll viewer's bar: two line buttons and a track whose page areas and thumb
// move Value by SmallChange, LargeChange or the dragged distance. Anmelden gives the
// scroll viewers this bar instead of their stand-in.

#include <memory>

#include "ui/controls/button.h"
#include "ui/controls/range_base.h"
#include "ui/controls/track.h"

namespace ostrel::ui {

class ScrollBar : public RangeBase {
  OSTREL_KLASSE(ScrollBar, RangeBase)

 public:
  static OstrelProperty<ui::Orientation>* const OrientationProperty;
  static OstrelProperty<double>* const ViewportSizeProperty;

  // The thickness of the default template and the length of its line buttons.
  static constexpr double Dicke = 16;

  // The line and page buttons' template, their transparent background and the thumb's
  // fallback fill (grey 0x8A).
  static const ControlTemplatePtr& Knopfvorlage();
  static const graphics::BrushPtr& Durchsichtig();
  static const graphics::BrushPtr& Griffpinsel();

  // Registers this bar with the scroll viewers (Bildlaufleisten); call once at start-up.
  static void Anmelden();

  ScrollBar();

  void OnApplyTemplate() override;
  ControlTemplatePtr get_StandardVorlage() const override;
  void BenenneKnoepfe();

  // Template helpers: the track part with its thumb and page areas, and one line or
  // page button. A null context is an argument error for "k".
  static std::shared_ptr<Track> Bahn(VorlagenKontext* k);
  static std::shared_ptr<RepeatButton> Schaltflaeche();

  static void Geklickt(ScrollBar& s, RoutedEventArgs& e);
  static void ZiehenBeginnt(ScrollBar& s, ZiehArgs& e);
  static void Gezogen(ScrollBar& s, ZiehArgs& e);

  const std::shared_ptr<Track>& get_Bahn() const noexcept { return bahn_; }
  const std::shared_ptr<RepeatButton>& get_Zurueck() const noexcept { return zurueck_; }
  const std::shared_ptr<RepeatButton>& get_Vor() const noexcept { return vor_; }

 private:
  static const Typ& Vorbereitet();
  void Schritt(double schritt);

  std::shared_ptr<Track> bahn_;
  std::shared_ptr<RepeatButton> zurueck_;
  std::shared_ptr<RepeatButton> vor_;
  double startWert_ = 0;
};

}  // namespace ostrel::ui
