// The package-check hook on the real signature check, with packages signed by the
// test PKI (tools/testpki, made by the build into OSTREL_TESTPKI).

#include "update/paketpruefung.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "packages/paketsignatur.h"
#include "packages/vertrauen.h"
#include "tests/update/fassung_bau.h"
#include "tests/update/vorgaben.h"
#include "update/ablage.h"
#include "update/quellen.h"

namespace ostrel::update {
namespace {

using namespace test;
using packages::Sperrstand;
using packages::Vertrauen;
using packages::Zertifikat;

std::string Pki(const std::string& name) { return std::string(OSTREL_TESTPKI) + "/" + name; }
std::string Paket(const std::string& name) { return Pki("pakete/" + name + ".zip"); }

Zertifikat TestRoot() {
  const std::string der = Lies(Pki("root.der"));
  return Zertifikat::AusDer(packages::ByteSpan(reinterpret_cast<const std::uint8_t*>(der.data()), der.size()));
}

// Trust in the test root only, at a time inside every validity period of the test PKI,
// with revocation answered by `stand`.
std::shared_ptr<const Vertrauen> TestVertrauen(Sperrstand stand) {
  return std::make_shared<const Vertrauen>(std::vector<Zertifikat>{TestRoot()},
                                           [stand](const Zertifikat&, const Zertifikat&) { return stand; },
                                           Vertrauen::StandardZeitlimit, Zeitpunkt::AusIso("2026-06-01T12:00:00Z"));
}

std::optional<std::string> Pruefe(const Paketpruefung& p, const std::string& paket) {
  return p(paket, FassungsAuftrag{}, "osx-arm64", std::string(64, '0'));
}

std::string Abgelehnt(const std::string& grund) { return "Signatur ungültig (" + grund + ") – nicht ausgeführt."; }

TEST(Paketpruefungen, AcceptsTrustworthyPackagesAndNamesTheReasonOfEveryOther) {
  const Paketpruefung gut = Paketpruefungen::Ostrel(TestVertrauen(Sperrstand::Gut));
  struct Fall {
    std::string paket;
    std::optional<std::string> erwartet;
  } faelle[] = {
      {"gueltig", std::nullopt},
      {"gueltig_zeitstempel", std::nullopt},
      {"unsigniert", Abgelehnt("Das Paket ist nicht signiert.")},
      {"veraendert", Abgelehnt("„ordner/b.bin“ wurde verändert.")},
      {"falsche_signatur", Abgelehnt("Die Signatur passt nicht zum Inhaltsverzeichnis.")},
      {"fremde_wurzel", Abgelehnt("Die Kette des Herausgebers endet nicht bei einer vertrauten Wurzel.")},
      {"kein_zip", std::nullopt},  // prefix checked below
  };
  for (const auto& f : faelle) {
    const auto r = Pruefe(gut, Paket(f.paket));
    if (f.paket == "kein_zip") {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->rfind("Signatur ungültig (Das Paket ist kein gültiges ZIP: ", 0), 0u) << *r;
    } else {
      EXPECT_EQ(r, f.erwartet) << f.paket;
    }
  }
  // A missing file is a text too, never an exception.
  const auto fehlt = Pruefe(gut, Paket("gibt_es_nicht"));
  ASSERT_TRUE(fehlt);
  EXPECT_EQ(fehlt->rfind("Signatur ungültig (Die Datei lässt sich nicht lesen: ", 0), 0u) << *fehlt;
}

TEST(Paketpruefungen, RevocationDecidesOnlyWhenItAnswers) {
  // Unknown revocation is still trustworthy; a revoked signer is not.
  EXPECT_EQ(Pruefe(Paketpruefungen::Ostrel(TestVertrauen(Sperrstand::Unbekannt)), Paket("gueltig")), std::nullopt);
  EXPECT_EQ(Pruefe(Paketpruefungen::Ostrel(TestVertrauen(Sperrstand::Gesperrt)), Paket("gueltig")),
            Abgelehnt("Die Kette des Herausgebers: ein Zertifikat ist gesperrt."));
}

TEST(Paketpruefungen, WithoutTrustArgumentOnlyTheBuiltInRootIsTrusted) {
  // The test PKI's packages do not chain to the built-in root.
  EXPECT_EQ(Pruefe(Paketpruefungen::Ostrel(), Paket("gueltig")),
            Abgelehnt("Die Kette des Herausgebers endet nicht bei einer vertrauten Wurzel."));
  // With the test root added beside the built-in one, the same package passes (its
  // certificates name no revocation list, so revocation stays unknown: still trusted).
  const Zertifikat root = TestRoot();
  EXPECT_EQ(Pruefe(Paketpruefungen::Ostrel(Vertrauen::Ostrel({root})), Paket("gueltig")), std::nullopt);
  EXPECT_EQ(Pruefe(Paketpruefungen::Ostrel(Vertrauen::Ostrel({root})), Paket("unsigniert")),
            Abgelehnt("Das Paket ist nicht signiert."));
}

// A version package signed the way update sources are built (`testpki.py signiere`),
// installed through the store with the real check.
TEST(Paketpruefungen, StoreInstallsASignedVersionAndRefusesAnUnsignedOne) {
  TempOrdner t;
  const auto dateien = Dateien(4, "signiert");
  const std::string inhalt = t / "inhalt";
  Schreibe(inhalt + "/manifest.json", ManifestJson("1.0.0.1", dateien));
  const std::string quelle = t / "quelle";
  const auto unsigniert = BaueFassung(quelle, "1.0.0.1", dateien);  // the files and a bare ZIP
  const std::string signiert = quelle + "/fassungen/1.0.0.1/signiert.zip";
  ASSERT_EQ(Befehl("/usr/bin/python3 '" OSTREL_SOURCE_DIR "/tools/testpki/testpki.py' signiere --pki '" +
                   std::string(OSTREL_TESTPKI) + "' --ordner '" + inhalt + "' --aus '" + signiert + "'"),
            0);

  const Ablage ablage(ProduktVorgaben(t / "ablage", Paketpruefungen::Ostrel(TestVertrauen(Sperrstand::Gut))));
  OrdnerQuelle q(quelle);
  const Holen holen = [&](std::string sha, std::string ziel, std::stop_token ab) {
    return q.HolenAsync("dateien/" + sha, std::move(ziel), ab);
  };

  EXPECT_EQ(WarteAuf(ablage.AufnehmenEinzelnAsync(unsigniert.paket, unsigniert.auftrag, holen, {})),
            "Manifest 1.0.0.1: " + Abgelehnt("Das Paket ist nicht signiert."));
  EXPECT_TRUE(ablage.Installiert()->empty());

  FassungsAuftrag a = unsigniert.auftrag;
  a.Sha256 = Sha256Text(Lies(signiert));
  a.Url = "fassungen/1.0.0.1/signiert.zip";
  EXPECT_EQ(WarteAuf(ablage.AufnehmenEinzelnAsync(signiert, a, holen, {})), std::nullopt);
  EXPECT_EQ(*ablage.Installiert(), std::vector<std::string>{"1.0.0.1"});
}

}  // namespace
}  // namespace ostrel::update
