// Frames of a small window of test elements: the first frame draws everything, a
// hover-like change redraws only its merged dirty regions, and what is presented equals
// a fresh full redraw of the same tree.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/fehler.h"
#include "graphics/pinsel.h"
#include "ui/core/anwendung.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/hosts/darstellung.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui {
namespace {

// A tile that fills its box with its colour and a darker frame.
class Kachel : public FrameworkElement {
  OSTREL_KLASSE(Kachel, FrameworkElement)

 public:
  // Setting the colour does not redraw the tile; a test has to call InvalidateVisual after it.
  graphics::Color farbe{255, 200, 200, 200};
  // Makes the next rendering throw before anything is drawn. Like the colour, it takes effect once
  // the tile is rendered again.
  bool scheitert = false;
  void OnRender(DrawingContext& k) override {
    if (scheitert) throw UngueltigeDaten("Kachel kaputt");
    const auto& l = get_Lage();
    // The dark fill covers the whole box and the coloured one goes over it, 1.5 units in on each
    // side, so the frame is what remains visible. A 33 × 32 tile keeps a 30 × 29 face.
    k.DrawRectangle(std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 60, 60, 60}), nullptr,
                    {0, 0, l.Width, l.Height});
    k.DrawRectangle(std::make_shared<graphics::SolidColorBrush>(farbe), nullptr,
                    {1.5, 1.5, l.Width - 3, l.Height - 3});
  }
};

struct Fenster {
  static constexpr double Breite = 160, Hoehe = 120;
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::vector<std::shared_ptr<Kachel>> kacheln;
  // Built from the panel, so it must stay declared after it.
  std::shared_ptr<Fensterwurzel> wurzel = std::make_shared<Fensterwurzel>(tafel);
  Fenster() {
    for (int i = 0; i < 12; ++i) {
      auto k = std::make_shared<Kachel>();
      k->farbe = graphics::Color{255, std::uint8_t(40 + 15 * i), 120, std::uint8_t(220 - 12 * i)};
      tafel->AddVisualChild(k.get());
      // Four columns 35 apart and three rows 36 apart leave gaps of 2 units across and 4 down.
      // Tile 6 lies at (78, 44), tile 11 at (113, 80).
      tafel->lagen.push_back({8.0 + (i % 4) * 35, 8.0 + (i / 4) * 36, 33, 32});
      kacheln.push_back(std::move(k));
    }
  }
  // Detaches the panel while it and its tiles are still alive.
  ~Fenster() { wurzel->LoeseInhalt(); }
};

// A copy, because later frames draw into the same surface and the tests compare before with after.
std::vector<std::uint32_t> Pixel(const raster::PixelFlaeche& f) { return {f.get_Pixel().begin(), f.get_Pixel().end()}; }

// Right and bottom edges are exclusive, so a pixel on the border of two adjoining rectangles
// belongs to one of them.
bool Innen(const std::vector<raster::PixelRechteck>& r, int x, int y) {
  for (const auto& q : r) {
    if (x >= q.X && x < q.get_Rechts() && y >= q.Y && y < q.get_Unten()) return true;
  }
  return false;
}

TEST(DarstellungBild, FirstFrameThenOnlyTheMergedDirtyRegions) {
  Fenster f;
  Darstellung d(f.wurzel);
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});

  const auto erstes = d.Zeichne(Fenster::Breite, Fenster::Hoehe, 1);
  ASSERT_EQ(erstes.size(), 1u);
  EXPECT_EQ(erstes[0], (raster::PixelRechteck{0, 0, 160, 120}));
  fenster->ZeigeBereiche(erstes, d.get_Flaeche());
  EXPECT_TRUE(test::GezeigtWieSollbild(*fenster, "ui/hosts/darstellung_erstes_bild"));
  const auto vorher = Pixel(*d.get_Flaeche());
  EXPECT_EQ(vorher[0], 0xFFFFFFFFu);  // the clear colour between the tiles

  EXPECT_TRUE(d.Zeichne(Fenster::Breite, Fenster::Hoehe, 1).empty());  // nothing changed

  // Hover over two neighbours: their regions touch and merge; a far tile stays apart.
  for (int i : {5, 6, 11}) {
    f.kacheln[std::size_t(i)]->farbe = graphics::Color{255, 255, 190, 40};
    f.kacheln[std::size_t(i)]->InvalidateVisual();
  }
  const auto zweites = d.Zeichne(Fenster::Breite, Fenster::Hoehe, 1);
  const std::vector<raster::PixelRechteck> r(zweites.begin(), zweites.end());
  fenster->ZeigeBereiche(zweites, d.get_Flaeche());
  EXPECT_TRUE(test::GezeigtWieSollbild(*fenster, "ui/hosts/darstellung_nach_hover"));
  // One region for tiles 5 and 6, whose gap is just 2 units, and one for tile 11, which lies a row
  // lower beyond a gap of 4.
  ASSERT_EQ(r.size(), 2u);
  for (std::size_t j = 0; j < r.size(); ++j) {
    for (std::size_t k = j + 1; k < r.size(); ++k) EXPECT_FALSE(Darstellung::Beruehren(r[j], r[k]));
  }
  // The window lists the regions of both presentations one after the other; the first is the full
  // frame, so it is skipped.
  EXPECT_EQ(std::vector<raster::PixelRechteck>(fenster->get_GezeigteBereiche().begin() + 1,
                                               fenster->get_GezeigteBereiche().end()),
            r);
  const auto nachher = Pixel(*d.get_Flaeche());
  int geaendert = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) {
      const std::size_t i = std::size_t(y) * 160 + x;
      if (!Innen(r, x, y)) {
        // Nothing outside the reported regions may change, since the window would not be shown it.
        ASSERT_EQ(nachher[i], vorher[i]) << x << "," << y;
      } else if (nachher[i] != vorher[i]) {
        ++geaendert;
      }
    }
  }
  // Three recoloured faces of 30 × 29 are 2610 pixels; the bound of 1875 leaves room for blended
  // edges but fails if one tile was not redrawn.
  EXPECT_GT(geaendert, 3 * 25 * 25);

  // A fresh full redraw of the same tree gives the same pixels.
  d.GibFrei();
  const auto voll = d.Zeichne(Fenster::Breite, Fenster::Hoehe, 1);
  ASSERT_EQ(voll.size(), 1u);
  EXPECT_EQ(Pixel(*d.get_Flaeche()), nachher);
}

