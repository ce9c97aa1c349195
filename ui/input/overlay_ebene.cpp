/*
 * Keeps overlay entries open above a window's content and ends them when they are dismissed or
 * lose their owner. Oeffne hangs an entry under the layer but lets it inherit from its owner, who
 * is also handed the shared pointer; Schliesse takes it out again. A press or wheel turn on the
 * entry itself reaches Ausserhalb and becomes a close request, which a callback may answer
 * differently. PlatziereAlle needs the entries to have their own size already, since each child is
 * placed within it.
 */
#include "ui/input/overlay_ebene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fehler.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/signal_args.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui {

namespace {

// Caps each walk up the parent chain, so Von and IstIn end even on a chain that loops.
constexpr std::int32_t Tiefe = 1024;

// On first construction: the events are statics of another file, whose initialisation
// may come after this one's.
void RegistriereKlassenHandler() {
  static const bool einmal = [] {
  const Typ* typ = &OverlayEintrag::KlassenTyp();
  EventManager::RegisterClassHandler<PointerEventArgs>(
      typ, UIElement::PointerPressedEvent, [](UIElement& s, PointerEventArgs& e) { static_cast<OverlayEintrag&>(s).Ausserhalb(e); });
  EventManager::RegisterClassHandler<PointerWheelEventArgs>(typ, UIElement::PointerWheelChangedEvent,
                                                            [](UIElement& s, PointerWheelEventArgs& e) {
                                                              static_cast<OverlayEintrag&>(s).Ausserhalb(e);
                                                            });
  return true;
  }();
  (void)einmal;
}

const bool nahtstellen = [] {
  Nahtstellen::OverlaySichtbarkeit = [](Visual& v) {
    if (OverlayEbene* e = OverlayEbene::Von(&v)) e->SichtbarkeitGeaendert();
  };
  // The layer is looked up from the parent, so this does not depend on the removed child still
  // being attached.
  Nahtstellen::OverlayTeilbaumEntfernt = [](Visual& kind, Visual& eltern) {
    if (OverlayEbene* e = OverlayEbene::Von(&eltern)) e->TeilbaumEntfernt(kind);
  };
  return true;
}();

std::string ZuViele() {
  return "Mehr als " + std::to_string(OverlayEbene::HoechstensOffen) + " Overlays sind gleichzeitig offen.";
}

// An application error in a step that may be skipped for this pass: handled ones are
// dropped, others travel on.
template <class F>
bool Versuche(F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    if (SignalArgs::MeldeAusnahme(std::current_exception())) return false;
    throw;
  }
}

}  // namespace

// ----- OverlayEintrag ----------------------------------------------------------------

OverlayEintrag::OverlayEintrag(UIElement* besitzer) : besitzer_(besitzer) {
  RegistriereKlassenHandler();
  if (!besitzer) throw NullArgumentFehler("besitzer");
  // weak_from_this is empty for an owner that no shared_ptr holds. The flag keeps that case apart
  // from a shared owner that has died: the first is still returned by raw pointer and must outlive
  // the entry, the second reads as null.
  besitzerHalt_ = besitzer->weak_from_this();
  besitzerGeteilt_ = !besitzerHalt_.expired();
}

UIElement* OverlayEintrag::get_Besitzer() const noexcept {
  return besitzerGeteilt_ && besitzerHalt_.expired() ? nullptr : besitzer_;
}

void OverlayEintrag::set_Durchlass(UIElement* element) {
  PruefeZugriff();
  durchlass_ = element;
  durchlassHalt_ = element ? element->weak_from_this() : std::weak_ptr<Visual>();
  durchlassGeteilt_ = !durchlassHalt_.expired();
}

UIElement* OverlayEintrag::get_Durchlass() const noexcept {
  // A shared-owned pass-through element that went away no longer passes anything.
  return durchlassGeteilt_ && durchlassHalt_.expired() ? nullptr : durchlass_;
}

OverlayEbene* OverlayEintrag::get_Ebene() const noexcept {
  Visual* e = get_VisualParent();
  return e && &e->get_Typ() == &OverlayEbene::KlassenTyp() ? static_cast<OverlayEbene*>(e) : nullptr;
}

