// NSView with its layer, NSTrackingArea, CADisplayLink, and the put of a layer's image to
// its X window: the toolkit's premultiplied A<<24|R<<16|G<<8|B words go to the server as
// they are when the visual takes them so (checked when the connection opens), converted
// to the visual's masks otherwise.

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/platform/appkit/fenster_intern.h"
#include "ui/platform/foundation/exporte.h"
// After Xlib (through the header above), which it builds on.
#include <X11/extensions/XShm.h>

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;

struct AnsichtZustand : objc::Zustand {
  Rechteck rahmen{};
  id ebene = nullptr;  // retained
  id fenster = nullptr;  // weak
  bool mitEbene = false;
  std::vector<id> bereiche;  // retained tracking areas
  std::vector<std::u16string> ziehtypen;
  ~AnsichtZustand() override {
    Gib(ebene);
    for (id b : bereiche) Gib(b);
  }
};
AnsichtZustand& A(id self) { return ZustandNeu<AnsichtZustand>(self); }

id Init(id self, SEL, Rechteck r) {
  A(self).rahmen = r;
  return self;
}
Rechteck Rahmen(id self, SEL) { return A(self).rahmen; }
Rechteck Grenzen(id self, SEL) { return {0, 0, A(self).rahmen.b, A(self).rahmen.h}; }
void SetzeRahmen(id self, SEL, Rechteck r) {
  auto& z = A(self);
  z.rahmen = r;
  if (z.ebene) Sende<void>(z.ebene, "setFrame:", Rechteck{0, 0, r.b, r.h});
}
id Ebene(id self, SEL) {
  auto& z = A(self);
  if (!z.ebene && z.mitEbene) {
    z.ebene = Behalte(Sende<id>(Klasse("CALayer"), "layer"));
    Sende<void>(z.ebene, "setFrame:", Rechteck{0, 0, z.rahmen.b, z.rahmen.h});
    Sende<void>(z.ebene, "setContentsScale:", Skala());
  }
  return z.ebene;
}
void MitEbene(id self, SEL, BOOL b) { A(self).mitEbene = b; }
BOOL HatEbene(id self, SEL) { return A(self).mitEbene; }
id Fenster(id self, SEL) { return A(self).fenster; }
void SetzeFenster(id self, SEL, id f) { A(self).fenster = f; }
void BereichHinzu(id self, SEL, id b) {
  if (b) A(self).bereiche.push_back(Behalte(b));
}
void BereichWeg(id self, SEL, id b) {
  auto& v = A(self).bereiche;
  auto it = std::find(v.begin(), v.end(), b);
  if (it == v.end()) return;
  v.erase(it);
  Gib(b);
}
id Bereiche(id self, SEL) {
  auto& v = A(self).bereiche;
  return Sende<id>(Klasse("NSArray"), "arrayWithObjects:count:", v.data(), static_cast<std::uint64_t>(v.size()));
}
void SetzeZiehtypen(id self, SEL, id typen) {
  auto& z = A(self);
  z.ziehtypen.clear();
  std::uint64_t n = typen ? Sende<std::uint64_t>(typen, "count") : 0;
  for (std::uint64_t i = 0; i < n; ++i)
    z.ziehtypen.push_back(foundation::TextVon(Sende<id>(typen, "objectAtIndex:", i)));
}
BOOL Nein(id, SEL) { return false; }
id KeinKontext(id, SEL) { return nullptr; }
BOOL Ja(id, SEL) { return true; }
void Nichts(id, SEL, id) {}
void NichtsB(id, SEL, BOOL) {}
BOOL NeinMit(id, SEL, id) { return false; }
// A point in the window (from its bottom left) into the view: the content view fills the
// window, so only a flipped view turns the y axis.
Punkt UmrechnenVon(id self, SEL, Punkt p, id) {
  if (Sende<BOOL>(self, "isFlipped")) return {p.x, A(self).rahmen.h - p.y};
  return p;
}
id Aussehen(id, SEL) { return Sende<id>(Sende<id>(Klasse("NSApplication"), "sharedApplication"), "effectiveAppearance"); }

