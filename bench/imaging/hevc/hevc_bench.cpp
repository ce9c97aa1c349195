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
// each also on "standard" (x265's default preset: SAO, 32 x 32 transforms, NxN), ToRgba on
// its own, to show the conversion's share, and Hevc_Speicher_*: peak memory of one decode
// in a fresh process, ours beside libde265's.
// Figures of 30 December 2026 (7 rounds, load 36): Hevc_Rgba 2.46x (the same bytes),
// Hevc_Ebenen 2.30x.
// After the transforms added to the prediction in AVX2 lanes, residual coding as a
// tight loop, RGBA rows in lanes, packed maps and SAO over line copies (same day, one
// core of 8-14 shared with other work, load 8 to 9; before: the previous build on the
// same pictures, load 12 to 20):
//   pair                   before   after   (ours / libde265 ms after)
//   Hevc_Rgba              2.27x    0.77x   333 / 436  (the same bytes)
//   Hevc_Ebenen            2.33x    0.81x   288 / 355
//   Hevc_Rgba_Standard     1.57x    0.75x   699 / 936  (the same bytes)
//   Hevc_Ebenen_Standard   1.37x    0.74x   619 / 838
//   peak memory, MB        before         after          libde265
//   Rgba                   83.9 (1.18x)   83.4 (1.18x)   71.0
//   Ebenen                 41.8 (1.66x)   37.6 (1.49x)   25.2
//   Rgba_Standard          96.6 (1.32x)   85.3 (1.17x)   73.1
//   Ebenen_Standard        67.9 (1.75x)   39.6 (1.02x)   38.7
// The planes stay 16-bit where libde265 keeps 8-bit planes for 8-bit streams: 36 of the
// 37.6 MB of Ebenen.
#include <benchmark/benchmark.h>
#include <libde265/de265.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "bench/imaging/abweichung.h"
#include "bench/paarung.h"
#include "bench/spitze.h"
#include "imaging/hevc/hevc_bilddekoder.h"
#include "tests/imaging/hevc/annexb_intern.h"

namespace {

using namespace ostrel::imaging;

// The NAL units of "bild" (x265 ultrafast with the tests' options) or "standard" (x265's
// default preset).
const hevctest::Einheiten& Bild(const std::string& name = "bild") {
  static std::map<std::string, hevctest::Einheiten> bilder;
  auto it = bilder.find(name);
  if (it == bilder.end()) {
    std::ifstream f(std::string(OSTREL_HEVC_BENCH) + "/" + name + ".hevc", std::ios::binary);
    const std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    it = bilder.emplace(name, hevctest::Zerlege(d)).first;
  }
  return it->second;
}

// One picture through libde265; `mit` gets it before the decoder goes. False on failure.
template <class F>
bool Libde265(F&& mit, const std::string& name = "bild") {
  const auto& e = Bild(name);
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

std::vector<std::uint8_t> AnkerRgba(const std::string& name = "bild") {
  std::vector<std::uint8_t> rgba;
  Libde265([&](const de265_image* b) { rgba = Wandle(b); }, name);
  return rgba;
}

std::vector<std::uint8_t> UnserRgba(const std::string& name = "bild") {
  const auto& e = Bild(name);
  return HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice).ToRgba();
}

void BM_Rgba(benchmark::State& state, const std::string& name) {
  static std::map<std::string, ostrel::bank::Abweichung> abweichungen;  // from the first round of the first run
  ostrel::bank::Erstes erstes;
  erstes.offen = !abweichungen.count(name);
  ostrel::bank::Paarweise(
      state, name == "bild" ? "Hevc_Rgba" : "Hevc_Rgba_Standard", [&] { erstes.Unser(UnserRgba(name)); },
      [&] {
        auto r = AnkerRgba(name);
        if (r.empty()) state.SkipWithError("libde265 gab kein Bild");
        erstes.Anker(std::move(r));
      });
  // Ours keeps the coded height (3008, a multiple of the coding block), libde265 crops
  // to the conformance window (3000): the rows both have are compared.
  if (erstes.offen && !erstes.unser.empty()) abweichungen[name] = ostrel::bank::Vergleiche(erstes.unser, erstes.anker);
  if (const auto a = abweichungen.find(name); a != abweichungen.end()) {
    state.counters["abweichend"] = a->second.anteil;
    state.counters["groesste"] = a->second.groesste;
  }
}
BENCHMARK_CAPTURE(BM_Rgba, bild, std::string("bild"))->Name("Hevc_Rgba")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rgba, standard, std::string("standard"))
    ->Name("Hevc_Rgba_Standard")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Ebenen(benchmark::State& state, const std::string& name) {
  const auto& e = Bild(name);
  ostrel::bank::Paarweise(
      state, name == "bild" ? "Hevc_Ebenen" : "Hevc_Ebenen_Standard",
      [&] { benchmark::DoNotOptimize(HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice).Y.data()); },
      [&] {
        if (!Libde265([](const de265_image* b) { benchmark::DoNotOptimize(b); }, name))
          state.SkipWithError("libde265 gab kein Bild");
      });
}
BENCHMARK_CAPTURE(BM_Ebenen, bild, std::string("bild"))->Name("Hevc_Ebenen")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ebenen, standard, std::string("standard"))
    ->Name("Hevc_Ebenen_Standard")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ToRgba(benchmark::State& state) {
  const auto& e = Bild();
  const auto p = HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice);
  for (auto _ : state) benchmark::DoNotOptimize(p.ToRgba().data());
}
BENCHMARK(BM_ToRgba)->Name("Hevc_ToRgba")->Unit(benchmark::kMillisecond);

// Peak memory of one decode in a fresh process: the program runs itself with
// "--speicher <side> <picture>", which loads the NAL units, resets the peak (clear_refs 5), decodes
// once and prints the peak resident set above the one before the decode, in kB. Sides:
// unser_rgba / anker_rgba (decode and RGBA, as Hevc_Rgba), unser_ebenen / anker_ebenen.
int Speicherlauf(const std::string& seite, const std::string& name) {
  if (seite != "unser_rgba" && seite != "anker_rgba" && seite != "unser_ebenen" && seite != "anker_ebenen") return 2;
  Bild(name);
  return ostrel::bank::SpitzenLauf([&] {
    if (seite == "unser_rgba") {
      benchmark::DoNotOptimize(UnserRgba(name).data());
    } else if (seite == "anker_rgba") {
      benchmark::DoNotOptimize(AnkerRgba(name).data());
    } else if (seite == "unser_ebenen") {
      const auto& e = Bild(name);
      benchmark::DoNotOptimize(HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice).Y.data());
    } else {
      Libde265([](const de265_image* b) { benchmark::DoNotOptimize(b); }, name);
    }
    return true;
  });
}

// Ours and libde265 alternating, a fresh process each.
void Speicher(benchmark::State& state, const char* art, const char* name) {
  ostrel::bank::SpitzenPaar(state, std::string("unser_") + art, std::string("anker_") + art, name);
}
BENCHMARK_CAPTURE(Speicher, rgba, "rgba", "bild")->Name("Hevc_Speicher_Rgba")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Speicher, ebenen, "ebenen", "bild")->Name("Hevc_Speicher_Ebenen")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Speicher, rgba_standard, "rgba", "standard")
    ->Name("Hevc_Speicher_Rgba_Standard")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Speicher, ebenen_standard, "ebenen", "standard")
    ->Name("Hevc_Speicher_Ebenen_Standard")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--speicher") return Speicherlauf(argv[2], argv[3]);
  return ostrel::bank::PaarMain(argc, argv);
}
