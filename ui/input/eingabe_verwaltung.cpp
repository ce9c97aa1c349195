// The input manager's pointer half: construction and the seams it fills, pointer
// slots, hover, capture, the wheel, subtrees that lose input, the cursor, pending
// Loaded, drags and host drops. Focus and keyboard are in fokus.cpp.

#include "ui/input/eingabe_verwaltung.h"

#include <algorithm>

#include "base/druckform.h"
#include "base/fehler.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung_intern.h"
#include "ui/input/gesten.h"
#include "ui/input/lebenszyklus.h"
#include "ui/input/ziehzeiger_intern.h"

namespace ostrel::ui {

namespace {

// Holds the pointer kind while a hit test runs, so that code called by the test can read it
// through get_TrefferZeigerArt. Each thread has its own value.
thread_local ZeigerArt trefferArt = ZeigerArt::Maus;

// The destructor puts Maus back even when a hit test throws; a kind left behind would colour later
// reads on this thread.
struct TrefferArtSetzen {
  explicit TrefferArtSetzen(ZeigerArt a) noexcept { trefferArt = a; }
  ~TrefferArtSetzen() { trefferArt = ZeigerArt::Maus; }
};

// Bounds the walks along parent links, so they end even on a chain that is too deep or closed in a
// ring.
constexpr std::int32_t Tiefe = EingabeVerwaltung::HoechsteTiefe;

// The seams of the element tree that this library owns, set before any element can
// reach them (they only matter once a manager exists, and this file makes managers).
const bool nahtstellenGesetzt = [] {
  Nahtstellen::EingabeVon = [](const Visual& v) { return EingabeVerwaltung::Von(&v); };
  // The manager is null for an element outside a window, so the seams here test it first and then
  // do nothing or answer with false or 0.
  Nahtstellen::TeilbaumVerliertEingabe = [](EingabeVerwaltung* v, UIElement& e, UIElement* ersatz) {
    if (v) v->TeilbaumVerliertEingabe(e, ersatz);
  };
  Nahtstellen::GibFokusAb = [](EingabeVerwaltung* v, UIElement& e) {
    if (v) v->GibFokusAb(e, ElementAb(e.get_VisualParent()));
  };
  Nahtstellen::AktualisiereCursor = [](EingabeVerwaltung* v) {
    if (v) v->AktualisiereCursor();
  };
  Nahtstellen::Fokussiere = [](EingabeVerwaltung* v, UIElement& e) { return v && v->Fokussiere(&e); };
  // The seam carries the pointer id as a signed number; the cast brings back the same 32 bits, so
  // -1 stands for 4294967295.
  Nahtstellen::Fang = [](EingabeVerwaltung* v, UIElement& e, std::int32_t zeiger) {
    return v && v->Fang(static_cast<std::uint32_t>(zeiger)) == &e;
  };
  // The animator's runs tick through the manager of the window they run in.
  Nahtstellen::MeldeAnimation = [](EingabeVerwaltung* v, std::shared_ptr<ITaktTeilnehmer> t) {
    if (v) v->MeldeAnimation(std::move(t));
  };
  Nahtstellen::EntferneTaktTeilnehmer = [](EingabeVerwaltung* v, const std::shared_ptr<ITaktTeilnehmer>& t) {
    if (v) v->EntferneTaktTeilnehmer(t);
  };
  Nahtstellen::TaktTeilnehmerZahl = [](EingabeVerwaltung* v) -> std::size_t {
    return v ? v->get_TaktTeilnehmerZahl() : 0;
  };
  Lebenszyklus::SetzeNahtstellen();
  return true;
}();


}  // namespace

// An element lies in itself, so callers that pass the same visual twice get true. A null ancestor
// gives false.
bool LiegtIn(const Visual* v, const Visual* vorfahr) noexcept {
  if (!vorfahr) return false;
  for (std::int32_t n = 0; v && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v == vorfahr) return true;
  return false;
}

// The nearest element at or above v; visuals that are no elements are stepped over.
UIElement* ElementAb(Visual* v) noexcept {
  for (std::int32_t n = 0; v && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v->get_IstElement()) return static_cast<UIElement*>(v);
  return nullptr;
}

std::string EingabeVerwaltung::TabStopp::ToString() const {
  return Druckform("TabStopp")
      .Feld("Element", Element ? std::string(Element->get_Typ().Name()) : std::string())
      .Feld("TabIndex", TabIndex)
      .Feld("Reihenfolge", Reihenfolge)
      .Fertig();
}

// ----- construction ---------------------------------------------------------------

EingabeVerwaltung::EingabeVerwaltung(std::shared_ptr<UIElement> wurzel) : wurzel_(std::move(wurzel)) {
  if (!wurzel_) throw NullArgumentFehler("wurzel");
  if (wurzel_->get_VisualParent()) throw ArgumentFehler(WurzelHatEltern, "wurzel");
  if (wurzel_->get_GebundeneEingabe()) throw UngueltigeOperation(WurzelHatVerwaltung);
  wurzel_->PruefeZugriff();
  // The inner state must exist before the root is bound, because from then on Von hands this
  // manager to anyone who asks from inside the tree.
  i_ = std::make_unique<Innen>(*this);
  wurzel_->set_GebundeneEingabe(this);
  Lebenszyklus::NachBinden(*wurzel_);
}

EingabeVerwaltung::~EingabeVerwaltung() {
  // Runs that tick through this manager remember it; they end before it goes, so none
  // later asks a manager that no longer exists to take it off its tick list.
  if (wurzel_ && Nahtstellen::AnimationenAb) {
    try {
      Nahtstellen::AnimationenAb(*wurzel_, this);
    } catch (...) {
      // Already reported once by the animator; a destructor cannot pass it on.
    }
  }
  // The root is released only while it still points here, so a binding to another manager is left
  // alone.
  if (wurzel_ && wurzel_->get_GebundeneEingabe() == this) wurzel_->set_GebundeneEingabe(nullptr);
}

// Climbs to the topmost visual and returns the manager bound there, or null when the top is no
// element or has none. If the climb stopped at the depth limit, the visual reached still has a
// parent and the answer is null too.
EingabeVerwaltung* EingabeVerwaltung::Von(const Visual* element) {
  if (!element) throw NullArgumentFehler("element");
  const Visual* oben = element;
  std::int32_t n = 0;
  for (const Visual* v = element->get_VisualParent(); v && n < Tiefe; v = v->get_VisualParent(), ++n) oben = v;
  if (!oben->get_IstElement() || oben->get_VisualParent()) return nullptr;
  return static_cast<const UIElement*>(oben)->get_GebundeneEingabe();
}

bool EingabeVerwaltung::Innen::ImBaum(const Visual* v) const noexcept {
  std::int32_t n = 0;
  for (; v && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v == &wurzel) return true;
  return false;
}

// True only when the walk reaches the root and every visual on the way, both ends included, is
// Visible. A null or detached element gives false.
bool EingabeVerwaltung::IstSichtbarImBaum(const UIElement* element) const {
  std::int32_t n = 0;
  for (const Visual* v = element; v && n < Tiefe; v = v->get_VisualParent(), ++n) {
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) return false;
    if (v == wurzel_.get()) return true;
  }
  return false;
}

