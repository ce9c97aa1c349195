// NSWindow, NSView and NSApplication's event wait on a real X server (Xvfb): what the
// window shows to other X programs (xwininfo, xprop), the delegate's notifications once
// per change, closing through WM_DELETE_WINDOW, the emulated zoom and miniaturise, the
// display link, XTest keys and clicks as NSEvents, dead keys as marked text, and the
// layer's pixels read back from the server.

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <unistd.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/platform/appkit/nachricht_hilfen.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "base/lader.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/appkit/fenster_intern.h"
#include "ui/platform/foundation/exporte.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform {
namespace {

using namespace objc;
using testen::Befehl;

// The comma operator evaluates from left to right during static initialisation, before main:
// strict mode is on before the classes are registered, and the X server environment comes last,
// with a callback that closes the display connection. The constant exists for these side effects;
// its value is just the final true.
const bool registriert = (SetzeStreng(true), RegistrierePlattform(),
                          testen::Xvfb::Umgebung([] { appkit::SchliesseAnzeige(); }), true);

using testen_nachricht::P;
using testen_nachricht::Pool;
using testen_nachricht::R;
using testen_nachricht::Rechteck;
using Bereich = testen_nachricht::NsBereich;
// Passed by value as the size argument of setContentSize: and setContentMinSize:, so its layout
// has to stay two doubles, width before height.
struct G {
  double b, h;
};

// What the test delegate and view saw, in order.
std::vector<std::string> gesehen;
// The answer DarfSchliessen gives. ~Fenster does not reset it, so a test that sets it to false has
// to set it back to true itself.
bool schliessenErlaubt = true;
// Counts the calls of Takt. ~Fenster leaves it alone, so the display link test zeroes it before it
// starts counting.
int takte = 0;
std::vector<std::string> eingaben;  // "keyDown:38 a", "mouseDown:0 (10,90)", "insert é", …
// Holds its own reference, because Pumpe and Ruhe drain a pool that may own the event long before
// a test asks it for details such as scrollingDeltaY. Ereignis swaps it and ~Fenster drops it.
id letztesEreignis = nullptr;
std::uint64_t flaggenDerTaste = 0;  // modifierFlags of the last keyDown:

// One function stands behind all the plain notifications: the selector it was called with is the
// record, so Anzahl can count by method name.
void Merke(id, SEL sel, id) { gesehen.push_back(ostrel_sel_getName(sel)); }
// The question is recorded before it is answered, so a refused close still leaves its trace in the
// list.
BOOL DarfSchliessen(id, SEL sel, id) {
  gesehen.push_back(ostrel_sel_getName(sel));
  return schliessenErlaubt;
}
void Takt(id, SEL, id) { ++takte; }
std::string Utf8(id s) { return s ? Sende<const char*>(s, "UTF8String") : ""; }
// Serves the key, flags, mouse and scroll methods alike. The selector's own colon separates name
// and number: keyDown: with key code 0 and the characters "a" becomes "keyDown:0 a".
void Ereignis(id self, SEL sel, id e) {
  std::string s = ostrel_sel_getName(sel);
  // Taken before s is extended below; afterwards the comparison with the bare selector name would
  // fail.
  bool deuten = s == "keyDown:";
  if (deuten) flaggenDerTaste = Sende<std::uint64_t>(e, "modifierFlags");
  if (s == "keyDown:" || s == "keyUp:") {
    s += std::to_string(Sende<std::uint16_t>(e, "keyCode")) + " " + Utf8(Sende<id>(e, "characters"));
    if (Sende<BOOL>(e, "isARepeat")) s += " repeat";
  } else if (s == "flagsChanged:") {
    s += std::to_string(Sende<std::uint16_t>(e, "keyCode"));
  } else {
    // The position is cut to whole points, so the expected strings need no fractions. Scroll
    // events take this branch too and therefore carry a button number in their record.
    P p = Sende<P>(e, "locationInWindow");
    s += std::to_string(Sende<std::int64_t>(e, "buttonNumber")) + " (" + std::to_string(static_cast<int>(p.x)) + "," +
         std::to_string(static_cast<int>(p.y)) + ")";
  }
  Gib(letztesEreignis);
  letztesEreignis = Behalte(e);
  // Recorded before interpretKeyEvents: runs, since that calls back into Einfuegen, Markiert or
  // Befehlsel on this view. The list thus reads "keyDown:0 a" and then "insert a".
  eingaben.push_back(s);
  if (deuten) Sende<void>(self, "interpretKeyEvents:", Sende<id>(Klasse("NSArray"), "arrayWithObject:", e));
}
// Claims just the letter c. A claimed key does not come back as keyDown:, while a declined one
// such as v goes on to the responder, and the key test relies on this difference.
BOOL Aequivalent(id, SEL, id e) {
  std::string z = Utf8(Sende<id>(e, "charactersIgnoringModifiers"));
  eingaben.push_back("performKeyEquivalent:" + z);
  return z == "c";
}
// Both ranges are ignored; the tests compare the marked text alone.
void Markiert(id, SEL, id text, Bereich, Bereich) { eingaben.push_back("marked " + Utf8(text)); }
void Einfuegen(id, SEL, id text, Bereich) { eingaben.push_back("insert " + Utf8(text)); }
// Receives what interpretKeyEvents: makes of a key that is a command and not text, for example
// insertNewline: for Return.
void Befehlsel(id, SEL, SEL b) { eingaben.push_back(std::string("command ") + ostrel_sel_getName(b)); }
BOOL Ja(id, SEL) { return true; }

// The function-local static builds and registers the class on the first call, and later fixtures
// reuse it. Methods are added before Fertig completes the class.
Class Delegatklasse() {
  static Class k = [] {
    Class c = NeueKlasse("TestFensterDelegat", "NSObject", false);
    for (const char* s : {"windowDidResize:", "windowDidMove:", "windowDidBecomeKey:", "windowDidResignKey:",
                          "windowWillClose:", "windowDidMiniaturize:", "windowDidDeminiaturize:",
                          "windowDidEnterFullScreen:", "windowDidExitFullScreen:"})
      Methode(c, s, &Merke, "v@:@");
    Methode(c, "windowShouldClose:", &DarfSchliessen, "B@:@");
    Fertig(c);
    return c;
  }();
  return k;
}
// Built once like the delegate class. Of the release methods it overrides just mouseUp:, so
// releasing the right or middle button leaves no record in eingaben.
Class Ansichtklasse() {
  static Class k = [] {
    Class c = NeueKlasse("TestAnsicht", "NSView", false);
    // The display link test names this same selector as its target action.
    Methode(c, "ostrelTakt:", &Takt, "v@:@");
    for (const char* s : {"keyDown:", "keyUp:", "flagsChanged:", "mouseDown:", "mouseUp:", "rightMouseDown:",
                          "otherMouseDown:", "scrollWheel:"})
      Methode(c, s, &Ereignis, "v@:@");
    Methode(c, "performKeyEquivalent:", &Aequivalent, "B@:@");
    // A view has to accept first responder status to be given key events, and NSView's own answer
    // is no.
    Methode(c, "acceptsFirstResponder", &Ja, "B@:");
    // The type strings have to match the C++ signatures: each range is a struct of two unsigned
    // 64-bit integers, the return value comes first, then self and the selector.
    Methode(c, "setMarkedText:selectedRange:replacementRange:", &Markiert, "v@:@{_NSRange=QQ}{_NSRange=QQ}");
    Methode(c, "insertText:replacementRange:", &Einfuegen, "v@:@{_NSRange=QQ}");
    // The argument is itself a selector, hence the second colon where the other methods have an
    // object.
    Methode(c, "doCommandBySelector:", &Befehlsel, "v@::");
    Fertig(c);
    return c;
  }();
  return k;
}

// An NSString the current pool owns.
id Text(std::u16string_view t) { return Sende<id>(foundation::NeuerText(t), "autorelease"); }

id App() { return Sende<id>(Klasse("NSApplication"), "sharedApplication"); }

// Runs the event loop until `fertig` holds, at most 10 s.
bool Pumpe(const std::function<bool()>& fertig) {
  // The condition is tested before the first wait, so one that already holds costs no pass. On a
  // timeout the result is false, and callers wrap the call in ASSERT_TRUE where they cannot go on
  // without it.
  auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fertig()) {
    if (std::chrono::steady_clock::now() > ende) return false;
    // A pool for each pass, so objects autoreleased while handling an event do not pile up over a
    // long wait.
    Pool p;
    // Bounds a single wait to 50 ms, so `fertig` is tested again even when no event arrives.
    // Conditions that depend on the clock or on a pipe need this.
    id datum = Sende<id>(Klasse("NSDate"), "dateWithTimeIntervalSinceNow:", 0.05);
    id e = Sende<id>(App(), "nextEventMatchingMask:untilDate:inMode:dequeue:", ~std::uint64_t{0}, datum,
                     static_cast<id>(nullptr), true);
    if (e) Sende<void>(App(), "sendEvent:", e);
  }
  return true;
}
// Runs the loop until the server has answered everything sent so far (a round trip).
void Ruhe() {
  Display* d = static_cast<Display*>(appkit::Anzeige());
  // After the sync, the replies and events caused by our earlier requests are in the connection's
  // queue. What another client did is covered only if that client synced first, which is why the
  // tests call XSync or XCloseDisplay on their own connection before Ruhe.
  XSync(d, False);
  Pool p;
  for (;;) {
    // A date in the past makes the call return at once, so the loop drains what is queued and ends
    // at the first null.
    id e = Sende<id>(App(), "nextEventMatchingMask:untilDate:inMode:dequeue:", ~std::uint64_t{0},
                     Sende<id>(Klasse("NSDate"), "distantPast"), static_cast<id>(nullptr), true);
    if (!e) break;
    Sende<void>(App(), "sendEvent:", e);
  }
}
// Counts over all windows whose delegate writes to the shared list, since the last fixture was
// destroyed, not since the last call.
std::size_t Anzahl(const std::string& was) {
  std::size_t n = 0;
  for (auto& s : gesehen) n += s == was;
  return n;
}

