// Frames after random changes of random scenes: the incremental frame (kept drawings,
// skipped layout, only the dirty rectangles drawn) must give the same bytes as a full
// redraw of the same state in the same process; a scrolled viewer's window pixels, and
// those of rows a layout moved, move only where that holds (tables of moves and
// surroundings); and one element's change records that element alone and draws only its
// rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/text.h"
#include "graphics/pinsel.h"
#include "graphics/geometrie.h"
#include "ui/controls/border.h"
#include "ui/controls/text/text_block.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/grid.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/wrap_panel.h"

namespace ostrel::ui {
namespace {

constexpr double Breite = 240, Hoehe = 180;
constexpr int Bilder = 24;

graphics::BrushPtr Farbe(std::mt19937& z) {
  std::uniform_int_distribution<int> k(0, 255), a(0, 3);
  const int alpha = a(z) == 0 ? 128 : 255;  // some translucent faces, so order matters
  return std::make_shared<const graphics::SolidColorBrush>(
      graphics::Color{std::uint8_t(alpha), std::uint8_t(k(z)), std::uint8_t(k(z)), std::uint8_t(k(z))});
}

// A scene of framed boxes, some with text, in a wrap panel, a stack panel and a scroll
// viewer whose content is taller than the viewer.
struct Szene {
  std::mt19937 zufall;
  std::shared_ptr<StackPanel> wurzelinhalt = std::make_shared<StackPanel>();
  std::shared_ptr<WrapPanel> kacheln = std::make_shared<WrapPanel>();
  std::shared_ptr<ScrollViewer> viewer = std::make_shared<ScrollViewer>();
  std::shared_ptr<StackPanel> liste = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<Border>> kaesten;
  std::vector<std::shared_ptr<TextBlock>> texte;
  std::shared_ptr<Fensterwurzel> wurzel;
  bool scrollt = true;

  Szene(std::uint32_t saat, bool scrollt) : zufall(saat), scrollt(scrollt) {
    wurzelinhalt->get_Children().Add(kacheln.get());
    viewer->SetValue(FrameworkElement::HeightProperty, 90.0);
    viewer->set_Content(liste.get());
    wurzelinhalt->get_Children().Add(viewer.get());
    std::uniform_int_distribution<int> anzahl(4, 12);
    for (int i = anzahl(zufall); i > 0; --i) kacheln->get_Children().Add(NeuerKasten().get());
    for (int i = anzahl(zufall) + 6; i > 0; --i) liste->get_Children().Add(NeuerKasten().get());
    wurzel = std::make_shared<Fensterwurzel>(wurzelinhalt);
  }
  ~Szene() { wurzel->LoeseInhalt(); }

  std::shared_ptr<Border> NeuerKasten() {
    std::uniform_real_distribution<double> mass(14, 60), rund(0, 9);
    std::uniform_int_distribution<int> dicke(0, 3), art(0, 2);
    auto b = std::make_shared<Border>();
    b->SetValue(FrameworkElement::WidthProperty, mass(zufall));
    b->SetValue(FrameworkElement::HeightProperty, mass(zufall) / 2 + 8);
    b->SetValue(FrameworkElement::MarginProperty, Thickness(double(dicke(zufall))));
    b->SetValue(Border::BackgroundProperty, Farbe(zufall));
    b->SetValue(Border::BorderBrushProperty, Farbe(zufall));
    b->SetValue(Border::BorderThicknessProperty, Thickness(double(dicke(zufall))));
    b->SetValue(Border::CornerRadiusProperty, CornerRadius(rund(zufall)));
    if (art(zufall) == 0) {
      auto t = std::make_shared<TextBlock>();
      t->set_Text(Utf8ZuUtf16("K" + std::to_string(kaesten.size())));
      b->set_Child(t);
      texte.push_back(std::move(t));
    }
    kaesten.push_back(b);
    return b;
  }

