// Range peers: values are read when asked; writes pass the guard, then the bounds.

#include "ui/controls/peers/bereich_peers.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/grid_splitter.h"
#include "ui/controls/range_base.h"
#include "ui/controls/range_slider.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {

namespace {

// Lets the getters answer 0 for a control that is gone instead of failing.
double Lies(const UIElement* e, const OstrelProperty<double>* p) { return e ? e->GetValue(p) : 0; }

// Names the refused value and both bounds in the error. As it does not return, callers need no
// branch after it.
[[noreturn]] void Ausserhalb(double wert, double mi, double ma) {
  throw BereichsFehler("value", ZahlImText(wert), "Erlaubt ist " + ZahlImText(mi) + " bis " + ZahlImText(ma) + ".");
}

// Both ends count as inside: for 0 to 100 the value 100 passes and 100.5 fails. NaN and infinities
// fail through isfinite, even if a bound were infinite.
bool Innen(double wert, double mi, double ma) { return std::isfinite(wert) && wert >= mi && wert <= ma; }

}  // namespace

// ----- RangeBase -------------------------------------------------------------------------

RangeBaseAutomationPeer::RangeBaseAutomationPeer(RangeBase* control) : UIElementAutomationPeer(control) {}

IMuster* RangeBaseAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::RangeValue) return static_cast<IRangeValueProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

double RangeBaseAutomationPeer::get_Value() const { return Lies(get_Owner(), RangeBase::ValueProperty); }
double RangeBaseAutomationPeer::get_Minimum() const { return Lies(get_Owner(), RangeBase::MinimumProperty); }
double RangeBaseAutomationPeer::get_Maximum() const { return Lies(get_Owner(), RangeBase::MaximumProperty); }
double RangeBaseAutomationPeer::get_SmallChange() const { return Lies(get_Owner(), RangeBase::SmallChangeProperty); }
double RangeBaseAutomationPeer::get_LargeChange() const { return Lies(get_Owner(), RangeBase::LargeChangeProperty); }
// A missing owner counts as read-only, so no client is invited to write to it.
bool RangeBaseAutomationPeer::get_IsReadOnly() const {
  return !get_Owner() || !get_Owner()->GetValue(UIElement::IsEnabledProperty);
}

// A value outside the bounds is refused with an error and not clamped, so the caller learns that
// nothing was set.
void RangeBaseAutomationPeer::SetValue(double wert) {
  auto& r = LebenderOwnerAls<RangeBase>();
  ElementNotEnabledException::WennInaktiv(&r, Aktionsverb::WertSetzen);
  // Read after the guard and straight from the control, so the check uses the bounds in force at
  // the time of the write.
  const double mi = r.GetValue(RangeBase::MinimumProperty), ma = r.GetValue(RangeBase::MaximumProperty);
  if (!Innen(wert, mi, ma)) Ausserhalb(wert, mi, ma);
  r.SetValue(RangeBase::ValueProperty, wert);
}

ProgressBarAutomationPeer::ProgressBarAutomationPeer(ProgressBar* bar) : RangeBaseAutomationPeer(bar) {}

// An indeterminate bar has no meaningful value, so the pattern is withheld. The property is read
// on each query, so the pattern returns once the bar is determinate again.
IMuster* ProgressBarAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::RangeValue && get_Owner() && get_Owner()->GetValue(ProgressBar::IsIndeterminateProperty))
    return nullptr;
  return RangeBaseAutomationPeer::GetPattern(art);
}

// Refuses any value. The owner check comes first, so a bar that is gone is reported as such and
// not as unsettable.
void ProgressBarAutomationPeer::SetValue(double) {
  LebenderOwner();
  throw UngueltigeOperation(NichtSetzbar);
}

// ----- GridSplitter ----------------------------------------------------------------------

GridSplitterAutomationPeer::GridSplitterAutomationPeer(GridSplitter* splitter) : UIElementAutomationPeer(splitter) {}

// Takes one snapshot of position and bounds from the splitter. The getters call it anew, so two
// getters may see different moments; code needing a consistent set should keep one Bereich, as
// SetValue and Move do.
GridSplitterAutomationPeer::Bereich GridSplitterAutomationPeer::Lies() const {
  Bereich b;
  if (const auto* g = OwnerAls<GridSplitter>()) b.beweglich = g->LiesBereich(b.position, b.minimum, b.maximum);
  // Drops whatever LiesBereich may have written before it answered false, so an immovable splitter
  // reads as 0 for all three numbers.
  if (!b.beweglich) b = {};
  return b;
}

