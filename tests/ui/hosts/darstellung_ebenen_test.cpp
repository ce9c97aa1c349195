// The renderer's scroll layers: a whole-pixel scroll shifts the layer and draws only the
// exposed strip, a fractional one draws it whole, small or unsuitable viewers get none,
// all layers together stay within one window surface, and after any sequence of
// scrolls, changes and drops the window shows what a fresh full redraw shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "graphics/pinsel.h"
#include "raster/rasterisierer.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "tests/ui/hosts/zeichenleiste.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/layout/selbstschieber.h"
#include "ui/core/anwendung.h"
#include "ui/hosts/darstellung.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {
namespace {

using raster::PixelRechteck;
using R = std::vector<PixelRechteck>;

// A rounded tile: antialiased edges everywhere, an opaque inside.
class Kachel : public FrameworkElement {
  OSTREL_KLASSE(Kachel, FrameworkElement)

 public:
  graphics::Color farbe{255, 200, 200, 200};
  bool scheitert = false;
  void OnRender(DrawingContext& k) override {
    if (scheitert) throw UngueltigeDaten("Kachel kaputt");
    const auto& l = get_Lage();
    k.DrawRoundedRectangle(std::make_shared<graphics::SolidColorBrush>(farbe), nullptr,
                           {0.5, 0.5, l.Width - 1, l.Height - 1}, 5, 5);
  }
  void Faerbe(graphics::Color c) {
    farbe = c;
    InvalidateVisual();
  }
};

graphics::Color Farbe(int i) {
  return {255, std::uint8_t(30 + (i * 37) % 200), std::uint8_t(60 + (i * 53) % 180), std::uint8_t(90 + (i * 71) % 160)};
}

// A panel of spalten × zeilen tiles of `kante` units.
struct Tafel {
  std::shared_ptr<test::Feld> feld;
  std::vector<std::shared_ptr<Kachel>> kacheln;
  Tafel(int spalten, int zeilen, double kante, int farbversatz) {
    feld = test::NeuesFeld("inhalt", spalten * kante, zeilen * kante);
    for (int z = 0; z < zeilen; ++z) {
      for (int s = 0; s < spalten; ++s) {
        auto k = std::make_shared<Kachel>();
        k->farbe = Farbe(farbversatz + z * spalten + s);
        feld->AddVisualChild(k.get());
        feld->lagen.push_back({s * kante + 1, z * kante + 1, kante - 2, kante - 2});
        kacheln.push_back(std::move(k));
      }
    }
  }
};

// The test panel measures no child, so a viewer's size is set on the viewer as well:
// it would otherwise ask for the panel's whole size.
void Lege(test::Feld& feld, std::size_t platz, FrameworkElement& kind, const graphics::Rect& r) {
  if (feld.lagen.size() <= platz) feld.lagen.resize(platz + 1);
  feld.lagen[platz] = r;
  kind.SetValue(FrameworkElement::WidthProperty, r.Width);
  kind.SetValue(FrameworkElement::HeightProperty, r.Height);
  feld.InvalidateArrange();
}

std::shared_ptr<ScrollViewer> NeuerViewer(UIElement* inhalt) {
  // Not at static initialisation: the bar's properties are registered then.
  static const bool leistenGezeichnet = (test::Zeichenleiste::Registriere(), true);
  (void)leistenGezeichnet;
  auto v = std::make_shared<ScrollViewer>();
  v->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
  v->set_Content(inhalt);
  return v;
}

// A window of 240 × 180 units: a row of tiles on top, a scroll viewer below it over a
// content of 10 × 15 tiles with a second, nested viewer among them.
struct Szene {
  static constexpr double Breite = 240, Hoehe = 180;
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::vector<std::shared_ptr<Kachel>> kopf;
  Tafel aussen{10, 15, 40, 0};
  Tafel innen{6, 6, 30, 500};
  std::shared_ptr<ScrollViewer> viewer = NeuerViewer(aussen.feld.get());
  std::shared_ptr<ScrollViewer> verschachtelt = NeuerViewer(innen.feld.get());
  std::shared_ptr<Fensterwurzel> wurzel = std::make_shared<Fensterwurzel>(tafel);
  static constexpr std::size_t ViewerPlatz = 6;

  explicit Szene(bool mitVerschachteltem = false) {
    for (int i = 0; i < 6; ++i) {
      auto k = std::make_shared<Kachel>();
      k->farbe = Farbe(900 + i);
      tafel->AddVisualChild(k.get());
      tafel->lagen.push_back({4.0 + i * 39, 2, 36, 18});
      kopf.push_back(std::move(k));
    }
    tafel->AddVisualChild(viewer.get());
    Lege(*tafel, ViewerPlatz, *viewer, {10, 24, 200, 140});
    if (mitVerschachteltem) {
      // Over tiles of the outer content, which then lie beneath it.
      aussen.feld->AddVisualChild(verschachtelt.get());
      Lege(*aussen.feld, aussen.kacheln.size(), *verschachtelt, {40, 200, 120, 100});
    }
  }
  ~Szene() { wurzel->LoeseInhalt(); }

  void SetzeViewerLage(const graphics::Rect& r) { Lege(*tafel, ViewerPlatz, *viewer, r); }
  // A first frame, a scroll that makes the viewer offer its layer, and the frame that
  // gives the layer its pixels.
  void Gescrollt(Darstellung& d, double x, double y, double s = 1) {
    d.Zeichne(Breite, Hoehe, s);
    viewer->ScrolleZu(x, y);
    d.Zeichne(Breite, Hoehe, s);
  }
};

std::vector<std::uint32_t> Pixel(const raster::PixelFlaeche& f) { return {f.get_Pixel().begin(), f.get_Pixel().end()}; }

// The tree recorded without layers and rasterised whole by a rasteriser of its own.
std::vector<std::uint32_t> Vollbild(UIElement& wurzel, const raster::PixelFlaeche& wie, double s) {
  graphics::DrawingContext k;
  auto liste = graphics::DrawingList::CreateReusable();
  k.Open(liste);
  wurzel.Zeichne(&k);
  k.Close();
  raster::PixelFlaeche f(wie.get_Breite(), wie.get_Hoehe());
  Darstellung::Fuelle(f, f.get_Gesamt(), 0xFFFFFFFFu);
  raster::Rasterisierer r;
  r.Zeichne(*liste, f, f.get_Gesamt(), s);
  return Pixel(f);
}

// "" when every channel of every pixel is within the tolerance; else where the first
// one is not.
std::string Abweichung(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::int32_t breite,
                       int toleranz = 1) {
  if (a.size() != b.size()) return "andere Groesse";
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int k = 0; k < 32; k += 8) {
      const int x = int(a[i] >> k & 0xFF), y = int(b[i] >> k & 0xFF);
      if (std::abs(x - y) > toleranz) {
        char text[96];
        std::snprintf(text, sizeof text, "bei (%d, %d): %08X statt %08X", int(i % std::size_t(breite)),
                      int(i / std::size_t(breite)), a[i], b[i]);
        return text;
      }
    }
  }
  return "";
}