  // One random change of what a frame shows.
  void Aendere() {
    std::uniform_int_distribution<int> art(0, 9);
    std::uniform_int_distribution<std::size_t> wahl(0, kaesten.size() - 1);
    Border& b = *kaesten[wahl(zufall)];
    std::uniform_real_distribution<double> mass(14, 60), lage(-3, 3);
    switch (art(zufall)) {
      case 0: b.SetValue(Border::BackgroundProperty, Farbe(zufall)); break;
      case 1: b.SetValue(Border::BorderBrushProperty, Farbe(zufall)); break;
      case 2: b.SetValue(FrameworkElement::WidthProperty, mass(zufall)); break;
      case 3:
        b.SetValue(Visual::VisibilityProperty,
                   b.GetValue(Visual::VisibilityProperty) == Visibility::Visible ? Visibility::Collapsed : Visibility::Visible);
        break;
      case 4: b.SetValue(Visual::OpacityProperty, std::uniform_real_distribution<double>(0, 1)(zufall)); break;
      case 5: b.SetValue(Visual::RenderTransformProperty, graphics::Matrix::CreateTranslation(lage(zufall), lage(zufall))); break;
      case 6: b.SetValue(Border::CornerRadiusProperty, CornerRadius(std::uniform_real_distribution<double>(0, 9)(zufall))); break;
      case 7: {
        const int dy = std::uniform_int_distribution<int>(-30, 30)(zufall);
        if (scrollt) viewer->ScrolleUm(0, dy);
        break;
      }
      case 8:
        if (!texte.empty())
          texte[std::uniform_int_distribution<std::size_t>(0, texte.size() - 1)(zufall)]->set_Text(
              Utf8ZuUtf16(std::to_string(zufall() % 1000)));
        break;
      default: kacheln->get_Children().Add(NeuerKasten().get()); break;
    }
  }
};

std::vector<std::uint32_t> Pixel(const raster::PixelFlaeche& f) { return {f.get_Pixel().begin(), f.get_Pixel().end()}; }

// The index of the first pixel that differs; the size when none does.
std::size_t ErsterUnterschied(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  return i;
}

// The first pixel where `teil` differs from a fresh renderer's full redraw of the twin
// tree (0 when the sizes differ); -1 when none does.
std::int64_t AbweichungVonVoll(const std::vector<std::uint32_t>& teil, const std::shared_ptr<Fensterwurzel>& zwilling,
                               double breite, double hoehe, double skalierung) {
  Darstellung voll(zwilling);
  voll.Zeichne(breite, hoehe, skalierung);
  const auto ganz = Pixel(*voll.get_Flaeche());
  if (teil.size() != ganz.size()) return 0;
  const std::size_t i = ErsterUnterschied(teil, ganz);
  return i == teil.size() ? -1 : std::int64_t(i);
}

// What a host shows: the rectangles each frame returns, copied out of the surface, so
// that pixels moved but not presented would show stale.
struct Schirm {
  std::vector<std::uint32_t> pixel;
  void Zeige(const raster::PixelFlaeche& f, std::span<const raster::PixelRechteck> rechtecke) {
    if (pixel.size() != f.get_Pixel().size()) pixel.assign(f.get_Pixel().size(), 0);
    for (const auto& r : rechtecke) Pixelkopie::Kopiere(f, r, pixel, f.get_Breite(), f.get_Hoehe(), false);
  }
  // Draws a frame and shows what it returns; the frame first, since it makes the surface.
  void Zeichne(Darstellung& d, double breite, double hoehe, double skalierung) {
    const auto rechtecke = d.Zeichne(breite, hoehe, skalierung);
    Zeige(*d.get_Flaeche(), rechtecke);
  }
};

struct Fall {
  std::uint32_t saat;
  double skalierung;
  bool scrollt = true;
};

void PrintTo(const Fall& f, std::ostream* aus) {
  *aus << "seed " << f.saat << ", scale " << f.skalierung << (f.scrollt ? "" : ", no scrolling");
}

class IncrementalFrames : public ::testing::TestWithParam<Fall> {};

// Two scenes from one seed take the same changes: one is drawn frame after frame by one
// renderer, the other by a fresh renderer each frame (everything drawn).
TEST_P(IncrementalFrames, EqualAFullRedrawOfTheSameState) {
  const auto [saat, skalierung, scrollt] = GetParam();
  Szene a(saat, scrollt), b(saat, scrollt);
  Darstellung d(a.wurzel);
  d.Zeichne(Breite, Hoehe, skalierung);
  Darstellung(b.wurzel).Zeichne(Breite, Hoehe, skalierung);  // laid out alike: a scroll is clamped to the extent
  for (int bild = 0; bild < Bilder; ++bild) {
    const int aenderungen = 1 + int(a.zufall() % 3);
    b.zufall();
    for (int i = 0; i < aenderungen; ++i) {
      a.Aendere();
      b.Aendere();
    }
    d.Zeichne(Breite, Hoehe, skalierung);
    const auto teil = Pixel(*d.get_Flaeche());
    Darstellung voll(b.wurzel);
    voll.Zeichne(Breite, Hoehe, skalierung);
    const auto ganz = Pixel(*voll.get_Flaeche());
    ASSERT_EQ(teil.size(), ganz.size());
    const std::size_t erster = ErsterUnterschied(teil, ganz);
    ASSERT_EQ(erster, teil.size()) << "seed " << saat << ", scale " << skalierung << ", frame " << bild << ": pixel "
                                   << erster;
  }
}

// Every seed of a plain range at a whole, a fractional and a double scale: a fill clipped
// to a dirty rectangle accumulates as the full redraw does, so no partly covered pixel
// comes out a step apart. Without scrolling: a scroll moves the layer's kept pixels by
// whole device pixels, and a shape drawn at another place rounds its float coordinates
// differently, so an edge pixel of a moved shape may differ by a step from one drawn
// there afresh (about one seed in 40 at scale 1, one in 7 at 1.5).
std::vector<Fall> Bereich(std::uint32_t saaten, std::initializer_list<double> skalierungen) {
  std::vector<Fall> faelle;
  for (double s : skalierungen)
    for (std::uint32_t saat = 0; saat < saaten; ++saat) faelle.push_back({saat, s, false});
  return faelle;
}

INSTANTIATE_TEST_SUITE_P(Range, IncrementalFrames, ::testing::ValuesIn(Bereich(64, {1, 1.5, 2})));
// A new text whose outlines end just below the viewer's viewport, but whose glyphs, set
// at a whole pixel row, ink the viewport's last row: its report must survive the clip.
INSTANTIATE_TEST_SUITE_P(ClipEdge, IncrementalFrames, ::testing::Values(Fall{227, 1.5, false}));

// What lies around a scrolled viewer: its window pixels move only where nothing but a
// plain ground lies beneath its translucent rows and nothing is drawn over them unseen.
enum class Umfeld : std::uint8_t {
  Leer,          // the clear colour beneath
  Grund,         // an opaque face beneath, larger than the viewer
  RunderGrund,   // a face with rounded corners beneath, plain where the viewer lies
  TiefRund,      // corners so round that they reach in beneath the viewer
  Verlauf,       // an opaque gradient beneath
  Durchscheinend,  // a translucent plain face beneath, the clear colour under it
  Ueberlagert,   // a box drawn over the viewer's middle
  Wandernd,      // that box, moving by a few units in each frame that scrolls
  Unterlegt,     // a box drawn beneath the viewer's middle, the clear colour around it
  Ungerundet,    // as Grund, the content placed without layout rounding
  Beschnitten,   // an ancestor that clips into the viewer
  Umschlossen,   // an ancestor that clips around the viewer, holding it whole
};

struct Scrollfall {
  const char* name;
  Umfeld umfeld;
  double schritt;  // units, after a first scroll that made the layer
  double skalierung;
  bool verschiebt;  // the window's pixels move
};

void PrintTo(const Scrollfall& f, std::ostream* aus) { *aus << f.name; }

// A viewer 120 units high over rows of translucent boxes with text, in the surroundings
// the case names.
struct Scrollszene {
  std::shared_ptr<Grid> wurzelinhalt = std::make_shared<Grid>();
  std::shared_ptr<Border> grund = std::make_shared<Border>();
  std::shared_ptr<ScrollViewer> viewer = std::make_shared<ScrollViewer>();
  std::shared_ptr<StackPanel> liste = std::make_shared<StackPanel>();
  std::shared_ptr<Border> ueber = std::make_shared<Border>();
  std::vector<std::shared_ptr<Border>> zeilen;
  std::vector<std::shared_ptr<TextBlock>> texte;
  std::shared_ptr<Fensterwurzel> wurzel;

