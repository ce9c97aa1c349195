// Styles: construction checks, sealing (merge order, property checks, the chain's lists
// sealed), setter checks, and writing style values at one and two levels.
#include <gtest/gtest.h>

#include "tests/ui/core/stile/stil_hilfen.h"
#include "ui/core/ostrel_object_intern.h"
#include "ui/core/stil_zustand_intern.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"

namespace ostrel::ui {
namespace {

using namespace test;

const std::string kVersiegelt = "Ein angewendeter Style ist versiegelt und kann nicht mehr geändert werden.";

std::shared_ptr<Style> StilFuer(const Typ& t, StylePtr basis = nullptr) { return std::make_shared<Style>(&t, basis); }

TEST(Style, KonstruktionPrueftZielBasisUndKettenlaenge) {
  EXPECT_EQ(FehlerText([] { Style s(nullptr); }), "Der Wert darf nicht fehlen. (Parameter „targetType“)");
  EXPECT_EQ(FehlerText([] { Style s(&UIElement::KlassenTyp()); }), "UIElement ist kein FrameworkElement.");
  auto knopf = StilFuer(Knopf::KlassenTyp());
  EXPECT_EQ(FehlerText([&] { Style s(&Feld::KlassenTyp(), knopf); }),
            "Der Grund-Style für Knopf passt nicht auf Feld.");
  try {
    Style s(&UIElement::KlassenTyp());
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "targetType");
  }

  // 32 styles in all are accepted, a 33rd is refused.
  StylePtr kette = StilFuer(FrameworkElement::KlassenTyp());
  for (int i = 1; i < 32; ++i) kette = StilFuer(Feld::KlassenTyp(), kette);
  EXPECT_EQ(FehlerText([&] { Style s(&Feld::KlassenTyp(), kette); }), "Die BasedOn-Kette ist länger als 32.");
  try {
    Style s(&Feld::KlassenTyp(), kette);
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "basedOn");
  }
}

TEST(Style, SetterPruefenEigenschaftWertUndSchluessel) {
  struct Fall {
    const char* name;
    std::function<void()> tue;
    std::string meldung;
  };
  const Fall faelle[] = {
      {"fehlend", [] { Setter<bool>(nullptr, true); }, "Der Wert darf nicht fehlen. (Parameter „eigenschaft“)"},
      {"nur lesbar", [] { Setter<std::int32_t>(Feld::NurLesbarKey->get_Property(), 1); },
       "Feld.NurLesbar ist nur lesbar und kann nicht von einem Style gesetzt werden."},
      {"ungueltig", [] { Setter<double>(Feld::StaerkeProperty, -1.0); }, "Der Wert „-1“ ist für Feld.Staerke ungültig."},
      {"ohne Schluessel",
       [] { Setter<double>(Feld::StaerkeProperty, Setter<double>::Schluessel{}); },
       "Der Wert darf nicht fehlen. (Parameter „ressource“)"},
  };
  for (const auto& f : faelle) EXPECT_EQ(FehlerText(f.tue), f.meldung) << f.name;
  // A key setter is not validated when it is made.
  EXPECT_EQ(FehlerText([] { Setter<double>(Feld::StaerkeProperty, RessourcenSchluessel<double>::Neu(u"s")); }),
            "(kein Fehler)");
}