IMuster* GridSplitterAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::RangeValue) return static_cast<IRangeValueProvider*>(this);
  if (art == PatternInterface::Transform) return static_cast<ITransformProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

std::u16string GridSplitterAutomationPeer::GetName() const {
  std::u16string eigen = UIElementAutomationPeer::GetName();
  if (!eigen.empty() || !get_Owner()) return eigen;
  return Standardtexte::Text(Standardtext::Teiler);
}

// Describes the bar itself, not its travel: a column splitter stands upright and is Vertical,
// though it moves along x.
AutomationOrientation GridSplitterAutomationPeer::GetOrientation() const {
  const auto* g = OwnerAls<GridSplitter>();
  if (!g) return AutomationOrientation::None;
  return g->GetValue(GridSplitter::IstSpaltenTeilerProperty) ? AutomationOrientation::Vertical
                                                              : AutomationOrientation::Horizontal;
}

double GridSplitterAutomationPeer::get_Value() const { return Lies().position; }
double GridSplitterAutomationPeer::get_Minimum() const { return Lies().minimum; }
double GridSplitterAutomationPeer::get_Maximum() const { return Lies().maximum; }
double GridSplitterAutomationPeer::get_SmallChange() const {
  // The full qualification is needed: inside the class the member Lies() hides the free function
  // of the same name.
  return ::ostrel::ui::Lies(get_Owner(), GridSplitter::KeyboardIncrementProperty);
}
// The splitter has a single keyboard step, so both step sizes are equal.
double GridSplitterAutomationPeer::get_LargeChange() const { return get_SmallChange(); }
// Also read-only while there are no tracks to move, the same condition under which SetValue
// throws.
bool GridSplitterAutomationPeer::get_IsReadOnly() const {
  return !get_Owner() || !get_Owner()->GetValue(UIElement::IsEnabledProperty) || !Lies().beweglich;
}

// Checks in the order owner, enabled, tracks, bounds, so the error names the first obstacle.
// Without the tracks test, the zeroed snapshot would let the value 0 through.
void GridSplitterAutomationPeer::SetValue(double wert) {
  auto& g = LebenderOwnerAls<GridSplitter>();
  ElementNotEnabledException::WennInaktiv(&g, Aktionsverb::WertSetzen);
  const Bereich b = Lies();
  if (!b.beweglich) throw ElementNotEnabledException(std::string(Aktionsverb::WertSetzen) + KeineSpuren);
  if (!Innen(wert, b.minimum, b.maximum)) Ausserhalb(wert, b.minimum, b.maximum);
  g.SetzeBereich(wert);
}

// Takes the target place of the splitter's top left corner, not a distance. With the corner at x
// 200, position 120 and a target x of 250 the offset is 50 and the new position 170; a maximum of
// 150 would hold it at 150. Unlike SetValue, Move clamps and does not refuse.
void GridSplitterAutomationPeer::Move(double x, double y) {
  auto& g = LebenderOwnerAls<GridSplitter>();
  ElementNotEnabledException::WennInaktiv(&g, Aktionsverb::Verschieben);
  const Bereich b = Lies();
  if (!b.beweglich) throw ElementNotEnabledException(std::string(Aktionsverb::Verschieben) + KeineSpuren);
  // Both coordinates must be finite, even though one of them is ignored further down.
  if (!std::isfinite(x)) throw BereichsFehler("x", ZahlImText(x), LageEndlich);
  if (!std::isfinite(y)) throw BereichsFehler("y", ZahlImText(y), LageEndlich);
  // Maps the local box to the root, so that it can be compared with x and y.
  const Rect box = Visual::Transformiere(g.get_LokalZuWurzel(), Rect{0, 0, g.get_Lage().Width, g.get_Lage().Height});
  const bool spalte = g.GetValue(GridSplitter::IstSpaltenTeilerProperty);
  const double versatz = spalte ? x - box.X : y - box.Y;
  // The difference can still be non-finite, by overflow or through the transform. std::clamp would
  // pass a NaN on, so the move is dropped here.
  if (!std::isfinite(versatz)) return;
  g.SetzeBereich(std::clamp(b.position + versatz, b.minimum, b.maximum));
}