  explicit Scrollszene(Umfeld u) {
    auto pinsel = [](std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
      return graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(graphics::Color{a, r, g, b}));
    };
    viewer->SetValue(FrameworkElement::HeightProperty, 120.0);
    viewer->SetValue(FrameworkElement::WidthProperty, 200.0);
    viewer->set_Content(liste.get());
    for (int i = 0; i < 40; ++i) {
      auto b = std::make_shared<Border>();
      b->SetValue(FrameworkElement::HeightProperty, 24.0);
      b->SetValue(FrameworkElement::MarginProperty, Thickness(double(i % 3), 0, double(i % 5), 0));
      b->SetValue(Border::BackgroundProperty, pinsel(i % 2 ? 90 : 170, std::uint8_t(40 * i), 120, std::uint8_t(200 - 4 * i)));
      b->SetValue(Border::CornerRadiusProperty, CornerRadius(double(i % 4)));
      auto t = std::make_shared<TextBlock>();
      t->set_Text(Utf8ZuUtf16("Zeile " + std::to_string(i)));
      b->set_Child(t);
      liste->get_Children().Add(b.get());
      zeilen.push_back(std::move(b));
      texte.push_back(std::move(t));
    }
    grund->SetValue(FrameworkElement::MarginProperty, Thickness(10));
    grund->SetValue(Border::PaddingProperty, Thickness(6));
    if (u == Umfeld::Ungerundet) liste->SetValue(UIElement::UseLayoutRoundingProperty, false);
    if (u == Umfeld::Grund || u == Umfeld::Ueberlagert || u == Umfeld::Wandernd || u == Umfeld::Ungerundet) grund->SetValue(Border::BackgroundProperty, pinsel(255, 230, 236, 244));
    if (u == Umfeld::RunderGrund || u == Umfeld::TiefRund) {
      grund->SetValue(Border::BackgroundProperty, pinsel(255, 230, 236, 244));
      grund->SetValue(Border::BorderBrushProperty, pinsel(255, 90, 90, 90));
      grund->SetValue(Border::BorderThicknessProperty, Thickness(1));
      grund->SetValue(Border::CornerRadiusProperty, CornerRadius(u == Umfeld::TiefRund ? 60 : 8));
    }
    if (u == Umfeld::Durchscheinend) grund->SetValue(Border::BackgroundProperty, pinsel(128, 40, 90, 160));
    if (u == Umfeld::Verlauf) {
      const graphics::GradientStop stopps[] = {{0, {255, 250, 250, 250}}, {1, {255, 120, 160, 220}}};
      grund->SetValue(Border::BackgroundProperty, graphics::BrushPtr(std::make_shared<const graphics::LinearGradientBrush>(
                                                      stopps, graphics::Point{0, 0}, graphics::Point{0, 160})));
    }
    if (u == Umfeld::Beschnitten) {
      grund->SetValue(Border::PaddingProperty, Thickness(0));
      grund->SetValue(FrameworkElement::HeightProperty, 100.0);
      grund->SetValue(Visual::ClipToBoundsProperty, true);
    }
    if (u == Umfeld::Umschlossen) grund->SetValue(Visual::ClipToBoundsProperty, true);
    grund->set_Child(viewer);
    if (u == Umfeld::Unterlegt) {
      ueber->SetValue(FrameworkElement::WidthProperty, 30.0);
      ueber->SetValue(FrameworkElement::HeightProperty, 20.0);
      ueber->SetValue(Border::BackgroundProperty, pinsel(255, 30, 30, 200));
      wurzelinhalt->get_Children().Add(ueber.get());
    }
    wurzelinhalt->get_Children().Add(grund.get());
    if (u == Umfeld::Ueberlagert || u == Umfeld::Wandernd) {
      ueber->SetValue(FrameworkElement::WidthProperty, 30.0);
      ueber->SetValue(FrameworkElement::HeightProperty, 20.0);
      ueber->SetValue(Border::BackgroundProperty, pinsel(200, 200, 30, 30));
      wurzelinhalt->get_Children().Add(ueber.get());
    }
    wurzel = std::make_shared<Fensterwurzel>(wurzelinhalt);
  }
  ~Scrollszene() { wurzel->LoeseInhalt(); }
};

class ScrollFrames : public ::testing::TestWithParam<Scrollfall> {};

// Scrolls there and back: each frame the same bytes as a fresh renderer's full redraw,
// and the pixels moved exactly where the case says they may.
TEST_P(ScrollFrames, MoveTheWindowPixelsOnlyWhereAFullRedrawAgrees) {
  const Scrollfall& fall = GetParam();
  Scrollszene a(fall.umfeld), b(fall.umfeld);
  Darstellung d(a.wurzel);
  Schirm schirm;
  schirm.Zeichne(d, Breite, Hoehe, fall.skalierung);
  Darstellung(b.wurzel).Zeichne(Breite, Hoehe, fall.skalierung);  // laid out alike
  const double schritte[] = {10, fall.schritt, -fall.schritt, fall.schritt};
  for (std::size_t i = 0; i < std::size(schritte); ++i) {
    // A row that changes in the frame that scrolls: reported where it was, drawn where it is.
    if (i == 2) {
      for (Scrollszene* z : {&a, &b})
        z->zeilen[2]->SetValue(Border::BackgroundProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                                               graphics::Color{255, 250, 200, 0})));
    }
    if (fall.umfeld == Umfeld::Wandernd) {
      for (Scrollszene* z : {&a, &b}) z->ueber->SetValue(FrameworkElement::MarginProperty, Thickness(7.0 * double(i), 0, 0, 0));
    }
    a.viewer->ScrolleUm(0, schritte[i]);
    b.viewer->ScrolleUm(0, schritte[i]);
    schirm.Zeichne(d, Breite, Hoehe, fall.skalierung);
    ASSERT_EQ(AbweichungVonVoll(Pixel(*d.get_Flaeche()), b.wurzel, Breite, Hoehe, fall.skalierung), -1) << "step " << i;
    ASSERT_EQ(AbweichungVonVoll(schirm.pixel, b.wurzel, Breite, Hoehe, fall.skalierung), -1) << "shown, step " << i;
    // The first scroll gives the viewer its layer, drawn whole.
    if (i > 0) {
      EXPECT_EQ(d.get_Verschoben() > 0, fall.verschiebt) << "step " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollFrames,
    ::testing::Values(Scrollfall{"OnePixelDown", Umfeld::Leer, 1, 1, true},
                      Scrollfall{"ARowOverAPlainFace", Umfeld::Grund, 24, 1, true},
                      Scrollfall{"ARowAtScaleTwo", Umfeld::Grund, 24, 2, true},
                      Scrollfall{"APageRedrawsTheViewer", Umfeld::Leer, 120, 1, false},
                      Scrollfall{"AFractionRedrawsTheViewer", Umfeld::Ungerundet, 2.5, 1, false},
                      Scrollfall{"AHalfUnitAtScaleTwoMoves", Umfeld::Ungerundet, 2.5, 2, true},
                      Scrollfall{"ARoundedFractionMoves", Umfeld::Grund, 2.5, 1, true},
                      Scrollfall{"ARoundedFramedGroundMoves", Umfeld::RunderGrund, 24, 1, true},
                      Scrollfall{"CornersBeneathRedraw", Umfeld::TiefRund, 24, 1, false},
                      Scrollfall{"AGradientBeneathRedraws", Umfeld::Verlauf, 24, 1, false},
                      Scrollfall{"ATranslucentPlainGroundMoves", Umfeld::Durchscheinend, 24, 1, true},
                      Scrollfall{"AnOverlayIsDrawnAgain", Umfeld::Ueberlagert, 24, 1, true},
                      Scrollfall{"AMovingOverlayIsDrawnAgain", Umfeld::Wandernd, 24, 1, true},
                      Scrollfall{"ABoxBeneathRedraws", Umfeld::Unterlegt, 24, 1, false},
                      Scrollfall{"AClipIntoTheViewerRedraws", Umfeld::Beschnitten, 24, 1, false},
                      Scrollfall{"AClipAroundTheViewerMoves", Umfeld::Umschlossen, 24, 1, true}),
    [](const ::testing::TestParamInfo<Scrollfall>& i) { return std::string(i.param.name); });

// A viewer inside another viewer's content: both have layers, the inner one scrolls in a
// frame that draws the window whole (its size changed). The outer layer, which shows
// the inner one, must learn of the whole inner viewer, not just the strip it uncovered.
TEST(ScrollFrames, ANestedLayerFollowsAScrollInAFrameDrawnWhole) {
  struct Verschachtelt {
    std::shared_ptr<ScrollViewer> aussen = std::make_shared<ScrollViewer>(), innen = std::make_shared<ScrollViewer>();
    std::shared_ptr<StackPanel> ainhalt = std::make_shared<StackPanel>(), iinhalt = std::make_shared<StackPanel>();
    std::vector<std::shared_ptr<Border>> kaesten;
    std::shared_ptr<Fensterwurzel> wurzel;
    void Kasten(StackPanel& p, int i) {
      auto b = std::make_shared<Border>();
      b->SetValue(FrameworkElement::HeightProperty, 22.0);
      b->SetValue(Border::BackgroundProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                                  graphics::Color{200, std::uint8_t(25 * i), 90, std::uint8_t(250 - 9 * i)})));
      p.get_Children().Add(b.get());
      kaesten.push_back(std::move(b));
    }
    Verschachtelt() {
      // Both layers within the budget of one window surface.
      aussen->SetValue(FrameworkElement::HeightProperty, 120.0);
      innen->SetValue(FrameworkElement::HeightProperty, 80.0);
      innen->SetValue(FrameworkElement::WidthProperty, 100.0);
      for (int i = 0; i < 3; ++i) Kasten(*ainhalt, i);
      ainhalt->get_Children().Add(innen.get());
      for (int i = 3; i < 9; ++i) Kasten(*ainhalt, i);
      for (int i = 0; i < 12; ++i) Kasten(*iinhalt, 9 + i);
      innen->set_Content(iinhalt.get());
      aussen->set_Content(ainhalt.get());
      wurzel = std::make_shared<Fensterwurzel>(aussen);
    }
    ~Verschachtelt() { wurzel->LoeseInhalt(); }
  } a, b;
  Darstellung d(a.wurzel);
  Darstellung(b.wurzel).Zeichne(Breite, Hoehe, 1);
  d.Zeichne(Breite, Hoehe, 1);
  const struct {
    bool innen;
    double schritt, hoehe;
  } schritte[] = {{false, 5, Hoehe}, {true, 10, Hoehe}, {false, 3, Hoehe}, {true, 7, Hoehe + 10}, {true, -4, Hoehe + 10}};
  for (const auto& [innen, schritt, hoehe] : schritte) {
    (innen ? a.innen : a.aussen)->ScrolleUm(0, schritt);
    (innen ? b.innen : b.aussen)->ScrolleUm(0, schritt);
    d.Zeichne(Breite, hoehe, 1);
    ASSERT_EQ(AbweichungVonVoll(Pixel(*d.get_Flaeche()), b.wurzel, Breite, hoehe, 1), -1) << "scroll by " << schritt;
  }
  EXPECT_EQ(d.get_Ebenenzahl(), 2u);
}

