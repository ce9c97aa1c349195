// The macOS host's run and window on the platform of our own over a private Xvfb: a frame
// presented on the CPU path reaches the X server pixel for pixel, the window reports its
// activation, a cancelled close request keeps the run going, and closing the last window
// ends the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "graphics/pinsel.h"
#include "tests/graphics/png_schreiben.h"
#include "ui/controls/content_control.h"
#include "ui/hosts/fenster_verbindung.h"
#include "ui/core/anwendung.h"
#include "tests/ui/hosts/macos/wachhund.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/hosts/macos/mac_eingabe.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/foundation/foundation.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/ui/platform/appkit/x_fehler.h"

namespace ostrel::ui::macos {
namespace {

const bool server = (testen::Xvfb::Umgebung([] { plattform::appkit::SchliesseAnzeige(); }), true);

// Panels of the toolkit's premultiplied, opaque pixels.
std::shared_ptr<raster::PixelFlaeche> Flaeche(int b, int h) {
  auto f = std::make_shared<raster::PixelFlaeche>(b, h);
  auto* p = f->get_Pixel().data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < b; ++x) {
      std::uint32_t farbe = 0xFFF3F3F3u;
      if (y < 24) farbe = 0xFF0078D4u;                                  // title band
      else if (x >= 16 && x < 96 && y >= 40 && y < 80) farbe = 0xFF107C10u;  // a panel
      else if ((x + y) % 16 == 0) farbe = 0xFF202020u;                  // hairlines
      p[y * b + x] = farbe;
    }
  return f;
}

// The window's top-left corner on the root window, where XTest moves the pointer.
// Input goes out once the server shows the window with the keyboard's focus in it: the
// first beat may come before the window's own connection has sent the map.
bool Bereit(Display* x, MacFenster& f) {
  return testen::XGezeigtMitFokus(x, plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(f.get_NSWindow())));
}

std::pair<int, int> ImWurzel(Display* x, MacFenster& f) {
  Window w = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(f.get_NSWindow()));
  Window kind;
  int wx = 0, wy = 0;
  XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &wx, &wy, &kind);
  return {wx, wy};
}

TEST(MacHostFenster, CpuFrameReachesTheServerAndTheLastCloseEndsTheRun) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  setenv("OSTREL_UI_GPU", "software", 1);
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  auto flaeche = Flaeche(200, 120);
  int takte = 0;
  bool aktiviert = false, gleich = false;
  std::vector<Abo> abos;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Host", 200, 120});
    abos.push_back(fenster->Geaendert.Abonniere([&](const FensterAenderung& a) {
      if (a.Art == FensterAenderungsArt::Aktiviert) aktiviert = true;
    }));
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      ++takte;
      if (takte == 1) {
        const raster::PixelRechteck alles[] = {flaeche->get_Gesamt()};
        fenster->ZeigeBereiche(alles, flaeche);
        fenster->FordereBildAn();
        return;
      }
      // The activation comes from the server's focus change, which a loaded machine may
      // deliver a few ticks after the first frame.
      if (!aktiviert) {
        fenster->FordereBildAn();
        return;
      }
      // The frame was put before this tick: read it back from the server.
      auto* d = static_cast<Display*>(plattform::appkit::Anzeige());
      Window x = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
      XImage* b = XGetImage(d, x, 0, 0, 200, 120, AllPlanes, ZPixmap);
      ASSERT_NE(b, nullptr);
      std::vector<std::uint32_t> gelesen(200 * 120);
      int verschieden = 0;
      for (int y = 0; y < 120; ++y)
        for (int xx = 0; xx < 200; ++xx) {
          gelesen[y * 200 + xx] = 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(b, xx, y));
          verschieden += gelesen[y * 200 + xx] != flaeche->get_Pixel()[y * 200 + xx];
        }
      XDestroyImage(b);
      gleich = verschieden == 0;
      EXPECT_EQ(verschieden, 0);
      graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/mac_host_fenster.png", 200, 120, gelesen);
      fenster->Dispose();
    }));
    fenster->Zeige();
  });
  setenv("OSTREL_UI_GPU", "metal", 1);
  EXPECT_TRUE(gleich);
  EXPECT_TRUE(aktiviert);
  EXPECT_GE(takte, 2);
  EXPECT_EQ(host.get_AnzahlFenster(), 0u);
  EXPECT_TRUE(fenster->get_Geschlossen());
}

