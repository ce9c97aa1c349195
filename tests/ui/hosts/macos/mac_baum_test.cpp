// The toolkit in a real window: a tree of elements bound to a macOS host window on a
// private Xvfb is rendered, presented and put to the server; read back, its pixels equal
// those of the same tree bound to a headless window.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

#include "graphics/pinsel.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/hosts/macos/wachhund.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/core/ereignis_args.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/platform/appkit/fenster.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/ui/platform/appkit/x_fehler.h"

namespace ostrel::ui::macos {
namespace {

const bool server = (testen::Xvfb::Umgebung([] { plattform::appkit::SchliesseAnzeige(); }), true);

class Flaeche : public FrameworkElement {
  OSTREL_KLASSE(Flaeche, FrameworkElement)

 public:
  graphics::Color farbe{255, 30, 120, 215};
  bool rund = false;
  void OnRender(DrawingContext& k) override {
    const auto& l = get_Lage();
    auto pinsel = std::make_shared<graphics::SolidColorBrush>(farbe);
    if (rund) k.DrawRoundedRectangle(pinsel, nullptr, {6, 6, l.Width - 12, l.Height - 12}, 30, 30);
    else k.DrawRectangle(pinsel, nullptr, {4, 4, l.Width - 8, l.Height - 8});
  }
};

struct Baum {
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::shared_ptr<Flaeche> links = std::make_shared<Flaeche>(), mitte = std::make_shared<Flaeche>(),
                           rechts = std::make_shared<Flaeche>();
  Baum() {
    for (auto* e : {links.get(), mitte.get(), rechts.get()}) tafel->AddVisualChild(e);
    tafel->lagen = {{0, 0, 80, 90}, {80, 0, 80, 90}, {160, 0, 80, 90}};
    mitte->farbe = graphics::Color{255, 16, 124, 16};
    mitte->rund = true;  // round corners: edges with coverage between 0 and 1
    rechts->farbe = graphics::Color{255, 220, 60, 40};
  }
};

constexpr int B = 240, H = 90;

// A window of the tree, bound; `aktiv` turns true once it is the key window, when input
// sent through XTest reaches it.
void OeffneBeobachtet(MacHost& host, const char16_t* titel, Baum& baum, std::shared_ptr<MacFenster>& fenster,
                      std::unique_ptr<Fensterbindung>& bindung, std::vector<Abo>& abos, bool& aktiv) {
  fenster = host.ErzeugeMacFenster(FensterOptionen{titel, B, H});
  bindung = std::make_unique<Fensterbindung>(*fenster, baum.tafel);
  abos.push_back(fenster->Geaendert.Abonniere([&aktiv](const FensterAenderung& a) {
    if (a.Art == FensterAenderungsArt::Aktiviert) aktiv = true;
  }));
}

// Once presented on the CPU and once through Metal (the platform's CPU device runs the
// presenter): both give the headless pixels.
class MacHostBaumWeg : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { setenv("OSTREL_UI_GPU", GetParam(), 1); }
  void TearDown() override { setenv("OSTREL_UI_GPU", "metal", 1); }
};
INSTANTIATE_TEST_SUITE_P(Wege, MacHostBaumWeg, ::testing::Values("software", "metal"));

TEST_P(MacHostBaumWeg, TheToolkitsFrameInAnXWindowEqualsTheHeadlessOne) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  const bool metal = std::string(GetParam()) == "metal";
  FensterOptionen o{u"Ostrel Baum", B, H};
  std::vector<std::uint32_t> erwartet;
  {
    HeadlessHost h;
    auto f = h.ErzeugeHeadlessFenster(o);
    Baum baum;
    Fensterbindung bindung(*f, baum.tafel);
    ASSERT_TRUE(f->Takte(16));
    auto fl = f->get_GezeigteFlaeche();
    ASSERT_TRUE(fl);
    erwartet.assign(fl->get_Pixel().begin(), fl->get_Pixel().end());
  }
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  Baum baum;
  std::unique_ptr<Fensterbindung> bindung;
  std::vector<Abo> abos;
  std::vector<std::uint32_t> gelesen;
  int takte = 0;
  bool gpu = false;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(o);
    bindung = std::make_unique<Fensterbindung>(*fenster, baum.tafel);
    // After the binding's own handler: its frame is presented on the first tick and put
    // before the second. The first frame can be put before the server maps the window,
    // which keeps nothing of it until the exposure puts it again: the pixels are read on
    // the ticks after, until the server shows the window and they are the frame's (five
    // seconds of ticks at most; the last reading is what the checks below see).
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      auto* d = static_cast<Display*>(plattform::appkit::Anzeige());
      Window x = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
      if (++takte > 1 && testen::XGezeigt(d, x)) {
        XImage* b = XGetImage(d, x, 0, 0, B, H, AllPlanes, ZPixmap);
        ASSERT_NE(b, nullptr);
        gelesen.clear();
        for (int y = 0; y < H; ++y)
          for (int xx = 0; xx < B; ++xx)
            gelesen.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(b, xx, y)));
        XDestroyImage(b);
        gpu = fenster->get_GpuZeigt();
        if (gelesen == erwartet || takte > 300) {
          bindung.reset();
          fenster->Dispose();
          return;
        }
      }
      fenster->FordereBildAn();
    }));
    fenster->Zeige();
  });
  EXPECT_EQ(gpu, metal);
  ASSERT_EQ(gelesen.size(), erwartet.size());
  graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/mac_baum_fenster_" + GetParam() + ".png", B, H,
                              gelesen);
  int verschieden = 0;
  for (std::size_t i = 0; i < gelesen.size(); ++i) verschieden += gelesen[i] != erwartet[i];
  EXPECT_EQ(verschieden, 0);
  // The tree really drew: the panels' colours.
  EXPECT_EQ(gelesen[45 * B + 40], 0xFF1E78D7u);
  EXPECT_EQ(gelesen[45 * B + 200], 0xFFDC3C28u);
}

