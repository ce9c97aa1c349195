// Installing, updating, supplementing and checking a large version from a folder
// source, each beside its anchor in the same run:
//   Aufnehmen                 beside  cp -r + openssl dgst -sha256 over every copied file,
//                                     once on one process (what a user would type) and
//                                     once on as many processes as the store's worker
//                                     threads (xargs -P, counter "Prozesse"), which is
//                                     the fair cost per byte
//   Aktualisieren90           beside  FrischInstallieren: the same new version, where
//                                     every tenth file changed, once beside the
//                                     installed previous version and once into an
//                                     empty store, from the same folder source. A reused
//                                     file costs one read, one hash and one write; a
//                                     fetched one a kernel copy and one read and hash of
//                                     the copy. Both write every byte, so on a file
//                                     system without shared blocks the two stay close
//                                     (about 1x): a folder source on the store's own disk
//                                     is the cheapest fetch there is. Where the store's
//                                     file system shares blocks (XFS with reflink, btrfs),
//                                     a reused file is a reflink whose new name is read
//                                     and hashed, and nothing is written.
//   Ergaenzen95               beside  Pruefen95UndHolen5: a supplement of a version
//                                     with 5 % of its files missing, beside checking the
//                                     present files alone and then fetching the missing
//                                     ones through the same fetch function and hash
//                                     check into a scratch folder (measured in the same
//                                     iterations; counters "zu_PruefenUndHolen" and
//                                     "zu_Pruefen", the latter against the check alone).
//                                     The supplement re-checks every installed file
//                                     while the package is still being checked and
//                                     fetches each missing one as soon as its own check
//                                     found it and the package passed, so the two
//                                     overlap; beyond them it pays the package check,
//                                     the new manifest, the renames of the fetched files
//                                     into the version (about 20 microseconds each on
//                                     ext4) and its staging folder
//   Pruefen                   beside  openssl dgst -sha256 over the same files, on one
//                                     and on as many processes as worker threads
// Default size: 2,000 files, 64 MiB; OSTREL_BENCH_GROSS=1 gives 20,000 files, 1 GiB.
// OSTREL_BENCH_ABLAGE=<folder> puts the stores and the anchors' copies there (for
// example on a reflink file system: mkfs.xfs -m reflink=1 on a loop file); the source
// stays in the temporary folder, so a fetch is then a copy between file systems.
// The counter "Spitze_MiB" is the process's peak resident memory after the run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
  std::string ablagen;  // where the stores and the anchors' copies go
  std::string quelle;
  std::string paket;
  FassungsAuftrag auftrag;
  std::string neuPaket;
  FassungsAuftrag neuAuftrag;
  std::vector<std::string> dateien;  // the content hashes of 1.0.0.1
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
// total in files of 4 KiB and the rest spread up to a few MiB. `jedeNte` > 0 gives every
// such file new content (the previous version's others stay the same).
void BaueFassung(Aufbau& a, const std::string& fassung, int jedeNte) {
  const int anzahl = Gross() ? 20000 : 2000;
  const std::int64_t gesamt = Gross() ? (1LL << 30) : (64LL << 20);
  fs::create_directories(a.quelle + "/fassungen/" + fassung);
  std::mt19937_64 zufall(42);
  std::mt19937_64 neu(4242);
  std::string manifest = R"({"produkt":"studio","fassung":")" + fassung + R"(","rids":{"osx-arm64":{"dateien":[)";
  const std::int64_t mittel = gesamt / anzahl;
  std::string inhalt;
  for (int i = 0; i < anzahl; ++i) {
    const std::int64_t groesse = (i % 10 == 0) ? mittel * 5 : mittel * 5 / 9;
    inhalt.resize(static_cast<std::size_t>(groesse));
    const bool geaendert = jedeNte > 0 && i % jedeNte == jedeNte - 1;
    for (std::size_t k = 0; k + 8 <= inhalt.size(); k += 8) {
      const std::uint64_t z = zufall();
      const std::uint64_t w = geaendert ? z ^ neu() : z;
      std::memcpy(&inhalt[k], &w, 8);
    }
    const std::string pfad = i == 0 ? "Ostrel.Studio.App" : "lib/" + std::to_string(i % 50) + "/d" + std::to_string(i);
    const std::string sha = Sha256Text(inhalt);
    const std::string datei = a.quelle + "/dateien/" + sha;
    if (!fs::exists(datei)) std::ofstream(datei, std::ios::binary).write(inhalt.data(), groesse);
    manifest += std::string(i ? "," : "") + R"({"pfad":")" + pfad + R"(","sha256":")" + sha + R"(","groesse":)" +
                std::to_string(groesse) + "}";
    if (jedeNte == 0) {
      a.dateien.push_back(sha);
      a.bytes += groesse;
    }
  }
  manifest += "]}}}";
  const std::string paket = a.quelle + "/fassungen/" + fassung + "/paket.zip";
  Zip(paket, manifest);
  FassungsAuftrag auftrag;
  auftrag.Fassung = fassung;
  auftrag.Sha256 = Sha256Datei(paket, {});
  (jedeNte ? a.neuPaket : a.paket) = paket;
  (jedeNte ? a.neuAuftrag : a.auftrag) = auftrag;
}

