// The template model: building and replacing a control's template, clean-up after a
// failed build, typed parts, and template bindings (first value, later changes, the
// condition, transitions, release, membership of the target, the binding records).
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "tests/ui/core/animation/fenster.h"
#include "tests/ui/core/hilfen.h"
#include "ui/controls/control.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Test control with a double, a bool, a read-only and an optional bool property, enough to serve
// as source or target of the bindings below. Its counters let a test see whether a hook ran, which
// the return value of ApplyTemplate alone doesn't show.
class Probe : public Control {
  OSTREL_KLASSE(Probe, Control)

 public:
  static inline OstrelProperty<double>* const BreiteProperty = OstrelProperty<>::Register<Probe, double>(u"Breite");
  static inline OstrelProperty<bool>* const AnProperty = OstrelProperty<>::Register<Probe, bool>(u"An");
  // Registration hands out a key, not the property itself; get_Property() reaches the property for
  // reading. A binding that names it as target is refused with "Probe.Fest ist nur lesbar."
  static inline const OstrelPropertyKey<double>* const FestKey =
      OstrelProperty<>::RegisterReadOnly<Probe, double>(u"Fest");
  // Three states: true, false and absent. The absent state shows up in a binding record as an
  // empty std::any, see RechnerUndPruefungen.
  static inline OstrelProperty<std::optional<bool>>* const GeprueftProperty =
      OstrelProperty<>::Register<Probe, std::optional<bool>>(u"Geprueft");
  int angewendet = 0;
  int reaktionen = 0;  // the class's own theme reaction, after the control's
  void OnApplyTemplate() override { ++angewendet; }
  void OnThemeChanged(const Theme* alt, const Theme* neu) override {
    // The base call comes first, so a test that counts reaktionen also learns whether an exception
    // in the control's own reaction kept the derived class from finishing.
    Control::OnThemeChanged(alt, neu);
    ++reaktionen;
  }
};
// A theme reaction that leaves out the control's.
class ProbeOhneBasis : public Probe {
  // Used for one case of the theme switch test: the bindings must run once each even when
  // Control::OnThemeChanged is not reached.
  OSTREL_KLASSE(ProbeOhneBasis, Probe)

 public:
  void OnThemeChanged(const Theme*, const Theme*) override { ++reaktionen; }
};
class Anders : public Control {
  OSTREL_KLASSE(Anders, Control)
};

// Compared as a whole string, so a change to the message text has to be made here too.
const std::string kFremd = "Das Ziel gehört nicht zum Baum der Vorlage (nicht das Control selbst, kein fremdes Element).";

// A template whose root is an element holding one named part; `binde` runs during the build.
ControlTemplatePtr Vorlage(std::function<void(Probe&, VorlagenKontext&, Element& teil)> binde = {}) {
  // The lambda keeps its own copy of `binde`, because the build runs later, at ApplyTemplate or
  // Measure, when the argument of Vorlage is gone.
  return ControlTemplate::Fuer<Probe>([binde](Probe& p, VorlagenKontext& k) {
    auto wurzel = std::make_shared<Element>();
    // The part is registered before `binde` runs, so a callback that registers PART_Inhalt again
    // gets the duplicate error. The build failure test relies on this.
    auto teil = k.Teil(u"PART_Inhalt", std::make_shared<Element>());
    wurzel->AddVisualChild(teil.get());
    // At this point the part hangs under the root, but the root has not been returned yet, so the
    // template can't know which tree is its own. Bindings made here meet the rules for a running
    // build.
    if (binde) binde(p, k, *teil);
    // The cast gives the lambda the common return type shared_ptr<FrameworkElement>, which the
    // template expects for its root.
    return std::static_pointer_cast<FrameworkElement>(wurzel);
  });
}

// Follows one control through no template, a first template and a second one. ApplyTemplate
// returns true when there was a pending template state to settle and false when called again
// without a change.
TEST(Vorlage, AnwendenErsetzenUndTeile) {
  auto p = std::make_shared<Probe>();
  EXPECT_TRUE(p->ApplyTemplate());  // nothing to build: no template
  EXPECT_FALSE(p->ApplyTemplate());
  p->Measure(100, 100);
  EXPECT_EQ(p->get_Wunschgroesse(), (graphics::Size{0, 0}));

  p->SetValue(Control::TemplateProperty, Vorlage());
  EXPECT_TRUE(p->ApplyTemplate());
  EXPECT_FALSE(p->ApplyTemplate());
  // Still 1 although ApplyTemplate has returned true twice: the first time there was no template,
  // and OnApplyTemplate is not called for that.
  EXPECT_EQ(p->angewendet, 1);
  // This shared pointer keeps the old root alive past the replacement, so its detached state can
  // be checked at the end.
  const auto alteWurzel = p->get_Vorlagenwurzel();
  ASSERT_TRUE(alteWurzel);
  EXPECT_EQ(alteWurzel->get_VisualParent(), p.get());
  EXPECT_TRUE(alteWurzel->get_IstVorlagenTeil());
  // The second argument marks the part as required: if it is missing or has another type, the call
  // reports an error instead of just returning null.
  auto teil = p->GetTemplateChild<Element>(u"PART_Inhalt", true);
  ASSERT_TRUE(teil);
  EXPECT_TRUE(teil->get_IstVorlagenTeil());
  EXPECT_EQ(p->GetTemplateChild<Element>(u"part_inhalt"), nullptr);  // case matters

  struct Fall {
    const char* name;
    std::function<void()> tue;
    std::string meldung;
  };
  // The calls are stored as lambdas and run in the loop below, so that FehlerText can catch each
  // message. The blank name fails even without the required flag, so that check does not depend on
  // it.
  const Fall faelle[] = {
      {"fehlt", [&] { p->GetTemplateChild<Element>(u"PART_Fehlt", true); },
       "Die Vorlage von Probe hat keinen Teil „PART_Fehlt“."},
      {"falscher Typ", [&] { p->GetTemplateChild<Probe>(u"PART_Inhalt", true); },
       "Der Teil „PART_Inhalt“ der Vorlage von Probe ist ein Element, erwartet war Probe."},
      {"leerer Name", [&] { p->GetTemplateChild<Element>(u"  "); }, "Der Name darf nicht leer sein."},
  };
  for (const auto& f : faelle) EXPECT_EQ(FehlerText(f.tue), f.meldung) << f.name;
  {
    // With markiere set, the reported error counts as handled. The required lookup then returns
    // null instead of throwing, and the error is still reported once. The block keeps this handler
    // away from the steps that follow.
    Meldungen m;
    m.markiere = true;
    EXPECT_EQ(p->GetTemplateChild<Element>(u"PART_Fehlt", true), nullptr);
    EXPECT_EQ(m.gesehen.size(), 1u);
  }

  // A new template: the old root goes (detached), its context is released.
  const auto alterKontext = p->get_Vorlagenkontext();
  p->SetValue(Control::TemplateProperty, Vorlage());
  // No ApplyTemplate here: measuring applies the pending template by itself, which the raised
  // counter below confirms.
  p->Measure(100, 100);
  EXPECT_EQ(alteWurzel->get_VisualParent(), nullptr);
  EXPECT_TRUE(alteWurzel->get_IstAbgeloest());
  EXPECT_TRUE(alterKontext->get_IstGeloest());
  EXPECT_NE(p->get_Vorlagenwurzel(), alteWurzel);
  EXPECT_EQ(p->angewendet, 2);
}

