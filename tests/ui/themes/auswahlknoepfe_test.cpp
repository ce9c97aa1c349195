// The Fluent chip and segment templates on the controls' own trees: the chip's fill,
// border and text by state, and the segments' fill, corners and dividers with and
// without the sliding-marker flag, in the light theme as Trage registers them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/chips.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/range_slider.h"
#include "ui/controls/thumb.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/selector.h"
#include "ui/controls/text/text_element.h"
#include "ui/core/resource_dictionary.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {
namespace {

// Shows a chip, a segmented control, a range slider and an expander on small test windows and
// reads the brushes, corners and thicknesses off the borders their templates built. States are set
// straight on the properties instead of through input, and each expected brush is fetched from the
// light theme by the key that should have won. The window has to be made before a tree is read,
// since the borders are found through the control's visual child.
const FluentFarben& F() { return Fluent::Farben::Alle(); }
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }

// Gives nullptr for a key the light theme has no brush for.
graphics::BrushPtr Hell(const PinselSchluessel& k) {
  graphics::BrushPtr p;
  return Fluent::get_Hell()->get_Woerterbuch().TryGet(k, p) ? p : nullptr;
}

// Accepts two tree shapes: a border as the root, or a panel whose first child is the border.
// Another kind of element comes out as nullptr, which the tests assert against before reading on.
// The pointer is only borrowed from the control's tree.
Border* Grund(Control& c) {
  auto* wurzel = dynamic_cast<Panel*>(c.GetVisualChild(0));
  return wurzel ? dynamic_cast<Border*>(wurzel->get_Children().get_Item(0)) : dynamic_cast<Border*>(c.GetVisualChild(0));
}

class FluentAuswahlknoepfe : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
};

TEST_F(FluentAuswahlknoepfe, ChipByState) {
  // One row per combination: the first four fields are the state set on the chip, the last three
  // the keys whose brushes must show. The row true, true, true, false is an enabled chip, hovered
  // and pressed but not checked, and expects FlaecheGedrueckt: pressed goes before pointer over.
  struct Fall {
    bool an, ueber, gedrueckt;
    std::optional<bool> haken;
    const PinselSchluessel* grund;
    const PinselSchluessel* rand;
    const PinselSchluessel* text;
  };
  // A checked chip is selected and takes the selected keys in every state; an
  // indeterminate one is not selected.
  const Fall faelle[] = {
      {true, false, false, false, &T().ChipFlaeche, &T().ChipRand, &T().ChipText},
      {true, true, false, false, &F().FlaecheUeber, &T().ChipRand, &T().ChipText},
      {true, true, true, false, &F().FlaecheGedrueckt, &T().ChipRand, &T().ChipText},
      {true, true, false, std::nullopt, &F().FlaecheUeber, &T().ChipRand, &T().ChipText},
      {false, true, false, false, &T().ChipFlaeche, &T().ChipRand, &F().TextAus},
      {true, false, false, true, &T().ChipFlaecheGewaehlt, &T().ChipRandGewaehlt, &T().ChipTextGewaehlt},
      {true, true, true, true, &T().ChipFlaecheGewaehlt, &T().ChipRandGewaehlt, &T().ChipTextGewaehlt},
      {false, true, false, true, &T().ChipFlaecheGewaehlt, &T().ChipRandGewaehlt, &F().TextAus},
  };
  for (const Fall& f : faelle) {
    auto chip = std::make_shared<Chip>();
    chip->set_Content(Wert(std::u16string(u"Chip")));
    chip->SetValue(Chip::IsCheckableProperty, true);
    chip->set_IsChecked(f.haken);
    // Disabling takes the pointer fill away and switches the text to TextAus, but a checked chip
    // keeps its selected fill and border.
    chip->SetValue(UIElement::IsEnabledProperty, f.an);
    chip->SetValue(UIElement::IsPointerOverPropertyKey, f.ueber);
    chip->SetValue(ButtonBase::IsPressedPropertyKey, f.gedrueckt);
    test::Fensterbank bank(chip, 200, 60);
    // The test sets no template, so this one must have come with the theme.
    EXPECT_EQ(chip->GetValue(Control::TemplateProperty), FluentVorlagen::Tabelle().ChipVorlage);
    Border* rand = Grund(*chip);
    ASSERT_TRUE(rand);
    EXPECT_EQ(rand->GetValue(Border::BackgroundProperty), Hell(*f.grund));
    EXPECT_EQ(rand->GetValue(Border::BorderBrushProperty), Hell(*f.rand));
    EXPECT_EQ(rand->GetValue(TextElement::ForegroundProperty), Hell(*f.text));
    EXPECT_EQ(rand->GetValue(Border::CornerRadiusProperty), chip->GetValue(Control::CornerRadiusProperty));
  }
}

