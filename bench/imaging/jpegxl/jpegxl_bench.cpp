// A 12-megapixel JPEG XL, lossless (cjxl -d 0 -e 3) and lossy (-d 1, and -d 1 --epf=3),
// ours beside libjxl's decoder API, single-threaded, on the same bytes, both to the same
// 8-bit RGBA, alternating call by call (bench/paarung.h): ours decodes into 32-bit
// samples and Rasterbild::AusJpegXl makes the RGBA (what a caller gets); libjxl is asked
// for four 8-bit channels and makes them itself. The first round's results are compared:
// "abweichend" is the share of bytes that differ, "groesste" the largest difference.
// Figures of 30 December 2026 (7 rounds, load 38 to 41): lossless 1.57x (the same bytes),
// d1 4.62x, d1 with --epf=3 4.67x (0.003 % of the bytes one off libjxl's). With the
// AVX2 paths, the tables made once and the direct path to the samples (9 rounds, load
// 20 to 23): d1 2.68x (1248 ms beside 459), d1 with --epf=3 2.31x (1284 beside 553),
// the same bytes as before; the code before them measured 4.85x and 4.89x at load 17
// to 20 in the same way. Peak resident memory in a fresh process: 302 MB (was 442 MB),
// libjxl 91 MB (d1) and 103 MB (--epf=3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/imaging/abweichung.h"
#include "bench/paarung.h"
#include "imaging/rasterbild.h"
#include "tests/imaging/jpegxl/libjxl_anker.h"

namespace {

const char* const Namen[] = {"verlustfrei", "d1", "d1_epf3"};

std::vector<std::uint8_t> Lies(const char* name) {
  std::ifstream f(std::string(OSTREL_JXL_BENCH_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

const std::vector<std::uint8_t>& Datei(int i) {
  static const std::vector<std::uint8_t> dateien[3] = {Lies("foto.jxl"), Lies("foto_d1.jxl"), Lies("foto_d1_epf3.jxl")};
  return dateien[i];
}

ostrel::imaging::RgbaImage Unser(int i) { return ostrel::imaging::Rasterbild::AusJpegXl(Datei(i)); }
ostrel::imaging::jxltest::LibjxlBild Anker(int i) { return ostrel::imaging::jxltest::LibjxlErsterRahmen(Datei(i), 4); }

void BM_JpegXl_Rgba(benchmark::State& s) {
  const int i = static_cast<int>(s.range(0));
  static std::map<int, ostrel::bank::Abweichung> abweichung;  // from the first round of the first run
  const bool offen = !abweichung.contains(i);
  std::optional<ostrel::imaging::RgbaImage> unser;
  std::optional<ostrel::imaging::jxltest::LibjxlBild> anker;
  ostrel::bank::Paarweise(
      s, std::string("JpegXl_Rgba/") + Namen[i],
      [&] {
        auto r = Unser(i);
        if (offen && !unser) unser.emplace(std::move(r));
      },
      [&] {
        auto r = Anker(i);
        if (offen && !anker) anker.emplace(std::move(r));
      });
  if (unser && anker) abweichung[i] = ostrel::bank::Vergleiche(unser->get_Rgba(), anker->Werte);
  if (abweichung.contains(i)) {
    s.counters["abweichend"] = abweichung[i].anteil;
    s.counters["groesste"] = abweichung[i].groesste;
  }
  s.SetItemsProcessed(s.iterations() * 12'000'000);
}

// 0 lossless, 1 lossy d1, 2 lossy d1 with the strongest edge-preserving filter.
BENCHMARK(BM_JpegXl_Rgba)->Name("JpegXl_Rgba")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

OSTREL_PAAR_MAIN()