// ----- pools ----------------------------------------------------------------------

PointerEventArgs& EingabeVerwaltung::Innen::LeiheZeiger(const RoutedEvent<>* ereignis) {
  // The pool works as a stack: zeigerFrei counts the arguments on loan, so an event raised from
  // inside a handler gets the next object instead of overwriting the one in use. The objects sit
  // behind unique_ptr and keep their address when the pool grows. Each loan must be returned in
  // reverse order through GibZeigerZurueck.
  if (zeigerFrei == zeigerArgs.size()) zeigerArgs.push_back(std::make_unique<PointerEventArgs>(ereignis));
  PointerEventArgs& a = *zeigerArgs[zeigerFrei++];
  a.set_RoutedEvent(ereignis);
  a.set_Source(nullptr);
  a.set_Handled(false);
  return a;
}

// Lends chain buffers in the same stacked way. clear() keeps the capacity, so repeated hover
// changes soon stop allocating. Pair each loan with GibKetteZurueck.
std::vector<UIElement*>& EingabeVerwaltung::Innen::LeiheKette() {
  if (kettenFrei == ketten.size()) ketten.emplace_back();
  std::vector<UIElement*>& k = ketten[kettenFrei++];
  k.clear();
  return k;
}

// ----- entry points ----------------------------------------------------------------

bool EingabeVerwaltung::Verarbeite(const EingabeEreignis& ereignis) {
  wurzel_->PruefeZugriff();
  // Relies on AblageAbgelegt being the highest kind. A kind added after it is refused here until
  // this bound moves as well.
  if (ereignis.get_Art() > EingabeArt::AblageAbgelegt) return false;
  SignalArgs::Bereich bereich;
  return i_->Verarbeite(ereignis);
}

bool EingabeVerwaltung::Innen::Verarbeite(const EingabeEreignis& e) {
  switch (e.get_Art()) {
    case EingabeArt::ZeigerGedrueckt:
    case EingabeArt::ZeigerBewegt:
    case EingabeArt::ZeigerLosgelassen:
    case EingabeArt::ZeigerRad:
    case EingabeArt::ZeigerVerlassen:
    case EingabeArt::ZeigerAbgebrochen: return VerarbeiteZeiger(e);
    case EingabeArt::TasteGedrueckt:
    case EingabeArt::TasteLosgelassen: return VerarbeiteTaste(e);
    case EingabeArt::Text: return VerarbeiteText(e);
    case EingabeArt::KompositionBeginn:
    case EingabeArt::KompositionAenderung:
    case EingabeArt::KompositionEnde: return VerarbeiteKomposition(e);
    case EingabeArt::Zurueck: return VerarbeiteZurueck(e);
    case EingabeArt::AblageDarueber:
    case EingabeArt::AblageVerlassen:
    case EingabeArt::AblageAbgelegt: break;
  }
  return VerarbeiteAblage(e);
}

ZeigerPlatz* EingabeVerwaltung::Innen::Finde(std::uint32_t zeiger) noexcept {
  // Aktiv has to be tested along with the id, since the id in a free slot means nothing.
  for (ZeigerPlatz& p : plaetze)
    if (p.Aktiv && p.ZeigerId == zeiger) return &p;
  return nullptr;
}

// Finds the visual under the point and climbs to the nearest enabled element, so a press on a
// disabled button reaches the enabled panel around it. Returns null when nothing is hit or no
// enabled element lies above.
UIElement* EingabeVerwaltung::Innen::Treffer(double x, double y, ZeigerArt art) {
  std::shared_ptr<Visual> halt;
  {
    TrefferArtSetzen setzen(art);
    halt = wurzel.HitTest(x, y);
  }
  // A self-test may have taken the visual out of the tree; outside it, nothing above
  // it is known to be alive.
  if (!halt || !ImBaum(halt.get())) return nullptr;
  std::int32_t n = 0;
  for (Visual* v = halt.get(); v && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v->get_IstElement() && v->GetValue(UIElement::IsEnabledProperty)) return static_cast<UIElement*>(v);
  return nullptr;
}

// The same hit test run as a step of f, so an exception from application code leaves the result
// null and the rest of the event still runs.
UIElement* EingabeVerwaltung::Innen::TrefferGeschuetzt(double x, double y, ZeigerArt art, Fehler& f) {
  UIElement* ergebnis = nullptr;
  f.GemeldeterSchritt([&] { ergebnis = Treffer(x, y, art); });
  return ergebnis;
}

ZeigerArt EingabeVerwaltung::get_TrefferZeigerArt() noexcept { return trefferArt; }

// ----- pointer processing -------------------------------------------------------

namespace {

// Tells whether a press shows that the slot's earlier contact never ended properly. That is so
// when the kind of pointer changed, when a touch or pen goes down while its buttons still count as
// held, or when the pressed button is already down. A mouse that holds one button and presses a
// second one is no orphan and keeps its slot.
bool IstVerwaist(const ZeigerPlatz& p, const EingabeEreignis& e) noexcept {
  const EingabeEreignis& l = p.Letztes;
  if (e.get_ZeigerArt() != l.get_ZeigerArt()) return true;
  if (e.get_ZeigerArt() != ZeigerArt::Maus && l.get_Tasten() != ZeigerTasten::Keine) return true;
  const ZeigerTasten neu = e.get_GeaenderteTaste();
  return neu != ZeigerTasten::Keine && (l.get_Tasten() & neu) != ZeigerTasten::Keine;
}

// Keeps a shared-owned element alive across application code; unowned ones are kept by
// whoever owns them.
std::shared_ptr<Visual> Halte(UIElement* e) noexcept { return e ? e->weak_from_this().lock() : nullptr; }

}  // namespace

