// The Fluent templates drawn: the basic controls styled from the table, in every state
// (normal, pointer over, pressed, disabled, keyboard focus; checked and indeterminate;
// both orientations), one sheet per theme; the table's entries and their order; a state
// set before the template is built shows at once, later changes fade and settle on the
// same pixels as a fresh control in the final state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/themes/bogen.h"
#include "tests/ui/themes/kontrast.h"
#include "ui/controls/button.h"
#include "ui/controls/chips.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/layout/grid.h"
#include "ui/layout/wrap_panel.h"
#include "ui/core/resource_dictionary.h"
#include <limits>
#include "ui/controls/drop_down_button.h"
#include "ui/controls/grid_splitter.h"
#include "ui/controls/items/leisten.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/split_container.h"
#include "ui/controls/stilziele.h"
#include "ui/controls/fenster/window.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/tool_tip.h"
#include "ui/controls/range_base.h"
#include "ui/controls/slider.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggle_switch.h"
#include "ui/themes/fluent_eingabe.h"
#include "base/fehler.h"
#include "base/text.h"
#include "ui/controls/border.h"
#include "ui/hosts/plattform_merkmale.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_rand.h"
#include "ui/themes/fluent_vorlagen.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui {
namespace {

const FluentTabelle& Tab() { return FluentVorlagen::Tabelle(); }

// The states a cell can be in. The brace lists below fill the fields in this order, so {true,
// true, true} is enabled, under the pointer and pressed, {false} is disabled, and {true, false,
// false, true} is enabled with visible focus. An empty haken means indeterminate, while leaving it
// out means unchecked.
struct Stand {
  bool an = true, ueber = false, gedrueckt = false, fokus = false;
  std::optional<bool> haken = false;
};

// Writes the states straight into the properties, through their keys where there is one, so no
// pointer or keyboard input is needed. The two casts are independent: a toggle button gets both
// the pressed and the checked state, while a control that is neither kind ignores those fields.
void Setze(Control& c, const Stand& s) {
  c.SetValue(UIElement::IsEnabledProperty, s.an);
  c.SetValue(UIElement::IsPointerOverPropertyKey, s.ueber);
  c.SetValue(Control::IsFocusVisiblePropertyKey, s.fokus);
  if (auto* b = dynamic_cast<ButtonBase*>(&c)) b->SetValue(ButtonBase::IsPressedPropertyKey, s.gedrueckt);
  if (auto* t = dynamic_cast<ToggleButton*>(&c)) t->set_IsChecked(s.haken);
}

// A cell holds a recipe and not a control: mache builds a new control on each call, so every sheet
// gets its own and no state is carried from one theme to the next.
struct Zelle {
  std::string was;
  std::function<std::shared_ptr<Control>()> mache;
  double w, h;
};

// Side of a square field on the sheet. The largest cell is 48 long, which leaves at least 4 free
// on each side, so neighbours do not touch.
constexpr int Feld = 56;

// Lists 71 cells in a fixed order, and the position in the list is the position on the sheet. A
// cell inserted in the middle moves all later ones and so changes the reference pictures of each
// gallery sheet; one added at the end leaves the earlier fields where they are.
std::vector<Zelle> Zellen() {
  std::vector<Zelle> z;
  const Stand zustaende[] = {{}, {true, true}, {true, true, true}, {false}, {true, false, false, true}};
  const char* namen[] = {"normal", "ueber", "gedrueckt", "aus", "fokus"};
  for (int i = 0; i < 5; ++i) {
    // A copy, which the lambda captures by value in turn. The recipes run after this function has
    // returned, when the array no longer exists.
    const Stand s = zustaende[i];
    z.push_back({std::string("knopf ") + namen[i],
                 [s] {
                   auto b = std::make_shared<RepeatButton>();
                   // The style is set directly from the table, so the cell tests this style
                   // whatever the theme has registered for the control's type.
                   b->SetValue(FrameworkElement::StyleProperty, Tab().ButtonBaseStil);
                   Setze(*b, s);
                   return b;
                 },
                 40, 24});
  }
  for (int i = 0; i < 5; ++i) {
    const Stand s = zustaende[i];
    z.push_back({std::string("akzent ") + namen[i],
                 [s] {
                   auto b = std::make_shared<Button>();
                   b->SetValue(FrameworkElement::StyleProperty, Tab().ButtonStil);
                   Setze(*b, s);
                   return b;
                 },
                 40, 24});
  }
  const std::optional<bool> haken[] = {false, true, std::nullopt};
  for (const bool rund : {false, true}) {
    for (const auto& h : haken) {
      // Radio buttons have no indeterminate look to show, so the group has ten cells where the
      // check boxes have fifteen.
      if (rund && !h.has_value()) continue;
      for (int i = 0; i < 5; ++i) {
        Stand s = zustaende[i];
        s.haken = h;
        z.push_back({std::string(rund ? "kreis " : "kaestchen ") + namen[i],
                     [s, rund] {
                       std::shared_ptr<ToggleButton> t;
                       if (rund) {
                         t = std::make_shared<RadioButton>();
                         t->SetValue(FrameworkElement::StyleProperty, Tab().RadioButtonStil);
                       } else {
                         t = std::make_shared<CheckBox>();
                         t->SetValue(FrameworkElement::StyleProperty, Tab().CheckBoxStil);
                       }
                       Setze(*t, s);
                       return t;
                     },
                     24, 24});
      }
    }
  }
  for (int i = 0; i < 5; ++i) {
    const Stand st = zustaende[i];
    z.push_back({std::string("textknopf ") + namen[i],
                 [st] {
                   auto b = std::make_shared<RepeatButton>();
                   b->SetValue(FrameworkElement::StyleProperty, Tab().ButtonBaseStil);
                   // A local value beats the style's setter, so the message button's template
                   // replaces the base one while the rest of the base style stays in force.
                   b->SetValue(Control::TemplateProperty, Tab().MeldungsknopfVorlage);
                   Setze(*b, st);
                   return b;
                 },
                 40, 24});
  }
  for (int i = 0; i < 5; ++i) {
    Stand st = zustaende[i];
    st.haken = i == 0;  // a checked toolbar toggle at rest
    z.push_back({std::string("leistenknopf ") + namen[i],
                 [st] {
                   auto b = std::make_shared<ToggleButton>();
                   b->SetValue(FrameworkElement::StyleProperty, FluentVorlagen::get_LeistenknopfStil());
                   Setze(*b, st);
                   return b;
                 },
                 40, 24});
  }
  for (int i = 0; i < 5; ++i) {
    const Stand st = zustaende[i];
    z.push_back({std::string("teiler ") + namen[i],
                 [st, i] {
                   auto g = std::make_shared<GridSplitter>();
                   g->SetValue(FrameworkElement::StyleProperty, Tab().GridSplitterStil);
                   Setze(*g, st);
                   // The pressed cell of a splitter also has to be dragging: that is a state of
                   // the thumb, which the general state setter does not write.
                   if (i == 2) g->SetValue(Thumb::IsDraggingPropertyKey, true);
                   return g;
                 },
                 8, 40});
  }
  for (const bool senkrecht : {true, false}) {
    // At rest, under the pointer, and disabled with the pointer over it. The last one shows which
    // of the two states wins.
    for (const Stand s : {Stand{}, Stand{true, true}, Stand{false, true}}) {
      z.push_back({"leiste",
                   [s, senkrecht] {
                     auto b = std::make_shared<ScrollBar>();
                     b->SetValue(FrameworkElement::StyleProperty, Tab().ScrollBarStil);
                     b->SetValue(ScrollBar::OrientationProperty, senkrecht ? Orientation::Vertical : Orientation::Horizontal);
                     b->SetValue(RangeBase::MaximumProperty, 100.0);
                     // A value of 30 between 0 and 100 keeps the thumb away from both ends, so the
                     // track is visible before and after it.
                     b->SetValue(RangeBase::ValueProperty, 30.0);
                     b->SetValue(ScrollBar::ViewportSizeProperty, 40.0);
                     Setze(*b, s);
                     return b;
                   },
                   senkrecht ? 12.0 : 48.0, senkrecht ? 48.0 : 12.0});
    }
  }
  // The input controls: a field plain, under the pointer, focused, disabled, with an error.
  for (int i = 0; i < 5; ++i) {
    z.push_back({std::string("feld ") + std::to_string(i),
                 [i] {
                   auto f = std::make_shared<TextBox>();
                   f->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().FeldStil);
                   // The style sets a minimum height, which would win over the cell's height of
                   // 24. A local 0 takes it away so that the field fits its cell.
                   f->SetValue(FrameworkElement::MinHeightProperty, 0.0);
                   if (i == 1) f->SetValue(UIElement::IsPointerOverPropertyKey, true);
                   // A text field shows its focus by the plain focus state, unlike the button
                   // cells above, which use the visible keyboard focus.
                   if (i == 2) f->SetValue(UIElement::IsFocusedPropertyKey, true);
                   if (i == 3) f->SetValue(UIElement::IsEnabledProperty, false);
                   // The error comes through validation and not from a property of the text box;
                   // the text itself does not appear in the cell's expectations.
                   if (i == 4) Validation::SetzeFehler(*f, u"!");
                   return f;
                 },
                 48, 24});
  }
  for (const bool senkrecht : {false, true}) {
    for (const bool an : {true, false}) {
      z.push_back({"regler",
                   [senkrecht, an] {
                     auto r = std::make_shared<Slider>();
                     r->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().ReglerStil);
                     r->SetValue(Slider::OrientationProperty, senkrecht ? Orientation::Vertical : Orientation::Horizontal);
                     r->SetValue(RangeBase::ValueProperty, 40.0);
                     r->SetValue(UIElement::IsEnabledProperty, an);
                     return r;
                   },
                   senkrecht ? 24.0 : 48.0, senkrecht ? 48.0 : 24.0});
    }
  }
  for (const bool an : {true, false}) {
    z.push_back({"balken",
                 [an] {
                   auto b = std::make_shared<ProgressBar>();
                   b->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().BalkenStil);
                   b->SetValue(RangeBase::ValueProperty, 40.0);
                   b->SetValue(UIElement::IsEnabledProperty, an);
                   return b;
                 },
                 48, 8});
  }
  for (int i = 0; i < 4; ++i) {
    z.push_back({"schalter",
                 [i] {
                   auto k = std::make_shared<ToggleSwitch>();
                   k->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().KippschalterStil);
                   k->SetValue(FrameworkElement::MinHeightProperty, 0.0);
                   // The counter carries two states: odd numbers are on, 2 and 3 are disabled. The
                   // order is therefore off, on, disabled off, disabled on.
                   k->set_IsChecked(i % 2 == 1);
                   if (i == 2 || i == 3) k->SetValue(UIElement::IsEnabledProperty, false);
                   return k;
                 },
                 44, 24});
  }
  return z;
}