// Owns a window with its content view and delegate for the length of a scope. The records in
// gesehen and eingaben are global, so the end of one fixture also wipes what another living one
// has gathered.
struct Fenster {
  id fenster = nullptr, ansicht = nullptr, delegat = nullptr;
  explicit Fenster(double b = 320, double h = 200, const char* titel = "Ostrel Prüfung") {
    Pool p;
    fenster = Sende<id>(Sende<id>(Klasse("NSWindow"), "alloc"), "initWithContentRect:styleMask:backing:defer:",
                        R{0, 0, b, h}, std::uint64_t{15}, std::uint64_t{2}, false);
    // NSWindow otherwise releases itself on close. The destructor's own release would then be one
    // too many, and a test could no longer question the window after closing it.
    Sende<void>(fenster, "setReleasedWhenClosed:", false);
    ansicht = Sende<id>(Sende<id>(reinterpret_cast<id>(Ansichtklasse()), "alloc"), "initWithFrame:", R{0, 0, b, h});
    Sende<void>(ansicht, "setWantsLayer:", true);
    delegat = Sende<id>(Sende<id>(reinterpret_cast<id>(Delegatklasse()), "alloc"), "init");
    Sende<void>(fenster, "setContentView:", ansicht);
    Sende<void>(fenster, "setDelegate:", delegat);
    Sende<void>(fenster, "setTitle:", Sende<id>(Klasse("NSString"), "stringWithUTF8String:", titel));
    Sende<void>(fenster, "center");
  }
  ~Fenster() {
    Pool p;
    // Sent even when the test has already closed the window, as the WM_DELETE_WINDOW test does.
    Sende<void>(fenster, "close");
    // Events still under way for this window are handled while the view and the delegate are
    // alive; only then are the references given up.
    Ruhe();
    Gib(ansicht);
    Gib(delegat);
    Gib(fenster);
    Gib(letztesEreignis);
    letztesEreignis = nullptr;
    // Cleared last, because closing and draining can still add records that the next test must not
    // find.
    gesehen.clear();
    eingaben.clear();
  }
  // Looked up on each call and not stored: it becomes 0 once the window is closed, so a test that
  // needs the number afterwards has to save it first.
  unsigned long X() const { return appkit::XFensterVon(fenster); }
  void Zeige() {
    Sende<void>(fenster, "makeKeyAndOrderFront:", static_cast<id>(nullptr));
    // A failed ASSERT leaves only this method; the calling test carries on with a window that is
    // not key.
    ASSERT_TRUE(Pumpe([&] { return Sende<BOOL>(fenster, "isKeyWindow"); }));
  }
};

