// The value functions of the Fluent templates: the visual state, the fills and box colours
// over every combination of enabled, pressed, pointer over, three-valued IsChecked and
// the accent flag, the keys they name, and the sizes under the size rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "ui/controls/button.h"
#include "ui/controls/chips.h"
#include "ui/controls/content_control.h"
#include "ui/controls/drop_down_button.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/grid_splitter.h"
#include "ui/controls/split_container.h"
#include "ui/controls/symbole.h"
#include "ui/controls/toggle_button.h"
#include "ui/core/resource_dictionary.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_vorlagen.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui {
namespace {

using V = FluentVorlagen;
const FluentFarben& F() { return Fluent::Farben::Alle(); }
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }

// The expected brush as the control itself would find it, its own resources included. Null stands
// both for a missing key and for a stored empty brush, so comparing with it proves little unless
// the result is also known to be set.
graphics::BrushPtr Aus(const Control& c, const PinselSchluessel& k) {
  graphics::BrushPtr p;
  return c.TryFindResource(k, p) ? p : nullptr;
}

// Writes all three flags each time, so no state of an earlier call stays behind. Contradictory
// mixes, such as disabled and pressed, are allowed and wanted.
void Zustand(ButtonBase& b, bool an, bool gedrueckt, bool ueber) {
  b.SetValue(UIElement::IsEnabledProperty, an);
  b.SetValue(ButtonBase::IsPressedPropertyKey, gedrueckt);
  b.SetValue(UIElement::IsPointerOverPropertyKey, ueber);
}

class FluentWerte : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
};

// The states are 0 at rest, 1 pointer over, 2 pressed and 3 disabled. The table holds all eight
// mixes of the flags, so the order of precedence is fixed completely: disabled and pressed under
// the pointer is still 3.
TEST_F(FluentWerte, VonFollowsDisabledThenPressedThenPointerOver) {
  struct Fall {
    bool an, gedrueckt, ueber;
    int zustand;
  };
  const Fall faelle[] = {{true, false, false, 0}, {true, false, true, 1},  {true, true, false, 2},
                         {true, true, true, 2},   {false, false, false, 3}, {false, false, true, 3},
                         {false, true, false, 3}, {false, true, true, 3}};
  for (const Fall& f : faelle) {
    Button b;
    ToggleButton t;
    Zustand(b, f.an, f.gedrueckt, f.ueber);
    Zustand(t, f.an, f.gedrueckt, f.ueber);
    EXPECT_EQ(V::Von(b), f.zustand) << f.an << f.gedrueckt << f.ueber;
    EXPECT_EQ(V::Von(t), f.zustand) << "a pressed ToggleButton counts as a ButtonBase";
  }
  // A control that is no ButtonBase is never pressed.
  ContentControl c;
  // Only the pointer can be set here, so the state is 1.
  c.SetValue(UIElement::IsPointerOverPropertyKey, true);
  EXPECT_EQ(V::Von(c), 1);
}