void OverlayEintrag::set_Child(std::shared_ptr<UIElement> kind) {
  PruefeZugriff();
  if (kind == kind_) return;
  // Added before the old child goes: if this throws, the entry keeps its old child. `alt` then
  // holds the old one alive until it is removed.
  if (kind) AddVisualChild(kind.get());
  std::shared_ptr<UIElement> alt = std::exchange(kind_, kind);
  if (alt) RemoveVisualChild(alt.get());
  Markiere(true);
}

void OverlayEintrag::set_SchliesstAussen(bool wert) {
  PruefeZugriff();
  schliesstAussen_ = wert;
}

void OverlayEintrag::set_Position(graphics::Point p) {
  PruefeZugriff();
  if (p == position_) return;
  position_ = p;
  Markiere(false);
}

graphics::Point OverlayEintrag::Platziere(double, double, double, double) { return position_; }
graphics::Size OverlayEintrag::Hoechstgroesse(double breite, double hoehe) { return {breite, hoehe}; }

void OverlayEintrag::OnSchliessenVerlangt() {
  if (SchliessenVerlangt) {
    auto r = SchliessenVerlangt;  // the callback may replace itself
    r(*this);
    return;
  }
  if (OverlayEbene* e = get_Ebene()) e->Schliesse(this);
}

// Goes past SchliessenVerlangt: with its owner lost, the entry closes even if the callback would
// keep it open.
void OverlayEintrag::OnBesitzerVerloren() {
  if (OverlayEbene* e = get_Ebene()) e->Schliesse(this);
}

// The entry's own area is not hit if it does not close on outside presses, nor at a point over the
// pass-through element.
bool OverlayEintrag::HitTestCore(double x, double y) { return schliesstAussen_ && !ImDurchlass(x, y); }

graphics::Size OverlayEintrag::MeasureOverride(double breite, double hoehe) {
  if (kind_) {
    const graphics::Size b = Begrenzt(breite, hoehe);
    kind_->Measure(b.Width, b.Height);
  }
  return {0, 0};
}

graphics::Size OverlayEintrag::ArrangeOverride(double breite, double hoehe) { return {breite, hoehe}; }

graphics::Size OverlayEintrag::Begrenzt(double breite, double hoehe) {
  graphics::Size s{breite, hoehe};
  // With 800 available, an override's 1000 becomes 800, -5 becomes 0 and NaN becomes 800. A
  // handled exception gives the full size.
  if (!Versuche([&] { s = Hoechstgroesse(breite, hoehe); })) return {breite, hoehe};
  const auto eins = [](double w, double verfuegbar) {
    if (std::isnan(w)) return verfuegbar;
    return std::min(std::max(w, 0.0), verfuegbar);
  };
  return {eins(s.Width, breite), eins(s.Height, hoehe)};
}

bool OverlayEintrag::ImDurchlass(double x, double y) const {
  UIElement* d = get_Durchlass();
  if (!d || !d->get_VisualParent()) return false;
  const graphics::Point p = get_LokalZuWurzel().Transform(x, y);
  const Matrix m = d->get_LokalZuWurzel();
  // Mirroring can swap the two corners, hence min and max below: corners at x 100 and 40 cover 40
  // <= x < 100. The upper edge is excluded, so neighbours do not both claim it.
  const graphics::Point a = m.Transform(0, 0);
  const graphics::Point b = m.Transform(d->get_Lage().Width, d->get_Lage().Height);
  return std::min(a.X, b.X) <= p.X && p.X < std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
         p.Y < std::max(a.Y, b.Y);
}

