// PNG decoding of 12-megapixel pictures beside libspng and libpng on the same bytes.
// The pictures are written by libpng at zlib's default level: a smooth gradient with
// noise, so deflate and the filters both have real work.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <map>
#include <random>
#include <memory>
#include <vector>

#include "imaging/png_decoder.h"
#include "tests/imaging/libpng_anker.h"

namespace {

using ostrel::imaging::PngDecoder;

enum Art { Rgb, Rgba, Adam7 };

std::vector<std::uint8_t> Schreibe(Art art) {
  constexpr int w = 4000, h = 3000;
  const int kanaele = art == Rgb ? 3 : 4;
  std::vector<std::uint8_t> pixel(std::size_t(w) * h * kanaele);
  std::mt19937 zufall(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < kanaele; ++k)
        pixel[(std::size_t(y) * w + x) * kanaele + k] =
            static_cast<std::uint8_t>((x * (k + 1) / 16 + y / (k + 3) + (zufall() & 7)) & 0xFF);
  std::vector<std::uint8_t> aus;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &aus, [](png_structp p, png_bytep d, png_size_t n) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
    v->insert(v->end(), d, d + n);
  }, nullptr);
  png_set_IHDR(png, info, w, h, 8, kanaele == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
               art == Adam7 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> zeilen(h);
  for (int y = 0; y < h; ++y) zeilen[y] = pixel.data() + std::size_t(y) * w * kanaele;
  png_write_image(png, zeilen.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return aus;
}

const std::vector<std::uint8_t>& Datei(Art art) {
  static std::map<Art, std::vector<std::uint8_t>> dateien;
  auto& d = dateien[art];
  if (d.empty()) d = Schreibe(art);
  return d;
}

void Ostrel(benchmark::State& state) {
  const auto& datei = Datei(static_cast<Art>(state.range(0)));
  for (auto _ : state) {
    auto bild = PngDecoder::Decode(datei);
    benchmark::DoNotOptimize(bild.get_Rgba().data());
  }
  state.SetBytesProcessed(state.iterations() * 4000 * 3000 * 4);
}

// The inflate step alone, to show how much of a decode is zlib's.
void NurInflate(benchmark::State& state) {
  const auto& datei = Datei(static_cast<Art>(state.range(0)));
  const auto chunks = PngDecoder::ReadChunks(datei);
  std::size_t erwartet = 0;
  for (const auto& p : state.range(0) == Adam7 ? std::vector<PngDecoder::Pass>(std::begin(PngDecoder::Adam7),
                                                                                std::end(PngDecoder::Adam7))
                                               : std::vector<PngDecoder::Pass>{{0, 0, 1, 1}}) {
    const auto pw = PngDecoder::PassSize(4000, p.X0, p.DX), ph = PngDecoder::PassSize(3000, p.Y0, p.DY);
    if (pw > 0 && ph > 0) erwartet += std::size_t(ph) * (1 + std::size_t(pw) * chunks.Channels());
  }
  for (auto _ : state) {
    auto roh = PngDecoder::Inflate(*chunks.Idat, erwartet);
    benchmark::DoNotOptimize(roh.data());
  }
  state.SetBytesProcessed(state.iterations() * 4000 * 3000 * 4);
}

void Spng(benchmark::State& state) {
  const auto& datei = Datei(static_cast<Art>(state.range(0)));
  for (auto _ : state) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, datei.data(), datei.size());
    std::size_t groesse = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &groesse);
    // A fresh output per decode, as ours allocates its image.
    auto aus = std::make_unique_for_overwrite<std::uint8_t[]>(groesse);
    if (spng_decode_image(ctx, aus.get(), groesse, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
      state.SkipWithError("spng");
    spng_ctx_free(ctx);
    benchmark::DoNotOptimize(aus.get());
  }
  state.SetBytesProcessed(state.iterations() * 4000 * 3000 * 4);
}

// libpng with the transforms that give our decoder's RGBA (the test oracle's reader).
void Libpng(benchmark::State& state) {
  const auto& datei = Datei(static_cast<Art>(state.range(0)));
  for (auto _ : state) {
    auto bild = ostrel::imaging::test::LibpngDekodiere(datei);
    benchmark::DoNotOptimize(bild.Rgba.data());
  }
  state.SetBytesProcessed(state.iterations() * 4000 * 3000 * 4);
}

void Arten(benchmark::internal::Benchmark* b) {
  b->ArgName("art")->Arg(Rgb)->Arg(Rgba)->Arg(Adam7)->Unit(benchmark::kMillisecond);
}

BENCHMARK(Ostrel)->Name("PngDecoder_Decode")->Apply(Arten);
BENCHMARK(NurInflate)->Name("PngDecoder_Inflate")->Apply(Arten);
BENCHMARK(Spng)->Name("Anker_libspng_RGBA8")->Apply(Arten);
BENCHMARK(Libpng)->Name("Anker_libpng")->Apply(Arten);

}  // namespace

BENCHMARK_MAIN();
