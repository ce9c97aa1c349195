/*
 * Keeps a number between two limits and, for the progress bar, turns it into the width of an
 * indicator inside a track. A changed limit coerces the values that depend on it, and a changed
 * value reaches the virtual OnValueChanged first and the event handlers after it. The bar answers
 * by invalidating its arrange, where the indicator is sized. In indeterminate mode the arrange
 * registers lauf_ for animation ticks instead; each tick goes through Takt to Schritt, which sets
 * phase_ and invalidates the arrange again, until a tick finds a reason to stop.
 */
#include "ui/controls/range_base.h"

#include <algorithm>
#include <cmath>

#include "base/druckform.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/text/text_element.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

namespace {
bool Endlich(const double& w) { return std::isfinite(w); }
// Zero is allowed as a step; the finite check keeps infinity out, which the comparison alone would
// let through.
bool Schritt(const double& w) { return std::isfinite(w) && w >= 0; }

// The inherited reduced-motion flag of the element tree, found once among the
// inheriting properties by its owner and name.
const OstrelProperty<bool>* ReduziertEigenschaft() {
  // The result is kept for good, null included, so the property has to be registered before the
  // first call. BewegungReduziert takes null as motion not reduced.
  static const OstrelProperty<bool>* const p = [] {
    for (const OstrelProperty<>* e : OstrelProperty<>::ErblicheEigenschaften())
      if (e->get_OwnerType().Name() == "Bewegung" && e->get_Name() == u"Reduziert")
        return dynamic_cast<const OstrelProperty<bool>*>(e);
    return static_cast<const OstrelProperty<bool>*>(nullptr);
  }();
  return p;
}
bool BewegungReduziert(const OstrelObject& o) {
  const OstrelProperty<bool>* p = ReduziertEigenschaft();
  return p && o.GetValue(p);
}
}  // namespace

std::string WertGeaendertArgs::ToString() const {
  return Druckform("WertGeaendertArgs").Feld("AlterWert", AlterWert).Feld("NeuerWert", NeuerWert).Fertig();
}

// ----- RangeBase -------------------------------------------------------------------

OstrelProperty<double>* const RangeBase::MinimumProperty = OstrelProperty<>::Register<RangeBase, double>(
    u"Minimum", {.Geaendert = [](OstrelObject& o, const double&,
                                 const double&) { static_cast<RangeBase&>(o).GrenzenGeaendert(); },
                 .Pruefe = Endlich});
// Maximum is raised to Minimum when it would fall below it, so the range may be empty but not
// reversed. The clamp of Value relies on this.
OstrelProperty<double>* const RangeBase::MaximumProperty = OstrelProperty<>::Register<RangeBase, double>(
    u"Maximum",
    {.Standardwert = 1,
     .Geaendert = [](OstrelObject& o, const double&,
                     const double&) { o.CoerceValue(RangeBase::ValueProperty); },
     .Begrenze = [](OstrelObject& o, const double& w) { return std::max(w, o.GetValue(RangeBase::MinimumProperty)); },
     .Pruefe = Endlich});
OstrelProperty<double>* const RangeBase::ValueProperty = OstrelProperty<>::Register<RangeBase, double>(
    u"Value", {.Geaendert = [](OstrelObject& o, const double& alt,
                               const double& neu) { WertGewechselt(static_cast<RangeBase&>(o), alt, neu); },
               .Begrenze =
                   [](OstrelObject& o, const double& w) {
                     const double mi = o.GetValue(RangeBase::MinimumProperty);
                     const double ma = o.GetValue(RangeBase::MaximumProperty);
                     // The upper limit is applied last. With limits 0 and 1, a value of 3 is
                     // stored as 1 and -2 as 0.
                     return std::min(std::max(w, mi), ma);
                   },
               .Pruefe = Endlich});
OstrelProperty<double>* const RangeBase::SmallChangeProperty =
    OstrelProperty<>::Register<RangeBase, double>(u"SmallChange", {.Standardwert = 0.1, .Pruefe = Schritt});
OstrelProperty<double>* const RangeBase::LargeChangeProperty =
    OstrelProperty<>::Register<RangeBase, double>(u"LargeChange", {.Standardwert = 1, .Pruefe = Schritt});

// The type is passed in because the default maximum may differ by class: a progress bar gets its
// own 100 here, not the 1 of the base.
RangeBase::RangeBase(const Typ& typ) {
  // Stored at the theme level, so the defaults are coerced like any value set later.
  SetValue(MaximumProperty, MaximumProperty->GetDefaultValue(&typ), Vorrang::Theme);
  SetValue(ValueProperty, 0.0, Vorrang::Theme);
}

