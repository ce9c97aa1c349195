// Frames of the per-window renderer at 1920 × 1080 units and scale 2 (3840 × 2160
// pixels) over 5,000 tiles, each beside a full redraw of the same tree by the same
// rasteriser, with the heap allocations per frame counted: frames in which 100 tiles in
// four clusters change (four merged regions, 1 % of the surface), and frames that
// scroll a viewer over 80 % of the window by 3 pixels, its tiles in a layer.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/zuteilungen.h"
#include "graphics/pinsel.h"
#include "raster/rasterisierer.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/hosts/darstellung.h"
#include "ui/layout/scroll_viewer.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

// A tile with a frame; its two brushes are made once so that a change allocates nothing
// of the tile's own.
class Kachel : public FrameworkElement {
  OSTREL_KLASSE(Kachel, FrameworkElement)

 public:
  graphics::BrushPtr rahmen, flaeche, andere;
  bool umgeschaltet = false;
  // Rounded: antialiased edges, as most real content has.
  bool rund = false;
  void OnRender(DrawingContext& k) override {
    const auto& l = get_Lage();
    if (rund) {
      k.DrawRoundedRectangle(flaeche, nullptr, {1.5, 1.5, l.Width - 3, l.Height - 3}, 5, 5);
      return;
    }
    k.DrawRectangle(rahmen, nullptr, {0, 0, l.Width, l.Height});
    k.DrawRectangle(umgeschaltet ? andere : flaeche, nullptr, {1, 1, l.Width - 2, l.Height - 2});
  }
};

struct Fenster {
  static constexpr double Breite = 1920, Hoehe = 1080, Massstab = 2;
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::vector<std::shared_ptr<test::Feld>> zeilen;
  std::vector<std::shared_ptr<Kachel>> kacheln;
  std::vector<Kachel*> wechsel;
  std::shared_ptr<Fensterwurzel> wurzel = std::make_shared<Fensterwurzel>(tafel);
  Darstellung darstellung{wurzel};

  Fenster() {
    auto rahmen = std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 50, 50, 60});
    auto andere = std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 255, 190, 40});
    // 50 rows of 100 cells of 19.2 × 10.8 units over the upper half of the window.
    for (int z = 0; z < 50; ++z) {
      auto zeile = test::NeuesFeld("zeile");
      tafel->AddVisualChild(zeile.get());
      tafel->lagen.push_back({0, z * 10.8, Breite, 10.8});
      for (int s = 0; s < 100; ++s) {
        auto k = std::make_shared<Kachel>();
        k->rahmen = rahmen;
        k->andere = andere;
        k->flaeche = std::make_shared<graphics::SolidColorBrush>(
            graphics::Color{255, std::uint8_t(s * 2), std::uint8_t(120 + z), std::uint8_t(200 - s)});
        zeile->AddVisualChild(k.get());
        zeile->lagen.push_back({s * 19.2, 0, 19.2, 10.8});
        // Four clusters of 5 × 5 tiles.
        const bool imHaufen = (z % 25 >= 5 && z % 25 < 10) && (s % 50 >= 20 && s % 50 < 25);
        if (imHaufen) wechsel.push_back(k.get());
        kacheln.push_back(std::move(k));
      }
      zeilen.push_back(std::move(zeile));
    }
    darstellung.Zeichne(Breite, Hoehe, Massstab);
  }
};

// The windows live until the process ends and are never destroyed: at exit the main
// thread's drawing state goes before function statics, and taking a tree apart needs it.
Fenster& DasFenster() {
  static Fenster& f = *new Fenster;
  return f;
}

void BM_Darstellung_100Geaenderte(benchmark::State& state) {
  Fenster& f = DasFenster();
  auto bild = [&] {
    for (Kachel* k : f.wechsel) {
      k->umgeschaltet = !k->umgeschaltet;
      k->InvalidateVisual();
    }
    return f.darstellung.Zeichne(Fenster::Breite, Fenster::Hoehe, Fenster::Massstab);
  };
  bild();  // warm: every buffer of a partial frame is made
  std::int64_t flaeche = 0;
  std::size_t bereiche = 0;
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    const auto r = bild();
    bereiche = r.size();
    flaeche = 0;
    for (const auto& q : r) flaeche += std::int64_t(q.Breite) * q.Hoehe;
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["Zuteilungen/Bild"] =
      static_cast<double>(zuteilungen.load() - vorher) / static_cast<double>(state.iterations());
  state.counters["Bereiche"] = double(bereiche);
  state.counters["Anteil%"] = 100.0 * double(flaeche) / (3840.0 * 2160.0);
}
BENCHMARK(BM_Darstellung_100Geaenderte)->Unit(benchmark::kMillisecond);