// Each cell drawn at its place on a sheet of the theme's window colour.
std::vector<std::uint32_t> Bogen(const ThemePtr& theme, int spalten, int& breite, int& hoehe,
                                 std::vector<std::shared_ptr<Control>>* behalte = nullptr,
                                 const std::shared_ptr<ResourceDictionary>& wurzel = nullptr) {
  const auto zellen = Zellen();
  // Rounds up so that a partly filled last row still gets its room: 71 cells in 10 columns give
  // (71 + 9) / 10 = 8 rows, a sheet of 560 by 448.
  const int zeilen = static_cast<int>((zellen.size() + spalten - 1) / spalten);
  breite = spalten * Feld;
  hoehe = zeilen * Feld;
  raster::PixelFlaeche bild(breite, hoehe);
  test::Grundiere(bild, theme, wurzel);
  raster::Rasterisierer r;
  for (std::size_t i = 0; i < zellen.size(); ++i) {
    auto c = zellen[i].mache();
    // These controls have no parent to inherit a theme from, so each one gets it directly. It is
    // set before Measure, which builds the template and looks up the brushes.
    c->SetValue(FrameworkElement::ThemeProperty, theme);
    // With a root dictionary given, the control is placed under it as well, so that its entries
    // can take the place of the theme's. The contrast sheet is drawn this way.
    if (wurzel) test::UnterWurzel(*c, wurzel);
    c->SetValue(FrameworkElement::WidthProperty, zellen[i].w);
    c->SetValue(FrameworkElement::HeightProperty, zellen[i].h);
    SCOPED_TRACE(zellen[i].was);
    // A cell that throws while it is measured is reported by name and leaves its field empty. The
    // remaining cells are still drawn, so one run shows every broken template.
    try {
      c->Measure(Feld, Feld);
    } catch (const std::exception& e) {
      ADD_FAILURE() << zellen[i].was << ": " << e.what();
      continue;
    }
    c->Arrange(0, 0, zellen[i].w, zellen[i].h);
    // A second pass, as a window's layout runs it: the progress bar sizes its indicator
    // while it arranges.
    c->Measure(Feld, Feld);
    c->Arrange(0, 0, zellen[i].w, zellen[i].h);
    graphics::DrawingContext dc;
    // Centres the cell in its field. Cell 12 of 10 columns is in column 2, row 1; at 40 by 24 it
    // starts at x = 112 + 8 = 120 and y = 56 + 16 = 72. The division by spalten is meant to be a
    // whole-number one.
    const double x = static_cast<double>(i % spalten) * Feld + (Feld - zellen[i].w) / 2;
    const double y = static_cast<double>(i / spalten) * Feld + (Feld - zellen[i].h) / 2;
    // Moves the drawing and not the control, which stays arranged at the origin. The matching Pop
    // has to come before the context is closed.
    dc.PushTransform(graphics::Matrix::CreateTranslation(x, y));
    c->Zeichne(&dc);
    dc.Pop();
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
    // Without a list to keep them in, the controls die at the end of each round; their pixels are
    // already on the sheet by then.
    if (behalte) behalte->push_back(c);
  }
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

// Installs the theme before each test, needed wherever a control below is created without an
// explicit theme.
class FluentGalerie : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
};

