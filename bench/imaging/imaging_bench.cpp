// PNG decoding of 12-megapixel pictures beside libspng and libpng on the same bytes, into
// 8-bit RGBA, each pair alternating call by call (bench/paarung.h). The pictures are
// written by libpng at zlib's default level: a smooth gradient with noise, so deflate and
// the filters both have real work. The checks are the same on both sides
// (bench/imaging/png_pruefung.h):
//   Png_MitPruefsummen   ours with the chunk CRCs checked before the decode, beside
//                        libspng's default (chunk CRCs and Adler-32 on both sides)
//   Png_Libpng           the same beside libpng with the transforms that give our RGBA
//                        (it checks the CRCs of critical chunks and the Adler-32)
//   Png_OhneChunkCrc     ours alone beside libspng with SPNG_CRC_USE (no chunk CRCs on
//                        either side; libspng then skips the Adler-32 too, ours not)
// PngDecoder_Inflate is the inflate step alone, to show how much of a decode is zlib's.
// Figures of 30 December 2026 (7 repetitions, 15 to 22 rounds a pair, load 36 to 39;
// rgb / rgba / adam7): Png_MitPruefsummen 1.08x / 0.95x / 1.04x, Png_Libpng 1.08x /
// 0.98x / 0.99x, Png_OhneChunkCrc 1.12x / 1.06x / 1.10x.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <string>

#include <map>
#include <random>
#include <memory>
#include <vector>

#include "bench/imaging/png_pruefung.h"
#include "bench/paarung.h"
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

const char* const ArtName[] = {"rgb", "rgba", "adam7"};

void Unser(const std::vector<std::uint8_t>& datei, bool pruefen) {
  if (pruefen) ostrel::bank::PruefeChunkCrcs(datei);
  auto bild = PngDecoder::Decode(datei);
  benchmark::DoNotOptimize(bild.get_Rgba().data());
}

void MitPruefsummen(benchmark::State& state) {
  const auto& datei = Datei(static_cast<Art>(state.range(0)));
  ostrel::bank::Paarweise(
      state, std::string("Png_MitPruefsummen/") + ArtName[state.range(0)], [&] { Unser(datei, true); },
      [&] { benchmark::DoNotOptimize(ostrel::bank::SpngRgba8(datei, true).get()); });
}

void Libpng(benchmark::State& state) {
  const auto& datei = Datei(static_cast<Art>(state.range(0)));
  ostrel::bank::Paarweise(
      state, std::string("Png_Libpng/") + ArtName[state.range(0)], [&] { Unser(datei, true); },
      [&] { benchmark::DoNotOptimize(ostrel::imaging::test::LibpngDekodiere(datei).Rgba.data()); });
}

void OhneChunkCrc(benchmark::State& state) {
  const auto& datei = Datei(static_cast<Art>(state.range(0)));
  ostrel::bank::Paarweise(
      state, std::string("Png_OhneChunkCrc/") + ArtName[state.range(0)], [&] { Unser(datei, false); },
      [&] { benchmark::DoNotOptimize(ostrel::bank::SpngRgba8(datei, false).get()); });
}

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

void Arten(benchmark::internal::Benchmark* b) {
  b->ArgName("art")->Arg(Rgb)->Arg(Rgba)->Arg(Adam7)->Unit(benchmark::kMillisecond);
}
void Gepaart(benchmark::internal::Benchmark* b) { Arten(b->UseManualTime()); }

BENCHMARK(MitPruefsummen)->Name("Png_MitPruefsummen")->Apply(Gepaart);
BENCHMARK(Libpng)->Name("Png_Libpng")->Apply(Gepaart);
BENCHMARK(OhneChunkCrc)->Name("Png_OhneChunkCrc")->Apply(Gepaart);
BENCHMARK(NurInflate)->Name("PngDecoder_Inflate")->Apply(Arten);

}  // namespace

OSTREL_PAAR_MAIN()
