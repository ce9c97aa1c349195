// Style values read through resource keys follow the resources the element sees: a
// change of its own dictionary, of an ancestor's or of one merged there, a theme swap,
// a key found no more, a replaced style, a move to another parent; as the theme's style
// (level Theme) and as the "Style" property's (levels Style and Trigger). And elements
// dropped by a handler while a change is delivered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/ui/core/stile/stil_hilfen.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"

namespace ostrel::ui {
namespace {

using namespace test;
using Schluessel = std::shared_ptr<const RessourcenSchluessel<double>>;

const auto kStaerke = RessourcenSchluessel<double>::Neu(u"Staerke");
const auto kZweite = RessourcenSchluessel<double>::Neu(u"ZweiteStaerke");
const auto kAn = RessourcenSchluessel<double>::Neu(u"StaerkeWennAn");

std::shared_ptr<ResourceDictionary> Mit(const Schluessel& k, double wert) {
  auto d = ResourceDictionary::Neu();
  d->Setze(k, wert);
  return d;
}

StylePtr Stil(const Schluessel& k) {
  auto s = std::make_shared<Style>(&Feld::KlassenTyp());
  s->Setze(Feld::StaerkeProperty, k);
  auto t = std::make_shared<Trigger>();
  t->Und(Feld::SchalterProperty, true).Setze(Feld::StaerkeProperty, kAn);
  s->get_Triggers().Add(t);
  return s;
}

// wurzel (Feld, theme "Probe") → mitte (Schlicht) → blatt (Feld, the styled one);
// anderswo is a second root and nebenan a second parent for moves. Themes carry the style when it is the theme's.
struct Szene {
  bool alsThemeStil = false;
  std::shared_ptr<Feld> wurzel = std::make_shared<Feld>();
  std::shared_ptr<Schlicht> mitte = std::make_shared<Schlicht>();
  std::shared_ptr<Feld> blatt = std::make_shared<Feld>();
  std::shared_ptr<Feld> anderswo = std::make_shared<Feld>();
  std::shared_ptr<Schlicht> nebenan = std::make_shared<Schlicht>();