// Each failure is run twice, once unhandled and once marked as handled, six runs in all. In both
// modes the control must end up with no child and no context, and OnApplyTemplate must not have
// run.
TEST(Vorlage, FehlerBeimBauenRaeumtAuf) {
  struct Fall {
    const char* name;
    ControlTemplatePtr vorlage;
    std::string meldung;
  };
  // Three places where a build can fail: the builder returns a null root, the builder itself
  // throws through a duplicate part name, and the template's control type does not match the
  // control.
  const Fall faelle[] = {
      {"ohne Wurzel", ControlTemplate::Fuer<Probe>([](Probe&, VorlagenKontext&) { return std::shared_ptr<FrameworkElement>(); }),
       "Die Vorlage für Probe hat keine Wurzel geliefert."},
      {"Teil doppelt", Vorlage([](Probe&, VorlagenKontext& k, Element&) { k.Teil(u"PART_Inhalt", std::make_shared<Element>()); }),
       "Der Teil „PART_Inhalt“ ist in dieser Vorlage schon vergeben."},
      {"fremder Typ", ControlTemplate::Fuer<Anders>([](Anders&, VorlagenKontext&) { return std::make_shared<FrameworkElement>(); }),
       "Die Vorlage für Anders passt nicht auf Probe."},
  };
  for (const auto& f : faelle) {
    for (const bool behandelt : {false, true}) {
      // A fresh control for each run, so nothing left by one failure can hide or cause the next.
      auto p = std::make_shared<Probe>();
      Meldungen m;
      m.markiere = behandelt;
      p->SetValue(Control::TemplateProperty, f.vorlage);
      // The inner EXPECT_TRUE is reached only in the handled runs; otherwise ApplyTemplate throws
      // first and FehlerText returns the message. A handled failure therefore still returns true,
      // as the template has been dealt with.
      EXPECT_EQ(FehlerText([&] { EXPECT_TRUE(p->ApplyTemplate()); }), behandelt ? "(kein Fehler)" : f.meldung) << f.name;
      // The report is made once in both modes; marking it as handled only decides whether the
      // exception goes on to the caller.
      ASSERT_EQ(m.gesehen.size(), 1u) << f.name;
      EXPECT_EQ(MeldungVon(m.gesehen[0]), f.meldung);
      EXPECT_EQ(p->get_Kinderzahl(), 0) << f.name;
      EXPECT_FALSE(p->get_Vorlagenkontext());
      EXPECT_EQ(p->angewendet, 0);
    }
  }
  // These two are refused when the template is constructed, before there is a control to apply it
  // to.
  EXPECT_EQ(FehlerText([] { ControlTemplate(&FrameworkElement::KlassenTyp(), [](Control&, VorlagenKontext&) {
              return std::shared_ptr<FrameworkElement>();
            }); }),
            "FrameworkElement ist kein Control.");
  EXPECT_EQ(FehlerText([] { ControlTemplate::Fuer<Probe>(nullptr); }), "Der Wert darf nicht fehlen. (Parameter „baue“)");
}

