// The toolkit in a real window: a tree of elements bound to a macOS host window on a
// private Xvfb is rendered, presented and put to the server; read back, its pixels equal
// those of the same tree bound to a headless window.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/pinsel.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/platform/appkit/fenster.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

TEST(MacHostBaum, TheToolkitsFrameInAnXWindowEqualsTheHeadlessOne) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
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
  std::shared_ptr<MacFenster> fenster;
  Baum baum;
  std::unique_ptr<Fensterbindung> bindung;
  std::vector<Abo> abos;
  std::vector<std::uint32_t> gelesen;
  int takte = 0;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(o);
    bindung = std::make_unique<Fensterbindung>(*fenster, baum.tafel);
    // After the binding's own handler: its frame is presented on the first tick and put
    // before the second.
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      if (++takte == 1) {
        fenster->FordereBildAn();
        return;
      }
      auto* d = static_cast<Display*>(plattform::appkit::Anzeige());
      Window x = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
      XImage* b = XGetImage(d, x, 0, 0, B, H, AllPlanes, ZPixmap);
      ASSERT_NE(b, nullptr);
      for (int y = 0; y < H; ++y)
        for (int xx = 0; xx < B; ++xx) gelesen.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(b, xx, y)));
      XDestroyImage(b);
      bindung.reset();
      fenster->Dispose();
    }));
    fenster->Zeige();
  });
  ASSERT_EQ(gelesen.size(), erwartet.size());
  graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/mac_baum_fenster.png", B, H, gelesen);
  int verschieden = 0;
  for (std::size_t i = 0; i < gelesen.size(); ++i) verschieden += gelesen[i] != erwartet[i];
  EXPECT_EQ(verschieden, 0);
  // The tree really drew: the panels' colours.
  EXPECT_EQ(gelesen[45 * B + 40], 0xFF1E78D7u);
  EXPECT_EQ(gelesen[45 * B + 200], 0xFFDC3C28u);
}

}  // namespace
}  // namespace ostrel::ui::macos
