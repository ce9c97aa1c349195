// Reading and writing a version manifest of 20,000 files (about 2 MB), beside
// Boost.JSON's own DOM parse and serialisation of the same bytes in the same run.
// Boost writes compact JSON only, so the writing cases it is set beside are compact
// too: the tree, and the typed record through a compact writer (Boost's side gets the
// equivalent tree already built, the cheaper task). The indented forms are measured on
// their own. Run with --benchmark_enable_random_interleaving=true so that ours and
// Boost alternate on the shared machine.

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <cstdio>
#include <string>

#include "base/json.h"
#include "update/aktualisierung_json.h"

namespace {

using namespace ostrel;
using namespace ostrel::update;

// Builds the same manifest on every run: the generator below starts from a constant, so text sizes
// and timings stay comparable between runs. The hashes and sizes are made up and belong to no real
// files.
Fassungsmanifest Beispielmanifest() {
  constexpr int kDateien = 20'000;
  std::vector<ManifestDatei> dateien;
  dateien.reserve(kDateien);
  static const char kHex[] = "0123456789abcdef";
  unsigned zustand = 12345;
  for (int i = 0; i < kDateien; ++i) {
    char pfad[64];
    // A hundred files share a folder: i = 12345 gives lib/modul_123/Ostrel.Teil_12345.dylib. That
    // is 37 characters, and since i stays below 20,000 the numbers never outgrow their padding, so
    // the buffer suffices.
    std::snprintf(pfad, sizeof pfad, "lib/modul_%03d/Ostrel.Teil_%05d.dylib", i / 100, i);
    std::string sha(64, '0');
    for (char& c : sha) {
      // Unsigned arithmetic wraps modulo 2^32 by definition, so the overflow is intended. The
      // state carries on from file to file, which keeps the hashes from repeating one pattern.
      zustand = zustand * 1103515245u + 12345u;
      // Takes bits 16 to 19, because the lowest bits of such a generator repeat after a few steps.
      // The first state is 3554416254; shifted it is 54236, whose low four bits are 12, so the
      // first digit is 'c'.
      c = kHex[(zustand >> 16) & 0xF];
    }
    // The size reuses the state left by the last hash digit and lies between 0 and 4,999,999.
    dateien.push_back({pfad, sha, static_cast<std::int64_t>(zustand % 5'000'000)});
  }
  Fassungsmanifest m;
  m.Produkt = "studio";
  m.Fassung = "2025.1.0.17";
  m.Rids = MacheTabelle<std::string, RidInhalt>({{"osx-arm64", RidInhalt{MacheListe(std::move(dateien)), {}}}});
  return m;
}

// Built on the first call and then shared by reference. Benchmarks call this and the two text
// functions before their loops, so the construction is never timed.
const Fassungsmanifest& Manifest() {
  static const Fassungsmanifest m = Beispielmanifest();
  return m;
}

const std::string& Text() {
  static const std::string t = AktualisierungJson::get_Fassungsmanifest().Schreibe(Manifest());
  return t;
}

// The same manifest without indentation, as a package may carry it.
const std::string& KompakterText() {
  // Goes through the tree, so the content comes from Text() and only the layout differs.
  static const std::string t = SchreibeJson(LiesJson(Text()));
  return t;
}

void OstrelManifestLesenKompakt(benchmark::State& state) {
  const std::string& t = KompakterText();
  state.SetLabel(std::to_string(t.size()) + " Bytes");
  for (auto _ : state) benchmark::DoNotOptimize(AktualisierungJson::get_Fassungsmanifest().Lies(t));
  // The rate counts input bytes. The indented text has more of them for the same content, so
  // compare times, not rates, with OstrelManifestLesen.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(OstrelManifestLesenKompakt)->Unit(benchmark::kMillisecond);

void BoostParseKompakt(benchmark::State& state) {
  const std::string& t = KompakterText();
  // The parsed value is a temporary that dies in each pass, so freeing the tree is part of the
  // measured time.
  for (auto _ : state) benchmark::DoNotOptimize(boost::json::parse(t));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BoostParseKompakt)->Unit(benchmark::kMillisecond);

void OstrelBaum(benchmark::State& state) {
  const std::string& t = Text();
  state.SetLabel(std::to_string(t.size()) + " Bytes");
  for (auto _ : state) benchmark::DoNotOptimize(LiesJson(t));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(OstrelBaum)->Unit(benchmark::kMillisecond);

// Reads the same bytes as OstrelBaum, but through JsonDokument and with its lenient options.
void OstrelDokumentNachsichtig(benchmark::State& state) {
  const std::string& t = Text();
  for (auto _ : state) benchmark::DoNotOptimize(JsonDokument::Lies(t, JsonOptionen::Nachsichtig()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(OstrelDokumentNachsichtig)->Unit(benchmark::kMillisecond);

void OstrelManifestLesen(benchmark::State& state) {
  const std::string& t = Text();
  for (auto _ : state) benchmark::DoNotOptimize(AktualisierungJson::get_Fassungsmanifest().Lies(t));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(OstrelManifestLesen)->Unit(benchmark::kMillisecond);

void BoostParse(benchmark::State& state) {
  const std::string& t = Text();
  for (auto _ : state) benchmark::DoNotOptimize(boost::json::parse(t));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BoostParse)->Unit(benchmark::kMillisecond);

void OstrelManifestSchreiben(benchmark::State& state) {
  const Fassungsmanifest& m = Manifest();
  std::size_t groesse = 0;
  for (auto _ : state) {
    std::string t = AktualisierungJson::get_Fassungsmanifest().Schreibe(m);
    // The output size is known only after writing. Every pass writes the same record, so the last
    // size times the iterations gives the total.
    groesse = t.size();
    benchmark::DoNotOptimize(t);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * groesse));
}
BENCHMARK(OstrelManifestSchreiben)->Unit(benchmark::kMillisecond);

void OstrelBaumSchreiben(benchmark::State& state) {
  // Parsed before the loop, so only the writing is timed.
  const JsonWert baum = LiesJson(Text());
  std::size_t groesse = 0;
  for (auto _ : state) {
    std::string t = SchreibeJson(baum, true);
    groesse = t.size();
    benchmark::DoNotOptimize(t);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * groesse));
}
BENCHMARK(OstrelBaumSchreiben)->Unit(benchmark::kMillisecond);

void OstrelBaumSchreibenKompakt(benchmark::State& state) {
  const JsonWert baum = LiesJson(Text());
  std::size_t groesse = 0;
  for (auto _ : state) {
    std::string t = SchreibeJson(baum, false);
    groesse = t.size();
    benchmark::DoNotOptimize(t);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * groesse));
}
BENCHMARK(OstrelBaumSchreibenKompakt)->Unit(benchmark::kMillisecond);

void OstrelManifestSchreibenKompakt(benchmark::State& state) {
  const Fassungsmanifest& m = Manifest();
  std::size_t groesse = 0;
  for (auto _ : state) {
    // A new writer for each pass, so its set-up counts towards the time and no output carries over
    // from the previous pass.
    JsonSchreiber s(false);
    AktualisierungJson::get_Fassungsmanifest().Schreibe(s, m);
    std::string t = s.Fertig();
    groesse = t.size();
    benchmark::DoNotOptimize(t);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * groesse));
}
BENCHMARK(OstrelManifestSchreibenKompakt)->Unit(benchmark::kMillisecond);

void BoostSerialize(benchmark::State& state) {
  // The indentation of the source text is not kept in the parsed value, so the rate below rests on
  // the size of the compact output.
  const boost::json::value v = boost::json::parse(Text());
  std::size_t groesse = 0;
  for (auto _ : state) {
    std::string t = boost::json::serialize(v);
    groesse = t.size();
    benchmark::DoNotOptimize(t);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * groesse));
}
BENCHMARK(BoostSerialize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
