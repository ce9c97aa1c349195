/*
 * Drives a window of the X server over a connection of its own. WarteAufFenster comes first: it
 * stores the window and title that moving, closing and reading pixels build on, while a dialog is
 * looked up afresh as another viewable window with the same title. Input methods end in XSync, so
 * the server has handled what they sent when they return. Waits on X empty Xlib's queue and then
 * poll the socket; Bis and WarteAufRuhe wait on a finder instead.
 */
#include "tests/installer/fenster/treiber.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/graphics/png_schreiben.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "tests/ui/platform/appkit/x_fehler.h"

namespace ostrel::installer::test {

namespace {

Display* D(void* a) { return static_cast<Display*>(a); }

std::string Titel(Display* d, Window w) {
  Atom typ = 0;
  int format = 0;
  unsigned long anzahl = 0, rest = 0;
  unsigned char* daten = nullptr;
  std::string t;
  // The length counts 32-bit units, so 1024 reads at most 4096 bytes. A property of another type
  // succeeds with zero items, which leaves the title empty but may still hand over memory to free.
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &typ, &format, &anzahl, &rest, &daten) == Success &&
      daten) {
    if (format == 8) t.assign(reinterpret_cast<char*>(daten), anzahl);
    XFree(daten);
  }
  return t;
}

// Looks only at direct children of the root, which XQueryTree lists from bottom to top, so the
// lowest match wins. `ausser` leaves out the main window when its dialog is wanted; 0 leaves out
// none.
Window Suche(Display* d, const std::string& titel, Window ausser = 0) {
  Window wurzel = 0, eltern = 0, *kinder = nullptr;
  unsigned int n = 0;
  Window gefunden = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &wurzel, &eltern, &kinder, &n)) return 0;
  // A hit ends the loop by its condition rather than by a return, so the list is still freed
  // below.
  for (unsigned int i = 0; i < n && !gefunden; ++i) {
    XWindowAttributes a;
    if (kinder[i] != ausser && XGetWindowAttributes(d, kinder[i], &a) && a.map_state == IsViewable &&
        Titel(d, kinder[i]) == titel)
      gefunden = kinder[i];
  }
  if (kinder) XFree(kinder);
  return gefunden;
}

}  // namespace

unsigned long FensterMitTitel(void* anzeige, const std::string& titel) { return Suche(D(anzeige), titel); }

// The windows the driver asks about belong to the installer and close when it likes (the
// removal question between the tree walk and the query): such a request fails as one that
// found nothing, where Xlib's own handler would end the test process.
Treiber::Treiber() {
  anzeige_ = XOpenDisplay(nullptr);
  if (anzeige_) fang_ = std::make_unique<testen::XFehlerFang>(D(anzeige_));
}

Treiber::~Treiber() {
  if (anzeige_) {
    fang_.reset();  // after this connection's last errors
    XCloseDisplay(D(anzeige_));
  }
}

unsigned long Treiber::WarteAufFenster(const std::string& titel, std::chrono::milliseconds frist) {
  Display* d = D(anzeige_);
  if (!d) return 0;
  // Selected before the first search: a window mapped between that search and the wait then still
  // leaves an event on the connection.
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  const auto ende = std::chrono::steady_clock::now() + frist;
  for (;;) {
    // What the events say does not matter. They are taken off because poll would otherwise return
    // at once for those still unread on the socket.
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
    }
    // Each miss stores 0, so after a timeout no window found earlier is remembered.
    if ((fenster_ = Suche(d, titel))) {
      titel_ = titel;
      XSelectInput(d, fenster_, PropertyChangeMask);
      return fenster_;
    }
    // A title set after the mapping sends no event here, so a search follows after 200 ms at the
    // latest: with 450 ms left the poll lasts up to 200, with 50 left up to 50.
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
    if (rest.count() <= 0) return 0;
    // The next map, creation or property change on the server, or the end of the time.
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    (void)::poll(&p, 1, static_cast<int>(std::min<long long>(rest.count(), 200)));
  }
}

void Treiber::Bewege(double x, double y, bool dialog) {
  Display* d = D(anzeige_);
  int rx = 0, ry = 0;
  Window kind = 0;
  // A dialog is a window of its own with the same title. The tree the finder reads can
  // hold its button before the server shows its window: a click then would land on the
  // main window behind it, so the pointer waits for the window (10 s at most).
  Window bezug = fenster_;
  if (dialog) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(bezug = Suche(d, titel_, fenster_)) && std::chrono::steady_clock::now() < ende) {
      while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
      }
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      (void)::poll(&p, 1, 20);
    }
  }
  // Translated anew on each move, since XTest takes screen coordinates and the window may have
  // been moved meanwhile.
  XTranslateCoordinates(d, bezug ? bezug : fenster_, DefaultRootWindow(d), static_cast<int>(std::lround(x)),
                        static_cast<int>(std::lround(y)), &rx, &ry, &kind);
  XTestFakeMotionEvent(d, -1, rx, ry, 0);
  XSync(d, False);
}

