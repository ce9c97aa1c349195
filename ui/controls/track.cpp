/*
 * Divides a length among a thumb and the areas on either side of it, and paints evenly spaced
 * marks for a range. Masse holds the geometry by which ArrangeOverride turns the value into an
 * offset and WertFuerVerschiebung turns a displacement back into a value change, so both work with
 * the same free length. Without a viewport size Masse reads the thumb's desired size, so measuring
 * has to come before arranging. TickBar shares no state with Track and derives its marks from its
 * own properties in OnRender.
 */
#include "ui/controls/track.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/druckform.h"
#include "base/fehler.h"

namespace ostrel::ui {

namespace {
// Stands for "no viewport size"; it has to be tested with isnan, since NaN compares unequal even
// to itself.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool Endlich(const double& w) { return std::isfinite(w); }

// TOwner must derive from UIElement, because the change callback casts without a check. With
// messen false a change repeats just the arrange pass, enough for numbers that move children
// without altering their desired sizes.
template <class TOwner>
OstrelProperty<double>* Zahl(std::u16string_view name, double standard, bool messen,
                             std::function<bool(const double&)> pruefe) {
  return OstrelProperty<>::Register<TOwner, double>(
      name, {.Standardwert = standard,
             .Geaendert =
                 [messen](OstrelObject& o, const double&, const double&) {
                   auto& e = static_cast<UIElement&>(o);
                   messen ? e.InvalidateMeasure() : e.InvalidateArrange();
                 },
             .Pruefe = std::move(pruefe)});
}

void Neuzeichnen(OstrelObject& o) { static_cast<Visual&>(o).InvalidateVisual(); }
}  // namespace

std::string Bahnmasse::ToString() const {
  return Druckform("Bahnmasse").Feld("Laenge", Laenge).Feld("Griff", Griff).Feld("Bereich", Bereich).Fertig();
}

// ----- Track -----------------------------------------------------------------------

OstrelProperty<ui::Orientation>* const Track::OrientationProperty = OstrelProperty<>::Register<Track, ui::Orientation>(
    u"Orientation", {.Standardwert = ui::Orientation::Vertical,
                     .Geaendert = [](OstrelObject& o, const ui::Orientation&,
                                     const ui::Orientation&) { static_cast<UIElement&>(o).InvalidateMeasure(); },
                     .Pruefe = [](const ui::Orientation& w) { return static_cast<std::uint8_t>(w) < 2; }});
OstrelProperty<double>* const Track::MinimumProperty = Zahl<Track>(u"Minimum", 0, false, Endlich);
OstrelProperty<double>* const Track::MaximumProperty = Zahl<Track>(u"Maximum", 1, false, Endlich);
OstrelProperty<double>* const Track::ValueProperty = Zahl<Track>(u"Value", 0, false, Endlich);
OstrelProperty<double>* const Track::ViewportSizeProperty = Zahl<Track>(
    u"ViewportSize", NaN, false, [](const double& w) { return std::isnan(w) || (std::isfinite(w) && w >= 0); });
OstrelProperty<bool>* const Track::IsDirectionReversedProperty = OstrelProperty<>::Register<Track, bool>(
    u"IsDirectionReversed",
    {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { static_cast<UIElement&>(o).InvalidateArrange(); }});

Track::Track() = default;

// The type check comes before the tree is touched, so a refused element leaves the track
// unchanged; alt keeps the replaced element alive until the end.
void Track::Tausche(Platz platz, std::shared_ptr<FrameworkElement> neu) {
  std::shared_ptr<FrameworkElement> alt = platz == Platz::Thumb            ? thumb_
                                          : platz == Platz::DecreaseButton ? verringern_
                                                                           : erhoehen_;
  if (neu == alt) return;
  std::shared_ptr<ui::Thumb> neuerGriff;
  if (platz == Platz::Thumb && neu) {
    neuerGriff = std::dynamic_pointer_cast<ui::Thumb>(neu);
    if (!neuerGriff) throw ArgumentFehler("Der Platz Thumb nimmt nur einen Thumb.", "neu");
  }
  // Noted now because neu is moved from in the switch below.
  const bool neuDa = neu != nullptr;
  if (neu) AddVisualChild(neu.get());
  if (alt) RemoveVisualChild(alt.get());
  switch (platz) {
    case Platz::Thumb: thumb_ = std::move(neuerGriff); break;
    case Platz::DecreaseButton: verringern_ = std::move(neu); break;
    case Platz::IncreaseButton: erhoehen_ = std::move(neu); break;
  }
  // A newly added button lands behind the thumb in child order, so the thumb is taken out and
  // appended again: decrease, thumb, increase becomes decrease, increase, thumb. Emptying a button
  // slot cannot displace the thumb and skips this.
  if (thumb_ && platz != Platz::Thumb && neuDa && GetVisualChild(get_Kinderzahl() - 1) != thumb_.get()) {
    // Held by the slot while it is out of the tree for a moment.
    RemoveVisualChild(thumb_.get());
    AddVisualChild(thumb_.get());
  }
  InvalidateMeasure();
}

// With a viewport the thumb covers the share V / (R + V) of the track: length 200, range 100 and
// viewport 25 give 200 * 25 / 125 = 40. Without one it takes its desired size along the axis.
Bahnmasse Track::Masse(double width, double height) const {
  const bool senkrecht = GetValue(OrientationProperty) == ui::Orientation::Vertical;
  const double L = senkrecht ? height : width;
  double R = GetValue(MaximumProperty) - GetValue(MinimumProperty);
  // A maximum below the minimum counts as an empty range.
  if (std::isnan(R) || R < 0) R = 0;
  double T;
  const double V = GetValue(ViewportSizeProperty);
  if (std::isnan(V)) {
    T = thumb_ ? (senkrecht ? thumb_->get_Wunschgroesse().Height : thumb_->get_Wunschgroesse().Width) : 0;
  } else {
    const double summe = R + V;
    // Range and viewport both zero, or a sum that overflows, make the thumb fill the track.
    T = summe > 0 && std::isfinite(summe) ? L * V / summe : L;
  }
  // L * V can overflow to infinity even when the sum is finite.
  if (!std::isfinite(T)) T = L;
  // The inner min lets a very short track win over KleinsterGriff: with L = 5 the thumb is 5 long,
  // not 8.
  T = std::min(std::max(T, std::min(KleinsterGriff, L)), L);
  return {L, T, R};
}

// Reverses the offset computed in ArrangeOverride: with length 200, thumb 40 and range 100 the
// free length is 160, so moving by 16 yields 10. The result is a difference and is not clamped to
// the range.
double Track::WertFuerVerschiebung(double x, double y) const {
  const Rect& lage = get_Lage();
  const Bahnmasse m = Masse(lage.Width, lage.Height);
  const bool senkrecht = GetValue(OrientationProperty) == ui::Orientation::Vertical;
  const double d = senkrecht ? y : x;
  const double frei = m.Laenge - m.Griff;
  if (frei <= 0 || m.Bereich <= 0 || !std::isfinite(d)) return 0;
  double w = d * m.Bereich / frei;
  if (GetValue(IsDirectionReversedProperty)) w = -w;
  return std::isfinite(w) ? w : 0;
}

// Asks for no length along the axis and takes what the parent assigns; across it, the largest
// child decides.
graphics::Size Track::MeasureOverride(double width, double height) {
  double breit = 0, hoch = 0;
  for (FrameworkElement* e : {verringern_.get(), erhoehen_.get(), static_cast<FrameworkElement*>(thumb_.get())}) {
    if (!e) continue;
    e->Measure(width, height);
    breit = std::max(breit, e->get_Wunschgroesse().Width);
    hoch = std::max(hoch, e->get_Wunschgroesse().Height);
  }
  return GetValue(OrientationProperty) == ui::Orientation::Vertical ? graphics::Size{breit, 0}
                                                                    : graphics::Size{0, hoch};
}

// Length 200, thumb 40, range 0 to 100 and value 25 give f = 0.25 and O = 40, so the areas are 40
// and 120 long. Reversed, O is 120 and the increase area comes first.
graphics::Size Track::ArrangeOverride(double width, double height) {
  const Bahnmasse m = Masse(width, height);
  const bool senkrecht = GetValue(OrientationProperty) == ui::Orientation::Vertical;
  const bool umgekehrt = GetValue(IsDirectionReversedProperty);
  double f = 0;
  // A value outside the range puts the thumb at an end without changing the property; an empty
  // range leaves f at 0.
  if (m.Bereich > 0) f = std::clamp((GetValue(ValueProperty) - GetValue(MinimumProperty)) / m.Bereich, 0.0, 1.0);
  const double O = (m.Laenge - m.Griff) * (umgekehrt ? 1 - f : f);
  FrameworkElement* erstes = umgekehrt ? erhoehen_.get() : verringern_.get();
  FrameworkElement* letztes = umgekehrt ? verringern_.get() : erhoehen_.get();
  Lege(erstes, senkrecht, 0, O, width, height);
  Lege(thumb_.get(), senkrecht, O, m.Griff, width, height);
  Lege(letztes, senkrecht, O + m.Griff, m.Laenge - (O + m.Griff), width, height);
  return {width, height};
}

void Track::Lege(FrameworkElement* e, bool senkrecht, double versatz, double laenge, double width, double height) {
  if (!e) return;
  // Rounding in O + Griff can leave the last piece slightly below zero.
  if (laenge < 0) laenge = 0;
  if (senkrecht)
    e->Arrange(0, versatz, width, laenge);
  else
    e->Arrange(versatz, 0, laenge, height);
}

// ----- TickBar ---------------------------------------------------------------------

bool TickBar::Gueltig(std::u16string_view name, double wert) noexcept {
  if (!std::isfinite(wert)) return false;
  return name == u"Minimum" || name == u"Maximum" || wert >= 0;
}

namespace {
// The name is a template argument so that the validation lambda can pass it to Gueltig without a
// capture; a string literal is not allowed there, hence the named arrays below.
template <const char16_t* Name>
OstrelProperty<double>* Strichzahl(double standard) {
  return OstrelProperty<>::Register<TickBar, double>(
      Name, {.Standardwert = standard,
             .Geaendert = [](OstrelObject& o, const double&, const double&) { Neuzeichnen(o); },
             .Pruefe = [](const double& w) { return TickBar::Gueltig(Name, w); }});
}
constexpr char16_t MinimumName[] = u"Minimum";
constexpr char16_t MaximumName[] = u"Maximum";
constexpr char16_t FrequenzName[] = u"TickFrequency";
constexpr char16_t ReserveName[] = u"ReservedSpace";
}  // namespace

OstrelProperty<double>* const TickBar::MinimumProperty = Strichzahl<MinimumName>(0);
OstrelProperty<double>* const TickBar::MaximumProperty = Strichzahl<MaximumName>(1);
OstrelProperty<double>* const TickBar::TickFrequencyProperty = Strichzahl<FrequenzName>(1);
OstrelProperty<double>* const TickBar::ReservedSpaceProperty = Strichzahl<ReserveName>(0);
OstrelProperty<ui::Orientation>* const TickBar::OrientationProperty =
    OstrelProperty<>::Register<TickBar, ui::Orientation>(
        u"Orientation", {.Standardwert = ui::Orientation::Horizontal,
                         .Geaendert = [](OstrelObject& o, const ui::Orientation&,
                                         const ui::Orientation&) { Neuzeichnen(o); },
                         .Pruefe = [](const ui::Orientation& w) { return static_cast<std::uint8_t>(w) < 2; }});
OstrelProperty<bool>* const TickBar::IsDirectionReversedProperty = OstrelProperty<>::Register<TickBar, bool>(
    u"IsDirectionReversed", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Neuzeichnen(o); }});
