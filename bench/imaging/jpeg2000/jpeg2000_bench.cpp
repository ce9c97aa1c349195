// JPEG 2000 decoding of a 12-megapixel (4000 x 3000) photo stand-in, 5/3 lossless and
// 9/7 at rate 10 (opj_compress -I -r 10), through Decode beside libopenjp2's opj_decode
// with one thread on the same bytes in the same run.
#include <benchmark/benchmark.h>
#include <openjpeg.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/jpeg2000_decoder.h"

namespace {

std::vector<std::uint8_t> Lies(const char* name) {
  std::ifstream f(std::string(OSTREL_J2K_BENCH_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

const std::vector<std::uint8_t>& Datei(int i) {
  static const std::vector<std::uint8_t> d[2] = {Lies("verlustfrei.j2k"), Lies("i97_r10.j2k")};
  return d[i];
}

void Unsere(benchmark::State& state) {
  const auto& d = Datei(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto bild = ostrel::imaging::Jpeg2000ImageDecoder::Decode(d);
    benchmark::DoNotOptimize(bild.Samples);
  }
  state.SetLabel(state.range(0) == 0 ? "5/3 verlustfrei" : "9/7 -r 10");
}

struct Speicher {
  const std::vector<std::uint8_t>* d;
  std::size_t pos = 0;
};

OPJ_SIZE_T LiesStrom(void* puffer, OPJ_SIZE_T n, void* u) {
  auto* s = static_cast<Speicher*>(u);
  if (s->pos >= s->d->size()) return static_cast<OPJ_SIZE_T>(-1);
  const std::size_t k = std::min<std::size_t>(n, s->d->size() - s->pos);
  std::memcpy(puffer, s->d->data() + s->pos, k);
  s->pos += k;
  return k;
}
OPJ_OFF_T Ueberspringe(OPJ_OFF_T n, void* u) {
  auto* s = static_cast<Speicher*>(u);
  s->pos = std::min<std::size_t>(s->d->size(), s->pos + static_cast<std::size_t>(n));
  return n;
}
OPJ_BOOL Suche(OPJ_OFF_T n, void* u) {
  auto* s = static_cast<Speicher*>(u);
  if (n < 0 || static_cast<std::size_t>(n) > s->d->size()) return OPJ_FALSE;
  s->pos = static_cast<std::size_t>(n);
  return OPJ_TRUE;
}

void OpenJpeg(benchmark::State& state) {
  const auto& d = Datei(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Speicher sp{&d};
    opj_stream_t* strom = opj_stream_default_create(OPJ_TRUE);
    opj_stream_set_user_data(strom, &sp, nullptr);
    opj_stream_set_user_data_length(strom, d.size());
    opj_stream_set_read_function(strom, LiesStrom);
    opj_stream_set_skip_function(strom, Ueberspringe);
    opj_stream_set_seek_function(strom, Suche);
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_dparameters_t p;
    opj_set_default_decoder_parameters(&p);
    opj_setup_decoder(codec, &p);
    opj_codec_set_threads(codec, 1);
    opj_image_t* bild = nullptr;
    if (!opj_read_header(strom, codec, &bild) || !opj_decode(codec, strom, bild) ||
        !opj_end_decompress(codec, strom))
      state.SkipWithError("opj_decode schlug fehl");
    benchmark::DoNotOptimize(bild);
    opj_image_destroy(bild);
    opj_destroy_codec(codec);
    opj_stream_destroy(strom);
  }
  state.SetLabel(state.range(0) == 0 ? "5/3 verlustfrei" : "9/7 -r 10");
}

}  // namespace

BENCHMARK(Unsere)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenJpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