// ----- BereichsGriff ---------------------------------------------------------------------

BereichsGriffAutomationPeer::BereichsGriffAutomationPeer(BereichsGriff* griff)
    : UIElementAutomationPeer(griff), griff_(griff) {}

IMuster* BereichsGriffAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::RangeValue) return static_cast<IRangeValueProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

AutomationRolle BereichsGriffAutomationPeer::GetRolle() const { return AutomationRolle::Schieberegler; }

// Joins the slider's name with the thumb's bound, so two thumbs of one slider can be told apart: a
// slider named "Preis" gives "Preis, " and the text for the lower or upper bound.
std::u16string BereichsGriffAutomationPeer::GetName() const {
  std::u16string eigen = UIElementAutomationPeer::GetName();
  if (!eigen.empty() || !get_Owner()) return eigen;
  std::u16string text =
      Standardtexte::Text(griff_->get_IstUnten() ? Standardtext::Untergrenze : Standardtext::Obergrenze);
  // Asks the slider's peer and not its data, so a name the peer derives counts as well.
  if (RangeSlider* s = griff_->get_Slider()) {
    const std::u16string name = UIElementAutomationPeer::CreatePeerForElement(s)->GetName();
    if (!name.empty()) return name + u", " + text;
  }
  return text;
}

// Body of the getters below: declares s and returns the expression, or the substitute when the
// thumb or its slider is missing. The owner test comes first because griff_ may not be used
// without it. It expands to a declaration and a return, so it must stand alone in a function body.
#define OSTREL_SLIDER(ausdruck, sonst)                                    \
  const RangeSlider* s = get_Owner() ? griff_->get_Slider() : nullptr; \
  return s ? (ausdruck) : (sonst)
double BereichsGriffAutomationPeer::get_Value() const {
  OSTREL_SLIDER(s->GetValue(griff_->get_IstUnten() ? RangeSlider::LowerValueProperty : RangeSlider::UpperValueProperty), 0);
}
// The bounds are the room this thumb has, as the slider states it for the lower or upper one;
// SetValue checks against the same pair.
double BereichsGriffAutomationPeer::get_Minimum() const { OSTREL_SLIDER(s->Spielraum(griff_->get_IstUnten()).first, 0); }
double BereichsGriffAutomationPeer::get_Maximum() const { OSTREL_SLIDER(s->Spielraum(griff_->get_IstUnten()).second, 0); }
double BereichsGriffAutomationPeer::get_SmallChange() const { OSTREL_SLIDER(s->GetValue(RangeSlider::SmallChangeProperty), 0); }
double BereichsGriffAutomationPeer::get_LargeChange() const { OSTREL_SLIDER(s->GetValue(RangeSlider::LargeChangeProperty), 0); }
// The enabled state is the slider's, not the thumb's; a thumb without a slider is read-only.
bool BereichsGriffAutomationPeer::get_IsReadOnly() const { OSTREL_SLIDER(!s->GetValue(UIElement::IsEnabledProperty), true); }
#undef OSTREL_SLIDER

// Two things can be missing here, the thumb and its slider, and each is checked before use. The
// guard then asks the slider, since that is what holds the value.
void BereichsGriffAutomationPeer::SetValue(double wert) {
  LebenderOwner();
  RangeSlider* s = griff_->get_Slider();
  if (!s) throw ObjektEntsorgt("RangeSlider", OwnerWeg);
  ElementNotEnabledException::WennInaktiv(s, Aktionsverb::WertSetzen);
  const auto [mi, ma] = s->Spielraum(griff_->get_IstUnten());
  if (!Innen(wert, mi, ma))
    throw BereichsFehler("value", ZahlImText(wert),
                         "Der Wert liegt nicht zwischen " + ZahlImText(mi) + " und " + ZahlImText(ma) + ".");
  // Writes through the slider with the flag for the thumb meant, so this peer does not pick a
  // property itself.
  s->SetzeGriff(griff_->get_IstUnten(), wert);
}

}  // namespace ostrel::ui
