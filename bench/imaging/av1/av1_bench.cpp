// Av1Reconstruction beside libdav1d in-process (one thread, frame delay 1) on the same
// OBUs of 12-megapixel AVIFs, both to the same 8-bit RGBA, alternating call by call
// (bench/paarung.h). Ours decodes into 8-bit planes (16-bit at 10 bits), as dav1d does,
// and ToRgba makes the RGBA; dav1d's call converts its planes with the same
// arithmetic as ToRgba (the frame's matrix and range, nearest chroma, rounded halves away
// from zero), reading dav1d's planes in place. The first round's two results are compared:
// "abweichend" is the share of bytes that differ, "groesste" the largest difference (the
// conversion is the same, so these are the decoders' own differences). Pairs:
//   Av1_Rgba      Decode + ToRgba   beside dav1d + the conversion   (the same output)
//   Av1_Ebenen    Decode            beside dav1d alone              (planes of different width)
//   Av1_Speicher_Rgba, Av1_Speicher_Ebenen: the same work's peak memory, a fresh process each
// and ToRgba on its own, to show the conversion's share. The flat 8000 x 8000 frame (the
// legal large claim) takes the planes pairs only.
// Figures of 30 December 2026 (7 rounds, load 35 to 37): Av1_Rgba 3.20x (4:2:0 8-bit) and
// 3.39x (4:4:4 10-bit); Av1_Ebenen 12.6x and 6.39x. The RGBA is byte for byte dav1d's
// (it differed in the last chroma rows until chroma from luma kept the luma a transform
// block leaves past the frame's edge). Later that day, pinned to one core, load 9 before
// and 12.5 to 13.5 after the tight loops, the AVX2 copies and the table-driven RGBA:
// Av1_Rgba 3.42x -> 1.72x and 3.76x -> 2.31x, Av1_Ebenen 12.8x -> 7.59x and 6.14x -> 4.26x.
// Until then Av1_Rgba's anchor converted dav1d's planes with the formula evaluated per
// pixel while ours took it from tables, which flattered that pair; the anchor now converts
// by ToRgba's own code, reading dav1d's 8- or 16-bit planes in place.
// With that (7 rounds, load 8.5 to 9.0): Av1_Rgba 2.45x (4:2:0 8-bit) and 2.99x (4:4:4
// 10-bit), the RGBA byte for byte dav1d's; Av1_Ebenen 7.35x and 4.06x.
// 31 December 2026, 16-bit planes, deblocking, transform moves, chroma from luma and the
// prediction's copy in lanes, the edge fill for the directional modes only; beside the
// build before them, both at once on two cores (7 rounds, load 21 to 24): Av1_Rgba 2.50x ->
// 1.88x (4:2:0 8-bit) and 3.11x -> 1.95x (4:4:4 10-bit); Av1_Ebenen 7.62x -> 5.05x, 4.08x
// -> 3.41x, and the flat 8000 x 8000 frame 6.63x -> 4.65x. Peak memory (Av1_Speicher_*,
// a fresh process each, 3 rounds, load 16 to 20), ours beside dav1d's: planes 77.7 ->
// 43.4 MB / 23.5 MB (3.29x -> 1.84x), 147.3 -> 78.6 MB / 77.0 MB (1.91x -> 1.02x), the
// flat frame 405 -> 222 MB / 101 MB (4.03x -> 2.21x); with the RGBA 1.78x -> 1.29x and
// 1.57x -> 1.01x. 8-bit planes would be what is left between the 8-bit figures and dav1d's.
// Later on 31 December 2026, with 8-bit planes for 8-bit streams, the 32-bit compact
// transform with its ordered lane moves, DC straight into the rows, the packed level map
// and the row-wise map stores (load 21 to 25, pinned to one core): Av1_Ebenen 5.05x ->
// 3.74x (4:2:0 8-bit, 39 rounds), 3.41x -> 2.70x (4:4:4 10-bit, 12), flat 8000 x 8000
// 4.65x -> 3.05x (5); Av1_Rgba 1.88x -> 1.64x and 1.95x -> 1.89x. Peak memory (3 rounds):
// planes 43.4 -> 26.4 MB / 23.6 MB (1.84x -> 1.12x), 78.7 MB / 77.1 MB (1.02x), the flat
// frame 222 -> 131 MB / 101 MB (2.21x -> 1.30x); with the RGBA 0.94x and 1.01x.
// 31 December 2026, later, with the coefficient symbols read inline (the symbol as a count
// of bounds, the renormalisation without guards, the end of block too), the contexts'
// lines as runs and the eight-lane kernel along horizontal edges; beside the build
// before them, both at once on two cores (39 rounds, load 16 to 18, then 21 to 26):
// Av1_Ebenen 3.76x -> 3.49x and 3.67x -> 3.37x (4:2:0 8-bit), 2.76x -> 2.60x and 2.64x
// -> 2.63x (4:4:4 10-bit), flat 8000 x 8000 3.12x -> 2.82x and 3.07x -> 2.74x; Av1_Rgba
// 1.62x -> 1.55x and 1.64x -> 1.57x, 1.91x -> 1.89x and 1.89x -> 1.86x. Peak memory
// unchanged (3 rounds, load 15): planes 26.3 / 23.6 MB (1.12x), 78.7 / 77.0 MB (1.02x),
// 130.5 / 100.6 MB (1.30x).
#include <benchmark/benchmark.h>
#include <dav1d/dav1d.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/imaging/abweichung.h"
#include "bench/paarung.h"
#include "bench/spitze.h"
#include "imaging/av1/av1_rekonstruktion.h"

