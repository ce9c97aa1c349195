// Resource lookup from elements (own dictionaries up the chain, then the theme, then
// the light default theme), the implicit keys and their process-wide flags, and the
// light default theme itself.
#include <gtest/gtest.h>

#include "tests/ui/core/stile/stil_hilfen.h"
#include "ui/core/implizite_ressourcen.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

using namespace test;

const auto kZahl = RessourcenSchluessel<std::int32_t>::Neu(u"Zahl");

std::shared_ptr<ResourceDictionary> MitZahl(std::int32_t wert) {
  auto d = ResourceDictionary::Neu();
  d->Setze(kZahl, wert);
  return d;
}

TEST(Ressourcensuche, NaechstesEigenesWoerterbuchGewinntDannThemeDannHellesTheme) {
  auto wurzel = std::make_shared<Feld>(), mitte = std::make_shared<Feld>(), blatt = std::make_shared<Feld>();
  wurzel->AddVisualChild(mitte.get());
  mitte->AddVisualChild(blatt.get());
  std::int32_t wert = -1;
  EXPECT_FALSE(blatt->TryFindResource(kZahl, wert));
  EXPECT_EQ(wert, 0);

  wurzel->set_Resources(MitZahl(1));
  EXPECT_TRUE(blatt->TryFindResource(kZahl, wert));
  EXPECT_EQ(wert, 1);
  mitte->set_Resources(MitZahl(2));
  EXPECT_TRUE(blatt->TryFindResource(kZahl, wert));
  EXPECT_EQ(wert, 2);
  blatt->set_Resources(ResourceDictionary::Neu());  // an own dictionary without the key is passed
  EXPECT_TRUE(blatt->TryFindResource(kZahl, wert));
  EXPECT_EQ(wert, 2);

  // Without a theme the light default theme answers; with one, only that theme.
  double groesse = 0;
  EXPECT_TRUE(blatt->TryFindResource(Theme::Schriftgroesse(), groesse));
  EXPECT_EQ(groesse, 14.0);
  auto eigenes = std::make_shared<Theme>(u"Eigen");
  eigenes->get_Woerterbuch().Setze(kZahl, 9);
  blatt->SetValue(FrameworkElement::ThemeProperty, eigenes);
  EXPECT_FALSE(blatt->TryFindResource(Theme::Schriftgroesse(), groesse));
  mitte->set_Resources(nullptr);
  wurzel->set_Resources(nullptr);
  EXPECT_TRUE(blatt->TryFindResource(kZahl, wert));
  EXPECT_EQ(wert, 9);

  EXPECT_EQ(FehlerText([&] { blatt->TryFindResource(static_cast<const RessourcenSchluessel<int>*>(nullptr), wert); }),
            "Der Wert darf nicht fehlen. (Parameter „schluessel“)");
}

TEST(Ressourcensuche, ErreichtDieWurzelDesTiefstenBaums) {
  // The tree allows 1024 levels; the lookup's 1024 nodes reach the root of the deepest.
  std::vector<std::shared_ptr<Feld>> kette{std::make_shared<Feld>()};
  while (true) {
    auto neu = std::make_shared<Feld>();
    try {
      kette.back()->AddVisualChild(neu.get());
    } catch (const Fehler&) {
      break;
    }
    kette.push_back(std::move(neu));
  }
  EXPECT_EQ(kette.size(), 1024u);
  std::int32_t wert = 0;
  kette[0]->set_Resources(MitZahl(5));
  EXPECT_TRUE(kette.back()->TryFindResource(kZahl, wert));
  EXPECT_EQ(wert, 5);
}

TEST(Ressourcensuche, HellesThemeIstEingefrorenUndImmerDasselbe) {
  const ThemePtr& hell = Fluent::get_Hell();
  ASSERT_TRUE(hell);
  EXPECT_EQ(hell.get(), Fluent::get_Hell().get());
  EXPECT_EQ(hell.get(), Theme::Standard().get());
  EXPECT_EQ(hell->get_Name(), u"Fluent hell");
  EXPECT_EQ(hell->get_Designart(), 1);
  EXPECT_FALSE(hell->get_IstDunkel());
  EXPECT_TRUE(hell->get_IstEingefroren());
  std::shared_ptr<const graphics::Brush> pinsel;
  ASSERT_TRUE(hell->get_Woerterbuch().TryGet(Theme::Textfarbe(), pinsel));
  const auto* einfarbig = dynamic_cast<const graphics::SolidColorBrush*>(pinsel.get());
  ASSERT_TRUE(einfarbig);
  EXPECT_EQ(einfarbig->get_Color(), (graphics::Color{0xE4, 0, 0, 0}));
  std::shared_ptr<const std::u16string> familie;
  ASSERT_TRUE(hell->get_Woerterbuch().TryGet(Theme::Schriftfamilie(), familie));
  EXPECT_EQ(*familie, u"Segoe UI Variable");
  EXPECT_EQ(FehlerText([&] { hell->get_Woerterbuch().Setze(Theme::Schriftgroesse(), 15.0); }),
            "Das Wörterbuch ist eingefroren und kann nicht geändert werden.");
  EXPECT_EQ(Theme::Textfarbe()->ToString(), u"Textfarbe");
  EXPECT_EQ(Theme::Schriftfamilie()->ToString(), u"Schriftfamilie");
  EXPECT_EQ(Theme::Schriftgroesse()->ToString(), u"Schriftgroesse");
}

