// Pictures of the list controls drawn by the window renderer: a list with a selection
// and the drop marker of a running drag, tab strips in the four placements, a combo
// box closed and open, and tree rows with check boxes and expanders. Rows are coloured bars (no text), so the pictures do not depend
// on fonts. The marker's pixels are checked against a 2-unit rectangle drawn straight
// into a drawing list at the computed insertion point.
#include <gtest/gtest.h>

#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "ui/controls/border.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/auto_complete_box.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/tab_control.h"
#include "ui/controls/items/tree_view.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/drag_drop.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

// The left alignment keeps the bar at the edge instead of centred in its slot. A null brush leaves
// the background unset for a binding to fill, as the check box template does.
std::shared_ptr<Border> Balken(double breite, double hoehe, const graphics::BrushPtr& p) {
  auto b = std::make_shared<Border>();
  b->SetValue(FrameworkElement::WidthProperty, breite);
  b->SetValue(FrameworkElement::HeightProperty, hoehe);
  b->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  b->SetValue(Border::BackgroundProperty, p);
  return b;
}

// A data template: a bar whose length and colour follow the integer item.
DataTemplatePtr Balkenvorlage() {
  // The template is shared, while each call builds a new bar. Item 3 is 30 + 3 × 18 = 84 units
  // long with green 150. From 14 on, green exceeds 255 and wraps: item 20 gets 320 - 256 = 64. An
  // item that is no integer is drawn like 0.
  static const DataTemplatePtr v = std::make_shared<const DataTemplate>(nullptr, [](const Wert& w) -> std::shared_ptr<UIElement> {
    const auto* z = w.Als<std::int64_t>();
    const std::int64_t n = z ? *z : 0;
    auto b = Balken(30.0 + static_cast<double>(n % 7) * 18, 12, Farbe(40, static_cast<std::uint8_t>(120 + n * 10), 90));
    b->SetValue(FrameworkElement::MarginProperty, Thickness(6, 4, 6, 4));
    return b;
  });
  return v;
}

// Makes the selection visible by setting backgrounds from the test. It reaches only rows that have
// a container, so a frame has to be laid out first, and it has to run again after a change of
// selection. Rows no longer selected get their local background cleared.
void FaerbeAuswahl(Selector& s) {
  static const auto blau = Farbe(190, 215, 245);
  for (std::int32_t i = 0; i < s.get_Items().get_Count(); ++i)
    if (auto* c = s.get_ItemContainerGenerator().ContainerFromIndex(i)) {
      if (Selector::GetIsSelected(c))
        c->SetValue(Control::BackgroundProperty, blau);
      else
        c->ClearValue(Control::BackgroundProperty);
    }
}

// Joins one window root with input handling and a renderer, without a real window. The root is
// declared first because the other two are constructed from it.
struct Fenster {
  std::shared_ptr<Fensterwurzel> wurzel;
  EingabeVerwaltung eingabe;
  std::unique_ptr<Darstellung> darstellung;
  double w, h;
  std::int64_t zeit = 0;
  Fenster(std::shared_ptr<UIElement> inhalt, double w, double h)
      : wurzel(std::make_shared<Fensterwurzel>(inhalt)), eingabe(wurzel),
        darstellung(std::make_unique<Darstellung>(wurzel, graphics::Color{255, 255, 255, 255})), w(w), h(h) {}
  // Takes the content out of the root before the members are destroyed. The tests declare their
  // controls before the Fenster, so these are still alive at this point.
  ~Fenster() { wurzel->LoeseInhalt(); }
  // Runs layout and drawing at scale 1, so one unit is one pixel. The result is a view of the
  // renderer's surface, not a copy; a frame that is needed later has to be copied.
  std::span<const std::uint32_t> Bild() {
    LayoutManager::Aktualisiere(wurzel.get(), w, h);
    darstellung->Zeichne(w, h, 1);
    return darstellung->get_Flaeche()->get_Pixel();
  }
  void Zeiger(EingabeArt art, double x, double y, ZeigerTasten t) {
    // The fifth argument is the button that changed: none for a move, the left one for press and
    // release. t gives the buttons held. The growing time keeps the events in order.
    eingabe.Verarbeite(EingabeEreignis::Zeiger(art, 1, ZeigerArt::Maus, t, art == EingabeArt::ZeigerBewegt ? ZeigerTasten::Keine : ZeigerTasten::Links,
                                               ModifierKeys::None, ++zeit, x, y, 0.5f));
  }
};

