// The calendar family drawn: a month (today, a selection, a highlighted range, blocked
// days, days of the neighbouring months), its year and decade views, the date,
// date-and-time and time fields with their drop-downs open, task cards of kinds 2
// (plain) and 6 (banded), a combo box with its drop-down open and a context menu with
// an open submenu; one sheet per theme and one under the contrast colours, and a month
// whose range is joined into a band under the contrast colours. And text-free cells (day
// cells, the date drop-down frame) against the boxes the templates describe, drawn
// straight into a drawing list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "graphics/pfad.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/themes/bogen.h"
#include "tests/ui/themes/kontrast.h"
#include "ui/controls/border.h"
#include "ui/controls/content_control.h"
#include "ui/controls/dates/calendar.h"
#include "ui/controls/dates/kalenderteile.h"
#include "ui/controls/dates/pickers.h"
#include "ui/controls/dialogkarte.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/items/menue.h"
#include "ui/themes/fluent_listen.h"
#include "ui/controls/popup.h"
#include "ui/controls/text/text_element.h"
#include "ui/core/resource_dictionary.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_aufgabe.h"
#include "ui/themes/fluent_kalender.h"
#include "ui/themes/fluent_vorlagen.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui {
namespace {

struct Heute {
  Zeitquelle vorher;
  static std::int64_t Quelle() { return DateTime(2024, 3, 15, 10, 0, 0).get_Ticks(); }
  Heute() {
    setenv("TZ", "UTC", 1);
    tzset();
    vorher = DateTime::SetzeZeitquelle(&Quelle);
  }
  ~Heute() { DateTime::SetzeZeitquelle(vorher); }
};

class FluentKalenderGalerie : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
  Heute heute;
};

