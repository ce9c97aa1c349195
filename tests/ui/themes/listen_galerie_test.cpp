// The list family drawn: list and tree rows, combo boxes, menu items, tabs at the four
// placements, expander cards, a group box and column headers in their states, one sheet
// per theme. Contents are icons so the sheets need no font; the icons take the text brush.
// Every key the sheet reads exists in both themes (search box, notification cards and
// snackbar included); light, dark, light gives the light
// pixels back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/themes/bogen.h"
#include "tests/ui/themes/kontrast.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/items/tab_control.h"
#include "ui/controls/items/tree_view.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/zelltext.h"
#include "ui/layout/wrap_panel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_gitter.h"
#include "ui/themes/fluent_karten.h"
#include "ui/themes/fluent_vorschlag.h"
#include "ui/controls/benachrichtigung.h"
#include "ui/controls/items/auto_complete_box.h"
#include "ui/themes/fluent_listen.h"
#include "ui/themes/fluent_vorlagen.h"
#include "ui/controls/border.h"
#include "ui/controls/theme_schluessel.h"
#include "graphics/pfad.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui {
namespace {

const FluentListenTabelle& Tab() { return FluentListen::Tabelle(); }

// Makes a new icon per call, because an element can hang in one place of a tree only. The fixed
// size of 16 by 16 keeps the drawing independent of the geometry passed in.
Wert Bild(const graphics::GeometryPtr& g = Symbole::PfeilRechts()) {
  auto p = std::make_shared<PathIcon>();
  p->SetValue(PathIcon::DataProperty, g);
  p->SetValue(FrameworkElement::WidthProperty, 16.0);
  p->SetValue(FrameworkElement::HeightProperty, 16.0);
  return Wert(std::move(p));
}

// Filled by position in the tables below: {} is at rest, {true, true} hovered, {false} disabled
// and {true, false, true} focused. A new member belongs at the end, or these lists change their
// meaning.
struct Zustand {
  bool an = true, ueber = false, fokus = false;
};

// Hover and visible focus are written through their property keys, so the test puts a control into
// these states without a pointer or a keyboard. The three values are written in every call, so
// none is left over from before.
void Setze(Control& c, const Zustand& s) {
  c.SetValue(UIElement::IsEnabledProperty, s.an);
  c.SetValue(UIElement::IsPointerOverPropertyKey, s.ueber);
  c.SetValue(Control::IsFocusVisiblePropertyKey, s.fokus);
}

// A recipe rather than a control: Bogen runs mache anew for each sheet, so no control carries
// state from one theme to the next. The size must not exceed Feld in either direction, or the
// control would reach into the neighbouring cells.
struct Zelle {
  std::string was;
  std::function<std::shared_ptr<Control>()> mache;
  double w, h;
  std::function<void(Control&)> danach = nullptr;  // after the template is built
};

// The style goes on first; what the caller sets afterwards are local values, which take precedence
// over those of the style.
template <class C>
std::shared_ptr<C> Mit(const StylePtr& stil) {
  auto c = std::make_shared<C>();
  c->SetValue(FrameworkElement::StyleProperty, stil);
  return c;
}

// The position in this list is the place on the sheet, so a cell added in the middle moves the
// ones after it and changes the stored images. The lambdas capture their table row by value,
// because the tables are locals of this function and gone by the time Bogen calls them.
std::vector<Zelle> Zellen() {
  std::vector<Zelle> z;
  // These seven states serve the list rows and the tree rows, and the tabs pick five of them by
  // index; reordering the table changes which states the tabs show.
  const struct {
    const char* name;
    Zustand s;
    bool gewaehlt;
  } zeilen[] = {{"normal", {}, false},           {"ueber", {true, true}, false},
                {"gewaehlt", {}, true},          {"gewaehlt ueber", {true, true}, true},
                {"fokus", {true, false, true}, false}, {"aus", {false}, false},
                {"aus gewaehlt", {false}, true}};
  for (const auto& r : zeilen) {
    z.push_back({std::string("liste ") + r.name,
                 [r] {
                   auto i = Mit<ListBoxItem>(Tab().ListBoxItemStil);
                   i->set_Content(Bild());
                   i->SetValue(Selector::IsSelectedProperty, r.gewaehlt);
                   Setze(*i, r.s);
                   return i;
                 },
                 100, 36});
  }
  for (const auto& r : zeilen) {
    z.push_back({std::string("baum ") + r.name,
                 [r] {
                   auto i = Mit<TreeViewItem>(Tab().TreeViewItemStil);
                   i->set_Content(Bild());
                   // The flag alone makes the row look like a parent, without children being
                   // added. Expansion follows the selection, so the sheet shows collapsed and
                   // expanded rows without extra cells.
                   i->SetValue(TreeViewItem::HatKinderPropertyKey, true);
                   i->SetValue(TreeViewItem::IsExpandedProperty, r.gewaehlt);
                   i->SetValue(Selector::IsSelectedProperty, r.gewaehlt);
                   Setze(*i, r.s);
                   return i;
                 },
                 100, 36});
  }
  // The empty optional is the third state of the box, neither checked nor unchecked.
  for (const std::optional<bool> haken : {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
    z.push_back({"baum haken",
                 [haken] {
                   auto i = Mit<TreeViewItem>(Tab().TreeViewItemStil);
                   i->set_Content(Bild());
                   i->SetValue(TreeViewItem::HatHakenPropertyKey, true);
                   i->SetValue(TreeViewItem::IsCheckedPropertyKey, haken);
                   // An empty optional compared with true gives false, so of the three rows the
                   // checked one alone is selected.
                   i->SetValue(Selector::IsSelectedProperty, haken == true);
                   return i;
                 },
                 120, 36,
                 [](Control& c) {
                   // The theme registers the check box's style only once the basic groups are
                   // wired into it; until then the sheet gives the row's box that style itself.
                   auto rahmen = c.GetTemplateChild<Border>(u"PART_Kaestchen");
                   if (rahmen && rahmen->get_Child())
                     rahmen->get_Child()->SetValue(FrameworkElement::StyleProperty, FluentVorlagen::Tabelle().CheckBoxStil);
                 }});
  }
  const struct {
    const char* name;
    Zustand s;
    bool offen;
  } felder[] = {{"normal", {}, false}, {"ueber", {true, true}, false}, {"offen", {true, true}, true},
                {"fokus", {true, false, true}, false}, {"aus", {false}, false}};
  for (const auto& f : felder) {
    z.push_back({std::string("klappfeld ") + f.name,
                 [f] {
                   auto c = Mit<ComboBox>(Tab().ComboBoxStil);
                   Setze(*c, f.s);
                   return c;
                 },
                 100, 32,
                 [f](Control& c) {
                   // The surface only: the drop-down itself opens into a window's overlay.
                   if (f.offen) c.SetValue(ComboBox::IsDropDownOpenProperty, true);
                 }});
  }
  using R = MenuItemRole;
  // The last row is disabled, hovered and checked at once, so it shows how the disabled look
  // combines with the other two.
  const struct {
    const char* name;
    Zustand s;
    R rolle;
    bool offen, haken, fokussiert;
  } menues[] = {{"kopf offen", {}, R::TopLevelHeader, true, false, false},
                {"kopf", {}, R::TopLevelHeader, false, false, false},
                {"punkt ueber", {true, true}, R::SubmenuItem, false, false, false},
                {"punkt fokus", {}, R::SubmenuItem, false, false, true},
                {"punkt haken", {}, R::SubmenuItem, false, true, false},
                {"untermenue offen", {}, R::SubmenuHeader, true, false, false},
                {"aus", {false, true}, R::SubmenuItem, false, true, false}};
  for (const auto& m : menues) {
    z.push_back({std::string("menue ") + m.name,
                 [m] {
                   auto i = Mit<MenuItem>(Tab().MenuItemStil);
                   i->set_Header(Bild());
                   i->SetValue(MenuItem::IsCheckableProperty, m.haken);
                   i->SetValue(MenuItem::IsCheckedProperty, m.haken);
                   Setze(*i, m.s);
                   return i;
                 },
                 110, 36,
                 [m](Control& c) {
                   // The role, the focus and the open submenu are set on a built item, so the
                   // template has to follow the change; the frames Bogen runs afterwards let it
                   // settle.
                   c.SetValue(MenuItem::RolePropertyKey, m.rolle);
                   c.SetValue(UIElement::IsFocusedPropertyKey, m.fokussiert);
                   c.SetValue(MenuItem::IsSubmenuOpenProperty, m.offen);
                 }});
  }
  for (const TabStripPlacement lage :
       {TabStripPlacement::Top, TabStripPlacement::Bottom, TabStripPlacement::Left, TabStripPlacement::Right}) {
    // Indices 0, 1, 2, 5 and 6 are rest, hover, selected, disabled and disabled selected. With
    // four placements that makes 20 cells.
    for (const auto& r : {zeilen[0], zeilen[1], zeilen[2], zeilen[5], zeilen[6]}) {
      z.push_back({std::string("reiter ") + r.name,
                   [r, lage] {
                     auto t = Mit<TabItem>(Tab().TabItemStil);
                     t->set_Header(Bild());
                     t->SetValue(Selector::IsSelectedProperty, r.gewaehlt);
                     t->SetValue(TabItem::TabStripPlacementPropertyKey, lage);
                     Setze(*t, r.s);
                     return t;
                   },
                   64, 40});
    }
  }
  // Both directions appear closed and open. The open card gets a height of 100 instead of 48, so
  // that its content has room below or above the header.
  for (const ExpandDirection richtung : {ExpandDirection::Down, ExpandDirection::Up}) {
    for (const bool offen : {false, true}) {
      z.push_back({"karte",
                   [richtung, offen] {
                     auto e = Mit<Expander>(Tab().ExpanderStil);
                     e->set_Header(Bild());
                     e->set_Content(Bild(Symbole::Haken()));
                     e->SetValue(Expander::ExpandDirectionProperty, richtung);
                     e->set_IsExpanded(offen);
                     return e;
                   },
                   110, offen ? 100.0 : 48.0});
    }
  }
  z.push_back({"gruppe",
               [] {
                 auto g = Mit<GroupBox>(Tab().GroupBoxStil);
                 g->set_Header(Bild());
                 g->set_Content(Bild(Symbole::Haken()));
                 return g;
               },
               110, 90});
  // An empty sort direction stands for an unsorted column; the other rows cover both directions,
  // one with hover and one disabled.
  const struct {
    const char* name;
    std::optional<ListSortDirection> s;
    Zustand z;
  } koepfe[] = {{"kopf", std::nullopt, {}},
                {"kopf auf", ListSortDirection::Ascending, {}},
                {"kopf ab ueber", ListSortDirection::Descending, {true, true}},
                {"kopf aus", ListSortDirection::Ascending, {false}}};
  for (const auto& k : koepfe) {
    z.push_back({std::string("gitter ") + k.name,
                 [k] {
                   auto h = Mit<DataGridColumnHeader>(FluentGitter::Tabelle().DataGridColumnHeaderStil);
                   h->SetValue(Control::PaddingProperty, Thickness(12, 0, 12, 0));
                   h->SetValue(DataGridColumnHeader::SortDirectionPropertyKey, k.s);
                   Setze(*h, k.z);
                   return h;
                 },
                 100, 32});
  }
  // Search boxes at rest and with the field focused; cards without text, one per type.
  for (const bool fokus : {false, true}) {
    // The focus flag belongs to the search box and is set after the build for both cells, so the
    // resting one receives an explicit false.
    z.push_back({"suche",
                 [] { return Mit<SearchBox>(FluentVorschlag::Tabelle().SearchBoxStil); },
                 110, 32,
                 [fokus](Control& c) { c.SetValue(SearchBox::FeldFokussiertPropertyKey, fokus); }});
  }
  for (const NotificationType art : {NotificationType::Information, NotificationType::Success,
                                     NotificationType::Warning, NotificationType::Error}) {
    z.push_back({"benachrichtigung",
                 [art] {
                   auto n = Mit<NotificationCard>(FluentKarten::Tabelle().NotificationCardStil);
                   n->SetValue(NotificationCard::NotificationTypeProperty, art);
                   // The local minimum of 0 overrides one from the style, so the card can take the
                   // cell's width of 110. The snackbar below needs the same.
                   n->SetValue(FrameworkElement::MinWidthProperty, 0.0);
                   return n;
                 },
                 110, 56});
  }
  z.push_back({"hinweisleiste",
               [] {
                 auto s = Mit<Snackbar>(FluentKarten::Tabelle().SnackbarStil);
                 s->SetValue(FrameworkElement::MinWidthProperty, 0.0);
                 return s;
               },
               110, 40});
  return z;
}

// Side of a square cell in sheet pixels. Controls are centred in it: one of 100 by 36 starts 10
// from the left and 42 from the top.
constexpr int Feld = 120;

// `wurzel`: resources over every cell (the contrast colours).
std::vector<std::uint32_t> Bogen(const ThemePtr& theme, int spalten, int& breite, int& hoehe,
                                 const std::shared_ptr<ResourceDictionary>& wurzel = nullptr) {
  const auto zellen = Zellen();
  // Rounds up so that a started row counts in full: the 65 cells at 10 columns give 74 / 10 = 7
  // rows and a sheet of 1200 by 840 pixels.
  const int zeilen = static_cast<int>((zellen.size() + spalten - 1) / spalten);
  breite = spalten * Feld;
  hoehe = zeilen * Feld;
  raster::PixelFlaeche bild(breite, hoehe);
  // The ground is laid before the first cell and gets the same theme and resources as the cells,
  // since translucent fills blend with what lies under them.
  test::Grundiere(bild, theme, wurzel);
  raster::Rasterisierer r;
  for (std::size_t i = 0; i < zellen.size(); ++i) {
    auto c = zellen[i].mache();
    // Comes before the theme, the size and the first frame, because it removes the style and sets
    // it again under the new resources; the template built in the first frame is then the one that
    // uses them.
    if (wurzel) test::UnterWurzel(*c, wurzel);
    c->SetValue(FrameworkElement::ThemeProperty, theme);
    c->SetValue(FrameworkElement::WidthProperty, zellen[i].w);
    c->SetValue(FrameworkElement::HeightProperty, zellen[i].h);
    SCOPED_TRACE(zellen[i].was);
    // Each cell has a bench of its own that ends with the loop pass, so no focus, clock or open
    // drop-down reaches the next cell.
    test::Fensterbank bank(c, zellen[i].w, zellen[i].h);
    bank.Rahmen(1000);
    // Runs after the first frame, when the template parts that some of these functions look up
    // exist.
    if (zellen[i].danach) zellen[i].danach(*c);
    // Changes made after the build fade: let them settle.
    for (std::int64_t t = 1050; t < 1400; t += 50) bank.Rahmen(t);
    graphics::DrawingContext dc;
    // Cell 23 at 10 columns sits in column 3 of row 2. Being 110 by 36, it starts at x = 360 + 5 =
    // 365 and y = 240 + 42 = 282.
    const double x = static_cast<double>(i % spalten) * Feld + (Feld - zellen[i].w) / 2;
    const double y = static_cast<double>(i / spalten) * Feld + (Feld - zellen[i].h) / 2;
    // The control draws from its own origin, so the shift to its cell is pushed around the drawing
    // and popped again before the list is closed.
    dc.PushTransform(graphics::Matrix::CreateTranslation(x, y));
    c->Zeichne(&dc);
    dc.Pop();
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  }
  // Copies the pixels, because the surface is a local and ends with this function.
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

class FluentListenGalerie : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
};

// A rounded box drawn the way a border draws its fill, straight into a drawing list.
struct Kasten {
  // The box is in pixels of the finished picture. The brush is named by its key, so one
  // description serves both themes; Gerade looks it up at the control under test.
  graphics::Rect r;
  double radius;
  const PinselSchluessel* pinsel;
};

// Draws the boxes in list order, so a mark has to come after the surface it lies on. The result is
// compared pixel by pixel with Gezeichnet, and the two must therefore share the ground colour, the
// scale and the rasteriser.
std::vector<std::uint32_t> Gerade(const std::vector<Kasten>& kaesten, const FrameworkElement& quelle, int w, int h) {
  raster::PixelFlaeche bild(w, h);
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  for (const Kasten& k : kaesten) {
    graphics::BrushPtr p;
    // A key that is not found leaves its box out; the comparison then shows the gap if the control
    // did draw something there.
    if (!quelle.TryFindResource(*k.pinsel, p)) continue;
    const bool rund = k.radius > 0;
    auto g = graphics::PathGeometry::EigenerPuffer(rund, 1, graphics::FillRule::EvenOdd);
    const CornerRadius a = CornerRadius(k.radius).Aussen(k.r.Width, k.r.Height);
    // The outline is built from the box's size with its origin at 0, 0, and the translation below
    // moves it into place. Adding the position here as well would shift it twice.
    CornerRadius::Setze(*g, 0,
                        CornerRadius::Berechne(CornerRadius::ZuEllipsen(a.TopLeft, a.TopRight, a.BottomRight, a.BottomLeft),
                                               {0, 0, k.r.Width, k.r.Height}),
                        rund);
    g->Fertig();
    dc.PushTransform(graphics::Matrix::CreateTranslation(k.r.X, k.r.Y));
    dc.DrawGeometry(p, nullptr, g);
    dc.Pop();
  }
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

// Callers set theme, selection and placement before this call, so the first frame already builds
// the final state. That is why one frame is enough here, while Bogen adds more for changes made
// after the build.
std::vector<std::uint32_t> Gezeichnet(const std::shared_ptr<Control>& c, int w, int h) {
  c->SetValue(FrameworkElement::WidthProperty, double(w));
  c->SetValue(FrameworkElement::HeightProperty, double(h));
  test::Fensterbank bank(c, w, h);
  bank.Rahmen(1000);
  raster::PixelFlaeche bild(w, h);
  // The same ground as in Gerade; a different value would make the pictures differ in every
  // uncovered pixel.
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  c->Zeichne(&dc);
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

// Cells without text: the row surface with its mark, and the tab mark at each placement,
// equal the boxes the templates describe, drawn straight.
TEST_F(FluentListenGalerie, TextFreeCellsEqualTheirBoxesDrawnStraight) {
  const ThemeFarben& T = ThemeFarben::Alle();
  const FluentFarben& F = Fluent::Farben::Alle();
  for (const bool dunkel : {false, true}) {
    auto zeile = Mit<ListBoxItem>(Tab().ListBoxItemStil);
    zeile->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(dunkel));
    zeile->SetValue(Selector::IsSelectedProperty, true);
    // Stays at 0, square corners, unless the theme supplies a radius. The comparison below uses
    // the top left value for the whole box, so it expects a uniform radius.
    CornerRadius rz(0);
    zeile->TryFindResource(ThemeMasse::Alle().ZeileRadius, rz);
    const auto ist = Gezeichnet(zeile, 100, 36);
    // In a row of 100 by 36 the surface keeps 4 free at the sides and 2 above and below, which
    // leaves 92 by 32. The mark is 3 wide and 16 high, centred at (36 - 16) / 2 = 10, and its
    // radius of 1.5 is half its width.
    EXPECT_EQ(ist, Gerade({{{4, 2, 92, 32}, rz.TopLeft, &T.ZeileGewaehlt}, {{4, 10, 3, 16}, 1.5, &T.ZeileMarke}},
                          *zeile, 100, 36));
    // For a tab of 64 by 40 the mark lies centred along one edge: (64 - 16) / 2 = 24 across or (40
    // - 16) / 2 = 12 down. At the top placement it ends at the lower edge, 40 - 3 = 37, and at the
    // right one at the right edge, 64 - 3 = 61.
    const struct {
      TabStripPlacement lage;
      graphics::Rect marke;
    } reiter[] = {{TabStripPlacement::Top, {24, 37, 16, 3}},
                  {TabStripPlacement::Bottom, {24, 0, 16, 3}},
                  {TabStripPlacement::Left, {0, 12, 3, 16}},
                  {TabStripPlacement::Right, {61, 12, 3, 16}}};
    for (const auto& f : reiter) {
      auto t = Mit<TabItem>(Tab().TabItemStil);
      t->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(dunkel));
      t->SetValue(Selector::IsSelectedProperty, true);
      t->SetValue(TabItem::TabStripPlacementPropertyKey, f.lage);
      // The mark is the one box expected, so a selected tab that drew a surface of its own would
      // fail here. The placement is streamed as a number to tell the four cases apart.
      EXPECT_EQ(Gezeichnet(t, 64, 40), Gerade({{f.marke, 1.5, &F.Akzent}}, *t, 64, 40)) << int(f.lage);
    }
  }
}

TEST_F(FluentListenGalerie, EveryStateOnALightAndADarkSheet) {
  for (const bool dunkel : {false, true}) {
    int b = 0, h = 0;
    const auto pixel = Bogen(Fluent::Standardtheme(dunkel), 10, b, h);
    // Width and height are filled in by Bogen and handed on with the pixels. A mismatch does not
    // stop the loop, so the dark sheet is compared even when the light one differs.
    EXPECT_TRUE(graphics::test::GleichSollbild(dunkel ? "ui/themes/listen_dunkel" : "ui/themes/listen_hell", b, h, pixel));
  }
}

// The same sheet under the contrast colours keeps to the eight (its cells carry symbols,
// no texts).
TEST_F(FluentListenGalerie, ContrastSheetHoldsOnlyTheEightColours) {
  const Systemfarben& s = test::Kontrastfarben();
  int b = 0, h = 0;
  // The light theme stays in place and the colours come from the resources over each cell, so a
  // brush that does not go through a key keeps its light value and turns up as a foreign pixel.
  const auto pixel = Bogen(Fluent::Standardtheme(false), 10, b, h, test::Kontrastwoerterbuch(s));
  // The stored image fixes which of the colours goes where, which the count below cannot tell: it
  // merely looks for colours outside the permitted set.
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/themes/listen_kontrast", b, h, pixel));
  EXPECT_EQ(test::FremdePixel(pixel, b, h, s), 0);
}

TEST_F(FluentListenGalerie, NoKeyTheSheetsReadIsMissing) {
  // The sheets are drawn for their lookups alone and the pixels are dropped. Both themes run
  // inside one call, so a name reported from either of them makes the list non-empty, and the
  // failure prints it.
  const auto namen = test::Fehlgriffe([] {
    for (const bool dunkel : {false, true}) {
      int b = 0, h = 0;
      (void)Bogen(Fluent::Standardtheme(dunkel), 10, b, h);
    }
  });
  EXPECT_EQ(namen, std::vector<std::string>{});
}

}  // namespace
}  // namespace ostrel::ui