TEST(AppKitFenster, OtherProgramsSeeSizeTitleAndCentre) {
  ASSERT_TRUE(appkit::HatAnzeige());
  Fenster f(320, 200);
  f.Zeige();
  std::string nr = std::to_string(f.X());
  std::string info = Befehl("xwininfo -id " + nr);
  EXPECT_NE(info.find("Width: 320"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 200"), std::string::npos) << info;
  // The 1280×1024 screen's centre.
  EXPECT_NE(info.find("Absolute upper-left X:  480"), std::string::npos) << info;
  // Centred means (1280 - 320) / 2 = 480 across and (1024 - 200) / 2 = 412 down, measured by X
  // from the top left.
  EXPECT_NE(info.find("Absolute upper-left Y:  412"), std::string::npos) << info;
  std::string name = Befehl("xprop -id " + nr + " _NET_WM_NAME WM_PROTOCOLS WM_NORMAL_HINTS");
  EXPECT_NE(name.find("\"Ostrel Prüfung\""), std::string::npos) << name;
  EXPECT_NE(name.find("WM_DELETE_WINDOW"), std::string::npos) << name;
  R r = Rechteck(f.fenster, "frame");
  EXPECT_EQ(r.x, 480);
  // AppKit measures from the bottom left to the window's lower edge: 1024 - 412 - 200 = 412, the
  // same as the X value because the window is centred.
  EXPECT_EQ(r.y, 1024 - 412 - 200);
  // The minimum size reaches the window manager's hints.
  Sende<void>(f.fenster, "setContentMinSize:", G{100, 80});
  Ruhe();
  std::string hinweise = Befehl("xprop -id " + nr + " WM_NORMAL_HINTS");
  EXPECT_NE(hinweise.find("minimum size: 100 by 80"), std::string::npos) << hinweise;
  // The top-left corner moves the window; the frame follows what the server reports.
  Sende<void>(f.fenster, "setFrameTopLeftPoint:", P{10, 1000});
  // Checked before any event has been handled: the frame answers with the new position straight
  // away, and the later check of y shows that it still holds after the server's report.
  EXPECT_EQ(Rechteck(f.fenster, "frame").x, 10);
  Ruhe();
  info = Befehl("xwininfo -id " + nr);
  // A top edge at 1000 from the bottom is 1024 - 1000 = 24 from the top for X, while the frame's
  // origin lies 200 lower, at 800.
  EXPECT_NE(info.find("Absolute upper-left Y:  24"), std::string::npos) << info;
  EXPECT_EQ(Rechteck(f.fenster, "frame").y, 1000 - 200);
}

TEST(AppKitFenster, FocusAndResizeNotifyOncePerChange) {
  Fenster f;
  f.Zeige();
  EXPECT_EQ(Anzahl("windowDidBecomeKey:"), 1u);
  struct Fall {
    double b, h;
    // A running total, not the number for this step. From 320x200 the first row gives 1, the
    // repeated 400x300 leaves it at 1, and the changes of width and then of height bring 2 and 3.
    std::size_t meldungen;
  } faelle[] = {{400, 300, 1}, {400, 300, 1}, {401, 300, 2}, {401, 301, 3}};
  for (auto& fall : faelle) {
    Sende<void>(f.fenster, "setContentSize:", G{fall.b, fall.h});
    Ruhe();
    EXPECT_EQ(Anzahl("windowDidResize:"), fall.meldungen) << fall.b << "x" << fall.h;
    R r = Rechteck(Sende<id>(f.fenster, "contentView"), "bounds");
    EXPECT_EQ(r.b, fall.b);
    EXPECT_EQ(r.h, fall.h);
  }
  // A second window takes the focus; the first resigns once.
  Fenster zwei;
  zwei.Zeige();
  ASSERT_TRUE(Pumpe([&] { return !Sende<BOOL>(f.fenster, "isKeyWindow"); }));
  // Both delegates write to the same list, but the second window has not lost the focus, so the
  // single entry comes from the first.
  EXPECT_EQ(Anzahl("windowDidResignKey:"), 1u);
}

// WM_DELETE_WINDOW as a window manager sends it, from another client.
void SendeSchliessen(unsigned long fenster) {
  Display* d = XOpenDisplay(nullptr);
  // ASSERT returns from this helper alone; the caller would then notice only through its own wait
  // running out.
  ASSERT_NE(d, nullptr);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = fenster;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  // With format 32, Xlib takes the data as longs, whatever their size on the platform, and the
  // protocol's atom has to stand in the first of them.
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers to the client that created the window, whether or
  // not it selected any events. Closing the connection next pushes the request out.
  XSendEvent(d, fenster, False, NoEventMask, &e);
  XCloseDisplay(d);
}

TEST(AppKitFenster, DeleteWindowAsksTheDelegate) {
  Fenster f;
  f.Zeige();
  // Kept in a local because f.X() is 0 after the close, while the last check still has to ask the
  // server about the old number.
  unsigned long x = f.X();
  schliessenErlaubt = false;
  SendeSchliessen(x);
  ASSERT_TRUE(Pumpe([&] { return Anzahl("windowShouldClose:") == 1; }));
  EXPECT_EQ(Anzahl("windowWillClose:"), 0u);
  // A refused close must leave the very same X window, not one created anew under another number.
  EXPECT_EQ(appkit::XFensterVon(f.fenster), x);
  EXPECT_NE(Befehl("xwininfo -id " + std::to_string(x)).find("IsViewable"), std::string::npos);
  schliessenErlaubt = true;
  SendeSchliessen(x);
  ASSERT_TRUE(Pumpe([&] { return Anzahl("windowWillClose:") == 1; }));
  EXPECT_EQ(appkit::XFensterVon(f.fenster), 0u);
  std::string weg = Befehl("xwininfo -id " + std::to_string(x));
  EXPECT_NE(weg.find("No such window"), std::string::npos) << weg;
}

TEST(AppKitFenster, ZoomAndMiniaturiseAreEmulatedWithoutWindowManager) {
  Fenster f(300, 200);
  f.Zeige();
  std::string nr = std::to_string(f.X());
  Sende<void>(f.fenster, "zoom:", static_cast<id>(nullptr));
  // The new size is waited for because it arrives through the event loop; the checks of isZoomed
  // and of the count are meaningful only after that.
  ASSERT_TRUE(Pumpe([&] { return Rechteck(f.fenster, "frame").b == 1280; }));
  EXPECT_TRUE(Sende<BOOL>(f.fenster, "isZoomed"));
  EXPECT_EQ(Rechteck(f.fenster, "frame").h, 1024);
  EXPECT_EQ(Anzahl("windowDidResize:"), 1u);
  // The second zoom: is the way back and has to restore the earlier 300, with one more resize
  // notification, two in total.
  Sende<void>(f.fenster, "zoom:", static_cast<id>(nullptr));
  ASSERT_TRUE(Pumpe([&] { return Rechteck(f.fenster, "frame").b == 300; }));
  EXPECT_FALSE(Sende<BOOL>(f.fenster, "isZoomed"));
  EXPECT_EQ(Anzahl("windowDidResize:"), 2u);

  Sende<void>(f.fenster, "miniaturize:", static_cast<id>(nullptr));
  // Repeated on purpose: the second call meets an already miniaturised window and must not notify
  // again, so the count below stays 1.
  Sende<void>(f.fenster, "miniaturize:", static_cast<id>(nullptr));
  Ruhe();
  EXPECT_TRUE(Sende<BOOL>(f.fenster, "isMiniaturized"));
  EXPECT_FALSE(Sende<BOOL>(f.fenster, "isVisible"));
  EXPECT_EQ(Anzahl("windowDidMiniaturize:"), 1u);
  EXPECT_NE(Befehl("xwininfo -id " + nr).find("IsUnMapped"), std::string::npos);
  Sende<void>(f.fenster, "deminiaturize:", static_cast<id>(nullptr));
  Ruhe();
  EXPECT_FALSE(Sende<BOOL>(f.fenster, "isMiniaturized"));
  EXPECT_EQ(Anzahl("windowDidDeminiaturize:"), 1u);
  EXPECT_NE(Befehl("xwininfo -id " + nr).find("IsViewable"), std::string::npos);

  Sende<void>(f.fenster, "toggleFullScreen:", static_cast<id>(nullptr));
  ASSERT_TRUE(Pumpe([&] { return Rechteck(f.fenster, "frame").b == 1280; }));
  // The style bit has to be set together with the one notification, since a host may consult
  // either.
  EXPECT_TRUE(Sende<std::uint64_t>(f.fenster, "styleMask") & 0x4000);
  EXPECT_EQ(Anzahl("windowDidEnterFullScreen:"), 1u);
}

// _NET_WM_STATE both ways: the emulated state is written where other clients read it,
// and a state another client writes (as a window manager does) is read back and told once.
TEST(AppKitFenster, NetWmStateIsWrittenAndReadBack) {
  Fenster f(300, 200);
  f.Zeige();
  const std::string nr = std::to_string(f.X());
  Sende<void>(f.fenster, "zoom:", static_cast<id>(nullptr));
  Ruhe();
  const std::string zustand = Befehl("xprop -id " + nr + " _NET_WM_STATE");
  EXPECT_NE(zustand.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << zustand;
  EXPECT_NE(zustand.find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos) << zustand;
  // Being maximised in both directions must not be mistaken for full screen.
  EXPECT_EQ(Anzahl("windowDidEnterFullScreen:"), 0u);
  // Another client sets full screen and hidden: told once each; setting the same again
  // tells nothing.
  auto setze = [&](std::vector<const char*> namen) {
    Display* d = XOpenDisplay(nullptr);
    // Xlib expects format 32 property data as an array of longs, also where a long has 64 bits. A
    // vector of 32-bit integers would be read wrongly here.
    std::vector<unsigned long> atome;
    for (const char* n : namen) atome.push_back(XInternAtom(d, n, False));
    // Replaces the whole list, so a state that is not named is thereby switched off. This is how
    // the later calls end earlier states without a separate removal.
    XChangeProperty(d, f.X(), XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atome.data()), static_cast<int>(atome.size()));
    // Closing the connection sends the request and waits for the server, so the property change is
    // already queued for our window when Ruhe starts.
    XCloseDisplay(d);
    Ruhe();
  };
  for (int mal = 0; mal < 2; ++mal) setze({"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN"});
  EXPECT_EQ(Anzahl("windowDidEnterFullScreen:"), 1u);
  EXPECT_EQ(Anzahl("windowDidMiniaturize:"), 1u);
  EXPECT_TRUE(Sende<std::uint64_t>(f.fenster, "styleMask") & 0x4000);
  EXPECT_TRUE(Sende<BOOL>(f.fenster, "isMiniaturized"));
  // The list written by setze no longer holds the two maximised atoms that zoom: had set, so the
  // zoom has to count as ended.
  EXPECT_FALSE(Sende<BOOL>(f.fenster, "isZoomed"));
  // Names neither full screen nor hidden, so both end with one notification each. One direction of
  // maximising remains.
  setze({"_NET_WM_STATE_MAXIMIZED_VERT"});
  EXPECT_EQ(Anzahl("windowDidExitFullScreen:"), 1u);
  EXPECT_EQ(Anzahl("windowDidDeminiaturize:"), 1u);
}

TEST(AppKitFenster, PausedDisplayLinkStaysSilent) {
  Pool pool;
  Fenster f;
  f.Zeige();
  takte = 0;
  // Retained, because the link is used well beyond the call that returned it; the matching Gib
  // stands at the end.
  id link = Behalte(Sende<id>(f.ansicht, "displayLinkWithTarget:selector:", f.ansicht, Sel("ostrelTakt:")));
  Sende<void>(link, "addToRunLoop:forMode:", Sende<id>(Klasse("NSRunLoop"), "mainRunLoop"),
              Text(u"kCFRunLoopCommonModes"));
  ASSERT_TRUE(Pumpe([&] { return takte >= 3; }));
  Sende<void>(link, "setPaused:", true);
  // Read right after pausing with no pass of the loop in between, so the number cannot include a
  // beat made while paused.
  int stand = takte;
  // Ten beats' time with the link paused: the wait ends by its date, not by a beat.
  auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(170);
  Pumpe([&] { return std::chrono::steady_clock::now() >= ende; });
  EXPECT_EQ(takte, stand);
  // The largest time point means that no timer is waiting in this mode: a paused link must not
  // keep waking the loop, which silence of the target alone would not show.
  EXPECT_EQ(foundation::laufschleife::NaechsterTimer(u"kCFRunLoopDefaultMode"),
            std::chrono::steady_clock::time_point::max());
  Sende<void>(link, "setPaused:", false);
  // Resumed from outside its beat, as an input resumes it: the very next pass beats, one
  // that may not wait at all, so the frame is not left for a timer to come due.
  foundation::laufschleife::Durchgang(u"kCFRunLoopDefaultMode", std::chrono::steady_clock::now());
  // Exactly one more, although the pass was given the present moment as its limit. The wait that
  // follows shows that the regular beat then carries on by itself.
  EXPECT_EQ(takte, stand + 1);
  ASSERT_TRUE(Pumpe([&] { return takte >= stand + 2; }));
  // Invalidated before the reference is given up, so no further beat is due while the fixture
  // takes the view down.
  Sende<void>(link, "invalidate");
  Gib(link);
}

// XTest from a second client, as a user's keyboard and mouse.
struct Xtest {
  // A connection of its own, so the input reaches the application through the server and not
  // through its own queue. Tests check d for null before using it.
  Display* d = XOpenDisplay(nullptr);
  ~Xtest() { XCloseDisplay(d); }
  void Taste(KeySym s, bool runter) {
    // XTest presses a physical key, so the symbol is turned into its key code and the level is
    // lost: XK_a typed while Shift is held arrives as "A".
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, s), runter, CurrentTime);
    // Waits until the server has handled the request, so presses keep their order and are on their
    // way when the call returns.
    XSync(d, False);
  }
  void Tippe(KeySym s) {
    Taste(s, true);
    Taste(s, false);
  }
  void Klick(int x, int y, unsigned knopf) {
    // Screen -1 means the one the pointer is on. Coordinates count from the top left of the root
    // window, and the motion goes first so the click lands there.
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, knopf, True, CurrentTime);
    XTestFakeButtonEvent(d, knopf, False, CurrentTime);
    XSync(d, False);
  }
};

