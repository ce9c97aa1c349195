// A switch between the light and the dark theme on a sheet where half the elements read
// nothing of their theme: those are neither measured nor drawn again, the other half is,
// and a second frame after the switch draws nothing at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/zeichenkontext.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/layout/stack_panel.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

// A border with its own brushes and size: it reads no theme resource, and it counts how
// often it draws.
class Zaehlrand : public Border {
  OSTREL_KLASSE(Zaehlrand, Border)

 public:
  std::int32_t gezeichnet = 0;
  void OnRender(DrawingContext& dc) override {
    ++gezeichnet;
    Border::OnRender(dc);
  }
};

graphics::BrushPtr Voll(std::uint32_t argb) { return Fluent::Pinsel(argb); }

// The visuals below a root that are drawn (a collapsed part never is), and of those
// how many wait for a measure or a drawing.
struct Zaehlung {
  std::int32_t gezeigt = 0, messen = 0, zeichnen = 0;
};

void Sammle(Visual& v, std::vector<Visual*>& gezeigt) {
  if (v.get_HatGueltigeZeichnung()) gezeigt.push_back(&v);
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i)
    if (Visual* k = v.GetVisualChild(i)) Sammle(*k, gezeigt);
}

class Themewechsel : public ::testing::Test {
 protected:
  static constexpr int Paare = 40;

  void SetUp() override {
    Fluent::Installiere();
    tafel_ = std::make_shared<StackPanel>();
    for (int i = 0; i < Paare; ++i) {
      auto knopf = std::make_shared<Button>();
      knopf->set_Content(u"Knopf");
      tafel_->get_Children().Add(knopf.get());
      knoepfe_.push_back(std::move(knopf));
      auto rand = std::make_shared<Zaehlrand>();
      rand->SetValue(Border::BackgroundProperty, Voll(0xFF336699));
      rand->SetValue(Border::BorderBrushProperty, Voll(0xFF202020));
      rand->SetValue(Border::BorderThicknessProperty, Thickness(1));
      rand->SetValue(FrameworkElement::WidthProperty, 60.0);
      rand->SetValue(FrameworkElement::HeightProperty, 20.0);
      tafel_->get_Children().Add(rand.get());
      raender_.push_back(std::move(rand));
    }
    Zeige();
    Zeige();
    for (const auto& k : knoepfe_) Sammle(*k, gezeigt_);
  }

  void Zeige() {
    tafel_->Measure(400, 1e9);
    tafel_->Arrange(0, 0, 400, tafel_->get_Wunschgroesse().Height);
    graphics::DrawingContext dc;
    tafel_->Zeichne(&dc);
  }

  Zaehlung Knoepfe() const {
    Zaehlung z;
    for (Visual* v : gezeigt_) {
      ++z.gezeigt;
      if (v->get_IstElement() && static_cast<UIElement*>(v)->get_MessenNoetig()) ++z.messen;
      if (!v->get_HatGueltigeZeichnung()) ++z.zeichnen;
    }
    return z;
  }
  std::int32_t RaenderGezeichnet() {
    std::int32_t n = 0;
    for (const auto& r : raender_) n += r->gezeichnet;
    return n;
  }

  std::shared_ptr<StackPanel> tafel_;
  std::vector<std::shared_ptr<Button>> knoepfe_;
  std::vector<std::shared_ptr<Zaehlrand>> raender_;
  std::vector<Visual*> gezeigt_;  // the buttons' drawn visuals; the buttons hold them
};

TEST_F(Themewechsel, BeruehrtNurWasDasThemeLiest) {
  const std::int32_t vorher = RaenderGezeichnet();
  ASSERT_EQ(vorher, Paare);  // the second frame drew nothing again
  const Zaehlung ruhig = Knoepfe();
  ASSERT_GE(ruhig.gezeigt, Paare);
  ASSERT_EQ(ruhig.messen, 0);

  struct Schritt {
    const char* was;
    ThemePtr theme;
  };
  const Schritt schritte[] = {{"dunkel", Fluent::Standardtheme(true)}, {"hell", nullptr}};
  for (const Schritt& s : schritte) {
    SCOPED_TRACE(s.was);
    tafel_->SetValue(FrameworkElement::ThemeProperty, s.theme);
    for (const auto& r : raender_) {
      EXPECT_FALSE(r->get_MessenNoetig());
      EXPECT_TRUE(r->get_HatGueltigeZeichnung());
    }
    // Every button's face changes colour, so each draws again.
    const Zaehlung k = Knoepfe();
    EXPECT_GE(k.zeichnen, Paare);
    Zeige();
    EXPECT_EQ(RaenderGezeichnet(), vorher);
    const Zaehlung danach = Knoepfe();
    EXPECT_EQ(danach.messen, 0);
    EXPECT_EQ(danach.zeichnen, 0);
  }
}

}  // namespace
}  // namespace ostrel::ui
