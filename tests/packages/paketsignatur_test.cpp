/*
 * Checks the verdict on signed packages as a whole and then in its parts: the signature file,
 * publisher names, key usage, certificate chains and trust roots. The main table sends prepared
 * archives through Paketsignatur::Pruefe with one trust from ListenVertrauen, which answers
 * revocation from a generated list. The core form of Pruefe gets the two reserved files as bytes
 * and a counting callback, to show what is decided before files are unpacked. A fixed test time
 * keeps sentences with dates stable; a trust without one is judged by the real clock. Chain
 * verdicts are compared with those of the openssl program.
 */
#include "packages/paketsignatur.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/json.h"
#include "packages/krypto.h"
#include "testhilfe.h"

namespace ostrel::packages {
namespace {

using test::LiesDatei;
using test::Paket;
using test::Pki;
using test::Pruefzeit;
using test::TestVertrauen;
using test::Z;

// Revocation answered from the generated lists of the intermediate, at the test time.
std::shared_ptr<const Vertrauen> ListenVertrauen(std::optional<Zeitpunkt> zeit = Pruefzeit()) {
  // Static, so the list and the certificate are read once for the whole run and outlive each
  // Vertrauen whose callback uses them.
  static const Bytes liste = LiesDatei(Pki("crl_gut.crl"));
  static const Zertifikat zwischen = Z("zwischen");
  return std::make_shared<const Vertrauen>(
      std::vector<Zertifikat>{Z("root")},
      [](const Zertifikat& z, const Zertifikat& aussteller) {
        // The list speaks for certificates issued by zwischen; others, such as zwischen itself
        // under the root, count as not revoked.
        if (!(aussteller == zwischen)) return Sperrstand::Gut;
        std::optional<Zeitpunkt> naechste;
        // The list is judged at the fixed test time even when zeit is another time or absent, so
        // the date of a test run does not change the answer. naechste is required by the call and
        // not used.
        return Sperrliste::Pruefe(liste, aussteller, z, Pruefzeit(), naechste);
      },
      Vertrauen::StandardZeitlimit, zeit);
}

struct Fall {
  const char* paket;
  Pruefstufe stufe;
  std::string grund;  // "" for none
};

TEST(Pruefe, JudgesEveryPackageOfTheTable) {
  const std::string kette = "Die Kette des Herausgebers";
  const std::string lang = std::string(60, 'x') + "\u2026";
  // Neighbouring rows pin differences that are easy to lose. A checksum error in inhalt.json reads
  // "Das Paket ist kein gültiges ZIP: ...", while the same kind of damage in ordner/b.bin gives
  // the bare message. gross_klein shows that files match the table with regard to case,
  // doppelt_fall that two files differing only in case count as one path. Limits hold exactly: 1
  // MiB, 2000 files and 256 MiB pass, one more of each is refused.
  const Fall faelle[] = {
      {"gueltig", Pruefstufe::Gueltig, ""},
      {"gueltig_zeitstempel", Pruefstufe::Gueltig, ""},
      {"gueltig_gespeichert", Pruefstufe::Gueltig, ""},
      {"gueltig_verzeichnisse", Pruefstufe::Gueltig, ""},
      {"nur_reserviert", Pruefstufe::Gueltig, ""},
      {"inhalt_andere_schreibung", Pruefstufe::Gueltig, ""},
      {"inhalt_1mib", Pruefstufe::Gueltig, ""},
      {"zs_mit_kette", Pruefstufe::Gueltig, ""},
      {"ohne_organisation", Pruefstufe::Gueltig, ""},
      {"abgelaufen_zeitstempel", Pruefstufe::Gueltig, ""},
      {"dateien_2000", Pruefstufe::Gueltig, ""},
      {"bytes_256mib", Pruefstufe::Gueltig, ""},
      {"unsigniert", Pruefstufe::Unsigniert, "Das Paket ist nicht signiert."},
      {"unsigniert_leer", Pruefstufe::Unsigniert, "Das Paket ist nicht signiert."},
      {"ohne_inhalt", Pruefstufe::Ungueltig, "Dem Paket fehlt das Inhaltsverzeichnis."},
      {"inhalt_1mib_plus1", Pruefstufe::Ungueltig, "Inhaltsverzeichnis oder Signatur sind zu gross."},
      {"falsche_signatur", Pruefstufe::Ungueltig, "Die Signatur passt nicht zum Inhaltsverzeichnis."},
      {"ecdsa", Pruefstufe::Ungueltig, "Die Signatur passt nicht zum Inhaltsverzeichnis."},
      {"ohne_eku", Pruefstufe::Ungueltig, "Das Zertifikat ist nicht für Codesignatur bestimmt."},
      {"nur_server", Pruefstufe::Ungueltig, "Das Zertifikat ist nicht für Codesignatur bestimmt."},
      {"zs_ohne_eku", Pruefstufe::Ungueltig,
       "Zeitstempel: Das Zertifikat der Zeitstempelstelle ist nicht für Zeitstempel bestimmt."},
      {"zs_andere_daten", Pruefstufe::Ungueltig, "Zeitstempel: Der Zeitstempel gilt für andere Daten."},
      // An expired signer that may also stamp times must not date its own packages back.
      {"zs_vom_signierer", Pruefstufe::Ungueltig,
       "Zeitstempel: Das Zertifikat der Zeitstempelstelle ist nicht für Zeitstempel bestimmt."},
      {"zs_tief_verschachtelt", Pruefstufe::Ungueltig, "Zeitstempel: Das Zeitstempel-Token ist unlesbar."},
      {"zs_fremd", Pruefstufe::Ungueltig, "Die Kette der Zeitstempelstelle endet nicht bei einer vertrauten Wurzel."},
      {"zs_ohne_kette", Pruefstufe::Ungueltig, "Die Kette der Zeitstempelstelle endet nicht bei einer vertrauten Wurzel."},
      {"abgelaufen", Pruefstufe::Ungueltig, kette + ": ein Zertifikat war am 2026-06-01 nicht gültig."},
      {"kuenftig", Pruefstufe::Ungueltig, kette + ": ein Zertifikat war am 2026-06-01 nicht gültig."},
      {"gesperrt", Pruefstufe::Ungueltig, kette + ": ein Zertifikat ist gesperrt."},
      {"fremde_wurzel", Pruefstufe::Ungueltig, kette + " endet nicht bei einer vertrauten Wurzel."},
      {"ohne_zwischen", Pruefstufe::Ungueltig, kette + " endet nicht bei einer vertrauten Wurzel."},
      {"ku_mit_signatur", Pruefstufe::Gueltig, ""},
      {"ku_nur_verschluesselung", Pruefstufe::Ungueltig, kette + " ist ungültig (NotValidForUsage)."},
      {"zs_ku_nur_verschluesselung", Pruefstufe::Ungueltig, "Die Kette der Zeitstempelstelle ist ungültig (NotValidForUsage)."},
      {"schwach_sha1", Pruefstufe::Ungueltig, kette + " ist ungültig (HasWeakSignature)."},
      {"schwach_rsa1024", Pruefstufe::Ungueltig, kette + " ist ungültig (HasWeakSignature)."},
      {"zs_schwach_rsa1024", Pruefstufe::Ungueltig, "Die Kette der Zeitstempelstelle ist ungültig (HasWeakSignature)."},
      {"inhalt_kein_json", Pruefstufe::Ungueltig, "Das Inhaltsverzeichnis ist kein gültiges JSON."},
      {"inhalt_format_text", Pruefstufe::Ungueltig, "Das Paket lässt sich nicht prüfen (UngueltigeOperation)."},
      {"verzeichnis_doppelt", Pruefstufe::Ungueltig, "Das Inhaltsverzeichnis nennt einen Pfad doppelt."},
      {"veraendert", Pruefstufe::Ungueltig, "„ordner/b.bin“ wurde verändert."},
      {"extra", Pruefstufe::Ungueltig, "„zusatz.txt“ steht nicht im Inhaltsverzeichnis."},
      {"fehlend", Pruefstufe::Ungueltig, "„ordner/b.bin“ fehlt im Paket."},
      {"gross_klein", Pruefstufe::Ungueltig, "„A.txt“ steht nicht im Inhaltsverzeichnis."},
      {"doppelt", Pruefstufe::Ungueltig, "„a.txt“ steht doppelt im Paket."},
      {"doppelt_fall", Pruefstufe::Ungueltig, "„A.txt“ steht doppelt im Paket."},
      {"pfad_punktpunkt", Pruefstufe::Ungueltig, "„a/../b“: Der Pfad führt aus dem Paket."},
      {"pfad_absolut", Pruefstufe::Ungueltig, "„/a“: Der Pfad ist nicht relativ."},
      {"pfad_steuerzeichen", Pruefstufe::Ungueltig, "„a\x01" "b“: Der Pfad enthält Steuerzeichen."},
      {"pfad_zu_lang", Pruefstufe::Ungueltig, "„" + lang + "“: Der Pfad ist leer oder zu lang."},
      {"dateien_2001", Pruefstufe::Ungueltig, "Mehr als 2000 Einträge."},
      {"bytes_256mib_plus1", Pruefstufe::Ungueltig, "Mehr als 256 MiB entpackt."},
      {"beschaedigt", Pruefstufe::Ungueltig, "„ordner/b.bin“: Die Prüfsumme stimmt nicht."},
      {"beschaedigt_inhalt", Pruefstufe::Ungueltig, "Das Paket ist kein gültiges ZIP: „inhalt.json“: Die Prüfsumme stimmt nicht."},
      {"kein_zip", Pruefstufe::Ungueltig, "Das Paket ist kein gültiges ZIP: Die Datei ist kein ZIP-Archiv."},
  };
  const auto vertrauen = ListenVertrauen();
  for (const Fall& f : faelle) {
    const Pruefergebnis e = Paketsignatur::Pruefe(std::filesystem::path(Paket(f.paket)), vertrauen);
    EXPECT_EQ(e.Stufe, f.stufe) << f.paket << ": " << e.Grund.value_or("");
    // value_or makes an absent reason and an empty one look alike; the next test checks that a
    // valid package has none at all.
    EXPECT_EQ(e.Grund.value_or(""), f.grund) << f.paket;
    EXPECT_EQ(e.get_Vertrauenswuerdig(), f.stufe == Pruefstufe::Gueltig) << f.paket;
    if (f.stufe != Pruefstufe::Gueltig) {
      // For these stages the signer's fields stay absent, while the list is present but empty, so
      // it can be iterated without a null check.
      EXPECT_FALSE(e.Herausgeber || e.Fingerabdruck || e.Signiert) << f.paket;
      EXPECT_TRUE(e.Eintraege && e.Eintraege->empty()) << f.paket;
    }
  }
}

TEST(Pruefe, ReportsSignerTimeAndFilesOfAValidPackage) {
  const Pruefergebnis e = Paketsignatur::Pruefe(std::filesystem::path(Paket("gueltig_zeitstempel")), ListenVertrauen());
  ASSERT_EQ(e.Stufe, Pruefstufe::Gueltig);
  EXPECT_FALSE(e.Grund);
  EXPECT_EQ(e.Herausgeber, "mueller-soehne-gmbh");
  EXPECT_EQ(e.Fingerabdruck, Zertifikatsbauer::Fingerabdruck(Z("blatt")));
  EXPECT_EQ(e.Signiert, Zeitpunkt::AusIso("2025-06-01T12:00:00.5Z"));
  ASSERT_EQ(e.Eintraege->size(), 3u);
  EXPECT_EQ((*e.Eintraege)[2].Pfad, "ordner/b.bin");
  const Pruefergebnis ohne = Paketsignatur::Pruefe(std::filesystem::path(Paket("gueltig")), ListenVertrauen());
  EXPECT_FALSE(ohne.Signiert);
  // rfind at position 0 tests the beginning. An absent Grund prints as nothing between "Grund = "
  // and the comma.
  EXPECT_EQ(ohne.ToString().rfind("Pruefergebnis { Stufe = Gueltig, Grund = , Herausgeber = mueller-soehne-gmbh, ", 0), 0u);
  EXPECT_NE(ohne.ToString().find(", Vertrauenswuerdig = True }"), std::string::npos);
}

TEST(Pruefe, TrustsAPackageWhoseRevocationCouldNotBeChecked) {
  // The same package is Gueltig under ListenVertrauen; the unknown revocation alone moves the
  // stage to SperreNichtPruefbar, which still counts as trusted and keeps the file list.
  const Pruefergebnis e = Paketsignatur::Pruefe(std::filesystem::path(Paket("gueltig")), TestVertrauen(Sperrstand::Unbekannt));
  EXPECT_EQ(e.Stufe, Pruefstufe::SperreNichtPruefbar);
  EXPECT_EQ(e.Grund, "Die Sperre der Zertifikate liess sich nicht prüfen.");
  EXPECT_TRUE(e.get_Vertrauenswuerdig());
  EXPECT_EQ(e.Eintraege->size(), 3u);
}

TEST(Pruefe, JudgesAnExpiredSignerAtTheTimeStampOrTheSetTime) {
  // Without a set time the chain is judged now: the signer expired in 2022.
  const auto heute = TestVertrauen(Sperrstand::Gut, std::nullopt);
  // The check reads its own clock: a run across midnight UTC may name either day.
  const auto grund = [](const Zeitpunkt& t) {
    return "Die Kette des Herausgebers: ein Zertifikat war am " + t.ZuIso().substr(0, 10) + " nicht gültig.";
  };
  const std::string vorher = grund(Zeitpunkt::JetztUtc());
  const Pruefergebnis jetzt = Paketsignatur::Pruefe(std::filesystem::path(Paket("abgelaufen")), heute);
  const std::string nachher = grund(Zeitpunkt::JetztUtc());
  EXPECT_TRUE(jetzt.Grund == vorher || jetzt.Grund == nachher) << jetzt.Grund.value_or("");
  // The stamp moves the judgement to its own time, 2021, when the certificate was still valid,
  // though no time is set.
  const Pruefergebnis gestempelt = Paketsignatur::Pruefe(std::filesystem::path(Paket("abgelaufen_zeitstempel")), heute);
  EXPECT_EQ(gestempelt.Stufe, Pruefstufe::Gueltig);
  EXPECT_EQ(gestempelt.Signiert, Zeitpunkt::AusIso("2021-06-01T08:30:00Z"));
  // Midnight at +02:00 is 2020-12-31T22:00 in UTC, still inside the signer's validity.
  const auto damals = TestVertrauen(Sperrstand::Gut, Zeitpunkt::AusIso("2021-01-01T00:00:00+02:00"));
  EXPECT_EQ(Paketsignatur::Pruefe(std::filesystem::path(Paket("abgelaufen")), damals).Stufe, Pruefstufe::Gueltig);
  // The date is the verification time's own calendar date.
  const auto spaet = TestVertrauen(Sperrstand::Gut, Zeitpunkt::AusIso("2023-01-01T01:00:00+02:00"));
  // spaet is 2022-12-31T23:00 in UTC, yet the sentence must name 2023-01-01: the time is not
  // converted before printing.
  EXPECT_EQ(Paketsignatur::Pruefe(std::filesystem::path(Paket("abgelaufen")), spaet).Grund,
            "Die Kette des Herausgebers: ein Zertifikat war am 2023-01-01 nicht gültig.");
}

TEST(Pruefe, ReportsAFileThatCannotBeRead) {
  const auto v = TestVertrauen();
  const Pruefergebnis fehlt = Paketsignatur::Pruefe(std::filesystem::path(Pki("pakete/gibt_es_nicht.zip")), v);
  EXPECT_EQ(fehlt.Stufe, Pruefstufe::Ungueltig);
  EXPECT_EQ(fehlt.Grund->rfind("Die Datei lässt sich nicht lesen: Die Datei „", 0), 0u) << *fehlt.Grund;
  // Linux can open a directory for reading but fails at the first read, so this may take a
  // different way to the same sentence.
  const Pruefergebnis ordner = Paketsignatur::Pruefe(std::filesystem::path(Pki("pakete")), v);
  EXPECT_EQ(ordner.Grund->rfind("Die Datei lässt sich nicht lesen: ", 0), 0u) << *ordner.Grund;
  // An argument error of the stream form becomes a read failure of the path form.
  const Pruefergebnis ohne = Paketsignatur::Pruefe(std::filesystem::path(Paket("gueltig")), nullptr);
  EXPECT_EQ(ohne.Grund->rfind("Die Datei lässt sich nicht lesen: ", 0), 0u) << *ohne.Grund;
}

TEST(Pruefe, RefusesAbsentStreamOrTrust) {
  std::ifstream f(Paket("gueltig"), std::ios::binary);
  try {
    // The cast selects the stream form; a bare nullptr does not say which overload is meant.
    Paketsignatur::Pruefe(static_cast<std::istream*>(nullptr), TestVertrauen());
    FAIL();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "zip");
  }
  try {
    Paketsignatur::Pruefe(&f, nullptr);
    FAIL();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "vertrauen");
  }
  // The stream stays open and usable.
  EXPECT_EQ(Paketsignatur::Pruefe(&f, TestVertrauen()).Stufe, Pruefstufe::Gueltig);
  // The same stream is used after two refused calls, and Pruefe does not close it: it belongs to
  // the caller.
  EXPECT_TRUE(f.is_open());
}

