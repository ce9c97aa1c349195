// NSEvent and NSApplication's event side: the queue that postEvent:atStart: fills from any
// thread, and nextEventMatchingMask:untilDate:inMode:dequeue: as one blocking wait on the X
// connection, on queued events and on the main run loop (timers, display links, the main
// dispatch queue).

#include <chrono>
#include <deque>
#include <mutex>

#include "ui/platform/appkit/fenster_intern.h"

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;
using Uhr = std::chrono::steady_clock;

// The data behind one NSEvent. It owns a retain on the window, taken in Ereignis and given back
// here, so the window outlives the events that still name it.
struct EreignisZustand : objc::Zustand {
  EreignisDaten d;
  ~EreignisZustand() override { Gib(d.fenster); }
};
EreignisDaten& D(id self) { return ZustandNeu<EreignisZustand>(self).d; }

id Autorelease(id o) {
  static const SEL s = Sel("autorelease");
  return Sende<id>(o, s);
}

// Posting threads and the main loop meet here under the lock. An entry's retain is taken in
// StelleEin and passes to the caller of Nimm on removal.
struct Schlange {
  std::mutex sperre;
  std::deque<id> ereignisse;  // retained
};
Schlange& Q() {
  static auto* q = new Schlange;
  return *q;
}

struct Lauf {
  id aktuell = nullptr;  // retained: currentEvent
  id delegat = nullptr;  // weak, as AppKit's
  // Negative means not set yet, which Politik reports as 0.
  std::int64_t politik = -1;
  bool gestartet = false;
  bool aktiv = false;
};
Lauf& L() {
  static auto* l = new Lauf;
  return *l;
}

// Bit n of the mask stands for event type n, so type 10 needs 1024. Types from 64 on match
// nothing, as a shift that wide would be undefined.
bool Passt(std::uint64_t maske, id e) {
  std::uint64_t art = D(e).art;
  return art < 64 && (maske & (std::uint64_t{1} << art));
}

// Finds the oldest matching event and leaves the others in their order. The caller owns one retain
// either way: on removal it is the queue's own, otherwise an extra one, so Naechstes can treat
// both cases alike.
id Nimm(std::uint64_t maske, bool heraus) {
  std::lock_guard l(Q().sperre);
  auto& q = Q().ereignisse;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!Passt(maske, *it)) continue;
    id e = *it;
    if (heraus) q.erase(it);
    else Behalte(e);
    return e;  // +1 for the caller
  }
  return nullptr;
}
bool Hat(std::uint64_t maske) {
  std::lock_guard l(Q().sperre);
  for (id e : Q().ereignisse)
    if (Passt(maske, e)) return true;
  return false;
}

// Reads everything the server sent and turns it into events and delegate messages.
void LiesX() {
  auto* v = x11::Offen();
  if (!v) return;
  // XNextEvent blocks on an empty queue, so it is called only while XPending reports something.
  while (XPending(v->anzeige)) {
    XEvent e;
    XNextEvent(v->anzeige, &e);
    Verarbeite(e);
  }
}

// Class side.
id Anders(id, SEL, std::uint64_t art, Punkt ort, std::uint64_t flaggen, double zeit, std::int64_t nummer, id,
          std::int16_t untertyp, std::int64_t d1, std::int64_t d2) {
  EreignisDaten d;
  d.art = art;
  d.ort = ort;
  d.flaggen = flaggen;
  d.zeit = zeit;
  d.fensterNummer = nummer;
  d.untertyp = untertyp;
  d.d1 = d1;
  d.d2 = d2;
  return Ereignis(d);
}
std::uint64_t Art(id self, SEL) { return D(self).art; }
std::int16_t Untertyp(id self, SEL) { return D(self).untertyp; }
std::int64_t Daten1(id self, SEL) { return D(self).d1; }
std::int64_t Daten2(id self, SEL) { return D(self).d2; }
Punkt Ort(id self, SEL) { return D(self).ort; }
std::uint64_t Modifikatoren(id self, SEL) { return D(self).flaggen; }
double Zeit(id self, SEL) { return D(self).zeit; }
id EFenster(id self, SEL) { return D(self).fenster; }
std::int64_t Nummer(id self, SEL) { return D(self).fensterNummer; }
std::uint16_t Tastencode(id self, SEL) { return D(self).taste; }
id Zeichen(id self, SEL) {
  auto& d = D(self);
  // Events other than key presses and releases answer nil, flag changes included.
  if (d.art != TasteRunter && d.art != TasteHoch) return nullptr;
  return Sende<id>(foundation::NeuerText(d.zeichen), "autorelease");
}
id ZeichenOhne(id self, SEL) {
  auto& d = D(self);
  if (d.art != TasteRunter && d.art != TasteHoch) return nullptr;
  return Sende<id>(foundation::NeuerText(d.zeichenOhne), "autorelease");
}
BOOL Wiederholt(id self, SEL) { return D(self).wiederholt; }
std::int64_t Knopf(id self, SEL) { return D(self).knopf; }
std::int64_t Klicks(id self, SEL) { return D(self).klicks; }
double DeltaX(id self, SEL) { return D(self).dx; }
double DeltaY(id self, SEL) { return D(self).dy; }
BOOL Praezise(id self, SEL) { return D(self).praezise; }