// Takes one pointer event through a fixed order: slot, hit test, hover, focus, the event pair,
// loss of capture, gesture end, hover after a release, slot release, cursor. Handlers run in
// between and may change the tree, the capture or the slot, so later steps check again what they
// need. Errors gather in f and surface at Wirf, after the remaining steps have run.
bool EingabeVerwaltung::Innen::VerarbeiteZeiger(const EingabeEreignis& e) {
  const EingabeArt art = e.get_Art();
  const std::uint32_t id = e.get_ZeigerId();
  // The pointer that drives a drag belongs to the drag; its wheel alone goes on to the normal
  // path, so scrolling works while dragging. Other pointers are not affected.
  if (ziehen && art != EingabeArt::ZeigerRad && static_cast<std::int64_t>(id) == ziehen->get_ZeigerId())
    return VerarbeiteZiehen(e);

  Fehler f;
  const bool ohneTreffer = art == EingabeArt::ZeigerVerlassen || art == EingabeArt::ZeigerAbgebrochen;
  ZeigerPlatz* p = Finde(id);
  if (p && art == EingabeArt::ZeigerGedrueckt && IstVerwaist(*p, e)) {
    // Ends the lost contact with its capture-lost and exit events before the new press is handled;
    // otherwise the old holder would receive the new press.
    Raeume(*p, f);
    p = Finde(id);  // a handler may have given the pointer a slot again
  }
  if (!p) {
    // A leave or cancel from an unknown pointer opens no slot, since there is nothing to end.
    if (!ohneTreffer)
      for (ZeigerPlatz& frei : plaetze)
        if (!frei.Aktiv) {
          frei = ZeigerPlatz{nullptr, nullptr, id, true, e};
          p = &frei;
          break;
        }
    // No slot, either because none was needed or because all are taken: the event is dropped, but
    // errors from clearing the old contact still have to come out.
    if (!p) {
      f.Wirf();
      return false;
    }
  }
  // Must come after the IstVerwaist test, which needs the previous event, and before any handler,
  // because MeldeZeiger builds its arguments from Letztes.
  p->Letztes = e;
  const bool maus = e.get_ZeigerArt() == ZeigerArt::Maus;
  // A touch or pen contact ends with its release. A mouse keeps hovering after one, so its slot
  // stays.
  const bool kontaktEnde = ohneTreffer || (art == EingabeArt::ZeigerLosgelassen && !maus);
  const auto x = e.get_Position().X, y = e.get_Position().Y;
  // Handlers may free the slot or let another pointer take it; p would still point at it, so
  // ownership is tested by id.
  const auto gehoert = [&] { return p->Aktiv && p->ZeigerId == id; };

  UIElement* treffer = ohneTreffer ? nullptr : TrefferGeschuetzt(x, y, e.get_ZeigerArt(), f);
  // Capture decides who gets the event, while the plain hit is still needed for the hover state
  // below.
  UIElement* ziel = p->Fang ? p->Fang : treffer;
  auto halt = Halte(ziel);
  bool behandelt = false;

  if (art == EingabeArt::ZeigerRad) {
    if (ziel) {
      std::unique_ptr<PointerWheelEventArgs> frisch;
      PointerWheelEventArgs& a = Bereit(radArgs, frisch, UIElement::PreviewPointerWheelChangedEvent);
      a.Uebernimm(e);
      a.RadX = e.get_RadX();
      a.RadY = e.get_RadY();
      f.GemeldeterSchritt([&] { ziel->RaiseEvent(&a); });
      // The second stage reuses the same arguments, so Handled set in the preview carries over,
      // and both stages count for the result.
      a.set_Source(nullptr);
      a.set_RoutedEvent(UIElement::PointerWheelChangedEvent);
      // The preview may have taken the target out of the tree; then the second stage is skipped.
      if (ImBaum(ziel)) f.GemeldeterSchritt([&] { ziel->RaiseEvent(&a); });
      a.set_Source(nullptr);
      behandelt = a.get_Handled();
    }
    f.Wirf();
    return behandelt;
  }

  // Under capture only the holder can be hovered. A captured button stays hovered while the
  // pointer is over its label and loses the hover when the pointer slides off, even if another
  // element lies there.
  const auto hover = [&](UIElement* t) -> UIElement* {
    if (!p->Fang) return t;
    return LiegtIn(t, p->Fang) ? p->Fang : nullptr;
  };
  // For a release this waits until after the event and the loss of capture, since the hover rule
  // depends on whether a capture is still held.
  if (art != EingabeArt::ZeigerLosgelassen) WechsleUeber(*p, ohneTreffer ? nullptr : hover(treffer), f);
  // Focus moves before the press is raised, so press handlers already see the new focus.
  // perTastatur is cleared first because this change comes from a pointer.
  if (art == EingabeArt::ZeigerGedrueckt) {
    perTastatur = false;
    if (ziel && ImBaum(ziel))
      if (UIElement* z = v.FokusZiel(ziel)) f.GemeldeterSchritt([&] { WechsleFokus(z, f); });
  }
  // The hover and focus handlers above may have removed the target, so it is looked for in the
  // tree again.
  if (!ohneTreffer && ziel && ImBaum(ziel)) {
    const RoutedEvent<>* vorschau = UIElement::PreviewPointerMovedEvent;
    const RoutedEvent<>* blase = UIElement::PointerMovedEvent;
    if (art == EingabeArt::ZeigerGedrueckt) {
      vorschau = UIElement::PreviewPointerPressedEvent;
      blase = UIElement::PointerPressedEvent;
    } else if (art == EingabeArt::ZeigerLosgelassen) {
      vorschau = UIElement::PreviewPointerReleasedEvent;
      blase = UIElement::PointerReleasedEvent;
    }
    behandelt = ZweiStufen(*ziel, vorschau, blase, e, f);
  }
  // Capture lasts until the last button is up: with two buttons held, letting go of one keeps it.
  // The holder has received its release event before it hears of the loss.
  if (((art == EingabeArt::ZeigerLosgelassen && e.get_Tasten() == ZeigerTasten::Keine) ||
       art == EingabeArt::ZeigerAbgebrochen) &&
      gehoert())
    VerliereFang(*p, f);
  // A cancel, or a release that reached no element: gesture tracking frees the contact
  // it still holds and ends what the contact drove.
  if (art == EingabeArt::ZeigerAbgebrochen ||
      (art == EingabeArt::ZeigerLosgelassen && (e.get_Tasten() & ZeigerTasten::Links) == ZeigerTasten::Keine))
    if (Gesten::Verfolgung* g = Gesten::Von(wurzel)) f.GemeldeterSchritt([&] { g->Beendet(id); });
  // The point is tested again because release handlers may have opened, moved or removed elements
  // under it. An ended touch or pen contact hovers over nothing.
  if (art == EingabeArt::ZeigerLosgelassen && gehoert())
    WechsleUeber(*p, maus ? hover(TrefferGeschuetzt(x, y, e.get_ZeigerArt(), f)) : nullptr, f);
  // Frees the slot for the next contact. A slot that still has a capture holder stays in use.
  if (kontaktEnde && !maus && gehoert() && !p->Fang) {
    WechsleUeber(*p, nullptr, f);
    *p = ZeigerPlatz{};
  }
  f.GemeldeterSchritt([&] { v.AktualisiereCursor(); });
  f.Wirf();
  return behandelt;
}