// NSTrackingArea.
struct Bereich : objc::Zustand {
  Rechteck r{};
  std::uint64_t optionen = 0;
  id besitzer = nullptr;  // weak
};
id BereichInit(id self, SEL, Rechteck r, std::uint64_t o, id besitzer, id) {
  auto& z = ZustandNeu<Bereich>(self);
  z.r = r;
  z.optionen = o;
  z.besitzer = besitzer;
  return self;
}
std::uint64_t BereichOptionen(id self, SEL) { return ZustandNeu<Bereich>(self).optionen; }

// CADisplayLink. This machine's displays (Xvfb, an X server without a refresh it tells)
// have no refresh to keep in step with, so the link picks its phase where a frame is asked
// for: resumed, or told to run from outside its own beat (an input, queued work), it beats
// on the next run-loop pass, which comes only once the events already read are handled;
// from then on at 60 Hz while its target keeps asking from inside the beat (an animation),
// silent once paused. The beat is a repeating NSTimer that exists only while the link runs;
// the early beat is work on the main queue, so the pass that runs it does not sleep first
// (a timer, however short, would put the thread to sleep with the frame pending).
struct Takt : objc::Zustand {
  id ziel = nullptr;  // retained, as CADisplayLink retains its target
  SEL sel = nullptr;
  id timer = nullptr;  // retained while running
  id modus = nullptr;  // retained
  bool pausiert = false, eingeplant = false, ungueltig = false, imSchlag = false;
  bool anstoss = false;  // an early beat is queued and still wanted
  ~Takt() override {
    Gib(ziel);
    Gib(modus);
  }
};
Takt& T(id self) { return ZustandNeu<Takt>(self); }
constexpr double Taktdauer = 1.0 / 60;
void Stoppe(id& t) {
  if (!t) return;
  id alt = t;
  t = nullptr;
  Sende<void>(alt, "invalidate");
  Gib(alt);
}
void Halte(id self) {
  auto& z = T(self);
  Stoppe(z.timer);
  z.anstoss = false;
}
void Plane(id self, id& feld, double dauer, bool wiederholt) {
  auto& z = T(self);
  feld = Behalte(Sende<id>(Klasse("NSTimer"), "timerWithTimeInterval:target:selector:userInfo:repeats:", dauer, self,
                           Sel("ostrelSchlag:"), static_cast<id>(nullptr), wiederholt));
  Sende<void>(Sende<id>(Klasse("NSRunLoop"), "mainRunLoop"), "addTimer:forMode:", feld, z.modus);
}
void Anstoss(void* kontext);
void Laufe(id self) {
  auto& z = T(self);
  if (z.pausiert || !z.eingeplant || z.ungueltig || z.anstoss) return;
  if (z.imSchlag) {
    if (!z.timer) Plane(self, z.timer, Taktdauer, true);
    return;
  }
  // The beat starts again from the early one, so the frames after it keep their spacing.
  Stoppe(z.timer);
  z.anstoss = true;
  ostrel_dispatch_async_f(foundation::Hauptschlange(), Behalte(self), &Anstoss);
}
void Schlag(id self, SEL, id) {
  auto& z = T(self);
  if (z.pausiert || z.ungueltig) return;
  id ziel = Behalte(z.ziel);
  z.imSchlag = true;
  try {
    Sende<void>(ziel, z.sel, self);
  } catch (...) {
    z.imSchlag = false;
    Gib(ziel);
    throw;
  }
  z.imSchlag = false;
  Gib(ziel);
}
// Queued with the link retained; a pause or a later resume in between has taken it back
// or queued another, so only a beat still wanted runs.
void Anstoss(void* kontext) {
  id self = static_cast<id>(kontext);
  auto& z = T(self);
  if (z.anstoss && !z.pausiert && !z.ungueltig) {
    z.anstoss = false;
    Plane(self, z.timer, Taktdauer, true);
    try {
      Schlag(self, nullptr, nullptr);
    } catch (...) {
      Gib(self);
      throw;
    }
  }
  Gib(self);
}
id TaktMit(id self, SEL, id ziel, SEL sel) {
  id l = Sende<id>(Sende<id>(Klasse("CADisplayLink"), "alloc"), "init");
  auto& z = T(l);
  z.ziel = Behalte(ziel);
  z.sel = sel;
  (void)self;
  return Sende<id>(l, "autorelease");
}
void TaktEinplanen(id self, SEL, id, id modus) {
  auto& z = T(self);
  if (z.ungueltig) return;
  z.eingeplant = true;
  id alt = z.modus;
  z.modus = modus ? Behalte(modus) : Behalte(foundation::NeuerText(u"kCFRunLoopCommonModes"));
  if (!modus) Gib(z.modus);
  Gib(alt);
  Laufe(self);
}
void TaktPause(id self, SEL, BOOL p) {
  T(self).pausiert = p;
  if (p) Halte(self);
  else Laufe(self);
}
BOOL TaktPausiert(id self, SEL) { return T(self).pausiert; }
void TaktEnde(id self, SEL) {
  auto& z = T(self);
  if (z.ungueltig) return;
  z.ungueltig = true;
  Halte(self);
  id ziel = z.ziel;
  z.ziel = nullptr;
  Gib(ziel);
}

