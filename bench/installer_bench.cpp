// The installer end to end and the dispatcher's queue, each beside an anchor in the
// same run:
//   StillInstallieren  a silent install of the demo's bigger version (every workload,
//                      every file) by the executable from a folder source, beside
//   CpUndSha256        cp -r of the same version tree, then openssl dgst -sha256 over
//                      every copied file
//   Dispatcher         1,000,000 items posted from 4 threads and run on the owner
//                      thread, beside
//   MutexWarteschlange the same through a plain mutex-and-condition-variable queue

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "ui/core/dispatcher.h"

namespace {

namespace fs = std::filesystem;

// The demo source with 1.1.0.1 published, and the version's plain tree beside it.
struct Demo {
  std::string wurzel, quelle, baum;
  Demo() {
    std::string muster = (fs::temp_directory_path() / "ostrel-installer-bench-XXXXXX").string();
    wurzel = ::mkdtemp(muster.data());
    quelle = wurzel + "/quelle";
    baum = wurzel + "/baeume/1.1.0.1";
    const std::string zeile = "/usr/bin/python3 '" + std::string(OSTREL_SOURCE_DIR) + "/tools/demo/demoquelle.py' --build '" +
                              OSTREL_BINARY_DIR + "' --quelle '" + quelle + "' --baeume '" + wurzel +
                              "/baeume' --neueste >/dev/null";
    if (std::system(zeile.c_str()) != 0) std::abort();
  }
  ~Demo() { fs::remove_all(wurzel); }
  std::int64_t Bytes() const {
    std::int64_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(baum))
      if (e.is_regular_file()) n += static_cast<std::int64_t>(e.file_size());
    return n;
  }
};

Demo& DieDemo() {
  static Demo d;
  return d;
}

void StillInstallieren(benchmark::State& state) {
  Demo& d = DieDemo();
  const std::string zeile = "HOME='" + d.wurzel + "/heim' '" + OSTREL_INSTALLER_PFAD +
                            "' --still --arbeitslasten grundausstattung,web,daten,mobil --quelle '" + d.quelle +
                            "' >/dev/null";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(d.wurzel + "/heim");
    fs::create_directories(d.wurzel + "/heim");
    state.ResumeTiming();
    if (std::system(zeile.c_str()) != 0) state.SkipWithError("Installation gescheitert");
  }
  state.SetBytesProcessed(state.iterations() * d.Bytes());
}
BENCHMARK(StillInstallieren)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void CpUndSha256(benchmark::State& state) {
  Demo& d = DieDemo();
  const std::string kopie = d.wurzel + "/kopie";
  const std::string zeile = "cp -r '" + d.baum + "' '" + kopie + "' && cd '" + kopie +
                            "' && find . -type f -print0 | xargs -0 openssl dgst -sha256 > /dev/null";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(kopie);
    state.ResumeTiming();
    if (std::system(zeile.c_str()) != 0) state.SkipWithError("cp/openssl gescheitert");
  }
  state.SetBytesProcessed(state.iterations() * d.Bytes());
}
BENCHMARK(CpUndSha256)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

constexpr int Erzeuger = 4;
constexpr int Posten = 1'000'000;

void Dispatcher(benchmark::State& state) {
  using namespace ostrel::ui;
  for (auto _ : state) {
    auto d = ostrel::ui::Dispatcher::Neu(2 * Posten, Dispatcher::StandardTimer);
    std::int64_t gelaufen = 0;
    std::vector<std::thread> faeden;
    for (int t = 0; t < Erzeuger; ++t)
      faeden.emplace_back([&] {
        for (int i = 0; i < Posten / Erzeuger; ++i) d->Post(DispatcherPrioritaet::Normal, [&gelaufen] { ++gelaufen; });
      });
    // The owner runs passes; an empty pass waits for the wake signal.
    while (gelaufen < Posten) {
      if (d->Abarbeiten() == 0) d->get_Wecksignal().Warte(std::chrono::milliseconds(1));
    }
    for (auto& f : faeden) f.join();
    d->Dispose();
    benchmark::DoNotOptimize(gelaufen);
  }
  state.SetItemsProcessed(state.iterations() * Posten);
}
BENCHMARK(Dispatcher)->Unit(benchmark::kMillisecond)->UseRealTime();

void MutexWarteschlange(benchmark::State& state) {
  for (auto _ : state) {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::function<void()>> schlange;
    std::int64_t gelaufen = 0;
    std::vector<std::thread> faeden;
    for (int t = 0; t < Erzeuger; ++t)
      faeden.emplace_back([&] {
        for (int i = 0; i < Posten / Erzeuger; ++i) {
          bool warLeer;
          {
            std::lock_guard g(m);
            warLeer = schlange.empty();
            schlange.emplace_back([&gelaufen] { ++gelaufen; });
          }
          if (warLeer) cv.notify_one();
        }
      });
    // The consumer takes everything queued at once, then runs it outside the lock.
    std::deque<std::function<void()>> stapel;
    while (gelaufen < Posten) {
      {
        std::unique_lock g(m);
        cv.wait_for(g, std::chrono::milliseconds(1), [&] { return !schlange.empty(); });
        stapel.swap(schlange);
      }
      for (auto& f : stapel) f();
      stapel.clear();
    }
    for (auto& f : faeden) f.join();
    benchmark::DoNotOptimize(gelaufen);
  }
  state.SetItemsProcessed(state.iterations() * Posten);
}
BENCHMARK(MutexWarteschlange)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