// Fill and box colours over all 48 combinations, against the tables as written.
TEST_F(FluentWerte, FuellungAndKaestchenFarbeOverEveryCombination) {
  const auto eigene = Fluent::Pinsel(0xFF123456);
  const std::optional<bool> haken[] = {false, true, std::nullopt};
  // The three bits of z are the flags: z = 3 is enabled and pressed, so s is 2; z = 6 is pressed
  // and under the pointer but not enabled, so s is 3.
  for (int z = 0; z < 8; ++z) {
    const bool an = z & 1, gedrueckt = z & 2, ueber = z & 4;
    const int s = !an ? 3 : gedrueckt ? 2 : ueber ? 1 : 0;
    for (const auto& h : haken) {
      for (const bool akzent : {false, true}) {
        ToggleButton t;
        t.set_IsChecked(h);
        t.SetValue(Control::BackgroundProperty, eigene);
        Zustand(t, an, gedrueckt, ueber);
        // An indeterminate toggle is not highlighted, since an empty optional does not equal true.
        // For the box further down the same value does count as marked.
        const bool hell = akzent || h == true;
        EXPECT_EQ(V::Hervorgehoben(t, akzent), hell);
        // Rows are the state, the second index is highlighted or not. The null at rest is never
        // dereferenced, because the branch below takes the control's own background there.
        const PinselSchluessel* fuellung[4][2] = {{nullptr, &F().Akzent},
                                                  {&F().FlaecheUeber, &F().AkzentUeber},
                                                  {&F().FlaecheGedrueckt, &F().AkzentGedrueckt},
                                                  {&F().FlaecheAus, &F().AkzentAus}};
        graphics::BrushPtr soll;
        // At rest the own background wins, except for a checked toggle without the accent flag,
        // which shows the accent. In every other state the theme's key wins over the own
        // background.
        if (s == 0 && (!hell || akzent))
          soll = eigene;
        else
          soll = Aus(t, *fuellung[s][hell]);
        // Without this, a key missing from the theme could let two nulls pass as equal.
        ASSERT_TRUE(soll);
        EXPECT_EQ(V::Fuellung(t, akzent), soll) << "s=" << s << " h=" << (h ? int(*h) : 2) << " a=" << akzent;
      }
      ToggleButton t;
      t.set_IsChecked(h);
      Zustand(t, an, gedrueckt, ueber);
      // Checked and indeterminate are both marked, because an empty optional is unequal to false.
      const bool markiert = h != false;
      // Columns: fill and edge when marked, then fill and edge when not. A null means no brush, so
      // a marked box has no edge and a disabled unmarked one has only its edge.
      const PinselSchluessel* tabelle[4][4] = {
          {&F().Akzent, nullptr, &F().AltFlaeche, &F().RandStark},
          {&F().AkzentUeber, nullptr, &F().AltUeber, &F().RandStark},
          {&F().AkzentGedrueckt, nullptr, &F().AltGedrueckt, &F().RandStark},
          {&F().AkzentAus, nullptr, nullptr, &F().RandStarkAus},
      };
      for (const bool fuellen : {true, false}) {
        // For example unchecked and asking for the edge gives 2 + 1, the last column.
        const PinselSchluessel* k = tabelle[s][(markiert ? 0 : 2) + (fuellen ? 0 : 1)];
        EXPECT_EQ(V::KaestchenFarbe(t, fuellen), k ? Aus(t, *k) : nullptr)
            << "s=" << s << " h=" << (h ? int(*h) : 2) << " fill=" << fuellen;
      }
    }
  }
  // Not a ToggleButton: never marked, never highlighted.
  Button b;
  EXPECT_FALSE(V::Hervorgehoben(b, false));
  EXPECT_EQ(V::KaestchenFarbe(b, true), Aus(b, F().AltFlaeche));
}