// Two viewers side by side, both scrolling in each frame: both move their window pixels.
// A gap of two units keeps each out of the pixel of margin around the other's drawing.
TEST(ScrollFrames, TwoViewersSideBySideBothMove) {
  struct Nebeneinander {
    std::shared_ptr<StackPanel> reihe = std::make_shared<StackPanel>();
    std::shared_ptr<ScrollViewer> links = std::make_shared<ScrollViewer>(), rechts = std::make_shared<ScrollViewer>();
    std::vector<std::shared_ptr<Border>> kaesten;
    std::vector<std::shared_ptr<StackPanel>> inhalte;
    std::shared_ptr<Fensterwurzel> wurzel;
    Nebeneinander() {
      reihe->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
      for (ScrollViewer* v : {links.get(), rechts.get()}) {
        auto inhalt = std::make_shared<StackPanel>();
        for (int i = 0; i < 14; ++i) {
          auto b = std::make_shared<Border>();
          b->SetValue(FrameworkElement::HeightProperty, 20.0);
          b->SetValue(Border::BackgroundProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                                      graphics::Color{160, std::uint8_t(18 * i), 140, 60})));
          inhalt->get_Children().Add(b.get());
          kaesten.push_back(std::move(b));
        }
        v->SetValue(FrameworkElement::WidthProperty, 100.0);
        v->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 2, 0));
        v->SetValue(FrameworkElement::HeightProperty, 90.0);
        v->set_Content(inhalt.get());
        reihe->get_Children().Add(v);
        inhalte.push_back(std::move(inhalt));
      }
      wurzel = std::make_shared<Fensterwurzel>(reihe);
    }
    ~Nebeneinander() { wurzel->LoeseInhalt(); }
  } a, b;
  Darstellung d(a.wurzel);
  Darstellung(b.wurzel).Zeichne(Breite, Hoehe, 1);
  Schirm schirm;
  schirm.Zeichne(d, Breite, Hoehe, 1);
  for (const double schritt : {6.0, 20.0, -9.0}) {
    for (auto* z : {&a, &b}) {
      z->links->ScrolleUm(0, schritt);
      z->rechts->ScrolleUm(0, 2 * schritt);
    }
    schirm.Zeichne(d, Breite, Hoehe, 1);
    ASSERT_EQ(AbweichungVonVoll(Pixel(*d.get_Flaeche()), b.wurzel, Breite, Hoehe, 1), -1) << "scroll by " << schritt;
    ASSERT_EQ(AbweichungVonVoll(schirm.pixel, b.wurzel, Breite, Hoehe, 1), -1) << "shown, scroll by " << schritt;
    // After the first frame that gave both their layers: each moves (their pixels less the strips).
    if (schritt != 6.0) {
      EXPECT_EQ(d.get_Verschoben(), std::int64_t(100) * (90 - std::int64_t(std::abs(schritt))) +
                                       std::int64_t(100) * (90 - std::int64_t(std::abs(2 * schritt))));
    }
  }
}