// Raises the preview and then the bubbling event with one borrowed argument object and returns its
// Handled state. The second event is raised even when the preview was handled, with Handled still
// set; drag events in Melde skip it instead.
bool EingabeVerwaltung::Innen::ZweiStufen(UIElement& ziel, const RoutedEvent<>* vorschau, const RoutedEvent<>* blase,
                                          const EingabeEreignis& e, Fehler& f) {
  PointerEventArgs& a = LeiheZeiger(vorschau);
  a.Uebernimm(e);
  f.GemeldeterSchritt([&] { ziel.RaiseEvent(&a); });
  a.set_Source(nullptr);
  a.set_RoutedEvent(blase);
  if (ImBaum(&ziel)) f.GemeldeterSchritt([&] { ziel.RaiseEvent(&a); });
  a.set_Source(nullptr);
  const bool behandelt = a.get_Handled();
  GibZeigerZurueck();
  return behandelt;
}

// Raises a single event without a preview. Position and buttons come from the slot's last event,
// so an exit or a capture loss caused by a tree change still carries sensible values.
void EingabeVerwaltung::Innen::MeldeZeiger(UIElement& ziel, const RoutedEvent<>* ereignis, const ZeigerPlatz& p,
                                           Fehler& f) {
  PointerEventArgs& a = LeiheZeiger(ereignis);
  a.Uebernimm(p.Letztes);
  f.GemeldeterSchritt([&] { ziel.RaiseEvent(&a); });
  a.set_Source(nullptr);
  GibZeigerZurueck();
}

void EingabeVerwaltung::Innen::VerliereFang(ZeigerPlatz& p, Fehler& f) {
  // Cleared before the event is raised, so the handler sees no holder, may capture again, and a
  // nested call finds nothing to report twice.
  UIElement* alt = std::exchange(p.Fang, nullptr);
  if (!alt) return;
  auto halt = Halte(alt);
  MeldeZeiger(*alt, UIElement::PointerCaptureLostEvent, p, f);
}

// Ends a contact: capture, then hover, then the slot itself. The id is compared after each step
// because a handler may already have freed the slot or let another pointer use it.
void EingabeVerwaltung::Innen::Raeume(ZeigerPlatz& p, Fehler& f) {
  const std::uint32_t id = p.ZeigerId;
  VerliereFang(p, f);
  if (p.Aktiv && p.ZeigerId == id) WechsleUeber(p, nullptr, f);
  if (p.Aktiv && p.ZeigerId == id) p = ZeigerPlatz{};
}

// Moves a pointer's hover from one element to another, with exit events for the elements left and
// enter events for those newly reached. Elements above both keep their state and hear nothing. A
// target outside the tree counts as none.
void EingabeVerwaltung::Innen::WechsleUeber(ZeigerPlatz& p, UIElement* neu, Fehler& f) {
  if (neu && !ImBaum(neu)) neu = nullptr;
  UIElement* alt = p.Ueber;
  if (alt == neu) return;
  // Set before any event, so handlers read the new target and a nested change starts from it. The
  // loops below compare with p.Ueber, not neu, for that reason.
  p.Ueber = neu;
  // The common ancestor, by depth.
  const auto tiefe = [](const Visual* v) {
    std::int32_t t = 0;
    for (; v && t < Tiefe; v = v->get_VisualParent()) ++t;
    return t;
  };
  const Visual* a = alt;
  const Visual* b = neu;
  std::int32_t ta = tiefe(a), tb = tiefe(b);
  // Brings both sides to the same depth, then climbs in step until they meet. With depths 5 and 3,
  // a climbs two levels first. Without a new target tb is 0, a climbs to null, and the whole old
  // chain is left.
  for (; ta > tb; --ta) a = a->get_VisualParent();
  for (; tb > ta; --tb) b = b->get_VisualParent();
  for (std::int32_t n = 0; a != b && n < Tiefe; ++n) {
    a = a->get_VisualParent();
    b = b->get_VisualParent();
  }
  const Visual* gemeinsam = a == b ? a : nullptr;
  // Each slot owns one bit of an element's mask, slot 0 the value 1 and slot 3 the value 8, so two
  // pointers can hover over one element independently. The mask has 16 bits, so slot indexes must
  // stay below 16.
  const auto bit = static_cast<std::uint16_t>(1u << IndexVon(p));

  std::vector<UIElement*>& kette = LeiheKette();
  std::int32_t n = 0;
  for (Visual* v = alt; v && v != gemeinsam && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v->get_IstElement()) kette.push_back(static_cast<UIElement*>(v));
  // Innermost first. An element that left the tree meanwhile lost its bit there.
  for (UIElement* e : kette) {
    // Skips an element whose bit is already gone and one that a handler has meanwhile made part of
    // the hovered chain again.
    if (!(e->get_ZeigerMaske() & bit) || LiegtIn(p.Ueber, e)) continue;
    auto halt = Halte(e);
    // The mask changes before the event, so an exit handler finds the element already free of this
    // pointer.
    f.GemeldeterSchritt([&] { e->SetzeZeigerMaske(static_cast<std::uint16_t>(e->get_ZeigerMaske() & ~bit)); });
    MeldeZeiger(*e, UIElement::PointerExitedEvent, p, f);
  }
  // The same borrowed buffer now takes the chain to enter.
  kette.clear();
  n = 0;
  for (Visual* v = neu; v && v != gemeinsam && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v->get_IstElement()) kette.push_back(static_cast<UIElement*>(v));
  // Outermost first, and only under the current target: handlers may move it again.
  for (auto it = kette.rbegin(); it != kette.rend(); ++it) {
    UIElement* e = *it;
    if (!p.Aktiv || !LiegtIn(p.Ueber, e) || (e->get_ZeigerMaske() & bit)) continue;
    auto halt = Halte(e);
    f.GemeldeterSchritt([&] { e->SetzeZeigerMaske(static_cast<std::uint16_t>(e->get_ZeigerMaske() | bit)); });
    MeldeZeiger(*e, UIElement::PointerEnteredEvent, p, f);
  }
  GibKetteZurueck();
}