// The two reserved files of a package, for the core form.
std::pair<Bytes, Bytes> Reserviert(const std::string& paket) {
  std::ifstream f(Paket(paket), std::ios::binary);
  auto archiv = ZipArchiv::Oeffne(f);
  auto lies = [&](std::string_view name) {
    auto e = archiv->Finde(name);
    // A missing file becomes empty bytes. A file that is present must fit into 2097152 bytes,
    // since the result is dereferenced.
    return e ? *Paketinhalt::LiesBegrenzt(*archiv, *e, 1 << 21) : Bytes{};
  };
  return {lies("inhalt.json"), lies("signatur.json")};
}

TEST(Pruefe, NeverUnpacksAPackageWhoseSignatureOrChainsFail) {
  // These packages fail at the signature, the usage, a chain or the table's JSON, all of which
  // must be decided before the callback that would supply the unpacked files.
  for (const char* paket : {"falsche_signatur", "ecdsa", "ohne_eku", "zs_ohne_eku", "zs_fremd", "abgelaufen", "fremde_wurzel",
                            "gesperrt", "inhalt_kein_json"}) {
    const auto [inhalt, signatur] = Reserviert(paket);
    int aufrufe = 0;
    const Pruefergebnis e = Paketsignatur::Pruefe(inhalt, signatur, [&] {
      // Counting is the real check: an empty list would itself lead to a refusal, so the stage
      // alone could not tell whether the callback ran.
      ++aufrufe;
      return std::vector<Paketeintrag>{};
    }, ListenVertrauen());
    EXPECT_EQ(e.Stufe, Pruefstufe::Ungueltig) << paket;
    EXPECT_EQ(aufrufe, 0) << paket;
  }
  // The counter-check: with a valid signature the callback runs exactly once, so the zeros above
  // mean something.
  const auto [inhalt, signatur] = Reserviert("gueltig");
  int aufrufe = 0;
  const Pruefergebnis e = Paketsignatur::Pruefe(inhalt, signatur, [&] {
    ++aufrufe;
    return std::vector<Paketeintrag>{};
  }, ListenVertrauen());
  EXPECT_EQ(aufrufe, 1);
  EXPECT_EQ(e.Grund, "„a.txt“ fehlt im Paket.");  // the first left in the table's own order
}