// A toolkit window whose content is a control with a solid background.
struct Grundquelle final : IFensterQuelle {
  std::shared_ptr<ContentControl> inhalt = std::make_shared<ContentControl>();
  std::u16string get_Title() const override { return u"Ostrel Grund"; }
  bool get_ShowInTaskbar() const override { return true; }
  bool get_Topmost() const override { return false; }
  WindowStyle get_WindowStyle() const override { return WindowStyle::SingleBorderWindow; }
  bool get_ShowActivated() const override { return true; }
  graphics::Size get_Wunschgroesse() const override { return {160, 100}; }
  std::shared_ptr<UIElement> get_Element() override { return inhalt; }
};

// Read back right after the map, before the first frame is drawn: the server already
// shows the window's own background, not black and not AppKit's grey.
TEST(MacHostFenster, TheWindowShowsItsBackgroundBeforeTheFirstFrame) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  Grundquelle quelle;
  quelle.inhalt->SetValue(Control::BackgroundProperty,
                          graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 40, 60, 80})));
  std::unique_ptr<FensterVerbindung> v;
  unsigned long vorDemBild = 0;
  int takte = 0;
  std::vector<Abo> abos;
  host.Starte([&] {
    v = FensterVerbindung::Oeffne(host, quelle);
    abos.push_back(v->get_Fenster().BildTakt.Abonniere([&](std::int64_t) {
      if (++takte == 1) v->get_Fenster().Dispose();
    }));
    v->get_Fenster().Zeige();
    auto* d = static_cast<Display*>(plattform::appkit::Anzeige());
    auto& mac = static_cast<MacFenster&>(v->get_Fenster());
    const Window x = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(mac.get_NSWindow()));
    XSync(d, False);
    XWindowAttributes a{};
    XGetWindowAttributes(d, x, &a);
    ASSERT_EQ(a.map_state, IsViewable);
    XImage* b = XGetImage(d, x, 80, 50, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(b, nullptr);
    vorDemBild = XGetPixel(b, 0, 0) & 0xFFFFFF;
    XDestroyImage(b);
    EXPECT_EQ(takte, 0);
  });
  EXPECT_EQ(vorDemBild, 0x283C50u);
  EXPECT_EQ(takte, 1);
  abos.clear();
  v.reset();
}

TEST(MacHostFenster, CancelledCloseKeepsTheRunQuitClosesAll) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  int anfragen = 0, takte = 0;
  std::vector<Abo> abos;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel", 120, 80});
    abos.push_back(fenster->SchliessenAngefragt.Abonniere([&](SchliessenArgs& a) {
      ++anfragen;
      a.Cancel = anfragen == 1;
    }));
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      ++takte;
      // The first quit is refused by the window, the second one closes it.
      host.SchliesseAlle();
      if (!fenster->get_Geschlossen()) fenster->FordereBildAn();
    }));
    fenster->Zeige();
  });
  EXPECT_EQ(anfragen, 2);
  EXPECT_EQ(takte, 2);
  EXPECT_TRUE(fenster->get_Geschlossen());
}

// A run ended by shutdown leaves its window open; dropping the host closes it once and
// leaves the window object safe to use (the dropped host used to be called back from its
// own, half-destroyed window list).
TEST(MacHostFenster, AHostDroppedWithAWindowOpenClosesIt) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  std::shared_ptr<MacFenster> fenster;
  int geschlossen = 0;
  std::vector<Abo> abos;
  {
    MacHost host;
    host.Starte([&] {
      fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel", 120, 80});
      abos.push_back(fenster->Geaendert.Abonniere([&](const FensterAenderung& a) {
        geschlossen += a.Art == FensterAenderungsArt::Geschlossen;
      }));
      abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) { Anwendung::Shutdown(); }));
      fenster->Zeige();
    });
    EXPECT_FALSE(fenster->get_Geschlossen());
  }
  EXPECT_TRUE(fenster->get_Geschlossen());
  EXPECT_EQ(geschlossen, 1);
  fenster->Dispose();
  EXPECT_EQ(geschlossen, 1);
}

