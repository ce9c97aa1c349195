// Warm paths allocate nothing (counted by the replaced operator new of
// bench/zuteilungen.cpp): re-recording an unchanged rounded border with a ring, and a
// content control whose text changes re-measures with its one text block.
#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "ui/controls/border.h"
#include "ui/controls/content_control.h"

namespace ostrel::ui {
namespace {

TEST(Zuteilungen, UnveraenderterRandZeichnetOhneZuteilung) {
  auto b = std::make_shared<Border>();
  b->SetValue(Border::BackgroundProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                              graphics::Color{255, 240, 240, 240})));
  b->SetValue(Border::BorderBrushProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                               graphics::Color{255, 20, 20, 20})));
  b->SetValue(Border::CornerRadiusProperty, CornerRadius(6));
  b->SetValue(Border::BorderThicknessProperty, Thickness(1, 2, 1, 2));
  b->Measure(120, 40);
  b->Arrange(0, 0, 120, 40);
  const auto liste = graphics::DrawingList::CreateReusable();
  graphics::DrawingContext dc;
  const auto einmal = [&] {
    dc.Open(liste);
    b->OnRender(dc);
    (void)dc.Close();
  };
  for (int i = 0; i < 3; ++i) einmal();
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 100; ++i) einmal();
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_EQ(liste->get_Commands().size(), 2u);
}

TEST(Zuteilungen, NeuerTextMisstOhneNeuesElement) {
  auto c = std::make_shared<ContentControl>();
  c->set_Content(u"erste Zeile");
  c->Measure(300, 40);
  auto p = c->GetTemplateChild<ContentPresenter>(u"PART_Inhalt", true);
  const auto* block = p->get_TextBlock().get();
  const auto formatiert = p->get_TextBlock()->get_Formatierungen();
  c->set_Content(u"zweite Zeile");
  EXPECT_TRUE(p->get_MessenNoetig());
  c->Measure(300, 40);
  EXPECT_EQ(p->get_TextBlock().get(), block);
  EXPECT_EQ(p->get_Gezeigt().get(), block);
  EXPECT_EQ(block->get_Text(), u"zweite Zeile");
  // Formatted again only for the new text, not for the unchanged measure after it.
  EXPECT_EQ(p->get_TextBlock()->get_Formatierungen(), formatiert + (block->get_Layout() ? 1 : 0));
  c->InvalidateMeasure();
  c->Measure(301, 40);
  EXPECT_EQ(p->get_TextBlock()->get_Formatierungen(), formatiert + (block->get_Layout() ? 1 : 0));
}

}  // namespace
}  // namespace ostrel::ui
