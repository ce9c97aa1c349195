// The window root, the layout manager, the safe area, the overlay layer and Loaded.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tests/ui/core/hilfen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/core/anwendung.h"
#include "ui/input/overlay_ebene.h"
#include "ui/input/sicherer_bereich.h"

namespace ostrel::ui::test {
namespace {

TEST(Wurzel, LayoutMitWachsendemLoadedHandlerEndetNachSechzehnMalFalsch) {
  auto f = NeuesFeld("f", 10, 10);
  Fensterbank w(f);
  auto k = NeuesFeld("k", 1, 1);
  int geladen = 0;
  // Each Loaded grows the content and attaches k again, so every pass has work left.
  k->AddHandler(FrameworkElement::LoadedEvent, [&](UIElement&, RoutedEventArgs&) {
    ++geladen;
    f->SetValue(FrameworkElement::WidthProperty, 100.0 + geladen);
    f->RemoveVisualChild(k.get());
    f->AddVisualChild(k.get());
  });
  f->AddVisualChild(k.get());
  f->InvalidateMeasure();
  EXPECT_FALSE(w.Layout());
  EXPECT_EQ(geladen, 16);
  f->RemoveVisualChild(k.get());
  EXPECT_TRUE(w.Layout());
  EXPECT_EQ(geladen, 16);
}

TEST(Wurzel, SichererBereichRechnet) {
  EXPECT_EQ(SichererBereich::Saubere({std::nan(""), -5, 1e9, 20}), Thickness(0, 0, 100000, 20));
  EXPECT_EQ(SichererBereich::Abzug({10, 20, 0, 5}, {15, 5, 0, 5}), Thickness(0, 15, 0, 0));
  EXPECT_EQ(SichererBereich::Groesser({1, 5, 0, 0}, {2, 3, 0, 1}), Thickness(2, 5, 0, 1));
  EXPECT_THROW(SichererBereich::GetRandZuRand(nullptr), NullArgumentFehler);
}

TEST(Wurzel, EinzuegeTeilenSichAufInhaltsrandUndRest) {
  struct Fall {
    TastaturAnpassung anpassung;
    bool randZuRand;
    Thickness inhaltsrand;
    Thickness rest;
  };
  const Fall faelle[] = {
      {TastaturAnpassung::Keine, false, {0, 10, 0, 20}, {0, 0, 0, 280}},
      {TastaturAnpassung::Verkleinern, false, {0, 10, 0, 300}, {0, 0, 0, 0}},
      {TastaturAnpassung::Verschieben, false, {0, 10, 0, 20}, {0, 0, 0, 0}},
      {TastaturAnpassung::Keine, true, {0, 0, 0, 0}, {0, 10, 0, 300}},
  };
  for (const Fall& fall : faelle) {
    auto f = NeuesFeld("f");
    auto innen = NeuesFeld("innen");
    f->AddVisualChild(innen.get());
    f->SetValue(SichererBereich::TastaturAnpassungProperty, fall.anpassung);
    f->SetValue(SichererBereich::RandZuRandProperty, fall.randZuRand);
    Fensterbank w(f);
    w.wurzel->SetzeEinzuege(std::nan(""), 10, -3, 20, 0, 0, 0, 300);
    EXPECT_EQ(w.wurzel->Aufteilung().Inhaltsrand, fall.inhaltsrand);
    EXPECT_EQ(w.wurzel->Aufteilung().Resteinzuege, fall.rest);
    EXPECT_EQ(SichererBereich::GetEinzuege(innen.get()), fall.rest);
    w.Layout();
    EXPECT_EQ(f->get_Lage().Y, fall.inhaltsrand.Top);
    EXPECT_EQ(f->get_Lage().Height, 600 - fall.inhaltsrand.Top - fall.inhaltsrand.Bottom);
    // The same insets again change nothing.
    EXPECT_FALSE(w.wurzel->get_MessenNoetig() || w.wurzel->get_AnordnenNoetig());
    w.wurzel->SetzeEinzuege(0, 10, 0, 20, 0, 0, 0, 300);
    EXPECT_FALSE(w.wurzel->get_MessenNoetig() || w.wurzel->get_AnordnenNoetig());
  }
  auto draussen = NeuesFeld("d");
  EXPECT_EQ(SichererBereich::GetEinzuege(draussen.get()), Thickness());
}

TEST(Wurzel, VerschiebungHebtDasFeldUeberDieTastaturUndGehtZurueck) {
  auto f = NeuesFeld("f");
  auto feld = NeuesFeld("feld");
  feld->SetValue(UIElement::FocusableProperty, true);
  f->AddVisualChild(feld.get());
  f->lagen = {{0, 500, 100, 40}};
  f->SetValue(SichererBereich::TastaturAnpassungProperty, TastaturAnpassung::Verschieben);
  Fensterbank w(f);
  ASSERT_TRUE(feld->Focus());
  w.eingabe.MeldeTexteingabe(feld.get(), true, 0, 0, 2, 20, Tastaturart::Text, Eingabeaktion::Standard, false, false);
  w.wurzel->SetzeEinzuege(0, 0, 0, 0, 0, 0, 0, 300);
  w.Layout();
  // Keyboard top 300; the field's bottom 540 + 8 is 248 too low.
  EXPECT_EQ(w.wurzel->get_Verschiebung(), 248);
  EXPECT_EQ(f->get_Lage().Y, -248);
  // A keyboard that covers more than the shift may reach: held at its height.
  w.wurzel->SetzeEinzuege(0, 0, 0, 0, 0, 0, 0, 100);
  w.Layout();
  EXPECT_EQ(w.wurzel->get_Verschiebung(), 48);
  w.wurzel->SetzeEinzuege(0, 0, 0, 0, 0, 0, 0, 0);
  w.Layout();
  EXPECT_EQ(w.wurzel->get_Verschiebung(), 0);
  EXPECT_EQ(f->get_Lage().Y, 0);
}

// ----- overlays ------------------------------------------------------------------

struct Eintrag : OverlayEintrag {
  OSTREL_KLASSE(Eintrag, OverlayEintrag)
 public:
  using OverlayEintrag::OverlayEintrag;
  std::function<void()> verloren;
  void OnBesitzerVerloren() override {
    if (verloren) verloren();
    OverlayEintrag::OnBesitzerVerloren();
  }
};

TEST(Overlay, OeffnenVerweigertMitDenVierMeldungen) {
  auto f = NeuesFeld("f");
  Fensterbank w(f);
  OverlayEbene& ebene = w.wurzel->get_Ebene();
  auto e = std::make_shared<Eintrag>(f.get());
  ebene.Oeffne(e);
  const auto meldung = [&](auto&& fn) {
    try {
      fn();
    } catch (const UngueltigeOperation& x) {
      return std::string(x.what());
    }
    return std::string();
  };
  EXPECT_EQ(meldung([&] { ebene.Oeffne(e); }), "Der Eintrag ist schon offen.");
  auto fremd = NeuesFeld("fremd");
  EXPECT_EQ(meldung([&] { ebene.Oeffne(std::make_shared<Eintrag>(fremd.get())); }),
            "Der Besitzer hängt nicht in diesem Fenster.");
  std::vector<std::shared_ptr<Eintrag>> viele;
  for (int i = 1; i < 256; ++i) {
    viele.push_back(std::make_shared<Eintrag>(f.get()));
    ebene.Oeffne(viele.back());
  }
  auto letzter = std::make_shared<Eintrag>(f.get());
  EXPECT_EQ(meldung([&] { ebene.Oeffne(letzter); }), "Mehr als 256 Overlays sind gleichzeitig offen.");
  ebene.Schliesse(viele.back().get());
  ebene.Schliesse(viele.back().get());  // not open: nothing
  ebene.Oeffne(letzter);
  // Opening from an owner-lost callback while the layer is emptied.
  std::string waehrend;
  e->verloren = [&] { waehrend = meldung([&] { ebene.Oeffne(std::make_shared<Eintrag>(f.get())); }); };
  ebene.SchliesseAlle();
  EXPECT_EQ(waehrend, "Die Ebene wird gerade geleert.");
  EXPECT_EQ(ebene.get_Kinderzahl(), 0);
  EXPECT_THROW(ebene.Oeffne(nullptr), NullArgumentFehler);
}

TEST(Overlay, WerfendeBesitzerVerlorenRueckrufeSchliessenTrotzdemAlle) {
  auto f = NeuesFeld("f");
  Fensterbank w(f);
  Meldungen gemeldet;
  OverlayEbene& ebene = w.wurzel->get_Ebene();
  std::vector<std::shared_ptr<Eintrag>> e;
  for (int i = 0; i < 3; ++i) {
    e.push_back(std::make_shared<Eintrag>(f.get()));
    e.back()->verloren = [i] { throw std::runtime_error("verloren " + std::to_string(i)); };
    ebene.Oeffne(e.back());
  }
  try {
    ebene.SchliesseAlle();
    FAIL();
  } catch (const std::runtime_error& x) {
    EXPECT_STREQ(x.what(), "verloren 2");  // the newest first
  }
  EXPECT_EQ(ebene.get_Kinderzahl(), 0);
  EXPECT_EQ(gemeldet.gesehen.size(), 3u);
}

TEST(Overlay, EscapeUndZurueckSchliessenDasOberste) {
  auto f = NeuesFeld("f");
  Fensterbank w(f);
  OverlayEbene& ebene = w.wurzel->get_Ebene();
  auto unten = std::make_shared<Eintrag>(f.get());
  auto oben = std::make_shared<Eintrag>(f.get());
  auto bild = std::make_shared<Eintrag>(f.get());  // like a drag image: not dismissable
  unten->set_SchliesstAussen(true);
  oben->set_SchliesstAussen(true);
  ebene.Oeffne(unten);
  ebene.Oeffne(oben);
  ebene.Oeffne(bild);
  EXPECT_FALSE(w.Taste(Key::Escape, ModifierKeys::Shift));
  EXPECT_EQ(ebene.get_Kinderzahl(), 3);
  EXPECT_TRUE(w.Taste(Key::Escape));
  EXPECT_EQ(oben->get_VisualParent(), nullptr);
  EXPECT_EQ(unten->get_VisualParent(), &ebene);
  EXPECT_TRUE(w.Sende(EingabeEreignis::Zurueck(1)));
  EXPECT_EQ(unten->get_VisualParent(), nullptr);
  EXPECT_EQ(ebene.get_Kinderzahl(), 1);
  EXPECT_FALSE(w.Taste(Key::Escape));
  EXPECT_FALSE(w.Sende(EingabeEreignis::Zurueck(2)));
}

TEST(Overlay, RechtsNachLinksSpiegeltDieLage) {
  auto f = NeuesFeld("f");
  Fensterbank w(f);
  w.wurzel->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  auto e = std::make_shared<Eintrag>(f.get());
  auto kind = NeuesFeld("kind", 100, 30);
  e->set_Child(kind);
  e->set_Position({10, 20});
  w.wurzel->get_Ebene().Oeffne(e);
  w.Layout();
  EXPECT_EQ(kind->get_Anordnung().X, 690);
  EXPECT_EQ(kind->get_Anordnung().Y, 20);
  e->set_Position({std::nan(""), 1e9});
  w.Layout();
  EXPECT_EQ(kind->get_Anordnung().X, 700);
  EXPECT_EQ(kind->get_Anordnung().Y, 570);
}

TEST(Overlay, DruckAusserhalbSchliesstUndDurchlassLaesstDurch) {
  auto f = NeuesFeld("f");
  auto knopf = NeuesFeld("knopf");
  f->AddVisualChild(knopf.get());
  f->lagen = {{0, 0, 50, 50}};
  Fensterbank w(f);
  int knopfDruecke = 0;
  knopf->AddHandler(UIElement::PointerPressedEvent, [&](UIElement&, PointerEventArgs&) { ++knopfDruecke; });
  auto e = std::make_shared<Eintrag>(f.get());
  auto kind = NeuesFeld("kind", 100, 100);
  e->set_Child(kind);
  e->set_Position({200, 200});
  e->set_SchliesstAussen(true);
  e->set_Durchlass(knopf.get());
  w.wurzel->get_Ebene().Oeffne(e);
  w.Layout();
  w.Druecke(10, 10);
  w.Lasse(10, 10);
  EXPECT_EQ(knopfDruecke, 1);
  EXPECT_EQ(e->get_VisualParent(), &w.wurzel->get_Ebene());
  w.Druecke(250, 250);  // on the child: an ordinary press
  w.Lasse(250, 250);
  EXPECT_EQ(e->get_VisualParent(), &w.wurzel->get_Ebene());
  EXPECT_TRUE(w.Druecke(400, 10));
  EXPECT_EQ(e->get_VisualParent(), nullptr);
  EXPECT_EQ(knopfDruecke, 1);
}

// ----- Loaded --------------------------------------------------------------------

TEST(Laden, EinhaengenUndAushaengenVorDemLayoutMeldetNichts) {
  auto f = NeuesFeld("f");
  std::vector<std::string> log;
  Fensterbank w(f);
  auto eltern = NeuesFeld("eltern");
  auto kind = NeuesFeld("kind");
  for (auto* e : {eltern.get(), kind.get()}) {
    e->AddHandler(FrameworkElement::LoadedEvent,
                  [&log](UIElement& s, RoutedEventArgs&) { log.push_back(static_cast<Feld&>(s).name + "+"); });
    e->AddHandler(FrameworkElement::UnloadedEvent,
                  [&log](UIElement& s, RoutedEventArgs&) { log.push_back(static_cast<Feld&>(s).name + "-"); });
  }
  f->AddVisualChild(eltern.get());
  f->RemoveVisualChild(eltern.get());
  w.Layout();
  EXPECT_TRUE(log.empty());
  f->AddVisualChild(eltern.get());
  eltern->AddVisualChild(kind.get());
  w.Layout();
  EXPECT_EQ(log, (std::vector<std::string>{"eltern+", "kind+"}));
  log.clear();
  f->RemoveVisualChild(eltern.get());
  EXPECT_EQ(log, (std::vector<std::string>{"eltern-", "kind-"}));
}

}  // namespace
}  // namespace ostrel::ui::test