// With scrolling. Seeds 7, 1234 and 1168 add or change a text wider than its box (1168
// inside the scroll viewer's layer): that overflow was never reported and the
// incremental frame kept the old pixels there; 1009 and 1069 move such a box by its
// render transform.
INSTANTIATE_TEST_SUITE_P(Seeds, IncrementalFrames,
                         ::testing::Values(Fall{1, 1}, Fall{7, 1}, Fall{42, 1}, Fall{1234, 1}, Fall{99991, 1},
                                           Fall{31337, 1}, Fall{1009, 1}, Fall{1069, 1}, Fall{1168, 1},
                                           Fall{2024, 1}));

// A framed box that counts its recordings.
class Zaehlkasten : public Border {
  OSTREL_KLASSE(Zaehlkasten, Border)

 public:
  int aufnahmen = 0;
  void OnRender(DrawingContext& k) override {
    ++aufnahmen;
    Border::OnRender(k);
  }
};

struct Kastenreihe {
  std::shared_ptr<WrapPanel> reihe = std::make_shared<WrapPanel>();
  std::vector<std::shared_ptr<Zaehlkasten>> kaesten;
  std::shared_ptr<Fensterwurzel> wurzel;
  Kastenreihe() {
    for (int i = 0; i < 12; ++i) {
      auto b = std::make_shared<Zaehlkasten>();
      b->SetValue(FrameworkElement::WidthProperty, 40.0);
      b->SetValue(FrameworkElement::HeightProperty, 30.0);
      b->SetValue(Border::BackgroundProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                                  graphics::Color{255, 200, std::uint8_t(10 * i), 90})));
      b->SetValue(Border::BorderBrushProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                                   graphics::Color{255, 40, 40, 40})));
      b->SetValue(Border::BorderThicknessProperty, Thickness(1));
      b->SetValue(Border::CornerRadiusProperty, CornerRadius(4));
      reihe->get_Children().Add(b.get());
      kaesten.push_back(std::move(b));
    }
    wurzel = std::make_shared<Fensterwurzel>(reihe);
  }
  ~Kastenreihe() { wurzel->LoeseInhalt(); }
};

