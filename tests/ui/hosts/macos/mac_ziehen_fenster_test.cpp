// Drags and drops of a host window: what a drop's pasteboard gives the toolkit, the
// answers the window gives from its tree, a drag out read back through the drop formats,
// and whole drags a user makes with the pointer between two elements of one window on a
// private Xvfb.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "tests/ui/hosts/macos/wachhund.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/core/ereignis_args.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/hosts/macos/objc_klasse.h"
#include "ui/input/drag_drop.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/zieh_vorgang.h"
#include "ui/platform/appkit/fenster.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/ui/platform/appkit/x_fehler.h"
#undef None  // the effects' None below

namespace ostrel::ui::macos {
namespace {

// The comma expression calls Umgebung for its effect while the globals are initialised, before the
// tests run; the bool merely gives that call a place to stand. The callback closes the toolkit's
// own display connection.
const bool server = (testen::Xvfb::Umgebung([] { plattform::appkit::SchliesseAnzeige(); }), true);

Handle S(const char* n) { return ObjC::Sel(n); }
Handle K(const char* n) { return ObjC::Klasse(n); }

// Asks the X server about the window, not the toolkit. The tests wait for this before they send
// pointer input, because synthetic events go to whatever the server has at that screen position.
bool Gezeigt(Display* x, const MacFenster& f) {
  return testen::XGezeigt(x, plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(f.get_NSWindow())));
}

// A dragging information as another application's drag gives it: its own pasteboard, no
// source of ours.
struct Info {
  // An Objective-C handle to the pasteboard, which the struct does not release.
  Handle tafel = 0;
  // The operations the dragging source offers, as NSDragOperation bits.
  std::uint64_t maske = 0;
  MacPunkt ort{};
  // Zero means the source lies in another application.
  Handle quelle = 0;
};
// The fake object carries no state of its own: its methods read this pointer. It must point to a
// live Info for as long as the object may be asked, so each test sets it before the calls and
// clears it after releasing the object.
Info* info = nullptr;
// The two unnamed parameters here and below are the receiver and the selector, which the
// Objective-C runtime passes to every method.
std::uint64_t IMaske(Handle, Handle) { return info->maske; }
MacPunkt IOrt(Handle, Handle) { return info->ort; }
Handle IQuelle(Handle, Handle) { return info->quelle; }
Handle ITafel(Handle, Handle) { return info->tafel; }
// The cast to an integer drops the function's type, so the encoding in typen must describe the
// real signature. For IMaske, "Q@:" stands for an unsigned 64-bit result, a receiver and a
// selector; a mismatch would go unnoticed by the compiler.
template <class F>
ObjCMethode M(const char* sel, const char* typen, F* f) {
  return {sel, typen, reinterpret_cast<std::intptr_t>(f)};
}
// The class is built on the first call and kept in a static, since the runtime accepts a class
// name just once per process. The instance comes from alloc and init, so the caller owns it and
// has to release it.
Handle NeueInfo() {
  static const Handle klasse = ObjCKlasse::Baue(
      "OstrelTestZiehInfo", "NSObject",
      {M("draggingSourceOperationMask", "Q@:", &IMaske), M("draggingLocation", "{CGPoint=dd}@:", &IOrt),
       M("draggingSource", "@@:", &IQuelle), M("draggingPasteboard", "@@:", &ITafel)},
      {});
  return ObjC::Id(ObjC::Id(klasse, S("alloc")), S("init"));
}

// A pasteboard whose items carry (type, text) pairs.
using Eintrag = std::vector<std::pair<std::string, std::u16string>>;
// Each inner list becomes one pasteboard item, and its pairs become the representations of that
// item. The array is autoreleased, so callers open a pool first.
Handle Tafel(const std::vector<Eintrag>& eintraege) {
  Handle tafel = ObjC::Id(K("NSPasteboard"), S("pasteboardWithName:"), ObjC::Text(u"Ostrel Test"));
  Handle liste = ObjC::Id(K("NSMutableArray"), S("array"));
  for (const auto& e : eintraege) {
    Handle item = ObjC::Id(ObjC::Id(K("NSPasteboardItem"), S("alloc")), S("init"));
    for (const auto& [typ, text] : e) ObjC::B(item, S("setString:forType:"), ObjC::Text(text), ObjC::Text(Utf8ZuUtf16(typ)));
    ObjC::V(liste, S("addObject:"), item);
    // The array retains the item when it is added, so the reference from alloc is given up here.
    ObjC::V(item, ObjC::SelRelease());
  }
  ObjC::B(tafel, S("writeObjects:"), liste);
  return tafel;
}

// Runs `tue` once inside a host run with one shown window, then closes it.
template <class F>
void MitFenster(F&& tue) {
  // A failing ASSERT returns from this helper alone: `tue` is then not run and the calling test
  // goes on after the call.
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Ablage", 240, 90});
    // An ASSERT that fails inside `tue` leaves just that lambda, so the Dispose below still runs
    // and the host's run is not left waiting for an open window.
    tue(*fenster);
    fenster->Dispose();
  });
}