// The anchor: a tree recorded whole (no layers) and rasterised over the whole surface.
void GanzesBild(benchmark::State& state, UIElement& wurzel, raster::PixelFlaeche& flaeche) {
  raster::Rasterisierer rasterisierer;
  graphics::DrawingContext kontext;
  auto liste = graphics::DrawingList::CreateReusable();
  for (auto _ : state) {
    kontext.Open(liste);
    wurzel.Zeichne(&kontext, nullptr, 0);
    kontext.Close();
    Darstellung::Fuelle(flaeche, flaeche.get_Gesamt(), 0xFFFFFFFFu);
    rasterisierer.Zeichne(*liste, flaeche, flaeche.get_Gesamt(), Fenster::Massstab);
    benchmark::DoNotOptimize(flaeche.get_Pixel().data());
  }
}

void BM_Rasterisierer_GanzesBild(benchmark::State& state) {
  Fenster& f = DasFenster();
  GanzesBild(state, *f.wurzel, *f.darstellung.get_Flaeche());
}
BENCHMARK(BM_Rasterisierer_GanzesBild)->Unit(benchmark::kMillisecond);

// A scroll viewer of 1920 × 864 units (80 % of the window) below a free band, over a
// content of 5,000 tiles in 100 rows of 50 (1920 × 2160 units): the framed tiles of the
// other benchmarks, or rounded ones.
struct Bildlauffenster {
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::shared_ptr<test::Feld> inhalt = test::NeuesFeld("inhalt", Fenster::Breite, 2160);
  std::vector<std::shared_ptr<Kachel>> kacheln;
  std::shared_ptr<ScrollViewer> viewer = std::make_shared<ScrollViewer>();
  std::shared_ptr<Fensterwurzel> wurzel = std::make_shared<Fensterwurzel>(tafel);
  Darstellung darstellung{wurzel};
  double richtung = 1.5;  // 3 pixels at scale 2

  explicit Bildlauffenster(bool rund) {
    auto rahmen = std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 50, 50, 60});
    for (int z = 0; z < 100; ++z) {
      for (int s = 0; s < 50; ++s) {
        auto k = std::make_shared<Kachel>();
        k->rahmen = rahmen;
        k->flaeche = std::make_shared<graphics::SolidColorBrush>(
            graphics::Color{255, std::uint8_t(s * 5), std::uint8_t(100 + z), std::uint8_t(200 - s)});
        k->andere = k->flaeche;
        k->rund = rund;
        inhalt->AddVisualChild(k.get());
        inhalt->lagen.push_back({s * 38.4, z * 21.6, 38.4, 21.6});
        kacheln.push_back(std::move(k));
      }
    }
    viewer->set_Content(inhalt.get());
    viewer->SetValue(FrameworkElement::WidthProperty, Fenster::Breite);
    viewer->SetValue(FrameworkElement::HeightProperty, 864.0);
    tafel->AddVisualChild(viewer.get());
    tafel->lagen.push_back({0, 216, Fenster::Breite, 864});
    darstellung.Zeichne(Fenster::Breite, Fenster::Hoehe, Fenster::Massstab);
  }

  std::span<const raster::PixelRechteck> Bild() {
    const double y = viewer->get_Offset().Y;
    if (y + richtung > 2160 - 864 || y + richtung < 0) richtung = -richtung;
    viewer->ScrolleUm(0, richtung);
    return darstellung.Zeichne(Fenster::Breite, Fenster::Hoehe, Fenster::Massstab);
  }
};

Bildlauffenster& DasBildlauffenster(bool rund) {
  static Bildlauffenster& eckig = *new Bildlauffenster(false);
  static Bildlauffenster& gerundet = *new Bildlauffenster(true);
  return rund ? gerundet : eckig;
}

void BM_Darstellung_EbeneUm3Pixel(benchmark::State& state) {
  Bildlauffenster& f = DasBildlauffenster(state.range(0) != 0);
  // Warm: the first scroll makes the layer, the next ones every buffer of a shift.
  for (int i = 0; i < 3; ++i) f.Bild();
  std::int64_t flaeche = 0;
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    const auto r = f.Bild();
    flaeche = 0;
    for (const auto& q : r) flaeche += std::int64_t(q.Breite) * q.Hoehe;
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["Zuteilungen/Bild"] =
      static_cast<double>(zuteilungen.load() - vorher) / static_cast<double>(state.iterations());
  state.counters["Ebenen"] = double(f.darstellung.get_Ebenenzahl());
  state.counters["Ungeloescht%"] = 100.0 * double(f.darstellung.get_Ungeloescht()) / (3840.0 * 2160.0);
  state.counters["Glatt%"] = 100.0 * double(f.darstellung.get_Glattkopiert()) / (3840.0 * 2160.0);
  state.counters["Anteil%"] = 100.0 * double(flaeche) / (3840.0 * 2160.0);
}
BENCHMARK(BM_Darstellung_EbeneUm3Pixel)->ArgName("rund")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Rasterisierer_GanzesBildMitViewer(benchmark::State& state) {
  Bildlauffenster& f = DasBildlauffenster(state.range(0) != 0);
  GanzesBild(state, *f.wurzel, *f.darstellung.get_Flaeche());
}
BENCHMARK(BM_Rasterisierer_GanzesBildMitViewer)->ArgName("rund")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
