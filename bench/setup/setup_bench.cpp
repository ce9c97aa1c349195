// The installer engine's figures:
//  - loading a version's content (order, package, manifest, workloads, every plugin
//    manifest) of a version with many plugins and files from a folder source, beside
//    checking its package alone (SHA-256 and signature): the goal is under 1.2x; and
//    beside reading its version manifest alone, which a load cannot avoid either;
//  - an update where 90 % of the files are unchanged, beside a full install of the same
//    version: bytes fetched from the source and time.
// Size by environment, so CI stays fast: OSTREL_SETUP_BENCH_DATEIEN (20000),
// OSTREL_SETUP_BENCH_PLUGINS (300).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "packages/vertrauen.h"
#include "setup/installationsort.h"
#include "setup/quelleninhalt.h"
#include "setup/vorgaenge.h"
#include "update/ablage.h"
#include "base/dateien.h"
#include "base/sha256.h"
#include "update/fassungsnummer.h"
#include "update/paketpruefung.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::setup;

namespace {

int Zahl(const char* name, int vorgabe) {
  const char* w = std::getenv(name);
  return w && *w ? std::atoi(w) : vorgabe;
}

// A prefix and a number. (GCC 12 warns falsely about `"literal" + std::to_string(n)`.)
std::string Nummeriert(const char* vorsatz, int n) {
  std::string s(vorsatz);
  s += std::to_string(n);
  return s;
}

void Schreibe(const fs::path& p, const std::string& inhalt) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << inhalt;
}

// A source fetch that counts what it fetched.
class Zaehlquelle final : public update::IQuelle {
 public:
  explicit Zaehlquelle(std::string ordner) : innen_(std::move(ordner)) {}
  Aufgabe<update::ZielAntwort> ZielAsync(std::string rid, std::stop_token abbruch) override {
    return innen_.ZielAsync(std::move(rid), abbruch);
  }
  Aufgabe<bool> HolenAsync(std::string relativ, std::string ziel, std::stop_token abbruch,
                           std::optional<std::int64_t> hoechstens) override {
    const bool gut = co_await innen_.HolenAsync(relativ, ziel, abbruch, hoechstens);
    if (gut) bytes += static_cast<std::int64_t>(fs::file_size(ziel));
    co_return gut;
  }
  std::atomic<std::int64_t> bytes{0};

 private:
  update::OrdnerQuelle innen_;
};

struct Umgebung {
  fs::path wurzel;
  std::string pki, quelle;
  update::Paketpruefung pruefung;
  int dateien = 0, plugins = 0;

  Umgebung() {
    dateien = Zahl("OSTREL_SETUP_BENCH_DATEIEN", 20000);
    plugins = Zahl("OSTREL_SETUP_BENCH_PLUGINS", 300);
    char muster[] = "/tmp/ostrel-setup-bench-XXXXXX";
    wurzel = ::mkdtemp(muster);
    pki = (wurzel / "pki").string();
    quelle = (wurzel / "quelle").string();
    const std::string src = OSTREL_SOURCE_DIR;
    if (std::system(("/usr/bin/python3 '" + src + "/tools/testpki/testpki.py' pki --aus '" + pki + "' >/dev/null").c_str()))
      std::abort();
    std::ifstream f(pki + "/root.der", std::ios::binary);
    const std::string der((std::istreambuf_iterator<char>(f)), {});
    std::vector<packages::Zertifikat> wurzeln = {packages::Zertifikat::AusDer(
        packages::ByteSpan(reinterpret_cast<const std::uint8_t*>(der.data()), der.size()))};
    pruefung = update::Paketpruefungen::Ostrel(std::make_shared<const packages::Vertrauen>(wurzeln));
    BaueFassung("1.0.0.1", 0);
    BaueFassung("1.0.0.2", 10);  // every tenth file changed
  }
  ~Umgebung() { fs::remove_all(wurzel); }

  // The tree of a version: the programs, `plugins` plugins with their manifests and the
  // rest as 4 KiB files, spread over the plugins and the shell.
  void BaueFassung(const std::string& fassung, int jedeNte) {
    const fs::path baum = wurzel / ("baum-" + fassung);
    Schreibe(baum / "Ostrel.Studio.App", "app");
    Schreibe(baum / "host/Ostrel.Studio.Host", "host");
    for (int p = 0; p < plugins; ++p) {
      const std::string id = Nummeriert("plugin", p);
      std::string json = "{\"id\": \"";
      json += id + "\", \"name\": \"Plugin " + std::to_string(p) + "\", \"version\": \"1.0\", \"einstieg\": \"" + id +
              ".dll\", \"abhaengigkeiten\": {";
      if (p) json.append("\"").append(Nummeriert("plugin", p - 1)).append("\": \">=1.0\"");
      json += "}}";
      Schreibe(baum / "erweiterungen" / id / "erweiterung.json", json);
    }
    const int rest = std::max(0, dateien - 2 - plugins);
    for (int i = 0; i < rest; ++i) {
      const bool neu = jedeNte && i % jedeNte == 0;
      std::string inhalt(4096, static_cast<char>('a' + i % 26));
      inhalt += std::to_string(i) + (neu ? fassung : std::string());
      const fs::path ort = i % 2 ? baum / "erweiterungen" / Nummeriert("plugin", i % std::max(1, plugins)) /
                                       Nummeriert("d", i)
                                 : baum / "lib" / std::to_string(i % 100) / Nummeriert("d", i);
      Schreibe(ort, inhalt);
    }
    const std::string zeile = "/usr/bin/python3 '" + std::string(OSTREL_SOURCE_DIR) + "/tools/quellbau/quellbau.py' --baum '" +
                              baum.string() + "' --quelle '" + quelle + "' --fassung " + fassung + " --rid " +
                              update::Rid::get_Eigene() + " --pki '" + pki + "' >/dev/null";
    if (std::system(zeile.c_str())) std::abort();
  }