// Three bindings on one part: property to property, a computed value with no named source, and a
// value behind a condition. The steps below change the sources one at a time to show what makes
// each of them evaluate again.
TEST(Vorlage, BindungFolgtDemControlUndBedingungLeertDieStufe) {
  auto p = std::make_shared<Probe>();
  p->SetValue(Probe::BreiteProperty, 5.0);
  p->SetValue(Control::TemplateProperty, Vorlage([](Probe&, VorlagenKontext& k, Element& teil) {
    k.Binde<double>(&teil, FrameworkElement::WidthProperty, Probe::BreiteProperty);
    // The empty list means no property triggers this binding, although the lambda reads An. It is
    // computed at the build and again on a theme change.
    k.Binde<double>(
        &teil, FrameworkElement::HeightProperty, [](Control& c) { return c.GetValue(Probe::AnProperty) ? 1.0 : 0.0; },
        nullptr, {});
    // The first function is the condition, the second the value. Both sources are listed because
    // each is read by one of the two functions; without An in the list, a change of the condition
    // would not be noticed.
    k.Binde<double>(
        &teil, FrameworkElement::MinWidthProperty, [](Control& c) { return c.GetValue(Probe::AnProperty); },
        [](Control& c) { return c.GetValue(Probe::BreiteProperty) * 2; }, nullptr, {Probe::AnProperty, Probe::BreiteProperty});
  }));
  p->ApplyTemplate();
  auto teil = p->GetTemplateChild<Element>(u"PART_Inhalt", true);
  EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 5.0);
  p->SetValue(Probe::BreiteProperty, 7.0);
  EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 7.0);

  // A direct write on the part lasts until the next evaluation; a theme change re-reads all.
  teil->SetValue(FrameworkElement::HeightProperty, 9.0);
  EXPECT_EQ(teil->GetValue(FrameworkElement::HeightProperty), 9.0);
  p->SetValue(Probe::AnProperty, true);  // not named for Height: no new value there
  EXPECT_EQ(teil->GetValue(FrameworkElement::HeightProperty), 9.0);
  // The theme change runs the Height binding again. An has been true since the step before, so 1.0
  // now replaces the directly written 9.0.
  p->SetValue(FrameworkElement::ThemeProperty, std::make_shared<Theme>(u"Anderes"));
  EXPECT_EQ(teil->GetValue(FrameworkElement::HeightProperty), 1.0);

  // The condition: true gives the value, false removes the Lokal value (a style value shows).
  EXPECT_EQ(teil->GetValue(FrameworkElement::MinWidthProperty), 14.0);
  // Written at the lower Style level, this 3.0 stays hidden under the binding's 14.0 until the
  // condition turns false and the binding takes its value away.
  teil->SetValue(FrameworkElement::MinWidthProperty, 3.0, Vorrang::Style);
  p->SetValue(Probe::AnProperty, false);
  EXPECT_EQ(teil->GetValue(FrameworkElement::MinWidthProperty), 3.0);
  p->SetValue(Probe::AnProperty, true);
  EXPECT_EQ(teil->GetValue(FrameworkElement::MinWidthProperty), 14.0);

  // Released: the old parts keep their last values; a new binding is refused.
  const auto kontext = p->get_Vorlagenkontext();
  p->SetValue(Control::TemplateProperty, Vorlage());
  p->ApplyTemplate();
  p->SetValue(Probe::BreiteProperty, 8.0);
  // Breite is 8.0 by now, but the released binding does not write any more, so the part stays at
  // the 7.0 it got last.
  EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 7.0);
  EXPECT_EQ(FehlerText([&] { kontext->Binde<double>(teil.get(), FrameworkElement::WidthProperty, Probe::BreiteProperty); }),
            "Die Vorlage ist schon ersetzt.");
}

// The template, not each binding, watches the control: one subscription per property
// that some binding names ("Theme" for all of them), and a change re-runs exactly the
// bindings that name it, in the order they were made; a property named twice by one
// binding runs it once; a binding that releases the template stops the ones after it.
struct Wechsel {
  const char* name;
  std::function<void(Probe&)> aendere;
  // Indexes of the bindings expected to run after the change, in order. A binding listed twice or
  // out of order fails the comparison.
  std::vector<int> laeufe;
};

