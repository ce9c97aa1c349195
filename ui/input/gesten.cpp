// Gesture tracking: contacts, the manipulation candidate and its claim, steps with
// velocities, inertia on frame ticks, completion, and taps, double taps and swipes.

#include "ui/input/gesten.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "base/druckform.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/finger_schieber.h"
#include "ui/input/fensterwurzel.h"
#include "ui/input/zwischenargs_intern.h"

namespace ostrel::ui {

namespace {

// Factor from radians to degrees: multiplying by it turns an atan2 result into degrees, and
// dividing by it turns degrees back into radians, as Anspruch does for its arc length.
constexpr double Grad = 180 / std::numbers::pi;

// An element the tracker refers to between events. Shared-owned elements are watched,
// so one that went away is never touched; an unowned one is kept by whoever owns it.
struct Griff {
  // The raw address alone answers whether something is referred to at all. Code that wants to use
  // the element has to go through Lebt.
  UIElement* roh = nullptr;
  std::weak_ptr<Visual> halt;
  bool geteilt = false;

  void Setze(UIElement* e) noexcept {
    roh = e;
    halt = e ? e->weak_from_this() : std::weak_ptr<Visual>();
    // A fresh weak pointer that is already expired means that no shared_ptr owns the element. Lebt
    // then returns the raw pointer without any check until Leere or the next Setze.
    geteilt = !halt.expired();
  }
  void Leere() noexcept { Setze(nullptr); }
  UIElement* Lebt() const noexcept { return roh && (!geteilt || !halt.expired()) ? roh : nullptr; }
};

// Where the contacts stand at one moment: their centre, the distance between two fingers and the
// angle of the line joining them. A step is the difference between two such references. With one
// finger, distance and angle are 0.
struct Bezug {
  graphics::Point Mitte;
  double Abstand = 0;
  double Winkel = 0;  // degrees
};

// Squared distance. Callers compare it with squared limits, which spares the root.
double Quadrat(const graphics::Point& a, const graphics::Point& b) noexcept {
  const double dx = a.X - b.X, dy = a.Y - b.Y;
  return dx * dx + dy * dy;
}

// Limits v to plus or minus grenze. An infinite v becomes the limit with its sign, and NaN becomes
// 0, so a bad sample never reaches a velocity.
double Klemme(double v, double grenze) noexcept {
  if (!std::isfinite(v)) return std::isnan(v) ? 0 : std::copysign(grenze, v);
  return std::clamp(v, -grenze, grenze);
}

// Into the range above -180 and up to 180.
double Normiere(double grad) noexcept {
  // NaN and infinity pass through unchanged, so callers have to test the result, as Schritt does.
  // For finite input, a turn from 170 to -170 degrees gives -340, which becomes 20: the short way
  // round.
  if (!std::isfinite(grad)) return grad;
  grad = std::fmod(grad, 360);
  if (grad > 180) grad -= 360;
  if (grad <= -180) grad += 360;
  return grad;
}

bool Endlich(const graphics::Point& p) noexcept { return std::isfinite(p.X) && std::isfinite(p.Y); }

// The nearest element at or above the event's source along the route parents. The result is null
// when the source is no visual or no element turns up within HoechsteSchritte steps.
UIElement* ElementVon(OstrelObject* quelle) noexcept {
  auto* v = dynamic_cast<Visual*>(quelle);
  for (std::int32_t n = 0; v && n < Gesten::HoechsteSchritte; v = v->get_RoutenEltern(), ++n)
    if (v->get_IstElement()) return static_cast<UIElement*>(v);
  return nullptr;
}

// A visual counts as inside itself. A null vorfahr gives false, because the loop compares only
// non-null visuals, so a target that went away contains nothing.
bool Innerhalb(const Visual* v, const Visual* vorfahr) noexcept {
  for (std::int32_t n = 0; v && n < Gesten::HoechsteSchritte; v = v->get_RoutenEltern(), ++n)
    if (v == vorfahr) return true;
  return false;
}

ManipulationModes ModusVon(const UIElement& e) { return e.GetValue(UIElement::ManipulationModeProperty); }

// Clears the cached arguments' source after a raise, also when a handler threw: a
// set source marks the arguments busy.
struct NachAusloesen {
  RoutedEventArgs& a;
  ~NachAusloesen() { a.set_Source(nullptr); }
};

template <class TArgs>
void Loese(UIElement& ziel, TArgs& a) {
  // Keeps a shared-owned element alive through the raise even if a handler drops its last other
  // reference. It is declared before nach, so the source is cleared first and the element is let
  // go afterwards.
  std::shared_ptr<Visual> halt = ziel.weak_from_this().lock();
  NachAusloesen nach{a};
  ziel.RaiseEvent(&a);
}

}  // namespace

// ----- state ------------------------------------------------------------------------

struct Gesten::Verfolgung::Innen {
  Verfolgung& selbst;
  UIElement& wurzel;
  std::array<Kontakt, AnzahlKontakte> kontakte{};
  // Entry i watches the element of kontakte[i]. Both are written together on a press and cleared
  // together in Frei, and the element is read through this entry so that one that went away is
  // noticed.
  std::array<Griff, AnzahlKontakte> halte{};

  Griff ziel;
  EingabeVerwaltung* verwaltung = nullptr;
  ManipulationModes modi = ManipulationModes::None;
  ZeigerArt zeigerArt = ZeigerArt::Maus;
  std::int32_t fingerzahl = 0;
  // The pointer ids of the fingers driving the manipulation. zweiter counts only while fingerzahl
  // is 2, since 0 could also be a real id.
  std::uint32_t erster = 0;
  std::uint32_t zweiter = 0;
  bool gestartet = false;
  bool traegheit = false;
  // startBezug is where the claim is measured from, while bezug is where the last step ended. They
  // stay equal until the first step.
  Bezug startBezug;
  Bezug bezug;
  ManipulationWerte kumuliert;
  ManipulationGeschwindigkeiten geschwindigkeit;
  // Time of the last step that produced a velocity. Losgelassen uses it to see how long the
  // fingers have rested.
  std::int64_t messzeit = 0;
  double verzoegerung = StandardVerzoegerung;
  std::int64_t letzterTakt = 0;
  bool taktGueltig = false;
  std::int32_t leertakte = 0;
  EingabeVerwaltung* angemeldetBei = nullptr;  // the manager whose ticks drive inertia

