// The Fluent calendar and date-field templates: the day-cell functions over every
// combination of their inputs, the month block's parts and title placement, the cells'
// rings and fills in both looks, the drop-down frame, the three pickers' sizes, the spin
// buttons' width through a theme switch, the registration groups, and a calendar whose
// template is replaced while its day fades run.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "tests/ui/themes/listen_hilfe.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/dates/calendar.h"
#include "ui/controls/dates/kalenderteile.h"
#include "ui/controls/dates/pickers.h"
#include "ui/controls/dates/segmentfeld.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/popup.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/core/automation_daten.h"
#include "ui/core/resource_dictionary.h"
#include "ui/layout/grid.h"
#include "ui/layout/uniform_grid.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_kalender.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {
namespace {

using Pinselwert = graphics::BrushPtr;
// T, M and Tab shorten access to the shared key tables and the calendar's style table. They return
// references, so the styles and templates compared below are the table's own objects and not
// copies.
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }
const FluentKalenderTabelle& Tab() { return FluentKalender::Tabelle(); }

// A theme holding only the calendar brushes, each its own object, so a result names
// its key; no flag is in it.
const ThemePtr& Probethema() {
  // Built at the first call and then shared by every cell that asks for it. The expected keys
  // depend on brush identity, so the theme has to stay the same object for the whole run.
  static const ThemePtr theme = [] {
    auto t = std::make_shared<Theme>(u"Probe");
    auto& d = t->get_Woerterbuch();
    // Raised before each use, so the 14 keys get 14 colours: the first brush is 0xFF112131, the
    // last 0xFF1E2E3E, and no channel carries into the next. Welcher compares pointers, so two
    // keys sharing one brush would be reported as whichever it tests first.
    std::uint32_t farbe = 0xFF102030;
    for (const PinselSchluessel* k :
         {&T().KalenderHeuteFlaeche, &T().KalenderBereichFlaeche, &T().KalenderAuswahlFlaeche,
          &T().KalenderHeuteText, &T().KalenderGesperrtText, &T().KalenderAuswahlText, &T().KalenderAndererMonatText,
          &T().KalenderTagText, &T().KalenderHeuteRand, &T().KalenderAuswahlRand, &T().KalenderTagUeber,
          &T().KalenderTagGedrueckt, &T().DatumsklappeFlaeche, &T().DatumsklappeRand})
      d.Setze<const graphics::Brush>(*k, Fluent::Pinsel(farbe += 0x010101));
    d.FriereEin();
    return ThemePtr(t);
  }();
  return theme;
}

// A theme with nothing in it: a key the element's own resources lack is missing.
const ThemePtr& Leer() {
  // Needed by the cases that leave a key out. Under a theme that defines the key, the lookup could
  // still succeed, and the template's own default would go untested.
  static const ThemePtr theme = [] {
    auto t = std::make_shared<Theme>(u"Leer");
    t->get_Woerterbuch().FriereEin();
    return ThemePtr(t);
  }();
  return theme;
}

// The values are bit positions, not masks. Callers shift them: 1u << Gesperrt is 8, and the six
// flags together span the numbers 0 to 63. Inserting an entry moves the bits of those after it,
// and a seventh one needs a larger loop bound in the combination test.
enum Flagge : int { Heute, Gewaehlt, Inaktiv, Gesperrt, Markiert, Fett };

// The five theme flags the cell functions read, each missing (-1), false (0) or true (1).
struct Themaflaggen {
  int gefuellt = -1, alsRand = -1, auswahlFett = -1, heuteFett = -1, band = -1;
  // Resolves a three-state flag the way the cell functions are expected to: a missing key gives
  // the caller's default, a present one its own value. So Wert(-1, true) is true, while Wert(0,
  // true) is false.
  bool Wert(int f, bool standard) const { return f < 0 ? standard : f == 1; }
};

// Turns the three-state flags into resources for one cell. A flag of -1 is left out rather than
// written as false, because a missing key and a false one differ wherever the default is true, as
// with the filled look of today.
std::shared_ptr<ResourceDictionary> Flaggen(const Themaflaggen& f) {
  auto d = ResourceDictionary::Neu();
  const std::pair<int, const Schluessel<bool>*> paare[] = {{f.gefuellt, &M().KalenderHeuteGefuellt},
                                                           {f.alsRand, &M().KalenderZustandAlsRand},
                                                           {f.auswahlFett, &M().KalenderAuswahlFett},
                                                           {f.heuteFett, &M().KalenderHeuteFett},
                                                           {f.band, &M().KalenderBereichAlsBand}};
  for (const auto& [wert, k] : paare)
    if (wert >= 0) d->Setze(*k, wert == 1);
  return d;
}

// Makes a bare day cell without style, template or layout. That is enough for the functions under
// test, which are called with the cell itself, and it keeps tens of thousands of cases cheap.
std::shared_ptr<CalendarDayButton> Tag(unsigned flaggen, bool datum, bool an) {
  auto t = std::make_shared<CalendarDayButton>(nullptr, 0, 0, nullptr);
  t->SetValue(FrameworkElement::ThemeProperty, Probethema());
  const auto f = [&](Flagge i) { return ((flaggen >> i) & 1u) != 0; };
  // The last argument packs two flags into one number: bit 0 marks the highlighted range, bit 8
  // the bold day. With flags 48 (Markiert and Fett) it is 0x101.
  t->Setze(datum, DateTime(2024, 3, 15), nullptr, f(Heute), f(Gewaehlt), f(Inaktiv), f(Gesperrt),
           static_cast<std::uint16_t>((f(Markiert) ? 1 : 0) | (f(Fett) ? 0x100 : 0)));
  // Written after Setze, so the enabled state is the caller's choice even for a blocked day. The
  // combination test treats the two as independent inputs.
  t->SetValue(UIElement::IsEnabledProperty, an);
  return t;
}

