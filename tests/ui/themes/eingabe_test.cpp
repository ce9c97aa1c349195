// The Fluent input templates: the table and its styles, the value functions over their
// state tables (field border, slider dot, switch knob and pill), and the built trees of
// the text field, slider, progress bar, switch and number box in the light theme.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/numeric_up_down.h"
#include "ui/controls/range_base.h"
#include "ui/controls/slider.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/thumb.h"
#include "ui/controls/toggle_switch.h"
#include "ui/controls/track.h"
#include "ui/core/resource_dictionary.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/panel.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_rand.h"

namespace ostrel::ui {
namespace {

using E = FluentEingabe;
const FluentFarben& F() { return Fluent::Farben::Alle(); }
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Fetches the brush object held in the shared light theme, bypassing any element's own lookup. The
// tests compare it with EXPECT_EQ as a pointer, so they check for the theme's very brush and not
// just an equal colour. A key the theme does not hold gives null.
graphics::BrushPtr Hell(const PinselSchluessel& k) {
  graphics::BrushPtr p;
  return Fluent::get_Hell()->get_Woerterbuch().TryGet(k, p) ? p : nullptr;
}

// Lists the property names of the style's own setters in their stored order, so comparing the
// result with a literal list checks the order as well as the content. The const_cast is there to
// reach get_Setters on a shared const style; nothing is written through it.
std::vector<std::string> Setter(const StylePtr& stil) {
  std::vector<std::string> namen;
  for (const auto& s : const_cast<Style&>(*stil).get_Setters()) namen.push_back(Utf16ZuUtf8(s->get_Property()->get_Name()));
  return namen;
}

// The same idea for a state list: names in list order, so a swapped pair of properties fails the
// comparison just as a missing one does.
std::vector<std::string> Namen(const Eigenschaftsliste& l) {
  std::vector<std::string> namen;
  for (const auto* p : l) namen.push_back(Utf16ZuUtf8(p->get_Name()));
  return namen;
}

// A value in the element's own dictionary (made on first use).
template <class T>
void Lokal(FrameworkElement& e, const Schluessel<T>& k, RessourcenWert<T> wert) {
  // An existing dictionary is kept, so several calls on one element add up. The knob cases below
  // rely on that when they set width, height and knob size one after the other.
  if (!e.get_Resources()) e.set_Resources(ResourceDictionary::Neu());
  e.get_Resources()->Setze(k, std::move(wert));
}

// Installs the theme before each test body, because the tests create controls without giving them
// a style or theme and expect the Fluent templates on them.
class FluentEingabeTest : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
};

TEST_F(FluentEingabeTest, TableListsStylesAndRegistration) {
  const FluentEingabeTabelle& t = E::Tabelle();
  // The table is one object per process. That is what makes the pointer comparisons with its
  // styles and templates below meaningful.
  EXPECT_EQ(&t, &E::Tabelle());
  EXPECT_EQ(t.EingabeUebergang->get_Dauer(), Zeitspanne(830'000));
  EXPECT_EQ(Namen(t.FeldZustaende),
            (std::vector<std::string>{"IsEnabled", "IsPointerOver", "IsFocused", "HasError", "Background"}));
  EXPECT_EQ(Namen(t.ReglerZustaende), (std::vector<std::string>{"IsEnabled", "Foreground", "Background"}));
  EXPECT_EQ(Namen(t.GriffZustaende), (std::vector<std::string>{"IsPointerOver", "IsDragging", "IsEnabled", "Foreground"}));
  EXPECT_EQ(Namen(t.ZeilenZustaende), (std::vector<std::string>{"AcceptsReturn", "TextWrapping"}));
  EXPECT_EQ(Namen(t.SchalterZustaende), (std::vector<std::string>{"IsEnabled", "IsPointerOver", "IsChecked"}));

  // One row per registered input style: the style, the type it must target, its template, and the
  // names of its setters in order.
  struct Fall {
    StylePtr stil;
    const Typ* ziel;
    ControlTemplatePtr vorlage;
    std::vector<std::string> setter;
  };
  const Fall faelle[] = {
      {t.FeldStil, &TextBoxBase::KlassenTyp(), t.FeldVorlage,
       {"Template", "Background", "Foreground", "Padding", "CornerRadius", "BorderThickness", "MinHeight"}},
      {t.ReglerStil, &Slider::KlassenTyp(), t.ReglerVorlage, {"Template", "Foreground", "Background"}},
      {t.BalkenStil, &ProgressBar::KlassenTyp(), t.BalkenVorlage, {"Template", "Foreground", "Background", "MinHeight"}},
      {t.KippschalterStil, &ToggleSwitch::KlassenTyp(), t.KippschalterVorlage,
       {"Template", "Foreground", "MinHeight", "HorizontalAlignment"}},
      {t.ZahlenfeldStil, &NumericUpDown::KlassenTyp(), t.ZahlenfeldVorlage, {"Template", "MinHeight"}},
  };
  const ThemePtr& hell = Fluent::get_Hell();
  for (const Fall& f : faelle) {
    // The target type is returned by reference and compared by address, so the row must name the
    // exact type and not a base of it.
    EXPECT_EQ(&f.stil->get_TargetType(), f.ziel);
    EXPECT_FALSE(f.stil->get_BasedOn());
    EXPECT_EQ(Setter(f.stil), f.setter) << f.ziel->Name();
    EXPECT_EQ(hell->StilFuer(f.ziel), f.stil) << f.ziel->Name();
    EXPECT_EQ(Fluent::Standardtheme(true)->StilFuer(f.ziel), f.stil) << "every theme shares the objects";
  }
  // A theme of another design gets them through the family writer; a frozen one refuses.
  EXPECT_THROW(E::Trage(const_cast<Theme&>(*hell)), Fehler);
  // A TextBox is a TextBoxBase, so the field style reaches it; a styled field gets the template.
  TextBox feld;
  // The bank wants a shared_ptr but the field lives on the stack, hence the deleter that does
  // nothing. The bank is declared after the field and is therefore destroyed first, so it never
  // holds a dead pointer.
  test::Fensterbank bank(std::shared_ptr<UIElement>(&feld, [](UIElement*) {}), 200, 60);
  // Nothing here assigns a style or template to the field, so the value can only have come through
  // the theme's registration for TextBoxBase.
  EXPECT_EQ(feld.GetValue(Control::TemplateProperty), t.FeldVorlage);
  EXPECT_TRUE(feld.GetTemplateChild<Border>(u"PART_Fokuslinie"));
}

// Checks the precedence for the edge brush: an error wins over everything, then the focus brush if
// the field has focus and one can be found, otherwise the resting brush passed in. Focus without a
// focus brush, and a focus brush without focus, both give the resting brush.
TEST_F(FluentEingabeTest, FeldRandByErrorFocusAndFocusBrush) {
  const auto fokusPinsel = Fluent::Pinsel(0xFF102030);
  struct Fall {
    bool fehler, fokus, fokusPinselDa;
    const PinselSchluessel* erwartet;  // null: the focus brush
  };
  const Fall faelle[] = {
      {false, false, false, &F().RandStark}, {false, true, false, &F().RandStark}, {false, true, true, nullptr},
      {false, false, true, &F().RandStark},  {true, false, false, &F().Kritisch},  {true, true, true, &F().Kritisch},
  };
  for (const Fall& f : faelle) {
    TextBox c;
    // The brush goes into the field's own dictionary, so only this one field sees it and the next
    // case starts without it.
    if (f.fokusPinselDa) Lokal<const graphics::Brush>(c, T().FeldRandFokus, fokusPinsel);
    if (f.fehler) Validation::SetzeFehler(c, u"falsch");
    // The state is written through the property key, which puts the field into the focused state
    // without a window or real keyboard focus.
    c.SetValue(UIElement::IsFocusedPropertyKey, f.fokus);
    const auto erwartet = f.erwartet ? Hell(*f.erwartet) : fokusPinsel;
    EXPECT_EQ(E::FeldRand(c, F().RandStark), erwartet) << f.fehler << f.fokus << f.fokusPinselDa;
  }
}

// Pure value functions, called on bare controls with no template and no window. Each gets its
// table of ordinary, extreme and invalid sizes.
TEST_F(FluentEingabeTest, PunktLinienRadiusAndKnopfRand) {
  struct Punktfall {
    std::optional<double> groesse;
    bool ueber, zieht;
    double erwartet;
  };
  // With no size set the dot is 12 at rest, 14 under the pointer and 10 while dragged, and
  // dragging wins if both hold. A set size of 1 while dragged would go to -1 by the same step of 2
  // and ends at 0. Sizes of 0, -3 and NaN give 0 with no hover growth, while 2000 passes through
  // uncapped.
  const Punktfall punkte[] = {
      {std::nullopt, false, false, 12}, {std::nullopt, true, false, 14}, {std::nullopt, false, true, 10},
      {std::nullopt, true, true, 10},   {1.0, false, true, 0},           {0.0, true, false, 0},
      {-3.0, true, false, 0},           {NaN, false, false, 0},          {2000.0, false, false, 2000},
  };
  for (const Punktfall& f : punkte) {
    Thumb g;
    // With no size in the row the key is left out of the dictionary altogether, which is a
    // different case from setting it to 0: the first gives 12, the second 0.
    if (f.groesse) Lokal<double>(g, M().ReglerPunkt, *f.groesse);
    g.SetValue(UIElement::IsPointerOverPropertyKey, f.ueber);
    g.SetValue(Thumb::IsDraggingPropertyKey, f.zieht);
    EXPECT_EQ(E::Punkt(g), f.erwartet) << f.ueber << f.zieht;
  }

  // The radius is half the line's thickness, 3 giving 1.5, but a line of thickness 1 stays square
  // instead of getting 0.5. NaN also gives a square line and must not reach the layout.
  EXPECT_EQ(E::LinienRadius(1), CornerRadius(0));
  EXPECT_EQ(E::LinienRadius(NaN), CornerRadius(0));
  EXPECT_EQ(E::LinienRadius(3), CornerRadius(1.5));

  struct Knopffall {
    double w, h, k;
    std::optional<bool> haken;
    double links;
  };
  // The gap around the knob is half the height left over: (20 - 12) / 2 = 4. Off puts the knob at
  // 4, on at 40 - 12 - 4 = 24. At height 10 the gap would be -1 and counts as 0, so on gives 40 -
  // 12 = 28. At width 10 the result would be 10 - 12 - 4 = -6 and is held at 0. Indeterminate sits
  // where off does.
  const Knopffall knoepfe[] = {
      {40, 20, 12, false, 4}, {40, 20, 12, true, 24}, {40, 20, 12, std::nullopt, 4},
      {40, 10, 12, true, 28}, {40, 10, 12, false, 0}, {10, 20, 12, true, 0},
  };
  for (const Knopffall& f : knoepfe) {
    ToggleSwitch s;
    Lokal<double>(s, M().KippBreite, f.w);
    Lokal<double>(s, M().KippHoehe, f.h);
    Lokal<double>(s, M().KippKnopf, f.k);
    s.set_IsChecked(f.haken);
    EXPECT_EQ(E::KnopfRand(s), Thickness(f.links, 0, 0, 0)) << f.w << " " << f.h << " " << f.k;
  }
  // With the default sizes (the light theme's) off is 4, on 24.
  ToggleSwitch s;
  EXPECT_EQ(E::KnopfRand(s), Thickness(4, 0, 0, 0));
  s.set_IsChecked(true);
  EXPECT_EQ(E::KnopfRand(s), Thickness(24, 0, 0, 0));

  // An: only a ToggleButton checked true; the label falls back to Content.
  ContentControl fremd;
  EXPECT_FALSE(E::An(fremd));
  ToggleSwitch b;
  // Only the text for the on state is set, so whatever the label shows in the other states has to
  // come from Content.
  b.SetValue(ToggleSwitch::OnContentProperty, Wert(std::u16string(u"an")));
  b.set_Content(Wert(std::u16string(u"inhalt")));
  b.set_IsChecked(true);
  EXPECT_TRUE(E::An(b));
  EXPECT_EQ(E::Beschriftung(b), Wert(std::u16string(u"an")));
  // Indeterminate is not on, so the label changes back to the plain content, just as it would for
  // false.
  b.set_IsChecked(std::nullopt);
  EXPECT_FALSE(E::An(b));
  EXPECT_EQ(E::Beschriftung(b), Wert(std::u16string(u"inhalt")));
}

// The field's parts by state, as the control shows them after the fades settled.
TEST_F(FluentEingabeTest, TextFieldByState) {
  // A brush object of the field's own, found in no theme. Seeing it on the ground part proves that
  // the field's Background is passed through at rest and with an error, while the other states
  // replace it.
  const auto eigener = Fluent::Pinsel(0xFF445566);
  struct Fall {
    bool an, ueber, fokus, fehler;
    const PinselSchluessel* grund;  // null: the field's own background
    const PinselSchluessel* rand;
    const PinselSchluessel* unten;
    bool linie;
  };
  // Focus beats the pointer for the ground, and being disabled beats the pointer and also weakens
  // the bottom edge to the ordinary edge brush. An error leaves the ground alone, colours both
  // edges and shows the line even without focus.
  const Fall faelle[] = {
      {true, false, false, false, nullptr, &F().Rand, &F().RandStark, false},
      {true, true, false, false, &F().FlaecheUeber, &F().Rand, &F().RandStark, false},
      {true, false, true, false, &F().EingabeAktiv, &F().Rand, &F().RandStark, true},
      {true, true, true, false, &F().EingabeAktiv, &F().Rand, &F().RandStark, true},
      {false, true, false, false, &F().FlaecheAus, &F().Rand, &F().Rand, false},
      {true, false, false, true, nullptr, &F().Kritisch, &F().Kritisch, true},
  };
  for (const Fall& f : faelle) {
    auto feld = std::make_shared<TextBox>();
    feld->SetValue(Control::BackgroundProperty, eigener);
    // The field is shown first and changed afterwards, so the states arrive as transitions on a
    // built template. That is why the frames below are needed before anything is compared.
    test::Fensterbank bank(feld, 200, 60);
    feld->SetValue(UIElement::IsEnabledProperty, f.an);
    feld->SetValue(UIElement::IsPointerOverPropertyKey, f.ueber);
    feld->SetValue(UIElement::IsFocusedPropertyKey, f.fokus);
    if (f.fehler) Validation::SetzeFehler(*feld, u"falsch");
    // Ten frames 20 ms apart advance the clock by 200 ms, from 1000 to 1200. Comparing earlier
    // could meet a brush in mid-fade, which is not the theme's object.
    std::int64_t zeit = 1000;
    for (int i = 0; i < 10; ++i) bank.Rahmen(zeit += 20);
    // The ground and the edge are reached by position: the named focus line leads to its parent
    // grid, whose child 0 is the ground and child 1 the drawn edge. The static casts depend on
    // that order, so reordering the template means changing these indices.
    auto* grid = dynamic_cast<Panel*>(feld->GetTemplateChild<Border>(u"PART_Fokuslinie")->get_VisualParent());
    ASSERT_TRUE(grid);
    const auto* grund = static_cast<Border*>(grid->get_Children().get_Item(0));
    const auto* rand = static_cast<FluentRand*>(grid->get_Children().get_Item(1));
    EXPECT_EQ(grund->GetValue(Border::BackgroundProperty), f.grund ? Hell(*f.grund) : eigener);
    EXPECT_EQ(rand->GetValue(FluentRand::RandProperty), Hell(*f.rand));
    EXPECT_EQ(rand->GetValue(FluentRand::UntenProperty), Hell(*f.unten));
    const auto linie = feld->GetTemplateChild<Border>(u"PART_Fokuslinie");
    EXPECT_EQ(linie->GetValue(Visual::VisibilityProperty), f.linie ? Visibility::Visible : Visibility::Hidden);
    // Checked in every case, also while the line is hidden: its brush depends on the error alone,
    // not on whether the line shows.
    EXPECT_EQ(linie->GetValue(Border::BackgroundProperty), Hell(f.fehler ? F().Kritisch : F().Akzent));
  }
}

TEST_F(FluentEingabeTest, FocusLineThicknessPlaceholderAndLines) {
  {
    // A thickness of 0 switches the line off completely. The loop tries focus alone first and then
    // focus with an error, the two reasons for which the line would otherwise become visible.
    auto feld = std::make_shared<TextBox>();
    Lokal<double>(*feld, M().FokuslinieDicke, 0.0);
    test::Fensterbank bank(feld, 200, 60);
    for (const bool fehler : {false, true}) {
      if (fehler) Validation::SetzeFehler(*feld, u"falsch");
      feld->SetValue(UIElement::IsFocusedPropertyKey, true);
      EXPECT_EQ(feld->GetTemplateChild<Border>(u"PART_Fokuslinie")->GetValue(Visual::VisibilityProperty),
                Visibility::Hidden);
    }
  }
  auto feld = std::make_shared<TextBox>();
  test::Fensterbank bank(feld, 200, 60);
  const auto platzhalter = feld->GetTemplateChild<TextBlock>(u"PART_Platzhalter");
  const auto traeger = feld->GetTemplateChild<FrameworkElement>(u"PART_ContentHost");
  ASSERT_TRUE(platzhalter && traeger);
  // The placeholder runs through four stages here: no text set gives Collapsed, an empty text also
  // Collapsed, "Name" in an empty field Visible, and "Name" once the field holds "x" Hidden.
  // Hidden keeps its room in the layout, Collapsed gives it up.
  EXPECT_EQ(platzhalter->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  feld->SetValue(TextBoxBase::PlaceholderTextProperty, std::optional<std::u16string>(u""));
  EXPECT_EQ(platzhalter->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  feld->SetValue(TextBoxBase::PlaceholderTextProperty, std::optional<std::u16string>(u"Name"));
  EXPECT_EQ(platzhalter->GetValue(Visual::VisibilityProperty), Visibility::Visible) << "the field is empty";
  EXPECT_EQ(platzhalter->GetValue(TextBlock::TextProperty), u"Name");
  feld->set_Text(u"x");
  EXPECT_EQ(platzhalter->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  EXPECT_EQ(platzhalter->GetValue(FrameworkElement::VerticalAlignmentProperty), VerticalAlignment::Center);
  EXPECT_EQ(traeger->GetValue(FrameworkElement::VerticalAlignmentProperty), VerticalAlignment::Center);
  // A field that accepts returns can have several lines, so the content host fills the height and
  // the placeholder moves up to where the first line starts.
  feld->SetValue(TextBoxBase::AcceptsReturnProperty, true);
  EXPECT_EQ(platzhalter->GetValue(FrameworkElement::VerticalAlignmentProperty), VerticalAlignment::Top);
  EXPECT_EQ(traeger->GetValue(FrameworkElement::VerticalAlignmentProperty), VerticalAlignment::Stretch);
  // Switched back off so that the next check sees wrapping alone; either property on its own must
  // be enough to stretch the host.
  feld->SetValue(TextBoxBase::AcceptsReturnProperty, false);
  feld->SetValue(TextBoxBase::TextWrappingProperty, TextWrapping::Wrap);
  EXPECT_EQ(traeger->GetValue(FrameworkElement::VerticalAlignmentProperty), VerticalAlignment::Stretch);
  // Missing key: the line is 2 high.
  EXPECT_EQ(feld->GetTemplateChild<Border>(u"PART_Fokuslinie")->GetValue(FrameworkElement::HeightProperty), 2.0);
}

TEST_F(FluentEingabeTest, SliderThumbBarSwitchAndNumberBox) {
  for (const bool senkrecht : {false, true}) {
    auto s = std::make_shared<Slider>();
    s->SetValue(Slider::OrientationProperty, senkrecht ? Orientation::Vertical : Orientation::Horizontal);
    // Ticks on both sides, so that each of the two bars has a job and can be checked for its
    // docking edge in both orientations.
    s->SetValue(Slider::TickPlacementProperty, TickPlacement::Both);
    test::Fensterbank bank(s, 200, 200);
    const auto& bahn = s->get_Bahn();
    ASSERT_TRUE(bahn);
    const auto* wurzel = dynamic_cast<DockPanel*>(bahn->get_VisualParent());
    ASSERT_TRUE(wurzel);
    // The tick bars are the dock panel's first two children. They turn with the slider: top and
    // bottom when it is horizontal, left and right when it is vertical.
    const auto* oben = static_cast<TickBar*>(wurzel->get_Children().get_Item(0));
    const auto* unten = static_cast<TickBar*>(wurzel->get_Children().get_Item(1));
    EXPECT_EQ(oben->GetValue(DockPanel::DockProperty), senkrecht ? Dock::Left : Dock::Top);
    EXPECT_EQ(unten->GetValue(DockPanel::DockProperty), senkrecht ? Dock::Right : Dock::Bottom);
    // The space reserved at the ends matches the thumb's width of 20 checked below. The two belong
    // together: changing only one would move the ticks away from the thumb's positions.
    EXPECT_EQ(oben->GetValue(TickBar::ReservedSpaceProperty), 20.0);
    EXPECT_EQ(oben->GetValue(TickBar::FillProperty), Hell(F().TextSekundaer));
    const auto& griff = bahn->get_Thumb();
    EXPECT_EQ(griff->GetValue(FrameworkElement::WidthProperty), 20.0);
    EXPECT_EQ(griff->GetValue(Control::TemplateProperty), E::Tabelle().GriffVorlage);
    EXPECT_EQ(bahn->get_DecreaseButton()->GetValue(Control::BackgroundProperty), Hell(F().Akzent));
    EXPECT_EQ(bahn->get_IncreaseButton()->GetValue(Control::BackgroundProperty), Hell(F().RandStark));
    // No frame runs between this and the checks, so the track's colours must switch at once and
    // not fade.
    s->SetValue(UIElement::IsEnabledProperty, false);
    EXPECT_EQ(bahn->get_DecreaseButton()->GetValue(Control::BackgroundProperty), Hell(F().AkzentAus));
    EXPECT_EQ(bahn->get_IncreaseButton()->GetValue(Control::BackgroundProperty), Hell(F().RandStarkAus));
    // The light theme has no "Theme.GriffRand": the ring falls back.
    const auto* knauf = static_cast<Border*>(static_cast<Panel*>(griff->GetVisualChild(0))->get_Children().get_Item(0));
    EXPECT_EQ(knauf->GetValue(Border::BorderBrushProperty), Hell(F().Rand));
  }

  auto balken = std::make_shared<ProgressBar>();
  balken->SetValue(RangeBase::ValueProperty, 50.0);
  test::Fensterbank balkenbank(balken, 200, 40);
  const auto anzeiger = balken->GetTemplateChild<Border>(u"PART_Indicator");
  ASSERT_TRUE(anzeiger);
  EXPECT_EQ(anzeiger->GetValue(Border::BackgroundProperty), Hell(F().Akzent));
  // As with the slider, the disabled colour has to be there without a frame in between.
  balken->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(anzeiger->GetValue(Border::BackgroundProperty), Hell(F().AkzentAus));

  // The pill by its table; the knob moves over 167 ms.
  struct Pillenfall {
    std::optional<bool> haken;
    bool an, ueber;
    const PinselSchluessel* grund;
    const PinselSchluessel* rand;
  };
  // A disabled pill ignores the pointer, and an indeterminate one is drawn like off. When on, the
  // pill has no edge brush at all, which the table writes as null; when off, it has one that
  // weakens with the disabled state.
  const Pillenfall pillen[] = {
      {true, false, true, &F().AkzentAus, nullptr},           {true, true, true, &F().AkzentUeber, nullptr},
      {true, true, false, &F().Akzent, nullptr},              {false, false, false, &F().FlaecheAus, &F().RandStarkAus},
      {false, true, true, &F().AltUeber, &F().RandStark},     {std::nullopt, true, false, &F().AltFlaeche, &F().RandStark},
  };
  for (const Pillenfall& f : pillen) {
    auto s = std::make_shared<ToggleSwitch>();
    // State is set before the bank builds the template, so the final brushes must be there
    // straight away and no frames are run.
    s->set_IsChecked(f.haken);
    s->SetValue(UIElement::IsEnabledProperty, f.an);
    s->SetValue(UIElement::IsPointerOverPropertyKey, f.ueber);
    test::Fensterbank bank(s, 200, 40);
    const auto pille = s->GetTemplateChild<Border>(u"PART_Pille");
    ASSERT_TRUE(pille);
    EXPECT_EQ(pille->GetValue(Border::BackgroundProperty), Hell(*f.grund));
    EXPECT_EQ(pille->GetValue(Border::BorderBrushProperty), f.rand ? Hell(*f.rand) : nullptr);
  }
  auto schalter = std::make_shared<ToggleSwitch>();
  test::Fensterbank bank(schalter, 200, 40);
  const auto knopf = schalter->GetTemplateChild<Border>(u"PART_Knopf");
  // One frame before the change gives the animation clock a starting time and shows the knob at
  // rest.
  bank.Rahmen(1000);
  EXPECT_EQ(knopf->GetValue(FrameworkElement::MarginProperty), Thickness(4, 0, 0, 0));
  schalter->set_IsChecked(true);
  bank.Rahmen(1010);  // the slide starts at the next frame
  bank.Rahmen(1010 + 83);
  // 83 ms is about half of the 167. The way runs from 4 to 24, so its middle is 14; an eased-out
  // motion must be beyond that by now but not yet at the end.
  const double mitte = knopf->GetValue(FrameworkElement::MarginProperty).Left;
  EXPECT_GT(mitte, 14) << "eased out: past half way at half time";
  EXPECT_LT(mitte, 24);
  // 200 ms after the start lies beyond the duration, so the margin must be exactly the end value
  // and not one close to it.
  bank.Rahmen(1010 + 200);
  EXPECT_EQ(knopf->GetValue(FrameworkElement::MarginProperty), Thickness(24, 0, 0, 0));

  // The number box: down at the far right, up beside it, text filling; arrows 32 wide.
  for (const std::optional<double> hoehe : {std::optional<double>(), std::optional<double>(40), std::optional<double>(24)}) {
    auto n = std::make_shared<NumericUpDown>();
    if (hoehe) Lokal<double>(*n, M().FeldHoehe, *hoehe);
    test::Fensterbank nbank(n, 300, 60);
    ASSERT_TRUE(n->get_Text() && n->get_Hoch() && n->get_Runter());
    const auto* wurzel = dynamic_cast<DockPanel*>(n->get_Hoch()->get_VisualParent());
    ASSERT_TRUE(wurzel);
    // The order of the children decides the places: both arrows dock before the text, and the one
    // docked first lies outermost. The text comes last and takes what remains.
    EXPECT_EQ(wurzel->get_Children().get_Item(0), n->get_Runter().get());
    EXPECT_EQ(wurzel->get_Children().get_Item(1), n->get_Hoch().get());
    EXPECT_EQ(wurzel->get_Children().get_Item(2), n->get_Text().get());
    // The arrows are as wide as the field height but at most 32: a height of 40 gives 32, a height
    // of 24 gives 24, and no height gives 32.
    const double breite = hoehe ? std::min(*hoehe, 32.0) : 32.0;
    EXPECT_EQ(n->get_Hoch()->GetValue(FrameworkElement::WidthProperty), breite);
    // The arrow takes no focus, so clicking or tabbing does not pull the focus out of the text
    // part.
    EXPECT_FALSE(n->get_Runter()->GetValue(UIElement::FocusableProperty));
    const auto glyphe = n->get_Hoch()->GetValue(ContentControl::ContentProperty);
    ASSERT_TRUE(glyphe);
  }
}

}  // namespace
}  // namespace ostrel::ui
