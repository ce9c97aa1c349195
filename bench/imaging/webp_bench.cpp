// WebP decoding of a 12-megapixel (4000 x 3000) photo stand-in, lossy (quality 80, as
// cwebp -q 80) and lossless (as cwebp -lossless), beside libwebp's WebPDecode on the same
// bytes in the same run; lossy without fancy upsampling, as ours converts. The files are
// encoded once by libwebp and kept in the benchmark's build folder.
// Paired (Paar/*, 6 runs of 15 rounds, load 10 to 12, 31 December 2026): lossless 0.96x
// libwebp's time, both before and after the prefix-code tables came from the builder
// JPEG XL shares (medians 0.962x and 0.958x); lossy 1.26x.
#include <benchmark/benchmark.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/imaging/libwebp_anker.h"
#include "bench/paarung.h"
#include "imaging/webp/webp_decoder.h"
#include "tests/imaging/webp/fotoersatz.h"

namespace {

using namespace ostrel::imaging;

constexpr int Breite = 4000, Hoehe = 3000;

std::vector<std::uint8_t> Kodiere(bool verlustfrei) {
  const std::string pfad =
      std::string(OSTREL_BENCH_ORDNER) + (verlustfrei ? "/webp_bench_lossless.webp" : "/webp_bench_q80.webp");
  {
    std::ifstream f(pfad, std::ios::binary);
    if (f) return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
  }
  const fotoersatz::Bild bild = fotoersatz::Zeichne("foto", Breite, Hoehe);
  std::uint8_t* aus = nullptr;
  const std::size_t n = verlustfrei ? WebPEncodeLosslessRGBA(bild.rgba.data(), Breite, Hoehe, Breite * 4, &aus)
                                    : WebPEncodeRGBA(bild.rgba.data(), Breite, Hoehe, Breite * 4, 80.0f, &aus);
  std::vector<std::uint8_t> daten(aus, aus + n);
  WebPFree(aus);
  std::ofstream(pfad, std::ios::binary).write(reinterpret_cast<const char*>(daten.data()), static_cast<std::streamsize>(n));
  return daten;
}

const std::vector<std::uint8_t>& Datei(bool verlustfrei) {
  static const std::vector<std::uint8_t> verlustbehaftet = Kodiere(false);
  static const std::vector<std::uint8_t> ohneVerlust = Kodiere(true);
  return verlustfrei ? ohneVerlust : verlustbehaftet;
}

void Ostrel(benchmark::State& state, bool verlustfrei) {
  const auto& d = Datei(verlustfrei);
  for (auto _ : state) {
    const RgbaImage bild = WebPDecoder::Decode(d);
    benchmark::DoNotOptimize(bild.get_Rgba().data());
  }
  state.SetItemsProcessed(state.iterations() * Breite * Hoehe);
  state.counters["Bytes"] = static_cast<double>(d.size());
}

void Libwebp(benchmark::State& state, bool verlustfrei) {
  const auto& d = Datei(verlustfrei);
  for (auto _ : state) {
    auto puffer = ostrel::bench::LibwebpDekodiere(d.data(), d.size());
    if (!puffer) state.SkipWithError("WebPDecode failed");
    benchmark::DoNotOptimize(puffer.get());
  }
  state.SetItemsProcessed(state.iterations() * Breite * Hoehe);
}

// The same two decodes alternating call by call in one process (bench/paarung.h), so
// that the ratio holds still on a shared machine; read with --benchmark_repetitions=7.
void Paar(benchmark::State& state, bool verlustfrei) {
  const auto& d = Datei(verlustfrei);
  ostrel::bank::Paarweise(
      state, verlustfrei ? "WebP_Rgba/verlustfrei" : "WebP_Rgba/verlustbehaftet",
      [&] { benchmark::DoNotOptimize(WebPDecoder::Decode(d).get_Rgba().data()); },
      [&] {
        auto puffer = ostrel::bench::LibwebpDekodiere(d.data(), d.size());
        if (!puffer) state.SkipWithError("WebPDecode failed");
        benchmark::DoNotOptimize(puffer.get());
      });
}

BENCHMARK_CAPTURE(Ostrel, Lossy12MP, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Libwebp, Lossy12MP, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Ostrel, Lossless12MP, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Libwebp, Lossless12MP, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Paar, Lossy12MP, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(Paar, Lossless12MP, true)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

OSTREL_PAAR_MAIN();
