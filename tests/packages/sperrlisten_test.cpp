/*
 * Checks revocation answers at two levels. The static functions of Sperrliste judge the bytes of
 * one list against an issuer and a certificate at a fixed time, without a network. Sperrlisten is
 * then run against a local server process: it takes the list addresses from a certificate,
 * downloads over HTTP and keeps lists in a cache. Server and generated certificates are shared by
 * the whole suite, while a fixture object brings a new service with an empty cache and a clock of
 * its own. Request counts therefore outlive a test and are compared as differences.
 */
#include "packages/sperrlisten.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "testhilfe.h"

namespace ostrel::packages {
namespace {

using test::LiesDatei;
using test::Pki;
using test::Pruefzeit;
using test::Z;

// ----- one list -----------------------------------------------------------------------

TEST(Sperrliste, AnswersFromOneListAtTheGivenTime) {
  struct Fall {
    const char* liste;
    const char* aussteller;
    const char* zertifikat;
    Sperrstand stand;
  };
  // Rows work in pairs: blatt_gesperrt is Gesperrt under crl_gut but Gut under crl_leer, so the
  // list decides and not the certificate. The two kuenftig rows place the tolerance for a list
  // dated ahead of the clock between nine and eleven minutes. A list that cannot be used for the
  // issuer gives Unbekannt, not Gut.
  const Fall faelle[] = {
      {"crl_gut", "zwischen", "blatt", Sperrstand::Gut},
      {"crl_gut", "zwischen", "blatt_gesperrt", Sperrstand::Gesperrt},
      {"crl_leer", "zwischen", "blatt_gesperrt", Sperrstand::Gut},
      {"crl_ohne_naechste", "zwischen", "blatt", Sperrstand::Gut},
      {"crl_fuehrende_null", "zwischen", "blatt_gesperrt", Sperrstand::Gesperrt},
      {"crl_sha384", "zwischen", "blatt_gesperrt", Sperrstand::Gesperrt},
      {"crl_sha512", "zwischen", "blatt_gesperrt", Sperrstand::Gesperrt},
      {"crl_ec384", "zwischen_ec", "blatt_unter_ec", Sperrstand::Gesperrt},
      {"crl_ec256", "zwischen_ec", "blatt_unter_ec", Sperrstand::Gut},
      {"crl_ec512", "zwischen_ec", "blatt_unter_ec", Sperrstand::Gut},
      {"crl_kuenftig_9min", "zwischen", "blatt", Sperrstand::Gut},
      {"crl_kuenftig_11min", "zwischen", "blatt", Sperrstand::Unbekannt},
      {"crl_abgelaufen", "zwischen", "blatt", Sperrstand::Unbekannt},
      {"crl_fremder_schluessel", "zwischen", "blatt", Sperrstand::Unbekannt},
      {"crl_andere_kodierung", "zwischen", "blatt", Sperrstand::Unbekannt},
      {"crl_unbekannter_algorithmus", "zwischen", "blatt", Sperrstand::Unbekannt},
      {"crl_nachgestellt", "zwischen", "blatt", Sperrstand::Unbekannt},
      {"crl_gut", "root", "blatt", Sperrstand::Unbekannt},          // another issuer
      {"crl_ec384", "zwischen", "blatt_gesperrt", Sperrstand::Unbekannt},  // an EC list for an RSA issuer
  };
  for (const Fall& f : faelle) {
    // Declared inside the loop, so a value reported for one list cannot leak into the check of the
    // next row.
    std::optional<Zeitpunkt> naechste;
    const Sperrstand s = Sperrliste::Pruefe(LiesDatei(Pki(std::string(f.liste) + ".crl")), Z(f.aussteller), Z(f.zertifikat),
                                            Pruefzeit(), naechste);
    EXPECT_EQ(s, f.stand) << f.liste << " " << f.zertifikat;
    // Without a usable answer there must be no next update either, or a caller could take the time
    // for a valid one.
    if (s == Sperrstand::Unbekannt) {
      EXPECT_FALSE(naechste) << f.liste;
    }
  }
}

TEST(Sperrliste, ReportsTheNextUpdate) {
  std::optional<Zeitpunkt> naechste;
  Sperrliste::Pruefe(LiesDatei(Pki("crl_gut.crl")), Z("zwischen"), Z("blatt"), Pruefzeit(), naechste);
  EXPECT_EQ(naechste, Zeitpunkt::AusIso("2026-07-01T00:00:00Z"));
  // Reuses the variable that still holds the July date: a list without a next update has to clear
  // it, not just leave it alone.
  Sperrliste::Pruefe(LiesDatei(Pki("crl_ohne_naechste.crl")), Z("zwischen"), Z("blatt"), Pruefzeit(), naechste);
  EXPECT_FALSE(naechste);
}

TEST(Sperrliste, NeverRaisesForDamagedLists) {
  const Bytes gut = LiesDatei(Pki("crl_gut.crl"));
  std::optional<Zeitpunkt> n;
  EXPECT_EQ(Sperrliste::Pruefe({}, Z("zwischen"), Z("blatt"), Pruefzeit(), n), Sperrstand::Unbekannt);
  // Steps of three keep the run short while reaching the whole length of the list. At a given i
  // both a changed copy and a cut-off copy are tried.
  for (std::size_t i = 0; i < gut.size(); i += 3) {
    Bytes b = gut;
    // Flips two bits, so the byte is certain to differ: 0x30 becomes 0x71, for example.
    b[i] ^= 0x41;
    // A flipped byte may still decode, but never into a different signed answer.
    const Sperrstand s = Sperrliste::Pruefe(b, Z("zwischen"), Z("blatt"), Pruefzeit(), n);
    // blatt is not revoked in crl_gut, so Gesperrt here would mean that the damage itself produced
    // a revocation. Gut is let through.
    EXPECT_NE(s, Sperrstand::Gesperrt) << i;
    // Passes the first i bytes. As i stays below the size, the complete list is not among them,
    // and i = 0 gives an empty span.
    EXPECT_EQ(Sperrliste::Pruefe(ByteSpan(gut.data(), i), Z("zwischen"), Z("blatt"), Pruefzeit(), n), Sperrstand::Unbekannt);
  }
  // An absent certificate is a mistake of the caller and raises, unlike a damaged list, which
  // comes from outside and gives Unbekannt.
  EXPECT_THROW(Sperrliste::Pruefe(gut, Zertifikat(), Z("blatt"), Pruefzeit(), n), NullArgumentFehler);
  EXPECT_THROW(Sperrliste::Pruefe(gut, Z("zwischen"), Zertifikat(), Pruefzeit(), n), NullArgumentFehler);
}

TEST(Sperrliste, ShortensIntegersToTheirSignificantBytes) {
  const Bytes a{0, 0, 0x8A, 0x5E}, b{0, 0}, c{0x05};
  // Begin and end come from two separate calls, so they form one range only if Kurz returns a view
  // into its argument. Returning a copy would break these lines.
  EXPECT_EQ(Bytes(Sperrliste::Kurz(a).begin(), Sperrliste::Kurz(a).end()), (Bytes{0x8A, 0x5E}));
  // A zero keeps one byte: {0, 0} becomes {0}, not an empty span.
  EXPECT_EQ(Bytes(Sperrliste::Kurz(b).begin(), Sperrliste::Kurz(b).end()), (Bytes{0}));
  EXPECT_EQ(Bytes(Sperrliste::Kurz(c).begin(), Sperrliste::Kurz(c).end()), (Bytes{0x05}));
}

TEST(Sperrliste, FindsNoAddressWithoutTheExtension) { EXPECT_TRUE(Sperrliste::Adressen(Z("blatt")).empty()); }

// ----- the service with its cache, against a real server ---------------------------------

class SperrdienstTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test runs going on at the same time out of each other's directory.
    ordner_ = new std::string(std::string(OSTREL_BINARY_DIR) + "/tests/packages/sperrdienst-" + std::to_string(getpid()));
    // Has to come before the generator: the certificates contain the server's port, which is known
    // only once the server runs.
    server_ = new test::Sperrserver(*ordner_);
    const int rc = test::Fuehre({"/usr/bin/python3", std::string(OSTREL_SOURCE_DIR) + "/tools/testpki/testpki.py",
                                 "sperrdienst", "--pki", OSTREL_TESTPKI, "--port", std::to_string(server_->Port()), "--aus",
                                 *ordner_});
    ASSERT_EQ(rc, 0);
  }
  static void TearDownTestSuite() {
    // Stops the server and waits for its end, so it is gone before its directory is removed.
    delete server_;
    std::filesystem::remove_all(*ordner_);
    delete ordner_;
  }
  static Zertifikat C(const std::string& name) { return Zertifikat::AusDer(LiesDatei(*ordner_ + "/" + name + ".der")); }