TEST(AppKitFenster, XTestKeysAndClicksBecomeEvents) {
  Fenster f(300, 200);
  f.Zeige();
  Xtest t;
  ASSERT_NE(t.d, nullptr);
  t.Tippe(XK_a);
  t.Taste(XK_Shift_L, true);
  t.Tippe(XK_a);
  t.Taste(XK_Shift_L, false);
  t.Tippe(XK_Return);
  // The text or command stands between down and up because it is produced inside keyDown:. Shift
  // yields flagsChanged: for press and release but no text, and Return becomes a command.
  std::vector<std::string> erwartet = {"keyDown:0 a", "insert a",        "keyUp:0 a",
                                       "flagsChanged:56", "keyDown:0 A", "insert A",
                                       "keyUp:0 A",   "flagsChanged:56", "keyDown:36 \r",
                                       "command insertNewline:", "keyUp:36 \r"};
  ASSERT_TRUE(Pumpe([&] { return eingaben.size() >= erwartet.size(); }));
  EXPECT_EQ(eingaben, erwartet);
  eingaben.clear();

  // A key held down repeats (the server's auto-repeat) as presses without releases
  // between them; two quick presses stay two presses.
  t.Taste(XK_b, true);
  // Four entries are needed: the first press with its text, then one repeat with its text. That
  // makes index 2 the first repeat, which is checked below.
  ASSERT_TRUE(Pumpe([&] { return !eingaben.empty() && eingaben.back() == "insert b" && eingaben.size() >= 4; }));
  t.Taste(XK_b, false);
  ASSERT_TRUE(Pumpe([&] { return eingaben.back() == "keyUp:11 b"; }));
  EXPECT_EQ(eingaben.front(), "keyDown:11 b");
  EXPECT_EQ(eingaben[2], "keyDown:11 b repeat");
  // The X server reports auto-repeat as pairs of release and press, so exactly one recorded
  // release proves that the ones in between were swallowed.
  EXPECT_EQ(std::count(eingaben.begin(), eingaben.end(), "keyUp:11 b"), 1);
  eingaben.clear();
  // The counterpart to the repeat: here the release is real, so both releases have to appear and
  // neither press may be marked as a repeat.
  t.Tippe(XK_b);
  t.Tippe(XK_b);
  erwartet = {"keyDown:11 b", "insert b", "keyUp:11 b", "keyDown:11 b", "insert b", "keyUp:11 b"};
  ASSERT_TRUE(Pumpe([&] { return eingaben.size() >= erwartet.size(); }));
  EXPECT_EQ(eingaben, erwartet);
  eingaben.clear();

  // Control is Command: Control+C is offered as a key equivalent first and taken.
  t.Taste(XK_Control_L, true);
  t.Tippe(XK_c);
  t.Tippe(XK_v);
  t.Taste(XK_Control_L, false);
  // Unhandled Command keys reach the responder as "noop:", never as typed text.
  erwartet = {"flagsChanged:55", "performKeyEquivalent:c", "keyUp:8 c", "performKeyEquivalent:v",
              "keyDown:9 v",     "command noop:",          "keyUp:9 v", "flagsChanged:55"};
  ASSERT_TRUE(Pumpe([&] { return eingaben.size() >= erwartet.size(); }));
  EXPECT_EQ(eingaben, erwartet);
  // Command with its left-side bit.
  EXPECT_EQ(flaggenDerTaste & ((1u << 20) | 0x8), (1u << 20) | 0x8u);
  eingaben.clear();

  // Clicks: AppKit's button numbers, the position from the content's bottom left.
  R r = Rechteck(f.fenster, "frame");
  // Turns the frame's top edge into X's count from the top, so the offsets added below are
  // distances from the content's upper left corner.
  int x0 = static_cast<int>(r.x), y0 = 1024 - static_cast<int>(r.y + r.h);
  t.Klick(x0 + 10, y0 + 20, 1);
  t.Klick(x0 + 30, y0 + 40, 3);
  t.Klick(x0 + 50, y0 + 60, 2);
  t.Klick(x0 + 50, y0 + 60, 4);
  // Four clicks but five records, because only the left button's release is recorded. In a content
  // 200 high, 20 from the top becomes 180 from the bottom; X button 3 becomes number 1, 2 stays 2,
  // and 4 turns into a scroll.
  ASSERT_TRUE(Pumpe([&] { return eingaben.size() >= 5; }));
  erwartet = {"mouseDown:0 (10,180)", "mouseUp:0 (10,180)", "rightMouseDown:1 (30,160)", "otherMouseDown:2 (50,140)",
              "scrollWheel:0 (50,140)"};
  EXPECT_EQ(eingaben, erwartet);
  // The last recorded event is the wheel's; one click of X button 4 is one whole line upwards.
  EXPECT_EQ(Sende<double>(letztesEreignis, "scrollingDeltaY"), 1.0);
  EXPECT_FALSE(Sende<BOOL>(letztesEreignis, "hasPreciseScrollingDeltas"));
}