TEST(Style, SpaetererSetterGewinntUndBehaeltDieErstePosition) {
  auto basis = StilFuer(Feld::KlassenTyp());
  basis->Setze(Feld::ZahlProperty, 1).Setze(Feld::StaerkeProperty, 2.0);
  auto stil = StilFuer(Knopf::KlassenTyp(), basis);
  stil->Setze(Knopf::RandProperty, 3.0).Setze(Feld::ZahlProperty, 4).Setze(Feld::ZahlProperty, 5);
  stil->Setze(Feld::AngehaengtProperty, 6.0);  // attached: allowed whatever the target
  const auto& werte = stil->get_Versiegelt().Werte;
  ASSERT_EQ(werte.size(), 4u);
  EXPECT_EQ(werte[0]->get_Property(), Feld::ZahlProperty);
  EXPECT_EQ(werte[1]->get_Property(), Feld::StaerkeProperty);
  EXPECT_EQ(werte[2]->get_Property(), Knopf::RandProperty);
  EXPECT_EQ(werte[3]->get_Property(), Feld::AngehaengtProperty);
  auto k = std::make_shared<Knopf>();
  k->SetValue(FrameworkElement::StyleProperty, stil);
  EXPECT_EQ(k->GetValue(Feld::ZahlProperty), 5);
  EXPECT_EQ(k->GetValue(Feld::StaerkeProperty), 2.0);
  EXPECT_EQ(k->GetValue(Knopf::RandProperty), 3.0);
  EXPECT_EQ(k->GetValue(Feld::AngehaengtProperty), 6.0);

  // The base style's lists are sealed with the derived one.
  EXPECT_TRUE(basis->get_Setters().IstVersiegelt());
  EXPECT_EQ(FehlerText([&] { basis->Setze(Feld::ZahlProperty, 9); }), kVersiegelt);
  EXPECT_EQ(FehlerText([&] { stil->Setze(Feld::ZahlProperty, 9); }), kVersiegelt);
  EXPECT_EQ(FehlerText([&] { stil->get_Triggers().Add(std::make_shared<Trigger>()); }), kVersiegelt);
  EXPECT_TRUE(stil->Setzt(Knopf::RandProperty));
  EXPECT_FALSE(stil->Setzt(Feld::SchalterProperty));
}

TEST(Style, FremdeEigenschaftWirdBeimVersiegelnAbgelehntUndDerStyleBleibtOffen) {
  auto stil = StilFuer(Feld::KlassenTyp());
  stil->Setze(Feld::ZahlProperty, 1).Setze(Knopf::RandProperty, 2.0);  // accepted while open
  EXPECT_EQ(FehlerText([&] { stil->Versiegle(); }), "Knopf.Rand gehört nicht zu Feld; der Style kann sie nicht setzen.");
  EXPECT_FALSE(stil->get_IstVersiegelt());
  stil->get_Setters().RemoveAt(1);
  stil->Versiegle();
  EXPECT_TRUE(stil->get_IstVersiegelt());

  auto trig = StilFuer(Feld::KlassenTyp());
  auto t = std::make_shared<Trigger>();
  t->Und(Knopf::RandProperty, 1.0);  // a condition is checked too; the property is not a bool here on purpose
  trig->get_Triggers().Add(t);
  EXPECT_EQ(FehlerText([&] { trig->Versiegle(); }),
            "Knopf.Rand gehört nicht zu Feld; der Style kann sie nicht setzen.");
  EXPECT_FALSE(t->get_Bedingungen().IstVersiegelt());

  auto mitQuelle = StilFuer(Feld::KlassenTyp());
  mitQuelle->get_EventTriggers().Add(
      std::make_shared<EventTrigger>(FrameworkElement::LoadedEvent, std::u16string(u"Teil")));
  EXPECT_EQ(FehlerText([&] { mitQuelle->Versiegle(); }), "Ein EventTrigger in einem Style hat kein SourceName (hier „Teil“).");
}

TEST(Style, FalscherStilFuerDasElementEntferntDenAlten) {
  auto alt = StilFuer(Feld::KlassenTyp());
  alt->Setze(Feld::ZahlProperty, 3);
  auto e = std::make_shared<Feld>();
  e->SetValue(FrameworkElement::StyleProperty, alt);
  EXPECT_EQ(e->GetValue(Feld::ZahlProperty), 3);
  auto fremd = StilFuer(Knopf::KlassenTyp());
  EXPECT_EQ(FehlerText([&] { e->SetValue(FrameworkElement::StyleProperty, fremd); }),
            "Der Style für Knopf passt nicht auf Feld.");
  EXPECT_EQ(e->GetValue(Feld::ZahlProperty), 0);
  EXPECT_FALSE(e->get_StilZustand());
}