  // The last single tap: its element, the time of its release and the place of its press. The next
  // tap is compared with these to find a double tap.
  Griff tippElement;
  std::int64_t tippZeit = 0;
  graphics::Point tippLage;

  TappedEventArgs tippArgs{UIElement::TappedEvent};
  GewischtEventArgs wischArgs{UIElement::GewischtEvent};
  ManipulationDeltaEventArgs deltaArgs{UIElement::ManipulationDeltaEvent};

  Innen* vorige = nullptr;
  Innen* naechste = nullptr;

  Innen(Verfolgung& v, UIElement& w) : selbst(v), wurzel(w) {}

  // ----- contacts
  std::int32_t Platz(std::uint32_t id) noexcept {
    for (std::int32_t i = 0; i < AnzahlKontakte; ++i)
      if (kontakte[i].Aktiv && kontakte[i].ZeigerId == id) return i;
    for (std::int32_t i = 0; i < AnzahlKontakte; ++i)
      if (!kontakte[i].Aktiv) return i;
    return -1;
  }
  Kontakt* Finde(std::uint32_t id) noexcept {
    for (Kontakt& k : kontakte)
      if (k.Aktiv && k.ZeigerId == id) return &k;
    return nullptr;
  }
  std::size_t IndexVon(const Kontakt& k) const noexcept { return static_cast<std::size_t>(&k - kontakte.data()); }
  void Frei(Kontakt& k) noexcept {
    // The index is derived from the address of k, so k has to be an element of kontakte and not a
    // copy.
    halte[IndexVon(k)].Leere();
    k = Kontakt{};
  }
  bool IstFinger(std::uint32_t id) const noexcept { return id == erster || (fingerzahl == 2 && id == zweiter); }

  // Contacts whose pointer the manager no longer has ended without a release (a
  // cancelled touch): they are freed, and a manipulation they drove ends.
  void RaeumeVerwaiste(EingabeVerwaltung& vw, std::uint32_t ausser) {
    // True while the manager has an active slot for the id.
    const auto hat = [&vw](std::uint32_t id) {
      for (std::int32_t i = 0; i < EingabeVerwaltung::AnzahlPlaetze; ++i) {
        const ZeigerPlatz& p = vw.get_Platz(i);
        if (p.Aktiv && p.ZeigerId == id) return true;
      }
      return false;
    };
    // ausser is the pointer being pressed right now. Its contact has just been stored and has to
    // survive this sweep.
    for (Kontakt& k : kontakte)
      if (k.Aktiv && k.ZeigerId != ausser && !hat(k.ZeigerId)) Frei(k);
    // A coasting manipulation is left out because it has no fingers that could be orphaned.
    if (ziel.roh && !traegheit && fingerzahl > 0 && erster != ausser && !hat(erster)) Abschluss(false);
  }

  // ----- references
  Bezug Lage() noexcept {
    const Kontakt* a = Finde(erster);
    const graphics::Point p1 = a ? a->Position : bezug.Mitte;
    if (fingerzahl == 2)
      if (const Kontakt* b = Finde(zweiter)) {
        const double dx = b->Position.X - p1.X, dy = b->Position.Y - p1.Y;
        return {{(p1.X + b->Position.X) / 2, (p1.Y + b->Position.Y) / 2}, std::hypot(dx, dy), std::atan2(dy, dx) * Grad};
      }
    return {p1, 0, 0};
  }
  void SetzeBezug(bool auchStart) noexcept {
    bezug = Lage();
    if (auchStart) startBezug = bezug;
  }

  // ----- validity
  bool Gueltig() const {
    UIElement* z = ziel.Lebt();
    if (!z || EingabeVerwaltung::Von(z) != verwaltung) return false;
    return z->GetValue(UIElement::IsEnabledProperty) && ModusVon(*z) != ManipulationModes::None;
  }
  // One component at its threshold is enough, so a pure rotation or a pure scale can coast without
  // any translation.
  static bool Schnell(const ManipulationGeschwindigkeiten& g) noexcept {
    return std::max(std::abs(g.X), std::abs(g.Y)) >= KleinsteGeschwindigkeit ||
           std::abs(g.Winkel) >= KleinsteWinkelgeschwindigkeit || std::abs(g.Ausdehnung) >= KleinsteAusdehnung;
  }
  // Keeps a component only if modi has both its axis and the matching inertia flag. With
  // TranslateX and TranslateInertia alone, X survives while Y, angle and expansion become 0.
  // Unlike in Klemme, an infinite value becomes 0 here, not the limit.
  ManipulationGeschwindigkeiten Maskiert(const ManipulationGeschwindigkeiten& g) const noexcept {
    const auto teil = [this](double v, ManipulationModes achse, ManipulationModes traege, double grenze) {
      if (!Hat(modi, achse) || !Hat(modi, traege) || !std::isfinite(v)) return 0.0;
      return std::clamp(v, -grenze, grenze);
    };
    using M = ManipulationModes;
    return {teil(g.X, M::TranslateX, M::TranslateInertia, HoechsteGeschwindigkeit),
            teil(g.Y, M::TranslateY, M::TranslateInertia, HoechsteGeschwindigkeit),
            teil(g.Winkel, M::Rotate, M::RotateInertia, HoechsteWinkelgeschwindigkeit),
            teil(g.Ausdehnung, M::Scale, M::ScaleInertia, HoechsteAusdehnung)};
  }