// Frames that change small regions, through both bitmaps by turns and the put of only the
// named rectangles: after each, the server holds exactly the surface.
TEST(MacHostFenster, PartialFramesPutOnlyTheirRectanglesAndStayExact) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  for (const char* weg : {"software", "metal"}) {
    SCOPED_TRACE(weg);
    setenv("OSTREL_UI_GPU", weg, 1);
    MacHost host;
    wache::Wachhund wachhund;
    std::shared_ptr<MacFenster> fenster;
    auto flaeche = Flaeche(200, 120);
    std::vector<Abo> abos;
    const raster::PixelRechteck schritte[] = {{10, 30, 20, 20}, {150, 90, 40, 25}, {10, 30, 20, 20}, {0, 0, 200, 1}};
    int takt = 0, verschieden = -1, geprueft = 0;
    bool aktiviert = false;
    host.Starte([&] {
      fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Teile", 200, 120});
      abos.push_back(fenster->Geaendert.Abonniere([&](const FensterAenderung& a) {
        if (a.Art == FensterAenderungsArt::Aktiviert) aktiviert = true;
      }));
      abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
        // What is put before the server mapped the window is lost; on a loaded machine the
        // activation, which follows the mapping, may come some ticks after the first one.
        if (!aktiviert) {
          fenster->FordereBildAn();
          return;
        }
        const int n = takt++;
        if (n > 0) {
          // The frame before this tick was put: compare it.
          auto* d = static_cast<Display*>(plattform::appkit::Anzeige());
          Window x = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
          XImage* b = XGetImage(d, x, 0, 0, 200, 120, AllPlanes, ZPixmap);
          ASSERT_NE(b, nullptr);
          verschieden = 0;
          for (int y = 0; y < 120; ++y)
            for (int xx = 0; xx < 200; ++xx)
              verschieden += (0xFF000000u | static_cast<std::uint32_t>(XGetPixel(b, xx, y))) != flaeche->get_Pixel()[y * 200 + xx];
          XDestroyImage(b);
          EXPECT_EQ(verschieden, 0) << "after frame " << n;
          // The layer's image itself is whole too (an expose repaints from it).
          if (std::string(weg) == "software") {
            Handle bild = ObjC::Id(ObjC::Id(fenster->get_Ansicht(), ObjC::Sel("layer")), ObjC::Sel("contents"));
            std::int32_t bb = 0, bh = 0;
            const std::uint32_t* px = plattform::coregraphics::Bildpunkte(reinterpret_cast<const void*>(bild), bb, bh);
            ASSERT_NE(px, nullptr);
            EXPECT_TRUE(std::equal(px, px + 200 * 120, flaeche->get_Pixel().begin())) << "image after frame " << n;
          }
          ++geprueft;
        }
        if (n == 0) {
          const raster::PixelRechteck alles[] = {flaeche->get_Gesamt()};
          fenster->ZeigeBereiche(alles, flaeche);
        } else if (n <= 4) {
          const auto& r = schritte[n - 1];
          auto* p = flaeche->get_Pixel().data();
          for (int y = r.Y; y < r.Y + r.Hoehe; ++y)
            for (int xx = r.X; xx < r.X + r.Breite; ++xx) p[y * 200 + xx] = 0xFF000000u | std::uint32_t(n * 0x203040);
          const raster::PixelRechteck eins[] = {r};
          fenster->ZeigeBereiche(eins, flaeche);
        } else {
          fenster->Dispose();
          return;
        }
        fenster->FordereBildAn();
      }));
      fenster->Zeige();
    });
    EXPECT_EQ(geprueft, 5);
  }
  setenv("OSTREL_UI_GPU", "metal", 1);
}