std::string GegenVollbild(const Darstellung& d, UIElement& wurzel, double s, int toleranz = 1) {
  const auto& f = *d.get_Flaeche();
  return Abweichung(Pixel(f), Vollbild(wurzel, f, s), f.get_Breite(), toleranz);
}

constexpr std::uint32_t Marke = 0x12345678u;

// Fills a layer with a value drawing never writes, so the pixels a frame drew are the
// ones that no longer hold it.
void Markiere(Verschiebeebene& e) { std::fill(e.get_Flaeche()->get_Pixel().begin(), e.get_Flaeche()->get_Pixel().end(), Marke); }

// A layer's pixels from its top row down: its rows are a ring that starts at the ring row.
std::vector<std::uint32_t> Ebenenpixel(const Verschiebeebene& e) {
  const auto& f = *e.get_Flaeche();
  const std::size_t b = std::size_t(f.get_Breite()), h = std::size_t(f.get_Hoehe());
  std::vector<std::uint32_t> v(b * h);
  for (std::size_t y = 0; y < h; ++y) {
    const auto zeile = f.get_Pixel().subspan(((y + std::size_t(e.get_Zeilenring())) % h) * b, b);
    std::copy(zeile.begin(), zeile.end(), v.begin() + std::ptrdiff_t(y * b));
  }
  return v;
}

// "" when a frame drew exactly the pixels inside the rectangles (layer pixels from its
// top row); else the first pixel that tells otherwise.
std::string NurGezeichnet(const Verschiebeebene& e, const R& rechtecke) {
  const auto& f = *e.get_Flaeche();
  const auto p = Ebenenpixel(e);
  for (int y = 0; y < f.get_Hoehe(); ++y) {
    for (int x = 0; x < f.get_Breite(); ++x) {
      const bool erwartet = std::any_of(rechtecke.begin(), rechtecke.end(), [&](const PixelRechteck& r) {
        return x >= r.X && x < r.get_Rechts() && y >= r.Y && y < r.get_Unten();
      });
      const bool neu = p[std::size_t(y) * std::size_t(f.get_Breite()) + std::size_t(x)] != Marke;
      if (erwartet != neu)
        return "(" + std::to_string(x) + ", " + std::to_string(y) + (neu ? ") drawn" : ") not drawn");
    }
  }
  return "";
}

TEST(DarstellungEbenen, AWholePixelScrollShiftsTheLayerAndAFractionalOneRedrawsIt) {
  struct Fall {
    double s, dx, dy;
    R erwartet;  // in layer pixels; the layer is 200 × 140 units
  };
  const Fall faelle[] = {
      {1, 0, 3, {{0, 137, 200, 3}}},
      {1, 0, 2.5, {{0, 0, 200, 140}}},
      {2, 0, 1.5, {{0, 277, 400, 3}}},  // 3 pixels at scale 2
      {2, 0, 1.25, {{0, 0, 400, 280}}},
      {1, 0, -3, {{0, 0, 200, 3}}},
      {1, 4, 0, {{196, 0, 4, 140}}},
      {1, -4, 3, {{0, 0, 4, 140}, {4, 137, 196, 3}}},
      {1, 0, 140, {{0, 0, 200, 140}}},  // as far as the layer is high
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(testing::Message() << "scale " << fall.s << ", scroll " << fall.dx << ", " << fall.dy);
    // Twice: once with the layer marked to see what the frame drew, and once as it is,
    // to see the window right (marked pixels that were only shifted are no content).
    for (const bool markiert : {true, false}) {
      Szene sz;
      Darstellung d(sz.wurzel);
      d.Zeichne(Szene::Breite, Szene::Hoehe, fall.s);
      EXPECT_EQ(d.get_Ebenenzahl(), 0u);  // no layer before the first scroll
      sz.viewer->ScrolleZu(50, 100);
      d.Zeichne(Szene::Breite, Szene::Hoehe, fall.s);
      ASSERT_EQ(d.get_Ebenenzahl(), 1u);
      Verschiebeebene& e = *sz.viewer->get_Ebene();
      ASSERT_TRUE(e.get_Flaeche());
      EXPECT_EQ(e.get_Flaeche()->get_Breite(), std::int32_t(200 * fall.s));
      EXPECT_EQ(e.get_Fenster(), (graphics::Rect{50, 100, 200, 140}));
      const auto nutzungen = e.get_Nutzungen();
      if (markiert) Markiere(e);
      sz.viewer->ScrolleUm(fall.dx, fall.dy);
      d.Zeichne(Szene::Breite, Szene::Hoehe, fall.s);
      EXPECT_GT(e.get_Nutzungen(), nutzungen);  // the window shows the layer's pixels
      if (markiert)
        EXPECT_EQ(NurGezeichnet(e, fall.erwartet), "");
      else
        EXPECT_EQ(GegenVollbild(d, *sz.wurzel, fall.s), "");
    }
  }
}

TEST(DarstellungEbenen, ViewersUnderThirtyTwoPixelsGetNone) {
  struct Fall {
    double b, h, s;
    bool ebene;
  };
  const Fall faelle[] = {
      {31, 100, 1, false},     {100, 31, 1, false},       {32, 32, 1, true},    {31.5, 40, 1, true},
      {16, 40, 2, true},       {15.5, 40, 2, false},      {31 + 1e-7, 40, 1, false},  // within the tolerance
      {200, 8, 4, true},       {200, 7.75, 4, false},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(testing::Message() << fall.b << " x " << fall.h << " at " << fall.s);
    Szene sz;
    sz.SetzeViewerLage({10, 24, fall.b, fall.h});
    Darstellung d(sz.wurzel);
    sz.Gescrollt(d, 3, 7, fall.s);
    ASSERT_TRUE(sz.viewer->get_Ebene());  // offered
    EXPECT_EQ(d.get_Ebenenzahl(), fall.ebene ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(sz.viewer->get_Ebene()->get_Bild()), fall.ebene);
    EXPECT_EQ(GegenVollbild(d, *sz.wurzel, fall.s), "");
  }
}