  // ----- candidate
  static UIElement* Kandidat(UIElement* element, ZeigerArt art) {
    Visual* v = element;
    for (std::int32_t n = 0; v && n < HoechsteSchritte; v = v->get_RoutenEltern(), ++n) {
      if (!v->get_IstElement()) continue;
      auto* e = static_cast<UIElement*>(v);
      const ManipulationModes m = ModusVon(*e);
      if (m == ManipulationModes::None) continue;
      if (e->GetValue(UIElement::IsEnabledProperty) && (Hat(m, ManipulationModes::Maus) || art != ZeigerArt::Maus))
        return e;
      return nullptr;
    }
    return nullptr;
  }

  // Whether the contacts have moved far enough from startBezug for the target to take them over.
  // Exactly Schwelle is not yet enough.
  bool Anspruch(const Bezug& lage) const noexcept {
    const double dx = lage.Mitte.X - startBezug.Mitte.X, dy = lage.Mitte.Y - startBezug.Mitte.Y;
    const bool x = Hat(modi, ManipulationModes::TranslateX), y = Hat(modi, ManipulationModes::TranslateY);
    if (x && y) {
      if (dx * dx + dy * dy > Schwelle * Schwelle) return true;
    } else if (x) {
      // With a single axis the motion must also lean that way. For TranslateX alone, a path of
      // twice the threshold in X and three times in Y does not claim, which leaves a mostly
      // vertical drag to others.
      if (std::abs(dx) > Schwelle && std::abs(dx) >= std::abs(dy)) return true;
    } else if (y) {
      if (std::abs(dy) > Schwelle && std::abs(dy) >= std::abs(dx)) return true;
    }
    if (fingerzahl != 2) return false;
    if (Hat(modi, ManipulationModes::Scale) && std::abs(lage.Abstand - startBezug.Abstand) > Schwelle) return true;
    if (Hat(modi, ManipulationModes::Rotate)) {
      // The length of the arc each finger travels around the centre: radians times half the
      // distance. A turn of 10 degrees with the fingers 200 apart is about 17.5, so close fingers
      // must turn further than distant ones.
      const double bogen = std::abs(Normiere(lage.Winkel - startBezug.Winkel) / Grad) * lage.Abstand / 2;
      if (bogen > Schwelle) return true;
    }
    return false;
  }

  // A scroll viewer from the contact's element up to the target pans with the pointer
  // or is about to.
  bool ViewerNimmt(UIElement* element, const PointerEventArgs& e, const UIElement* z) const {
    Visual* v = element;
    // The target itself is excluded, so only viewers between the contact and the target can hold
    // the manipulation back.
    for (std::int32_t n = 0; v && v != z && n < HoechsteSchritte; v = v->get_RoutenEltern(), ++n)
      if (const auto* s = dynamic_cast<const IFingerSchieber*>(v); s && s->SchiebtOderFaengt(e)) return true;
    return false;
  }

  // Capture; false when the manager refuses. A capture-lost handler that throws does
  // not undo the capture, so its exception goes on after the tracker is consistent.
  bool Fange(UIElement& z, std::uint32_t id, std::exception_ptr& fehler) {
    try {
      return verwaltung->Fange(&z, id);
    } catch (...) {
      // The first exception is kept and a later one dropped. The caller rethrows it once its own
      // state is settled.
      if (!fehler) fehler = std::current_exception();
      return verwaltung->Fang(id) == &z;
    }
  }

  // ----- the manipulation
  // Arguments of a raise that is not a step, with the values common to all four.
  template <class TArgs>
  std::unique_ptr<TArgs> Args(const RoutedEvent<TArgs>* ereignis, const graphics::Point& position) const {
    // A fresh object for each of these raises. The values are copied now, so the arguments keep
    // them even when Vergiss resets the state before the raise.
    auto a = std::make_unique<TArgs>(ereignis);
    a->ZeigerArt = zeigerArt;
    a->Fingerzahl = fingerzahl;
    a->Position = position;
    a->Kumuliert = kumuliert;
    return a;
  }

  void NeuesZiel(UIElement& z, ManipulationModes m, ZeigerArt art, std::uint32_t id, std::int64_t zeit,
                 EingabeVerwaltung* vw) {
    ziel.Setze(&z);
    verwaltung = vw;
    modi = m;
    zeigerArt = art;
    fingerzahl = 1;
    erster = id;
    zweiter = 0;
    gestartet = traegheit = false;
    kumuliert = ManipulationWerte{};
    geschwindigkeit = ManipulationGeschwindigkeiten{};
    messzeit = zeit;
    verzoegerung = StandardVerzoegerung;
    // Comes last because Lage reads erster and fingerzahl, which were set just above. The pressed
    // contact is already stored by then.
    SetzeBezug(true);
  }

  // Back to idle without any event. modi and kumuliert keep their last values, which the getters
  // go on reporting until the next candidate replaces them.
  void Vergiss() {
    if (traegheit && angemeldetBei) {
      // Cleared before the call, and traegheit is still needed at this point: the flag tells that
      // a tick registration exists, so it may be reset only further down.
      EingabeVerwaltung* bei = std::exchange(angemeldetBei, nullptr);
      // Only while that manager still serves the root: one that went has no list.
      if (EingabeVerwaltung::Von(&wurzel) == bei) bei->EntferneTaktTeilnehmer(selbst.shared_from_this());
    }
    angemeldetBei = nullptr;
    ziel.Leere();
    verwaltung = nullptr;
    fingerzahl = 0;
    erster = zweiter = 0;
    gestartet = traegheit = taktGueltig = false;
    leertakte = 0;
    geschwindigkeit = ManipulationGeschwindigkeiten{};
    verzoegerung = StandardVerzoegerung;
  }

  void NimmFinger(std::uint32_t id) {
    if (fingerzahl != 2) return;
    // If the first finger left, the second moves up, so erster names the remaining one in either
    // case.
    if (id == erster) erster = zweiter;
    zweiter = 0;
    fingerzahl = 1;
    // Before the start the claim is measured from the one finger left, as if it had
    // been alone from the beginning; afterwards only the current reference moves, so
    // nothing jumps.
    SetzeBezug(!gestartet);
  }

