// Random sequences of state changes on each control styled here, run until the fades
// settle, leave exactly the pixels of a fresh control built in the final state; a missing
// dependency of a binding shows here as a stale colour.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/range_base.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/slider.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggle_switch.h"
#include "ui/controls/toggle_button.h"
#include "ui/themes/fluent.h"
#include "ui/core/resource_dictionary.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_vorlagen.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui {
namespace {

// Setze writes each of these fields, so the last Stand alone decides the expected picture, however
// many steps led to it. Fields that a control kind lacks are ignored for that kind.
struct Stand {
  bool an = true, ueber = false, gedrueckt = false, fokus = false, fehler = false;
  std::optional<bool> haken = false;
  int hintergrund = 0, vordergrund = 0;  // 0 the style's, else one of two own brushes
  bool senkrecht = true;
  double innen = 0;
};

// i must be 0 to 2. The brushes are static, so the walked and the fresh control share the same
// objects. Entry 0 only keeps Stand's numbering: Setze asks for 1 or 2.
const graphics::BrushPtr& Eigener(int i) {
  static const graphics::BrushPtr p[] = {nullptr, Fluent::Pinsel(0xFF3070A0), Fluent::Pinsel(0xFFA03030)};
  return p[i];
}

// Writes the whole state and not just the changed field, so the result does not depend on earlier
// calls. Pointer, press and focus go in through their property keys, because no real input reaches
// the control here.
void Setze(Control& c, const Stand& s) {
  c.SetValue(UIElement::IsEnabledProperty, s.an);
  c.SetValue(UIElement::IsPointerOverPropertyKey, s.ueber);
  c.SetValue(Control::IsFocusVisiblePropertyKey, s.fokus);
  c.SetValue(UIElement::IsFocusedPropertyKey, s.fokus);
  // Choice 0 has to clear the local value: storing Eigener(0) would lay a null brush over the
  // style's one instead of letting it through again.
  if (s.hintergrund) c.SetValue(Control::BackgroundProperty, Eigener(s.hintergrund));
  else c.ClearValue(Control::BackgroundProperty);
  if (s.vordergrund) c.SetValue(Control::ForegroundProperty, Eigener(s.vordergrund));
  else c.ClearValue(Control::ForegroundProperty);
  Validation::SetzeFehler(c, s.fehler ? std::optional<std::u16string>(u"!") : std::nullopt);
  c.SetValue(Control::PaddingProperty, Thickness(s.innen));
  if (auto* b = dynamic_cast<ButtonBase*>(&c)) b->SetValue(ButtonBase::IsPressedPropertyKey, s.gedrueckt);
  if (auto* t = dynamic_cast<ToggleButton*>(&c)) t->set_IsChecked(s.haken);
  if (auto* l = dynamic_cast<ScrollBar*>(&c))
    l->SetValue(ScrollBar::OrientationProperty, s.senkrecht ? Orientation::Vertical : Orientation::Horizontal);
  if (auto* r = dynamic_cast<Slider*>(&c))
    r->SetValue(Slider::OrientationProperty, s.senkrecht ? Orientation::Vertical : Orientation::Horizontal);
}

// Sets the Fluent style directly on the control, so nothing hangs on a theme's style lookup. There
// is no case 4: that number falls to the default and gives a scroll bar like any other unlisted
// one.
std::shared_ptr<Control> Neu(int art) {
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  std::shared_ptr<Control> c;
  switch (art) {
    case 0: c = std::make_shared<RepeatButton>(); c->SetValue(FrameworkElement::StyleProperty, t.ButtonBaseStil); break;
    case 1: c = std::make_shared<Button>(); c->SetValue(FrameworkElement::StyleProperty, t.ButtonStil); break;
    case 2: c = std::make_shared<CheckBox>(); c->SetValue(FrameworkElement::StyleProperty, t.CheckBoxStil); break;
    case 3: c = std::make_shared<RadioButton>(); c->SetValue(FrameworkElement::StyleProperty, t.RadioButtonStil); break;
    case 5: c = std::make_shared<TextBox>(); c->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().FeldStil); break;
    case 6: {
      auto r = std::make_shared<Slider>();
      r->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().ReglerStil);
      r->SetValue(RangeBase::ValueProperty, 40.0);
      c = r;
      break;
    }
    case 7: c = std::make_shared<ToggleSwitch>(); c->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().KippschalterStil); break;
    case 8: {
      auto b = std::make_shared<ProgressBar>();
      b->SetValue(FrameworkElement::StyleProperty, FluentEingabe::Tabelle().BalkenStil);
      b->SetValue(RangeBase::ValueProperty, 40.0);
      c = b;
      break;
    }
    default: {
      auto l = std::make_shared<ScrollBar>();
      l->SetValue(FrameworkElement::StyleProperty, t.ScrollBarStil);
      // The maximum goes first, so that 30 already lies in the range when it is set.
      l->SetValue(RangeBase::MaximumProperty, 100.0);
      l->SetValue(RangeBase::ValueProperty, 30.0);
      l->SetValue(ScrollBar::ViewportSizeProperty, 40.0);
      c = l;
    }
  }
  // 48 plus the 8 that Bild leaves free on each side fills its 64 by 64 surface exactly.
  c->SetValue(FrameworkElement::WidthProperty, 48.0);
  c->SetValue(FrameworkElement::HeightProperty, 48.0);
  return c;
}