TEST(Vorlage, EinAboJeEigenschaftInBindungsreihenfolge) {
  // The lists follow from the bindings below: 0 names Breite, 1 names An, 2 names both and 3 names
  // nothing. An therefore reaches 1 and 2, Breite reaches 0 and 2, and the theme reaches all four.
  const Wechsel faelle[] = {
      {"Theme", [](Probe& p) { p.SetValue(FrameworkElement::ThemeProperty, std::make_shared<Theme>(u"Anderes")); },
       {0, 1, 2, 3}},
      {"An", [](Probe& p) { p.SetValue(Probe::AnProperty, !p.GetValue(Probe::AnProperty)); }, {1, 2}},
      {"Breite", [](Probe& p) { p.SetValue(Probe::BreiteProperty, p.GetValue(Probe::BreiteProperty) + 1); }, {0, 2}},
  };
  // Counts the handlers subscribed to one property of this control. The store is found through an
  // untyped base, so each branch must cast to the property's real value type; a property of a
  // further type needs its own branch.
  const auto handler = [](const Probe& p, const OstrelProperty<>* e) -> std::uint32_t {
    const WertspeicherBasis* s = p.Finde(e);
    // No store yet means the property has not been used on this control, so there are no
    // subscribers either.
    if (!s) return 0;
    if (e == FrameworkElement::ThemeProperty) {
      const auto* l = static_cast<const Wertspeicher<ThemePtr>*>(s)->Handler_();
      return l ? l->Anzahl() : 0;
    }
    if (e == Probe::AnProperty) {
      const auto* l = static_cast<const Wertspeicher<bool>*>(s)->Handler_();
      return l ? l->Anzahl() : 0;
    }
    const auto* l = static_cast<const Wertspeicher<double>*>(s)->Handler_();
    return l ? l->Anzahl() : 0;
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    auto p = std::make_shared<Probe>();
    std::vector<int> laeufe;
    // Shared by the four bindings through copies of `merke`, all of which write to the same
    // `laeufe` of this pass.
    const auto merke = [&laeufe](int i) { laeufe.push_back(i); };
    p->SetValue(Control::TemplateProperty, Vorlage([merke](Probe&, VorlagenKontext& k, Element& teil) {
      k.Binde<double>(&teil, FrameworkElement::WidthProperty, [merke](Control& c) {
        merke(0);
        return c.GetValue(Probe::BreiteProperty);
      }, nullptr, {Probe::BreiteProperty});
      k.Binde<double>(&teil, FrameworkElement::HeightProperty, [merke](Control&) {
        merke(1);
        return 1.0;
      }, nullptr, {Probe::AnProperty});
      k.Binde<double>(&teil, FrameworkElement::MinWidthProperty, [merke](Control&) {
        merke(2);
        // An is listed twice on purpose: the binding must still run once per change, and the
        // expected run lists contain 2 only once.
        return 2.0;
      }, nullptr, {Probe::AnProperty, Probe::BreiteProperty, Probe::AnProperty});
      k.Binde<double>(&teil, Visual::OpacityProperty, [merke](Control&) {
        merke(3);
        return 0.5;
      }, nullptr, {});
    }));
    // The stores exist before the template subscribes, so the counts compare.
    p->SetValue(Probe::AnProperty, false);
    p->SetValue(Probe::BreiteProperty, 1.0);
    p->SetValue(FrameworkElement::ThemeProperty, std::make_shared<Theme>(u"Erstes"));
    // The test compares differences, not absolute counts, because the control may have handlers of
    // its own on these properties.
    const std::uint32_t vorher[] = {handler(*p, FrameworkElement::ThemeProperty), handler(*p, Probe::AnProperty),
                                    handler(*p, Probe::BreiteProperty)};
    p->ApplyTemplate();
    EXPECT_EQ(laeufe, (std::vector<int>{0, 1, 2, 3}));  // the first values
    // Exactly one more, though all four bindings react to the theme; one subscription per binding
    // would give four.
    EXPECT_EQ(handler(*p, FrameworkElement::ThemeProperty), vorher[0] + 1);
    EXPECT_EQ(handler(*p, Probe::AnProperty), vorher[1] + 1);
    EXPECT_EQ(handler(*p, Probe::BreiteProperty), vorher[2] + 1);
    // Drops the four runs that produced the first values, so that only the change below is
    // counted.
    laeufe.clear();
    f.aendere(*p);
    EXPECT_EQ(laeufe, f.laeufe);
    // Released: the subscriptions go with the template.
    p->SetValue(Control::TemplateProperty, Vorlage());
    p->ApplyTemplate();
    // Back at the starting count. The replacement template has no bindings, so it adds no
    // subscriptions that could blur the comparison.
    EXPECT_EQ(handler(*p, FrameworkElement::ThemeProperty), vorher[0]);
    EXPECT_EQ(handler(*p, Probe::AnProperty), vorher[1]);
    laeufe.clear();
    f.aendere(*p);
    EXPECT_TRUE(laeufe.empty());
  }
}

// A change of the control while its template is still being built reaches the bindings
// made so far, also when it comes from within another control's build inside this one;
// after the build both follow, and a released template follows no more.
TEST(Vorlage, BindungFolgtSchonWaehrendDesBaus) {
  struct Fall {
    const char* was;
    bool innen;  // the change comes from an inner control's build
  };
  // Both cases end with the outer Breite at 4.0 during the build; they differ in who writes it,
  // the control's own builder or the builder of a second control started from inside it.
  for (const Fall f : {Fall{"allein", false}, Fall{"aus innerem Bau", true}}) {
    SCOPED_TRACE(f.was);
    auto p = std::make_shared<Probe>();
    auto innen = std::make_shared<Probe>();
    // While this inner build runs, it changes its own control to 3.0 and the outer one to 4.0.
    // Each value must reach the binding of its own control and not the other's.
    innen->SetValue(Control::TemplateProperty, Vorlage([&](Probe& c, VorlagenKontext& k, Element& teil) {
      k.Binde<double>(&teil, FrameworkElement::WidthProperty, Probe::BreiteProperty);
      c.SetValue(Probe::BreiteProperty, 3.0);
      p->SetValue(Probe::BreiteProperty, 4.0);
    }));
    double imBau = 0;
    p->SetValue(Control::TemplateProperty, Vorlage([&](Probe& c, VorlagenKontext& k, Element& teil) {
      k.Binde<double>(&teil, FrameworkElement::WidthProperty, Probe::BreiteProperty);
      if (f.innen)
        innen->ApplyTemplate();
      else
        c.SetValue(Probe::BreiteProperty, 4.0);
      // Read before the outer builder returns. A binding that began to follow only after the build
      // would not show the 4.0 here.
      imBau = teil.GetValue(FrameworkElement::WidthProperty);
    }));
    p->ApplyTemplate();
    EXPECT_EQ(imBau, 4.0);
    const auto teil = p->GetTemplateChild<Element>(u"PART_Inhalt", true);
    p->SetValue(Probe::BreiteProperty, 5.0);
    EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 5.0);
    if (f.innen) {
      const auto innenTeil = innen->GetTemplateChild<Element>(u"PART_Inhalt", true);
      // Still 3.0 after the outer control went to 5.0, so the nested build left no link between
      // the two controls.
      EXPECT_EQ(innenTeil->GetValue(FrameworkElement::WidthProperty), 3.0);
      innen->SetValue(Probe::BreiteProperty, 6.0);
      EXPECT_EQ(innenTeil->GetValue(FrameworkElement::WidthProperty), 6.0);
    }
    p->SetValue(Control::TemplateProperty, Vorlage());
    p->ApplyTemplate();
    p->SetValue(Probe::BreiteProperty, 7.0);
    // The outer control is at 7.0, but the part belongs to a replaced template and keeps the 5.0
    // it received last.
    EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 5.0);
  }
}