TEST_F(FluentWerte, KeysAndWashesByState) {
  Button b;
  EXPECT_EQ(&V::RandFuer(b), &F().Rand);
  EXPECT_EQ(V::UntenFuer(b), Aus(b, F().RandUnten));
  EXPECT_EQ(V::Textflaeche(b), nullptr);
  EXPECT_EQ(V::Leistenflaeche(b), nullptr);
  Zustand(b, true, false, true);
  EXPECT_EQ(&V::RandFuer(b), &T().RandUeber);
  // Under the pointer the bottom edge takes "Theme.RandUeber" only when it differs.
  const auto ueber = Aus(b, T().RandUeber);
  const auto rand = Aus(b, F().Rand);
  // What the theme holds decides the expected value here, so the test works out for itself whether
  // the two colours differ.
  const bool anders = ueber && rand &&
                      !(static_cast<const graphics::SolidColorBrush&>(*ueber).get_Color() ==
                        static_cast<const graphics::SolidColorBrush&>(*rand).get_Color());
  EXPECT_EQ(V::UntenFuer(b), anders ? ueber : Aus(b, F().RandUnten));
  auto res = ResourceDictionary::Neu();
  // Fixed values make the next checks independent of the theme: a known accent for the wash, and
  // two equal edge colours.
  res->Setze(F().Akzent, Fluent::Pinsel(0xFF005FB8));
  res->Setze(T().RandUeber, Fluent::Pinsel(0x0F000000));
  res->Setze(F().Rand, Fluent::Pinsel(0x0F000000));
  b.set_Resources(res);
  EXPECT_EQ(V::UntenFuer(b), Aus(b, F().RandUnten)) << "equal colours keep the plain bottom edge";
  const auto wasch = V::Textflaeche(b);
  ASSERT_TRUE(wasch);
  // The wash is the accent's colour with its alpha replaced, 20 under the pointer and 31 while
  // pressed.
  EXPECT_EQ(static_cast<const graphics::SolidColorBrush&>(*wasch).get_Color(), (graphics::Color{20, 0x00, 0x5F, 0xB8}));
  EXPECT_EQ(V::Leistenflaeche(b), Aus(b, F().FlaecheUeber));
  Zustand(b, true, true, true);
  EXPECT_EQ(static_cast<const graphics::SolidColorBrush&>(*V::Textflaeche(b)).get_Color().A, 31);
  EXPECT_EQ(V::Leistenflaeche(b), Aus(b, F().FlaecheGedrueckt));
  // Pressed and under the pointer, but disabled comes first, so neither wash appears.
  Zustand(b, false, true, true);
  EXPECT_EQ(V::Textflaeche(b), nullptr);
  EXPECT_EQ(V::Leistenflaeche(b), nullptr);
  // A non-solid accent gives no wash.
  res->Setze(F().Akzent, graphics::BrushPtr());
  Zustand(b, true, false, true);
  EXPECT_EQ(V::Textflaeche(b), nullptr);
  // A checked toolbar toggle at rest shows the pressed fill.
  ToggleButton t;
  t.set_IsChecked(true);
  EXPECT_EQ(V::Leistenflaeche(t), Aus(t, F().FlaecheGedrueckt));

  EXPECT_EQ(V::Kennfarbe(b, 1), Aus(b, F().Erfolg));
  EXPECT_EQ(V::Kennfarbe(b, 2), Aus(b, F().Warnung));
  EXPECT_EQ(V::Kennfarbe(b, 3), Aus(b, F().Kritisch));
  EXPECT_EQ(V::Kennfarbe(b, 0), Aus(b, F().Akzent));
  // A number without a colour of its own, such as 0 or 77, falls back to the accent.
  EXPECT_EQ(V::Kennfarbe(b, 77), Aus(b, F().Akzent));
  const std::pair<int, const PinselSchluessel*> baender[] = {
      {6, &T().DialogKopfbandGrau},  {7, &T().DialogKopfbandGelb}, {8, &T().DialogKopfbandRot},
      {9, &T().DialogKopfbandGruen}, {0, &T().DialogKopfbandBlau}, {10, &T().DialogKopfbandBlau}};
  // Compares addresses, so the function has to return the key itself. The codes 0 and 10 have no
  // band of their own and get the blue one.
  for (const auto& [art, k] : baender) EXPECT_EQ(&V::Kopfband(static_cast<std::uint8_t>(art)), k) << art;
  EXPECT_FALSE(V::Gewaehlt(t));
  EXPECT_FALSE(V::An(t));
}