// Finishes the layout, records the control shifted by (8, 8) and rasterises the record. The
// surface is filled with an opaque grey first, so translucent brushes blend to a definite colour
// and an untouched pixel can be recognised. The pixels are copied out because the surface is
// local.
std::vector<std::uint32_t> Bild(test::Fensterbank& bank, Control& c) {
  bank.Layout();
  raster::PixelFlaeche bild(64, 64);
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  dc.PushTransform(graphics::Matrix::CreateTranslation(8, 8));
  c.Zeichne(&dc);
  dc.Pop();
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

// One field changed, so a change that only one dependency reports stays alone.
void AendereEines(Stand& s) {
  // inRange leaves out its upper bound, so this draws 0 to 9 and the default stands for 9. A field
  // the control lacks, such as haken on a slider, makes a step without visible effect.
  switch (*rc::gen::inRange(0, 10)) {
    case 0: s.an = !s.an; break;
    case 1: s.ueber = !s.ueber; break;
    case 2: s.gedrueckt = !s.gedrueckt; break;
    case 3: s.fokus = !s.fokus; break;
    case 4: s.fehler = !s.fehler; break;
    case 5: {
      const int h = *rc::gen::inRange(0, 3);
      s.haken = h == 2 ? std::nullopt : std::optional<bool>(h == 1);
      break;
    }
    case 6: s.hintergrund = *rc::gen::inRange(0, 3); break;
    case 7: s.vordergrund = *rc::gen::inRange(0, 3); break;
    case 8: s.senkrecht = !s.senkrecht; break;
    default: s.innen = *rc::gen::inRange(0, 3); break;
  }
}

// One control goes through 1 to 15 changes with frames in between, a second of the same kind gets
// only the final state before its first frame. The pixels are compared exactly, so a fade has to
// end on its target and not merely near it.
RC_GTEST_PROP(FluentUeberblendung, SettledEqualsFresh, ()) {
  Fluent::Installiere();
  const int art = *rc::gen::inRange(0, 9);
  const int schritte = *rc::gen::inRange(1, 16);
  auto c = Neu(art);
  test::Fensterbank bank(c, 64, 64);
  std::int64_t zeit = 1000;
  // A frame before the first change, so the changes meet a control that has already been shown and
  // not one still being built.
  bank.Rahmen(zeit);
  Stand s;
  for (int i = 0; i < schritte; ++i) {
    AendereEines(s);
    Setze(*c, s);
    // Some changes land mid-fade.
    const int takte = *rc::gen::inRange(0, 3);
    // Between 0 and 2 frames, 30 apart: the next change may follow with no frame at all, or 30 or
    // 60 into a running fade.
    for (int k = 0; k < takte; ++k) bank.Rahmen(zeit += 30);
  }
  // The clock moves on by 20 times 50, that is 1000, after the last step, which gives the fades
  // time to end.
  for (int k = 0; k < 20; ++k) bank.Rahmen(zeit += 50);
  const auto gelaufen = Bild(bank, *c);

  auto frisch = Neu(art);
  Setze(*frisch, s);
  test::Fensterbank frischeBank(frisch, 64, 64);
  frischeBank.Rahmen(1000);
  RC_ASSERT(Bild(frischeBank, *frisch) == gelaufen);
  // Something was drawn: the disabled scroll bar alone may show nothing at all.
  if (art != 4) RC_ASSERT(std::any_of(gelaufen.begin(), gelaufen.end(), [](std::uint32_t p) { return p != 0xFFF3F3F3u; }));
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {
TEST(FluentUeberblendungFest, AnOwnBackgroundFadesIntoTheFill) {
  Fluent::Installiere();
  auto c = Neu(0);
  test::Fensterbank bank(c, 64, 64);
  bank.Rahmen(1000);
  auto flaeche = c->GetTemplateChild<Border>(u"PART_Flaeche");
  ASSERT_TRUE(flaeche);
  // Eigener(1) is 0xFF3070A0, the colour checked at the end. The 13 frames that follow run from
  // 1030 to 1390.
  c->SetValue(Control::BackgroundProperty, Eigener(1));
  for (std::int64_t t = 1030; t < 1400; t += 30) bank.Rahmen(t);
  const auto* voll = dynamic_cast<const graphics::SolidColorBrush*>(flaeche->GetValue(Border::BackgroundProperty).get());
  ASSERT_TRUE(voll);
  EXPECT_EQ(voll->get_Color(), (graphics::Color{0xFF, 0x30, 0x70, 0xA0}));
}
}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

// The size rule on random doubles, also NaN, the infinities, negatives and huge values.
RC_GTEST_PROP(FluentGroesse, FiniteNotNegativeCappedElseTheDefault, ()) {
  // The borders of the rule: -0.0 is not negative and passes, -1e-300 is negative however small
  // and gives the default, 1e308 is finite and is capped at 1000.
  const double besondere[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), -0.0, 1000.0, 1e308, -1e-300};
  const bool nimmBesondere = *rc::gen::arbitrary<bool>();
  const double wert = nimmBesondere ? besondere[*rc::gen::inRange(0, 7)] : *rc::gen::arbitrary<double>();
  const double standard = *rc::gen::inRange(0, 50);
  const double soll = std::isfinite(wert) && wert >= 0 ? std::min(wert, 1000.0) : standard;
  RC_ASSERT(fluent::Groesse(wert, standard) == soll);
  // Through a control's resources, as every template reads it.
  Button b;
  auto res = ResourceDictionary::Neu();
  res->Setze(ThemeMasse::Alle().Punkt, wert);
  b.set_Resources(res);
  // Punkt brings its own default, so NaN gives 12 here whatever standard was drawn. The button is
  // at rest, so no offset for its state is added.
  RC_ASSERT(FluentVorlagen::Punkt(b) == (std::isfinite(wert) && wert >= 0 ? std::min(wert, 1000.0) : 12.0));
}

// A control removed from its window while its fill fades, and a template replaced while
// a fade runs: the fades end with the tree, nothing is touched afterwards.
TEST(FluentUeberblendungFest, RemovedOrRetemplatedMidFade) {
  Fluent::Installiere();
  {
    auto c = Neu(0);
    auto bank = std::make_unique<test::Fensterbank>(c, 64, 64);
    bank->Rahmen(1000);
    c->SetValue(UIElement::IsPointerOverPropertyKey, true);
    bank->Rahmen(1030);
    bank.reset();  // the window goes while the fade runs
    // The control outlives its window and changes once more, with no frame left to carry a fade.
    // This must not reach anything that went with the window.
    c->SetValue(UIElement::IsPointerOverPropertyKey, false);
    c.reset();
  }
  auto c = Neu(2);
  test::Fensterbank bank(c, 64, 64);
  bank.Rahmen(1000);
  c->SetValue(UIElement::IsPointerOverPropertyKey, true);
  bank.Rahmen(1030);
  c->SetValue(Control::TemplateProperty, FluentVorlagen::Tabelle().RadioButtonVorlage);
  for (std::int64_t t = 1060; t < 1400; t += 30) bank.Rahmen(t);
  c->SetValue(UIElement::IsPointerOverPropertyKey, false);
  for (std::int64_t t = 1400; t < 1800; t += 30) bank.Rahmen(t);
  // Looked up only now, so it is the box of the new template and not the one whose fade was cut
  // off.
  auto kasten = c->GetTemplateChild<Border>(u"PART_Kaestchen");
  ASSERT_TRUE(kasten);
  graphics::BrushPtr soll;
  ASSERT_TRUE(c->TryFindResource(Fluent::Farben::Alle().AltFlaeche, soll));
  const auto* ist = dynamic_cast<const graphics::SolidColorBrush*>(kasten->GetValue(Border::BackgroundProperty).get());
  ASSERT_TRUE(ist);
  EXPECT_EQ(ist->get_Color(), static_cast<const graphics::SolidColorBrush&>(*soll).get_Color());
}

// The switch's template replaced while its knob slides, at several points of the slide:
// the old knob's run ends with its tree (the tree goes while the run is still listed),
// and the new knob slides to where the state puts it.
TEST(FluentUeberblendungFest, TemplateReplacedWhileTheKnobMoves) {
  Fluent::Installiere();
  const FluentEingabeTabelle& e = FluentEingabe::Tabelle();
  // The frames shown before the replacement: 0 replaces the template before the slide has had one,
  // 8 replaces it after 8 times 16, or 128.
  for (const int bilder : {0, 1, 3, 8}) {
    SCOPED_TRACE(bilder);
    auto c = std::make_shared<ToggleSwitch>();
    c->SetValue(FrameworkElement::StyleProperty, e.KippschalterStil);
    test::Fensterbank bank(c, 120, 40);
    std::int64_t zeit = 1000;
    bank.Rahmen(zeit);
    // A weak pointer, so the test itself does not keep the old knob alive. The shared pointer from
    // the lookup dies with this statement; any reference left elsewhere would fail the expired
    // check below.
    std::weak_ptr<Visual> alterKnopf = c->GetTemplateChild<Border>(u"PART_Knopf");
    ASSERT_FALSE(alterKnopf.expired());
    c->set_IsChecked(true);
    for (int i = 0; i < bilder; ++i) bank.Rahmen(zeit += 16);
    // An equal template would be kept: a new one of the same build.
    c->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<ToggleSwitch>([](ToggleSwitch&, VorlagenKontext& k) {
                  return FluentEingabe::Kippschalter(k);
                }));
    c->ApplyTemplate();
    bank.Rahmen(zeit += 16);
    EXPECT_TRUE(alterKnopf.expired());
    // Off, a single frame, then on again, so the new knob has to turn round early in its slide.
    c->set_IsChecked(false);
    bank.Rahmen(zeit += 16);
    c->set_IsChecked(true);
    for (int i = 0; i < 20; ++i) bank.Rahmen(zeit += 16);
    auto knopf = c->GetTemplateChild<Border>(u"PART_Knopf");
    ASSERT_TRUE(knopf);
    EXPECT_EQ(knopf->GetValue(FrameworkElement::MarginProperty), FluentEingabe::KnopfRand(*c));
    // Rules out that both margins above agree only because they are empty.
    EXPECT_NE(knopf->GetValue(FrameworkElement::MarginProperty), Thickness());
  }
}

