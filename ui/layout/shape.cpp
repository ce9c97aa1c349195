// Shape and Ellipse: layout box, geometry and pen caches, ink rectangle, and the
// hand-over of dash changes made on other threads.

#include "ui/layout/shape.h"

#include "ui/core/automation_daten.h"
#include <cmath>
#include <exception>
#include <string>

#include "base/fehler.h"
#include "ui/core/anwendung.h"
#include "ui/core/automation_daten.h"
#include "ui/core/dispatcher.h"
#include "ui/core/faden.h"

namespace ostrel::ui {

// Lays out, draws and hit-tests one geometry with a fill and a stroke. Arrange builds the geometry
// through BaueGerendert and keeps it with the inputs it was built for; HoleStift builds the pen
// when render or hit testing first needs it. Property changes discard the pen or outdate the
// geometry, then invalidate layout or drawing. Changes from other threads only set atomic flags in
// Fremd, and the owner thread turns them into the same invalidations, from a posted call or at the
// start of measure.
std::string_view NameVon(Stretch s) noexcept {
  switch (s) {
    case Stretch::None: return "None";
    case Stretch::Fill: return "Fill";
    case Stretch::Uniform: return "Uniform";
    case Stretch::UniformToFill: return "UniformToFill";
  }
  return "?";
}

// What other threads may touch: the three flags and the way to the dispatcher. The
// shape pointer is read only on the owner thread, where it is also cleared.
struct Shape::Fremd final : graphics::DoubleCollection::Beobachter, std::enable_shared_from_this<Shape::Fremd> {
  std::atomic<int> stift{0};
  std::atomic<int> geometrie{0};
  std::atomic<int> gepostet{0};
  std::atomic<Shape*> shape{nullptr};
  std::weak_ptr<Dispatcher> dispatcher;

  void WerteGeaendert() noexcept override { Melde(true); }

