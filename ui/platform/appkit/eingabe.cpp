// X input as NSEvents: keys with their Mac key codes, characters and sided modifier flags,
// mouse buttons 1/2/3/8/9, the wheel as line deltas, entering and leaving; and their way
// through the window: key equivalents to the content view and the main menu first, then
// the first responder. NSResponder's interpretKeyEvents: turns a dead key into marked text
// and the next letter into the composed character.

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cmath>
#include <ctime>
#include <set>

#include "ui/platform/appkit/fenster_intern.h"
#include "ui/platform/appkit/tasten_intern.h"

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;

// Passed by value as an NSRange argument, so it must stay two 64-bit values, location before
// length.
struct Bereich {
  std::uint64_t ort, laenge;
};
// As a replacement range's location this means that no particular range is named, and the text
// goes in at the marked text or the selection.
constexpr std::uint64_t NichtGefunden = 0x7FFFFFFFFFFFFFFF;

// Follows the X events as they are read, which may be ahead of what the application has been sent.
// One instance serves all windows; answers about the event being sent come from the two variables
// below instead.
struct Eingabe {
  std::set<unsigned long> gehalten;  // held modifier key symbols
  unsigned knoepfe = 0;              // held buttons, AppKit's numbering as bits
  // Server time in milliseconds from the X event, not the clock of Sekunden().
  Time letzterKlick = 0;
  // Button -1 matches no real button, so the first press ever starts a count of 1.
  int klickKnopf = -1, klicks = 0, klickX = 0, klickY = 0;
  unsigned letzteTaste = 0;  // for repeats: the key code held down
  unsigned long totesSymbol = 0;  // a dead key waiting for its letter
};
// The buttons held as of the event being sent: X's events are read ahead of their sending.
std::uint64_t gehalteneBeimSenden = 0;
// The modifier flags as of the event being sent (+[NSEvent modifierFlags]: the keys held now).
std::uint64_t flaggenBeimSenden = 0;

Eingabe& E() {
  static auto* e = new Eingabe;
  return *e;
}

// Monotonic time in seconds, so event timestamps do not jump when the wall clock is set.
double Sekunden() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Builds the flags from the held key symbols first, as only these can tell left from right, and
// then fills in from X's state mask what they lack.
std::uint64_t FlaggenAus(unsigned zustand) {
  std::uint64_t f = 0;
  for (unsigned long ks : E().gehalten) f |= tasten::FlaggeVon(ks);
  if (zustand & LockMask) f |= tasten::FlagGross;
  // A modifier held before the window had focus shows only in X's state.
  if ((zustand & ShiftMask) && !(f & tasten::FlagUmschalt)) f |= tasten::FlagUmschalt;
  // The PC keys take Mac roles here: Control acts as Command, Mod1 as Option and Mod4 as Control.
  // Shortcuts therefore test FlagBefehl when the user holds the Control key.
  if ((zustand & ControlMask) && !(f & tasten::FlagBefehl)) f |= tasten::FlagBefehl;
  if ((zustand & Mod1Mask) && !(f & tasten::FlagOption)) f |= tasten::FlagOption;
  if ((zustand & Mod4Mask) && !(f & tasten::FlagControl)) f |= tasten::FlagControl;
  return f;
}

double Hoehe(id fenster) { return InhaltsHoehe(fenster); }

