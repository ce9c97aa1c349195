// A 12-megapixel JPEG XL, lossless (cjxl -d 0 -e 3) and lossy (-d 1, and -d 1 --epf=3),
// through JpegXlDecoder::Decode beside libjxl's decoder API, single-threaded, 8-bit RGB
// out, on the same bytes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/libjxl_anker.h"

namespace {

std::vector<std::uint8_t> Lies(const char* name) {
  std::ifstream f(std::string(OSTREL_JXL_BENCH_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

const std::vector<std::uint8_t>& Datei(int i) {
  static const std::vector<std::uint8_t> dateien[3] = {Lies("foto.jxl"), Lies("foto_d1.jxl"), Lies("foto_d1_epf3.jxl")};
  return dateien[i];
}

void BM_JpegXl_Ostrel(benchmark::State& s) {
  for (auto _ : s) {
    auto bild = ostrel::imaging::JpegXlDecoder::Decode(Datei(static_cast<int>(s.range(0))), false);
    benchmark::DoNotOptimize(bild.Samples->data());
  }
  s.SetItemsProcessed(s.iterations() * 12'000'000);
}

void BM_JpegXl_Libjxl(benchmark::State& s) {
  for (auto _ : s) {
    auto bild = ostrel::imaging::jxltest::LibjxlErsterRahmen(Datei(static_cast<int>(s.range(0))), 3);
    benchmark::DoNotOptimize(bild.Werte.data());
  }
  s.SetItemsProcessed(s.iterations() * 12'000'000);
}

// 0 lossless, 1 lossy d1, 2 lossy d1 with the strongest edge-preserving filter.
BENCHMARK(BM_JpegXl_Ostrel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegXl_Libjxl)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
