// What segment fields draw, compared with a golden: a German date, a 12-hour time with
// its before/after-noon text, a long date with the weekday, an empty field with its
// placeholders, and a focused field whose active part is highlighted; fields against the
// same text written as one line; a calendar drawn by its own template.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "base/text.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/dates/calendar.h"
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

// A field reads as its pattern prints: its parts give the pattern's text exactly, its
// cells stand edge to edge with no padding, and together they are as wide as the same
// text written as one line (each cell rounds its width, by less than a pixel). Padding
// around every part once drew "09 : 00" and "Dienstag , 5 . März  2024"; a literal's
// trailing space, left out of a text cell's width, would draw "Dienstag,5.März2024".
TEST(SegmentBild, AFieldLaysItsTextOutAsThePatternPrintsIt) {
  setenv("TZ", "UTC", 1);
  tzset();
  const Zeitquelle vorher = DateTime::SetzeZeitquelle(&Heute);
  const auto lege = [](const std::shared_ptr<FrameworkElement>& e) {
    auto rahmen = std::make_shared<test::Feld>("rahmen", 300, 26);
    rahmen->SetValue(TextElement::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
    rahmen->SetValue(TextElement::FontSizeProperty, 15.0);
    rahmen->AddVisualChild(e.get());
    rahmen->lagen.push_back({0, 0, 300, 26});
    test::Fensterbank bank(rahmen, 300, 26);
    bank.Layout();
    bank.Layout();
    rahmen->RemoveVisualChild(e.get());
  };
  const struct {
    const char16_t* sprache;
    const char16_t* muster;
    DateTime wert;
    const char16_t* text;
  } faelle[] = {
      {u"de", u"dddd, d. MMMM yyyy", DateTime(2024, 3, 5), u"Dienstag, 5. März 2024"},
      {u"de", u"HH:mm", DateTime(2024, 3, 5, 9, 0, 0), u"09:00"},
      {u"de", u"dd.MM.yyyy HH:mm", DateTime(2024, 3, 5, 14, 30, 0), u"05.03.2024 14:30"},
      {u"en", u"h:mm:ss tt", DateTime(2024, 3, 5, 21, 7, 9), u"9:07:09 PM"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(Utf16ZuUtf8(f.text));
    auto feld = std::make_shared<Segmentfeld>();
    feld->set_Kalenderformat(Kalenderformat::StandardFuer(f.sprache));
    feld->set_Muster(std::u16string(f.muster));
    feld->set_Wert(f.wert);
    feld->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    lege(feld);
    std::u16string gelesen;
    for (std::int32_t i = 0; i < feld->get_TeilAnzahl(); ++i) gelesen += feld->TextVon(i);
    EXPECT_EQ(Utf16ZuUtf8(gelesen), Utf16ZuUtf8(f.text));

    auto zeile = std::make_shared<Zelltext>();
    zeile->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    zeile->SetzeText(f.text);
    lege(zeile);
    const std::int32_t n = feld->get_ZellenAnzahl();
    ASSERT_GT(n, 0);
    double x = feld->Zelle(0)->get_Lage().X;
    for (std::int32_t i = 0; i < n; ++i) {
      const auto& zelle = *feld->Zelle(i);
      EXPECT_EQ(zelle.GetValue(Border::PaddingProperty), Thickness(0)) << i;
      EXPECT_EQ(zelle.get_Lage().X, x) << i;
      x += zelle.get_Lage().Width;
    }
    const double breite = x - feld->Zelle(0)->get_Lage().X;
    EXPECT_GE(breite, zeile->get_Textbreite() - 0.5 * n);
    EXPECT_LE(breite, zeile->get_Textbreite() + n);
  }
  DateTime::SetzeZeitquelle(vorher);
}

// No theme here: a calendar falls back to its own template, one month with its
// navigation row, and shows its title, weekday heads and days (today and the selected
// day ringed, the neighbouring months' days faint), and the year view's months once it
// zooms out.
TEST(KalenderOhneTheme, ShowsItsMonthAndItsYear) {
  setenv("TZ", "UTC", 1);
  tzset();
  const Zeitquelle vorher = DateTime::SetzeZeitquelle(&Heute);
  constexpr int W = 280, H = 240;
  auto k = std::make_shared<Calendar>();
  k->SetValue(Control::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  k->SetValue(Control::FontSizeProperty, 13.0);
  k->SetValue(Control::ForegroundProperty, Farbe(20, 20, 20));
  k->SetValue(Control::BorderBrushProperty, Farbe(150, 150, 150));
  k->SetValue(Control::BorderThicknessProperty, Thickness(1));
  k->SetValue(Calendar::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
  k->set_DisplayDate(DateTime(2025, 6, 1));
  k->set_SelectedDate(DateTime(2025, 6, 5));
  test::Fensterbank bank(k, W, H);
  bank.Layout();
  bank.Layout();
  ASSERT_EQ(k->get_Monatsbloecke().size(), 1u);
  const Monatsblock& b = k->get_Monatsbloecke()[0];
  ASSERT_NE(b.Tage[0], nullptr);
  // 26 May opens the grid of June 2025 (weeks from Monday); today is 15 June.
  EXPECT_EQ(b.Tage[0]->get_Datum(), DateTime(2025, 5, 26));
  for (const auto& t : b.Tage) EXPECT_GT(t->get_Lage().Width, 20);
  const auto bild = [&] {
    raster::PixelFlaeche p(W, H);
    for (auto& x : p.get_Pixel()) x = 0xFFFFFFFFu;
    graphics::DrawingContext dc;
    k->Zeichne(&dc);
    raster::Rasterisierer().Zeichne(*dc.Close(), p, p.get_Gesamt(), 1.0);
    return std::vector<std::uint32_t>(p.get_Pixel().begin(), p.get_Pixel().end());
  };
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/dates/kalender_ohne_theme", W, H, bild()));
  k->set_DisplayMode(CalendarMode::Year);
  bank.Layout();
  bank.Layout();
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/dates/kalender_ohne_theme_jahr", W, H, bild()));
  DateTime::SetzeZeitquelle(vorher);
}

}  // namespace
}  // namespace ostrel::ui