// Takes anything that tests as a bool and can be dereferenced. A missing list becomes an empty
// one, so the cases need not tell the two apart.
std::vector<std::u16string> Liste(const auto& l) { return l ? std::vector<std::u16string>(l->begin(), l->end()) : std::vector<std::u16string>{}; }

TEST(MacFensterZiehen, WhatADropsPasteboardGivesTheToolkit) {
  // In ASCII one UTF-16 unit is one byte of UTF-8, so the 65536-byte limit is also the length of
  // the expected prefix.
  const std::u16string lang(70000, u'a');
  std::vector<Eintrag> vieleAdressen;
  // One item more than the limit of 10000, so exactly one address has to be dropped.
  for (int i = 0; i < 10001; ++i) vieleAdressen.push_back({{"public.url", u"https://x.test/" + Utf8ZuUtf16(std::to_string(i))}});
  struct Fall {
    const char* name;
    std::vector<Eintrag> eintraege;
    std::vector<std::u16string> dateien, adressen;
    std::optional<std::u16string> text, html;
    std::size_t anzahlAdressen = 0;  // checked instead of the list when set
  };
  const Fall faelle[] = {
      {"two files from a file manager",
       {{{"public.file-url", u"file:///tmp/eins.txt"}}, {{"public.file-url", u"file:///tmp/zwei%20drei.txt"}}},
       {u"/tmp/eins.txt", u"/tmp/zwei drei.txt"}, {}, std::nullopt, std::nullopt},
      {"only addresses give no files",
       {{{"public.url", u"https://ostrel.test/a"}}, {{"public.url", u"https://ostrel.test/b"}}},
       {}, {u"https://ostrel.test/a", u"https://ostrel.test/b"}, std::nullopt, std::nullopt},
      {"a file address wins over the item's address",
       {{{"public.file-url", u"file:///tmp/x"}, {"public.url", u"https://ostrel.test/x"}}},
       {u"/tmp/x"}, {}, std::nullopt, std::nullopt},
      {"the first text and the first html win",
       {{{"public.html", u"<b>1</b>"}}, {{"public.utf8-plain-text", u"erster"}},
        {{"public.utf8-plain-text", u"zweiter"}, {"public.html", u"<b>2</b>"}}},
       {}, {}, u"erster", u"<b>1</b>"},
      {"a string is read up to 65536 bytes", {{{"public.utf8-plain-text", lang}}}, {}, {}, lang.substr(0, 65536),
       std::nullopt},
      {"at most 10000 items", vieleAdressen, {}, {}, std::nullopt, std::nullopt, 10000},
      {"nothing accepted", {{{"public.tiff", u"x"}}}, {}, {}, std::nullopt, std::nullopt},
  };
  MitFenster([&](MacFenster& f) {
    for (const auto& fall : faelle) {
      SCOPED_TRACE(fall.name);
      // One pool per case frees the autoreleased pasteboard objects before the next case fills its
      // own.
      ObjC::Pool pool;
      Info i{Tafel(fall.eintraege), 1, {}, 0};
      info = &i;
      Handle h = NeueInfo();
      auto daten = f.LiesZiehdaten(h);
      ObjC::V(h, ObjC::SelRelease());
      info = nullptr;
      ASSERT_NE(daten, nullptr);
      EXPECT_EQ(Liste(daten->GetFiles()), fall.dateien);
      if (fall.anzahlAdressen) EXPECT_EQ(Liste(daten->GetAdressen()).size(), fall.anzahlAdressen);
      else EXPECT_EQ(Liste(daten->GetAdressen()), fall.adressen);
      EXPECT_EQ(daten->GetText(), fall.text);
      auto html = daten->GetData(DataObject::FormatHtml);
      // The has_value test comes first because any_cast throws on an empty value; absent html thus
      // compares as nullopt. A value of another type would still throw and fail the test.
      EXPECT_EQ(html.has_value() ? std::optional(std::any_cast<std::u16string>(html)) : std::nullopt, fall.html);
    }
  });
}