// Frame pacing as a user meets it: an animation (frames asked for inside the beat) keeps
// the beat's spacing, while a click on an idle window gets its frame on the click's own
// run-loop pass instead of a beat later.
TEST(MacHostFenster, AnAnimationKeepsTheBeatAClicksFrameComesOnItsPass) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  setenv("OSTREL_UI_GPU", "software", 1);
  using Uhr = std::chrono::steady_clock;
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  auto flaeche = Flaeche(200, 120);
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  std::vector<Uhr::time_point> animiert;
  bool geklickt = false, gezeichnet = false, losgelassen = false;
  Uhr::time_point faellig{}, gefragt{};
  std::size_t wartend = 0;
  std::vector<Abo> abos;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Takt", 200, 120});
    abos.push_back(fenster->Eingabe.Abonniere([&](const EingabeEreignis& e) {
      if (!geklickt && e.get_Art() == EingabeArt::ZeigerGedrueckt) {
        geklickt = true;
        fenster->FordereBildAn();
        gefragt = Uhr::now();
        faellig = plattform::foundation::laufschleife::NaechsterTimer(u"kCFRunLoopDefaultMode");
        wartend = plattform::foundation::laufschleife::WartendeArbeit();
        // Released while the window still sees it, so no button stays held for later.
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
      } else if (geklickt && e.get_Art() == EingabeArt::ZeigerLosgelassen) {
        losgelassen = true;
        fenster->FordereBildAn();
      }
    }));
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      if (geklickt) {
        gezeichnet = true;
        if (losgelassen) fenster->Dispose();
        return;
      }
      if (animiert.size() < 6) {
        animiert.push_back(Uhr::now());
        const raster::PixelRechteck alles[] = {flaeche->get_Gesamt()};
        fenster->ZeigeBereiche(alles, flaeche);
        fenster->FordereBildAn();
        return;
      }
      // The animation is over and the window idle: a click.
      const auto [wx, wy] = ImWurzel(x, *fenster);
      XTestFakeMotionEvent(x, -1, wx + 50, wy + 60, CurrentTime);
      XTestFakeButtonEvent(x, 1, True, CurrentTime);
      XFlush(x);
    }));
    fenster->Zeige();
  });
  XCloseDisplay(x);
  setenv("OSTREL_UI_GPU", "metal", 1);
  // Five beats apart at 60 Hz are 83 ms; a link beating on every request would give
  // them in a few milliseconds. The margin takes a stalled first beat.
  ASSERT_EQ(animiert.size(), 6u);
  const auto ms = [](Uhr::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  EXPECT_GE(ms(animiert.back() - animiert.front()), 50);
  // The click's frame is due at once, not a beat on: work queued for the next pass (which
  // then does not sleep) or a timer already due.
  EXPECT_TRUE(gezeichnet);
  EXPECT_TRUE(wartend > 0 || ms(faellig - gefragt) <= 1) << ms(faellig - gefragt);
}