// ----- capture --------------------------------------------------------------------

UIElement* EingabeVerwaltung::ZeigerUeber(std::uint32_t zeiger) const noexcept {
  const ZeigerPlatz* p = i_->Finde(zeiger);
  return p ? p->Ueber : nullptr;
}

UIElement* EingabeVerwaltung::Fang(std::uint32_t zeiger) const noexcept {
  const ZeigerPlatz* p = i_->Finde(zeiger);
  return p ? p->Fang : nullptr;
}

// The index is used unchecked; callers must pass one of an existing slot.
const ZeigerPlatz& EingabeVerwaltung::get_Platz(std::int32_t i) const noexcept {
  return i_->plaetze[static_cast<std::size_t>(i)];
}

// Gives the pointer to an enabled element that is visible up to the root; otherwise, and for a
// pointer without a slot, returns false and changes nothing. Capturing again for the present
// holder succeeds without an event.
bool EingabeVerwaltung::Fange(UIElement* element, std::uint32_t zeiger) {
  wurzel_->PruefeZugriff();
  if (!element || !element->GetValue(UIElement::IsEnabledProperty) || !IstSichtbarImBaum(element)) return false;
  ZeigerPlatz* p = i_->Finde(zeiger);
  if (!p) return false;
  // The new holder is in place before the old one hears of its loss, so a handler that asks for
  // the holder gets the new one.
  UIElement* alt = std::exchange(p->Fang, element);
  if (alt && alt != element) {
    SignalArgs::Bereich bereich;
    Fehler f;
    auto halt = Halte(alt);
    i_->MeldeZeiger(*alt, UIElement::PointerCaptureLostEvent, *p, f);
    f.Wirf();
  }
  return true;
}

void EingabeVerwaltung::GibFrei(UIElement* element, std::uint32_t zeiger) {
  wurzel_->PruefeZugriff();
  ZeigerPlatz* p = i_->Finde(zeiger);
  // Only the present holder can release; a late call from an earlier holder must not take the
  // capture from its successor.
  if (!p || !element || p->Fang != element) return;
  SignalArgs::Bereich bereich;
  Fehler f;
  i_->VerliereFang(*p, f);
  f.Wirf();
}

// Takes focus, capture, hover and drag target away from a subtree that is about to lose input. It
// has to run while the parent links are intact, because LiegtIn and the fallback to the parent
// follow them. Focus and hover go to ersatz, or to the nearest element above the subtree when none
// is given.
void EingabeVerwaltung::TeilbaumVerliertEingabe(UIElement& teilbaum, UIElement* ersatz) {
  wurzel_->PruefeZugriff();
  Visual* rueckfall = ersatz ? static_cast<Visual*>(ersatz) : teilbaum.get_VisualParent();
  SignalArgs::Bereich bereich;
  Fehler f;
  if (i_->fokus && LiegtIn(i_->fokus, &teilbaum)) {
    UIElement* ziel = FokusZiel(ElementAb(rueckfall));
    f.GemeldeterSchritt([&] { i_->WechsleFokus(ziel, f); });
  }
  for (ZeigerPlatz& p : i_->plaetze) {
    if (!p.Aktiv) continue;
    if (p.Fang && LiegtIn(p.Fang, &teilbaum)) i_->VerliereFang(p, f);
    if (!p.Ueber || !LiegtIn(p.Ueber, &teilbaum)) continue;
    // The fallback is entered without an event of its own; only the elements inside the subtree
    // are told that the pointer left.
    UIElement* alt = std::exchange(p.Ueber, ElementAb(rueckfall));
    if (p.Ueber && !i_->ImBaum(p.Ueber)) p.Ueber = nullptr;
    const auto bit = static_cast<std::uint16_t>(1u << i_->IndexVon(p));
    std::vector<UIElement*>& kette = i_->LeiheKette();
    std::int32_t n = 0;
    for (Visual* v = alt; v && n < Tiefe; v = v->get_VisualParent(), ++n) {
      if (v->get_IstElement()) kette.push_back(static_cast<UIElement*>(v));
      // The chain stops at the subtree's root, so ancestors outside it keep their mask bits.
      if (v == &teilbaum) break;
    }
    for (UIElement* e : kette) {
      if (!(e->get_ZeigerMaske() & bit)) continue;
      auto halt = Halte(e);
      f.GemeldeterSchritt([&] { e->SetzeZeigerMaske(static_cast<std::uint16_t>(e->get_ZeigerMaske() & ~bit)); });
      i_->MeldeZeiger(*e, UIElement::PointerExitedEvent, p, f);
    }
    i_->GibKetteZurueck();
  }
  // A drop target that leaves the tree is no target any more: its owner may drop it at
  // once, and the drag holds it by plain pointer. The next move finds the new one.
  if (i_->ziehen)
    if (UIElement* z = i_->ziehen->get_Ziel(); z && LiegtIn(z, &teilbaum)) i_->ziehen->set_Ziel(nullptr);
  f.Wirf();
}