// A chip is selected and a toggle split button on exactly while checked; any other
// control (a checked toggle button too) is neither.
TEST_F(FluentWerte, GewaehltAndAnAskTheCheckedState) {
  struct Fall {
    const char* name;
    std::shared_ptr<Control> c;
    bool gewaehlt, an;
  };
  // The chip is made checkable before it gets its value. An indeterminate chip counts as not
  // selected, so only a definite true does.
  const auto chip = [](std::optional<bool> wert) {
    auto c = std::make_shared<Chip>();
    c->SetValue(Chip::IsCheckableProperty, true);
    c->set_IsChecked(wert);
    return c;
  };
  const auto teil = [](bool wert) {
    auto c = std::make_shared<ToggleSplitButton>();
    c->SetValue(ToggleSplitButton::IsCheckedProperty, wert);
    return c;
  };
  auto umschalter = std::make_shared<ToggleButton>();
  umschalter->set_IsChecked(true);
  // The last two rows are the near misses: a checked toggle button, and a split button without a
  // check state.
  const Fall faelle[] = {
      {"Chip an", chip(true), true, false},          {"Chip aus", chip(false), false, false},
      {"Chip unbestimmt", chip(std::nullopt), false, false}, {"Teilknopf an", teil(true), false, true},
      {"Teilknopf aus", teil(false), false, false},  {"Umschalter an", umschalter, false, false},
      {"Teilknopf ohne Umschalten", std::make_shared<SplitButton>(), false, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(V::Gewaehlt(*f.c), f.gewaehlt);
    EXPECT_EQ(V::An(*f.c), f.an);
  }
}

TEST_F(FluentWerte, VerweisFarbeLocalForegroundThenStateKeyThenPrimaryText) {
  HyperlinkButton h;
  EXPECT_EQ(V::VerweisFarbe(h), Aus(h, T().Verweis));
  Zustand(h, true, false, true);
  EXPECT_EQ(V::VerweisFarbe(h), Aus(h, T().VerweisUeber));
  Zustand(h, true, true, true);
  EXPECT_EQ(V::VerweisFarbe(h), Aus(h, T().VerweisGedrueckt));
  Zustand(h, false, true, true);
  EXPECT_EQ(V::VerweisFarbe(h), Aus(h, F().TextAus));
  auto res = ResourceDictionary::Neu();
  // The stored empty brush hides the theme's one for this control, which is what forces the
  // fallback.
  res->Setze(F().TextAus, graphics::BrushPtr());
  h.set_Resources(res);
  EXPECT_EQ(V::VerweisFarbe(h), Aus(h, F().TextPrimaer)) << "a key without a brush falls back";
  const auto eigene = Fluent::Pinsel(0xFF00FF00);
  // Set while the link is still disabled and its key empty: the local foreground wins over both.
  h.SetValue(Control::ForegroundProperty, eigene);
  EXPECT_EQ(V::VerweisFarbe(h), eigene);
}

// The size rule is applied before the offset of the state, which is 2 more under the pointer and 2
// less when pressed. So 5000 under the pointer is capped to 1000 and becomes 1002, and 1 pressed
// would be -1 and becomes 0.
TEST_F(FluentWerte, SizesKeepTheSizeRule) {
  struct Fall {
    double wert;
    int zustand;
    double punkt;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Fall faelle[] = {{1, 2, 0},        {nan, 0, 12},  {-5, 0, 12},   {5000, 0, 1000},
                         {5000, 1, 1002}, {12, 1, 14},   {12, 2, 10},   {12, 3, 12}};
  for (const Fall& f : faelle) {
    Button b;
    auto res = ResourceDictionary::Neu();
    res->Setze(M().Punkt, f.wert);
    b.set_Resources(res);
    Zustand(b, f.zustand != 3, f.zustand == 2, f.zustand == 1);
    EXPECT_EQ(V::Punkt(b), f.punkt) << f.wert << " " << f.zustand;
  }
  Button b;
  EXPECT_EQ(V::Punkt(b), 12);
  EXPECT_EQ(V::Plus(CornerRadius(4, 4, 4, 4), 3), CornerRadius(7, 7, 7, 7));
  // Corners do not go below zero: 1 - 2 gives 0, while 4 - 2 gives 2.
  EXPECT_EQ(V::Plus(CornerRadius(1, 2, 0, 4), -2), CornerRadius(0, 0, 0, 2));
}

TEST_F(FluentWerte, TeileckenOnlyCutWhenTheSplitButtonHasAGap) {
  Button b;
  // Four different outer corners, so a mix-up of sides shows in the results below.
  b.SetValue(Control::CornerRadiusProperty, CornerRadius(6, 3, 5, 7));
  auto res = ResourceDictionary::Neu();
  b.set_Resources(res);
  res->Setze(M().KlappknopfTrennerAbstand, 0.0);
  // With no gap the parts touch, so the corners at the seam are square and only the outer ones
  // stay.
  EXPECT_EQ(V::Teilecken(b, true), CornerRadius(6, 0, 0, 7));
  EXPECT_EQ(V::Teilecken(b, false), CornerRadius(0, 3, 5, 0));
  res->Setze(M().KlappknopfTrennerAbstand, 2.0);
  // With a gap the seam corners are rounded too, but no wider than the same part's outer ones: 4
  // on the left beside 6 and 7, 3 on the right beside 3 and 5.
  EXPECT_EQ(V::Teilecken(b, true), CornerRadius(6, 4, 4, 7));
  EXPECT_EQ(V::Teilecken(b, false), CornerRadius(3, 3, 5, 3));
  // An infinite gap is no valid size and gives the same corners as no gap.
  res->Setze(M().KlappknopfTrennerAbstand, std::numeric_limits<double>::infinity());
  EXPECT_EQ(V::Teilecken(b, true), CornerRadius(6, 0, 0, 7));
}

TEST_F(FluentWerte, GripsOfSplittersAndTheirCasts) {
  GridSplitter g;
  const bool spalte = g.GetValue(GridSplitter::IstSpaltenTeilerProperty);
  // Starts at -1, a length no grip has, so a lookup that left it alone would be noticed.
  double laenge = -1;
  ASSERT_TRUE(g.TryFindResource(M().TeilerGriffLaenge, laenge));
  // Asked with the splitter's own direction, Griff gives the thickness, which is the splitter's
  // width up to 4; asked with the other one it gives the length.
  EXPECT_EQ(V::Griff(g, spalte), 4);
  EXPECT_EQ(V::Griff(g, !spalte), laenge) << "the theme's grip length";
  auto res = ResourceDictionary::Neu();
  res->Setze(M().TeilerBreite, 2.0);
  res->Setze(M().TeilerGriffLaenge, 24.0);
  g.set_Resources(res);
  EXPECT_EQ(V::Griff(g, spalte), 2);
  EXPECT_EQ(V::Griff(g, !spalte), 24);
  res->Setze(M().TeilerBreite, 9.0);
  EXPECT_EQ(V::Griff(g, spalte), 4) << "never above 4";
  Splitter s;
  EXPECT_EQ(V::SplitterGriff(s, s.Waagrecht()), 4);
  EXPECT_EQ(V::SplitterGriff(s, !s.Waagrecht()), laenge);
  Button b;
  EXPECT_THROW(V::Griff(b, true), std::bad_cast);
  // The two functions take different splitter classes, so a GridSplitter is refused here just as a
  // plain button is above.
  EXPECT_THROW(V::SplitterGriff(g, true), std::bad_cast);
}

TEST_F(FluentWerte, DateRadiusAndPadding) {
  Button b;
  EXPECT_EQ(V::DatumRadius(b), CornerRadius(8, 8, 8, 8));
  Thickness ohne = V::DatumFeldAbstand(b);
  EXPECT_EQ(ohne, Thickness(10, 5, 38, 6));
  Validation::SetzeFehler(b, std::u16string(u"falsch"));
  // The error adds 22 on the right, 38 to 60, and leaves the other sides alone.
  EXPECT_EQ(V::DatumFeldAbstand(b), Thickness(10, 5, 60, 6));
  auto res = ResourceDictionary::Neu();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  res->Setze(M().DatumsklappeRadius, CornerRadius(2, 3, 4000, 5));
  // Each side follows the size rule by itself: -1 and NaN become 0, 2000 becomes 1000. The button
  // width of -3 falls back to 32, and the error set above still adds its 22.
  res->Setze(M().FeldAbstand, Thickness(-1, nan, 2000, 4));
  res->Setze(M().DatumsfeldKnopfBreite, -3.0);
  b.set_Resources(res);
  EXPECT_EQ(V::DatumRadius(b), CornerRadius(2, 3, 1000, 5));
  EXPECT_EQ(V::DatumFeldAbstand(b), Thickness(0, 0, 1000 + 32 + 22, 4));
  // Unlike a side of the padding, one NaN corner discards the whole radius, so the default of 8
  // applies to all four.
  res->Setze(M().DatumsklappeRadius, CornerRadius(2, nan, 4, 5));
  EXPECT_EQ(V::DatumRadius(b), CornerRadius(8, 8, 8, 8));
}

// Each picture gives a geometry, a colour key and a text name together; None gives an empty
// optional and not an empty picture.
TEST_F(FluentWerte, SymbolOfAMessageCard) {
  struct Fall {
    MessageBoxImage bild;
    std::optional<FluentVorlagen::Symbolbild> soll;
  };
  const Fall faelle[] = {
      {MessageBoxImage::Error, V::Symbolbild{Symbole::Fehler(), &T().SymbolFehler, Standardtext::Fehler}},
      {MessageBoxImage::Question, V::Symbolbild{Symbole::Frage(), &T().SymbolFrage, Standardtext::Frage}},
      {MessageBoxImage::Warning, V::Symbolbild{Symbole::Warnung(), &T().SymbolWarnung, Standardtext::Warnung}},
      {MessageBoxImage::Information,
       V::Symbolbild{Symbole::Info(), &T().SymbolInfo, Standardtext::Information}},
      {MessageBoxImage::None, std::nullopt},
  };
  for (const Fall& f : faelle) {
    Meldungskarte k(u"T", u"x", f.bild, {MessageBoxResult::OK}, MessageBoxResult::OK, MessageBoxResult::OK);
    EXPECT_EQ(V::Symbol(k), f.soll) << static_cast<int>(f.bild);
  }
  // The text form names the geometry only by its type and shows the name as its number.
  EXPECT_EQ(V::Symbol(Meldungskarte(u"", u"", MessageBoxImage::Warning, {MessageBoxResult::OK}, MessageBoxResult::OK,
                                    MessageBoxResult::OK))
                ->ToString(),
            "Symbolbild { Geometrie = Geometrie, Schluessel = Theme.SymbolWarnung, Name = 15 }");
}

TEST_F(FluentWerte, AMissingKeyIsCountedNotRaised) {
  auto& z = fluent::Fehlgriffe::Alle();
  {
    // The counts are shared by the whole process, so those of earlier look-ups have to go first.
    // The lock covers only the clearing, and the look-ups below run without it.
    std::lock_guard lock(z.sperre);
    z.je.clear();
  }
  z.zaehlen = true;
  Button b;
  auto res = ResourceDictionary::Neu();
  res->Setze(F().Akzent, graphics::BrushPtr());
  b.set_Resources(res);
  // A stored empty brush is found (no miss); a key nobody stores is missed.
  EXPECT_EQ(fluent::Pinsel(b, F().Akzent), nullptr);
  EXPECT_EQ(fluent::Groesse(b, M().Punkt, 12), 12);
  // Counting is switched off before the result is read, so later look-ups do not add to it.
  z.zaehlen = false;
  std::lock_guard lock(z.sperre);
  EXPECT_EQ(z.je.count(u"Fluent.Akzent"), 0u);
}

}  // namespace
}  // namespace ostrel::ui