struct Puffer {
  std::vector<std::uint32_t> punkte;
};

// MIT-SHM: the rectangle's rows are copied into a segment the server reads itself, so the
// pixels do not travel through the socket. Puts take the segment in turn, each behind the
// last, so the rectangles of one frame and the frames of an animation go out without
// waiting; only a put that comes round to the start again waits, and only when the server
// has not yet processed the puts that read there (a round trip).
bool anhaengenFehlgeschlagen = false;
int FangeAnhaengen(Display*, XErrorEvent*) {
  anhaengenFehlgeschlagen = true;
  return 0;
}
bool Segment(x11::Verbindung* v, std::size_t bytes) {
  auto& g = v->geteilt;
  if (!g.geprueft) {
    g.geprueft = true;
    g.verfuegbar = XShmQueryExtension(v->anzeige);
  }
  if (!g.verfuegbar) return false;
  if (g.groesse >= bytes) return true;
  if (g.adresse) {
    XShmSegmentInfo alt{g.segment, g.kennung, g.adresse, False};
    XShmDetach(v->anzeige, &alt);
    XSync(v->anzeige, False);
    shmdt(g.adresse);
    g.adresse = nullptr;
    g.groesse = 0;
    g.frei = 0;
  }
  bytes = std::max<std::size_t>(bytes, 1 << 20);
  const int kennung = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (kennung < 0) return g.verfuegbar = false;
  void* adresse = shmat(kennung, nullptr, 0);
  if (adresse == reinterpret_cast<void*>(-1)) {
    shmctl(kennung, IPC_RMID, nullptr);
    return g.verfuegbar = false;
  }
  XShmSegmentInfo info{};
  info.shmid = kennung;
  info.shmaddr = static_cast<char*>(adresse);
  info.readOnly = True;
  anhaengenFehlgeschlagen = false;
  auto vorher = XSetErrorHandler(&FangeAnhaengen);
  const Status ok = XShmAttach(v->anzeige, &info);
  XSync(v->anzeige, False);
  XSetErrorHandler(vorher);
  shmctl(kennung, IPC_RMID, nullptr);  // gone once both sides detach
  if (!ok || anhaengenFehlgeschlagen) {  // a server elsewhere: the socket it is
    shmdt(adresse);
    return g.verfuegbar = false;
  }
  g.kennung = kennung;
  g.adresse = info.shmaddr;
  g.segment = info.shmseg;
  g.groesse = bytes;
  g.frei = 0;
  return true;
}
bool geteiltVerweigert = false;
Gezeigt gezeigt;

