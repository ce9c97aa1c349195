// Decoding the pictures a user has: scikit-image's photos, Debian's desktop artwork and an
// application screen drawn by the rasteriser, each encoded by the reference encoders at
// their defaults (cjpeg baseline, progressive, 4:2:2 optimised and arithmetic; cwebp lossy
// and lossless; gifsicle; optipng; P6). Every file runs beside its reference in the same
// benchmark, the two decodes alternating within each iteration, each into a fresh output:
//   jpeg  JpegDecoder::Decode        beside tjDecompress2 (TJPF_RGB, accurate DCT)
//   webp  WebPDecoder::Decode        beside WebPDecode (RGBA, no fancy upsampling: ours)
//   gif   GifDecoder::Decode         beside giflib's DGifSlurp and the first image on RGBA
//   png   PngDecoder::Decode         beside libspng (RGBA8), both checking the chunk CRCs
//                                    and the Adler-32: ours checks the CRCs first
//                                    (bench/imaging/png_pruefung.h), libspng by default
//   pnm   PnmDecoder::Decode         beside copying the P6 samples into RGBA (memory speed)
//   front Bilddatei::Dekodiere       beside the format's decoder alone
// The time shown is ours; "ratio" is ours over the reference for that run. After the runs
// a table gives per format the median over files of each file's median ratio and the
// worst file.
//
// Figures of 29 December 2026 (medians of 7 repetitions, ratio = ours / reference; 15
// cores shared with a full CI run, load 9 to 38), per format the median over files of
// each file's median ratio and the worst file; JPEG and PNM from the first run only:
//   format      files  median  worst file
//   jpeg           40   1.34x  wellen_1200_arithmetisch 2.17x
//   webp           20   1.46x  wellen_1200_verlustbehaftet 2.34x (lossless alone:
//                               median 1.47x, netzhaut 1.83x, the screen 1.47x)
//   gif            10   0.78x  chelsea 0.87x
//   png            10   0.88x  bildschirm 1.23x (libspng checking chunk CRCs, ours not;
//                               30 December 2026 with both checking, 7 repetitions,
//                               load about 26: 0.90x, bildschirm 1.06x)
//   pnm            10   0.94x  netzhaut 1.34x
//   front_jpeg     10   1.07x  wellen_1200_basis 1.22x
//   front_png      10   1.00x  netzhaut 1.01x
//   front_webp     10   0.95x  hubble_verlustbehaftet 0.98x
//   front_gif      10   1.03x  chelsea 1.04x
// Later the same day (old and new builds alternating, medians of 7, load 7.5 to 14):
//   jpeg           40   1.25x  wellen_1200_arithmetisch 1.58x (progressive 1.20x,
//                               arithmetic 1.14x, baseline 1.28x, 4:2:2 1.26x)
//   webp           20   1.27x  wellen_1200_verlustbehaftet 1.43x (lossless alone:
//                               median 1.02x, the screen 1.27x; lossy 1.35x)
//   front_jpeg     10   1.00x  astronaut 1.005x
// Progressive scans read with the bit buffer held, the arithmetic decision inlined, JPEG
// rows converted straight into words; lossless WebP with two-level prefix tables and
// vector predictor and colour transforms, lossy stills no longer copied on the way out.
// Lossy WebP after its vector transform and true-motion prediction, coefficients cleared
// only where written and planes without a fill (old and new builds alternating, medians
// of 7, load 13 to 21): median 1.18x, worst bildschirm 1.23x (1.35x and 1.41x before).
// Progressive JPEG after its blocks took the 16-bit IDCT lanes where every stored value
// fits (30 December 2026, old and new builds alternating, 3 rounds of 7 repetitions, load
// 4 to 18): median 1.15x -> 1.01x, worst hubble 1.21x -> 1.08x; all 40 JPEG files 1.14x ->
// 1.13x over 2 rounds of 5 (arithmetic 1.09x -> 1.03x; baseline, unchanged, 1.20x to 1.24x
// in both builds).
// Before PNG, GIF and WebP stills wrote the bitmap's rows directly (same day, same
// load): front_png 1.08x (bildschirm 1.30x), front_webp 1.14x (1.54x), front_gif 1.39x
// (wellen_1080 2.13x), lossless WebP median 1.50x (netzhaut 1.93x, the screen 1.75x).

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/imaging/libwebp_anker.h"
#include "bench/imaging/png_pruefung.h"
#include "bench/paarung.h"
#include "imaging/bilddatei.h"
#include "imaging/gif_decoder.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/png_decoder.h"
#include "imaging/pnm_decoder.h"
#include "imaging/webp/webp_decoder.h"

