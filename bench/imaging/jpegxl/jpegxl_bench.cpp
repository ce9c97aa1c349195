// A 12-megapixel lossless JPEG XL (cjxl -d 0 -e 3) through JpegXlDecoder::Decode beside
// libjxl's decoder API, single-threaded, 8-bit RGB out, on the same bytes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/libjxl_anker.h"

namespace {

const std::vector<std::uint8_t>& Foto() {
  static const std::vector<std::uint8_t> daten = [] {
    std::ifstream f(std::string(OSTREL_JXL_BENCH_DIR) + "/foto.jxl", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }();
  return daten;
}

void BM_JpegXl_Ostrel(benchmark::State& s) {
  for (auto _ : s) {
    auto bild = ostrel::imaging::JpegXlDecoder::Decode(Foto(), false);
    benchmark::DoNotOptimize(bild.Samples->data());
  }
  s.SetItemsProcessed(s.iterations() * 12'000'000);
}

void BM_JpegXl_Libjxl(benchmark::State& s) {
  for (auto _ : s) {
    auto bild = ostrel::imaging::jxltest::LibjxlErsterRahmen(Foto(), 3);
    benchmark::DoNotOptimize(bild.Werte.data());
  }
  s.SetItemsProcessed(s.iterations() * 12'000'000);
}

BENCHMARK(BM_JpegXl_Ostrel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegXl_Libjxl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