TEST(ImpliziteRessourcen, EinSchluesselJeTypUndDieFlaggeNurDurchIhn) {
  const auto& k = ImpliziteRessourcen::Stil(&Knopf::KlassenTyp());
  EXPECT_EQ(k.get(), ImpliziteRessourcen::Stil(&Knopf::KlassenTyp()).get());
  EXPECT_NE(k.get(), ImpliziteRessourcen::Stil(&Feld::KlassenTyp()).get());
  EXPECT_EQ(k->ToString(), u"Style Knopf");
  EXPECT_EQ(ImpliziteRessourcen::Vorlage(&Knopf::KlassenTyp())->ToString(), u"DataTemplate Knopf");
  EXPECT_EQ(FehlerText([] { ImpliziteRessourcen::Stil(nullptr); }), "Der Wert darf nicht fehlen. (Parameter „zieltyp“)");
  EXPECT_EQ(FehlerText([] { ImpliziteRessourcen::Vorlage(nullptr); }),
            "Der Wert darf nicht fehlen. (Parameter „datentyp“)");

  // A key merely named alike raises nothing; the implicit key does, for good.
  auto d = ResourceDictionary::Neu();
  const bool vorher = ImpliziteRessourcen::get_StileInGebrauch();
  ASSERT_FALSE(vorher) << "ein anderer Test dieses Programms hat schon einen impliziten Stil gespeichert";
  d->Setze(RessourcenSchluessel<const Style>::Neu(u"Style Knopf"), std::make_shared<const Style>(&Knopf::KlassenTyp()));
  EXPECT_FALSE(ImpliziteRessourcen::get_StileInGebrauch());
  d->Setze(k, std::make_shared<const Style>(&Knopf::KlassenTyp()));
  EXPECT_TRUE(ImpliziteRessourcen::get_StileInGebrauch());
  EXPECT_FALSE(ImpliziteRessourcen::get_VorlagenInGebrauch());

  // Implicit styles from an ancestor's dictionary (never the element's own) at level
  // Theme of "Style", so a style set on the element wins.
  auto implizit = std::make_shared<Style>(&Knopf::KlassenTyp());
  implizit->Setze(Feld::ZahlProperty, 8);
  auto vorfahr = std::make_shared<Feld>();
  auto zwischen = std::make_shared<Schlicht>();
  auto woerterbuch = ResourceDictionary::Neu();
  woerterbuch->Setze(k, StylePtr(implizit));
  vorfahr->set_Resources(woerterbuch);
  vorfahr->AddVisualChild(zwischen.get());
  auto knopf = std::make_shared<Knopf>();
  knopf->set_Resources(d);  // its own dictionary is not searched
  zwischen->AddVisualChild(knopf.get());
  EXPECT_EQ(knopf->GetValue(FrameworkElement::StyleProperty), implizit);
  EXPECT_EQ(knopf->GetValue(Feld::ZahlProperty), 8);
  auto eigen = std::make_shared<Style>(&Knopf::KlassenTyp());
  knopf->SetValue(FrameworkElement::StyleProperty, StylePtr(eigen));
  EXPECT_EQ(knopf->GetValue(Feld::ZahlProperty), 0);
  knopf->ClearValue(FrameworkElement::StyleProperty);
  EXPECT_EQ(knopf->GetValue(Feld::ZahlProperty), 8);

  // Moved where no ancestor has one: the implicit style goes again.
  zwischen->RemoveVisualChild(knopf.get());
  auto anderswo = std::make_shared<Schlicht>();
  anderswo->AddVisualChild(knopf.get());
  EXPECT_EQ(knopf->GetValue(FrameworkElement::StyleProperty), nullptr);
  EXPECT_EQ(knopf->GetValue(Feld::ZahlProperty), 0);

  // A template part that is no control is not searched for.
  auto teil = std::make_shared<Schlicht>();
  teil->MarkiereVorlagenTeil(true);
  auto teilStil = std::make_shared<Style>(&Schlicht::KlassenTyp());
  woerterbuch->Setze(ImpliziteRessourcen::Stil(&Schlicht::KlassenTyp()), StylePtr(teilStil));
  vorfahr->AddVisualChild(teil.get());
  EXPECT_EQ(teil->GetValue(FrameworkElement::StyleProperty), nullptr);
}

}  // namespace
}  // namespace ostrel::ui
