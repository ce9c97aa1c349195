#include <fcntl.h>
// Scanning the installed Noto faces into a fresh font library beside fc-scan (fontconfig's
// command line) over the same folders, in one run: both open every font file and read
// every face's identity.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text/schriftbibliothek.h"

extern char** environ;

namespace {

using namespace ostrel;

const std::vector<std::string>& Notoordner() {
  static const std::vector<std::string> ordner = [] {
    std::vector<std::string> da;
    for (const char* o : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"})
      if (std::filesystem::is_directory(o)) da.push_back(o);
    return da;
  }();
  return ordner;
}

void SchriftenDurchsuchen(benchmark::State& state) {
  if (Notoordner().empty()) return state.SkipWithError("Noto-Schriften fehlen");
  std::int64_t gesichter = 0;
  for (auto _ : state) {
    text::Schriftbibliothek b(text::Schriftbibliothek::StandardLesedeckel, text::Schriftbibliothek::StandardDateideckel,
                              text::Schriftbibliothek::StandardSchriftdeckel,
                              text::Schriftbibliothek::StandardAbbildschwelle,
                              text::Schriftbibliothek::StandardAbbilddeckel);
    gesichter = 0;
    for (const auto& o : Notoordner()) gesichter += b.DurchsucheOrdner(o, 1);
    benchmark::DoNotOptimize(gesichter);
  }
  state.counters["Gesichter"] = static_cast<double>(gesichter);
}
// Two seconds each: the first pass meets a cold page cache, which says nothing about either.
BENCHMARK(SchriftenDurchsuchen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void FcScan(benchmark::State& state) {
  if (Notoordner().empty()) return state.SkipWithError("Noto-Schriften fehlen");
  std::vector<std::string> argumente = {"fc-scan", "--format", "%{family}\n"};
  argumente.insert(argumente.end(), Notoordner().begin(), Notoordner().end());
  std::vector<char*> argv;
  for (auto& a : argumente) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t umleitung;
  posix_spawn_file_actions_init(&umleitung);
  posix_spawn_file_actions_addopen(&umleitung, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "fc-scan", &umleitung, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("fc-scan fehlt");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&umleitung);
}
BENCHMARK(FcScan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
BENCHMARK_MAIN();
