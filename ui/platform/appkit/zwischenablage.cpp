// NSPasteboard over X's CLIPBOARD selection. The general pasteboard's plain text is offered
// to other X programs as UTF8_STRING (and STRING, TEXT), large texts in INCR chunks; a text
// another program owns is read on demand, each step waiting at most one second for its
// owner, so a hung owner never hangs the application. Other pasteboards (the drag
// pasteboard) and other types live in the process only.

#include <poll.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "base/lader.h"
#include "ui/platform/appkit/fenster_intern.h"

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;
using Uhr = std::chrono::steady_clock;

constexpr std::u16string_view TypText = u"public.utf8-plain-text";
// Texts above this go in INCR chunks of this size (well below every server's request limit).
constexpr std::size_t IncrStueck = 64 * 1024;
constexpr auto FremdeFrist = std::chrono::seconds(1);
constexpr std::size_t HoechstensFremd = 4 * 1024 * 1024 * 4;

struct Ablage : objc::Zustand {
  std::map<std::u16string, std::u16string> inhalt;  // type -> text
  std::int64_t zaehler = 0;
  bool allgemein = false;
  bool besitzt = false;  // we own CLIPBOARD with the text
  std::vector<id> eintraege;  // items written with writeObjects: (retained), in order
  void Leere() {
    inhalt.clear();
    for (id e : eintraege) Gib(e);
    eintraege.clear();
  }
  ~Ablage() override {
    for (id e : eintraege) Gib(e);
  }
};
Ablage& P(id self) { return ZustandNeu<Ablage>(self); }

struct Uebergabe {  // an INCR transfer to another client
  Window ziel;
  Atom eigenschaft, typ;
  std::string daten;
  std::size_t gesendet = 0;
};
struct Auswahl {
  Window fenster = 0;
  std::string text;  // UTF-8 offered
  std::vector<Uebergabe> laufend;
};
Auswahl& A() {
  static auto* a = new Auswahl;
  return *a;
}
id allgemeineAblage = nullptr;

std::string Utf8(std::u16string_view t) {
  id s = foundation::NeuerText(t);
  std::string u = Sende<const char*>(s, "UTF8String");
  Gib(s);
  return u;
}
std::u16string Utf16(const std::string& u) {
  id s = Sende<id>(Sende<id>(Klasse("NSString"), "alloc"), "initWithBytes:length:encoding:", u.data(),
                   static_cast<std::uint64_t>(u.size()), std::uint64_t{4});
  std::u16string t = foundation::TextVon(s);
  Gib(s);
  return t;
}

Window Hilfsfenster(x11::Verbindung* v) {
  auto& a = A();
  if (!a.fenster) {
    XSetWindowAttributes at{};
    at.event_mask = PropertyChangeMask;
    a.fenster = XCreateWindow(v->anzeige, v->wurzel, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &at);
  }
  return a.fenster;
}

void Biete(const std::string& text) {
  auto* v = x11::Oeffne();
  if (!v) return;
  A().text = text;
  XSetSelectionOwner(v->anzeige, v->atome.clipboard, Hilfsfenster(v), CurrentTime);
  XFlush(v->anzeige);
}

// Waits for an event of this kind on the helper window (a property change in `zustand`),
// at most until `bis`; every other event stays queued for the event loop.
bool WarteAuf(x11::Verbindung* v, Uhr::time_point bis, XEvent& e, int art, int zustand = PropertyNewValue) {
  Window w = A().fenster;
  for (;;) {
    if (XCheckTypedWindowEvent(v->anzeige, w, art, &e)) {
      if (art != PropertyNotify ||
          (e.xproperty.state == zustand && e.xproperty.atom == v->atome.ostrelAuswahl))
        return true;
      continue;
    }
    auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(bis - Uhr::now()).count();
    if (rest <= 0) return false;
    XFlush(v->anzeige);
    pollfd p{ConnectionNumber(v->anzeige), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(rest)) > 0) XEventsQueued(v->anzeige, QueuedAfterReading);
  }
}

bool LiesEigenschaft(x11::Verbindung* v, std::string& aus, Atom& typ) {
  Atom t;
  int format;
  unsigned long n, rest;
  unsigned char* d = nullptr;
  if (XGetWindowProperty(v->anzeige, A().fenster, v->atome.ostrelAuswahl, 0, 0x1FFFFFFF, True, AnyPropertyType, &t,
                         &format, &n, &rest, &d) != Success)
    return false;
  typ = t;
  if (d) {
    aus.append(reinterpret_cast<char*>(d), n * static_cast<unsigned long>(format / 8));
    XFree(d);
  }
  return true;
}

