// The macOS host's run and window on the platform of our own over a private Xvfb: a frame
// presented on the CPU path reaches the X server pixel for pixel, the window reports its
// activation, a cancelled close request keeps the run going, and closing the last window
// ends the run.

#include <gtest/gtest.h>

#include <vector>

#include "tests/graphics/png_schreiben.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/platform/appkit/fenster.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

TEST(MacHostFenster, CpuFrameReachesTheServerAndTheLastCloseEndsTheRun) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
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
  EXPECT_TRUE(gleich);
  EXPECT_TRUE(aktiviert);
  EXPECT_EQ(takte, 2);
  EXPECT_EQ(host.get_AnzahlFenster(), 0u);
  EXPECT_TRUE(fenster->get_Geschlossen());
}

TEST(MacHostFenster, CancelledCloseKeepsTheRunQuitClosesAll) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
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

}  // namespace
}  // namespace ostrel::ui::macos