// Names the key a brush came from by comparing object identity. No brush gives a null key, which
// the callers use as "nothing drawn". A brush of a key not listed here, such as the hover brush,
// also returns null but records a failure first, so it can't pass as an expected null.
const PinselSchluessel* Welcher(const Control& c, const Pinselwert& p) {
  if (!p) return nullptr;
  for (const PinselSchluessel* k :
       {&T().KalenderHeuteFlaeche, &T().KalenderBereichFlaeche, &T().KalenderAuswahlFlaeche, &T().KalenderHeuteText,
        &T().KalenderGesperrtText, &T().KalenderAuswahlText, &T().KalenderAndererMonatText, &T().KalenderTagText,
        &T().KalenderHeuteRand, &T().KalenderAuswahlRand})
    if (test::P(c, *k) == p) return k;
  ADD_FAILURE() << "a brush of no calendar key";
  return nullptr;
}

// The rules as a user reads them: first matching row wins.
struct Regel {
  bool gilt;
  const PinselSchluessel* k;
};
// The order of the rows carries the priority, and null means that no row applied. All conditions
// are evaluated before the call, so a row can't rely on an earlier one having failed; it has to
// state its full condition.
const PinselSchluessel* Erste(std::initializer_list<Regel> regeln) {
  for (const Regel& r : regeln)
    if (r.gilt) return r.k;
  return nullptr;
}

// Restates the rules for fill, text, ring, weight and band as plain conditions and compares them
// with the functions for every mix of six day flags, date, enabled state and five theme flags. A
// deliberate change to a rule has to be made here as well.
TEST(FluentKalenderWerte, DayCellFunctionsOverEveryCombination) {
  Fluent::Installiere();
  // Five flags with three states each give 3^5 = 243 theme variants. They are built once, outside
  // the loops over the cell's own state.
  std::vector<Themaflaggen> alle;
  for (int a = -1; a <= 1; ++a)
    for (int b = -1; b <= 1; ++b)
      for (int c = -1; c <= 1; ++c)
        for (int d = -1; d <= 1; ++d)
          for (int e = -1; e <= 1; ++e) alle.push_back({a, b, c, d, e});
  std::int64_t faelle = 0;
  for (unsigned flaggen = 0; flaggen < 64; ++flaggen) {
    for (const bool datum : {false, true}) {
      for (const bool an : {false, true}) {
        auto t = Tag(flaggen, datum, an);
        const auto f = [&](Flagge i) { return ((flaggen >> i) & 1u) != 0; };
        const bool heute = f(Heute), gew = f(Gewaehlt), inaktiv = f(Inaktiv), gesperrt = f(Gesperrt),
                   mark = f(Markiert), fett = f(Fett);
        for (const Themaflaggen& th : alle) {
          // The same cell is reused for all 243 variants and gets new resources each time, so a
          // function that kept a flag from an earlier call would fail here.
          t->set_Resources(Flaggen(th));
          // A missing key counts as filled. H therefore holds for -1 and 1 and is false for 0
          // alone.
          const bool H = th.Wert(th.gefuellt, true);
          SCOPED_TRACE(testing::Message() << "flags " << flaggen << " date " << datum << " enabled " << an
                                          << " theme " << th.gefuellt << th.alsRand << th.auswahlFett << th.heuteFett
                                          << th.band);
          // A disabled or dateless cell has no fill. Otherwise a filled today beats the range, and
          // the range beats the selection: a day that is today, highlighted and selected shows
          // today's fill by default, but the selection's when today is unfilled and states are
          // drawn as rings.
          const PinselSchluessel* flaeche =
              !an || !datum ? nullptr
                            : Erste({{heute && H, &T().KalenderHeuteFlaeche},
                                     {mark && !th.Wert(th.alsRand, false), &T().KalenderBereichFlaeche},
                                     {gew, &T().KalenderAuswahlFlaeche}});
          ASSERT_EQ(Welcher(*t, FluentVorlagen::TagFlaeche(*t)), flaeche);
          // Unlike the fill, the text always has a colour, even without a date. A filled today
          // comes before blocked, so a blocked today keeps the today text; a blocked selected day
          // that isn't today reads as blocked although its fill is the selection's. An unfilled
          // today in a neighbouring month falls through to that month's text.
          ASSERT_EQ(Welcher(*t, FluentVorlagen::TagText(*t)),
                    Erste({{heute && H, &T().KalenderHeuteText},
                           {gesperrt, &T().KalenderGesperrtText},
                           // A day on the range's fill reads as the selection it becomes.
                           {(gew || (mark && an && datum && !th.Wert(th.alsRand, false))) && !inaktiv,
                            &T().KalenderAuswahlText},
                           {heute && !inaktiv, &T().KalenderHeuteText},
                           {inaktiv, &T().KalenderAndererMonatText},
                           {true, &T().KalenderTagText}}));
          // The ring depends on the date but not on the enabled state, so a disabled selected day
          // keeps it although its fill is gone. Selected and today together take today's ring when
          // today is filled, and the selection's when it isn't.
          const PinselSchluessel* ring =
              !datum ? nullptr
                     : Erste({{gew && heute && H, &T().KalenderHeuteRand},
                              {gew, &T().KalenderAuswahlRand},
                              {heute && !H, &T().KalenderHeuteRand}});
          ASSERT_EQ(Welcher(*t, FluentVorlagen::TagRing(*t)), ring);
          // The order of the branches matters. A day marked bold is bold whatever the theme says.
          // A selected today ignores the flag for today: with heuteFett at 1 and auswahlFett at 0
          // it stays normal, because the selected case is settled before that flag is read.
          bool dick = false;
          if (!datum) dick = false;
          else if (fett) dick = true;
          else if (gew && !inaktiv && th.Wert(th.auswahlFett, false)) dick = true;
          else if (!heute || gew) dick = false;
          else dick = th.Wert(th.heuteFett, false);
          ASSERT_EQ(FluentVorlagen::TagFett(*t), dick);
          // The band flag stands apart from the ring flag. With both set, a highlighted cell still
          // counts as a band cell although TagFlaeche gives it no range fill. A filled today
          // leaves the band and keeps its own shape.
          const bool band = mark && an && datum && !(heute && H) && th.Wert(th.band, false);
          ASSERT_EQ(FluentVorlagen::BandZelle(*t), band);
          ++faelle;
        }
      }
    }
  }
  // 62208 cases. The total guards the loops themselves: a narrowed range or a skipped case would
  // otherwise let the test pass with less checked.
  EXPECT_EQ(faelle, 64 * 2 * 2 * 243);
}

