#pragma once
// Errors of one X connection of a test, kept from Xlib's handler, which would end the
// test process: a test that asks the server about a window another connection owns (just
// made and not yet known, or just closed) gets an error that means "not there". While a
// catch lives, each error of its connection is counted on it; errors of every other
// connection still reach the handler that was there before.
//
// Include it last, with Xlib's own headers: their macros (None, Bool, Status) would break
// the headers after them.

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace ostrel::testen {

class XFehlerFang {
 public:
  explicit XFehlerFang(Display* anzeige) : anzeige_(anzeige) {
    if (!anzeige_) return;
    Stand& s = Geteilt();
    std::lock_guard g(s.sperre);
    if (s.faenge.empty()) {
      const XErrorHandler vorher = XSetErrorHandler(&Behandle);
      if (vorher != &Behandle) s.vorher = vorher;
    }
    s.faenge.push_back(this);
  }
  // The requests sent before are answered first, so their errors still land here.
  ~XFehlerFang() {
    if (!anzeige_) return;
    XSync(anzeige_, False);
    Stand& s = Geteilt();
    std::lock_guard g(s.sperre);
    s.faenge.erase(std::remove(s.faenge.begin(), s.faenge.end(), this), s.faenge.end());
    if (s.faenge.empty()) {
      // Back to the handler before, unless someone has put another in place of this one.
      const XErrorHandler jetzt = XSetErrorHandler(s.vorher);
      if (jetzt != &Behandle) XSetErrorHandler(jetzt);
      s.vorher = nullptr;
    }
  }
  XFehlerFang(const XFehlerFang&) = delete;
  XFehlerFang& operator=(const XFehlerFang&) = delete;

  // The connection's errors since the catch began, the requests sent so far answered.
  int Fehler() {
    if (!anzeige_) return 0;
    XSync(anzeige_, False);
    std::lock_guard g(Geteilt().sperre);
    return fehler_;
  }

 private:
  struct Stand {
    std::mutex sperre;
    std::vector<XFehlerFang*> faenge;
    XErrorHandler vorher = nullptr;
  };
  static Stand& Geteilt() {
    static Stand s;
    return s;
  }
  static int Behandle(Display* d, XErrorEvent* e) {
    Stand& s = Geteilt();
    XErrorHandler vorher = nullptr;
    {
      std::lock_guard g(s.sperre);
      for (XFehlerFang* f : s.faenge)
        if (f->anzeige_ == d) {
          ++f->fehler_;
          return 0;
        }
      vorher = s.vorher;
    }
    // Outside the lock: the handler before may end the process or ask the server.
    return vorher ? vorher(d, e) : 0;
  }

  Display* anzeige_;
  int fehler_ = 0;
};

// Whether the server shows the window: input sent before could reach it ahead of the
// map. A window made over another connection may not be known to the server yet when this
// one asks: that answer (BadWindow) means "not shown yet".
inline bool XGezeigt(Display* x, Window w) {
  XWindowAttributes at{};
  XFehlerFang fang(x);
  const Status ok = XGetWindowAttributes(x, w, &at);
  return ok && fang.Fehler() == 0 && at.map_state == IsViewable;
}

// Shown, and the keyboard's focus is on it or within it: keys sent before could go to the
// root.
inline bool XGezeigtMitFokus(Display* x, Window w) {
  if (!XGezeigt(x, w)) return false;
  Window fokus = 0;
  int art = 0;
  XGetInputFocus(x, &fokus, &art);
  for (Window f = fokus; f != 0 && f != PointerRoot;) {
    if (f == w) return true;
    Window wurzel = 0, eltern = 0, *kinder = nullptr;
    unsigned anzahl = 0;
    XFehlerFang fang(x);
    const Status ok = XQueryTree(x, f, &wurzel, &eltern, &kinder, &anzahl);
    if (kinder) XFree(kinder);
    if (!ok || fang.Fehler() != 0 || eltern == wurzel) return false;
    f = eltern;
  }
  return false;
}

}  // namespace ostrel::testen
