// The application's own start on this machine: OstrelApp::Starte chooses the macOS host,
// the main window shows a tree of panels, a shape and a text, its first frame read back
// from the server equals the headless rendering of the same tree, and the window closed
// as a window manager closes it ends the run with exit code 0.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/ui/hosts/macos/wachhund.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/controls/fenster/window.h"
#include "ui/controls/text/text_block.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/hosts/ostrel_app.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/start/werkzeugkasten.h"
#include "ui/themes/fluent.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ostrel::ui::macos {
namespace {

const bool server = (testen::Xvfb::Umgebung([] { plattform::appkit::SchliesseAnzeige(); }), true);

constexpr int B = 260, H = 100;

// A panel (a filled rectangle) or a shape (a circle, edges with partial coverage).
class Form : public FrameworkElement {
  OSTREL_KLASSE(Form, FrameworkElement)

 public:
  graphics::Color farbe{255, 0, 120, 212};
  bool kreis = false;
  void OnRender(DrawingContext& k) override {
    const auto& l = get_Lage();
    auto pinsel = std::make_shared<graphics::SolidColorBrush>(farbe);
    if (kreis)
      k.DrawGeometry(pinsel, nullptr, graphics::PathGeometry::Ellipse(l.Width / 2, l.Height / 2, l.Width / 2 - 4, l.Height / 2 - 4));
    else
      k.DrawRectangle(pinsel, nullptr, {0, 0, l.Width, l.Height});
  }
};

struct Baum {
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::shared_ptr<Form> leiste = std::make_shared<Form>(), kreis = std::make_shared<Form>();
  std::shared_ptr<TextBlock> text = std::make_shared<TextBlock>();
  Baum() {
    kreis->farbe = graphics::Color{255, 200, 90, 20};
    kreis->kreis = true;
    text->set_Text(u"Ostrel Studio – Größe");
    for (UIElement* e : std::initializer_list<UIElement*>{leiste.get(), kreis.get(), text.get()}) tafel->AddVisualChild(e);
    tafel->lagen = {{0, 0, B, 24}, {8, 30, 64, 64}, {84, 40, 170, 40}};
  }
};

std::vector<std::uint32_t> Headless() {
  HeadlessHost h;
  auto f = h.ErzeugeHeadlessFenster(FensterOptionen{u"Ostrel Start", B, H});
  Baum baum;
  Fensterbindung bindung(*f, baum.tafel);
  EXPECT_TRUE(f->Takte(16));
  auto fl = f->get_GezeigteFlaeche();
  return fl ? std::vector<std::uint32_t>(fl->get_Pixel().begin(), fl->get_Pixel().end()) : std::vector<std::uint32_t>{};
}

void SendeSchliessen(unsigned long fenster) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = fenster;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, fenster, False, NoEventMask, &e);
  XCloseDisplay(d);
}

struct Hauptfenster : IHauptfenster {
  Baum baum;
  std::shared_ptr<IHostWindow> fenster;
  std::unique_ptr<Fensterbindung> bindung;
  std::vector<Abo> abos;
  std::vector<std::uint32_t> gelesen;
  int takte = 0;
  bool geschlossen = false;
  void Show(IOstrelHost& host) override {
    fenster = host.ErzeugeFenster(FensterOptionen{u"Ostrel Start", B, H});
    bindung = std::make_unique<Fensterbindung>(*fenster, baum.tafel);
    abos.push_back(fenster->Geaendert.Abonniere([this](const FensterAenderung& a) {
      if (a.Art == FensterAenderungsArt::Geschlossen) geschlossen = true;
    }));
    abos.push_back(fenster->BildTakt.Abonniere([this](std::int64_t) {
      if (++takte == 1) {
        fenster->FordereBildAn();  // the first frame is put before the next tick
        return;
      }
      if (takte != 2) return;
      auto* d = static_cast<Display*>(plattform::appkit::Anzeige());
      auto* mac = dynamic_cast<MacFenster*>(fenster.get());
      ASSERT_NE(mac, nullptr);
      ::Window x = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(mac->get_NSWindow()));
      XImage* b = XGetImage(d, x, 0, 0, B, H, AllPlanes, ZPixmap);
      ASSERT_NE(b, nullptr);
      for (int y = 0; y < H; ++y)
        for (int xx = 0; xx < B; ++xx) gelesen.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(b, xx, y)));
      XDestroyImage(b);
      SendeSchliessen(x);
    }));
    fenster->Zeige();
  }
};