// Ends the contacts of all active slots, with their capture-lost and exit events, and then
// refreshes the cursor.
void EingabeVerwaltung::SetzeZurueck() {
  wurzel_->PruefeZugriff();
  SignalArgs::Bereich bereich;
  Fehler f;
  for (ZeigerPlatz& p : i_->plaetze)
    if (p.Aktiv) i_->Raeume(p, f);
  f.GemeldeterSchritt([&] { AktualisiereCursor(); });
  f.Wirf();
}

// ----- cursor ---------------------------------------------------------------------

const CursorPtr& EingabeVerwaltung::get_Cursor() const noexcept { return i_->cursor; }

void EingabeVerwaltung::AktualisiereCursor() {
  wurzel_->PruefeZugriff();
  UIElement* start = nullptr;
  // The first active slot that is not a touch decides, since a touch shows no cursor. Its capture
  // holder comes before the hovered element.
  for (const ZeigerPlatz& p : i_->plaetze)
    if (p.Aktiv && p.Letztes.get_ZeigerArt() != ZeigerArt::Touch) {
      start = p.Fang ? p.Fang : p.Ueber;
      break;
    }
  CursorPtr erzwungen, element;
  std::int32_t n = 0;
  // Climbs from the innermost element outwards. A forced cursor overwrites an earlier one, so the
  // outermost wins; among the others the first one found stays. A panel that forces a wait cursor
  // thus hides the cursor of a button inside it.
  for (Visual* v = start; v && n < Tiefe; v = v->get_VisualParent(), ++n) {
    if (!v->get_IstElement()) continue;
    auto* e = static_cast<UIElement*>(v);
    CursorPtr c = e->GetValue(UIElement::CursorProperty);
    if (c && e->GetValue(UIElement::ForceCursorProperty))
      erzwungen = std::move(c);
    else if (!element)
      element = c ? std::move(c) : e->get_StandardCursor();
  }
  // Order of choice: the drag's cursor, a forced one, the element's own, the arrow.
  const CursorPtr& neu = i_->ziehen ? Ziehzeiger::CursorFuer(i_->ziehen->get_Zeiger())
                         : erzwungen ? erzwungen
                         : element   ? element
                                     : Cursors::Arrow();
  if (neu == i_->cursor) return;
  // Stored before the handlers run, so a handler that leads back here with the same cursor ends at
  // the comparison above. They receive the copy, which stays the same if a nested call changes the
  // member.
  i_->cursor = neu;
  SignalArgs::Bereich bereich;
  const CursorPtr jetzt = i_->cursor;
  try {
    i_->cursorGeaendert.Ausloesen(jetzt);
  } catch (...) {
    std::exception_ptr e = std::current_exception();
    // Only an exception that MeldeEinmal does not take goes on to the caller.
    if (!SignalArgs::MeldeEinmal(e)) std::rethrow_exception(e);
  }
}

// ----- notifications and services -------------------------------------------------

Abo EingabeVerwaltung::add_TexteingabeGeaendert(std::function<void(const TexteingabeZustand&)> handler) {
  return i_->texteingabeGeaendert.Abonniere(std::move(handler));
}
Abo EingabeVerwaltung::add_TaktAngefordert(std::function<void()> handler) {
  return i_->takt.add_TaktAngefordert(std::move(handler));
}
Abo EingabeVerwaltung::add_CursorGeaendert(std::function<void(const CursorPtr&)> handler) {
  return i_->cursorGeaendert.Abonniere(std::move(handler));
}

void EingabeVerwaltung::set_Ziehdienst(IHostZiehen* dienst) {
  wurzel_->PruefeZugriff();
  // Kept as a plain pointer without ownership; whoever sets it must set null before the service
  // goes away.
  i_->ziehdienst = dienst;
}
IHostZiehen* EingabeVerwaltung::get_Ziehdienst() const noexcept { return i_->ziehdienst; }
void EingabeVerwaltung::set_Zwischenablage(std::shared_ptr<IZwischenablage> ablage) {
  wurzel_->PruefeZugriff();
  i_->ablage = std::move(ablage);
}
const std::shared_ptr<IZwischenablage>& EingabeVerwaltung::get_Zwischenablage() const noexcept { return i_->ablage; }

void EingabeVerwaltung::FuegeSystemansichtHinzu(std::shared_ptr<ISystemansicht> ansicht) {
  wurzel_->PruefeZugriff();
  if (!ansicht) throw NullArgumentFehler("ansicht");
  i_->ansichten.push_back(std::move(ansicht));
}

void EingabeVerwaltung::FuehreSystemansichtenNach() {
  wurzel_->PruefeZugriff();
  auto& a = i_->ansichten;
  // Runs from the back, so erasing a view whose FolgeLayout returns false does not shift those
  // still to be visited.
  for (std::size_t k = a.size(); k-- > 0;)
    if (k < a.size() && !a[k]->FolgeLayout()) a.erase(a.begin() + static_cast<std::ptrdiff_t>(k));
}

void EingabeVerwaltung::TrenneSystemansichten() {
  wurzel_->PruefeZugriff();
  // The list is emptied first, so code called from Trenne sees no views, and one failing view does
  // not keep the others from being detached.
  auto weg = std::exchange(i_->ansichten, {});
  SignalArgs::Bereich bereich;
  Fehler f;
  for (auto& a : weg) f.GemeldeterSchritt([&] { a->Trenne(); });
  f.Wirf();
}

// ----- frame ticks ----------------------------------------------------------------

void EingabeVerwaltung::MeldeAnimation(std::shared_ptr<ITaktTeilnehmer> teilnehmer) {
  i_->takt.MeldeAnimation(std::move(teilnehmer));
}
bool EingabeVerwaltung::EntferneTaktTeilnehmer(const std::shared_ptr<ITaktTeilnehmer>& teilnehmer) {
  return i_->takt.EntferneTaktTeilnehmer(teilnehmer);
}
std::size_t EingabeVerwaltung::get_TaktTeilnehmerZahl() const noexcept { return i_->takt.get_Anzahl(); }
bool EingabeVerwaltung::Takt(std::int64_t zeit) { return i_->takt.Takt(zeit); }

