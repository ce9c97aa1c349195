// Av1Reconstruction::Decode beside libdav1d in-process (one thread, frame delay 1) on
// the same OBUs of 12-megapixel AVIFs, and ToRgba on its own.
#include <benchmark/benchmark.h>
#include <dav1d/dav1d.h>

#include <fstream>
#include <string>
#include <vector>

#include "imaging/av1/av1_rekonstruktion.h"

namespace {

const char* const Namen[] = {"foto_420_8", "foto_444_10"};

std::vector<std::uint8_t> Lies(const std::string& name) {
  std::ifstream ein(std::string(OSTREL_AV1_BENCH) + "/" + name + ".obu", std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

void Unser(benchmark::State& state) {
  const auto daten = Lies(Namen[state.range(0)]);
  for (auto _ : state) {
    std::string grund;
    const auto f = ostrel::imaging::Av1Reconstruction::Decode(daten, grund);
    if (!f) state.SkipWithError(grund.c_str());
    benchmark::DoNotOptimize(f);
  }
  state.SetLabel(Namen[state.range(0)]);
}

void Dav1d(benchmark::State& state) {
  const auto daten = Lies(Namen[state.range(0)]);
  for (auto _ : state) {
    Dav1dSettings s;
    dav1d_default_settings(&s);
    s.n_threads = 1;
    s.max_frame_delay = 1;
    Dav1dContext* c = nullptr;
    dav1d_open(&c, &s);
    Dav1dData d{};
    std::uint8_t* puffer = dav1d_data_create(&d, daten.size());
    std::copy(daten.begin(), daten.end(), puffer);
    Dav1dPicture bild{};
    int r = dav1d_send_data(c, &d);
    int g = dav1d_get_picture(c, &bild);
    while (g == DAV1D_ERR(EAGAIN)) {
      if (d.sz > 0) dav1d_send_data(c, &d);
      g = dav1d_get_picture(c, &bild);
    }
    if (g < 0 || (r < 0 && r != DAV1D_ERR(EAGAIN))) state.SkipWithError("dav1d");
    benchmark::DoNotOptimize(bild.data[0]);
    dav1d_picture_unref(&bild);
    dav1d_data_unref(&d);
    dav1d_close(&c);
  }
  state.SetLabel(Namen[state.range(0)]);
}

void ToRgba(benchmark::State& state) {
  const auto daten = Lies(Namen[state.range(0)]);
  std::string grund;
  const auto f = ostrel::imaging::Av1Reconstruction::Decode(daten, grund);
  if (!f) {
    state.SkipWithError(grund.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ostrel::imaging::Av1Reconstruction::ToRgba(*f));
  state.SetLabel(Namen[state.range(0)]);
}

}  // namespace

BENCHMARK(Unser)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(Dav1d)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(ToRgba)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