TEST(DarstellungEbenen, OnlyPixelAlignedTranslatedViewersGetALayer) {
  struct Fall {
    const char* was;
    double s;
    void (*aendere)(Szene&);
    bool ebene;
  };
  const Fall faelle[] = {
      {"plain", 1, [](Szene&) {}, true},
      // Layout rounds positions to pixels; a render transform is not rounded.
      {"half-unit position at scale 1", 1,
       [](Szene& sz) {
         sz.viewer->SetValue(Visual::RenderTransformProperty, graphics::Matrix::CreateTranslation(0.5, 0));
       },
       false},
      {"half-unit position at scale 2", 2,
       [](Szene& sz) {
         sz.viewer->SetValue(Visual::RenderTransformProperty, graphics::Matrix::CreateTranslation(0.5, 0));
       },
       true},
      {"unrounded layout at a quarter unit", 2,
       [](Szene& sz) {
         sz.tafel->SetValue(UIElement::UseLayoutRoundingProperty, false);
         sz.SetzeViewerLage({10.25, 24, 200, 140});
       },
       false},
      {"scaled viewer", 1,
       [](Szene& sz) { sz.viewer->SetValue(Visual::RenderTransformProperty, graphics::Matrix::CreateScale(1, 0.5)); },
       false},
      {"translated viewer", 1,
       [](Szene& sz) {
         sz.viewer->SetValue(Visual::RenderTransformProperty, graphics::Matrix::CreateTranslation(3, -2));
       },
       true},
      {"sheared content", 1,
       [](Szene& sz) {
         sz.aussen.feld->SetValue(Visual::RenderTransformProperty, graphics::Matrix{1, 0.1, 0, 1, 0, 0});
       },
       false},
      {"mirrored window", 1,
       [](Szene& sz) { sz.tafel->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft); },
       false},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.was);
    Szene sz;
    fall.aendere(sz);
    Darstellung d(sz.wurzel);
    sz.Gescrollt(d, 0, 20, fall.s);
    EXPECT_EQ(d.get_Ebenenzahl(), fall.ebene ? 1u : 0u);
    EXPECT_EQ(GegenVollbild(d, *sz.wurzel, fall.s), "");
  }
}

TEST(DarstellungEbenen, ASelfScrollingContentDecidesWhetherItAllowsALayer) {
  auto tafel = test::NeuesFeld("tafel");
  auto panel = std::make_shared<test::Selbstschieber>(40, 20);
  auto viewer = NeuerViewer(panel.get());
  tafel->AddVisualChild(viewer.get());
  Lege(*tafel, 0, *viewer, {0, 0, 100, 100});
  auto wurzel = std::make_shared<Fensterwurzel>(tafel);
  Darstellung d(wurzel);
  d.Zeichne(100, 100, 1);
  viewer->ScrolleZu(0, 40);
  d.Zeichne(100, 100, 1);
  EXPECT_EQ(d.get_Ebenenzahl(), 1u);
  panel->ebeneMoeglich = false;
  panel->InvalidateVisual();
  d.Zeichne(100, 100, 1);
  EXPECT_EQ(d.get_Ebenenzahl(), 0u);
  EXPECT_FALSE(viewer->get_Ebene()->get_Bild());
  wurzel->LoeseInhalt();
}

TEST(DarstellungEbenen, AllLayersTogetherFitOneWindowSurface) {
  // 200 × 100 pixels: layers of 12,000 and 9,000 pixels do not both fit.
  auto tafel = test::NeuesFeld("tafel");
  Tafel a(8, 8, 40, 0), b(8, 8, 40, 100);
  auto va = NeuerViewer(a.feld.get()), vb = NeuerViewer(b.feld.get());
  tafel->AddVisualChild(va.get());
  Lege(*tafel, 0, *va, {0, 0, 200, 60});
  tafel->AddVisualChild(vb.get());
  Lege(*tafel, 1, *vb, {0, 55, 200, 45});
  auto wurzel = std::make_shared<Fensterwurzel>(tafel);
  Darstellung d(wurzel);
  d.Zeichne(200, 100, 1);
  va->ScrolleZu(0, 10);
  vb->ScrolleZu(0, 10);
  d.Zeichne(200, 100, 1);
  EXPECT_TRUE(va->get_Ebene()->get_Bild());  // first in drawing order
  EXPECT_FALSE(vb->get_Ebene()->get_Bild());
  EXPECT_EQ(GegenVollbild(d, *wurzel, 1), "");
  // Hidden, the first one's layer goes and the second one's fits.
  va->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  d.Zeichne(200, 100, 1);
  EXPECT_FALSE(va->get_Ebene()->get_Bild());
  EXPECT_TRUE(vb->get_Ebene()->get_Bild());
  EXPECT_EQ(GegenVollbild(d, *wurzel, 1), "");
  wurzel->LoeseInhalt();
}

TEST(DarstellungEbenen, ACulledViewerKeepsItsLayerAndAHiddenOneLosesIt) {
  Szene sz;
  Darstellung d(sz.wurzel);
  sz.Gescrollt(d, 0, 30);
  const auto bild = sz.viewer->get_Ebene()->get_Bild();
  ASSERT_TRUE(bild);
  sz.kopf[0]->Faerbe({255, 250, 20, 20});  // far from the viewer: the viewer is culled
  ASSERT_FALSE(d.Zeichne(Szene::Breite, Szene::Hoehe, 1).empty());
  EXPECT_EQ(sz.viewer->get_Ebene()->get_Bild(), bild);
  EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
  sz.viewer->SetValue(Visual::OpacityProperty, 0.0);
  d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
  EXPECT_FALSE(sz.viewer->get_Ebene()->get_Bild());
  EXPECT_EQ(d.get_Ebenenzahl(), 0u);
  EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
}

TEST(DarstellungEbenen, ContentChangesRedrawOnlyTheirRegionOfTheLayer) {
  Szene sz;
  Darstellung d(sz.wurzel);
  sz.Gescrollt(d, 0, 40);
  Verschiebeebene& e = *sz.viewer->get_Ebene();
  Markiere(e);
  // Tile (1, 2) lies at (41, 81, 38, 38) of the content, at (41, 41) of the layer; its
  // region gets the one-pixel margin.
  sz.aussen.kacheln[2 * 10 + 1]->Faerbe({255, 20, 20, 20});
  d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
  EXPECT_EQ(NurGezeichnet(e, {{40, 40, 40, 40}}), "");
}