// Each change touches box 5 only (row 0, the sixth of six): what it records and draws.
struct Einzelfall {
  const char* name;
  void (*aendere)(Zaehlkasten&);
  int aufnahmen;  // of the changed box; every other box records nothing
};

const Einzelfall Einzelfaelle[] = {
    {"Background", [](Zaehlkasten& b) {
       b.SetValue(Border::BackgroundProperty,
                  graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 20, 200, 20})));
     }, 1},
    {"CornerRadius", [](Zaehlkasten& b) { b.SetValue(Border::CornerRadiusProperty, CornerRadius(9)); }, 1},
    // A move by the render transform keeps the recording and draws both places.
    {"RenderTransform", [](Zaehlkasten& b) {
       b.SetValue(Visual::RenderTransformProperty, graphics::Matrix::CreateTranslation(0, 3));
     }, 0},
    {"Opacity", [](Zaehlkasten& b) { b.SetValue(Visual::OpacityProperty, 0.5); }, 0},
};

TEST(OneChange, RecordsThatElementAloneAndDrawsOnlyItsRectangle) {
  for (const auto& fall : Einzelfaelle) {
    SCOPED_TRACE(fall.name);
    Kastenreihe r;
    Darstellung d(r.wurzel);
    d.Zeichne(Breite, Hoehe, 1);
    const auto vorher = Pixel(*d.get_Flaeche());
    for (auto& k : r.kaesten) k->aufnahmen = 0;
    Zaehlkasten& b = *r.kaesten[5];
    const Rect alt = b.get_Lage();
    fall.aendere(b);
    const auto gezeichnet = d.Zeichne(Breite, Hoehe, 1);
    for (std::size_t i = 0; i < r.kaesten.size(); ++i)
      EXPECT_EQ(r.kaesten[i]->aufnahmen, i == 5 ? fall.aufnahmen : 0) << "box " << i;
    // The box's place and the one it is drawn at now, a pixel around each for the edges.
    const Matrix m = b.GetValue(Visual::RenderTransformProperty);
    const raster::PixelRechteck erwartet =
        Darstellung::Huelle(Darstellung::InPixel(alt.X, alt.Y, alt.Width, alt.Height, 1),
                            Darstellung::InPixel(alt.X + m.OffsetX, alt.Y + m.OffsetY, alt.Width, alt.Height, 1))
            .Schnitt({0, 0, int(Breite), int(Hoehe)});
    ASSERT_EQ(gezeichnet.size(), 1u);
    EXPECT_EQ(gezeichnet[0], erwartet);
    const auto nachher = Pixel(*d.get_Flaeche());
    for (std::int32_t y = 0; y < std::int32_t(Hoehe); ++y)
      for (std::int32_t x = 0; x < std::int32_t(Breite); ++x) {
        const bool drin = x >= erwartet.X && x < erwartet.get_Rechts() && y >= erwartet.Y && y < erwartet.get_Unten();
        if (drin) continue;
        const std::size_t i = std::size_t(y) * std::size_t(Breite) + std::size_t(x);
        ASSERT_EQ(nachher[i], vorher[i]) << x << ", " << y;
      }
    EXPECT_TRUE(d.Zeichne(Breite, Hoehe, 1).empty());  // an unchanged frame draws nothing
  }
}

