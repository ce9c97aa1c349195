// Installing and checking a large version from a folder source, each beside its
// command-line anchor in the same run:
//   Aufnehmen        beside  cp -r + openssl dgst -sha256 over every copied file
//   Ergaenzen (95 %) beside  Aufnehmen of the whole version
//   Pruefen          beside  openssl dgst -sha256 over the same files
// Default size: 2,000 files, 64 MiB; OSTREL_BENCH_GROSS=1 gives 20,000 files, 1 GiB.
// A supplement re-checks the SHA-256 of every installed file before it adds any, so
// it hashes 95 % of the bytes that a full install hashes (the install's copies come
// from the page cache and cost less than its hashing): Ergaenzen cannot go far below
// Pruefen and lands near half of Aufnehmen, not at a fifth.
// The counter "Spitze_MiB" is the process's peak resident memory after the run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "update/ablage.h"
#include "base/dateien.h"
#include "base/sha256.h"
#include "update/quellen.h"

namespace {

using namespace ostrel;
using namespace ostrel::update;
namespace fs = std::filesystem;

struct Aufbau {
  std::string wurzel;
  std::string quelle;
  std::string paket;
  FassungsAuftrag auftrag;
  std::vector<std::string> dateien;  // relative paths
  std::int64_t bytes = 0;
};

bool Gross() { return std::getenv("OSTREL_BENCH_GROSS") != nullptr; }

void Zip(const std::string& pfad, const std::string& manifest) {
  const std::string tmp = pfad + ".d";
  fs::create_directories(tmp);
  std::ofstream(tmp + "/manifest.json", std::ios::binary) << manifest;
  std::system(("cd '" + tmp + "' && /usr/bin/python3 -c \"import zipfile;z=zipfile.ZipFile('" + pfad +
               "','w',zipfile.ZIP_DEFLATED);z.write('manifest.json');z.close()\"")
                  .c_str());
  fs::remove_all(tmp);
}

// Files of mixed sizes (many small, some large) with random content, 1/20 of the
// total in files of 4 KiB and the rest spread up to a few MiB.
const Aufbau& Fassung() {
  static Aufbau a = [] {
    Aufbau a;
    const int anzahl = Gross() ? 20000 : 2000;
    const std::int64_t gesamt = Gross() ? (1LL << 30) : (64LL << 20);
    char muster[] = "/tmp/ostrel-bench-XXXXXX";
    a.wurzel = ::mkdtemp(muster);
    a.quelle = a.wurzel + "/quelle";
    fs::create_directories(a.quelle + "/dateien");
    fs::create_directories(a.quelle + "/fassungen/1.0.0.1");
    std::mt19937_64 zufall(42);
    std::string manifest = R"({"produkt":"studio","fassung":"1.0.0.1","rids":{"osx-arm64":{"dateien":[)";
    const std::int64_t mittel = gesamt / anzahl;
    std::string inhalt;
    for (int i = 0; i < anzahl; ++i) {
      const std::int64_t groesse = (i % 10 == 0) ? mittel * 5 : mittel * 5 / 9;
      inhalt.resize(static_cast<std::size_t>(groesse));
      for (std::size_t k = 0; k + 8 <= inhalt.size(); k += 8) {
        const std::uint64_t z = zufall();
        std::memcpy(&inhalt[k], &z, 8);
      }
      const std::string pfad = i == 0 ? "Ostrel.Studio.App" : "lib/" + std::to_string(i % 50) + "/d" + std::to_string(i);
      const std::string sha = Sha256Text(inhalt);
      std::ofstream(a.quelle + "/dateien/" + sha, std::ios::binary).write(inhalt.data(), groesse);
      manifest += std::string(i ? "," : "") + R"({"pfad":")" + pfad + R"(","sha256":")" + sha + R"(","groesse":)" +
                  std::to_string(groesse) + "}";
      a.dateien.push_back(sha);
      a.bytes += groesse;
    }
    manifest += "]}}}";
    a.paket = a.quelle + "/fassungen/1.0.0.1/paket.zip";
    Zip(a.paket, manifest);
    a.auftrag.Fassung = "1.0.0.1";
    a.auftrag.Sha256 = Sha256Datei(a.paket, {});
    return a;
  }();
  return a;
}

AblageVorgaben Vorgaben(const std::string& ort) {
  AblageVorgaben v;
  v.Ort = ort;
  v.Rid = "osx-arm64";
  v.Hauptprogramm = "Ostrel.Studio.App";
  v.Pruefung = [](const std::string&, const FassungsAuftrag&, const std::string&, const std::string&) {
    return std::optional<std::string>();
  };
  return v;
}

Holen Holer(OrdnerQuelle& q) {
  return [&q](std::string sha, std::string ziel, std::stop_token ab) { return q.HolenAsync("dateien/" + sha, ziel, ab); };
}

void Spitze(benchmark::State& state) {
  rusage r{};
  ::getrusage(RUSAGE_SELF, &r);
  state.counters["Spitze_MiB"] = static_cast<double>(r.ru_maxrss) / 1024.0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Fassung().bytes);
}

