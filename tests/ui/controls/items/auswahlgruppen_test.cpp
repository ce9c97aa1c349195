// Chip groups and segmented controls: selection by mode through clicks, keys and
// pointer presses, a kept selection while required, the spacing clamp reaching the
// panel, and each segment's place in the row.
#include "ui/controls/items/auswahlgruppen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/input/fensterbank.h"
#include "graphics/pinsel.h"
#include "ui/controls/popup.h"

namespace ostrel::ui {
namespace {

using namespace test;

std::shared_ptr<Chip> NeuerChip(std::u16string text) {
  auto c = std::make_shared<Chip>();
  c->set_Content(Wert(std::move(text)));
  c->SetValue(FrameworkElement::WidthProperty, 60.0);
  c->SetValue(FrameworkElement::HeightProperty, 24.0);
  return c;
}

struct Gruppenbank {
  std::shared_ptr<Feld> wurzel = NeuesFeld("w");
  std::shared_ptr<ChipGroup> gruppe = std::make_shared<ChipGroup>();
  std::vector<std::shared_ptr<Chip>> chips;
  std::unique_ptr<Fensterbank> w;
  Gruppenbank() {
    gruppe->SetValue(FrameworkElement::WidthProperty, 300.0);
    wurzel->lagen = {Rect{0, 0, 300, 100}};
    wurzel->AddVisualChild(gruppe.get());
    for (auto t : {u"Alle", u"Bilder", u"Texte"}) {
      chips.push_back(NeuerChip(t));
      gruppe->get_Items().Add(Wert(chips.back()));
    }
    w = std::make_unique<Fensterbank>(wurzel, 400, 300);
    w->Layout();
  }
  std::vector<bool> Haken() const {
    std::vector<bool> v;
    for (auto& c : chips) v.push_back(c->get_IsChecked() == std::optional<bool>(true));
    return v;
  }
};

TEST(ChipGroup, AuswahlNachModus) {
  Gruppenbank t;
  t.chips[1]->OnClick();
  EXPECT_EQ(t.gruppe->get_SelectedIndex(), 1);
  EXPECT_EQ(t.Haken(), (std::vector<bool>{false, true, false}));
  t.chips[2]->OnClick();
  EXPECT_EQ(t.Haken(), (std::vector<bool>{false, false, true}));
  t.chips[2]->OnClick();  // not required: the last one may go
  EXPECT_EQ(t.gruppe->get_SelectedIndex(), -1);
  EXPECT_EQ(t.Haken(), (std::vector<bool>{false, false, false}));
  t.gruppe->SetValue(ChipGroup::IsSelectionRequiredProperty, true);
  t.chips[0]->OnClick();
  t.chips[0]->OnClick();  // required: it stays
  EXPECT_EQ(t.gruppe->get_SelectedIndex(), 0);
  EXPECT_EQ(t.Haken(), (std::vector<bool>{true, false, false}));

  t.gruppe->SetValue(ChipGroup::SelectionModeProperty, SelectionMode::Multiple);
  t.chips[2]->OnClick();
  EXPECT_EQ(t.Haken(), (std::vector<bool>{true, false, true}));
  t.chips[0]->OnClick();
  t.chips[2]->OnClick();  // the last selected stays while required
  EXPECT_EQ(t.Haken(), (std::vector<bool>{false, false, true}));
  EXPECT_ANY_THROW(t.gruppe->SetValue(ChipGroup::SelectionModeProperty, static_cast<SelectionMode>(3)));

  // Selected from code: the check marks follow.
  t.gruppe->SetValue(ChipGroup::SelectionModeProperty, SelectionMode::Single);
  t.gruppe->set_SelectedIndex(1);
  EXPECT_EQ(t.Haken(), (std::vector<bool>{false, true, false}));
  // Arrow keys move the focus and, single, the selection; they wrap.
  ASSERT_TRUE(t.chips[1]->Focus());
  t.w->Taste(Key::Right);
  EXPECT_EQ(t.w->eingabe.get_Fokus(), t.chips[2].get());
  EXPECT_EQ(t.gruppe->get_SelectedIndex(), 2);
  t.w->Taste(Key::Right);
  EXPECT_EQ(t.gruppe->get_SelectedIndex(), 0);
  t.w->Taste(Key::Left);
  EXPECT_EQ(t.gruppe->get_SelectedIndex(), 2);
}

// One tab stop per group: Tab enters on the selected chip (else the one last focused),
// the arrows walk inside, the next Tab leaves; the group focused itself hands on.
TEST(ChipGroup, FokusUndEinTabstopp) {
  auto wurzel = NeuesFeld("w");
  auto vor = NeuesFeld("vor", 20, 20), nach = NeuesFeld("nach", 20, 20);
  auto gruppe = std::make_shared<ChipGroup>();
  for (auto& f : {vor, nach}) f->SetValue(UIElement::FocusableProperty, true);
  wurzel->lagen = {Rect{0, 0, 20, 20}, Rect{0, 30, 300, 40}, Rect{0, 80, 20, 20}};
  wurzel->AddVisualChild(vor.get());
  wurzel->AddVisualChild(gruppe.get());
  wurzel->AddVisualChild(nach.get());
  std::vector<std::shared_ptr<Chip>> chips;
  for (auto t : {u"Alle", u"Bilder", u"Texte"}) {
    chips.push_back(NeuerChip(t));
    gruppe->get_Items().Add(Wert(chips.back()));
  }
  Fensterbank w(wurzel, 400, 300);
  w.Layout();
  const auto fokus = [&] { return w.eingabe.get_Fokus(); };
  gruppe->set_SelectedIndex(2);
  ASSERT_TRUE(w.eingabe.Fokussiere(vor.get()));
  w.Taste(Key::Tab);
  EXPECT_EQ(fokus(), chips[2].get());
  w.Taste(Key::Tab);
  EXPECT_EQ(fokus(), nach.get());
  w.Taste(Key::Tab, ModifierKeys::Shift);
  EXPECT_EQ(fokus(), chips[2].get());
  w.Taste(Key::Left);
  EXPECT_EQ(fokus(), chips[1].get());
  w.Taste(Key::Tab, ModifierKeys::Shift);
  EXPECT_EQ(fokus(), vor.get());
  w.Taste(Key::Tab);
  EXPECT_EQ(fokus(), chips[1].get());
  // Multiple: the arrows only move the focus, the tab stop follows the focus.
  gruppe->SetValue(ChipGroup::SelectionModeProperty, SelectionMode::Multiple);
  w.Taste(Key::Right);
  EXPECT_EQ(fokus(), chips[2].get());
  EXPECT_EQ(gruppe->get_SelectedIndex(), 1);
  w.Taste(Key::Tab);
  w.Taste(Key::Tab, ModifierKeys::Shift);
  EXPECT_EQ(fokus(), chips[2].get());
  // The group itself focused: the first selected chip that can take it.
  chips[1]->SetValue(UIElement::IsEnabledProperty, false);
  ASSERT_TRUE(w.eingabe.Fokussiere(vor.get()));
  gruppe->Focus();
  EXPECT_EQ(fokus(), chips[0].get());
}

TEST(ChipGroup, AbstandBegrenztUndImPanel) {
  ChipGroup g;
  EXPECT_EQ(g.GetValue(ChipGroup::ChipSpacingProperty), 8);
  struct Fall {
    double gesetzt, gelesen;
  };
  for (const Fall& f : {Fall{-3, 0}, Fall{5000, 1000}, Fall{std::nan(""), 0}, Fall{12, 12},
                        Fall{std::numeric_limits<double>::infinity(), 0}}) {
    g.SetValue(ChipGroup::ChipSpacingProperty, f.gesetzt);
    EXPECT_EQ(g.GetValue(ChipGroup::ChipSpacingProperty), f.gelesen) << f.gesetzt;
  }
  EXPECT_FALSE(g.GetValue(ChipGroup::IsSelectionRequiredProperty));
  Gruppenbank t;
  t.gruppe->SetValue(ChipGroup::ChipSpacingProperty, 20.0);
  t.w->Layout();
  auto* reihe = dynamic_cast<Chipreihe*>(t.gruppe->get_ItemsHost());
  ASSERT_NE(reihe, nullptr);
  EXPECT_EQ(reihe->get_Abstand(), 20);
  EXPECT_EQ(t.chips[1]->get_Lage().X, 80);
  t.gruppe->SetValue(ChipGroup::IsSingleLineProperty, true);
  t.w->Layout();
  EXPECT_TRUE(reihe->get_Einzeilig());
}

TEST(SegmentedControl, LageDruckUndAuswahl) {
  auto wurzel = NeuesFeld("w");
  auto s = std::make_shared<SegmentedControl>();
  s->SetValue(FrameworkElement::WidthProperty, 300.0);
  s->SetValue(FrameworkElement::HeightProperty, 30.0);
  wurzel->lagen = {Rect{0, 0, 300, 30}};
  wurzel->AddVisualChild(s.get());
  std::vector<std::shared_ptr<SegmentedControlItem>> seg;
  for (auto t : {u"Tag", u"Woche", u"Monat"}) {
    seg.push_back(std::make_shared<SegmentedControlItem>());
    seg.back()->set_Content(Wert(t));
    // The theme's ground; without one only the text would take the pointer.
    seg.back()->SetValue(Control::BackgroundProperty,
                         graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 240, 240, 240})));
    s->get_Items().Add(Wert(seg.back()));
  }
  Fensterbank w(wurzel, 400, 300);
  w.Layout();
  EXPECT_TRUE(s->GetValue(SegmentedControl::IsSelectionRequiredProperty));
  EXPECT_TRUE(s->GetValue(SegmentedControl::IsEqualWidthProperty));
  EXPECT_EQ(seg[0]->get_Segmentlage(), SegmentLage::Erstes);
  EXPECT_EQ(seg[1]->get_Segmentlage(), SegmentLage::Mitte);
  EXPECT_EQ(seg[2]->get_Segmentlage(), SegmentLage::Letztes);
  EXPECT_EQ(seg[1]->get_Lage().X, 100);  // a third each
  seg[2]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  w.Layout();
  EXPECT_EQ(seg[1]->get_Segmentlage(), SegmentLage::Letztes);
  seg[2]->SetValue(Visual::VisibilityProperty, Visibility::Visible);
  w.Layout();

  const Rect r = Popup::Huelle(*seg[1]);
  w.Druecke(r.X + 10, r.Y + 10);
  EXPECT_TRUE(seg[1]->get_IsPressed());
  EXPECT_EQ(s->get_SelectedIndex(), -1);
  w.Lasse(r.X + 10, r.Y + 10);
  EXPECT_FALSE(seg[1]->get_IsPressed());
  EXPECT_EQ(s->get_SelectedIndex(), 1);
  // Released elsewhere: nothing chosen.
  const Rect r0 = Popup::Huelle(*seg[0]);
  w.Druecke(r0.X + 5, r0.Y + 5);
  w.Lasse(r.X + 10, r.Y + 10);
  EXPECT_FALSE(seg[0]->get_IsPressed());
  EXPECT_EQ(s->get_SelectedIndex(), 1);
  // Required: selecting the selected one again keeps it; keys move on.
  s->WaehleSegment(*seg[1]);
  EXPECT_EQ(s->get_SelectedIndex(), 1);
  EXPECT_EQ(w.eingabe.get_Fokus(), seg[0].get());  // the press focused its segment
  ASSERT_TRUE(seg[1]->Focus());
  w.Taste(Key::Right);
  EXPECT_EQ(s->get_SelectedIndex(), 2);
  s->SetValue(SegmentedControl::SelectionModeProperty, SelectionMode::Multiple);
  s->WaehleSegment(*seg[2]);  // the only selected one: kept
  EXPECT_EQ(s->get_SelectedIndex(), 2);
  EXPECT_EQ(SegmentedControlItem::LageVon(0, 1), SegmentLage::Einzeln);
  EXPECT_EQ(NameVon(SegmentLage::Mitte), "Mitte");
}

}  // namespace
}  // namespace ostrel::ui