// Clicks through XTest each recolour the panel under the pointer; the window then draws
// only that panel's region, presents it (on the CPU or through Metal, whose device copies
// only what changed) and puts only that rectangle. After every click the window's pixels
// equal the same tree drawn whole in a new headless window.
TEST_P(MacHostBaumWeg, FramesAfterClicksDrawnInTheirDirtyRegionEqualWholeRepaints) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  const graphics::Color farben[] = {{255, 250, 200, 30}, {255, 30, 120, 215}, {255, 90, 20, 160}};
  // The panel clicked (0 left, 1 middle, 2 right) and the colour it takes.
  const std::pair<int, int> klicks[] = {{0, 0}, {2, 2}, {1, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 0}};
  auto ganz = [&](const Baum& stand) {
    HeadlessHost h;
    auto f = h.ErzeugeHeadlessFenster(FensterOptionen{u"Ostrel Klicks", B, H});
    Baum baum;
    baum.links->farbe = stand.links->farbe;
    baum.mitte->farbe = stand.mitte->farbe;
    baum.rechts->farbe = stand.rechts->farbe;
    Fensterbindung bindung(*f, baum.tafel);
    EXPECT_TRUE(f->Takte(16));
    auto fl = f->get_GezeigteFlaeche();
    return fl ? std::vector<std::uint32_t>(fl->get_Pixel().begin(), fl->get_Pixel().end())
              : std::vector<std::uint32_t>{};
  };
  Baum baum;  // the window's tree, recoloured by the clicks
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  std::unique_ptr<Fensterbindung> bindung;
  std::vector<Abo> abos;
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  std::vector<std::vector<std::uint32_t>> gelesen, erwartet;
  std::size_t schritt = 0;
  bool aktiv = false, gesendet = false, umgefaerbt = false;
  int seitdem = 0;
  auto zuletzt = std::chrono::steady_clock::now();
  auto lies = [&] {
    Window w = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
    XImage* b = XGetImage(x, w, 0, 0, B, H, AllPlanes, ZPixmap);
    std::vector<std::uint32_t> p;
    if (!b) return p;
    for (int y = 0; y < H; ++y)
      for (int xx = 0; xx < B; ++xx) p.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(b, xx, y)));
    XDestroyImage(b);
    return p;
  };
  host.Starte([&] {
    OeffneBeobachtet(host, u"Ostrel Klicks", baum, fenster, bindung, abos, aktiv);
    abos.push_back(fenster->Eingabe.Abonniere([&](const EingabeEreignis& e) {
      if (e.get_Art() != EingabeArt::ZeigerLosgelassen || !gesendet || umgefaerbt) return;
      const int feld = std::clamp(static_cast<int>(e.get_Position().X) / 80, 0, 2);
      Flaeche* f = feld == 0 ? baum.links.get() : feld == 1 ? baum.mitte.get() : baum.rechts.get();
      f->farbe = farben[klicks[schritt].second];
      f->InvalidateVisual();
      umgefaerbt = true;
      seitdem = 0;
    }));
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      fenster->FordereBildAn();
      if (umgefaerbt && ++seitdem == 2) {
        // The recoloured frame was presented on the tick before and put since.
        XSync(x, False);
        gelesen.push_back(lies());
        erwartet.push_back(ganz(baum));
        umgefaerbt = gesendet = false;
        if (++schritt == std::size(klicks)) {
          bindung.reset();
          fenster->Dispose();
        }
        return;
      }
      const auto jetzt = std::chrono::steady_clock::now();
      if (!aktiv || umgefaerbt || (gesendet && jetzt - zuletzt < std::chrono::seconds(3))) return;
      // A click at the panel's centre, sent again if it went astray.
      int rx = 0, ry = 0;
      Window kind = 0;
      Window w = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
      XTranslateCoordinates(x, w, DefaultRootWindow(x), klicks[schritt].first * 80 + 40, 45, &rx, &ry, &kind);
      XTestFakeMotionEvent(x, -1, rx, ry, CurrentTime);
      XTestFakeButtonEvent(x, 1, True, CurrentTime);
      XTestFakeButtonEvent(x, 1, False, CurrentTime);
      XFlush(x);
      gesendet = true;
      zuletzt = jetzt;
    }));
    fenster->Zeige();
  });
  XCloseDisplay(x);
  ASSERT_EQ(gelesen.size(), std::size(klicks));
  for (std::size_t i = 0; i < gelesen.size(); ++i) {
    SCOPED_TRACE("Klick " + std::to_string(i + 1));
    ASSERT_EQ(gelesen[i].size(), erwartet[i].size());
    int verschieden = 0;
    for (std::size_t k = 0; k < gelesen[i].size(); ++k) verschieden += gelesen[i][k] != erwartet[i][k];
    EXPECT_EQ(verschieden, 0);
    graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/mac_baum_klick_" + GetParam() + "_" +
                                    std::to_string(i + 1) + ".png",
                                B, H, gelesen[i]);
  }
  // The clicks really recoloured: the last state's panels.
  ASSERT_FALSE(gelesen.empty());
  EXPECT_EQ(gelesen.back()[45 * B + 40], 0xFF5A14A0u);
  EXPECT_EQ(gelesen.back()[45 * B + 200], 0xFFFAC81Eu);
}

