// The list family's table, its styles and registration, and the edge cases of the item
// row, tree rows, combo box, drop-down surface, menu items, tabs, expander card and group
// box: each state set before the template is built shows at once; fades settle on the
// target brush.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/items/tab_control.h"
#include "ui/controls/items/tree_view.h"
#include "ui/controls/popup.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/resource_dictionary.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/controls/theme_schluessel.h"
#include "tests/ui/themes/listen_hilfe.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_listen.h"
#include "ui/themes/fluent_rand.h"

namespace ostrel::ui {
namespace {

using test::P;
using test::Farbe;
using test::Setter;
using Pinselwert = graphics::BrushPtr;
// NaN plays two parts below: as a resource value it is an unusable number that must give way to a
// default, and as an expected width or height it stands for a size left open so that the element
// stretches.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The four shorthands hand out references, and the case tables below store addresses taken through
// them, such as &T().ZeileUeber. That relies on each call returning the same lasting object and
// not a temporary.
const FluentListenTabelle& Tab() { return FluentListen::Tabelle(); }
const FluentFarben& F() { return FluentFarben::Alle(); }
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }

// Makes a control with the given style set directly as a local value, so a test exercises exactly
// the style from the table and does not depend on which style a theme lookup would pick.
template <class C>
std::shared_ptr<C> Gestylt(const StylePtr& stil) {
  auto c = std::make_shared<C>();
  c->SetValue(FrameworkElement::StyleProperty, stil);
  return c;
}

// Builds the template and lays the control out without a window or a frame clock. The order
// matters to callers: states set before this call are in place when the template is built and show
// at once, while states set afterwards may start a fade that needs frames to settle.
void Baue(Control& c, double w = 120, double h = 40) {
  c.ApplyTemplate();
  c.Measure(w, h);
  c.Arrange(0, 0, w, h);
}

// Returns the template's root, which must be a Grid, so the template has to be built first. Any
// other root throws std::bad_cast, which ends the test with a failure instead of a null
// dereference. The control still owns the grid, so the reference must not outlive it.
Grid& Wurzel(Control& c) {
  auto* g = dynamic_cast<Grid*>(c.GetVisualChild(0));
  if (!g) throw std::bad_cast();
  return *g;
}

// Fetches a template element that has no part name by its position among the panel's children. The
// indices used below therefore fix the child order of the templates: inserting or moving a child
// there means changing them here, and a child of another type throws std::bad_cast.
template <class E>
E& Kind(Panel& p, int i) {
  auto* e = dynamic_cast<E*>(p.get_Children().get_Item(i));
  if (!e) throw std::bad_cast();
  return *e;
}

class FluentListenTest : public ::testing::Test {
 protected:
  // Runs before every test of the fixture, so one process may install the theme many times. The
  // brush lookups with P in the tests resolve against what is installed here.
  void SetUp() override { Fluent::Installiere(); }
};

TEST_F(FluentListenTest, TableStylesInOrderAndTheRegistrationOfAllThirteen) {
  const FluentListenTabelle& t = Tab();
  // The table has to be one shared object, because the theme check further down compares style
  // pointers with the ones read from it.
  EXPECT_EQ(&t, &FluentListen::Tabelle());
  // 830'000 is the 83 ms of the row fade: counted in ticks of 100 ns, 830'000 x 100 ns = 83 ms.
  // The fade test below picks its frame times around this length.
  EXPECT_EQ(t.ListenUebergang->get_Dauer(), Zeitspanne(830'000));
  // These three states are read-only from outside, so the property itself is reached through its
  // key. The same keys are what the helpers below use to force hover, focus and tree selection
  // without real input.
  const auto* zeiger = UIElement::IsPointerOverPropertyKey->get_Property();
  const auto* fokus = UIElement::IsFocusedPropertyKey->get_Property();
  const auto* baum = TreeViewItem::IsSelectedPropertyKey->get_Property();
  // These lists name the properties whose change updates a row's surface, text or menu look. One
  // list serves list, combo, tree and menu rows together, which is why it mixes properties of
  // several classes. The comparison includes the order.
  EXPECT_EQ(t.EintragZustaende, (Eigenschaftsliste{zeiger, fokus, UIElement::IsEnabledProperty, Selector::IsSelectedProperty,
                                                   ComboBoxItem::IsHighlightedProperty, baum,
                                                   MenuItem::IsSubmenuOpenProperty}));
  EXPECT_EQ(t.EintragTextZustaende,
            (Eigenschaftsliste{UIElement::IsEnabledProperty, Selector::IsSelectedProperty, baum,
                               Control::ForegroundProperty, ComboBoxItem::IsHighlightedProperty}));
  EXPECT_EQ(t.MenueZustaende, (Eigenschaftsliste{UIElement::IsEnabledProperty, fokus, MenuItem::IsSubmenuOpenProperty,
                                                 MenuItem::RoleProperty}));
  using V = std::vector<std::string>;
  // One entry per style of the family: the style, the type it must target and its setter names in
  // the order they were added. A setter added, dropped or moved in a style has to be repeated
  // here.
  const struct {
    StylePtr stil;
    const Typ* typ;
    V setter;
  } stile[] = {
      {t.ListBoxStil, &ListBox::KlassenTyp(), V{"Foreground", "Padding"}},
      {t.ListBoxItemStil, &ListBoxItem::KlassenTyp(),
       V{"Template", "Padding", "CornerRadius", "MinHeight", "HorizontalContentAlignment", "VerticalContentAlignment"}},
      {t.ComboBoxStil, &ComboBox::KlassenTyp(),
       V{"Template", "Background", "Foreground", "Padding", "CornerRadius", "BorderThickness", "MinHeight", "MinWidth",
         "HorizontalAlignment", "VerticalAlignment", "HorizontalContentAlignment", "VerticalContentAlignment"}},
      {t.TreeViewStil, &TreeView::KlassenTyp(), V{"Foreground", "Einrueckung", "Padding"}},
      {t.TreeViewItemStil, &TreeViewItem::KlassenTyp(),
       V{"Template", "Padding", "CornerRadius", "MinHeight", "VerticalContentAlignment"}},
      {t.TabControlStil, &TabControl::KlassenTyp(),
       V{"Background", "BorderBrush", "BorderThickness", "CornerRadius", "Padding", "Foreground"}},
      {t.TabItemStil, &TabItem::KlassenTyp(), V{"Template", "Padding", "CornerRadius", "MinHeight"}},
      {t.ExpanderStil, &Expander::KlassenTyp(),
       V{"Template", "Background", "BorderBrush", "BorderThickness", "CornerRadius", "Padding", "Foreground"}},
      {t.GroupBoxStil, &GroupBox::KlassenTyp(),
       V{"Template", "BorderBrush", "BorderThickness", "CornerRadius", "Padding", "Foreground"}},
      {t.MenuStil, &Menu::KlassenTyp(), V{"Foreground", "Padding"}},
      {t.ContextMenuStil, &ContextMenu::KlassenTyp(),
       V{"Background", "BorderBrush", "BorderThickness", "CornerRadius", "Padding", "MinWidth", "Foreground"}},
      {t.MenuItemStil, &MenuItem::KlassenTyp(), V{"Template", "Padding", "CornerRadius", "Foreground"}},
      {t.SeparatorStil, &Separator::KlassenTyp(), V{"Background", "Padding"}},
  };
  // A fresh theme holds nothing but what Trage enters, so each style found in it below must come
  // from that call.
  Theme theme(u"Probe");
  FluentListen::Trage(theme);
  for (const auto& s : stile) {
    SCOPED_TRACE(s.typ->Name());
    EXPECT_EQ(&s.stil->get_TargetType(), s.typ);
    // No style builds on another, so the setter names compared next are the whole style and no
    // inherited setters are left out.
    EXPECT_EQ(s.stil->get_BasedOn(), nullptr);
    EXPECT_EQ(Setter(s.stil), s.setter);
    // Compares pointers: the theme must hand out the very style object of the table, not an equal
    // copy.
    EXPECT_EQ(theme.StilFuer(s.typ), s.stil);
  }
  // The templates sit on their control types.
  const ControlTemplatePtr vorlagen[] = {t.ListBoxItemVorlage, t.TreeViewItemVorlage, t.ComboBoxVorlage,
                                         t.TabItemVorlage,     t.ExpanderKartenVorlage, t.GroupBoxVorlage,
                                         t.MenuItemVorlage};
  for (const auto& v : vorlagen) EXPECT_TRUE(v);
}

TEST_F(FluentListenTest, RadiusAndAbstandTakeAllFourOrTheDefaults) {
  // The four corners stand or fall together. In (1, -2, 3, 4) one negative corner discards the
  // other three as well, giving 8 all round. A finite corner that is too large is only capped, so
  // (5000, 0, 1, 2) becomes (1000, 0, 1, 2), but with a NaN beside it the 5000 no longer counts
  // and the result is 8 again. Infinity is not capped to 1000; it counts as unusable.
  const struct {
    std::optional<CornerRadius> r;
    CornerRadius erwartet;
  } radien[] = {{std::nullopt, CornerRadius(8)},
                {CornerRadius(1, 2, 3, 4), CornerRadius(1, 2, 3, 4)},
                {CornerRadius(1, -2, 3, 4), CornerRadius(8)},
                {CornerRadius(5000, 0, 0, NaN), CornerRadius(8)},
                {CornerRadius(5000, 0, 1, 2), CornerRadius(1000, 0, 1, 2)},
                {CornerRadius(std::numeric_limits<double>::infinity()), CornerRadius(8)}};
  for (const auto& f : radien) {
    // The value goes into the element's own dictionary, where the lookup starting at this element
    // finds it. In the nullopt case the dictionary stays empty and 8 is expected on every corner.
    Border b;
    auto res = ResourceDictionary::Neu();
    if (f.r) res->Setze(M().KlappRadius, *f.r);
    b.set_Resources(res);
    EXPECT_EQ(FluentListen::Radius(b, M().KlappRadius, 8, 8, 8, 8), f.erwartet);
  }
  // The same rule for the four sides of a Thickness, here with unequal defaults, so a mix-up of
  // sides would show: (-1, 0, 0, 0) has to give exactly (0, 2, 0, 2), and 5000 at the top is
  // capped to 1000 while the other sides stay.
  const struct {
    std::optional<Thickness> a;
    Thickness erwartet;
  } abstaende[] = {{std::nullopt, Thickness(0, 2, 0, 2)},
                   {Thickness(0, 5000, 0, 2), Thickness(0, 1000, 0, 2)},
                   {Thickness(-1, 0, 0, 0), Thickness(0, 2, 0, 2)},
                   {Thickness(NaN), Thickness(0, 2, 0, 2)}};
  for (const auto& f : abstaende) {
    Border b;
    auto res = ResourceDictionary::Neu();
    if (f.a) res->Setze(M().KlappAbstand, *f.a);
    b.set_Resources(res);
    EXPECT_EQ(FluentListen::Abstand(b, M().KlappAbstand, 0, 2, 0, 2), f.erwartet);
  }
  // Usable means finite and not negative. Zero counts as usable, which lets a resource switch
  // something off, and 1e300 passes too because the cap at 1000 is a separate step.
  for (const double x : {0.0, 1.0, 1e300}) EXPECT_TRUE(FluentListen::Brauchbar(x));
  for (const double x : {-0.5, NaN, std::numeric_limits<double>::infinity()}) EXPECT_FALSE(FluentListen::Brauchbar(x));
}

// The states of a list row in the order the case tables write them: enabled, selected, pointer
// over. {true, false, true} is an enabled, unselected row under the pointer.
struct Zeilenstand {
  bool an = true, gewaehlt = false, ueber = false;
};

// Resources and states are set before the template is built, so the first build already sees them
// and the row starts in its final look. Callers can then compare brushes by pointer; after a fade
// only the colours would match.
std::shared_ptr<ListBoxItem> Listeneintrag(const Zeilenstand& s, std::shared_ptr<ResourceDictionary> res = nullptr) {
  auto i = Gestylt<ListBoxItem>(Tab().ListBoxItemStil);
  if (res) i->set_Resources(res);
  i->set_Content(Wert(std::u16string(u"Eintrag")));
  i->SetValue(UIElement::IsEnabledProperty, s.an);
  i->SetValue(Selector::IsSelectedProperty, s.gewaehlt);
  i->SetValue(UIElement::IsPointerOverPropertyKey, s.ueber);
  Baue(*i);
  return i;
}

TEST_F(FluentListenTest, ListItemSurfaceMarkAndTextByState) {
  // Enabled state decides first, then selection, then the pointer. A disabled row has no surface
  // brush even when selected and hovered, yet keeps its mark, since the mark depends on selection
  // alone. An enabled idle row carries the transparent brush, which is not the same as null, and
  // the table keeps the two apart.
  const struct {
    Zeilenstand s;
    const PinselSchluessel* flaeche;  // null: none; &Trefferpinsel: the transparent brush
    bool transparent;
    bool marke;
  } faelle[] = {
      {{false, true, true}, nullptr, false, true},
      {{false, false, false}, nullptr, false, false},
      {{true, true, true}, &T().ZeileGewaehltUeber, false, true},
      {{true, true, false}, &T().ZeileGewaehlt, false, true},
      {{true, false, true}, &T().ZeileUeber, false, false},
      {{true, false, false}, nullptr, true, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.s.an << f.s.gewaehlt << f.s.ueber);
    auto i = Listeneintrag(f.s);
    auto flaeche = i->GetTemplateChild<Border>(u"PART_Flaeche");
    auto marke = i->GetTemplateChild<Border>(u"PART_Auswahl");
    ASSERT_TRUE(flaeche && marke);
    // Read once without running a frame: the states were in place before the build, so the target
    // brush itself is expected here and not a blend.
    const Pinselwert grund = flaeche->GetValue(Border::BackgroundProperty);
    if (f.flaeche) EXPECT_EQ(grund, P(*i, *f.flaeche));
    else if (f.transparent) EXPECT_EQ(grund, ListBoxItem::Trefferpinsel());
    else EXPECT_EQ(grund, nullptr);
    EXPECT_EQ(flaeche->GetValue(FrameworkElement::MarginProperty), Thickness(4, 2, 4, 2));
    EXPECT_EQ(marke->GetValue(Visual::VisibilityProperty), f.marke ? Visibility::Visible : Visibility::Hidden);
    EXPECT_EQ(marke->GetValue(FrameworkElement::WidthProperty), 3);
    EXPECT_EQ(marke->GetValue(FrameworkElement::HeightProperty), 16);
    // The corner radius is half the mark's width, 3 / 2 = 1.5, which rounds its ends fully.
    EXPECT_EQ(marke->GetValue(Border::CornerRadiusProperty), CornerRadius(1.5));
    EXPECT_EQ(marke->GetValue(Border::BackgroundProperty), P(*i, T().ZeileMarke));
    // The content has its own border, third in the root grid, with the same margin as the surface
    // but no background. Text colour is set here, so it reaches the content without touching the
    // item's own Foreground.
    auto& inhalt = Kind<Border>(Wurzel(*i), 2);
    EXPECT_EQ(inhalt.GetValue(Border::BackgroundProperty), nullptr);
    EXPECT_EQ(inhalt.GetValue(FrameworkElement::MarginProperty), Thickness(4, 2, 4, 2));
    // Only a row that is both enabled and selected switches to the selection text. In the other
    // cases the item's own Foreground passes through, whatever it is.
    EXPECT_EQ(inhalt.GetValue(Control::ForegroundProperty),
              f.s.an && f.s.gewaehlt ? P(*i, T().ZeileGewaehltText) : i->GetValue(Control::ForegroundProperty));
  }
}

TEST_F(FluentListenTest, TheMarkWidthRuleHidesOnlyOnZero) {
  // Zero is a deliberate choice and hides the mark, while an unusable width falls back to 3 and
  // stays visible: -2 and NaN both give 3. A width of 2000 is capped to 1000. The radius follows
  // the final width, so 5 gives 2.5 and a capped 1000 gives 500.
  const struct {
    double breite;
    double erwartet;
    Visibility sicht;
  } faelle[] = {{0, 0, Visibility::Hidden}, {-2, 3, Visibility::Visible}, {NaN, 3, Visibility::Visible},
                {5, 5, Visibility::Visible}, {2000, 1000, Visibility::Visible}};
  for (const auto& f : faelle) {
    auto res = ResourceDictionary::Neu();
    res->Setze(M().MarkeBreite, f.breite);
    // The row is enabled and selected, so the mark would be visible in all cases; a hidden one can
    // only come from the width.
    auto i = Listeneintrag({true, true, false}, res);
    auto marke = i->GetTemplateChild<Border>(u"PART_Auswahl");
    EXPECT_EQ(marke->GetValue(FrameworkElement::WidthProperty), f.erwartet);
    EXPECT_EQ(marke->GetValue(Border::CornerRadiusProperty), CornerRadius(f.erwartet / 2));
    EXPECT_EQ(marke->GetValue(Visual::VisibilityProperty), f.sicht);
  }
}

TEST_F(FluentListenTest, ThePointerOverASelectedRowFadesIn83ms) {
  auto i = Listeneintrag({true, true, false});
  // A fade advances with frames, so the row needs a host that supplies them. The frame at 1000
  // comes before the change, so the row is settled in its selected look when the pointer state
  // flips.
  test::Fensterbank bank(i, 200, 40);
  bank.Rahmen(1000);
  auto flaeche = i->GetTemplateChild<Border>(u"PART_Flaeche");
  const Pinselwert ziel = P(*i, T().ZeileGewaehltUeber);
  i->SetValue(UIElement::IsPointerOverPropertyKey, true);
  // 40 ms after the last frame the 83 ms fade cannot have finished, so the surface must still
  // differ from the target colour.
  bank.Rahmen(1040);
  const auto* mitte = dynamic_cast<const graphics::SolidColorBrush*>(flaeche->GetValue(Border::BackgroundProperty).get());
  const auto* zielfarbe = dynamic_cast<const graphics::SolidColorBrush*>(ziel.get());
  ASSERT_TRUE(mitte && zielfarbe);
  EXPECT_NE(mitte->get_Color(), zielfarbe->get_Color());
  bank.Rahmen(1090);
  // By 1200 the fade is over whether it is counted from the frame at 1000 or from the first one
  // after the change at 1040: 200 ms and 160 ms both exceed 83 ms.
  bank.Rahmen(1200);
  const auto* ende = dynamic_cast<const graphics::SolidColorBrush*>(flaeche->GetValue(Border::BackgroundProperty).get());
  ASSERT_TRUE(ende);
  // Compared by colour, because a fade blends new brushes and the surface need not end on the same
  // brush object as the target.
  EXPECT_EQ(ende->get_Color(), zielfarbe->get_Color());
}

// A tree row can be selected in two ways, through the selector's property and through its own
// read-only one. Both are set separately here so a test can show that either is enough.
std::shared_ptr<TreeViewItem> Baumzeile(bool listenwahl, bool eigeneWahl, bool offen, std::shared_ptr<ResourceDictionary> res) {
  auto i = Gestylt<TreeViewItem>(Tab().TreeViewItemStil);
  if (res) i->set_Resources(res);
  i->set_Content(Wert(std::u16string(u"Knoten")));
  i->SetValue(Selector::IsSelectedProperty, listenwahl);
  i->SetValue(TreeViewItem::IsSelectedPropertyKey, eigeneWahl);
  i->SetValue(TreeViewItem::IsExpandedProperty, offen);
  Baue(*i, 200, 40);
  return i;
}

TEST_F(FluentListenTest, TreeRowFrameOnAccentArrowAndItsOwnSelection) {
  graphics::BrushPtr akzent;
  ASSERT_TRUE(Fluent::Standardtheme(false)->get_Woerterbuch().TryGet(F().Akzent, akzent));
  const auto farbe = static_cast<const graphics::SolidColorBrush&>(*akzent).get_Color();
  // The frame needs two things: the row is selected, by either property, and its selection brush
  // has the accent's colour. The third case is selected twice but on another colour and gets no
  // frame; the fourth has the accent's colour but is not selected.
  const struct {
    bool listenwahl, eigeneWahl, gleich;
    bool rahmen;
  } faelle[] = {{true, false, true, true},  {false, true, true, true},   {true, true, false, false},
                {false, false, true, false}};
  for (const auto& f : faelle) {
    auto res = ResourceDictionary::Neu();
    // The matching brush is put together from the accent's red, green and blue channels with full
    // alpha, so the row has to recognise the accent by colour and not by finding the accent's own
    // resource key.
    res->Setze(T().ZeileGewaehlt, graphics::BrushPtr(f.gleich ? Fluent::Pinsel(0xFF000000u | (farbe.R << 16) |
                                                                                 (farbe.G << 8) | farbe.B)
                                                               : Fluent::Pinsel(0xFF102030)));
    auto i = Baumzeile(f.listenwahl, f.eigeneWahl, false, res);
    EXPECT_EQ(FluentListen::Gewaehlt(*i), f.listenwahl || f.eigeneWahl);
    EXPECT_EQ(FluentListen::AufAkzent(*i), f.rahmen);
    auto rahmen = i->GetTemplateChild<Border>(u"PART_Kaestchen");
    ASSERT_TRUE(rahmen);
    // The frame takes no extra room: its thickness of 1 is cancelled by the margin of -1 at the
    // left, top and bottom, and at the right 1 + 3 gives the same 4 as the unframed margin. The
    // arrow therefore does not shift when a row is selected.
    EXPECT_EQ(rahmen->GetValue(Border::BorderThicknessProperty), Thickness(f.rahmen ? 1 : 0));
    EXPECT_EQ(rahmen->GetValue(Border::CornerRadiusProperty), CornerRadius(f.rahmen ? 5 : 0));
    EXPECT_EQ(rahmen->GetValue(FrameworkElement::MarginProperty),
              f.rahmen ? Thickness(-1, -1, 3, -1) : Thickness(0, 0, 4, 0));
    EXPECT_EQ(rahmen->GetValue(Border::BorderBrushProperty), f.rahmen ? P(*i, T().ZeileGewaehltText) : nullptr);
    // The row shows the selection too.
    auto flaeche = i->GetTemplateChild<Border>(u"PART_Flaeche");
    EXPECT_EQ(flaeche->GetValue(Border::BackgroundProperty),
              f.listenwahl || f.eigeneWahl ? P(*i, T().ZeileGewaehlt) : ListBoxItem::Trefferpinsel());
  }
  // A disabled selected row is not on the accent.
  auto i = Baumzeile(true, false, false, nullptr);
  // The state changes after the row was built, and AufAkzent answers from the current state, so no
  // rebuild or frame is needed.
  i->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_FALSE(FluentListen::AufAkzent(*i));
  // The arrow follows IsExpanded.
  for (const bool offen : {false, true}) {
    auto z = Baumzeile(false, false, offen, nullptr);
    auto aufklapper = z->GetTemplateChild<Border>(u"PART_Aufklapper");
    ASSERT_TRUE(aufklapper);
    auto* glyphe = dynamic_cast<FluentGlyphe*>(aufklapper->get_Child().get());
    ASSERT_TRUE(glyphe);
    EXPECT_EQ(glyphe->GetValue(FluentGlyphe::FormProperty), offen ? GlyphenForm::PfeilUnten : GlyphenForm::PfeilRechts);
    // Flipping the state on the finished row must change the arrow at once, without a frame. Both
    // directions are covered, as the loop starts once closed and once open.
    z->SetValue(TreeViewItem::IsExpandedProperty, !offen);
    EXPECT_EQ(glyphe->GetValue(FluentGlyphe::FormProperty), !offen ? GlyphenForm::PfeilUnten : GlyphenForm::PfeilRechts);
    EXPECT_EQ(glyphe->GetValue(FluentGlyphe::FuellungProperty), P(*z, F().TextSekundaer));
  }
}

// Enabled and pointer state are set before the build so they show at once. The open state comes
// after it, when the popup and the other template parts exist.
std::shared_ptr<ComboBox> Klappfeld(bool an, bool offen, bool ueber, std::shared_ptr<ResourceDictionary> res = nullptr) {
  auto c = Gestylt<ComboBox>(Tab().ComboBoxStil);
  if (res) c->set_Resources(res);
  c->SetValue(UIElement::IsEnabledProperty, an);
  c->SetValue(UIElement::IsPointerOverPropertyKey, ueber);
  Baue(*c);
  if (offen) c->SetValue(ComboBox::IsDropDownOpenProperty, true);
  return c;
}

TEST_F(FluentListenTest, ComboBoxSurfaceChevronAndDropDown) {
  // Disabled wins over the pointer, and open wins over the pointer: the first case expects the
  // disabled surface although it is hovered, the second the pressed surface although it is
  // hovered.
  const struct {
    bool an, offen, ueber;
    const PinselSchluessel* flaeche;
  } faelle[] = {{false, false, true, &F().FlaecheAus},
                {true, true, true, &F().FlaecheGedrueckt},
                {true, false, true, &F().FlaecheUeber},
                {true, false, false, &F().Flaeche}};
  for (const auto& f : faelle) {
    // Built closed even for the open case, which opens only inside the window below. Its surface
    // then changes on a finished template and has to be checked after a fade.
    auto c = Klappfeld(f.an, false, f.ueber);
    auto flaeche = c->GetTemplateChild<Border>(u"PART_Flaeche");
    ASSERT_TRUE(flaeche);
    if (f.offen) {
      test::Fensterbank bank(c, 200, 60);
      bank.Rahmen(1000);
      c->set_IsDropDownOpen(true);
      // The frames run from 1030 to 1270, far longer than the 83 ms fade, so the surface has
      // settled when its colour is compared.
      for (std::int64_t t = 1030; t < 1300; t += 30) bank.Rahmen(t);
      const auto* b = dynamic_cast<const graphics::SolidColorBrush*>(flaeche->GetValue(Border::BackgroundProperty).get());
      const auto* e = dynamic_cast<const graphics::SolidColorBrush*>(P(*c, *f.flaeche).get());
      ASSERT_TRUE(b && e);
      EXPECT_EQ(b->get_Color(), e->get_Color());
      // Closes the drop-down while the window still exists, then skips the remaining checks, which
      // compare brush pointers and cover the closed field.
      c->set_IsDropDownOpen(false);
      continue;
    }
    EXPECT_EQ(flaeche->GetValue(Border::BackgroundProperty), P(*c, *f.flaeche));
    // The third child of the root holds the row with the arrow, and the arrow is the row's first
    // child. Moving either in the template breaks these lookups.
    auto& reihe = Kind<DockPanel>(Wurzel(*c), 2);
    auto& pfeil = Kind<FluentGlyphe>(reihe, 0);
    EXPECT_EQ(pfeil.GetValue(FluentGlyphe::FormProperty), GlyphenForm::PfeilUnten);
    EXPECT_EQ(pfeil.GetValue(FluentGlyphe::FuellungProperty), P(*c, f.an ? F().TextSekundaer : F().TextAus));
    EXPECT_EQ(pfeil.GetValue(FrameworkElement::MarginProperty), Thickness(0, 0, 11, 0));
    auto& rand = Kind<FluentRand>(Wurzel(*c), 1);
    EXPECT_EQ(rand.GetValue(FluentRand::RandProperty), P(*c, F().Rand));
    EXPECT_EQ(rand.GetValue(FluentRand::UntenProperty), P(*c, F().RandUnten));
    auto box = c->GetTemplateChild<Border>(u"PART_EditierHost");
    ASSERT_TRUE(box);
    // The host for the editing box draws no background, so the field's own surface and its state
    // colours stay visible behind it.
    EXPECT_EQ(box->GetValue(Border::BackgroundProperty), nullptr);
  }
  // The drop-down: 4 below its anchor, no minimum width, the surface rules.
  auto res = ResourceDictionary::Neu();
  // These values follow the shared rules: one corner of -1 rejects the whole radius, giving 8 on
  // every corner, while the padding's 5000 is finite and is only capped, giving (0, 1000, 0, 2).
  res->Setze(M().KlappRadius, CornerRadius(4, -1, 4, 4));
  res->Setze(M().KlappAbstand, Thickness(0, 5000, 0, 2));
  auto c = Klappfeld(true, false, false, res);
  auto popup = c->GetTemplateChild<Popup>(u"PART_Popup");
  auto liste = c->GetTemplateChild<Border>(u"PART_Liste");
  ASSERT_TRUE(popup && liste);
  EXPECT_EQ(popup->GetValue(Popup::VerticalOffsetProperty), 4);
  EXPECT_EQ(liste->GetValue(FrameworkElement::MinWidthProperty), 0);
  EXPECT_EQ(liste->GetValue(Border::BorderThicknessProperty), Thickness(1));
  EXPECT_EQ(liste->GetValue(Border::CornerRadiusProperty), CornerRadius(8));
  EXPECT_EQ(liste->GetValue(Border::PaddingProperty), Thickness(0, 1000, 0, 2));
  EXPECT_EQ(liste->GetValue(Border::BackgroundProperty), P(*c, T().KlappFlaeche));
  EXPECT_EQ(liste->GetValue(Border::BorderBrushProperty), P(*c, T().KlappRand));
}

// Open, the drop-down is at least as wide as its field, wider only for wider items; the
// surface itself keeps its minimum width 0 (the popup holds the width).
TEST_F(FluentListenTest, ComboBoxDropDownIsAtLeastAsWideAsItsField) {
  // At 200 the field is the wider part and sets the lower limit; at 40 the items are wider and the
  // list has to outgrow the field.
  for (const double breite : {200.0, 40.0}) {
    auto c = Gestylt<ComboBox>(Tab().ComboBoxStil);
    for (const char16_t* t : {u"Deutsch", u"English", u"Français"}) c->get_Items().Add(Wert(std::u16string(t)));
    c->SetValue(FrameworkElement::WidthProperty, breite);
    // The style sets a minimum width as well. This local 0 overrides it, otherwise the field might
    // not shrink to the 40 that the second pass expects.
    c->SetValue(FrameworkElement::MinWidthProperty, 0.0);
    c->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    c->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
    test::Fensterbank bank(c, 300, 240);
    bank.Rahmen(1000);
    c->set_IsDropDownOpen(true);
    for (std::int64_t t = 1030; t < 1300; t += 30) bank.Rahmen(t);
    auto liste = c->GetTemplateChild<Border>(u"PART_Liste");
    ASSERT_TRUE(liste);
    EXPECT_EQ(c->get_Lage().Width, breite);
    EXPECT_GE(liste->get_Lage().Width, breite) << breite;
    if (breite < 100) {
      // The margin of 20 makes sure the list follows its items: a list that merely copied the
      // field's width of 40 would pass the check above but not this one.
      EXPECT_GT(liste->get_Lage().Width, breite + 20);
    }
    EXPECT_EQ(liste->GetValue(FrameworkElement::MinWidthProperty), 0);
    c->set_IsDropDownOpen(false);
  }
}

// The states of a menu item in table order: enabled, open, focused, pointer over, then the role.
// An empty pair of braces gives an enabled, idle top-level item.
struct Menuestand {
  bool an = true, offen = false, fokus = false, ueber = false;
  MenuItemRole rolle = MenuItemRole::TopLevelItem;
};

std::shared_ptr<MenuItem> Menuepunkt(const Menuestand& s) {
  auto m = Gestylt<MenuItem>(Tab().MenuItemStil);
  m->set_Header(Wert(std::u16string(u"Datei")));
  m->SetValue(MenuItem::InputGestureTextProperty, std::u16string(u"Strg+O"));
  m->SetValue(UIElement::IsEnabledProperty, s.an);
  m->SetValue(UIElement::IsFocusedPropertyKey, s.fokus);
  m->SetValue(UIElement::IsPointerOverPropertyKey, s.ueber);
  m->SetValue(MenuItem::IsSubmenuOpenProperty, s.offen);
  Baue(*m, 200, 40);
  // Without a menu bar the item settles its role when its template is applied.
  m->SetValue(MenuItem::RolePropertyKey, s.rolle);
  return m;
}

TEST_F(FluentListenTest, MenuItemRowTextAndMargins) {
  using R = MenuItemRole;
  // Disabled beats everything and leaves the transparent brush. An open top-level header takes the
  // strong selection look, and does so with or without focus; an open header inside a submenu only
  // gets the hover surface. Focus beats the pointer. The margin depends on the role alone: (2, 0,
  // 2, 0) at the top level, (4, 2, 4, 2) in a submenu.
  const struct {
    Menuestand s;
    const PinselSchluessel* flaeche;  // null: the transparent brush
    const PinselSchluessel* text;
    Thickness rand;
  } faelle[] = {
      {{true, true, false, false, R::TopLevelHeader}, &T().ZeileGewaehltUeber, &T().ZeileGewaehltText, Thickness(2, 0, 2, 0)},
      {{true, true, true, false, R::TopLevelHeader}, &T().ZeileGewaehltUeber, &T().ZeileGewaehltText, Thickness(2, 0, 2, 0)},
      {{true, false, true, true, R::SubmenuItem}, &T().ZeileFokus, &T().ZeileFokusText, Thickness(4, 2, 4, 2)},
      {{true, false, false, true, R::SubmenuItem}, &T().ZeileUeber, &F().TextPrimaer, Thickness(4, 2, 4, 2)},
      {{true, true, false, false, R::SubmenuHeader}, &T().ZeileUeber, &F().TextPrimaer, Thickness(4, 2, 4, 2)},
      {{true, false, false, false, R::TopLevelItem}, nullptr, &F().TextPrimaer, Thickness(2, 0, 2, 0)},
      {{false, true, true, true, R::TopLevelHeader}, nullptr, &F().TextAus, Thickness(2, 0, 2, 0)},
      {{false, false, false, true, R::SubmenuItem}, nullptr, &F().TextAus, Thickness(4, 2, 4, 2)},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.s.an << f.s.offen << f.s.fokus << f.s.ueber << int(f.s.rolle));
    auto m = Menuepunkt(f.s);
    auto& zeile = Kind<Border>(Wurzel(*m), 0);
    test::Fensterbank bank(m, 200, 40);
    for (std::int64_t t = 1000; t < 1300; t += 30) bank.Rahmen(t);
    // Compared by colour because the surface may have faded into place during the frames above.
    EXPECT_EQ(Farbe(zeile.GetValue(Border::BackgroundProperty)),
              Farbe(f.flaeche ? P(*m, *f.flaeche) : ListBoxItem::Trefferpinsel()));
    EXPECT_EQ(zeile.GetValue(FrameworkElement::MarginProperty), f.rand);
    // The colour function is checked on its own first, then at the places that use it: the row's
    // text and the glyph at its start must both show that same brush.
    EXPECT_EQ(FluentListen::MenueTextFarbe(*m), P(*m, *f.text));
    auto& reihe = dynamic_cast<DockPanel&>(*zeile.get_Child());
    EXPECT_EQ(reihe.GetValue(Control::ForegroundProperty), P(*m, *f.text));
    EXPECT_EQ(Kind<FluentGlyphe>(reihe, 0).GetValue(FluentGlyphe::FuellungProperty), P(*m, *f.text));
    for (std::int32_t i = 0; i < reihe.get_Children().get_Count(); ++i) {
      if (auto* geste = dynamic_cast<TextBlock*>(reihe.get_Children().get_Item(i))) {
        // The shortcut text keeps the secondary colour in every state, disabled and open included,
        // while the rest of the row follows the state.
        EXPECT_EQ(geste->GetValue(Control::ForegroundProperty), P(*m, F().TextSekundaer));
      }
    }
  }
  // The submenu surface is at least 120 wide.
  auto m = Menuepunkt({});
  auto popup = m->GetTemplateChild<Popup>(u"PART_Popup");
  ASSERT_TRUE(popup);
  EXPECT_EQ(&Wurzel(*m), popup->get_VisualParent());
  // The surface hangs off the popup, not off the item's root, so it is reached through the popup
  // and cast to the Border that the template puts there.
  auto* flaeche = dynamic_cast<Border*>(popup->get_PopupKind());
  ASSERT_TRUE(flaeche);
  EXPECT_EQ(flaeche->GetValue(FrameworkElement::MinWidthProperty), 120);
  EXPECT_EQ(flaeche->GetValue(Border::BorderThicknessProperty), Thickness(1));
  EXPECT_EQ(flaeche->GetValue(Border::CornerRadiusProperty), FluentListen::Radius(*m, M().KlappRadius, 8, 8, 8, 8));
  EXPECT_EQ(flaeche->GetValue(Border::BackgroundProperty), P(*m, T().KlappFlaeche));
  // A theme switch reaches the surface in the overlay.
  m->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(true));
  EXPECT_EQ(flaeche->GetValue(Border::BackgroundProperty), P(*m, T().KlappFlaeche));
  EXPECT_NE(flaeche->GetValue(Border::BackgroundProperty), P(Border(), T().KlappFlaeche));
}

TEST_F(FluentListenTest, MenuTextColourNeedsAMenuItemWhenEnabled) {
  Border b;
  ListBoxItem fremd;
  // An enabled element is examined as a MenuItem, since open state and role decide its colour, and
  // any other type throws.
  EXPECT_THROW(FluentListen::MenueTextFarbe(fremd), std::bad_cast);
  fremd.SetValue(UIElement::IsEnabledProperty, false);
  // For a disabled element the colour is settled before the cast, so even a foreign type gets an
  // answer and nothing is thrown.
  EXPECT_EQ(FluentListen::MenueTextFarbe(fremd), P(fremd, F().TextAus));
}

// The item stands alone without a TabControl around it, so its placement is set directly through
// the read-only property's key, before the build like the other states.
std::shared_ptr<TabItem> Reiter(bool gewaehlt, bool an, bool ueber, TabStripPlacement lage,
                                std::shared_ptr<ResourceDictionary> res = nullptr) {
  auto r = Gestylt<TabItem>(Tab().TabItemStil);
  if (res) r->set_Resources(res);
  r->set_Header(Wert(std::u16string(u"Reiter")));
  r->SetValue(Selector::IsSelectedProperty, gewaehlt);
  r->SetValue(UIElement::IsEnabledProperty, an);
  r->SetValue(UIElement::IsPointerOverPropertyKey, ueber);
  r->SetValue(TabItem::TabStripPlacementPropertyKey, lage);
  Baue(*r, 100, 40);
  return r;
}

TEST_F(FluentListenTest, TabMarkSurfaceAndTextByStrokeStateAndPlacement) {
  using L = TabStripPlacement;
  // With a stroke of 0 the mark is hidden and the selected tab gets a filled surface instead; with
  // the default stroke of 3 the surface stays transparent and the mark shows. Strips at the top or
  // bottom put the mark on the opposite edge, 16 x 3; strips at the left or right put it on the
  // same side, 3 x 16. A mark width of 0 does not hide it as in a list row: the mark stretches
  // along the tab.
  const struct {
    std::optional<double> strich, markeBreite;
    bool gewaehlt, an, ueber;
    L lage;
    const PinselSchluessel* flaeche;  // null: transparent
    const PinselSchluessel* text;
    Visibility sicht;
    double w, h;
    HorizontalAlignment ha;
    VerticalAlignment va;
  } faelle[] = {
      {0.0, {}, true, true, false, L::Top, &T().ZeileGewaehlt, &T().ZeileGewaehltText, Visibility::Hidden, 16, 0,
       HorizontalAlignment::Center, VerticalAlignment::Bottom},
      {{}, {}, true, true, false, L::Top, nullptr, &F().TextPrimaer, Visibility::Visible, 16, 3,
       HorizontalAlignment::Center, VerticalAlignment::Bottom},
      {{}, {}, true, true, false, L::Bottom, nullptr, &F().TextPrimaer, Visibility::Visible, 16, 3,
       HorizontalAlignment::Center, VerticalAlignment::Top},
      {{}, {}, true, true, false, L::Left, nullptr, &F().TextPrimaer, Visibility::Visible, 3, 16,
       HorizontalAlignment::Left, VerticalAlignment::Center},
      {{}, {}, true, true, false, L::Right, nullptr, &F().TextPrimaer, Visibility::Visible, 3, 16,
       HorizontalAlignment::Right, VerticalAlignment::Center},
      {{}, 0.0, true, true, false, L::Top, nullptr, &F().TextPrimaer, Visibility::Visible, NaN, 3,
       HorizontalAlignment::Stretch, VerticalAlignment::Bottom},
      {{}, 0.0, true, true, false, L::Left, nullptr, &F().TextPrimaer, Visibility::Visible, 3, NaN,
       HorizontalAlignment::Left, VerticalAlignment::Stretch},
      {{}, {}, false, true, true, L::Top, &T().ZeileUeber, &F().TextSekundaer, Visibility::Hidden, 16, 3,
       HorizontalAlignment::Center, VerticalAlignment::Bottom},
      {{}, {}, true, false, true, L::Top, nullptr, &F().TextAus, Visibility::Visible, 16, 3,
       HorizontalAlignment::Center, VerticalAlignment::Bottom},
  };
  // NaN never equals itself, so a plain comparison would fail for the two stretched marks, where a
  // NaN size is what is expected.
  const auto gleich = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.strich.value_or(-1) << " " << int(f.lage) << f.gewaehlt << f.an << f.ueber);
    auto res = ResourceDictionary::Neu();
    // A metric is entered only where the case names one; an empty optional leaves the default in
    // force, which differs from entering 0.
    if (f.strich) res->Setze(M().ReiterStrich, *f.strich);
    if (f.markeBreite) res->Setze(M().MarkeBreite, *f.markeBreite);
    auto r = Reiter(f.gewaehlt, f.an, f.ueber, f.lage, res);
    auto& w = Wurzel(*r);
    EXPECT_EQ(Kind<Border>(w, 0).GetValue(Border::BackgroundProperty),
              f.flaeche ? P(*r, *f.flaeche) : ListBoxItem::Trefferpinsel());
    auto kopf = r->GetTemplateChild<ContentPresenter>(u"PART_Kopf");
    ASSERT_TRUE(kopf);
    EXPECT_EQ(kopf->GetValue(Control::ForegroundProperty), P(*r, *f.text));
    // The header's margin is the same in every case, also with a stroke of 0, so the text does not
    // move when the mark is restyled or hidden.
    EXPECT_EQ(kopf->GetValue(FrameworkElement::MarginProperty), Thickness(12, 6, 12, 9));
    auto& marke = Kind<Border>(w, 2);
    EXPECT_EQ(marke.GetValue(Visual::VisibilityProperty), f.sicht);
    EXPECT_PRED2(gleich, marke.GetValue(FrameworkElement::WidthProperty), f.w);
    EXPECT_PRED2(gleich, marke.GetValue(FrameworkElement::HeightProperty), f.h);
    EXPECT_EQ(marke.GetValue(FrameworkElement::HorizontalAlignmentProperty), f.ha);
    EXPECT_EQ(marke.GetValue(FrameworkElement::VerticalAlignmentProperty), f.va);
    // The mark keeps the accent colour even on the disabled tab; only the text turns to the
    // disabled colour.
    EXPECT_EQ(marke.GetValue(Border::BackgroundProperty), P(*r, F().Akzent));
  }
  // A placement change moves the mark at once.
  auto r = Reiter(true, true, false, L::Top);
  auto& marke = Kind<Border>(Wurzel(*r), 2);
  // Changed on the finished tab and checked without a frame: the mark turns from 16 x 3 to 3 x 16
  // and moves to the right edge immediately.
  r->SetValue(TabItem::TabStripPlacementPropertyKey, L::Right);
  EXPECT_EQ(marke.GetValue(FrameworkElement::WidthProperty), 3);
  EXPECT_EQ(marke.GetValue(FrameworkElement::HeightProperty), 16);
  EXPECT_EQ(marke.GetValue(FrameworkElement::HorizontalAlignmentProperty), HorizontalAlignment::Right);
  EXPECT_TRUE(FluentListen::Reiter::Senkrecht(*r));
  EXPECT_EQ(FluentListen::Reiter::Laenge(*r), 16);
}

