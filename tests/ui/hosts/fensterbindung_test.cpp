// A window of test elements bound to a headless window: framed, presented, paced.
#include "ui/hosts/fensterbindung.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/fehler.h"
#include "graphics/pinsel.h"
#include "tests/ui/hosts/gezeigt_png.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/core/anwendung.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui {
namespace {

class Flaeche : public FrameworkElement {
  OSTREL_KLASSE(Flaeche, FrameworkElement)

 public:
  graphics::Color farbe{255, 30, 120, 215};
  bool unruhig = false;  // a layout that never settles
  graphics::Size ArrangeOverride(double w, double h) override {
    if (unruhig) InvalidateMeasure();  // every arrange asks for another measure
    return FrameworkElement::ArrangeOverride(w, h);
  }
  void OnRender(DrawingContext& k) override {
    const auto& l = get_Lage();
    k.DrawRectangle(std::make_shared<graphics::SolidColorBrush>(farbe), nullptr, {4, 4, l.Width - 8, l.Height - 8});
  }
};

struct Aufbau {
  HeadlessHost host;
  std::shared_ptr<HeadlessFenster> fenster;
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::shared_ptr<Flaeche> links = std::make_shared<Flaeche>(), rechts = std::make_shared<Flaeche>();
  std::unique_ptr<Fensterbindung> bindung;
  int meldungen = 0;
  Abo abo = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& e) {
    ++meldungen;
    e.Handled = true;
  });
  std::int64_t zeit = 0;

  Aufbau() {
    FensterOptionen o;
    o.Breite = 120;
    o.Hoehe = 60;
    fenster = host.ErzeugeHeadlessFenster(o);
    tafel->AddVisualChild(links.get());
    tafel->AddVisualChild(rechts.get());
    tafel->lagen = {{0, 0, 60, 60}, {60, 0, 60, 60}};
    rechts->farbe = graphics::Color{255, 220, 60, 40};
    bindung = std::make_unique<Fensterbindung>(*fenster, tafel);
  }
  ~Aufbau() { bindung.reset(); }
  bool Bild() { return fenster->Takte(zeit += 16); }
};

TEST(FensterbindungTest, BoundFramedAndPresentedThenOnlyTheChange) {
  Aufbau a;
  EXPECT_TRUE(a.fenster->get_BildAngefordert());  // the first frame is asked for at once
  ASSERT_TRUE(a.Bild());
  ASSERT_EQ(a.fenster->get_GezeigteBereiche(), (std::vector<raster::PixelRechteck>{{0, 0, 120, 60}}));
  ASSERT_TRUE(test::SpeichereGezeigt(*a.fenster, "fensterbindung_erstes_bild"));
  EXPECT_FALSE(a.fenster->get_BildAngefordert());  // nothing left to do
  const auto vorher = std::vector<std::uint32_t>(a.fenster->get_GezeigteFlaeche()->get_Pixel().begin(),
                                                 a.fenster->get_GezeigteFlaeche()->get_Pixel().end());
  a.links->farbe = graphics::Color{255, 250, 200, 40};  // as a hover would
  a.links->InvalidateVisual();
  EXPECT_TRUE(a.fenster->get_BildAngefordert());
  ASSERT_TRUE(a.Bild());
  ASSERT_TRUE(test::SpeichereGezeigt(*a.fenster, "fensterbindung_nach_hover"));
  ASSERT_EQ(a.fenster->get_GezeigteBereiche().size(), 2u);
  const auto r = a.fenster->get_GezeigteBereiche()[1];
  EXPECT_EQ(r, (raster::PixelRechteck{0, 0, 61, 60}));  // the left half and its margin, clipped
  const auto& nachher = a.fenster->get_GezeigteFlaeche()->get_Pixel();
  for (int y = 0; y < 60; ++y) {
    for (int x = r.get_Rechts(); x < 120; ++x) ASSERT_EQ(nachher[std::size_t(y) * 120 + x], vorher[std::size_t(y) * 120 + x]);
  }
  EXPECT_EQ(nachher[30 * 120 + 30], 0xFFFAC828u);
}