// ----- pending Loaded -------------------------------------------------------------

void EingabeVerwaltung::MerkeLaden(UIElement& element) {
  if (!i_->laden) i_->laden = std::make_shared<std::vector<UIElement*>>();
  // The set keeps an element from being queued twice; the list keeps the order. Both must hold the
  // same elements, which the methods below rely on.
  if (i_->ladenMenge.insert(&element).second) i_->laden->push_back(&element);
}

bool EingabeVerwaltung::VergissLaden(const UIElement& element) {
  // Being in the set implies that the list exists and has the element, so the result of find needs
  // no test.
  if (!i_->ladenMenge.erase(&element)) return false;
  auto& l = *i_->laden;
  l.erase(std::find(l.begin(), l.end(), &element));
  return true;
}

void EingabeVerwaltung::VergissLadenUnter(const Visual& teilbaum) {
  if (!i_->laden) return;
  auto& l = *i_->laden;
  l.erase(std::remove_if(l.begin(), l.end(),
                         [&](UIElement* e) {
                           if (!LiegtIn(e, &teilbaum)) return false;
                           i_->ladenMenge.erase(e);
                           return true;
                         }),
          l.end());
}

// Hands over the whole list and starts afresh: elements noted from now on go into a new one. Null
// means there is nothing to do.
std::shared_ptr<std::vector<UIElement*>> EingabeVerwaltung::NimmAusstehende() {
  if (!i_->laden || i_->laden->empty()) return nullptr;
  i_->ladenMenge = {};
  return std::exchange(i_->laden, nullptr);
}

// ----- drags ----------------------------------------------------------------------

const std::shared_ptr<ZiehVorgang>& EingabeVerwaltung::get_Ziehen() const noexcept { return i_->ziehen; }
const std::shared_ptr<ZiehVorgang>& EingabeVerwaltung::get_HostAblage() const noexcept { return i_->hostAblage; }
DragDropEffects EingabeVerwaltung::get_LetzterAblageeffekt() const noexcept { return i_->letzterEffekt; }

// Starts a drag with the first pointer that has a button down and returns null when there is none
// or a drag already runs. The pointer loses its capture, since its events go to the drag from here
// on.
std::shared_ptr<ZiehVorgang> EingabeVerwaltung::BeginneZiehen(UIElement* quelle, std::shared_ptr<DataObject> daten,
                                                              DragDropEffects erlaubt, std::shared_ptr<UIElement> abbild) {
  wurzel_->PruefeZugriff();
  if (i_->ziehen) return nullptr;
  ZeigerPlatz* p = nullptr;
  for (ZeigerPlatz& k : i_->plaetze)
    if (k.Aktiv && k.Letztes.get_Tasten() != ZeigerTasten::Keine) {
      p = &k;
      break;
    }
  if (!p) return nullptr;
  SignalArgs::Bereich bereich;
  Fehler f;
  i_->VerliereFang(*p, f);
  auto z = std::make_shared<ZiehVorgang>(i_.get(), quelle, std::move(daten), erlaubt, p->ZeigerId);
  // Set before the image opens and the first move runs, because BewegeAbbild and SchliesseAbbild
  // act only for the drag stored here.
  i_->ziehen = z;
  // The image never hides a target from the hit test.
  if (quelle && abbild)
    if (OverlayEbene* ebene = OverlayEbene::Von(quelle))
      f.GemeldeterSchritt([&] {
        abbild->SetValue(Visual::IsHitTestVisibleProperty, false);
        auto eintrag = std::make_shared<OverlayEintrag>(quelle);
        eintrag->set_Child(abbild);
        eintrag->SetValue(Visual::OpacityProperty, 0.7);
        eintrag->SetValue(Visual::IsHitTestVisibleProperty, false);
        i_->abbild = eintrag;
        ebene->Oeffne(eintrag);
      });
  // Copied, because handlers called by the move may change or free the slot.
  const EingabeEreignis letztes = p->Letztes;
  f.GemeldeterSchritt(
      [&] { z->Bewege(letztes.get_Modifikatoren(), letztes.get_Position().X, letztes.get_Position().Y); });
  f.Wirf();
  return z;
}

// Serves both kinds of drag and clears only the member that holds this one. The caller needs its
// own reference, since this may drop the manager's last one. The cursor is refreshed afterwards,
// when the drag no longer decides it.
void EingabeVerwaltung::ZiehenBeendet(ZiehVorgang& vorgang) {
  if (i_->ziehen.get() == &vorgang) i_->ziehen.reset();
  if (i_->hostAblage.get() == &vorgang) i_->hostAblage.reset();
  AktualisiereCursor();
}

UIElement* EingabeVerwaltung::TrefferFuerZiehen(double x, double y) {
  return i_->Treffer(x, y, ZeigerArt::Maus);
}

// Handles the events of the dragging pointer, which never reach elements as pointer events. The
// slot still records them, so state read after the drag is current.
bool EingabeVerwaltung::Innen::VerarbeiteZiehen(const EingabeEreignis& e) {
  if (ZeigerPlatz* p = Finde(e.get_ZeigerId())) p->Letztes = e;
  // Keeps the drag alive while a call on it may end it and reset the member.
  std::shared_ptr<ZiehVorgang> z = ziehen;
  // After the hand-over the platform drives the drag; the pointer's events are swallowed.
  if (z->get_Uebergeben()) return true;
  Fehler f;
  const double x = e.get_Position().X, y = e.get_Position().Y;
  const ModifierKeys m = e.get_Modifikatoren();
  switch (e.get_Art()) {
    case EingabeArt::ZeigerBewegt: {
      const Rect& r = wurzel.get_Anordnung();
      // The right and bottom edges are outside: in a window 800 wide, 799.5 is inside and 800 is
      // not.
      const bool innen = x >= 0 && y >= 0 && x < r.Width && y < r.Height;
      f.GemeldeterSchritt([&] {
        // Outside the window the drag is offered to the host's service. If that fails it goes on
        // as a move inside this window.
        if (innen || !z->Uebergib(ziehdienst)) z->Bewege(m, x, y);
      });
      break;
    }
    case EingabeArt::ZeigerLosgelassen:
      f.GemeldeterSchritt([&] { z->Lasse(m, x, y); });
      // No hover was tracked during the drag, so it is brought up to date here; a touch or pen has
      // none after its release.
      if (ZeigerPlatz* p = Finde(e.get_ZeigerId()))
        WechsleUeber(*p, e.get_ZeigerArt() == ZeigerArt::Maus ? TrefferGeschuetzt(x, y, e.get_ZeigerArt(), f) : nullptr,
                     f);
      break;
    case EingabeArt::ZeigerVerlassen:
      f.GemeldeterSchritt([&] {
        // A pointer that left will send no more moves, so a drag that cannot be handed over is
        // cancelled.
        if (!z->Uebergib(ziehdienst)) z->Abbrechen();
      });
      break;
    case EingabeArt::ZeigerAbgebrochen:
      f.GemeldeterSchritt([&] { z->Abbrechen(); });
      break;
    default:
      break;
  }
  f.Wirf();
  return true;
}

