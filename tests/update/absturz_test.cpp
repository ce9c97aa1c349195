// Crash safety of the store: an update of a 300-file version in a child process is
// killed with SIGKILL at 25 moments spread over its run; after each kill the store must
// be usable and a rerun must succeed.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/update/fassung_bau.h"
#include "tests/update/vorgaben.h"
#include "update/ablage.h"
#include "update/stand.h"

namespace ostrel::update {
namespace {

using namespace test;
namespace fs = std::filesystem;


pid_t Starte(const std::string& ablage, const std::string& quelle, const TestFassung& f) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(OSTREL_ABSTURZ_HELFER, OSTREL_ABSTURZ_HELFER, ablage.c_str(), quelle.c_str(), f.auftrag.Fassung.c_str(),
            f.paket.c_str(), f.auftrag.Sha256.c_str(), nullptr);
    ::_exit(127);
  }
  return pid;
}

int Warte(pid_t pid) {
  int s = 0;
  ::waitpid(pid, &s, 0);
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

// Every path below a folder with its size: the fingerprint of what must stay untouched.
std::set<std::string> Bestand(const std::string& ordner) {
  std::set<std::string> b;
  for (const auto& e : fs::recursive_directory_iterator(ordner))
    b.insert(e.path().string() + (e.is_regular_file() ? ":" + std::to_string(e.file_size()) : "/"));
  return b;
}

void PruefeBrauchbar(const std::string& ort, const std::string& moment) {
  Ablage ablage(ProduktVorgaben(ort));
  Stand s;
  ASSERT_NO_THROW(s = ablage.LiesStand()) << moment;
  std::vector<std::string> genannt;
  for (const auto& v : {s.Aktiv, s.Vorher, s.Probe ? s.Probe->Fassung : std::nullopt})
    if (v) genannt.push_back(*v);
  ASSERT_FALSE(genannt.empty()) << moment;
  for (const auto& v : genannt) {
    const auto fehlend = WarteAuf(ablage.PruefenAsync(v, {}));
    ASSERT_TRUE(fehlend) << moment << ": " << v;
    EXPECT_TRUE((*fehlend)->empty()) << moment << ": " << v << " lacks " << (*fehlend)->size();
  }
}

TEST(Absturz, StoreStaysUsableWhenAnUpdateIsKilledAtAnyMoment) {
  TempOrdner t;
  const std::string quelle = t / "quelle";
  const auto alt = BaueFassung(quelle, "1.0.0.1", Dateien(300, "alt", 6000));
  auto neueDateien = Dateien(300, "neu", 6000);
  for (int i = 0; i < 150; ++i) neueDateien[2 + i] = Dateien(300, "alt", 6000)[2 + i];  // half carried over
  const auto neu = BaueFassung(quelle, "1.0.0.2", neueDateien);
  const std::string vorlage = t / "vorlage";
  ASSERT_EQ(Warte(Starte(vorlage, quelle, alt)), 0);
  const auto quellbestand = Bestand(quelle);

  // How long one uninterrupted update takes, to spread the kills over it.
  ASSERT_EQ(Befehl("cp -a '" + vorlage + "' '" + (t / "mess") + "'"), 0);
  const auto anfang = std::chrono::steady_clock::now();
  ASSERT_EQ(Warte(Starte(t / "mess", quelle, neu)), 0);
  const auto dauer = std::chrono::steady_clock::now() - anfang;
  PruefeBrauchbar(t / "mess", "ohne Abbruch");
  fs::remove_all(t / "mess");

  constexpr int Momente = 25;
  for (int i = 1; i <= Momente; ++i) {
    const std::string ort = t / ("ablage" + std::to_string(i));
    ASSERT_EQ(Befehl("cp -a '" + vorlage + "' '" + ort + "'"), 0);
    const pid_t kind = Starte(ort, quelle, neu);
    std::this_thread::sleep_for(dauer * i / (Momente + 1));
    ::kill(kind, SIGKILL);
    Warte(kind);
    const std::string moment = "Moment " + std::to_string(i) + "/" + std::to_string(Momente);
    PruefeBrauchbar(ort, moment);
    EXPECT_EQ(Warte(Starte(ort, quelle, neu)), 0) << moment;
    PruefeBrauchbar(ort, moment + " nach Wiederholung");
    EXPECT_EQ(Ablage(ProduktVorgaben(ort)).LiesStand().Aktiv, "1.0.0.2") << moment;
    fs::remove_all(ort);
  }
  // Nothing outside the stores was touched.
  EXPECT_EQ(Bestand(quelle), quellbestand);
  std::set<std::string> oben;
  for (const auto& e : fs::directory_iterator(t.Pfad())) oben.insert(e.path().filename().string());
  EXPECT_EQ(oben, (std::set<std::string>{"quelle", "vorlage"}));
}

}  // namespace
}  // namespace ostrel::update