TEST(AppKitFenster, DeadAcuteThenEIsMarkedTextThenComposed) {
  Fenster f;
  f.Zeige();
  Xtest t;
  // Put dead_acute on a spare key code, as a layout with dead keys has; the window's
  // connection learns it through MappingNotify.
  KeyCode frei = 0;
  int min, max;
  XDisplayKeycodes(t.d, &min, &max);
  // Searches from the highest key code down for one without a symbol, so no key in use loses its
  // meaning. The list from the server belongs to the caller and is freed on each round.
  for (int k = max; k >= min && !frei; --k) {
    int n;
    KeySym* s = XGetKeyboardMapping(t.d, static_cast<KeyCode>(k), 1, &n);
    if (s && s[0] == NoSymbol) frei = static_cast<KeyCode>(k);
    XFree(s);
  }
  ASSERT_NE(frei, 0);
  // Two symbols for the one key code, without and with Shift, so the accent comes in either case.
  KeySym tot[] = {XK_dead_acute, XK_dead_acute};
  XChangeKeyboardMapping(t.d, frei, 2, tot, 1);
  XSync(t.d, False);
  // Lets the window's connection take in the new mapping before the key is pressed; otherwise the
  // press could be looked up in the old one.
  Ruhe();
  t.Tippe(XK_dead_acute);
  t.Tippe(XK_e);
  ASSERT_TRUE(Pumpe([&] {
    for (auto& s : eingaben)
      if (s.rfind("insert", 0) == 0) return true;
    return false;
  }));
  // Only the text records are kept, so the test does not depend on how the key presses themselves
  // are reported around the composition.
  std::vector<std::string> text;
  for (auto& s : eingaben)
    if (s.rfind("marked", 0) == 0 || s.rfind("insert", 0) == 0) text.push_back(s);
  EXPECT_EQ(text, (std::vector<std::string>{"marked \u00B4", "insert é"}));
}