TEST_F(FluentAuswahlknoepfe, SegmentsWithAndWithoutTheSlidingMarker) {
  struct Fall {
    std::optional<bool> schieber;
    double radius;
    CornerRadius erstes, mitte, letztes;
  };
  // Corners run from top left clockwise, so {4, 0, 0, 4} rounds the left side. A control radius of
  // 5 leaves 4 for the outer segments, or 2 on every corner with the marker, and a radius of 2
  // ends at 0 there rather than below. An unset flag must look like false.
  const Fall faelle[] = {
      {std::nullopt, 5, {4, 0, 0, 4}, CornerRadius(0), {0, 4, 4, 0}},
      {false, 5, {4, 0, 0, 4}, CornerRadius(0), {0, 4, 4, 0}},
      {true, 5, CornerRadius(2), CornerRadius(2), CornerRadius(2)},
      {true, 2, CornerRadius(0), CornerRadius(0), CornerRadius(0)},
  };
  for (const Fall& f : faelle) {
    auto s = std::make_shared<SegmentedControl>();
    s->SetValue(Control::CornerRadiusProperty, CornerRadius(f.radius));
    // Without a value nothing is put into the resources, which tests the default.
    if (f.schieber) {
      auto d = ResourceDictionary::Neu();
      d->Setze(M().SegmentSchieber, *f.schieber);
      s->set_Resources(d);
    }
    std::vector<std::shared_ptr<SegmentedControlItem>> seg;
    for (int i = 0; i < 3; ++i) {
      seg.push_back(std::make_shared<SegmentedControlItem>());
      seg.back()->set_Content(Wert(std::u16string(u"S")));
      s->get_Items().Add(Wert(seg.back()));
    }
    test::Fensterbank bank(s, 300, 60);
    const bool mit = f.schieber.value_or(false);
    Border* reihe = Grund(*s);
    ASSERT_TRUE(reihe);
    // The fill is drawn once: by the row when the marker is used, with the segments left empty,
    // otherwise by each segment with the row empty.
    EXPECT_EQ(reihe->GetValue(Border::BackgroundProperty), mit ? Hell(T().SegmentFlaeche) : nullptr);
    EXPECT_EQ(reihe->GetValue(Border::PaddingProperty), mit ? Thickness(2) : Thickness(0));
    EXPECT_EQ(reihe->GetValue(Border::BorderBrushProperty), Hell(T().SegmentRand));
    const CornerRadius ecken[] = {f.erstes, f.mitte, f.letztes};
    for (int i = 0; i < 3; ++i) {
      Border* r = Grund(*seg[static_cast<std::size_t>(i)]);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->GetValue(Border::CornerRadiusProperty), ecken[i]) << i;
      // Dividers are left edges of 1 on the second and third segments, so three segments have two;
      // with the marker there are none.
      EXPECT_EQ(r->GetValue(Border::BorderThicknessProperty), (mit || i == 0) ? Thickness(0) : Thickness(1, 0, 0, 0));
      EXPECT_EQ(r->GetValue(Border::BorderBrushProperty), Hell(T().SegmentTrenner));
      EXPECT_EQ(r->GetValue(Border::BackgroundProperty), mit ? nullptr : Hell(T().SegmentFlaeche));
      EXPECT_EQ(r->GetValue(TextElement::ForegroundProperty), Hell(T().SegmentText));
    }
    // Selected, pressed, pointer over and disabled, by precedence.
    seg[1]->SetValue(Selector::IsSelectedProperty, true);
    EXPECT_EQ(Grund(*seg[1])->GetValue(Border::BackgroundProperty), Hell(T().SegmentFlaecheGewaehlt));
    EXPECT_EQ(Grund(*seg[1])->GetValue(TextElement::ForegroundProperty), Hell(T().SegmentTextGewaehlt));
    // With the marker, pointer over adds no fill. The state stays on while the segment is pressed
    // next, so FlaecheGedrueckt must win over it.
    seg[2]->SetValue(UIElement::IsPointerOverPropertyKey, true);
    EXPECT_EQ(Grund(*seg[2])->GetValue(Border::BackgroundProperty), mit ? nullptr : Hell(F().FlaecheUeber));
    seg[2]->SetValue(SegmentedControlItem::IsPressedPropertyKey, true);
    EXPECT_EQ(Grund(*seg[2])->GetValue(Border::BackgroundProperty), Hell(F().FlaecheGedrueckt));
    seg[0]->SetValue(UIElement::IsEnabledProperty, false);
    EXPECT_EQ(Grund(*seg[0])->GetValue(TextElement::ForegroundProperty), Hell(F().TextAus));
  }
}

