/*
 * Checks what a headless window records of the output handed to it: presented rectangles and
 * surfaces, the menu, accessibility events and the simulated keyboard. Each test calls the window
 * as the layers above it would and then reads its records and counters. Counters go up with each
 * accepted call, whereas change reports and events depend on what really happened. Menu and
 * accessibility tree can be replaced or taken away with null.
 */
#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui {
namespace {

// Clips to the surface first, so rectangles reaching beyond it are harmless here.
void Male(raster::PixelFlaeche& f, const raster::PixelRechteck& r, std::uint32_t farbe) {
  const auto teil = r.Schnitt(f.get_Gesamt());
  for (int y = teil.Y; y < teil.get_Unten(); ++y) {
    for (int x = teil.X; x < teil.get_Rechts(); ++x) f.get_Pixel()[std::size_t(y) * f.get_Breite() + x] = farbe;
  }
}

TEST(HeadlessZeigen, RecordsEveryRectangleAndTheLastSurface) {
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  // Nothing was presented yet, so the comparison fails before a golden picture of that name is
  // needed.
  EXPECT_FALSE(test::GezeigtWieSollbild(*fenster, "ui/hosts/nichts"));
  auto flaeche = std::make_shared<raster::PixelFlaeche>(64, 48);
  Male(*flaeche, flaeche->get_Gesamt(), 0xFFF0F0F0);
  Male(*flaeche, {8, 8, 48, 12}, 0xFF0078D4);
  Male(*flaeche, {8, 28, 20, 12}, 0x80800000);  // half-transparent red, premultiplied
  const raster::PixelRechteck erst[] = {flaeche->get_Gesamt()};
  fenster->ZeigeBereiche(erst, flaeche);
  const raster::PixelRechteck dann[] = {{8, 8, 48, 12}, {0, 0, 1, 1}};
  // Only 2 × 2, so {8, 8, 48, 12} lies wholly outside it and is recorded all the same: the window
  // keeps rectangles as given, unclipped.
  auto zweite = std::make_shared<raster::PixelFlaeche>(2, 2);
  fenster->ZeigeBereiche(dann, zweite);
  // An empty list adds no rectangle but still replaces the last surface and counts as a call.
  fenster->ZeigeBereiche({}, flaeche);
  EXPECT_EQ(fenster->get_GezeigteBereiche(),
            (std::vector<raster::PixelRechteck>{flaeche->get_Gesamt(), {8, 8, 48, 12}, {0, 0, 1, 1}}));
  EXPECT_EQ(fenster->get_GezeigteFlaeche(), flaeche);
  EXPECT_EQ(fenster->get_AnzahlZeigeBereiche(), 3);
  // Refused without touching the record, so the picture compared next is still the one from the
  // third call.
  EXPECT_THROW(fenster->ZeigeBereiche(erst, nullptr), NullArgumentFehler);
  EXPECT_TRUE(test::GezeigtWieSollbild(*fenster, "ui/hosts/headless_gezeigt"));
}

class LeeresMenue final : public IMenue {
 public:
  std::int32_t get_Anzahl() const override { return 0; }
  std::shared_ptr<IMenuepunkt> Punkt(std::int32_t) const override { return nullptr; }
};

TEST(HeadlessZeigen, MenuSwitchAndCounter) {
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  // The menu is set through the interface, while its effects are read from the concrete window.
  IMenueleiste& leiste = *fenster;
  EXPECT_FALSE(leiste.get_NimmtMenue());
  fenster->MenueUnterstuetzt = true;
  EXPECT_TRUE(leiste.get_NimmtMenue());
  auto menue = std::make_shared<LeeresMenue>();
  leiste.SetzeMenue(menue);
  EXPECT_EQ(fenster->get_Menue(), menue);
  leiste.SetzeMenue(nullptr);
  EXPECT_EQ(fenster->get_Menue(), nullptr);
  // Taking the menu away with null counts like setting one, hence 2.
  EXPECT_EQ(fenster->get_AnzahlSetzeMenue(), 2);
}

TEST(HeadlessZeigen, RecordsTheEventsOfTheCurrentAccessibilityTreeOnly) {
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  auto erster = std::make_shared<Barrierebaum>(std::make_shared<Fensterwurzel>(test::NeuesFeld("erster")));
  auto zweiter = std::make_shared<Barrierebaum>(std::make_shared<Fensterwurzel>(test::NeuesFeld("zweiter")));
  // One announcement makes one batch of one event against the unchanged snapshot.
  const auto sage = [](Barrierebaum& b, const char16_t* text) {
    b.NimmMeldung(nullptr, text, AutomationLiveSetting::Polite);
    b.Aktualisiere();
  };
  erster->Aktiviere();
  zweiter->Aktiviere();
  const auto meldung = [](const Barrierebaum& b, const char16_t* text) {
    // Builds the expected event by hand. It carries the root id of the tree's current snapshot, so
    // the trees must be active and unchanged since the announcement.
    BarriereEreignis e{BarriereEreignisArt::Meldung, b.get_Stand()->get_Wurzel().Id};
    e.Text = text;
    e.Dringlichkeit = AutomationLiveSetting::Polite;
    return e;
  };
  fenster->SetzeBarriere(erster);
  sage(*erster, u"a");
  sage(*erster, u"b");
  fenster->SetzeBarriere(zweiter);
  sage(*erster, u"c");  // no longer listened to
  sage(*zweiter, u"d");
  EXPECT_EQ(fenster->get_Barriereereignisse(),
            (std::vector<BarriereEreignis>{meldung(*erster, u"a"), meldung(*erster, u"b"), meldung(*zweiter, u"d")}));
  ASSERT_EQ(fenster->get_Barrierestapel().size(), 3u);
  // The third batch is the first one of the second tree and holds that tree's own snapshot.
  EXPECT_EQ(fenster->get_Barrierestapel()[2].Stand, zweiter->get_Stand());
  // Null ends the listening but keeps what was recorded, so "e" leaves the count at 3.
  fenster->SetzeBarriere(nullptr);
  sage(*zweiter, u"e");
  EXPECT_EQ(fenster->get_Barriereereignisse().size(), 3u);
  EXPECT_EQ(fenster->get_Barriere(), nullptr);
  erster->Deaktiviere();
  zweiter->Deaktiviere();
}

// Werte[1] is the top inset and Werte[7] the one the keyboard sets. The window adds the keyboard's
// value to the insets given from outside without disturbing them.
TEST(HeadlessZeigen, TheSimulatedKeyboardSetsItsInsetWhenShown) {
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  int einzugsmeldungen = 0;
  auto abo = fenster->Geaendert.Abonniere([&](const FensterAenderung& a) {
    if (a.Art == FensterAenderungsArt::Einzuege) ++einzugsmeldungen;
  });
  TexteingabeZustand aktiv{true, true, {}, Tastaturart::Text};
  fenster->SetzeTexteingabe(aktiv);  // no keyboard height: the plan is not asked
  EXPECT_EQ(einzugsmeldungen, 0);
  // Must be set before the next SetzeTexteingabe, as a height of zero means that no keyboard
  // appears.
  fenster->Tastaturhoehe = 250;
  Einzuege sicher;
  sicher.Werte[1] = 20;  // a safe-area top inset stays
  fenster->SetzeEinzuege(sicher);
  fenster->SetzeTexteingabe(aktiv);
  // One report for the safe area of 20, one for the keyboard of 250.
  EXPECT_EQ(einzugsmeldungen, 2);
  EXPECT_EQ(fenster->get_Einzuege().Werte[1], 20);
  EXPECT_EQ(fenster->get_Einzuege().Werte[7], 250);
  fenster->SetzeTexteingabe(aktiv);  // already shown: nothing changes
  EXPECT_EQ(einzugsmeldungen, 2);
  // Counts all three calls, including the one without a keyboard and the repeated one.
  EXPECT_EQ(fenster->get_AnzahlTexteingabe(), 3);
  // Hidden and shown again, the keyboard appears anew and its inset is reported again.
  fenster->Melde(FensterAenderungsArt::Verborgen);
  Einzuege ohne = sicher;
  // These insets have 0 in Werte[7] and so replace the keyboard's 250, which is the third report;
  // showing the keyboard again is the fourth.
  fenster->SetzeEinzuege(ohne);
  fenster->SetzeTexteingabe(aktiv);
  EXPECT_EQ(fenster->get_Einzuege().Werte[7], 250);
  EXPECT_EQ(einzugsmeldungen, 4);
}

}  // namespace
}  // namespace ostrel::ui