TEST(AppKitFenster, LayerPixelsReachTheServerAndExposeRepaints) {
  Fenster f(64, 48);
  f.Zeige();
  // A CGImage of the toolkit's pixels: left half red, right half translucent-free blue.
  void* raum = ostrel_CGColorSpaceCreateDeviceRGB();
  // 256 is the length of a row in bytes: 64 pixels of 4 bytes.
  void* k = ostrel_CGBitmapContextCreate(nullptr, 64, 48, 8, 256, static_cast<id>(raum), 8194);
  ASSERT_NE(k, nullptr);
  auto* p = static_cast<std::uint32_t*>(ostrel_CGBitmapContextGetData(static_cast<id>(k)));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) p[y * 64 + x] = x < 32 ? 0xFFFF0000u : 0xFF0000FFu;
  // One odd pixel in the corner. Read back at (0, 0), it shows that the image reaches the screen
  // neither flipped nor shifted, which the two halves alone would not reveal.
  p[0] = 0xFF123456u;
  void* bild = ostrel_CGBitmapContextCreateImage(static_cast<id>(k));
  Sende<void>(Sende<id>(f.ansicht, "layer"), "setContents:", static_cast<id>(bild));
  // The test gives up its references before anything is drawn, so the layer has to hold on to the
  // image by itself.
  ostrel_CGImageRelease(static_cast<id>(bild));
  ostrel_CGContextRelease(static_cast<id>(k));
  ostrel_CGColorSpaceRelease(static_cast<id>(raum));
  // Setting the contents alone is not what the test relies on; this call carries the layer's image
  // to the window.
  Sende<void>(App(), "updateWindows");
  Ruhe();
  Display* d = XOpenDisplay(nullptr);
  // Reads from the server through the second connection, so the result is what is really in the
  // window and not a copy the toolkit keeps.
  auto lies = [&] { return XGetImage(d, f.X(), 0, 0, 64, 48, AllPlanes, ZPixmap); };
  XImage* b = lies();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(XGetPixel(b, 0, 0) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(XGetPixel(b, 10, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(XGetPixel(b, 40, 40) & 0xFFFFFF, 0x0000FFu);
  XDestroyImage(b);
  // Clearing the window as an overlapping window would and exposing it repaints the image.
  XClearArea(d, f.X(), 0, 0, 64, 48, True);
  XSync(d, False);
  Ruhe();
  b = lies();
  EXPECT_EQ(XGetPixel(b, 40, 40) & 0xFFFFFF, 0x0000FFu);
  XDestroyImage(b);
  XCloseDisplay(d);
}

// A layer image of one colour.
id Flaechenbild(std::uint32_t farbe, int b, int h) {
  void* raum = ostrel_CGColorSpaceCreateDeviceRGB();
  void* k = ostrel_CGBitmapContextCreate(nullptr, b, h, 8, b * 4, static_cast<id>(raum), 8194);
  auto* p = static_cast<std::uint32_t*>(ostrel_CGBitmapContextGetData(static_cast<id>(k)));
  std::fill(p, p + b * h, farbe);
  void* bild = ostrel_CGBitmapContextCreateImage(static_cast<id>(k));
  ostrel_CGContextRelease(static_cast<id>(k));
  ostrel_CGColorSpaceRelease(static_cast<id>(raum));
  // Handed over autoreleased, so the caller needs a pool and releases nothing.
  return Sende<id>(static_cast<id>(bild), "autorelease");
}

// The rectangles the host names before new contents are put, each alone, through MIT-SHM
// and, with it refused, through XPutImage: the server's pixels outside them stay as they
// were painted behind the window's back.
TEST(AppKitFenster, OnlyTheNamedRectanglesArePutWithAndWithoutMitShm) {
  struct Fall {
    const char* name;
    bool ohneGeteilt;
  } faelle[] = {{"MIT-SHM", false}, {"XPutImage", true}};
  // x, y, width and height, counted from the top left as the pixel loop below does. They lie
  // apart, so putting a common bounding box would also overwrite pixels between them.
  const R teile[] = {{10, 5, 8, 6}, {40, 30, 4, 4}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    appkit::VerweigereGeteilt(fall.ohneGeteilt);
    Pool pool;
    Fenster f(64, 48);
    f.Zeige();
    id ebene = Sende<id>(f.ansicht, "layer");
    // A first complete frame, so the next contents are an update of something already shown.
    Sende<void>(ebene, "setContents:", Flaechenbild(0xFFFF0000u, 64, 48));
    Sende<void>(App(), "updateWindows");
    Ruhe();
    Display* d = XOpenDisplay(nullptr);
    GC gc = XCreateGC(d, f.X(), 0, nullptr);
    XSetForeground(d, gc, 0x00FF00);
    // Green is used by neither image: wherever it survives, nothing was put, and wherever it is
    // gone, something was.
    XFillRectangle(d, f.X(), gc, 0, 0, 64, 48);
    XSync(d, False);
    // The counters run on through the whole process, so only the difference between the two
    // readings says anything about this update.
    const appkit::Gezeigt vorher = appkit::GezeigtBisher();
    for (const R& t : teile) Sende<void>(ebene, "setNeedsDisplayInRect:", t);
    Sende<void>(ebene, "setContents:", Flaechenbild(0xFF0000FFu, 64, 48));
    Sende<void>(App(), "updateWindows");
    Ruhe();
    const appkit::Gezeigt nachher = appkit::GezeigtBisher();
    // Two rectangles make two puts on the chosen route and none on the other, which also shows
    // that the refusal took effect.
    EXPECT_EQ(nachher.Geteilt - vorher.Geteilt, fall.ohneGeteilt ? 0 : 2);
    EXPECT_EQ(nachher.Einzeln - vorher.Einzeln, fall.ohneGeteilt ? 2 : 0);
    XImage* b = XGetImage(d, f.X(), 0, 0, 64, 48, AllPlanes, ZPixmap);
    ASSERT_NE(b, nullptr);
    // Counted and checked once, so a complete failure gives one message and not up to 64 * 48 =
    // 3072.
    int falsch = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        bool drin = false;
        // The right and lower edges are exclusive: the first rectangle covers x from 10 to 17 and
        // y from 5 to 10.
        for (const R& t : teile) drin = drin || (x >= t.x && x < t.x + t.b && y >= t.y && y < t.y + t.h);
        if ((XGetPixel(b, x, y) & 0xFFFFFF) != (drin ? 0x0000FFu : 0x00FF00u)) ++falsch;
      }
    EXPECT_EQ(falsch, 0);
    XDestroyImage(b);
    XFreeGC(d, gc);
    XCloseDisplay(d);
  }
  // The switch is global to the process, so it is put back for the tests that follow.
  appkit::VerweigereGeteilt(false);
}

// What the server shows of a window before any layer image: its background.
unsigned long Grundpixel(unsigned long fenster) {
  Display* d = XOpenDisplay(nullptr);
  XImage* b = XGetImage(d, fenster, 5, 5, 1, 1, AllPlanes, ZPixmap);
  // If no image comes back, the result is a value that none of the expected colours equals, so the
  // caller's comparison fails and nothing is dereferenced.
  const unsigned long p = b ? XGetPixel(b, 0, 0) & 0xFFFFFF : 0xDEADu;
  if (b) XDestroyImage(b);
  XCloseDisplay(d);
  return p;
}

// From its first map, before the first frame, a window shows its background colour: AppKit's
// light window background unless the host set another, never black.
TEST(AppKitFenster, TheBackgroundColourShowsFromTheFirstMap) {
  {
    Fenster f(64, 48);
    f.Zeige();
    EXPECT_EQ(Grundpixel(f.X()), 0xECECECu);
    Pool p;
    // Converted first, because the components are to be compared as sRGB values: 0xEC is 236,
    // hence 236 / 255.
    id farbe = Sende<id>(Sende<id>(f.fenster, "backgroundColor"), "colorUsingColorSpace:",
                         Sende<id>(Klasse("NSColorSpace"), "sRGBColorSpace"));
    EXPECT_EQ(Sende<double>(farbe, "redComponent"), 236 / 255.0);
  }
  {
    Fenster f(64, 48);
    Pool p;
    Sende<void>(f.fenster, "setBackgroundColor:",
                Sende<id>(Klasse("NSColor"), "colorWithSRGBRed:green:blue:alpha:", 32 / 255.0, 64 / 255.0, 96 / 255.0, 1.0));
    f.Zeige();
    // The components 32, 64 and 96 are 0x20, 0x40 and 0x60, set before the window was first shown.
    EXPECT_EQ(Grundpixel(f.X()), 0x204060u);
    // Changed while shown and still without an image: the new colour at once.
    Sende<void>(f.fenster, "setBackgroundColor:",
                Sende<id>(Klasse("NSColor"), "colorWithSRGBRed:green:blue:alpha:", 1.0, 0.5, 0.0, 1.0));
    Ruhe();
    // The half green is 0.5 * 255 = 127.5 and is rounded up to 128, which is 0x80. The getter
    // below still returns the exact 0.5, not the rounded pixel value.
    EXPECT_EQ(Grundpixel(f.X()), 0xFF8000u);
    EXPECT_EQ(Sende<double>(Sende<id>(f.fenster, "backgroundColor"), "greenComponent"), 0.5);
  }
}

// Images of a 16×8 context with the given pixels changed from a grey ground.
id Bild(std::vector<std::pair<int, int>> punkte, int b = 16, int h = 8) {
  void* raum = ostrel_CGColorSpaceCreateDeviceRGB();
  void* k = ostrel_CGBitmapContextCreate(nullptr, b, h, 8, b * 4, static_cast<id>(raum), 8194);
  auto* p = static_cast<std::uint32_t*>(ostrel_CGBitmapContextGetData(static_cast<id>(k)));
  // Alpha is full in the ground and in the changed pixels, so two images differ only where a point
  // was named for one of them.
  std::fill(p, p + b * h, 0xFF808080u);
  for (auto [x, y] : punkte) p[y * b + x] = 0xFF0000FFu;
  void* bild = ostrel_CGBitmapContextCreateImage(static_cast<id>(k));
  ostrel_CGContextRelease(static_cast<id>(k));
  ostrel_CGColorSpaceRelease(static_cast<id>(raum));
  return Sende<id>(static_cast<id>(bild), "autorelease");
}

TEST(AppKitEbene, OnlyTheChangedRectangleIsPutAgain) {
  Pool p;
  using appkit::koordinaten::XRechteck;
  const XRechteck ganz{0, 0, 16, 8};
  struct Fall {
    const char* name;
    // Points set in both images cancel out. In the fourth case (2,1) is common, and (9,6) with
    // (4,4) span x from 4 to 9 and y from 4 to 6, hence {4, 4, 6, 3}.
    std::vector<std::pair<int, int>> alt, neu;
    XRechteck erwartet;
  } faelle[] = {
      {"equal", {{3, 3}}, {{3, 3}}, {0, 0, 0, 0}},
      {"one pixel", {}, {{5, 2}}, {5, 2, 1, 1}},
      {"corners", {}, {{0, 0}, {15, 7}}, {0, 0, 16, 8}},
      {"two rows apart", {{2, 1}}, {{2, 1}, {9, 6}, {4, 4}}, {4, 4, 6, 3}},
      {"last column", {}, {{15, 3}, {15, 4}}, {15, 3, 1, 2}},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The result is the smallest rectangle around all differing pixels, and an empty one at the
    // origin when there are none.
    EXPECT_EQ(appkit::Unterschied(Bild(f.alt), Bild(f.neu), ganz), f.erwartet);
  }
  // Another size is put whole.
  EXPECT_EQ(appkit::Unterschied(Bild({}), Bild({}, 8, 8), ganz), ganz);
}

// A command that talks to our window's connection while it runs: the event loop runs
// until the command's output ends.
std::string WaehrendPumpe(const std::string& befehl) {
  FILE* f = popen(befehl.c_str(), "r");
  int fd = fileno(f);
  // Reading must not block: the command may be waiting for an answer from our window, and that is
  // given only while the event loop runs. A blocking read would leave both sides waiting.
  fcntl(fd, F_SETFL, O_NONBLOCK);
  std::string aus;
  bool ende = false;
  // The condition does the work: each test of it empties the pipe as far as possible. If the
  // command does not end within Pumpe's limit, what has been read so far is returned.
  Pumpe([&] {
    char b[65536];
    for (;;) {
      ssize_t n = read(fd, b, sizeof b);
      if (n > 0) aus.append(b, static_cast<std::size_t>(n));
      else {
        // 0 is the end of the output. A negative result usually means that nothing is there yet,
        // so the loop runs on and tries again.
        ende = n == 0;
        break;
      }
    }
    return ende;
  });
  pclose(f);
  return aus;
}

id Ablage() { return Sende<id>(Klasse("NSPasteboard"), "generalPasteboard"); }
// The symbol is the address of a variable that holds the string, so it is dereferenced once to get
// the object.
id Texttyp() { return *static_cast<id*>(Lader::Symbol(PfadAppKit, "NSPasteboardTypeString")); }

TEST(AppKitAblage, XclipRoundTripsBothWays) {
  ASSERT_TRUE(appkit::HatAnzeige());
  std::string gross(1 << 20, 'x');
  // Breaks up the uniform text so that lost or swapped chunks show: position 0 becomes 'a', 97
  // becomes 't' (97 % 26 = 19), 194 becomes 'm' (12).
  for (std::size_t i = 0; i < gross.size(); i += 97) gross[i] = 'a' + static_cast<char>(i % 26);
  struct Fall {
    const char* name;
    std::string text;
  } faelle[] = {{"short with umlauts", "Grüße aus Köln – „Ostrel“"}, {"one MiB in INCR chunks", gross}};
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Pool p;
    // Ours to xclip.
    Sende<std::int64_t>(Ablage(), "clearContents");
    ASSERT_TRUE(Sende<BOOL>(Ablage(), "setString:forType:",
                            Sende<id>(Klasse("NSString"), "stringWithUTF8String:", f.text.c_str()), Texttyp()));
    // xclip has to ask our application for the text, so the loop must run during the command;
    // waiting for it without the loop would leave its request unanswered.
    std::string gelesen = WaehrendPumpe("xclip -selection clipboard -o 2>&1");
    EXPECT_EQ(gelesen.size(), f.text.size()) << gelesen.substr(0, 200);
    // Compared as a plain truth value, because a failed EXPECT_EQ would print both texts, up to
    // one MiB each.
    EXPECT_TRUE(gelesen == f.text);
    // xclip's to ours: it takes the selection, we read it within the second.
    std::string datei = std::string(OSTREL_BINARY_DIR) + "/ablage_eingabe.txt";
    // Passed through a file, so neither the shell's quoting nor the limit on command length
    // touches the text.
    FILE* d = std::fopen(datei.c_str(), "wb");
    std::fwrite(f.text.data(), 1, f.text.size(), d);
    std::fclose(d);
    // Read before xclip starts, so that the change of owner cannot slip in ahead of the reading
    // and leave the wait below without an end.
    auto stand = Sende<std::int64_t>(Ablage(), "changeCount");
    // With -l 1 xclip serves one request and then ends. Its output is redirected, so the half that
    // stays in the background keeps no pipe of this command open.
    Befehl("xclip -selection clipboard -i -l 1 '" + datei + "' >/dev/null 2>&1");
    // xclip's background half takes the selection when it is ready: we see it lose ours.
    ASSERT_TRUE(Pumpe([&] { return Sende<std::int64_t>(Ablage(), "changeCount") != stand; }));
    id s = Sende<id>(Ablage(), "stringForType:", Texttyp());
    ASSERT_NE(s, nullptr);
    std::string angekommen = Sende<const char*>(s, "UTF8String");
    EXPECT_EQ(angekommen.size(), f.text.size());
    EXPECT_TRUE(angekommen == f.text);
  }
}

