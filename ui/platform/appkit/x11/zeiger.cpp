// NSCursor on X: the shared system cursors by their names in the cursor theme (named for
// XFixes, so other clients and tests can ask which one shows), image cursors as Xcursor
// images of the CGImage's premultiplied pixels. The cursor is defined on every window of
// ours; X shows it while the pointer is inside one.

#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>

#include <map>
#include <string>
#include <utility>

#include "ui/platform/appkit/fenster_intern.h"

namespace ostrel::plattform::appkit {

namespace {

// NSCursor's class-method names to the X cursor theme's names, with the core font
// cursor for servers without a theme.
struct XName {
  const char* name;
  unsigned kern;
};
const std::map<std::string, XName>& Namen() {
  static const std::map<std::string, XName> n = {
      {"arrowCursor", {"left_ptr", XC_left_ptr}},
      {"IBeamCursor", {"xterm", XC_xterm}},
      {"pointingHandCursor", {"hand2", XC_hand2}},
      {"crosshairCursor", {"crosshair", XC_crosshair}},
      {"operationNotAllowedCursor", {"crossed_circle", XC_X_cursor}},
      {"openHandCursor", {"fleur", XC_fleur}},
      {"resizeUpDownCursor", {"sb_v_double_arrow", XC_sb_v_double_arrow}},
      {"resizeLeftRightCursor", {"sb_h_double_arrow", XC_sb_h_double_arrow}},
  };
  return n;
}

std::map<id, Cursor>& Geladen() {  // NSCursor -> X cursor; system cursors live forever
  static auto* m = new std::map<id, Cursor>;
  return *m;
}
Cursor aktuell = 0;

Cursor Lade(x11::Verbindung* v, id zeiger) {
  auto& g = Geladen();
  if (auto it = g.find(zeiger); it != g.end()) return it->second;
  Cursor c = 0;
  std::string name = ZeigerName(zeiger);
  if (!name.empty()) {
    auto it = Namen().find(name);
    if (it == Namen().end()) return 0;
    c = XcursorLibraryLoadCursor(v->anzeige, it->second.name);
    if (!c) c = XCreateFontCursor(v->anzeige, it->second.kern);
    XFixesSetCursorName(v->anzeige, c, it->second.name);
  } else {
    id bild = BildVon(objc::Sende<id>(zeiger, "image"));
    std::int32_t b = 0, h = 0;
    const std::uint32_t* p = bild ? coregraphics::Bildpunkte(bild, b, h) : nullptr;
    if (!p || b <= 0 || h <= 0) return 0;
    Zeigermasse m = MasseVon(zeiger);
    XcursorImage* x = XcursorImageCreate(b, h);
    for (std::int64_t i = 0; i < std::int64_t{b} * h; ++i) x->pixels[i] = p[i];
    double sx = m.breite > 0 ? b / m.breite : 1, sy = m.hoehe > 0 ? h / m.hoehe : 1;
    x->xhot = static_cast<XcursorDim>(std::min<double>(b - 1, std::max(0.0, m.x * sx)));
    x->yhot = static_cast<XcursorDim>(std::min<double>(h - 1, std::max(0.0, m.y * sy)));
    c = XcursorImageLoadCursor(v->anzeige, x);
    XcursorImageDestroy(x);
    XFixesSetCursorName(v->anzeige, c, "ostrel-bild");
  }
  // Kept with its NSCursor, so a new cursor at a freed one's address never finds it.
  if (c) g[objc::Behalte(zeiger)] = c;
  return c;
}

}  // namespace

void ZeigeZeiger(id zeiger) {
  auto* v = x11::Offen();
  if (!v || !zeiger) return;
  Cursor c = Lade(v, zeiger);
  if (!c || c == aktuell) return;
  aktuell = c;
  DefiniereZeiger(c);
  XFlush(v->anzeige);
}
unsigned long AktuellerXZeiger() { return aktuell; }

void VergissAlleZeiger() {
  for (auto& [z, _] : Geladen()) objc::Gib(z);
  Geladen().clear();
  aktuell = 0;
}

}  // namespace ostrel::plattform::appkit