// What another X program reads of the clipboard: the window cuts a long text at 4 MiB of
// UTF-8, between two characters.
TEST(MacFensterZiehen, TheClipboardKeepsAtMostFourMebibytesAndNeverSplitsACharacter) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  const std::string ordner = testing::TempDir();
  struct Fall {
    const char* name;
    std::u16string text;
    std::size_t bytes;
    std::string ende;
  };
  std::u16string lachen;
  // U+1F600 takes four bytes in UTF-8, so 1048577 of them make 4194308 bytes, one character over
  // the limit. Cut at 4194304, the text holds 1048576 whole characters and ends with the complete
  // four-byte sequence.
  for (int i = 0; i < 1048577; ++i) lachen += u"\U0001F600";
  const Fall faelle[] = {{"ascii", std::u16string(5000000, u'a'), 4194304, "aaaa"},
                         {"vier Bytes", lachen, 4194304, "\xF0\x9F\x98\x80"}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    MacHost host;
    wache::Wachhund wachhund(std::chrono::seconds(60));
    std::shared_ptr<MacFenster> fenster;
    std::vector<Abo> abos;
    // The case's index in the array goes into the file name, so the two cases do not read each
    // other's output.
    const std::string datei = ordner + "/ostrel_ablage_" + std::to_string(&fall - faelle) + ".txt";
    const std::string fertig = datei + ".fertig";
    // Leftovers of an earlier run must go first: an old marker would end the wait before xclip had
    // read anything.
    std::remove(datei.c_str());
    std::remove(fertig.c_str());
    int takte = 0;
    host.Starte([&] {
      fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Ablage", 200, 100});
      abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
        // Asks for the next frame on every tick, because the ticks double as the polling loop for
        // the marker file.
        fenster->FordereBildAn();
        if (++takte == 1) {
          EXPECT_TRUE(fenster->SchreibeText(fall.text));
          // xclip reads in the background while this run serves the selection.
          testen::Befehl("(xclip -selection clipboard -o > '" + datei + "'; touch '" + fertig + "') > /dev/null 2>&1 &");
          return;
        }
        // The shell creates the marker after xclip has exited, so once it can be opened the text
        // file is complete. Looking for the text file itself could find it half written.
        if (FILE* f = std::fopen(fertig.c_str(), "r")) {
          std::fclose(f);
          fenster->Dispose();
        }
      }));
      fenster->Zeige();
    });
    std::string gelesen;
    if (FILE* f = std::fopen(datei.c_str(), "rb")) {
      char puffer[65536];
      std::size_t n;
      while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0) gelesen.append(puffer, n);
      std::fclose(f);
    }
    EXPECT_EQ(gelesen.size(), fall.bytes);
    // Compares the last four bytes, or fewer if less was read. The min keeps the subtraction from
    // wrapping around for an empty file, where substr would throw.
    EXPECT_EQ(gelesen.substr(gelesen.size() - std::min<std::size_t>(gelesen.size(), 4)), fall.ende);
    std::remove(datei.c_str());
    std::remove(fertig.c_str());
  }
}

