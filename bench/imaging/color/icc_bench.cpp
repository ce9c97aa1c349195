// 12 megapixels (4000 x 3000) of double RGB from the built-in sRGB profile into a
// version 2 lut16 RGB destination, relative colorimetric: ours (forward, then the buffer
// form of backward) beside cmsDoTransform TYPE_RGB_DBL to TYPE_RGB_DBL on the same
// profiles, with lcms2's default optimisation and without it. "zuteilungen/pixel"
// counts operator new over the conversion.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "bench/zuteilungen.h"
#include "imaging/color/icc_profile.h"
#include "imaging/color/icc_standard_profiles.h"
#include "imaging/color/icc_transform.h"

namespace {

using namespace ostrel::imaging;

// Both sides convert the same cached pseudo-random samples. Profiles, transforms and output
// buffers are set up before the timed loops, so only conversion is measured. Our side goes pixel
// by pixel through XYZ values, while lcms2 gets the whole buffer in one call. Throughput counts
// pixels, not samples, on both sides.
constexpr std::size_t kPixel = 4000 * 3000;

// A file that cannot be opened yields an empty vector here, not an error.
std::vector<std::uint8_t> Ziel() {
  std::ifstream ein(std::string(OSTREL_ICC_BENCH_DIR) + "/v2_rgb_lab_b2a_lut16_glatt.icc", std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

// Built once, on the first call, and shared by later runs: 36,000,000 doubles, or 288 MB. Callers
// must fetch it before their loop, or the first iteration would also time the filling.
const std::vector<double>& Quelle() {
  static const std::vector<double> werte = [] {
    std::vector<double> v(kPixel * 3);
    std::uint32_t z = 12345;
    for (std::size_t i = 0; i < v.size(); ++i) {
      z = z * 1664525u + 1013904223u;
      // The top 24 bits over 2^24 give values from 0 up to but not including 1. The first step
      // gives z = 87628868, so 342300 / 16777216, about 0.0204.
      v[i] = (z >> 8) / 16777216.0;
    }
    return v;
  }();
  return werte;
}

void BM_Ostrel(benchmark::State& state) {
  const auto quelle = IccProfile::Parse(IccStandardProfiles::BuildMatrixTrcRgb());
  const auto ziel = IccProfile::Parse(Ziel());
  const auto k = IccColorConverter::Create(quelle, ziel, IccRenderingIntent::RelativeColorimetric);
  if (!k) {
    state.SkipWithError("kein Konverter");
    return;
  }
  const auto& ein = Quelle();
  std::vector<double> aus(kPixel * 3);
  long vorher = 0, nachher = 0;
  for (auto _ : state) {
    // Read anew in each iteration, so the final difference covers the last pass alone.
    vorher = zuteilungen.load();
    for (std::size_t p = 0; p < kPixel; ++p) {
      const IccXyz xyz = k->get_Forward().ToConnectionSpace(std::span<const double>(&ein[3 * p], 3));
      k->get_Backward().FromConnectionSpace(xyz.X, xyz.Y, xyz.Z, std::span<double>(&aus[3 * p], 3));
    }
    nachher = zuteilungen.load();
    benchmark::DoNotOptimize(aus.data());
  }
  // Divided by the pixels of one pass, not by the iterations: 24,000,000 allocations in that pass
  // would show as 2.
  state.counters["zuteilungen/pixel"] = static_cast<double>(nachher - vorher) / kPixel;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPixel));
}

void Lcms(benchmark::State& state, cmsUInt32Number flags) {
  const auto quelle = IccStandardProfiles::BuildMatrixTrcRgb();
  const auto ziel = Ziel();
  cmsHPROFILE q = cmsOpenProfileFromMem(quelle.data(), static_cast<cmsUInt32Number>(quelle.size()));
  cmsHPROFILE z = cmsOpenProfileFromMem(ziel.data(), static_cast<cmsUInt32Number>(ziel.size()));
  cmsHTRANSFORM t = cmsCreateTransform(q, TYPE_RGB_DBL, z, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, flags);
  if (!t) {
    state.SkipWithError("keine lcms2-Transformation");
    return;
  }
  const auto& ein = Quelle();
  std::vector<double> aus(kPixel * 3);
  for (auto _ : state) {
    // The size argument is in pixels, not doubles or bytes; 12,000,000 fits the 32-bit type.
    cmsDoTransform(t, ein.data(), aus.data(), static_cast<cmsUInt32Number>(kPixel));
    benchmark::DoNotOptimize(aus.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPixel));
  cmsDeleteTransform(t);
  cmsCloseProfile(z);
  cmsCloseProfile(q);
}

void BM_Lcms2(benchmark::State& state) { Lcms(state, 0); }
void BM_Lcms2OhneOptimierung(benchmark::State& state) { Lcms(state, cmsFLAGS_NOOPTIMIZE); }

// Wall-clock time drives the iteration count and the pixel rate.
BENCHMARK(BM_Ostrel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lcms2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lcms2OhneOptimierung)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
