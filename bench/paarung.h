#pragma once
// Ours and the anchor on the same work in one process, alternating call by call: each
// benchmark iteration is one round of one call of each, the order swapped every round so
// that neither always finds the caches the other left. A ratio taken from two benchmarks
// run one after the other moves with the machine's load between them (5 to 40 % here);
// within a round both calls see the same load, so the per-round ratio holds still.
//
// A callable either does its work once and is timed from outside, or returns the seconds
// it measured itself (a click timed to a frame the server shows). The iteration's time is
// ours (manual time); the counters are the anchor's milliseconds and the median of this
// run's per-round ratios. Every round of every run is kept by name, and `Paartabelle`
// prints after the run, per pair, the rounds, ours' and the anchor's median milliseconds,
// the median of the per-round ratios (ours / anchor) and the machine's load
// (/proc/loadavg, 1-minute figure) at the pair's first and last round. Read it with
// `--benchmark_repetitions=7` (or more) so that every pair has at least 7 rounds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrel::bank {

// The first three figures of /proc/loadavg ("?" where it cannot be read).
inline std::string Last() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  if (!(f >> a >> b >> c)) return "?";
  return a + " " + b + " " + c;
}

// Its 1-minute figure, for a pair's first and last round (-1 where it cannot be read).
inline double Last1() {
  const std::string l = Last();
  return l == "?" ? -1 : std::strtod(l.c_str(), nullptr);
}

struct Paarlauf {
  std::vector<double> unser, anker, verhaeltnis;  // seconds per call, ours / anchor per round
  double lastAnfang = -1, lastEnde = -1;
};

inline std::vector<std::pair<std::string, Paarlauf>>& Paarlaeufe() {
  static std::vector<std::pair<std::string, Paarlauf>> l;  // in the order they first ran
  return l;
}

inline Paarlauf& PaarlaufVon(const std::string& name) {
  auto& l = Paarlaeufe();
  for (auto& [n, p] : l)
    if (n == name) return p;
  l.emplace_back(name, Paarlauf{});
  return l.back().second;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// One round of the pair `name` whose two sides were timed by the caller (a benchmark that
// keeps more than one figure per round).
inline void Nimm(const std::string& name, double unser, double anker) {
  Paarlauf& p = PaarlaufVon(name);
  if (p.lastAnfang < 0) p.lastAnfang = Last1();
  p.unser.push_back(unser);
  p.anker.push_back(anker);
  p.verhaeltnis.push_back(anker > 0 ? unser / anker : 0);
  p.lastEnde = Last1();
}

template <class F>
double Sekunden(F& f) {
  if constexpr (std::is_convertible_v<std::invoke_result_t<F&>, double>) {
    return static_cast<double>(f());
  } else {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
}

// Use with ->UseManualTime(). A callable that fails calls s.SkipWithError itself; the
// round it ends is then not kept.
template <class U, class A>
void Paarweise(benchmark::State& s, const std::string& name, U&& unser, A&& anker) {
  Paarlauf& p = PaarlaufVon(name);
  if (p.lastAnfang < 0) p.lastAnfang = Last1();
  std::vector<double> diesmal, anker_s;
  bool umgekehrt = p.unser.size() % 2 == 1;
  for (auto _ : s) {
    double a = 0, b = 0;
    if (umgekehrt) {
      b = Sekunden(anker);
      a = Sekunden(unser);
    } else {
      a = Sekunden(unser);
      b = Sekunden(anker);
    }
    umgekehrt = !umgekehrt;
    if (s.error_occurred()) break;
    s.SetIterationTime(a);
    p.unser.push_back(a);
    p.anker.push_back(b);
    p.verhaeltnis.push_back(b > 0 ? a / b : 0);
    diesmal.push_back(b > 0 ? a / b : 0);
    anker_s.push_back(b);
  }
  p.lastEnde = Last1();
  if (diesmal.empty()) return;
  s.counters["anker_ms"] = Median(anker_s) * 1e3;
  s.counters["ratio"] = Median(diesmal);
}

inline void Paartabelle() {
  if (Paarlaeufe().empty()) return;
  std::printf("\nPaired rounds, ours and the anchor alternating call by call (ratio = ours / anchor, median of the "
              "per-round ratios; load = /proc/loadavg 1-minute at the first and last round; now %s):\n",
              Last().c_str());
  std::printf("%-52s %6s %12s %12s %8s  %s\n", "pair", "rounds", "ours_ms", "anchor_ms", "ratio", "load");
  for (const auto& [name, p] : Paarlaeufe())
    std::printf("%-52s %6zu %12.4f %12.4f %7.3fx  %.2f-%.2f\n", name.c_str(), p.verhaeltnis.size(),
                Median(p.unser) * 1e3, Median(p.anker) * 1e3, Median(p.verhaeltnis), p.lastAnfang, p.lastEnde);
}

// The main of a paired benchmark: the load before, the benchmarks, the table.
inline int PaarMain(int argc, char** argv) {
  std::printf("load before the run: %s\n", Last().c_str());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Paartabelle();
  return 0;
}

}  // namespace ostrel::bank

#define OSTREL_PAAR_MAIN() \
  int main(int argc, char** argv) { return ostrel::bank::PaarMain(argc, argv); }
