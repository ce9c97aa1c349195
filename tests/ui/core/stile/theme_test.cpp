// Themes: registration checks, the style for a type along its base types, default-style
// factories (once per theme and type, self-call, wrong target, empty answer), and how
// elements take their theme's style.
#include <gtest/gtest.h>

#include "tests/ui/core/stile/stil_hilfen.h"
#include "ui/core/stil_zustand_intern.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Own types per test, because factories are registered process-wide.
class FabrikA : public Knopf {
  OSTREL_KLASSE(FabrikA, Knopf)
};
class FabrikB : public Knopf {
  OSTREL_KLASSE(FabrikB, Knopf)
};
class FabrikC : public Knopf {
  OSTREL_KLASSE(FabrikC, Knopf)
};
class FabrikD : public Knopf {
  OSTREL_KLASSE(FabrikD, Knopf)
};
// FabrikDUnter sits below FabrikD so that a factory for FabrikD can answer with a style whose
// target is too narrow: not every FabrikD is a FabrikDUnter.
class FabrikDUnter : public FabrikD {
  OSTREL_KLASSE(FabrikDUnter, FabrikD)
};

// Builds a new, still open style on each call, so comparing pointers in the tests tells exactly
// which style a theme answered with. Setters have to be added before the style goes to SetzeStil,
// which seals it.
std::shared_ptr<Style> StilFuer(const Typ& t) { return std::make_shared<Style>(&t); }

TEST(Theme, StilFuerGehtDieGrundtypenHinauf) {
  Theme theme(u"Probe");
  auto feld = StilFuer(Feld::KlassenTyp()), knopf = StilFuer(Knopf::KlassenTyp());
  theme.SetzeStil(&Feld::KlassenTyp(), feld);
  theme.SetzeStil(&Knopf::KlassenTyp(), knopf);
  EXPECT_TRUE(feld->get_IstVersiegelt());
  EXPECT_EQ(theme.StilFuer(&Knopf::KlassenTyp()), knopf);
  // FabrikA has no entry in this theme, so the lookup moves up to its declared base Knopf and
  // answers with the style found there.
  EXPECT_EQ(theme.StilFuer(&FabrikA::KlassenTyp()), knopf);
  EXPECT_EQ(theme.StilFuer(&Feld::KlassenTyp()), feld);
  // A base chain without any entry yields null rather than an error; only a null type is refused,
  // as the table below checks.
  EXPECT_EQ(theme.StilFuer(&Schlicht::KlassenTyp()), nullptr);
  EXPECT_EQ(theme.ToString(), u"Probe");

  struct Fall {
    const char* name;
    std::function<void()> tue;
    std::string meldung;
  };
  // Each row must fail with exactly the given text. FehlerText answers "(kein Fehler)" when
  // nothing is thrown, so a call that wrongly succeeds fails its row as well.
  const Fall faelle[] = {
      {"Name leer", [] { Theme t(u" "); }, "Der Name darf nicht leer sein."},
      {"ohne Typ", [&] { theme.SetzeStil(nullptr, feld); }, "Der Wert darf nicht fehlen. (Parameter „typ“)"},
      {"ohne Stil", [&] { theme.SetzeStil(&Feld::KlassenTyp(), nullptr); },
       "Der Wert darf nicht fehlen. (Parameter „stil“)"},
      {"abgeleitetes Ziel", [&] { theme.SetzeStil(&Feld::KlassenTyp(), StilFuer(Knopf::KlassenTyp())); },
       "Der Style für Knopf passt nicht auf Feld."},
      {"fremder Thread",
       [&] { AufEigenemThread([&] { theme.SetzeStil(&Feld::KlassenTyp(), feld); }); },
       "Ein Wörterbuch darf nur von dem Thread geändert werden, dem es gehört."},
      {"ohne Typ gefragt", [&] { theme.StilFuer(nullptr); }, "Der Wert darf nicht fehlen. (Parameter „typ“)"},
  };
  for (const auto& f : faelle) EXPECT_EQ(FehlerText(f.tue), f.meldung) << f.name;

  // Freezing comes last because even a valid SetzeStil call, such as those in the setup above,
  // fails from here on.
  theme.get_Woerterbuch().FriereEin();
  EXPECT_EQ(FehlerText([&] { theme.SetzeStil(&Feld::KlassenTyp(), feld); }),
            "Das Theme ist eingefroren und kann nicht geändert werden.");
}