// A tree of two elements: a source on the left, a drop target on the right whose
// handlers choose `wahl` (None refuses).
struct Baum {
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::shared_ptr<test::Feld> links = test::NeuesFeld("links"), rechts = test::NeuesFeld("rechts");
  // Read anew at every event through the captured this, so a test may set it after construction.
  DragDropEffects wahl = DragDropEffects::Copy;
  std::vector<std::string> gesehen;  // the target's drag events
  std::shared_ptr<const DataObject> abgelegt;
  // The effects the source allowed, as the latest drag event reported them.
  DragDropEffects erlaubtGesehen = DragDropEffects::None;
  Baum() {
    tafel->AddVisualChild(links.get());
    tafel->AddVisualChild(rechts.get());
    // The two elements split a window of 240 by 90 at x = 120. A point at x = 40 hits the left one
    // and one at x = 180 the right one; the tests rely on these positions.
    tafel->lagen = {{0, 0, 120, 90}, {120, 0, 120, 90}};
    // The left element is not given this property, so the drop target is the right one alone.
    rechts->SetValue(UIElement::AllowDropProperty, true);
    // The handlers capture this, so a Baum must stay where it was built while its elements can
    // still raise events.
    auto merke = [this](const char* was) {
      return [this, was](UIElement&, DragEventArgs& a) {
        gesehen.push_back(was);
        erlaubtGesehen = a.Erlaubt;
        // Leaving offers no choice of effect, so that event's arguments stay untouched.
        if (std::string(was) != "Verlassen") a.Effekt = wahl;
        if (std::string(was) == "Ablegen") abgelegt = a.Daten;
      };
    };
    rechts->AddHandler(UIElement::DragEnterEvent, merke("Betreten"));
    rechts->AddHandler(UIElement::DragOverEvent, merke("Ueber"));
    rechts->AddHandler(UIElement::DragLeaveEvent, merke("Verlassen"));
    rechts->AddHandler(UIElement::DropEvent, merke("Ablegen"));
  }
};

TEST(MacFensterZiehen, TheDropAnswersFollowTheTreesChoice) {
  using E = DragDropEffects;
  // The mask is what the source offers and the answer is what the window returns, both as
  // NSDragOperation bits: 1 is copy, 16 is move, 0 refuses. A target choosing Move and Copy
  // against mask 1 shares the copy and answers 1; one choosing just Move shares nothing and
  // answers 0.
  struct Fall {
    E wahl;
    NSDragOperation maske, antwort;
    bool abgelegt;
  };
  const Fall faelle[] = {
      {E::Copy, 1 | 16, 1, true},          // the target copies
      {E::Move, 1 | 4 | 16, 16, true},     // the target moves
      {E::Move | E::Copy, 1, 1, true},     // a mover takes a copy when only copies are offered
      {E::Move, 1, 0, false},              // a mover refuses a copy
      {E::None, 1 | 16, 0, false},         // the target refuses
  };
  MitFenster([&](MacFenster& f) {
    {
      // This block has to come before the first Fensterbindung, since it needs the window without
      // a tree.
      ObjC::Pool pool;
      Info i{Tafel({{{"public.utf8-plain-text", u"Hallo"}}}), 1, {180, 40}, 0};
      info = &i;
      Handle h = NeueInfo();
      EXPECT_EQ(f.Darueber(h, true), 0u) << "no tree, no answer";
      EXPECT_FALSE(f.LegeAb(h));
      ObjC::V(h, ObjC::SelRelease());
      info = nullptr;
    }
    for (const auto& fall : faelle) {
      SCOPED_TRACE(static_cast<int>(fall.wahl));
      Baum baum;
      baum.wahl = fall.wahl;
      Fensterbindung bindung(f, baum.tafel);
      ASSERT_EQ(f.get_Eingabeverwaltung(), &bindung.get_Eingabe());
      f.BildTakt.Ausloesen(16);  // laid out, so the target is hit
      ObjC::Pool pool;
      Info i{Tafel({{{"public.utf8-plain-text", u"Hallo"}}}), fall.maske, {180, 40}, 0};
      info = &i;
      Handle h = NeueInfo();
      // The flag is true when the drag enters and false when it moves on. Entering raises Betreten
      // and Ueber, the second call one more Ueber, which gives the first three entries expected
      // below.
      EXPECT_EQ(f.Darueber(h, true), fall.antwort);
      EXPECT_EQ(f.Darueber(h, false), fall.antwort);
      EXPECT_EQ(f.LegeAb(h), fall.abgelegt);
      // While a dialog blocks the window's input, a drop reaches nothing and is refused.
      f.set_EingabeGesperrt(true);
      EXPECT_EQ(f.Darueber(h, true), 0u);
      EXPECT_FALSE(f.LegeAb(h));
      f.set_EingabeGesperrt(false);
      ObjC::V(h, ObjC::SelRelease());
      info = nullptr;
      // Compared after the calls with input blocked. In the accepted cases the list still ends
      // with Ablegen, so those calls raised no further event on the target.
      const std::vector<std::string> erwartet =
          fall.abgelegt ? std::vector<std::string>{"Betreten", "Ueber", "Ueber", "Ablegen"}
                        : std::vector<std::string>{"Betreten", "Ueber", "Ueber", "Verlassen"};
      EXPECT_EQ(baum.gesehen, erwartet);
      if (fall.abgelegt) {
        ASSERT_NE(baum.abgelegt, nullptr);
        EXPECT_EQ(baum.abgelegt->GetText(), u"Hallo");
      }
      // All cases share one window, so the tree is detached before the next case binds its own;
      // the check below confirms that the window let go of the input manager.
      bindung.Dispose();
      EXPECT_EQ(f.get_Eingabeverwaltung(), nullptr);
    }
  });
}