TEST_F(FluentListenTest, ExpanderCardByDirectionAndState) {
  // The arrow points the way the card will move: closed Down points down and open Down points up,
  // with Up reversed. Left and Right behave like Down. A closed header rounds all its corners; an
  // open one rounds only those away from the content. The content drops its border on the side of
  // the header, so the seam is not drawn twice.
  const struct {
    ExpandDirection richtung;
    bool offen;
    GlyphenForm form;
    CornerRadius kopfEcken;
    Dock dock;
    Thickness inhaltRand;
    CornerRadius inhaltEcken;
  } faelle[] = {
      {ExpandDirection::Down, false, GlyphenForm::PfeilUnten, CornerRadius(4), Dock::Top, Thickness(1, 0, 1, 1),
       CornerRadius(0, 0, 4, 4)},
      {ExpandDirection::Down, true, GlyphenForm::PfeilOben, CornerRadius(4, 4, 0, 0), Dock::Top, Thickness(1, 0, 1, 1),
       CornerRadius(0, 0, 4, 4)},
      {ExpandDirection::Up, false, GlyphenForm::PfeilOben, CornerRadius(4), Dock::Bottom, Thickness(1, 1, 1, 0),
       CornerRadius(4, 4, 0, 0)},
      {ExpandDirection::Up, true, GlyphenForm::PfeilUnten, CornerRadius(0, 0, 4, 4), Dock::Bottom,
       Thickness(1, 1, 1, 0), CornerRadius(4, 4, 0, 0)},
      {ExpandDirection::Left, true, GlyphenForm::PfeilOben, CornerRadius(4, 4, 0, 0), Dock::Top, Thickness(1, 0, 1, 1),
       CornerRadius(0, 0, 4, 4)},
      {ExpandDirection::Right, false, GlyphenForm::PfeilUnten, CornerRadius(4), Dock::Top, Thickness(1, 0, 1, 1),
       CornerRadius(0, 0, 4, 4)},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << int(f.richtung) << f.offen);
    auto e = Gestylt<Expander>(Tab().ExpanderStil);
    e->set_Header(Wert(std::u16string(u"Mehr")));
    e->set_Content(Wert(std::u16string(u"Inhalt")));
    e->SetValue(Expander::ExpandDirectionProperty, f.richtung);
    // Direction and open state are fixed before the build, so the template starts in its final
    // shape and no frame has to run.
    e->set_IsExpanded(f.offen);
    Baue(*e, 200, 120);
    auto zeile = e->GetTemplateChild<Border>(u"PART_Kopfzeile");
    ASSERT_TRUE(zeile);
    EXPECT_EQ(zeile->GetValue(Border::CornerRadiusProperty), f.kopfEcken);
    EXPECT_EQ(zeile->GetValue(DockPanel::DockProperty), f.dock);
    EXPECT_EQ(zeile->GetValue(FrameworkElement::MinHeightProperty), 48);
    EXPECT_EQ(zeile->GetValue(Border::BackgroundProperty), P(*e, F().Flaeche));
    auto& reihe = dynamic_cast<DockPanel&>(*zeile->get_Child());
    EXPECT_EQ(Kind<FluentGlyphe>(reihe, 0).GetValue(FluentGlyphe::FormProperty), f.form);
    // This template's root is a DockPanel, so Wurzel, which insists on a Grid, cannot be used
    // here. The header comes first among the children and the content second.
    auto* wurzel = dynamic_cast<DockPanel*>(e->GetVisualChild(0));
    ASSERT_TRUE(wurzel);
    auto& inhalt = Kind<Border>(*wurzel, 1);
    EXPECT_EQ(inhalt.GetValue(Border::BorderThicknessProperty), f.inhaltRand);
    EXPECT_EQ(inhalt.GetValue(Border::CornerRadiusProperty), f.inhaltEcken);
    // A closed card collapses its content instead of hiding it, so it takes no room. Its border
    // and corners are the same open or closed.
    EXPECT_EQ(inhalt.GetValue(Visual::VisibilityProperty), f.offen ? Visibility::Visible : Visibility::Collapsed);
    EXPECT_EQ(inhalt.GetValue(Border::BackgroundProperty), P(*e, F().AltFlaeche));
  }
}

TEST_F(FluentListenTest, GroupBoxHeaderIsSemiboldWhateverItInherits) {
  auto g = Gestylt<GroupBox>(Tab().GroupBoxStil);
  // A light weight on the group box would be inherited by its header. The expected 600 shows that
  // the template sets the weight on the header itself and so overrides what comes from above.
  g->SetValue(Control::FontWeightProperty, 300);
  g->set_Header(Wert(std::u16string(u"Gruppe")));
  Baue(*g, 200, 100);
  auto kopf = g->GetTemplateChild<ContentPresenter>(u"PART_Kopf");
  ASSERT_TRUE(kopf);
  EXPECT_EQ(kopf->GetValue(Control::FontWeightProperty), 600);
  // The radius was not set here, so the 4 comes from the style.
  EXPECT_EQ(g->GetValue(Control::CornerRadiusProperty), CornerRadius(4));
}

}  // namespace
}  // namespace ostrel::ui