// Releasing the context from inside a running binding must end the current round at once and all
// later rounds too. The three bindings name no property, so they react to the theme.
TEST(Vorlage, BindungDieDieVorlageLoestHaeltDieFolgendenAn) {
  auto p = std::make_shared<Probe>();
  std::vector<int> laeufe;
  // Weak, so that the binding's lambda can reach the context without keeping it alive. It is
  // filled during the build, before the binding that uses it is created.
  std::weak_ptr<VorlagenKontext> kontext;
  p->SetValue(Control::TemplateProperty, Vorlage([&](Probe&, VorlagenKontext& k, Element& teil) {
    kontext = k.shared_from_this();
    k.Binde<double>(&teil, FrameworkElement::WidthProperty, [&](Control&) {
      laeufe.push_back(0);
      return 1.0;
    });
    k.Binde<double>(&teil, FrameworkElement::HeightProperty, [&](Control&) {
      laeufe.push_back(1);
      // The list length arms the release. During the build it is 2 here, so nothing happens. On
      // the theme change it starts with -1, then 0 and 1 are added, the length is 3 and the
      // template is released.
      if (laeufe.size() > 2)
        if (const auto k2 = kontext.lock()) k2->Loese();
      return 1.0;
    });
    k.Binde<double>(&teil, FrameworkElement::MinWidthProperty, [&](Control&) {
      laeufe.push_back(2);
      return 1.0;
    });
  }));
  p->ApplyTemplate();
  laeufe.clear();
  // This placeholder is what lifts the length above 2 in the next round; without it the second
  // binding would see only 2 entries and not release.
  laeufe.push_back(-1);  // the second binding releases on this change
  p->SetValue(FrameworkElement::ThemeProperty, std::make_shared<Theme>(u"Anderes"));
  // No 2 at the end: the third binding was due in the same round but is skipped after the release.
  EXPECT_EQ(laeufe, (std::vector<int>{-1, 0, 1}));
  p->SetValue(FrameworkElement::ThemeProperty, std::make_shared<Theme>(u"Drittes"));
  EXPECT_EQ(laeufe, (std::vector<int>{-1, 0, 1}));
}

// The first value of a binding with a transition is set directly; later changes are animated. The
// control is placed in a window's tree because the test drives the run through that window's
// clock.
TEST(Vorlage, ErsterWertDirektDannAnimiert) {
  Fenster fenster;
  auto p = std::make_shared<Probe>();
  fenster.wurzel->AddVisualChild(p.get());
  p->SetValue(Probe::BreiteProperty, 10.0);
  // A run of 100 milliseconds with number interpolation, shared as an immutable object between the
  // test and the template.
  const auto uebergang =
      std::make_shared<const Uebergang<double>>(Zeitspanne::AusMillisekunden(100), Interpolationen::Zahl());
  p->SetValue(Control::TemplateProperty, Vorlage([uebergang](Probe&, VorlagenKontext& k, Element& teil) {
    k.Binde<double>(&teil, FrameworkElement::WidthProperty, Probe::BreiteProperty, uebergang);
  }));
  p->ApplyTemplate();
  auto teil = p->GetTemplateChild<Element>(u"PART_Inhalt", true);
  EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 10.0);  // at once
  p->SetValue(Probe::BreiteProperty, 20.0);
  EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 10.0);  // a run, not a jump
  fenster.Takt(1000);  // milliseconds; the run's clock starts here
  fenster.Takt(1050);
  // The run goes from 10 to 20 and began at 1000, so at 1050 half of the 100 milliseconds are
  // over: 10 + 0.5 * 10 = 15.
  EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 15.0);
  fenster.Takt(1100);
  EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 20.0);
  // ASSERT instead of EXPECT, so a failure here also leaves the test before the last line.
  ASSERT_EQ(p->get_Vorlagenkontext()->get_Rechner().size(), 0u);  // property to property: no record
  // Taken out of the tree before the locals go, since p is destroyed before the window that was
  // declared first.
  fenster.wurzel->RemoveVisualChild(p.get());
}