namespace {

using namespace ostrel::imaging;
using Daten = std::vector<std::uint8_t>;
using Dekodierer = std::function<void(const Daten&)>;

Daten Lies(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return Daten(std::istreambuf_iterator<char>(f), {});
}

void Turbo(const Daten& d) {
  static thread_local tjhandle h = tjInitDecompress();
  int w = 0, hoehe = 0, sub = 0, raum = 0;
  tjDecompressHeader3(h, d.data(), static_cast<unsigned long>(d.size()), &w, &hoehe, &sub, &raum);
  auto rgb = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(w) * hoehe * 3);
  tjDecompress2(h, d.data(), static_cast<unsigned long>(d.size()), rgb.get(), w, 0, hoehe, TJPF_RGB, TJFLAG_ACCURATEDCT);
  benchmark::DoNotOptimize(rgb.get());
}

void Libwebp(const Daten& d) { benchmark::DoNotOptimize(ostrel::bench::LibwebpDekodiere(d.data(), d.size()).get()); }

struct GifLeser {
  const Daten* d;
  std::size_t pos = 0;
};
int GifLies(GifFileType* g, GifByteType* ziel, int n) {
  auto* l = static_cast<GifLeser*>(g->UserData);
  const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(n), l->d->size() - l->pos);
  std::memcpy(ziel, l->d->data() + l->pos, k);
  l->pos += k;
  return static_cast<int>(k);
}

void Giflib(const Daten& d) {
  GifLeser leser{&d};
  int fehler = 0;
  GifFileType* g = DGifOpen(&leser, GifLies, &fehler);
  if (!g) return;
  if (DGifSlurp(g) == GIF_OK && g->ImageCount > 0) {
    const SavedImage& bild = g->SavedImages[0];
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(g, 0, &gcb);
    const ColorMapObject* karte = bild.ImageDesc.ColorMap ? bild.ImageDesc.ColorMap : g->SColorMap;
    const std::size_t w = static_cast<std::size_t>(g->SWidth), h = static_cast<std::size_t>(g->SHeight);
    auto rgba = std::make_unique<std::uint8_t[]>(w * h * 4);  // a transparent canvas
    const auto& b = bild.ImageDesc;
    for (int y = 0; y < b.Height; ++y) {
      const GifByteType* zeile = bild.RasterBits + std::size_t(y) * b.Width;
      std::uint8_t* aus = rgba.get() + ((std::size_t(b.Top) + y) * w + std::size_t(b.Left)) * 4;
      for (int x = 0; x < b.Width; ++x, aus += 4) {
        const int i = zeile[x];
        if (i == gcb.TransparentColor || !karte || i >= karte->ColorCount) continue;
        aus[0] = karte->Colors[i].Red;
        aus[1] = karte->Colors[i].Green;
        aus[2] = karte->Colors[i].Blue;
        aus[3] = 255;
      }
    }
    benchmark::DoNotOptimize(rgba.get());
  }
  DGifCloseFile(g, &fehler);
}

void Spng(const Daten& d) { benchmark::DoNotOptimize(ostrel::bank::SpngRgba8(d, true).get()); }

void PngAllein(const Daten& d) { benchmark::DoNotOptimize(PngDecoder::Decode(d).get_Rgba().data()); }

void UnserPng(const Daten& d) {
  ostrel::bank::PruefeChunkCrcs(d);
  PngAllein(d);
}

// What a copy costs: the P6 samples after the header into a fresh RGBA buffer.
void PnmKopie(const Daten& d) {
  int w = 0, h = 0, max = 0, gelesen = 0;
  std::sscanf(reinterpret_cast<const char*>(d.data()), "P6 %d %d %d%n", &w, &h, &max, &gelesen);
  const std::uint8_t* q = d.data() + gelesen + 1;
  const std::size_t n = std::size_t(w) * h;
  auto aus = std::make_unique_for_overwrite<std::uint8_t[]>(n * 4);
  std::uint8_t* z = aus.get();
  for (std::size_t i = 0; i < n; ++i, q += 3, z += 4) {
    z[0] = q[0];
    z[1] = q[1];
    z[2] = q[2];
    z[3] = 255;
  }
  benchmark::DoNotOptimize(aus.get());
}

struct Art {
  Dekodierer unser, anker;
};