namespace {

const char* const Namen[] = {"foto_420_8", "foto_444_10", "flach_8000"};

std::vector<std::uint8_t> Lies(const std::string& name) {
  std::ifstream ein(std::string(OSTREL_AV1_BENCH) + "/" + name + ".obu", std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

// One picture through dav1d; `mit` gets it while it is still referenced. False on failure.
template <class F>
bool Dav1dBild(const std::vector<std::uint8_t>& daten, F&& mit) {
  Dav1dSettings s;
  dav1d_default_settings(&s);
  s.n_threads = 1;
  s.max_frame_delay = 1;
  Dav1dContext* c = nullptr;
  if (dav1d_open(&c, &s) < 0) return false;
  Dav1dData d{};
  std::uint8_t* puffer = dav1d_data_create(&d, daten.size());
  std::copy(daten.begin(), daten.end(), puffer);
  Dav1dPicture bild{};
  const int r = dav1d_send_data(c, &d);
  int g = dav1d_get_picture(c, &bild);
  while (g == DAV1D_ERR(EAGAIN)) {
    if (d.sz > 0) dav1d_send_data(c, &d);
    g = dav1d_get_picture(c, &bild);
  }
  const bool gut = g >= 0 && (r >= 0 || r == DAV1D_ERR(EAGAIN));
  if (gut) mit(bild);
  if (g >= 0) dav1d_picture_unref(&bild);
  dav1d_data_unref(&d);
  dav1d_close(&c);
  return gut;
}

// dav1d's planes to 8-bit RGBA by ToRgba's own code, read in place: both sides pay the
// same conversion.
template <class T>
std::vector<std::uint8_t> Wandle(const Dav1dPicture& p) {
  ostrel::imaging::Av1DecodedFrame form;
  form.Width = p.p.w;
  form.Height = p.p.h;
  form.BitDepth = p.p.bpc;
  form.SubsamplingX = p.p.layout == DAV1D_PIXEL_LAYOUT_I444 ? 0 : 1;
  form.SubsamplingY = p.p.layout == DAV1D_PIXEL_LAYOUT_I420 ? 1 : 0;
  form.MatrixCoefficients = p.seq_hdr->mtrx;
  form.Monochrome = p.p.layout == DAV1D_PIXEL_LAYOUT_I400;
  form.FullRangeColor = p.seq_hdr->color_range != 0;
  ostrel::imaging::Av1FremdeEbenen<T> e;
  for (int i = 0; i < 3; ++i) {
    e.Daten[i] = static_cast<const T*>(p.data[i]);
    e.Schritt[i] = p.stride[i == 0 ? 0 : 1] / std::ptrdiff_t(sizeof(T));
  }
  if (form.Monochrome) e.Daten[1] = e.Daten[2] = nullptr;
  return ostrel::imaging::Av1Reconstruction::ToRgba(form, e);
}

std::vector<std::uint8_t> Dav1dRgba(const std::vector<std::uint8_t>& daten) {
  std::vector<std::uint8_t> rgba;
  Dav1dBild(daten, [&](const Dav1dPicture& p) { rgba = p.p.bpc > 8 ? Wandle<std::uint16_t>(p) : Wandle<std::uint8_t>(p); });
  return rgba;
}

std::vector<std::uint8_t> UnserRgba(const std::vector<std::uint8_t>& daten, benchmark::State& state) {
  std::string grund;
  const auto f = ostrel::imaging::Av1Reconstruction::Decode(daten, grund);
  if (!f) {
    state.SkipWithError(grund.c_str());
    return {};
  }
  return ostrel::imaging::Av1Reconstruction::ToRgba(*f);
}

void Rgba(benchmark::State& state) {
  const auto daten = Lies(Namen[state.range(0)]);
  static std::map<std::int64_t, ostrel::bank::Abweichung> abweichung;  // from the first round of the first run
  ostrel::bank::Erstes erstes;
  erstes.offen = !abweichung.contains(state.range(0));
  ostrel::bank::Paarweise(
      state, std::string("Av1_Rgba/") + Namen[state.range(0)], [&] { erstes.Unser(UnserRgba(daten, state)); },
      [&] {
        auto r = Dav1dRgba(daten);
        if (r.empty()) state.SkipWithError("dav1d");
        erstes.Anker(std::move(r));
      });
  if (erstes.offen && !erstes.unser.empty()) abweichung[state.range(0)] = ostrel::bank::Vergleiche(erstes.unser, erstes.anker);
  if (abweichung.contains(state.range(0))) {
    state.counters["abweichend"] = abweichung[state.range(0)].anteil;
    state.counters["groesste"] = abweichung[state.range(0)].groesste;
  }
  state.SetLabel(Namen[state.range(0)]);
}

void Ebenen(benchmark::State& state) {
  const auto daten = Lies(Namen[state.range(0)]);
  ostrel::bank::Paarweise(
      state, std::string("Av1_Ebenen/") + Namen[state.range(0)],
      [&] {
        std::string grund;
        const auto f = ostrel::imaging::Av1Reconstruction::Decode(daten, grund);
        if (!f) state.SkipWithError(grund.c_str());
        benchmark::DoNotOptimize(f);
      },
      [&] {
        if (!Dav1dBild(daten, [](const Dav1dPicture& p) { benchmark::DoNotOptimize(p.data[0]); }))
          state.SkipWithError("dav1d");
      });
  state.SetLabel(Namen[state.range(0)]);
}

void ToRgba(benchmark::State& state) {
  const auto daten = Lies(Namen[state.range(0)]);
  std::string grund;
  const auto f = ostrel::imaging::Av1Reconstruction::Decode(daten, grund);
  if (!f) {
    state.SkipWithError(grund.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ostrel::imaging::Av1Reconstruction::ToRgba(*f));
  state.SetLabel(Namen[state.range(0)]);
}

// Peak memory of one decode in a fresh process: the program runs itself with
// "--speicher <side> <picture index>", which reads the OBUs, resets the peak (clear_refs 5),
// decodes once and prints the peak resident set above the one before the decode, in kB.
// Sides: unser_rgba / anker_rgba (as Av1_Rgba), unser_ebenen / anker_ebenen (as Av1_Ebenen).
int Speicherlauf(const std::string& seite, int bild) {
  if (bild < 0 || bild > 2) return 2;
  if (seite != "unser_rgba" && seite != "anker_rgba" && seite != "unser_ebenen" && seite != "anker_ebenen") return 2;
  const auto daten = Lies(Namen[bild]);
  return ostrel::bank::SpitzenLauf([&] {
    std::string grund;
    if (seite == "unser_rgba") {
      const auto f = ostrel::imaging::Av1Reconstruction::Decode(daten, grund);
      if (!f) return false;
      benchmark::DoNotOptimize(ostrel::imaging::Av1Reconstruction::ToRgba(*f).data());
      return true;
    }
    if (seite == "anker_rgba") return !Dav1dRgba(daten).empty();
    if (seite == "unser_ebenen") return ostrel::imaging::Av1Reconstruction::Decode(daten, grund).has_value();
    return Dav1dBild(daten, [](const Dav1dPicture& p) { benchmark::DoNotOptimize(p.data[0]); });
  });
}

// Ours and dav1d alternating, a fresh process each.
void Speicher(benchmark::State& state, const char* art) {
  const int bild = static_cast<int>(state.range(0));
  ostrel::bank::SpitzenPaar(state, std::string("unser_") + art, std::string("anker_") + art, std::to_string(bild));
  state.SetLabel(Namen[bild]);
}

}  // namespace

BENCHMARK(Rgba)->Name("Av1_Rgba")->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Ebenen)->Name("Av1_Ebenen")->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ToRgba)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Speicher, rgba, "rgba")->Name("Av1_Speicher_Rgba")->DenseRange(0, 1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Speicher, ebenen, "ebenen")->Name("Av1_Speicher_Ebenen")->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--speicher") return Speicherlauf(argv[2], std::atoi(argv[3]));
  return ostrel::bank::PaarMain(argc, argv);
}