  void Melde(bool stiftFlag) noexcept {
    (stiftFlag ? stift : geometrie).store(1);
    // Only the call that turns 0 into 1 posts, so three changes in a row queue one call.
    // VerarbeiteFremde sets it back to 0, also when there was no dispatcher to post to.
    if (gepostet.exchange(1) != 0) return;
    auto d = dispatcher.lock();
    if (!d) return;  // without a dispatcher the next measure applies the change
    try {
      // The queued call owns Fremd, not the shape, so it may run after the shape is gone: it then
      // finds a null pointer and does nothing.
      d->Post(DispatcherPrioritaet::Normal, [selbst = shared_from_this()] {
        if (Shape* s = selbst->shape.load()) s->VerarbeiteFremde();
      });
    } catch (...) {
      // A full or ended queue: the flags stay for the next measure, and a later
      // change may post again.
      gepostet.store(0);
    }
  }
};

namespace {

using graphics::BrushPtr;
using graphics::PenLineCap;
using graphics::PenLineJoin;

Shape& Als(OstrelObject& o) { return static_cast<Shape&>(o); }

// Metadata for pen inputs that do not enter the measured size: a change discards the pen and
// refreshes the ink without a new measure. StrokeThickness registers its own reaction because
// layout depends on it.
template <class T>
PropertyMetadata<T> Stiftwert(T standard, std::function<bool(const T&)> pruefe) {
  return {.Standardwert = standard,
          .Geaendert = [](OstrelObject& o, const T&, const T&) { Als(o).StiftGeaendert(false); },
          .Pruefe = std::move(pruefe)};
}

bool Endlich(const double& x) { return std::isfinite(x); }

}  // namespace

OstrelProperty<BrushPtr>* const Shape::FillProperty = OstrelProperty<>::Register<Shape, BrushPtr>(
    u"Fill", {.Geaendert = [](OstrelObject& o, const BrushPtr&, const BrushPtr&) { Als(o).InvalidateVisual(); }});
OstrelProperty<BrushPtr>* const Shape::StrokeProperty = OstrelProperty<>::Register<Shape, BrushPtr>(
    u"Stroke",
    {.Geaendert = [](OstrelObject& o, const BrushPtr& alt, const BrushPtr& neu) { Als(o).StrichGeaendert(alt, neu); }});
OstrelProperty<double>* const Shape::StrokeThicknessProperty = OstrelProperty<>::Register<Shape, double>(
    u"StrokeThickness", {.Standardwert = 1.0,
                         .Geaendert = [](OstrelObject& o, const double&, const double&) { Als(o).StiftGeaendert(true); },
                         .Pruefe = [](const double& x) { return std::isfinite(x) && x >= 0 && x <= HoechsteDicke; }});
OstrelProperty<DoubleCollectionPtr>* const Shape::StrokeDashArrayProperty =
    OstrelProperty<>::Register<Shape, DoubleCollectionPtr>(
        u"StrokeDashArray", {.Geaendert = [](OstrelObject& o, const DoubleCollectionPtr& alt,
                                             const DoubleCollectionPtr& neu) { Als(o).MusterGeaendert(alt, neu); }});
OstrelProperty<double>* const Shape::StrokeDashOffsetProperty =
    OstrelProperty<>::Register<Shape, double>(u"StrokeDashOffset", Stiftwert<double>(0.0, Endlich));
// The unsigned cast turns a negative raw value into a huge one, so one comparison rejects both
// ends of the range.
OstrelProperty<PenLineJoin>* const Shape::StrokeLineJoinProperty = OstrelProperty<>::Register<Shape, PenLineJoin>(
    u"StrokeLineJoin",
    Stiftwert<PenLineJoin>(PenLineJoin::Miter, [](const PenLineJoin& j) { return static_cast<std::uint32_t>(j) < 3; }));
OstrelProperty<double>* const Shape::StrokeMiterLimitProperty = OstrelProperty<>::Register<Shape, double>(
    u"StrokeMiterLimit", Stiftwert<double>(10.0, [](const double& x) { return std::isfinite(x) && x >= 1; }));
OstrelProperty<PenLineCap>* const Shape::StrokeLineCapProperty = OstrelProperty<>::Register<Shape, PenLineCap>(
    u"StrokeLineCap",
    Stiftwert<PenLineCap>(PenLineCap::Flat, [](const PenLineCap& c) { return static_cast<std::uint32_t>(c) < 3; }));
OstrelProperty<Stretch>* const Shape::StretchProperty = [] {
  auto* p = OstrelProperty<>::Register<Shape, Stretch>(
      u"Stretch", {.Standardwert = Stretch::None,
                   .Geaendert = [](OstrelObject& o, const Stretch&, const Stretch&) { Als(o).GeometrieGeaendert(); },
                   .Pruefe = [](const Stretch& s) { return static_cast<std::uint8_t>(s) < 4; }});
  // With the inherited None, Flaeche yields no box and an ellipse would draw nothing, hence its
  // own default.
  p->OverrideMetadata(&Ellipse::KlassenTyp(), Stretch::Fill);
  return p;
}();

std::string Shape::ListeVoll() {
  return "Die Liste wird schon von " + std::to_string(graphics::DoubleCollection::HoechstensBeobachter) +
         " Elementen beobachtet; diese Form folgt ihren Änderungen nicht.";
}

Shape::Shape() : fremd_(std::make_shared<Fremd>()) {
  // The weak reference does not keep the dispatcher alive. A shape created on a thread without one
  // has its reports applied by the next measure.
  if (Dispatcher* d = Dispatcher::get_Aktuell()) fremd_->dispatcher = d->weak_from_this();
  fremd_->shape.store(this);
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Bild);
}

Shape::~Shape() {
  // Cleared on the owner thread, where queued calls also read it, so none of them can reach a
  // destroyed shape.
  fremd_->shape.store(nullptr);
  // The collection was given a raw pointer, so it has to drop it before fremd_ is released.
  if (muster_) muster_->Vergiss(fremd_.get());
}

