// Built-in icons: every one parses with bounds inside the 16 grid, direction by
// identity, and a sheet of all 70 at 16, 24 and 32 pixels to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "graphics/zeichenkontext.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_element.h"

namespace ostrel::ui {
namespace {

// Checks the built-in icon set and the element that draws it. The set is tested for its order, its
// bounds and which icons have a direction, then rasterised in three sizes onto one sheet that is
// compared with a stored picture. The PathIcon tests take the element through property values,
// Measure, Arrange and OnRender, in that order, since the recorded transform depends on the
// arranged size. The last test draws the same geometry with and without the element and expects
// equal pixels.
TEST(Symbole, AlleLesbarUndImRaster) {
  // Stops the test if the count is off, because the checks at the end index entries 0, 7 and 69
  // directly.
  ASSERT_EQ(Symbole::Alle().size(), 70u);
  for (std::size_t i = 0; i < Symbole::Anzahl; ++i) {
    SCOPED_TRACE(Symbole::Namen()[i]);
    const auto& g = Symbole::Alle()[i];
    ASSERT_NE(g, nullptr);
    const auto b = g->EngeGrenzen();
    EXPECT_GE(b.X, 0);
    EXPECT_GE(b.Y, 0);
    EXPECT_LE(b.X + b.Width, 16);
    EXPECT_LE(b.Y + b.Height, 16);
    EXPECT_GT(b.Width, 4);  // a shape, not a stray point
    EXPECT_EQ(g->get_FillRule(), graphics::FillRule::Nonzero);
  }
  // Pins the order at both ends and at one place between. Callers such as Pfaddaten(10) address
  // icons by number, so inserting one in the middle would shift the rest.
  EXPECT_EQ(Symbole::Haken(), Symbole::Alle()[0]);
  EXPECT_EQ(Symbole::Gliederung(), Symbole::Alle()[69]);
  EXPECT_EQ(Symbole::Alle()[7], Symbole::ChevronUnten());
}

TEST(Symbole, RichtungNachIdentitaet) {
  EXPECT_TRUE(Symbole::HatRichtung(Symbole::ChevronLinks().get()));
  EXPECT_TRUE(Symbole::HatRichtung(Symbole::SternHalb().get()));
  EXPECT_FALSE(Symbole::HatRichtung(Symbole::ChevronOben().get()));
  EXPECT_FALSE(Symbole::HatRichtung(nullptr));
  // Parsing the same text makes a second geometry object. Equal shape is not enough for
  // HatRichtung, which knows an icon by its address, so the copy has no direction.
  const auto kopie = graphics::PathGeometry::Parse(Symbole::Pfaddaten(10));  // PfeilLinks' text
  EXPECT_FALSE(Symbole::HatRichtung(kopie.get()));
  int mitRichtung = 0;
  // Adds each bool as 0 or 1, so a newly directional icon also needs the total below changed.
  for (const auto& g : Symbole::Alle()) mitRichtung += Symbole::HatRichtung(g.get());
  EXPECT_EQ(mitRichtung, 5);
}

// Lays the icons out in bands of 7 rows by 10 columns. The heights are 7 * 20, 7 * 28 and 7 * 36,
// together 588. Columns stay 36 apart in all bands so that the 32 pixel icons fit, while rows step
// by the icon size plus 4.
TEST(Symbole, BogenBeiDreiGroessen) {
  // Ten icons a row, one band per size; each cell 4 pixels wider than the icon.
  const int groessen[] = {16, 24, 32};
  int hoehe = 0;
  for (int g : groessen) hoehe += 7 * (g + 4);
  raster::PixelFlaeche bild(10 * 36, hoehe);
  for (auto& p : bild.get_Pixel()) p = 0xFFFFFFFFu;
  raster::Rasterisierer r;
  const auto tinte = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 30, 30, 30});
  int y0 = 0;
  for (int g : groessen) {
    graphics::DrawingContext dc;
    for (std::size_t i = 0; i < Symbole::Anzahl; ++i) {
      const double s = g / 16.0;
      // Scales the 16 grid to g and moves it into its cell with a margin of 2. Icon 34 at size 32
      // has column 4 and row 3; with y0 = 336 its corner lies at x 146, y 446.
      dc.PushTransform({s, 0, 0, s, static_cast<double>((i % 10) * 36 + 2), static_cast<double>(y0 + (i / 10) * (g + 4) + 2)});
      dc.DrawGeometry(tinte, nullptr, Symbole::Alle()[i]);
      dc.Pop();
    }
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
    y0 += 7 * (g + 4);
  }
  // The middle of the filled square (Anhalten, number 34) at 32 pixels is ink.
  const int y32 = 7 * 20 + 7 * 28 + 3 * 36 + 2 + 16, x34 = 4 * 36 + 2 + 16;
  // The probe adds half an icon to that corner, giving x 162, y 462. Pixels lie row by row with
  // 360 to a row, and the expected colour must be premultiplied like the stored ones.
  EXPECT_EQ(bild.get_Pixel()[static_cast<std::size_t>(y32 * 360 + x34)],
            raster::PixelFlaeche::Vormultipliziert({255, 30, 30, 30}));
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/symbole", 360, hoehe, bild.get_Pixel()));
}