// Checks the marker twice: against a stored picture, and pixel by pixel against a frame computed
// from the one without the drag.
TEST(Listenbilder, SelectionAndDropMarker) {
  auto liste = std::make_shared<ListBox>();
  liste->SetValue(ItemsControl::ItemTemplateProperty, Balkenvorlage());
  liste->set_SelectionMode(SelectionMode::Extended);
  liste->SetValue(ItemsControl::CanReorderItemsProperty, true);
  liste->SetValue(Control::BorderBrushProperty, Farbe(160, 160, 160));
  // The border pushes the rows down by one unit, hence the "1 +" in the coordinates below.
  liste->SetValue(Control::BorderThicknessProperty, Thickness(1));
  for (std::int64_t i = 0; i < 8; ++i) liste->get_Items().Add(Wert(i));
  Fenster f(liste, 240, 200);
  // The first frame lays the list out; FaerbeAuswahl needs the row containers this creates.
  f.Bild();
  // A plain click on row 1 and a Shift click on row 3 select rows 1 to 3. They go straight to the
  // model, so no pointer state is left over for the drag.
  liste->get_Auswahl().Klicke(1, 0);
  liste->get_Auswahl().Klicke(3, Auswahlmodell::Umschalt);
  FaerbeAuswahl(*liste);
  const auto ohne = std::vector<std::uint32_t>(f.Bild().begin(), f.Bild().end());
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/liste_auswahl", 240, 200, ohne));

  // Drag rows 1–3 and rest over the lower half of row 5: the marker sits at row 6's top.
  f.Zeiger(EingabeArt::ZeigerGedrueckt, 60, 1 + 30, ZeigerTasten::Links);
  // Ten units with the button held are enough to begin a drag, which the next line confirms.
  f.Zeiger(EingabeArt::ZeigerBewegt, 60, 1 + 40, ZeigerTasten::Links);
  ASSERT_NE(f.eingabe.get_Ziehen(), nullptr);
  // Asks the list for its row height instead of assuming one, so the positions follow the
  // template.
  const double zeile = liste->ZeilenHoehe(0);
  ASSERT_GT(zeile, 0);
  // With rows of 20 units this is 1 + 115 = 116, inside row 5, which covers 101 to 121. The marker
  // then belongs at 121.
  f.Zeiger(EingabeArt::ZeigerBewegt, 60, 1 + zeile * 5.75, ZeigerTasten::Links);
  ASSERT_TRUE(liste->get_Ablagemarke().get_Offen());
  const auto mit = f.Bild();
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/liste_ablagemarke", 240, 200, mit));

  // The same frame without the drag, plus the rectangle straight into a drawing list.
  const double y = 1 + zeile * 6;  // the border, then six rows
  graphics::DrawingContext dc;
  // One unit above and one below the row boundary, across the whole width of the window. The brush
  // is the marker's own, so the colour agrees without being repeated here.
  dc.DrawRectangle(Ablagemarke::Pinsel(liste.get()), nullptr, Rect{0, y - 1, 240, 2});
  raster::PixelFlaeche soll(240, 200);
  // Starting from the earlier frame makes the comparison cover the whole window: apart from the
  // marker, the drag may not change a single pixel.
  std::copy(ohne.begin(), ohne.end(), soll.get_Pixel().begin());
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), soll, soll.get_Gesamt(), 1.0);
  std::int64_t anders = 0;
  for (std::size_t i = 0; i < mit.size(); ++i) anders += soll.get_Pixel()[i] != mit[i];
  EXPECT_EQ(anders, 0);
  // Let go outside the 240 × 200 window, which ends the drag before the window and the list are
  // destroyed.
  f.Zeiger(EingabeArt::ZeigerLosgelassen, 300, 300, ZeigerTasten::Keine);
}