TEST(FluentKalenderWerte, EdgesOfTheDayCellFunctions) {
  Fluent::Installiere();
  // Today, not selected: a ring only when today is not drawn filled.
  const struct {
    // Here -1 and 1 must agree, since a missing key means a filled today, and a filled today that
    // isn't selected has no ring.
    int gefuellt;
    const PinselSchluessel* ring;
  } heute[] = {{0, &T().KalenderHeuteRand}, {-1, nullptr}, {1, nullptr}};
  for (const auto& f : heute) {
    auto t = Tag(1u << Heute, true, true);
    Themaflaggen th;
    th.gefuellt = f.gefuellt;
    t->set_Resources(Flaggen(th));
    EXPECT_EQ(Welcher(*t, FluentVorlagen::TagRing(*t)), f.ring) << f.gefuellt;
  }
  // Anything but a day cell holds no date: no fill, no ring, not bold, no band; the
  // plain day text.
  Button b;
  // The probe theme is needed for the text check at the end, which compares against a brush looked
  // up on the button. The other results are null or false without any resource.
  b.SetValue(FrameworkElement::ThemeProperty, Probethema());
  EXPECT_EQ(FluentVorlagen::TagFlaeche(b), nullptr);
  EXPECT_EQ(FluentVorlagen::TagRing(b), nullptr);
  EXPECT_FALSE(FluentVorlagen::TagFett(b));
  EXPECT_FALSE(FluentVorlagen::BandZelle(b));
  EXPECT_EQ(FluentVorlagen::TagText(b), test::P(b, T().KalenderTagText));
}

// Builds a control without a window. The template has to be applied first, since the parts the
// tests look up come from it; measuring must precede arranging. Tests that need frames or running
// fades use a Fensterbank instead.
void Baue(Control& c, double w = 320, double h = 340) {
  c.ApplyTemplate();
  c.Measure(w, h);
  c.Arrange(0, 0, w, h);
}

// Pins "today" to 15 March 2024, 10:00 UTC for as long as the object lives, so views that mark
// today don't depend on the day of the run. The destructor puts the earlier time source back for
// the tests that follow.
struct FesterTag {
  Zeitquelle vorher;
  static std::int64_t Quelle() { return DateTime(2024, 3, 15, 10, 0, 0).get_Ticks(); }
  FesterTag() {
    setenv("TZ", "UTC", 1);
    tzset();
    vorher = DateTime::SetzeZeitquelle(&Quelle);
  }
  ~FesterTag() { DateTime::SetzeZeitquelle(vorher); }
};

class FluentKalenderTest : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
  // A member is constructed before SetUp and destroyed after the test body, so the fixed day
  // covers each test of the fixture, including the controls it creates.
  FesterTag heute;
};