// 1.0.0.1, and 1.0.0.2 with every tenth file changed.
const Aufbau& Fassung() {
  static Aufbau a = [] {
    Aufbau a;
    char muster[] = "/tmp/ostrel-bench-XXXXXX";
    a.wurzel = ::mkdtemp(muster);
    a.ablagen = a.wurzel;
    if (const char* ort = std::getenv("OSTREL_BENCH_ABLAGE")) {
      std::string vorlage = std::string(ort) + "/ostrel-bench-XXXXXX";
      const char* ordner = ::mkdtemp(vorlage.data());
      if (!ordner) {
        std::fprintf(stderr, "OSTREL_BENCH_ABLAGE: %s lässt sich nicht anlegen.\n", vorlage.c_str());
        std::exit(1);
      }
      a.ablagen = ordner;
    }
    a.quelle = a.wurzel + "/quelle";
    fs::create_directories(a.quelle + "/dateien");
    BaueFassung(a, "1.0.0.1", 0);
    // The anchors' tree: the files of 1.0.0.1 alone, so they copy and hash what the store does.
    fs::create_directories(a.wurzel + "/baum");
    for (const std::string& sha : a.dateien) fs::create_hard_link(a.quelle + "/dateien/" + sha, a.wurzel + "/baum/" + sha);
    BaueFassung(a, "1.0.0.2", 10);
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
    fs::remove_all(a.ablagen + "/ablage");
    state.ResumeTiming();
    Ablage ablage(Vorgaben(a.ablagen + "/ablage"));
    auto r = WarteAuf(ablage.AufnehmenEinzelnAsync(a.paket, a.auftrag, Holer(q), {}));
    if (r) state.SkipWithError(r->c_str());
  }
  Spitze(state);
}

// openssl dgst over every file below the current folder: on one process, or spread over
// as many processes as the store hashes files at once.
std::string Dgst(bool parallel) {
  if (!parallel) return "find . -type f -print0 | xargs -0 openssl dgst -sha256 > /dev/null";
  const std::size_t n = Ablage::Gleichzeitig();
  const std::size_t jeProzess = (Fassung().dateien.size() + n - 1) / n;
  return "find . -type f -print0 | xargs -0 -P " + std::to_string(n) + " -n " + std::to_string(jeProzess) +
         " openssl dgst -sha256 > /dev/null";
}

void Prozesse(benchmark::State& state, bool parallel) {
  state.counters["Prozesse"] = parallel ? static_cast<double>(Ablage::Gleichzeitig()) : 1.0;
}

void CpUndOpensslDgst(benchmark::State& state, bool parallel) {
  const Aufbau& a = Fassung();
  const std::string zeile = "cp -r '" + a.wurzel + "/baum' '" + a.ablagen + "/kopie' && cd '" + a.ablagen +
                            "/kopie' && " + Dgst(parallel);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(a.ablagen + "/kopie");
    state.ResumeTiming();
    if (std::system(zeile.c_str()) != 0) state.SkipWithError("cp/openssl gescheitert");
  }
  Prozesse(state, parallel);
  Spitze(state);
}
void BM_Anker_CpUndOpensslDgst(benchmark::State& state) { CpUndOpensslDgst(state, false); }
void BM_Anker_CpUndOpensslDgstParallel(benchmark::State& state) { CpUndOpensslDgst(state, true); }