// Applying a style makes, in one step, the stores its constant values and trigger
// conditions need anyway; a key that finds nothing and an inactive trigger's setter
// still make none, and every value reads as before.
TEST(Style, LegtNurDieSpeicherAnDieEsOhnehinBraucht) {
  const auto fehlt = RessourcenSchluessel<double>::Neu(u"fehlt");
  auto trigger = std::make_shared<Trigger>();
  trigger->Und(Feld::SchalterProperty, true).Setze(Feld::AngehaengtProperty, fehlt);
  auto stil = StilFuer(Feld::KlassenTyp());
  stil->Setze(Feld::ZahlProperty, 2).Setze(Feld::StaerkeProperty, fehlt).Setze(FrameworkElement::WidthProperty, 30.0);
  stil->get_Triggers().Add(trigger);
  auto e = std::make_shared<Feld>();
  const std::size_t vorher = detail::Einblick::SpeicherAnzahl(*e);
  e->SetValue(FrameworkElement::StyleProperty, stil);
  // Style, Zahl and Width; not Staerke, not Angehaengt, and not the condition's
  // Schalter, which keeps its default until something writes it.
  EXPECT_EQ(detail::Einblick::SpeicherAnzahl(*e), vorher + 3);
  EXPECT_EQ(e->Finde(Feld::SchalterProperty), nullptr);
  EXPECT_TRUE(e->get_MeldetNeueSpeicher());
  EXPECT_EQ(e->GetValue(Feld::ZahlProperty), 2);
  EXPECT_EQ(e->GetValue(FrameworkElement::WidthProperty), 30.0);
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), 1.0);
  EXPECT_FALSE(e->GetValue(Feld::SchalterProperty));
  EXPECT_FALSE(e->HasLocalValue(Feld::SchalterProperty));
  // The watched condition still reaches the state, and the element stops announcing.
  e->SetValue(Feld::SchalterProperty, true);
  EXPECT_TRUE(e->get_StilZustand()->get_IstAktiv(0));
  EXPECT_FALSE(e->get_MeldetNeueSpeicher());
}

// A condition property without a store is watched once a store is made, whichever way
// it is made: a local value, an inherited one, a level written and cleared, a
// subscriber, the style's own value for it; also when the theme's style waits for it
// too, and when the style in "Style" makes the store the theme's style waits for.
struct Entstehung {
  const char* name;
  bool themeWartetAuch;  // the theme's style has a trigger on the same property
  bool stilSetztSie;     // the style in "Style" has a value for the property itself
  void (*mache)(Feld& e, Feld& eltern, bool& fremdGerufen, Abmeldung& fremd);
};

class WartendeBedingung : public ::testing::TestWithParam<Entstehung> {};

TEST_P(WartendeBedingung, WirdBeobachtetSobaldIhrSpeicherEntsteht) {
  const Entstehung& f = GetParam();
  const auto mitTrigger = [](std::shared_ptr<Style> s, double wert) {
    auto t = std::make_shared<Trigger>();
    t->Und(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
    t->get_Setters().Add(std::make_shared<Setter<double>>(Feld::StaerkeProperty, wert));
    s->get_Triggers().Add(t);
    return s;
  };
  Theme theme(u"Probe");
  theme.SetzeStil(&Feld::KlassenTyp(), mitTrigger(StilFuer(Feld::KlassenTyp()), 7.0));
  auto eltern = std::make_shared<Feld>();
  auto e = std::make_shared<Feld>();
  if (f.themeWartetAuch) FrameworkElement::WendeThemeStilAn(*e, &theme);
  auto stil = mitTrigger(StilFuer(Feld::KlassenTyp()), 9.0);
  if (f.stilSetztSie) stil->Setze(FrameworkElement::FlowDirectionProperty, FlowDirection::LeftToRight);
  Verlauf<double> staerke(*e, Feld::StaerkeProperty);
  e->SetValue(FrameworkElement::StyleProperty, stil);
  EXPECT_EQ(e->Finde(FrameworkElement::FlowDirectionProperty) == nullptr, !f.stilSetztSie) << f.name;
  EXPECT_EQ(e->get_MeldetNeueSpeicher(), !f.stilSetztSie) << f.name;
  bool fremdGerufen = false;
  Abmeldung fremd;
  f.mache(*e, *eltern, fremdGerufen, fremd);
  EXPECT_FALSE(e->get_MeldetNeueSpeicher()) << f.name;
  ASSERT_NE(e->Finde(FrameworkElement::FlowDirectionProperty), nullptr) << f.name;
  if (e->GetValue(FrameworkElement::FlowDirectionProperty) != FlowDirection::RightToLeft)
    e->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  EXPECT_TRUE(e->get_StilZustand()->get_IstAktiv(0)) << f.name;
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), 9.0) << f.name;
  EXPECT_EQ(staerke.werte.back(), 9.0) << f.name;
  e->ClearValue(FrameworkElement::FlowDirectionProperty);
  e->SetzeVererbungsEltern(nullptr);
  EXPECT_FALSE(e->get_StilZustand()->get_IstAktiv(0)) << f.name;
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), 1.0) << f.name;
  if (fremd.Aktiv()) {
    e->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
    EXPECT_TRUE(fremdGerufen) << f.name;  // the subscriber's own handler stays
    e->ClearValue(FrameworkElement::FlowDirectionProperty);
  }
  fremd.Dispose();
  // Detached, the style in "Style" neither waits nor hears the property any more; the
  // theme's style does.
  e->ClearValue(FrameworkElement::StyleProperty);
  e->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), f.themeWartetAuch ? 7.0 : 1.0) << f.name;
}