// Rows of text 20 units high in a list over a ground, as a column of details: a row
// inserted above or removed moves every row below it by that row's height. Their window pixels move only
// where a full redraw agrees; elsewhere both places are drawn.
enum class Zeilenumfeld : std::uint8_t {
  Grund,           // an opaque plain face beneath the list
  Leer,            // the clear colour beneath
  Verlauf,         // an opaque gradient beneath
  Ueberlagert,     // a translucent box over the list's middle
  Gerahmt,         // each row in a frame with rounded corners
  Durchscheinend,  // the list at half opacity
  Beschnitten,     // the ground clips the list's lower rows
  Gebrochen,       // no layout rounding, the new row a fraction of a pixel high
  Breiter,         // the list's first row grows wider instead: nothing moves
};

struct Zeilenfall {
  const char* name;
  Zeilenumfeld umfeld;
  double skalierung;
  bool verschiebt;  // the window's pixels move
};

void PrintTo(const Zeilenfall& f, std::ostream* aus) { *aus << f.name; }

struct Zeilenszene {
  std::shared_ptr<Grid> wurzelinhalt = std::make_shared<Grid>();
  std::shared_ptr<Border> grund = std::make_shared<Border>();
  std::shared_ptr<StackPanel> liste = std::make_shared<StackPanel>();
  std::shared_ptr<Border> ueber = std::make_shared<Border>();
  std::vector<std::shared_ptr<UIElement>> zeilen;
  std::shared_ptr<Fensterwurzel> wurzel;
  Zeilenumfeld umfeld;
  int neue = 0;

  static graphics::BrushPtr Pinsel(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{a, r, g, b});
  }

  explicit Zeilenszene(Zeilenumfeld u) : umfeld(u) {
    liste->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
    if (u == Zeilenumfeld::Gebrochen) liste->SetValue(UIElement::UseLayoutRoundingProperty, false);
    if (u == Zeilenumfeld::Durchscheinend) liste->SetValue(Visual::OpacityProperty, 0.5);
    for (int i = 0; i < 5; ++i) {
      zeilen.push_back(Zeile("Zeile " + std::to_string(i) + (i % 3 ? " mit mehr Text" : "")));
      liste->get_Children().Add(zeilen.back().get());
    }
    grund->SetValue(FrameworkElement::MarginProperty, Thickness(10));
    grund->SetValue(Border::PaddingProperty, Thickness(6));
    if (u != Zeilenumfeld::Leer && u != Zeilenumfeld::Verlauf) grund->SetValue(Border::BackgroundProperty, Pinsel(255, 236, 240, 230));
    if (u == Zeilenumfeld::Verlauf) {
      const graphics::GradientStop stopps[] = {{0, {255, 250, 250, 250}}, {1, {255, 120, 160, 220}}};
      grund->SetValue(Border::BackgroundProperty, graphics::BrushPtr(std::make_shared<const graphics::LinearGradientBrush>(
                                                      stopps, graphics::Point{0, 0}, graphics::Point{0, 160})));
    }
    if (u == Zeilenumfeld::Beschnitten) {
      grund->SetValue(FrameworkElement::HeightProperty, 97.0);
      grund->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
      grund->SetValue(Visual::ClipToBoundsProperty, true);
    }
    grund->set_Child(liste);
    wurzelinhalt->get_Children().Add(grund.get());
    if (u == Zeilenumfeld::Ueberlagert) {
      ueber->SetValue(FrameworkElement::WidthProperty, 40.0);
      ueber->SetValue(FrameworkElement::HeightProperty, 30.0);
      ueber->SetValue(Border::BackgroundProperty, Pinsel(160, 200, 30, 30));
      wurzelinhalt->get_Children().Add(ueber.get());
    }
    wurzel = std::make_shared<Fensterwurzel>(wurzelinhalt);
  }
  ~Zeilenszene() { wurzel->LoeseInhalt(); }

  std::shared_ptr<UIElement> Zeile(const std::string& text) {
    auto t = std::make_shared<TextBlock>();
    t->set_Text(Utf8ZuUtf16(text));
    // A whole number of pixels at every scale of the table, so that a row's step is one.
    t->SetValue(FrameworkElement::HeightProperty, 20.0);
    if (umfeld != Zeilenumfeld::Gerahmt) return t;
    auto b = std::make_shared<Border>();
    b->SetValue(Border::BackgroundProperty, Pinsel(255, 200, 220, 250));
    b->SetValue(Border::CornerRadiusProperty, CornerRadius(3.5));
    b->set_Child(t);
    return b;
  }

  // Step 0 and 1 insert a row at index 2, step 2 removes it again.
  void Aendere(int schritt) {
    if (umfeld == Zeilenumfeld::Breiter) {
      static_cast<TextBlock&>(*zeilen[0]).set_Text(Utf8ZuUtf16("Zeile 0 ist jetzt " + std::to_string(schritt) + " Mal länger"));
      return;
    }
    if (schritt == 2) {
      liste->get_Children().RemoveAt(2);
      return;
    }
    auto z = Zeile("Neu " + std::to_string(neue++));
    if (umfeld == Zeilenumfeld::Gebrochen) z->SetValue(FrameworkElement::HeightProperty, 10.3);
    liste->get_Children().Insert(2, z.get());
    zeilen.push_back(std::move(z));
  }
};