TEST(Pruefe, TurnsAnyBitFlipOfTheArchiveIntoAResult) {
  // Every single damaged byte of a valid package ends in a result, never an escape.
  const Bytes original = LiesDatei(Paket("gueltig_zeitstempel"));
  const auto vertrauen = ListenVertrauen();
  int gueltig = 0;
  // Every seventh byte is damaged, in a new copy each time, with four of its bits flipped (0x5A).
  // An exception would leave the loop and fail the test.
  for (std::size_t i = 0; i < original.size(); i += 7) {
    Bytes b = original;
    b[i] ^= 0x5A;
    std::istringstream strom(std::string(b.begin(), b.end()));
    const Pruefergebnis e = Paketsignatur::Pruefe(&strom, vertrauen);
    if (e.Stufe == Pruefstufe::Gueltig) ++gueltig;
    else EXPECT_TRUE(e.Grund) << i;
  }
  // Only bytes that no check covers (archive metadata such as times) may change unnoticed.
  EXPECT_LT(gueltig, static_cast<int>(original.size() / 7 / 4));
}

TEST(LiesSignatur, DecodesTheSignatureFileOrNamesTheFault) {
  // A real certificate is needed because decoding parses it; the bytes 1, 2, 3 in w need not be a
  // true signature, as nothing is verified here.
  const std::string z = Base64Kodiere(Z("blatt").Der());
  const std::string w = Base64Kodiere(Bytes{1, 2, 3});
  const std::string ohneWerte = "Der Signatur fehlen Zertifikate oder Signaturwert.";
  const std::string unlesbar = "Die Signatur ist unlesbar.";
  std::string elf;
  for (int i = 0; i < 11; ++i) elf += (i ? ",\"" : "\"") + z + "\"";
  struct F {
    std::string json;
    std::string fehler;
    // Whether a decoded time stamp is expected; the rows with null or 5 expect none and no error.
    bool zeitstempel = false;
  };
  // A stamp that is no string is ignored, but a string must be valid Base64: "AAEC" decodes, "AA"
  // lacks its padding and makes the file unreadable. Text after the closing brace is refused here,
  // unlike in the table of contents. "AAAA" is valid Base64 for three bytes that are no
  // certificate, and the row with \n puts a line break into the Base64 text, which is refused too.
  const F faelle[] = {
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":")" + w + R"("})", ""},
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":")" + w + R"(","zeitstempel":null})", ""},
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":")" + w + R"(","zeitstempel":5})", ""},
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":")" + w + R"(","zeitstempel":"AAEC"})", "", true},
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":")" + w + R"(","zeitstempel":"AA"})", unlesbar},
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":")" + w + R"("} x)", unlesbar},
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":")" + w + R"(",})", unlesbar},
      {R"({"format":2,"zertifikate":[")" + z + R"("],"signatur":")" + w + R"("})", "Unbekanntes Format der Signatur."},
      {R"([])", "Unbekanntes Format der Signatur."},
      {R"({"format":1,"zertifikate":[],"signatur":")" + w + R"("})", ohneWerte},
      {R"({"format":1,"zertifikate":[)" + elf + R"(],"signatur":")" + w + R"("})", ohneWerte},
      {R"({"format":1,"zertifikate":[")" + z + R"("]})", ohneWerte},
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":1})", ohneWerte},
      {R"({"format":1,"zertifikate":[1],"signatur":")" + w + R"("})", unlesbar},
      {R"({"format":1,"zertifikate":["AAAA"],"signatur":")" + w + R"("})", unlesbar},
      {R"({"format":1,"zertifikate":[")" + z + R"(="],"signatur":")" + w + R"("})", unlesbar},
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":"A"})", unlesbar},
      {R"({"format":1,"zertifikate":[")" + z + R"("],"signatur":")" + w + R"(\n"})", unlesbar},
  };
  for (const F& f : faelle) {
    std::string fehler;
    const auto d = Paketsignatur::LiesSignatur(ByteSpan(reinterpret_cast<const std::uint8_t*>(f.json.data()), f.json.size()), fehler);
    if (f.fehler.empty()) {
      ASSERT_TRUE(d) << f.json << ": " << fehler;
      EXPECT_EQ(d->Zertifikate->size(), 1u);
      EXPECT_EQ(*d->Wert, (Bytes{1, 2, 3}));
      EXPECT_EQ(static_cast<bool>(d->Zeitstempel), f.zeitstempel);
    } else {
      EXPECT_FALSE(d) << f.json;
      EXPECT_EQ(fehler, f.fehler) << f.json;
    }
  }
}

