// What calendars draw, compared with goldens: a month with today, a selection, blocked
// days and week numbers; three months side by side; the year and the decade view. And
// a day button's text: the same pixels as its text cell drawn straight into a list.

#include <gtest/gtest.h>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/controls/dates/kalender_hilfe.h"
#include "ui/controls/text/zelltext.h"

namespace ostrel::ui {
namespace {

using test::Kalenderprobe;

// Records the element's drawing commands, then rasterises the closed list at scale 1.0. The
// surface starts opaque white, so pixels that nothing touches compare equal between two
// renderings.
std::vector<std::uint32_t> Zeichne(UIElement& wurzel, int w, int h) {
  raster::PixelFlaeche bild(w, h);
  for (auto& p : bild.get_Pixel()) p = 0xFFFFFFFFu;
  graphics::DrawingContext dc;
  wurzel.Zeichne(&dc);
  raster::Rasterisierer().Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return std::vector<std::uint32_t>(bild.get_Pixel().begin(), bild.get_Pixel().end());
}

// Lays out again because tests change the calendar after the probe's own first layout. The picture
// is w by h pixels, so both should match the size given to the probe.
bool Vergleiche(Kalenderprobe& p, const char* name, int w, int h) {
  p.bank->Layout();
  p.bank->Layout();
  const auto bild = Zeichne(*p.k, w, h);
  return graphics::test::GleichSollbild(std::string("ui/controls/dates/") + name, w, h, bild);
}

TEST(KalenderBild, MonatMitHeuteAuswahlSperreUndWochen) {
  Kalenderprobe p(DateTime(2024, 3, 1), 1, 1, 300, 300);
  p.k->SetValue(Calendar::ShowWeekNumbersProperty, true);
  p.k->get_BlackoutDates().Add(DateTime(2024, 3, 25), DateTime(2024, 3, 27));
  p.k->set_SelectionMode(CalendarSelectionMode::SingleRange);
  p.Klick(DateTime(2024, 3, 5));
  // The Shift click extends the range begun on the 5th, so the 5th to the 8th are selected, apart
  // from the blocked 25th to 27th.
  p.Klick(DateTime(2024, 3, 8), ModifierKeys::Shift);
  EXPECT_TRUE(Vergleiche(p, "kalender_monat", 300, 300));
}

TEST(KalenderBild, DreiMonate) {
  Kalenderprobe p(DateTime(2024, 2, 1), 3, 1, 900, 300);
  p.k->set_SelectedDate(DateTime(2024, 3, 20));
  EXPECT_TRUE(Vergleiche(p, "kalender_drei", 900, 300));
}

TEST(KalenderBild, JahrUndJahrzehnt) {
  Kalenderprobe p(DateTime(2024, 3, 1), 1, 1, 300, 300);
  p.k->set_SelectedDate(DateTime(2024, 5, 20));
  p.k->set_DisplayMode(CalendarMode::Year);
  EXPECT_TRUE(Vergleiche(p, "kalender_jahr", 300, 300));
  // This switches the calendar that has just drawn its year, so the decade view has to replace
  // that view completely.
  p.k->set_DisplayMode(CalendarMode::Decade);
  EXPECT_TRUE(Vergleiche(p, "kalender_jahrzehnt", 300, 300));
}

TEST(KalenderBild, TagestextWieSeinZelltext) {
  Kalenderprobe p(DateTime(2024, 3, 1), 1, 1, 300, 300);
  // The text alone is drawn over white: the calendar's own surface is white too.
  p.k->SetValue(Control::BackgroundProperty, graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 255, 255, 255})));
  p.bank->Layout();
  const auto ganz = Zeichne(*p.k, 300, 300);
  CalendarDayButton* tag = p.Knopf(DateTime(2024, 3, 12));
  ASSERT_NE(tag, nullptr);
  const auto& text = *tag->get_Text();
  ASSERT_EQ(text.get_Text(), u"12");
  // Maps the text's own coordinates to the root's. Without it the lone text would land at the
  // origin instead of where the calendar put it, and the pixels would differ.
  const Matrix m = text.get_LokalZuWurzel();
  graphics::DrawingContext dc;
  dc.PushTransform(m);
  const_cast<Zelltext&>(text).OnRender(dc);
  dc.Pop();
  raster::PixelFlaeche allein(300, 300);
  for (auto& px : allein.get_Pixel()) px = 0xFFFFFFFFu;
  raster::Rasterisierer().Zeichne(*dc.Close(), allein, allein.get_Gesamt(), 1.0);
  const Rect r = Visual::Transformiere(m, Rect{0, 0, text.get_Lage().Width, text.get_Lage().Height});
  // A collapsed box would leave the loops below next to nothing to compare.
  ASSERT_GT(r.Width, 4);
  std::int32_t tinte = 0;
  for (int y = static_cast<int>(r.Y); y < static_cast<int>(r.Y + r.Height); ++y) {
    for (int x = static_cast<int>(r.X); x < static_cast<int>(r.X + r.Width); ++x) {
      // Pixels lie row by row and both pictures are 300 wide, so x 20, y 2 is index 620.
      const auto i = static_cast<std::size_t>(y * 300 + x);
      ASSERT_EQ(ganz[i], allein.get_Pixel()[i]) << x << "," << y;
      tinte += allein.get_Pixel()[i] != 0xFFFFFFFFu ? 1 : 0;
    }
  }
  // Two blank areas would match as well; the non-white pixels prove that text was really drawn.
  EXPECT_GT(tinte, 10);
}

}  // namespace
}  // namespace ostrel::ui