// Turns one X key event into a queued NSEvent. Modifier keys become a change of flags, other keys
// a press or release with characters; d1 carries the key symbol on to Interpretiere.
void Taste(id fenster, XKeyEvent& k, bool runter) {
  auto* v = x11::Offen();
  // XKB puts the active layout group into bits 13 and 14 of the state. Without it a second
  // keyboard layout would yield the first one's letters.
  int gruppe = static_cast<int>((k.state >> 13) & 3);
  KeySym ohne = XkbKeycodeToKeysym(v->anzeige, static_cast<KeyCode>(k.keycode), gruppe, 0);
  KeySym mit = XkbKeycodeToKeysym(v->anzeige, static_cast<KeyCode>(k.keycode), gruppe, (k.state & ShiftMask) ? 1 : 0);
  // Some keys have no symbol of their own on the Shift level; they keep the plain one.
  if (!mit) mit = ohne;
  auto& e = E();
  EreignisDaten d;
  d.fenster = fenster;
  d.fensterNummer = static_cast<std::int64_t>(k.window);
  d.zeit = Sekunden();
  // X counts y downwards from the top, AppKit upwards from the bottom, so the conversion needs the
  // content height.
  d.ort = koordinaten::ImFenster(k.x, k.y, Hoehe(fenster), Skala());
  d.taste = tasten::MacCode(k.keycode, ohne);
  // Leaves before letzteTaste is touched, so pressing Shift while a letter is held does not break
  // the letter's repeat detection.
  if (tasten::FlaggeVon(ohne) || ohne == XK_Meta_L || ohne == XK_Meta_R) {
    if (runter) e.gehalten.insert(ohne);
    else e.gehalten.erase(ohne);
    d.art = Flaggen;
    // X's state describes the moment before this event: on releasing Shift it still contains
    // ShiftMask. The flags therefore come from the updated set of held keys, and only Caps Lock is
    // taken from the state.
    d.flaggen = FlaggenAus(0) | (k.state & LockMask ? tasten::FlagGross : 0);
    StelleEin(Ereignis(d), false);
    return;
  }
  d.art = runter ? TasteRunter : TasteHoch;
  d.flaggen = FlaggenAus(k.state);
  // A press of the code still recorded as held is a repeat. Only the release of that same code
  // clears the record, so with A and then B held, letting go of A leaves B repeating.
  d.wiederholt = runter && e.letzteTaste == k.keycode;
  if (runter) e.letzteTaste = k.keycode;
  else if (e.letzteTaste == k.keycode) e.letzteTaste = 0;
  // Shift stays in effect here, since AppKit's charactersIgnoringModifiers ignores the other
  // modifiers but not Shift.
  d.zeichenOhne = tasten::Zeichen(mit);
  d.zeichen = d.zeichenOhne;
  if (d.zeichen.size() == 1) {
    char16_t c = d.zeichen[0];
    // Control with a letter gives the control character: c is 0x63, and 0x63 & 0x1F is 0x03.
    // zeichenOhne keeps the letter, so shortcuts can still compare it.
    if ((d.flaggen & tasten::FlagControl) && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
      d.zeichen = std::u16string(1, static_cast<char16_t>((c & 0x1F)));
  }
  // Dead keys carry their symbol, so interpretKeyEvents: can compose.
  d.d1 = static_cast<std::int64_t>(mit);
  if (tasten::TotesZeichen(mit)) d.zeichen.clear();
  StelleEin(Ereignis(d), false);
}

void Knopf(id fenster, XButtonEvent& b, bool runter) {
  EreignisDaten d;
  d.fenster = fenster;
  d.fensterNummer = static_cast<std::int64_t>(b.window);
  d.zeit = Sekunden();
  d.ort = koordinaten::ImFenster(b.x, b.y, Hoehe(fenster), Skala());
  d.flaggen = FlaggenAus(b.state);
  // X reports the wheel as buttons 4 to 7, with a press and a release for each notch. The release
  // is dropped, so one notch gives one event of one line.
  if (b.button >= 4 && b.button <= 7) {
    if (!runter) return;
    d.gehalten = E().knoepfe;
    d.art = Rad;
    d.dy = b.button == 4 ? 1 : b.button == 5 ? -1 : 0;
    d.dx = b.button == 6 ? 1 : b.button == 7 ? -1 : 0;
    StelleEin(Ereignis(d), false);
    return;
  }
  int n;
  // X numbers the middle button 2 and the right one 3; AppKit counts from 0 with right as 1 and
  // middle as 2.
  switch (b.button) {
    case 1: n = 0; break;
    case 3: n = 1; break;
    case 2: n = 2; break;
    case 8: n = 3; break;
    case 9: n = 4; break;
    default: return;
  }
  auto& e = E();
  if (runter) {
    bool nah = std::abs(b.x - e.klickX) <= 4 && std::abs(b.y - e.klickY) <= 4;
    // Compares with the previous press, not the first: presses at 1000, 1400 and 1800 ms on one
    // spot count 1, 2, 3, and one at 2301 ms, 501 later, starts again at 1. Another button or more
    // than 4 pixels in x or y also restarts.
    e.klicks = (n == e.klickKnopf && nah && b.time - e.letzterKlick <= 500) ? e.klicks + 1 : 1;
    e.klickKnopf = n;
    e.letzterKlick = b.time;
    e.klickX = b.x;
    e.klickY = b.y;
    e.knoepfe |= 1u << n;
  } else {
    e.knoepfe &= ~(1u << n);
  }
  d.knopf = n;
  // A release carries the count of its press, so a double click ends with a release of count 2.
  d.klicks = e.klicks;
  // Read after the update: with left held (1), pressing right reports 3, and then releasing left
  // reports 2.
  d.gehalten = e.knoepfe;
  d.art = n == 0 ? (runter ? LinksRunter : LinksHoch)
          : n == 1 ? (runter ? RechtsRunter : RechtsHoch)
                   : (runter ? AndererRunter : AndererHoch);
  StelleEin(Ereignis(d), false);
}

void Bewegung(id fenster, XMotionEvent& m) {
  EreignisDaten d;
  d.fenster = fenster;
  d.fensterNummer = static_cast<std::int64_t>(m.window);
  d.zeit = Sekunden();
  d.ort = koordinaten::ImFenster(m.x, m.y, Hoehe(fenster), Skala());
  d.flaggen = FlaggenAus(m.state);
  unsigned k = E().knoepfe;
  d.gehalten = k;
  // The lowest held button decides the kind of drag: left and right together, bits 3, count as a
  // left drag.
  d.art = (k & 1) ? LinksGezogen : (k & 2) ? RechtsGezogen : k ? AndererGezogen : Bewegt;
  if (k & 1) d.knopf = 0;
  else if (k & 2) d.knopf = 1;
  else if (k & 4) d.knopf = 2;
  StelleEin(Ereignis(d), false);
}

void Grenze(id fenster, XCrossingEvent& c, bool hinein) {
  // Crossings caused by a pointer grab or its end are left out, as the pointer has not really
  // moved across the border.
  if (c.mode != NotifyNormal) return;
  EreignisDaten d;
  d.fenster = fenster;
  d.fensterNummer = static_cast<std::int64_t>(c.window);
  d.zeit = Sekunden();
  d.ort = koordinaten::ImFenster(c.x, c.y, Hoehe(fenster), Skala());
  d.art = hinein ? Betreten : Verlassen;
  StelleEin(Ereignis(d), false);
}

// NSResponder's interpretKeyEvents:.
void Interpretiere(id self, SEL, id ereignisse) {
  std::uint64_t n = ereignisse ? Sende<std::uint64_t>(ereignisse, "count") : 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    const EreignisDaten* d = DatenVon(Sende<id>(ereignisse, "objectAtIndex:", i));
    if (!d || d->art != TasteRunter) continue;
    auto ks = static_cast<unsigned long>(d->d1);
    auto& e = E();
    auto text = [&](std::u16string_view t) { return Sende<id>(foundation::NeuerText(t), "autorelease"); };
    if (char16_t a = tasten::TotesZeichen(ks)) {
      e.totesSymbol = ks;
      // Shows the accent as marked text of one character with the cursor behind it, so the next
      // insertText: replaces it.
      Sende<void>(self, "setMarkedText:selectedRange:replacementRange:", text(std::u16string(1, a)), Bereich{1, 0},
                  Bereich{NichtGefunden, 0});
      continue;
    }
    const char* befehl = nullptr;
    switch (ks) {
      case XK_Return: case XK_KP_Enter: befehl = "insertNewline:"; break;
      case XK_Tab: befehl = "insertTab:"; break;
      case XK_ISO_Left_Tab: befehl = "insertBacktab:"; break;
      case XK_BackSpace: befehl = "deleteBackward:"; break;
      case XK_Delete: befehl = "deleteForward:"; break;
      case XK_Escape: befehl = "cancelOperation:"; break;
      case XK_Left: befehl = "moveLeft:"; break;
      case XK_Right: befehl = "moveRight:"; break;
      case XK_Up: befehl = "moveUp:"; break;
      case XK_Down: befehl = "moveDown:"; break;
      default: break;
    }
    if (e.totesSymbol) {
      unsigned long tot = e.totesSymbol;
      e.totesSymbol = 0;
      // Verbinde answers 0 when accent and letter do not combine. Then the accent goes in as a
      // character of its own, followed by the letter; before a command key such as Return only the
      // accent is inserted and the command still runs below.
      char16_t c = d->zeichen.size() == 1 ? tasten::Verbinde(tot, d->zeichen[0]) : 0;
      std::u16string t = c ? std::u16string(1, c) : std::u16string(1, tasten::TotesZeichen(tot)) + (befehl ? u"" : d->zeichen);
      Sende<void>(self, "insertText:replacementRange:", text(t), Bereich{NichtGefunden, 0});
      if (c || !befehl) continue;
    }
    // A Command key nobody took as an equivalent types nothing.
    if (!befehl && (d->flaggen & tasten::FlagBefehl)) befehl = "noop:";
    if (befehl) {
      Sende<void>(self, "doCommandBySelector:", Sel(befehl));
      continue;
    }
    // Control characters and AppKit's function-key codes from 0xF700 are keys, not text: Control
    // with C arrives as 0x03 and inserts nothing.
    if (d->zeichen.empty() || d->zeichen[0] < 0x20 || (d->zeichen[0] >= 0xF700 && d->zeichen[0] <= 0xF8FF)) continue;
    Sende<void>(self, "insertText:replacementRange:", text(d->zeichen), Bereich{NichtGefunden, 0});
  }
}

}  // namespace

