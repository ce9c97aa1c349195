// NSWindow as one X window, NSScreen and NSNotification. The window keeps its frame in
// AppKit's coordinates (koordinaten.h) and learns its real geometry, mapping and focus from
// the server; each change reaches the delegate once. Without a window manager, zoom,
// miniaturise and full screen are emulated (state, geometry and notifications); with one
// they are asked of it through EWMH.

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ui/platform/appkit/fenster_intern.h"

namespace ostrel::plattform::appkit {

// Builds Objective-C classes for windows, the screen, colours and notifications out of plain C++
// functions, each working on a state object that belongs to the instance, and carries them out
// with Xlib. Size changes travel in a circle: a method sends the request, the server answers with
// an event, and Verarbeite stores the new frame and tells the delegate. Requested moves through
// center and setFrameTopLeftPoint: are stored at once instead. The list of open windows ties an X
// event to its object, so a window is found from Init until Schliesse. PutzeEbenen brings the
// layers' images to the server, and BaueFenster must have registered the classes before they are
// looked up by name.
void VerarbeiteEingabe(id fenster, XEvent& e);

namespace {

using namespace objc;

// This bit of the style mask is itself the full-screen state. Vollbild and the PropertyNotify case
// flip it, and the host reads it back through styleMask.
constexpr std::uint64_t StilVollbild = 0x4000;

// State of one window. The destructor releases the four retained objects; the X window and its GC
// are given back in Schliesse.
struct FensterZustand : objc::Zustand {
  // 0 before Init has created the window and again after Schliesse; the setters that may run
  // outside that span test it before they talk to the server.
  Window x = 0;
  GC gc = nullptr;
  Rechteck rahmen{};  // AppKit screen coordinates, points
  double minB = 0, minH = 0;
  std::u16string titel;
  id delegat = nullptr;  // weak, as AppKit's
  id inhalt = nullptr;   // retained content view
  id erster = nullptr;   // first responder, weak
  std::uint64_t stil = 0;
  std::uint64_t verhalten = 0;
  bool freigeben = true;  // releasedWhenClosed
  // sichtbar is what the host asked for, abgebildet what the server last reported. willFokus holds
  // a request for focus until FocusIn arrives, since a window can't take focus before it is
  // mapped. geschlossen is set once and not taken back.
  bool sichtbar = false, abgebildet = false, schluessel = false, willFokus = false, geschlossen = false;
  bool mausBewegung = false;
  bool miniaturisiert = false, gezoomt = false;
  // The frames to return to when an emulated zoom or full screen ends. They are filled only
  // without a window manager, which otherwise remembers them itself.
  Rechteck vorZoom{}, vorVollbild{};
  // Parent and children point at each other without retaining, so KindHinzu, KindWeg and Schliesse
  // must always change both sides together.
  id eltern = nullptr;  // weak
  std::vector<id> kinder;  // weak
  id bild = nullptr;  // retained: the CGImage last put
  id traeger = nullptr;  // the layer that showed it (not retained: compared only)
  int richtung = 0;
  id unterrolle = nullptr;  // retained copy; nil until the host sets one
  bool modal = false;
  id hintergrund = nullptr;  // retained NSColor; nil: the window background of the appearance
  ~FensterZustand() override {
    Gib(inhalt);
    Gib(bild);
    Gib(unterrolle);
    Gib(hintergrund);
  }
};
FensterZustand& F(id self) { return ZustandNeu<FensterZustand>(self); }

// In order of opening, which FensterUnter relies on. The vector is allocated and not destroyed, so
// it still exists while other statics are torn down at exit.
std::vector<id>& Fenster() {
  static auto* v = new std::vector<id>;  // open windows, not retained
  return *v;
}

// The connection if there is one. Callers test for null; Init and Hauptbildschirm use Oeffne
// instead, as they may be the first to need the server.
x11::Verbindung* V() { return x11::Offen(); }

// NSColor: one colour in sRGB, the only space the host uses.
struct FarbZustand : objc::Zustand {
  double r = 0, g = 0, b = 0, a = 1;
};
FarbZustand& Fz(id self) { return ZustandNeu<FarbZustand>(self); }

// Returns a reference the caller owns: FarbeAusSrgb autoreleases it, the fixed colours keep it.
// Channels are forced into 0 to 1, so 1.5 becomes 1, and a NaN or infinity becomes 0, alpha
// included.
id NeueFarbe(double r, double g, double b, double a) {
  id f = Sende<id>(Sende<id>(Klasse("NSColor"), "alloc"), "init");
  auto& z = Fz(f);
  const auto teil = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
  z.r = teil(r), z.g = teil(g), z.b = teil(b), z.a = teil(a);
  return f;
}
id FarbeAusSrgb(id, SEL, double r, double g, double b, double a) { return Sende<id>(NeueFarbe(r, g, b, a), "autorelease"); }
// A Mac without a choice of its user: the blue accent and the light window background of
// the Aqua appearance, the only one this platform has.
id Akzentfarbe(id, SEL) {
  // Made on the first call and then shared, so callers get the same object each time. NSColor must
  // be registered by then.
  static id f = Unsterblich(NeueFarbe(0, 122 / 255.0, 1, 1));
  return f;
}
id Fensterhintergrundfarbe(id, SEL) {
  static id f = Unsterblich(NeueFarbe(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
  return f;
}
// Every colour here is sRGB already.
id FarbeImRaum(id self, SEL, id) { return self; }
double Rot(id self, SEL) { return Fz(self).r; }
double Gruen(id self, SEL) { return Fz(self).g; }
double Blau(id self, SEL) { return Fz(self).b; }
double Deckung(id self, SEL) { return Fz(self).a; }
id SrgbRaum(id, SEL) {
  static id r = Unsterblich(Sende<id>(Sende<id>(Klasse("NSColorSpace"), "alloc"), "init"));
  return r;
}

// The server's pixel of an NSColor: each channel scaled into the visual's mask. An X
// window's background has no translucency; the colour counts as opaque.
unsigned long XPixel(const x11::Verbindung& v, id farbe) {
  // For a red mask of 0xf800 the loop shifts 11 times and leaves 31 as the channel's largest
  // value; a red of 236/255 gives 28.69, rounded to 29, and 29 << 11 is the part of the pixel.
  const FarbZustand& f = Fz(farbe);
  const auto kanal = [](double wert, unsigned long maske) -> unsigned long {
    // A visual without this mask has no bit to find, and the loop below would never end.
    if (!maske) return 0;
    int schieben = 0;
    while (!(maske & 1)) {
      maske >>= 1;
      ++schieben;
    }
    return static_cast<unsigned long>(std::lround(wert * static_cast<double>(maske))) << schieben;
  };
  return kanal(f.r, v.visual->red_mask) | kanal(f.g, v.visual->green_mask) | kanal(f.b, v.visual->blue_mask);
}

// The screen's height is needed because AppKit counts y upwards from the bottom edge and X
// downwards from the top.
koordinaten::XRechteck XGeometrie(const Rechteck& r) {
  auto* v = V();
  return koordinaten::XAusRahmen(r, v ? v->hoehe : 0, Skala());
}

// Tells the window manager the smallest size, converted from points to pixels. Before the window
// exists it does nothing, so a caller may store the minimum first; Init calls it again once there
// is a window.
void SetzeHinweise(FensterZustand& z) {
  auto* v = V();
  if (!v || !z.x) return;
  XSizeHints* h = XAllocSizeHints();
  h->flags = PMinSize | PPosition | PSize;
  h->min_width = static_cast<int>(koordinaten::XSeite(z.minB, Skala()));
  h->min_height = static_cast<int>(koordinaten::XSeite(z.minH, Skala()));
  XSetWMNormalHints(v->anzeige, z.x, h);
  XFree(h);
}

// Writes the title as UTF-8 both to the EWMH property and to the older WM_NAME, for readers that
// know only the latter. Called before there is a window it writes nothing; the text stays in the
// state.
void SchreibeTitel(FensterZustand& z) {
  auto* v = V();
  if (!v || !z.x) return;
  id t = foundation::NeuerText(z.titel);
  const char* u = Sende<const char*>(t, "UTF8String");
  // Copied before the temporary string is released, because the pointer from UTF8String lives no
  // longer than the string.
  std::string s = u ? u : "";
  Gib(t);
  XChangeProperty(v->anzeige, z.x, v->atome.netWmName, v->atome.utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
  XChangeProperty(v->anzeige, z.x, XA_WM_NAME, v->atome.utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

// Asks the window manager to add or remove states (EWMH _NET_WM_STATE).
void Zustandswunsch(FensterZustand& z, bool an, Atom a, Atom b = 0) {
  // No test for null here: callers have checked the connection and that the window is open.
  auto* v = V();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = z.x;
  e.xclient.message_type = v->atome.netWmState;
  e.xclient.format = 32;
  // EWMH's message layout: 1 adds and 0 removes, followed by up to two states to change together,
  // which zoom needs for its horizontal and vertical halves. The last value, 1, marks the sender
  // as a normal application.
  e.xclient.data.l[0] = an ? 1 : 0;
  e.xclient.data.l[1] = static_cast<long>(a);
  e.xclient.data.l[2] = static_cast<long>(b);
  e.xclient.data.l[3] = 1;
  // Sent to the root window with the substructure masks, because that is where a window manager
  // listens; sent to the window itself it would only come back to us.
  XSendEvent(v->anzeige, v->wurzel, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// Only asks. The stored frame keeps its old value until ConfigureNotify reaches Groessenaenderung,
// which is why Zoome and Vollbild can compare or save it around this call.
void Geometrie(id self, const Rechteck& r) {
  auto& z = F(self);
  auto* v = V();
  if (!v || !z.x) return;
  auto g = XGeometrie(r);
  XMoveResizeWindow(v->anzeige, z.x, g.x, g.y, g.b, g.h);
}

// init…
id Init(id self, SEL, Rechteck r, std::uint64_t stil, std::uint64_t, BOOL) {
  auto* v = x11::Oeffne();
  // An initialiser that fails has to give up the object it was handed and return nil, so the host
  // must use the result and not the pointer it got from alloc.
  if (!v) {
    Gib(self);
    return nullptr;
  }
  auto& z = F(self);
  z.stil = stil;
  z.rahmen = r;
  // X refuses a window with a side of 0, so an empty rectangle becomes one point wide and high.
  z.rahmen.b = std::max(1.0, r.b);
  z.rahmen.h = std::max(1.0, r.h);
  auto g = XGeometrie(z.rahmen);
  XSetWindowAttributes a{};
  // Until the first frame the server shows the background: the window's colour, not black.
  a.background_pixel = XPixel(*v, Fensterhintergrundfarbe(nullptr, nullptr));
  // On a resize the server keeps the old pixels at the top left instead of dropping them, so the
  // window doesn't flash its background before the next frame.
  a.bit_gravity = NorthWestGravity;
  a.event_mask = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask | KeyReleaseMask |
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                 PropertyChangeMask;
  z.x = XCreateWindow(v->anzeige, v->wurzel, g.x, g.y, g.b, g.h, 0, v->tiefe, InputOutput, v->visual,
                      CWBackPixel | CWBitGravity | CWEventMask, &a);
  z.gc = XCreateGC(v->anzeige, z.x, 0, nullptr);
  // With this protocol announced, the window manager's close button sends a message, which
  // Verarbeite turns into performClose:. Without it the manager may cut the whole connection.
  Atom proto[] = {v->atome.wmLoeschen};
  XSetWMProtocols(v->anzeige, z.x, proto, 1);
  // A long and not a pid_t: Xlib reads properties of format 32 as an array of long, also where
  // long has 64 bits.
  long pid = getpid();
  XChangeProperty(v->anzeige, z.x, v->atome.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  XClassHint klasse{const_cast<char*>("ostrel"), const_cast<char*>("Ostrel")};
  XSetClassHint(v->anzeige, z.x, &klasse);
  SetzeHinweise(z);
  // DefiniereZeiger reaches only the windows open when it is called, so a new one has to pick up
  // the current cursor here.
  if (AktuellerXZeiger()) XDefineCursor(v->anzeige, z.x, AktuellerXZeiger());
  // From here on FensterVon finds the window, so its events are handled.
  Fenster().push_back(self);
  return self;
}

void Titel(id self, SEL, id t) {
  auto& z = F(self);
  z.titel = foundation::TextVon(t);
  SchreibeTitel(z);
}
id TitelLies(id self, SEL) { return Sende<id>(foundation::NeuerText(F(self).titel), "autorelease"); }

// Works on a copy of the frame and sends the size alone; the stored frame follows with
// ConfigureNotify. An X window is anchored at its top left, so resizing it without a move already
// holds the top edge still.
void Inhaltsgroesse(id self, SEL, double b, double h) {
  auto r = F(self).rahmen;
  // AppKit keeps the top edge where it was.
  double oben = r.y + r.h;
  r.b = std::max(1.0, b);
  r.h = std::max(1.0, h);
  // With y 100 and height 300 the top edge is at 400; a new height of 200 therefore puts y at 200.
  r.y = oben - r.h;
  auto* v = V();
  if (!v) return;
  auto g = XGeometrie(r);
  XResizeWindow(v->anzeige, F(self).x, g.b, g.h);
}
void Mindestgroesse(id self, SEL, double b, double h) {
  auto& z = F(self);
  z.minB = std::max(0.0, b);
  z.minH = std::max(0.0, h);
  SetzeHinweise(z);
}
// Two doubles in this order, matching the {CGSize=dd} in the method's type string: the struct is
// returned by value, so its layout is part of the call.
struct Groesse {
  double b, h;
};
Groesse MindestLies(id self, SEL) { return {F(self).minB, F(self).minH}; }

// Moves the window without changing its size. On a screen of 1920 by 1080 points a window of 801
// by 600 lands at x 559 (559.5 rounded down) and y 240.
void Zentriere(id self, SEL) {
  auto* v = V();
  if (!v) return;
  auto r = F(self).rahmen;
  double sb = v->breite / Skala(), sh = v->hoehe / Skala();
  r.x = std::floor((sb - r.b) / 2);
  r.y = std::floor((sh - r.h) / 2);
  auto g = XGeometrie(r);
  XMoveWindow(v->anzeige, F(self).x, g.x, g.y);
  // Stored at once, so the host reads the new place straight away. A ConfigureNotify with the same
  // position then counts as no move, and the delegate isn't told.
  F(self).rahmen.x = r.x;
  F(self).rahmen.y = r.y;
}
Rechteck Rahmen(id self, SEL) { return F(self).rahmen; }
// Frame and content are the same rectangle here, as decorations don't belong to the X window.
// RahmenFuerInhalt is the same identity the other way round, and InhaltsHoehe relies on it too.
Rechteck InhaltFuerRahmen(id, SEL, Rechteck r) { return r; }

// The server fills exposed parts with the background before the layer's image arrives, so
// a window shows its colour from its first map. Before any image the new colour is
// shown at once (clearing an unmapped window does nothing).
void SetzeHintergrund(id self, SEL, id farbe) {
  auto& z = F(self);
  id alt = z.hintergrund;
  // The new colour is retained before the old one is released, so setting the same object again
  // can't free it in between. Nil returns to the default colour.
  z.hintergrund = Behalte(farbe);
  Gib(alt);
  auto* v = V();
  if (!v || !z.x) return;
  XSetWindowBackground(v->anzeige, z.x, XPixel(*v, farbe ? farbe : Fensterhintergrundfarbe(nullptr, nullptr)));
  if (!z.bild) XClearWindow(v->anzeige, z.x);
}
id Hintergrund(id self, SEL) {
  id f = F(self).hintergrund;
  return f ? f : Fensterhintergrundfarbe(nullptr, nullptr);
}

// What a screen reader asks of the window itself; its content is the content view.
void SetzeUnterrolle(id self, SEL, id unterrolle) {
  // A copy, so a mutable string changed later by the host doesn't change the subrole.
  id alt = F(self).unterrolle;
  F(self).unterrolle = unterrolle ? Sende<id>(unterrolle, "copy") : nullptr;
  Gib(alt);
}
id Unterrolle(id self, SEL) { return F(self).unterrolle; }
void SetzeModal(id self, SEL, BOOL modal) { F(self).modal = modal; }
BOOL IstModal(id self, SEL) { return F(self).modal; }
id FensterRolle(id, SEL) {
  static id r = Unsterblich(foundation::NeuerText(u"AXWindow"));
  return r;
}
// Without a content view the answer is an empty array, not nil.
id FensterKinder(id self, SEL) {
  Class a = ostrel_objc_getClass("NSArray");
  return F(self).inhalt ? Sende<id>(a, "arrayWithObject:", F(self).inhalt) : Sende<id>(a, "array");
}
BOOL JaFenster(id, SEL) { return true; }
Rechteck RahmenFuerInhalt(id, SEL, Rechteck r) { return r; }
void ObenLinks(id self, SEL, Punkt p) {
  auto* v = V();
  if (!v) return;
  auto& z = F(self);
  auto o = koordinaten::XObenLinks(p, v->hoehe, Skala());
  XMoveWindow(v->anzeige, z.x, static_cast<int>(std::lround(o.x)), static_cast<int>(std::lround(o.y)));
  // Compared before the stored values are overwritten. p names the top edge and the frame its
  // bottom, so p.y 900 with a height of 300 is stored as y 600.
  const bool bewegt = z.rahmen.x != p.x || z.rahmen.y != p.y - z.rahmen.h;
  z.rahmen.x = p.x;
  z.rahmen.y = p.y - z.rahmen.h;
  // The server's ConfigureNotify then finds the frame unchanged: the move is told now, as
  // AppKit tells a move it was asked for.
  if (bewegt) Melde(self, "windowDidMove:");
}
void SetzeRahmen(id self, SEL, Rechteck r, BOOL) { Geometrie(self, r); }

void SetzeDelegat(id self, SEL, id d) { F(self).delegat = d; }
id Delegat(id self, SEL) { return F(self).delegat; }
void SetzeInhalt(id self, SEL, id ansicht) {
  auto& z = F(self);
  id alt = z.inhalt;
  // The new view is retained first and the old one detached while it is still held. As detaching
  // comes before attaching, setting the same view again leaves it attached.
  z.inhalt = Behalte(ansicht);
  if (alt) Sende<void>(alt, "ostrelSetzeFenster:", static_cast<id>(nullptr));
  Gib(alt);
  if (ansicht) Sende<void>(ansicht, "ostrelSetzeFenster:", self);
}
id Inhalt(id self, SEL) { return F(self).inhalt; }
void Freigeben(id self, SEL, BOOL b) { F(self).freigeben = b; }
void Verhalten(id self, SEL, std::uint64_t b) { F(self).verhalten = b; }
std::uint64_t VerhaltenLies(id self, SEL) { return F(self).verhalten; }
void Mausbewegung(id self, SEL, BOOL b) { F(self).mausBewegung = b; }
std::uint64_t Stil(id self, SEL) { return F(self).stil; }
BOOL IstSchluessel(id self, SEL) { return F(self).schluessel; }
// Follows the host's request, not the server, so it is true straight after makeKeyAndOrderFront:
// although MapNotify is yet to come.
BOOL IstSichtbar(id self, SEL) { return F(self).sichtbar && !F(self).miniaturisiert; }
BOOL IstMini(id self, SEL) { return F(self).miniaturisiert; }
BOOL IstGezoomt(id self, SEL) { return F(self).gezoomt; }
std::int64_t Nummer(id self, SEL) { return static_cast<std::int64_t>(F(self).x); }
double Skalierung(id, SEL) { return Skala(); }
id Erster(id self, SEL) { return F(self).erster; }
// Moves the keyboard focus within the window. If the old responder refuses to resign, nothing
// changes. Nil just clears the responder.
BOOL MacheErsten(id self, SEL, id r) {
  auto& z = F(self);
  if (z.erster == r) return true;
  if (z.erster && !Sende<BOOL>(z.erster, "resignFirstResponder")) return false;
  if (r && !Sende<BOOL>(r, "acceptsFirstResponder")) {
    // The old responder has already resigned at this point, so a refusal by the new one leaves the
    // window with none.
    z.erster = nullptr;
    return false;
  }
  z.erster = r;
  if (r) Sende<BOOL>(r, "becomeFirstResponder");
  return true;
}

// Shows, raises and focuses the window, and makes the content view first responder if there is
// none yet.
void Vorne(id self, SEL, id) {
  auto& z = F(self);
  auto* v = V();
  if (!v || z.geschlossen) return;
  z.sichtbar = true;
  z.willFokus = true;
  if (!z.erster && z.inhalt) MacheErsten(self, nullptr, z.inhalt);
  XMapRaised(v->anzeige, z.x);
  // An already mapped window gets no further MapNotify, so the focus is set here. For an unmapped
  // one X would answer with an error; willFokus leaves it to the MapNotify case.
  if (z.abgebildet) XSetInputFocus(v->anzeige, z.x, RevertToParent, CurrentTime);
}
void Verstecke(id self, SEL, id) {
  auto& z = F(self);
  auto* v = V();
  if (!v || z.geschlossen) return;
  z.sichtbar = false;
  XUnmapWindow(v->anzeige, z.x);
}

// Closes once; a second call returns at the top. The X window goes immediately, the object only
// when its last reference does.
void Schliesse(id self, SEL) {
  auto& z = F(self);
  if (z.geschlossen) return;
  // The delegate may drop its reference while it is told, and z lives inside self; this reference
  // keeps both until the last line.
  Behalte(self);
  Melde(self, "windowWillClose:");
  z.geschlossen = true;
  auto& f = Fenster();
  f.erase(std::remove(f.begin(), f.end(), self), f.end());
  // These links aren't retained, so both directions are cut before the object can go away.
  // Children stay open; they only lose their parent.
  if (z.eltern) {
    auto& k = F(z.eltern).kinder;
    k.erase(std::remove(k.begin(), k.end(), self), k.end());
    z.eltern = nullptr;
  }
  for (id k : z.kinder) F(k).eltern = nullptr;
  z.kinder.clear();
  if (auto* v = V(); v && z.x) {
    XFreeGC(v->anzeige, z.gc);
    XDestroyWindow(v->anzeige, z.x);
    // Sends the requests now, so the window disappears even if the program doesn't turn to the X
    // connection again soon.
    XFlush(v->anzeige);
  }
  z.x = 0;
  z.schluessel = false;
  // The first release is the one AppKit promises for releasedWhenClosed, the second balances the
  // Behalte above. After them self may be gone, so nothing may follow.
  if (z.freigeben) Gib(self);
  Gib(self);
}
// The polite way to close, used by the host and by the window manager's close message: the
// delegate may refuse. A delegate without windowShouldClose: counts as consent.
void SchliesseGefragt(id self, SEL, id) {
  auto& z = F(self);
  if (z.geschlossen) return;
  id d = z.delegat;
  if (d && Sende<BOOL>(d, "respondsToSelector:", Sel("windowShouldClose:")) &&
      !Sende<BOOL>(d, "windowShouldClose:", self))
    return;
  Schliesse(self, nullptr);
}

// The window's EWMH state as the server holds it: a window manager writes it, and so do we
// while we emulate one, so other clients read the same.
struct Netzzustand {
  // The three flags stand for gezoomt, the full-screen style bit and miniaturisiert, in the order
  // NetzzustandVon fills them. The comparison lets Verarbeite skip a change that is already known.
  bool maximiert = false, vollbild = false, versteckt = false;
  bool operator==(const Netzzustand&) const = default;
};
// Reads the property back as flags. If it is absent, unreadable or of another type, all three are
// false, which is also what an empty list means.
Netzzustand LiesNetzzustand(x11::Verbindung* v, Window x) {
  Netzzustand n;
  Atom typ;
  int format;
  unsigned long anzahl = 0, rest = 0;
  unsigned char* daten = nullptr;
  if (XGetWindowProperty(v->anzeige, x, v->atome.netWmState, 0, 64, False, XA_ATOM, &typ, &format, &anzahl, &rest,
                         &daten) != Success || !daten)
    return n;
  bool h = false, vv = false;
  if (typ == XA_ATOM && format == 32) {
    // Xlib hands out format 32 as unsigned long, whatever the size of long, so the data mustn't be
    // read as 32-bit integers.
    const auto* a = reinterpret_cast<const unsigned long*>(daten);
    for (unsigned long i = 0; i < anzahl; ++i) {
      h |= a[i] == v->atome.netMaximiertH;
      vv |= a[i] == v->atome.netMaximiertV;
      n.vollbild |= a[i] == v->atome.netVollbild;
      n.versteckt |= a[i] == v->atome.netVersteckt;
    }
  }
  XFree(daten);
  // Only both directions together count as zoomed; a window maximised in height alone doesn't.
  n.maximiert = h && vv;
  return n;
}
Netzzustand NetzzustandVon(const FensterZustand& z) { return {z.gezoomt, (z.stil & StilVollbild) != 0, z.miniaturisiert}; }
// Under a window manager the property is the manager's, so nothing is written. Callers change the
// fields first: the server reports our own write as a PropertyNotify too, and it must then find no
// difference, or the delegate would hear of it twice.
void SchreibeNetzzustand(FensterZustand& z) {
  auto* v = V();
  if (!v || v->fensterverwalter || !z.x) return;
  // At most four states; a fixed array, as GCC 12 misreads an insert into an empty vector here.
  unsigned long a[4];
  int n = 0;
  if (z.gezoomt) {
    a[n++] = v->atome.netMaximiertH;
    a[n++] = v->atome.netMaximiertV;
  }
  if (z.stil & StilVollbild) a[n++] = v->atome.netVollbild;
  if (z.miniaturisiert) a[n++] = v->atome.netVersteckt;
  XChangeProperty(v->anzeige, z.x, v->atome.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(a), n);
}

// Switches the state, the mapping and the delegate's knowledge in one go; a state that already
// holds is left alone. The MapNotify and UnmapNotify that follow only update abgebildet.
void Emuliere(id self, bool mini) {
  auto& z = F(self);
  auto* v = V();
  if (z.miniaturisiert == mini) return;
  z.miniaturisiert = mini;
  SchreibeNetzzustand(z);
  if (mini) XUnmapWindow(v->anzeige, z.x);
  else XMapRaised(v->anzeige, z.x);
  Melde(self, mini ? "windowDidMiniaturize:" : "windowDidDeminiaturize:");
}
void Miniaturisiere(id self, SEL, id) {
  auto& z = F(self);
  auto* v = V();
  if (!v || z.geschlossen || z.miniaturisiert) return;
  if (v->fensterverwalter) XIconifyWindow(v->anzeige, z.x, v->bildschirm);
  Emuliere(self, true);
}
void Entminiaturisiere(id self, SEL, id) {
  auto& z = F(self);
  auto* v = V();
  if (!v || z.geschlossen || !z.miniaturisiert) return;
  Emuliere(self, false);
}
void Zoome(id self, SEL, id) {
  auto& z = F(self);
  auto* v = V();
  if (!v || z.geschlossen) return;
  // Flipped before anything is sent, so the answer of a window manager matches the state already
  // held.
  z.gezoomt = !z.gezoomt;
  if (v->fensterverwalter) {
    Zustandswunsch(z, z.gezoomt, v->atome.netMaximiertH, v->atome.netMaximiertV);
    return;
  }
  SchreibeNetzzustand(z);
  if (z.gezoomt) {
    // The frame still holds the size before the zoom, as Geometrie changes it only through the
    // later event.
    z.vorZoom = z.rahmen;
    // The screen's size in points: 1920 pixels at a scale of 2 are 960.
    Geometrie(self, {0, 0, v->breite / Skala(), v->hoehe / Skala()});
  } else {
    Geometrie(self, z.vorZoom);
  }
}
// Enters or leaves full screen. The delegate is told at once, before the new size arrives, so
// frame may still return the old one inside the notification.
void Vollbild(id self, SEL, id) {
  auto& z = F(self);
  auto* v = V();
  if (!v || z.geschlossen) return;
  bool an = !(z.stil & StilVollbild);
  if (an) z.stil |= StilVollbild;
  else z.stil &= ~StilVollbild;
  SchreibeNetzzustand(z);
  if (v->fensterverwalter) Zustandswunsch(z, an, v->atome.netVollbild);
  else if (an) {
    z.vorVollbild = z.rahmen;
    Geometrie(self, {0, 0, v->breite / Skala(), v->hoehe / Skala()});
  } else {
    Geometrie(self, z.vorVollbild);
  }
  Melde(self, an ? "windowDidEnterFullScreen:" : "windowDidExitFullScreen:");
}

id Eltern(id self, SEL) { return F(self).eltern; }
void KindHinzu(id self, SEL, id kind, std::int64_t) {
  auto* v = V();
  if (!v || !kind || kind == self) return;
  auto& k = F(kind);
  // A window has at most one parent, so it leaves the old one first. Adding it again to the same
  // parent moves it to the end of the list and doesn't enter it twice.
  if (k.eltern) {
    auto& alt = F(k.eltern).kinder;
    alt.erase(std::remove(alt.begin(), alt.end(), kind), alt.end());
  }
  k.eltern = self;
  F(self).kinder.push_back(kind);
  // Tells a window manager that the child belongs to this window, so it can keep it above; KindWeg
  // deletes the property again.
  XSetTransientForHint(v->anzeige, k.x, F(self).x);
}
void KindWeg(id self, SEL, id kind) {
  auto* v = V();
  // Only a window's own child can be removed; for any other the call does nothing.
  if (!v || !kind || F(kind).eltern != self) return;
  auto& ks = F(self).kinder;
  ks.erase(std::remove(ks.begin(), ks.end(), kind), ks.end());
  F(kind).eltern = nullptr;
  XDeleteProperty(v->anzeige, F(kind).x, v->atome.wmTransient);
}
void Richtung(id self, SEL, std::int64_t r) { F(self).richtung = static_cast<int>(r); }
void WindowSende(id self, SEL, id e) { FensterSende(self, e); }

// NSScreen: the X screen.
id Bildschirme(id, SEL) {
  // At most one screen; without a server the host gets an empty array.
  id s = Sende<id>(Klasse("NSScreen"), "mainScreen");
  if (!s) return Sende<id>(Klasse("NSArray"), "array");
  return Sende<id>(Klasse("NSArray"), "arrayWithObject:", s);
}
id Hauptbildschirm(id self, SEL) {
  // Tested before the static is made, so a failed connection isn't remembered and a later call can
  // still succeed. self is the class here, as this is a class method.
  if (!x11::Oeffne()) return nullptr;
  static id b = Unsterblich(Sende<id>(Sende<id>(self, "alloc"), "init"));
  return b;
}
Rechteck BildschirmRahmen(id, SEL) {
  auto* v = V();
  if (!v) return {};
  return {0, 0, v->breite / Skala(), v->hoehe / Skala()};
}

// NSNotification: name and object.
struct Nachricht : objc::Zustand {
  id name = nullptr;  // retained
  id objekt = nullptr;  // retained
  ~Nachricht() override {
    Gib(name);
    Gib(objekt);
  }
};
id NName(id self, SEL) { return ZustandNeu<Nachricht>(self).name; }
id NObjekt(id self, SEL) { return ZustandNeu<Nachricht>(self).objekt; }

// Takes over a geometry the server reported, and is silent if nothing differs. Size and place are
// compared separately, since one event can change either or both.
void Groessenaenderung(id self, const koordinaten::XRechteck& g) {
  auto& z = F(self);
  auto* v = V();
  auto r = koordinaten::RahmenAusX(g, v->hoehe, Skala());
  bool groesse = r.b != z.rahmen.b || r.h != z.rahmen.h;
  bool lage = r.x != z.rahmen.x || r.y != z.rahmen.y;
  // Stored before anybody is told, so the delegate reads the new frame. The content view is
  // resized next, so it fits by the time windowDidResize: arrives.
  z.rahmen = r;
  if (groesse && z.inhalt) {
    Sende<void>(z.inhalt, "setFrame:", Rechteck{0, 0, r.b, r.h});
  }
  if (groesse) Melde(self, "windowDidResize:");
  if (lage) Melde(self, "windowDidMove:");
}

}  // namespace

// Pixels per point, read from the environment once and fixed for the life of the process. Text
// that isn't a number reads as 0 and gives 1, as does a value outside 1 to 4; 1.5 is kept.
double Skala() {
  static double s = [] {
    const char* e = std::getenv("OSTREL_BACKING_SCALE");
    double w = e ? std::atof(e) : 1.0;
    return (w >= 1 && w <= 4) ? w : 1.0;
  }();
  return s;
}

// Null for an X window that isn't in the list, among them one already closed whose last events are
// still queued.
id FensterVon(Window x) {
  for (id f : Fenster())
    if (F(f).x == x) return f;
  return nullptr;
}

// Sends one delegate method with a notification whose object is the window. These methods are
// optional, so a missing delegate or method means nothing is built or sent.
void Melde(id fenster, const char* sel) {
  id d = F(fenster).delegat;
  if (!d || !Sende<BOOL>(d, "respondsToSelector:", Sel(sel))) return;
  id n = Sende<id>(Sende<id>(Klasse("NSNotification"), "alloc"), "init");
  auto& z = ZustandNeu<Nachricht>(n);
  z.name = foundation::NeuerText(std::u16string(sel, sel + std::strlen(sel)));
  z.objekt = Behalte(fenster);
  // The window is held for longer than the notification, so it survives a delegate that releases
  // it and the release of n.
  Behalte(fenster);
  Sende<void>(d, sel, n);
  Gib(n);
  Gib(fenster);
}

void Verarbeite(XEvent& e) {
  // Selection events come first, since they are handled apart from the window lookup below, which
  // drops what belongs to no window of ours.
  if (VerarbeiteAuswahl(e)) return;
  id f = FensterVon(e.xany.window);
  auto* v = V();
  if (!f) return;
  auto& z = F(f);
  switch (e.type) {
    case Expose:
      // Repaired from the retained image, just the uncovered part, without asking the host to draw
      // again.
      if (z.bild) ZeigeBild(z.x, z.bild, e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height);
      break;
    case ConfigureNotify: {
      koordinaten::XRechteck g{e.xconfigure.x, e.xconfigure.y, static_cast<unsigned>(e.xconfigure.width),
                               static_cast<unsigned>(e.xconfigure.height)};
      // A ConfigureNotify sent by a window manager already carries root coordinates; one from the
      // server is relative to the parent, which may be the manager's frame.
      if (!e.xconfigure.send_event) {
        // A reparenting window manager reports the position in its frame; ask for the root's.
        Window kind;
        XTranslateCoordinates(v->anzeige, z.x, v->wurzel, 0, 0, &g.x, &g.y, &kind);
      }
      Groessenaenderung(f, g);
      break;
    }
    case MapNotify:
      z.abgebildet = true;
      // Now the window can take the focus that Vorne could only note. The wish stays until FocusIn
      // confirms it.
      if (z.willFokus) XSetInputFocus(v->anzeige, z.x, RevertToParent, CurrentTime);
      break;
    case UnmapNotify:
      z.abgebildet = false;
      break;
    case FocusIn:
      // Focus that merely follows the pointer or comes from a subwindow doesn't change the key
      // window, and a window that is already key isn't announced again.
      if (e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior || z.schluessel) break;
      z.schluessel = true;
      z.willFokus = false;
      Melde(f, "windowDidBecomeKey:");
      break;
    case FocusOut:
      if (e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior || !z.schluessel) break;
      // A keyboard grab, as by a window manager's shortcut, takes the focus only for a while. The
      // window stays key, and the FocusIn at the end of the grab finds it so.
      if (e.xfocus.mode == NotifyGrab) break;
      z.schluessel = false;
      Melde(f, "windowDidResignKey:");
      break;
    case PropertyNotify: {
      if (e.xproperty.atom != v->atome.netWmState) break;
      // The state read back (a window manager's answer, or another client's change): what
      // differs from ours is taken over and told once.
      const Netzzustand n = LiesNetzzustand(v, z.x), alt = NetzzustandVon(z);
      if (n == alt) break;
      // Taken over without a message of its own; the change of size is told when ConfigureNotify
      // brings it.
      z.gezoomt = n.maximiert;
      if (n.vollbild != alt.vollbild) {
        if (n.vollbild) z.stil |= StilVollbild;
        else z.stil &= ~StilVollbild;
        Melde(f, n.vollbild ? "windowDidEnterFullScreen:" : "windowDidExitFullScreen:");
      }
      if (n.versteckt != alt.versteckt) {
        z.miniaturisiert = n.versteckt;
        Melde(f, n.versteckt ? "windowDidMiniaturize:" : "windowDidDeminiaturize:");
      }
      break;
    }
    case ClientMessage:
      // The window manager's close button. It goes through performClose:, so the delegate can
      // still refuse.
      if (e.xclient.message_type == v->atome.wmProtokolle &&
          static_cast<Atom>(e.xclient.data.l[0]) == v->atome.wmLoeschen)
        Sende<void>(f, "performClose:", static_cast<id>(nullptr));
      break;
    default:
      VerarbeiteEingabe(f, e);
  }
}

// The smallest rectangle holding every pixel in which two images of the same size differ
// (empty when none does); the whole `ganz` for images of different sizes.
koordinaten::XRechteck Unterschied(id alt, id neu, koordinaten::XRechteck ganz) {
  std::int32_t ab = 0, ah = 0, nb = 0, nh = 0;
  const std::uint32_t* a = coregraphics::Bildpunkte(alt, ab, ah);
  const std::uint32_t* n = coregraphics::Bildpunkte(neu, nb, nh);
  // Pixels that can't be had, or sizes that differ, leave nothing to compare, so everything counts
  // as changed.
  if (!a || !n || ab != nb || ah != nh) return ganz;
  const std::size_t zeile = static_cast<std::size_t>(nb);
  int oben = -1, unten = -1;
  int links = nb, rechts = -1;
  for (int y = 0; y < nh; ++y) {
    const std::uint32_t* pa = a + y * zeile;
    const std::uint32_t* pn = n + y * zeile;
    // Equal rows are passed over in one comparison. In the others the scans run only outside the
    // bounds found so far: if row 2 differs at x 4 to 6 and row 5 at x 3, the result starts at 3,
    // 2 and is 4 wide and 4 high.
    if (std::memcmp(pa, pn, zeile * 4) == 0) continue;
    if (oben < 0) oben = y;
    unten = y;
    int l = 0;
    while (l < links && pa[l] == pn[l]) ++l;
    links = std::min(links, l);
    int r = nb - 1;
    while (r > rechts && pa[r] == pn[r]) --r;
    rechts = std::max(rechts, r);
  }
  if (oben < 0) return {0, 0, 0, 0};
  return {links, oben, static_cast<unsigned>(rechts - links + 1), static_cast<unsigned>(unten - oben + 1)};
}

// What a view's layer shows: the contents of its last visible sublayer that has any (the
// Metal layer covers the whole view), else its own; `traeger` is the layer that holds it.
// Nothing composes layers here; the host keeps at most one sublayer with contents.
id SichtbaresBild(id ebene, id& traeger) {
  // Asked of every shown window on every turn of the event wait: looked up once.
  static const SEL unterSel = Sel("sublayers"), anzahl = Sel("count"), an = Sel("objectAtIndex:"),
                   versteckt = Sel("isHidden"), inhalt = Sel("contents");
  id unter = Sende<id>(ebene, unterSel);
  const std::uint64_t n = unter ? Sende<std::uint64_t>(unter, anzahl) : 0;
  // Counts an unsigned index down from the last sublayer: with three it visits 2, 1 and 0, and
  // with none the loop doesn't start.
  for (std::uint64_t i = n; i-- > 0;) {
    id u = Sende<id>(unter, an, i);
    if (Sende<bool>(u, versteckt)) continue;
    if (id b = Sende<id>(u, inhalt)) {
      traeger = u;
      return b;
    }
  }
  traeger = ebene;
  return Sende<id>(ebene, inhalt);
}

// Puts each shown window's new layer contents; an unchanged image is not put again.
void PutzeEbenen() {
  auto* v = V();
  if (!v) return;
  // A copy, so the loop doesn't depend on a vector that Init and Schliesse change.
  auto offen = Fenster();
  for (id f : offen) {
    auto& z = F(f);
    // An unmapped window is passed over without noting its image, so the image is still new once
    // the window is mapped.
    if (!z.abgebildet || !z.inhalt) continue;
    static const SEL ebeneSel = Sel("layer");
    id ebene = Sende<id>(z.inhalt, ebeneSel);
    id traeger = nullptr;
    id bild = ebene ? SichtbaresBild(ebene, traeger) : nullptr;
    // Compared by address. As z.bild is retained, its address can't be taken by a newer image, so
    // equal means the same one.
    if (!bild || bild == z.bild) continue;
    // Only what changed against the image put last goes to the server: the toolkit's
    // frames mostly change a small region of a large window. The host names those
    // rectangles to the layer that shows the image (setNeedsDisplayInRect:, in points
    // from the flipped view's top left); without them the two images are compared. The
    // image put last must have come from the same layer, or its rectangles say nothing.
    std::vector<foundation::Schadensrechteck> schaden;
    // The call stands first so that it runs even if the layer has changed; the comparison needs
    // the old traeger, which the next line overwrites.
    const bool angesagt = foundation::NimmSchaden(traeger, schaden) && traeger == z.traeger;
    z.traeger = traeger;
    const auto bx = koordinaten::XSeite(z.rahmen.b, Skala()), bh = koordinaten::XSeite(z.rahmen.h, Skala());
    koordinaten::XRechteck r{0, 0, bx, bh};
    std::vector<koordinaten::XRechteck> teile;
    if (z.bild && angesagt) {
      for (const auto& s : schaden) {
        // Rounded outwards to whole pixels and cut to the window: at a scale of 1.5, x 1 with
        // width 1 covers 1.5 to 3 and becomes the pixels from 1 up to 3, two wide. What is empty
        // or wholly outside is dropped.
        const double x0 = std::max(0.0, std::floor(s.x * Skala())), y0 = std::max(0.0, std::floor(s.y * Skala()));
        const double x1 = std::min<double>(bx, std::ceil((s.x + s.breite) * Skala()));
        const double y1 = std::min<double>(bh, std::ceil((s.y + s.hoehe) * Skala()));
        if (x1 > x0 && y1 > y0)
          teile.push_back({static_cast<int>(x0), static_cast<int>(y0), static_cast<unsigned>(x1 - x0),
                           static_cast<unsigned>(y1 - y0)});
      }
    } else {
      // The first image of a window has nothing to be compared with and is put whole. If the two
      // images are equal, nothing is sent, but the new one is still noted below.
      if (z.bild) r = Unterschied(z.bild, bild, r);
      if (r.b && r.h) teile.push_back(r);
    }
    // Only after the comparison may the old image go. The new one is noted before it is put, so
    // Expose repairs from the same image.
    Behalte(bild);
    Gib(z.bild);
    z.bild = bild;
    for (const auto& t : teile) ZeigeBild(z.x, bild, t.x, t.y, t.b, t.h);
  }
}

double InhaltsHoehe(id fenster) { return F(fenster).rahmen.h; }

// Finds the open window at a root position and gives the point in its coordinates; imFenster is
// left untouched if there is none. Where windows overlap, the one opened last wins, as the list is
// walked from its end.
id FensterUnter(int xw, int yw, Punkt& imFenster) {
  auto* v = V();
  if (!v) return nullptr;
  for (auto it = Fenster().rbegin(); it != Fenster().rend(); ++it) {
    auto& z = F(*it);
    if (!z.abgebildet || z.geschlossen || z.miniaturisiert) continue;
    const auto g = koordinaten::XAusRahmen(z.rahmen, v->hoehe, Skala());
    // The right and lower edges don't belong to the window: with x 100 and a width of 200, pixels
    // 100 to 299 hit.
    if (xw < g.x || yw < g.y || xw >= g.x + static_cast<int>(g.b) || yw >= g.y + static_cast<int>(g.h)) continue;
    imFenster = koordinaten::ImFenster(xw - g.x, yw - g.y, z.rahmen.h, Skala());
    return *it;
  }
  return nullptr;
}

void XWurzelVon(id fenster, Punkt imFenster, int& xw, int& yw) {
  auto* v = V();
  const auto& r = F(fenster).rahmen;
  xw = koordinaten::XLage(r.x + imFenster.x, Skala());
  // Flips y: on a screen 1080 pixels high at a scale of 1, a window at y 200 and a point 50 above
  // its bottom edge give 1080 - 250 = 830.
  yw = (v ? v->hoehe : 0) - koordinaten::XLage(r.y + imFenster.y, Skala());
}

// Where the pointer is now, in the window (AppKit's coordinates), asked of the server.
Punkt ZeigerOrt(id self, SEL) {
  auto* v = V();
  auto& z = F(self);
  if (!v || !z.x) return {0, 0};
  Window wurzel, kind;
  int rx, ry, wx, wy;
  unsigned m;
  // The query fails when the pointer is on another screen of the display; the answer is then the
  // same 0, 0 as for a closed window.
  if (!XQueryPointer(v->anzeige, z.x, &wurzel, &kind, &rx, &ry, &wx, &wy, &m)) return {0, 0};
  return koordinaten::ImFenster(wx, wy, z.rahmen.h, Skala());
}

// Sets the cursor on the windows open now; Init gives it to later ones.
void DefiniereZeiger(Cursor c) {
  auto* v = V();
  for (id f : Fenster()) XDefineCursor(v->anzeige, F(f).x, c);
}

// Test views (fenster.h).
unsigned long XFensterVon(id fenster) { return fenster ? F(fenster).x : 0; }

// Ties each selector to its function. The type string must match the C++ signature: result first,
// then @: for self and selector, then the arguments. A trailing true makes it a method of the
// class itself.
void BaueFenster() {
  const char* r = "{CGRect={CGPoint=dd}{CGSize=dd}}";
  // Puts the rectangle's encoding between two parts, so mit("v@:", "B") describes a method that
  // takes a rectangle and a BOOL and returns nothing.
  auto mit = [&](const char* vorn, const char* hinten = "") { return std::string(vorn) + r + hinten; };
  Class n = NeueKlasse("NSNotification", "NSObject", true);
  Methode(n, "name", &NName, "@@:");
  Methode(n, "object", &NObjekt, "@@:");
  Fertig(n);

  Class s = NeueKlasse("NSScreen", "NSObject", false);
  Methode(s, "screens", &Bildschirme, "@@:", true);
  Methode(s, "mainScreen", &Hauptbildschirm, "@@:", true);
  Methode(s, "frame", &BildschirmRahmen, (std::string(r) + "@:").c_str());
  // No part of the screen is set aside for a menu bar or dock, so the visible frame is the whole
  // one.
  Methode(s, "visibleFrame", &BildschirmRahmen, (std::string(r) + "@:").c_str());
  Methode(s, "backingScaleFactor", &Skalierung, "d@:");
  Fertig(s);

  Class farbe = NeueKlasse("NSColor", "NSObject", true);
  Methode(farbe, "colorWithSRGBRed:green:blue:alpha:", &FarbeAusSrgb, "@@:dddd", true);
  Methode(farbe, "controlAccentColor", &Akzentfarbe, "@@:", true);
  Methode(farbe, "windowBackgroundColor", &Fensterhintergrundfarbe, "@@:", true);
  Methode(farbe, "colorUsingColorSpace:", &FarbeImRaum, "@@:@");
  Methode(farbe, "redComponent", &Rot, "d@:");
  Methode(farbe, "greenComponent", &Gruen, "d@:");
  Methode(farbe, "blueComponent", &Blau, "d@:");
  Methode(farbe, "alphaComponent", &Deckung, "d@:");
  Fertig(farbe);
  Class raum = NeueKlasse("NSColorSpace", "NSObject", false);
  Methode(raum, "sRGBColorSpace", &SrgbRaum, "@@:", true);
  Fertig(raum);

  Class w = NeueKlasse("NSWindow", "NSObject", true);
  Methode(w, "initWithContentRect:styleMask:backing:defer:", &Init, mit("@@:", "QQB").c_str());
  Methode(w, "setTitle:", &Titel, "v@:@");
  Methode(w, "title", &TitelLies, "@@:");
  Methode(w, "setContentSize:", &Inhaltsgroesse, "v@:{CGSize=dd}");
  Methode(w, "setContentMinSize:", &Mindestgroesse, "v@:{CGSize=dd}");
  Methode(w, "contentMinSize", &MindestLies, "{CGSize=dd}@:");
  Methode(w, "center", &Zentriere, "v@:");
  Methode(w, "frame", &Rahmen, (std::string(r) + "@:").c_str());
  Methode(w, "setFrame:display:", &SetzeRahmen, mit("v@:", "B").c_str());
  Methode(w, "contentRectForFrameRect:", &InhaltFuerRahmen, (std::string(r) + "@:" + r).c_str());
  Methode(w, "frameRectForContentRect:", &RahmenFuerInhalt, (std::string(r) + "@:" + r).c_str());
  Methode(w, "setFrameTopLeftPoint:", &ObenLinks, "v@:{CGPoint=dd}");
  Methode(w, "setDelegate:", &SetzeDelegat, "v@:@");
  Methode(w, "delegate", &Delegat, "@@:");
  Methode(w, "setContentView:", &SetzeInhalt, "v@:@");
  Methode(w, "contentView", &Inhalt, "@@:");
  Methode(w, "setReleasedWhenClosed:", &Freigeben, "v@:B");
  Methode(w, "setCollectionBehavior:", &Verhalten, "v@:Q");
  Methode(w, "collectionBehavior", &VerhaltenLies, "Q@:");
  Methode(w, "setAcceptsMouseMovedEvents:", &Mausbewegung, "v@:B");
  Methode(w, "styleMask", &Stil, "Q@:");
  Methode(w, "isKeyWindow", &IstSchluessel, "B@:");
  Methode(w, "isVisible", &IstSichtbar, "B@:");
  Methode(w, "isMiniaturized", &IstMini, "B@:");
  Methode(w, "isZoomed", &IstGezoomt, "B@:");
  Methode(w, "windowNumber", &Nummer, "q@:");
  Methode(w, "backingScaleFactor", &Skalierung, "d@:");
  Methode(w, "firstResponder", &Erster, "@@:");
  Methode(w, "makeFirstResponder:", &MacheErsten, "B@:@");
  Methode(w, "makeKeyAndOrderFront:", &Vorne, "v@:@");
  Methode(w, "orderOut:", &Verstecke, "v@:@");
  Methode(w, "close", &Schliesse, "v@:");
  Methode(w, "performClose:", &SchliesseGefragt, "v@:@");
  Methode(w, "miniaturize:", &Miniaturisiere, "v@:@");
  Methode(w, "deminiaturize:", &Entminiaturisiere, "v@:@");
  Methode(w, "zoom:", &Zoome, "v@:@");
  Methode(w, "toggleFullScreen:", &Vollbild, "v@:@");
  Methode(w, "parentWindow", &Eltern, "@@:");
  Methode(w, "addChildWindow:ordered:", &KindHinzu, "v@:@q");
  Methode(w, "removeChildWindow:", &KindWeg, "v@:@");
  Methode(w, "setWindowTitlebarLayoutDirection:", &Richtung, "v@:q");
  Methode(w, "sendEvent:", &WindowSende, "v@:@");
  Methode(w, "mouseLocationOutsideOfEventStream", &ZeigerOrt, "{CGPoint=dd}@:");
  Methode(w, "setBackgroundColor:", &SetzeHintergrund, "v@:@");
  Methode(w, "backgroundColor", &Hintergrund, "@@:");
  Methode(w, "setAccessibilitySubrole:", &SetzeUnterrolle, "v@:@");
  Methode(w, "accessibilitySubrole", &Unterrolle, "@@:");
  Methode(w, "setAccessibilityModal:", &SetzeModal, "v@:B");
  Methode(w, "isAccessibilityModal", &IstModal, "B@:");
  Methode(w, "accessibilityRole", &FensterRolle, "@@:");
  Methode(w, "accessibilityChildren", &FensterKinder, "@@:");
  Methode(w, "isAccessibilityElement", &JaFenster, "B@:");
  Fertig(w);
}

}  // namespace ostrel::plattform::appkit
