// 100,000 consecutive days written with "dddd, d. MMMM yyyy": into one reused buffer
// with the German calendar format, beside QLocale(QLocale::German).toString(QDate, …)
// in the same run. The buffer form counts its heap allocations.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QLocale>
#include <QString>

#include "bench/zuteilungen.h"
#include "ui/controls/dates/kalenderformat.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

constexpr int Anzahl = 100'000;

void BM_Formatiere_Puffer(benchmark::State& state) {
  const auto& format = *Kalenderformat::StandardFuer(u"de");
  const DateTime anfang(1900, 1, 1);
  char16_t puffer[192];
  long zuteilungenImLauf = 0;
  for (auto _ : state) {
    const long vorher = zuteilungen.load();
    std::int64_t summe = 0;
    DateTime d = anfang;
    for (int i = 0; i < Anzahl; ++i) {
      summe += format.Formatiere(d, u"dddd, d. MMMM yyyy", puffer);
      d = d.AddDays(1);
    }
    benchmark::DoNotOptimize(summe);
    zuteilungenImLauf = zuteilungen.load() - vorher;
  }
  state.counters["zuteilungen"] = static_cast<double>(zuteilungenImLauf);
}
BENCHMARK(BM_Formatiere_Puffer)->Unit(benchmark::kMillisecond);

void BM_Formatiere_QLocale(benchmark::State& state) {
  const QLocale deutsch(QLocale::German);
  const QString muster = QStringLiteral("dddd, d. MMMM yyyy");
  const QDate anfang(1900, 1, 1);
  for (auto _ : state) {
    std::int64_t summe = 0;
    QDate d = anfang;
    for (int i = 0; i < Anzahl; ++i) {
      summe += deutsch.toString(d, muster).size();
      d = d.addDays(1);
    }
    benchmark::DoNotOptimize(summe);
  }
}
BENCHMARK(BM_Formatiere_QLocale)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