TEST(DarstellungEbenen, AFailedFrameRedrawsEveryLayerWhole) {
  Szene sz;
  Darstellung d(sz.wurzel);
  sz.Gescrollt(d, 0, 40);
  auto abo = Anwendung::add_UnhandledException([](UnbehandelteAusnahmeEventArgs& e) { e.Handled = true; });
  Verschiebeebene& e = *sz.viewer->get_Ebene();
  // In the row the scroll exposes: the layer records only what the frame draws of it.
  Kachel& k = *sz.aussen.kacheln[4 * 10 + 3];
  k.scheitert = true;
  k.InvalidateVisual();
  sz.viewer->ScrolleUm(0, 3);
  EXPECT_TRUE(d.Zeichne(Szene::Breite, Szene::Hoehe, 1).empty());
  EXPECT_FALSE(e.get_Gueltig());
  k.scheitert = false;
  Markiere(e);
  ASSERT_EQ(d.Zeichne(Szene::Breite, Szene::Hoehe, 1).size(), 1u);
  EXPECT_EQ(NurGezeichnet(e, {{0, 0, 200, 140}}), "");
  EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
}

TEST(DarstellungEbenen, ReleasingAndDestroyingTheRendererFreesTheLayers) {
  Szene sz;
  {
    Darstellung d(sz.wurzel);
    sz.Gescrollt(d, 0, 40);
    ASSERT_TRUE(sz.viewer->get_Ebene()->get_Bild());
    d.GibFrei();
    EXPECT_FALSE(sz.viewer->get_Ebene()->get_Bild());
    EXPECT_EQ(d.get_Ebenenzahl(), 0u);
    d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
    EXPECT_TRUE(sz.viewer->get_Ebene()->get_Bild());
    EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
  }
  EXPECT_FALSE(sz.viewer->get_Ebene()->get_Bild());
  // A viewer that dies between frames is forgotten.
  Darstellung d(sz.wurzel);
  d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
  EXPECT_EQ(d.get_Ebenenzahl(), 1u);
  sz.tafel->RemoveVisualChild(sz.viewer.get());
  sz.viewer.reset();
  d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
  EXPECT_EQ(d.get_Ebenenzahl(), 0u);
  EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
}

struct Gang {
  int mitEbene = 0;  // frames with a layer
  int mitZweien = 0;  // frames with both
};

// A seeded walk of scrolls (whole and fractional), content and other changes, moves and
// resizes of the viewer (small ones included), hiding, opacity, scale changes, releases
// and frames without layer recording; after every frame the window must show what a
// fresh full redraw shows, within the tolerance.
Gang Zufallsgang(bool verschachtelt, unsigned saat, int toleranz) {
  Szene sz(verschachtelt);
  Darstellung d(sz.wurzel);
  Gang gang;
  std::mt19937 zufall(saat);
  auto wahl = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(zufall)); };
  const double massstaebe[] = {1, 1.5, 2};
  double s = 1;
  // Unrounded layout, so that viewers also land between pixels.
  sz.tafel->SetValue(UIElement::UseLayoutRoundingProperty, false);
  for (int schritt = 0; schritt < 600; ++schritt) {
    // What hides layers lasts a few frames, not half the walk.
    if (wahl(2) == 0) {
      d.Ebenenaufnahme = true;
      for (ScrollViewer* w : {sz.viewer.get(), sz.verschachtelt.get()})
        w->SetValue(Visual::VisibilityProperty, Visibility::Visible);
    }
    const int art = wahl(100);
    ScrollViewer& v = verschachtelt && wahl(3) == 0 ? *sz.verschachtelt : *sz.viewer;
    if (art < 40) {
      const double schritte[] = {1, 2, 3, 7, 20, -1, -3, -8, -25, 0.5, -1.5, 0.25, 150};
      const double um = schritte[wahl(13)];
      if (wahl(3) == 0)
        v.ScrolleUm(um, 0);
      else
        v.ScrolleUm(wahl(4) == 0 ? um : 0, um);
    } else if (art < 70) {
      auto& kacheln = verschachtelt && wahl(4) == 0 ? sz.innen.kacheln : sz.aussen.kacheln;
      kacheln[std::size_t(wahl(int(kacheln.size())))]->Faerbe(Farbe(wahl(1000)));
    } else if (art < 78) {
      sz.kopf[std::size_t(wahl(6))]->Faerbe(Farbe(wahl(1000)));
    } else if (art < 84) {
      // Where a clip edge cuts a pixel, the rasteriser clips each draw on its own, so
      // content drawn over other content lets the lower one show through by the edge's
      // coverage, while a layer is clipped once as a whole. Only the nested content
      // overlaps, so only its walk keeps the viewer's edges on whole pixels.
      const graphics::Rect lagen[] = {{10, 24, 200, 140}, {10, 24, verschachtelt ? 150 : 150.5, 120},
                                      {11, 30, 30, 140}, {10, 24, 220, 150}, {9.5, 24, 200, 140}};
      sz.SetzeViewerLage(lagen[wahl(5)]);
    } else if (art < 88) {
      const bool an = v.GetValue(Visual::VisibilityProperty) == Visibility::Visible;
      v.SetValue(Visual::VisibilityProperty, an ? Visibility::Collapsed : Visibility::Visible);
    } else if (art < 91) {
      v.SetValue(Visual::OpacityProperty, wahl(2) ? 1.0 : 0.5);
    } else if (art < 94) {
      s = massstaebe[wahl(3)];
    } else if (art < 96) {
      d.GibFrei();
    } else if (art < 98) {
      d.Ebenenaufnahme = !d.Ebenenaufnahme;
    } else {
      sz.viewer->SetValue(Visual::RenderTransformProperty,
                          wahl(2) ? graphics::Matrix::Identity : graphics::Matrix::CreateTranslation(0.5, 0));
    }
    d.Zeichne(Szene::Breite, Szene::Hoehe, s);
    gang.mitEbene += d.get_Ebenenzahl() > 0;
    gang.mitZweien += d.get_Ebenenzahl() == 2;
    const std::string fehler = GegenVollbild(d, *sz.wurzel, s, toleranz);
    EXPECT_EQ(fehler, "") << "seed " << saat << ", step " << schritt << ", kind " << art << ", scale " << s;
    if (!fehler.empty()) {
      break;
    }
  }
  return gang;
}

TEST(DarstellungEbenen, RandomScrollsChangesAndDropsShowAFreshFullRedraw) {
  for (unsigned saat : {2612u, 7u, 99u}) {
    const Gang g = Zufallsgang(false, saat, 1);
    EXPECT_GT(g.mitEbene, 250) << saat;  // the walk kept a layer for much of the time
  }
}