// A handler that switches the theme while a binding of the same control recomputes.
TEST(FluentUeberblendungFest, ThemeSwitchedFromAHandlerDuringARecompute) {
  Fluent::Installiere();
  auto c = Neu(0);
  test::Fensterbank bank(c, 64, 64);
  bank.Rahmen(1000);
  const ThemePtr dunkel = Fluent::Standardtheme(true);
  // Each change of IsEnabled flips the theme: the first sees no dark theme and sets it, the second
  // sees the dark one and sets none. After both, the control is back on the theme it began with,
  // and the expected fill is looked up only then.
  auto abo = UIElement::IsEnabledProperty->Abonniere(*c, [&] {
    c->SetValue(FrameworkElement::ThemeProperty,
                c->GetValue(FrameworkElement::ThemeProperty) == dunkel ? ThemePtr() : dunkel);
  });
  c->SetValue(UIElement::IsEnabledProperty, false);
  c->SetValue(UIElement::IsEnabledProperty, true);
  for (std::int64_t t = 1030; t < 1600; t += 30) bank.Rahmen(t);
  abo.Dispose();
  auto flaeche = c->GetTemplateChild<Border>(u"PART_Flaeche");
  ASSERT_TRUE(flaeche);
  graphics::BrushPtr soll;
  ASSERT_TRUE(c->TryFindResource(Fluent::Farben::Alle().Flaeche, soll));
  EXPECT_EQ(static_cast<const graphics::SolidColorBrush&>(*flaeche->GetValue(Border::BackgroundProperty)).get_Color(),
            static_cast<const graphics::SolidColorBrush&>(*soll).get_Color());
}

}  // namespace
}  // namespace ostrel::ui