  // Ends whatever is going on. A candidate that never started disappears silently; a started
  // manipulation gives back its captures and raises the completed event. traege only tells
  // handlers whether it ended while coasting.
  void Abschluss(bool traege) {
    UIElement* z = ziel.Lebt();
    if (!ziel.roh) return;
    std::shared_ptr<Visual> halt = z ? z->weak_from_this().lock() : nullptr;
    auto a = Args(UIElement::ManipulationCompletedEvent, bezug.Mitte);
    a->Geschwindigkeiten = geschwindigkeit;
    a->IstTraegheit = traege;
    EingabeVerwaltung* vw = verwaltung;
    const bool war = gestartet;
    const std::int32_t finger = fingerzahl;
    const std::uint32_t f1 = erster, f2 = zweiter;
    // Everything needed later was copied above, because this clears it. It has to precede the
    // releases and the raise: a capture-lost notification then finds nothing started and cannot
    // complete a second time, and a handler already sees an idle tracker.
    Vergiss();
    if (!war || !z) return;
    std::exception_ptr fehler;
    if (vw && EingabeVerwaltung::Von(z) == vw) {
      try {
        // While coasting, finger is 0 and nothing is released.
        if (finger >= 1) vw->GibFrei(z, f1);
        if (finger == 2) vw->GibFrei(z, f2);
      } catch (...) {
        fehler = std::current_exception();
      }
    }
    // The completed event goes out even if a release threw; the exception follows it.
    Loese(*z, *a);
    if (fehler) std::rethrow_exception(fehler);
  }

  // Turns the candidate into a manipulation: capture each finger, then raise the started event. A
  // refused capture ends the candidate without an event, as gestartet is still false.
  void Starte() {
    UIElement* z = ziel.Lebt();
    if (!z) return;
    std::shared_ptr<Visual> halt = z->weak_from_this().lock();
    std::exception_ptr fehler;
    const std::uint32_t f1 = erster, f2 = zweiter;
    const bool zwei = fingerzahl == 2;
    bool gefangen = Fange(*z, f1, fehler);
    if (gefangen && zwei && ziel.roh == z) {
      gefangen = Fange(*z, f2, fehler);
      // A half-made start keeps no capture.
      if (!gefangen && verwaltung && verwaltung->Fang(f1) == z) verwaltung->GibFrei(z, f1);
    }
    // Capturing can run handlers that end this candidate or start something else. Then there is
    // nothing left to start here.
    if (ziel.roh != z || gestartet) {
      if (fehler) std::rethrow_exception(fehler);
      return;
    }
    if (!gefangen) {
      Abschluss(false);
      if (fehler) std::rethrow_exception(fehler);
      return;
    }
    gestartet = true;
    // The mark stays on the contact until it is freed and keeps its release from counting as a tap
    // or swipe, even if the manipulation ends earlier.
    if (Kontakt* k = Finde(f1)) k->InManipulation = true;
    if (zwei)
      if (Kontakt* k = Finde(f2)) k->InManipulation = true;
    auto a = Args(UIElement::ManipulationStartedEvent, startBezug.Mitte);
    Loese(*z, *a);
    // A cancelled start still gets its completed event, so handlers see started and completed in
    // pairs.
    if (a->Abbrechen && ziel.roh == z) Abschluss(false);
    if (fehler) std::rethrow_exception(fehler);
  }

  // Applies the way from bezug to lage as one step, for moves and for inertia ticks alike. Axes
  // missing from modi stay neutral: 0 for translation and rotation, 1 for scale.
  void Schritt(std::int64_t zeit, bool traege, const Bezug& lage) {
    UIElement* z = ziel.Lebt();
    if (!z) return;
    double dx = 0, dy = 0, s = 1, r = 0;
    if (Hat(modi, ManipulationModes::TranslateX)) dx = lage.Mitte.X - bezug.Mitte.X;
    if (Hat(modi, ManipulationModes::TranslateY)) dy = lage.Mitte.Y - bezug.Mitte.Y;
    if (traege || fingerzahl == 2) {
      if (Hat(modi, ManipulationModes::Scale) && bezug.Abstand > 0) s = lage.Abstand / bezug.Abstand;
      if (Hat(modi, ManipulationModes::Rotate)) r = Normiere(lage.Winkel - bezug.Winkel);
    }
    // A neutral 1 replaces an unusable factor, which also keeps the logarithm below defined.
    if (!std::isfinite(s) || s <= 0) s = 1;
    if (!std::isfinite(r)) r = 0;
    // The reference moves before the early return and before the raise, so the same distance is
    // never counted twice, not even when a handler throws.
    bezug = lage;
    if (dx == 0 && dy == 0 && s == 1 && r == 0) return;
    kumuliert.TranslationX += dx;
    kumuliert.TranslationY += dy;
    // Only the running product is limited; Delta still carries the unlimited factor of this step.
    kumuliert.Scale = std::clamp(kumuliert.Scale * s, KleinsteSkala, GroessteSkala);
    // Sums the normalised steps without wrapping, so two full turns made in small steps arrive as
    // 720.
    kumuliert.Rotation += r;
    if (!traege && zeit > messzeit) {
      const double dt = static_cast<double>(zeit - messzeit);
      // The factor 1000 turns movement per millisecond into movement per second: 12 units in 16 ms
      // give 750. Scale is taken as a logarithm, so 1.1 in 20 ms is about 4.77 before the limit,
      // and Takt reverses it with exp. When the time has not advanced, the previous velocity stays
      // and nothing is divided by 0.
      geschwindigkeit = {Klemme(dx * 1000 / dt, HoechsteGeschwindigkeit), Klemme(dy * 1000 / dt, HoechsteGeschwindigkeit),
                         Klemme(r * 1000 / dt, HoechsteWinkelgeschwindigkeit),
                         Klemme(std::log(s) * 1000 / dt, HoechsteAusdehnung)};
      messzeit = zeit;
    }
    std::unique_ptr<ManipulationDeltaEventArgs> frisch;
    ManipulationDeltaEventArgs& a = Bereit(deltaArgs, frisch, UIElement::ManipulationDeltaEvent);
    a.ZeigerArt = zeigerArt;
    a.Fingerzahl = traege ? 0 : fingerzahl;
    a.Position = lage.Mitte;
    a.Kumuliert = kumuliert;
    a.Delta = {dx, dy, s, r};
    a.Geschwindigkeiten = geschwindigkeit;
    a.IstTraegheit = traege;
    a.Abschliessen = false;
    Loese(*z, a);
    // A handler may have ended the manipulation itself, so the request counts only if it is still
    // the same one.
    if (a.Abschliessen && ziel.roh == z && gestartet) Abschluss(traege);
  }