// A layer shown inside another layer's pixels is rounded to 8 bits once more, so an
// antialiased edge of the inner content may be off by one more step.
TEST(DarstellungEbenen, RandomWalksWithANestedViewerStayWithinTwo) {
  for (unsigned saat : {2612u, 31u}) {
    const Gang g = Zufallsgang(true, saat, 2);
    EXPECT_GT(g.mitEbene, 250) << saat;
    EXPECT_GT(g.mitZweien, 20) << saat;
  }
}

// A lone layer scrolled vertically is shifted band by band just ahead of the window
// bands that show it, upwards or downwards with the scroll. Whatever the distance (within
// a band, across band edges, all but one row) and wherever the viewer lies against the
// bands, the window and the layer show what a fresh full redraw shows.
TEST(DarstellungEbenen, ALayerShiftedAlongTheWindowBandsShowsAFullRedraw) {
  const double schritte[] = {1, 3, 17, 162, 163, 164, 250, 499, -1, -3, -170, -499, 2, -250, 498, -498};
  for (const double s : {1.0, 2.0}) {
    for (const double oben : {0.0, 33.0, 61.5}) {
      auto tafel = test::NeuesFeld("tafel");
      Tafel inhalt(9, 40, 42, 7);
      auto viewer = NeuerViewer(inhalt.feld.get());
      auto wurzel = std::make_shared<Fensterwurzel>(tafel);
      tafel->AddVisualChild(viewer.get());
      Lege(*tafel, 0, *viewer, {7, oben, 380, 500});
      Darstellung d(wurzel);
      d.Zeichne(400, 600, s);
      for (std::size_t i = 0; i < std::size(schritte); ++i) {
        viewer->ScrolleUm(0, schritte[i] / s);
        d.Zeichne(400, 600, s);
        ASSERT_EQ(d.get_Ebenenzahl(), 1u);
        EXPECT_EQ(GegenVollbild(d, *wurzel, s), "") << "scale " << s << ", top " << oben << ", step " << i;
        // The layer itself holds what drawing it whole at this origin gives (within
        // one step: antialiased edges drawn at another offset may round differently).
        Verschiebeebene& e = *viewer->get_Ebene();
        const std::vector<std::uint32_t> verschoben = Ebenenpixel(e);
        e.set_Gueltig(false);
        viewer->InvalidateVisual();
        ASSERT_FALSE(d.Zeichne(400, 600, s).empty());
        EXPECT_EQ(e.get_Zeilenring(), 0);
        EXPECT_EQ(Abweichung(Ebenenpixel(e), verschoben, e.get_Flaeche()->get_Breite()), "")
            << "scale " << s << ", top " << oben << ", step " << i;
      }
      wurzel->LoeseInhalt();
    }
  }
}

TEST(DarstellungEbenen, TheRingRowFollowsWholePixelMovesAndWraps) {
  struct Fall {
    std::int32_t ring, sy, hoehe, erwartet;
  };
  const Fall faelle[] = {
      {0, 0, 140, 0},     {0, -3, 140, 3},     {137, -3, 140, 0},  {138, -3, 140, 1},  {0, 3, 140, 137},
      {2, 3, 140, 139},   {139, -1, 140, 0},   {0, 1, 140, 139},   {0, -139, 140, 139}, {139, 139, 140, 0},
      {5, 0, 1, 0},       {0, 7, 0, 0},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(Darstellung::Ringzeile(f.ring, f.sy, f.hoehe), f.erwartet) << f.ring << ", " << f.sy << ", " << f.hoehe;
}

// Drawing with a row offset puts device row y into surface row y − offset, clip and
// antialiased edges included, so each part of a ring gets what a plain draw gives there.
TEST(DarstellungEbenen, DrawingWithARowOffsetMatchesAPlainDrawRowByRow) {
  graphics::DrawingContext k;
  auto liste = graphics::DrawingList::CreateReusable();
  k.Open(liste);
  k.DrawRoundedRectangle(std::make_shared<graphics::SolidColorBrush>(graphics::Color{200, 40, 90, 160}), nullptr,
                         {3.3, 2.7, 50.2, 61.9}, 6, 6);
  k.PushOpacity(0.5);
  k.DrawRectangle(std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 250, 200, 10}), nullptr,
                  {20.5, 30.25, 30, 30});
  k.Pop();
  k.Close();
  raster::Rasterisierer r;
  raster::PixelFlaeche ganz(64, 70);
  r.Zeichne(*liste, ganz, ganz.get_Gesamt(), 1);
  struct Fall {
    PixelRechteck clip;
    std::int32_t versatz;
  };
  const Fall faelle[] = {{{0, 0, 64, 70}, 0}, {{0, 10, 64, 30}, 10}, {{5, 40, 50, 30}, 25}, {{0, 60, 64, 10}, 60},
                         {{0, 0, 64, 70}, -5}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.clip.ToString() << " at " << f.versatz);
    raster::PixelFlaeche teil(64, 70);
    r.Zeichne(liste.get(), &teil, f.clip, 1, f.versatz);
    for (int y = 0; y < 70; ++y) {
      for (int x = 0; x < 64; ++x) {
        const int quelle = y + f.versatz;  // the device row this surface row holds
        const bool drinnen = quelle >= f.clip.Y && quelle < f.clip.get_Unten() && x >= f.clip.X &&
                             x < f.clip.get_Rechts() && quelle >= 0 && quelle < 70;
        const std::uint32_t ist = teil.get_Pixel()[std::size_t(y * 64 + x)];
        const std::uint32_t soll = drinnen ? ganz.get_Pixel()[std::size_t(quelle * 64 + x)] : 0;
        ASSERT_EQ(ist, soll) << "(" << x << ", " << y << ")";
      }
    }
  }
}

