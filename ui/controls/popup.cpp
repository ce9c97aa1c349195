/*
 * Shows a child in the window's overlay layer while the popup itself takes no room in the layout.
 * Setting IsOpen runs Zeige or Verberge, which put the popup's entry into the layer or take it
 * out, remember and restore the focus, and raise the opened and closed events. The layer calls
 * back into the entry for the position, the largest size and requests to close, and the entry
 * passes these on to the popup. Both point at each other, so the destructor cuts the entry's
 * pointer before anything else.
 */
#include "ui/controls/popup.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "ui/controls/border.h"
#include "ui/controls/control.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

// A value outside the enumeration, made by a cast, gives "?".
std::string_view NameVon(PlacementMode m) noexcept {
  switch (m) {
    case PlacementMode::Bottom: return "Bottom";
    case PlacementMode::Top: return "Top";
    case PlacementMode::Right: return "Right";
    case PlacementMode::Left: return "Left";
    case PlacementMode::Center: return "Center";
    case PlacementMode::Absolute: return "Absolute";
  }
  return "?";
}

namespace {

// A change of the placement inputs moves an open popup's child.
void LageGeaendert(OstrelObject& o) {
  // While the popup is closed there is nothing to move; the new values are read by Lage when it
  // next opens.
  auto& p = static_cast<Popup&>(o);
  if (p.get_Eintrag() && p.get_Eintrag()->get_Ebene()) p.get_Eintrag()->Markiere(false);
}
template <class T>
PropertyMetadata<T> Lagewert(T standard) {
  return {.Standardwert = standard, .Geaendert = [](OstrelObject& o, const T&, const T&) { LageGeaendert(o); }};
}
// NaN and infinity are refused because the offsets go straight into the sums in Lage, where they
// would spoil the position and each comparison for room.
PropertyMetadata<double> Abstandswert() {
  auto m = Lagewert<double>(0);
  m.Pruefe = [](const double& v) { return std::isfinite(v); };
  return m;
}

const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& FensterHintergrund() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Fluent.FensterHintergrund");
  return k;
}

}  // namespace

OstrelProperty<bool>* const Popup::IsOpenProperty = OstrelProperty<>::Register<Popup, bool>(
    u"IsOpen", {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) {
      auto& p = static_cast<Popup&>(o);
      if (neu)
        p.Zeige();
      else
        p.Verberge();
    }});
OstrelProperty<PlacementMode>* const Popup::PlacementProperty = [] {
  auto m = Lagewert(PlacementMode::Bottom);
  // The enumerators run from 0 to 5, so this refuses a cast value that Lage would otherwise treat
  // as Center.
  m.Pruefe = [](const PlacementMode& v) { return static_cast<std::uint8_t>(v) < 6; };
  return OstrelProperty<>::Register<Popup, PlacementMode>(u"Placement", std::move(m));
}();
OstrelProperty<std::shared_ptr<UIElement>>* const Popup::PlacementTargetProperty =
    OstrelProperty<>::Register<Popup, std::shared_ptr<UIElement>>(u"PlacementTarget",
                                                                  Lagewert<std::shared_ptr<UIElement>>(nullptr));
OstrelProperty<double>* const Popup::HorizontalOffsetProperty =
    OstrelProperty<>::Register<Popup, double>(u"HorizontalOffset", Abstandswert());
OstrelProperty<double>* const Popup::VerticalOffsetProperty =
    OstrelProperty<>::Register<Popup, double>(u"VerticalOffset", Abstandswert());
OstrelProperty<bool>* const Popup::StaysOpenProperty = OstrelProperty<>::Register<Popup, bool>(
    u"StaysOpen", {.Standardwert = true, .Geaendert = [](OstrelObject& o, const bool&, const bool& neu) {
                     // The entry holds the opposite meaning: StaysOpen = false lets a press
                     // outside close the popup.
                     static_cast<Popup&>(o).get_Eintrag()->set_SchliesstAussen(!neu);
                   }});
OstrelProperty<bool>* const Popup::DeckendProperty = OstrelProperty<>::Register<Popup, bool>(
    u"Deckend", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) {
      static_cast<Popup&>(o).Umlegen();
    }});
OstrelProperty<bool>* const Popup::BleibtNebenZielProperty =
    OstrelProperty<>::Register<Popup, bool>(u"BleibtNebenZiel", Lagewert(false));

// ----- the entry ---------------------------------------------------------------------

graphics::Point Popup::PopupEintrag::Platziere(double breite, double hoehe, double kindBreite, double kindHoehe) {
  return popup_ ? popup_->Lage(breite, hoehe, kindBreite, kindHoehe) : graphics::Point{0, 0};
}

graphics::Size Popup::PopupEintrag::Hoechstgroesse(double breite, double hoehe) {
  return popup_ ? popup_->Hoechstgroesse(breite, hoehe) : graphics::Size{breite, hoehe};
}