bool PutGeteilt(x11::Verbindung* v, Window x, const std::uint32_t* p, int bb, int x0, int y0, int x1, int y1) {
  if (geteiltVerweigert) return false;
  const auto b = static_cast<std::size_t>(x1 - x0), h = static_cast<std::size_t>(y1 - y0);
  auto& g = v->geteilt;
  const std::size_t bytes = b * h * 4;
  if (!Segment(v, bytes)) return false;
  if (g.frei + bytes > g.groesse) {
    if (LastKnownRequestProcessed(v->anzeige) < g.letzteAnfrage) XSync(v->anzeige, False);
    g.frei = 0;
  }
  char* ziel = g.adresse + g.frei;
  for (std::size_t y = 0; y < h; ++y)
    std::memcpy(ziel + y * b * 4, p + (static_cast<std::size_t>(y0) + y) * static_cast<std::size_t>(bb) + x0, b * 4);
  XShmSegmentInfo info{g.segment, g.kennung, g.adresse, True};
  // The image's header lives on the stack (what XShmCreateImage would allocate for each
  // put): the visual takes 32-bit words as they are, rows without padding.
  XImage bild{};
  bild.width = static_cast<int>(b);
  bild.height = static_cast<int>(h);
  bild.format = ZPixmap;
  bild.data = ziel;
  bild.obdata = reinterpret_cast<char*>(&info);
  bild.byte_order = ImageByteOrder(v->anzeige);
  bild.bitmap_unit = BitmapUnit(v->anzeige);
  bild.bitmap_bit_order = BitmapBitOrder(v->anzeige);
  bild.bitmap_pad = 32;
  bild.depth = v->tiefe;
  bild.bytes_per_line = static_cast<int>(b * 4);
  bild.bits_per_pixel = 32;
  bild.red_mask = v->visual->red_mask;
  bild.green_mask = v->visual->green_mask;
  bild.blue_mask = v->visual->blue_mask;
  if (!XInitImage(&bild)) return false;
  XShmPutImage(v->anzeige, x, DefaultGC(v->anzeige, v->bildschirm), &bild, 0, 0, x0, y0, static_cast<unsigned>(b),
               static_cast<unsigned>(h), False);
  g.letzteAnfrage = NextRequest(v->anzeige) - 1;
  g.frei += (bytes + 63) & ~std::size_t{63};
  ++gezeigt.Geteilt;
  return true;
}

}  // namespace

void VerweigereGeteilt(bool ja) noexcept { geteiltVerweigert = ja; }
Gezeigt GezeigtBisher() noexcept { return gezeigt; }