// Each control takes 150 units plus 5 on both sides, so four fill the window's 640 exactly; 120
// plus 10 gives its height of 130.
TEST(Listenbilder, TabStripsInFourPlacements) {
  auto reihe = std::make_shared<StackPanel>();
  reihe->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
  std::vector<std::shared_ptr<TabControl>> alle;
  for (const auto p : {TabStripPlacement::Top, TabStripPlacement::Bottom, TabStripPlacement::Left, TabStripPlacement::Right}) {
    auto t = std::make_shared<TabControl>();
    t->SetValue(FrameworkElement::WidthProperty, 150.0);
    t->SetValue(FrameworkElement::HeightProperty, 120.0);
    t->SetValue(FrameworkElement::MarginProperty, Thickness(5));
    t->SetValue(TabControl::TabStripPlacementProperty, p);
    t->SetValue(Control::BorderBrushProperty, Farbe(120, 120, 120));
    t->SetValue(Control::BorderThicknessProperty, Thickness(1));
    for (int i = 0; i < 3; ++i) {
      auto tab = std::make_shared<TabItem>();
      // The headers are 24, 30 and 36 units long with rising green, the contents 40, 60 and 80
      // with rising blue, so the picture tells which tab is where and whose content is shown.
      tab->set_Header(Wert(std::static_pointer_cast<UIElement>(Balken(24 + i * 6, 10, Farbe(200, static_cast<std::uint8_t>(80 + 50 * i), 60)))));
      tab->SetValue(Control::PaddingProperty, Thickness(5));
      tab->set_Content(Wert(std::static_pointer_cast<UIElement>(Balken(40 + i * 20, 30, Farbe(60, 90, static_cast<std::uint8_t>(140 + 40 * i))))));
      t->get_Items().Add(Wert(tab));
    }
    // The middle tab, so the picture has an unselected one on either side; the content shown is
    // the bar of 60 units.
    t->set_SelectedIndex(1);
    alle.push_back(t);
    reihe->get_Children().Add(t.get());
  }
  Fenster f(reihe, 640, 130);
  // The tabs are laid out once before colouring; the frame compared below is a second one.
  f.Bild();
  for (auto& t : alle) FaerbeAuswahl(*t);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/reiter_lagen", 640, 130, f.Bild()));
}

TEST(Listenbilder, ComboBoxClosedAndOpen) {
  auto c = std::make_shared<ComboBox>();
  c->SetValue(ItemsControl::ItemTemplateProperty, Balkenvorlage());
  c->SetValue(Control::BackgroundProperty, Farbe(245, 245, 245));
  c->SetValue(Control::BorderBrushProperty, Farbe(140, 140, 140));
  c->SetValue(Control::BorderThicknessProperty, Thickness(1));
  c->SetValue(FrameworkElement::WidthProperty, 180.0);
  c->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
  c->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  c->SetValue(FrameworkElement::MarginProperty, Thickness(10));
  for (std::int64_t i = 0; i < 5; ++i) c->get_Items().Add(Wert(i));
  // Row 2 is selected and row 3 is highlighted later, so the open picture keeps the two states
  // apart.
  c->set_SelectedIndex(2);
  Fenster f(c, 200, 200);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/combo_zu", 200, 200, f.Bild()));
  c->set_IsDropDownOpen(true);
  // Lays out the opened list before the highlight is set and the containers are looked up. A row
  // without a container is skipped without an error and would show up only as a difference in the
  // picture.
  f.Bild();
  c->Hebe(3);
  for (std::int32_t i = 0; i < 5; ++i)
    if (auto* z = dynamic_cast<ComboBoxItem*>(c->get_ItemContainerGenerator().ContainerFromIndex(i)))
      if (z->get_IsHighlighted()) z->SetValue(Control::BackgroundProperty, Farbe(220, 230, 250));
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/combo_offen", 200, 200, f.Bild()));
  // Closed again, the parked list draws nothing where it was shown.
  c->Hebe(-1);
  // The highlight has been taken back first, so the combo box returns to the state of the first
  // picture, selection included.
  c->set_IsDropDownOpen(false);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/combo_zu", 200, 200, f.Bild()));
}

