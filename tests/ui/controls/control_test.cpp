// Control's appearance half and the text properties: the any-value type, the
// property table (defaults, validation, which invalidation a change causes), the
// keyboard focus visual, the focus search, and the resolution of text values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "tests/ui/core/hilfen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/control.h"
#include "ui/controls/text/text_element.h"
#include "ui/core/theme.h"
#include "ui/core/wert.h"

namespace ostrel::ui {
namespace {

using namespace test;

// A plain value type for Wert::Von: the defaulted comparison gives the equality by fields that the
// table expects, and ToString supplies the text.
struct Punkt {
  double x = 0, y = 0;
  friend bool operator==(const Punkt&, const Punkt&) = default;
  std::string ToString() const { return "Punkt"; }
};

// Each row is compared in both directions, so an equality that depended on which side holds which
// kind would show up.
TEST(Wert, TypTextUndGleichheit) {
  auto feld = NeuesFeld("f");
  struct Fall {
    Wert a, b;
    bool gleich;
    const char* typ;
    std::optional<std::u16string> text;
  };
  // NaN differs from itself under IEEE rules, yet two values holding NaN must compare equal here.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A null typ marks the row without a type, whose text is absent too. An empty string still has a
  // type and a text and differs from the empty value. Integers of different widths are equal at
  // the same number and report Int64, while a double of 2 and an integer of 2 stay unequal.
  const Fall faelle[] = {
      {Wert(), Wert(nullptr), true, nullptr, std::nullopt},
      {Wert(u"abc"), Wert(std::u16string(u"abc")), true, "String", u"abc"},
      {Wert(u"abc"), Wert(u"abd"), false, "String", u"abc"},
      {Wert(u""), Wert(), false, "String", u""},
      {Wert(1.5), Wert(1.5), true, "Double", u"1.5"},
      {Wert(nan), Wert(nan), true, "Double", u"NaN"},
      {Wert(2.0), Wert(std::int32_t{2}), false, "Double", u"2"},  // kinds stay apart
      {Wert(std::int64_t{-7}), Wert(std::int32_t{-7}), true, "Int64", u"-7"},
      {Wert(true), Wert(false), false, "Boolean", u"True"},
      {Wert(feld), Wert(feld), true, "Feld", u"Feld"},
      {Wert(feld), Wert(NeuesFeld("f")), false, "Feld", u"Feld"},  // objects by identity
      {Wert::Von(Punkt{1, 2}), Wert::Von(Punkt{1, 2}), true, "Objekt", u"Punkt"},
      {Wert::Von(Punkt{1, 2}), Wert::Von(Punkt{1, 3}), false, "Objekt", u"Punkt"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.a.ToString() + " / " + f.b.ToString());
    EXPECT_EQ(f.a == f.b, f.gleich);
    EXPECT_EQ(f.b == f.a, f.gleich);
    if (f.typ) {
      // An assertion, because the next line dereferences the type.
      ASSERT_NE(f.a.get_Typ(), nullptr);
      EXPECT_EQ(f.a.get_Typ()->Name(), f.typ);
    } else {
      EXPECT_EQ(f.a.get_Typ(), nullptr);
    }
    EXPECT_EQ(f.a.get_Text(), f.text);
  }
  EXPECT_EQ(Wert(feld).get_Objekt(), feld);
  // Als yields a pointer to the content: for an object the object itself, for a string the stored
  // string. Asking for a type that does not match gives null and does not throw.
  EXPECT_EQ(Wert(feld).Als<Feld>(), feld.get());
  EXPECT_EQ(Wert(feld).Als<Control>(), nullptr);
  EXPECT_EQ(*Wert(u"x").Als<std::u16string>(), u"x");
  EXPECT_EQ(Wert(u"x").Als<double>(), nullptr);
  EXPECT_EQ(Wert(u"x").get_Objekt(), nullptr);
}

TEST(ControlAussehen, StandardwerteUndPruefung) {
  auto c = std::make_shared<Control>();
  EXPECT_TRUE(c->GetValue(UIElement::FocusableProperty));
  EXPECT_EQ(c->GetValue(Control::HorizontalContentAlignmentProperty), HorizontalAlignment::Stretch);
  EXPECT_EQ(c->GetValue(Control::VerticalContentAlignmentProperty), VerticalAlignment::Stretch);
  EXPECT_EQ(c->GetValue(Control::BorderThicknessProperty), Thickness());
  EXPECT_FALSE(c->get_IsFocusVisible());
  // These compare the property objects themselves: both classes name one and the same property, so
  // a value set through either name is read through the other.
  EXPECT_EQ(Control::FontSizeProperty, TextElement::FontSizeProperty);
  EXPECT_EQ(Control::ForegroundProperty, TextElement::ForegroundProperty);
  EXPECT_TRUE(Control::FontFamilyProperty->get_Inherits());

  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Rand {
    Thickness t;
    bool gut;
  };
  // Sides must be finite and not negative; zero is still valid. One bad side is enough to refuse
  // the whole thickness, and the bad value sits on a different side in each failing row.
  for (const auto& [t, gut] : {Rand{Thickness(0), true}, Rand{Thickness(1, 2, 3, 4), true},
                               Rand{Thickness(-1, 0, 0, 0), false}, Rand{Thickness(0, inf, 0, 0), false},
                               Rand{Thickness(0, 0, nan, 0), false}}) {
    SCOPED_TRACE(t.ToString());
    EXPECT_EQ(Control::IstRand(t), gut);
    // The predicate and the two setters have to agree, so both properties are tried with the same
    // thickness.
    for (auto* p : {Control::BorderThicknessProperty, Control::PaddingProperty}) {
      if (gut) {
        EXPECT_NO_THROW(c->SetValue(p, t));
      } else {
        EXPECT_THROW(c->SetValue(p, t), ArgumentFehler);
      }
    }
  }
  EXPECT_THROW(c->SetValue(Control::CornerRadiusProperty, CornerRadius(-1)), ArgumentFehler);
  EXPECT_THROW(c->SetValue(Control::CornerRadiusProperty, CornerRadius(1, nan, 0, 0)), ArgumentFehler);
  EXPECT_NO_THROW(c->SetValue(Control::CornerRadiusProperty, CornerRadius(4)));
  // A cast can carry a number outside the enumeration, so the setter has to check the range
  // itself.
  EXPECT_THROW(c->SetValue(Control::HorizontalContentAlignmentProperty, static_cast<HorizontalAlignment>(4)),
               ArgumentFehler);
  EXPECT_THROW(c->SetValue(Control::VerticalContentAlignmentProperty, static_cast<VerticalAlignment>(9)),
               ArgumentFehler);
}

TEST(ControlAussehen, InhaltsausrichtungOrdnetNurNeuAn) {
  auto c = std::make_shared<Control>();
  c->Measure(100, 100);
  c->Arrange(0, 0, 100, 100);
  // Without a clean state here the checks after the change would prove nothing about which
  // invalidation it caused.
  ASSERT_FALSE(c->get_MessenNoetig());
  c->SetValue(Control::HorizontalContentAlignmentProperty, HorizontalAlignment::Left);
  EXPECT_FALSE(c->get_MessenNoetig());
  EXPECT_TRUE(c->get_AnordnenNoetig());
  // Arranging again clears the pending arrange. Padding is then changed on a settled control, and
  // unlike the content alignment it affects the desired size and asks for a new measure.
  c->Arrange(0, 0, 100, 100);
  c->SetValue(Control::PaddingProperty, Thickness(2));
  EXPECT_TRUE(c->get_MessenNoetig());
}

// Two controls side by side, each with a hit-testable template root.
struct Fokusbank {
  std::shared_ptr<Feld> p = NeuesFeld("p");
  std::shared_ptr<Control> a = std::make_shared<Control>(), b = std::make_shared<Control>();
  std::shared_ptr<Feld> kindVonA = NeuesFeld("k", 10, 10);
  Fokusbank() {
    // The positions belong to the children in the order they are added: a covers x from 0 to 100
    // and b from 100 to 200. A press at x = 50 therefore hits a, and one at 150 hits b.
    p->lagen = {Rect{0, 0, 100, 50}, Rect{100, 0, 100, 50}};
    // The builder makes a new root on each call, so both controls can share one template without
    // sharing an element.
    auto vorlage = ControlTemplate::Fuer<Control>([](Control&, VorlagenKontext&) {
      return std::static_pointer_cast<FrameworkElement>(NeuesFeld("r", 100, 50));
    });
    for (auto* c : {a.get(), b.get()}) {
      c->SetValue(Control::TemplateProperty, vorlage);
      p->AddVisualChild(c);
    }
  }
};

TEST(ControlFokus, RandNurBeiTastaturfokus) {
  Fokusbank t;
  Fensterbank w(t.p);
  w.Taste(Key::Tab);
  ASSERT_EQ(w.eingabe.get_Fokus(), t.a.get());
  EXPECT_TRUE(t.a->get_IsFocusVisible());
  w.Taste(Key::Tab);
  ASSERT_EQ(w.eingabe.get_Fokus(), t.b.get());
  EXPECT_FALSE(t.a->get_IsFocusVisible());  // focus left
  EXPECT_TRUE(t.b->get_IsFocusVisible());
  // The press moves focus from b to a. The control that loses focus drops its frame, and the one
  // that gains it by pointer gets none.
  w.Druecke(50, 10);
  w.Lasse(50, 10);
  ASSERT_EQ(w.eingabe.get_Fokus(), t.a.get());
  EXPECT_FALSE(t.a->get_IsFocusVisible());  // by pointer
  EXPECT_FALSE(t.b->get_IsFocusVisible());
  // A pointer press on the control with the keyboard frame clears it.
  w.Taste(Key::Tab);
  ASSERT_TRUE(t.b->get_IsFocusVisible());
  // b already holds the focus, so this press moves no focus; the frame has to go because of the
  // press itself.
  w.Druecke(150, 10);
  EXPECT_FALSE(t.b->get_IsFocusVisible());
}

TEST(ControlFokus, AufsteigendesGotFocusAendertDenElternteilNicht) {
  auto eltern = std::make_shared<Control>();
  // With the parent out of the running, Tab goes on to the child inside its template.
  eltern->SetValue(UIElement::FocusableProperty, false);
  auto kind = std::make_shared<Control>();
  auto huelle = NeuesFeld("h");
  huelle->AddVisualChild(kind.get());
  // The builder returns this one shell on each call, so the template suits a single control. The
  // lambda holds a shared pointer to it.
  eltern->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<Control>([huelle](Control&, VorlagenKontext&) {
                     return std::static_pointer_cast<FrameworkElement>(huelle);
                   }));
  Fensterbank w(eltern);
  // A value the parent's own focus would have left; the child's bubbling event must not touch it.
  eltern->SetValue(Control::IsFocusVisiblePropertyKey, true);
  w.Taste(Key::Tab);
  ASSERT_EQ(w.eingabe.get_Fokus(), kind.get());
  EXPECT_TRUE(kind->get_IsFocusVisible());
  EXPECT_TRUE(eltern->get_IsFocusVisible());
}

TEST(FokusHilfe, BudgetSichtbarkeitUndReihenfolge) {
  auto wurzel = NeuesFeld("w");
  auto versteckt = NeuesFeld("v");
  auto drin = NeuesFeld("d");
  drin->SetValue(UIElement::FocusableProperty, true);
  // The inner element could take focus on its own account; it is out of reach because its parent
  // is hidden.
  versteckt->AddVisualChild(drin.get());
  versteckt->SetValue(Visual::VisibilityProperty, Visibility::Hidden);
  auto gesperrt = NeuesFeld("g");
  // Focusable but disabled: it is visited and uses up budget, yet it is not a result.
  gesperrt->SetValue(UIElement::FocusableProperty, true);
  gesperrt->SetValue(UIElement::IsEnabledProperty, false);
  auto ziel = NeuesFeld("z");
  ziel->SetValue(UIElement::FocusableProperty, true);
  // The order of adding is the order of the search, and it puts the one valid target last.
  for (auto* k : {versteckt.get(), gesperrt.get(), ziel.get()}) wurzel->AddVisualChild(k);

  struct Fall {
    std::int32_t budget;
    UIElement* erwartet;
    std::int32_t rest;
  };
  // Visits: w, v (skipped whole), g, z.
  for (const auto& f : {Fall{1, nullptr, 0}, Fall{0, nullptr, 0}, Fall{3, nullptr, 0}, Fall{4, ziel.get(), 0},
                        Fall{10, ziel.get(), 6}}) {
    // The search counts this variable down, so it works on a copy and the case keeps its starting
    // number for the messages.
    std::int32_t budget = f.budget;
    EXPECT_EQ(FokusHilfe::Suche(wurzel.get(), budget), f.erwartet) << f.budget;
    EXPECT_EQ(budget, f.rest) << f.budget;
  }
  // The start element is itself a candidate, so one visit is enough.
  std::int32_t eins = 1;
  EXPECT_EQ(FokusHilfe::Suche(ziel.get(), eins), ziel.get());
}

TEST(TextElement, GroesseGewichtUndVordergrund) {
  auto e = NeuesFeld("e");
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(TextElement::WirksameGroesse(e.get()), 14);
  struct Fall {
    double gegeben, wirksam;
  };
  // Given sizes that are not finite or not positive fall back to the default of 14. A size that is
  // too large is cut to 10'000 instead, while the property setter below refuses the same 20'000.
  for (const auto& f : {Fall{nan, 14}, Fall{0, 14}, Fall{inf, 14}, Fall{-3, 14}, Fall{12, 12}, Fall{20'000, 10'000}})
    EXPECT_EQ(TextElement::WirksameGroesse(e.get(), f.gegeben), f.wirksam) << f.gegeben;

  EXPECT_THROW(e->SetValue(TextElement::FontSizeProperty, 20'000.0), ArgumentFehler);
  EXPECT_THROW(e->SetValue(TextElement::FontSizeProperty, 0.0), ArgumentFehler);
  EXPECT_NO_THROW(e->SetValue(TextElement::FontSizeProperty, 10'000.0));
  // NaN is accepted although it is no usable size. It is left standing on the element, so the
  // resource lookups further down see no numeric size of its own.
  EXPECT_NO_THROW(e->SetValue(TextElement::FontSizeProperty, nan));
  // Both ends of the weight range, 1 and 1000, are valid; the numbers just outside are refused.
  for (std::int32_t w : {0, 1001}) EXPECT_THROW(e->SetValue(TextElement::FontWeightProperty, w), ArgumentFehler) << w;
  for (std::int32_t w : {1, 1000}) EXPECT_NO_THROW(e->SetValue(TextElement::FontWeightProperty, w)) << w;
  for (std::int32_t s : {0, 10}) EXPECT_THROW(e->SetValue(TextElement::FontStretchProperty, s), ArgumentFehler) << s;
  EXPECT_THROW(e->SetValue(TextElement::FontStyleProperty, static_cast<FontStyle>(2)), ArgumentFehler);

  // Resources: a size of 0 from the resources still gives 14; a valid one is used.
  auto d = ResourceDictionary::Neu();
  d->Setze<double>(Theme::Schriftgroesse(), 0.0);
  e->set_Resources(d);
  EXPECT_EQ(TextElement::WirksameGroesse(e.get()), 14);
  // The dictionary is changed after it was attached, so the size has to be looked up again on the
  // call and not kept from before.
  d->Setze<double>(Theme::Schriftgroesse(), 17.0);
  EXPECT_EQ(TextElement::WirksameGroesse(e.get()), 17);

  // The foreground inherits from a parent; without any, opaque black.
  auto kind = NeuesFeld("k");
  e->AddVisualChild(kind.get());
  EXPECT_EQ(TextElement::WirksamerVordergrund(kind.get()), TextElement::get_StandardVordergrund());
  auto rot = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 255, 0, 0});
  e->SetValue(Control::ForegroundProperty, rot);
  // Pointer equality: the child gets the parent's brush object itself, not an equal one.
  EXPECT_EQ(TextElement::WirksamerVordergrund(kind.get()), rot);

  // Size changes measure the element again.
  kind->Measure(10, 10);
  kind->SetValue(TextElement::FontWeightProperty, 700);
  EXPECT_TRUE(kind->get_MessenNoetig());

  // A try block instead of EXPECT_THROW, because the parameter name inside the exception is
  // checked as well. The two overloads name their first parameter differently: "element" and
  // "kontext".
  try {
    TextElement::WirksameGroesse(nullptr);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "element");
  }
  try {
    TextElement::WirksameGroesse(nullptr, 3);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "kontext");
  }
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

// Replaces its own template from OnApplyTemplate: the first root is applied, the
// replacement waits for the next measure, and nothing outlives its owner.
class Umbauer : public Control {
  OSTREL_KLASSE(Umbauer, Control)

 public:
  ControlTemplatePtr naechste;
  int angewendet = 0;
  void OnApplyTemplate() override {
    ++angewendet;
    // The exchange empties the member before the template is set. The call for the replacement
    // then finds nothing to set, so the rebuilding ends after one round.
    if (naechste) SetValue(TemplateProperty, std::exchange(naechste, nullptr));
  }
};

TEST(ControlVorlage, OnApplyTemplateSetztTemplate) {
  auto c = std::make_shared<Umbauer>();
  // The builder copies the name pointer, which refers to a string literal and so stays valid
  // however late the template is built.
  auto vorlage = [](const char* name) {
    return ControlTemplate::Fuer<Umbauer>([name](Umbauer&, VorlagenKontext& k) {
      return std::static_pointer_cast<FrameworkElement>(k.Teil(u"PART_Wurzel", test::NeuesFeld(name, 4, 4)));
    });
  };
  // Keeps the first root alive after it has been replaced, so that its detached state can be
  // looked at.
  std::shared_ptr<FrameworkElement> erste;
  c->naechste = vorlage("zwei");
  c->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<Umbauer>([&](Umbauer&, VorlagenKontext&) {
    erste = test::NeuesFeld("eins", 4, 4);
    return erste;
  }));
  c->Measure(50, 50);  // the replacement is built in the same measure
  EXPECT_EQ(static_cast<test::Feld&>(*c->get_Vorlagenwurzel()).name, "zwei");
  EXPECT_TRUE(erste->get_IstAbgeloest());
  EXPECT_EQ(erste->get_VisualParent(), nullptr);
  // One application for the first template and one for its replacement. Nothing is pending after
  // that, which is why ApplyTemplate returns false.
  EXPECT_EQ(c->angewendet, 2);
  EXPECT_FALSE(c->ApplyTemplate());

  // One that always replaces its template stops after the bound, the last one pending.
  struct Immer : Umbauer {
    void OnApplyTemplate() override {
      ++angewendet;
      // A new template object on each call, so the control has another change to apply after every
      // round.
      SetValue(TemplateProperty, ControlTemplate::Fuer<Umbauer>([](Umbauer&, VorlagenKontext&) {
        return std::static_pointer_cast<FrameworkElement>(test::NeuesFeld("x"));
      }));
    }
  };
  auto immer = std::make_shared<Immer>();
  // Called by hand to set the first template; the counter is then reset so that it counts the
  // applications during the measure alone.
  immer->OnApplyTemplate();
  immer->angewendet = 0;
  immer->Measure(10, 10);
  // The first application plus the bound on rebuilds. The template set in the last round was not
  // built, so ApplyTemplate still finds work and returns true.
  EXPECT_EQ(immer->angewendet, 1 + Control::HoechsteNeubauten);
  EXPECT_TRUE(immer->ApplyTemplate());
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

TEST(ControlVorlage, TeileTiefer1024WerdenNichtMarkiert) {
  // The tree itself stops at its depth limit, so the walk is started 10 levels down: the
  // element at walk depth 1024 is marked, the one below it not.
  std::vector<std::shared_ptr<test::Feld>> kette;
  for (int i = 0; i < 1020; ++i) {
    auto k = test::NeuesFeld("k");
    // The new element joins the list after this line, so back() is still its parent.
    if (i > 0) kette.back()->AddVisualChild(k.get());
    kette.push_back(std::move(k));
  }
  // Element i sits at walk depth 10 + i: index 1014 is at 1024 and is marked, index 1015 is at
  // 1025 and is not.
  Control::MarkiereVorlagenTeile(*kette[0], 10);
  EXPECT_TRUE(kette[0]->get_IstVorlagenTeil());
  EXPECT_TRUE(kette[1014]->get_IstVorlagenTeil());
  EXPECT_FALSE(kette[1015]->get_IstVorlagenTeil());
  // Taken apart from the bottom so no destructor recurses a thousand levels.
  for (std::size_t i = kette.size() - 1; i > 0; --i) kette[i - 1]->RemoveVisualChild(kette[i].get());
}

}  // namespace
}  // namespace ostrel::ui