  // ----- events
  void Gedrueckt(PointerEventArgs& e) {
    if (e.GeaenderteTaste != ZeigerTasten::Links) return;
    UIElement* element = ElementVon(e.get_Source());
    if (const std::int32_t i = Platz(e.ZeigerId); i >= 0) {
      kontakte[i] = Kontakt{element, e.Zeit, e.Zeit, 0, e.ZeigerId, e.ZeigerArt, true, false,
                            e.Position, e.Position, {0, 0}};
      halte[i].Setze(element);
    }
    if (!element) return;
    EingabeVerwaltung* vw = EingabeVerwaltung::Von(&wurzel);
    if (!vw) return;
    // Before looking at the target, since a manipulation whose finger vanished would otherwise
    // block this press.
    RaeumeVerwaiste(*vw, e.ZeigerId);
    // Touching a coasting target stops it. ziel is tested again right after, so the same press can
    // become the next candidate. A press elsewhere leaves the coasting alone.
    if (traegheit && ziel.roh && Innerhalb(element, ziel.Lebt())) Abschluss(true);
    if (!ziel.roh) {
      if (UIElement* k = Kandidat(element, e.ZeigerArt))
        NeuesZiel(*k, ModusVon(*k), e.ZeigerArt, e.ZeigerId, e.Zeit, vw);
      return;
    }
    if (traegheit) return;
    UIElement* z = ziel.Lebt();
    // A second finger joins only if neither pointer is a mouse and it went down inside the target.
    // Further contacts are recorded but do not drive the manipulation.
    if (fingerzahl != 1 || e.ZeigerArt == ZeigerArt::Maus || zeigerArt == ZeigerArt::Maus || e.ZeigerId == erster ||
        !z || !Innerhalb(element, z))
      return;
    zweiter = e.ZeigerId;
    fingerzahl = 2;
    if (gestartet) {
      std::exception_ptr fehler;
      const bool gefangen = Fange(*z, e.ZeigerId, fehler);
      // The capture may have run handlers that ended the manipulation or took the finger away
      // again.
      if (ziel.roh != z || fingerzahl != 2) {
        if (fehler) std::rethrow_exception(fehler);
        return;
      }
      if (!gefangen) {
        fingerzahl = 1;
        zweiter = 0;
        if (fehler) std::rethrow_exception(fehler);
        return;
      }
      if (Kontakt* k = Finde(e.ZeigerId)) k->InManipulation = true;
      // The centre jumps from one finger to the middle of two. Moving the reference there keeps
      // that jump out of the next step, while the start and the accumulated values remain.
      SetzeBezug(false);
      if (fehler) std::rethrow_exception(fehler);
      return;
    }
    // Before the start the claim begins anew with both fingers, so distance and angle are compared
    // with their values at this moment.
    SetzeBezug(true);
  }

  // A cancel, a release no element heard, or a move without the contact's button:
  // the contact ended without a release through the tree.
  void KontaktVerloren(Kontakt& k) {
    // Read before Frei, which resets the contact that k refers to.
    const std::uint32_t id = k.ZeigerId;
    Frei(k);
    if (!ziel.roh || traegheit || !IstFinger(id)) return;
    if (gestartet) {
      // Losing either finger ends a started manipulation as a whole. Before the start, the
      // remaining finger of two carries on as the candidate.
      Abschluss(false);
    } else if (fingerzahl == 1) {
      Vergiss();
    } else {
      NimmFinger(id);
    }
  }

  void Bewegt(PointerEventArgs& e) {
    const std::uint32_t id = e.ZeigerId;
    Kontakt* k = Finde(id);
    if (k) {
      if (!Hat(e.Tasten, ZeigerTasten::Links)) {
        KontaktVerloren(*k);
        return;
      }
      // The farthest squared distance so far, so a contact that wandered off and came back is no
      // tap. A NaN position leaves the old value, because max keeps its first argument when the
      // comparison fails.
      k->MaxWeg = std::max(k->MaxWeg, Quadrat(e.Position, k->Start));
      if (e.Zeit > k->Messzeit) {
        const double dt = static_cast<double>(e.Zeit - k->Messzeit);
        // Needs the old position, so k->Position is overwritten only afterwards. This is the
        // contact's own velocity, used for swipes and separate from that of the manipulation.
        k->Geschwindigkeit = {Klemme((e.Position.X - k->Position.X) * 1000 / dt, HoechsteGeschwindigkeit),
                              Klemme((e.Position.Y - k->Position.Y) * 1000 / dt, HoechsteGeschwindigkeit)};
        k->Messzeit = e.Zeit;
      }
      k->Position = e.Position;
    }
    if (!ziel.roh || traegheit || !IstFinger(id)) return;
    if (!Gueltig()) {
      Abschluss(false);
      return;
    }
    Bezug lage = Lage();
    if (!Endlich(lage.Mitte)) return;
    UIElement* z = ziel.roh;
    if (!gestartet) {
      // A scroller that already holds this pointer and pans with it has won: the candidate is
      // dropped for the rest of the contact.
      if (const auto* s = dynamic_cast<const IFingerSchieber*>(verwaltung->Fang(id)); s && s->SchiebtFinger(id)) {
        Vergiss();
        return;
      }
      if (!Anspruch(lage)) return;
      // Here the candidate is kept, so a later move may still claim if the viewer in between does
      // not take the pointer after all.
      if (ViewerNimmt(k ? halte[IndexVon(*k)].Lebt() : ElementVon(e.get_Source()), e, z)) return;
      Starte();
      if (ziel.roh != z || !gestartet) return;
      // Makes the first step carry no velocity. It covers the whole way since the press, as bezug
      // has not moved yet, and dividing that by the time of one move would give far too high a
      // speed.
      messzeit = e.Zeit;
    }
    Schritt(e.Zeit, false, lage);
    e.set_Handled(true);
  }