// NSApplication.
BOOL SetzePolitik(id, SEL, std::int64_t p) {
  L().politik = p;
  return true;
}
std::int64_t Politik(id, SEL) { return L().politik < 0 ? 0 : L().politik; }
void Starte(id, SEL) {
  L().gestartet = true;
  x11::Oeffne();
}
void SetzeDelegat(id, SEL, id d) { L().delegat = d; }
id Delegat(id, SEL) { return L().delegat; }
void Aktiviere(id, SEL, BOOL) { L().aktiv = true; }
BOOL IstAktiv(id, SEL) { return L().aktiv; }
id Aktuell(id, SEL) { return L().aktuell; }
void Poste(id, SEL, id e, BOOL vorne) { StelleEin(e, vorne); }
void Aktualisiere(id, SEL) { PutzeEbenen(); }

// Each turn reads X, presents the layers, looks for a matching event, and only then tests the
// deadline and waits. An event already there is thus returned even when the date has passed.
id Naechstes(id, SEL, std::uint64_t maske, id datum, id modus, BOOL heraus) {
  static const SEL seit2001 = Sel("timeIntervalSinceReferenceDate");
  // Without a date the deadline is now: the call looks once and returns nil instead of waiting.
  double bis2001 = datum ? Sende<double>(datum, seit2001) : foundation::Jetzt2001();
  auto bis = foundation::AlsUhrzeit(bis2001);
  std::u16string m = modus ? foundation::TextVon(modus) : u"kCFRunLoopDefaultMode";
  for (;;) {
    LiesX();
    PutzeEbenen();
    if (id e = Nimm(maske, heraus)) {
      id alt = L().aktuell;
      // Three retains meet here: the one from Nimm goes to the autorelease pool and currentEvent
      // takes its own. The old event is released last because it can be the same one, when an
      // event was looked at twice without being dequeued.
      L().aktuell = Behalte(e);
      Gib(alt);
      return Autorelease(e);
    }
    if (Uhr::now() >= bis) return nullptr;
    int deskriptor = -1;
    if (auto* v = x11::Offen()) {
      // Requests still in Xlib's buffer would otherwise stay unsent during the wait, and the
      // server's answers to them would never come.
      XFlush(v->anzeige);
      deskriptor = ConnectionNumber(v->anzeige);
    }
    // The pass waits on the connection itself, so what the server sends is read here on
    // the next turn. Presenting the layers above may have read events into Xlib's queue
    // after LiesX; a poll of the descriptor would not see those.
    foundation::laufschleife::Durchgang(m, bis, [&] { return x11::Wartet() || Hat(maske); }, deskriptor);
  }
}

void Sende_(id self, SEL, id e) {
  if (!e) return;
  auto& d = D(e);
  // Application-defined events serve the loop that fetched them and reach no window.
  if (d.art == Anwendungsdefiniert) return;
  if (d.fenster) FensterSende(d.fenster, e);
  (void)self;
}

// Created on the first call and then shared; it is never freed, so callers get it without a
// retain.
id Aussehen(id, SEL) {
  static id a = [] {
    id o = Unsterblich(Sende<id>(Sende<id>(Klasse("NSAppearance"), "alloc"), "init"));
    return o;
  }();
  return a;
}
id AussehenName(id, SEL) {
  static id n = Unsterblich(foundation::NeuerText(u"NSAppearanceNameAqua"));
  return n;
}

}  // namespace