void Treiber::ZeigerWeg() {
  Display* d = D(anzeige_);
  XTestFakeMotionEvent(d, -1, DisplayWidth(d, DefaultScreen(d)) - 1, DisplayHeight(d, DefaultScreen(d)) - 1, 0);
  XSync(d, False);
}

// The middle is halved as a double and rounded in Bewege: X 10 and Breite 5 give 12.5, so the
// pointer goes to 13.
void Treiber::Klicke(const Rechteck& r, const std::function<void()>& dazwischen) {
  Display* d = D(anzeige_);
  const auto moment = [&] {
    if (dazwischen)
      dazwischen();
    else
      WarteAufEreignis(100);
  };
  Bewege(r.X + r.Breite / 2, r.Y + r.Hoehe / 2, r.Dialog);
  moment();
  XTestFakeButtonEvent(d, 1, True, 0);
  XSync(d, False);
  moment();
  XTestFakeButtonEvent(d, 1, False, 0);
  XSync(d, False);
}

void Treiber::Taste(const std::string& name) {
  Display* d = D(anzeige_);
  const KeyCode k = XKeysymToKeycode(d, XStringToKeysym(name.c_str()));
  // A keysym that no key of the current mapping carries has keycode 0; nothing is sent for it.
  if (!k) return;
  XTestFakeKeyEvent(d, k, True, 0);
  XTestFakeKeyEvent(d, k, False, 0);
  XSync(d, False);
}

// Letters and digits are their own keysym names; these three characters have names that differ
// from them.
void Treiber::Tippe(const std::string& text) {
  for (char c : text) {
    if (c == '-')
      Taste("minus");
    else if (c == '.')
      Taste("period");
    else if (c == ' ')
      Taste("space");
    else
      Taste(std::string(1, c));
  }
}

void Treiber::WarteAufEreignis(int ms) {
  Display* d = D(anzeige_);
  if (!d) return;
  // Events already queued are dropped first, so only a later one ends the wait early.
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
  }
  pollfd p{ConnectionNumber(d), POLLIN, 0};
  (void)::poll(&p, 1, ms);
}

void Treiber::Schliesse() {
  Display* d = D(anzeige_);
  // The flag is exchanged last: a call before a window was found leaves it false, and a later call
  // can still send the request.
  if (!d || !fenster_ || std::exchange(geschlossen_, true)) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = fenster_;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With NoEventMask the server delivers the event to the client that created the window, whatever
  // that client has selected.
  XSendEvent(d, fenster_, False, NoEventMask, &e);
  XSync(d, False);
}

std::vector<std::uint32_t> Treiber::Pixel(int& breite, int& hoehe, bool dialog) {
  Display* d = D(anzeige_);
  std::vector<std::uint32_t> p;
  XWindowAttributes a;
  breite = hoehe = 0;
  const Window w = dialog ? Suche(d, titel_, fenster_) : fenster_;
  if (!d || !w || !XGetWindowAttributes(d, w, &a)) return p;
  XImage* b = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                        ZPixmap);
  if (!b) return p;
  // Set only once the image exists, so a failure leaves 0 × 0 beside the empty vector.
  breite = a.width;
  hoehe = a.height;
  p.reserve(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe));
  // Row by row: the pixel (x, y) ends up at y * breite + x. The alpha byte is set to opaque here.
  for (int y = 0; y < hoehe; ++y)
    for (int x = 0; x < breite; ++x) p.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(b, x, y)));
  XDestroyImage(b);
  return p;
}

std::vector<std::uint32_t> Treiber::Bild(const std::string& pfad, bool dialog) {
  int b = 0, h = 0;
  auto p = Pixel(b, h, dialog);
  // Without pixels no file is written, and one from before stays as it is.
  if (!p.empty()) graphics::test::SchreibePng(pfad, b, h, p);
  return p;
}

// The condition is tested before the time, so it also gets a last check after the final wait, and
// one that already holds succeeds even with no time given. The 250 ms cap re-checks it when the
// finder reports no change.
bool Bis(IZielfinder& finder, const std::function<bool()>& bedingung, std::chrono::milliseconds frist) {
  const auto ende = std::chrono::steady_clock::now() + frist;
  while (!bedingung()) {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
    if (rest.count() <= 0) return false;
    finder.WarteAufAenderung(static_cast<int>(std::min<long long>(rest.count(), 250)));
  }
  return true;
}

void WarteAufRuhe(IZielfinder& finder) {
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (finder.WarteAufAenderung(150) && std::chrono::steady_clock::now() < ende) {
  }
}

// With `teil` an empty `text` is found in every entry, so only an empty list gives false.
bool Zeigt(const std::vector<std::u16string>& texte, const std::u16string& text, bool teil) {
  return std::any_of(texte.begin(), texte.end(),
                     [&](const std::u16string& t) { return teil ? t.find(text) != std::u16string::npos : t == text; });
}

}  // namespace ostrel::installer::test
