/*
 * Tests how a package's archive becomes a checked list of files and how its table of contents is
 * parsed. Rules for paths, shortened texts and the JSON table run on literals; rules for whole
 * archives run on prepared packages, which Oeffne opens and Paketinhalt::Lies reads through a
 * ZipArchiv. Checksums are tested on archives that GespeichertesZip builds in memory and the test
 * then damages at chosen bytes. LiesFehler and LiesAusBytes turn a read into its message, with the
 * empty string for success, so tables can compare exact sentences. In both, the stream is declared
 * before the archive opened on it and so outlives it.
 */
#include "packages/paketinhalt.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "packages/krypto.h"
#include "testhilfe.h"

namespace ostrel::packages {
namespace {

using test::Paket;

std::unique_ptr<std::ifstream> Oeffne(const std::string& pfad) {
  auto f = std::make_unique<std::ifstream>(pfad, std::ios::binary);
  // A file that does not open is noted as a failure and the stream is returned all the same:
  // gtest's ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(*f) << pfad;
  return f;
}

// The read's error message, or "" when it succeeded.
std::string LiesFehler(const std::string& paket, std::vector<Paketeintrag>* aus = nullptr) {
  // Opening stands outside the try, so a file that is no ZIP throws out of this helper and its
  // message is not returned.
  auto f = Oeffne(Paket(paket));
  auto archiv = ZipArchiv::Oeffne(*f);
  try {
    auto liste = Paketinhalt::Lies(*archiv);
    if (aus) *aus = liste;
    return "";
  } catch (const UngueltigeDaten& e) {
    return e.Meldung();
  }
}

TEST(PfadFehler, AcceptsOrRefusesEachPathByTheFirstRuleThatFails) {
  const std::string leer = "Der Pfad ist leer oder zu lang.", relativ = "Der Pfad ist nicht relativ.",
                    steuer = "Der Pfad enthält Steuerzeichen.", aus = "Der Pfad führt aus dem Paket.";
  struct Fall {
    std::string pfad;
    std::optional<std::string> fehler;
  };
  // Literals such as "a\x01" "b" are split because the hex escape would swallow the b as a further
  // digit, and the one with a zero byte needs its length, 3, or the string would end at the zero.
  // Dots are judged by whole segment: ".." is refused, "..." and "a./b" pass.
  const Fall faelle[] = {
      {"a.txt", std::nullopt},
      {"a b/\u00e4.txt", std::nullopt},
      {std::string(260, 'x'), std::nullopt},
      {std::string(259, 'x') + "\u00e4", std::nullopt},  // 260 UTF-16 units, 261 bytes
      {"", leer},
      {std::string(261, 'x'), leer},
      {"/a", relativ},
      {"a\\b", relativ},
      {"c:x", relativ},
      {"/a\x01", relativ},  // the earlier rule wins
      {"a\x01" "b", steuer},
      {std::string("a\0b", 3), steuer},
      {"a\x7f" "b", steuer},
      {"a\u0085b", steuer},
      {"a\u009fb", steuer},
      {"a\u00a0b", std::nullopt},
      {"a/./b", aus},
      {"a/../b", aus},
      {"..", aus},
      {".", aus},
      {"a//b", aus},
      {"a/", aus},
      {"a/..", aus},
      {"...", std::nullopt},
      {"a./b", std::nullopt},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Paketinhalt::PfadFehler(f.pfad), f.fehler) << f.pfad;
}

// The numbers tell three ways of counting apart: the first path has 262 bytes and 259 characters
// but 260 units, which is the limit.
TEST(PfadFehler, CountsTheLengthInUtf16Units) {
  // A character beyond U+FFFF counts two units: 195 + 2 + 63 = 260, then 261.
  EXPECT_EQ(Paketinhalt::PfadFehler(std::string(195, 'x') + "\U0001F600" + std::string(63, 'z')), std::nullopt);
  // 130 + 65 + 2 + 64 = 261 units but 260 characters, so counting characters would let this path
  // through.
  EXPECT_EQ(Paketinhalt::PfadFehler(std::string(130, 'x') + std::string(65, 'y') + "\U0001F600" + std::string(64, 'z')),
            "Der Pfad ist leer oder zu lang.");
}

TEST(Kurz, ShortensTextsOfMoreThanSixtyUnitsWithAnEllipsis) {
  EXPECT_EQ(Paketinhalt::Kurz(std::string(60, 'a')), std::string(60, 'a'));
  EXPECT_EQ(Paketinhalt::Kurz(std::string(61, 'a')), std::string(60, 'a') + "\u2026");
  // 59 + 2 = 61 units but 63 bytes: the cut falls after the first ä, where a cut after 60 bytes
  // would split it.
  EXPECT_EQ(Paketinhalt::Kurz(std::string(59, 'a') + "\u00e4\u00e4"), std::string(59, 'a') + "\u00e4\u2026");
}

TEST(AusVerzeichnis, ReadsTheTableOrNamesWhatIsWrongWithIt) {
  const std::string hash(64, 'a');
  const std::string eintrag = R"({"pfad":"a.txt","groesse":3,"sha256":")" + hash + R"("})";
  struct Fall {
    std::string json;
    std::optional<std::string> fehler;  // absent: valid
    std::size_t anzahl = 0;
  };
  const std::string unvollstaendig = "Ein Eintrag im Inhaltsverzeichnis ist unvollständig.";
  // The rows pin where parsing is lenient and where not: text after the closing brace and unknown
  // keys pass, comments and trailing commas do not. The depth limit counts the root object, so 1 +
  // 7 arrays = 8 passes and 1 + 8 = 9 fails. 1.0 is no valid format, and groesse must fit a signed
  // 64-bit integer: 9223372036854775807 passes, one more is refused. The last row passes with
  // "/../x" because this parser does not apply the path rules.
  const Fall faelle[] = {
      {R"({"format":1,"eintraege":[]})", std::nullopt, 0},
      {R"({"format":1,"eintraege":[)" + eintrag + "]}", std::nullopt, 1},
      {R"({"format":1,"eintraege":[)" + eintrag + "]} und dann Text", std::nullopt, 1},
      {R"({"format":2,"format":1,"eintraege":[]})", std::nullopt, 0},  // the last occurrence counts
      {R"({"format":1,"eintraege":[],"neu":{"x":1}})", std::nullopt, 0},
      {R"({"format":1,"eintraege":[)", "Das Inhaltsverzeichnis ist kein gültiges JSON."},
      {R"({"format":1,"eintraege":[],})", "Das Inhaltsverzeichnis ist kein gültiges JSON."},
      {R"(// Kommentar
{"format":1,"eintraege":[]})", "Das Inhaltsverzeichnis ist kein gültiges JSON."},
      {R"({"format":1,"eintraege":[],"x":[[[[[[[[1]]]]]]]]})", "Das Inhaltsverzeichnis ist kein gültiges JSON."},
      {R"({"format":1,"eintraege":[],"x":[[[[[[[1]]]]]]]})", std::nullopt, 0},  // depth 8
      {R"([1])", "Unbekanntes Format des Inhaltsverzeichnisses."},
      {R"({"eintraege":[]})", "Unbekanntes Format des Inhaltsverzeichnisses."},
      {R"({"format":2,"eintraege":[]})", "Unbekanntes Format des Inhaltsverzeichnisses."},
      {R"({"format":1.0,"eintraege":[]})", "Unbekanntes Format des Inhaltsverzeichnisses."},
      {R"({"format":1})", "Dem Inhaltsverzeichnis fehlen die Einträge."},
      {R"({"format":1,"eintraege":{}})", "Dem Inhaltsverzeichnis fehlen die Einträge."},
      {R"({"format":1,"eintraege":[1]})", unvollstaendig},
      {R"({"format":1,"eintraege":[{"groesse":3,"sha256":")" + hash + R"("}]})", unvollstaendig},
      {R"({"format":1,"eintraege":[{"pfad":"a","groesse":-1,"sha256":")" + hash + R"("}]})", unvollstaendig},
      {R"({"format":1,"eintraege":[{"pfad":"a","groesse":1.5,"sha256":")" + hash + R"("}]})", unvollstaendig},
      {R"({"format":1,"eintraege":[{"pfad":"a","groesse":9223372036854775808,"sha256":")" + hash + R"("}]})",
       unvollstaendig},
      {R"({"format":1,"eintraege":[{"pfad":"a","groesse":9223372036854775807,"sha256":")" + hash + R"("}]})",
       std::nullopt, 1},
      {R"({"format":1,"eintraege":[{"pfad":"a","groesse":1,"sha256":5}]})", unvollstaendig},
      {R"({"format":1,"eintraege":[{"pfad":"a","groesse":1,"sha256":")" + std::string(64, 'A') + R"("}]})",
       "Ein Hash im Inhaltsverzeichnis ist ungültig."},
      {R"({"format":1,"eintraege":[{"pfad":"a","groesse":1,"sha256":")" + std::string(63, 'a') + R"("}]})",
       "Ein Hash im Inhaltsverzeichnis ist ungültig."},
      {R"({"format":1,"eintraege":[{"pfad":"/../x","groesse":1,"sha256":")" + hash + R"("}]})", std::nullopt, 1},
  };
  for (const Fall& f : faelle) {
    std::string fehler;
    const auto r = Paketinhalt::AusVerzeichnis(ByteSpan(reinterpret_cast<const std::uint8_t*>(f.json.data()), f.json.size()), fehler);
    if (f.fehler) {
      EXPECT_FALSE(r) << f.json;
      EXPECT_EQ(fehler, *f.fehler) << f.json;
    } else {
      ASSERT_TRUE(r) << f.json << ": " << fehler;
      EXPECT_EQ(r->size(), f.anzahl) << f.json;
    }
  }
}

TEST(AusVerzeichnis, LimitsEntriesAndSize) {
  auto Tabelle = [](std::size_t n) {
    std::string s = R"({"format":1,"eintraege":[)";
    for (std::size_t i = 0; i < n; ++i)
      s += std::string(i ? "," : "") + R"({"pfad":"d)" + std::to_string(i) + R"(","groesse":0,"sha256":")" + std::string(64, '0') + "\"}";
    return s + "]}";
  };
  std::string fehler;
  auto t = Tabelle(2000);
  EXPECT_TRUE(Paketinhalt::AusVerzeichnis(ByteSpan(reinterpret_cast<const std::uint8_t*>(t.data()), t.size()), fehler));
  t = Tabelle(2001);
  EXPECT_FALSE(Paketinhalt::AusVerzeichnis(ByteSpan(reinterpret_cast<const std::uint8_t*>(t.data()), t.size()), fehler));
  EXPECT_EQ(fehler, "Mehr als 2000 Einträge im Inhaltsverzeichnis.");
  // 1048577 is one byte more than 1 MiB. Blanks alone are not valid JSON either, so the size
  // message shows that the length is judged first.
  Bytes gross(1048577, ' ');
  EXPECT_FALSE(Paketinhalt::AusVerzeichnis(gross, fehler));
  EXPECT_EQ(fehler, "Das Inhaltsverzeichnis ist zu gross.");
}

// A wrong JSON type is treated differently from a wrong value: groesse -1 gives a message through
// fehler, groesse "1" throws. In the second text the hash "x" is invalid too, but the exception
// comes instead of that message.
TEST(AusVerzeichnis, RaisesForAFormatOrSizeThatIsNoNumber) {
  std::string fehler;
  for (std::string json : {R"({"format":"1","eintraege":[]})",
                           R"({"format":1,"eintraege":[{"pfad":"a","groesse":"1","sha256":"x"}]})"}) {
    EXPECT_THROW(Paketinhalt::AusVerzeichnis(ByteSpan(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), fehler),
                 UngueltigeOperation)
        << json;
  }
}

TEST(Lies, ReturnsTheRealFilesHashedAndSortedOrdinally) {
  std::vector<Paketeintrag> dateien;
  ASSERT_EQ(LiesFehler("gueltig_verzeichnisse", &dateien), "");
  ASSERT_EQ(dateien.size(), 3u);  // directory entries and the reserved files do not count
  // The order follows the bytes: at the second character the blank, 0x20, sorts before the dot,
  // 0x2E, so "a b/ä.txt" precedes "a.txt".
  EXPECT_EQ(dateien[0].Pfad, "a b/\u00e4.txt");
  const std::string hallo = "Hallo Ostrel\n";
  EXPECT_EQ(dateien[1], (Paketeintrag{"a.txt", 13, HexKlein(HashVon(Hashart::Sha256, ByteSpan(
                                                          reinterpret_cast<const std::uint8_t*>(hallo.data()), hallo.size())))}));
  EXPECT_EQ(dateien[2].Pfad, "ordner/b.bin");
  EXPECT_EQ(dateien[2].Groesse, 10240);
  for (const auto& d : dateien) EXPECT_EQ(d.Sha256.size(), 64u);
}

TEST(Lies, FollowsTheRulesOfContentFiles) {
  struct Fall {
    const char* paket;
    std::string fehler;
  };
  const std::string lang = std::string(60, 'x') + "\u2026";
  // Limits are pinned in pairs: 2000 files pass and 2001 do not, 256 MiB pass and one byte more
  // does not. Duplicates are found without regard to case, while the reserved names are matched
  // with it.
  const Fall faelle[] = {
      {"nur_reserviert", ""},
      {"inhalt_andere_schreibung", ""},  // Inhalt.json is an ordinary file
      {"doppelt", "„a.txt“ steht doppelt im Paket."},
      {"doppelt_fall", "„A.txt“ steht doppelt im Paket."},  // names the later one
      {"pfad_punkt", "„a/./b“: Der Pfad führt aus dem Paket."},
      {"pfad_punktpunkt", "„a/../b“: Der Pfad führt aus dem Paket."},
      {"pfad_ganz_punktpunkt", "„..“: Der Pfad führt aus dem Paket."},
      {"pfad_leeres_segment", "„a//b“: Der Pfad führt aus dem Paket."},
      {"pfad_schraegstrich_am_ende", "„a/“: Der Pfad führt aus dem Paket."},
      {"pfad_absolut", "„/a“: Der Pfad ist nicht relativ."},
      {"pfad_rueckstrich", "„a\\b“: Der Pfad ist nicht relativ."},
      {"pfad_doppelpunkt", "„c:x“: Der Pfad ist nicht relativ."},
      {"pfad_steuerzeichen", "„a\x01" "b“: Der Pfad enthält Steuerzeichen."},
      {"pfad_del", "„a\x7f" "b“: Der Pfad enthält Steuerzeichen."},
      {"pfad_c1", "„a\u0085b“: Der Pfad enthält Steuerzeichen."},
      {"pfad_zu_lang", "„" + lang + "“: Der Pfad ist leer oder zu lang."},
      {"pfad_260", ""},
      {"dateien_2000", ""},
      {"dateien_2001", "Mehr als 2000 Einträge."},
      {"bytes_256mib", ""},
      {"bytes_256mib_plus1", "Mehr als 256 MiB entpackt."},
  };
  for (const Fall& f : faelle) EXPECT_EQ(LiesFehler(f.paket), f.fehler) << f.paket;
}

TEST(Lies, RaisesTheZipReadersErrorForADamagedEntry) {
  auto f = Oeffne(Paket("beschaedigt"));
  auto archiv = ZipArchiv::Oeffne(*f);
  try {
    Paketinhalt::Lies(*archiv);
    FAIL() << "kein Fehler";
  } catch (const ZipFehler& e) {
    EXPECT_EQ(e.Meldung(), "„ordner/b.bin“: Die Prüfsumme stimmt nicht.");
  }
}

// A one-file archive of a stored entry, written by libzip itself into memory.
Bytes GespeichertesZip(const std::string& name, const Bytes& daten) {
  zip_error_t fehler;
  zip_error_init(&fehler);
  zip_source_t* speicher = zip_source_buffer_create(nullptr, 0, 0, &fehler);
  // Takes a second reference, since zip_close gives up the archive's own one; without it the
  // buffer would be gone before it is read back. zip_source_free below releases it.
  zip_source_keep(speicher);
  zip_t* z = zip_open_from_source(speicher, ZIP_TRUNCATE, &fehler);
  EXPECT_TRUE(z);
  // The last argument 0 leaves daten with the caller: libzip does not free it and reads it only in
  // zip_close, so it must live until then.
  zip_source_t* quelle = zip_source_buffer(z, daten.data(), daten.size(), 0);
  const zip_int64_t index = zip_file_add(z, name.c_str(), quelle, ZIP_FL_ENC_UTF_8);
  EXPECT_GE(index, 0);
  // Stored, not deflated, so that the data stand unchanged in the archive and a test can find and
  // flip a chosen byte.
  zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  EXPECT_EQ(zip_close(z), 0);
  zip_stat_t st;
  zip_source_stat(speicher, &st);
  Bytes aus(st.size);
  zip_source_open(speicher);
  EXPECT_EQ(zip_source_read(speicher, aus.data(), aus.size()), static_cast<zip_int64_t>(aus.size()));
  zip_source_close(speicher);
  zip_source_free(speicher);
  zip_error_fini(&fehler);
  return aus;
}

std::string LiesAusBytes(const Bytes& zip, std::vector<Paketeintrag>* aus = nullptr) {
  std::istringstream strom(std::string(zip.begin(), zip.end()));
  auto archiv = ZipArchiv::Oeffne(strom);
  try {
    auto liste = Paketinhalt::Lies(*archiv);
    if (aus) *aus = liste;
    return "";
  } catch (const UngueltigeDaten& e) {
    return e.Meldung();
  }
}

TEST(Lies, ChecksTheChecksumOfStoredEntriesOfEverySize) {
  // Stored entries are read in two parts with the checksum computed here: damage at
  // either end of the data, or in the declared checksum, must still be caught, with
  // libzip's message, at every size around the read's piece boundaries.
  const std::string pruefsumme = "„f.bin“: Die Prüfsumme stimmt nicht.";
  for (const std::size_t groesse : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4095},
                                    Paketinhalt::Stueckgroesse - 1, Paketinhalt::Stueckgroesse,
                                    Paketinhalt::Stueckgroesse + 1, std::size_t{1} << 20, (std::size_t{1} << 20) + 7}) {
    Bytes daten(groesse);
    // 131 is odd, so the low byte takes 256 different values before it repeats (7, 138, 13 and so
    // on); pieces that were shifted would change the data.
    for (std::size_t i = 0; i < groesse; ++i) daten[i] = static_cast<std::uint8_t>(i * 131 + 7);
    const Bytes zip = GespeichertesZip("f.bin", daten);
    std::vector<Paketeintrag> liste;
    ASSERT_EQ(LiesAusBytes(zip, &liste), "") << groesse;
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0], (Paketeintrag{"f.bin", static_cast<std::int64_t>(groesse), HexKlein(HashVon(Hashart::Sha256, daten))}))
        << groesse;

    // The sole entry's local header starts at byte 0: 30 fixed bytes, then the name and the extra
    // field, whose little-endian lengths stand at 26 and 28. With "f.bin" and no extra field the
    // data would start at 30 + 5 = 35.
    const std::size_t lokal = 30 + (zip[26] | zip[27] << 8) + (zip[28] | zip[29] << 8);
    // Confirms the computed offset, without which the flips below could hit the header.
    ASSERT_TRUE(std::equal(daten.begin(), daten.end(), zip.begin() + static_cast<std::ptrdiff_t>(lokal)));
    for (const std::size_t stelle : {lokal, lokal + groesse / 2, lokal + groesse - 1}) {
      // An empty entry has no byte to flip: lokal is already beyond it and lokal - 1 still belongs
      // to the header.
      if (groesse == 0) break;
      Bytes kaputt = zip;
      kaputt[stelle] ^= 0x01;
      EXPECT_EQ(LiesAusBytes(kaputt), pruefsumme) << groesse << " @" << stelle - lokal;
    }
    // A local header that libzip refuses when the entry is opened: its message, for the
    // entry, and nothing left open (the sanitizer build checks for leaks).
    if (groesse == 0) continue;  // libzip neither reads the header nor compares a checksum of an empty entry
    Bytes kopf = zip;
    kopf[28] = kopf[29] = 0xFF;  // an extra field that runs past the archive's end
    EXPECT_EQ(LiesAusBytes(kopf).rfind("„f.bin“: ", 0), 0u) << groesse << ": " << LiesAusBytes(kopf);
    Bytes falscheSumme = zip;
    const std::string zentral = "PK\x01\x02";
    // Searching starts after the data, whose bytes could contain the same four by chance.
    const auto it = std::search(falscheSumme.begin() + static_cast<std::ptrdiff_t>(lokal + groesse), falscheSumme.end(),
                                zentral.begin(), zentral.end());
    ASSERT_NE(it, falscheSumme.end());
    it[16] ^= 0x01;  // the CRC-32 of the central directory
    // The data are intact here, so the declared checksum alone must cause the refusal.
    EXPECT_EQ(LiesAusBytes(falscheSumme), pruefsumme) << groesse;
  }
}

TEST(LiesBegrenzt, TakesExactlyTheLimitAndRefusesOneByteMore) {
  auto f = Oeffne(Paket("inhalt_1mib"));
  auto archiv = ZipArchiv::Oeffne(*f);
  auto e = archiv->Finde("inhalt.json");
  ASSERT_TRUE(e);
  // 1048576 is 2^20, exactly the size of the entry. A limit one lower gives an empty result and no
  // exception.
  EXPECT_EQ(Paketinhalt::LiesBegrenzt(*archiv, *e, 1048576)->size(), 1048576u);
  EXPECT_FALSE(Paketinhalt::LiesBegrenzt(*archiv, *e, 1048575));
}

TEST(ZipArchiv, RefusesAFileThatIsNoZip) {
  auto f = Oeffne(Paket("kein_zip"));
  EXPECT_THROW(ZipArchiv::Oeffne(*f), ZipFehler);
}

}  // namespace
}  // namespace ostrel::packages
