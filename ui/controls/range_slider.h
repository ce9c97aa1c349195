#pragma once
// RangeSlider picks LowerValue … UpperValue inside Minimum … Maximum with two thumbs on
// one track. The values block each other: Minimum ≤ LowerValue ≤ UpperValue −
// MinSeparation and UpperValue ≤ Maximum, each coerced from its stored value again
// when a neighbour moves, and ValuesChanged is raised once per change however many
// values it moved. Keys move the active thumb (the one last focused or pressed; the
// lower one at first), dragging a thumb follows the total distance, and a press on
// the track takes the nearer thumb to the point and follows the pointer.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/ereignis.h"
#include "ui/controls/border.h"
#include "ui/controls/slider.h"

namespace ostrel::ui {

class RangeSlider;

struct BereichGeaendertArgs {
  double AltUnten = 0;
  double AltOben = 0;
  double NeuUnten = 0;
  double NeuOben = 0;
  friend bool operator==(const BereichGeaendertArgs&, const BereichGeaendertArgs&) = default;
  std::string ToString() const;
};

// One of the two thumbs; it knows its slider and which one it is.
class BereichsGriff : public Thumb {
  OSTREL_KLASSE(BereichsGriff, Thumb)

 public:
  BereichsGriff(RangeSlider* slider, bool unten);
  RangeSlider* get_Slider() const noexcept { return slider_; }
  bool get_IstUnten() const noexcept { return unten_; }

 private:
  RangeSlider* slider_;
  bool unten_;
};

// The two-thumb track: rail, span and both thumbs as its four children, in this order,
// placed from the values; hit everywhere inside.
class Doppelbahn : public FrameworkElement {
  OSTREL_KLASSE(Doppelbahn, FrameworkElement)

 public:
  static constexpr double Standarddicke = 4;

  Doppelbahn(RangeSlider* slider, std::shared_ptr<Border> schiene, std::shared_ptr<Border> spanne,
             std::shared_ptr<BereichsGriff> unten, std::shared_ptr<BereichsGriff> oben);

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  bool HitTestCore(double x, double y) override;

  // The thumbs' centre position along the axis for a value, and back.
  double Lage(double wert) const;
  double WertBei(double entlang) const;
  // The value distance of a thumb displacement along the axis.
  double WertFuerVerschiebung(double d) const;
  double Dicke() const;

  const std::shared_ptr<BereichsGriff>& get_Unten() const noexcept { return unten_; }
  const std::shared_ptr<BereichsGriff>& get_Oben() const noexcept { return oben_; }
  const std::shared_ptr<Border>& get_Schiene() const noexcept { return schiene_; }
  const std::shared_ptr<Border>& get_Spanne() const noexcept { return spanne_; }

 private:
  double Laenge() const;
  double Griff() const;
  bool Umgekehrt() const;

  RangeSlider* slider_;
  std::optional<graphics::Size> groesse_;
  std::shared_ptr<Border> schiene_;
  std::shared_ptr<Border> spanne_;
  std::shared_ptr<BereichsGriff> unten_;
  std::shared_ptr<BereichsGriff> oben_;
};

class RangeSlider : public Control, public IRichtungsgeber {
  OSTREL_KLASSE(RangeSlider, Control)

 public:
  static OstrelProperty<double>* const MinimumProperty;
  static OstrelProperty<double>* const MaximumProperty;
  static OstrelProperty<double>* const LowerValueProperty;
  static OstrelProperty<double>* const UpperValueProperty;
  static OstrelProperty<double>* const MinSeparationProperty;
  static OstrelProperty<double>* const SmallChangeProperty;
  static OstrelProperty<double>* const LargeChangeProperty;
  static OstrelProperty<double>* const TickFrequencyProperty;
  static OstrelProperty<ui::TickPlacement>* const TickPlacementProperty;
  static OstrelProperty<bool>* const IsSnapToTickEnabledProperty;
  static OstrelProperty<ui::Orientation>* const OrientationProperty;
  static OstrelProperty<bool>* const IsDirectionReversedProperty;

  static constexpr double Standardgriff = 12;

  // "Theme.BereichsreglerGriffGroesse", "Theme.BereichsreglerDicke",
  // "Theme.BereichsreglerSpurAus", "Fluent.TextSekundaer".
  static const std::shared_ptr<const RessourcenSchluessel<double>>& GriffGroesse();
  static const std::shared_ptr<const RessourcenSchluessel<double>>& Dicke();
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& SpurAus();
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& TextSekundaer();

  using BereichHandler = std::function<void(RangeSlider& sender, const BereichGeaendertArgs& args)>;

  RangeSlider();
  ~RangeSlider() override;

  [[nodiscard]] Abo add_ValuesChanged(BereichHandler handler);

  void OnApplyTemplate() override;
  ControlTemplatePtr get_StandardVorlage() const override;
  bool get_SchieneSenkrecht() const override;

  // Template helpers: a null context is an argument error for "k"; the context's
  // control must be a RangeSlider.
  static std::shared_ptr<FrameworkElement> Baue(VorlagenKontext* k, ControlTemplatePtr griffvorlage = nullptr);
  static std::shared_ptr<TickBar> Teilstriche(VorlagenKontext* k, ui::TickPlacement seite);
  static double Griffgroesse(const Control& c);

  // The range one thumb may take, and setting one thumb's value (clamped, snapped).
  std::pair<double, double> Spielraum(bool unten) const;
  void SetzeGriff(bool unten, double wert);
  double Einrasten(double wert) const;

  static void ZiehenBeginnt(RangeSlider& s, ZiehArgs& e);
  static void Gezogen(RangeSlider& s, ZiehArgs& e);
  static void Taste(RangeSlider& s, KeyEventArgs& e);
  static void Gedrueckt(RangeSlider& s, PointerEventArgs& e);
  static void Bewegt(RangeSlider& s, PointerEventArgs& e);
  static void Losgelassen(RangeSlider& s, PointerEventArgs& e);
  static void FangVerloren(RangeSlider& s, PointerEventArgs& e);
  static void Fokus(RangeSlider& s, RoutedEventArgs& e);

  const std::shared_ptr<Doppelbahn>& get_Bahn() const noexcept { return bahn_; }
  bool get_AktivUnten() const noexcept { return aktivUnten_; }

 private:
  // Coerces the given values again, then reports the change once.
  static void Nachziehen(OstrelObject& o, std::initializer_list<const OstrelProperty<double>*> folgen);
  static void Geaendert(RangeSlider& s);

  std::shared_ptr<Doppelbahn> bahn_;
  std::unique_ptr<Ereignis<RangeSlider&, const BereichGeaendertArgs&>> valuesChanged_;
  double gemeldetUnten_ = 0;
  double gemeldetOben_ = 100;
  std::int32_t tiefe_ = 0;
  double startWert_ = 0;
  bool aktivUnten_ = true;
  bool folgt_ = false;
  std::uint32_t zeiger_ = 0;
};

}  // namespace ostrel::ui