class MovedRows : public ::testing::TestWithParam<Zeilenfall> {};

// Each frame the same bytes as a fresh renderer's full redraw, also what a host shows of
// the returned rectangles, and the pixels moved exactly where the case says they may.
TEST_P(MovedRows, MoveTheirWindowPixelsOnlyWhereAFullRedrawAgrees) {
  const Zeilenfall& fall = GetParam();
  Zeilenszene a(fall.umfeld), b(fall.umfeld);
  Darstellung d(a.wurzel);
  Schirm schirm;
  schirm.Zeichne(d, Breite, Hoehe, fall.skalierung);
  for (int schritt = 0; schritt < 3; ++schritt) {
    a.Aendere(schritt);
    b.Aendere(schritt);
    schirm.Zeichne(d, Breite, Hoehe, fall.skalierung);
    ASSERT_EQ(AbweichungVonVoll(Pixel(*d.get_Flaeche()), b.wurzel, Breite, Hoehe, fall.skalierung), -1) << "step " << schritt;
    ASSERT_EQ(AbweichungVonVoll(schirm.pixel, b.wurzel, Breite, Hoehe, fall.skalierung), -1) << "shown, step " << schritt;
    EXPECT_EQ(d.get_Verschoben() > 0, fall.verschiebt) << "step " << schritt;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovedRows,
    ::testing::Values(Zeilenfall{"OverAPlainFace", Zeilenumfeld::Grund, 1, true},
                      Zeilenfall{"OverAPlainFaceAtOneAndAHalf", Zeilenumfeld::Grund, 1.5, true},
                      Zeilenfall{"OverAPlainFaceAtTwo", Zeilenumfeld::Grund, 2, true},
                      Zeilenfall{"OverTheClearColour", Zeilenumfeld::Leer, 1, true},
                      Zeilenfall{"OverTheClearColourAtOneAndAHalf", Zeilenumfeld::Leer, 1.5, true},
                      Zeilenfall{"AnOverlayIsDrawnAgain", Zeilenumfeld::Ueberlagert, 1, true},
                      Zeilenfall{"AnOverlayIsDrawnAgainAtTwo", Zeilenumfeld::Ueberlagert, 2, true},
                      Zeilenfall{"WithinAClip", Zeilenumfeld::Beschnitten, 1, true},
                      Zeilenfall{"WithinAClipAtOneAndAHalf", Zeilenumfeld::Beschnitten, 1.5, true},
                      Zeilenfall{"AGradientBeneathRedraws", Zeilenumfeld::Verlauf, 1, false},
                      Zeilenfall{"RoundedFramesRedraw", Zeilenumfeld::Gerahmt, 1, false},
                      Zeilenfall{"RoundedFramesRedrawAtTwo", Zeilenumfeld::Gerahmt, 2, false},
                      Zeilenfall{"HalfOpacityRedraws", Zeilenumfeld::Durchscheinend, 1, false},
                      Zeilenfall{"AFractionalStepRedraws", Zeilenumfeld::Gebrochen, 1, false},
                      Zeilenfall{"AFractionalStepRedrawsAtOneAndAHalf", Zeilenumfeld::Gebrochen, 1.5, false},
                      Zeilenfall{"AWiderRowMovesNothing", Zeilenumfeld::Breiter, 1, false}),
    [](const ::testing::TestParamInfo<Zeilenfall>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ostrel::ui