// The steps run in the first tick after the window is on screen: two refused starts, one real
// drag, a second start refused while it runs, a read of the pasteboard, then Escape. The coroutine
// waiting for the drag disposes the window, which ends the run, and the collected results are
// checked afterwards.
TEST(MacFensterZiehen, ADragOutReadsBackThroughTheDropFormatsAndEscapeEndsItWithNone) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  // A connection of the test's own, used to look at the window and to send input, separate from
  // the one the toolkit uses.
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  std::vector<Abo> abos;
  std::vector<std::u16string> zurueck, adressen;
  std::optional<std::u16string> text;
  std::optional<DragDropEffects> ergebnis;
  std::string zweiter, ohneDaten, leererPfad;
  std::uint64_t maske = 0;
  int loslassen = 0, takte = 0;
  bool konnteDanach = false;
  // Space, umlaut, percent, hash and question mark have a special meaning in a file URL or must be
  // escaped there; a percent sign, for instance, travels as %25. Each path must come back
  // unchanged.
  const std::vector<std::u16string> pfade = {u"/tmp/Ostrel Ziehen/ä b.txt", u"/tmp/100%.txt", u"/tmp/a#b?c"};
  // A coroutine lambda keeps its captures in the lambda object, not in the coroutine's frame.
  // `warte` is therefore a named local that outlives the run; a temporary would leave the resumed
  // body with dangling references.
  auto warte = [&](Aufgabe<DragDropEffects> a) -> Aufgabe<void> {
    ergebnis = co_await std::move(a);
    konnteDanach = fenster->get_KannZiehenHinaus();
    fenster->Dispose();
  };
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Hinaus", 240, 90});
    abos.push_back(fenster->Eingabe.Abonniere([&](const EingabeEreignis& e) {
      if (e.get_Art() == EingabeArt::ZeigerLosgelassen && e.get_GeaenderteTaste() == ZeigerTasten::Links) ++loslassen;
    }));
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      // The body runs once. Until the window is on screen, each tick just asks for another one.
      if (takte > 0) return;
      if (!Gezeigt(x, *fenster)) {
        fenster->FordereBildAn();
        return;
      }
      ++takte;
      // The error has to come from the call itself: the returned task is discarded, so an error
      // stored in it would not reach the catch.
      try {
        (void)fenster->ZieheHinausAsync(nullptr, DragDropEffects::Copy);
      } catch (const NullArgumentFehler& f) {
        ohneDaten = f.Parameter();
      }
      auto schlecht = std::make_shared<DataObject>();
      const std::u16string leer[] = {u""};
      schlecht->SetFiles(leer);
      try {
        (void)fenster->ZieheHinausAsync(schlecht, DragDropEffects::Copy);
      } catch (const ArgumentFehler& f) {
        leererPfad = f.what();
      }
      EXPECT_TRUE(fenster->get_KannZiehenHinaus()) << "a refused drag starts nothing";
      auto daten = std::make_shared<DataObject>();
      daten->SetFiles(pfade);
      const std::u16string web[] = {u"https://ostrel.test/seite?a=1"};
      daten->SetAdressen(web);
      daten->SetText(u"Text dabei");
      auto aufgabe = fenster->ZieheHinausAsync(daten, DragDropEffects::Copy | DragDropEffects::Link);
      EXPECT_FALSE(fenster->get_KannZiehenHinaus());
      try {
        (void)fenster->ZieheHinausAsync(daten, DragDropEffects::Copy);
      } catch (const UngueltigeOperation& f) {
        zweiter = f.what();
      }
      maske = fenster->QuellMaske();
      // What another application would read off the system's drag pasteboard.
      Handle sitzungsInfo = ObjC::Id(ObjC::Id(K("_NSZiehInfo"), S("alloc")), S("init"));
      // Wraps the real pasteboard in the fake information with no source, so that the window reads
      // the formats back instead of recognising its own drag.
      Info i{ObjC::Id(sitzungsInfo, S("draggingPasteboard")), 1, {}, 0};
      info = &i;
      Handle h = NeueInfo();
      auto gelesen = fenster->LiesZiehdaten(h);
      ObjC::V(h, ObjC::SelRelease());
      ObjC::V(sitzungsInfo, ObjC::SelRelease());
      info = nullptr;
      zurueck = Liste(gelesen->GetFiles());
      adressen = Liste(gelesen->GetAdressen());
      text = gelesen->GetText();
      // Starts waiting before Escape is sent. The empty handler drops an exception from the
      // coroutine; `ergebnis` would then stay empty and fail the check after the run.
      StarteFrei(warte(std::move(aufgabe)), [](std::exception_ptr) {});
      // Over the window, so its keys reach it whether X focuses it or the pointer.
      Window w = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
      Window kind;
      int wx, wy;
      // XTest takes positions on the root window, so the window's origin is translated first. The
      // call insists on a place for a child window, which goes unused.
      XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &wx, &wy, &kind);
      XTestFakeMotionEvent(x, -1, wx + 100, wy + 45, CurrentTime);
      XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Escape), True, CurrentTime);
      XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Escape), False, CurrentTime);
      // Xlib buffers requests; without the flush the events could stay in this connection while
      // the run waits for them.
      XFlush(x);
    }));
    fenster->Zeige();
  });
  XCloseDisplay(x);
  EXPECT_EQ(ohneDaten, "daten");
  EXPECT_NE(leererPfad.find("Dateiadresse"), std::string::npos) << leererPfad;
  EXPECT_EQ(zweiter, "Es wird schon hinaus gezogen.");
  EXPECT_EQ(maske, 3u);  // Copy and Link
  EXPECT_EQ(zurueck, pfade);
  EXPECT_EQ(adressen, (std::vector<std::u16string>{u"https://ostrel.test/seite?a=1"}));
  EXPECT_EQ(text, u"Text dabei");
  EXPECT_EQ(ergebnis, DragDropEffects::None);
  EXPECT_TRUE(konnteDanach);
  // The test sends no button event at all, so the one release counted here was raised by the
  // window itself when the drag ended.
  EXPECT_EQ(loslassen, 1) << "the release the system kept";
}

