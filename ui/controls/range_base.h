#pragma once
// A number within bounds. Minimum is never coerced; Maximum is held at least at
// Minimum and Value inside [Minimum, Maximum]. Each is coerced from its stored value
// again whenever a bound moves, so lowering a bound gives back what was set before.
// ProgressBar is the range control of the installer's progress page.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/ereignis.h"
#include "ui/controls/control.h"
#include "ui/core/takt_teilnehmer.h"

namespace ostrel::ui {

struct WertGeaendertArgs {
  double AlterWert = 0;
  double NeuerWert = 0;
  friend bool operator==(const WertGeaendertArgs&, const WertGeaendertArgs&) = default;
  std::string ToString() const;
};

class RangeBase : public Control {
  OSTREL_KLASSE(RangeBase, Control)

 public:
  static OstrelProperty<double>* const MinimumProperty;
  static OstrelProperty<double>* const MaximumProperty;
  static OstrelProperty<double>* const ValueProperty;
  static OstrelProperty<double>* const SmallChangeProperty;
  static OstrelProperty<double>* const LargeChangeProperty;

  using WertHandler = std::function<void(RangeBase& sender, const WertGeaendertArgs& args)>;

  ~RangeBase() override;

  double get_Value() const { return GetValue(ValueProperty); }
  // Raised after every change of the effective Value, coercion included.
  [[nodiscard]] Abo add_ValueChanged(WertHandler handler);
  // Coerces Maximum, then Value, again.
  void GrenzenGeaendert();

 protected:
  // The subclass's type, its defaults already registered: the constructor stores that
  // type's default Maximum (during construction the object is still a RangeBase).
  explicit RangeBase(const Typ& typ);
  // Before ValueChanged is raised.
  virtual void OnValueChanged(double /*alt*/, double /*neu*/) {}

 private:
  static void WertGewechselt(RangeBase& r, double alt, double neu);
  // Made with the first subscriber, so a range nobody listens to raises nothing.
  std::unique_ptr<Ereignis<RangeBase&, const WertGeaendertArgs&>> valueChanged_;
};

class ProgressBar : public RangeBase {
  OSTREL_KLASSE(ProgressBar, RangeBase)

 public:
  static OstrelProperty<bool>* const IsIndeterminateProperty;

  // One sweep of the indeterminate indicator.
  static constexpr std::int64_t Periode = 2000;
  static constexpr std::int32_t HoechsteTiefe = 1024;

  // The frame-tick participant; it holds the bar weakly (the bar clears it when it dies).
  class Lauf : public ITaktTeilnehmer {
   public:
    explicit Lauf(ProgressBar* bar) noexcept : bar_(bar) {}
    bool Takt(std::int64_t zeit) override;
    void Vergiss() noexcept { bar_ = nullptr; }

   private:
    ProgressBar* bar_;
  };

  // The track's fallback fill: grey at alpha 0x40.
  static const graphics::BrushPtr& Spurpinsel();

  ProgressBar();
  ~ProgressBar() override;

  void OnApplyTemplate() override;
  graphics::Size ArrangeOverride(double width, double height) override;
  ControlTemplatePtr get_StandardVorlage() const override;
  void SichtbarWieder() override;

  void ArtGeaendert();
  bool Schritt(std::int64_t jetzt);
  bool IstSichtbar() const;

  double get_Phase() const noexcept { return phase_; }
  std::int64_t get_Start() const noexcept { return start_; }
  const std::shared_ptr<Lauf>& get_Lauf() const noexcept { return lauf_; }

 protected:
  void OnValueChanged(double alt, double neu) override;

 private:
  static const Typ& Vorbereitet();

  std::shared_ptr<FrameworkElement> spur_;
  std::shared_ptr<FrameworkElement> anzeige_;
  std::int64_t start_ = -1;
  double phase_ = 0;
  std::optional<graphics::Size> clipGroesse_;
  std::shared_ptr<Lauf> lauf_;
};

}  // namespace ostrel::ui
