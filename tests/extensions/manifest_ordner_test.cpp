/*
 * Writes erweiterung.json into a temporary directory and reads it back with
 * ManifestLeser::LiesOrdner. This covers what reading from disk adds to parsing a text: a missing
 * file, the path before each message, the size limit and the encoding. The fixture gives each test
 * an empty directory and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "manifest_hilfen.h"

namespace ostrel::extensions {
namespace {

using namespace test;
namespace fs = std::filesystem;

class ManifestOrdner : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test name make the path distinct, so tests running in parallel
    // processes do not delete each other's files.
    ordner_ = fs::temp_directory_path() /
              ("ostrel-manifest-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process number may have left behind.
    fs::remove_all(ordner_);
    fs::create_directories(ordner_);
  }
  void TearDown() override { fs::remove_all(ordner_); }

  // Replaces the file's earlier content, so a test can call it repeatedly. Binary mode keeps the
  // bytes as given, and the stream closes on return, before the reader opens the file.
  void Schreibe(std::string_view bytes) {
    std::ofstream aus(ordner_ / "erweiterung.json", std::ios::binary);
    aus.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Pfad() const { return (ordner_ / "erweiterung.json").string(); }

  fs::path ordner_;
};

TEST_F(ManifestOrdner, SaysWhenTheFileIsMissing) {
  ManifestErgebnis e = ManifestLeser::LiesOrdner(ordner_.string());
  EXPECT_FALSE(e.Manifest);
  EXPECT_EQ(Texte(e), std::vector<std::string>{Pfad() + ": Datei fehlt."});

  // A directory with the name of the manifest is reported like a missing file.
  fs::create_directories(ordner_ / "erweiterung.json");
  e = ManifestLeser::LiesOrdner(ordner_.string());
  EXPECT_EQ(Texte(e), std::vector<std::string>{Pfad() + ": Datei fehlt."});
}

TEST_F(ManifestOrdner, PutsThePathBeforeEveryMessage) {
  Schreibe(Manifesttext(R"("studio": "neu", "lizenz": "")"));
  ManifestErgebnis e = ManifestLeser::LiesOrdner(ordner_.string());
  ASSERT_TRUE(e.Manifest);
  EXPECT_EQ(e.Manifest->Ordner, ordner_.string());
  EXPECT_EQ(Texte(e), (std::vector<std::string>{Pfad() + ": „studio“ ist keine Fassung wie „>=1.4“: neu",
                                                Pfad() + ": „lizenz“ muss 1 bis 128 Zeichen haben."}));
}

TEST_F(ManifestOrdner, RefusesAFileOverTheSizeLimitWithoutReadingIt) {
  std::string text(ManifestLeser::HoechstensBytes + 1, ' ');
  text.replace(0, 1, "[");  // not a manifest: the size alone must decide
  Schreibe(text);
  ManifestErgebnis e = ManifestLeser::LiesOrdner(ordner_.string());
  // The wording differs from that of Lies for a text that is too long, so this message belongs to
  // the check on the file.
  EXPECT_EQ(Texte(e), std::vector<std::string>{Pfad() + ": grösser als 1048576 Bytes."});

  std::string genau(ManifestLeser::HoechstensBytes, ' ');
  std::string kern = Manifesttext();
  genau.replace(0, kern.size(), kern);
  Schreibe(genau);
  e = ManifestLeser::LiesOrdner(ordner_.string());
  EXPECT_TRUE(e.Manifest);
}

TEST_F(ManifestOrdner, DecodesTheEncodingThatTheByteOrderMarkNames) {
  const std::string text = Manifesttext(R"("beschreibung": "Grüße 😀")");
  const std::u16string einheiten = Utf8ZuUtf16(text);
  // Puts the byte order mark first, then both bytes of each unit. The letter ü, 0x00FC, becomes 00
  // FC in big-endian order and FC 00 in little-endian.
  auto utf16 = [&](bool gross) {
    std::string b = gross ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : einheiten) {
      char hoch = static_cast<char>(c >> 8), tief = static_cast<char>(c & 0xFF);
      b += gross ? hoch : tief;
      b += gross ? tief : hoch;
    }
    return b;
  };
  auto utf32 = [&](bool gross) {
    // The length is passed because the marks contain zero bytes, at which a plain literal would
    // end. The little-endian mark begins with the UTF-16 mark FF FE, so a reader has to look for
    // the longer one first.
    std::string b = gross ? std::string("\x00\x00\xFE\xFF", 4) : std::string("\xFF\xFE\x00\x00", 4);
    for (std::size_t i = 0; i < text.size();) {
      Codepunkt c = LiesCodepunkt(text, i);
      i += c.laenge;
      for (int j = 0; j < 4; ++j) {
        // U+1F600 has the shifts 24, 16, 8, 0 in big-endian order, giving 00 01 F6 00, and the
        // reverse otherwise.
        int verschiebung = gross ? 24 - 8 * j : 8 * j;
        b += static_cast<char>((c.wert >> verschiebung) & 0xFF);
      }
    }
    return b;
  };
  for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, utf16(false), utf16(true), utf32(false), utf32(true)}) {
    Schreibe(bytes);
    ManifestErgebnis e = ManifestLeser::LiesOrdner(ordner_.string());
    ASSERT_TRUE(e.Manifest) << e.ToString();
    EXPECT_EQ(e.Manifest->Angaben.Beschreibung, "Grüße 😀");
  }

  // The literal is split so that the b is not taken as a further hex digit of the escape. The
  // invalid byte becomes U+FFFD and does not make the file unreadable.
  Schreibe(Manifesttext(R"("beschreibung": "a)" "\xFF" R"(b")"));
  ManifestErgebnis e = ManifestLeser::LiesOrdner(ordner_.string());
  ASSERT_TRUE(e.Manifest) << e.ToString();
  EXPECT_EQ(e.Manifest->Angaben.Beschreibung, "a\uFFFDb");
}

}  // namespace
}  // namespace ostrel::extensions