TEST(Theme, FabrikLaeuftEinmalJeThemeUndTyp) {
  int aufrufe = 0;
  // The lambda builds a new style per run and counts its runs, so a repeated run shows both in the
  // pointer and in aufrufe.
  Theme::RegistriereFabrik(&FabrikA::KlassenTyp(), [&](const Theme&) {
    ++aufrufe;
    return StylePtr(StilFuer(FabrikA::KlassenTyp()));
  });
  Theme eins(u"Eins"), zwei(u"Zwei");
  const StylePtr a = eins.StilFuer(&FabrikA::KlassenTyp());
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->get_IstVersiegelt());
  EXPECT_EQ(eins.StilFuer(&FabrikA::KlassenTyp()), a);
  EXPECT_EQ(aufrufe, 1);
  // Outcomes are kept per theme, so zwei runs the factory a second time. Because a still holds the
  // first style, its address cannot be reused and the inequality really means two styles.
  EXPECT_NE(zwei.StilFuer(&FabrikA::KlassenTyp()), a);
  EXPECT_EQ(aufrufe, 2);

  // The theme's own registration wins over the factory.
  Theme drei(u"Drei");
  auto eigen = StilFuer(Knopf::KlassenTyp());
  // The entry is for FabrikA while the style targets Knopf. That fits, since a FabrikA is a Knopf;
  // only a target that does not cover the entry's type is refused.
  drei.SetzeStil(&FabrikA::KlassenTyp(), eigen);
  EXPECT_EQ(drei.StilFuer(&FabrikA::KlassenTyp()), eigen);
  // Still 2: with an entry of its own the theme does not even run the factory.
  EXPECT_EQ(aufrufe, 2);
}

TEST(Theme, LeereOderFalscheFabrikLaesstDenGrundtypSprechen) {
  Theme theme(u"Probe");
  auto knopf = StilFuer(Knopf::KlassenTyp());
  // This base entry is what the requests for FabrikB and FabrikD fall back to when their factories
  // give nothing usable.
  theme.SetzeStil(&Knopf::KlassenTyp(), knopf);
  int leer = 0, falsch = 0;
  Theme::RegistriereFabrik(&FabrikB::KlassenTyp(), [&](const Theme&) {
    ++leer;
    return StylePtr();
  });
  Theme::RegistriereFabrik(&FabrikD::KlassenTyp(), [&](const Theme&) {
    ++falsch;
    return StylePtr(StilFuer(FabrikDUnter::KlassenTyp()));
  });
  EXPECT_EQ(theme.StilFuer(&FabrikB::KlassenTyp()), knopf);
  EXPECT_EQ(theme.StilFuer(&FabrikB::KlassenTyp()), knopf);
  // Two requests but one run: an empty answer is remembered like a style and not asked for again.
  EXPECT_EQ(leer, 1);

  Meldungen meldungen;
  // With markiere set, a reported error counts as handled, so the request carries on up the base
  // types instead of throwing.
  meldungen.markiere = true;
  EXPECT_EQ(theme.StilFuer(&FabrikD::KlassenTyp()), knopf);
  ASSERT_EQ(meldungen.gesehen.size(), 1u);
  EXPECT_EQ(MeldungVon(meldungen.gesehen[0]),
            "Der Standard-Style für FabrikD in „Probe“ ist für FabrikDUnter gebaut.");
  EXPECT_EQ(theme.StilFuer(&FabrikD::KlassenTyp()), knopf);
  EXPECT_EQ(falsch, 1);

  // Unhandled, the error leaves the request (and the outcome is still kept).
  Theme anderes(u"Anderes");
  meldungen.markiere = false;
  EXPECT_EQ(FehlerText([&] { anderes.StilFuer(&FabrikD::KlassenTyp()); }),
            "Der Standard-Style für FabrikD in „Anderes“ ist für FabrikDUnter gebaut.");
  // No second error, because the rejected outcome is kept for this theme too. The answer is null
  // here, since anderes has no entry for Knopf to fall back to.
  EXPECT_EQ(anderes.StilFuer(&FabrikD::KlassenTyp()), nullptr);
  EXPECT_EQ(falsch, 2);
}