// Targets in four relations to the template: the control itself, a sibling in the control's tree,
// an element in a window, and a detached element. They are tried during the build and after it,
// because the root is known only afterwards.
TEST(Vorlage, ZugehoerigkeitDesZiels) {
  Fenster fenster;
  auto p = std::make_shared<Probe>();
  auto huelle = std::make_shared<Element>();
  // A sibling under the same parent as p: it shares the control's tree but is outside the
  // template, so being near the control must not be enough.
  auto geschwister = std::make_shared<Element>();
  huelle->AddVisualChild(p.get());
  huelle->AddVisualChild(geschwister.get());
  auto fremd = std::make_shared<Element>();  // another detached tree
  auto imFenster = std::make_shared<Element>();
  fenster.wurzel->AddVisualChild(imFenster.get());

  std::map<std::string, std::string> waehrend;
  // The messages are collected in the builder and compared after the build. FehlerText catches
  // each refusal, so the refused attempts don't abort the build itself.
  p->SetValue(Control::TemplateProperty, Vorlage([&](Probe& c, VorlagenKontext& k, Element& teil) {
    const auto versuche = [&](const char* name, Visual* ziel) {
      waehrend[name] = FehlerText([&] { k.Binde<double>(ziel, Visual::OpacityProperty, [](Control&) { return 0.5; }); });
    };
    versuche("das Control", &c);
    versuche("sein Baum", geschwister.get());
    versuche("ein Fenster", imFenster.get());
    versuche("Teil im Bau", &teil);
  }));
  p->ApplyTemplate();
  EXPECT_EQ(waehrend["das Control"], kFremd);
  EXPECT_EQ(waehrend["sein Baum"], kFremd);
  EXPECT_EQ(waehrend["ein Fenster"], kFremd);
  EXPECT_EQ(waehrend["Teil im Bau"], "(kein Fehler)");
  const auto k = p->get_Vorlagenkontext();
  ASSERT_TRUE(k);
  auto teil = p->GetTemplateChild<Element>(u"PART_Inhalt", true);
  // After the build, any target under the template root is accepted, the root included, and the
  // detached element is recognised as foreign.
  const auto nachher = [&](Visual* ziel) {
    return FehlerText([&] { k->Binde<double>(ziel, Visual::OpacityProperty, [](Control&) { return 0.25; }); });
  };
  EXPECT_EQ(nachher(teil.get()), "(kein Fehler)");
  EXPECT_EQ(nachher(p->get_Vorlagenwurzel().get()), "(kein Fehler)");
  EXPECT_EQ(nachher(fremd.get()), kFremd);
  EXPECT_EQ(nachher(p.get()), kFremd);

  // A foreign detached tree bound during the build fails the build once the root is known.
  auto q = std::make_shared<Probe>();
  q->SetValue(Control::TemplateProperty, Vorlage([&](Probe&, VorlagenKontext& kq, Element&) {
    // The target is detached, just like a part under construction, so it can't be told apart from
    // one yet. The decision comes when the builder has returned its root.
    kq.Binde<double>(fremd.get(), Visual::OpacityProperty, [](Control&) { return 0.75; });
  }));
  // The late refusal is treated like any other failed build: the error reaches the caller, and the
  // control is left without child and context.
  EXPECT_EQ(FehlerText([&] { q->ApplyTemplate(); }), kFremd);
  EXPECT_EQ(q->get_Kinderzahl(), 0);
  EXPECT_FALSE(q->get_Vorlagenkontext());
  fenster.wurzel->RemoveVisualChild(imFenster.get());
}

// Computed bindings leave a record that can evaluate the value again for a given control. The test
// also checks the argument errors of Binde; these happen inside the builder but are caught there,
// so the build goes through.
TEST(Vorlage, RechnerUndPruefungen) {
  auto p = std::make_shared<Probe>();
  std::shared_ptr<const std::function<std::any(Control&)>> wert;
  p->SetValue(Control::TemplateProperty, Vorlage([&](Probe&, VorlagenKontext& k, Element& teil) {
    k.Binde<std::optional<bool>>(&teil, Probe::GeprueftProperty, [](Control& c) { return c.GetValue(Probe::GeprueftProperty); },
                                 nullptr, {Probe::GeprueftProperty});
    // An has not been set, so the condition is false and this record yields the "no value" marker
    // instead of 4.0.
    k.Binde<double>(
        &teil, FrameworkElement::WidthProperty, [](Control& c) { return c.GetValue(Probe::AnProperty); },
        [](Control&) { return 4.0; }, nullptr, {});
    EXPECT_EQ(FehlerText([&] { k.Binde<double>(&teil, static_cast<const OstrelProperty<double>*>(nullptr), Probe::BreiteProperty); }),
              "Der Wert darf nicht fehlen. (Parameter „zielEigenschaft“)");
    // Target and source are both null here, and the message names the source: it is checked first.
    // The next check has a valid source and gets the message for the target.
    EXPECT_EQ(FehlerText([&] {
                k.Binde<double>(nullptr, FrameworkElement::WidthProperty, static_cast<const OstrelProperty<double>*>(nullptr));
              }),
              "Der Wert darf nicht fehlen. (Parameter „quelle“)");
    EXPECT_EQ(FehlerText([&] { k.Binde<double>(nullptr, FrameworkElement::WidthProperty, Probe::BreiteProperty); }),
              "Der Wert darf nicht fehlen. (Parameter „ziel“)");
    EXPECT_EQ(FehlerText([&] { k.Binde<double>(&teil, FrameworkElement::WidthProperty, std::function<double(Control&)>()); }),
              "Der Wert darf nicht fehlen. (Parameter „berechne“)");
    EXPECT_EQ(FehlerText([&] { k.Binde<double>(&teil, Probe::FestKey->get_Property(), Probe::BreiteProperty); }),
              "Probe.Fest ist nur lesbar.");
  }));
  p->ApplyTemplate();
  const auto& rechner = p->get_Vorlagenkontext()->get_Rechner();
  // Two records for the two valid bindings; the refused calls in between left none behind.
  ASSERT_EQ(rechner.size(), 2u);
  EXPECT_FALSE((*rechner[0].Wert)(*p).has_value());  // bool? absent: no object
  p->SetValue(Probe::GeprueftProperty, std::optional<bool>(true));
  // The record evaluates against the control's current state. A present optional is unpacked, so
  // the std::any holds a plain bool; asking for std::optional<bool> would throw std::bad_any_cast.
  EXPECT_TRUE(std::any_cast<bool>((*rechner[0].Wert)(*p)));
  // The marker is recognised by its address, so the cast must name exactly the pointer type that
  // was stored.
  EXPECT_EQ(std::any_cast<const VorlagenKontext::KeinWertMarke*>((*rechner[1].Wert)(*p)), &VorlagenKontext::KeinWert);
  EXPECT_EQ(rechner[1], rechner[1]);
  EXPECT_FALSE(rechner[0] == rechner[1]);
  // With no transition the duration is empty, which leaves two spaces before the closing brace.
  // The property is shown with the class that registered it, not with the class of the target.
  EXPECT_EQ(rechner[1].ToString(), "Rechner { Ziel = Element, Eigenschaft = FrameworkElement.Width, Wert = Func, Dauer =  }");
}

