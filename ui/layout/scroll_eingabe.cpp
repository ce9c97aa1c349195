// ScrollViewer input: the wheel, panning with a touch past the threshold, inertia on
// frame ticks after a fast release, and bring-into-view requests passed on outwards.

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/input/eingabe_verwaltung.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {

namespace {

// Depth of bring-into-view requests nested on this thread, shared by its viewers; BringeInSicht
// raises it while a request travels outwards and stops passing on at HoechsteInSichtTiefe.
thread_local std::int32_t inSichtTiefe = 0;

// The cast of the sender relies on the registration for the ScrollViewer class, so a method handed
// in here is called on a viewer.
template <class TArgs>
void Klassenhandler(const RoutedEvent<TArgs>* ereignis, void (ScrollViewer::*methode)(TArgs&), bool auchBehandelte) {
  EventManager::RegisterClassHandler<TArgs>(
      &ScrollViewer::KlassenTyp(), ereignis,
      [methode](UIElement& sender, TArgs& e) { (static_cast<ScrollViewer&>(sender).*methode)(e); }, auchBehandelte);
}

// NaN is tested first because std::clamp would hand it through; infinite values end at the limit.
double Begrenzt(double v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, -ScrollViewer::HoechsteGeschwindigkeit, ScrollViewer::HoechsteGeschwindigkeit);
}

// The larger axis counts, not the length of the vector: (15, 15) gives 15 and stays below a limit
// of 20.
double Groesser(const graphics::Point& v) { return std::max(std::abs(v.X), std::abs(v.Y)); }

}  // namespace

namespace detail {
// Called by the viewer's constructor, so the handlers exist wherever a viewer does.
void RegistriereBildlaufEingabe() {
  // The static local runs its initializer once, so further viewers add no second set of handlers.
  static const bool einmal = [] {
    Klassenhandler(UIElement::PointerWheelChangedEvent, &ScrollViewer::Rad, false);
    Klassenhandler(UIElement::PointerPressedEvent, &ScrollViewer::FingerAuf, true);
    Klassenhandler(UIElement::PreviewPointerMovedEvent, &ScrollViewer::FingerBewegt, true);
    Klassenhandler(UIElement::PointerReleasedEvent, &ScrollViewer::FingerAb, true);
    Klassenhandler(UIElement::PointerCaptureLostEvent, &ScrollViewer::FangVerloren, true);
    Klassenhandler(FrameworkElement::RequestBringIntoViewEvent, &ScrollViewer::BringeInSicht, false);
    return true;
  }();
  (void)einmal;
}
}  // namespace detail

std::int32_t ScrollViewer::get_InSichtTiefe() noexcept { return inSichtTiefe; }

void ScrollViewer::Rad(PointerWheelEventArgs& e) {
  if (e.get_Handled()) return;
  // The vertical sign is turned: RadY = 1 gives dy = -48, towards the start of the content.
  double dx = e.RadX * Radschritt, dy = e.RadY * -Radschritt;
  // Shift turns a purely vertical wheel step sideways: RadY = -1 becomes dx = 48 and dy = 0.
  if ((e.Modifikatoren & ModifierKeys::Shift) == ModifierKeys::Shift && e.RadX == 0) {
    dx = e.RadY * -Radschritt;
    dy = 0;
  }
  const graphics::Point vorher = get_Offset();
  ScrolleUm(dx, dy);
  // At the end of the range the offset stays as it was and the event stays unhandled, so an outer
  // viewer's Rad can still use it.
  if (!(get_Offset() == vorher)) e.set_Handled(true);
}

// The content follows the finger, so a negative delta needs room towards the end and a positive
// one room towards the start. With offset 0 and a range of 100, -10 has a way and +10 has none; a
// delta of exactly 8 is not enough.
bool ScrollViewer::HatWeg(double delta, double offset, double groesster) noexcept {
  if (delta < -Schwelle) return offset < groesster;
  if (delta > Schwelle) return offset > 0;
  return false;
}

bool ScrollViewer::KannFangen(double dx, double dy) const {
  const graphics::Point o = get_Offset();
  if (GetValue(HorizontalScrollBarVisibilityProperty) != ScrollBarVisibility::Disabled &&
      HatWeg(dx, o.X, extent_.Width - viewport_.Width))
    return true;
  if (GetValue(VerticalScrollBarVisibilityProperty) != ScrollBarVisibility::Disabled)
    return HatWeg(dy, o.Y, extent_.Height - viewport_.Height);
  return false;
}

bool ScrollViewer::SchiebtFinger(std::uint32_t zeiger) const { return verfolgt_ && schiebt_ && zeiger_ == zeiger; }

// Before its own pan starts, a viewer answers yes only for the pointer it tracks and only when it
// could still move in the finger's direction.
bool ScrollViewer::SchiebtOderFaengt(const PointerEventArgs& e) const {
  if (!verfolgt_ || zeiger_ != e.ZeigerId) return false;
  if (schiebt_) return true;
  return KannFangen(e.Position.X - start_.X, e.Position.Y - start_.Y);
}