TEST(AppKitAblage, SilentOwnerGivesNothingWithinASecond) {
  ASSERT_TRUE(appkit::HatAnzeige());
  Pool p;
  // A client that owns CLIPBOARD and never answers.
  Display* stumm = XOpenDisplay(nullptr);
  // The window is not mapped; it exists because a selection needs a window as its owner.
  Window w = XCreateSimpleWindow(stumm, DefaultRootWindow(stumm), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(stumm, XInternAtom(stumm, "CLIPBOARD", False), w, CurrentTime);
  // The change of owner has to be with the server before Ruhe, so that our side knows of it when
  // the read begins.
  XSync(stumm, False);
  Ruhe();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Sende<id>(Ablage(), "stringForType:", Texttyp()), nullptr);
  // More than the one second of the limit itself, to leave room on a slow machine, yet still far
  // from hanging.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  // Closed only after the measurement: closing destroys the window and with it the ownership, and
  // the silent case would be gone.
  XCloseDisplay(stumm);
}

TEST(AppKitZeiger, TheCursorsNameReachesXFixes) {
  Fenster f(200, 100);
  f.Zeige();
  R r = Rechteck(f.fenster, "frame");
  Xtest t;
  // Moves the pointer 50 pixels into the window, with the frame's top edge converted to X's count.
  // XFixes reports the cursor shown at the pointer, so outside the window our cursor would not be
  // seen.
  XTestFakeMotionEvent(t.d, -1, static_cast<int>(r.x) + 50, 1024 - static_cast<int>(r.y + r.h) + 50, CurrentTime);
  XSync(t.d, False);
  Ruhe();
  struct Fall {
    const char* klassenmethode;
    const char* name;
  } faelle[] = {{"IBeamCursor", "xterm"}, {"pointingHandCursor", "hand2"}, {"arrowCursor", "left_ptr"},
                {"resizeLeftRightCursor", "sb_h_double_arrow"}};
  for (auto& fall : faelle) {
    SCOPED_TRACE(fall.klassenmethode);
    Sende<void>(Sende<id>(Klasse("NSCursor"), fall.klassenmethode), "set");
    // Sends the cursor change through to the server before the second connection asks for the
    // picture.
    Ruhe();
    XFixesCursorImage* b = XFixesGetCursorImage(t.d);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->name, fall.name);
    XFree(b);
  }
}

}  // namespace
}  // namespace ostrel::plattform

