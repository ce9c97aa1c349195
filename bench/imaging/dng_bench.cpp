// DNG: a 12-megapixel 14-bit file, packed strips and lossless JPEG tiles, through
// DngReader::ReadRaw and Develop beside LibRaw in-process on the same bytes (unpack,
// dcraw_process with bilinear interpolation, 8-bit output). And the image file front
// end on 12-megapixel PNG, JPEG and WebP files beside those decoders alone, to show
// what its conversion to premultiplied pixels costs.
#include <benchmark/benchmark.h>
#include <libraw/libraw.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "imaging/bilddatei.h"
#include "imaging/dng_reader.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/png_decoder.h"
#include "imaging/webp/webp_decoder.h"

namespace {

using namespace ostrel::imaging;

const std::vector<std::uint8_t>& Lies(const std::string& name) {
  static std::map<std::string, std::vector<std::uint8_t>> dateien;
  auto& d = dateien[name];
  if (d.empty()) {
    std::ifstream f(std::string(OSTREL_DNG_BENCH_DIR) + "/" + name, std::ios::binary);
    d.assign(std::istreambuf_iterator<char>(f), {});
  }
  return d;
}

void Ostrel(benchmark::State& state, const char* name) {
  const auto& d = Lies(name);
  for (auto _ : state) {
    const RgbaImage bild = DngReader::Develop(DngReader::ReadRaw(d));
    benchmark::DoNotOptimize(bild.get_Rgba().data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4000 * 3000);
}

void NurLesen(benchmark::State& state, const char* name) {
  const auto& d = Lies(name);
  for (auto _ : state) benchmark::DoNotOptimize(DngReader::ReadRaw(d)->Samples->data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4000 * 3000);
}

void AnkerLibRaw(benchmark::State& state, const char* name) {
  // LibRaw's buffer interface takes a mutable pointer; it gets a copy of its own.
  std::vector<std::uint8_t> d = Lies(name);
  ::LibRaw raw;
  for (auto _ : state) {
    if (raw.open_buffer(d.data(), d.size()) != LIBRAW_SUCCESS || raw.unpack() != LIBRAW_SUCCESS) {
      state.SkipWithError("LibRaw liest die Datei nicht");
      break;
    }
    raw.imgdata.params.user_qual = 0;  // bilinear
    raw.imgdata.params.output_bps = 8;
    int fehler = raw.dcraw_process();
    libraw_processed_image_t* bild = fehler == LIBRAW_SUCCESS ? raw.dcraw_make_mem_image(&fehler) : nullptr;
    if (!bild) {
      state.SkipWithError("LibRaw entwickelt die Datei nicht");
      break;
    }
    benchmark::DoNotOptimize(bild->data);
    ::LibRaw::dcraw_clear_mem(bild);
    raw.recycle();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4000 * 3000);
}

template <class Fn>
void Dekoder(benchmark::State& state, const char* name, Fn&& fn) {
  const auto& d = Lies(name);
  for (auto _ : state) fn(d);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4000 * 3000);
}

void Vorne(benchmark::State& state, const char* name) {
  Dekoder(state, name, [](Bytes d) { benchmark::DoNotOptimize(Bilddatei::Dekodiere(d)->get_Pixels().data()); });
}

}  // namespace

BENCHMARK_CAPTURE(Ostrel, Gepackt12MP, "gepackt.dng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NurLesen, Gepackt12MP, "gepackt.dng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnkerLibRaw, Gepackt12MP, "gepackt.dng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ostrel, Verlustfrei12MP, "verlustfrei.dng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NurLesen, Verlustfrei12MP, "verlustfrei.dng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnkerLibRaw, Verlustfrei12MP, "verlustfrei.dng")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Vorne, Png12MP, "bild.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dekoder, Png12MP, "bild.png", [](Bytes d) {
  benchmark::DoNotOptimize(PngDecoder::Decode(d).get_Rgba().data());
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Vorne, Jpeg12MP, "bild.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dekoder, Jpeg12MP, "bild.jpg", [](Bytes d) {
  benchmark::DoNotOptimize(JpegDecoder::Decode(d).get_Pixels().data());
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Vorne, WebP12MP, "bild.webp")->Unit(benchmark::kMillisecond);
// The front end takes WebP files through the animation path, as it must for animated
// ones; a still comes back as its one frame.
BENCHMARK_CAPTURE(Dekoder, WebP12MP, "bild.webp", [](Bytes d) {
  benchmark::DoNotOptimize(WebPDecoder::DecodeAnimation(d, 32'000'000).Frames->front().Image->get_Rgba().data());
})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