// If the calculation throws and the error is marked as handled, the source keeps its new value and
// the target keeps its old one.
TEST(Vorlage, WerfendeBerechnungBehandeltLaesstDenAltenWert) {
  auto p = std::make_shared<Probe>();
  p->SetValue(Probe::BreiteProperty, 2.0);
  p->SetValue(Control::TemplateProperty, Vorlage([](Probe&, VorlagenKontext& k, Element& teil) {
    k.Binde<double>(&teil, FrameworkElement::WidthProperty, [](Control& c) {
      const double b = c.GetValue(Probe::BreiteProperty);
      // The first value 2.0 passes, the later 9.0 throws, so the build succeeds and only the
      // update fails.
      if (b > 5) throw UngueltigeOperation("zu breit");
      return b;
    }, nullptr, {Probe::BreiteProperty});
  }));
  p->ApplyTemplate();
  auto teil = p->GetTemplateChild<Element>(u"PART_Inhalt", true);
  Meldungen m;
  // Set up after the build, so the single report counted below can come only from the update.
  m.markiere = true;
  p->SetValue(Probe::BreiteProperty, 9.0);
  EXPECT_EQ(p->GetValue(Probe::BreiteProperty), 9.0);
  EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 2.0);
  ASSERT_EQ(m.gesehen.size(), 1u);
  EXPECT_EQ(MeldungVon(m.gesehen[0]), "zu breit");
}

// A theme switch writes the theme style's brushes and then changes "Theme": each binding
// runs once, after the writes, and sees the written values. Neither a throwing step of
// the switch nor a throwing binding leaves a binding muted: later changes reach them all.
TEST(Vorlage, ThemenwechselLaesstJedeBindungEinmalLaufen) {
  std::vector<graphics::BrushPtr> pinsel;
  // Seven brushes that differ in the red channel. The first three go to the light theme, the next
  // three to the dark one, and the seventh to neither, so a direct write can be told from a theme
  // value.
  for (std::uint8_t i = 1; i <= 7; ++i)
    pinsel.push_back(std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, i, 0, 0}));
  // Turns a brush into a number a double property can carry: its position plus one, found by
  // pointer, so pinsel[0] gives 1 and pinsel[3] gives 4. An unknown or null brush gives 0.
  const auto kennung = [pinsel](const graphics::BrushPtr& b) {
    for (std::size_t i = 0; i < pinsel.size(); ++i)
      if (pinsel[i] == b) return static_cast<double>(i + 1);
    return 0.0;
  };
  const auto thema = [](const char16_t* name, graphics::BrushPtr hinten, graphics::BrushPtr vorn, graphics::BrushPtr rand) {
    auto stil = std::make_shared<Style>(&Probe::KlassenTyp());
    stil->Setze<graphics::BrushPtr>(Control::BackgroundProperty, std::move(hinten))
        .Setze<graphics::BrushPtr>(Control::ForegroundProperty, std::move(vorn))
        .Setze<graphics::BrushPtr>(Control::BorderBrushProperty, std::move(rand));
    auto t = std::make_shared<Theme>(name);
    // The style is registered for Probe only. The case with ProbeOhneBasis expects the same first
    // values, so it depends on a derived class finding this style.
    t->SetzeStil(&Probe::KlassenTyp(), stil);
    return ThemePtr(t);
  };
  const ThemePtr hell = thema(u"Hell", pinsel[0], pinsel[1], pinsel[2]);
  const ThemePtr dunkel = thema(u"Dunkel", pinsel[3], pinsel[4], pinsel[5]);

  struct Fall {
    const char* name;
    bool ohneBasis;
    bool bindungWirft;
    bool handlerWirft;  // a handler of the control's Background, during the style step
    bool behandelt;     // an unhandled-exception handler marks it handled
    bool wirft;
  };
  const Fall faelle[] = {
      {"ruhig", false, false, false, false, false},
      {"Bindung wirft", false, true, false, false, true},
      {"Bindung wirft, behandelt", false, true, false, true, false},
      {"Handler des Hintergrunds wirft", false, false, true, false, true},
      {"Handler wirft, behandelt", false, false, true, true, false},
      {"Klasse ohne die Reaktion der Basis", true, false, false, false, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    std::shared_ptr<Probe> p = f.ohneBasis ? std::make_shared<ProbeOhneBasis>() : std::make_shared<Probe>();
    // The theme is set before the template is built, so the first values already come from the
    // light brushes.
    p->SetValue(FrameworkElement::ThemeProperty, hell);
    std::vector<int> laeufe;
    bool bindungWirft = false;
    p->SetValue(Control::TemplateProperty, Vorlage([&](Probe&, VorlagenKontext& k, Element& teil) {
      k.Binde<double>(&teil, FrameworkElement::WidthProperty, [&](Control& c) {
        laeufe.push_back(0);
        return kennung(c.GetValue(Control::BackgroundProperty));
      }, nullptr, {Control::BackgroundProperty});
      k.Binde<double>(&teil, FrameworkElement::HeightProperty, [&](Control& c) {
        laeufe.push_back(1);
        // std::exchange clears the flag while reading it, so the binding throws once and works
        // again in the later switches.
        if (std::exchange(bindungWirft, false)) throw UngueltigeOperation("Bindung");
        return kennung(c.GetValue(Control::ForegroundProperty));
      }, nullptr, {Control::ForegroundProperty});
      // This binding names two brushes that the switch both rewrites. Without holding the bindings
      // back during the style step it would run more than once per switch.
      k.Binde<double>(&teil, FrameworkElement::MinWidthProperty, [&](Control& c) {
        laeufe.push_back(2);
        return kennung(c.GetValue(Control::BorderBrushProperty));
      }, nullptr, {Control::BorderBrushProperty, Control::BackgroundProperty});
      k.Binde<double>(&teil, Visual::OpacityProperty, [&](Control& c) {
        laeufe.push_back(3);
        return c.GetValue(FrameworkElement::ThemeProperty) == dunkel ? 0.5 : 1.0;
      });
    }));
    p->ApplyTemplate();
    auto teil = p->GetTemplateChild<Element>(u"PART_Inhalt", true);
    // Compares the part with what the control holds now rather than with fixed numbers, so the
    // same check fits every stage of the test.
    const auto stimmt = [&] {
      EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), kennung(p->GetValue(Control::BackgroundProperty)));
      EXPECT_EQ(teil->GetValue(FrameworkElement::HeightProperty), kennung(p->GetValue(Control::ForegroundProperty)));
      EXPECT_EQ(teil->GetValue(FrameworkElement::MinWidthProperty), kennung(p->GetValue(Control::BorderBrushProperty)));
      EXPECT_EQ(teil->GetValue(Visual::OpacityProperty), p->GetValue(FrameworkElement::ThemeProperty) == dunkel ? 0.5 : 1.0);
    };
    EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), 1.0);
    stimmt();

    Meldungen m;
    m.markiere = f.behandelt;
    bool handlerWirft = f.handlerWirft;
    // The returned object has to stay in a variable for as long as the handler is needed. The
    // handler throws at most once, in the middle of the style writes.
    const Abmeldung abo = Control::BackgroundProperty->Abonniere(*p, [&] {
      if (std::exchange(handlerWirft, false)) throw UngueltigeOperation("Handler");
    });
    // Armed only now, because the template's first evaluation must succeed.
    bindungWirft = f.bindungWirft;
    laeufe.clear();
    const int reaktionen = p->reaktionen;
    bool geworfen = false;
    try {
      p->SetValue(FrameworkElement::ThemeProperty, dunkel);
    } catch (const UngueltigeOperation&) {
      geworfen = true;
    }
    EXPECT_EQ(geworfen, f.wirft);
    // The same list for all six cases: an exception neither drops the bindings that follow nor
    // makes one run twice.
    EXPECT_EQ(laeufe, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(p->reaktionen, reaktionen + 1);  // the class's reaction after the control's still ran
    EXPECT_EQ(teil->GetValue(FrameworkElement::WidthProperty), kennung(p->GetValue(Control::BackgroundProperty)));
    EXPECT_EQ(teil->GetValue(Visual::OpacityProperty), 0.5);
    // Skipped when the second binding threw, because the part's Height then still shows the old
    // theme's foreground, 2 instead of 5.
    if (!f.bindungWirft) stimmt();

    // Nothing waits any more: each property reaches its bindings, a switch runs each once.
    laeufe.clear();
    // A write outside a switch must reach its binding at once. If muting had outlasted an
    // exception, the list would stay empty here.
    p->SetValue(Control::ForegroundProperty, pinsel[6]);
    EXPECT_EQ(laeufe, (std::vector<int>{1}));
    p->SetValue(Control::BackgroundProperty, pinsel[6]);
    // The list was not cleared: the 1 is from the foreground, and 0 and 2 are the two bindings
    // that name the background.
    EXPECT_EQ(laeufe, (std::vector<int>{1, 0, 2}));
    stimmt();
    laeufe.clear();
    p->SetValue(FrameworkElement::ThemeProperty, hell);
    EXPECT_EQ(laeufe, (std::vector<int>{0, 1, 2, 3}));
    stimmt();
    // The border brush has not been written directly, so it follows the theme back to the light
    // one: pinsel[2] has the number 3.
    EXPECT_EQ(teil->GetValue(FrameworkElement::MinWidthProperty), 3.0);
  }
}

