// QuartzCore's CALayer: a tree of layers, each with its contents (an image, retained),
// frame, bounds, scale and visibility. Nothing draws it here; the window presenter reads it.

#include <algorithm>
#include <vector>

#include "ui/platform/foundation/foundation_intern.h"

namespace ostrel::plattform::foundation {

namespace {

using namespace objc;

struct CGRechteck {
  double x, y, b, h;
};

struct Ebene : objc::Zustand {
  id inhalt = nullptr;             // retained
  std::vector<id> unterebenen;     // retained
  id ober = nullptr;               // not retained: the superlayer owns us
  CGRechteck rahmen{0, 0, 0, 0};
  double skalierung = 1;
  bool verborgen = false;
  ~Ebene() override {
    Gib(inhalt);
    for (id u : unterebenen) {
      ZustandNeu<Ebene>(u).ober = nullptr;
      Gib(u);
    }
  }
};
Ebene& E(id self) { return ZustandNeu<Ebene>(self); }

id Init(id self, SEL) {
  E(self);
  return self;
}
id Neu(id self, SEL) { return Sende<id>(Sende<id>(Sende<id>(self, "alloc"), "init"), "autorelease"); }
void SetzeInhalt(id self, SEL, id inhalt) {
  id alt = E(self).inhalt;
  E(self).inhalt = Behalte(inhalt);
  Gib(alt);
}
id Inhalt(id self, SEL) { return E(self).inhalt; }
void Entferne(id self, SEL) {
  id ober = E(self).ober;
  if (!ober) return;
  auto& v = E(ober).unterebenen;
  v.erase(std::remove(v.begin(), v.end(), self), v.end());
  E(self).ober = nullptr;
  Gib(self);
}
void Hinzu(id self, SEL, id unter) {
  if (!unter || unter == self) return;
  Behalte(unter);
  Entferne(unter, nullptr);
  E(self).unterebenen.push_back(unter);
  E(unter).ober = self;
}
id Unterebenen(id self, SEL) {
  auto& v = E(self).unterebenen;
  return Sende<id>(Klasse("NSArray"), "arrayWithObjects:count:", v.data(), static_cast<std::uint64_t>(v.size()));
}
id Oberebene(id self, SEL) { return E(self).ober; }
void SetzeSkalierung(id self, SEL, double s) { E(self).skalierung = s; }
double Skalierung(id self, SEL) { return E(self).skalierung; }
void SetzeRahmen(id self, SEL, CGRechteck r) { E(self).rahmen = r; }
CGRechteck Rahmen(id self, SEL) { return E(self).rahmen; }
void SetzeGrenzen(id self, SEL, CGRechteck r) {
  E(self).rahmen.b = r.b;
  E(self).rahmen.h = r.h;
}
CGRechteck Grenzen(id self, SEL) { return {0, 0, E(self).rahmen.b, E(self).rahmen.h}; }
void SetzeVerborgen(id self, SEL, bool v) { E(self).verborgen = v; }
BOOL Verborgen(id self, SEL) { return E(self).verborgen; }
void Nichts(id, SEL) {}

}  // namespace

void BaueQuartzCore() {
  Class k = NeueKlasse("CALayer", "NSObject", true);
  const char* rechteck = "{CGRect={CGPoint=dd}{CGSize=dd}}";
  std::string setzeRechteck = std::string("v@:") + rechteck;
  std::string gibRechteck = std::string(rechteck) + "@:";
  Methode(k, "layer", &Neu, "@@:", true);
  Methode(k, "init", &Init, "@@:");
  Methode(k, "setContents:", &SetzeInhalt, "v@:@");
  Methode(k, "contents", &Inhalt, "@@:");
  Methode(k, "addSublayer:", &Hinzu, "v@:@");
  Methode(k, "sublayers", &Unterebenen, "@@:");
  Methode(k, "superlayer", &Oberebene, "@@:");
  Methode(k, "removeFromSuperlayer", &Entferne, "v@:");
  Methode(k, "setContentsScale:", &SetzeSkalierung, "v@:d");
  Methode(k, "contentsScale", &Skalierung, "d@:");
  Methode(k, "setFrame:", &SetzeRahmen, setzeRechteck.c_str());
  Methode(k, "frame", &Rahmen, gibRechteck.c_str());
  Methode(k, "setBounds:", &SetzeGrenzen, setzeRechteck.c_str());
  Methode(k, "bounds", &Grenzen, gibRechteck.c_str());
  Methode(k, "setHidden:", &SetzeVerborgen, "v@:B");
  Methode(k, "isHidden", &Verborgen, "B@:");
  Methode(k, "setNeedsDisplay", &Nichts, "v@:");
  Fertig(k);
}

}  // namespace ostrel::plattform::foundation