  // Handles the manipulation's side of a release. The contact stays stored, because Abgeschlossen
  // still needs it to recognise a tap or swipe.
  void Losgelassen(PointerEventArgs& e) {
    if (!ziel.roh || traegheit || e.GeaenderteTaste != ZeigerTasten::Links || !IstFinger(e.ZeigerId)) return;
    if (!gestartet) {
      if (fingerzahl == 1) {
        Vergiss();
      } else {
        NimmFinger(e.ZeigerId);
      }
      return;
    }
    e.set_Handled(true);
    if (fingerzahl == 2) {
      // With one finger left the manipulation goes on, and NimmFinger moves the reference to that
      // finger.
      NimmFinger(e.ZeigerId);
      return;
    }
    // Fingers that rested before lifting must not fling the target with the speed of their last
    // step.
    if (e.Zeit - messzeit > Ruhezeit) geschwindigkeit = ManipulationGeschwindigkeiten{};
    ManipulationGeschwindigkeiten g = Maskiert(geschwindigkeit);
    if (Schnell(g)) {
      UIElement* z = ziel.Lebt();
      if (!z) return;
      auto a = Args(UIElement::ManipulationInertiaStartingEvent, bezug.Mitte);
      a->Geschwindigkeiten = g;
      a->Verzoegerung = StandardVerzoegerung;
      Loese(*z, *a);
      if (ziel.roh != z || traegheit || !gestartet) return;
      // Handlers may have changed the velocities, so they go through the mask and the limits
      // again. A handler can slow or redirect the coasting but cannot add an axis that modi lacks.
      g = Maskiert(a->Geschwindigkeiten);
      const double v = a->Verzoegerung;
      // A deceleration that is not finite falls back to the standard one, because clamp would let
      // NaN through.
      const double verz = std::isfinite(v) ? std::clamp(v, KleinsteVerzoegerung, GroessteVerzoegerung) : StandardVerzoegerung;
      if (Schnell(g) && Gueltig()) {
        geschwindigkeit = g;
        verzoegerung = verz;
        traegheit = true;
        letzterTakt = e.Zeit;
        taktGueltig = true;
        leertakte = 0;
        fingerzahl = 0;
        // One finger has no distance to scale; a nominal one lets the expansion coast.
        if (!(bezug.Abstand > 0)) bezug.Abstand = 1;
        // Noted before registering, so that Vergiss can take the tracker off the same manager's
        // list.
        angemeldetBei = verwaltung;
        verwaltung->MeldeAnimation(selbst.shared_from_this());
        return;
      }
    }
    Abschluss(false);
  }

  // One frame of inertia. True asks for further ticks; false means that this coasting is over,
  // whether it ended here or in a handler.
  bool Takt(std::int64_t zeit) {
    if (!traegheit || !taktGueltig) return false;
    if (!Gueltig()) {
      Abschluss(true);
      return false;
    }
    // Seconds since the last tick, never negative. After a long pause the target moves by at most
    // GroessterSchritt instead of leaping.
    const double schritt = std::clamp(static_cast<double>(zeit - letzterTakt) / 1000, 0.0, GroessterSchritt);
    if (schritt == 0) {
      // Leertakte ticks in a row without progress are tolerated and the next one ends the
      // coasting, so a clock that stands still cannot keep it running forever.
      if (++leertakte <= Leertakte) return true;
      Abschluss(true);
      return false;
    }
    leertakte = 0;
    letzterTakt = zeit;
    const Bezug neu{{bezug.Mitte.X + geschwindigkeit.X * schritt, bezug.Mitte.Y + geschwindigkeit.Y * schritt},
                    bezug.Abstand * std::exp(geschwindigkeit.Ausdehnung * schritt),
                    bezug.Winkel + geschwindigkeit.Winkel * schritt};
    UIElement* z = ziel.roh;
    Schritt(zeit, true, neu);
    if (!traegheit || ziel.roh != z) return traegheit;
    // Exponential decay does not depend on the frame rate: two ticks of 8 ms slow down as much as
    // one of 16 ms. With a deceleration of 4 and 0.016 s the factor is about 0.938.
    const double f = std::exp(-verzoegerung * schritt);
    geschwindigkeit.X *= f;
    geschwindigkeit.Y *= f;
    geschwindigkeit.Winkel *= f;
    geschwindigkeit.Ausdehnung *= f;
    if (Schnell(geschwindigkeit)) return true;
    Abschluss(true);
    return false;
  }