// Without a stroke brush the thickness counts as 0, so layout reserves no room for a stroke that
// is not painted.
double Shape::get_Wirksam() const { return GetValue(StrokeProperty) ? GetValue(StrokeThicknessProperty) : 0.0; }

// Asks for the stroke thickness alone, except for UniformToFill, which asks for a square: 100 × 60
// gives 100 × 100, infinity × 60 gives 60 × 60, and two infinite sides fall back to the thickness.
graphics::Size Shape::MesseFlaeche(double aw, double ah, double t) const {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  if (GetValue(StretchProperty) == Stretch::UniformToFill) {
    if (aw == Inf && ah == Inf) return {t, t};
    const double seite = (aw == Inf || ah == Inf) ? std::min(aw, ah) : std::max(aw, ah);
    return {seite, seite};
  }
  return {t, t};
}

double Shape::Positiv(double x) noexcept { return std::isfinite(x) && x > 0 ? x : 0; }

graphics::Size Shape::MeasureOverride(double width, double height) {
  // Runs first so that the size is computed after pending reports, including those whose post
  // failed.
  VerarbeiteFremde();
  const graphics::Size s = MesseFlaeche(width, height, get_Wirksam());
  return {Positiv(s.Width), Positiv(s.Height)};
}

// The stroke is centred on the outline, so the box is inset by half the thickness. For 100 × 60
// and thickness 4, Fill gives (2, 2, 96, 56), Uniform a square of 56 and UniformToFill one of 96.
// None returns Ok = false.
Shape::Kasten Shape::Flaeche(double width, double height, double t) const {
  const double iw = std::max(width - t, 0.0), ih = std::max(height - t, 0.0);
  switch (GetValue(StretchProperty)) {
    case Stretch::None: return {};
    case Stretch::Uniform: {
      const double seite = std::min(iw, ih);
      return {true, t / 2, t / 2, seite, seite};
    }
    case Stretch::UniformToFill: {
      const double seite = std::max(iw, ih);
      return {true, t / 2, t / 2, seite, seite};
    }
    case Stretch::Fill: break;
  }
  return {true, t / 2, t / 2, iw, ih};
}

bool Shape::IstEndlich(const graphics::PathGeometry& g) noexcept {
  for (const graphics::Point& p : g.get_Points())
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
  // Checked apart from the points, because the extent between two huge finite coordinates can
  // overflow to infinity.
  const Rect& b = g.get_Bounds();
  return std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.Width) && std::isfinite(b.Height);
}

graphics::Size Shape::ArrangeOverride(double width, double height) {
  const double t = get_Wirksam();
  const Stretch s = GetValue(StretchProperty);
  const std::int32_t v = geometrieStand_;
  const Anordnung& a = anordnung_;
  // The geometry is reused only if size, stretch, thickness and geometry counter all match the
  // last build.
  if (a.Gueltig && graphics::ZahlGleich(a.Width, width) && graphics::ZahlGleich(a.Height, height) && a.Art == s &&
      graphics::ZahlGleich(a.Dicke, t) && a.Stand == v) {
    // Join and miter limit are not part of the comparison, yet the ink depends on them.
    NeueTinte();
    return a.Ergebnis;
  }
  anordnung_.Ergebnis = {width, height};
  gerendert_ = BaueGerendert(width, height, t);
  if (gerendert_ && !IstEndlich(*gerendert_)) gerendert_.reset();
  // If building raised another geometry change, the counter has moved on; the result is kept for
  // now but the next arrange builds again.
  anordnung_.Gueltig = geometrieStand_ == v;
  anordnung_.Dicke = t;
  anordnung_.Stand = v;
  anordnung_.Art = s;
  anordnung_.Width = width;
  anordnung_.Height = height;
  NeueTinte();
  return {width, height};
}

