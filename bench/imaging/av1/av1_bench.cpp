// Av1Reconstruction beside libdav1d in-process (one thread, frame delay 1) on the same
// OBUs of 12-megapixel AVIFs, both to the same 8-bit RGBA, alternating call by call
// (bench/paarung.h). Ours decodes into 32-bit planes and ToRgba makes the RGBA; dav1d
// gives 8-bit (or, at 10 bits, 16-bit) planes, and its call converts them with the same
// arithmetic as ToRgba (the frame's matrix and range, nearest chroma, rounded halves away
// from zero), reading dav1d's planes in place. The first round's two results are compared:
// "abweichend" is the share of bytes that differ, "groesste" the largest difference (the
// conversion is the same, so these are the decoders' own differences). Pairs:
//   Av1_Rgba      Decode + ToRgba   beside dav1d + the conversion   (the same output)
//   Av1_Ebenen    Decode            beside dav1d alone              (planes of different width)
// and ToRgba on its own, to show the conversion's share.
// Figures of 30 December 2026 (7 rounds, load 35 to 37): Av1_Rgba 3.20x (4:2:0 8-bit) and
// 3.39x (4:4:4 10-bit); Av1_Ebenen 12.6x and 6.39x. The RGBA is byte for byte dav1d's
// (it differed in the last chroma rows until chroma from luma kept the luma a transform
// block leaves past the frame's edge). Later that day, pinned to one core, load 9 before
// and 12.5 to 13.5 after the tight loops, the AVX2 copies and the table-driven RGBA:
// Av1_Rgba 3.42x -> 1.72x and 3.76x -> 2.31x, Av1_Ebenen 12.8x -> 7.59x and 6.14x -> 4.26x.
// Av1_Rgba's anchor converts dav1d's planes with the formula evaluated per pixel, which
// ours now takes from tables, so that pair's ratio gains more than the decoder did;
// Av1_Ebenen is the decoder's own.
#include <benchmark/benchmark.h>
#include <dav1d/dav1d.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/imaging/abweichung.h"
#include "bench/paarung.h"
#include "imaging/av1/av1_rekonstruktion.h"

namespace {

const char* const Namen[] = {"foto_420_8", "foto_444_10"};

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

// dav1d's planes to 8-bit RGBA by ToRgba's arithmetic.
template <class T>
std::vector<std::uint8_t> Wandle(const Dav1dPicture& p) {
  const int w = p.p.w, h = p.p.h, b = p.p.bpc, m = 255;
  std::vector<std::uint8_t> aus(std::size_t(w) * std::size_t(h) * 4);
  const double s = static_cast<double>(m) / ((1 << b) - 1);
  const int mc = p.seq_hdr->mtrx;
  const ostrel::imaging::Av1Lumagewichte gewichte = ostrel::imaging::Av1LumagewichteVon(mc);
  const double kr = gewichte.Kr, kb = gewichte.Kb;
  const double kg = 1 - kr - kb;
  const bool farbe = p.p.layout != DAV1D_PIXEL_LAYOUT_I400;
  const bool voll = p.seq_hdr->color_range != 0;
  const int sx = p.p.layout == DAV1D_PIXEL_LAYOUT_I444 ? 0 : 1, sy = p.p.layout == DAV1D_PIXEL_LAYOUT_I420 ? 1 : 0;
  const auto rund = [m](double v) {
    const double r = std::round(v);
    if (!(r > 0)) return 0;
    if (r >= m) return m;
    return static_cast<int>(r);
  };
  const double mitte = static_cast<double>(1 << (b - 1));
  const std::ptrdiff_t sy0 = p.stride[0] / std::ptrdiff_t(sizeof(T)), sc = p.stride[1] / std::ptrdiff_t(sizeof(T));
  for (int y = 0; y < h; ++y) {
    const T* zy = static_cast<const T*>(p.data[0]) + y * sy0;
    const T* zu = farbe ? static_cast<const T*>(p.data[1]) + (y >> sy) * sc : nullptr;
    const T* zv = farbe ? static_cast<const T*>(p.data[2]) + (y >> sy) * sc : nullptr;
    std::uint8_t* o = aus.data() + std::size_t(y) * std::size_t(w) * 4;
    for (int x = 0; x < w; ++x, o += 4) {
      const double yraw = zy[x];
      double r, g, bl;
      if (!farbe) {
        r = g = bl = yraw * s;
      } else if (mc == 0) {
        r = zv[x] * s;
        g = yraw * s;
        bl = zu[x] * s;
      } else {
        double yy = yraw * s;
        double cb = (zu[x >> sx] - mitte) * s, cr = (zv[x >> sx] - mitte) * s;
        if (!voll) {
          yy = (yy - m * 16.0 / 255) * 255 / 219;
          cb = cb * 1.1383928571428572;
          cr = cr * 1.1383928571428572;
        }
        r = yy + 2 * (1 - kr) * cr;
        bl = yy + 2 * (1 - kb) * cb;
        g = yy - (2 * (1 - kr) * kr / kg) * cr - (2 * (1 - kb) * kb / kg) * cb;
      }
      o[0] = static_cast<std::uint8_t>(rund(r));
      o[1] = static_cast<std::uint8_t>(rund(g));
      o[2] = static_cast<std::uint8_t>(rund(bl));
      o[3] = static_cast<std::uint8_t>(m);
    }
  }
  return aus;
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

}  // namespace

BENCHMARK(Rgba)->Name("Av1_Rgba")->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Ebenen)->Name("Av1_Ebenen")->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ToRgba)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
OSTREL_PAAR_MAIN()
