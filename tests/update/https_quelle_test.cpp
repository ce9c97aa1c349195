// The HTTPS source against a real HTTPS server on 127.0.0.1 whose certificate is
// issued by a CA that the fixture makes with the openssl command line.

#include <gtest/gtest.h>

#include <type_traits>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/fehler.h"
#include "tests/update/test_hilfen.h"
#include "base/dateien.h"
#include "update/quellen.h"

namespace ostrel::update {
namespace {

using test::Befehl;
using test::Da;
using test::Lies;
using test::Schreibe;
using test::TempOrdner;

// Root passes every permission check through CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH.
// Capabilities belong to a thread, and curl's callbacks run on the calling thread, so
// for the life of this object the calling thread gives up those two in its effective set
// (they stay permitted and come back afterwards); a folder with mode 0500 then refuses
// this thread as it refuses anyone else.
class OhneRechteUebergehen {
 public:
  OhneRechteUebergehen() {
    kopf_.version = _LINUX_CAPABILITY_VERSION_3;
    if (::syscall(SYS_capget, &kopf_, vorher_) != 0) return;
    __user_cap_data_struct ohne[2] = {vorher_[0], vorher_[1]};
    ohne[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
    gesetzt_ = ::syscall(SYS_capset, &kopf_, ohne) == 0;
  }
  ~OhneRechteUebergehen() {
    if (gesetzt_) ::syscall(SYS_capset, &kopf_, vorher_);
  }
  bool Gesetzt() const { return gesetzt_; }

 private:
  __user_cap_header_struct kopf_{};
  __user_cap_data_struct vorher_[2]{};
  bool gesetzt_ = false;
};

constexpr const char* Sha64 = "ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789";

class HttpsQuelleTest : public ::testing::Test {
 protected:
  static inline TempOrdner* ordner = nullptr;
  static inline pid_t server = -1;
  static inline int port = 0;