RangeBase::~RangeBase() = default;

// The event object is created with the first handler, so a range nobody listens to carries only an
// empty pointer. A null handler is refused before that.
Abo RangeBase::add_ValueChanged(WertHandler handler) {
  if (!handler) throw NullArgumentFehler("handler");
  if (!valueChanged_) valueChanged_ = std::make_unique<Ereignis<RangeBase&, const WertGeaendertArgs&>>();
  return valueChanged_->Abonniere(std::move(handler));
}

// Maximum goes first because Value is clamped against it. If Minimum rises to 5 in a range from 0
// to 1, Maximum becomes 5 and then Value can become 5 too.
void RangeBase::GrenzenGeaendert() {
  CoerceValue(MaximumProperty);
  CoerceValue(ValueProperty);
}

void RangeBase::WertGewechselt(RangeBase& r, double alt, double neu) {
  r.OnValueChanged(alt, neu);
  if (!r.valueChanged_ || !r.valueChanged_->HatHandler()) return;
  // A handler may drop the last owner of the range.
  const std::shared_ptr<Visual> halt = r.weak_from_this().lock();
  try {
    r.valueChanged_->Ausloesen(r, WertGeaendertArgs{alt, neu});
  } catch (...) {
    // A handler's exception is thrown on only if MeldeAusnahme does not take it. OnValueChanged
    // runs outside this block, so its exceptions reach the caller directly.
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
  }
}

// ----- ProgressBar -----------------------------------------------------------------

OstrelProperty<bool>* const ProgressBar::IsIndeterminateProperty = OstrelProperty<>::Register<ProgressBar, bool>(
    u"IsIndeterminate",
    {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { static_cast<ProgressBar&>(o).ArtGeaendert(); }});

const graphics::BrushPtr& ProgressBar::Spurpinsel() {
  static const graphics::BrushPtr p =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{0x40, 0x80, 0x80, 0x80});
  return p;
}

// Runs as the argument of the base constructor, so the overrides are in place before RangeBase
// reads the default maximum for this type. The static makes them happen once, at the first bar.
const Typ& ProgressBar::Vorbereitet() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    MaximumProperty->OverrideMetadata(typ, 100.0);
    UIElement::FocusableProperty->OverrideMetadata(typ, false);
    return true;
  }();
  (void)einmal;
  return KlassenTyp();
}

ProgressBar::ProgressBar() : RangeBase(Vorbereitet()), lauf_(std::make_shared<Lauf>(this)) {
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Fortschritt);
}

// lauf_ is shared with the input management and may outlive the bar, so its link back is dropped
// here. Takt returns false once bar_ is null.
ProgressBar::~ProgressBar() { lauf_->Vergiss(); }

bool ProgressBar::Lauf::Takt(std::int64_t zeit) { return bar_ && bar_->Schritt(zeit); }

void ProgressBar::OnValueChanged(double, double) { InvalidateArrange(); }

void ProgressBar::OnApplyTemplate() {
  spur_ = GetTemplateChild<FrameworkElement>(u"PART_Track", true);
  anzeige_ = GetTemplateChild<FrameworkElement>(u"PART_Indicator", true);
  // A new template brings a new track without a clip, so the remembered size must not make the
  // arrange skip setting one.
  clipGroesse_.reset();
}

