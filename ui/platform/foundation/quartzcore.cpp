// QuartzCore's CALayer: a tree of layers, each with its contents (an image, retained),
// frame, bounds, scale and visibility. Nothing draws it here; the window presenter reads it.

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/platform/foundation/foundation_intern.h"

namespace ostrel::plattform::foundation {

namespace {

using namespace objc;

// Width b and height h follow the origin: four doubles in the order of the CGRect encoding
// registered below, because setFrame: passes the struct by value.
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
  std::uint32_t maske = 0;  // autoresizing: 2 width sizable, 16 height sizable
  std::unique_ptr<struct objc::Zustand> zusatz;  // a subclass's own state (CAMetalLayer)
  // What changed since the window last took it: the rectangles named with
  // setNeedsDisplayInRect: before each setContents:, or unknown when new contents came
  // without any.
  std::vector<CGRechteck> angesagt, schaden;
  // Starts true, so the first NimmSchaden reports unknown damage whatever was announced before it.
  bool schadenUnbekannt = true;
  // A sublayer can outlive this layer when someone else retains it, so its back pointer is cleared
  // before the release.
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
  auto& e = E(self);
  id alt = e.inhalt;
  // Retained before the old image is released, so setting the same image again cannot free it.
  e.inhalt = Behalte(inhalt);
  Gib(alt);
  // Announced rectangles reach schaden only here. Two of them followed by setContents: give two
  // damaged rectangles; another setContents: with none announced makes the damage unknown.
  if (e.angesagt.empty()) e.schadenUnbekannt = true;
  e.schaden.insert(e.schaden.end(), e.angesagt.begin(), e.angesagt.end());
  e.angesagt.clear();
}
void SagAn(id self, SEL, CGRechteck r) { E(self).angesagt.push_back(r); }
id Inhalt(id self, SEL) { return E(self).inhalt; }
void Entferne(id self, SEL) {
  id ober = E(self).ober;
  if (!ober) return;
  auto& v = E(ober).unterebenen;
  v.erase(std::remove(v.begin(), v.end(), self), v.end());
  E(self).ober = nullptr;
  // Gives back the reference the superlayer held. This may free self, so it comes last.
  Gib(self);
}
void Hinzu(id self, SEL, id unter) {
  if (!unter || unter == self) return;
  // The extra reference keeps unter alive while Entferne drops the one its old superlayer held,
  // and then becomes ours. Adding a present sublayer again moves it to the end.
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
// Sublayers that follow their superlayer's size grow and shrink with it.
void Folge(id self, double db, double dh) {
  for (id u : E(self).unterebenen) {
    auto& z = E(u);
    if (!(z.maske & 2) && !(z.maske & 16)) continue;
    CGRechteck r = z.rahmen;
    // When the superlayer goes from 100 to 80 wide, db is -20: a sublayer 50 wide becomes 30, and
    // one 15 wide stops at 0.
    if (z.maske & 2) r.b = std::max(0.0, r.b + db);
    if (z.maske & 16) r.h = std::max(0.0, r.h + dh);
    // Sent as a message, not written to the field, so that the sublayer's own sublayers follow in
    // turn.
    Sende<void>(u, "setFrame:", r);
  }
}
void SetzeRahmen(id self, SEL, CGRechteck r) {
  const CGRechteck alt = E(self).rahmen;
  E(self).rahmen = r;
  // A move without a change of size leaves the sublayers' frames as they are.
  if (alt.b != r.b || alt.h != r.h) Folge(self, r.b - alt.b, r.h - alt.h);
}
void SetzeMaske(id self, SEL, std::uint32_t m) { E(self).maske = m; }
std::uint32_t Maske(id self, SEL) { return E(self).maske; }
CGRechteck Rahmen(id self, SEL) { return E(self).rahmen; }
// Takes only the size of r and keeps the frame's position. It goes through SetzeRahmen so that the
// sublayers follow.
void SetzeGrenzen(id self, SEL, CGRechteck r) {
  CGRechteck f = E(self).rahmen;
  f.b = r.b;
  f.h = r.h;
  SetzeRahmen(self, nullptr, f);
}
CGRechteck Grenzen(id self, SEL) { return {0, 0, E(self).rahmen.b, E(self).rahmen.h}; }
void SetzeVerborgen(id self, SEL, bool v) { E(self).verborgen = v; }
BOOL Verborgen(id self, SEL) { return E(self).verborgen; }
void Nichts(id, SEL) {}

}  // namespace

std::unique_ptr<struct objc::Zustand>& EbenenZusatz(id ebene) { return E(ebene).zusatz; }

// True means that the rectangles are all that changed in the contents, and an empty list that
// nothing did. False comes with an empty list, and the caller must take the whole layer as
// changed. Either way the record starts afresh, so a change is reported once.
bool NimmSchaden(id ebene, std::vector<Schadensrechteck>& rechtecke) {
  auto& e = E(ebene);
  rechtecke.clear();
  const bool bekannt = !e.schadenUnbekannt;
  if (bekannt)
    for (const auto& r : e.schaden) rechtecke.push_back({r.x, r.y, r.b, r.h});
  e.schaden.clear();
  e.schadenUnbekannt = false;
  return bekannt;
}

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
  // Announces no rectangle, so contents set after this call alone count as unknown damage.
  Methode(k, "setNeedsDisplay", &Nichts, "v@:");
  Methode(k, "setNeedsDisplayInRect:", &SagAn, setzeRechteck.c_str());
  Methode(k, "setAutoresizingMask:", &SetzeMaske, "v@:I");
  Methode(k, "autoresizingMask", &Maske, "I@:");
  Fertig(k);
}

}  // namespace ostrel::plattform::foundation
