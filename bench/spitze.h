#pragma once
// Peak memory of one run, ours beside the anchor's: each side runs once in a fresh
// process of the benchmark itself, started again as "--speicher <side> <file>", which
// prints how far its resident high-water mark rose over the run, in kB. A fresh process
// per figure, so neither side's heap or cached tables count for the other.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/paarung.h"

extern char** environ;

namespace ostrel::bank {

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), or -1.
inline long StatusKb(const char* feld) {
  std::ifstream f("/proc/self/status");
  std::string zeile;
  while (std::getline(f, zeile))
    if (zeile.rfind(feld, 0) == 0) return std::strtol(zeile.c_str() + std::strlen(feld), nullptr, 10);
  return -1;
}

// The child's side: the high-water mark reset to what is resident, then `lauf` (false
// when it failed), then the rise printed. Its value is the child's exit code.
template <class Lauf>
int SpitzenLauf(Lauf&& lauf) {
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const long vorher = StatusKb("VmRSS:");
  if (!lauf()) return 3;
  std::printf("%ld\n", StatusKb("VmHWM:") - vorher);
  return 0;
}

// One fresh process of this program as "--speicher seite datei"; its figure in kB, or -1.
inline long SpitzeImKind(const std::string& seite, const std::string& datei) {
  int rohr[2];
  if (pipe(rohr) != 0) return -1;
  posix_spawn_file_actions_t a;
  posix_spawn_file_actions_init(&a);
  posix_spawn_file_actions_adddup2(&a, rohr[1], 1);
  posix_spawn_file_actions_addclose(&a, rohr[0]);
  std::string selbst = "/proc/self/exe", schalter = "--speicher", s = seite, d = datei;
  char* argv[] = {selbst.data(), schalter.data(), s.data(), d.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &a, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&a);
  close(rohr[1]);
  std::string aus;
  char puffer[64];
  for (ssize_t n; rc == 0 && (n = read(rohr[0], puffer, sizeof puffer)) > 0;) aus.append(puffer, static_cast<std::size_t>(n));
  close(rohr[0]);
  int status = 0;
  if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::strtol(aus.c_str(), nullptr, 10);
}

// Ours and the anchor alternating, a fresh process each, the order swapped every round;
// counters in MB (medians) and the median of the per-round ratios.
inline void SpitzenPaar(benchmark::State& state, const std::string& unser, const std::string& anker,
                        const std::string& datei) {
  std::vector<double> u, a, q;
  bool umgekehrt = false;
  for (auto _ : state) {
    long ku, ka;
    if (umgekehrt) {
      ka = SpitzeImKind(anker, datei);
      ku = SpitzeImKind(unser, datei);
    } else {
      ku = SpitzeImKind(unser, datei);
      ka = SpitzeImKind(anker, datei);
    }
    umgekehrt = !umgekehrt;
    if (ku <= 0 || ka <= 0) {
      state.SkipWithError("Messprozess gescheitert");
      break;
    }
    u.push_back(static_cast<double>(ku) / 1024.0);
    a.push_back(static_cast<double>(ka) / 1024.0);
    q.push_back(static_cast<double>(ku) / static_cast<double>(ka));
  }
  if (q.empty()) return;
  state.counters["unser_mb"] = Median(u);
  state.counters["anker_mb"] = Median(a);
  state.counters["ratio"] = Median(q);
}

}  // namespace ostrel::bank