const std::map<std::string, Art>& Arten() {
  static const std::map<std::string, Art> arten{
      {"jpeg", {[](const Daten& d) { benchmark::DoNotOptimize(JpegDecoder::Decode(d).get_Pixels().data()); }, Turbo}},
      {"webp", {[](const Daten& d) { benchmark::DoNotOptimize(WebPDecoder::Decode(d).get_Rgba().data()); }, Libwebp}},
      {"gif", {[](const Daten& d) { benchmark::DoNotOptimize(GifDecoder::Decode(d).get_Rgba().data()); }, Giflib}},
      {"png", {UnserPng, Spng}},
      {"pnm", {[](const Daten& d) { benchmark::DoNotOptimize(PnmDecoder::Decode(d).get_Rgba().data()); }, PnmKopie}},
  };
  return arten;
}

double Dauer(const Dekodierer& f, const Daten& d) {
  const auto t0 = std::chrono::steady_clock::now();
  f(d);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Per format, per file: the ratio of every run (one per repetition).
std::map<std::string, std::map<std::string, std::vector<double>>> verhaeltnisse;

void Paar(benchmark::State& s, std::string format, std::string name, Daten daten, Dekodierer unser,
          Dekodierer anker) {
  double summeUnser = 0, summeAnker = 0;
  bool umgekehrt = false;
  try {
    unser(daten);
  } catch (const std::exception& e) {
    s.SkipWithError(e.what());
    return;
  }
  for (auto _ : s) {
    // The order alternates so that neither decode always finds the other's caches.
    double a, b;
    if (umgekehrt) {
      b = Dauer(anker, daten);
      a = Dauer(unser, daten);
    } else {
      a = Dauer(unser, daten);
      b = Dauer(anker, daten);
    }
    umgekehrt = !umgekehrt;
    s.SetIterationTime(a);
    summeUnser += a;
    summeAnker += b;
  }
  const double n = static_cast<double>(s.iterations());
  s.counters["anker_ms"] = summeAnker / n * 1e3;
  s.counters["ratio"] = summeUnser / summeAnker;
  s.counters["bytes"] = static_cast<double>(daten.size());
  verhaeltnisse[format][name].push_back(summeUnser / summeAnker);
}

}  // namespace

int main(int argc, char** argv) {
  std::ifstream liste(std::string(OSTREL_KORPUS_DIR) + "/liste.txt");
  std::string zeile;
  int faelle = 0;
  while (std::getline(liste, zeile)) {
    std::istringstream z(zeile);
    // File names are relative to the corpus folder, whose path may hold spaces.
    std::string format, name, datei;
    if (!(z >> format >> name >> datei)) continue;
    auto daten = Lies(std::string(OSTREL_KORPUS_DIR) + "/" + datei);
    const Art& art = Arten().at(format);
    benchmark::RegisterBenchmark((format + "/" + name).c_str(), Paar, format, name, daten, art.unser, art.anker)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // The front end over the decoder alone, on one kind per format.
    if (format != "pnm" && (format != "jpeg" || name.ends_with("_basis")) &&
        (format != "webp" || name.ends_with("_verlustbehaftet")))
      benchmark::RegisterBenchmark(("front/" + format + "_" + name).c_str(), Paar, "front_" + format, name, daten,
                                   Dekodierer([](const Daten& d) {
                                     benchmark::DoNotOptimize(Bilddatei::Dekodiere(d).get());
                                   }),
                                   format == "png" ? Dekodierer(PngAllein) : art.unser)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    ++faelle;
  }
  if (faelle == 0) {
    std::printf("no picture corpus in %s (tools/setup fetches it); nothing to run\n", OSTREL_KORPUS_DIR);
    return 0;
  }
  std::printf("load before the run: %s\n", ostrel::bank::Last().c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nload after the run: %s\n", ostrel::bank::Last().c_str());
  std::printf("%-14s %7s %8s  %s\n", "format", "files", "median", "worst file");
  for (const auto& [format, dateien] : verhaeltnisse) {
    std::vector<double> mediane;
    std::string schlimmste;
    double schlimmsteZahl = 0;
    for (const auto& [name, werte] : dateien) {
      const double m = ostrel::bank::Median(werte);
      mediane.push_back(m);
      if (m > schlimmsteZahl) schlimmsteZahl = m, schlimmste = name;
    }
    std::printf("%-14s %7zu %7.2fx  %s %.2fx\n", format.c_str(), mediane.size(), ostrel::bank::Median(mediane), schlimmste.c_str(),
                schlimmsteZahl);
  }
  return 0;
}
