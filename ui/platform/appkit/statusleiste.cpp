// NSStatusBar and NSStatusItem as a model: the system status bar keeps its items in the
// order they were made, each retained until it is removed. Nothing is drawn: X has no
// status bar of ours, so tests read the items back (appkit::Statuselemente).

#include <algorithm>
#include <vector>

#include "ui/platform/appkit/appkit_intern.h"

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;

struct Leiste : objc::Zustand {
  std::vector<id> elemente;  // retained
  ~Leiste() override {
    for (id e : elemente) Gib(e);
  }
};
struct Element : objc::Zustand {
  double laenge = 0;
  id leiste = nullptr;  // not retained: the bar outlives its items
};

id dieLeiste = nullptr;

id System(id self, SEL) {
  static const id einmal = dieLeiste = Unsterblich(Sende<id>(Sende<id>(self, "alloc"), "init"));
  return einmal;
}
id LeisteInit(id self, SEL) {
  ZustandNeu<Leiste>(self);
  return self;
}
// The bar holds the new item; the caller retains it for as long as it shows it.
id ElementMitLaenge(id self, SEL, double laenge) {
  id e = Sende<id>(Sende<id>(Klasse("NSStatusItem"), "alloc"), "init");
  auto& z = ZustandNeu<Element>(e);
  z.laenge = laenge;
  z.leiste = self;
  ZustandNeu<Leiste>(self).elemente.push_back(e);
  return e;
}
// An item that is not in this bar is ignored, as AppKit does.
void Entferne(id self, SEL, id e) {
  auto& v = ZustandNeu<Leiste>(self).elemente;
  const auto it = std::find(v.begin(), v.end(), e);
  if (it == v.end()) return;
  v.erase(it);
  ZustandNeu<Element>(e).leiste = nullptr;
  Gib(e);
}
double Dicke(id, SEL) { return 22; }

id ElementInit(id self, SEL) {
  ZustandNeu<Element>(self);
  return self;
}
double Laenge(id self, SEL) { return ZustandNeu<Element>(self).laenge; }
void SetzeLaenge(id self, SEL, double l) { ZustandNeu<Element>(self).laenge = l; }
id LeisteVon(id self, SEL) { return ZustandNeu<Element>(self).leiste; }

}  // namespace

std::vector<id> Statuselemente() {
  return dieLeiste ? ZustandNeu<Leiste>(dieLeiste).elemente : std::vector<id>{};
}

void BaueStatusleiste() {
  Class l = NeueKlasse("NSStatusBar", "NSObject", true);
  Methode(l, "systemStatusBar", &System, "@@:", true);
  Methode(l, "init", &LeisteInit, "@@:");
  Methode(l, "statusItemWithLength:", &ElementMitLaenge, "@@:d");
  Methode(l, "removeStatusItem:", &Entferne, "v@:@");
  Methode(l, "thickness", &Dicke, "d@:");
  Fertig(l);

  Class e = NeueKlasse("NSStatusItem", "NSObject", true);
  Methode(e, "init", &ElementInit, "@@:");
  Methode(e, "length", &Laenge, "d@:");
  Methode(e, "setLength:", &SetzeLaenge, "v@:d");
  Methode(e, "statusBar", &LeisteVon, "@@:");
  Fertig(e);
}

}  // namespace ostrel::plattform::appkit
