// NSCursor and NSImage: the shared system cursors by their class-method names, and image
// cursors over a CGImage with a size in points and a hot spot.

#include <array>
#include <string>

#include "ui/platform/appkit/appkit_intern.h"
#include "ui/platform/appkit/fenster_intern.h"

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;

// Holds the state behind NSImage and NSCursor and registers their methods. An image cursor retains
// an NSImage, which retains a CGImage; a system cursor has only a name. Sending set records the
// cursor as current and hands it to ZeigeZeiger, whose X side reads it back through ZeigerName,
// BildVon and MasseVon.
struct Punkt {
  double x, y;
};
struct Groesse {
  double b, h;
};

struct Bild : objc::Zustand {
  id cgBild = nullptr;  // retained
  Groesse groesse{0, 0};
  ~Bild() override { Gib(cgBild); }
};
struct Zeiger : objc::Zustand {
  std::string name;  // a system cursor's, else empty
  id bild = nullptr;  // retained NSImage
  Punkt hotspot{0, 0};
  ~Zeiger() override { Gib(bild); }
};

id aktuell = nullptr;

id BildMit(id self, SEL, id cg, Groesse g) {
  auto& z = ZustandNeu<Bild>(self);
  // Without an image the init releases its own object and returns nil, so the caller has nothing
  // left to release.
  if (!cg) {
    Gib(self);
    return nullptr;
  }
  z.cgBild = Behalte(cg);
  z.groesse = g;
  return self;
}
Groesse BildGroesse(id self, SEL) { return ZustandNeu<Bild>(self).groesse; }

id ZeigerMit(id self, SEL, id bild, Punkt p) {
  if (!bild) {
    Gib(self);
    return nullptr;
  }
  auto& z = ZustandNeu<Zeiger>(self);
  z.bild = Behalte(bild);
  z.hotspot = p;
  return self;
}
void Setze(id self, SEL) {
  aktuell = self;
  ZeigeZeiger(self);
}
id ZeigerBild(id self, SEL) { return ZustandNeu<Zeiger>(self).bild; }
Punkt Hotspot(id self, SEL) { return ZustandNeu<Zeiger>(self).hotspot; }
id Aktuell(id, SEL) { return aktuell; }

// The names must match the keys of the X side's table: one not found there leaves the shown cursor
// unchanged.
constexpr std::array<const char*, 8> Systemzeiger = {
    "arrowCursor",        "IBeamCursor",         "pointingHandCursor",   "crosshairCursor",
    "operationNotAllowedCursor", "openHandCursor", "resizeUpDownCursor", "resizeLeftRightCursor"};

// The method is not told which name it was called by, so each name has its own instantiation and
// static: the first call makes the cursor, later ones return the same object.
template <std::size_t I>
id SystemZeiger(id self, SEL) {
  static id z = [&] {
    id o = Unsterblich(Sende<id>(Sende<id>(self, "alloc"), "init"));
    ZustandNeu<Zeiger>(o).name = Systemzeiger[I];
    return o;
  }();
  return z;
}

template <std::size_t... I>
void Systemmethoden(Class k, std::index_sequence<I...>) {
  (Methode(k, Systemzeiger[I], &SystemZeiger<I>, "@@:", true), ...);
}

}  // namespace

id AktuellerZeiger() { return aktuell; }
std::string ZeigerName(id z) {
  auto* s = z ? Zustand<Zeiger>(z) : nullptr;
  return s ? s->name : std::string{};
}
// The values are in points and the X side scales them to pixels: an image 32 pixels and 16 points
// wide with its hot spot at x = 4 gives 4 * 32 / 16 = 8.
Zeigermasse MasseVon(id z) {
  auto* s = z ? Zustand<Zeiger>(z) : nullptr;
  if (!s || !s->bild) return {};
  auto* b = Zustand<Bild>(s->bild);
  return {b->groesse.b, b->groesse.h, s->hotspot.x, s->hotspot.y};
}
id BildVon(id nsImage) {
  auto* b = nsImage ? Zustand<Bild>(nsImage) : nullptr;
  return b ? b->cgBild : nullptr;
}

// The type strings must mirror the C++ signatures, as {CGSize=dd} does the two doubles of Groesse.
void BaueZeiger() {
  Class b = NeueKlasse("NSImage", "NSObject", true);
  Methode(b, "initWithCGImage:size:", &BildMit, "@@:@{CGSize=dd}");
  Methode(b, "size", &BildGroesse, "{CGSize=dd}@:");
  Fertig(b);
  Class k = NeueKlasse("NSCursor", "NSObject", true);
  Systemmethoden(k, std::make_index_sequence<Systemzeiger.size()>{});
  Methode(k, "currentCursor", &Aktuell, "@@:", true);
  Methode(k, "initWithImage:hotSpot:", &ZeigerMit, "@@:@{CGPoint=dd}");
  Methode(k, "set", &Setze, "v@:");
  Methode(k, "image", &ZeigerBild, "@@:");
  Methode(k, "hotSpot", &Hotspot, "{CGPoint=dd}@:");
  Fertig(k);
}

}  // namespace ostrel::plattform::appkit