// XTest from another client, as the user's keyboard and mouse, reaches the toolkit as its
// raw input events.
TEST(MacHostFenster, XTestKeysClicksAndTheWheelBecomeToolkitInput) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  std::vector<std::string> gesehen;
  std::vector<Abo> abos;
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  int takte = 0;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Eingabe", 200, 100});
    abos.push_back(fenster->Eingabe.Abonniere([&](const EingabeEreignis& e) {
      std::string s = std::to_string(static_cast<int>(e.get_Art()));
      if (e.get_Art() == EingabeArt::TasteGedrueckt || e.get_Art() == EingabeArt::TasteLosgelassen)
        s += " key " + std::to_string(static_cast<int>(e.get_Key())) + " mod " +
             std::to_string(static_cast<int>(e.get_Modifikatoren()));
      else
        s += " at " + std::to_string(static_cast<int>(e.get_Position().X)) + "," +
             std::to_string(static_cast<int>(e.get_Position().Y)) + " buttons " +
             std::to_string(static_cast<int>(e.get_Tasten())) + " changed " +
             std::to_string(static_cast<int>(e.get_GeaenderteTaste())) + " wheel " +
             std::to_string(static_cast<int>(e.get_RadY()));
      gesehen.push_back(s);
      if (gesehen.size() == 9) fenster->Dispose();
    }));
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      if (takte > 0) return;
      if (!Bereit(x, *fenster)) {
        fenster->FordereBildAn();
        return;
      }
      ++takte;
      // The window is shown and has the focus: type and click as a user would.
      const auto [wx, wy] = ImWurzel(x, *fenster);
      auto taste = [&](KeySym s, bool runter) { XTestFakeKeyEvent(x, XKeysymToKeycode(x, s), runter, CurrentTime); };
      taste(XK_Tab, true);
      taste(XK_Tab, false);
      taste(XK_Control_L, true);
      taste(XK_Return, true);
      taste(XK_Return, false);
      taste(XK_Control_L, false);
      XTestFakeMotionEvent(x, -1, wx + 10, wy + 20, CurrentTime);
      XTestFakeButtonEvent(x, 1, True, CurrentTime);
      XTestFakeButtonEvent(x, 4, True, CurrentTime);
      XTestFakeButtonEvent(x, 4, False, CurrentTime);
      XFlush(x);
    }));
    fenster->Zeige();
  });
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XCloseDisplay(x);
  // Keys: pressed 5, released 6; Tab 2, Enter 3, LeftCtrl 100 (Control is Command, the
  // toolkit's Control). Pointer: moved 1, pressed 0, wheel 3.
  const int tab = static_cast<int>(Key::Tab), enter = static_cast<int>(Key::Enter), strg = static_cast<int>(Key::LeftCtrl);
  const int gedrueckt = static_cast<int>(EingabeArt::TasteGedrueckt), los = static_cast<int>(EingabeArt::TasteLosgelassen);
  auto t = [](int art, int k, int m) { return std::to_string(art) + " key " + std::to_string(k) + " mod " + std::to_string(m); };
  std::vector<std::string> erwartet = {
      t(gedrueckt, tab, 0),  t(los, tab, 0),    t(gedrueckt, strg, 2), t(gedrueckt, enter, 2), t(los, enter, 2),
      t(los, strg, 0),       "1 at 10,20 buttons 0 changed 0 wheel 0", "0 at 10,20 buttons 1 changed 1 wheel 0",
      "3 at 10,20 buttons 0 changed 0 wheel 1"};
  EXPECT_EQ(gesehen, erwartet);
}

// The X server reports a notched wheel turned sideways as the buttons 6 (left) and 7
// (right); AppKit's deltas point where the content moves, for wheels and trackpads alike.
// So a notch to the left must reach the toolkit with the sign of a trackpad swipe that
// shows what lies to the left (positive points), and a notch to the right with the other.
TEST(MacHostFenster, ASidewaysNotchTurnsTheWayASidewaysSwipeDoes) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  std::vector<std::pair<double, double>> raeder;
  std::vector<Abo> abos;
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  int takte = 0;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Rad", 200, 100});
    abos.push_back(fenster->Eingabe.Abonniere([&](const EingabeEreignis& e) {
      if (e.get_Art() != EingabeArt::ZeigerRad) return;
      raeder.emplace_back(e.get_RadX(), e.get_RadY());
      if (raeder.size() == 2) fenster->Dispose();
    }));
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      if (takte > 0) return;
      if (!testen::XGezeigt(x, plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow())))) {
        fenster->FordereBildAn();
        return;
      }
      ++takte;
      const auto [wx, wy] = ImWurzel(x, *fenster);
      XTestFakeMotionEvent(x, -1, wx + 10, wy + 20, CurrentTime);
      for (unsigned knopf : {6u, 7u}) {
        XTestFakeButtonEvent(x, knopf, True, CurrentTime);
        XTestFakeButtonEvent(x, knopf, False, CurrentTime);
      }
      XFlush(x);
    }));
    fenster->Zeige();
  });
  XCloseDisplay(x);
  ASSERT_EQ(raeder.size(), 2u);
  const auto links = MacEingabe::Rad(true, 48, 0), rechts = MacEingabe::Rad(true, -48, 0);
  EXPECT_EQ(links, (std::pair{-1.0, 0.0}));
  EXPECT_EQ(rechts, (std::pair{1.0, 0.0}));
  EXPECT_EQ(raeder[0], links);
  EXPECT_EQ(raeder[1], rechts);
}

}  // namespace
}  // namespace ostrel::ui::macos