struct Anwendung : OstrelAnwendung {
  std::shared_ptr<Hauptfenster> haupt = std::make_shared<Hauptfenster>();
  bool get_MitHauptfenster() const override { return true; }
  std::shared_ptr<IHauptfenster> ErzeugeHauptfenster() override { return haupt; }
};

TEST(MacStart, StarteShowsTheTreeAndTheClosedWindowEndsWithZero) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  Werkzeugkasten::Installiere();  // as the program's entry does before Starte
  const auto erwartet = Headless();
  ASSERT_EQ(erwartet.size(), std::size_t(B * H));
  MacHost::MeldeAn();
  wache::Wachhund wachhund;
  Anwendung anwendung;
  EXPECT_EQ(OstrelApp::Starte(&anwendung, HostArt::MacOS), 0);
  auto& h = *anwendung.haupt;
  EXPECT_TRUE(h.geschlossen);
  ASSERT_EQ(h.gelesen.size(), erwartet.size());
  graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/mac_start_fenster.png", B, H, h.gelesen);
  int verschieden = 0, textpunkte = 0;
  for (std::size_t i = 0; i < erwartet.size(); ++i) verschieden += h.gelesen[i] != erwartet[i];
  EXPECT_EQ(verschieden, 0);
  // The text drew: inside its box some pixels differ from the box's first one.
  for (int y = 40; y < 80; ++y)
    for (int x = 84; x < 254; ++x) textpunkte += h.gelesen[std::size_t(y * B + x)] != h.gelesen[std::size_t(40 * B + 84)];
  EXPECT_GT(textpunkte, 50);
  EXPECT_EQ(h.gelesen[12 * B + 130], 0xFF0078D4u);  // the bar
  h.bindung.reset();
}

// The toolkit's window with the Fluent theme, read back from the server right after its
// map and again once its first frame is shown: an empty spot has the same colour both
// times, so the window never flashes another colour before its first frame.
TEST(MacStart, AFluentWindowShowsItsFirstFramesGroundFromItsMap) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  Fluent::Installiere();
  MacHost host;
  wache::Wachhund wachhund;
  auto fenster = std::make_shared<Window>();
  fenster->SetValue(FrameworkElement::WidthProperty, 200.0);
  fenster->SetValue(FrameworkElement::HeightProperty, 120.0);
  unsigned long x = 0, vorher = 0, nachher = 0;
  int takte = 0;
  std::vector<Abo> abos;
  const auto punkt = [&] {
    auto* d = static_cast<Display*>(plattform::appkit::Anzeige());
    XSync(d, False);
    XImage* b = XGetImage(d, x, 100, 60, 1, 1, AllPlanes, ZPixmap);
    const unsigned long p = b ? XGetPixel(b, 0, 0) & 0xFFFFFF : 0xDEADu;
    if (b) XDestroyImage(b);
    return p;
  };
  host.Starte([&] {
    fenster->Show(&host);
    auto* mac = dynamic_cast<MacFenster*>(&fenster->get_Verbindung()->get_Fenster());
    ASSERT_NE(mac, nullptr);
    x = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(mac->get_NSWindow()));
    vorher = punkt();
    abos.push_back(mac->BildTakt.Abonniere([&, mac](std::int64_t) {
      // The binding's handler of the first tick presents the frame; it is on the server
      // at the next one.
      if (++takte < 2) {
        mac->FordereBildAn();
        return;
      }
      nachher = punkt();
      (void)fenster->Close();
    }));
  });
  EXPECT_NE(vorher, 0u);  // not black
  EXPECT_EQ(vorher, nachher) << std::hex << vorher << " " << nachher;
}

}  // namespace
}  // namespace ostrel::ui::macos
