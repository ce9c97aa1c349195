// What the pickers draw with their drop-downs open, compared with goldens: a date
// picker with its calendar, a time picker with its list of times, and a date-and-time
// picker with check box and up/down buttons.

#include <gtest/gtest.h>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/controls/dates/kalender_hilfe.h"
#include "ui/controls/dates/pickers.h"

namespace ostrel::ui {
namespace {

// Paints the window's whole tree into a bitmap in two steps: the tree records its drawing in dc,
// then the rasteriser plays the closed recording at scale 1.0. The white fill comes first so that
// places nothing draws on have a defined colour in the comparison. The pixels are copied out
// because the bitmap ends with the function.
std::vector<std::uint32_t> ZeichneFenster(test::Fensterbank& bank, int w, int h) {
  raster::PixelFlaeche bild(w, h);
  for (auto& p : bild.get_Pixel()) p = 0xFFFFFFFFu;
  graphics::DrawingContext dc;
  bank.wurzel->Zeichne(&dc);
  raster::Rasterisierer().Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return std::vector<std::uint32_t>(bild.get_Pixel().begin(), bild.get_Pixel().end());
}

// Sets font, size and calendar format explicitly so that the picture does not hang on their
// defaults. T must have its own KalenderformatProperty.
template <class T>
std::shared_ptr<T> Neu() {
  auto p = std::make_shared<T>();
  p->SetValue(Control::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  p->SetValue(Control::FontSizeProperty, 13.0);
  p->SetValue(T::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
  return p;
}

TEST(PickerBild, DatumMitKalender) {
  test::Kalenderprobe zeit;  // today 2024-03-15, UTC
  auto p = Neu<DatePicker>();
  p->SetValue(FrameworkElement::WidthProperty, 220.0);
  p->SetValue(FrameworkElement::HeightProperty, 32.0);
  p->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  p->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
  p->set_SelectedDate(DateTime(2024, 3, 5));
  // The window is much larger than the 220 by 32 picker to leave room for the calendar. The same
  // size has to go to the drawing and to the golden.
  test::Fensterbank bank(p, 340, 380);
  p->SetValue(DatePicker::IsDropDownOpenProperty, true);
  // The drop-down was opened after the window was built, so layout has to run again before
  // drawing.
  bank.Layout();
  bank.Layout();
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/dates/picker_datum", 340, 380, ZeichneFenster(bank, 340, 380)));
}

TEST(PickerBild, ZeitMitListe) {
  test::Kalenderprobe zeit;
  auto t = Neu<TimePicker>();
  t->SetValue(FrameworkElement::WidthProperty, 160.0);
  t->SetValue(FrameworkElement::HeightProperty, 32.0);
  t->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  t->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
  t->SetValue(TimePicker::MinuteIncrementProperty, 30);
  // 570 minutes at steps of 30 is exactly row 19 of the list, so the time falls on a row.
  t->set_SelectedTime(Zeitspanne::AusMinuten(9 * 60 + 30));
  test::Fensterbank bank(t, 240, 300);
  t->SetValue(TimePicker::IsDropDownOpenProperty, true);
  bank.Layout();
  bank.Layout();
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/dates/picker_zeit", 240, 300, ZeichneFenster(bank, 240, 300)));
}

TEST(PickerBild, DatumUndZeitMitHakenUndPfeilen) {
  test::Kalenderprobe zeit;
  auto p = Neu<DateTimePicker>();
  p->SetValue(FrameworkElement::WidthProperty, 380.0);
  p->SetValue(FrameworkElement::HeightProperty, 32.0);
  p->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  p->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
  p->SetValue(DateTimePicker::ShowCheckBoxProperty, true);
  p->SetValue(DateTimePicker::ShowUpDownProperty, true);
  // The custom pattern takes effect only with the format Custom, so both are set.
  p->SetValue(DateTimePicker::FormatProperty, DateTimePickerFormat::Custom);
  p->SetValue(DateTimePicker::CustomFormatProperty, std::u16string(u"dd.MM.yyyy HH:mm"));
  p->set_Value(DateTime(2024, 3, 5, 14, 30, 0));
  // No drop-down opens here, so a low window and a single layout pass are enough.
  test::Fensterbank bank(p, 400, 48);
  bank.Layout();
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/dates/picker_datumzeit", 400, 48, ZeichneFenster(bank, 400, 48)));
}

}  // namespace
}  // namespace ostrel::ui
