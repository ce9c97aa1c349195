// Key gesture round trips (read, write back) beside GLib lower-casing and splitting
// the same texts at "+", the least a string-based reader does.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "bench/zuteilungen.h"
#include "ui/input/key_gesture.h"

namespace {

const std::vector<std::string>& Texte() {
  static const std::vector<std::string> t = {
      "Ctrl+S",         "Ctrl+Shift+S",  "strg + umschalt + entf", "Alt+F4",       "⇧+⌘+Z",
      "Ctrl+OemPlus",   "Shift+Rück",    "Win+Alt+Shift+PageDown", "F5",           "Ctrl+1",
      "Maj+BildAuf",    "Ctrl+Ctrl+S",   "Cmd+OemCloseBrackets",   "Maiusc+Esc",   "kein+kuerzel"};
  return t;
}

void BM_KeyGesture_Rundweg(benchmark::State& state) {
  std::vector<std::u16string> texte;
  for (const auto& t : Texte()) texte.push_back(ostrel::Utf8ZuUtf16(t));
  std::u16string puffer;
  puffer.reserve(64);
  ostrel::ui::KeyGesture g;
  long vorher = zuteilungen.load();
  std::size_t n = 0;
  for (auto _ : state) {
    for (const auto& t : texte) {
      if (ostrel::ui::KeyGesture::TryParse(t, g)) {
        puffer.clear();
        g.SchreibeIn(puffer);
        n += puffer.size();
      }
    }
  }
  benchmark::DoNotOptimize(n);
  state.counters["Zuteilungen/Runde"] =
      static_cast<double>(zuteilungen.load() - vorher) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texte.size()));
}
BENCHMARK(BM_KeyGesture_Rundweg);

// GLib allocates with malloc, which the operator-new counter does not see: two
// allocations for the lower-cased copy and the vector, plus one per part.
void BM_GLib_KleinUndTeilen(benchmark::State& state) {
  const auto& texte = Texte();
  std::size_t n = 0;
  for (auto _ : state) {
    for (const auto& t : texte) {
      gchar* klein = g_utf8_strdown(t.c_str(), static_cast<gssize>(t.size()));
      gchar** teile = g_strsplit(klein, "+", -1);
      n += g_strv_length(teile);
      g_strfreev(teile);
      g_free(klein);
    }
  }
  benchmark::DoNotOptimize(n);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texte.size()));
}
BENCHMARK(BM_GLib_KleinUndTeilen);

}  // namespace

BENCHMARK_MAIN();
