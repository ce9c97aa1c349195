// The bidi algorithm on 1 MiB code points of mixed text (one paragraph: German words,
// Hebrew and Arabic words, digits, punctuation and brackets) beside GNU FriBidi on the
// same code points: character types, bracket types, paragraph levels and the reordered
// line, as Resolve computes them all.
#include <benchmark/benchmark.h>
#include <fribidi.h>

#include <numeric>
#include <vector>

#include "text/bidi_algorithm.h"

namespace {

using namespace ostrel::text;

std::vector<int> GemischterText(std::size_t laenge) {
  const std::u32string woerter[] = {
      U"Datei ", U"\u05E9\u05DC\u05D5\u05DD ", U"\u0645\u0631\u062D\u0628\u0627 ", U"(Version 2.5) ",
      U"\u05E2\u05D1\u05E8\u05D9\u05EA, ", U"Grösse: 1024 KB; ", U"\u0627\u0644\u0639\u0631\u0628\u064A\u0629 ",
      U"[\u05D0\u05D1 12] ", U"\u0661\u0662\u0663 ", U"und ", U"\u05D2 - ", U"ok! ",
  };
  std::vector<int> cp;
  cp.reserve(laenge);
  for (std::size_t k = 0; cp.size() < laenge; k = (k * 7 + 3) % std::size(woerter))
    for (const char32_t c : woerter[k]) cp.push_back(int(c));
  cp.resize(laenge);
  return cp;
}

// 1 MiB code points, and 16 KiB for a paragraph of ordinary size.
constexpr std::int64_t Laenge = 1 << 20;

void Resolve(benchmark::State& state) {
  const auto cp = GemischterText(std::size_t(state.range(0)));
  for (auto _ : state) {
    auto r = BidiAlgorithm::Resolve(cp, -1);
    benchmark::DoNotOptimize(r.VisualOrder.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Resolve)->Arg(Laenge)->Arg(1 << 14)->Unit(benchmark::kMillisecond);

struct Fribidi {
  std::vector<FriBidiChar> text;
  std::vector<FriBidiCharType> typen;
  std::vector<FriBidiBracketType> klammern;
  std::vector<FriBidiLevel> stufen;
  std::vector<FriBidiStrIndex> reihe;
  FriBidiLevel hoechste = 0;  // 0: failed

  explicit Fribidi(const std::vector<int>& cp)
      : text(cp.begin(), cp.end()), typen(cp.size()), klammern(cp.size()), stufen(cp.size()), reihe(cp.size()) {}

  void Lauf() {
    const auto n = FriBidiStrIndex(text.size());
    fribidi_get_bidi_types(text.data(), n, typen.data());
    fribidi_get_bracket_types(text.data(), n, typen.data(), klammern.data());
    FriBidiParType richtung = FRIBIDI_PAR_ON;
    hoechste = fribidi_get_par_embedding_levels_ex(typen.data(), klammern.data(), n, &richtung, stufen.data());
    std::iota(reihe.begin(), reihe.end(), 0);
    hoechste = fribidi_reorder_line(0, typen.data(), n, 0, richtung, stufen.data(), nullptr, reihe.data());
  }
};

void FribidiLevelsAndReorder(benchmark::State& state) {
  const auto cp = GemischterText(std::size_t(state.range(0)));
  Fribidi f(cp);
  // Both must compute the same thing, or the comparison says nothing.
  f.Lauf();
  if (f.hoechste == 0) {
    state.SkipWithError("FriBidi meldet einen Fehler");
    return;
  }
  const auto unser = BidiAlgorithm::Resolve(cp, -1);
  for (std::size_t i = 0; i < cp.size(); ++i) {
    if (unser.Levels[i] != f.stufen[i] || unser.VisualOrder[i] != f.reihe[i]) {
      state.SkipWithError("FriBidi und BidiAlgorithm weichen voneinander ab");
      return;
    }
  }
  for (auto _ : state) {
    f.Lauf();
    benchmark::DoNotOptimize(f.reihe.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FribidiLevelsAndReorder)->Arg(Laenge)->Arg(1 << 14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
