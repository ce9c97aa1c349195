// The container step of HeifDecoder::Parse (boxes, items, properties, primary size; no
// pixels) beside libheif's in-process read of the same bytes (context from memory
// without copy, primary handle, its size), single-threaded, on heif-enc and avifenc
// files and a writer file with a 16 x 16 grid and 1,000 items.
#include <benchmark/benchmark.h>
#include <libheif/heif.h>

#include <fstream>
#include <string>
#include <vector>

#include "imaging/heif/heif_intern.h"

namespace {

std::vector<std::uint8_t> Lies(const std::string& name) {
  std::ifstream ein(std::string(OSTREL_HEIF_BENCH) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

const char* const Dateien[] = {"echt/heic_standard.heic", "echt/avif_aom_420.avif", "bau/gitter_16x16_1000.heif"};

void Unser(benchmark::State& state) {
  const auto daten = Lies(Dateien[state.range(0)]);
  for (auto _ : state) {
    const auto z = ostrel::imaging::heif_intern::Zeiger(daten);
    const auto c = ostrel::imaging::heif_intern::LiesContainer(z);
    benchmark::DoNotOptimize(c.Breite + c.Hoehe);
  }
  state.SetLabel(Dateien[state.range(0)]);
}

void Libheif(benchmark::State& state) {
  const auto daten = Lies(Dateien[state.range(0)]);
  for (auto _ : state) {
    heif_context* ctx = heif_context_alloc();
    heif_error e = heif_context_read_from_memory_without_copy(ctx, daten.data(), daten.size(), nullptr);
    if (e.code != heif_error_Ok) state.SkipWithError(e.message);
    heif_image_handle* h = nullptr;
    heif_context_get_primary_image_handle(ctx, &h);
    benchmark::DoNotOptimize(heif_image_handle_get_width(h) + heif_image_handle_get_height(h));
    heif_image_handle_release(h);
    heif_context_free(ctx);
  }
  state.SetLabel(Dateien[state.range(0)]);
}

BENCHMARK(Unser)->DenseRange(0, 2);
BENCHMARK(Libheif)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