// Widens the geometry's bounds by the farthest reach of the stroke. Bounds (2, 2, 96, 56) with
// thickness 4 and miter limit 10 give e = 2 · 10 = 20 and ink (-18, -18, 136, 96).
void Shape::NeueTinte() {
  Rect r{0, 0, 0, 0};
  // UniformToFill is clipped to the layout box when drawn, so nothing can stick out.
  if (gerendert_ && GetValue(StretchProperty) != Stretch::UniformToFill) {
    const bool gehrung = GetValue(StrokeLineJoinProperty) == graphics::PenLineJoin::Miter;
    // Root 2 is the floor because the corner of a square line end lies that many half thicknesses
    // from the end point.
    const double m = gehrung ? std::max(GetValue(StrokeMiterLimitProperty), Wurzel2) : Wurzel2;
    const double e = get_Wirksam() / 2 * m;
    const Rect& b = gerendert_->get_Bounds();
    r = {b.X - e, b.Y - e, b.Width + 2 * e, b.Height + 2 * e};
    if (!std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.Width) || !std::isfinite(r.Height))
      r = {0, 0, 0, 0};
  }
  if (r == tinte_) return;
  // Invalidated once with the old ink and once with the new, since get_Zeichenbereich includes
  // tinte_ and both areas need repainting.
  InvalidateVisual();
  tinte_ = r;
  InvalidateVisual();
}

Rect Shape::get_Zeichenbereich() const { return FrameworkElement::get_Zeichenbereich().Union(tinte_); }

void Shape::VerwirfStift() noexcept {
  stiftGueltig_ = false;
  stift_.reset();
  ++stiftStand_;
}

graphics::PenPtr Shape::HoleStift() {
  if (stiftGueltig_) return stift_;
  // Remembered so that a pen change during the build leaves the new pen unmarked as valid; the
  // next call then builds again.
  const std::int32_t v = stiftStand_;
  graphics::PenPtr stift;
  bool negativ = false;
  const BrushPtr strich = GetValue(StrokeProperty);
  const double dicke = GetValue(StrokeThicknessProperty);
  if (strich && dicke > 0) {
    std::vector<double> striche;
    if (const DoubleCollectionPtr muster = GetValue(StrokeDashArrayProperty)) {
      striche = muster->Werte();
      for (double x : striche) negativ = negativ || x < 0;
      // One negative entry drops the whole pattern: {4, -1, 2} is drawn as a solid line.
      if (negativ) striche.clear();
    }
    stift = std::make_shared<const graphics::Pen>(strich, dicke, GetValue(StrokeLineJoinProperty),
                                                  GetValue(StrokeLineCapProperty), GetValue(StrokeMiterLimitProperty),
                                                  striche, GetValue(StrokeDashOffsetProperty));
  }
  stift_ = stift;
  stiftGueltig_ = stiftStand_ == v;
  // Reported after the pen is cached, so repeated drawing with that pen does not repeat the
  // message.
  if (negativ) Anwendung::Melde(std::make_exception_ptr(ArgumentFehler(NegativesMuster)));
  return stift;
}

// The clip is rebuilt only when the arranged size changes. The initial size of -1 × -1 matches no
// real one.
graphics::GeometryPtr Shape::HoleBeschnitt() {
  const graphics::Size groesse{get_Lage().Width, get_Lage().Height};
  if (!beschnitt_ || !(beschnittFuer_ == groesse)) {
    beschnitt_ = graphics::PathGeometry::Rectangle({0, 0, groesse.Width, groesse.Height});
    beschnittFuer_ = groesse;
  }
  return beschnitt_;
}

void Shape::OnRender(DrawingContext& dc) {
  if (!gerendert_) return;
  const BrushPtr fuellung = GetValue(FillProperty);
  const graphics::PenPtr stift = HoleStift();
  if (!fuellung && !stift) return;
  if (GetValue(StretchProperty) == Stretch::UniformToFill) {
    dc.PushClip(HoleBeschnitt());
    dc.DrawGeometry(fuellung, stift, gerendert_);
    dc.Pop();
  } else {
    dc.DrawGeometry(fuellung, stift, gerendert_);
  }
}

