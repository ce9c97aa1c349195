// The installer end to end and the dispatcher's queue, each beside an anchor in the
// same run:
//   StillInstallieren  a silent install of the demo's bigger version (every workload,
//                      every file) by the executable from a folder source; the counter
//                      "Spitze_MiB" is the installer process's own peak resident memory
//                      (VmHWM as it exits, read under tracing).
//                      Beside
//   CpUndSha256        cp -r of the same version tree, then openssl dgst -sha256 over
//                      every copied file on one process (what a user would type), and
//   CpUndSha256Parallel the same with openssl on as many processes as the store's
//                      worker threads (xargs -P, counter "Prozesse")
//   Dispatcher         1,000,000 items posted from 4 threads and run on the owner
//                      thread, beside
//   MutexWarteschlange the same through a plain mutex-and-condition-variable queue whose
//                      consumer takes everything queued in one lock.
// The dispatcher cannot take its items that way: a pass chooses the highest priority
// present at every step, so an item queued at a higher priority while the pass runs
// (by the items themselves or by another thread) overtakes older lower ones within the
// same budget; get_Anzahl, from any thread, counts every item not yet run; and an item
// whose exception is not handled ends the pass with the rest still queued, where
// Dispose finds and fails them. An item taken ahead of its turn would break each of
// these, so a pass takes the lock once per item, and this figure is that price. Both
// sides run 12 times; the median is the figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ui/core/dispatcher.h"
#include "update/ablage.h"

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

extern "C" char** environ;

// The installer's own peak resident memory: a child's rusage is no measure, because
// Linux carries the maximum of the memory a process had before exec (here the whole
// benchmark's, demo data included) into the program it execs. The child is traced
// instead and stopped as it exits, while its memory still stands, and its VmHWM read.
long SpitzeAusStatus(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string zeile;
  while (std::getline(status, zeile))
    if (zeile.rfind("VmHWM:", 0) == 0) return std::strtol(zeile.c_str() + 6, nullptr, 10);
  return -1;
}

// Runs the installer itself (no shell between). The exit code, or -1 when it could not
// start; `spitzeKiB` receives the larger of its peak and what it held before.
int FuehreInstaller(const std::vector<std::string>& argumente, const std::string& heim, long& spitzeKiB) {
  std::vector<std::string> umgebung{"HOME=" + heim};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("HOME=", 0) != 0) umgebung.emplace_back(*e);
  std::vector<char*> argv, envp;
  for (const auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : umgebung) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Only what may run between fork and exec.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  rusage ru{};
  long gemessen = -1;
  bool verfolgt = false;
  while (::wait4(pid, &status, 0, &ru) == pid) {
    if (!WIFSTOPPED(status)) break;
    int signal = WSTOPSIG(status);
    if (!verfolgt && signal == SIGTRAP) {
      // Stopped after exec: from here on it stops once more as it exits.
      verfolgt = true;
      ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
      signal = 0;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      gemessen = SpitzeAusStatus(pid);
      signal = 0;
    }
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
  }
  // Where tracing is not allowed, rusage is all there is (an upper bound).
  spitzeKiB = std::max(spitzeKiB, gemessen >= 0 ? gemessen : ru.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void StillInstallieren(benchmark::State& state) {
  Demo& d = DieDemo();
  const std::vector<std::string> argumente{OSTREL_INSTALLER_PFAD, "--still", "--arbeitslasten",
                                           "grundausstattung,web,daten,mobil", "--quelle", d.quelle};
  long spitze = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(d.wurzel + "/heim");
    fs::create_directories(d.wurzel + "/heim");
    state.ResumeTiming();
    if (FuehreInstaller(argumente, d.wurzel + "/heim", spitze) != 0) state.SkipWithError("Installation gescheitert");
  }
  state.SetBytesProcessed(state.iterations() * d.Bytes());
  state.counters["Spitze_MiB"] = static_cast<double>(spitze) / 1024.0;
}
BENCHMARK(StillInstallieren)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void CpUndSha256(benchmark::State& state, bool parallel) {
  Demo& d = DieDemo();
  const std::string kopie = d.wurzel + "/kopie";
  std::string dgst = "xargs -0 openssl dgst -sha256";
  if (parallel) {
    std::size_t dateien = 0;
    for (const auto& e : fs::recursive_directory_iterator(d.baum)) dateien += e.is_regular_file();
    const std::size_t n = ostrel::update::Ablage::Gleichzeitig();
    dgst = "xargs -0 -P " + std::to_string(n) + " -n " + std::to_string(std::max<std::size_t>(1, (dateien + n - 1) / n)) +
           " openssl dgst -sha256";
    state.counters["Prozesse"] = static_cast<double>(n);
  }
  const std::string zeile = "cp -r '" + d.baum + "' '" + kopie + "' && cd '" + kopie + "' && find . -type f -print0 | " +
                            dgst + " > /dev/null";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(kopie);
    state.ResumeTiming();
    if (std::system(zeile.c_str()) != 0) state.SkipWithError("cp/openssl gescheitert");
  }
  state.SetBytesProcessed(state.iterations() * d.Bytes());
}
void CpUndSha256(benchmark::State& state) { CpUndSha256(state, false); }
void CpUndSha256Parallel(benchmark::State& state) { CpUndSha256(state, true); }
BENCHMARK(CpUndSha256)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(CpUndSha256Parallel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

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
// One run is one million items; the median of 12 is what is stable on a shared machine.
constexpr int Wiederholungen = 12;
BENCHMARK(Dispatcher)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(Wiederholungen)
    ->ReportAggregatesOnly(true);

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
BENCHMARK(MutexWarteschlange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)
    ->Repetitions(Wiederholungen)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