void BM_Aufnehmen(benchmark::State& state) {
  const Aufbau& a = Fassung();
  OrdnerQuelle q(a.quelle);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(a.wurzel + "/ablage");
    state.ResumeTiming();
    Ablage ablage(Vorgaben(a.wurzel + "/ablage"));
    auto r = WarteAuf(ablage.AufnehmenEinzelnAsync(a.paket, a.auftrag, Holer(q), {}));
    if (r) state.SkipWithError(r->c_str());
  }
  Spitze(state);
}

void BM_Anker_CpUndOpensslDgst(benchmark::State& state) {
  const Aufbau& a = Fassung();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(a.wurzel + "/kopie");
    state.ResumeTiming();
    std::system(("cp -r '" + a.quelle + "/dateien' '" + a.wurzel + "/kopie' && cd '" + a.wurzel +
                 "/kopie' && find . -type f -print0 | xargs -0 openssl dgst -sha256 > /dev/null")
                    .c_str());
  }
  Spitze(state);
}

void BM_Ergaenzen95(benchmark::State& state) {
  const Aufbau& a = Fassung();
  OrdnerQuelle q(a.quelle);
  Ablage ablage(Vorgaben(a.wurzel + "/ablage95"));
  fs::remove_all(a.wurzel + "/ablage95");
  WarteAuf(ablage.AufnehmenEinzelnAsync(a.paket, a.auftrag, Holer(q), {}));
  std::optional<std::string> fehler;
  const auto manifest =
      Fassungsmanifest::Lies(LiesTextDatei(ablage.FassungsOrdner("1.0.0.1") + "/.ostrel-manifest.json", 1 << 26), fehler);
  const auto dateien = manifest->DateienFuer("osx-arm64");
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 1; i < dateien->size(); i += 20) fs::remove(ablage.FassungsOrdner("1.0.0.1") + "/" + (*dateien)[i].Pfad);
    state.ResumeTiming();
    auto r = WarteAuf(ablage.ErgaenzenAsync(a.paket, a.auftrag, Holer(q), nullptr, {}));
    if (r) state.SkipWithError(r->c_str());
  }
  Spitze(state);
}

void BM_Pruefen(benchmark::State& state) {
  const Aufbau& a = Fassung();
  OrdnerQuelle q(a.quelle);
  Ablage ablage(Vorgaben(a.wurzel + "/ablagep"));
  fs::remove_all(a.wurzel + "/ablagep");
  WarteAuf(ablage.AufnehmenEinzelnAsync(a.paket, a.auftrag, Holer(q), {}));
  for (auto _ : state) {
    auto r = WarteAuf(ablage.PruefenAsync(std::string("1.0.0.1"), {}));
    if (!r || !(*r)->empty()) state.SkipWithError("Fassung nicht sauber");
  }
  Spitze(state);
}

void BM_Anker_OpensslDgst(benchmark::State& state) {
  const Aufbau& a = Fassung();
  for (auto _ : state) {
    std::system(("cd '" + a.quelle + "/dateien' && find . -type f -print0 | xargs -0 openssl dgst -sha256 > /dev/null").c_str());
  }
  Spitze(state);
}

BENCHMARK(BM_Aufnehmen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Anker_CpUndOpensslDgst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Ergaenzen95)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Pruefen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Anker_OpensslDgst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(Fassung().wurzel);
  return 0;
}