void ZeigeBild(Window x, id bild, int x0, int y0, unsigned b, unsigned h) {
  auto* v = x11::Offen();
  std::int32_t bb = 0, bh = 0;
  const std::uint32_t* p = coregraphics::Bildpunkte(bild, bb, bh);
  if (!v || !p || bb <= 0 || bh <= 0) return;
  int x1 = std::min<int>(x0 + static_cast<int>(b), bb), y1 = std::min<int>(y0 + static_cast<int>(h), bh);
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  if (x1 <= x0 || y1 <= y0) return;
  static Puffer umgewandelt;
  char* daten = reinterpret_cast<char*>(const_cast<std::uint32_t*>(p));
  if (!v->ohneUmwandlung) {
    // Other visuals get each channel shifted into their masks.
    auto lage = [](unsigned long m) {
      int s = 0;
      while (m && !(m & 1)) {
        m >>= 1;
        ++s;
      }
      int bits = 0;
      while (m & 1) {
        m >>= 1;
        ++bits;
      }
      return std::pair{s, bits};
    };
    auto [rs, rb] = lage(v->visual->red_mask);
    auto [gs, gb] = lage(v->visual->green_mask);
    auto [bs, bbits] = lage(v->visual->blue_mask);
    umgewandelt.punkte.resize(static_cast<std::size_t>(bb) * bh);
    for (int y = y0; y < y1; ++y)
      for (int xx = x0; xx < x1; ++xx) {
        std::uint32_t q = p[static_cast<std::size_t>(y) * bb + xx];
        std::uint32_t r = (q >> 16) & 0xFF, g = (q >> 8) & 0xFF, bl = q & 0xFF;
        umgewandelt.punkte[static_cast<std::size_t>(y) * bb + xx] =
            ((r >> (8 - rb)) << rs) | ((g >> (8 - gb)) << gs) | ((bl >> (8 - bbits)) << bs);
      }
    daten = reinterpret_cast<char*>(umgewandelt.punkte.data());
  }
  if (v->ohneUmwandlung && PutGeteilt(v, x, p, bb, x0, y0, x1, y1)) return;
  XImage* bildX = XCreateImage(v->anzeige, v->visual, static_cast<unsigned>(v->tiefe), ZPixmap, 0, daten,
                               static_cast<unsigned>(bb), static_cast<unsigned>(bh), 32, bb * 4);
  if (!bildX) return;
  if (v->ohneUmwandlung) bildX->byte_order = ImageByteOrder(v->anzeige);
  GC gc = DefaultGC(v->anzeige, v->bildschirm);
  XPutImage(v->anzeige, x, gc, bildX, x0, y0, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
  ++gezeigt.Einzeln;
  bildX->data = nullptr;  // the image's pixels stay the CGImage's
  XDestroyImage(bildX);
}

const std::vector<std::u16string>& Ziehtypen(id ansicht) { return A(ansicht).ziehtypen; }

void BaueAnsichten() {
  const std::string r = "{CGRect={CGPoint=dd}{CGSize=dd}}";
  Class v = NeueKlasse("NSView", "NSObject", true);
  Methode(v, "initWithFrame:", &Init, ("@@:" + r).c_str());
  Methode(v, "frame", &Rahmen, (r + "@:").c_str());
  Methode(v, "bounds", &Grenzen, (r + "@:").c_str());
  Methode(v, "setFrame:", &SetzeRahmen, ("v@:" + r).c_str());
  Methode(v, "layer", &Ebene, "@@:");
  Methode(v, "setWantsLayer:", &MitEbene, "v@:B");
  Methode(v, "wantsLayer", &HatEbene, "B@:");
  Methode(v, "window", &Fenster, "@@:");
  Methode(v, "ostrelSetzeFenster:", &SetzeFenster, "v@:@");
  Methode(v, "addTrackingArea:", &BereichHinzu, "v@:@");
  Methode(v, "removeTrackingArea:", &BereichWeg, "v@:@");
  Methode(v, "trackingAreas", &Bereiche, "@@:");
  Methode(v, "registerForDraggedTypes:", &SetzeZiehtypen, "v@:@");
  Methode(v, "isFlipped", &Nein, "B@:");
  Methode(v, "acceptsFirstResponder", &Nein, "B@:");
  Methode(v, "acceptsFirstMouse:", &NeinMit, "B@:@");
  Methode(v, "becomeFirstResponder", &Ja, "B@:");
  Methode(v, "resignFirstResponder", &Ja, "B@:");
  Methode(v, "setNeedsDisplay:", &NichtsB, "v@:B");
  Methode(v, "displayLinkWithTarget:selector:", &TaktMit, "@@:@:");
  Methode(v, "effectiveAppearance", &Aussehen, "@@:");
  Methode(v, "convertPoint:fromView:", &UmrechnenVon, "{CGPoint=dd}@:{CGPoint=dd}@");
  Methode(v, "performKeyEquivalent:", &NeinMit, "B@:@");
  // No input method runs here beyond the dead keys of interpretKeyEvents:, so a view has
  // no text-input context to discard.
  Methode(v, "inputContext", &KeinKontext, "@@:");
  BarriereMethoden(v);
  for (const char* s : {"mouseDown:", "mouseUp:", "mouseDragged:", "mouseMoved:", "mouseEntered:", "mouseExited:",
                        "rightMouseDown:", "rightMouseUp:", "rightMouseDragged:", "otherMouseDown:", "otherMouseUp:",
                        "otherMouseDragged:", "scrollWheel:", "cursorUpdate:", "keyDown:", "keyUp:", "flagsChanged:"})
    Methode(v, s, &Nichts, "v@:@");
  Fertig(v);

  Class t = NeueKlasse("NSTrackingArea", "NSObject", true);
  Methode(t, "initWithRect:options:owner:userInfo:", &BereichInit, ("@@:" + r + "Q@@").c_str());
  Methode(t, "options", &BereichOptionen, "Q@:");
  Fertig(t);

  Class d = NeueKlasse("CADisplayLink", "NSObject", true);
  Methode(d, "addToRunLoop:forMode:", &TaktEinplanen, "v@:@@");
  Methode(d, "setPaused:", &TaktPause, "v@:B");
  Methode(d, "isPaused", &TaktPausiert, "B@:");
  Methode(d, "invalidate", &TaktEnde, "v@:");
  Methode(d, "ostrelSchlag:", &Schlag, "v@:@");
  Fertig(d);
}

}  // namespace ostrel::plattform::appkit

namespace ostrel::plattform::appkit {
bool HatAnzeige() { return x11::Oeffne() != nullptr; }
void* Anzeige() { return x11::Offen() ? x11::Offen()->anzeige : nullptr; }
void SchliesseAnzeige() {
  VergissAlleZeiger();
  x11::Schliesse();
}
}  // namespace ostrel::plattform::appkit
