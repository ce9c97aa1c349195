// Frames of the per-window renderer at 1920 × 1080 units and scale 2 (3840 × 2160
// pixels) over 5,000 tiles in 50 rows, beside a full redraw of the same tree by the same
// rasteriser: frames in which 100 tiles in four clusters change (four merged regions,
// 1 % of the surface), with the heap allocations per frame counted.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/zuteilungen.h"
#include "graphics/pinsel.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/hosts/darstellung.h"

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
  void OnRender(DrawingContext& k) override {
    const auto& l = get_Lage();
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
  ~Fenster() { wurzel->LoeseInhalt(); }
};

Fenster& DasFenster() {
  static Fenster f;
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

// The anchor: the same tree recorded whole and rasterised over the whole surface.
void BM_Rasterisierer_GanzesBild(benchmark::State& state) {
  Fenster& f = DasFenster();
  raster::Rasterisierer rasterisierer;
  graphics::DrawingContext kontext;
  auto liste = graphics::DrawingList::CreateReusable();
  auto& flaeche = *f.darstellung.get_Flaeche();
  for (auto _ : state) {
    kontext.Open(liste);
    f.wurzel->Zeichne(&kontext, nullptr, 0);
    kontext.Close();
    Darstellung::Fuelle(flaeche, flaeche.get_Gesamt(), 0xFFFFFFFFu);
    rasterisierer.Zeichne(*liste, flaeche, flaeche.get_Gesamt(), Fenster::Massstab);
    benchmark::DoNotOptimize(flaeche.get_Pixel().data());
  }
}
BENCHMARK(BM_Rasterisierer_GanzesBild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