void OverlayEintrag::PlatziereKind() {
  if (!kind_ || !get_Ebene()) return;
  const double W = get_Lage().Width, H = get_Lage().Height;
  const graphics::Size b = Begrenzt(W, H);
  kind_->Measure(b.Width, b.Height);
  const double w = kind_->get_Wunschgroesse().Width, h = kind_->get_Wunschgroesse().Height;
  graphics::Point p;
  if (!Versuche([&] { p = Platziere(W, H, w, h); })) return;
  // The inner max keeps the upper bound at 0 or more when the child is wider than the entry. With
  // W = 800, w = 200 and p.X = 700, x is 600; mirrored, it becomes 800 - 600 - 200 = 0.
  double x = std::isfinite(p.X) ? std::clamp(p.X, 0.0, std::max(W - w, 0.0)) : 0;
  const double y = std::isfinite(p.Y) ? std::clamp(p.Y, 0.0, std::max(H - h, 0.0)) : 0;
  if (get_AufSchirmGespiegelt()) x = W - x - w;
  kind_->Arrange(x, y, w, h);
}

void OverlayEintrag::Ausserhalb(RoutedEventArgs& e) {
  // Events from inside the child have another source and are ignored, as are those of an overlay
  // owned by an element in this child, which route here through get_RoutenEltern.
  if (e.get_Source() != this || !schliesstAussen_) return;
  e.set_Handled(true);
  OnSchliessenVerlangt();
}

// ----- OverlayEbene ------------------------------------------------------------------

OverlayEbene* OverlayEbene::Von(const Visual* element) {
  if (!element) throw NullArgumentFehler("element");
  const Visual* oben = element;
  std::int32_t n = 0;
  for (const Visual* v = element->get_VisualParent(); v && n < Tiefe; v = v->get_VisualParent(), ++n) oben = v;
  if (&oben->get_Typ() != &Fensterwurzel::KlassenTyp()) return nullptr;
  return &static_cast<const Fensterwurzel*>(oben)->get_Ebene();
}

bool OverlayEbene::IstIn(const Visual* element, const Visual* vorfahr) noexcept {
  std::int32_t n = 0;
  for (const Visual* v = element; v && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v == vorfahr) return true;
  return false;
}

void OverlayEbene::Oeffne(const std::shared_ptr<OverlayEintrag>& eintrag) {
  if (!eintrag) throw NullArgumentFehler("eintrag");
  PruefeZugriff();
  if (eintrag->get_VisualParent()) throw UngueltigeOperation(SchonOffen);
  UIElement* besitzer = eintrag->get_Besitzer();
  // Covers an owner that has died, too. The checks come before the first change, so a refused
  // entry stays as it was.
  if (!besitzer || Von(besitzer) != this) throw UngueltigeOperation(FremdesFenster);
  if (wirdGeleert_) throw UngueltigeOperation(WirdGeleert);
  if (get_Kinderzahl() >= HoechstensOffen) throw UngueltigeOperation(ZuViele());
  AddVisualChild(eintrag.get());
  try {
    // If this throws after the inheritance parent was set, the entry stays open and the owner must
    // know it; otherwise the entry is taken out again. The error reaches the caller either way.
    eintrag->SetzeVererbungsEltern(besitzer);
  } catch (...) {
    if (eintrag->get_VererbungsEltern() == besitzer)
      besitzer->MerkeOverlay(eintrag);
    else
      RemoveVisualChild(eintrag.get());
    throw;
  }
  besitzer->MerkeOverlay(eintrag);
  Markiere(true);
}

void OverlayEbene::Schliesse(OverlayEintrag* eintrag) {
  if (!eintrag) throw NullArgumentFehler("eintrag");
  PruefeZugriff();
  // Closing an entry that is not in this layer does nothing, so a second close is harmless.
  if (eintrag->get_VisualParent() != this) return;
  // VergissOverlay may drop the last shared pointer; this one keeps the entry alive for
  // RemoveVisualChild.
  auto halt = eintrag->weak_from_this().lock();
  if (UIElement* b = eintrag->get_Besitzer()) b->VergissOverlay(eintrag);
  RemoveVisualChild(eintrag);
}

bool OverlayEbene::SchliesseOberstes() {
  // The last child counts as the topmost. True means that a request was made, not that the entry
  // closed: its callback may keep it open.
  for (std::int32_t k = get_Kinderzahl(); k-- > 0;) {
    auto* e = dynamic_cast<OverlayEintrag*>(GetVisualChild(k));
    if (!e || !e->get_SchliesstAussen()) continue;
    auto halt = e->weak_from_this().lock();
    e->OnSchliessenVerlangt();
    return true;
  }
  return false;
}

