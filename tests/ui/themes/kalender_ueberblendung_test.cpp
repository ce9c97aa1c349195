// Random sequences of day-cell flags, holding a date, enabled, pointer and press on a
// calendar day cell (in the fill look and in the ring look), run until the fades
// settle, leave exactly the pixels of a fresh cell built in the final state; a flag a
// binding does not listen to shows here as a stale fill, ring or text colour.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <vector>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/dates/kalenderteile.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/core/resource_dictionary.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_kalender.h"

namespace ostrel::ui {
namespace {

struct Stand {
  bool flaggen[6] = {};  // today, selected, inactive, blacked out, highlighted, bolded
  bool datum = true, an = true, ueber = false, gedrueckt = false;
};

std::shared_ptr<CalendarDayButton> Neu(bool ring, bool band) {
  auto t = std::make_shared<CalendarDayButton>(nullptr, 0, 0, nullptr);
  auto d = ResourceDictionary::Neu();
  d->Setze(ThemeMasse::Alle().KalenderZustandAlsRand, ring);
  d->Setze(ThemeMasse::Alle().KalenderBereichAlsBand, band);
  d->Setze(ThemeMasse::Alle().KalenderGesperrtDurchgestrichen, true);
  t->set_Resources(d);
  // The icon takes the text brush, so the text colour shows without a font.
  auto p = std::make_shared<PathIcon>();
  p->SetValue(PathIcon::DataProperty, Symbole::Haken());
  p->SetValue(FrameworkElement::WidthProperty, 16.0);
  p->SetValue(FrameworkElement::HeightProperty, 16.0);
  t->set_Content(Wert(std::move(p)));
  t->SetValue(FrameworkElement::StyleProperty, FluentKalender::Tabelle().CalendarDayButtonStil);
  t->SetValue(FrameworkElement::WidthProperty, 40.0);
  t->SetValue(FrameworkElement::HeightProperty, 40.0);
  return t;
}

void Setze(CalendarDayButton& t, const Stand& s) {
  const bool* f = s.flaggen;
  t.Setze(s.datum, DateTime(2024, 3, 4), nullptr, f[0], f[1], f[2], f[3],
          static_cast<std::uint16_t>((f[4] ? 1 : 0) | (f[5] ? 0x100 : 0)));
  t.SetValue(UIElement::IsEnabledProperty, s.an);
  t.SetValue(UIElement::IsPointerOverPropertyKey, s.ueber);
  t.SetValue(ButtonBase::IsPressedPropertyKey, s.gedrueckt);
}

std::vector<std::uint32_t> Bild(test::Fensterbank& bank, Control& c) {
  bank.Layout();
  raster::PixelFlaeche bild(48, 48);
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  dc.PushTransform(graphics::Matrix::CreateTranslation(4, 4));
  c.Zeichne(&dc);
  dc.Pop();
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

RC_GTEST_PROP(FluentKalenderUeberblendung, SettledDayCellEqualsFresh, ()) {
  Fluent::Installiere();
  const bool ring = *rc::gen::arbitrary<bool>();
  const bool band = *rc::gen::arbitrary<bool>();
  const bool dunkel = *rc::gen::arbitrary<bool>();
  const int schritte = *rc::gen::inRange(1, 16);
  auto t = Neu(ring, band);
  t->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(dunkel));
  test::Fensterbank bank(t, 48, 48);
  std::int64_t zeit = 1000;
  bank.Rahmen(zeit);
  Stand s;
  Setze(*t, s);
  for (int i = 0; i < schritte; ++i) {
    const int was = *rc::gen::inRange(0, 10);
    if (was < 6) s.flaggen[was] = !s.flaggen[was];
    else if (was == 6) s.datum = !s.datum;
    else if (was == 7) s.an = !s.an;
    else if (was == 8) s.ueber = !s.ueber;
    else s.gedrueckt = !s.gedrueckt;
    Setze(*t, s);
    const int takte = *rc::gen::inRange(0, 3);
    for (int k = 0; k < takte; ++k) bank.Rahmen(zeit += 30);
  }
  for (int k = 0; k < 20; ++k) bank.Rahmen(zeit += 50);
  const auto gelaufen = Bild(bank, *t);

  auto frisch = Neu(ring, band);
  frisch->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(dunkel));
  Setze(*frisch, s);
  test::Fensterbank frischeBank(frisch, 48, 48);
  std::int64_t t2 = 1000;
  frischeBank.Rahmen(t2);
  for (int k = 0; k < 20; ++k) frischeBank.Rahmen(t2 += 50);
  RC_ASSERT(Bild(frischeBank, *frisch) == gelaufen);
}

}  // namespace
}  // namespace ostrel::ui
