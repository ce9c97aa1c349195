// 12-megapixel (4000x3000) 4:2:0 JPEGs from cjpeg -quality 90, baseline and
// progressive, through JpegDecoder::Decode beside libjpeg-turbo in-process
// (tjDecompress2, TJPF_RGB, accurate DCT) on the same bytes, each decode into a fresh
// output as ours makes one.

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "imaging/jpeg/jpeg_decoder.h"

namespace {

std::vector<std::uint8_t> Lies(const char* name) {
  std::ifstream f(std::string(OSTREL_JPEG_BENCH_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void Unsere(benchmark::State& state, const char* name) {
  const auto daten = Lies(name);
  for (auto _ : state) {
    auto bild = ostrel::imaging::JpegDecoder::Decode(daten);
    benchmark::DoNotOptimize(bild.get_Pixels().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4000 * 3000 * 3);
}

void Turbo(benchmark::State& state, const char* name) {
  auto daten = Lies(name);
  tjhandle h = tjInitDecompress();
  for (auto _ : state) {
    // A fresh output per decode, as ours allocates its image.
    auto rgb = std::make_unique_for_overwrite<std::uint8_t[]>(4000 * 3000 * 3);
    if (tjDecompress2(h, daten.data(), static_cast<unsigned long>(daten.size()), rgb.get(), 4000, 0, 3000, TJPF_RGB,
                      TJFLAG_ACCURATEDCT) != 0)
      state.SkipWithError(tjGetErrorStr2(h));
    benchmark::DoNotOptimize(rgb.get());
  }
  tjDestroy(h);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4000 * 3000 * 3);
}

}  // namespace

BENCHMARK_CAPTURE(Unsere, Baseline, "bench_basis.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Turbo, Baseline, "bench_basis.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Unsere, Progressiv, "bench_progressiv.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Turbo, Progressiv, "bench_progressiv.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
