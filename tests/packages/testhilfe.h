/*
 * Loads certificates, lists and packages by short name, runs helper programs to their end, and
 * keeps a server process alive as long as its object exists. Both ways of starting a process use
 * posix_spawn with pipes, and the order in which pipe ends are closed matters. Fuehre reads output
 * up to end of file, while Sperrserver reads a single line, the port, and then holds the server's
 * input open.
 */
#pragma once
// Shared fixtures of the package tests: the generated test PKI (tools/testpki, run by
// the build into OSTREL_TESTPKI) and the local revocation-list server.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "packages/paketsignatur.h"

extern char** environ;

namespace ostrel::packages::test {

inline std::string Pki(const std::string& name) { return std::string(OSTREL_TESTPKI) + "/" + name; }
inline std::string Paket(const std::string& name) { return Pki("pakete/" + name + ".zip"); }

inline Bytes LiesDatei(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  // An absent file must raise: empty bytes would look like a damaged list and satisfy tests that
  // expect a refusal.
  if (!f) throw std::runtime_error("fehlt: " + pfad);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline Zertifikat Z(const std::string& name) { return Zertifikat::AusDer(LiesDatei(Pki(name + ".der"))); }

// Inside every normal validity period of the test PKI; the lists are current then.
inline Zeitpunkt Pruefzeit() { return *Zeitpunkt::AusIso("2026-06-01T12:00:00Z"); }

inline std::shared_ptr<const Vertrauen> TestVertrauen(Sperrstand stand = Sperrstand::Gut,
                                                      std::optional<Zeitpunkt> zeit = Pruefzeit()) {
  return std::make_shared<const Vertrauen>(std::vector<Zertifikat>{Z("root")},
                                           [stand](const Zertifikat&, const Zertifikat&) { return stand; },
                                           Vertrauen::StandardZeitlimit, zeit);
}

// Runs a program with arguments, no shell; its exit code.
inline int Fuehre(const std::vector<std::string>& argumente, std::string* ausgabe = nullptr) {
  int rohr[2];
  if (pipe(rohr) != 0) return -1;
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 1);
  // Error output goes into the same pipe, so ausgabe holds both streams in the order written.
  posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 2);
  posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
  std::vector<char*> argv;
  for (const auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so the first argument has to be a path, and the list must
  // not be empty.
  const int r = posix_spawn(&pid, argv[0], &aktionen, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&aktionen);
  // The parent's write end must be closed before reading, or the loop below would never see end of
  // file.
  close(rohr[1]);
  std::string text;
  char puffer[4096];
  // Read before waiting: a child that fills the pipe would block, and waitpid would then not
  // return.
  for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;) text.append(puffer, static_cast<std::size_t>(n));
  close(rohr[0]);
  if (r != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (ausgabe) *ausgabe = text;
  // A program ended by a signal has no exit code and gives -1, as does a failed start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The revocation-list server on 127.0.0.1 with a port chosen when it starts, and the
// certificates whose distribution points name that port.
class Sperrserver {
 public:
  explicit Sperrserver(const std::string& ordner) : ordner_(ordner) {
    int ein[2], aus[2];
    if (pipe(ein) != 0 || pipe(aus) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, ein[0], 0);
    posix_spawn_file_actions_adddup2(&aktionen, aus[1], 1);
    posix_spawn_file_actions_addclose(&aktionen, ein[1]);
    posix_spawn_file_actions_addclose(&aktionen, aus[0]);
    const std::string skript = std::string(OSTREL_SOURCE_DIR) + "/tools/testpki/sperrserver.py";
    std::vector<std::string> a{"/usr/bin/python3", skript, "--ordner", ordner};
    std::vector<char*> argv;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &aktionen, nullptr, argv.data(), environ) != 0) throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&aktionen);
    close(ein[0]);
    close(aus[1]);
    eingabe_ = ein[1];
    // Keeps programs started later from inheriting this end. An inherited copy would hold the
    // server's input open after the destructor closes it.
    fcntl(eingabe_, F_SETFD, FD_CLOEXEC);
    // The server's first line is its port, so the constructor blocks until it is printed. stoi
    // raises if the line does not start with a number.
    std::string zeile;
    char c;
    while (read(aus[0], &c, 1) == 1 && c != '\n') zeile += c;
    close(aus[0]);
    port_ = std::stoi(zeile);
  }
  ~Sperrserver() {
    close(eingabe_);  // the server ends when its input closes
    kill(pid_, SIGTERM);
    int status;
    // Collects the child, so no zombie stays behind and the process has ended when the destructor
    // returns.
    waitpid(pid_, &status, 0);
  }
  int Port() const { return port_; }
  std::string Basis() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // How often the server was asked for `pfad` (with its query).
  int Abrufe(const std::string& pfad) const;

 private:
  std::string ordner_;
  pid_t pid_ = 0;
  // Nothing is written here; the open end alone keeps the server running.
  int eingabe_ = -1;
  int port_ = 0;
};

inline int Sperrserver::Abrufe(const std::string& pfad) const {
  CurlHttpKlient http;
  std::string text;
  // The path is the query of the counter address, as in /zaehler?/crl/gut.crl. The reply may
  // arrive in pieces, so they are joined before the number is read.
  http.Hole(Basis() + "/zaehler?" + pfad, std::chrono::seconds(5), [](const HttpKopf&) { return true; },
            [&](ByteSpan b) {
              text.append(reinterpret_cast<const char*>(b.data()), b.size());
              return true;
            });
  return std::stoi(text);
}

}  // namespace ostrel::packages::test
