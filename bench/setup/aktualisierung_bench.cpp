// An update beside a fresh install of the same version, over a loopback source at a
// link's rate: the demo source (tools/demo/demoquelle.py; 1.0.0.1 and 1.1.0.1, about
// half of 1.1's content new) served by bench/setup/drosselquelle.py over plain HTTP on
// 127.0.0.1 at 20 MB/s shared by all connections (OSTREL_DROSSEL_RATE, bytes per second).
// Each round installs 1.0.0.1 untimed from the folder, then runs, in alternating order,
//   Aktualisierung  load 1.1.0.1 and apply it with the previous choice over the 1.0.0.1
//                   installed in one location, as `--still --aktualisieren` does
//   Frisch          load 1.1.0.1 and install it with the default choice into an empty
//                   location, as `--still` does
// each through the whole installer engine (load with the package's SHA-256 and
// signature check, the store's size and SHA-256 check of every file, activation, clean
// up, the starter calls), from the same server. The time shown is the update's;
// "verhaeltnis" the update over the fresh install of that round; "neu_anteil" the
// share of the update's plan that it fetched and "grenze" that share + 0.15, the bound
// the update keeps. Per stage of the update: "laden_ms" (the load), "vor_ms" (applying,
// up to the first file fetched), "leer_ms" (no fetch running between the first and the
// last), "nach_ms" (after the last fetch ended) — the local work a link cannot hide.
// Read it with --benchmark_repetitions=7: one repetition is one round, and the closing
// table gives the medians of the rounds and the machine's load.
//
// Figures of 30 December 2026 (15 cores shared with other builds, load 38 to 47):
//   9 rounds, one 20 MB/s link   update 1176 ms, fresh 2098 ms: 0.559 (new share 0.529,
//                                bound 0.679); the update's local work outside the
//                                fetches 33 ms before the first and 47 ms after the
//                                last (fresh: 21 and 63), never a moment without a fetch
//   7 rounds, 20 MB/s per        update 504 ms, fresh 496 ms: 1.02. Eight fetches at a
//   connection (OSTREL_DROSSEL_  time then move 160 MB/s, and both sides wait for the
//   JE_VERBINDUNG=1)             largest new file, the 6 MiB host program (0.31 s at
//                                20 MB/s), so no update can come near its new share
// The whole installer by hand (`--still --aktualisieren` beside `--still` into an empty
// home, median of 7 rounds, same server) gave 0.600; its CPU time, every thread, was
// 214 ms for the update and 277 ms for the fresh install (SHA-256 about 44 ms in each).
// A source served by Python's plain http.server gives
// other figures that measure the server: its listen backlog of 5 drops some of the
// SYNs of eight connections opened at once, each retried after a whole second (an
// update of 2.3 s beside a fresh install of 2.4 s, or the other way round), and
// without TCP_NODELAY each small body waits about 4 ms for the client's acknowledgement
// of its header.

#include <benchmark/benchmark.h>

#include "bench/paarung.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "setup/installationsort.h"
#include "setup/komponentenwahl.h"
#include "setup/quelleninhalt.h"
#include "setup/starteraufruf.h"
#include "setup/vorgaenge.h"
#include "update/fassungsnummer.h"
#include "update/paketpruefung.h"
#include "update/quellen.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::setup;
using Uhr = std::chrono::steady_clock;