  static void SetUpTestSuite() {
    ordner = new TempOrdner();
    const std::string o = ordner->Pfad();
    ASSERT_EQ(test::MacheTestCa(o), 0);  // made fresh each run
    Schreibe(o + "/web/ziel.json", R"({"fassung": "1.0.0.2"})");
    Schreibe(o + "/web/fassungen/1.0.0.2/osx-arm64.json",
             std::string(R"({"datei": "paket.zip", "sha256": ")") + Sha64 + R"(", "einzeldateien": true})");
    Schreibe(o + "/web/fassungen/1.0.0.2/osx-x64.json", R"({"datei": "sub/paket.zip", "sha256": "00"})");
    Schreibe(o + "/web/dateien/abc", "Inhalt der Datei");
    for (const char* n : {"endlos", "gross", "tropf"}) Schreibe(o + "/web/dateien/" + n, "Inhalt der Datei");
    Schreibe(o + "/web/dateien/langsam", std::string(12 * 1024, 'l'));
    Schreibe(o + "/web/verhalten.json", R"({"/dateien/endlos": "endlos", "/dateien/gross": "gross",
                                            "/dateien/tropf": "tropf", "/dateien/langsam": "langsam"})");
    Schreibe(o + "/web/a/b/ziel.json", R"({"fassung": "not a version"})");
    Schreibe(o + "/web/gross/ziel.json", std::string(R"({"fassung": "1.0.0.2", "x": ")") + std::string(2 << 20, 'x') + "\"}");

    int aus[2];
    ASSERT_EQ(::pipe(aus), 0);
    server = ::fork();
    if (server == 0) {
      ::dup2(aus[1], 1);
      ::close(aus[0]);
      const std::string skript = std::string(OSTREL_SOURCE_DIR) + "/tests/update/https_server.py";
      const std::string cert = o + "/server.pem", key = o + "/server.key", web = o + "/web";
      ::execl("/usr/bin/python3", "python3", skript.c_str(), cert.c_str(), key.c_str(), web.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(aus[1]);
    FILE* f = ::fdopen(aus[0], "r");
    ASSERT_EQ(std::fscanf(f, "PORT %d", &port), 1);
    std::fclose(f);
  }

  static void TearDownTestSuite() {
    if (server > 0) {
      ::kill(server, SIGTERM);
      ::waitpid(server, nullptr, 0);
    }
    delete ordner;
  }

  static std::string Adresse(const std::string& pfad = "") { return "https://127.0.0.1:" + std::to_string(port) + "/" + pfad; }
  // The test settings; `mitCa` false leaves the client with the system's roots only.
  static HttpsEinstellungen Test(bool mitCa = true) {
    HttpsEinstellungen e;
    if (mitCa) e.CaDatei = ordner->Pfad() + "/ca.pem";
    e.Untaetigkeit = std::chrono::milliseconds(1500);
    return e;
  }

  std::stop_source stopp;
};

TEST_F(HttpsQuelleTest, ReadsTheNewestOrderOfAPlatform) {
  HttpsQuelle q(Adresse(), Test());
  const ZielAntwort a = q.Ziel("osx-arm64", stopp.get_token());
  EXPECT_TRUE(a.Beantwortet);
  ASSERT_TRUE(a.Auftrag);
  EXPECT_EQ(a.Auftrag->Fassung, "1.0.0.2");
  EXPECT_EQ(a.Auftrag->Url, "fassungen/1.0.0.2/paket.zip");
  EXPECT_EQ(a.Auftrag->Sha256, "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789");
  EXPECT_TRUE(a.Auftrag->Einzeldateien);
}

TEST_F(HttpsQuelleTest, AnswersWithoutOrderForMissingOrInvalidDocuments) {
  struct Fall {
    std::string basis, rid;
    bool beantwortet;
  } faelle[] = {
      {"status/404/", "osx-arm64", true},    // no ziel.json: reachable, offers nothing
      {"status/500/", "osx-arm64", false},   // other error status: not reachable
      {"", "linux-x64", true},               // order file missing
      {"", "osx-x64", true},                 // order breaks a rule
      {"a/b", "osx-arm64", true},            // ziel.json names no version (and /a/b resolves below b)
      {"gross/", "osx-arm64", true},         // answer above the JSON cap is not read
  };
  for (const auto& f : faelle) {
    HttpsQuelle q(Adresse(f.basis), Test());
    const ZielAntwort a = q.Ziel(f.rid, stopp.get_token());
    EXPECT_FALSE(a.Auftrag) << f.basis << " " << f.rid;
    EXPECT_EQ(a.Beantwortet, f.beantwortet) << f.basis << " " << f.rid;
  }
}

TEST_F(HttpsQuelleTest, TrustsTheTestCaOnlyThroughTheSetting) {
  HttpsQuelle q(Adresse(), Test(false));
  EXPECT_EQ(q.Ziel("osx-arm64", stopp.get_token()), (ZielAntwort{std::nullopt, false}));
  TempOrdner t;
  EXPECT_FALSE(q.Holen("dateien/abc", t / "x", stopp.get_token()));
  EXPECT_FALSE(Da(t / "x"));
}

TEST_F(HttpsQuelleTest, DownloadsFollowStatusAndLengthRules) {
  struct Fall {
    std::string pfad;
    bool ergebnis;
    bool datei;  // whether the target file exists afterwards
    std::string inhalt;
  } faelle[] = {
      {"dateien/abc", true, true, "Inhalt der Datei"},
      {"status/404/x", false, false, ""},
      {"status/500/x", false, false, ""},
      {"kurz", false, true, std::string(50, 'x')},   // short against Content-Length
      {"ohnelaenge", true, true, std::string(70, 'y')},
      {"haengt", false, true, std::string(10, 'z')},  // stalled: ends by the inactivity limit
      {"umleitung/http:/192.0.2.1/dateien/abc", false, false, ""},
      {"nach-https/dateien/abc", true, true, "Inhalt der Datei"},
  };
  HttpsQuelle q(Adresse(), Test());
  for (const auto& f : faelle) {
    TempOrdner t;
    EXPECT_EQ(q.Holen(f.pfad, t / "ziel", stopp.get_token()), f.ergebnis) << f.pfad;
    EXPECT_EQ(Da(t / "ziel"), f.datei) << f.pfad;
    if (f.datei) {
      EXPECT_EQ(Lies(t / "ziel"), f.inhalt) << f.pfad;
    }
  }
}

TEST_F(HttpsQuelleTest, ABodyPastItsBoundIsCutOffAndATooSlowOneEnds) {
  struct Fall {
    std::string pfad;
    std::optional<std::int64_t> hoechstens;
    bool ergebnis;
    std::string inhalt;  // of the target afterwards (on failure: at most a start of it)
  } faelle[] = {
      {"dateien/abc", 16, true, "Inhalt der Datei"},
      {"dateien/abc", 15, false, ""},  // the announced length is past the bound: nothing is written
      {"dateien/gross", 16, false, ""},
      {"dateien/endlos", 16, false, "Inhalt der Datei"},  // no length announced: cut off at the piece past the bound
      {"dateien/tropf", 16, false, "Inhalt der Datei"},  // a byte every half second: below the rate
      {"dateien/langsam", 12 * 1024, true, std::string(12 * 1024, 'l')},  // 4 KiB/s for 3 s
  };
  HttpsEinstellungen e = Test();
  e.MindestRateFenster = std::chrono::seconds(1);
  HttpsQuelle q(Adresse(), e);
  for (const auto& f : faelle) {
    TempOrdner t;
    const auto beginn = std::chrono::steady_clock::now();
    EXPECT_EQ(q.Holen(f.pfad, t / "ziel", stopp.get_token(), f.hoechstens), f.ergebnis) << f.pfad;
    EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(6)) << f.pfad;
    const std::string da = Da(t / "ziel") ? Lies(t / "ziel") : "";
    if (f.ergebnis) {
      EXPECT_EQ(da, f.inhalt) << f.pfad;
    } else {
      EXPECT_TRUE(f.inhalt.starts_with(da)) << f.pfad;  // at most what the bound allows
      EXPECT_LE(da.size(), static_cast<std::size_t>(*f.hoechstens)) << f.pfad;
    }
  }
}

TEST_F(HttpsQuelleTest, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
  HttpsQuelle q(Adresse(), Test());
  OrdnerQuelle o(ordner->Pfad() + "/web");
  TempOrdner t;
  Schreibe(t / "draussen", "bleibt");
  for (BlockierendeQuelle* quelle : {static_cast<BlockierendeQuelle*>(&q), static_cast<BlockierendeQuelle*>(&o)}) {
    std::filesystem::remove(t / "ziel");
    std::filesystem::create_symlink(t / "draussen", t / "ziel");
    EXPECT_TRUE(quelle->Holen("dateien/abc", t / "ziel", stopp.get_token(), 16));
    EXPECT_EQ(Lies(t / "ziel"), "Inhalt der Datei");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(t / "ziel")));
    EXPECT_EQ(Lies(t / "draussen"), "bleibt");
  }
  // A folder source refuses a file past the bound before copying.
  std::filesystem::remove(t / "ziel");
  EXPECT_FALSE(o.Holen("dateien/abc", t / "ziel", stopp.get_token(), 15));
  EXPECT_FALSE(Da(t / "ziel"));
}

TEST_F(HttpsQuelleTest, ErrorStatusLeavesAnExistingTargetUntouched) {
  HttpsQuelle q(Adresse(), Test());
  TempOrdner t;
  Schreibe(t / "ziel", "alt");
  EXPECT_FALSE(q.Holen("status/404/x", t / "ziel", stopp.get_token()));
  EXPECT_EQ(Lies(t / "ziel"), "alt");
}

TEST_F(HttpsQuelleTest, RefusedPathsAreNeverRequested) {
  HttpsQuelle q(Adresse(), Test());
  TempOrdner t;
  for (const char* p : {"../x", "a\\b", "https://127.0.0.1/x", "/dateien/abc", "", "a//b"}) {
    EXPECT_FALSE(q.Holen(p, t / "ziel", stopp.get_token())) << p;
    EXPECT_FALSE(Da(t / "ziel")) << p;
  }
}

TEST_F(HttpsQuelleTest, RefusedPermissionOnTheTargetPropagates) {
  HttpsQuelle q(Adresse(), Test());
  TempOrdner t;
  ASSERT_EQ(::mkdir((t / "zu").c_str(), 0500), 0);
  OhneRechteUebergehen wieAndere;
  if (::geteuid() == 0) {
    ASSERT_TRUE(wieAndere.Gesetzt());
  }
  EXPECT_THROW(q.Holen("dateien/abc", t / "zu/ziel", stopp.get_token()), ZugriffVerweigert);
}

TEST_F(HttpsQuelleTest, CancellationPropagates) {
  HttpsQuelle q(Adresse(), Test());
  TempOrdner t;
  std::stop_source s;
  s.request_stop();
  EXPECT_THROW(q.Holen("dateien/abc", t / "ziel", s.get_token()), Abgebrochen);
  EXPECT_THROW(q.Ziel("osx-arm64", s.get_token()), Abgebrochen);
}

TEST(HttpsQuelleAdresse, AcceptsHttpsAndLoopbackHttpOnly) {
  struct Fall {
    const char* adresse;
    bool gut;
    const char* basis;
  } faelle[] = {
      {"https://example.org/a/b", true, "https://example.org/a/b/"},
      {"https://example.org", true, "https://example.org/"},
      {"http://127.0.0.1:8080/x/", true, "http://127.0.0.1:8080/x/"},
      {"http://localhost/", true, "http://localhost/"},
      {"http://[::1]/", true, "http://[::1]/"},
      {"http://example.org/", false, ""},
      {"ftp://example.org/", false, ""},
      {"file:///tmp/x", false, ""},
      {"kein url", false, ""},
  };
  for (const auto& f : faelle) {
    if (f.gut) {
      EXPECT_EQ(HttpsQuelle(std::string(f.adresse)).Basis(), f.basis);
    } else {
      try {
        HttpsQuelle q{std::string(f.adresse)};
        ADD_FAILURE() << f.adresse;
      } catch (const ArgumentFehler& e) {
        EXPECT_EQ(e.Meldung(), "Nur https (http nur lokal).") << f.adresse;
        EXPECT_EQ(e.Parameter(), "adresse");
      }
    }
  }
  // A missing address cannot be passed at all.
  static_assert(!std::is_constructible_v<HttpsQuelle, std::nullopt_t>);
}

}  // namespace
}  // namespace ostrel::update