  Zeitpunkt jetzt_ = Zeitpunkt::JetztUtc();
  // The lambda reads jetzt_ at the time of the call, so a test moves the service's clock by
  // assigning to jetzt_. Members are initialised in the order of declaration, so jetzt_ has to
  // stay above.
  Sperrlisten dienst_{std::make_shared<CurlHttpKlient>(), [this] { return jetzt_; }};
  const Zertifikat zwischen_ = Z("zwischen");
  const Zeitspanne sekunde_ = Zeitspanne::AusSekunden(1);

  // Static because SetUpTestSuite runs before a fixture object exists.
  static std::string* ordner_;
  static test::Sperrserver* server_;
};
std::string* SperrdienstTest::ordner_ = nullptr;
test::Sperrserver* SperrdienstTest::server_ = nullptr;

TEST_F(SperrdienstTest, DownloadsAListOnceAndAnswersFromTheCache) {
  const int vorher = server_->Abrufe("/crl/gut.crl");
  EXPECT_EQ(dienst_.Pruefe(C("cdp_gut"), zwischen_, sekunde_), Sperrstand::Gut);
  // A different certificate that names the same list: it is answered from the copy fetched for
  // cdp_gut, so three questions cost one download.
  EXPECT_EQ(dienst_.Pruefe(C("cdp_gesperrt"), zwischen_, sekunde_), Sperrstand::Gesperrt);
  EXPECT_EQ(dienst_.Pruefe(C("cdp_gut"), zwischen_, sekunde_), Sperrstand::Gut);
  EXPECT_EQ(server_->Abrufe("/crl/gut.crl"), vorher + 1);
  EXPECT_EQ(dienst_.ImCache(), 1u);
}

