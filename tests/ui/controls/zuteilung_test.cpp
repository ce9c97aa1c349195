// Warm paths allocate nothing (counted by the replaced operator new of
// bench/zuteilungen.cpp): re-recording an unchanged rounded border with a ring, and a
// content control whose text changes re-measures with its one text block. A new
// content control's first measure stays within its count, and the elements within
// their sizes (printed, so the figures are at hand).
#include <gtest/gtest.h>

#include <cstdio>

#include "bench/zuteilungen.h"
#include "ui/controls/border.h"
#include "ui/controls/content_control.h"
#include "ui/controls/text/text_block.h"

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

// Each class's stores come in one block with one array (its store list), each binding
// of the content template in one block, its subscriptions on the control without one:
// a new content control with a text, its template built and measured.
TEST(Zuteilungen, NeuerInhaltBleibtInSeinerZahl) {
  constexpr long Hoechstens = 80;
  const auto einmal = [] {
    auto c = std::make_shared<ContentControl>();
    c->set_Content(u"Knopf 17");
    c->Measure(300, 40);
    return c;
  };
  (void)einmal();  // the classes' lists and the font's caches
  const long vorher = zuteilungen.load();
  const auto c = einmal();
  const long n = zuteilungen.load() - vorher;
  std::printf("Zuteilungen je Inhaltselement: %ld\n", n);
  EXPECT_LE(n, Hoechstens);
  EXPECT_TRUE(c->GetTemplateChild<ContentPresenter>(u"PART_Inhalt", true)->get_TextBlock());
}

TEST(Zuteilungen, ElementeBleibenInIhrerGroesse) {
  struct Groesse {
    const char* name;
    std::size_t ist, hoechstens;
  };
  const Groesse groessen[] = {
      {"Visual", sizeof(Visual), 408},
      {"UIElement", sizeof(UIElement), 648},
      {"Border", sizeof(Border), 832},
      {"TextBlock", sizeof(TextBlock), 1032},
  };
  for (const auto& g : groessen) {
    std::printf("sizeof(%s) = %zu\n", g.name, g.ist);
    EXPECT_LE(g.ist, g.hoechstens) << g.name;
  }
}

}  // namespace
}  // namespace ostrel::ui