// Going through IsOpen lets the property change run Verberge, which closes the entry and restores
// the focus. Only an entry whose popup is gone uses the base behaviour.
void Popup::PopupEintrag::OnSchliessenVerlangt() {
  if (popup_)
    popup_->set_IsOpen(false);
  else
    OverlayEintrag::OnSchliessenVerlangt();
}

void Popup::PopupEintrag::OnBesitzerVerloren() { OnSchliessenVerlangt(); }

// ----- Popup -------------------------------------------------------------------------

Popup::Popup() : eintrag_(std::make_shared<PopupEintrag>(this)) {}

Popup::~Popup() {
  // The entry may outlive the popup in a layer that is being torn down.
  eintrag_->popup_ = nullptr;
  if (OverlayEbene* e = eintrag_->get_Ebene()) {
    // An exception leaving a destructor would end the program, so a failure to close is swallowed
    // here.
    try {
      e->Schliesse(eintrag_.get());
    } catch (...) {
    }
  }
}

void Popup::Haenge(std::shared_ptr<UIElement> kind) {
  PruefeZugriff();
  // Checked before anything is detached, so a refused child leaves the old one in place. The
  // current child is exempt: it already has a parent, and Umlegen hangs it again when Deckend
  // changes.
  if (kind && kind != kind_ && kind->get_VisualParent()) throw UngueltigeOperation(HatEltern);
  // The child must leave both possible parents, the entry and the backing border, before it gets a
  // new one. The by-value parameter keeps it alive meanwhile.
  eintrag_->set_Child(nullptr);
  if (grund_) grund_->set_Child(nullptr);
  kind_ = std::move(kind);
  if (kind_ && GetValue(DeckendProperty)) {
    if (!grund_) grund_ = std::make_shared<Border>();
    grund_->set_Child(kind_);
    GestalteGrund();
    eintrag_->set_Child(grund_);
  } else {
    eintrag_->set_Child(kind_);
  }
}

void Popup::Umlegen() { Haenge(kind_); }

// Gives the backing border the window background, or no brush if the resource is missing. The
// corner radius is copied from a Border or Control child, so the backing does not show behind
// rounded corners; other children get square ones. Zeige repeats this at opening to pick up values
// changed since.
void Popup::GestalteGrund() {
  if (!grund_) return;
  RessourcenWert<const graphics::Brush> pinsel;
  if (TryFindResource(FensterHintergrund(), pinsel) && pinsel)
    grund_->SetValue(Border::BackgroundProperty, graphics::BrushPtr(pinsel));
  else
    grund_->SetValue(Border::BackgroundProperty, graphics::BrushPtr());
  CornerRadius r{};
  if (auto* b = dynamic_cast<Border*>(kind_.get()))
    r = b->GetValue(Border::CornerRadiusProperty);
  else if (auto* c = dynamic_cast<Control*>(kind_.get()))
    r = c->GetValue(Control::CornerRadiusProperty);
  grund_->SetValue(Border::CornerRadiusProperty, r);
}

// Without a layer, as before the popup is in a window, IsOpen stays true and the invalidated
// measure lets MeasureOverride try again. An entry already in a layer makes a second call do
// nothing.
void Popup::Zeige() {
  if (eintrag_->get_Ebene()) return;
  OverlayEbene* ebene = OverlayEbene::Von(this);
  if (!ebene) {
    InvalidateMeasure();
    return;
  }
  fokusVorher_.reset();
  if (EingabeVerwaltung* ev = EingabeVerwaltung::Von(this))
    if (UIElement* f = ev->get_Fokus()) fokusVorher_ = f->weak_from_this();
  if (GetValue(DeckendProperty)) GestalteGrund();
  try {
    ebene->Oeffne(eintrag_);
  } catch (...) {
    // The exception is captured before IsOpen is set back, since that runs property callbacks. It
    // is thrown on only if MeldeAusnahme does not take it, and the opened event is skipped either
    // way.
    const auto fehler = std::current_exception();
    fokusVorher_.reset();
    SetValue(IsOpenProperty, false);
    if (SignalArgs::MeldeAusnahme(fehler)) return;
    std::rethrow_exception(fehler);
  }
  opened_.Ausloesen(*this);
}

void Popup::Verberge() {
  OverlayEbene* ebene = eintrag_->get_Ebene();
  if (!ebene) return;
  const std::shared_ptr<Visual> vorher = std::exchange(fokusVorher_, {}).lock();
  EingabeVerwaltung* ev = EingabeVerwaltung::Von(this);
  // Must be found out before the entry closes, because the parent chain from the focused element
  // up to the entry is needed. Focus returns to its earlier place only if it was inside the popup;
  // a focus the user has moved elsewhere is left alone.
  const bool fokusDrin = ev && IstIn(ev->get_Fokus(), eintrag_.get());
  ebene->Schliesse(eintrag_.get());
  if (fokusDrin && vorher && vorher->get_IstElement()) ev->Fokussiere(static_cast<UIElement*>(vorher.get()));
  closed_.Ausloesen(*this);
}