TEST_F(SperrdienstTest, UsesAnAddressInUpperCaseLikeALowerCaseOne) {
  EXPECT_EQ(Sperrliste::Adressen(C("cdp_grossschreibung")).size(), 1u);
  EXPECT_EQ(dienst_.Pruefe(C("cdp_grossschreibung"), zwischen_, sekunde_), Sperrstand::Gut);
}

TEST_F(SperrdienstTest, IgnoresAddressesThatAreNotHttp) {
  EXPECT_TRUE(Sperrliste::Adressen(C("cdp_ldap_datei")).empty());
  // With no usable address nothing can be fetched, and the answer must be Unbekannt rather than
  // Gut.
  EXPECT_EQ(dienst_.Pruefe(C("cdp_ldap_datei"), zwischen_, sekunde_), Sperrstand::Unbekannt);
}

TEST_F(SperrdienstTest, TriesTheNextAddressAfterAFailure) {
  // 404, no answer within the time-out, 16 MiB + 1 byte, and then a good list.
  EXPECT_EQ(Sperrliste::Adressen(C("cdp_ausweich")).size(), 4u);
  // The good list comes last, after an address that uses up its time-out, so one slow server must
  // leave time for the addresses behind it.
  EXPECT_EQ(dienst_.Pruefe(C("cdp_ausweich"), zwischen_, sekunde_), Sperrstand::Gut);
  EXPECT_EQ(dienst_.Pruefe(C("cdp_nur_kaputt"), zwischen_, sekunde_), Sperrstand::Unbekannt);
  // Failed downloads leave no entry; the one list counted here is the good one.
  EXPECT_EQ(dienst_.ImCache(), 1u);
}

TEST_F(SperrdienstTest, DropsAListThatExpired) {
  EXPECT_EQ(dienst_.Pruefe(C("cdp_abgelaufen"), zwischen_, sekunde_), Sperrstand::Unbekannt);
  // A list that gives no usable answer must not take up a place in the cache.
  EXPECT_EQ(dienst_.ImCache(), 0u);
}

TEST_F(SperrdienstTest, KeepsAListWithoutNextUpdateForAnHour) {
  const std::string pfad = "/crl/ohne_naechste.crl";
  const int vorher = server_->Abrufe(pfad);
  const Zeitpunkt start = jetzt_;
  EXPECT_EQ(dienst_.Pruefe(C("cdp_ohne_naechste"), zwischen_, sekunde_), Sperrstand::Gut);
  jetzt_ = start + Zeitspanne::AusMinuten(59);
  EXPECT_EQ(dienst_.Pruefe(C("cdp_ohne_naechste"), zwischen_, sekunde_), Sperrstand::Gut);
  EXPECT_EQ(server_->Abrufe(pfad), vorher + 1);
  // Counted from the first download. The use at 59 minutes must not prolong the hour, or no second
  // request would be seen here.
  jetzt_ = start + Zeitspanne::AusMinuten(61);
  EXPECT_EQ(dienst_.Pruefe(C("cdp_ohne_naechste"), zwischen_, sekunde_), Sperrstand::Gut);
  EXPECT_EQ(server_->Abrufe(pfad), vorher + 2);
}

