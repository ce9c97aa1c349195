/*
 * Checks that timestamp tokens are either accepted with a result or refused with one exact
 * message, which tells at which step the refusal came. Tokens are read from the test PKI and, in
 * the main table, judged against the same data file. Further tests cover the fraction of a second
 * in the time, truncated input, the form of certificate fingerprints and the mapping of hash
 * identifiers.
 */
#include "packages/zeitstempel.h"

#include <gtest/gtest.h>

#include <regex>

#include "testhilfe.h"

namespace ostrel::packages {
namespace {

using test::LiesDatei;
using test::Pki;
using test::Z;

struct Fall {
  const char* token;
  std::string fehler;  // "" for a valid token
};

TEST(PruefeToken, ChecksEveryStepInOrder) {
  // The rows 65536 and 65537 mark the size limit from both sides: the first is accepted, the
  // second refused before its contents matter. The messages are compared word for word, so a
  // changed text has to be changed here too.
  const Fall faelle[] = {
      {"gut", ""},
      {"ber", ""},
      {"openssl", ""},
      {"sha384_digest", ""},     // SHA-384 digest, SHA-256 imprint
      {"sha512_signatur", ""},   // sha512WithRSA named, verified with the SHA-256 digest
      {"rsa_signatur", ""},
      {"sha512_abdruck", ""},
      {"zwanzig_zertifikate", ""},
      {"65536", ""},
      {"65537", "Das Zeitstempel-Token fehlt oder ist zu gross."},
      {"kein_signeddata", "Das Zeitstempel-Token ist keine SignedData."},
      {"keine_tstinfo", "Das Zeitstempel-Token enthält keine TSTInfo."},
      {"zu_viele_zertifikate", "Das Zeitstempel-Token hat zu viele Zertifikate."},
      {"zwei_signierer", "Das Zeitstempel-Token hat mehr als eine Signatur."},
      {"ski", "Das Zeitstempel-Token nennt sein Zertifikat nicht über Aussteller und Seriennummer."},
      {"ohne_zertifikate", "Das Zertifikat der Zeitstempelstelle fehlt im Token."},
      {"unbekannter_hash", "Das Zeitstempel-Token benutzt ein unbekanntes Hashverfahren."},
      {"ohne_attribute", "Dem Zeitstempel-Token fehlen die signierten Attribute."},
      {"ecdsa_signatur", "Das Zeitstempel-Token ist nicht mit RSA signiert."},
      {"falsche_inhaltsart", "Die Inhaltsart des Zeitstempel-Tokens stimmt nicht."},
      {"falscher_hash", "Der Nachrichtenhash des Zeitstempel-Tokens stimmt nicht."},
      {"falsche_signatur", "Die Signatur des Zeitstempel-Tokens ist falsch."},
      {"ohne_eku", "Das Zertifikat der Zeitstempelstelle ist nicht für Zeitstempel bestimmt."},
      {"server_eku", "Das Zertifikat der Zeitstempelstelle ist nicht für Zeitstempel bestimmt."},
      // The authority's usage must be critical and name time stamping alone.
      {"unkritische_eku", "Das Zertifikat der Zeitstempelstelle ist nicht für Zeitstempel bestimmt."},
      {"weitere_eku", "Das Zertifikat der Zeitstempelstelle ist nicht für Zeitstempel bestimmt."},
      {"andere_daten", "Der Zeitstempel gilt für andere Daten."},
  };
  const Bytes daten = LiesDatei(Pki("zs_daten.bin"));
  for (const Fall& f : faelle) {
    const Bytes token = LiesDatei(Pki(std::string("zs_") + f.token + ".tsr"));
    // New for each row, so a result or message from the previous token cannot hide one that was
    // not set.
    std::optional<Zeitstempeltoken> ergebnis;
    std::optional<std::string> fehler;
    const bool gut = Zeitstempel::PruefeToken(token, daten, ergebnis, fehler);
    // Return value, message and result have to agree: true comes with a result and no message,
    // false with a message and no result.
    EXPECT_EQ(gut, f.fehler.empty()) << f.token;
    EXPECT_EQ(fehler.value_or(""), f.fehler) << f.token;
    EXPECT_EQ(ergebnis.has_value(), gut) << f.token;
    if (ergebnis) {
      // The authority must be the certificate that signed, also for a token that carries further
      // certificates.
      EXPECT_EQ(ergebnis->Stelle, Z("tsa")) << f.token;
      // A zero offset means the time is given in UTC.
      EXPECT_EQ(ergebnis->Zeit.get_Offset(), Zeitspanne()) << f.token;
    }
  }
}

TEST(PruefeToken, KeepsTheFractionOfGenTime) {
  std::optional<Zeitstempeltoken> e;
  std::optional<std::string> f;
  ASSERT_TRUE(Zeitstempel::PruefeToken(LiesDatei(Pki("zs_gut.tsr")), LiesDatei(Pki("zs_daten.bin")), e, f));
  // Half a second must survive as .5, neither dropped nor rounded to a full second.
  EXPECT_EQ(e->Zeit.ZuIso(), "2025-06-01T12:00:00.5+00:00");
  ASSERT_EQ(e->Zertifikate->size(), 1u);
  // Fixes the text up to the certificate; what follows "Stelle = " is left open.
  EXPECT_NE(e->ToString().find("Zeitstempeltoken { Zeit = 2025-06-01T12:00:00.5+00:00, Stelle = "), std::string::npos);
}

TEST(PruefeToken, RefusesEmptyOrMalformedTokensWithoutRaising) {
  std::optional<Zeitstempeltoken> e;
  std::optional<std::string> f;
  // Token and data are both empty, and the message is about the token: its size is checked before
  // the data are looked at.
  EXPECT_FALSE(Zeitstempel::PruefeToken({}, {}, e, f));
  EXPECT_EQ(f, "Das Zeitstempel-Token fehlt oder ist zu gross.");
  Bytes gut = LiesDatei(Pki("zs_gut.tsr"));
  // One byte, ten bytes, half, and all but the last byte. These pass the size check and must fail
  // while being decoded, so the message differs from that for an empty token.
  for (std::size_t n : {std::size_t{1}, std::size_t{10}, gut.size() / 2, gut.size() - 1}) {
    EXPECT_FALSE(Zeitstempel::PruefeToken(ByteSpan(gut.data(), n), {}, e, f)) << n;
    // The variable still holds the message of the call before, so the first round also shows that
    // it is replaced.
    EXPECT_EQ(f, "Das Zeitstempel-Token ist unlesbar.") << n;
    EXPECT_FALSE(e);
  }
}

TEST(Fingerabdruck, IsThirtyTwoUpperCaseHexPairs) {
  // 31 pairs with a colon and one without make 32 bytes in 95 characters. The anchors rule out a
  // trailing colon or extra text.
  const std::regex form("^([0-9A-F]{2}:){31}[0-9A-F]{2}$");
  for (const char* name : {"root", "blatt", "tsa", "blatt_ecdsa"})
    EXPECT_TRUE(std::regex_match(Zertifikatsbauer::Fingerabdruck(Z(name)), form)) << name;
  try {
    // A certificate without content raises, and the error names the parameter.
    Zertifikatsbauer::Fingerabdruck(Zertifikat());
    FAIL();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "z");
  }
}

TEST(HashName, KnowsTheThreeSha2Identifiers) {
  EXPECT_EQ(Zeitstempel::HashName("2.16.840.1.101.3.4.2.1"), Hashart::Sha256);
  EXPECT_EQ(Zeitstempel::HashName("2.16.840.1.101.3.4.2.2"), Hashart::Sha384);
  EXPECT_EQ(Zeitstempel::HashName("2.16.840.1.101.3.4.2.3"), Hashart::Sha512);
  // An identifier outside the three gives no value instead of raising, so the caller can turn it
  // into a message of its own.
  EXPECT_EQ(Zeitstempel::HashName("1.2.840.113549.2.5"), std::nullopt);
}

}  // namespace
}  // namespace ostrel::packages
