// One 4000 x 3000 intra picture: ours beside libde265 on the same three NAL units, both
// single-threaded, both to the same 8-bit RGBA, alternating call by call
// (bench/paarung.h). Ours decodes into 16-bit planes and Picture::ToRgba makes the RGBA;
// libde265 gives 8-bit planes, and its call converts them with ToRgba's arithmetic
// (full-range BT.601 in 16-bit fixed point, nearest chroma), reading its planes in place;
// the first round's results are compared ("abweichend", the share of differing bytes, and
// "groesste", the largest difference, over the rows both have: ours keeps 8 rows more, the
// coded height, which libde265 crops; 0.3 % more work on our side). Pairs:
//   Hevc_Rgba     DecodePicture + ToRgba   beside libde265 + the conversion (same output)
//   Hevc_Ebenen   DecodePicture            beside libde265 alone (16- and 8-bit planes)
// and ToRgba on its own, to show the conversion's share.
// Figures of 30 December 2026 (7 rounds, load 36): Hevc_Rgba 2.46x (the same bytes),
// Hevc_Ebenen 2.30x.
#include <benchmark/benchmark.h>
#include <libde265/de265.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "bench/imaging/abweichung.h"
#include "bench/paarung.h"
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

// One picture through libde265; `mit` gets it before the decoder goes. False on failure.
template <class F>
bool Libde265(F&& mit) {
  const auto& e = Bild();
  de265_decoder_context* ctx = de265_new_decoder();
  for (const auto* n : {&e.Sps, &e.Pps, &e.Slice}) de265_push_NAL(ctx, n->data(), static_cast<int>(n->size()), 0, nullptr);
  de265_flush_data(ctx);
  int weiter = 1;
  const de265_image* bild = nullptr;
  while (weiter && !bild) {
    if (de265_decode(ctx, &weiter) != DE265_OK && !weiter) break;
    bild = de265_get_next_picture(ctx);
  }
  if (bild) mit(bild);
  de265_free_decoder(ctx);
  return bild != nullptr;
}

std::uint8_t K(std::int32_t x) { return static_cast<std::uint8_t>(std::clamp(x, 0, 255)); }

// libde265's 8-bit planes to RGBA by ToRgba's arithmetic.
std::vector<std::uint8_t> Wandle(const de265_image* b) {
  const int w = de265_get_image_width(b, 0), h = de265_get_image_height(b, 0);
  std::vector<std::uint8_t> aus(std::size_t(w) * std::size_t(h) * 4);
  const de265_chroma art = de265_get_chroma_format(b);
  int sy = 0, su = 0, sv = 0;
  const std::uint8_t* Y = de265_get_image_plane(b, 0, &sy);
  const std::uint8_t* U = art == de265_chroma_mono ? nullptr : de265_get_image_plane(b, 1, &su);
  const std::uint8_t* V = art == de265_chroma_mono ? nullptr : de265_get_image_plane(b, 2, &sv);
  const int cw = U ? de265_get_image_width(b, 1) : 0, ch = U ? de265_get_image_height(b, 1) : 0;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* zy = Y + std::ptrdiff_t(y) * sy;
    std::uint8_t* o = aus.data() + std::size_t(y) * std::size_t(w) * 4;
    if (!U) {
      for (int x = 0; x < w; ++x, o += 4) o[0] = o[1] = o[2] = zy[x], o[3] = 255;
      continue;
    }
    const int cy = std::min(ch == h ? y : y >> 1, ch - 1);
    const std::uint8_t* zu = U + std::ptrdiff_t(cy) * su;
    const std::uint8_t* zv = V + std::ptrdiff_t(cy) * sv;
    for (int x = 0; x < w; ++x, o += 4) {
      const int cx = std::min(cw == w ? x : x >> 1, cw - 1);
      const std::int32_t l = zy[x], u = zu[cx] - 128, v = zv[cx] - 128;
      o[0] = K(l + ((91881 * v) >> 16));
      o[1] = K(l - ((22554 * u + 46802 * v) >> 16));
      o[2] = K(l + ((116130 * u) >> 16));
      o[3] = 255;
    }
  }
  return aus;
}

std::vector<std::uint8_t> AnkerRgba() {
  std::vector<std::uint8_t> rgba;
  Libde265([&](const de265_image* b) { rgba = Wandle(b); });
  return rgba;
}

std::vector<std::uint8_t> UnserRgba() {
  const auto& e = Bild();
  return HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice).ToRgba();
}

void BM_Rgba(benchmark::State& state) {
  static std::optional<ostrel::bank::Abweichung> abweichung;  // from the first round of the first run
  ostrel::bank::Erstes erstes;
  erstes.offen = !abweichung;
  ostrel::bank::Paarweise(
      state, "Hevc_Rgba", [&] { erstes.Unser(UnserRgba()); },
      [&] {
        auto r = AnkerRgba();
        if (r.empty()) state.SkipWithError("libde265 gab kein Bild");
        erstes.Anker(std::move(r));
      });
  // Ours keeps the coded height (3008, a multiple of the coding block), libde265 crops
  // to the conformance window (3000): the rows both have are compared.
  if (erstes.offen && !erstes.unser.empty()) abweichung = ostrel::bank::Vergleiche(erstes.unser, erstes.anker);
  if (abweichung) {
    state.counters["abweichend"] = abweichung->anteil;
    state.counters["groesste"] = abweichung->groesste;
  }
}
BENCHMARK(BM_Rgba)->Name("Hevc_Rgba")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Ebenen(benchmark::State& state) {
  const auto& e = Bild();
  ostrel::bank::Paarweise(
      state, "Hevc_Ebenen",
      [&] { benchmark::DoNotOptimize(HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice).Y.data()); },
      [&] {
        if (!Libde265([](const de265_image* b) { benchmark::DoNotOptimize(b); }))
          state.SkipWithError("libde265 gab kein Bild");
      });
}
BENCHMARK(BM_Ebenen)->Name("Hevc_Ebenen")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ToRgba(benchmark::State& state) {
  const auto& e = Bild();
  const auto p = HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice);
  for (auto _ : state) benchmark::DoNotOptimize(p.ToRgba().data());
}
BENCHMARK(BM_ToRgba)->Name("Hevc_ToRgba")->Unit(benchmark::kMillisecond);

}  // namespace

OSTREL_PAAR_MAIN()