// A layer scrolled one row at a time passes its ring row through every value, 0 and
// the last row included, both ways, and the window shows a full redraw each time; a
// move the layer cannot follow, a resize and a release start the ring at 0 again.
TEST(DarstellungEbenen, TheRingTakesEveryRowAndStartsAfreshWhenRedrawnWhole) {
  Szene sz;
  Darstellung d(sz.wurzel);
  sz.Gescrollt(d, 0, 30);
  Verschiebeebene& e = *sz.viewer->get_Ebene();
  const std::int32_t h = e.get_Flaeche()->get_Hoehe();
  ASSERT_EQ(h, 140);
  EXPECT_EQ(e.get_Zeilenring(), 0);
  std::vector<int> gesehen(std::size_t(h), 0);
  for (const double richtung : {1.0, -1.0}) {
    for (std::int32_t i = 0; i < h; ++i) {
      sz.viewer->ScrolleUm(0, richtung);
      ASSERT_EQ(d.Zeichne(Szene::Breite, Szene::Hoehe, 1).size(), 1u);
      ASSERT_EQ(d.get_Ebenenzahl(), 1u);
      ASSERT_EQ(sz.viewer->get_Ebene(), &e);
      const std::int32_t ring = e.get_Zeilenring();
      ASSERT_GE(ring, 0);
      ASSERT_LT(ring, h);
      EXPECT_EQ(ring, richtung > 0 ? (i + 1) % h : (h - 1 - i)) << i;
      ++gesehen[std::size_t(ring)];
      ASSERT_EQ(GegenVollbild(d, *sz.wurzel, 1), "") << "row " << i << ", ring " << ring;
    }
  }
  EXPECT_TRUE(std::all_of(gesehen.begin(), gesehen.end(), [](int n) { return n == 2; }));

  struct Fall {
    const char* was;
    void (*tue)(Szene&, Darstellung&);
  };
  const Fall faelle[] = {
      {"scroll past the layer's height", [](Szene& sz, Darstellung&) { sz.viewer->ScrolleUm(0, 150); }},
      {"resize", [](Szene& sz, Darstellung&) { sz.SetzeViewerLage({10, 24, 200, 130}); }},
      {"release", [](Szene&, Darstellung& d) { d.GibFrei(); }},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.was);
    sz.viewer->ScrolleUm(0, 7);
    d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
    ASSERT_NE(sz.viewer->get_Ebene()->get_Zeilenring(), 0);
    fall.tue(sz, d);
    d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
    ASSERT_TRUE(sz.viewer->get_Ebene()->get_Flaeche());
    EXPECT_EQ(sz.viewer->get_Ebene()->get_Zeilenring(), 0);
    EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
  }
}

// Each tile draws one shape.
std::size_t Formen(const graphics::DrawingList& liste) {
  return std::size_t(std::count_if(liste.get_Commands().begin(), liste.get_Commands().end(), [](const auto& c) {
    return c.Kind == graphics::DrawingCommandKind::DrawGeometry;
  }));
}

// The layer records its content only where the frame draws the layer; what changed out
// of sight is recorded once the scroll brings it in, and what a frame without a layer
// update records nothing of the content.
TEST(DarstellungEbenen, ALayerRecordsOnlyWhatTheFrameDrawsOfIt) {
  Szene sz;
  Darstellung d(sz.wurzel);
  sz.Gescrollt(d, 0, 30);
  Verschiebeebene& e = *sz.viewer->get_Ebene();
  const std::size_t ganz = Formen(*e.get_Inhalt());
  EXPECT_GE(ganz, sz.aussen.kacheln.size());  // drawn whole: every tile
  sz.viewer->ScrolleUm(0, 3);
  d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
  // The strip meets one row of tiles (and the row above it by the margin at most).
  EXPECT_LE(Formen(*e.get_Inhalt()), 2u * 10);
  EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
  // A tile far below the visible part changes: the layer keeps no region of it.
  Kachel& unten = *sz.aussen.kacheln[12 * 10 + 2];
  unten.Faerbe({255, 10, 200, 30});
  d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
  EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
  // Scrolled into sight row by row and in larger whole steps, it shows its new colour.
  for (const double um : {20.0, 60.0, 37.0, 90.0, 1.0, 1.0}) {
    sz.viewer->ScrolleUm(0, um);
    d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
    ASSERT_EQ(d.get_Ebenenzahl(), 1u);
    EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "") << um;
  }
  // A frame in which only the window's top row changes: the viewer is culled away, so
  // the layer is not recorded, and its pixels stay as they are.
  const auto bild = e.get_Bild();
  sz.kopf[1]->Faerbe({255, 200, 0, 0});
  d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
  EXPECT_EQ(e.get_Bild(), bild);
  EXPECT_TRUE(e.get_Gueltig());
  EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
}

// A nested layer out of the outer layer's sight is not recorded while the outer one
// draws only strips; scrolled then, it is drawn whole once it is recorded again rather
// than from the list an earlier frame culled to what it drew.
TEST(DarstellungEbenen, ANestedLayerScrolledOutOfSightIsRedrawnWholeWhenSeenAgain) {
  Szene sz(true);
  Darstellung d(sz.wurzel);
  sz.Gescrollt(d, 0, 150);
  for (int i = 0; i < 3; ++i) {
    sz.verschachtelt->ScrolleUm(0, 3);
    d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
  }
  ASSERT_EQ(d.get_Ebenenzahl(), 2u);
  Verschiebeebene& innen = *sz.verschachtelt->get_Ebene();
  struct Schritt {
    ScrollViewer* viewer;
    double um;
  };
  // Away from the nested viewer in one jump (the outer layer is drawn whole), a strip
  // further, the nested viewer scrolled while nothing shows it, and back in one jump to
  // where all of it shows.
  const Schritt schritte[] = {{sz.viewer.get(), 250}, {sz.viewer.get(), 3},  {sz.verschachtelt.get(), 6},
                              {sz.viewer.get(), 3},   {sz.verschachtelt.get(), 3}, {sz.viewer.get(), -216}};
  for (const auto& schritt : schritte) {
    schritt.viewer->ScrolleUm(0, schritt.um);
    d.Zeichne(Szene::Breite, Szene::Hoehe, 1);
    EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1, 2), "") << schritt.um;
  }
  ASSERT_EQ(d.get_Ebenenzahl(), 2u);
  EXPECT_TRUE(innen.get_Gueltig());
}