// Two fields of 30 units with a margin of 8 on each side take 2 × 46 = 92 of the window's 100
// units.
TEST(Listenbilder, SearchBoxesWithTheIconLeftAndRight) {
  auto reihe = std::make_shared<StackPanel>();
  // The flag is captured by value in the template below, since the template outlives this round of
  // the loop.
  for (const bool rechts : {false, true}) {
    auto s = std::make_shared<SearchBox>();
    s->SetValue(Control::TemplateProperty,
                ControlTemplate::Fuer<SearchBox>([rechts](SearchBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
                  return SearchBox::Baue(
                      &k, nullptr, [rechts](Control&) { return rechts; },
                      [](Control&) { return Farbe(30, 60, 120); }, nullptr);
                }));
    s->SetValue(Control::BackgroundProperty, Farbe(248, 248, 248));
    s->SetValue(Control::BorderBrushProperty, Farbe(150, 150, 150));
    s->SetValue(Control::BorderThicknessProperty, Thickness(1));
    s->SetValue(Control::CornerRadiusProperty, CornerRadius(4));
    s->SetValue(FrameworkElement::HeightProperty, 30.0);
    s->SetValue(FrameworkElement::MarginProperty, Thickness(8));
    s->SetValue(AutoCompleteBox::TextProperty, std::u16string(u"x"));
    reihe->get_Children().Add(s.get());
  }
  Fenster f(reihe, 220, 100);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/suchfelder", 220, 100, f.Bild()));
}

// The suggestion list open under a search field: the integers whose string form starts
// with "2", drawn as bars, the list limited to 120 units.
TEST(Listenbilder, SearchBoxWithItsSuggestionsOpen) {
  auto s = std::make_shared<SearchBox>();
  // Without a delay the suggestions are there as soon as the text is set, so the assertions can
  // follow directly without waiting.
  s->SetValue(SearchBox::SearchDelayProperty, 0);
  s->SetValue(Control::BackgroundProperty, Farbe(248, 248, 248));
  s->SetValue(Control::BorderBrushProperty, Farbe(150, 150, 150));
  s->SetValue(Control::BorderThicknessProperty, Thickness(1));
  s->SetValue(FrameworkElement::HeightProperty, 30.0);
  s->SetValue(FrameworkElement::WidthProperty, 180.0);
  s->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
  s->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  s->SetValue(FrameworkElement::MarginProperty, Thickness(10));
  s->SetValue(AutoCompleteBox::ItemTemplateProperty, Balkenvorlage());
  // Eleven bars of 12 units with margins of 4 above and below need at least 220 units, so the
  // limit really cuts the list.
  s->SetValue(AutoCompleteBox::MaxDropDownHeightProperty, 120.0);
  std::vector<Wert> zahlen;
  // Of 0 to 39, the number 2 and the numbers 20 to 29 match, which makes the eleven rows expected
  // below.
  for (std::int64_t i = 0; i < 40; ++i) zahlen.emplace_back(i);
  s->SetValue(AutoCompleteBox::ItemsSourceProperty, ElementQuellePtr(std::make_shared<BeobachtbareListe>(std::move(zahlen))));
  Fenster f(s, 200, 200);
  // The field is laid out once while still closed, so the list opens under a box that already has
  // its place.
  f.Bild();
  s->set_Text(u"2");
  ASSERT_TRUE(s->get_IsDropDownOpen());
  ASSERT_EQ(s->get_Vorschlagsliste()->get_Items().get_Count(), 11);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/suche_offen", 200, 200, f.Bild()));
}

// Tree rows through the real row builders, with stand-in parts that show their state
// without a theme: the expander a tall bar while collapsed and a flat one while
// expanded, the check box a square filled by its state (dark: checked, grey:
// undetermined, white: clear; pale while locked), the content a bar.
ControlTemplatePtr Kastenvorlage() {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<ToggleButton>([](ToggleButton&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto kasten = Balken(14, 14, nullptr);
        kasten->SetValue(Border::BorderBrushProperty, Farbe(70, 70, 70));
        kasten->SetValue(Border::BorderThicknessProperty, Thickness(1));
        // The background is computed from two properties, and both are named at the end of the
        // call as those the binding depends on. A property read in the function but not named
        // there could leave an old colour behind.
        k.Binde<graphics::BrushPtr>(
            kasten.get(), Border::BackgroundProperty,
            [](Control& c) {
              static const graphics::BrushPtr an = Farbe(30, 90, 60), halb = Farbe(150, 150, 150),
                                              aus = Farbe(255, 255, 255), gesperrt = Farbe(170, 200, 185);
              const std::optional<bool> z = static_cast<ToggleButton&>(c).get_IsChecked();
              // The lock is tested first and hides the check state: a row that is checked and
              // locked is pale, not dark.
              if (!c.GetValue(UIElement::IsEnabledProperty)) return gesperrt;
              return !z ? halb : *z ? an : aus;
            },
            nullptr, {ToggleButton::IsCheckedProperty, UIElement::IsEnabledProperty});
        return kasten;
      });
  return v;
}