TEST(Theme, FabrikDieSichSelbstFragt) {
  Meldungen meldungen;
  meldungen.markiere = true;
  // Starts out non-null on purpose: only then does the null check at the end prove that the inner
  // request itself answered null.
  StylePtr innen = std::make_shared<Style>(&Feld::KlassenTyp());
  bool innenGefragt = false;
  Theme::RegistriereFabrik(&FabrikC::KlassenTyp(), [&](const Theme& t) {
    innen = t.StilFuer(&FabrikC::KlassenTyp());  // its own type, same theme, same thread
    // Reached only if the nested request returned instead of throwing, so the flag separates a
    // handled error from a factory that was cut short.
    innenGefragt = true;
    return StylePtr(StilFuer(FabrikC::KlassenTyp()));
  });
  Theme theme(u"Selbst");
  const StylePtr aussen = theme.StilFuer(&FabrikC::KlassenTyp());
  EXPECT_TRUE(innenGefragt);
  EXPECT_EQ(innen, nullptr);
  // The nested failure spoils only the inner answer; the outer request still gets the style that
  // the factory returns afterwards.
  EXPECT_TRUE(aussen);
  ASSERT_EQ(meldungen.gesehen.size(), 1u);
  EXPECT_EQ(MeldungVon(meldungen.gesehen[0]), "Die Fabrik des Standard-Styles für FabrikC in „Selbst“ ruft sich selbst.");
}

TEST(Theme, ElementNimmtDenStilSeinesThemesUndWechselt) {
  auto hellerStil = StilFuer(Feld::KlassenTyp());
  // The two theme styles differ only in this number (1 for hell, 2 for dunkel), so reading Zahl
  // later tells which theme is in force.
  hellerStil->Setze(Feld::ZahlProperty, 1);
  auto dunklerStil = StilFuer(Feld::KlassenTyp());
  dunklerStil->Setze(Feld::ZahlProperty, 2);
  auto hell = std::make_shared<Theme>(u"Hell"), dunkel = std::make_shared<Theme>(u"Dunkel");
  hell->SetzeStil(&Feld::KlassenTyp(), hellerStil);
  dunkel->SetzeStil(&Feld::KlassenTyp(), dunklerStil);

  auto wurzel = std::make_shared<Schlicht>();
  wurzel->SetValue(FrameworkElement::ThemeProperty, hell);
  auto e = std::make_shared<Feld>();
  EXPECT_EQ(e->GetValue(Feld::ZahlProperty), 0);  // not attached yet
  // Attaching is what brings the root's theme to the element: Zahl goes from its default 0 to 1
  // without any write to the element itself.
  wurzel->AddVisualChild(e.get());
  EXPECT_EQ(e->GetValue(Feld::ZahlProperty), 1);
  EXPECT_EQ(e->get_ThemeStilZustand()->get_Style(), hellerStil);

  // The own style beats the theme's; a theme change re-reads both.
  const auto k = RessourcenSchluessel<double>::Neu(u"k");
  hell->get_Woerterbuch().Setze(k, 3.0);
  dunkel->get_Woerterbuch().Setze(k, 4.0);
  auto eigen = StilFuer(Feld::KlassenTyp());
  // The own style sets another property than the theme styles, so both can be observed side by
  // side. It takes its value through a key that only the themes hold, which makes it follow the
  // switch from 3.0 to 4.0.
  eigen->Setze(Feld::StaerkeProperty, k);
  e->SetValue(FrameworkElement::StyleProperty, eigen);
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), 3.0);
  wurzel->SetValue(FrameworkElement::ThemeProperty, dunkel);
  EXPECT_EQ(e->GetValue(Feld::ZahlProperty), 2);
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), 4.0);
  wurzel->ClearValue(FrameworkElement::ThemeProperty);  // the light default: no styles
  EXPECT_EQ(e->GetValue(Feld::ZahlProperty), 0);
  // Without a style from the theme there is no theme style state at all, not an empty one.
  EXPECT_FALSE(e->get_ThemeStilZustand());
}

class Zaehler : public Feld {
  OSTREL_KLASSE(Zaehler, Feld)
 public:
  int wechsel = 0;
  void OnThemeChanged(const Theme* alt, const Theme* neu) override {
    ++wechsel;
    // Passes the change on to FrameworkElement, so counting adds to the element's usual reaction
    // instead of replacing it.
    FrameworkElement::OnThemeChanged(alt, neu);
  }
};