// A user's drag with the pointer: pressed on the left element, out of the window (the
// toolkit hands the drag to the system), back onto the right element, released there or
// cancelled with Escape.
struct Zug {
  const char* name;
  // What the source allows, and what the target chooses in its handlers.
  DragDropEffects erlaubt, wahl;
  bool escape;
  DragDropEffects ende;
  // The target's events in the order expected.
  std::vector<std::string> gesehen;
};

// Entering gives enter and over, every later move and the release's own position an over.
void PrintTo(const Zug& z, std::ostream* os) { *os << z.name; }

class MacFensterZug : public ::testing::TestWithParam<Zug> {};

// The left element starts the drag on a move with the button held, and the frame ticks first send
// the whole gesture and then watch for its end. Effects and events are checked after the run, when
// both the toolkit's drag and the window's drag out are finished.
TEST_P(MacFensterZug, ThePointersDragBetweenTwoElements) {
  const Zug& zug = GetParam();
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  Baum baum;
  baum.wahl = zug.wahl;
  std::unique_ptr<Fensterbindung> bindung;
  std::vector<Abo> abos;
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  auto daten = std::make_shared<DataObject>();
  daten->SetText(u"gezogen");
  daten->SetData(u"Ostrel.Probe", std::u16string(u"nur hier"));
  std::shared_ptr<ZiehVorgang> vorgang;
  bool uebergeben = false;
  // Starts one drag: further moves with the button held find `vorgang` set and do nothing.
  baum.links->AddHandler(UIElement::PointerMovedEvent, [&](UIElement& e, PointerEventArgs& a) {
    if (!vorgang && a.Tasten == ZeigerTasten::Links) vorgang = DragDrop::DoDragDrop(&e, daten, zug.erlaubt);
  });
  int takte = 0;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Zug", 240, 90});
    bindung = std::make_unique<Fensterbindung>(*fenster, baum.tafel);
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      fenster->FordereBildAn();
      // The count stays at zero until the window is on screen, so the gesture goes out on the tick
      // after the first one that saw it.
      if (takte == 0 && !Gezeigt(x, *fenster)) return;
      ++takte;
      if (takte == 2) {
        Window w = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
        Window kind;
        int wx, wy;
        XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &wx, &wy, &kind);
        // Pressed at x = 40 and moved to 60, both on the left element; the second move is the one
        // that starts the drag, as the button is down by then.
        XTestFakeMotionEvent(x, -1, wx + 40, wy + 45, CurrentTime);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XTestFakeMotionEvent(x, -1, wx + 60, wy + 45, CurrentTime);
        XTestFakeMotionEvent(x, -1, wx - 30, wy + 45, CurrentTime);  // out: the system drags
        // Entering at 180 gives Betreten and Ueber, the move to 190 another Ueber and the release
        // a last one before Ablegen. With Escape the drag ends before the release, so that last
        // Ueber is absent and Verlassen follows.
        XTestFakeMotionEvent(x, -1, wx + 180, wy + 45, CurrentTime);
        XTestFakeMotionEvent(x, -1, wx + 190, wy + 50, CurrentTime);
        if (zug.escape) {
          XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Escape), True, CurrentTime);
          XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Escape), False, CurrentTime);
        }
        // Released after Escape as well, or the server would keep the button down for the next
        // test.
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
        return;
      }
      // Noted while the drag runs, so the check after the run does not depend on what the flag
      // says at the end.
      if (vorgang && vorgang->get_Uebergeben()) uebergeben = true;
      // Ends once the toolkit's drag ended and the window has no drag out left.
      if (vorgang && !vorgang->get_Laeuft() && fenster->get_KannZiehenHinaus()) {
        // The binding was made with a reference to the window, so it goes first.
        bindung.reset();
        fenster->Dispose();
      }
    }));
    fenster->Zeige();
  });
  XCloseDisplay(x);
  ASSERT_NE(vorgang, nullptr) << zug.name;
  EXPECT_TRUE(uebergeben);
  EXPECT_EQ(vorgang->get_Endeffekt(), zug.ende);
  EXPECT_EQ(baum.gesehen, zug.gesehen);
  EXPECT_EQ(baum.erlaubtGesehen, zug.erlaubt);
  if (zug.ende != DragDropEffects::None) {
    // A drag inside the application keeps every format of its data.
    ASSERT_NE(baum.abgelegt, nullptr);
    EXPECT_EQ(baum.abgelegt->GetText(), u"gezogen");
    auto probe = baum.abgelegt->GetData(u"Ostrel.Probe");
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(std::any_cast<std::u16string>(probe), u"nur hier");
  } else {
    EXPECT_EQ(baum.abgelegt, nullptr);
  }
}