// Reads the text another client holds in CLIPBOARD; nothing after a second of silence.
bool LiesFremd(std::string& text) {
  auto* v = x11::Oeffne();
  if (!v) return false;
  Window w = Hilfsfenster(v);
  XConvertSelection(v->anzeige, v->atome.clipboard, v->atome.utf8, v->atome.ostrelAuswahl, w, CurrentTime);
  XEvent e;
  if (!WarteAuf(v, Uhr::now() + FremdeFrist, e, SelectionNotify)) return false;
  if (e.xselection.property == 0) return false;
  Atom typ = 0;
  std::string teil;
  if (!LiesEigenschaft(v, teil, typ)) return false;
  if (typ != v->atome.incr) {
    text = std::move(teil);
    return typ == v->atome.utf8 || typ == v->atome.zeichenkette || typ == v->atome.text;
  }
  // INCR: our deletion of the INCR property starts the transfer; the changes queued before
  // it (the INCR property's own) are no chunks. Then each new value is the next chunk, and
  // an empty one ends the text.
  text.clear();
  if (!WarteAuf(v, Uhr::now() + FremdeFrist, e, PropertyNotify, PropertyDelete)) return false;
  for (;;) {
    if (!WarteAuf(v, Uhr::now() + FremdeFrist, e, PropertyNotify)) return false;
    std::string stueck;
    if (!LiesEigenschaft(v, stueck, typ)) return false;
    if (stueck.empty()) return true;
    text += stueck;
    if (text.size() > HoechstensFremd) return false;
  }
}

void Antworte(x11::Verbindung* v, XSelectionRequestEvent& r) {
  XEvent n{};
  n.xselection.type = SelectionNotify;
  n.xselection.requestor = r.requestor;
  n.xselection.selection = r.selection;
  n.xselection.target = r.target;
  n.xselection.time = r.time;
  n.xselection.property = r.property ? r.property : r.target;
  auto& at = v->atome;
  auto& a = A();
  if (r.selection != at.clipboard) {
    n.xselection.property = 0;
  } else if (r.target == at.targets) {
    Atom ziele[] = {at.targets, at.utf8, at.zeichenkette, at.text};
    XChangeProperty(v->anzeige, r.requestor, n.xselection.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(ziele), 4);
  } else if (r.target == at.utf8 || r.target == at.text || r.target == at.zeichenkette) {
    Atom typ = r.target == at.zeichenkette ? at.zeichenkette : at.utf8;
    if (a.text.size() <= IncrStueck) {
      XChangeProperty(v->anzeige, r.requestor, n.xselection.property, typ, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(a.text.data()), static_cast<int>(a.text.size()));
    } else {
      long groesse = static_cast<long>(a.text.size());
      XSelectInput(v->anzeige, r.requestor, PropertyChangeMask);
      XChangeProperty(v->anzeige, r.requestor, n.xselection.property, at.incr, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&groesse), 1);
      a.laufend.push_back({r.requestor, n.xselection.property, typ, a.text, 0});
    }
  } else {
    n.xselection.property = 0;
  }
  XSendEvent(v->anzeige, r.requestor, False, NoEventMask, &n);
}

// The requestor deleted the last chunk: the next one, an empty one at the end.
bool Weiter(x11::Verbindung* v, XPropertyEvent& p) {
  auto& l = A().laufend;
  for (auto it = l.begin(); it != l.end(); ++it) {
    if (it->ziel != p.window || it->eigenschaft != p.atom || p.state != PropertyDelete) continue;
    std::size_t n = std::min(IncrStueck, it->daten.size() - it->gesendet);
    XChangeProperty(v->anzeige, it->ziel, it->eigenschaft, it->typ, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(it->daten.data() + it->gesendet), static_cast<int>(n));
    it->gesendet += n;
    if (n == 0) {
      XSelectInput(v->anzeige, it->ziel, NoEventMask);
      l.erase(it);
    }
    return true;
  }
  return false;
}