TEST_F(FluentKalenderTest, MonthBlockPartsAndTitlePlacement) {
  auto k = std::make_shared<Calendar>();
  k->SetValue(FrameworkElement::StyleProperty, Tab().CalendarStil);
  test::Fensterbank bank(k, 320, 340);
  // The month/year grid starts hidden over the days; the control finds its parts.
  auto raster = k->GetTemplateChild<Kalenderraster>(u"PART_Raster");
  ASSERT_NE(raster, nullptr);
  // Hidden, not collapsed: the grid keeps its place in the layout while the days are showing.
  EXPECT_EQ(raster->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  EXPECT_EQ(AutomationDaten::Von(raster.get()).get_Rolle(), AutomationRolle::Tabelle);
  EXPECT_EQ(k->get_Raster(), raster);
  EXPECT_NE(k->GetTemplateChild<UniformGrid>(u"PART_Monate"), nullptr);
  ASSERT_EQ(k->get_Monatsbloecke().size(), 1u);
  // Six weeks of seven days. The number is fixed, so a short month fills the remaining cells with
  // neighbouring days or leaves them unused.
  EXPECT_EQ(k->get_Monatsbloecke()[0].Tage.size(), 42u);

  Kalendermonat monat;
  monat.SetValue(FrameworkElement::StyleProperty, Tab().KalendermonatStil);
  Baue(monat);
  // The month's day grid goes by PART_Gitter. PART_Raster belongs to the calendar's month and year
  // grid, and a month that also offered that name would blur the two.
  EXPECT_EQ(monat.GetTemplateChild<Visual>(u"PART_Raster"), nullptr);
  EXPECT_NE(monat.GetTemplateChild<Visual>(u"PART_Gitter"), nullptr);

  const struct {
    // -1 leaves the key out and must look like 0: the title centred in column 1 between back (0)
    // and forward (2). With 1 the title moves to the left of its column and both arrows follow it,
    // in columns 2 and 3.
    int oben;
    HorizontalAlignment ausrichtung, inhalt;
    std::int32_t zurueck, vor;
  } faelle[] = {{-1, HorizontalAlignment::Stretch, HorizontalAlignment::Center, 0, 2},
                {0, HorizontalAlignment::Stretch, HorizontalAlignment::Center, 0, 2},
                {1, HorizontalAlignment::Left, HorizontalAlignment::Left, 2, 3}};
  for (const auto& f : faelle) {
    Kalendermonat m;
    auto d = ResourceDictionary::Neu();
    if (f.oben >= 0) d->Setze(M().KalenderTitelOben, f.oben == 1);
    else m.SetValue(FrameworkElement::ThemeProperty, Leer());
    m.set_Resources(d);
    m.SetValue(FrameworkElement::StyleProperty, Tab().KalendermonatStil);
    Baue(m);
    auto titel = m.GetTemplateChild<Kalenderknopf>(u"PART_Titel");
    auto zurueck = m.GetTemplateChild<Kalenderknopf>(u"PART_Zurueck");
    auto vor = m.GetTemplateChild<Kalenderknopf>(u"PART_Vor");
    ASSERT_TRUE(titel && zurueck && vor);
    EXPECT_EQ(titel->GetValue(Grid::ColumnProperty), 1);
    EXPECT_EQ(titel->GetValue(FrameworkElement::HorizontalAlignmentProperty), f.ausrichtung) << f.oben;
    EXPECT_EQ(titel->GetValue(Control::HorizontalContentAlignmentProperty), f.inhalt) << f.oben;
    EXPECT_EQ(zurueck->GetValue(Grid::ColumnProperty), f.zurueck) << f.oben;
    EXPECT_EQ(vor->GetValue(Grid::ColumnProperty), f.vor) << f.oben;
    EXPECT_EQ(zurueck->GetValue(FrameworkElement::WidthProperty), 32);
    EXPECT_EQ(titel->GetValue(FrameworkElement::MinHeightProperty), 32);
  }
}

// The day cell's four layers, read after the build: state layer, selection surface, ring,
// content; the strike line after them.
struct Schichten {
  // Plain pointers into the cell's visual tree, which the cell owns: they hold while the cell
  // lives and keeps its template.
  Border *ebene, *flaeche, *ring, *strich;
  UIElement* inhalt;
};
// Finds the layers by their position in the root grid, so the cell must be built first, and a
// layer added or moved in the template has to be followed here. Position 3 is the content and
// position 4 the strike line, which is why the last two entries look swapped. A root that isn't a
// grid throws, while a layer that isn't a border becomes null.
Schichten Lies(CalendarDayButton& t) {
  auto& g = dynamic_cast<Grid&>(*t.GetVisualChild(0));
  const auto kind = [&](int i) { return g.get_Children().get_Item(i); };
  return {dynamic_cast<Border*>(kind(0)), dynamic_cast<Border*>(kind(1)), dynamic_cast<Border*>(kind(2)),
          dynamic_cast<Border*>(kind(4)), kind(3)};
}

// The counterpart to Tag for checks on the visual tree: it applies the real style and builds the
// cell at 40 by 40. Pass leer when a key is left out of the resources on purpose, so that no theme
// supplies it. The date isn't the fixed today; that state comes from the flags alone.
std::shared_ptr<CalendarDayButton> GestylterTag(const std::shared_ptr<ResourceDictionary>& d, unsigned flaggen,
                                               bool leer = false) {
  auto t = std::make_shared<CalendarDayButton>(nullptr, 0, 0, nullptr);
  if (leer) t->SetValue(FrameworkElement::ThemeProperty, Leer());
  t->set_Resources(d);
  t->SetValue(FrameworkElement::StyleProperty, Tab().CalendarDayButtonStil);
  const auto f = [&](Flagge i) { return ((flaggen >> i) & 1u) != 0; };
  t->Setze(true, DateTime(2024, 3, 4), nullptr, f(Heute), f(Gewaehlt), f(Inaktiv), f(Gesperrt),
           static_cast<std::uint16_t>((f(Markiert) ? 1 : 0) | (f(Fett) ? 0x100 : 0)));
  Baue(*t, 40, 40);
  return t;
}

TEST_F(FluentKalenderTest, DayCellLooksInBothModes) {
  const struct {
    const char* was;
    bool ring;
    unsigned flaggen;
    bool ueber;
    bool fuellung, rand;
  } faelle[] = {{"hover, fills", false, 0, true, true, false},
                {"hover, rings", true, 0, true, false, true},
                {"blacked out, fills", false, 1u << Gesperrt, true, false, false},
                {"blacked out, rings", true, 1u << Gesperrt, true, false, false},
                {"rest, rings", true, 0, false, false, false}};
  for (const auto& f : faelle) {
    auto d = ResourceDictionary::Neu();
    d->Setze(M().KalenderZustandAlsRand, f.ring);
    d->Setze(M().KalenderRingDicke, 3.0);
    auto t = GestylterTag(d, f.flaggen);
    // Set after the build, so the state layer has to react to a change and not merely start out
    // right.
    t->SetValue(UIElement::IsPointerOverPropertyKey, f.ueber);
    const Schichten s = Lies(*t);
    EXPECT_EQ(s.ebene->GetValue(Border::BackgroundProperty) != nullptr, f.fuellung) << f.was;
    EXPECT_EQ(s.ebene->GetValue(Border::BorderBrushProperty) != nullptr, f.rand) << f.was;
    // The thickness follows the look and not the state. A resting or blocked cell in the ring look
    // has a thickness of 3 as well, and nothing shows because the brush is null.
    EXPECT_EQ(s.ebene->GetValue(Border::BorderThicknessProperty), f.ring ? Thickness(3) : Thickness(0)) << f.was;
    if (f.rand) {
      EXPECT_EQ(s.ebene->GetValue(Border::BorderBrushProperty), test::P(*t, T().KalenderTagUeber)) << f.was;
    }
    if (f.fuellung) {
      EXPECT_EQ(s.ebene->GetValue(Border::BackgroundProperty), test::P(*t, T().KalenderTagUeber)) << f.was;
    }
  }
}

TEST_F(FluentKalenderTest, RangeBandRadiiWeightAndStrikeLine) {
  {
    auto d = ResourceDictionary::Neu();
    d->Setze(M().KalenderBereichAlsBand, true);
    auto t = GestylterTag(d, 1u << Markiert);
    const Schichten s = Lies(*t);
    EXPECT_EQ(s.flaeche->GetValue(Border::CornerRadiusProperty), CornerRadius(0));
    // No margin left and right lets neighbouring cells meet in one unbroken band; 2 above and
    // below remain. In a 40 by 40 cell the band is 40 by 36, and an ordinary day 36 by 36.
    EXPECT_EQ(s.flaeche->GetValue(FrameworkElement::MarginProperty), Thickness(0, 2, 0, 2));
    EXPECT_EQ(s.flaeche->GetValue(Border::BackgroundProperty), test::P(*t, T().KalenderBereichFlaeche));
    // Not highlighted any more: the cell's own corners and margins come back.
    t->SetValue(CalendarDayButton::IsHighlightedPropertyKey, false);
    EXPECT_EQ(s.flaeche->GetValue(FrameworkElement::MarginProperty), Thickness(2));
  }
  {
    // No radius key: day corners 20, month/year corners 10.
    const ThemePtr& leer = Leer();
    auto t = std::make_shared<CalendarDayButton>(nullptr, 0, 0, nullptr);
    t->SetValue(FrameworkElement::ThemeProperty, leer);
    // Sets the template alone, without the style, so the corners checked below are the template's
    // own fallback.
    t->SetValue(Control::TemplateProperty, Tab().CalendarDayButtonVorlage);
    t->Setze(true, DateTime(2024, 3, 4), nullptr, false, false, false, false, 0);
    Baue(*t, 40, 40);
    EXPECT_EQ(Lies(*t).flaeche->GetValue(Border::CornerRadiusProperty), CornerRadius(20));
    EXPECT_EQ(Lies(*t).ring->GetValue(Border::CornerRadiusProperty), CornerRadius(20));
    auto m = std::make_shared<CalendarButton>(nullptr, 0, nullptr);
    m->SetValue(FrameworkElement::ThemeProperty, leer);
    m->SetValue(Control::TemplateProperty, Tab().CalendarButtonVorlage);
    m->Setze(true, DateTime(2024, 3, 1), u"Mär", false, false, true);
    Baue(*m, 60, 40);
    EXPECT_EQ(m->GetTemplateChild<Border>(u"PART_Flaeche")->GetValue(Border::CornerRadiusProperty), CornerRadius(10));
  }
  const struct {
    int gewicht;  // -1: key missing
    std::int32_t erwartet;
  } fett[] = {{-1, 700}, {600, 600}};
  for (const auto& f : fett) {
    auto d = ResourceDictionary::Neu();
    // Without the key the weight must fall back to 700. The other case uses 600, a value the
    // fallback can't produce, to show that the key is read.
    if (f.gewicht >= 0) d->Setze(M().KalenderFettGewicht, std::int32_t{f.gewicht});
    auto t = GestylterTag(d, 1u << Fett, f.gewicht < 0);
    EXPECT_EQ(Lies(*t).inhalt->GetValue(Control::FontWeightProperty), f.erwartet);
    // The weight is a local value on the content while the day is bold. It has to be removed
    // afterwards, not set to a normal weight, because a local value would keep overriding an
    // inherited or styled one.
    EXPECT_TRUE(Lies(*t).inhalt->HasLocalValue(Control::FontWeightProperty));
    // Not bold any more: the local weight goes.
    t->SetValue(CalendarDayButton::IsBoldedPropertyKey, false);
    EXPECT_FALSE(Lies(*t).inhalt->HasLocalValue(Control::FontWeightProperty));
  }
  for (const int durch : {-1, 0, 1}) {
    auto d = ResourceDictionary::Neu();
    // A missing key behaves like false: a blocked day is struck through when the theme asks for it
    // and not otherwise.
    if (durch >= 0) d->Setze(M().KalenderGesperrtDurchgestrichen, durch == 1);
    auto t = GestylterTag(d, 1u << Gesperrt, durch < 0);
    EXPECT_EQ(Lies(*t).strich->GetValue(Visual::VisibilityProperty),
              durch == 1 ? Visibility::Visible : Visibility::Collapsed)
        << durch;
    // The line lies above the content. If it took part in hit testing, it could catch the pointer
    // in place of the cell's other parts.
    EXPECT_FALSE(Lies(*t).strich->GetValue(Visual::IsHitTestVisibleProperty));
  }
}

TEST_F(FluentKalenderTest, MonthButtonAndNavigationButton) {
  const struct {
    const char* was;
    bool ring, auswahl, ueber;
    // Null stands for "no brush expected". The ring look changes hover alone: it moves the hover
    // brush from fill to border, while a selected month keeps both its fill and its border.
    const PinselSchluessel *fuellung, *rand, *text;
  } faelle[] = {
      {"rest", false, false, false, nullptr, nullptr, &T().KalenderTagText},
      {"hover", false, false, true, &T().KalenderTagUeber, nullptr, &T().KalenderTagText},
      {"selected", false, true, false, &T().KalenderAuswahlFlaeche, &T().KalenderAuswahlRand, &T().KalenderAuswahlText},
      {"hover, rings", true, false, true, nullptr, &T().KalenderTagUeber, &T().KalenderTagText},
      {"selected, rings", true, true, false, &T().KalenderAuswahlFlaeche, &T().KalenderAuswahlRand,
       &T().KalenderAuswahlText},
  };
  for (const auto& f : faelle) {
    auto m = std::make_shared<CalendarButton>(nullptr, 0, nullptr);
    auto d = ResourceDictionary::Neu();
    d->Setze(M().KalenderZustandAlsRand, f.ring);
    m->set_Resources(d);
    m->SetValue(FrameworkElement::StyleProperty, Tab().CalendarButtonStil);
    m->Setze(true, DateTime(2024, 3, 1), u"", false, f.auswahl, true);
    // Set before the build here, unlike in the day cell test, so the template has to pick up a
    // state that already holds when it is applied.
    m->SetValue(UIElement::IsPointerOverPropertyKey, f.ueber);
    Baue(*m, 60, 40);
    auto flaeche = m->GetTemplateChild<Border>(u"PART_Flaeche");
    const auto p = [&](const PinselSchluessel* k) { return k ? test::P(*m, *k) : nullptr; };
    EXPECT_EQ(flaeche->GetValue(Border::BackgroundProperty), p(f.fuellung)) << f.was;
    EXPECT_EQ(flaeche->GetValue(Border::BorderBrushProperty), p(f.rand)) << f.was;
    auto& g = dynamic_cast<Grid&>(*m->GetVisualChild(0));
    EXPECT_EQ(g.get_Children().get_Item(1)->GetValue(Control::ForegroundProperty), p(f.text)) << f.was;
  }
  // A month without a value is neither filled nor ringed.
  auto leer = std::make_shared<CalendarButton>(nullptr, 0, nullptr);
  leer->SetValue(FrameworkElement::StyleProperty, Tab().CalendarButtonStil);
  // Selected but without a value: the missing value must win, or an empty cell would show a filled
  // box.
  leer->Setze(false, DateTime(), u"", false, true, true);
  Baue(*leer, 60, 40);
  EXPECT_EQ(leer->GetTemplateChild<Border>(u"PART_Flaeche")->GetValue(Border::BackgroundProperty), nullptr);

  for (const bool ring : {false, true}) {
    auto b = std::make_shared<Kalenderknopf>();
    auto d = ResourceDictionary::Neu();
    d->Setze(M().KalenderZustandAlsRand, ring);
    b->set_Resources(d);
    b->SetValue(Control::TemplateProperty, Tab().KalenderknopfVorlage);
    b->SetValue(UIElement::IsPointerOverPropertyKey, true);
    Baue(*b, 60, 32);
    auto& rand = dynamic_cast<Border&>(*dynamic_cast<Grid&>(*b->GetVisualChild(0)).get_Children().get_Item(0));
    EXPECT_EQ(rand.GetValue(Border::CornerRadiusProperty), CornerRadius(4));
    EXPECT_EQ(rand.GetValue(Border::BackgroundProperty), ring ? nullptr : test::P(*b, T().KalenderTagUeber));
    EXPECT_EQ(rand.GetValue(Border::BorderBrushProperty), ring ? test::P(*b, T().KalenderTagUeber) : nullptr);
    // Disabled after the build while the pointer state is still set, so the label has to change to
    // the blocked text colour on its own.
    b->SetValue(UIElement::IsEnabledProperty, false);
    EXPECT_EQ(rand.get_Child()->GetValue(Control::ForegroundProperty), test::P(*b, T().KalenderGesperrtText));
  }
}

// Reaches the drop-down's frame through the popup. Null means that the popup part is missing or
// its child isn't a border; the frame belongs to the popup, so the picker has to outlive the
// pointer.
Border* Flaeche(Control& picker) {
  auto popup = picker.GetTemplateChild<Popup>(u"PART_Popup");
  return popup ? dynamic_cast<Border*>(popup->get_PopupKind()) : nullptr;
}

TEST_F(FluentKalenderTest, DropDownFrameByShadowFlag) {
  for (const int schatten : {-1, 0, 1}) {
    auto p = std::make_shared<DatePicker>();
    auto d = ResourceDictionary::Neu();
    if (schatten >= 0) d->Setze(M().DatumsklappeSchatten, schatten == 1);
    p->set_Resources(d);
    p->SetValue(FrameworkElement::StyleProperty, Tab().DatePickerStil);
    Baue(*p, 200, 32);
    auto f = Flaeche(*p);
    ASSERT_NE(f, nullptr);
    // Without the shadow the border is 1 all round. With it, or with no value set on the picker,
    // the lower edge is 2.
    EXPECT_EQ(f->GetValue(Border::BorderThicknessProperty), schatten == 0 ? Thickness(1) : Thickness(1, 1, 1, 2));
    EXPECT_EQ(f->GetValue(Border::CornerRadiusProperty), FluentVorlagen::DatumRadius(*p));
    EXPECT_EQ(p->GetTemplateChild<Popup>(u"PART_Popup")->GetValue(Popup::VerticalOffsetProperty), 4);
  }
}

TEST_F(FluentKalenderTest, PickerSizes) {
  const struct {
    // The width is held between 12 and 64: 8 becomes 12, 100 becomes 64 and 30 passes unchanged.
    // Without a value on the picker it is 24.
    int dreh;  // "Theme.DatumsfeldDrehknopfBreite", -1 missing
    double breite;
  } dreh[] = {{8, 12}, {100, 64}, {-1, 24}, {30, 30}};
  for (const auto& f : dreh) {
    auto p = std::make_shared<DateTimePicker>();
    auto d = ResourceDictionary::Neu();
    if (f.dreh >= 0) d->Setze(M().DatumsfeldDrehknopfBreite, double(f.dreh));
    p->set_Resources(d);
    p->SetValue(FrameworkElement::StyleProperty, Tab().DateTimePickerStil);
    Baue(*p, 300, 32);
    for (const char16_t* n : {u"PART_Hoch", u"PART_Runter"})
      EXPECT_EQ(p->GetTemplateChild<FrameworkElement>(n)->GetValue(FrameworkElement::WidthProperty), f.breite) << f.dreh;
    EXPECT_EQ(p->GetTemplateChild<FrameworkElement>(u"PART_Runter")->GetValue(FrameworkElement::MarginProperty),
              Thickness(0, 2, 2, 4));
  }
  const struct {
    // Held between 120 and 1000: 80 becomes 120 and 5000 becomes 1000. With no value on the picker
    // the width is 242.
    int klappe;
    double breite;
  } klappen[] = {{80, 120}, {5000, 1000}, {-1, 242}};
  for (const auto& f : klappen) {
    auto d = ResourceDictionary::Neu();
    if (f.klappe >= 0) d->Setze(M().ZeitklappeBreite, double(f.klappe));
    auto z = std::make_shared<TimePicker>();
    z->set_Resources(d);
    z->SetValue(FrameworkElement::StyleProperty, Tab().TimePickerStil);
    Baue(*z, 300, 32);
    EXPECT_EQ(Flaeche(*z)->GetValue(FrameworkElement::WidthProperty), f.breite) << f.klappe;
    auto dt = std::make_shared<DateTimePicker>();
    dt->set_Resources(d);
    dt->SetValue(FrameworkElement::StyleProperty, Tab().DateTimePickerStil);
    Baue(*dt, 300, 32);
    // The same key sets an exact width for the time field but a minimum for the date-and-time
    // field, whose drop-down may grow wider than the time part needs.
    EXPECT_EQ(Flaeche(*dt)->GetValue(FrameworkElement::MinWidthProperty), f.breite) << f.klappe;
  }
}

// Counted from the end, so parts added at the front of the grid don't matter. The drop-down must
// stay the last child and the line the one before it; another type in that place throws.
Border& Fokuslinie(Control& c) {
  auto& g = dynamic_cast<Grid&>(*c.GetVisualChild(0));
  // The line is the child before the drop-down.
  return dynamic_cast<Border&>(*g.get_Children().get_Item(g.get_Children().get_Count() - 2));
}

TEST_F(FluentKalenderTest, FocusLineAndButtonsOnTheBottomEdge) {
  for (const int dicke : {-1, 0, 3}) {
    auto d = ResourceDictionary::Neu();
    if (dicke >= 0) d->Setze(M().FokuslinieDicke, double(dicke));
    // Without the key the line is 2 thick.
    const double erwartet = dicke < 0 ? 2 : dicke;
    auto z = std::make_shared<TimePicker>();
    z->set_Resources(d);
    z->SetValue(FrameworkElement::StyleProperty, Tab().TimePickerStil);
    Baue(*z, 300, 32);
    Border& linie = Fokuslinie(*z);
    EXPECT_EQ(linie.GetValue(Visual::VisibilityProperty), Visibility::Hidden);
    z->SetValue(TimePicker::SegmentFokusPropertyKey, true);
    // At thickness 0 the line stays hidden even with the focus, so a theme can switch it off
    // through the measure alone.
    EXPECT_EQ(linie.GetValue(Visual::VisibilityProperty), dicke == 0 ? Visibility::Hidden : Visibility::Visible) << dicke;
    // The button keeps a lower margin as thick as the line, so it leaves that strip free: 3 gives
    // (0, 0, 0, 3). The date field below has the same margin without the focus, so the button
    // doesn't shift when the focus arrives.
    EXPECT_EQ(z->GetTemplateChild<FrameworkElement>(u"PART_Knopf")->GetValue(FrameworkElement::MarginProperty),
              Thickness(0, 0, 0, erwartet));
    auto p = std::make_shared<DatePicker>();
    p->set_Resources(d);
    p->SetValue(FrameworkElement::StyleProperty, Tab().DatePickerStil);
    Baue(*p, 300, 32);
    EXPECT_EQ(p->GetTemplateChild<FrameworkElement>(u"PART_Knopf")->GetValue(FrameworkElement::MarginProperty),
              Thickness(0, 0, 0, erwartet));
  }
}

TEST_F(FluentKalenderTest, DatePickerErrorSymbolAndPadding) {
  auto p = std::make_shared<DatePicker>();
  p->SetValue(FrameworkElement::StyleProperty, Tab().DatePickerStil);
  Baue(*p, 300, 32);
  auto symbol = p->GetTemplateChild<PathIcon>(u"PART_Fehlersymbol");
  auto text = p->GetTemplateChild<TextBox>(u"PART_Text");
  ASSERT_TRUE(symbol && text);
  // Read from the button and not written as a number, so the symbol's margin is checked against
  // the real width plus a gap of 4.
  const double knopf = p->GetTemplateChild<FrameworkElement>(u"PART_Knopf")->GetValue(FrameworkElement::WidthProperty);
  EXPECT_EQ(symbol->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  EXPECT_EQ(symbol->GetValue(FrameworkElement::MarginProperty), Thickness(0, 0, knopf + 4, 0));
  // Taken before the error is set. The right padding has to grow by 22 from whatever it was, which
  // keeps the text clear of the symbol.
  const Thickness ohne = text->GetValue(Control::PaddingProperty);
  Validation::SetzeFehler(*p, std::u16string(u"Kein Datum."));
  EXPECT_EQ(symbol->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  EXPECT_EQ(text->GetValue(Control::PaddingProperty).Right, ohne.Right + 22);
  // The placeholder hides (keeping its place) while the field has text.
  auto platz = p->GetTemplateChild<TextBlock>(u"PART_Platzhalter");
  EXPECT_EQ(platz->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  p->SetValue(DatePicker::TextProperty, std::optional<std::u16string>(u"5.3.2024"));
  EXPECT_EQ(platz->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  EXPECT_EQ(platz->GetValue(FrameworkElement::MarginProperty).Left, FluentVorlagen::DatumFeldAbstand(*p).Left + 1);
}

TEST_F(FluentKalenderTest, SpinButtonWidthOfTheFieldWinsAfterAThemeSwitch) {
  auto p = std::make_shared<DateTimePicker>();
  auto d = ResourceDictionary::Neu();
  d->Setze(M().DatumsfeldDrehknopfBreite, 40.0);
  p->set_Resources(d);
  p->SetValue(FrameworkElement::StyleProperty, Tab().DateTimePickerStil);
  p->SetValue(DateTimePicker::ShowUpDownProperty, true);
  test::Fensterbank bank(p, 300, 40);
  auto hoch = p->GetTemplateChild<FrameworkElement>(u"PART_Hoch");
  ASSERT_NE(hoch, nullptr);
  EXPECT_EQ(hoch->GetValue(FrameworkElement::WidthProperty), 40);
  // Dark, light, dark: each pass after the first is a real change of theme, and the last returns
  // to one already used.
  for (const bool dunkel : {true, false, true}) {
    p->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(dunkel));
    bank.Rahmen(1000);
    // Checks the property and then the laid-out width. The first alone would pass even if the
    // layout hadn't taken up the value.
    EXPECT_EQ(hoch->GetValue(FrameworkElement::WidthProperty), 40) << dunkel;
    EXPECT_EQ(hoch->get_Lage().Width, 40) << dunkel;
  }
}

TEST_F(FluentKalenderTest, GroupsRegisterTheTableStyles) {
  // A fresh theme that holds just these three groups, so a style left out of them is found
  // missing. The standard theme must then give the same style objects.
  Theme theme(u"Probe");
  FluentVorlagen::TrageKalenderStile(theme);
  FluentVorlagen::TrageDatumsfeldStile(theme);
  FluentVorlagen::TrageZeitStile(theme);
  const struct {
    const Typ* typ;
    StylePtr stil;
  } erwartet[] = {{&Calendar::KlassenTyp(), Tab().CalendarStil},
                  {&Kalendermonat::KlassenTyp(), Tab().KalendermonatStil},
                  {&CalendarDayButton::KlassenTyp(), Tab().CalendarDayButtonStil},
                  {&CalendarButton::KlassenTyp(), Tab().CalendarButtonStil},
                  {&DatePicker::KlassenTyp(), Tab().DatePickerStil},
                  {&Segmentfeld::KlassenTyp(), Tab().SegmentfeldStil},
                  {&DateTimePicker::KlassenTyp(), Tab().DateTimePickerStil},
                  {&TimePicker::KlassenTyp(), Tab().TimePickerStil}};
  for (const auto& e : erwartet) {
    EXPECT_EQ(theme.StilFuer(e.typ), e.stil) << e.typ->Name();
    EXPECT_EQ(Fluent::Standardtheme(false)->StilFuer(e.typ), e.stil);
  }
  EXPECT_EQ(Tab().CalendarDayButtonStil->get_BasedOn(), FluentVorlagen::Tabelle().ButtonBaseStil);
  EXPECT_EQ(Tab().CalendarButtonStil->get_BasedOn(), FluentVorlagen::Tabelle().ButtonBaseStil);
  EXPECT_EQ(Tab().CalendarStil->get_BasedOn(), nullptr);
  // Compares names and order of all setters, so adding, dropping or moving one in the style needs
  // a change here.
  EXPECT_EQ(test::Setter(Tab().CalendarDayButtonStil),
            (std::vector<std::string>{"Template", "Background", "Width", "Height", "MinHeight", "Padding",
                                      "HorizontalAlignment", "HorizontalContentAlignment"}));
  EXPECT_EQ(test::Setter(Tab().CalendarStil),
            (std::vector<std::string>{"Template", "Background", "BorderBrush", "Padding", "BorderThickness", "Foreground"}));
  // The day cells' style sets the absent brush, not a transparent one.
  CalendarDayButton t(nullptr, 0, 0, nullptr);
  t.SetValue(FrameworkElement::StyleProperty, Tab().CalendarDayButtonStil);
  EXPECT_EQ(t.GetValue(Control::BackgroundProperty), nullptr);
}

// A calendar whose template is replaced, then its theme switched, while the hovered
// day's fade still runs: the old cells and their fades go without touching freed parts.
TEST_F(FluentKalenderTest, RetemplatedWhileDayFadesRun) {
  auto k = std::make_shared<Calendar>();
  k->SetValue(Calendar::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
  k->set_DisplayDate(DateTime(2024, 3, 1));
  test::Fensterbank bank(k, 320, 340);
  bank.Rahmen(1000);
  ASSERT_EQ(k->get_Monatsbloecke().size(), 1u);
  for (int runde = 0; runde < 3; ++runde) {
    // Rounds start at 2000, 3000 and 4000, and the last frame of each is 390 later, so the time
    // given to the bank never runs backwards.
    const std::int64_t t0 = 2000 + runde * 1000;
    // The cells are fetched anew in each round and no reference is kept past this loop, since the
    // template change below replaces them.
    for (const auto& tag : k->get_Monatsbloecke()[0].Tage) {
      tag->SetValue(UIElement::IsPointerOverPropertyKey, true);
      // The second round presses the days as well, so a fade towards the pressed look is also
      // running when the cells go.
      tag->SetValue(ButtonBase::IsPressedPropertyKey, runde == 1);
    }
    bank.Rahmen(t0);
    // A second frame 20 later lets the fades get under way before the template is replaced;
    // waiting for them to end would miss the case under test.
    bank.Rahmen(t0 + 20);
    auto neu = ControlTemplate::Fuer<Calendar>([](Calendar&, VorlagenKontext& kk) { return FluentKalender::Kalender(kk); });
    // The first two rounds use a newly made template, the last returns to the table's own one.
    k->SetValue(Control::TemplateProperty, runde == 2 ? Tab().CalendarVorlage : ControlTemplatePtr(neu));
    bank.Rahmen(t0 + 40);
    k->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(runde % 2 == 0));
    // Twelve more frames, from 60 to 390 after the start, give anything still tied to the old
    // cells the chance to run. The checks that follow then make sure that the new template has
    // built a full month.
    for (std::int64_t t = t0 + 60; t < t0 + 400; t += 30) bank.Rahmen(t);
    ASSERT_EQ(k->get_Monatsbloecke().size(), 1u);
    EXPECT_EQ(k->get_Monatsbloecke()[0].Tage.size(), 42u);
  }
}

}  // namespace
}  // namespace ostrel::ui