// The rasteriser confirms that copies of a watched bitmap wrote every pixel of an area
// straight from opaque source pixels, and nothing less.
TEST(DarstellungEbenen, TheRasteriserConfirmsOnlyOpaqueDirectCopiesOverTheWholeArea) {
  auto pixel = std::make_shared<std::vector<std::uint32_t>>(std::size_t(20 * 10), 0xFF336699u);
  (*pixel)[std::size_t(5 * 20 + 17)] = 0x80102030u;  // one translucent pixel at (17, 5)
  const auto bild = std::make_shared<graphics::BitmapSource>(20, 10, pixel, 96, 96);
  using Aufbau = void (*)(graphics::DrawingContext&, const graphics::ImagePtr&);
  const Aufbau Einmal = [](graphics::DrawingContext& k, const graphics::ImagePtr& b) {
    k.DrawImage(b, {0, 0, 20, 10}, graphics::BitmapScalingMode::NearestNeighbor);
  };
  struct Fall {
    const char* was;
    PixelRechteck bereich;
    Aufbau aufbau;
    bool gedeckt;
  };
  const Fall faelle[] = {
      {"one copy over the area", {2, 2, 10, 6}, Einmal, true},
      {"the translucent pixel inside the area", {10, 2, 10, 6}, Einmal, false},
      {"the copy misses a row of the area", {2, 2, 10, 10}, Einmal, false},
      {"two clipped parts side by side", {0, 0, 16, 10},
       [](graphics::DrawingContext& k, const graphics::ImagePtr& b) {
         k.PushClip(graphics::Rect{0, 0, 8, 10});
         k.DrawImage(b, {0, 0, 20, 10}, graphics::BitmapScalingMode::NearestNeighbor);
         k.Pop();
         k.PushClip(graphics::Rect{8, 0, 12, 10});
         k.DrawImage(b, {0, 0, 20, 10}, graphics::BitmapScalingMode::NearestNeighbor);
         k.Pop();
       },
       true},
      {"the same copy twice", {0, 0, 16, 5},
       [](graphics::DrawingContext& k, const graphics::ImagePtr& b) {
         k.DrawImage(b, {0, 0, 20, 10}, graphics::BitmapScalingMode::NearestNeighbor);
         k.DrawImage(b, {0, 0, 20, 10}, graphics::BitmapScalingMode::NearestNeighbor);
       },
       false},
      {"under an opacity", {0, 0, 16, 5},
       [](graphics::DrawingContext& k, const graphics::ImagePtr& b) {
         k.PushOpacity(0.5);
         k.DrawImage(b, {0, 0, 20, 10}, graphics::BitmapScalingMode::NearestNeighbor);
         k.Pop();
       },
       false},
      {"under a round clip", {0, 0, 16, 5},
       [](graphics::DrawingContext& k, const graphics::ImagePtr& b) {
         k.PushClip(graphics::PathGeometry::RoundedRectangle({0, 0, 20, 10}, 3, 3));
         k.DrawImage(b, {0, 0, 20, 10}, graphics::BitmapScalingMode::NearestNeighbor);
         k.Pop();
       },
       false},
      {"scaled", {0, 0, 16, 5},
       [](graphics::DrawingContext& k, const graphics::ImagePtr& b) {
         k.DrawImage(b, {0, 0, 40, 20}, graphics::BitmapScalingMode::NearestNeighbor);
       },
       false},
      {"another bitmap", {0, 0, 16, 5},
       [](graphics::DrawingContext& k, const graphics::ImagePtr&) {
         auto schwarz = std::make_shared<std::vector<std::uint32_t>>(200, 0xFF000000u);
         k.DrawImage(std::make_shared<graphics::BitmapSource>(20, 10, schwarz, 96, 96), {0, 0, 20, 10},
                     graphics::BitmapScalingMode::NearestNeighbor);
       },
       false},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.was);
    graphics::DrawingContext k;
    auto liste = graphics::DrawingList::CreateReusable();
    k.Open(liste);
    fall.aufbau(k, bild);
    k.Close();
    raster::Rasterisierer r;
    raster::PixelFlaeche f(20, 10);
    r.Beobachte(bild.get(), fall.bereich);
    r.Zeichne(*liste, f, f.get_Gesamt(), 1);
    EXPECT_EQ(r.get_Gedeckt(), fall.gedeckt);
    r.Beobachte(nullptr, {});
    r.Zeichne(*liste, f, f.get_Gesamt(), 1);
    EXPECT_FALSE(r.get_Gedeckt());
  }
}

// Content with an opaque ground beneath translucent and round tiles: the layer's rows
// are opaque, so the window is not cleared beneath them.
class Grund : public test::Feld {
  OSTREL_KLASSE(Grund, test::Feld)

 public:
  using test::Feld::Feld;
  graphics::Color farbe{255, 240, 240, 230};
  // Rows (top, height) the ground leaves out, so that the tiles there lie on nothing.
  double lueckeOben = 0, lueckeHoehe = 0;
  void OnRender(DrawingContext& k) override {
    const auto& l = get_Lage();
    const auto pinsel = std::make_shared<graphics::SolidColorBrush>(farbe);
    if (lueckeHoehe <= 0) {
      k.DrawRectangle(pinsel, nullptr, {0, 0, l.Width, l.Height});
      return;
    }
    k.DrawRectangle(pinsel, nullptr, {0, 0, l.Width, lueckeOben});
    k.DrawRectangle(pinsel, nullptr, {0, lueckeOben + lueckeHoehe, l.Width, l.Height - lueckeOben - lueckeHoehe});
  }
  void Faerbe(graphics::Color c) {
    farbe = c;
    InvalidateVisual();
  }
  void Luecke(double oben, double hoehe) {
    lueckeOben = oben;
    lueckeHoehe = hoehe;
    InvalidateVisual();
  }
};

// A window of 360 units across and `hoehe` down with a viewer of 300 units across,
// 30 units from the top and 30 short of the bottom. A tall one spans several of the
// renderer's bands.
struct GrundSzene {
  static constexpr double Breite = 360;
  const double hoehe;
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::shared_ptr<Grund> grund = std::make_shared<Grund>("grund", 400, 1500);
  std::vector<std::shared_ptr<Kachel>> kacheln;
  std::shared_ptr<ScrollViewer> viewer = NeuerViewer(grund.get());
  std::shared_ptr<Fensterwurzel> wurzel = std::make_shared<Fensterwurzel>(tafel);
  explicit GrundSzene(double hoehe) : hoehe(hoehe) {
    for (int i = 0; i < 75; ++i) {
      auto k = std::make_shared<Kachel>();
      k->farbe = Farbe(i);
      if (i % 3 == 0) k->farbe.A = 120;
      grund->AddVisualChild(k.get());
      grund->lagen.push_back({(i % 5) * 80 + 3.5, (i / 5) * 100 + 2.25, 70, 90});
      kacheln.push_back(std::move(k));
    }
    tafel->AddVisualChild(viewer.get());
    Lege(*tafel, 0, *viewer, {20, 30, 300, get_ViewerHoehe()});
  }
  ~GrundSzene() { wurzel->LoeseInhalt(); }
  double get_ViewerHoehe() const { return hoehe - 60; }
  void Bild(Darstellung& d) { d.Zeichne(Breite, hoehe, 1); }
};