using E = DragDropEffects;
INSTANTIATE_TEST_SUITE_P(
    Zuege, MacFensterZug,
    ::testing::Values(Zug{"kopiert", E::Copy | E::Move, E::Copy, false, E::Copy,
                          {"Betreten", "Ueber", "Ueber", "Ueber", "Ablegen"}},
                      Zug{"nur Kopie an einen Verschieber", E::Copy, E::Move | E::Copy, false, E::Copy,
                          {"Betreten", "Ueber", "Ueber", "Ueber", "Ablegen"}},
                      Zug{"Escape", E::Copy | E::Move, E::Copy, true, E::None,
                          {"Betreten", "Ueber", "Ueber", "Verlassen"}},
                      Zug{"abgelehnt", E::Copy | E::Move, E::None, false, E::None,
                          {"Betreten", "Ueber", "Ueber", "Ueber", "Verlassen"}}),
    [](const auto& i) {
      std::string n = i.param.name;
      // Test names allow no spaces, so "nur Kopie an einen Verschieber" becomes
      // nur_Kopie_an_einen_Verschieber. The cast matters because isalnum is undefined for negative
      // char values.
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

}  // namespace
}  // namespace ostrel::ui::macos

namespace ostrel::ui::macos {
namespace {

// From one window of the application to another: the drop gets the dragged data itself,
// with the formats only this process knows.
TEST(MacFensterZiehen, ADragFromOneWindowToAnotherDropsTheDraggedDataItself) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> quelle, ziel;
  Baum a, b;
  std::unique_ptr<Fensterbindung> bindungA, bindungB;
  std::vector<Abo> abos;
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  auto daten = std::make_shared<DataObject>();
  daten->SetText(u"hinüber");
  daten->SetData(u"Ostrel.Probe", std::u16string(u"nur hier"));
  std::shared_ptr<ZiehVorgang> vorgang;
  // The tree of the source window alone starts a drag; the other tree just receives.
  a.links->AddHandler(UIElement::PointerMovedEvent, [&](UIElement& e, PointerEventArgs& p) {
    if (!vorgang && p.Tasten == ZeigerTasten::Links) vorgang = DragDrop::DoDragDrop(&e, daten, DragDropEffects::Copy);
  });
  auto wurzelLage = [&](MacFenster& f, int& wx, int& wy) {
    Window w = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(f.get_NSWindow()));
    Window kind;
    XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &wx, &wy, &kind);
  };
  int takte = 0;
  host.Starte([&] {
    quelle = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Quelle", 240, 90});
    ziel = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Ziel", 240, 90});
    // With a width of 240 the windows cover x from 20 to 260 and from 400 to 640, which leaves a
    // gap for the pointer to cross.
    quelle->SetzeLage(20, 40);
    ziel->SetzeLage(400, 40);
    bindungA = std::make_unique<Fensterbindung>(*quelle, a.tafel);
    bindungB = std::make_unique<Fensterbindung>(*ziel, b.tafel);
    abos.push_back(quelle->BildTakt.Abonniere([&](std::int64_t) {
      quelle->FordereBildAn();
      // Both windows must be on screen, since the gesture ends on the second one. The ticks of the
      // source window drive the whole test.
      if (takte == 0 && !(Gezeigt(x, *quelle) && Gezeigt(x, *ziel))) return;
      if (++takte == 2) {
        int ax, ay, bx, by;
        wurzelLage(*quelle, ax, ay);
        wurzelLage(*ziel, bx, by);
        XTestFakeMotionEvent(x, -1, ax + 40, ay + 45, CurrentTime);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XTestFakeMotionEvent(x, -1, ax + 60, ay + 45, CurrentTime);
        // 250 is past the source's width of 240 and lands in the gap at x = 270, so the drag
        // leaves one window before it enters the other.
        XTestFakeMotionEvent(x, -1, ax + 250, ay + 45, CurrentTime);  // out of the source window
        XTestFakeMotionEvent(x, -1, bx + 180, by + 45, CurrentTime);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
        return;
      }
      // Waits for the toolkit's drag and the source window's drag out to be over, then drops both
      // bindings ahead of their windows. Both windows have to be disposed for the run to end.
      if (vorgang && !vorgang->get_Laeuft() && quelle->get_KannZiehenHinaus()) {
        bindungA.reset();
        bindungB.reset();
        quelle->Dispose();
        ziel->Dispose();
      }
    }));
    quelle->Zeige();
    ziel->Zeige();
  });
  XCloseDisplay(x);
  ASSERT_NE(vorgang, nullptr);
  EXPECT_EQ(vorgang->get_Endeffekt(), DragDropEffects::Copy);
  // The source tree has a drop target too; it must have seen nothing, as the pointer did not cross
  // it.
  EXPECT_TRUE(a.gesehen.empty());
  ASSERT_FALSE(b.gesehen.empty());
  // Checks the last event alone, leaving open how many moves the target saw before it.
  EXPECT_EQ(b.gesehen.back(), "Ablegen");
  ASSERT_NE(b.abgelegt, nullptr);
  EXPECT_EQ(b.abgelegt->GetText(), u"hinüber");
  // This format was set under a name of the test's own, so finding it again shows that the drop
  // got the original data and not a copy read from the pasteboard.
  auto probe = b.abgelegt->GetData(u"Ostrel.Probe");
  ASSERT_TRUE(probe.has_value());
  EXPECT_EQ(std::any_cast<std::u16string>(probe), u"nur hier");
}

}  // namespace
}  // namespace ostrel::ui::macos