ControlTemplatePtr Baumzeilenvorlage() {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<TreeViewItem>([](TreeViewItem&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto zeichen = Balken(4, 10, Farbe(60, 60, 60));
        // Replaces the left alignment that Balken sets, so the sign stays centred when it changes
        // from 4 × 10 to 10 × 4.
        zeichen->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
        zeichen->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        const auto offen = [](Control& c) { return c.GetValue(TreeViewItem::IsExpandedProperty); };
        // Width and height are two bindings on the same property; expanding has to swap both, or
        // the bar would become a square.
        k.Binde<double>(zeichen.get(), FrameworkElement::WidthProperty, [offen](Control& c) { return offen(c) ? 10.0 : 4.0; },
                        nullptr, {TreeViewItem::IsExpandedProperty});
        k.Binde<double>(zeichen.get(), FrameworkElement::HeightProperty, [offen](Control& c) { return offen(c) ? 4.0 : 10.0; },
                        nullptr, {TreeViewItem::IsExpandedProperty});
        auto haken = std::make_shared<ToggleButton>();
        haken->SetValue(Control::TemplateProperty, Kastenvorlage());
        return TreeViewItem::Zeile(&k, zeichen, {TreeViewItem::Kaestchen(&k, haken)});
      });
  return v;
}

// The rows stand in a plain stack panel without a tree view, so the test sets the values for
// indent, children, check and lock itself.
TEST(Listenbilder, TreeRowsWithChecksAndExpanders) {
  // Filled by position in the table below, so the order of the fields matters. An empty geprueft
  // is the undetermined state, whereas haken says whether there is a check box at all.
  struct Reihe {
    double einzug;
    bool kinder, offen, haken;
    std::optional<bool> geprueft;
    bool gesperrt;
  };
  const Reihe reihen[] = {
      {0, true, true, true, std::nullopt, false},  // expanded, undetermined
      {16, false, false, true, true, false},       // a leaf keeps the expander's room
      {16, true, false, true, false, false},       // collapsed, clear
      {32, false, false, true, true, true},        // checked and locked
      {0, true, false, false, false, false},       // no check box: the content moves left
  };
  auto stapel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<TreeViewItem>> zeilen;
  std::int64_t n = 0;
  for (const Reihe& r : reihen) {
    auto z = std::make_shared<TreeViewItem>();
    z->SetValue(Control::TemplateProperty, Baumzeilenvorlage());
    z->SetValue(ContentControl::ContentTemplateProperty, Balkenvorlage());
    // Counting up gives the rows bars of 30, 48, 66, 84 and 102 units, so each can be told from
    // the others.
    z->set_Content(Wert(n++));
    z->SetValue(TreeViewItem::EinzugPropertyKey, r.einzug);
    z->SetValue(TreeViewItem::HatKinderPropertyKey, r.kinder);
    z->SetValue(TreeViewItem::IsExpandedProperty, r.offen);
    z->SetValue(TreeViewItem::HatHakenPropertyKey, r.haken);
    z->SetValue(TreeViewItem::IsCheckedPropertyKey, r.geprueft);
    z->SetValue(TreeViewItem::IsLockedPropertyKey, r.gesperrt);
    if (r.gesperrt) z->SetValue(TreeViewItem::SperrgrundPropertyKey, Wert(u"Gebraucht von 0"));
    stapel->get_Children().Add(z.get());
    zeilen.push_back(z);
  }
  zeilen[2]->SetValue(Control::BackgroundProperty, Farbe(190, 215, 245));  // the selected row
  Fenster f(stapel, 200, 130);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/baumzeilen", 200, 130, f.Bild()));
  // Expanding the collapsed row and checking it changes only its parts.
  zeilen[2]->SetValue(TreeViewItem::IsExpandedProperty, true);
  // Both changes come after the first frame, so they have to reach parts already built: the sign
  // turns flat and the box goes from white to dark. The value is wrapped because the property
  // holds an optional.
  zeilen[2]->SetValue(TreeViewItem::IsCheckedPropertyKey, std::optional<bool>(true));
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/items/baumzeilen_offen", 200, 130, f.Bild()));
}

}  // namespace
}  // namespace ostrel::ui