OstrelProperty<graphics::BrushPtr>* const TickBar::FillProperty =
    OstrelProperty<>::Register<TickBar, graphics::BrushPtr>(
        u"Fill", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&,
                                  const graphics::BrushPtr&) { Neuzeichnen(o); }});

// Counts the mark at the minimum too: 0 to 10 by 3 gives floor(3.33) + 1 = 4 marks, at 0, 3, 6 and
// 9. The small addend offsets rounding: 0.3 / 0.1 comes out just under 3 and would otherwise lose
// a mark.
double TickBar::Striche(double minimum, double maximum, double frequenz) noexcept {
  const double bereich = maximum - minimum;
  // Written as negations so that NaN also yields 0.
  if (!(frequenz > 0) || !(bereich > 0)) return 0;
  // In double: a huge quotient is simply above the limit, never an integer overflow.
  const double n = std::floor(bereich / frequenz + 1e-9);
  if (!(n + 1 <= HoechsteStriche)) return 0;
  return n + 1;
}

void TickBar::OnRender(DrawingContext& kontext) {
  const graphics::BrushPtr fill = GetValue(FillProperty);
  if (!fill) return;
  const double minimum = GetValue(MinimumProperty);
  const double maximum = GetValue(MaximumProperty);
  const double frequenz = GetValue(TickFrequencyProperty);
  const double anzahl = Striche(minimum, maximum, frequenz);
  if (anzahl <= 0) return;
  const bool senkrecht = GetValue(OrientationProperty) == ui::Orientation::Vertical;
  const bool umgekehrt = GetValue(IsDirectionReversedProperty);
  const Rect& lage = get_Lage();
  const double L = senkrecht ? lage.Height : lage.Width;
  const double C = senkrecht ? lage.Width : lage.Height;
  // Half the reserved space stays free at each end. When it equals a Track's thumb length, the
  // marks line up with the thumb's centre: length 200 and reserve 40 put them between 20 and 180.
  const double r = std::min(GetValue(ReservedSpaceProperty), L) / 2;
  const double bereich = maximum - minimum;
  // Striche returns at most HoechsteStriche, so the count fits the integer.
  const auto n = static_cast<std::int32_t>(anzahl);
  for (std::int32_t i = 0; i < n; ++i) {
    const double t = i * frequenz / bereich;
    // Subtracting 0.5 centres the one-unit mark on its position. Reversed, 0 to 10 by 3 on length
    // 100 without reserve gives centres at 100, 70, 40 and 10.
    const double p = r + (L - 2 * r) * (umgekehrt ? 1 - t : t) - 0.5;
    kontext.DrawRectangle(fill, nullptr, senkrecht ? Rect{0, p, C, 1} : Rect{p, 0, 1, C});
  }
}

}  // namespace ostrel::ui