// The new version into a store that holds the previous one, or into an empty store.
void Aktualisiere(benchmark::State& state, bool mitVorgaenger) {
  const Aufbau& a = Fassung();
  OrdnerQuelle q(a.quelle);
  const std::string ort = a.ablagen + (mitVorgaenger ? "/ablage-update" : "/ablage-frisch");
  Ablage ablage(Vorgaben(ort));
  fs::remove_all(ort);
  if (mitVorgaenger) {
    if (auto r = WarteAuf(ablage.AufnehmenEinzelnAsync(a.paket, a.auftrag, Holer(q), {}))) {
      state.SkipWithError(r->c_str());
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(ablage.FassungsOrdner("1.0.0.2"));
    state.ResumeTiming();
    auto r = WarteAuf(ablage.AufnehmenEinzelnAsync(a.neuPaket, a.neuAuftrag, Holer(q), {}));
    if (r) state.SkipWithError(r->c_str());
  }
  Spitze(state);
}
void BM_Aktualisieren90ProzentGleich(benchmark::State& state) { Aktualisiere(state, true); }
void BM_FrischInstallieren(benchmark::State& state) { Aktualisiere(state, false); }

// Version 1.0.0.1 installed in its own store, and the entries that a supplement finds
// missing once they are removed: every twentieth, from the second on (5 %).
struct Teilweise {
  explicit Teilweise(const std::string& ort) : ablage(Vorgaben(ort)), q(Fassung().quelle) {
    fs::remove_all(ort);
    const Aufbau& a = Fassung();
    if (auto r = WarteAuf(ablage.AufnehmenEinzelnAsync(a.paket, a.auftrag, Holer(q), {}))) fehler = *r;
    ordner = ablage.FassungsOrdner("1.0.0.1");
    std::optional<std::string> lesefehler;
    const auto manifest = Fassungsmanifest::Lies(LiesTextDatei(ordner + "/.ostrel-manifest.json", 1 << 26), lesefehler);
    const auto dateien = manifest->DateienFuer("osx-arm64");
    for (std::size_t i = 1; i < dateien->size(); i += 20) fehlend.push_back((*dateien)[i]);
    kratz = ort + "/kratz";
    fs::create_directories(kratz);
  }
  void Entferne() const {
    for (const ManifestDatei& d : fehlend) fs::remove(ordner + "/" + d.Pfad);
  }

  Ablage ablage;
  OrdnerQuelle q;
  std::string ordner;
  std::vector<ManifestDatei> fehlend;
  std::string kratz;  // where the anchor's fetches go
  std::optional<std::string> fehler;
};

double Sekunden(std::chrono::steady_clock::time_point seit) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - seit).count();
}

// The missing files fetched into the scratch folder through the fetch function the
// supplement is given, each then hashed against its entry, as many at once as the
// supplement builds them; the fetched files are removed afterwards, untimed by callers.
bool HoleFehlende(Teilweise& t) {
  const Holen holen = Holer(t.q);
  std::vector<Aufgabe<bool>> aufgaben;
  aufgaben.reserve(t.fehlend.size());
  for (std::size_t i = 0; i < t.fehlend.size(); ++i) {
    aufgaben.push_back([](Teilweise& t, const Holen& holen, const ManifestDatei& d, std::string ziel) -> Aufgabe<bool> {
      if (!co_await holen(d.Sha256, ziel, {})) co_return false;
      co_return co_await t.ablage.GleichAsync(ziel, d, {});
    }(t, holen, t.fehlend[i], t.kratz + "/" + std::to_string(i)));
  }
  const auto gut = WarteAuf(WennAlle(std::move(aufgaben), Ablage::Gleichzeitig()));
  return std::all_of(gut.begin(), gut.end(), [](bool b) { return b; });
}

// What a supplement of the version with 5 % missing must at least cost: checking the
// present files (the check finds the missing ones) and then fetching the missing ones.
struct Ankerzeit {
  double pruefen = 0;
  double holen = 0;
};
std::optional<Ankerzeit> PruefeUndHole(Teilweise& t) {
  Ankerzeit z;
  auto start = std::chrono::steady_clock::now();
  auto r = WarteAuf(t.ablage.PruefenAsync(std::string("1.0.0.1"), {}));
  z.pruefen = Sekunden(start);
  if (!r || (*r)->size() != t.fehlend.size()) return std::nullopt;
  start = std::chrono::steady_clock::now();
  const bool gut = HoleFehlende(t);
  z.holen = Sekunden(start);
  for (std::size_t i = 0; i < t.fehlend.size(); ++i) fs::remove(t.kratz + "/" + std::to_string(i));
  if (!gut) return std::nullopt;
  return z;
}