// NSPasteboard.
id Allgemein(id self, SEL) {
  if (!allgemeineAblage) {
    allgemeineAblage = Unsterblich(Sende<id>(Sende<id>(self, "alloc"), "init"));
    P(allgemeineAblage).allgemein = true;
  }
  return allgemeineAblage;
}
id MitName(id self, SEL, id) { return Sende<id>(Sende<id>(Sende<id>(self, "alloc"), "init"), "autorelease"); }
std::int64_t Leere(id self, SEL) {
  auto& p = P(self);
  p.Leere();
  return ++p.zaehler;
}
// Each item stays its own: a drag of two files keeps both.
BOOL Schreibe(id self, SEL, id objekte) {
  auto& p = P(self);
  const std::uint64_t n = objekte ? Sende<std::uint64_t>(objekte, "count") : 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    id e = Sende<id>(objekte, "objectAtIndex:", i);
    if (!e) continue;
    p.eintraege.push_back(Behalte(e));
    for (auto& [t, text] : P(e).inhalt) p.inhalt.emplace(t, text);  // the first item's text answers stringForType:
  }
  ++p.zaehler;
  return true;
}
BOOL SetzeText(id self, SEL, id text, id typ) {
  if (!text || !typ) return false;
  auto& p = P(self);
  std::u16string t = foundation::TextVon(typ);
  p.inhalt[t] = foundation::TextVon(text);
  ++p.zaehler;
  if (p.allgemein && t == TypText) {
    Biete(Utf8(p.inhalt[t]));
    p.besitzt = x11::Offen() != nullptr;
  }
  return true;
}
id LiesText(id self, SEL, id typ) {
  auto& p = P(self);
  std::u16string t = foundation::TextVon(typ);
  // Another program may have taken the selection while its SelectionClear still waits in
  // the queue: the server's owner decides, not our flag.
  if (p.allgemein && t == TypText && p.besitzt) {
    auto* v = x11::Offen();
    if (v && XGetSelectionOwner(v->anzeige, v->atome.clipboard) != Hilfsfenster(v)) p.besitzt = false;
  }
  if (p.allgemein && t == TypText && !p.besitzt) {
    std::string fremd;
    if (!LiesFremd(fremd)) return nullptr;
    return Sende<id>(foundation::NeuerText(Utf16(fremd)), "autorelease");
  }
  auto it = p.inhalt.find(t);
  if (it == p.inhalt.end()) return nullptr;
  return Sende<id>(foundation::NeuerText(it->second), "autorelease");
}
std::int64_t Zaehler(id self, SEL) { return P(self).zaehler; }
id Typen(id self, SEL) {
  id a = Sende<id>(Klasse("NSMutableArray"), "array");
  for (auto& [t, _] : P(self).inhalt) {
    id s = foundation::NeuerText(t);
    Sende<void>(a, "addObject:", s);
    Gib(s);
  }
  return a;
}
// The pasteboard's items: one NSPasteboardItem holding every type of this pasteboard.
id Eintraege(id self, SEL) {
  auto& p = P(self);
  id a = Sende<id>(Klasse("NSMutableArray"), "array");
  if (!p.eintraege.empty()) {
    for (id e : p.eintraege) Sende<void>(a, "addObject:", e);
    return a;
  }
  if (p.inhalt.empty()) return a;
  id e = Sende<id>(Sende<id>(Klasse("NSPasteboardItem"), "alloc"), "init");
  P(e).inhalt = p.inhalt;
  Sende<void>(a, "addObject:", e);
  Gib(e);
  return a;
}

}  // namespace

// The selection side of the event loop: answers for events of the helper window and of
// clients in an INCR transfer.
bool VerarbeiteAuswahl(XEvent& e) {
  auto* v = x11::Offen();
  auto& a = A();
  if (!v || !a.fenster) return false;
  switch (e.type) {
    case SelectionRequest:
      if (e.xselectionrequest.owner != a.fenster) return false;
      Antworte(v, e.xselectionrequest);
      return true;
    case SelectionClear:
      if (e.xselectionclear.window != a.fenster) return false;
      // A clear that arrives after we took the selection back is stale: the owner decides.
      if (XGetSelectionOwner(v->anzeige, v->atome.clipboard) == a.fenster) return true;
      a.text.clear();
      if (allgemeineAblage) {
        P(allgemeineAblage).besitzt = false;
        ++P(allgemeineAblage).zaehler;
      }
      return true;
    case PropertyNotify:
      if (e.xproperty.window == a.fenster) return true;
      return Weiter(v, e.xproperty);
    default: return false;
  }
}

void BaueZwischenablage() {
  Class k = NeueKlasse("NSPasteboard", "NSObject", true);
  Methode(k, "generalPasteboard", &Allgemein, "@@:", true);
  Methode(k, "pasteboardWithName:", &MitName, "@@:@", true);
  Methode(k, "clearContents", &Leere, "q@:");
  Methode(k, "setString:forType:", &SetzeText, "B@:@@");
  Methode(k, "stringForType:", &LiesText, "@@:@");
  Methode(k, "changeCount", &Zaehler, "q@:");
  Methode(k, "types", &Typen, "@@:");
  Methode(k, "pasteboardItems", &Eintraege, "@@:");
  Methode(k, "writeObjects:", &Schreibe, "B@:@");
  Fertig(k);
  Class i = NeueKlasse("NSPasteboardItem", "NSObject", true);
  Methode(i, "setString:forType:", &SetzeText, "B@:@@");
  Methode(i, "stringForType:", &LiesText, "@@:@");
  Methode(i, "types", &Typen, "@@:");
  Fertig(i);
  static id typ = Unsterblich(foundation::NeuerText(TypText));
  Lader::Registriere(PfadAppKit, "NSPasteboardTypeString", &typ);
}

}  // namespace ostrel::plattform::appkit