  std::string NeuerOrdner() {
    static int n = 0;
    return (wurzel / (Nummeriert("lauf-", ++n))).string();
  }
};

Umgebung& Env() {
  static Umgebung u;
  return u;
}

StarterInhalt KleinerStarter() {
  return [] { return std::make_unique<std::istringstream>(std::string("#!/bin/sh\nexit 0\n")); };
}

void BM_LadeAsync(benchmark::State& state) {
  auto& u = Env();
  for (auto _ : state) {
    auto q = std::make_shared<update::OrdnerQuelle>(u.quelle);
    const LadeErgebnis inhalt =
        WarteAuf(Quelleninhalt::LadeAsync(q, update::Rid::get_Eigene(), u.pruefung, u.NeuerOrdner(), {}));
    if (!inhalt) state.SkipWithError(inhalt.Meldung().c_str());
    benchmark::DoNotOptimize(inhalt);
  }
  state.counters["dateien"] = u.dateien;
  state.counters["plugins"] = u.plugins;
}
BENCHMARK(BM_LadeAsync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: the package's SHA-256 and signature check alone.
void BM_NurPaketpruefung(benchmark::State& state) {
  auto& u = Env();
  const std::string paket = u.quelle + "/fassungen/1.0.0.2/manifest.zip";
  for (auto _ : state) {
    const std::string sha = Sha256Datei(paket, {});
    benchmark::DoNotOptimize(u.pruefung(paket, {}, update::Rid::get_Eigene(), sha));
  }
}
BENCHMARK(BM_NurPaketpruefung)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the version manifest out of the checked package, the other step of a load
// that only one thread can do; it bounds the load from below beside the check.
void BM_NurManifestLesen(benchmark::State& state) {
  auto& u = Env();
  const std::string paket = u.quelle + "/fassungen/1.0.0.2/manifest.zip";
  for (auto _ : state) {
    auto m = update::Fassungsbau::LiesManifest(paket);
    if (!m) state.SkipWithError(m.Meldung().c_str());
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_NurManifestLesen)->Unit(benchmark::kMillisecond)->UseRealTime();

void Installiere(benchmark::State& state, bool mitVorgaenger) {
  auto& u = Env();
  std::int64_t geholt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Installationsort ort{u.NeuerOrdner(), update::Rid::get_Eigene()};
    auto starter = std::make_shared<StarterAufruf>(ort.get_StarterPfad());
    if (mitVorgaenger) {
      // 1.0.0.1 installed from a source that names it as the newest.
      const std::string alt = u.NeuerOrdner();
      fs::copy(u.quelle, alt, fs::copy_options::recursive);
      std::ofstream(alt + "/ziel.json") << "{\"fassung\": \"1.0.0.1\"}";
      auto qa = std::make_shared<update::OrdnerQuelle>(alt);
      const LadeErgebnis geladen = WarteAuf(Quelleninhalt::LadeAsync(qa, ort.Rid, u.pruefung, u.NeuerOrdner(), {}));
      const std::shared_ptr<const Quelleninhalt> ia = geladen ? *geladen : nullptr;
      Vorgaenge va(ort, qa, u.pruefung, starter, KleinerStarter(), std::nullopt);
      IdMenge alle;
      if (ia) for (const auto& e : *ia->Katalog) alle.insert(e.Id);
      if (!ia || !WarteAuf(va.AnwendenAsync(ia, va.Plan(*ia, alle), false, nullptr, "installiert", {})).Gut) {
        state.SkipWithError("Vorgänger ließ sich nicht installieren");
        return;
      }
      fs::remove_all(alt);
    }
    auto q = std::make_shared<Zaehlquelle>(u.quelle);
    const LadeErgebnis geladen = WarteAuf(Quelleninhalt::LadeAsync(q, ort.Rid, u.pruefung, u.NeuerOrdner(), {}));
    if (!geladen) {
      state.SkipWithError(geladen.Meldung().c_str());
      return;
    }
    const std::shared_ptr<const Quelleninhalt>& inhalt = *geladen;
    Vorgaenge v(ort, q, u.pruefung, starter, KleinerStarter(), std::nullopt);
    const Installationsplan plan = v.BisherigerPlan(*inhalt);
    q->bytes = 0;
    state.ResumeTiming();
    const Ergebnis e = WarteAuf(v.AnwendenAsync(inhalt, plan, false, nullptr, "aktualisiert", {}));
    state.PauseTiming();
    if (!e.Gut) state.SkipWithError(e.Meldung.c_str());
    geholt = q->bytes;
    fs::remove_all(ort.Basis);
    state.ResumeTiming();
  }
  state.counters["bytes_geholt"] = static_cast<double>(geholt);
}

void BM_Aktualisierung90ProzentGleich(benchmark::State& state) { Installiere(state, true); }
void BM_VolleInstallation(benchmark::State& state) { Installiere(state, false); }
BENCHMARK(BM_Aktualisierung90ProzentGleich)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VolleInstallation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