// Makes an autoreleased NSEvent from a copy of the data. Whoever keeps it beyond the pool needs a
// retain of its own, as StelleEin takes for the queue.
id Ereignis(const EreignisDaten& daten) {
  // One per X event: the class and selectors are looked up once.
  static const Class klasse = Klasse("NSEvent");
  static const SEL alloc = Sel("alloc"), init = Sel("init");
  id e = Sende<id>(Sende<id>(klasse, alloc), init);
  auto& d = D(e);
  d = daten;
  // The assignment above copied the window as a bare pointer; this is the retain that the state's
  // destructor gives back.
  Behalte(d.fenster);
  return Autorelease(e);
}
// Null for a null event or one without event data. The pointer leads into the event and is valid
// only as long as that lives.
const EreignisDaten* DatenVon(id e) {
  auto* z = e ? Zustand<EreignisZustand>(e) : nullptr;
  return z ? &z->d : nullptr;
}

std::size_t WartendeEreignisse() {
  std::lock_guard l(Q().sperre);
  return Q().ereignisse.size();
}

// Callable from any thread. The event is retained before it becomes visible in the queue, since
// the main thread may take it at once.
void StelleEin(id e, bool vorne) {
  if (!e) return;
  Behalte(e);
  {
    std::lock_guard l(Q().sperre);
    if (vorne) Q().ereignisse.push_front(e);
    else Q().ereignisse.push_back(e);
  }
  // Ends a wait already under way in Naechstes, which would otherwise sleep on until its deadline.
  // It follows the block because the woken loop takes the same lock in Hat.
  foundation::laufschleife::Wecke();
}

// Builds NSEvent and NSAppearance from the ground up but only extends NSApplication, which must
// therefore exist already.
void BaueEreignisse() {
  Class e = NeueKlasse("NSEvent", "NSObject", true);
  // The encoding lists the arguments in the order of Anders, with s for the 16-bit subtype and @
  // for the unused context; a change to one requires the other. The final true makes it a class
  // method.
  Methode(e, "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:", &Anders,
          "@@:Q{CGPoint=dd}Qdq@sqq", true);
  Methode(e, "type", &Art, "Q@:");
  Methode(e, "subtype", &Untertyp, "s@:");
  Methode(e, "data1", &Daten1, "q@:");
  Methode(e, "data2", &Daten2, "q@:");
  Methode(e, "locationInWindow", &Ort, "{CGPoint=dd}@:");
  Methode(e, "modifierFlags", &Modifikatoren, "Q@:");
  Methode(e, "timestamp", &Zeit, "d@:");
  Methode(e, "window", &EFenster, "@@:");
  Methode(e, "windowNumber", &Nummer, "q@:");
  Methode(e, "keyCode", &Tastencode, "S@:");
  Methode(e, "characters", &Zeichen, "@@:");
  Methode(e, "charactersIgnoringModifiers", &ZeichenOhne, "@@:");
  Methode(e, "isARepeat", &Wiederholt, "B@:");
  Methode(e, "buttonNumber", &Knopf, "q@:");
  Methode(e, "clickCount", &Klicks, "q@:");
  // The scrolling deltas and the older deltaX and deltaY share their functions, so both pairs
  // report the same line counts.
  Methode(e, "scrollingDeltaX", &DeltaX, "d@:");
  Methode(e, "scrollingDeltaY", &DeltaY, "d@:");
  Methode(e, "deltaX", &DeltaX, "d@:");
  Methode(e, "deltaY", &DeltaY, "d@:");
  Methode(e, "hasPreciseScrollingDeltas", &Praezise, "B@:");
  Fertig(e);

  Class ap = NeueKlasse("NSAppearance", "NSObject", false);
  Methode(ap, "name", &AussehenName, "@@:");
  Fertig(ap);

  Class a = Klasse("NSApplication");
  Methode(a, "setActivationPolicy:", &SetzePolitik, "B@:q");
  Methode(a, "activationPolicy", &Politik, "q@:");
  Methode(a, "finishLaunching", &Starte, "v@:");
  Methode(a, "setDelegate:", &SetzeDelegat, "v@:@");
  Methode(a, "delegate", &Delegat, "@@:");
  Methode(a, "activateIgnoringOtherApps:", &Aktiviere, "v@:B");
  Methode(a, "isActive", &IstAktiv, "B@:");
  Methode(a, "currentEvent", &Aktuell, "@@:");
  Methode(a, "postEvent:atStart:", &Poste, "v@:@B");
  Methode(a, "updateWindows", &Aktualisiere, "v@:");
  Methode(a, "nextEventMatchingMask:untilDate:inMode:dequeue:", &Naechstes, "@@:Q@@B");
  Methode(a, "sendEvent:", &Sende_, "v@:@");
  Methode(a, "effectiveAppearance", &Aussehen, "@@:");
}

}  // namespace ostrel::plattform::appkit