TEST_F(FluentGalerie, TableEntriesAreSharedAndBasedAsListed) {
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  EXPECT_EQ(&t, &FluentVorlagen::Tabelle());
  // Of the styles checked here only the accent button builds on another one; the rest stand alone,
  // so a change to the base button style does not reach them.
  EXPECT_EQ(t.ButtonStil->get_BasedOn(), t.ButtonBaseStil);
  for (const StylePtr& s : {t.ButtonBaseStil, t.CheckBoxStil, t.RadioButtonStil, t.ScrollBarStil, t.ToolTipStil,
                            t.WindowStil, t.GridSplitterStil, t.SplitterStil, t.SplitContainerStil})
    EXPECT_EQ(s->get_BasedOn(), nullptr);
  EXPECT_EQ(t.FlaechenUebergang->get_Dauer(), Zeitspanne(830'000));
  EXPECT_EQ(t.DatumsUebergang->get_Dauer(), Zeitspanne(830'000));
  // Equal durations but two separate objects, so a change to one transition cannot alter the
  // other.
  EXPECT_NE(t.FlaechenUebergang, t.DatumsUebergang);
  const Eigenschaftsliste schaltflaeche = {UIElement::IsEnabledProperty,
                                           UIElement::IsPointerOverPropertyKey->get_Property(),
                                           ButtonBase::IsPressedProperty,
                                           ToggleButton::IsCheckedProperty,
                                           Control::BackgroundProperty,
                                           Control::ForegroundProperty};
  // Compared as a list, so the order of the properties counts too.
  EXPECT_EQ(t.SchaltflaechenZustaende, schaltflaeche);
  const Eigenschaftsliste leiste = {UIElement::IsPointerOverPropertyKey->get_Property(), ButtonBase::IsPressedProperty,
                                    UIElement::IsEnabledProperty, ToggleButton::IsCheckedProperty};
  EXPECT_EQ(t.LeistenknopfZustaende, leiste);
  // The setters of the base style, in order.
  std::vector<std::string> namen;
  for (const auto& s : const_cast<Style&>(*t.ButtonBaseStil).get_Setters())
    namen.push_back(Utf16ZuUtf8(s->get_Property()->get_Name()));
  EXPECT_EQ(namen, (std::vector<std::string>{"Template", "Background", "Foreground", "Padding", "CornerRadius",
                                             "BorderThickness", "MinHeight", "HorizontalAlignment",
                                             "VerticalAlignment", "HorizontalContentAlignment",
                                             "VerticalContentAlignment"}));
  // Check box and radio button share the selection style's shape, with their own corner key.
  EXPECT_EQ(&t.CheckBoxStil->get_TargetType(), &CheckBox::KlassenTyp());
  EXPECT_EQ(&t.RadioButtonStil->get_TargetType(), &RadioButton::KlassenTyp());
}

// Names of the setters a style brings itself, in order. Those inherited through BasedOn are not
// included, which is why the drop-down style below lists just its template although it builds on
// the base button style.
std::vector<std::string> Setter(const StylePtr& stil) {
  std::vector<std::string> namen;
  for (const auto& s : const_cast<Style&>(*stil).get_Setters()) namen.push_back(Utf16ZuUtf8(s->get_Property()->get_Name()));
  return namen;
}

TEST_F(FluentGalerie, LazySlotsGroupsAndTheirStyles) {
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  const StylePtr klapp = FluentVorlagen::get_DropDownButtonStil();
  // The style is kept after the first request: a second call returns the same object, and themes
  // can share it.
  EXPECT_EQ(klapp, FluentVorlagen::get_DropDownButtonStil());
  EXPECT_EQ(klapp->get_BasedOn(), t.ButtonBaseStil);
  EXPECT_EQ(&klapp->get_TargetType(), &DropDownButton::KlassenTyp());
  EXPECT_EQ(Setter(klapp), std::vector<std::string>{"Template"});
  const StylePtr leiste = FluentVorlagen::get_LeistenknopfStil();
  EXPECT_EQ(leiste, FluentVorlagen::get_LeistenknopfStil());
  EXPECT_EQ(leiste->get_BasedOn(), t.ButtonBaseStil);
  EXPECT_EQ(Setter(leiste), (std::vector<std::string>{"Template", "Padding", "BorderThickness", "Margin", "MinHeight"}));
  EXPECT_EQ(Setter(t.TrennerStil), (std::vector<std::string>{"Width", "Margin", "Background"}));
  EXPECT_EQ(Setter(t.QuerTrennerStil), (std::vector<std::string>{"Height", "Margin", "Background"}));
  EXPECT_EQ(Setter(t.HyperlinkButtonStil),
            (std::vector<std::string>{"Template", "Background", "Foreground", "Padding", "CornerRadius",
                                      "HorizontalAlignment", "VerticalAlignment", "HorizontalContentAlignment",
                                      "VerticalContentAlignment"}));
  // These styles are registered although they set nothing, so the lookup for their type finds an
  // entry and the control keeps its own defaults.
  EXPECT_TRUE(Setter(t.DrehknopfStil).empty());
  EXPECT_TRUE(Setter(t.ColorSliderStil).empty());
  // The hyperlink's background is a transparent brush, not none.
  HyperlinkButton h;
  h.SetValue(FrameworkElement::StyleProperty, t.HyperlinkButtonStil);
  const auto* grund = dynamic_cast<const graphics::SolidColorBrush*>(h.GetValue(Control::BackgroundProperty).get());
  ASSERT_TRUE(grund);
  // Alpha 0 is the point here: the pointer check before this has already shown that a brush is
  // present.
  EXPECT_EQ(grund->get_Color(), (graphics::Color{0, 255, 255, 255}));

  // A bare theme that is not frozen, so each group of styles can be registered by its own
  // function. That shows which groups there are without the full build, whose result is checked in
  // the next test.
  Theme theme(u"Probe");
  FluentVorlagen::TrageGrundstile(theme);
  FluentVorlagen::TrageTeilerStile(theme);
  FluentVorlagen::TrageKlappknopfStile(theme);
  FluentVorlagen::TrageVerweisStile(theme);
  FluentVorlagen::TrageDrehknopfStile(theme);
  FluentVorlagen::TrageBewertungStile(theme);
  FluentVorlagen::TrageFarbwahlStile(theme);
  FluentVorlagen::TrageAndockStile(theme);
  const std::pair<const Typ*, StylePtr> erwartet[] = {
      {&ButtonBase::KlassenTyp(), t.ButtonBaseStil},     {&CheckBox::KlassenTyp(), t.CheckBoxStil},
      {&RadioButton::KlassenTyp(), t.RadioButtonStil},   {&ScrollBar::KlassenTyp(), t.ScrollBarStil},
      {&ToolTip::KlassenTyp(), t.ToolTipStil},           {&Window::KlassenTyp(), t.WindowStil},
      {&GridSplitter::KlassenTyp(), t.GridSplitterStil}, {&SplitContainer::KlassenTyp(), t.SplitContainerStil},
      {&Splitter::KlassenTyp(), t.SplitterStil},         {&HyperlinkButton::KlassenTyp(), t.HyperlinkButtonStil},
      {&LinkLabel::KlassenTyp(), t.LinkLabelStil},       {&ButtonSpinner::KlassenTyp(), t.ButtonSpinnerStil},
      {&Drehknopf::KlassenTyp(), t.DrehknopfStil},       {&RatingBar::KlassenTyp(), t.RatingBarStil},
      {&ColorSlider::KlassenTyp(), t.ColorSliderStil},   {&SplitButton::KlassenTyp(), t.SplitButtonStil},
      {&DropDownButton::KlassenTyp(), FluentVorlagen::get_DropDownButtonStil()},
  };
  // The lookup uses the exact type as key and must return the shared style object, not a copy of
  // it.
  for (const auto& [typ, stil] : erwartet) EXPECT_EQ(theme.StilFuer(typ), stil);
  // The docking parts have no entry in the table to compare with, so they are checked for being
  // present and for having no setters.
  for (const Typ* typ : {&DockTabHeader::KlassenTyp(), &DockAutoHideTab::KlassenTyp(), &DockSymbolKnopf::KlassenTyp()}) {
    ASSERT_TRUE(theme.StilFuer(typ));
    EXPECT_TRUE(Setter(theme.StilFuer(typ)).empty());
  }
}

// What a built theme holds after Trage: the table's styles, the lazy ones, the bar styles
// made anew per build and the style resources toolbars and status bars look up.
TEST_F(FluentGalerie, TrageRegistersEveryGroupIntoABuiltTheme) {
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  // No accent given means the variant's default one. Two themes are built so that shared and
  // per-build styles can be told apart further down.
  const ThemePtr erste = Fluent::Baue(false, std::nullopt, Fluent::Schriftfamilie);
  const ThemePtr zweite = Fluent::Baue(true, std::nullopt, Fluent::Schriftfamilie);
  // The shared light theme is put through the same checks as the two built here, since it must
  // hold the same style objects.
  for (const ThemePtr& theme : {erste, zweite, Fluent::get_Hell()}) {
    EXPECT_EQ(theme->StilFuer(&CheckBox::KlassenTyp()), t.CheckBoxStil);
    EXPECT_EQ(theme->StilFuer(&ButtonBase::KlassenTyp()), t.ButtonBaseStil);
    EXPECT_EQ(theme->StilFuer(&Window::KlassenTyp()), t.WindowStil);
    EXPECT_EQ(theme->StilFuer(&GridSplitter::KlassenTyp()), t.GridSplitterStil);
    EXPECT_EQ(theme->StilFuer(&HyperlinkButton::KlassenTyp()), t.HyperlinkButtonStil);
    const StylePtr klapp = theme->StilFuer(&DropDownButton::KlassenTyp());
    EXPECT_EQ(klapp, FluentVorlagen::get_DropDownButtonStil());
    EXPECT_EQ(klapp->get_BasedOn(), t.ButtonBaseStil);
    const auto& d = theme->get_Woerterbuch();
    RessourcenWert<const Style> knopf, umschalter, trenner, quer, zeilentrenner;
    ASSERT_TRUE(d.TryGet(ToolBar::ButtonStilSchluessel(), knopf));
    ASSERT_TRUE(d.TryGet(ToolBar::ToggleButtonStilSchluessel(), umschalter));
    ASSERT_TRUE(d.TryGet(ToolBar::SeparatorStilSchluessel(), trenner));
    ASSERT_TRUE(d.TryGet(ToolBar::VerticalSeparatorStilSchluessel(), quer));
    ASSERT_TRUE(d.TryGet(StatusBar::SeparatorStilSchluessel(), zeilentrenner));
    EXPECT_EQ(knopf, FluentVorlagen::get_LeistenknopfStil());
    // Plain and toggle buttons in a toolbar use one and the same style, registered under two keys.
    EXPECT_EQ(umschalter, knopf);
    EXPECT_EQ(trenner, t.TrennerStil);
    EXPECT_EQ(quer, t.QuerTrennerStil);
    // The status bar's separator is the toolbar's upright one, again under a key of its own.
    EXPECT_EQ(zeilentrenner, t.TrennerStil);
    EXPECT_EQ(Setter(theme->StilFuer(&ToolBar::KlassenTyp())),
              (std::vector<std::string>{"Background", "Padding", "CornerRadius"}));
    EXPECT_EQ(Setter(theme->StilFuer(&StatusBar::KlassenTyp())),
              (std::vector<std::string>{"Background", "BorderBrush", "BorderThickness", "Padding"}));
    EXPECT_EQ(Setter(theme->StilFuer(&StatusBarItem::KlassenTyp())),
              (std::vector<std::string>{"Padding", "VerticalContentAlignment"}));
    for (const Typ* typ : {&DockTabHeader::KlassenTyp(), &DockAutoHideTab::KlassenTyp(), &DockSymbolKnopf::KlassenTyp()})
      EXPECT_TRUE(Setter(theme->StilFuer(typ)).empty());
  }
  // The bar styles are new objects per build.
  EXPECT_NE(erste->StilFuer(&ToolBar::KlassenTyp()), zweite->StilFuer(&ToolBar::KlassenTyp()));
  // Because these styles belong to one build, comparing them across themes by pointer would fail,
  // and only their setters are compared above.
  EXPECT_NE(erste->StilFuer(&StatusBar::KlassenTyp()), zweite->StilFuer(&StatusBar::KlassenTyp()));
  // A frozen theme refuses a registration.
  EXPECT_THROW(FluentVorlagen::Trage(const_cast<Theme&>(*erste)), Fehler);
}

// Draws the full gallery once per variant and compares it with the stored picture. Column count
// and field size are part of that picture, so changing either calls for new reference images.
TEST_F(FluentGalerie, EveryStateOnALightAndADarkSheet) {
  for (const bool dunkel : {false, true}) {
    int b = 0, h = 0;
    const auto pixel = Bogen(Fluent::Standardtheme(dunkel), 10, b, h);
    EXPECT_TRUE(graphics::test::GleichSollbild(dunkel ? "ui/themes/galerie_dunkel" : "ui/themes/galerie_hell", b, h,
                                               pixel));
  }
}

// Chips and toggle split buttons, each without and with its choice: a row per control
// and choice, in the states normal, pointer over, pressed and disabled (the split
// button's pointer and press sit on its primary half, where the user points). The chosen
// ones take the theme's selected keys: the accent fill, edge and text.
std::vector<std::uint32_t> Auswahlbogen(const ThemePtr& theme, int& breite, int& hoehe) {
  // Four rows by four columns of 112 by 44, a sheet of 448 by 176. The fields are wider than in
  // the gallery because these controls carry text.
  constexpr int Spalten = 4, Zeilen = 4, W = 112, H = 44;
  breite = Spalten * W;
  hoehe = Zeilen * H;
  raster::PixelFlaeche bild(breite, hoehe);
  test::Grundiere(bild, theme);
  raster::Rasterisierer r;
  const Stand zustaende[] = {{}, {true, true}, {true, true, true}, {false}};
  for (int zeile = 0; zeile < Zeilen; ++zeile) {
    // Rows 0 and 1 are chips, rows 2 and 3 split buttons; the odd row of each pair is the chosen
    // one.
    const bool chip = zeile < 2, gewaehlt = zeile % 2 == 1;
    for (int spalte = 0; spalte < Spalten; ++spalte) {
      const Stand& s = zustaende[spalte];
      std::shared_ptr<Control> c;
      if (chip) {
        auto k = std::make_shared<Chip>();
        k->SetValue(FrameworkElement::StyleProperty, Tab().ChipStil);
        k->SetValue(Chip::IsCheckableProperty, true);
        k->set_Content(Wert(u"Bilder"));
        // The state table is shared by all rows, so the choice goes into a copy.
        Stand mit = s;
        mit.haken = gewaehlt;
        Setze(*k, mit);
        c = k;
      } else {
        auto t = std::make_shared<ToggleSplitButton>();
        t->SetValue(FrameworkElement::StyleProperty, Tab().SplitButtonStil);
        // The split button has a checked property of its own, set here directly. Only the enabled
        // state is added now; pointer and press belong to one of its inner parts, which does not
        // exist yet.
        t->SetValue(ToggleSplitButton::IsCheckedProperty, gewaehlt);
        t->set_Content(Wert(u"Fett"));
        t->SetValue(UIElement::IsEnabledProperty, s.an);
        c = t;
      }
      c->SetValue(FrameworkElement::ThemeProperty, theme);
      // The split button gets a fixed width, whereas a chip is as wide as its text asks for.
      if (!chip) c->SetValue(FrameworkElement::WidthProperty, 84.0);
      c->SetValue(FrameworkElement::HeightProperty, 32.0);
      c->Measure(W, H);
      // Taken after Measure, since the wanted size is known only then. Both controls are arranged
      // at this width, and the centring below uses it too.
      const double w = c->get_Wunschgroesse().Width;
      c->Arrange(0, 0, w, 32);
      // The inner button exists only once the first Measure has built the template, so its states
      // are set now and a second layout pass follows.
      if (!chip) {
        auto erste = c->GetTemplateChild<Button>(u"PART_PrimaryButton");
        EXPECT_TRUE(erste);
        if (erste) {
          erste->SetValue(UIElement::IsPointerOverPropertyKey, s.ueber);
          erste->SetValue(ButtonBase::IsPressedPropertyKey, s.gedrueckt);
        }
        c->Measure(W, H);
        c->Arrange(0, 0, w, 32);
      }
      graphics::DrawingContext dc;
      // Rounding keeps the control on whole pixels when its width is odd or fractional, so its
      // edges are not smeared. A split button of width 84 in column 2 starts at 224 + 14 = 238.
      // The 6 centres a height of 32 in the 44 of the row.
      dc.PushTransform(graphics::Matrix::CreateTranslation(spalte * W + std::round((W - w) / 2), zeile * H + 6));
      c->Zeichne(&dc);
      dc.Pop();
      r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
    }
  }
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

// Compares the sheet of choices with one stored picture per variant, in the same way as the
// gallery.
TEST_F(FluentGalerie, ChipsAndToggleSplitButtonsShowTheirChoice) {
  for (const bool dunkel : {false, true}) {
    int b = 0, h = 0;
    const auto pixel = Auswahlbogen(Fluent::Standardtheme(dunkel), b, h);
    EXPECT_TRUE(graphics::test::GleichSollbild(dunkel ? "ui/themes/auswahl_dunkel" : "ui/themes/auswahl_hell", b, h,
                                               pixel));
  }
}

// Every key the sheet's templates read exists in both themes, but the two the theme
// leaves out on purpose, whose readers fall back.
TEST_F(FluentGalerie, OnlyTheKeysLeftOutOnPurposeAreMissed) {
  // Both sheets are drawn inside one recording, so a key missing from either theme turns up in the
  // list. A new template that reads an unknown key fails here by that key's name, even if its
  // fallback makes the picture look right.
  const auto namen = test::Fehlgriffe([] {
    for (const bool dunkel : {false, true}) {
      int b = 0, h = 0;
      (void)Bogen(Fluent::Standardtheme(dunkel), 10, b, h);
    }
  });
  EXPECT_EQ(namen, (std::vector<std::string>{"Theme.GriffRand", "Theme.TextGedrueckt"}));
}

TEST_F(FluentGalerie, ContrastSheetHoldsOnlyTheEightColours) {
  const Systemfarben& s = test::Kontrastfarben();
  int b = 0, h = 0;
  // The light theme stays underneath, and the contrast dictionary at the root has to cover each
  // colour that the cells use. A key it forgets would let a light theme colour through.
  const auto pixel = Bogen(Fluent::Standardtheme(false), 10, b, h, nullptr, test::Kontrastwoerterbuch(s));
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/themes/galerie_kontrast", b, h, pixel));
  // Counts pixels that do not fit the system colours. This finds a stray colour even if the stored
  // picture had been taken with it.
  EXPECT_EQ(test::FremdePixel(pixel, b, h, s), 0);
}

// The gallery's cells in a wrap panel of a shown window, and a text of the panel's own
// (no control's template sets its colour: it reads the theme's), drawn after the frames
// of the fades have run.
struct GezeigteTafel {
  std::shared_ptr<WrapPanel> tafel = std::make_shared<WrapPanel>();
  // Owns the cells: the panel's child list is given raw pointers only, so the controls have to be
  // held here for as long as the panel is shown.
  std::vector<std::shared_ptr<Control>> kinder;
  std::shared_ptr<TextBlock> text = std::make_shared<TextBlock>();
  // Declared after the panel and the children and so destroyed before them; the window goes away
  // while its content still exists.
  std::unique_ptr<test::Fensterbank> bank;
  // Runs on from one picture to the next, so a second call of Bild continues the same clock and
  // never steps back in time.
  std::int64_t zeit = 1000;

  explicit GezeigteTafel(const ThemePtr& theme = nullptr) {
    // Set on the panel alone, from where the cells inherit it. With no theme given, the installed
    // one applies.
    if (theme) tafel->SetValue(FrameworkElement::ThemeProperty, theme);
    for (const auto& z : Zellen()) {
      auto c = z.mache();
      c->SetValue(FrameworkElement::WidthProperty, z.w);
      c->SetValue(FrameworkElement::HeightProperty, z.h);
      c->SetValue(FrameworkElement::MarginProperty, Thickness(8));
      tafel->get_Children().Add(c.get());
      kinder.push_back(c);
    }
    text->set_Text(u"Ohne Vorlage");
    tafel->get_Children().Add(text.get());
    // The window comes last, when the panel is complete. The cells have had their states since
    // they were made, so they start in their final look without fading into it.
    bank = std::make_unique<test::Fensterbank>(tafel, 560, 400);
  }
  std::vector<std::uint32_t> Bild() {
    // Twenty frames of 50 ms move the clock on by a full second, so fades begun by a theme switch
    // have ended before anything is drawn.
    for (int i = 0; i < 20; ++i) bank->Rahmen(zeit += 50);
    raster::PixelFlaeche p(560, 400);
    // The panel paints no background of its own, so a fixed opaque grey lies underneath. Every
    // picture starts from the same pixels and translucent brushes blend the same way each time.
    for (auto& w : p.get_Pixel()) w = 0xFF808080u;
    graphics::DrawingContext dc;
    tafel->Zeichne(&dc);
    raster::Rasterisierer r;
    r.Zeichne(*dc.Close(), p, p.get_Gesamt(), 1.0);
    return std::vector<std::uint32_t>(p.get_Pixel().begin(), p.get_Pixel().end());
  }
};

// A shown sheet switched light, dark, light settles on the light pixels exactly.
TEST_F(FluentGalerie, LightDarkLightGivesTheLightPixelsBack) {
  GezeigteTafel t;
  const auto hell = t.Bild();
  t.tafel->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(true));
  const auto dunkel = t.Bild();
  // Guards the test itself: if the switch had no effect, the final comparison would hold without
  // proving anything.
  EXPECT_NE(dunkel, hell);
  // Clears the local value instead of setting the light theme, so the way back goes through
  // inheritance, just as the sheet was first shown.
  t.tafel->ClearValue(FrameworkElement::ThemeProperty);
  EXPECT_EQ(t.Bild(), hell);
}

// A shown sheet switched to a theme draws exactly what the same sheet built in that
// theme draws: the switch leaves nothing of the old theme behind.
TEST_F(FluentGalerie, ASwitchedSheetEqualsOneBuiltInTheNewTheme) {
  const ThemePtr hell = Fluent::Standardtheme(false), dunkel = Fluent::Standardtheme(true);
  // Both directions are tried, because a value left over from the old theme may show in only one
  // of them.
  const struct {
    const char* was;
    ThemePtr von, nach;
  } faelle[] = {{"hell nach dunkel", hell, dunkel}, {"dunkel nach hell", dunkel, hell}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    GezeigteTafel gewechselt(f.von);
    (void)gewechselt.Bild();
    gewechselt.tafel->SetValue(FrameworkElement::ThemeProperty, f.nach);
    // Pixels are compared exactly, without tolerance. The sheet on the right is created in the new
    // theme and has never seen the other one.
    EXPECT_EQ(gewechselt.Bild(), GezeigteTafel(f.nach).Bild());
  }
}

// A positive gap separates the two halves: the divider becomes an unpainted space as wide as the
// gap, and the inner corners are rounded. Without one, or with 0 or a negative gap, a painted line
// of width 1 stays and the inner corners are square.
TEST_F(FluentGalerie, SplitButtonGapDividerAndArrowWidth) {
  struct Fall {
    std::optional<double> abstand, pfeil;
    double trennerBreite;
    bool trennerGemalt;
    double pfeilBreite;
  };
  // The arrow's width is capped, 5000 giving 1000. A missing, negative or infinite width falls
  // back to 36.
  const Fall faelle[] = {{4.0, 5000.0, 4, false, 1000}, {std::nullopt, std::nullopt, 1, true, 36},
                         {0.0, -3.0, 1, true, 36},       {-2.0, std::numeric_limits<double>::infinity(), 1, true, 36}};
  for (const Fall& f : faelle) {
    auto b = std::make_shared<SplitButton>();
    auto res = ResourceDictionary::Neu();
    if (f.abstand) res->Setze(ThemeMasse::Alle().KlappknopfTrennerAbstand, *f.abstand);
    if (f.pfeil) res->Setze(ThemeMasse::Alle().KlappknopfPfeilBreite, *f.pfeil);
    // The sizes are placed in the button's own dictionary before Measure, so the template finds
    // them when it is built.
    b->set_Resources(res);
    b->SetValue(FrameworkElement::StyleProperty, Tab().SplitButtonStil);
    b->SetValue(Control::CornerRadiusProperty, CornerRadius(6));
    b->Measure(200, 40);
    b->Arrange(0, 0, 200, 40);
    auto zweite = b->GetTemplateChild<Button>(u"PART_SecondaryButton");
    auto erste = b->GetTemplateChild<Button>(u"PART_PrimaryButton");
    ASSERT_TRUE(zweite && erste);
    EXPECT_EQ(zweite->GetValue(FrameworkElement::WidthProperty), f.pfeilBreite);
    // Radius of the inner corners, 4 with a gap and 0 without. The outer corners keep the button's
    // 6, so with a gap the left half has (6, 4, 4, 6) and the right half its mirror image (4, 6,
    // 6, 4).
    const double i = f.abstand && *f.abstand > 0 ? 4 : 0;
    EXPECT_EQ(erste->GetValue(Control::CornerRadiusProperty), CornerRadius(6, i, i, 6));
    EXPECT_EQ(zweite->GetValue(Control::CornerRadiusProperty), CornerRadius(i, 6, 6, i));
    // The divider is the grid's second child.
    auto* gitter = dynamic_cast<Grid*>(erste->get_VisualParent());
    ASSERT_TRUE(gitter);
    auto* trenner = dynamic_cast<Border*>(gitter->get_Children().get_Item(1));
    ASSERT_TRUE(trenner);
    EXPECT_EQ(trenner->GetValue(FrameworkElement::WidthProperty), f.trennerBreite);
    // A null background means that nothing is painted there, which is how the gap lets the surface
    // behind the button show.
    EXPECT_EQ(trenner->GetValue(Border::BackgroundProperty) != nullptr, f.trennerGemalt);
  }
}

TEST_F(FluentGalerie, DropDownIconButtonOfDateAndTimeFields) {
  const FluentTabelle& t = Tab();
  EXPECT_NE(t.DatumsKlappknopfVorlage, t.ZeitKlappknopfVorlage);
  // One row per kind of field: the template, the key under which a symbol of one's own can be
  // supplied, and the built-in symbol used when that key is not found.
  struct Fall {
    ControlTemplatePtr vorlage;
    const Schluessel<const graphics::PathGeometry>* schluessel;
    graphics::GeometryPtr ersatz;
  } faelle[] = {{t.DatumsKlappknopfVorlage, &ThemeMasse::Alle().DatumsfeldKnopfSymbol, Symbole::Kalender()},
                {t.ZeitKlappknopfVorlage, &ThemeMasse::Alle().ZeitfeldKnopfSymbol, Symbole::Uhrzeit()}};
  for (const Fall& f : faelle) {
    // Each template is built once without and once with a symbol in the button's dictionary, to
    // see both the fallback and the override.
    for (const bool eigenes : {false, true}) {
      auto b = std::make_shared<RepeatButton>();
      auto res = ResourceDictionary::Neu();
      const std::shared_ptr<const graphics::PathGeometry> form = graphics::PathGeometry::Parse(u"M0,0 L4,0 L4,4 Z");
      if (eigenes) res->Setze(*f.schluessel, form);
      b->set_Resources(res);
      b->SetValue(Control::TemplateProperty, f.vorlage);
      // The pointer state is set before the template is built, so the hover brush must be on the
      // surface at once, without any frame.
      b->SetValue(UIElement::IsPointerOverPropertyKey, true);
      b->Measure(32, 32);
      b->Arrange(0, 0, 32, 32);
      auto* gitter = dynamic_cast<Grid*>(b->GetVisualChild(0));
      ASSERT_TRUE(gitter);
      // Surface and symbol are reached by position, child 0 and child 1 of the grid. The dynamic
      // casts turn a changed order into a failed assertion.
      auto* flaeche = dynamic_cast<Border*>(gitter->get_Children().get_Item(0));
      auto* bild = dynamic_cast<PathIcon*>(gitter->get_Children().get_Item(1));
      ASSERT_TRUE(flaeche && bild);
      EXPECT_EQ(bild->GetValue(PathIcon::DataProperty), eigenes ? graphics::GeometryPtr(form) : f.ersatz);
      graphics::BrushPtr ueber;
      // Looked up from the button itself, so the search takes the same way as the template's own
      // and has to end at the same brush object.
      ASSERT_TRUE(b->TryFindResource(ThemeFarben::Alle().ZeileUeber, ueber));
      EXPECT_EQ(flaeche->GetValue(Border::BackgroundProperty), ueber);
      EXPECT_EQ(flaeche->GetValue(FrameworkElement::MarginProperty), Thickness(3));
    }
  }
}

TEST_F(FluentGalerie, AButtonDrawsItsFillAndTheDrawnBorderOfTheTheme) {
  auto b = std::make_shared<RepeatButton>();
  b->SetValue(FrameworkElement::StyleProperty, Tab().ButtonBaseStil);
  b->Measure(80, 40);
  b->Arrange(0, 0, 80, 40);
  // The named parts are available only after Measure has built the template.
  auto flaeche = b->GetTemplateChild<Border>(u"PART_Flaeche");
  auto rand = b->GetTemplateChild<FluentRand>(u"PART_Rand");
  ASSERT_TRUE(flaeche && rand);
  graphics::BrushPtr p;
  ASSERT_TRUE(b->TryFindResource(Fluent::Farben::Alle().Flaeche, p));
  EXPECT_EQ(flaeche->GetValue(Border::BackgroundProperty), p);
  ASSERT_TRUE(b->TryFindResource(Fluent::Farben::Alle().Rand, p));
  // The drawn border takes two brushes, one for the outline and one for its lower edge. At rest
  // they come from different keys.
  EXPECT_EQ(rand->GetValue(FluentRand::RandProperty), p);
  ASSERT_TRUE(b->TryFindResource(Fluent::Farben::Alle().RandUnten, p));
  EXPECT_EQ(rand->GetValue(FluentRand::UntenProperty), p);
  // Pressed: the fill fades to the pressed brush; the border keys switch at once.
  b->SetValue(ButtonBase::IsPressedPropertyKey, true);
  ASSERT_TRUE(b->TryFindResource(Fluent::Farben::Alle().Rand, p));
  // While pressed, the lower edge uses the outline's brush. No frame has run since the change, so
  // this also shows that the border does not fade.
  EXPECT_EQ(rand->GetValue(FluentRand::UntenProperty), p);
}

}  // namespace
}  // namespace ostrel::ui
