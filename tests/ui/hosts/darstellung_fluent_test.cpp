// Scrolling the Fluent list and text box by a row in the per-window renderer: the window's
// pixels of the viewer move (its rounded, framed face is one colour where the viewer
// lies) and each frame equals a fresh renderer's full redraw of the same state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

constexpr double Breite = 320, Hoehe = 240;

ScrollViewer* ErsterViewer(Visual& v) {
  if (auto* s = dynamic_cast<ScrollViewer*>(&v)) return s;
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i)
    if (Visual* k = v.GetVisualChild(i))
      if (ScrollViewer* s = ErsterViewer(*k)) return s;
  return nullptr;
}

struct Liste {
  std::shared_ptr<ListBox> box = std::make_shared<ListBox>();
  std::shared_ptr<Fensterwurzel> wurzel;
  Liste() {
    std::vector<Wert> e;
    for (int i = 0; i < 300; ++i) e.emplace_back(u"Zeile " + Utf8ZuUtf16(std::to_string(i)));
    box->set_ItemsSource(std::make_shared<BeobachtbareListe>(std::move(e)));
    box->SetValue(FrameworkElement::MarginProperty, Thickness(12));
    wurzel = std::make_shared<Fensterwurzel>(box);
  }
  ~Liste() { wurzel->LoeseInhalt(); }
  ScrollViewer* Viewer() { return ErsterViewer(*box); }
};

struct Text {
  std::shared_ptr<TextBox> box = std::make_shared<TextBox>();
  std::shared_ptr<Fensterwurzel> wurzel;
  Text() {
    std::u16string t;
    for (int i = 0; i < 200; ++i) t += u"Zeile " + Utf8ZuUtf16(std::to_string(i)) + u" mit etwas Text\n";
    box->SetValue(TextBoxBase::AcceptsReturnProperty, true);
    box->set_Text(t);
    box->SetValue(FrameworkElement::MarginProperty, Thickness(12));
    wurzel = std::make_shared<Fensterwurzel>(box);
  }
  ~Text() { wurzel->LoeseInhalt(); }
  ScrollViewer* Viewer() { return box->get_Inhaltstraeger(); }
};

template <class Szene>
void ScrolleZeilen(double zeile) {
  Fluent::Installiere();
  Szene a, b;
  Darstellung d(a.wurzel);
  d.Zeichne(Breite, Hoehe, 1);
  Darstellung(b.wurzel).Zeichne(Breite, Hoehe, 1);
  ASSERT_NE(a.Viewer(), nullptr);
  const double schritte[] = {zeile, zeile, -zeile, 3 * zeile};
  for (std::size_t i = 0; i < std::size(schritte); ++i) {
    a.Viewer()->ScrolleUm(0, schritte[i]);
    b.Viewer()->ScrolleUm(0, schritte[i]);
    d.Zeichne(Breite, Hoehe, 1);
    Darstellung voll(b.wurzel);
    voll.Zeichne(Breite, Hoehe, 1);
    const auto teil = d.get_Flaeche()->get_Pixel(), ganz = voll.get_Flaeche()->get_Pixel();
    ASSERT_EQ(teil.size(), ganz.size());
    std::size_t erster = 0;
    while (erster < teil.size() && teil[erster] == ganz[erster]) ++erster;
    ASSERT_EQ(erster, teil.size()) << "step " << i;
    // The first scroll gives the viewer its layer, drawn whole.
    if (i > 0) {
      EXPECT_GT(d.get_Verschoben(), 0) << "step " << i;
    }
  }
}

TEST(FluentScrolls, AListByARowMovesItsPixels) { ScrolleZeilen<Liste>(24); }
TEST(FluentScrolls, ATextBoxByALineMovesItsPixels) { ScrolleZeilen<Text>(17); }

}  // namespace
}  // namespace ostrel::ui
