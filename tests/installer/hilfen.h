#pragma once
// Helpers of the installer tests: running the executable with a scratch home, the demo
// update source (small form) signed with this build's demo root, version trees signed
// the same way, and reading the installer log.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/setup/hilfen.h"

extern char** environ;

namespace ostrel::installer::test {

// The engine tests' helpers (version trees, signed sources, files, scratch folders)
// serve these tests as they are.
using namespace setup::test;

inline const std::string Programm = OSTREL_INSTALLER_PFAD;
inline const std::string ProgrammTestCa = OSTREL_INSTALLER_TESTCA_PFAD;
inline const std::string Demoquelle = std::string(OSTREL_SOURCE_DIR) + "/tools/demo/demoquelle.py";
inline const std::string Gebrauch =
    "ostrel-studio-installer [--aendern] | --still [--arbeitslasten a,b] [--plugins p,q] [--desktop] | --still "
    "--aktualisieren|--reparieren|--entfernen  [--quelle <https-Adresse|Ordner>]";

struct Lauf {
  int code = -1;
  std::string aus;    // standard output
  std::string fehler; // standard error
  std::vector<std::string> Zeilen() const { return update::test::ZerlegeZeilen(aus); }
};

// A program started with exactly this environment (HOME, PATH and the extras) and not
// yet waited for; standard output and error are collected through files.
class Laufend {
 public:
  Laufend(const std::string& programm, const std::vector<std::string>& args, const std::string& heim,
          const std::vector<std::string>& zusatz = {}) {
    std::vector<std::string> umgebung = {"HOME=" + heim, "PATH=/usr/bin:/bin"};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* w = std::getenv(name)) umgebung.push_back(std::string(name) + "=" + w);
    umgebung.insert(umgebung.end(), zusatz.begin(), zusatz.end());
    std::vector<char*> argv = {const_cast<char*>(programm.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : umgebung) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, aus_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&aktionen, 2, fehler_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid_, programm.c_str(), &aktionen, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&aktionen);
  }
  Laufend(const Laufend&) = delete;
  Laufend& operator=(const Laufend&) = delete;
  ~Laufend() {
    if (pid_ > 0) Warte();
  }
  pid_t get_Pid() const { return pid_; }
  // Waits for the end at most this long (through a process descriptor, no polling);
  // absent when the program still runs.
  std::optional<Lauf> WarteHoechstens(std::chrono::milliseconds frist) {
    if (pid_ <= 0) return Warte();
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      const int r = ::poll(&p, 1, static_cast<int>(frist.count()));
      ::close(fd);
      if (r <= 0) return std::nullopt;
    }
    return Warte();
  }
  Lauf Warte() {
    Lauf l;
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
      l.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    l.aus = Lies(aus_);
    l.fehler = Lies(fehler_);
    return l;
  }

 private:
  TempOrdner t_;
  std::string aus_ = t_ / "aus", fehler_ = t_ / "fehler";
  pid_t pid_ = -1;
};

// Runs a program with exactly this environment and waits for it.
inline Lauf Starte(const std::string& programm, const std::vector<std::string>& args, const std::string& heim,
                   const std::vector<std::string>& zusatz = {}) {
  return Laufend(programm, args, heim, zusatz).Warte();
}