// The element itself counts as inside. The limit on steps ends the walk even if the parent chain
// were a ring, and a null element gives false.
bool Popup::IstIn(const Visual* element, const Visual* vorfahr) noexcept {
  for (std::int32_t n = 0; element && n < HoechsteKette; ++n, element = element->get_VisualParent())
    if (element == vorfahr) return true;
  return false;
}

Rect Popup::Huelle(const UIElement& element) {
  return Visual::Transformiere(element.get_LokalZuWurzel(), {0, 0, element.get_Lage().Width, element.get_Lage().Height});
}

// Falls back from the set target to the visual parent and last to the popup itself, so there is
// always an element to measure against.
const UIElement& Popup::Ziel() const {
  if (const auto& z = GetValue(PlacementTargetProperty)) return *z;
  if (Visual* e = get_VisualParent(); e && e->get_IstElement()) return static_cast<const UIElement&>(*e);
  return *this;
}

graphics::Point Popup::Lage(double breite, double hoehe, double w, double h) {
  const double ho = GetValue(HorizontalOffsetProperty), vo = GetValue(VerticalOffsetProperty);
  const PlacementMode modus = GetValue(PlacementProperty);
  // Here the offsets are the position itself; no target is looked up and nothing is flipped or
  // mirrored.
  if (modus == PlacementMode::Absolute) return {ho, vo};
  const UIElement& ziel = Ziel();
  const Rect r = Huelle(ziel);
  const auto* fe = dynamic_cast<const FrameworkElement*>(&ziel);
  const bool rtl = (fe ? fe : this)->GetValue(FlowDirectionProperty) == FlowDirection::RightToLeft;
  switch (modus) {
    case PlacementMode::Bottom:
    case PlacementMode::Top: {
      const double unten = r.Y + r.Height + vo, oben = r.Y - h - vo;
      const bool untenPasst = unten + h <= hoehe, obenPasst = oben >= 0;
      // The preferred side is left only when it has no room and the other has. With a target at Y
      // 180 and height 30, a child 90 high, offset 4 and a layer 300 high, below would end at 214
      // + 90 = 304, so Bottom flips to above at 180 - 90 - 4 = 86. If neither side fits, the
      // preferred one stays.
      const bool nimmUnten =
          modus == PlacementMode::Bottom ? (untenPasst || !obenPasst) : (!obenPasst && untenPasst);
      // Under right-to-left flow the right edges are aligned and the offset pushes left: target X
      // 50 and width 100 with a child 120 wide and offset 0 give x = 30.
      const double x = rtl ? r.X + r.Width - w - ho : r.X + ho;
      return {x, nimmUnten ? unten : oben};
    }
    case PlacementMode::Right:
    case PlacementMode::Left: {
      const double rechts = r.X + r.Width + ho, links = r.X - w - ho;
      const bool rechtsPasst = rechts + w <= breite, linksPasst = links >= 0;
      // Right-to-left flow swaps the preference, so Right tries the left side first and Left the
      // right side.
      const bool rechtsLieber = (modus == PlacementMode::Right) != rtl;
      const bool nimmRechts = rechtsLieber ? (rechtsPasst || !linksPasst) : (!linksPasst && rechtsPasst);
      return {nimmRechts ? rechts : links, r.Y + vo};
    }
    default:
      return {r.X + (r.Width - w) / 2 + ho, r.Y + (r.Height - h) / 2 + vo};
  }
}

graphics::Size Popup::Hoechstgroesse(double breite, double hoehe) {
  const PlacementMode modus = GetValue(PlacementProperty);
  if (!GetValue(BleibtNebenZielProperty) || (modus != PlacementMode::Bottom && modus != PlacementMode::Top))
    return {breite, hoehe};
  const Rect r = Huelle(Ziel());
  const double vo = GetValue(VerticalOffsetProperty);
  // Limits the height to the larger gap above or below the target, so the flip in Lage can find
  // room without covering it. In a layer 600 high, a target at Y 400 with height 30 and offset 5
  // leaves 165 below and 395 above, so 395 is allowed. A negative gap becomes 0.
  return {breite, std::max(0.0, std::max(hoehe - (r.Y + r.Height) - vo, r.Y - vo))};
}

graphics::Size Popup::MeasureOverride(double, double) {
  // Catches up on an opening that found no layer; the desired size is zero in any case.
  if (get_IsOpen() && !eintrag_->get_Ebene()) Zeige();
  return {0, 0};
}

}  // namespace ostrel::ui
