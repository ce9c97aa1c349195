// NSEvent and the application's event queue: events posted from any thread wait in one
// locked queue; nextEventMatchingMask:untilDate:inMode:dequeue: runs run-loop passes of the
// mode until a matching event is there or the date has passed.

#include <chrono>
#include <deque>
#include <mutex>

#include "ui/platform/appkit/appkit_intern.h"

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;

struct Punkt {
  double x, y;
};

struct Ereignis : objc::Zustand {
  std::uint64_t typ = 0;
  Punkt ort{0, 0};
  std::uint64_t flags = 0;
  double zeit = 0;
  std::int64_t fenster = 0;
  std::int16_t untertyp = 0;
  std::int64_t daten1 = 0, daten2 = 0;
};
Ereignis& E(id self) { return ZustandNeu<Ereignis>(self); }

struct Warteschlange {
  std::mutex sperre;
  std::deque<id> ereignisse;  // retained
};
Warteschlange& Q() {
  static auto* q = new Warteschlange;
  return *q;
}

id Anders(id self, SEL, std::uint64_t typ, Punkt ort, std::uint64_t flags, double zeit, std::int64_t fenster, id,
          std::int16_t untertyp, std::int64_t d1, std::int64_t d2) {
  id e = Sende<id>(Sende<id>(self, "alloc"), "init");
  auto& z = E(e);
  z.typ = typ, z.ort = ort, z.flags = flags, z.zeit = zeit, z.fenster = fenster, z.untertyp = untertyp;
  z.daten1 = d1, z.daten2 = d2;
  return Sende<id>(e, "autorelease");
}
std::uint64_t Typ(id self, SEL) { return E(self).typ; }
std::int16_t Untertyp(id self, SEL) { return E(self).untertyp; }
std::int64_t Daten1(id self, SEL) { return E(self).daten1; }
std::int64_t Daten2(id self, SEL) { return E(self).daten2; }
std::uint64_t Flags(id self, SEL) { return E(self).flags; }
double Zeit(id self, SEL) { return E(self).zeit; }
Punkt Ort(id self, SEL) { return E(self).ort; }
std::int64_t Fenster(id self, SEL) { return E(self).fenster; }

bool Passt(id e, std::uint64_t maske) {
  std::uint64_t t = E(e).typ;
  return t < 64 && (maske & (std::uint64_t{1} << t));
}

// Thread-safe: the one way another thread reaches the application.
void Poste(id, SEL, id ereignis, bool vorne) {
  if (!ereignis) return;
  Behalte(ereignis);
  {
    std::lock_guard l(Q().sperre);
    if (vorne) Q().ereignisse.push_front(ereignis);
    else Q().ereignisse.push_back(ereignis);
  }
  foundation::laufschleife::Wecke();
}

id Entnimm(std::uint64_t maske, bool entnehmen) {
  std::lock_guard l(Q().sperre);
  auto& q = Q().ereignisse;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!Passt(*it, maske)) continue;
    id e = *it;
    if (entnehmen) {
      q.erase(it);
      return Sende<id>(e, "autorelease");  // the queue's reference, handed to the pool
    }
    return e;
  }
  return nullptr;
}

id Naechstes(id, SEL, std::uint64_t maske, id datum, id modus, bool entnehmen) {
  double bis = datum ? Sende<double>(datum, "timeIntervalSinceReferenceDate") : foundation::Jetzt2001();
  auto ende = foundation::AlsUhrzeit(bis);
  std::u16string m = foundation::TextVon(modus);
  auto da = [&] {
    std::lock_guard l(Q().sperre);
    for (id e : Q().ereignisse)
      if (Passt(e, maske)) return true;
    return false;
  };
  for (;;) {
    if (id e = Entnimm(maske, entnehmen)) return e;
    if (std::chrono::steady_clock::now() >= ende) return nullptr;
    foundation::laufschleife::Durchgang(m, ende, da);
  }
}
// Application-defined and other events without a window need nothing delivered.
void Sende_(id, SEL, id) {}
void Nichts(id, SEL) {}

}  // namespace

std::size_t WartendeEreignisse() {
  std::lock_guard l(Q().sperre);
  return Q().ereignisse.size();
}

void BaueEreignisse() {
  Class e = NeueKlasse("NSEvent", "NSObject", true);
  Methode(e, "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:", &Anders,
          "@@:Q{CGPoint=dd}Qdq@sqq", true);
  Methode(e, "type", &Typ, "Q@:");
  Methode(e, "subtype", &Untertyp, "s@:");
  Methode(e, "data1", &Daten1, "q@:");
  Methode(e, "data2", &Daten2, "q@:");
  Methode(e, "modifierFlags", &Flags, "Q@:");
  Methode(e, "timestamp", &Zeit, "d@:");
  Methode(e, "locationInWindow", &Ort, "{CGPoint=dd}@:");
  Methode(e, "windowNumber", &Fenster, "q@:");
  Fertig(e);
  Class a = Klasse("NSApplication");
  Methode(a, "postEvent:atStart:", &Poste, "v@:@B");
  Methode(a, "nextEventMatchingMask:untilDate:inMode:dequeue:", &Naechstes, "@@:Q@@B");
  Methode(a, "sendEvent:", &Sende_, "v@:@");
  Methode(a, "updateWindows", &Nichts, "v@:");
}

}  // namespace ostrel::plattform::appkit