// Each step is guarded on its own, so the close follows even when OnBesitzerVerloren throws or
// leaves the entry open. The first unhandled error stays in `gemerkt`; later ones are dropped.
void OverlayEbene::VerliereBesitzer(OverlayEintrag& eintrag, std::exception_ptr& gemerkt) {
  const auto schritt = [&](auto&& f) {
    try {
      f();
    } catch (...) {
      std::exception_ptr e = std::current_exception();
      if (!SignalArgs::MeldeAusnahme(e) && !gemerkt) gemerkt = e;
    }
  };
  schritt([&] { eintrag.OnBesitzerVerloren(); });
  schritt([&] {
    if (eintrag.get_VisualParent() == this) Schliesse(&eintrag);
  });
}

void OverlayEbene::WirfGemerkte(std::exception_ptr gemerkt) {
  if (!gemerkt) return;
  SignalArgs::MerkeUnbehandelt(gemerkt);
  std::rethrow_exception(gemerkt);
}

// Visits the picked entries from the top down and throws the first unhandled error only after the
// pass. If the entry at index 4 of 5 closes itself and two others, k becomes min(3, 1) = 1.
template <class F>
void OverlayEbene::VerliereBesitzerWo(F&& nimm) {
  SignalArgs::Bereich bereich;
  std::exception_ptr gemerkt;
  // Re-reading the count at every step: an entry may close others.
  for (std::int32_t k = get_Kinderzahl() - 1; k >= 0; k = std::min(k - 1, get_Kinderzahl() - 1)) {
    auto* e = dynamic_cast<OverlayEintrag*>(GetVisualChild(k));
    if (!e || !nimm(*e)) continue;
    auto halt = e->weak_from_this().lock();
    VerliereBesitzer(*e, gemerkt);
  }
  WirfGemerkte(gemerkt);
}

void OverlayEbene::SchliesseAlle() {
  // Restores the earlier value, not false, so a nested call does not lift the block on Oeffne for
  // the outer one. As a destructor it also runs when the pass throws.
  struct Leeren {
    bool& f;
    bool vorher;
    ~Leeren() { f = vorher; }
  } leeren{wirdGeleert_, wirdGeleert_};
  wirdGeleert_ = true;
  VerliereBesitzerWo([](OverlayEintrag&) { return true; });
}

void OverlayEbene::TeilbaumEntfernt(Visual& entfernt) {
  VerliereBesitzerWo([&](OverlayEintrag& e) { return IstIn(e.get_Besitzer(), &entfernt); });
}

void OverlayEbene::SichtbarkeitGeaendert() {
  for (std::int32_t k = 0; k < get_Kinderzahl(); ++k)
    if (auto* e = dynamic_cast<OverlayEintrag*>(GetVisualChild(k)); e && e->get_FolgtSichtbarkeit()) {
      Markiere(false);
      return;
    }
}

void OverlayEbene::PlatziereAlle() {
  // Platziere overrides may open or close entries, so the loop uses a snapshot; PlatziereKind
  // skips an entry that has left the layer.
  KinderStand stand = NimmKinderStand();
  for (std::int32_t k = 0; k < stand.get_Count(); ++k)
    if (auto* e = dynamic_cast<OverlayEintrag*>(stand.get_Item(k))) e->PlatziereKind();
}

graphics::Size OverlayEbene::MeasureOverride(double breite, double hoehe) {
  // Children that are not elements are skipped. The layer asks for no space itself, whatever its
  // entries need.
  KinderStand stand = NimmKinderStand();
  for (std::int32_t k = 0; k < stand.get_Count(); ++k)
    if (auto* v = static_cast<Visual*>(stand.get_Item(k)); v && v->get_IstElement())
      static_cast<UIElement*>(v)->Measure(breite, hoehe);
  return {0, 0};
}

}  // namespace ostrel::ui