namespace {

double Sekunden(Uhr::time_point a, Uhr::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// An HTTP source that notes when each fetch ran and how many bytes it brought.
class Messquelle final : public update::IQuelle {
 public:
  explicit Messquelle(const std::string& adresse) : innen_(std::make_shared<update::HttpsQuelle>(adresse)) {}
  Aufgabe<update::ZielAntwort> ZielAsync(std::string rid, std::stop_token abbruch) override {
    return innen_->ZielAsync(std::move(rid), abbruch);
  }
  Aufgabe<bool> HolenAsync(std::string relativ, std::string ziel, std::stop_token abbruch,
                           std::optional<std::int64_t> hoechstens) override {
    const auto beginn = Uhr::now();
    const bool gut = co_await innen_->HolenAsync(relativ, ziel, abbruch, hoechstens);
    const auto ende = Uhr::now();
    std::error_code f;
    const auto n = gut ? fs::file_size(ziel, f) : 0;
    std::lock_guard l(sperre_);
    holungen_.push_back({beginn, ende});
    bytes_ += f ? 0 : static_cast<std::int64_t>(n);
    co_return gut;
  }
  void Dispose() override { innen_->Dispose(); }

  struct Spanne {
    Uhr::time_point von, bis;
  };
  // The fetches so far, and their bytes.
  std::vector<Spanne> Holungen() {
    std::lock_guard l(sperre_);
    return holungen_;
  }
  std::int64_t Bytes() {
    std::lock_guard l(sperre_);
    return bytes_;
  }

 private:
  std::shared_ptr<update::HttpsQuelle> innen_;
  std::mutex sperre_;
  std::vector<Spanne> holungen_;
  std::int64_t bytes_ = 0;
};

// The rate per connection instead of one link's (OSTREL_DROSSEL_JE_VERBINDUNG=1).
bool JeVerbindung() {
  const char* w = std::getenv("OSTREL_DROSSEL_JE_VERBINDUNG");
  return w && *w && std::string(w) != "0";
}

StarterInhalt KleinerStarter() {
  return [] { return std::make_unique<std::istringstream>(std::string("#!/bin/sh\nexit 0\n")); };
}

struct Lauf {
  double laden = 0, anwenden = 0;  // seconds
  double vor = 0, leer = 0, nach = 0;
  std::int64_t bytes = 0, planBytes = 0;
  double Gesamt() const { return laden + anwenden; }
};

// The demo source, its two releases and the throttling server.
struct Umgebung {
  fs::path wurzel;
  pid_t server = -1;
  int port = 0;
  update::Paketpruefung pruefung;
  std::string fehler;

  Umgebung() {
    char muster[] = "/tmp/ostrel-aktualisierung-bench-XXXXXX";
    wurzel = ::mkdtemp(muster);
    const std::string quelle = (wurzel / "quelle").string();
    const std::string zeile = "/usr/bin/python3 '" + std::string(OSTREL_SOURCE_DIR) + "/tools/demo/demoquelle.py' --build '" +
                              OSTREL_BINARY_DIR + "' --quelle '" + quelle + "' >/dev/null";
    if (std::system(zeile.c_str()) != 0) {
      fehler = "demoquelle.py gescheitert";
      return;
    }
    // Two views of one source: "q10" names 1.0.0.1 as the newest, "q11" 1.1.0.1.
    for (const char* v : {"q10", "q11"}) {
      fs::create_directories(wurzel / "web" / v);
      fs::create_directory_symlink("../../quelle/dateien", wurzel / "web" / v / "dateien");
      fs::create_directory_symlink("../../quelle/fassungen", wurzel / "web" / v / "fassungen");
    }
    std::ofstream(wurzel / "web/q10/ziel.json") << "{\"fassung\": \"1.0.0.1\"}";
    std::ofstream(wurzel / "web/q11/ziel.json") << "{\"fassung\": \"1.1.0.1\"}";
    // The default trust holds the build's demo root, which signed the demo source.
    pruefung = update::Paketpruefungen::Ostrel(nullptr);
    StarteServer();
  }

  void StarteServer() {
    const char* r = std::getenv("OSTREL_DROSSEL_RATE");
    const std::string rate = r && *r ? r : "20000000";
    int aus[2];
    if (::pipe(aus) != 0) std::abort();
    server = ::fork();
    if (server == 0) {
      ::dup2(aus[1], 1);
      ::close(aus[0]);
      const std::string skript = std::string(OSTREL_SOURCE_DIR) + "/bench/setup/drosselquelle.py";
      const std::string web = (wurzel / "web").string();
      if (JeVerbindung()) {
        ::execl("/usr/bin/python3", "python3", skript.c_str(), web.c_str(), rate.c_str(), "--je-verbindung", nullptr);
      } else {
        ::execl("/usr/bin/python3", "python3", skript.c_str(), web.c_str(), rate.c_str(), nullptr);
      }
      ::_exit(127);
    }
    ::close(aus[1]);
    FILE* f = ::fdopen(aus[0], "r");
    if (std::fscanf(f, "PORT %d", &port) != 1) fehler = "drosselquelle.py startet nicht";
    std::fclose(f);
  }

  ~Umgebung() {
    if (server > 0) {
      ::kill(server, SIGTERM);
      ::waitpid(server, nullptr, 0);
    }
    std::error_code f;
    fs::remove_all(wurzel, f);
  }

  std::string Adresse(const char* sicht) const {
    return "http://127.0.0.1:" + std::to_string(port) + "/" + sicht;
  }

  std::string NeuerOrdner(const char* art) {
    static int n = 0;
    return (wurzel / (std::string(art) + "-" + std::to_string(++n))).string();
  }

  // Load and apply, as the silent runner does: the previous choice for an update, the
  // default choice for an install.
  std::optional<Lauf> Wende(const Installationsort& ort, std::shared_ptr<update::IQuelle> laden,
                            std::shared_ptr<update::IQuelle> anwenden, bool aktualisieren, Messquelle* mess,
                            std::string& meldung) {
    Lauf l;
    const auto t0 = Uhr::now();
    const LadeErgebnis geladen =
        WarteAuf(Quelleninhalt::LadeAsync(laden, ort.Rid, pruefung, NeuerOrdner("zwischen"), {}));
    laden->Dispose();
    if (!geladen) {
      meldung = geladen.Meldung();
      return std::nullopt;
    }
    const std::shared_ptr<const Quelleninhalt>& inhalt = *geladen;
    auto starter = std::make_shared<StarterAufruf>(ort.get_StarterPfad());
    Vorgaenge v(ort, anwenden, pruefung, starter, KleinerStarter(), std::nullopt);
    const auto t1 = Uhr::now();
    Installationsplan plan;
    if (aktualisieren) {
      plan = v.BisherigerPlan(*inhalt);
    } else {
      plan = v.Plan(*inhalt, Komponentenwahl::Vorgabe(inhalt->Lasten, inhalt->Katalog)->get_Plugins());
    }
    const Ergebnis e = WarteAuf(v.AnwendenAsync(inhalt, plan, false, nullptr, aktualisieren ? "aktualisiert" : "installiert", {}));
    const auto t2 = Uhr::now();
    anwenden->Dispose();
    if (!e.Gut) {
      meldung = e.Meldung;
      return std::nullopt;
    }
    l.laden = Sekunden(t0, t1);
    l.anwenden = Sekunden(t1, t2);
    l.planBytes = plan.Bytes;
    if (mess) {
      auto spannen = mess->Holungen();
      l.bytes = mess->Bytes();
      std::sort(spannen.begin(), spannen.end(), [](const auto& a, const auto& b) { return a.von < b.von; });
      if (spannen.empty()) {
        l.vor = l.anwenden;
      } else {
        l.vor = Sekunden(t1, spannen.front().von);
        Uhr::time_point ende = spannen.front().bis;
        for (const auto& s : spannen) {
          if (s.von > ende) l.leer += Sekunden(ende, s.von);
          ende = std::max(ende, s.bis);
        }
        l.nach = Sekunden(ende, t2);
      }
    }
    return l;
  }

  std::optional<Lauf> Installiere10(std::string& meldung) {
    const Installationsort ort{NeuerOrdner("ort"), update::Rid::get_Eigene()};
    ort10 = ort;
    auto q = std::make_shared<update::OrdnerQuelle>((wurzel / "web/q10").string());
    return Wende(ort, q, q, false, nullptr, meldung);
  }
  std::optional<Lauf> Aktualisiere(std::string& meldung) {
    auto mess = std::make_shared<Messquelle>(Adresse("q11"));
    return Wende(ort10, std::make_shared<update::HttpsQuelle>(Adresse("q11")), mess, true, mess.get(), meldung);
  }
  std::optional<Lauf> Frisch(std::string& meldung) {
    const Installationsort ort{NeuerOrdner("ort"), update::Rid::get_Eigene()};
    auto mess = std::make_shared<Messquelle>(Adresse("q11"));
    auto l = Wende(ort, std::make_shared<update::HttpsQuelle>(Adresse("q11")), mess, false, mess.get(), meldung);
    std::error_code f;
    fs::remove_all(ort.Basis, f);
    return l;
  }

  Installationsort ort10{"", ""};
};

Umgebung& Env() {
  static Umgebung u;
  return u;
}

struct Runde {
  Lauf aktualisierung, frisch;
};
std::vector<Runde> runden;
std::vector<std::string> lasten;

void BM_AktualisierungBeiFrisch(benchmark::State& state) {
  auto& u = Env();
  if (!u.fehler.empty()) {
    state.SkipWithError(u.fehler.c_str());
    return;
  }
  for (auto _ : state) {
    std::string meldung;
    if (!u.Installiere10(meldung)) {
      state.SkipWithError(("1.0.0.1: " + meldung).c_str());
      return;
    }
    lasten.push_back(ostrel::bank::Last());
    // The order alternates, so neither side always runs with the other's pages cached.
    std::optional<Lauf> a, f;
    if (runden.size() % 2 == 0) {
      a = u.Aktualisiere(meldung);
      if (a) f = u.Frisch(meldung);
    } else {
      f = u.Frisch(meldung);
      if (f) a = u.Aktualisiere(meldung);
    }
    std::error_code fe;
    fs::remove_all(u.ort10.Basis, fe);
    if (!a || !f) {
      state.SkipWithError(meldung.c_str());
      return;
    }
    state.SetIterationTime(a->Gesamt());
    runden.push_back({*a, *f});
    const double anteil = static_cast<double>(a->bytes) / static_cast<double>(a->planBytes);
    state.counters["frisch_ms"] = f->Gesamt() * 1e3;
    state.counters["verhaeltnis"] = a->Gesamt() / f->Gesamt();
    state.counters["neu_anteil"] = anteil;
    state.counters["grenze"] = anteil + 0.15;
    state.counters["laden_ms"] = a->laden * 1e3;
    state.counters["vor_ms"] = a->vor * 1e3;
    state.counters["leer_ms"] = a->leer * 1e3;
    state.counters["nach_ms"] = a->nach * 1e3;
    state.counters["frisch_vor_ms"] = f->vor * 1e3;
    state.counters["frisch_leer_ms"] = f->leer * 1e3;
    state.counters["frisch_nach_ms"] = f->nach * 1e3;
    state.counters["MB_geholt"] = static_cast<double>(a->bytes) / 1e6;
    state.counters["frisch_MB_geholt"] = static_cast<double>(f->bytes) / 1e6;
  }
}
BENCHMARK(BM_AktualisierungBeiFrisch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!runden.empty()) {
    auto median = [](auto wert) {
      std::vector<double> v;
      for (const Runde& r : runden) v.push_back(wert(r));
      return Median(v);
    };
    std::printf("\n%zu rounds, %s, load %s .. %s; medians:\n", runden.size(),
                JeVerbindung() ? "the rate per connection" : "the rate shared by all connections", lasten.front().c_str(),
                ostrel::bank::Last().c_str());
    std::printf("  update %.0f ms (load %.0f, apply %.0f: before the first fetch %.0f, no fetch running %.0f, after the last %.0f)\n",
                median([](const Runde& r) { return r.aktualisierung.Gesamt() * 1e3; }),
                median([](const Runde& r) { return r.aktualisierung.laden * 1e3; }),
                median([](const Runde& r) { return r.aktualisierung.anwenden * 1e3; }),
                median([](const Runde& r) { return r.aktualisierung.vor * 1e3; }),
                median([](const Runde& r) { return r.aktualisierung.leer * 1e3; }),
                median([](const Runde& r) { return r.aktualisierung.nach * 1e3; }));
    std::printf("  fresh  %.0f ms (load %.0f, apply %.0f: before the first fetch %.0f, no fetch running %.0f, after the last %.0f)\n",
                median([](const Runde& r) { return r.frisch.Gesamt() * 1e3; }),
                median([](const Runde& r) { return r.frisch.laden * 1e3; }),
                median([](const Runde& r) { return r.frisch.anwenden * 1e3; }),
                median([](const Runde& r) { return r.frisch.vor * 1e3; }),
                median([](const Runde& r) { return r.frisch.leer * 1e3; }),
                median([](const Runde& r) { return r.frisch.nach * 1e3; }));
    const double anteil = median([](const Runde& r) {
      return static_cast<double>(r.aktualisierung.bytes) / static_cast<double>(r.aktualisierung.planBytes);
    });
    std::printf("  update / fresh %.3f (new share %.3f, bound %.3f; fetched %.1f MB of %.1f MB, fresh %.1f MB)\n",
                median([](const Runde& r) { return r.aktualisierung.Gesamt() / r.frisch.Gesamt(); }), anteil,
                anteil + 0.15, median([](const Runde& r) { return r.aktualisierung.bytes / 1e6; }),
                median([](const Runde& r) { return r.aktualisierung.planBytes / 1e6; }),
                median([](const Runde& r) { return r.frisch.bytes / 1e6; }));
  }
  return 0;
}