// Walks from the touched element up to this viewer, so a nested viewer with room left gets the pan
// first, and this one takes over when the inner one is at its end. The step limit bounds the walk.
bool ScrollViewer::InnererUebernimmt(const PointerEventArgs& e) const {
  const auto* v = dynamic_cast<const Visual*>(e.get_Source());
  for (std::int32_t n = 0; v && v != this && n < HoechsteSchritte; v = v->get_VisualParent(), ++n)
    if (const auto* innerer = dynamic_cast<const ScrollViewer*>(v); innerer && innerer->SchiebtOderFaengt(e))
      return true;
  return false;
}

bool ScrollViewer::InLeiste(const Visual* element) const {
  for (std::int32_t n = 0; element && element != this && n < HoechsteSchritte; element = element->get_VisualParent(), ++n)
    if (element == leisten_[0].get() || element == leisten_[1].get()) return true;
  return false;
}

bool ScrollViewer::IstImInhalt(const Visual* element, const Visual* inhalt) {
  for (std::int32_t n = 0; element && n < HoechsteSchritte; element = element->get_VisualParent(), ++n)
    if (element == inhalt) return true;
  return false;
}

// Ends inertia only; finger tracking is untouched. With traege_ cleared, the next Takt returns
// false.
void ScrollViewer::HalteAn() noexcept {
  traege_ = false;
  hatTakt_ = false;
  verwaltung_ = nullptr;
  geschwindigkeit_ = {0, 0};
}

void ScrollViewer::FingerAuf(PointerEventArgs& e) {
  if (e.ZeigerArt != ZeigerArt::Touch) return;
  // During a pan a second finger is ignored; before one starts, a new press replaces the tracked
  // pointer.
  if (verfolgt_ && schiebt_) return;
  if (InLeiste(dynamic_cast<const Visual*>(e.get_Source()))) return;
  HalteAn();
  verfolgt_ = true;
  zeiger_ = e.ZeigerId;
  schiebt_ = false;
  start_ = probe_ = e.Position;
  startVersatz_ = get_Offset();
  probeZeit_ = e.Zeit;
  geschwindigkeit_ = {0, 0};
}

void ScrollViewer::FingerBewegt(PointerEventArgs& e) {
  if (e.ZeigerArt != ZeigerArt::Touch || !verfolgt_ || e.ZeigerId != zeiger_) return;
  // A move without contact: the touch ended without a release reaching the viewer (a
  // cancelled touch), so the pointer no longer drags anything.
  if ((e.Tasten & ZeigerTasten::Links) == ZeigerTasten::Keine) {
    // Without a pan the tracking is dropped here; a running pan is left for FingerAb or
    // FangVerloren to end.
    if (!schiebt_) {
      verfolgt_ = false;
      zeiger_ = 0;
    }
    return;
  }
  const double dx = e.Position.X - start_.X, dy = e.Position.Y - start_.Y;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  if (!schiebt_) {
    if (!KannFangen(dx, dy)) return;
    if (InnererUebernimmt(e)) return;
    EingabeVerwaltung* verwaltung = EingabeVerwaltung::Von(this);
    if (!verwaltung) return;
    // Another element that holds the capture and reports a manipulation keeps the pointer. The
    // query is a hook that may be unset, hence the test before the call.
    if (UIElement* halter = verwaltung->Fang(zeiger_);
        halter && halter != this && Gestenfragen::Manipuliert && Gestenfragen::Manipuliert(*halter, zeiger_))
      return;
    // Set only from the result: a capture-lost event that arrives during the call still finds
    // schiebt_ false, and FangVerloren leaves the tracking alone.
    schiebt_ = verwaltung->Fange(this, zeiger_);
    if (!schiebt_) return;
  }
  const std::int64_t dt = e.Zeit - probeZeit_;
  // Moves with the same time are skipped to avoid a division by zero, and the probe stays so that
  // the next move covers the whole distance. A finger going up 10 units in 16 ms gives -10 * -1000
  // / 16 = 625 units per second.
  if (dt > 0) {
    geschwindigkeit_ = {Begrenzt((e.Position.X - probe_.X) * -1000 / static_cast<double>(dt)),
                        Begrenzt((e.Position.Y - probe_.Y) * -1000 / static_cast<double>(dt))};
    probe_ = e.Position;
    probeZeit_ = e.Zeit;
  }
  // Computed from the start of the touch, not from the previous move, so clamping at an end does
  // not add up to a drift.
  ScrolleZu(startVersatz_.X - dx, startVersatz_.Y - dy);
  e.set_Handled(true);
}

void ScrollViewer::FingerAb(PointerEventArgs& e) {
  if (e.ZeigerArt != ZeigerArt::Touch || !verfolgt_ || e.ZeigerId != zeiger_) return;
  const bool warSchiebend = schiebt_;
  verfolgt_ = schiebt_ = false;
  zeiger_ = 0;
  if (!warSchiebend) return;
  e.set_Handled(true);
  // A finger that rested longer than Ruhezeit before lifting leaves no inertia, since the last
  // measured speed is out of date.
  if (e.Zeit - probeZeit_ > Ruhezeit) geschwindigkeit_ = {0, 0};
  if (Groesser(geschwindigkeit_) < KleinsteGeschwindigkeit) return;
  verwaltung_ = EingabeVerwaltung::Von(this);
  taktZeit_ = e.Zeit;
  hatTakt_ = true;
  leertakte_ = 0;
  traege_ = true;
  if (verwaltung_) {
    auto selbst = std::static_pointer_cast<ScrollViewer>(shared_from_this());
    // This pointer shares ownership of the viewer while pointing at its ITaktTeilnehmer part.
    verwaltung_->MeldeAnimation(std::shared_ptr<ITaktTeilnehmer>(selbst, static_cast<ITaktTeilnehmer*>(this)));
  }
}

