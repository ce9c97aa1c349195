// Styling beside its anchors in the same run: a sealed style (8 setters, 2 triggers)
// applied to 10,000 fresh elements against setting the same 8 values at level Style;
// a resource lookup whose key only the last-searched of 64 merged dictionaries holds
// against 65 hash-map finds on pointer keys. The lookup loop counts heap allocations
// (bench/zuteilungen.cpp) and fails when there are any. Run the pair interleaved
// (--benchmark_enable_random_interleaving) on a busy machine.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/zuteilungen.h"
#include "ui/core/resource_dictionary.h"
#include "ui/core/style.h"

namespace {

using namespace ostrel::ui;

class Kasten : public FrameworkElement {
  OSTREL_KLASSE(Kasten, FrameworkElement)
};

constexpr int kElemente = 10'000;

const auto kBreite = RessourcenSchluessel<double>::Neu(u"Breite");

StylePtr Stil() {
  auto s = std::make_shared<Style>(&Kasten::KlassenTyp());
  s->Setze(FrameworkElement::WidthProperty, 40.0)
      .Setze(FrameworkElement::HeightProperty, 20.0)
      .Setze(FrameworkElement::MinWidthProperty, 4.0)
      .Setze(FrameworkElement::MinHeightProperty, 2.0)
      .Setze(FrameworkElement::MaxWidthProperty, 400.0)
      .Setze(FrameworkElement::MarginProperty, Thickness{1, 2, 3, 4})
      .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left)
      .Setze(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
  for (const auto* p : {Visual::IsHitTestVisibleProperty, Visual::ClipToBoundsProperty}) {
    auto t = std::make_shared<Trigger>();
    t->Und(p, p == Visual::ClipToBoundsProperty);  // both inactive on a fresh element
    t->Setze(FrameworkElement::WidthProperty, kBreite);
    s->get_Triggers().Add(t);
  }
  s->Versiegle();
  return s;
}

std::vector<std::shared_ptr<Kasten>> Frische() {
  std::vector<std::shared_ptr<Kasten>> e;
  e.reserve(kElemente);
  for (int i = 0; i < kElemente; ++i) e.push_back(std::make_shared<Kasten>());
  return e;
}

void StilAuf10000(benchmark::State& state) {
  const StylePtr stil = Stil();
  for (auto _ : state) {
    state.PauseTiming();
    auto elemente = Frische();
    state.ResumeTiming();
    const long vorher = zuteilungen.load();
    for (auto& e : elemente) e->SetValue(FrameworkElement::StyleProperty, stil);
    state.counters["ZuteilungenJeElement"] = double(zuteilungen.load() - vorher) / kElemente;
    state.PauseTiming();
    // The elements and the array's own memory go while paused: freeing that large block
    // makes the allocator merge every chunk the elements just gave back, which is
    // neither styling nor SetValue.
    std::vector<std::shared_ptr<Kasten>>().swap(elemente);
    state.ResumeTiming();
  }
}
BENCHMARK(StilAuf10000)->Unit(benchmark::kMillisecond);

void SetValueAuf10000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto elemente = Frische();
    state.ResumeTiming();
    const long vorher = zuteilungen.load();
    for (auto& e : elemente) {
      e->SetValue(FrameworkElement::WidthProperty, 40.0, Vorrang::Style);
      e->SetValue(FrameworkElement::HeightProperty, 20.0, Vorrang::Style);
      e->SetValue(FrameworkElement::MinWidthProperty, 4.0, Vorrang::Style);
      e->SetValue(FrameworkElement::MinHeightProperty, 2.0, Vorrang::Style);
      e->SetValue(FrameworkElement::MaxWidthProperty, 400.0, Vorrang::Style);
      e->SetValue(FrameworkElement::MarginProperty, Thickness{1, 2, 3, 4}, Vorrang::Style);
      e->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left, Vorrang::Style);
      e->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top, Vorrang::Style);
    }
    state.counters["ZuteilungenJeElement"] = double(zuteilungen.load() - vorher) / kElemente;
    state.PauseTiming();
    // The elements and the array's own memory go while paused: freeing that large block
    // makes the allocator merge every chunk the elements just gave back, which is
    // neither styling nor SetValue.
    std::vector<std::shared_ptr<Kasten>>().swap(elemente);
    state.ResumeTiming();
  }
}
BENCHMARK(SetValueAuf10000)->Unit(benchmark::kMillisecond);

constexpr int kEingebunden = 64;
constexpr int kEintraegeJe = 8;

void TryGetUeber64(benchmark::State& state) {
  const auto gesucht = RessourcenSchluessel<double>::Neu(u"gesucht");
  std::vector<std::shared_ptr<const RessourcenSchluessel<double>>> andere;
  for (int i = 0; i < kEintraegeJe; ++i) andere.push_back(RessourcenSchluessel<double>::Neu(u"anderer"));
  auto d = ResourceDictionary::Neu();
  for (const auto& k : andere) d->Setze(k, 1.0);
  for (int i = 0; i < kEingebunden; ++i) {
    auto m = ResourceDictionary::Neu();
    for (const auto& k : andere) m->Setze(k, 2.0);
    if (i == 0) m->Setze(gesucht, 3.0);  // the first merged one is searched last
    d->get_Eingebunden().Add(m);
  }
  double wert = 0;
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(d->TryGet(gesucht, wert));
    benchmark::DoNotOptimize(wert);
  }
  const long anzahl = zuteilungen.load() - vorher;
  state.counters["Zuteilungen"] = double(anzahl);
  if (anzahl != 0 || wert != 3.0) state.SkipWithError("TryGet hat Speicher angefordert oder nichts gefunden");
}
BENCHMARK(TryGetUeber64);

void UnorderedMapFind65(benchmark::State& state) {
  std::vector<std::unique_ptr<int>> schluessel;
  for (int i = 0; i <= kEintraegeJe; ++i) schluessel.push_back(std::make_unique<int>(i));
  std::vector<std::unordered_map<const void*, double>> karten(kEingebunden + 1);
  for (auto& k : karten)
    for (int i = 0; i < kEintraegeJe; ++i) k.emplace(schluessel[static_cast<std::size_t>(i)].get(), 2.0);
  const void* gesucht = schluessel.back().get();
  karten.back().emplace(gesucht, 3.0);
  double wert = 0;
  for (auto _ : state) {
    for (const auto& k : karten) {
      const auto it = k.find(gesucht);
      if (it != k.end()) {
        wert = it->second;
        break;
      }
    }
    benchmark::DoNotOptimize(wert);
  }
}
BENCHMARK(UnorderedMapFind65);

}  // namespace

int main(int argc, char** argv) {
  // The elements are freed while the clock is paused. Whether glibc then gives the
  // freed heap back to the kernel depends on which block happens to lie at its top,
  // and the next timed part of that run alone pays for faulting the pages in again:
  // neither styling nor SetValue. Both runs keep their heap.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