// Registering parts inside a builder: the element is handed back unchanged, names differ by case,
// and a refused registration leaves the earlier entry in place.
TEST(Vorlage, TeileRegistrieren) {
  auto p = std::make_shared<Probe>();
  std::vector<std::string> fehler;
  p->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<Probe>([&](Probe&, VorlagenKontext& k) {
    auto a = std::make_shared<Element>();
    EXPECT_EQ(k.Teil(u"PART_A", a), a);
    EXPECT_TRUE(k.Teil(u"part_a", std::make_shared<Element>()));  // another name
    // FehlerText catches the three refusals inside the builder, so the build still succeeds and
    // the texts can be compared afterwards.
    fehler.push_back(FehlerText([&] { k.Teil(u"   ", std::make_shared<Element>()); }));
    fehler.push_back(FehlerText([&] { k.Teil(u"PART_B", std::shared_ptr<Element>()); }));
    fehler.push_back(FehlerText([&] { k.Teil(u"PART_A", std::make_shared<Element>()); }));
    EXPECT_EQ(k.FindeTeil(u"PART_A"), a);  // the first stays
    // The root is itself a registered part here, so looking up PART_A must return the template
    // root.
    return std::static_pointer_cast<FrameworkElement>(a);
  }));
  p->ApplyTemplate();
  EXPECT_EQ(fehler, (std::vector<std::string>{"Der Name darf nicht leer sein.", "Der Wert darf nicht fehlen. (Parameter „element“)",
                                              "Der Teil „PART_A“ ist in dieser Vorlage schon vergeben."}));
  EXPECT_EQ(p->GetTemplateChild<Element>(u"PART_A"), p->get_Vorlagenwurzel());
  EXPECT_NE(p->GetTemplateChild<Element>(u"part_a"), p->get_Vorlagenwurzel());
}

}  // namespace
}  // namespace ostrel::ui
