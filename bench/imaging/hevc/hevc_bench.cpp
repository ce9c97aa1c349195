// One 4000 x 3000 intra picture: DecodePicture beside libde265 on the same three NAL
// units, both single-threaded.
#include <benchmark/benchmark.h>
#include <libde265/de265.h>

#include <fstream>
#include <iterator>

#include "imaging/hevc/hevc_bilddekoder.h"
#include "tests/imaging/hevc/annexb_intern.h"

namespace {

using namespace ostrel::imaging;

const hevctest::Einheiten& Bild() {
  static const hevctest::Einheiten e = [] {
    std::ifstream f(std::string(OSTREL_HEVC_BENCH) + "/bild.hevc", std::ios::binary);
    const std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return hevctest::Zerlege(d);
  }();
  return e;
}

void BM_DecodePicture(benchmark::State& state) {
  const auto& e = Bild();
  for (auto _ : state) {
    const HevcPictureDecoder::Picture p = HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice);
    benchmark::DoNotOptimize(p.Y.data());
  }
}
BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMillisecond);

void BM_Libde265(benchmark::State& state) {
  const auto& e = Bild();
  for (auto _ : state) {
    de265_decoder_context* ctx = de265_new_decoder();
    for (const auto* n : {&e.Sps, &e.Pps, &e.Slice}) {
      de265_push_NAL(ctx, n->data(), static_cast<int>(n->size()), 0, nullptr);
    }
    de265_flush_data(ctx);
    int weiter = 1;
    const de265_image* bild = nullptr;
    while (weiter && !bild) {
      if (de265_decode(ctx, &weiter) != DE265_OK && !weiter) break;
      bild = de265_get_next_picture(ctx);
    }
    if (!bild) state.SkipWithError("libde265 gab kein Bild");
    benchmark::DoNotOptimize(bild);
    de265_free_decoder(ctx);
  }
}
BENCHMARK(BM_Libde265)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