namespace ostrel::plattform {
namespace {

// A drag inside the application: the source view begins a session on a press, the
// pointer moves over another window's view that takes text, and the release drops there.
std::vector<std::string> ziehen;
// Runs as mouseDown: of the source view. The session asks the source for its mask before it
// returns, so "maske 1" stands ahead of "begonnen" in the expected list.
void ZQuelleRunter(id self, SEL, id e) {
  Pool p;
  id eintrag = Sende<id>(Sende<id>(Sende<id>(Klasse("NSPasteboardItem"), "alloc"), "init"), "autorelease");
  Sende<BOOL>(eintrag, "setString:forType:", Text(u"Hallo"), Text(u"public.utf8-plain-text"));
  id objekt = Sende<id>(Sende<id>(Klasse("NSDraggingItem"), "alloc"), "initWithPasteboardWriter:", eintrag);
  Sende<void>(objekt, "setDraggingFrame:contents:", R{0, 0, 32, 32}, static_cast<id>(nullptr));
  id liste = Sende<id>(Klasse("NSArray"), "arrayWithObject:", objekt);
  // The array holds the item from here on, so the reference from alloc is given up; the pasteboard
  // item was autoreleased above.
  Gib(objekt);
  ziehen.push_back(Sende<id>(self, "beginDraggingSessionWithItems:event:source:", liste, e, self) ? "begonnen"
                                                                                                   : "abgelehnt");
}
// The sum 1 + 16 = 17 is what the destination then reads from draggingSourceOperationMask.
std::uint64_t ZMaske(id, SEL, id, std::int64_t kontext) {
  ziehen.push_back("maske " + std::to_string(kontext));
  return 1 | 16;  // copy, move
}
void ZEnde(id, SEL, id, P, std::uint64_t operation) { ziehen.push_back("ende " + std::to_string(operation)); }
// Picks copy out of the two offered operations, and this 1 is what the source hears at the end as
// "ende 1".
std::uint64_t ZBetreten(id, SEL, id info) {
  ziehen.push_back("betreten maske " + std::to_string(Sende<std::uint64_t>(info, "draggingSourceOperationMask")));
  return 1;
}
// Deliberately leaves no record, because the number of updates depends on how many motions arrive.
std::uint64_t ZUeber(id, SEL, id) { return 1; }
void ZVerlassen(id, SEL, id) { ziehen.push_back("verlassen"); }
BOOL ZVorbereiten(id, SEL, id) { return true; }
// Reads the text from the drag's own pasteboard, which shows that the data has travelled along
// with the session and not just the notifications.
BOOL ZAblegen(id, SEL, id info) {
  id ablage = Sende<id>(info, "draggingPasteboard");
  ziehen.push_back("abgelegt " + Utf8(Sende<id>(ablage, "stringForType:", Text(u"public.utf8-plain-text"))));
  return true;
}

TEST(AppKitZiehen, ADragInsideTheApplicationDropsOnAnotherWindowsView) {
  Pool p;
  static Class quelle = [] {
    Class c = NeueKlasse("TestZiehQuelle", "NSView", false);
    Methode(c, "mouseDown:", &ZQuelleRunter, "v@:@");
    Methode(c, "draggingSession:sourceOperationMaskForDraggingContext:", &ZMaske, "Q@:@q");
    Methode(c, "draggingSession:endedAtPoint:operation:", &ZEnde, "v@:@{CGPoint=dd}Q");
    Fertig(c);
    return c;
  }();
  static Class ziel = [] {
    Class c = NeueKlasse("TestZiehZiel", "NSView", false);
    Methode(c, "draggingEntered:", &ZBetreten, "Q@:@");
    Methode(c, "draggingUpdated:", &ZUeber, "Q@:@");
    Methode(c, "draggingExited:", &ZVerlassen, "v@:@");
    Methode(c, "prepareForDragOperation:", &ZVorbereiten, "B@:@");
    Methode(c, "performDragOperation:", &ZAblegen, "B@:@");
    Fertig(c);
    return c;
  }();
  // These windows have no fixture: the caller owns what is returned and closes and releases it at
  // the end of the test. The content view stays with its window, so the local reference is given
  // up.
  auto fenster = [](Class k, P obenLinks) {
    id f = Sende<id>(Sende<id>(Klasse("NSWindow"), "alloc"), "initWithContentRect:styleMask:backing:defer:",
                     R{0, 0, 200, 120}, std::uint64_t{15}, std::uint64_t{2}, false);
    Sende<void>(f, "setReleasedWhenClosed:", false);
    id a = Sende<id>(Sende<id>(reinterpret_cast<id>(k), "alloc"), "initWithFrame:", R{0, 0, 200, 120});
    Sende<void>(f, "setContentView:", a);
    Gib(a);
    Sende<void>(f, "setFrameTopLeftPoint:", obenLinks);
    Sende<void>(f, "makeKeyAndOrderFront:", static_cast<id>(nullptr));
    return f;
  };
  // Top-left corners on the 1280×1024 screen: X (100, 100) and (700, 100).
  id a = fenster(quelle, P{100, 924});
  id b = fenster(ziel, P{700, 924});
  // A view takes part as a destination only for types it has registered, so this has to come
  // before the drag.
  Sende<void>(Sende<id>(b, "contentView"), "registerForDraggedTypes:",
              Sende<id>(Klasse("NSArray"), "arrayWithObject:", Text(u"public.utf8-plain-text")));
  Ruhe();
  Xtest t;
  XTestFakeMotionEvent(t.d, -1, 150, 150, CurrentTime);
  XTestFakeButtonEvent(t.d, 1, True, CurrentTime);
  // Goes from 200 to 740 in steps of 60. The source window ends at 300 and the target begins at
  // 700, so the last motion is the one that enters the target.
  for (int x = 200; x <= 780; x += 60) XTestFakeMotionEvent(t.d, -1, x, 150, CurrentTime);
  XTestFakeButtonEvent(t.d, 1, False, CurrentTime);
  XSync(t.d, False);
  const bool geendet = Pumpe([&] { return !ziehen.empty() && ziehen.back().rfind("ende", 0) == 0; });
  ASSERT_TRUE(geendet);
  // No "verlassen" here: a drop ends the stay over the destination without a leave.
  EXPECT_EQ(ziehen, (std::vector<std::string>{"maske 1", "begonnen", "betreten maske 17", "abgelegt Hallo", "ende 1"}));
  // Escape cancels: the destination is left, the source hears no operation.
  ziehen.clear();
  XTestFakeMotionEvent(t.d, -1, 150, 150, CurrentTime);
  XTestFakeButtonEvent(t.d, 1, True, CurrentTime);
  XTestFakeMotionEvent(t.d, -1, 760, 150, CurrentTime);
  XSync(t.d, False);
  // Waits until the destination has been entered; an Escape sent earlier could cancel before that,
  // and there would be no leave to observe.
  ASSERT_TRUE(Pumpe([&] { return ziehen.size() >= 3; }));
  XTestFakeKeyEvent(t.d, XKeysymToKeycode(t.d, XK_Escape), True, CurrentTime);
  XTestFakeKeyEvent(t.d, XKeysymToKeycode(t.d, XK_Escape), False, CurrentTime);
  // The button is released after the cancel, so it does not stay pressed on the server. By then
  // the session is over and this release must not drop anything.
  XTestFakeButtonEvent(t.d, 1, False, CurrentTime);
  XSync(t.d, False);
  ASSERT_TRUE(Pumpe([&] { return !ziehen.empty() && ziehen.back().rfind("ende", 0) == 0; }));
  EXPECT_EQ(ziehen, (std::vector<std::string>{"maske 1", "begonnen", "betreten maske 17", "verlassen", "ende 0"}));
  for (id f : {a, b}) {
    Sende<void>(f, "close");
    Gib(f);
  }
  Ruhe();
}

}  // namespace
}  // namespace ostrel::plattform