// The user's keys through X, AppKit and the host reach the toolkit's focus: Tab moves it
// along the focusable elements, Enter reaches the focused one.
TEST(MacHostBaum, XTestTabMovesTheFocusAndEnterReachesIt) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  Baum baum;
  for (auto* e : {baum.links.get(), baum.rechts.get()}) e->SetValue(UIElement::FocusableProperty, true);
  std::vector<std::string> gesehen;
  for (auto* e : {baum.links.get(), baum.mitte.get(), baum.rechts.get()}) {
    const char* name = e == baum.links.get() ? "links" : e == baum.mitte.get() ? "mitte" : "rechts";
    e->AddHandler(UIElement::KeyDownEvent, [&gesehen, name](UIElement&, KeyEventArgs& a) {
      if (a.Key == Key::Enter) gesehen.push_back(std::string("Enter an ") + name);
    });
  }
  std::unique_ptr<Fensterbindung> bindung;
  std::vector<Abo> abos;
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  auto taste = [&](KeySym s) {
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, s), True, CurrentTime);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, s), False, CurrentTime);
    XFlush(x);
  };
  // One key at a time, once the window is the key window and each after the previous one
  // arrived: a key the server routed before our focus request was processed went to the
  // root and is sent again; a key that arrived is never repeated.
  const KeySym tasten[] = {XK_Tab, XK_Tab, XK_Return};
  int schritt = 0;
  bool aktiv = false, gesendet = false;
  auto zuletzt = std::chrono::steady_clock::now();
  std::vector<const UIElement*> fokus;
  host.Starte([&] {
    OeffneBeobachtet(host, u"Ostrel Fokus", baum, fenster, bindung, abos, aktiv);
    abos.push_back(fenster->Eingabe.Abonniere([&](const EingabeEreignis& e) {
      if (e.get_Art() != EingabeArt::TasteLosgelassen) return;
      fokus.push_back(bindung->get_Eingabe().get_Fokus());
      gesendet = false;
      if (++schritt == 3) {
        bindung.reset();
        fenster->Dispose();
      }
    }));
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      if (schritt >= 3) return;
      fenster->FordereBildAn();
      const auto jetzt = std::chrono::steady_clock::now();
      if (!aktiv || (gesendet && jetzt - zuletzt < std::chrono::seconds(3))) return;
      taste(tasten[schritt]);
      gesendet = true;
      zuletzt = jetzt;
    }));
    fenster->Zeige();
  });
  XCloseDisplay(x);
  ASSERT_EQ(fokus.size(), 3u);
  EXPECT_EQ(fokus[0], baum.links.get());
  EXPECT_EQ(fokus[1], baum.rechts.get());
  EXPECT_EQ(fokus[2], baum.rechts.get());
  EXPECT_EQ(gesehen, (std::vector<std::string>{"Enter an rechts"}));
}

}  // namespace
}  // namespace ostrel::ui::macos