// Ends the pan without inertia. After FingerAb schiebt_ is already false, so a capture loss that
// follows the release does not stop the glide.
void ScrollViewer::FangVerloren(PointerEventArgs& e) {
  if (verfolgt_ && schiebt_ && e.ZeigerId == zeiger_) {
    verfolgt_ = schiebt_ = false;
    zeiger_ = 0;
  }
}

bool ScrollViewer::Takt(std::int64_t zeit) {
  if (!traege_ || !hatTakt_) return false;
  // The stored manager is only compared, not used, so a viewer that has moved to another tree or
  // left it simply stops.
  if (!verwaltung_ || EingabeVerwaltung::Von(this) != verwaltung_) {
    HalteAn();
    return false;
  }
  try {
    // Seconds since the last tick, at most 0.1, so a stalled frame cannot make the content jump; a
    // time running backwards counts as 0.
    const double schritt = std::clamp(static_cast<double>(zeit - taktZeit_) / 1000, 0.0, GroessterSchritt);
    if (schritt == 0) {
      // Up to 16 ticks in a row without elapsed time are waited out; the 17th ends the glide.
      if (++leertakte_ <= Leertakte) return true;
      HalteAn();
      return false;
    }
    leertakte_ = 0;
    taktZeit_ = zeit;
    const graphics::Point vorher = get_Offset();
    ScrolleUm(geschwindigkeit_.X * schritt, geschwindigkeit_.Y * schritt);
    const graphics::Point nachher = get_Offset();
    // Exponential decay makes the glide independent of the frame rate: 1000 units per second fall
    // to about 938 after 16 ms.
    const double f = std::exp(-4 * schritt);
    // An axis that did not move has reached its end and loses its speed, while the other may glide
    // on.
    geschwindigkeit_.X = graphics::ZahlGleich(nachher.X, vorher.X) ? 0 : geschwindigkeit_.X * f;
    geschwindigkeit_.Y = graphics::ZahlGleich(nachher.Y, vorher.Y) ? 0 : geschwindigkeit_.Y * f;
    if (Groesser(geschwindigkeit_) >= KleinsteGeschwindigkeit) return true;
    HalteAn();
    return false;
  } catch (...) {
    HalteAn();
    throw;
  }
}

void ScrollViewer::BringeInSicht(RequestBringIntoViewEventArgs& e) {
  // A request for the viewer itself is left to the viewers further out.
  if (e.get_Handled() || !inhalt_ || e.Ziel == this || !e.Ziel) return;
  if (!IstImInhalt(e.Ziel, inhalt_)) return;
  graphics::Matrix inverse;
  if (!inhalt_->get_LokalZuWurzel().TryInvert(inverse)) return;
  // Leads from the target's coordinates through the root into the content's; without an inverse
  // there is no such way and the request stays unhandled.
  const graphics::Matrix t = e.Ziel->get_LokalZuWurzel() * inverse;
  const graphics::Point ecken[4] = {t.Transform(e.X, e.Y), t.Transform(e.X + e.Width, e.Y),
                                    t.Transform(e.X, e.Y + e.Height), t.Transform(e.X + e.Width, e.Y + e.Height)};
  // The box around all four corners is needed because a rotated target no longer has its extremes
  // at two fixed corners.
  double x0 = ecken[0].X, y0 = ecken[0].Y, x1 = x0, y1 = y0;
  for (const graphics::Point& p : ecken) {
    x0 = std::min(x0, p.X);
    y0 = std::min(y0, p.Y);
    x1 = std::max(x1, p.X);
    y1 = std::max(y1, p.Y);
  }
  double x = x0, y = y0;
  const double w = x1 - x0, h = y1 - y0;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
  // Such content arranges its children already shifted: an item seen at 40 with an arranged offset
  // of 260 lies at 300 in the extent.
  if (Selbstverschiebend()) {
    x += zuletztSelbst_.X;
    y += zuletztSelbst_.Y;
  }
  ScrollIntoView(x, y, w, h);
  e.set_Handled(true);
  if (inSichtTiefe >= HoechsteInSichtTiefe) return;
  const graphics::Point o = get_Offset();
  ++inSichtTiefe;
  // The destructor lowers the depth also when the outward request throws.
  struct Zurueck {
    ~Zurueck() { --inSichtTiefe; }
  } zurueck;
  // Passed on relative to the viewport after scrolling: 300 at an offset of 260 becomes 40.
  BringIntoView(x - o.X, y - o.Y, w, h);
}

}  // namespace ostrel::ui