void VerarbeiteEingabe(id fenster, XEvent& e) {
  switch (e.type) {
    case KeyPress: Taste(fenster, e.xkey, true); break;
    case KeyRelease: Taste(fenster, e.xkey, false); break;
    case ButtonPress: Knopf(fenster, e.xbutton, true); break;
    case ButtonRelease: Knopf(fenster, e.xbutton, false); break;
    case MotionNotify: Bewegung(fenster, e.xmotion); break;
    case EnterNotify: Grenze(fenster, e.xcrossing, true); break;
    case LeaveNotify: Grenze(fenster, e.xcrossing, false); break;
    case MappingNotify:
      // Xlib caches the keyboard mapping, so without this the key symbols would stay those of the
      // old layout. A changed pointer mapping does not touch that cache.
      if (e.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&e.xmapping);
      break;
    default: break;
  }
}

// Delivers one event to the window's views. The two variables behind +[NSEvent
// pressedMouseButtons] and +[NSEvent modifierFlags] are set first, so handlers that ask for them
// see the state belonging to this event.
void FensterSende(id fenster, id ereignis) {
  const EreignisDaten* d = DatenVon(ereignis);
  if (!d) return;
  // Key events and flag changes carry no button state; copying theirs would report buttons as
  // released in the middle of a drag.
  if (d->art != TasteRunter && d->art != TasteHoch && d->art != Flaggen) gehalteneBeimSenden = d->gehalten;
  if (d->art != Betreten && d->art != Verlassen) flaggenBeimSenden = d->flaggen;
  // A running drag gets the event before any view and may keep it.
  if (ZiehEreignis(fenster, *d)) return;
  // Every event passes here: the selectors of the common ones are looked up once.
  static const SEL inhaltSel = Sel("contentView"), ersterSel = Sel("firstResponder"), runter = Sel("mouseDown:"),
                   hoch = Sel("mouseUp:"), bewegt = Sel("mouseMoved:"), gezogen = Sel("mouseDragged:");
  id inhalt = Sende<id>(fenster, inhaltSel);
  id erster = Sende<id>(fenster, ersterSel);
  if (!erster) erster = inhalt;
  switch (d->art) {
    case TasteRunter: {
      // Only presses with Command or Control are offered as equivalents. If neither content view
      // nor menu takes one, it goes on to keyDown: like other keys.
      if (d->flaggen & (tasten::FlagBefehl | tasten::FlagControl)) {
        if (inhalt && Sende<BOOL>(inhalt, "performKeyEquivalent:", ereignis)) return;
        id menue = Sende<id>(Sende<id>(Klasse("NSApplication"), "sharedApplication"), "mainMenu");
        if (menue && Sende<BOOL>(menue, "respondsToSelector:", Sel("performKeyEquivalent:")) &&
            Sende<BOOL>(menue, "performKeyEquivalent:", ereignis))
          return;
      }
      Sende<void>(erster, "keyDown:", ereignis);
      return;
    }
    case TasteHoch: Sende<void>(erster, "keyUp:", ereignis); return;
    case Flaggen: Sende<void>(erster, "flagsChanged:", ereignis); return;
    case LinksRunter:
      // The window becomes key before the click is delivered, so the view handles mouseDown: in a
      // key window.
      if (!Sende<BOOL>(fenster, "isKeyWindow")) Sende<void>(fenster, "makeKeyAndOrderFront:", static_cast<id>(nullptr));
      Sende<void>(inhalt, runter, ereignis);
      return;
    case LinksHoch: Sende<void>(inhalt, hoch, ereignis); return;
    case RechtsRunter: Sende<void>(inhalt, "rightMouseDown:", ereignis); return;
    case RechtsHoch: Sende<void>(inhalt, "rightMouseUp:", ereignis); return;
    case AndererRunter: Sende<void>(inhalt, "otherMouseDown:", ereignis); return;
    case AndererHoch: Sende<void>(inhalt, "otherMouseUp:", ereignis); return;
    case Bewegt: Sende<void>(inhalt, bewegt, ereignis); return;
    case LinksGezogen: Sende<void>(inhalt, gezogen, ereignis); return;
    case RechtsGezogen: Sende<void>(inhalt, "rightMouseDragged:", ereignis); return;
    case AndererGezogen: Sende<void>(inhalt, "otherMouseDragged:", ereignis); return;
    case Rad: Sende<void>(inhalt, "scrollWheel:", ereignis); return;
    case Betreten:
      Sende<void>(inhalt, "mouseEntered:", ereignis);
      Sende<void>(inhalt, "cursorUpdate:", ereignis);
      return;
    case Verlassen: Sende<void>(inhalt, "mouseExited:", ereignis); return;
    default: return;
  }
}

static std::uint64_t GehalteneKnoepfe(id, SEL) { return gehalteneBeimSenden; }
static std::uint64_t GehalteneFlaggen(id, SEL) { return flaggenBeimSenden; }

// NSView and NSEvent must exist by now; BaueEreignisse builds the latter. The last argument puts a
// method on the class side, where modifierFlags stands beside the instance method of the same
// name.
void BaueEingabe() {
  Methode(Klasse("NSView"), "interpretKeyEvents:", &Interpretiere, "v@:@");
  Methode(Klasse("NSEvent"), "pressedMouseButtons", &GehalteneKnoepfe, "Q@:", true);
  Methode(Klasse("NSEvent"), "modifierFlags", &GehalteneFlaggen, "Q@:", true);
}

}  // namespace ostrel::plattform::appkit