// The range slider's thumbs are the slider's; the details expander shows its header row
// alone, a chevron that turns with IsExpanded.
TEST_F(FluentAuswahlknoepfe, RangeSliderThumbsAndTheDetailsExpander) {
  auto r = std::make_shared<RangeSlider>();
  test::Fensterbank bank(r, 300, 60);
  EXPECT_EQ(r->GetValue(Control::TemplateProperty), FluentVorlagen::Tabelle().RangeSliderVorlage);
  EXPECT_EQ(r->GetValue(Control::BackgroundProperty), Hell(T().BereichsreglerBahn));
  for (const char16_t* name : {u"PART_LowerThumb", u"PART_UpperThumb"}) {
    const auto g = r->GetTemplateChild<Thumb>(name);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetValue(Control::TemplateProperty), FluentEingabe::Tabelle().GriffVorlage);
  }

  auto e = std::make_shared<Expander>();
  e->SetValue(Control::TemplateProperty, FluentVorlagen::Tabelle().ExpanderVorlage);
  e->SetValue(HeaderedContentControl::HeaderProperty, Wert(std::u16string(u"Details")));
  e->set_Content(Wert(std::u16string(u"nie gezeigt")));
  test::Fensterbank ebank(e, 300, 60);
  const auto kopf = e->GetTemplateChild<Border>(u"PART_Kopfzeile");
  ASSERT_TRUE(kopf);
  EXPECT_EQ(kopf->GetValue(Border::PaddingProperty), Thickness(0, 4, 0, 4));
  auto* zeile = dynamic_cast<Panel*>(kopf->get_Child().get());
  ASSERT_TRUE(zeile);
  ASSERT_EQ(zeile->get_Children().get_Count(), 2);
  // The chevron comes first in the row, so it is fetched by index 0.
  auto* glyphe = dynamic_cast<FluentGlyphe*>(zeile->get_Children().get_Item(0));
  ASSERT_TRUE(glyphe);
  EXPECT_EQ(glyphe->GetValue(FluentGlyphe::FormProperty), GlyphenForm::PfeilUnten);
  // The same glyph is read before and after: expanding must turn it in place, not build a new row.
  e->SetValue(Expander::IsExpandedProperty, true);
  EXPECT_EQ(glyphe->GetValue(FluentGlyphe::FormProperty), GlyphenForm::PfeilOben);
  EXPECT_EQ(glyphe->GetValue(FluentGlyphe::FuellungProperty), e->GetValue(Control::ForegroundProperty));
}

}  // namespace
}  // namespace ostrel::ui