TEST(DarstellungBild, ScalesAreClampedForTheSurface) {
  Fenster f;
  Darstellung d(f.wurzel);
  struct Fall {
    double s;
    std::int32_t b, h;
  };
  // The sizes show the limits: 0.1 is raised to 0.25 (160 × 0.25 = 40), 40 is lowered to 16 (160 ×
  // 16 = 2560), and a scale that is not a number counts as 1.
  for (const Fall& fall : {Fall{0.1, 40, 30}, Fall{40, 2560, 1920}, Fall{std::nan(""), 160, 120}, Fall{2, 320, 240}}) {
    const auto r = d.Zeichne(Fenster::Breite, Fenster::Hoehe, fall.s);
    ASSERT_EQ(r.size(), 1u) << fall.s;  // every scale change redraws everything
    EXPECT_EQ(d.get_Flaeche()->get_Breite(), fall.b) << fall.s;
    EXPECT_EQ(d.get_Flaeche()->get_Hoehe(), fall.h) << fall.s;
  }
  EXPECT_TRUE(d.Zeichne(Fenster::Breite, Fenster::Hoehe, 2).empty());
  // A window without area draws nothing.
  EXPECT_TRUE(d.Zeichne(0, Fenster::Hoehe, 1).empty());
}

TEST(DarstellungBild, AFailedFrameIsReportedOnceAndTheNextRedrawsEverything) {
  Fenster f;
  Darstellung d(f.wurzel);
  // A good first frame, so that the failing one would otherwise have been a partial redraw.
  d.Zeichne(Fenster::Breite, Fenster::Hoehe, 1);
  int meldungen = 0;
  bool behandeln = true;
  auto abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& e) {
    ++meldungen;
    // Read through the reference at each report, so the test can switch from handled to unhandled
    // without subscribing again.
    e.Handled = behandeln;
  });
  f.kacheln[3]->scheitert = true;
  f.kacheln[3]->InvalidateVisual();
  EXPECT_TRUE(d.Zeichne(Fenster::Breite, Fenster::Hoehe, 1).empty());  // handled: nothing presented
  EXPECT_EQ(meldungen, 1);
  f.kacheln[3]->scheitert = false;
  // The tile was not invalidated after its repair. The full rectangle comes from the failure
  // itself, after which the surface's old pixels no longer count.
  const auto r = d.Zeichne(Fenster::Breite, Fenster::Hoehe, 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], (raster::PixelRechteck{0, 0, 160, 120}));

  behandeln = false;
  f.kacheln[3]->scheitert = true;
  f.kacheln[3]->InvalidateVisual();
  // Unhandled, the exception is reported first and then reaches the caller; the frame after it
  // recovers in the same way as after a handled one.
  EXPECT_THROW(d.Zeichne(Fenster::Breite, Fenster::Hoehe, 1), UngueltigeDaten);
  EXPECT_EQ(meldungen, 2);
  f.kacheln[3]->scheitert = false;
  EXPECT_EQ(d.Zeichne(Fenster::Breite, Fenster::Hoehe, 1).size(), 1u);
}

}  // namespace
}  // namespace ostrel::ui