TEST(Theme, WechselAnDerWurzelErreichtJedenNachfahren) {
  auto stil = StilFuer(Feld::KlassenTyp());
  stil->Setze(Feld::ZahlProperty, 6);
  auto theme = std::make_shared<Theme>(u"Wurzeltheme");
  theme->SetzeStil(&Feld::KlassenTyp(), stil);
  std::vector<std::shared_ptr<Zaehler>> kette;
  // Builds a chain in which each element is the child of the one before. The third is a grandchild
  // of the root, so a switch that reached direct children only would show.
  for (int i = 0; i < 3; ++i) {
    kette.push_back(std::make_shared<Zaehler>());
    if (i > 0) kette[static_cast<std::size_t>(i - 1)]->AddVisualChild(kette.back().get());
  }
  for (auto& e : kette) e->Measure(10, 10);  // measured once: nothing left to invalidate
  kette[0]->SetValue(FrameworkElement::ThemeProperty, theme);
  for (const auto& e : kette) {
    // Exactly one notification per element, whatever its depth: neither skipped nor repeated on
    // the way down.
    EXPECT_EQ(e->wechsel, 1);
    EXPECT_EQ(e->GetValue(Feld::ZahlProperty), 6);
    // Its measure read nothing of a theme, and "Zahl" does not touch the layout.
    EXPECT_FALSE(e->get_MessenNoetig());
  }
}

// An element that reads its theme where the case says: a key while it measures, a key
// while it draws, the theme itself while it draws.
class Leser : public Feld {
  OSTREL_KLASSE(Leser, Feld)
 public:
  const RessourcenSchluessel<double>* beimMessen = nullptr;
  const RessourcenSchluessel<double>* beimZeichnen = nullptr;
  bool themeBeimZeichnen = false;
  graphics::Size MeasureOverride(double, double) override {
    double w = 0;
    // The result is ignored on purpose: what counts is that the lookup happened during measuring,
    // even when it finds nothing.
    if (beimMessen) TryFindResource(beimMessen, w);
    return {w, w};
  }
  void OnRender(DrawingContext&) override {
    double w = 0;
    if (beimZeichnen) TryFindResource(beimZeichnen, w);
    if (themeBeimZeichnen) (void)get_WirksamesTheme();
  }
};