// A scratch home and the installer's paths below it.
class Heim {
 public:
  Heim() = default;
  // At a fixed path below the temp folder (see TempOrdner).
  explicit Heim(std::string_view name) : ordner_(name) {}
  const std::string& Pfad() const { return ordner_.Pfad(); }
  std::string Basis() const { return ordner_.Pfad() + "/Library/Application Support/Ostrel"; }
  std::string Protokoll() const { return Basis() + "/protokoll/installer.log"; }
  std::string Fassung(const std::string& v) const { return Basis() + "/produkte/studio/fassungen/" + v; }
  std::string Cache() const { return ordner_.Pfad() + "/.cache/ostrel-studio-installer"; }
  Lauf Installer(const std::vector<std::string>& args, const std::vector<std::string>& zusatz = {}) const {
    return Starte(Programm, args, Pfad(), zusatz);
  }
  // The plugin folders of an installed version.
  std::set<std::string> Plugins(const std::string& v) const {
    std::set<std::string> s;
    const std::string o = Fassung(v) + "/erweiterungen";
    if (!Da(o)) return s;
    for (const auto& e : std::filesystem::directory_iterator(o)) s.insert(e.path().filename().string());
    return s;
  }
  // The log lines without their time stamps; each stamp must have the log's form.
  std::vector<std::string> Protokolltexte() const {
    static const std::regex stempel(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} )");
    std::vector<std::string> texte;
    for (const auto& z : setup::test::Zeilen(Protokoll())) {
      EXPECT_TRUE(std::regex_search(z, stempel)) << z;
      texte.push_back(z.size() >= 20 ? z.substr(20) : z);
    }
    return texte;
  }
  // Nothing was installed: no store, no starter, no installer copy.
  bool Unberuehrt() const {
    return !Da(Basis() + "/produkte") && !Da(Basis() + "/ostrel") && !Da(Basis() + "/installer");
  }

 private:
  TempOrdner ordner_;
};

inline std::string DemoWurzel() { return std::string(OSTREL_BINARY_DIR) + "/ostrel-demo-root"; }

// The small demo source: made once per build tree by the build (tests/installer's
// CMakeLists.txt), otherwise once per test process; tests only read it, those that
// change a source work on a copy.
inline const std::string& DemoQuelle() {
#ifdef OSTREL_DEMOQUELLE_KLEIN
  static const std::string gebaut = OSTREL_DEMOQUELLE_KLEIN;
  if (std::filesystem::exists(gebaut + "/ziel.json")) return gebaut;
#endif
  static TempOrdner ordner;
  static const std::string quelle = [] {
    const std::string q = ordner / "quelle";
    const std::string zeile = "/usr/bin/python3 '" + Demoquelle + "' --build '" + std::string(OSTREL_BINARY_DIR) +
                              "' --quelle '" + q + "' --klein >/dev/null";
    if (Befehl(zeile) != 0) throw std::runtime_error("Die Demo-Quelle ließ sich nicht erzeugen: " + zeile);
    return q;
  }();
  return quelle;
}

inline std::string KopiereQuelle(const std::string& nach) {
  std::filesystem::copy(DemoQuelle(), nach, std::filesystem::copy_options::recursive);
  return nach;
}

// Damages the source's largest content file, the host program (no manifest the load
// reads), so installing it fails on its checksum.
inline void BeschaedigeGroessteDatei(const std::string& quelle) {
  std::string groesste;
  std::uintmax_t bytes = 0;
  for (const auto& e : std::filesystem::directory_iterator(quelle + "/dateien"))
    if (e.file_size() > bytes) bytes = e.file_size(), groesste = e.path().string();
  Schreibe(groesste, "kaputt");
}

inline void Freigabe(const std::string& quelle, const std::string& fassung) {
  ASSERT_EQ(Befehl("/usr/bin/python3 '" + Demoquelle + "' freigabe '" + quelle + "' " + fassung), 0);
}

// A version tree made into a source signed like the demo (the demo's signer).
inline void BaueDemoQuelle(const Baum& baum, const std::string& quelle, const std::string& fassung) {
  DemoQuelle();  // issues the demo signer once
  const std::string zeile = "/usr/bin/python3 '" + setup::test::Quellbau + "' --baum '" + baum.Pfad() +
                            "' --quelle '" + quelle + "' --fassung " + fassung + " --schluessel '" + DemoWurzel() +
                            "/demo-signierer.key' --zertifikat '" + DemoWurzel() + "/demo-signierer.der' >/dev/null";
  ASSERT_EQ(Befehl(zeile), 0) << zeile;
}

}  // namespace ostrel::installer::test