TEST_F(SperrdienstTest, KeepsAListAtMostADay) {
  const std::string pfad = "/crl/drei_tage.crl";
  const int vorher = server_->Abrufe(pfad);
  const Zeitpunkt start = jetzt_;
  EXPECT_EQ(dienst_.Pruefe(C("cdp_drei_tage"), zwischen_, sekunde_), Sperrstand::Gut);
  // 23 hours 59 minutes after the download the copy is still used; two minutes later, past the
  // day, the list is fetched again.
  jetzt_ = start + Zeitspanne::AusStunden(24) - Zeitspanne::AusMinuten(1);
  EXPECT_EQ(dienst_.Pruefe(C("cdp_drei_tage"), zwischen_, sekunde_), Sperrstand::Gut);
  EXPECT_EQ(server_->Abrufe(pfad), vorher + 1);
  jetzt_ = start + Zeitspanne::AusStunden(24) + Zeitspanne::AusMinuten(1);
  EXPECT_EQ(dienst_.Pruefe(C("cdp_drei_tage"), zwischen_, sekunde_), Sperrstand::Gut);
  EXPECT_EQ(server_->Abrufe(pfad), vorher + 2);
}

TEST_F(SperrdienstTest, EmptiesAFullCacheBeforeTheNextList) {
  for (int i = 0; i < 64; ++i) {
    // Pads to two digits: 7 gives cdp_07 and 12 gives cdp_12.
    const std::string name = (i < 10 ? "cdp_0" : "cdp_") + std::to_string(i);
    ASSERT_EQ(dienst_.Pruefe(C(name), zwischen_, sekunde_), Sperrstand::Gut) << name;
  }
  EXPECT_EQ(dienst_.ImCache(), 64u);
  // The 65th list finds 64 entries. The cache is cleared as a whole and then takes the new one,
  // which leaves 1 and not 64.
  EXPECT_EQ(dienst_.Pruefe(C("cdp_64"), zwischen_, sekunde_), Sperrstand::Gut);
  EXPECT_EQ(dienst_.ImCache(), 1u);
}

TEST_F(SperrdienstTest, FetchesWithinTheSizeAndTimeLimits) {
  const std::string b = server_->Basis();
  // The limit is inclusive: exactly 16,777,216 bytes are accepted.
  EXPECT_EQ(dienst_.Hole(b + "/genau", Zeitspanne::AusSekunden(10))->size(), 16u * 1024 * 1024);
  EXPECT_FALSE(dienst_.Hole(b + "/gross", Zeitspanne::AusSekunden(10)));
  // Here the size cannot be refused from an announced length, so the bytes have to be counted as
  // they arrive.
  EXPECT_FALSE(dienst_.Hole(b + "/gross_ohne_laenge", Zeitspanne::AusSekunden(10)));
  EXPECT_FALSE(dienst_.Hole(b + "/status/404", sekunde_));
  EXPECT_FALSE(dienst_.Hole(b + "/status/500", sekunde_));
  EXPECT_FALSE(dienst_.Hole(b + "/langsam", Zeitspanne::AusMillisekunden(300)));
  EXPECT_EQ(dienst_.Hole(b + "/umleitung/crl/gut.crl", sekunde_), LiesDatei(*ordner_ + "/gut.crl"));
  // The restriction to HTTP holds for the target of a redirect as well as for the address first
  // given.
  EXPECT_FALSE(dienst_.Hole(b + "/umleitung_ftp", sekunde_));
  EXPECT_FALSE(dienst_.Hole("file:///etc/hostname", sekunde_));
  // A refused connection is reported like a bad status, as an empty result and not as an
  // exception.
  EXPECT_FALSE(dienst_.Hole("http://127.0.0.1:1/nichts", sekunde_));
}

TEST_F(SperrdienstTest, FollowsARedirectToAList) {
  EXPECT_EQ(dienst_.Pruefe(C("cdp_umleitung"), zwischen_, sekunde_), Sperrstand::Gut);
  EXPECT_EQ(dienst_.Pruefe(C("cdp_umleitung_ftp"), zwischen_, sekunde_), Sperrstand::Unbekannt);
}

TEST(Sperrlisten, RefusesAbsentArguments) {
  // Written as try and catch because the parameter name is checked too. FAIL ends the test if
  // nothing is thrown.
  try {
    Sperrlisten s(nullptr);
    FAIL();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "http");
  }
  Sperrlisten s(std::make_shared<CurlHttpKlient>());
  try {
    s.Pruefe(Zertifikat(), Z("zwischen"), Zeitspanne::AusSekunden(1));
    FAIL();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "zertifikat");
  }
  try {
    // blatt has no list address, so the issuer must be checked before a certificate without
    // addresses is answered with Unbekannt.
    s.Pruefe(Z("blatt"), Zertifikat(), Zeitspanne::AusSekunden(1));
    FAIL();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "aussteller");
  }
}

}  // namespace
}  // namespace ostrel::packages