// A switch marks exactly the elements whose own measure or drawing read something the
// new theme answers differently: measure (and drawing) for a measure read, drawing
// alone for a drawing read, nothing for a key both themes give alike, for a key an own
// dictionary answers first, and for what only a style setter read (its property marks
// as its kind says).
TEST(Theme, WechselMarkiertNurWerDasGeaenderteLas) {
  const auto anders = RessourcenSchluessel<double>::Neu(u"anders");
  const auto gleich = RessourcenSchluessel<double>::Neu(u"gleich");
  const auto nurHell = RessourcenSchluessel<double>::Neu(u"nurHell");
  const auto nirgends = RessourcenSchluessel<double>::Neu(u"nirgends");
  auto hell = std::make_shared<Theme>(u"Lesehell"), dunkel = std::make_shared<Theme>(u"Lesedunkel");
  hell->get_Woerterbuch().Setze(anders, 3.0);
  dunkel->get_Woerterbuch().Setze(anders, 4.0);
  hell->get_Woerterbuch().Setze(gleich, 5.0);
  dunkel->get_Woerterbuch().Setze(gleich, 5.0);
  hell->get_Woerterbuch().Setze(nurHell, 6.0);
  auto stil = StilFuer(Leser::KlassenTyp());
  stil->Setze(Feld::StaerkeProperty, anders);

  struct Fall {
    const char* was;
    const RessourcenSchluessel<double>* beimMessen;
    const RessourcenSchluessel<double>* beimZeichnen;
    // eigenesWoerterbuch gives the element a dictionary of its own holding "anders", setterLiest
    // gives it the style whose setter reads that key.
    bool themeBeimZeichnen, eigenesWoerterbuch, setterLiest;
    bool messen, zeichnen;  // expected marks after the switch
  };
  // The row order matters: leser is filled in the same order, and the checks further down pick
  // rows 1, 5, 7 and the last one by position.
  const Fall faelle[] = {
      {"liest nichts", nullptr, nullptr, false, false, false, false, false},
      {"misst mit geändertem Schlüssel", anders.get(), nullptr, false, false, false, true, true},
      {"misst mit gleichem Schlüssel", gleich.get(), nullptr, false, false, false, false, false},
      {"misst mit Schlüssel nur im alten Theme", nurHell.get(), nullptr, false, false, false, true, true},
      {"misst mit Schlüssel in keinem Theme", nirgends.get(), nullptr, false, false, false, false, false},
      {"zeichnet mit geändertem Schlüssel", nullptr, anders.get(), false, false, false, false, true},
      {"zeichnet mit gleichem Schlüssel", nullptr, gleich.get(), false, false, false, false, false},
      {"zeichnet mit dem Theme selbst", nullptr, nullptr, true, false, false, false, true},
      {"eigenes Wörterbuch beantwortet", anders.get(), anders.get(), false, true, false, false, false},
      {"nur ein Setter liest", nullptr, nullptr, false, false, true, false, false},
  };
  auto wurzel = std::make_shared<Schlicht>();
  wurzel->SetValue(FrameworkElement::ThemeProperty, hell);
  std::vector<std::shared_ptr<Leser>> leser;
  for (const Fall& f : faelle) {
    auto e = std::make_shared<Leser>();
    e->beimMessen = f.beimMessen;
    e->beimZeichnen = f.beimZeichnen;
    e->themeBeimZeichnen = f.themeBeimZeichnen;
    if (f.eigenesWoerterbuch) {
      auto d = ResourceDictionary::Neu();
      // Neither theme holds 9.0 for this key. The element's own entry answers first, so the change
      // from 3.0 to 4.0 behind it stays invisible.
      d->Setze(anders, 9.0);
      e->set_Resources(d);
    }
    if (f.setterLiest) e->SetValue(FrameworkElement::StyleProperty, stil);
    wurzel->AddVisualChild(e.get());
    leser.push_back(e);
  }
  // Measures, arranges and draws every element in that order, which clears both marks and lets
  // each element make the reads its row asks for.
  const auto zeige = [&] {
    for (const auto& e : leser) {
      e->Measure(50, 50);
      e->Arrange(0, 0, 50, 50);
      graphics::DrawingContext dc;
      e->Zeichne(&dc);
    }
  };
  zeige();
  zeige();  // a second pass finds nothing to do
  wurzel->SetValue(FrameworkElement::ThemeProperty, dunkel);
  for (std::size_t i = 0; i < leser.size(); ++i) {
    SCOPED_TRACE(faelle[i].was);
    EXPECT_EQ(leser[i]->get_MessenNoetig(), faelle[i].messen);
    EXPECT_EQ(!leser[i]->get_HatGueltigeZeichnung(), faelle[i].zeichnen);
  }
  EXPECT_EQ(leser.back()->GetValue(Feld::StaerkeProperty), 4.0);  // the setter read the new theme
  // What a read kept, and a switch back marks the same elements again.
  EXPECT_TRUE(leser[1]->get_LiestThemeBeimMessen(anders.get()));
  // The measure read is filed under measuring only, although its change marks the drawing as well.
  EXPECT_FALSE(leser[1]->get_LiestThemeBeimZeichnen(anders.get()));
  EXPECT_TRUE(leser[5]->get_LiestThemeBeimZeichnen(anders.get()));
  // A null key asks whether the theme itself was read, not one of its entries.
  EXPECT_TRUE(leser[7]->get_LiestThemeBeimZeichnen(nullptr));
  EXPECT_FALSE(leser.back()->get_LiestThemeBeimMessen(anders.get()));
  // Clears the marks and repeats the reads under dunkel, so that the switch back is judged from
  // there. Row 3 finds no "nurHell" now; it is marked again only because a lookup that found
  // nothing counts as a read too.
  zeige();
  wurzel->SetValue(FrameworkElement::ThemeProperty, hell);
  for (std::size_t i = 0; i < leser.size(); ++i) {
    SCOPED_TRACE(faelle[i].was);
    EXPECT_EQ(leser[i]->get_MessenNoetig(), faelle[i].messen);
    EXPECT_EQ(!leser[i]->get_HatGueltigeZeichnung(), faelle[i].zeichnen);
  }
}

}  // namespace
}  // namespace ostrel::ui
