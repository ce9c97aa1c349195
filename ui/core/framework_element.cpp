// FrameworkElement: the size rules of measure and arrange, and flow direction.

#include "ui/core/framework_element.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <tuple>

#include "ui/core/nahtstellen.h"
#include "ui/core/visual_intern.h"
#include "ui/core/wert.h"
#include "ui/core/zahlenpaar.h"

namespace ostrel::ui {

namespace detail {
extern std::atomic<bool> lebenszyklusAn;  // routed_event.cpp
}

namespace {

constexpr double Unendlich = std::numeric_limits<double>::infinity();

// The properties below are all cached for layout (LiesLayoutwerte).
template <class T>
Aenderungshandler<T> Messen() {
  // The cast is unchecked, so a property with this handler must belong to a UIElement type. Margin
  // and the size limits pass true because MeasureCore reads them.
  return [](OstrelObject& o, const T&, const T&) { static_cast<UIElement&>(o).LayoutwertGeaendert(true); };
}
template <class T>
Aenderungshandler<T> Anordnen() {
  // Passes false because the alignments that use it matter only when OrdneAn places the element;
  // MeasureCore does not read them.
  return [](OstrelObject& o, const T&, const T&) { static_cast<UIElement&>(o).LayoutwertGeaendert(false); };
}

// NaN, infinite and negative sizes count as 0. std::clamp alone would not catch a NaN, because
// comparisons with it are false.
double Saeubere0(double w) { return std::isfinite(w) && w >= 0 ? w : 0; }

}  // namespace

std::string_view NameVon(HorizontalAlignment a) noexcept {
  switch (a) {
    case HorizontalAlignment::Left: return "Left";
    case HorizontalAlignment::Center: return "Center";
    case HorizontalAlignment::Right: return "Right";
    case HorizontalAlignment::Stretch: return "Stretch";
  }
  // Reached only with a number outside the enumeration, such as a cast integer; the name is then
  // empty.
  return {};
}

std::string_view NameVon(VerticalAlignment a) noexcept {
  switch (a) {
    case VerticalAlignment::Top: return "Top";
    case VerticalAlignment::Center: return "Center";
    case VerticalAlignment::Bottom: return "Bottom";
    case VerticalAlignment::Stretch: return "Stretch";
  }
  return {};
}

// NaN and positive infinity are each decided by their flag; negative infinity and negative numbers
// always fail. Width, for example, accepts NaN but not infinity, and MaxWidth the reverse.
bool FrameworkElement::IstLaenge(double w, bool nanErlaubt, bool unendlichErlaubt) noexcept {
  if (std::isnan(w)) return nanErlaubt;
  if (w == Unendlich) return unendlichErlaubt;
  return w >= 0 && std::isfinite(w);
}

template <class TOwner>
OstrelProperty<double>* FrameworkElement::Laenge(std::u16string_view name, bool nanErlaubt, bool unendlichErlaubt,
                                                 double standard) {
  return OstrelProperty<>::Register<TOwner, double>(
      name, {.Standardwert = standard,
             .Geaendert = Messen<double>(),
             .Pruefe = [nanErlaubt, unendlichErlaubt](const double& w) { return IstLaenge(w, nanErlaubt, unendlichErlaubt); }});
}

OstrelProperty<Objekt>* const FrameworkElement::DataContextProperty =
    OstrelProperty<>::Register<FrameworkElement, Objekt>(u"DataContext", {.Erbt = true});
// The NaN default means that no width is fixed; Grenzen then leaves just the minimum and maximum
// as bounds.
OstrelProperty<double>* const FrameworkElement::WidthProperty =
    Laenge<FrameworkElement>(u"Width", true, false, std::numeric_limits<double>::quiet_NaN());
OstrelProperty<double>* const FrameworkElement::HeightProperty =
    Laenge<FrameworkElement>(u"Height", true, false, std::numeric_limits<double>::quiet_NaN());
OstrelProperty<double>* const FrameworkElement::MinWidthProperty = Laenge<FrameworkElement>(u"MinWidth", false, false, 0);
OstrelProperty<double>* const FrameworkElement::MinHeightProperty =
    Laenge<FrameworkElement>(u"MinHeight", false, false, 0);
// The infinite default matters to LiesLayoutwerte: a finite maximum sets einfach_ to false and
// sends the element through OrdneMitRandAn.
OstrelProperty<double>* const FrameworkElement::MaxWidthProperty =
    Laenge<FrameworkElement>(u"MaxWidth", false, true, Unendlich);
OstrelProperty<double>* const FrameworkElement::MaxHeightProperty =
    Laenge<FrameworkElement>(u"MaxHeight", false, true, Unendlich);
OstrelProperty<Thickness>* const FrameworkElement::MarginProperty = OstrelProperty<>::Register<FrameworkElement, Thickness>(
    u"Margin", {.Geaendert = Messen<Thickness>(), .Pruefe = [](const Thickness& t) { return t.get_IstEndlich(); }});
OstrelProperty<HorizontalAlignment>* const FrameworkElement::HorizontalAlignmentProperty =
    OstrelProperty<>::Register<FrameworkElement, HorizontalAlignment>(
        u"HorizontalAlignment", {.Standardwert = HorizontalAlignment::Stretch,
                                 .Geaendert = Anordnen<HorizontalAlignment>(),
                                 .Pruefe = [](const HorizontalAlignment& a) { return static_cast<std::uint8_t>(a) < 4; }});
OstrelProperty<VerticalAlignment>* const FrameworkElement::VerticalAlignmentProperty =
    OstrelProperty<>::Register<FrameworkElement, VerticalAlignment>(
        u"VerticalAlignment", {.Standardwert = VerticalAlignment::Stretch,
                               .Geaendert = Anordnen<VerticalAlignment>(),
                               .Pruefe = [](const VerticalAlignment& a) { return static_cast<std::uint8_t>(a) < 4; }});
OstrelProperty<std::optional<std::u16string>>* const FrameworkElement::NameProperty =
    OstrelProperty<>::Register<FrameworkElement, std::optional<std::u16string>>(
        u"Name", {.Pruefe = [](const std::optional<std::u16string>& n) {
          // Having no name is valid; a name that is present must pass IstName.
          return !n || IstName(*n);
        }});
OstrelProperty<Objekt>* const FrameworkElement::TagProperty = OstrelProperty<>::Register<FrameworkElement, Objekt>(u"Tag");
OstrelProperty<FlowDirection>* const FrameworkElement::FlowDirectionProperty =
    OstrelProperty<>::Register<FrameworkElement, FlowDirection>(
        u"FlowDirection",
        {.Erbt = true,
         .Geaendert =
             [](OstrelObject& o, const FlowDirection&, const FlowDirection& neu) {
               auto& e = static_cast<FrameworkElement&>(o);
               // Areas collected below this element were reported under the old mirroring.
               EntleereSammlung();
               // OrdneAn and get_DarstellungRechtsNachLinks read rtl_ instead of the property, so
               // it must follow each change here, before RichtungGeaendert runs. linksNachRechts_
               // is its complement and has to be set together with it.
               e.rtl_ = neu == FlowDirection::RightToLeft;
               e.linksNachRechts_ = !e.rtl_;
               e.RichtungGeaendert();
             },
         .Pruefe = [](const FlowDirection& f) { return static_cast<std::uint8_t>(f) < 2; }});
OstrelProperty<StylePtr>* const FrameworkElement::StyleProperty = OstrelProperty<>::Register<FrameworkElement, StylePtr>(
    u"Style", {.Geaendert = [](OstrelObject& o, const StylePtr&, const StylePtr& neu) {
      static_cast<FrameworkElement&>(o).StilGeaendert(neu);
    }});
OstrelProperty<ThemePtr>* const FrameworkElement::ThemeProperty = OstrelProperty<>::Register<FrameworkElement, ThemePtr>(
    u"Theme", {.Erbt = true, .Geaendert = [](OstrelObject& o, const ThemePtr& alt, const ThemePtr& neu) {
      // Null stands for the light default theme.
      static_cast<FrameworkElement&>(o).ThemeGewechselt(alt.get(), neu.get());
    }});

OstrelProperty<Wert>* FrameworkElement::ToolTipEigenschaft() {
  // The function-local static registers the property on the first call, so a static initialiser in
  // another source file may ask for it before ToolTipProperty below is set. Later calls return the
  // same pointer.
  static OstrelProperty<Wert>* const p = OstrelProperty<>::RegisterAttached<ToolTipBesitzer, Wert>(
      u"ToolTip", {.Geaendert = [](OstrelObject& o, const Wert& alt, const Wert& neu) {
        // While no handler is installed in Nahtstellen, a tool tip is merely stored and nothing
        // reacts to it.
        if (Nahtstellen::ToolTipGeaendert) Nahtstellen::ToolTipGeaendert(o, alt, neu);
      }});
  return p;
}
OstrelProperty<Wert>* const FrameworkElement::ToolTipProperty = ToolTipEigenschaft();

RoutedEvent<RoutedEventArgs>* const FrameworkElement::LoadedEvent = [] {
  auto* e = EventManager::Register<RoutedEventArgs>(u"Loaded", RoutingStrategy::Direct, &KlassenTyp());
  // The mark is set before the constant gets its value, so code that reaches the event through
  // LoadedEvent finds it already marked.
  e->MarkiereLebenszyklus();
  return e;
}();
RoutedEvent<RoutedEventArgs>* const FrameworkElement::UnloadedEvent = [] {
  auto* e = EventManager::Register<RoutedEventArgs>(u"Unloaded", RoutingStrategy::Direct, &KlassenTyp());
  e->MarkiereLebenszyklus();
  return e;
}();
// The request bubbles, so an ancestor of the target can handle it.
RoutedEvent<RequestBringIntoViewEventArgs>* const FrameworkElement::RequestBringIntoViewEvent =
    EventManager::Register<RequestBringIntoViewEventArgs>(u"RequestBringIntoView", RoutingStrategy::Bubble,
                                                          &KlassenTyp());

bool FrameworkElement::get_LebenszyklusAn() noexcept { return detail::lebenszyklusAn.load(std::memory_order_acquire); }

// A new object has had no change notification yet, so the cached direction is read from the
// property once; later changes arrive through the handler of FlowDirectionProperty.
FrameworkElement::FrameworkElement() : rtl_(GetValue(FlowDirectionProperty) == FlowDirection::RightToLeft) {
  // OrdneAn casts a parent to FrameworkElement on the strength of this flag alone, so it must be
  // true for no other kind of visual.
  istRahmenelement_ = true;
  linksNachRechts_ = !rtl_;
}

// Merges a wanted length with its limits into one range. With limits 10 and 100, NaN gives {10,
// 100}, 50 gives {50, 50} and 200 gives {100, 100}. The minimum beats the maximum: 50 with limits
// 120 and 100 gives {120, 120}. The first number is therefore never above the second, which
// std::clamp in MeasureCore requires.
std::pair<double, double> FrameworkElement::Grenzen(double wert, double min, double max) noexcept {
  const double hoechst = std::max(std::min(std::isnan(wert) ? Unendlich : wert, max), min);
  const double kleinst = std::max(std::min(hoechst, std::isnan(wert) ? 0 : wert), min);
  return {kleinst, hoechst};
}

// Serves both axes, so the two alignment enumerations must keep the same numbering: 0 near edge, 1
// centre, 2 far edge, 3 stretch. With 100 available and a size of 40 the offsets are 0, 30, 60 and
// 30. With a size of 140, centre gives -20 and the far edge -40, but stretch stays at 0 and
// overflows on one side only.
double FrameworkElement::Versatz(std::uint8_t ausrichtung, double verfuegbar, double groesse) noexcept {
  switch (ausrichtung) {
    case 0: return 0;
    case 2: return verfuegbar - groesse;
    case 3: return groesse > verfuegbar ? 0 : (verfuegbar - groesse) * 0.5;
    default: return (verfuegbar - groesse) * 0.5;
  }
}

void FrameworkElement::LiesLayoutwerte() const {
  UIElement::LiesLayoutwerte();
  aussenrand_ = GetValue(MarginProperty);
  std::tie(minBreite_, maxBreite_) = Grenzen(GetValue(WidthProperty), GetValue(MinWidthProperty), GetValue(MaxWidthProperty));
  std::tie(minHoehe_, maxHoehe_) = Grenzen(GetValue(HeightProperty), GetValue(MinHeightProperty), GetValue(MaxHeightProperty));
  // A margin of -0.0 fails this test, because adding it is not the same as adding the +0.0 of the
  // short path: -0.0 + -0.0 stays -0.0, while -0.0 + 0.0 is +0.0.
  const auto plusNull = [](double d) { return d == 0 && !std::signbit(d); };
  // The maxima come from Grenzen, so a fixed Width of 50 makes maxBreite_ 50 and rules out the
  // short path. The minima need no test, since OrdneAn receives them through begrenzt_.
  einfach_ = plusNull(aussenrand_.Left) && plusNull(aussenrand_.Top) && plusNull(aussenrand_.Right) &&
             plusNull(aussenrand_.Bottom) && maxBreite_ == Unendlich && maxHoehe_ == Unendlich;
  waagrecht_ = GetValue(HorizontalAlignmentProperty);
  senkrecht_ = GetValue(VerticalAlignmentProperty);
}

graphics::Size FrameworkElement::MeasureCore(double w, double h) {
  // A pending theme style may set margin or size properties, so it is applied before the cached
  // values are refreshed.
  WendeThemeStilAnFallsOffen();
  SichereLayoutwerte();
  // Copies: MeasureOverride may change the element's own properties.
  const Thickness m = aussenrand_;
  const double minW = minBreite_, maxW = maxBreite_, minH = minHoehe_, maxH = maxHoehe_;
  // The content is offered the slot without the margin, held within the limits. A width of 200
  // with margins of 10 on both sides and a maximum of 100 offers 100; if the content answers 60,
  // the element asks for 80. A margin larger than the slot offers 0 before the limits apply.
  const double iw = std::clamp(std::max(0.0, w - (m.Left + m.Right)), minW, maxW);
  const double ih = std::clamp(std::max(0.0, h - (m.Top + m.Bottom)), minH, maxH);
  const graphics::Size d = MeasureOverride(iw, ih);
  const double dw = std::clamp(Saeubere0(d.Width), minW, maxW);
  const double dh = std::clamp(Saeubere0(d.Height), minH, maxH);
  // Kept without margin and not cut to the offer, because OrdneAn starts from it. With a Width of
  // 300 in a slot of 200, 300 is stored here while the parent is told 200.
  begrenzt_ = {dw, dh};
  return {std::min(std::max(dw + m.Left + m.Right, 0.0), w), std::min(std::max(dh + m.Top + m.Bottom, 0.0), h)};
}

[[gnu::always_inline]] inline void FrameworkElement::OrdneAn(double x, double y, double w, double h, Thickness m,
                                                             double maxW, double maxH) {
  // Copied before ArrangeOverride runs, so that size and offset follow the same alignment even if
  // the override changes the property.
  const auto ha = waagrecht_;
  const auto va = senkrecht_;
  const double aw = std::max(0.0, w - (m.Left + m.Right));
  const double ah = std::max(0.0, h - (m.Top + m.Bottom));
  // Stretch fills the slot but does not go below the measured size, and the maximum wins over
  // both. A slot of 200, a measured 60 and a maximum of 100 give 100, which Versatz then centres
  // at offset 50.
  double breite = std::min(ha == HorizontalAlignment::Stretch ? std::max(aw, begrenzt_.Width) : begrenzt_.Width, maxW);
  double hoehe = std::min(va == VerticalAlignment::Stretch ? std::max(ah, begrenzt_.Height) : begrenzt_.Height, maxH);
  // A visual with children collects their dirty reports while it places them (a scroll
  // viewer's children take the viewer's own seams instead).
  const bool sammelt = get_Kinderzahl() > 0 && !fragtNachKindern_;
  // Whether to collect is decided once, because ArrangeOverride may add or remove children and the
  // begin and end calls must still pair up.
  Visual* vorher = sammelt ? BeginneSammeln() : nullptr;
  graphics::Size r;
  try {
    r = ArrangeOverride(breite, hoehe);
  } catch (...) {
    // The earlier collector is handed back on the failing path too; otherwise collecting would
    // stay open after the exception has left this element.
    if (sammelt) BeendeSammeln(vorher);
    throw;
  }
  if (sammelt) BeendeSammeln(vorher);
#if defined(__SSE2__)
  {
    // Both tests at once: a size that is finite and not negative replaces the slot's.
    const zahlenpaar::Paar antwort = zahlenpaar::Zwei(r.Width, r.Height);
    // Each axis is chosen on its own, as in the scalar branch below: an answer of (NaN, 30) to an
    // offer of (100, 50) gives (100, 30).
    const zahlenpaar::Paar groesse = zahlenpaar::Waehle(zahlenpaar::NichtNegativUndEndlich(antwort), antwort,
                                                        zahlenpaar::Zwei(breite, hoehe));
    breite = zahlenpaar::Erstes(groesse);
    hoehe = zahlenpaar::Zweites(groesse);
  }
#else
  if (std::isfinite(r.Width) && r.Width >= 0) breite = r.Width;
  if (std::isfinite(r.Height) && r.Height >= 0) hoehe = r.Height;
#endif
  // The offset uses the size that ArrangeOverride answered, not the one offered. A stretched
  // element that is offered 100 and answers 40 is therefore centred at 30.
  double links = x + m.Left + Versatz(static_cast<std::uint8_t>(ha), aw, breite);
  const double oben = y + m.Top + Versatz(static_cast<std::uint8_t>(va), ah, hoehe);
  // A parent that lays out right to left itself, unmirrored, needs the slot flipped;
  // one that renders mirrored flips its children anyway.
  const Visual* v = get_VisualParent();
  if (v && v->get_IstRahmenelement()) {
    const auto* eltern = static_cast<const FrameworkElement*>(v);
    // Mirrors the rectangle within the slot: with x 10, w 100, links 15 and breite 20 the result
    // is 85, so the gap of 5 on the left becomes a gap of 5 on the right.
    if (eltern->rtl_ && eltern->get_BleibtUngespiegelt()) links = x + (x + w) - links - breite;
  }
  // ArrangeOverride may have changed "UseLayoutRounding" or "Skalierung".
  SichereLayoutwerte();
  // Rounding comes after the flip, so that it applies to the edges where the element really ends
  // up.
  const Rect g = RundeGecacht(links, oben, breite, hoehe);
  SetzeLageGeprueft(g.X, g.Y, g.Width, g.Height);
}

void FrameworkElement::ArrangeCore(double x, double y, double w, double h) {
  // einfach_ is itself a cached value and may be read only after this refresh.
  SichereLayoutwerte();
  // The same rules with the values put in that the common element has, so that it
  // does not read its margin and maxima; the expressions stay the same, so do the
  // results, to the sign of a zero.
  if (einfach_) [[likely]]
    OrdneAn(x, y, w, h, Thickness{}, Unendlich, Unendlich);
  else
    OrdneMitRandAn(x, y, w, h);
}

// Apart, so that the common element's arrange keeps fewer registers.
[[gnu::noinline]] void FrameworkElement::OrdneMitRandAn(double x, double y, double w, double h) {
  // Margin and maxima are passed by value, so a change made inside ArrangeOverride does not affect
  // the placement already under way.
  OrdneAn(x, y, w, h, aussenrand_, maxBreite_, maxHoehe_);
}

graphics::Size FrameworkElement::MeasureOverride(double w, double h) {
  if (get_Kinderzahl() == 0) return {0, 0};  // a leaf: no snapshot to take and give back
  graphics::Size groesst{0, 0};
  // Measuring a child can run code that changes the child list; the loop walks the snapshot, so
  // its indices stay valid.
  KinderStand stand = NimmKinderStand();
  for (std::int32_t i = 0; i < stand.get_Count(); ++i) {
    auto* v = static_cast<Visual*>(stand.get_Item(i));
    // Empty entries and visuals that are no elements take no part in layout; this test is also
    // what makes the cast below valid.
    if (!v || !v->get_IstElement()) continue;
    auto* e = static_cast<UIElement*>(v);
    e->Measure(w, h);
    // Children share the same area, so each axis takes its own maximum: children of 50 x 20 and 30
    // x 40 ask for 50 x 40 together.
    groesst.Width = std::max(groesst.Width, e->get_Wunschgroesse().Width);
    groesst.Height = std::max(groesst.Height, e->get_Wunschgroesse().Height);
  }
  return groesst;
}

graphics::Size FrameworkElement::ArrangeOverride(double w, double h) {
  // A leaf, nearly every element a pass moves: without the frame the walk needs.
  if (get_Kinderzahl() == 0) [[likely]]
    return {w, h};
  return OrdneKinderAn(w, h);
}

// Every child element gets the whole area as its slot, so children overlap and their own margins
// and alignments decide where they sit. A derived class that wants them side by side has to
// override ArrangeOverride.
graphics::Size FrameworkElement::OrdneKinderAn(double w, double h) {
  KinderStand stand = NimmKinderStand();
  for (std::int32_t i = 0; i < stand.get_Count(); ++i)
    if (auto* v = static_cast<Visual*>(stand.get_Item(i)); v && v->get_IstElement()) static_cast<UIElement*>(v)->Arrange(0, 0, w, h);
  return {w, h};
}

bool FrameworkElement::get_DarstellungRechtsNachLinks() const {
  // A right-to-left element that stays unmirrored is excluded here; for children of such a parent
  // OrdneAn flips the slot instead.
  return rtl_ && !get_BleibtUngespiegelt();
}

void FrameworkElement::RichtungGeaendert() {
  SchreibrichtungGeaendert();
  // The last reported state is tested as well, because an element that has just lost its mirroring
  // needs the report too. Without that test its old mirrored placement would go unreported.
  if (get_Gespiegelt() || get_ZuletztGespiegelt()) MeldeSpiegelung();
}

void FrameworkElement::BringIntoView(double x, double y, double w, double h) {
  // The thread check comes first, so a call from the wrong thread is caught even when the
  // rectangle would be ignored.
  PruefeZugriff();
  // A rectangle with a NaN or infinite part raises no event and the caller is not told; negative
  // sizes are passed on.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
  // The arguments live on the stack for the duration of RaiseEvent, so a handler must not keep a
  // pointer to them.
  RequestBringIntoViewEventArgs e(RequestBringIntoViewEvent);
  e.Ziel = this;
  e.X = x;
  e.Y = y;
  e.Width = w;
  e.Height = h;
  RaiseEvent(&e);
}

}  // namespace ostrel::ui