  explicit Szene(bool themeStil) : alsThemeStil(themeStil) {
    wurzel->AddVisualChild(mitte.get());
    mitte->AddVisualChild(blatt.get());
    wurzel->SetValue(FrameworkElement::ThemeProperty, Thema(u"Probe", 7));
    if (!alsThemeStil) blatt->SetValue(FrameworkElement::StyleProperty, Stil(kStaerke));
  }
  ThemePtr Thema(const std::u16string& name, double wert) const {
    auto t = std::make_shared<Theme>(name);
    t->get_Woerterbuch().Setze(kStaerke, wert);
    if (alsThemeStil) t->SetzeStil(&Feld::KlassenTyp(), Stil(kStaerke));
    return t;
  }
  double Wert() const { return blatt->GetValue(Feld::StaerkeProperty); }
};

struct Fall {
  const char* name;
  std::function<void(Szene&)> vorher;  // after building, before the value is taken
  std::function<void(Szene&)> aenderung;
  double erwartet;
  // A move passes through the detached state, where only the default theme answers.
  bool einSchritt = true;
};

TEST(RessourcenFolgen, StilwerteMitSchluesselFolgenJederAenderung) {
  const Fall faelle[] = {
      {"eigenes Wörterbuch geändert", [](Szene& s) { s.blatt->set_Resources(Mit(kStaerke, 2)); },
       [](Szene& s) { s.blatt->get_Resources()->Setze(kStaerke, 3.0); }, 3},
      {"Wörterbuch eines Vorfahren geändert", [](Szene& s) { s.wurzel->set_Resources(Mit(kStaerke, 1.5)); },
       [](Szene& s) { s.wurzel->get_Resources()->Setze(kStaerke, 5.0); }, 5},
      {"dort eingebundenes Wörterbuch geändert",
       [](Szene& s) {
         s.wurzel->set_Resources(ResourceDictionary::Neu());
         s.wurzel->get_Resources()->get_Eingebunden().Add(Mit(kStaerke, 4));
       },
       [](Szene& s) { s.wurzel->get_Resources()->get_Eingebunden()[0]->Setze(kStaerke, 6.0); }, 6},
      {"Theme der Wurzel gewechselt", nullptr,
       [](Szene& s) { s.wurzel->SetValue(FrameworkElement::ThemeProperty, s.Thema(u"Zweites", 8)); }, 8},
      {"eingebundenes herausgenommen: das Theme antwortet",
       [](Szene& s) {
         s.wurzel->set_Resources(ResourceDictionary::Neu());
         s.wurzel->get_Resources()->get_Eingebunden().Add(Mit(kStaerke, 4));
       },
       [](Szene& s) { s.wurzel->get_Resources()->get_Eingebunden().RemoveAt(0); }, 7},
      {"Schlüssel nirgends mehr: die Stufe geht, der Standardwert zeigt sich",
       [](Szene& s) {
         s.wurzel->SetValue(FrameworkElement::ThemeProperty, s.Thema(u"Ohne", 7));
         s.mitte->set_Resources(Mit(kStaerke, 2.5));
       },
       [](Szene& s) {
         auto leer = std::make_shared<Theme>(u"Leer");
         if (s.alsThemeStil) leer->SetzeStil(&Feld::KlassenTyp(), Stil(kStaerke));
         s.wurzel->SetValue(FrameworkElement::ThemeProperty, ThemePtr(leer));
         s.mitte->set_Resources(nullptr);
       },
       1},
      {"Wörterbuch eines Vorfahren ersetzt", [](Szene& s) { s.mitte->set_Resources(Mit(kStaerke, 2)); },
       [](Szene& s) { s.mitte->set_Resources(Mit(kStaerke, 9)); }, 9},
      {"Element zu einem anderen Eltern umgehängt",
       [](Szene& s) {
         s.wurzel->set_Resources(Mit(kStaerke, 2));
         s.anderswo->set_Resources(Mit(kStaerke, 12));
         s.anderswo->SetValue(FrameworkElement::ThemeProperty, s.wurzel->GetValue(FrameworkElement::ThemeProperty));
       },
       [](Szene& s) {
         s.mitte->RemoveVisualChild(s.blatt.get());
         s.anderswo->AddVisualChild(s.blatt.get());
       },
       12, false},
      {"umgehängt mit eigenem Theme (das Theme wechselt dabei nicht)",
       [](Szene& s) {
         s.wurzel->set_Resources(Mit(kStaerke, 2));
         s.blatt->SetValue(FrameworkElement::ThemeProperty, s.wurzel->GetValue(FrameworkElement::ThemeProperty));
       },
       [](Szene& s) {
         s.nebenan->set_Resources(Mit(kStaerke, 13));
         s.wurzel->AddVisualChild(s.nebenan.get());
         s.mitte->RemoveVisualChild(s.blatt.get());
         s.nebenan->AddVisualChild(s.blatt.get());
       },
       13},
      {"Trigger-Setter mit Schlüssel, Trigger aktiv",
       [](Szene& s) {
         s.wurzel->set_Resources(Mit(kAn, 20));
         s.blatt->SetValue(Feld::SchalterProperty, true);
       },
       [](Szene& s) { s.wurzel->get_Resources()->Setze(kAn, 21.0); }, 21},
      {"Trigger-Schlüssel fällt weg: der Grundwert kommt zurück",
       [](Szene& s) {
         s.wurzel->set_Resources(Mit(kAn, 20));
         s.blatt->SetValue(Feld::SchalterProperty, true);
       },
       [](Szene& s) { s.wurzel->set_Resources(nullptr); }, 7},
  };
  for (const bool themeStil : {false, true}) {
    for (const Fall& f : faelle) {
      SCOPED_TRACE(std::string(f.name) + (themeStil ? " (Stil des Themes)" : " (Style-Eigenschaft)"));
      Szene s(themeStil);
      if (f.vorher) f.vorher(s);
      const double vorher = s.Wert();
      Verlauf<double> verlauf(*s.blatt, Feld::StaerkeProperty);
      f.aenderung(s);
      EXPECT_NE(vorher, f.erwartet);
      EXPECT_EQ(s.Wert(), f.erwartet);
      // One change, straight to the new value.
      if (verlauf.werte.empty()) {
        ADD_FAILURE() << "keine Änderung";
        continue;
      }
      if (f.einSchritt) {
        EXPECT_EQ(verlauf.werte.size(), 1u);
      }
      EXPECT_EQ(verlauf.werte.back(), f.erwartet);
    }
  }
}

TEST(RessourcenFolgen, ErsetzterStilFolgtNurSeinenSchluesseln) {
  for (const bool themeStil : {false, true}) {
    SCOPED_TRACE(themeStil ? "Stil des Themes" : "Style-Eigenschaft");
    Szene s(themeStil);
    auto d = Mit(kStaerke, 2);
    d->Setze(kZweite, 3.0);
    s.wurzel->set_Resources(d);
    EXPECT_EQ(s.Wert(), 2);
    if (themeStil) {
      // The theme's style is replaced by a theme whose style reads the other key.
      auto t = std::make_shared<Theme>(u"Andere");
      t->SetzeStil(&Feld::KlassenTyp(), Stil(kZweite));
      s.wurzel->SetValue(FrameworkElement::ThemeProperty, ThemePtr(t));
    } else {
      s.blatt->SetValue(FrameworkElement::StyleProperty, Stil(kZweite));
    }
    EXPECT_EQ(s.Wert(), 3);
    Verlauf<double> verlauf(*s.blatt, Feld::StaerkeProperty);
    d->Setze(kStaerke, 4.0);  // the old style's key: nothing
    EXPECT_TRUE(verlauf.werte.empty());
    d->Setze(kZweite, 5.0);
    EXPECT_EQ(s.Wert(), 5);
    // Without a style no value stays behind to follow.
    if (themeStil)
      s.wurzel->SetValue(FrameworkElement::ThemeProperty, ThemePtr(std::make_shared<Theme>(u"Stillos")));
    else
      s.blatt->ClearValue(FrameworkElement::StyleProperty);
    EXPECT_EQ(s.Wert(), 1);
    d->Setze(kZweite, 6.0);
    EXPECT_EQ(s.Wert(), 1);
  }
}

TEST(RessourcenFolgen, EinAbgelehnterWertWirdGemeldetUndDieAnderenFolgen) {
  // Staerke refuses negative values: the refused resource value is the style value's
  // error, raised after the walk; the other element still follows.
  Szene s(false);
  auto zweites = std::make_shared<Feld>();
  zweites->SetValue(FrameworkElement::StyleProperty, Stil(kZweite));
  s.mitte->AddVisualChild(zweites.get());
  auto d = Mit(kStaerke, 2);
  d->Setze(kZweite, 3.0);
  s.wurzel->set_Resources(d);
  d->HalteAn();
  d->Setze(kStaerke, -1.0);
  d->Setze(kZweite, 4.0);
  EXPECT_EQ(FehlerText([&] { d->SetzeFort(); }), "Der Wert „-1“ ist für Feld.Staerke ungültig.");
  EXPECT_EQ(zweites->GetValue(Feld::StaerkeProperty), 4);
  EXPECT_EQ(s.Wert(), 2);  // the refused value is not written
}

TEST(RessourcenFolgen, EinHandlerEntferntElementeWaehrendDieAenderungAnkommt) {
  // Under ASan: the handler of the first element's value takes out and drops the second
  // element, which holds the changed dictionary too (merged into its own), while the
  // change is on its way to both; the third, behind them, still follows.
  auto wurzel = std::make_shared<Feld>();
  auto d = Mit(kStaerke, 2);
  wurzel->set_Resources(d);
  auto erstes = std::make_shared<Feld>();
  auto zweites = std::make_shared<Feld>();
  auto drittes = std::make_shared<Feld>();
  for (const auto& e : {erstes, zweites, drittes}) {
    e->SetValue(FrameworkElement::StyleProperty, Stil(kStaerke));
    wurzel->AddVisualChild(e.get());
  }
  zweites->set_Resources(ResourceDictionary::Neu());
  zweites->get_Resources()->get_Eingebunden().Add(d);
  std::int32_t gerufen = 0;
  const auto abo = erstes->Abonniere(Feld::StaerkeProperty, [&](OstrelObject&, const double&, const double&) {
    ++gerufen;
    if (!zweites) return;
    wurzel->RemoveVisualChild(zweites.get());
    zweites.reset();
  });
  std::weak_ptr<Feld> schwach = zweites;
  d->Setze(kStaerke, 3.0);
  EXPECT_EQ(gerufen, 1);
  EXPECT_TRUE(schwach.expired());
  EXPECT_EQ(erstes->GetValue(Feld::StaerkeProperty), 3);
  EXPECT_EQ(drittes->GetValue(Feld::StaerkeProperty), 3);  // not skipped when its siblings went
  EXPECT_EQ(wurzel->get_Kinderzahl(), 2);
}

}  // namespace
}  // namespace ostrel::ui