bool Shape::HitTestCore(double x, double y) {
  if (!gerendert_) return false;
  // The interior counts only with a fill brush; an unfilled shape is hit on its stroke alone.
  if (GetValue(FillProperty) && gerendert_->Contains(x, y)) return true;
  const graphics::PenPtr stift = HoleStift();
  return stift && gerendert_->StrokeContains(stift.get(), x, y);
}

void Shape::StiftGeaendert(bool auchMessen) {
  VerwirfStift();
  if (auchMessen) InvalidateMeasure();
  InvalidateVisual();
  // When measure was invalidated, the following arrange refreshes the ink instead.
  if (!auchMessen) NeueTinte();
}

void Shape::StrichGeaendert(const BrushPtr& alt, const BrushPtr& neu) {
  VerwirfStift();
  // Gaining or losing the brush switches the effective thickness between 0 and StrokeThickness,
  // which changes layout. Swapping one brush for another only needs a repaint.
  if (static_cast<bool>(alt) != static_cast<bool>(neu)) {
    InvalidateMeasure();
    InvalidateVisual();
  } else {
    InvalidateVisual();
    NeueTinte();
  }
}

void Shape::GeometrieGeaendert() {
  anordnung_.Gueltig = false;
  ++geometrieStand_;
  InvalidateMeasure();
  InvalidateVisual();
}

void Shape::MusterGeaendert(const DoubleCollectionPtr& alt, const DoubleCollectionPtr& neu) {
  if (alt) alt->Vergiss(fremd_.get());
  muster_ = neu;
  // A refused registration is reported, but the collection stays in use: its present values are
  // drawn, later edits are not followed.
  if (neu && !neu->Beobachte(fremd_.get())) MeldeVoll();
  VerwirfStift();
  InvalidateVisual();
  NeueTinte();
}

void Shape::MeldeVoll() { Anwendung::Melde(std::make_exception_ptr(UngueltigeOperation(ListeVoll()))); }

void Shape::Verarbeite(bool stift) {
  try {
    if (stift) {
      VerwirfStift();
      InvalidateVisual();
      NeueTinte();
    } else {
      GeometrieGeaendert();
    }
  } catch (...) {
    // Errors go to the application's handler; an unaccepted one continues to the caller.
    if (!Anwendung::Melde(std::current_exception())) throw;
  }
}

void Shape::MeldeFremd(bool stift) noexcept { fremd_->Melde(stift); }

bool Shape::get_VerarbeitungGepostet() const noexcept { return fremd_->gepostet.load() != 0; }

void Shape::VerarbeiteFremde() {
  // On a foreign thread the flags stay set for the owner.
  if (get_Besitzer() != ThreadKennung()) return;
  fremd_->gepostet.store(0, std::memory_order_release);
  // Taking the flag also clears it, so any number of reports leads to one invalidation.
  const bool stift = fremd_->stift.exchange(0) != 0;
  const bool geometrie = fremd_->geometrie.exchange(0) != 0;
  if (stift) Verarbeite(true);
  if (geometrie) Verarbeite(false);
}

// Halves the inset box into radii: (2, 2, 96, 56) gives centre (50, 30) and radii 48 and 28. Null
// means there is nothing to draw.
graphics::GeometryPtr Ellipse::BaueGerendert(double width, double height, double dicke) {
  const Kasten k = Flaeche(width, height, dicke);
  if (!k.Ok) return nullptr;
  const double rx = k.W / 2, ry = k.H / 2;
  graphics::GeometryPtr g = graphics::PathGeometry::Ellipse(k.X + rx, k.Y + ry, rx, ry);
  return IstEndlich(*g) ? g : nullptr;
}

}  // namespace ostrel::ui
