// TreeView: validations, the row builders' structure, the values the row template
// binds, and the drop marker hidden when a drag leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/control_template.h"
#include "ui/controls/tool_tip.h"
#include "ui/controls/items/tree_view.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

TEST(TreeView, Validations) {
  TreeView t;
  EXPECT_EQ(t.GetValue(TreeView::EinrueckungProperty), 16);
  // Zero is the inclusive lower bound, and 16.5 shows that fractions are stored without rounding.
  for (const double gut : {0.0, 16.5}) {
    t.SetValue(TreeView::EinrueckungProperty, gut);
    EXPECT_EQ(t.GetValue(TreeView::EinrueckungProperty), gut);
  }
  // NaN needs a test of its own: every ordered comparison with it is false, so a plain "less than
  // zero" check would let it through.
  for (const double schlecht : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(t.SetValue(TreeView::EinrueckungProperty, schlecht), ArgumentFehler);
  // Zero is stored first, so the read after the rejected -1 also shows that a failed write leaves
  // the old value in place.
  t.SetValue(TreeView::MaxFolgeaenderungenProperty, 0);
  EXPECT_THROW(t.SetValue(TreeView::MaxFolgeaenderungenProperty, -1), ArgumentFehler);
  EXPECT_EQ(t.GetValue(TreeView::MaxFolgeaenderungenProperty), 0);
  EXPECT_THROW(t.SetValue(TreeView::SelectionModeProperty, static_cast<SelectionMode>(3)), ArgumentFehler);
  EXPECT_TRUE(t.GetValue(TreeView::StandardRegelAktivProperty));
  EXPECT_EQ(t.GetValue(ItemsControl::ItemsPanelProperty), TreeView::Panelvorlage());
  // The second argument is valid in both calls, which leaves the null context as the only cause of
  // the exception.
  EXPECT_THROW(TreeViewItem::Kaestchen(nullptr, std::make_shared<ToggleButton>()), NullArgumentFehler);
  EXPECT_THROW(TreeViewItem::Zeile(nullptr, std::make_shared<Border>(), {}), NullArgumentFehler);
}

TEST(TreeView, RowOrderAndBuilderArguments) {
  auto z = std::make_shared<TreeViewItem>();
  auto a = std::make_shared<Border>(), b = std::make_shared<Border>();
  std::shared_ptr<StackPanel> reihe;
  // The builders need a live template context, and one exists here only while the template
  // callback runs. The null checks and the call under test therefore sit inside it, and the row is
  // carried out through reihe.
  z->SetValue(Control::TemplateProperty,
              ControlTemplate::Fuer<TreeViewItem>([&](TreeViewItem&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
                EXPECT_THROW(TreeViewItem::Zeile(&k, nullptr, {}), NullArgumentFehler);
                EXPECT_THROW(TreeViewItem::Kaestchen(&k, nullptr), NullArgumentFehler);
                auto r = TreeViewItem::Zeile(&k, std::make_shared<Border>(), {a, b});
                reihe = std::dynamic_pointer_cast<StackPanel>(r->get_Child());
                return r;
              }));
  // Measuring applies the template and so runs the callback. The assertion on reihe below fails if
  // that did not happen, since the checks inside would then have been skipped silently.
  z->Measure(200, 40);
  ASSERT_TRUE(reihe);
  // The order is fixed: 0 the indent spacer, 1 the expander, 2 and 3 the elements passed in, in
  // their given order, 4 the content presenter.
  ASSERT_EQ(reihe->get_Kinderzahl(), 5);
  EXPECT_EQ(reihe->GetVisualChild(2), a.get());
  EXPECT_EQ(reihe->GetVisualChild(3), b.get());
  EXPECT_EQ(z->GetTemplateChild<Border>(u"PART_Aufklapper").get(), reihe->GetVisualChild(1));
  EXPECT_NE(dynamic_cast<ContentPresenter*>(reihe->GetVisualChild(4)), nullptr);
}

TEST(TreeView, RowValuesFollowTheRowsProperties) {
  auto z = std::make_shared<TreeViewItem>();
  // No template is set here, so this measure builds the default row. The parts can be looked up
  // only afterwards.
  z->Measure(200, 40);
  auto kaestchen = z->GetTemplateChild<Border>(u"PART_Kaestchen");
  auto aufklapper = z->GetTemplateChild<Border>(u"PART_Aufklapper");
  ASSERT_TRUE(kaestchen && aufklapper);
  auto* haken = dynamic_cast<ToggleButton*>(kaestchen->get_Child().get());
  ASSERT_NE(haken, nullptr);
  EXPECT_TRUE(haken->GetValue(ToggleButton::IsThreeStateProperty));
  EXPECT_FALSE(haken->GetValue(UIElement::FocusableProperty));
  EXPECT_EQ(kaestchen->GetValue(FrameworkElement::MarginProperty), Thickness(0, 0, 4, 0));
  // The two parts hide differently: the collapsed check box gives up its space, while the hidden
  // expander keeps its width, so rows with and without children stay aligned.
  EXPECT_EQ(kaestchen->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  EXPECT_EQ(aufklapper->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  // These values are written through their property keys. No further measure follows, so the
  // checks below pass only if the template parts are bound to the row and update at once.
  z->SetValue(TreeViewItem::HatHakenPropertyKey, true);
  z->SetValue(TreeViewItem::HatKinderPropertyKey, true);
  // An empty optional is the third check state, which the toggle can show because it was built as
  // three-state.
  z->SetValue(TreeViewItem::IsCheckedPropertyKey, std::nullopt);
  z->SetValue(TreeViewItem::IsLockedPropertyKey, true);
  z->SetValue(TreeViewItem::EinzugPropertyKey, 32.0);
  EXPECT_EQ(kaestchen->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  EXPECT_EQ(aufklapper->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  EXPECT_EQ(haken->get_IsChecked(), std::nullopt);
  EXPECT_FALSE(haken->GetValue(UIElement::IsEnabledProperty));
  auto* reihe = dynamic_cast<StackPanel*>(aufklapper->get_VisualParent());
  ASSERT_NE(reihe, nullptr);
  EXPECT_EQ(static_cast<FrameworkElement*>(reihe->GetVisualChild(0))->GetValue(FrameworkElement::WidthProperty), 32);
  EXPECT_EQ(TreeViewItem::Glyphe(*z), GlyphenForm::PfeilRechts);
  z->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  EXPECT_EQ(TreeViewItem::Glyphe(*z), GlyphenForm::PfeilLinks);
  // The row is still right-to-left here, so the expanded state must win over the flow direction.
  z->SetValue(TreeViewItem::IsExpandedProperty, true);
  EXPECT_EQ(TreeViewItem::Glyphe(*z), GlyphenForm::PfeilUnten);
  // The row is already locked at this point: the lock alone gives no tool tip, only a reason does.
  EXPECT_FALSE(kaestchen->GetValue(ToolTipService::ToolTipProperty));
  z->SetValue(TreeViewItem::SperrgrundPropertyKey, Wert(u"Gebraucht von Android"));
  EXPECT_EQ(kaestchen->GetValue(ToolTipService::ToolTipProperty), Wert(u"Gebraucht von Android"));
  // The lock disables only the toggle inside. The border around it, which carries the tool tip,
  // stays enabled.
  EXPECT_TRUE(kaestchen->GetValue(UIElement::IsEnabledProperty));
  z->ClearValue(TreeViewItem::SperrgrundPropertyKey);
  EXPECT_FALSE(kaestchen->GetValue(ToolTipService::ToolTipProperty));
}

TEST(TreeView, DragLeaveHidesTheMarker) {
  auto t = std::make_shared<TreeView>();
  test::Fensterbank f(t, 200, 200);
  // The marker is opened directly instead of by a drag, so only the reaction to the leave event is
  // under test.
  t->get_Ablagemarke().Zeige(t.get(), 0, 40, 200, 2);
  ASSERT_TRUE(t->get_Ablagemarke().get_Offen());
  DragEventArgs a(UIElement::DragLeaveEvent);
  t->RaiseEvent(&a);
  EXPECT_FALSE(t->get_Ablagemarke().get_Offen());
}

}  // namespace
}  // namespace ostrel::ui