TEST(Normalisiere, FoldsANameIntoItsPublisherForm) {
  // Each pair is input and result. "  Ä.B_C--D  " shows the steps: blanks at the ends go, Ä
  // becomes ae, and a run of separators becomes one hyphen, giving ae-b-c-d. If nothing remains,
  // as for "---" or "日本", the result is absent, not empty.
  const std::pair<std::optional<std::string>, std::optional<std::string>> faelle[] = {
      {"Müller & Söhne GmbH", "mueller-soehne-gmbh"},
      {"  \u00c4.B_C--D  ", "ae-b-c-d"},
      {"---", std::nullopt},
      {"", std::nullopt},
      {" \t\u3000", std::nullopt},
      {std::nullopt, std::nullopt},
      {"STRASSE ẞ", "strasse-ss"},
      {"Ostrel.Studio 2", "ostrel-studio-2"},
      {"日本", std::nullopt},
  };
  for (const auto& [ein, aus] : faelle)
    EXPECT_EQ(Paketsignatur::Normalisiere(ein ? std::optional<std::string_view>(*ein) : std::nullopt), aus) << ein.value_or("-");
}

TEST(Herausgeber, TakesTheOrganisationOfTheSubject) {
  EXPECT_EQ(Paketsignatur::Herausgeber(Z("blatt")), "mueller-soehne-gmbh");
  EXPECT_EQ(Paketsignatur::Herausgeber(Z("blatt_ohne_org")), std::nullopt);
  // A default-built Zertifikat counts as null here.
  EXPECT_THROW(Paketsignatur::Herausgeber(Zertifikat()), NullArgumentFehler);
}

