// What segment fields draw, compared with a golden: a German date, a 12-hour time with
// its before/after-noon text, a long date with the weekday, an empty field with its
// placeholders, and a focused field whose active part is highlighted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/dates/segmentfeld.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/resource_dictionary.h"

namespace ostrel::ui {
namespace {

graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

std::int64_t Heute() { return DateTime(2025, 6, 15, 12, 0, 0).get_Ticks(); }

TEST(SegmentBild, FelderInEinemBild) {
  setenv("TZ", "UTC", 1);
  tzset();
  const Zeitquelle vorher = DateTime::SetzeZeitquelle(&Heute);
  constexpr int W = 320, H = 200;
  auto rahmen = std::make_shared<test::Feld>("rahmen", W, H);
  auto woerter = ResourceDictionary::Neu();
  woerter->Setze(Segmentfeld::AuswahlFlaecheSchluessel(), Farbe(0, 95, 184));
  woerter->Setze(Segmentfeld::AuswahlTextSchluessel(), Farbe(255, 255, 255));
  woerter->Setze(Segmentfeld::PlatzhalterTextSchluessel(), Farbe(150, 150, 150));
  rahmen->set_Resources(woerter);
  std::vector<std::shared_ptr<Segmentfeld>> felder;
  auto dazu = [&](std::u16string_view sprache, std::u16string muster, DateTime wert, Rect lage) {
    auto f = std::make_shared<Segmentfeld>();
    f->SetValue(Control::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
    f->SetValue(Control::FontSizeProperty, 15.0);
    f->set_Kalenderformat(Kalenderformat::StandardFuer(sprache));
    f->set_Muster(std::move(muster));
    f->set_Wert(wert);
    f->SetValue(FrameworkElement::WidthProperty, lage.Width);
    f->SetValue(FrameworkElement::HeightProperty, lage.Height);
    rahmen->AddVisualChild(f.get());
    rahmen->lagen.push_back(lage);
    felder.push_back(f);
    return f;
  };
  dazu(u"de", u"dd.MM.yyyy", DateTime(2024, 3, 5), {10, 10, 300, 26});
  dazu(u"en", u"h:mm:ss tt", DateTime(2024, 3, 5, 21, 7, 9), {10, 46, 300, 26});
  dazu(u"de", u"dddd, d. MMMM yyyy", DateTime(2024, 3, 5), {10, 82, 300, 26});
  auto leer = dazu(u"de", u"dd.MM.yyyy HH:mm", DateTime(2024, 3, 5), {10, 118, 300, 26});
  leer->set_Leer(true);
  auto aktiv = dazu(u"de", u"dd.MM.yyyy", DateTime(2024, 3, 5), {10, 154, 300, 26});

  test::Fensterbank bank(rahmen, W, H);
  aktiv->Aktiviere(2);
  bank.Layout();
  bank.Layout();
  ASSERT_EQ(aktiv->get_Aktiv(), 2);
  ASSERT_NE(aktiv->Zelle(2), nullptr);
  RessourcenWert<const graphics::Brush> flaeche;
  ASSERT_TRUE(woerter->TryGet(Segmentfeld::AuswahlFlaecheSchluessel(), flaeche));
  EXPECT_EQ(aktiv->Zelle(2)->GetValue(Border::BackgroundProperty), graphics::BrushPtr(flaeche));
  EXPECT_EQ(leer->Zelle(0)->get_Text()->get_Text(), u"--");

  raster::PixelFlaeche bild(W, H);
  for (auto& p : bild.get_Pixel()) p = 0xFFFFFFFFu;
  graphics::DrawingContext dc;
  rahmen->Zeichne(&dc);
  raster::Rasterisierer().Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/dates/segmentfelder", W, H, bild.get_Pixel()));
  DateTime::SetzeZeitquelle(vorher);
}

}  // namespace
}  // namespace ostrel::ui