// One anchor run added to `summe`; false (and the benchmark skipped) when it failed.
bool Anker(benchmark::State& state, Teilweise& t, Ankerzeit& summe) {
  const auto z = PruefeUndHole(t);
  if (!z) {
    state.SkipWithError("Pruefen oder Holen gescheitert");
    return false;
  }
  summe.pruefen += z->pruefen;
  summe.holen += z->holen;
  return true;
}

void ZeigeAnker(benchmark::State& state, const Ankerzeit& summe) {
  const double n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["Pruefen_ms"] = summe.pruefen * 1000 / n;
  state.counters["Holen_ms"] = summe.holen * 1000 / n;
}

// Each iteration measures the anchor untimed and then the supplement timed, on the same
// removed files, so the ratios compare runs made under the same load. "Pruefen_ms" and
// "Holen_ms" are the anchor's two parts, "zu_PruefenUndHolen" the supplement's time
// over their sum (the bound the engine keeps), "zu_Pruefen" over the check alone.
void BM_Ergaenzen95(benchmark::State& state) {
  const Aufbau& a = Fassung();
  Teilweise t(a.ablagen + "/ablage95");
  if (t.fehler) {
    state.SkipWithError(t.fehler->c_str());
    return;
  }
  double ergaenzen = 0;
  Ankerzeit anker;
  for (auto _ : state) {
    state.PauseTiming();
    t.Entferne();
    if (!Anker(state, t, anker)) break;
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    auto r = WarteAuf(t.ablage.ErgaenzenAsync(a.paket, a.auftrag, Holer(t.q), nullptr, {}));
    ergaenzen += Sekunden(start);
    if (r) state.SkipWithError(r->c_str());
  }
  ZeigeAnker(state, anker);
  if (anker.pruefen > 0) {
    state.counters["zu_PruefenUndHolen"] = ergaenzen / (anker.pruefen + anker.holen);
    state.counters["zu_Pruefen"] = ergaenzen / anker.pruefen;
  }
  Spitze(state);
}

// The anchor alone, as its own row: the check of the present files and the fetch of
// the missing ones, one after the other.
void BM_Anker_Pruefen95UndHolen5(benchmark::State& state) {
  Teilweise t(Fassung().ablagen + "/ablage95a");
  if (t.fehler) {
    state.SkipWithError(t.fehler->c_str());
    return;
  }
  Ankerzeit summe;
  for (auto _ : state) {
    state.PauseTiming();
    t.Entferne();
    state.ResumeTiming();
    if (!Anker(state, t, summe)) break;
  }
  ZeigeAnker(state, summe);
  Spitze(state);
}

void BM_Pruefen(benchmark::State& state) {
  const Aufbau& a = Fassung();
  OrdnerQuelle q(a.quelle);
  Ablage ablage(Vorgaben(a.ablagen + "/ablagep"));
  fs::remove_all(a.ablagen + "/ablagep");
  WarteAuf(ablage.AufnehmenEinzelnAsync(a.paket, a.auftrag, Holer(q), {}));
  for (auto _ : state) {
    auto r = WarteAuf(ablage.PruefenAsync(std::string("1.0.0.1"), {}));
    if (!r || !(*r)->empty()) state.SkipWithError("Fassung nicht sauber");
  }
  Spitze(state);
}

void OpensslDgst(benchmark::State& state, bool parallel) {
  const Aufbau& a = Fassung();
  const std::string zeile = "cd '" + a.wurzel + "/baum' && " + Dgst(parallel);
  for (auto _ : state) {
    if (std::system(zeile.c_str()) != 0) state.SkipWithError("openssl gescheitert");
  }
  Prozesse(state, parallel);
  Spitze(state);
}
void BM_Anker_OpensslDgst(benchmark::State& state) { OpensslDgst(state, false); }
void BM_Anker_OpensslDgstParallel(benchmark::State& state) { OpensslDgst(state, true); }

BENCHMARK(BM_Aufnehmen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Anker_CpUndOpensslDgst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Anker_CpUndOpensslDgstParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Aktualisieren90ProzentGleich)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FrischInstallieren)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Ergaenzen95)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Anker_Pruefen95UndHolen5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Pruefen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Anker_OpensslDgst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Anker_OpensslDgstParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(Fassung().ablagen);
  fs::remove_all(Fassung().wurzel);
  return 0;
}
