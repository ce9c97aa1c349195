// A 12-megapixel JPEG XL, lossless (cjxl -d 0 -e 3) and lossy (-d 1, and -d 1 --epf=3),
// ours beside libjxl's decoder API, single-threaded, on the same bytes, both to the same
// 8-bit RGBA, alternating call by call (bench/paarung.h): Rasterbild::AusJpegXl decodes
// and makes the RGBA (what a caller gets); libjxl is asked
// for four 8-bit channels and makes them itself. The first round's results are compared:
// "abweichend" is the share of bytes that differ, "groesste" the largest difference.
// Figures of 30 December 2026 (7 rounds, load 38 to 41): lossless 1.57x (the same bytes),
// d1 4.62x, d1 with --epf=3 4.67x (0.003 % of the bytes one off libjxl's). With the
// AVX2 paths, the tables made once and the direct path to the samples (9 rounds, load
// 20 to 23): d1 2.68x (1248 ms beside 459), d1 with --epf=3 2.31x (1284 beside 553),
// the same bytes as before; the code before them measured 4.85x and 4.89x at load 17
// to 20 in the same way. Peak resident memory in a fresh process: 302 MB (was 442 MB),
// libjxl 91 MB (d1) and 103 MB (--epf=3).
// Since, ours decodes into 16-bit samples (JpegXlBreite::Schmal, as Rasterbild asks).
// With a group's coefficients transformed as it is read (7 rounds, load 10 to 15): d1
// 2.69x -> 2.48x, --epf=3 2.40x -> 2.04x. With the planes' pages given back as their
// samples are made and the planes advised as huge pages (9 rounds, load 27): lossless
// 1.66x (4610 ms beside 2826), d1 1.74x (881 beside 466), --epf=3 1.73x (896 beside
// 508), the same bytes. JpegXl_Speicher, ours and libjxl alternating in fresh
// processes (3 rounds, medians, load 27): lossless 165 MB beside 49 (3.35x, was 253),
// d1 149 MB beside 78 (1.91x, was 285 with this measure), --epf=3 149 beside 89
// (1.67x).
// With the filters and colour steps band by band behind the groups and the plain
// lossless groups writing the samples themselves (31 December 2026, the code before and
// after alternating, each paired with libjxl, 2 x 7 rounds, load 13 to 19): lossless
// 1.77x / 1.71x before, 1.57x / 1.51x after; d1 2.14x / 2.61x before, 1.79x / 1.80x
// after; --epf=3 1.86x / 1.95x before, 1.76x / 1.61x after, the same bytes. Peak in fresh
// processes (3 rounds, load 17): lossless 115 MB beside 49 (2.34x, was 165), d1 125 beside
// 78 (1.60x, was 150), --epf=3 125 beside 89 (1.40x, was 150); 114 MB of each is the
// 16-bit samples and the RGBA that Rasterbild makes from them, held at once.
// With the decoder making the RGBA as its samples come (JpegXlBreite::Rgba8) and a bare
// codestream read where it lies (31 December 2026, the code before and after
// alternating, each paired with libjxl, 3 x 2 x 7 rounds, load 10 to 27; medians of the
// three): lossless 1.46x -> 1.35x (1.46 / 1.37 / 1.49 before, 1.30 / 1.35 / 1.51 after),
// d1 1.80x -> 1.60x (1.80 / 1.77 / 1.82, 1.43 / 1.68 / 1.60), --epf=3 1.66x -> 1.37x
// (1.69 / 1.66 / 1.60, 1.37 / 1.35 / 1.37), the same bytes. Peak in fresh processes
// (3 rounds, load 6 to 12): lossless 46 MB beside 49 (0.94x, was 115), d1 66 to 68
// beside 78 (0.84x to 0.87x, was 125), --epf=3 67 to 68 beside 89 (0.75x to 0.76x, was
// 125); the RGBA alone is 46 MB.
// cjxl's flat 8000 x 8000 (2.7 kB; the issue of hostile files measured 28 s and 2.2 GB
// against djxl's 4.7 s and 1 GB for such a claim), 31 December 2026, load 2 to 3: 1.71x
// (11 rounds, 3054 ms beside 1789), the same bytes; peak 304 MB beside libjxl's 407
// (0.75x). The edge-preserving filter is a third of our time there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/imaging/abweichung.h"
#include "bench/paarung.h"
#include "bench/spitze.h"
#include "imaging/rasterbild.h"
#include "tests/imaging/jpegxl/libjxl_anker.h"

namespace {

const char* const Namen[] = {"verlustfrei", "d1", "d1_epf3", "flach_8000"};

std::vector<std::uint8_t> LiesPfad(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
std::vector<std::uint8_t> Lies(const char* name) { return LiesPfad(std::string(OSTREL_JXL_BENCH_DIR) + "/" + name); }

// The fourth is the largest legal picture from a few bytes: cjxl's flat 8000 x 8000
// (2.7 kB, the fuzz target's seed), whose cost must follow libjxl's as a photo's does.
const std::vector<std::uint8_t>& Datei(int i) {
  static const std::vector<std::uint8_t> dateien[4] = {
      Lies("foto.jxl"), Lies("foto_d1.jxl"), Lies("foto_d1_epf3.jxl"),
      LiesPfad(std::string(OSTREL_SOURCE_DIR) + "/fuzz/korpus/jpegxl/flach_8000.jxl")};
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
  s.SetItemsProcessed(s.iterations() * (i == 3 ? 64'000'000 : 12'000'000));
}

// 0 lossless, 1 lossy d1, 2 lossy d1 with the strongest edge-preserving filter, 3 the flat
// 8000 x 8000.
BENCHMARK(BM_JpegXl_Rgba)->Name("JpegXl_Rgba")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseManualTime();

// Peak memory of one decode to RGBA in a fresh process: the program runs itself with
// "--speicher <unser|anker> <file number>", which reads the file, resets the peak
// (clear_refs 5), decodes once and prints the peak resident set above the one before,
// in kB. A process of its own each time: memory a decode freed stays mapped by the
// allocator, and a second decode would be measured on top of it.
int Speicherlauf(const std::string& seite, int i) {
  if (i < 0 || i > 3 || Datei(i).empty() || (seite != "unser" && seite != "anker")) return 2;
  return ostrel::bank::SpitzenLauf([&] {
    if (seite == "unser")
      benchmark::DoNotOptimize(Unser(i).get_Rgba().data());
    else
      benchmark::DoNotOptimize(Anker(i).Werte.data());
    return true;
  });
}

// Ours and libjxl alternating, a fresh process each.
void BM_JpegXl_Speicher(benchmark::State& s) {
  ostrel::bank::SpitzenPaar(s, "unser", "anker", std::to_string(s.range(0)));
}
BENCHMARK(BM_JpegXl_Speicher)->Name("JpegXl_Speicher")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--speicher") return Speicherlauf(argv[2], std::atoi(argv[3]));
  return ostrel::bank::PaarMain(argc, argv);
}