// Resources sit on the parent, so the size and both brushes reach the icon only through the tree;
// it must be attached before the first Measure.
TEST(PathIcon, GroesseFuellungUndSpiegelung) {
  auto huelle = test::NeuesFeld("h");
  auto d = ResourceDictionary::Neu();
  d->Setze<double>(PathIcon::IconGroesse(), 20.0);
  const auto an = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 1, 2, 3});
  const auto aus = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 9, 9, 9});
  d->Setze<const graphics::Brush>(PathIcon::Icon(), an);
  d->Setze<const graphics::Brush>(PathIcon::IconAus(), aus);
  huelle->set_Resources(d);
  auto icon = std::make_shared<PathIcon>();
  huelle->AddVisualChild(icon.get());
  icon->Measure(100, 100);
  EXPECT_EQ(icon->get_Wunschgroesse(), (graphics::Size{20, 20}));  // the theme's size
  icon->SetValue(PathIcon::EntwurfsgroesseProperty, 24.0);
  icon->Measure(100, 100);
  EXPECT_EQ(icon->get_Wunschgroesse(), (graphics::Size{24, 24}));  // a local size wins
  // Zero and infinity are refused when the value is set, so they never reach the scale
  // calculation.
  EXPECT_THROW(icon->SetValue(PathIcon::EntwurfsgroesseProperty, 0.0), ArgumentFehler);
  EXPECT_THROW(icon->SetValue(PathIcon::EntwurfsgroesseProperty, std::numeric_limits<double>::infinity()),
               ArgumentFehler);

  EXPECT_EQ(icon->Fuellung(), an);
  // Disabling the element is enough to switch Fuellung from the Icon brush to the IconAus brush.
  icon->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(icon->Fuellung(), aus);

  // 32 x 20 with the 16 grid: scale 20 / 16 = 1.25, centred across.
  icon->ClearValue(PathIcon::EntwurfsgroesseProperty);
  icon->SetValue(PathIcon::DataProperty, Symbole::Haken());
  // The smaller side decides the scale: 20 / 16 against 32 / 16. The drawing is then 20 wide, and
  // (32 - 20) / 2 = 6 is left on either side, which is the x offset expected below.
  icon->Arrange(0, 0, 32, 20);
  graphics::DrawingContext dc;
  icon->OnRender(dc);
  const auto liste = dc.Close();
  ASSERT_EQ(liste->get_Commands().size(), 3u);
  EXPECT_EQ(liste->get_Commands()[0].Transform, (graphics::Matrix{1.25, 0, 0, 1.25, 6, 0}));

  struct Fall {
    graphics::GeometryPtr daten;
    // Without a value the icon's own direction decides; true or false overrides it.
    std::optional<bool> spiegeln;
    bool bleibt;
  };
  // Unset, the chevron is mirrored and the check mark is not. The last two cases set the opposite
  // and must get it.
  for (const auto& f : {Fall{Symbole::ChevronRechts(), std::nullopt, false}, Fall{Symbole::Haken(), std::nullopt, true},
                        Fall{Symbole::ChevronRechts(), false, true}, Fall{Symbole::Haken(), true, false}}) {
    icon->SetValue(PathIcon::DataProperty, f.daten);
    icon->SetValue(PathIcon::MirrorInRightToLeftProperty, f.spiegeln);
    EXPECT_EQ(icon->get_BleibtUngespiegelt(), f.bleibt);
  }
  // The child was added by raw pointer, and icon, declared after huelle, is released first at the
  // end of the scope. The link is therefore cut while both still exist.
  huelle->RemoveVisualChild(icon.get());
}

TEST(PathIcon, PixelGleichDerGeradenAufnahme) {
  raster::PixelFlaeche bild(120, 40), gerade(120, 40);
  raster::Rasterisierer r;
  const auto tinte = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0, 90, 180});
  double x = 2;
  for (double g : {16.0, 24.0, 32.0}) {
    auto icon = std::make_shared<PathIcon>();
    icon->SetValue(PathIcon::DataProperty, Symbole::Suche());
    // There is no resource dictionary here, so the ink comes from the Foreground value set on the
    // icon itself.
    icon->SetValue(TextElement::ForegroundProperty, graphics::BrushPtr(tinte));
    icon->Measure(g, g);
    icon->Arrange(0, 0, g, g);
    graphics::DrawingContext dc;
    dc.PushTransform(graphics::Matrix::CreateTranslation(x, 4));
    icon->OnRender(dc);
    dc.Pop();
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
    graphics::DrawingContext d2;
    // The same scale and offset written by hand. Equality is exact, so even a tiny difference in
    // the element's own transform could show up at the antialiased edges.
    d2.PushTransform({g / 16, 0, 0, g / 16, x, 4});
    d2.DrawGeometry(tinte, nullptr, Symbole::Suche());
    d2.Pop();
    r.Zeichne(*d2.Close(), gerade, gerade.get_Gesamt(), 1.0);
    // Leaves a gap of 6: the icons start at x 2, 24 and 54, and the last ends at 86, inside the
    // 120 wide bitmap.
    x += g + 6;
  }
  EXPECT_TRUE(std::equal(bild.get_Pixel().begin(), bild.get_Pixel().end(), gerade.get_Pixel().begin()));
  // Two blank bitmaps would also be equal, so at least one pixel must differ from 0.
  EXPECT_NE(std::count(bild.get_Pixel().begin(), bild.get_Pixel().end(), 0u), 120 * 40);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/pfadsymbol", 120, 40, bild.get_Pixel()));
}

}  // namespace
}  // namespace ostrel::ui