  void Abgeschlossen(PointerEventArgs& e) {
    Kontakt* gefunden = Finde(e.ZeigerId);
    if (!gefunden) return;
    // A copy, because the slot is freed before any handler runs and a handler may cause a new
    // press that reuses it.
    const Kontakt k = *gefunden;
    UIElement* element = halte[IndexVon(*gefunden)].Lebt();
    Frei(*gefunden);
    if (e.GeaenderteTaste != ZeigerTasten::Links || k.InManipulation || !element) return;
    EingabeVerwaltung* vw = EingabeVerwaltung::Von(&wurzel);
    // The element may have left this window since the press; it then gets neither a tap nor a
    // swipe.
    if (!vw || EingabeVerwaltung::Von(element) != vw) return;
    // The release reports a position too: a contact lifted far from where it went down
    // has moved even without a move between.
    const double weg = std::max(k.MaxWeg, Endlich(e.Position) ? Quadrat(e.Position, k.Start) : 0.0);
    const bool beruehrung = k.ZeigerArt != ZeigerArt::Maus;
    if (weg <= Schwelle * Schwelle) {
      // A finger held too long is no tap. A mouse click counts however long the button was down.
      if (beruehrung && e.Zeit - k.Druckzeit >= Haltezeit) return;
      // Measured from the release of the previous tap to this press, so how long the second tap is
      // held does not matter.
      const std::int64_t seit = k.Druckzeit - tippZeit;
      const bool doppelt = tippElement.Lebt() == element && seit >= 0 && seit <= DoppeltippZeit &&
                           Quadrat(k.Start, tippLage) <= DoppeltippAbstand * DoppeltippAbstand;
      const RoutedEvent<TappedEventArgs>* ereignis = UIElement::TappedEvent;
      if (doppelt) {
        // Forgetting the tap makes the third of a quick series a single tap again: tap, double
        // tap, tap, double tap.
        tippElement.Leere();
        ereignis = UIElement::DoubleTappedEvent;
      } else {
        tippElement.Setze(element);
        tippZeit = e.Zeit;
        tippLage = k.Start;
      }
      std::unique_ptr<TappedEventArgs> frisch;
      TappedEventArgs& a = Bereit(tippArgs, frisch, ereignis);
      a.ZeigerArt = k.ZeigerArt;
      a.Zeit = e.Zeit;
      a.Position = k.Start;
      Loese(*element, a);
      return;
    }
    // Swipes come only from touches, and only if no one has handled the release. Taps above do not
    // ask for that.
    if (e.get_Handled() || !beruehrung) return;
    // The velocity is that of the last move. If that lies further back than Ruhezeit, the finger
    // stood still before lifting and the speed counts as 0.
    const graphics::Point v = e.Zeit - k.Messzeit <= Ruhezeit ? k.Geschwindigkeit : graphics::Point{0, 0};
    if (v.X * v.X + v.Y * v.Y < WischGeschwindigkeit * WischGeschwindigkeit) return;
    const double dx = e.Position.X - k.Start.X, dy = e.Position.Y - k.Start.Y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    std::unique_ptr<GewischtEventArgs> frisch;
    GewischtEventArgs& a = Bereit(wischArgs, frisch, UIElement::GewischtEvent);
    // The longer axis decides, and a tie goes to X: 0 and 1 are negative and positive X, 2 and 3
    // negative and positive Y. A way of -80 in X and 30 in Y gives 0.
    a.Richtung = std::abs(dx) >= std::abs(dy) ? (dx < 0 ? 0 : 1) : (dy < 0 ? 2 : 3);
    a.ZeigerArt = k.ZeigerArt;
    a.Geschwindigkeit = v;
    a.Start = k.Start;
    Loese(*element, a);
  }
};

// ----- Verfolgung ----------------------------------------------------------------------

namespace {
// The trackers of this thread's windows, linked through their state. A capture is lost
// also by an element that just left its window, which then no longer leads to the
// tracker through the tree. A plain pointer: it needs no destruction at thread exit,
// before which a root held elsewhere may still go.
thread_local Gesten::Verfolgung::Innen* erste = nullptr;
}  // namespace

Gesten::Verfolgung::Verfolgung(UIElement& wurzel) : i_(std::make_unique<Innen>(*this, wurzel)) {
  // Links itself in at the front of this thread's list. The state lives on the heap, so its
  // address stays valid for the neighbours.
  i_->naechste = erste;
  if (erste) erste->vorige = i_.get();
  erste = i_.get();
}
// Takes itself out of the list, so FangVerloren cannot come across a tracker that is gone. It has
// to run on the thread that built the tracker, because erste is per thread.
Gesten::Verfolgung::~Verfolgung() {
  if (i_->vorige) i_->vorige->naechste = i_->naechste;
  if (i_->naechste) i_->naechste->vorige = i_->vorige;
  if (erste == i_.get()) erste = i_->naechste;
}

void Gesten::Verfolgung::Gedrueckt(PointerEventArgs& e) { i_->Gedrueckt(e); }
void Gesten::Verfolgung::Bewegt(PointerEventArgs& e) { i_->Bewegt(e); }
void Gesten::Verfolgung::Losgelassen(PointerEventArgs& e) { i_->Losgelassen(e); }
void Gesten::Verfolgung::Abgeschlossen(PointerEventArgs& e) { i_->Abgeschlossen(e); }
bool Gesten::Verfolgung::Takt(std::int64_t zeit) { return i_->Takt(zeit); }
void Gesten::Verfolgung::Abschluss(bool traegheit) { i_->Abschluss(traegheit); }

bool Gesten::Verfolgung::HaeltFinger(const UIElement& element, std::uint32_t zeiger) const noexcept {
  // Compares only addresses and never touches the target, so it also works for one that went away.
  return i_->gestartet && !i_->traegheit && i_->ziel.roh == &element && i_->IstFinger(zeiger);
}

void Gesten::Verfolgung::FangVerloren(const UIElement& element, std::uint32_t zeiger) {
  if (HaeltFinger(element, zeiger)) i_->Abschluss(false);
}

// Does nothing for a pointer without a contact, so a second report of the same end has no effect.
void Gesten::Verfolgung::Beendet(std::uint32_t zeiger) {
  if (Kontakt* k = i_->Finde(zeiger)) i_->KontaktVerloren(*k);
}

UIElement& Gesten::Verfolgung::get_Wurzel() const noexcept { return i_->wurzel; }
const Gesten::Kontakt& Gesten::Verfolgung::get_Kontakt(std::int32_t i) const {
  // The index is checked before the cast to size_t, so a negative one raises the error as well.
  if (i < 0 || i >= AnzahlKontakte) throw BereichsFehler("i", std::to_string(i), "Der Index liegt ausserhalb der Kontakte.");
  return i_->kontakte[static_cast<std::size_t>(i)];
}
// Can be null while the other getters still report a running manipulation, namely when the target
// went away and no event has cleaned up yet.
UIElement* Gesten::Verfolgung::get_Ziel() const noexcept { return i_->ziel.Lebt(); }
ManipulationModes Gesten::Verfolgung::get_Modi() const noexcept { return i_->modi; }
std::int32_t Gesten::Verfolgung::get_Fingerzahl() const noexcept { return i_->fingerzahl; }
bool Gesten::Verfolgung::get_Gestartet() const noexcept { return i_->gestartet; }
bool Gesten::Verfolgung::get_Traegheit() const noexcept { return i_->traegheit; }
const ManipulationWerte& Gesten::Verfolgung::get_Kumuliert() const noexcept { return i_->kumuliert; }
const ManipulationGeschwindigkeiten& Gesten::Verfolgung::get_Geschwindigkeiten() const noexcept {
  return i_->geschwindigkeit;
}
double Gesten::Verfolgung::get_Verzoegerung() const noexcept { return i_->verzoegerung; }

// ----- Gesten --------------------------------------------------------------------------

const Typ& Gesten::KlassenTyp() {
  static const Typ typ("Gesten", nullptr);
  return typ;
}

OstrelProperty<std::shared_ptr<Gesten::Verfolgung>>* const Gesten::GestenverfolgungProperty =
    OstrelProperty<>::RegisterAttached<Gesten, std::shared_ptr<Gesten::Verfolgung>>(u"Gestenverfolgung");

std::string Gesten::Kontakt::ToString() const {
  return Druckform("Kontakt")
      .Feld("Element", Element ? std::string(Element->get_Typ().Name()) : std::string())
      .Feld("Druckzeit", Druckzeit)
      .Feld("Messzeit", Messzeit)
      .Feld("MaxWeg", MaxWeg)
      .Feld("ZeigerId", ZeigerId)
      .Feld("ZeigerArt", ZeigerArt)
      .Feld("Aktiv", Aktiv)
      .Feld("InManipulation", InManipulation)
      .Feld("Start", Start)
      .Feld("Position", Position)
      .Feld("Geschwindigkeit", Geschwindigkeit)
      .Fertig();
}

// Creates the tracker on first use and stores it as an attached property of the root, which
// thereby determines how long it lives.
Gesten::Verfolgung& Gesten::Hole(UIElement& wurzel) {
  std::shared_ptr<Verfolgung> v = wurzel.GetValue(GestenverfolgungProperty);
  if (!v) {
    v = std::make_shared<Verfolgung>(wurzel);
    wurzel.SetValue(GestenverfolgungProperty, v);
  }
  return *v;  // the root holds it
}

// Unlike Hole, this creates nothing: null means that the root has had no press yet.
Gesten::Verfolgung* Gesten::Von(const UIElement& wurzel) { return wurzel.GetValue(GestenverfolgungProperty).get(); }

namespace {
Gesten::Verfolgung* VerfolgungDesFensters(const UIElement& element) {
  EingabeVerwaltung* vw = EingabeVerwaltung::Von(&element);
  return vw ? Gesten::Von(vw->get_Wurzel()) : nullptr;
}
}  // namespace

bool Gesten::Manipuliert(const UIElement& element, std::uint32_t zeiger) {
  const Verfolgung* v = VerfolgungDesFensters(element);
  return v && v->HaeltFinger(element, zeiger);
}

void Gesten::FangVerloren(UIElement& element, PointerEventArgs& e) {
  // Searches the whole list rather than going through the element's window, which an element that
  // just left no longer leads to.
  for (Verfolgung::Innen* i = erste; i; i = i->naechste)
    if (i->selbst.HaeltFinger(element, e.ZeigerId)) {
      i->selbst.FangVerloren(element, e.ZeigerId);
      // Leaves at once: completing runs handlers, which may destroy trackers, so i must not be
      // followed any further.
      return;
    }
}

void Gesten::Registriere() {
  // The static initialiser runs once, so calling this again does not register the handlers a
  // second time.
  static const bool einmal = [] {
    using Handler = std::function<void(UIElement&, PointerEventArgs&)>;
    const auto an = [](const RoutedEvent<PointerEventArgs>* ereignis, const Typ& klasse, Handler h) {
      EventManager::RegisterClassHandler<PointerEventArgs>(&klasse, ereignis, std::move(h), true);
    };
    const Typ& wurzel = Fensterwurzel::KlassenTyp();
    // Only a press creates a tracker. The handlers below use Von and do nothing until then.
    an(UIElement::PreviewPointerPressedEvent, wurzel, [](UIElement& s, PointerEventArgs& e) { Hole(s).Gedrueckt(e); });
    an(UIElement::PreviewPointerMovedEvent, wurzel, [](UIElement& s, PointerEventArgs& e) {
      if (Verfolgung* v = Von(s)) v->Bewegt(e);
    });
    an(UIElement::PreviewPointerReleasedEvent, wurzel, [](UIElement& s, PointerEventArgs& e) {
      if (Verfolgung* v = Von(s)) v->Losgelassen(e);
    });
    an(UIElement::PointerReleasedEvent, wurzel, [](UIElement& s, PointerEventArgs& e) {
      if (Verfolgung* v = Von(s)) v->Abgeschlossen(e);
    });
    // Registered for UIElement and not for the window root, because the loss has to be noticed at
    // the element itself.
    an(UIElement::PointerCaptureLostEvent, UIElement::KlassenTyp(), &Gesten::FangVerloren);
    Gestenfragen::Manipuliert = &Gesten::Manipuliert;
    return true;
  }();
  (void)einmal;
}

}  // namespace ostrel::ui