INSTANTIATE_TEST_SUITE_P(
    Wege, WartendeBedingung,
    ::testing::Values(
        Entstehung{"lokal", false, false,
                   [](Feld& e, Feld&, bool&, Abmeldung&) {
                     e.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
                   }},
        Entstehung{"geerbt", false, false,
                   [](Feld& e, Feld& eltern, bool&, Abmeldung&) {
                     eltern.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
                     e.SetzeVererbungsEltern(&eltern);
                   }},
        Entstehung{"gesetzt und geleert", false, false,
                   [](Feld& e, Feld&, bool&, Abmeldung&) {
                     e.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::LeftToRight, Vorrang::Trigger);
                     e.ClearValue(FrameworkElement::FlowDirectionProperty, Vorrang::Trigger);
                   }},
        Entstehung{"ein Abonnent zuerst", false, false,
                   [](Feld& e, Feld&, bool& gerufen, Abmeldung& fremd) {
                     fremd = e.Abonniere(FrameworkElement::FlowDirectionProperty,
                                         [&gerufen](OstrelObject&, const FlowDirection&, const FlowDirection&) {
                                           gerufen = true;
                                         });
                   }},
        Entstehung{"der eigene Wert", false, true, [](Feld&, Feld&, bool&, Abmeldung&) {}},
        Entstehung{"beide warten", true, false,
                   [](Feld& e, Feld&, bool&, Abmeldung&) {
                     e.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
                   }},
        Entstehung{"der Style macht den Speicher des Themes", true, true,
                   [](Feld&, Feld&, bool&, Abmeldung&) {}}),
    [](const auto& info) {
      std::string n;
      for (const char* c = info.param.name; *c; ++c) n += *c == ' ' ? '_' : *c;
      return n;
    });

TEST(Style, SchluesselOhneRessourceLeertDieStufe) {
  const auto fehlt = RessourcenSchluessel<double>::Neu(u"fehlt");
  const auto da = RessourcenSchluessel<double>::Neu(u"da");
  auto stil = StilFuer(Feld::KlassenTyp());
  stil->Setze(Feld::StaerkeProperty, fehlt).Setze(Feld::ZahlProperty, 2);
  auto e = std::make_shared<Feld>();
  e->SetValue(Feld::StaerkeProperty, 5.0, Vorrang::Style);
  e->SetValue(FrameworkElement::StyleProperty, stil);
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), 1.0);  // cleared, not left stale

  // A resource value the property refuses fails the value when the style is applied.
  auto d = ResourceDictionary::Neu();
  d->Setze(da, -3.0);
  e->set_Resources(d);
  auto schlecht = StilFuer(Feld::KlassenTyp());
  schlecht->Setze(Feld::StaerkeProperty, da).Setze(Feld::ZahlProperty, 4);
  Meldungen meldungen;
  meldungen.markiere = true;
  e->SetValue(FrameworkElement::StyleProperty, schlecht);
  ASSERT_EQ(meldungen.gesehen.size(), 1u);
  EXPECT_EQ(MeldungVon(meldungen.gesehen[0]), "Der Wert „-3“ ist für Feld.Staerke ungültig.");
  EXPECT_EQ(e->GetValue(Feld::ZahlProperty), 4);
}

}  // namespace
}  // namespace ostrel::ui