// Which rows of the layer are opaque is known from drawing them: the window is not
// cleared beneath them, a run of them is drawn as one band, and the copy of them into
// the window takes them as they are, without a look at each pixel. Whatever makes rows
// translucent, draws the layer under a mask, gives it a new surface or releases it, the
// window shows a full redraw.
TEST(DarstellungEbenen, OpaqueLayerRowsAreNeitherClearedBeneathNorScannedUnlessThatChanges) {
  // Wenig: less than half.
  enum Anteil { Nichts, Wenig, Teils, Meist };
  struct Fall {
    const char* was;
    void (*tue)(GrundSzene&, Darstellung&);
    Anteil ungeloescht;  // how much of the layer the next 3-pixel scroll leaves uncleared
    Anteil glatt;        // how much of it that scroll copies without looking
  };
  const Fall faelle[] = {
      {"plain scroll", [](GrundSzene&, Darstellung&) {}, Meist, Meist},
      {"a translucent ground", [](GrundSzene& sz, Darstellung&) { sz.grund->Faerbe({180, 240, 240, 230}); }, Nichts,
       Nichts},
      {"the ground opaque again", [](GrundSzene& sz, Darstellung&) { sz.grund->Faerbe({255, 200, 240, 230}); }, Meist,
       Meist},
      {"a gap in the ground across the middle rows",
       [](GrundSzene& sz, Darstellung&) { sz.grund->Luecke(sz.viewer->get_Offset().Y + 60, 500); }, Teils, Teils},
      {"the gap closed", [](GrundSzene& sz, Darstellung&) { sz.grund->Luecke(0, 0); }, Meist, Meist},
      // A wrong guess: the copies go into the group's own pixels, which count for the
      // rows but leave the window's pixels to the merge.
      {"the viewer half transparent",
       [](GrundSzene& sz, Darstellung&) { sz.viewer->SetValue(Visual::OpacityProperty, 0.5); }, Nichts, Meist},
      {"the viewer opaque again",
       [](GrundSzene& sz, Darstellung&) { sz.viewer->SetValue(Visual::OpacityProperty, 1.0); }, Meist, Meist},
      {"the window clips the viewer's lower half away",
       [](GrundSzene& sz, Darstellung&) {
         sz.tafel->SetValue(Visual::ClipProperty,
                            graphics::PathGeometry::Rectangle({0, 0, GrundSzene::Breite, 30 + sz.get_ViewerHoehe() / 2}));
       },
       Wenig, Teils},
      {"a round clip over the window",
       [](GrundSzene& sz, Darstellung&) {
         sz.tafel->SetValue(Visual::ClipProperty,
                            graphics::PathGeometry::RoundedRectangle({0, 0, GrundSzene::Breite, sz.hoehe}, 40, 40));
       },
       Nichts, Nichts},
      {"the clip gone",
       [](GrundSzene& sz, Darstellung&) { sz.tafel->SetValue(Visual::ClipProperty, graphics::GeometryPtr{}); }, Meist,
       Meist},
      {"a resize",
       [](GrundSzene& sz, Darstellung&) { Lege(*sz.tafel, 0, *sz.viewer, {20, 30, 300, sz.get_ViewerHoehe() - 20}); },
       Meist, Meist},
      {"a release", [](GrundSzene&, Darstellung& d) { d.GibFrei(); }, Meist, Meist},
  };
  const auto pruefe = [](Anteil erwartet, std::int64_t wert, std::int64_t flaeche) {
    switch (erwartet) {
      case Nichts: EXPECT_EQ(wert, 0); break;
      case Wenig: EXPECT_LT(wert, flaeche / 2); break;
      case Teils:
        EXPECT_GT(wert, flaeche / 4);
        EXPECT_LT(wert, flaeche * 3 / 4);
        break;
      case Meist: EXPECT_GT(wert, flaeche * 3 / 4); break;
    }
  };
  // One band, and about five at the renderer's band size.
  for (const double hoehe : {260.0, 1000.0}) {
    GrundSzene sz(hoehe);
    Darstellung d(sz.wurzel);
    sz.Bild(d);
    sz.viewer->ScrolleZu(0, 10);
    sz.Bild(d);
    ASSERT_EQ(d.get_Ebenenzahl(), 1u);
    for (const auto& fall : faelle) {
      SCOPED_TRACE(std::string(fall.was) + ", window height " + std::to_string(int(hoehe)));
      fall.tue(sz, d);
      sz.Bild(d);
      EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
      sz.viewer->ScrolleUm(0, 3);
      sz.Bild(d);
      ASSERT_EQ(d.get_Ebenenzahl(), 1u);
      EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
      // The viewer's own pixels, short of its bars, which lie above the layer anyway.
      const std::int64_t flaeche = 300 * std::int64_t(sz.viewer->get_Lage().Height);
      pruefe(fall.ungeloescht, d.get_Ungeloescht(), flaeche);
      pruefe(fall.glatt, d.get_Glattkopiert(), flaeche);
    }
    // The last frame, copied plainly almost everywhere, with a gap in the ground again.
    sz.grund->Luecke(sz.viewer->get_Offset().Y + 60, 80);
    sz.Bild(d);
    sz.viewer->ScrolleUm(0, 3);
    HeadlessHost host;
    auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
    fenster->ZeigeBereiche(d.Zeichne(GrundSzene::Breite, hoehe, 1), d.get_Flaeche());
    EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 1), "");
    EXPECT_TRUE(test::GezeigtWieSollbild(*fenster, "ui/hosts/ebene_deckend_" + std::to_string(int(hoehe))));
  }
}

TEST(DarstellungEbenen, PicturesOfAScrolledWindow) {
  Szene sz(true);
  Darstellung d(sz.wurzel);
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  auto bild = [&] {
    const auto r = d.Zeichne(Szene::Breite, Szene::Hoehe, 2);
    fenster->ZeigeBereiche(r, d.get_Flaeche());
  };
  bild();
  EXPECT_TRUE(test::GezeigtWieSollbild(*fenster, "ui/hosts/ebene_anfang"));
  // Whole-pixel steps down to the nested viewer, which then scrolls too, and one
  // fractional step sideways.
  for (int i = 0; i < 40; ++i) {
    sz.viewer->ScrolleUm(0, 3);
    bild();
  }
  for (int i = 0; i < 10; ++i) {
    sz.verschachtelt->ScrolleUm(1.5, 3);
    bild();
  }
  sz.viewer->ScrolleUm(17.25, 0);
  bild();
  EXPECT_EQ(d.get_Ebenenzahl(), 2u);
  EXPECT_TRUE(test::GezeigtWieSollbild(*fenster, "ui/hosts/ebene_gescrollt"));
  EXPECT_EQ(GegenVollbild(d, *sz.wurzel, 2), "");
}

}  // namespace
}  // namespace ostrel::ui