template <class C>
std::shared_ptr<C> Schrift(std::shared_ptr<C> c) {
  c->SetValue(Control::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  c->SetValue(Control::FontSizeProperty, 13.0);
  return c;
}

struct Zelle {
  std::string was;
  std::function<std::shared_ptr<Control>()> mache;
  double w, h;                                       // the control's own size
  std::function<void(Control&)> danach = nullptr;  // after the first frame
  std::function<void(Control&)> zuletzt = nullptr;  // after the fades of `danach` settled
};

std::shared_ptr<Calendar> Kalender(CalendarMode modus) {
  auto k = Schrift(std::make_shared<Calendar>());
  k->SetValue(Calendar::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
  k->set_DisplayDate(DateTime(2024, 3, 1));
  k->set_SelectionMode(CalendarSelectionMode::MultipleRange);
  k->get_BlackoutDates().Add(DateTime(2024, 3, 25), DateTime(2024, 3, 27));
  k->get_SelectedDates().WaehleBereich(DateTime(2024, 3, 5), DateTime(2024, 3, 6), true, nullptr);
  k->set_DisplayMode(modus);
  return k;
}

// A task for the sheet: a heading, a text, two options, a confirmation, two buttons.
struct Blattaufgabe : IAufgabe {
  std::int32_t art;
  std::vector<Eintrag> optionen{{u"Für alle Benutzer", Wert(std::int32_t{1})}, {u"Nur für mich", Wert(std::int32_t{2})}};
  std::vector<Eintrag> knoepfe{{u"Installieren", Wert(std::int32_t{1})}, {u"Abbrechen", Wert(std::int32_t{2})}};
  explicit Blattaufgabe(std::int32_t a) : art(a) {}
  struct Zaehler : IAufzaehler {
    const std::vector<Eintrag>& e;
    std::size_t i = 0;
    explicit Zaehler(const std::vector<Eintrag>& e) : e(e) {}
    const Eintrag* Naechster() override { return i < e.size() ? &e[i++] : nullptr; }
  };
  std::int32_t Art() const override { return art; }
  std::unique_ptr<IAufzaehler> Optionen() const override { return std::make_unique<Zaehler>(optionen); }
  std::unique_ptr<IAufzaehler> Knoepfe() const override { return std::make_unique<Zaehler>(knoepfe); }
  Wert Standardknopf() const override { return Wert(std::int32_t{1}); }
  std::optional<std::u16string> Bestaetigung() const override { return u"Nicht mehr fragen"; }
};

// The card's texts are its own, so the contrast pass, which sets the style again and
// builds the card anew, shows them too.
std::shared_ptr<Aufgabenkarte> Aufgabe(std::int32_t art) {
  auto k = Schrift(std::make_shared<Aufgabenkarte>());
  k->set_Aufgabe(std::make_shared<Blattaufgabe>(art));
  k->SetValue(Dialogkarte::SchwebendProperty, true);
  k->SetValue(FrameworkElement::StyleProperty, FluentAufgabe::Tabelle().AufgabenkarteStil);
  k->set_Ueberschrift(art > 4 ? u"Ostrel Studio entfernen?" : u"Speicherplatz knapp");
  k->set_Text(u"Wählen Sie, für wen installiert wird.");
  return k;
}

std::vector<Zelle> Zellen() {
  std::vector<Zelle> z;
  z.push_back({"monat", [] { return Kalender(CalendarMode::Month); }, 300, 340, [](Control& c) {
                 // A range being chosen: the days it would take are highlighted.
                 for (const auto& t : static_cast<Calendar&>(c).get_Monatsbloecke()[0].Tage)
                   if (t->get_InGebrauch() && t->get_Datum().get_Day() >= 18 && t->get_Datum().get_Day() <= 21 &&
                       !t->get_IsInactive())
                     t->SetValue(CalendarDayButton::IsHighlightedPropertyKey, true);
               }});
  z.push_back({"jahr", [] { return Kalender(CalendarMode::Year); }, 300, 340});
  z.push_back({"jahrzehnt", [] { return Kalender(CalendarMode::Decade); }, 300, 340});
  z.push_back({"datum offen",
               [] {
                 auto p = Schrift(std::make_shared<DatePicker>());
                 p->set_SelectedDate(DateTime(2024, 3, 5));
                 return p;
               },
               260, 32, [](Control& c) { c.SetValue(DatePicker::IsDropDownOpenProperty, true); }});
  z.push_back({"datum und zeit offen",
               [] {
                 auto p = Schrift(std::make_shared<DateTimePicker>());
                 p->SetValue(DateTimePicker::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
                 p->set_Value(DateTime(2024, 3, 5, 14, 30, 0));
                 return p;
               },
               260, 32,
               [](Control& c) {
                 c.SetValue(DateTimePicker::SegmentFokusPropertyKey, true);
                 // Opened by its button, which hands the value to the calendar first.
                 c.GetTemplateChild<ButtonBase>(u"PART_Knopf")->OnClick();
               }});
  for (const std::int32_t art : {2, 6})
    z.push_back({"aufgabe", [art] { return Aufgabe(art); }, 300, 400});
  z.push_back({"klappfeld offen",
               [] {
                 auto c = Schrift(std::make_shared<ComboBox>());
                 c->SetValue(FrameworkElement::StyleProperty, FluentListen::Tabelle().ComboBoxStil);
                 for (const char16_t* t : {u"Deutsch", u"English", u"Français"}) c->get_Items().Add(Wert(std::u16string(t)));
                 c->SetValue(Selector::SelectedIndexProperty, 1);
                 return c;
               },
               200, 32, [](Control& c) { c.SetValue(ComboBox::IsDropDownOpenProperty, true); }});
  // A context menu below its target, its submenu open to the right.
  auto untermenue = std::make_shared<std::shared_ptr<MenuItem>>();
  z.push_back({"kontextmenue",
               [untermenue] {
                 auto ziel = Schrift(std::make_shared<ContentControl>());
                 auto menue = Schrift(std::make_shared<ContextMenu>());
                 const auto punkt = [](std::u16string kopf) {
                   auto m = std::make_shared<MenuItem>();
                   m->set_Header(Wert(std::move(kopf)));
                   return m;
                 };
                 auto unter = punkt(u"_Ansicht");
                 *untermenue = unter;
                 unter->get_Items().Add(Wert(punkt(u"_Liste")));
                 unter->get_Items().Add(Wert(punkt(u"_Kacheln")));
                 menue->get_Items().Add(Wert(punkt(u"_Kopieren")));
                 menue->get_Items().Add(Wert(punkt(u"_Einfügen")));
                 menue->get_Items().Add(Wert(unter));
                 ContextMenuService::SetContextMenu(ziel.get(), menue);
                 return ziel;
               },
               120, 24,
               [](Control& c) {
                 auto menue = ContextMenuService::Finde(&c);
                 if (!menue) return;
                 ContextMenuService::Oeffne(*menue->Menue, std::static_pointer_cast<UIElement>(c.shared_from_this()),
                                            PlacementMode::Bottom, 0, 0);
               },
               [untermenue](Control&) { (*untermenue)->set_IsSubmenuOpen(true); }});
  z.push_back({"zeit offen",
               [] {
                 auto p = Schrift(std::make_shared<TimePicker>());
                 p->SetValue(TimePicker::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
                 p->SetValue(TimePicker::SelectedTimeProperty, std::optional(Zeitspanne::AusStunden(9)));
                 return p;
               },
               260, 32, [](Control& c) { c.SetValue(TimePicker::IsDropDownOpenProperty, true); }});
  return z;
}

constexpr int FeldB = 320;
constexpr int FeldH = 420;

graphics::Rect Lage(const Visual& v, double dx, double dy) {
  const graphics::Rect r = Visual::Transformiere(v.get_LokalZuWurzel(), {0, 0, v.get_Lage().Width, v.get_Lage().Height});
  return {r.X + dx, r.Y + dy, r.Width, r.Height};
}

// What the sheet shows besides its pixels: every text block with its box, today's cells,
// and the cells of a highlighted range, each with the box of its calendar.
struct Inhalt {
  std::vector<test::Textfeld> texte;
  std::vector<graphics::Rect> heute;
  std::vector<test::Markfeld> bereich;
  // The number's colour and the fill under it of each highlighted day, as its template
  // bound them.
  struct Farbpaar {
    std::string tag;
    graphics::Color text, flaeche;
  };
  std::vector<Farbpaar> bereichsfarben;
};

std::optional<graphics::Color> Farbe(const graphics::BrushPtr& p) {
  const auto* s = dynamic_cast<const graphics::SolidColorBrush*>(p.get());
  return s ? std::optional(s->get_Color()) : std::nullopt;
}

// Today's day buttons and the highlighted ones under `v`, their boxes moved by (dx, dy).
void SammleTage(Visual& v, double dx, double dy, Inhalt& aus, graphics::Rect kalender = {}) {
  if (dynamic_cast<const Calendar*>(&v)) kalender = Lage(v, dx, dy);
  if (const auto* t = dynamic_cast<const CalendarDayButton*>(&v)) {
    if (t->get_IsToday() && !t->get_IsInactive()) aus.heute.push_back(Lage(v, dx, dy));
    if (t->get_IsHighlighted() && t->get_InGebrauch() && t->GetValue(UIElement::IsEnabledProperty)) {
      const std::string tag = std::to_string(t->get_Datum().get_Day());
      aus.bereich.push_back({tag, Lage(v, dx, dy), kalender});
      auto& knopf = const_cast<CalendarDayButton&>(*t);
      const auto flaeche = knopf.GetTemplateChild<Border>(u"PART_Flaeche");
      const auto& zahl = t->get_Text();
      const auto text = zahl ? Farbe(TextElement::WirksamerVordergrund(zahl.get())) : std::nullopt;
      const auto grund = flaeche ? Farbe(flaeche->GetValue(Border::BackgroundProperty)) : std::nullopt;
      if (text && grund) aus.bereichsfarben.push_back({tag, *text, *grund});
    }
  }
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i)
    if (Visual* k = v.GetVisualChild(i)) SammleTage(*k, dx, dy, aus, kalender);
}

std::vector<std::uint32_t> Bogen(const ThemePtr& theme, int& breite, int& hoehe,
                                 const std::shared_ptr<ResourceDictionary>& wurzel = nullptr, Inhalt* inhalt = nullptr,
                                 const std::vector<Zelle>& zellen = Zellen()) {
  constexpr int spalten = 3;
  const int zeilen = static_cast<int>((zellen.size() + spalten - 1) / spalten);
  breite = spalten * FeldB;
  hoehe = zeilen * FeldH;
  raster::PixelFlaeche bild(breite, hoehe);
  test::Grundiere(bild, theme, wurzel);
  for (std::size_t i = 0; i < zellen.size(); ++i) {
    SCOPED_TRACE(zellen[i].was);
    auto c = zellen[i].mache();
    if (wurzel) test::UnterWurzel(*c, wurzel);
    c->SetValue(FrameworkElement::ThemeProperty, theme);
    c->SetValue(FrameworkElement::WidthProperty, zellen[i].w);
    c->SetValue(FrameworkElement::HeightProperty, zellen[i].h);
    c->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    c->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
    c->SetValue(FrameworkElement::MarginProperty, Thickness(10));
    // The window root draws the overlay too, so an open drop-down shows below its field.
    test::Fensterbank bank(c, FeldB, FeldH);
    bank.Rahmen(1000);
    if (zellen[i].danach) zellen[i].danach(*c);
    for (std::int64_t t = 1050; t < 1400; t += 50) bank.Rahmen(t);
    if (zellen[i].zuletzt) {
      zellen[i].zuletzt(*c);
      for (std::int64_t t = 1400; t < 1800; t += 50) bank.Rahmen(t);
    }
    const double dx = static_cast<double>(i % spalten) * FeldB, dy = static_cast<double>(i / spalten) * FeldH;
    test::Lege(*bank.wurzel, dx, dy, bild);
    if (inhalt) {
      test::SammleTexte(*bank.wurzel, dx, dy, inhalt->texte);
      SammleTage(*bank.wurzel, dx, dy, *inhalt);
    }
  }
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

TEST_F(FluentKalenderGalerie, MonthViewsAndOpenFieldsOnALightAndADarkSheet) {
  for (const bool dunkel : {false, true}) {
    int b = 0, h = 0;
    const auto pixel = Bogen(Fluent::Standardtheme(dunkel), b, h);
    EXPECT_TRUE(graphics::test::GleichSollbild(dunkel ? "ui/themes/kalender_dunkel" : "ui/themes/kalender_hell", b, h, pixel));
  }
}

// The number of every day of the range being chosen stands out from the range's fill by
// at least the palette's own minimum (the patch and text checks pass for any two colours
// that differ).
void PruefeBereichskontrast(const Inhalt& inhalt, const Systemfarben& s) {
  ASSERT_EQ(inhalt.bereichsfarben.size(), inhalt.bereich.size());
  const double mindestens = test::KleinsterKontrast(s);
  for (const auto& p : inhalt.bereichsfarben) {
    ASSERT_EQ(p.text.A, 255) << p.tag;
    ASSERT_EQ(p.flaeche.A, 255) << p.tag;
    EXPECT_GE(test::Kontrast(p.text, p.flaeche), mindestens) << "day " << p.tag;
  }
}

// The same sheet under the contrast colours: the calendar views, the open pickers, the
// task cards, the open combo box and the context menu keep to the eight colours.
TEST_F(FluentKalenderGalerie, ContrastSheetHoldsOnlyTheEightColours) {
  const Systemfarben& s = test::Kontrastfarben();
  int b = 0, h = 0;
  Inhalt inhalt;
  const auto pixel = Bogen(Fluent::Standardtheme(false), b, h, test::Kontrastwoerterbuch(s), &inhalt);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/themes/kalender_kontrast", b, h, pixel));
  EXPECT_EQ(test::FremdePixel(pixel, b, h, s), 0);
  // Every text stands out from its fill, and the texts the cards and views were given are there.
  EXPECT_EQ(test::UnsichtbareTexte(pixel, b, h, inhalt.texte), std::vector<std::string>{});
  for (const std::u16string_view soll : {u"Speicherplatz knapp", u"Ostrel Studio entfernen?",
                                         u"Wählen Sie, für wen installiert wird.", u"Mär", u"2024", u"5", u"15"})
    EXPECT_TRUE(std::any_of(inhalt.texte.begin(), inhalt.texte.end(),
                            [soll](const test::Textfeld& t) { return t.text == soll; }))
        << Utf16ZuUtf8(soll);
  // Today carries a mark: its cell's commonest colour is not the calendar's surface.
  const std::uint32_t flaeche = raster::PixelFlaeche::Vormultipliziert(test::Rolle(u"Theme.KalenderFlaeche", s));
  ASSERT_EQ(inhalt.heute.size(), 3u);  // the month view and both picker calendars
  for (const graphics::Rect& r : inhalt.heute)
    EXPECT_NE(test::FlaecheUndAbweichung(pixel, b, h, r).first, flaeche)
        << r.X << ", " << r.Y;
  // The days of the range being chosen stand out from the calendar they lie on.
  EXPECT_EQ(inhalt.bereich.size(), 4u);
  EXPECT_EQ(test::UnsichtbareMarken(pixel, b, h, inhalt.bereich), std::vector<std::string>{});
  PruefeBereichskontrast(inhalt, s);
}

// A theme that joins a range's days into a band: under the contrast colours the band
// cells keep to the eight, stand out from the calendar, and their numbers from the band
// (its own golden: the sheets of the themes draw no band).
TEST_F(FluentKalenderGalerie, ARangeBandShowsUnderTheContrastColours) {
  const Systemfarben& s = test::Kontrastfarben();
  auto wurzel = test::Kontrastwoerterbuch(s);
  wurzel->Setze(ThemeMasse::Alle().KalenderBereichAlsBand, true);
  std::vector<Zelle> monat = Zellen();
  monat.resize(1);
  bool band = false;
  monat[0].zuletzt = [&band](Control& c) {
    for (const auto& t : static_cast<Calendar&>(c).get_Monatsbloecke()[0].Tage)
      band = band || FluentVorlagen::BandZelle(*t);
  };
  int b = 0, h = 0;
  Inhalt inhalt;
  const auto pixel = Bogen(Fluent::Standardtheme(false), b, h, wurzel, &inhalt, monat);
  EXPECT_TRUE(band);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/themes/kalender_band_kontrast", b, h, pixel));
  EXPECT_EQ(test::FremdePixel(pixel, b, h, s), 0);
  EXPECT_EQ(test::UnsichtbareTexte(pixel, b, h, inhalt.texte), std::vector<std::string>{});
  EXPECT_EQ(inhalt.bereich.size(), 4u);
  EXPECT_EQ(test::UnsichtbareMarken(pixel, b, h, inhalt.bereich), std::vector<std::string>{});
  PruefeBereichskontrast(inhalt, s);
}

TEST_F(FluentKalenderGalerie, NoKeyTheSheetsReadIsMissing) {
  const auto namen = test::Fehlgriffe([] {
    for (const bool dunkel : {false, true}) {
      int b = 0, h = 0;
      (void)Bogen(Fluent::Standardtheme(dunkel), b, h);
    }
  });
  EXPECT_EQ(namen, std::vector<std::string>{});
}

// A box drawn the way a border draws itself: the fill, then the ring over it.
struct Kasten {
  graphics::Rect r;
  double radius;
  const PinselSchluessel* fuellung;
  Thickness ring;
  const PinselSchluessel* rand;
};

bool Sichtbar(const graphics::BrushPtr& p) {
  const auto* s = dynamic_cast<const graphics::SolidColorBrush*>(p.get());
  return p && !(s && s->get_Color().A == 0);
}

std::vector<std::uint32_t> Gerade(const std::vector<Kasten>& kaesten, const FrameworkElement& quelle, int w, int h) {
  raster::PixelFlaeche bild(w, h);
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  for (const Kasten& k : kaesten) {
    const CornerRadius radien(k.radius);
    const bool rund = k.radius > 0;
    dc.PushTransform(graphics::Matrix::CreateTranslation(k.r.X, k.r.Y));
    graphics::BrushPtr p;
    if (k.fuellung && quelle.TryFindResource(*k.fuellung, p) && Sichtbar(p)) {
      auto g = graphics::PathGeometry::EigenerPuffer(rund, 1, graphics::FillRule::EvenOdd);
      const CornerRadius a = radien.Aussen(k.r.Width, k.r.Height);
      CornerRadius::Setze(*g, 0,
                          CornerRadius::Berechne(CornerRadius::ZuEllipsen(a.TopLeft, a.TopRight, a.BottomRight, a.BottomLeft),
                                                 {0, 0, k.r.Width, k.r.Height}),
                          rund);
      g->Fertig();
      dc.DrawGeometry(p, nullptr, g);
    }
    if (k.rand && quelle.TryFindResource(*k.rand, p) && Sichtbar(p)) {
      auto g = graphics::PathGeometry::EigenerPuffer(rund, 2, graphics::FillRule::EvenOdd);
      radien.FuelleRing(*g, rund, 0, 0, k.r.Width, k.r.Height, k.ring.Left, k.ring.Top, k.ring.Right, k.ring.Bottom);
      dc.DrawGeometry(p, nullptr, g);
    }
    dc.Pop();
  }
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

std::vector<std::uint32_t> Gezeichnet(const std::shared_ptr<Control>& c, int w, int h) {
  c->SetValue(FrameworkElement::WidthProperty, double(w));
  c->SetValue(FrameworkElement::HeightProperty, double(h));
  test::Fensterbank bank(c, w, h);
  bank.Rahmen(1000);
  raster::PixelFlaeche bild(w, h);
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  c->Zeichne(&dc);
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

// A control whose template is the date drop-down frame alone.
class Klappenprobe : public Control {
  OSTREL_KLASSE(Klappenprobe, Control)
};

TEST_F(FluentKalenderGalerie, TextFreeCellsEqualTheirBoxesDrawnStraight) {
  const ThemeFarben& T = ThemeFarben::Alle();
  const ThemeMasse& M = ThemeMasse::Alle();
  enum : unsigned { Heute = 1, Gewaehlt = 2, Markiert = 4 };
  const struct {
    const char* was;
    unsigned flaggen;
    std::vector<Kasten> kaesten;
  } tage[] = {
      {"today", Heute, {{{2, 2, 36, 36}, 20, &T.KalenderHeuteFlaeche, Thickness(0), nullptr}}},
      {"selected",
       Gewaehlt,
       {{{2, 2, 36, 36}, 20, &T.KalenderAuswahlFlaeche, Thickness(0), nullptr},
        {{2, 2, 36, 36}, 20, nullptr, Thickness(2), &T.KalenderAuswahlRand}}},
      {"range band", Markiert, {{{0, 2, 40, 36}, 0, &T.KalenderBereichFlaeche, Thickness(0), nullptr}}},
  };
  for (const bool dunkel : {false, true}) {
    for (const auto& f : tage) {
      auto t = std::make_shared<CalendarDayButton>(nullptr, 0, 0, nullptr);
      auto d = ResourceDictionary::Neu();
      d->Setze(M.KalenderHeuteGefuellt, true);
      d->Setze(M.KalenderBereichAlsBand, true);
      d->Setze(M.KalenderZustandAlsRand, false);
      d->Setze(M.KalenderZellRadius, 20.0);
      d->Setze(M.KalenderRingDicke, 2.0);
      t->set_Resources(d);
      t->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(dunkel));
      t->Setze(true, DateTime(2024, 3, 4), nullptr, (f.flaggen & Heute) != 0, (f.flaggen & Gewaehlt) != 0, false,
               false, (f.flaggen & Markiert) ? 1 : 0);
      EXPECT_EQ(Gezeichnet(t, 40, 40), Gerade(f.kaesten, *t, 40, 40)) << f.was << " " << dunkel;
    }
    for (const int schatten : {-1, 0}) {
      auto k = std::make_shared<Klappenprobe>();
      auto d = ResourceDictionary::Neu();
      if (schatten == 0) d->Setze(M.DatumsklappeSchatten, false);
      k->set_Resources(d);
      k->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(dunkel));
      k->SetValue(Control::TemplateProperty,
                  ControlTemplate::Fuer<Klappenprobe>([](Klappenprobe&, VorlagenKontext& kk) -> std::shared_ptr<FrameworkElement> {
                    return FluentVorlagen::DatumKlappenflaeche(kk);
                  }));
      const double r = FluentVorlagen::DatumRadius(*k).TopLeft;
      const Thickness dicke = schatten == 0 ? Thickness(1) : Thickness(1, 1, 1, 2);
      EXPECT_EQ(Gezeichnet(k, 120, 80),
                Gerade({{{0, 0, 120, 80}, r, &T.DatumsklappeFlaeche, dicke, &T.DatumsklappeRand}}, *k, 120, 80))
          << schatten << " " << dunkel;
    }
  }
}

}  // namespace
}  // namespace ostrel::ui