TEST(FensterbindungTest, AStallIsReportedOnceUntilAFrameSettles) {
  Aufbau a;
  ASSERT_TRUE(a.Bild());
  a.links->unruhig = true;
  a.links->InvalidateMeasure();
  a.bindung->FordereBildAn();
  ASSERT_TRUE(a.Bild());  // first unsettled frame: asks again
  EXPECT_EQ(a.meldungen, 0);
  ASSERT_TRUE(a.Bild());  // second: reported, and no more frames
  EXPECT_EQ(a.meldungen, 1);
  EXPECT_TRUE(a.bindung->get_Angehalten());
  EXPECT_FALSE(a.Bild());
  // A key restarts framing; the stall comes back but is not reported again.
  a.fenster->SendeEingabe(EingabeEreignis::Taste(true, Key::A, ModifierKeys::None, false, 1, 0));
  EXPECT_FALSE(a.bindung->get_Angehalten());
  a.bindung->FordereBildAn();
  for (int i = 0; i < 10 && a.Bild(); ++i) {
  }
  EXPECT_TRUE(a.bindung->get_Angehalten());
  EXPECT_EQ(a.meldungen, 1);
  // A settled frame in between makes the next stall reportable again.
  a.links->unruhig = false;
  a.bindung->FordereBildAn();
  for (int i = 0; i < 10 && a.Bild(); ++i) {
  }
  EXPECT_FALSE(a.bindung->get_Angehalten());
  a.links->unruhig = true;
  a.links->InvalidateMeasure();
  for (int i = 0; i < 10 && a.Bild(); ++i) {
  }
  EXPECT_EQ(a.meldungen, 2);
}

TEST(FensterbindungTest, HiddenWindowsIgnoreFramesAndShowingAsksForOne) {
  Aufbau a;
  ASSERT_TRUE(a.Bild());
  a.fenster->Melde(FensterAenderungsArt::Verborgen);
  EXPECT_TRUE(a.bindung->get_Verborgen());
  const int anforderungen = a.fenster->get_AnzahlBildanforderungen();
  a.links->InvalidateVisual();
  a.bindung->FordereBildAn();
  EXPECT_EQ(a.fenster->get_AnzahlBildanforderungen(), anforderungen);
  a.fenster->Melde(FensterAenderungsArt::Sichtbar);
  EXPECT_EQ(a.fenster->get_AnzahlBildanforderungen(), anforderungen + 1);
  const std::size_t gezeigt = a.fenster->get_GezeigteBereiche().size();
  ASSERT_TRUE(a.Bild());
  // Hiding released the surface: everything is drawn again.
  EXPECT_EQ(a.fenster->get_GezeigteBereiche().size(), gezeigt + 1);
  EXPECT_EQ(a.fenster->get_GezeigteBereiche().back(), (raster::PixelRechteck{0, 0, 120, 60}));
}

TEST(FensterbindungTest, AnUnhandledBackReachesTheWindow) {
  Aufbau a;
  a.fenster->SendeEingabe(EingabeEreignis::Zurueck(5));
  EXPECT_EQ(a.fenster->get_AnzahlZurueck(), 1);  // the headless window then asks to close
}

TEST(FensterbindungTest, ClosingDisposesTheBindingBeforeGeschlossen) {
  Aufbau a;
  bool entsorgtBeimEreignis = false;
  int geschlossen = 0;
  auto abo = a.bindung->Geschlossen.Abonniere([&] {
    ++geschlossen;
    entsorgtBeimEreignis = a.bindung->get_Entsorgt();
  });
  a.fenster->Dispose();
  EXPECT_EQ(geschlossen, 1);
  EXPECT_TRUE(entsorgtBeimEreignis);
  EXPECT_EQ(a.tafel->get_VisualParent(), nullptr);  // the content left the window root
  a.bindung->Dispose();
  EXPECT_EQ(geschlossen, 1);
}

TEST(FensterbindungTest, RefusesMissingContent) {
  HeadlessHost host;
  auto fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  EXPECT_THROW(Fensterbindung(*fenster, nullptr), NullArgumentFehler);
}

}  // namespace
}  // namespace ostrel::ui
