#pragma once
// Helpers of the installer engine's tests: version trees, update sources made by the
// source builder (tools/quellbau) with the test PKI, a local HTTPS server, the
// package check over the test root, and the stand-in starter.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/aufgabe.h"
#include "setup/installationsort.h"
#include "setup/quelleninhalt.h"
#include "tests/update/test_hilfen.h"
#include "update/fassungsnummer.h"
#include "update/modell.h"
#include "update/paketpruefung.h"
#include "packages/vertrauen.h"

namespace ostrel::setup::test {

using update::test::Befehl;
using update::test::Da;
using update::test::Lies;
using update::test::Schreibe;
using update::test::TempOrdner;

inline const std::string Pki = OSTREL_SETUP_PKI;
inline const std::string Starter = OSTREL_STARTER_PFAD;
inline const std::string Quellbau = std::string(OSTREL_SOURCE_DIR) + "/tools/quellbau/quellbau.py";

// One plugin of a version tree.
struct Plugin {
  Plugin(std::string id, std::vector<std::string> braucht = {}, std::string ordner = {})
      : Id(std::move(id)), Braucht(std::move(braucht)), Ordner(std::move(ordner)) {}
  std::string Id;
  std::vector<std::string> Braucht;
  std::string Ordner;  // folder name, the id when empty
};

// A version of the product as a plain directory tree.
class Baum {
 public:
  // With `grundstock` the two required programs and a library are there already.
  explicit Baum(std::string wurzel, bool grundstock = true) : wurzel_(std::move(wurzel)) {
    if (!grundstock) return;
    Datei("Ostrel.Studio.App", "#!/bin/sh\necho studio\n");
    Datei("host/Ostrel.Studio.Host", "host\n");
    Datei("lib/kern.dylib", std::string(3000, 'k'));
  }
  Baum& Datei(const std::string& pfad, const std::string& inhalt) {
    Schreibe(wurzel_ + "/" + pfad, inhalt);
    return *this;
  }
  Baum& Weg(const std::string& pfad) {
    std::filesystem::remove_all(wurzel_ + "/" + pfad);
    return *this;
  }
  Baum& Erweiterung(const Plugin& p, const std::string& fassung = "1.0.0") {
    std::string abh;
    for (const auto& b : p.Braucht) abh += (abh.empty() ? "" : ", ") + ("\"" + b + "\": \">=1.0\"");
    const std::string ordner = "erweiterungen/" + (p.Ordner.empty() ? p.Id : p.Ordner);
    Datei(ordner + "/erweiterung.json", "{\"id\": \"" + p.Id + "\", \"name\": \"Plugin " + p.Id +
                                            "\", \"version\": \"" + fassung + "\", \"einstieg\": \"" + p.Id +
                                            ".dll\", \"beschreibung\": \"Das Plugin " + p.Id +
                                            ".\", \"abhaengigkeiten\": {" + abh + "}}");
    Datei(ordner + "/" + p.Id + ".dll", std::string(1000, 'p') + p.Id + fassung);
    return *this;
  }
  Baum& Lasten(const std::string& json) { return Datei("installer/arbeitslasten.json", json); }
  const std::string& Pfad() const { return wurzel_; }

 private:
  std::string wurzel_;
};

// Runs the source builder; extra switches such as "--manipuliert".
inline void BaueQuelle(const Baum& baum, const std::string& quelle, const std::string& fassung,
                       const std::string& zusatz = "") {
  const std::string zeile = "/usr/bin/python3 '" + Quellbau + "' --baum '" + baum.Pfad() + "' --quelle '" + quelle +
                            "' --fassung " + fassung + " --pki '" + Pki + "' " + zusatz + " >/dev/null";
  ASSERT_EQ(Befehl(zeile), 0) << zeile;
}

// The package check over the test PKI's root.
inline update::Paketpruefung TestPruefung() {
  static const update::Paketpruefung pruefung = []() -> update::Paketpruefung {
    const std::string der = Lies(Pki + "/root.der");
    std::vector<packages::Zertifikat> wurzeln = {packages::Zertifikat::AusDer(
        packages::ByteSpan(reinterpret_cast<const std::uint8_t*>(der.data()), der.size()))};
    return update::Paketpruefungen::Ostrel(std::make_shared<const packages::Vertrauen>(wurzeln));
  }();
  return pruefung;
}

inline std::string Rid() { return update::Rid::get_Eigene(); }

// A local HTTPS server over a folder, with a test CA that only these tests trust.
class HttpsDienst {
 public:
  explicit HttpsDienst(std::string web) {
    const std::string o = ordner_.Pfad();
    if (update::test::MacheTestCa(o) != 0) throw std::runtime_error("Test-CA ließ sich nicht anlegen");
    int aus[2];
    if (::pipe(aus) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(aus[1], 1);
      ::close(aus[0]);
      const std::string skript = std::string(OSTREL_SOURCE_DIR) + "/tests/update/https_server.py";
      const std::string cert = o + "/server.pem", key = o + "/server.key";
      ::execl("/usr/bin/python3", "python3", skript.c_str(), cert.c_str(), key.c_str(), web.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(aus[1]);
    FILE* f = ::fdopen(aus[0], "r");
    if (std::fscanf(f, "PORT %d", &port_) != 1) throw std::runtime_error("Server meldet keinen Port");
    std::fclose(f);
  }
  ~HttpsDienst() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int get_Port() const { return port_; }
  std::string get_CaDatei() const { return ordner_.Pfad() + "/ca.pem"; }
  std::shared_ptr<update::IQuelle> Quelle() const {
    update::HttpsEinstellungen e;
    e.CaDatei = ordner_.Pfad() + "/ca.pem";
    e.Untaetigkeit = std::chrono::milliseconds(5000);
    return std::make_shared<update::HttpsQuelle>("https://127.0.0.1:" + std::to_string(port_) + "/", e);
  }

 private:
  TempOrdner ordner_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A load's outcome as the tests read it: the content or null, and the error text or absent.
using Geladen = std::pair<std::shared_ptr<const Quelleninhalt>, std::optional<std::string>>;
inline Geladen Zerlegt(LadeErgebnis r) {
  if (r) return {std::move(r).Wert(), std::nullopt};
  return {nullptr, r.Meldung()};
}

// Loads the newest content of a source into a fresh private cache folder below `unter`.
inline Geladen Lade(std::shared_ptr<update::IQuelle> q, const std::string& unter, std::stop_token abbruch = {}) {
  static int n = 0;
  return Zerlegt(WarteAuf(Quelleninhalt::LadeAsync(std::move(q), Rid(), TestPruefung(),
                                                   unter + "/zwischen-" + std::to_string(++n), abbruch)));
}

inline bool IstAusfuehrbar(const std::string& pfad) {
  struct stat st {};
  return ::stat(pfad.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
}

// Lines of a text file.
inline std::vector<std::string> Zeilen(const std::string& pfad) { return update::test::ZerlegeZeilen(Lies(pfad)); }

}  // namespace ostrel::setup::test