// Maps the host's drop events to one drag object that lives from the first hover to the leave or
// drop. The result tells whether a target accepts; a leave always gives false.
bool EingabeVerwaltung::Innen::VerarbeiteAblage(const EingabeEreignis& e) {
  // A drag still inside the window shuts out host drops. Once it is handed over they are let in.
  if (ziehen && !ziehen->get_Uebergeben()) return false;
  Fehler f;
  if (e.get_Art() == EingabeArt::AblageVerlassen) {
    if (auto z = hostAblage) f.GemeldeterSchritt([&] { z->Abbrechen(); });
    letzterEffekt = DragDropEffects::None;
    f.Wirf();
    return false;
  }
  // The drag's data may be written by targets; the host's object stays as it came.
  if (!hostAblage)
    hostAblage = std::make_shared<ZiehVorgang>(
        this, nullptr, e.get_Daten() ? std::make_shared<DataObject>(*e.get_Daten()) : std::make_shared<DataObject>(),
        e.get_Erlaubt(), ZiehVorgang::HostZeiger);
  else if (e.get_Daten())
    hostAblage->set_Daten(std::make_shared<DataObject>(*e.get_Daten()));
  // ZiehenBeendet resets hostAblage when the drag ends, yet the effect is read after that, so a
  // reference of its own is needed.
  std::shared_ptr<ZiehVorgang> z = hostAblage;
  const double x = e.get_Position().X, y = e.get_Position().Y;
  bool ergebnis = false;
  if (e.get_Art() == EingabeArt::AblageDarueber) {
    f.GemeldeterSchritt([&] { z->Bewege(e.get_Modifikatoren(), x, y); });
    ergebnis = z->get_Effekt() != DragDropEffects::None;
  } else {
    f.GemeldeterSchritt([&] { z->Lasse(e.get_Modifikatoren(), x, y); });
    // Kept in the manager, so the host can ask for it once the drag object is gone.
    letzterEffekt = z->get_Endeffekt();
    ergebnis = letzterEffekt != DragDropEffects::None;
  }
  f.Wirf();
  return ergebnis;
}

// The nearest element at or above the hit that allows drops and is enabled. An element that allows
// drops but is disabled is passed over in favour of one further out.
UIElement* EingabeVerwaltung::Innen::ZielBei(ZiehVorgang&, double x, double y) {
  std::int32_t n = 0;
  for (Visual* v = Treffer(x, y, ZeigerArt::Maus); v && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v->get_IstElement() && v->GetValue(UIElement::AllowDropProperty) &&
        v->GetValue(UIElement::IsEnabledProperty))
      return static_cast<UIElement*>(v);
  return nullptr;
}

void EingabeVerwaltung::Innen::BewegeAbbild(ZiehVorgang& vorgang, double x, double y) {
  if (abbild && ziehen.get() == &vorgang) abbild->set_Position({x, y});
}

void EingabeVerwaltung::Innen::SchliesseAbbild(ZiehVorgang& vorgang) {
  // Works only while the drag is still the stored one, so it has to come before ZiehenBeendet
  // clears that.
  if (!abbild || ziehen.get() != &vorgang) return;
  // Moved out first, so a second call during the closing finds nothing left to close.
  std::shared_ptr<OverlayEintrag> e = std::move(abbild);
  if (OverlayEbene* ebene = e->get_Ebene()) ebene->Schliesse(e.get());
  // Frees the caller's image from the entry, so it has no parent here any more and can be used
  // again.
  e->set_Child(nullptr);
}

// Raises the event pair for one drag step and returns the effect the handlers chose. Both stages
// share the arguments, so an effect set in the preview is what the second stage starts from.
// Without a target the given effect comes back unchanged.
DragDropEffects EingabeVerwaltung::Innen::Melde(ZiehVorgang& vorgang, UIElement* ziel, Ziehereignis ereignis,
                                                DragDropEffects effekt) {
  if (!ziel) return effekt;
  static const RoutedEvent<>* const paare[4][2] = {
      {UIElement::PreviewDragEnterEvent, UIElement::DragEnterEvent},
      {UIElement::PreviewDragOverEvent, UIElement::DragOverEvent},
      {UIElement::PreviewDragLeaveEvent, UIElement::DragLeaveEvent},
      {UIElement::PreviewDropEvent, UIElement::DropEvent},
  };
  // The rows follow the order of Ziehereignis; a new value there needs its row at the same place.
  const auto& paar = paare[static_cast<std::size_t>(ereignis)];
  DragEventArgs a(paar[0]);
  a.Daten = vorgang.get_Daten();
  a.Erlaubt = vorgang.get_Erlaubt();
  a.Effekt = effekt;
  a.Position = vorgang.get_Position();
  a.Modifikatoren = vorgang.get_Modifikatoren();
  auto halt = Halte(ziel);
  ziel->RaiseEvent(&a);
  // A handled preview ends the step here, and the second event is not raised.
  if (!a.get_Handled()) {
    a.set_Source(nullptr);
    a.set_RoutedEvent(paar[1]);
    ziel->RaiseEvent(&a);
  }
  return a.Effekt;
}

}  // namespace ostrel::ui
