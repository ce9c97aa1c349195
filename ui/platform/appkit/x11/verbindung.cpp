// The X connection.

#include "ui/platform/appkit/x11/verbindung_intern.h"

#include <X11/XKBlib.h>

#include <sys/shm.h>

#include <cstdlib>

namespace ostrel::plattform::appkit::x11 {

namespace {

// Opens the connection to the X server on demand, reads the screen's measures, pixel format and
// atoms once, and hands the same object to later callers. This pointer is the shared state: Oeffne
// sets it only when the object is filled, Offen and Wartet read it without opening, and Schliesse
// sets it back to null so that a later Oeffne starts afresh.
Verbindung* verbindung = nullptr;

// False has the server create a name it does not know yet, so the atom is usable even when no
// other client has named it.
Atom A(Display* d, const char* name) { return XInternAtom(d, name, False); }

bool FragtFensterverwalter(Verbindung& v) {
  Atom typ;
  int format;
  unsigned long n, rest;
  unsigned char* daten = nullptr;
  bool da = false;
  // A property that is missing or of another type comes back with n == 0 and so counts as no
  // window manager.
  if (XGetWindowProperty(v.anzeige, v.wurzel, v.atome.netPruefWm, 0, 1, False, XA_WINDOW, &typ, &format, &n, &rest,
                         &daten) == Success &&
      daten && n == 1)
    da = *reinterpret_cast<Window*>(daten) != 0;
  if (daten) XFree(daten);
  return da;
}

}  // namespace

Verbindung* Offen() { return verbindung; }

Verbindung* Oeffne() {
  if (verbindung) return verbindung;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return nullptr;
  Display* d = XOpenDisplay(name);
  if (!d) return nullptr;
  auto* v = new Verbindung;
  v->anzeige = d;
  v->bildschirm = DefaultScreen(d);
  v->wurzel = RootWindow(d, v->bildschirm);
  v->visual = DefaultVisual(d, v->bildschirm);
  v->tiefe = DefaultDepth(d, v->bildschirm);
  v->breite = DisplayWidth(d, v->bildschirm);
  v->hoehe = DisplayHeight(d, v->bildschirm);
  int formate = 0;
  // Stays 0 when no format fits the depth, which rules out unconverted pixels below. Depth 24
  // often comes with 32 bits per pixel, so the depth alone would not tell.
  int bpp = 0;
  if (XPixmapFormatValues* f = XListPixmapFormats(d, &formate)) {
    for (int i = 0; i < formate; ++i)
      if (f[i].depth == v->tiefe) bpp = f[i].bits_per_pixel;
    XFree(f);
  }
  const bool kleinEndig = [] {
    std::uint32_t eins = 1;
    return *reinterpret_cast<unsigned char*>(&eins) == 1;
  }();
  // Comparing the two flags accepts equal byte orders of either kind: an MSBFirst server with a
  // big-endian host gives false == false and passes.
  v->ohneUmwandlung = v->visual->red_mask == 0xFF0000 && v->visual->green_mask == 0xFF00 &&
                      v->visual->blue_mask == 0xFF && bpp == 32 &&
                      (ImageByteOrder(d) == LSBFirst) == kleinEndig;
  auto& a = v->atome;
  a.wmProtokolle = A(d, "WM_PROTOCOLS");
  a.wmLoeschen = A(d, "WM_DELETE_WINDOW");
  a.wmName = XA_WM_NAME;
  a.netWmName = A(d, "_NET_WM_NAME");
  a.utf8 = A(d, "UTF8_STRING");
  a.netWmState = A(d, "_NET_WM_STATE");
  a.netMaximiertH = A(d, "_NET_WM_STATE_MAXIMIZED_HORZ");
  a.netMaximiertV = A(d, "_NET_WM_STATE_MAXIMIZED_VERT");
  a.netVollbild = A(d, "_NET_WM_STATE_FULLSCREEN");
  a.netVersteckt = A(d, "_NET_WM_STATE_HIDDEN");
  a.netWmPid = A(d, "_NET_WM_PID");
  a.netAktiv = A(d, "_NET_ACTIVE_WINDOW");
  a.netPruefWm = A(d, "_NET_SUPPORTING_WM_CHECK");
  a.wmTransient = XA_WM_TRANSIENT_FOR;
  a.clipboard = A(d, "CLIPBOARD");
  a.targets = A(d, "TARGETS");
  a.incr = A(d, "INCR");
  a.ostrelAuswahl = A(d, "OSTREL_AUSWAHL");
  a.text = A(d, "TEXT");
  a.zeichenkette = XA_STRING;
  a.wmZustand = A(d, "WM_CHANGE_STATE");
  // Has to follow the atoms, as it reads netPruefWm through v.
  v->fensterverwalter = FragtFensterverwalter(*v);
  // Auto-repeat as presses without releases between them: a release followed by a press
  // of the same time is otherwise all that tells a repeat from two quick presses.
  Bool erkannt = False;
  XkbSetDetectableAutoRepeat(d, True, &erkannt);
  verbindung = v;
  return verbindung;
}

bool Wartet() { return verbindung && XEventsQueued(verbindung->anzeige, QueuedAlready) > 0; }

void Schliesse() {
  if (!verbindung) return;
  XCloseDisplay(verbindung->anzeige);  // the server detaches the segment with the connection
  // The address is kept in the object, so this comes before the delete.
  if (verbindung->geteilt.adresse) shmdt(verbindung->geteilt.adresse);
  delete verbindung;
  verbindung = nullptr;
}

}  // namespace ostrel::plattform::appkit::x11