graphics::Size ProgressBar::ArrangeOverride(double width, double height) {
  // The base arranges the template first; the track's width read below is the result of that. A
  // template lacking either part simply shows no progress.
  const graphics::Size ergebnis = Control::ArrangeOverride(width, height);
  if (!spur_ || !anzeige_) return ergebnis;
  const double d = spur_->get_Lage().Width;
  // Both helpers write only on a difference, so an arrange that changes nothing does not set
  // properties and cause further layout work.
  auto setze = [](FrameworkElement& e, const OstrelProperty<double>* p, double w) {
    if (e.GetValue(p) != w) e.SetValue(p, w);
  };
  auto schiebe = [](FrameworkElement& e, const Matrix& m) {
    if (!(e.GetValue(Visual::RenderTransformProperty) == m)) e.SetValue(Visual::RenderTransformProperty, m);
  };
  if (!GetValue(IsIndeterminateProperty)) {
    const double mi = GetValue(MinimumProperty), ma = GetValue(MaximumProperty);
    // An empty range counts as 0 and avoids a division by zero. For 0 to 200 with value 50, a
    // track 300 wide gets an indicator of 0.25 * 300 = 75.
    double f = ma > mi ? (GetValue(ValueProperty) - mi) / (ma - mi) : 0;
    f = std::clamp(f, 0.0, 1.0);
    setze(*anzeige_, FrameworkElement::WidthProperty, f * d);
    schiebe(*anzeige_, Matrix::Identity);
    return ergebnis;
  }
  const bool reduziert = BewegungReduziert(*this);
  if (reduziert) phase_ = 0.5;
  setze(*anzeige_, FrameworkElement::WidthProperty, 0.4 * d);
  // The indicator runs from just left of the track to just past its right edge. On a track 300
  // wide it is 120 wide and moves from -120 at phase 0 over 90, the centre, at 0.5 towards 300.
  // Reduced motion keeps it at the centre.
  schiebe(*anzeige_, Matrix::CreateTranslation((phase_ * 1.4 - 0.4) * d, 0));
  const graphics::Size spur{spur_->get_Lage().Width, spur_->get_Lage().Height};
  // The indicator leaves the track at both ends of its run, so the track clips it. The geometry is
  // built anew only when the track's size changes, not on every tick.
  if (!clipGroesse_ || !(*clipGroesse_ == spur)) {
    spur_->SetValue(Visual::ClipProperty, GeometryPtr(graphics::PathGeometry::Rectangle({0, 0, spur.Width, spur.Height})));
    clipGroesse_ = spur;
  }
  if (!reduziert)
    if (EingabeVerwaltung* v = EingabeVerwaltung::Von(this)) v->MeldeAnimation(lauf_);
  return ergebnis;
}

bool ProgressBar::Schritt(std::int64_t jetzt) {
  if (!GetValue(IsIndeterminateProperty) || BewegungReduziert(*this) || !IstSichtbar() || !EingabeVerwaltung::Von(this)) {
    // A start of -1 marks a stopped run, so the next one takes its first tick as time zero.
    start_ = -1;
    return false;
  }
  if (start_ < 0) start_ = jetzt;
  // The double remainder keeps the result from 0 up to but not including Periode even if the clock
  // steps back: with a period of 2000, a difference of -300 becomes 1700.
  const std::int64_t t = (((jetzt - start_) % Periode) + Periode) % Periode;
  phase_ = static_cast<double>(t) / static_cast<double>(Periode);
  InvalidateArrange();
  return true;
}

// One hidden ancestor is enough to stop the animation. The depth limit bounds the walk, and
// ancestors beyond it are not looked at.
bool ProgressBar::IstSichtbar() const {
  const Visual* v = this;
  for (std::int32_t i = 0; v && i <= HoechsteTiefe; ++i, v = v->get_VisualParent())
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) return false;
  return true;
}

void ProgressBar::ArtGeaendert() {
  start_ = -1;
  phase_ = 0;
  // A determinate bar needs no clip, and an old one would cut it off after a resize. Forgetting
  // the size makes the next indeterminate arrange set the clip again.
  if (!GetValue(IsIndeterminateProperty) && spur_) {
    spur_->ClearValue(Visual::ClipProperty, Vorrang::Lokal);
    clipGroesse_.reset();
  }
  InvalidateArrange();
}

// Schritt ends the run when the bar is hidden, so it must be registered again here. Resetting the
// start keeps the hidden time out of the phase.
void ProgressBar::SichtbarWieder() {
  if (!GetValue(IsIndeterminateProperty)) return;
  start_ = -1;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(this)) v->MeldeAnimation(lauf_);
}

// One template serves all bars. The part names must match those in OnApplyTemplate, or the bar
// finds nothing to size.
ControlTemplatePtr ProgressBar::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<ProgressBar>([](ProgressBar&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto spur = k.Teil(u"PART_Track", std::make_shared<Border>());
        spur->SetValue(FrameworkElement::MinHeightProperty, 4.0);
        k.Binde<graphics::BrushPtr>(spur.get(), Border::BackgroundProperty, [](Control& c) {
          auto eigener = c.GetValue(Control::BackgroundProperty);
          return eigener ? eigener : Spurpinsel();
        }, nullptr, {Control::BackgroundProperty});
        k.Binde<CornerRadius>(spur.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
        auto anzeige = k.Teil(u"PART_Indicator", std::make_shared<Border>());
        // Left alignment makes the set width grow from the track's left edge, which the
        // translation in ArrangeOverride also counts from.
        anzeige->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
        k.Binde<graphics::BrushPtr>(anzeige.get(), Border::BackgroundProperty,
                                    [](Control& c) { return TextElement::WirksamerVordergrund(&c); }, nullptr,
                                    {TextElement::ForegroundProperty});
        k.Binde<CornerRadius>(anzeige.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
        spur->set_Child(anzeige);
        return spur;
      });
  return vorlage;
}

}  // namespace ostrel::ui