TEST(HatVerwendung, NeedsTheUsageListedInTheExtension) {
  EXPECT_TRUE(Paketsignatur::HatVerwendung(Z("blatt"), Paketsignatur::Codesignatur));
  // A certificate without the extension is refused, although in X.509 its absence means no
  // restriction.
  EXPECT_FALSE(Paketsignatur::HatVerwendung(Z("blatt_ohne_eku"), Paketsignatur::Codesignatur));
  EXPECT_FALSE(Paketsignatur::HatVerwendung(Z("blatt_server"), Paketsignatur::Codesignatur));
  // The OID is TLS server authentication; it shows that blatt_server has the extension and fails
  // above only because code signing is not listed in it.
  EXPECT_TRUE(Paketsignatur::HatVerwendung(Z("blatt_server"), "1.3.6.1.5.5.7.3.1"));
}

// ----- chains, and their agreement with `openssl verify -attime` -----------------------

struct Kettenfall {
  const char* zertifikat;
  std::vector<const char*> weitere;
  const char* zeit;
};

// The rows carry no expected verdict: openssl's exit code is the expectation, so the table can
// grow without judging each case by hand. -no-CApath keeps the system's certificate directory out
// of that verdict, as the trust built here does not know it either.
TEST(Kette, AgreesWithOpensslVerifyAttime) {
  const Kettenfall faelle[] = {
      {"blatt", {"zwischen"}, "2026-06-01T12:00:00Z"},
      {"blatt", {}, "2026-06-01T12:00:00Z"},
      {"blatt", {"zwischen"}, "2019-06-01T00:00:00Z"},
      {"blatt", {"zwischen"}, "2041-06-01T00:00:00Z"},
      {"blatt_abgelaufen", {"zwischen"}, "2026-06-01T12:00:00Z"},
      {"blatt_abgelaufen", {"zwischen"}, "2021-06-01T00:00:00Z"},
      {"blatt_kuenftig", {"zwischen"}, "2026-06-01T12:00:00Z"},
      {"blatt_kuenftig", {"zwischen"}, "2036-06-01T12:00:00Z"},
      {"blatt_fremd", {"fremd_zwischen"}, "2026-06-01T12:00:00Z"},
      {"blatt_fremd", {"fremd_zwischen", "fremd_root"}, "2026-06-01T12:00:00Z"},
      {"blatt_unter_ec", {"zwischen_ec"}, "2026-06-01T12:00:00Z"},
      {"blatt_unter_ec", {"zwischen"}, "2026-06-01T12:00:00Z"},
      {"tsa", {"zwischen"}, "2026-06-01T12:00:00Z"},
      {"blatt_sha1", {"zwischen"}, "2026-06-01T12:00:00Z"},
      {"blatt_rsa1024", {"zwischen"}, "2026-06-01T12:00:00Z"},
      {"tsa_rsa1024", {"zwischen"}, "2026-06-01T12:00:00Z"},
      {"zwischen", {}, "2026-06-01T12:00:00Z"},
      {"root", {}, "2026-06-01T12:00:00Z"},
      {"fremd_root", {}, "2026-06-01T12:00:00Z"},
  };
  const auto vertrauen = TestVertrauen();
  for (const Kettenfall& f : faelle) {
    std::vector<Zertifikat> weitere;
    // Named after the certificate, so rows for the same one write over each other's file; each row
    // rewrites it before use.
    std::string untrusted = Pki("kette_" + std::string(f.zertifikat) + ".pem");
    {
      // The inner block closes the stream, so the data are written out before openssl reads the
      // file.
      std::ofstream aus(untrusted);
      for (const char* w : f.weitere) aus << std::string(reinterpret_cast<const char*>(LiesDatei(Pki(std::string(w) + ".pem")).data()),
                                                         LiesDatei(Pki(std::string(w) + ".pem")).size());
    }
    for (const char* w : f.weitere) weitere.push_back(Z(w));
    const Zeitpunkt zeit = *Zeitpunkt::AusIso(f.zeit);
    const auto k = Paketsignatur::Kette(Z(f.zertifikat), weitere, *vertrauen, zeit, "K");
    // -attime takes seconds since 1970; the subtraction moves the ticks' zero to that moment and
    // the division turns them into seconds.
    const long sekunden = static_cast<long>((zeit.get_UtcTicks() - 621'355'968'000'000'000) / TicksProSekunde);
    // The same strength as the check: 112-bit security, so no SHA-1 and no RSA below 2048 bits.
    std::vector<std::string> befehl{"/usr/bin/openssl", "verify", "-no-CApath", "-auth_level", "2", "-CAfile",
                                    Pki("root.pem"), "-attime", std::to_string(sekunden)};
    if (!f.weitere.empty()) {
      befehl.push_back("-untrusted");
      befehl.push_back(untrusted);
    }
    befehl.push_back(Pki(std::string(f.zertifikat) + ".pem"));
    std::string ausgabe;
    const int rc = test::Fuehre(befehl, &ausgabe);
    // Only valid or not is compared, as the two word their reasons differently; both reasons are
    // printed if they disagree.
    EXPECT_EQ(!k.Fehler, rc == 0) << f.zertifikat << " @ " << f.zeit << ": " << k.Fehler.value_or("gültig") << " / " << ausgabe;
  }
}

// The name passed as the last argument opens the sentence, and the fault follows directly or after
// a colon.
TEST(Kette, NamesTheFaultByTheChainsName) {
  const auto v = TestVertrauen();
  const Zeitpunkt t = Pruefzeit();
  EXPECT_EQ(Paketsignatur::Kette(Z("blatt_fremd"), {Z("fremd_zwischen")}, *v, t, "N").Fehler,
            "N endet nicht bei einer vertrauten Wurzel.");
  EXPECT_EQ(Paketsignatur::Kette(Z("blatt_kuenftig"), {Z("zwischen")}, *v, t, "N").Fehler,
            "N: ein Zertifikat war am 2026-06-01 nicht gültig.");
  EXPECT_FALSE(Paketsignatur::Kette(Z("blatt"), {Z("zwischen")}, *v, t, "N").Fehler);
}

TEST(Kette, AsksRevocationForEveryMemberButTheRoot) {
  std::vector<std::string> gefragt;
  const Vertrauen v({Z("root")}, [&](const Zertifikat& z, const Zertifikat& a) {
    gefragt.push_back(Zertifikatsbauer::Fingerabdruck(z) + ">" + Zertifikatsbauer::Fingerabdruck(a));
    // The first answer is Unbekannt and later ones are Gut: a later good answer must not erase the
    // doubt, and the doubt must not stop the walk or become a Fehler.
    return gefragt.size() == 1 ? Sperrstand::Unbekannt : Sperrstand::Gut;
  });
  const auto k = Paketsignatur::Kette(Z("blatt"), {Z("zwischen")}, v, Pruefzeit(), "N");
  EXPECT_FALSE(k.Fehler);
  EXPECT_TRUE(k.SperreUnbekannt);
  // Two questions for three certificates: blatt under zwischen, then zwischen under root. The root
  // has no issuer above it that could be asked.
  ASSERT_EQ(gefragt.size(), 2u);
  EXPECT_EQ(gefragt[0], Zertifikatsbauer::Fingerabdruck(Z("blatt")) + ">" + Zertifikatsbauer::Fingerabdruck(Z("zwischen")));
  EXPECT_EQ(gefragt[1], Zertifikatsbauer::Fingerabdruck(Z("zwischen")) + ">" + Zertifikatsbauer::Fingerabdruck(Z("root")));
}

TEST(Vertrauen, NeedsAtLeastOneRoot) {
  try {
    // The cast selects the constructor that takes a pointer, where null is possible.
    Vertrauen v(static_cast<const std::vector<Zertifikat>*>(nullptr));
    FAIL();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "wurzeln");
  }
  try {
    Vertrauen v(std::vector<Zertifikat>{});
    FAIL();
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "wurzeln");
    EXPECT_EQ(e.Meldung(), "Es braucht mindestens eine Wurzel.");
  }
  const Vertrauen v({Z("root")});
  // The defaults are ten seconds, no revocation callback and no set time, in which case chains are
  // judged at the current time.
  EXPECT_EQ(v.get_Zeitlimit(), Zeitspanne::AusSekunden(10));
  EXPECT_FALSE(v.get_Sperrpruefung());
  EXPECT_FALSE(v.get_Zeitpunkt());
}

TEST(Vertrauen, AnchorsTheOstrelTrustInTheBuiltInRoot) {
  const Zertifikat root = Vertrauen::LadeOstrelRoot();
  // Ties the built-in certificate to the fingerprint constant: changing one without the other
  // fails here.
  EXPECT_EQ(Zertifikatsbauer::Fingerabdruck(root), Vertrauen::OstrelRootFingerabdruck);
  // The built-in root comes first and the given ones are added to it, not put in its place.
  const auto v = Vertrauen::Ostrel({Z("root")});
  ASSERT_EQ(v->get_Wurzeln()->size(), 2u);
  EXPECT_EQ((*v->get_Wurzeln())[0], root);
  EXPECT_EQ((*v->get_Wurzeln())[1], Z("root"));
  // The test packages do not chain to the built-in root.
  EXPECT_EQ(Paketsignatur::Pruefe(std::filesystem::path(Paket("gueltig")), Vertrauen::Ostrel()).Grund,
            "Die Kette des Herausgebers endet nicht bei einer vertrauten Wurzel.");
}

}  // namespace
}  // namespace ostrel::packages
