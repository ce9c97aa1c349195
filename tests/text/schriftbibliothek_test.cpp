/*
 * Exercises the font library from registration to fallback, mostly on fixture files and on
 * temporary folders filled by the tests themselves. Most tests build a fresh library through Neue,
 * often with a lowered cap, register or scan files, and then check both the faces returned and the
 * exact messages recorded. Messages matter as much as faces, since a file that is refused shows up
 * only there and as a smaller count. A few tests need installed Debian fonts and stop with a hint
 * if these are absent. The last test uses the one library shared by the whole process and
 * therefore only queries it.
 */
#include "text/schriftbibliothek.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/fehler.h"
#include "tests/text/schrift_hilfen.h"
#include "text/abgebildete_datei_intern.h"
#include "text/projektschriften.h"

namespace ostrel::text {
namespace {

namespace fs = std::filesystem;
using test::Fixture;

constexpr std::int64_t MiB = 1024 * 1024;

// The parameters are ordered by how often tests change them: faces, files, bytes. The constructor
// takes them as bytes, files, faces, so mind the order when adding a cap.
std::shared_ptr<Schriftbibliothek> Neue(std::int32_t schriftdeckel = 20'000, std::int32_t dateideckel = 10'000,
                                        std::int64_t lesedeckel = 128 * MiB) {
  return std::make_shared<Schriftbibliothek>(lesedeckel, dateideckel, schriftdeckel, 8 * MiB, 1024 * MiB);
}

// The path also serves as the source name, so messages and entries can be looked up by it. Returns
// how many faces were registered, which for a collection can be more than one.
std::int32_t RegistriereDatei(Schriftbibliothek& b, const std::string& pfad, bool behalten = true) {
  return b.Registriere(fonts::Schriftdaten::Uebernimm(test::LiesDatei(pfad)), pfad, 1, behalten);
}

// A fresh folder below the temporary folder, removed with the test.
class Ordner {
 public:
  // The process id separates test processes running at the same time, the counter separates
  // folders within one process.
  Ordner() : pfad_(fs::temp_directory_path() / ("ostrel_schriften_" + std::to_string(getpid()) + "_" +
                                                std::to_string(zaehler_++))) {
    // Process ids are reused, so a folder left behind by an aborted run may still exist under this
    // name.
    fs::remove_all(pfad_);
    fs::create_directories(pfad_);
  }
  ~Ordner() { fs::remove_all(pfad_); }
  std::string operator/(const std::string& name) const { return (pfad_ / name).string(); }
  std::string get() const { return pfad_.string(); }

 private:
  static inline int zaehler_ = 0;
  fs::path pfad_;
};

// Creates the folders above the target first, so a test can build a deep tree just by copying
// files.
void Kopiere(const std::string& von, const std::string& nach) {
  fs::create_directories(fs::path(nach).parent_path());
  fs::copy_file(von, nach, fs::copy_options::overwrite_existing);
}

// Sets only the length and writes no data, so on common file systems even a file of 2 GiB takes
// hardly any space. A failing ASSERT leaves just this helper; the calling test goes on.
void Duenn(const std::string& pfad, std::int64_t laenge) {
  const int fd = ::open(pfad.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, laenge), 0);
  ::close(fd);
}

// Keeps the messages whose source is exactly this text. A message about one face of a collection,
// with " #1" after the path, is not among them.
std::vector<SchriftMeldung> MeldungenVon(Schriftbibliothek& b, const std::string& quelle) {
  std::vector<SchriftMeldung> aus;
  for (auto& m : b.get_Meldungen())
    if (m.Quelle == quelle) aus.push_back(m);
  return aus;
}

TEST(Schriftbibliothek, FindsFamiliesIgnoringCaseAndCachesEmptyResults) {
  auto b = Neue();
  EXPECT_EQ(b->Rueckfall(400, 5, false), nullptr);  // nothing registered at all
  EXPECT_EQ(RegistriereDatei(*b, Fixture("sammlung3.ttc")), 3);
  const auto regular = b->Finde("ostrel SAMMLUNG", 400, 5, false);
  ASSERT_TRUE(regular);
  EXPECT_EQ(regular->get_Stil(), "Regular");
  EXPECT_EQ(b->Finde("Ostrel Sammlung", 700, 5, false)->get_Stil(), "Bold");
  EXPECT_EQ(b->Finde("Ostrel Sammlung", 400, 5, true)->get_Stil(), "Italic");
  // Requests are clamped from below: weight 0 becomes 1, and widths 0 and -3 both become 1. The
  // two calls are then the same request and return the same object.
  EXPECT_EQ(b->Finde("Ostrel Sammlung", 0, 0, false), b->Finde("Ostrel Sammlung", 1, -3, false));
  EXPECT_EQ(b->Finde("Ostrel Sammlung", 0, 0, false)->get_Stil(), "Regular");
  EXPECT_EQ(b->Finde("Nicht Da", 400, 5, false), nullptr);
  // The empty result lasts until the next registration.
  RegistriereDatei(*b, Fixture("probe.ttf"));
  EXPECT_EQ(b->Finde("Ostrel Probe", 400, 5, false)->get_Familie(), "Ostrel Probe");
  // Without any family of the chain the first entry's family stands in.
  EXPECT_EQ(b->Rueckfall(400, 5, false), regular);
}

// A request away from the defaults creates an instance that carries the requested values and
// points to the registered face through its base. At the defaults the registered face itself is
// returned, which has no base.
TEST(Schriftbibliothek, VariableFacesAreInstancedAtTheRequest) {
  auto b = Neue();
  RegistriereDatei(*b, Fixture("variabel.ttf"));
  const auto fett = b->Finde("Ostrel Variabel", 600, 3, true);
  ASSERT_TRUE(fett);
  EXPECT_EQ(fett->get_Gewicht(), 600);
  EXPECT_EQ(fett->get_Breite(), 3);
  EXPECT_TRUE(fett->get_Kursiv());
  ASSERT_TRUE(fett->get_Basis());
  EXPECT_EQ(b->Finde("Ostrel Variabel", 400, 5, false)->get_Basis(), nullptr);  // at the defaults
}

TEST(Schriftbibliothek, ADamagedCollectionFaceIsOneMessage) {
  auto b = Neue();
  const auto pfad = Fixture("sammlung3_defekt.ttc");
  // Face 1 of three is damaged. It costs one message, and the faces before and after it are still
  // registered.
  EXPECT_EQ(RegistriereDatei(*b, pfad), 2);
  const auto meldungen = b->get_Meldungen();
  ASSERT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(meldungen[0].Quelle, pfad + " #1");
  EXPECT_EQ(meldungen[0].ToString().rfind("SchriftMeldung { Quelle = " + pfad + " #1, Text = ", 0), 0u);
  const auto eintraege = b->get_Eintraege();
  // The index is the position in the file, not a running number of registered faces, so it goes
  // from 0 to 2.
  EXPECT_EQ(eintraege[0]->get_Index(), 0);
  EXPECT_EQ(eintraege[1]->get_Index(), 2);
  // A collection header refused as a whole.
  std::vector<std::uint8_t> kopf = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0};
  // These twelve bytes are a collection tag, version 1.0 and a face count of zero. The refusal
  // concerns the whole file, so the source carries no face number.
  EXPECT_EQ(b->Registriere(fonts::Schriftdaten::Uebernimm(kopf), "kopf.ttc", 1, false), 0);
  EXPECT_EQ(b->get_Meldungen().back(),
            (SchriftMeldung{"kopf.ttc", "Die Schriftsammlung nennt eine ungültige Zahl von Schriften."}));
}

TEST(Schriftbibliothek, FaceCapStopsRegistrationAndLaterScans) {
  auto b = Neue(2);
  const auto pfad = Fixture("sammlung3.ttc");
  // With a cap of 2 the third face of the collection is left out, and the file gets a single
  // message about it.
  EXPECT_EQ(RegistriereDatei(*b, pfad), 2);
  const std::string deckel = "Deckel von 2 Schriften erreicht; der Rest wird übersprungen.";
  EXPECT_EQ(b->get_Meldungen(), (std::vector<SchriftMeldung>{{pfad, deckel}}));
  EXPECT_TRUE(b->EintraegeVoll());
  Ordner o;
  Kopiere(Fixture("probe.ttf"), o / "a.ttf");
  // Once the library is full, a scan registers nothing but still reports the folder. Two scans
  // after the first message make three in all.
  EXPECT_EQ(b->DurchsucheOrdner(o.get(), 1), 0);
  EXPECT_EQ(b->get_Meldungen().back(), (SchriftMeldung{o.get(), deckel}));
  EXPECT_EQ(b->DurchsucheOrdner(o.get(), 1), 0);
  EXPECT_EQ(b->get_Meldungen().size(), 3u);
}

TEST(Schriftbibliothek, TheThousandAndFirstMessageIsTheLast) {
  auto b = Neue();
  // q0 to q999 are kept, q1000 is recorded with the suppression note in place of its own text, and
  // q1001 to q1004 leave no trace.
  for (int i = 0; i < 1005; ++i) b->Melde("q" + std::to_string(i), "t");
  const auto m = b->get_Meldungen();
  ASSERT_EQ(m.size(), 1001u);
  EXPECT_EQ(m[999], (SchriftMeldung{"q999", "t"}));
  EXPECT_EQ(m[1000], (SchriftMeldung{"q1000", "Weitere Meldungen unterdrückt (Deckel 1000)."}));
}

TEST(Schriftbibliothek, EmojiGoToAColourFaceOfTheChain) {
  ASSERT_TRUE(fs::exists(test::DejaVuSans) && fs::exists(test::NotoEmoji)) << "Debian-Schriften fehlen (tools/setup)";
  auto b = Neue();
  RegistriereDatei(*b, test::DejaVuSans, false);
  RegistriereDatei(*b, test::NotoEmoji, false);
  RegistriereDatei(*b, Fixture("probe.ttf"));
  const auto dejavu = b->Finde("DejaVu Sans", 400, 5, false);
  ASSERT_TRUE(dejavu);
  // DejaVu Sans is the starting face, yet the emoji must come from the colour face. A letter the
  // starting face can draw stays with it.
  const auto emoji = b->FuerZeichen(0x1F600, dejavu);
  EXPECT_EQ(emoji->get_Familie(), "Noto Color Emoji");
  EXPECT_EQ(b->FuerZeichen('A', dejavu), dejavu);
  // The probe face has a plain glyph for U+1F600; the colour face still wins.
  const auto probe = b->Finde("Ostrel Probe", 400, 5, false);
  EXPECT_TRUE(probe->KannZeichnen(0x1F600));
  EXPECT_EQ(b->FuerZeichen(0x1F600, probe), emoji);
  // What nobody draws stays with the chosen face.
  EXPECT_EQ(b->FuerZeichen(0xE000, probe), probe);
  // The probe face lacks this letter, so the first face of the chain that has it takes over.
  EXPECT_EQ(b->FuerZeichen('x', probe), dejavu);
  EXPECT_THROW(b->FuerZeichen('A', nullptr), NullArgumentFehler);
  const auto kette = b->Kette(probe);
  EXPECT_EQ(kette->size(), 2u);  // DejaVu Sans, Noto Color Emoji
  // The same pointer again: the chain for a face is built once and then reused.
  EXPECT_EQ(b->Kette(probe), kette);
}

TEST(Schriftbibliothek, EmojiPresentationRanges) {
  // The values sit on the edges of the ranges: 0x231A and 0x231B are in while their neighbours
  // 0x2319 and 0x231C are out, and 0x1F64F is in while 0x1F650 is out.
  for (const int cp : {0x231A, 0x231B, 0x23F0, 0x2B55, 0x1F004, 0x1F1E6, 0x1F300, 0x1F64F, 0x1F600, 0x1FAFF})
    EXPECT_TRUE(Schriftbibliothek::IstEmojiDarstellung(cp)) << std::hex << cp;
  for (const int cp : {0x2319, 0x231C, 0x23F1, 0x1F650, 0x1F7EC, 0x1FB00, 0x41, -1})
    EXPECT_FALSE(Schriftbibliothek::IstEmojiDarstellung(cp)) << std::hex << cp;
  EXPECT_EQ(Schriftbibliothek::Standardersatzkette(2).front(), "Noto Sans");
  EXPECT_EQ(Schriftbibliothek::Standardersatzkette(4).back(), "Apple Color Emoji");
  EXPECT_TRUE(Schriftbibliothek::Standardersatzkette(6).empty());
  // Only the last extension counts, in any case. A name without a dot has no extension, even if it
  // reads "ttf".
  EXPECT_TRUE(Schriftbibliothek::IstSchriftdatei("X.TTF"));
  EXPECT_TRUE(Schriftbibliothek::IstSchriftdatei("a.woff2"));
  EXPECT_FALSE(Schriftbibliothek::IstSchriftdatei("X.ttf.bak"));
  EXPECT_FALSE(Schriftbibliothek::IstSchriftdatei("ttf"));
}

// ----- Scanning and reading -----------------------------------------------------------------

TEST(Schriftbibliothek, ScansDownToDepthSixteenWithoutFollowingLinks) {
  Ordner o;
  std::string tief = o.get();
  // Each file is placed before the path goes one level down, so f0 lies in the folder itself and
  // f20 twenty levels below. Levels 17 to 20 must not be reached.
  for (int ebene = 0; ebene <= 20; ++ebene) {
    Kopiere(Fixture("probe.ttf"), tief + "/f" + std::to_string(ebene) + ".ttf");
    tief += "/e" + std::to_string(ebene + 1);
  }
  Ordner daneben;
  Kopiere(Fixture("probe.ttf"), daneben / "verlinkt.ttf");
  // The font behind this link has a name of its own, so following the link would show up in the
  // sources of the entries.
  fs::create_directory_symlink(daneben.get(), o / "verweis");
  Kopiere(Fixture("probe.ttf"), o / "X.TTF");
  // This copy and the hidden one below hold a valid font; they are passed over because of their
  // names alone and do not add to the count.
  Kopiere(Fixture("probe.ttf"), o / "X.ttf.bak");
  Kopiere(Fixture("probe.ttf"), o / ".versteckt.ttf");
  // An empty file with a font extension is not passed over silently but reported.
  Duenn(o / "leer.ttf", 0);
  auto b = Neue();
  EXPECT_EQ(b->DurchsucheOrdner(o.get(), 1), 17 + 1);  // levels 0 … 16, and X.TTF
  for (const auto& e : b->get_Eintraege()) EXPECT_EQ(e->get_Quelle().find("verlinkt"), std::string::npos);
  EXPECT_EQ(MeldungenVon(*b, o / "leer.ttf"),
            (std::vector<SchriftMeldung>{{o / "leer.ttf", "Keine lesbare reguläre Datei (Gerät oder leer); übersprungen."}}));
  EXPECT_EQ(b->DurchsucheOrdner(o / "fehlt", 1), 0);
  EXPECT_EQ(b->get_Meldungen().back(), (SchriftMeldung{o / "fehlt", "Ordner nicht gefunden."}));
}

TEST(Schriftbibliothek, FileCapCountsOverAllScans) {
  Ordner o;
  Kopiere(Fixture("probe.ttf"), o / "a.ttf");
  Kopiere(Fixture("probe.ttf"), o / "b.ttf");
  auto b = Neue(20'000, 3);
  // Files are counted over the life of the library, and scanning a file again counts again: two in
  // the first scan, one in the second, then the cap of 3 is reached and reported once.
  EXPECT_EQ(b->DurchsucheOrdner(o.get(), 1), 2);
  EXPECT_EQ(b->DurchsucheOrdner(o.get(), 1), 1);
  EXPECT_EQ(b->get_Meldungen(), (std::vector<SchriftMeldung>{
                                    {o.get(), "Deckel von 3 Schriftdateien erreicht; der Rest wird übersprungen."}}));
}

TEST(Schriftbibliothek, ReadOrMapBySize) {
  Ordner o;
  // The sizes lie around the limits: exactly at the 8 MiB from which mapping is tried, one byte
  // below it, and above the 1 GiB cap for mapping.
  Duenn(o / "acht.ttf", 8 * MiB);
  Duenn(o / "knapp.ttf", 8 * MiB - 1);
  Duenn(o / "riesig.ttf", 2048 * MiB);
  std::shared_ptr<AbgebildeteDatei> besitzer;
  {
    // Standard caps: a user's file of 8 MiB is not mapped (others could change it) but read.
    auto b = Neue();
    const auto acht = b->LeseDatei(o / "acht.ttf", besitzer);
    ASSERT_TRUE(acht);
    EXPECT_EQ(acht->Laenge(), static_cast<std::size_t>(8 * MiB));
    // The owner is set only for a mapped file. Empty here, it proves that the bytes were read into
    // memory.
    EXPECT_FALSE(besitzer);
    EXPECT_TRUE(b->LeseDatei(o / "knapp.ttf", besitzer));
    EXPECT_FALSE(b->LeseDatei(o / "riesig.ttf", besitzer));
    EXPECT_EQ(b->get_Meldungen(), (std::vector<SchriftMeldung>{
                                      {o / "riesig.ttf", "Datei grösser als 1073741824 Bytes; übersprungen."}}));
    EXPECT_FALSE(b->LeseDatei(o / "fehlt.ttf", besitzer));
    EXPECT_EQ(b->get_Meldungen().back(), (SchriftMeldung{o / "fehlt.ttf", "Datei nicht gefunden."}));
  }
  {
    // A read cap of 4 MiB: the refused mapping cannot fall back to reading.
    auto b = Neue(20'000, 10'000, 4 * MiB);
    // At 8 MiB mapping is tried first, so the message names the failed mapping. The file one byte
    // shorter goes straight to reading and fails on the read cap of 4194304 bytes, hence the
    // different texts.
    EXPECT_FALSE(b->LeseDatei(o / "acht.ttf", besitzer));
    EXPECT_FALSE(b->LeseDatei(o / "knapp.ttf", besitzer));
    EXPECT_EQ(b->get_Meldungen(),
              (std::vector<SchriftMeldung>{
                  {o / "acht.ttf", "Abbilden gescheitert (" + std::string(AbgebildeteDatei::NurRootMeldung) +
                                       "); zum Lesen zu gross, übersprungen."},
                  {o / "knapp.ttf", "Datei grösser als 4194304 Bytes; übersprungen."}}));
  }
  ASSERT_TRUE(fs::exists(test::NotoCjk)) << "fonts-noto-cjk fehlt (tools/setup)";
  auto b = Neue();
  const auto system = b->LeseDatei(test::NotoCjk, besitzer);
  ASSERT_TRUE(system);
  ASSERT_TRUE(besitzer);  // root's file below root's folders: mapped
  // Equal addresses mean that the data is a view into the mapping and not a copy of it.
  EXPECT_EQ(system->Bytes().data(), besitzer->Bytes().data());
  EXPECT_EQ(b->HinzufuegenDatei(test::NotoCjk, 1), 10);
  EXPECT_TRUE(b->get_Meldungen().empty());
}

TEST(Schriftbibliothek, AReadCopyStillDrawsWhenTheFileIsTruncated) {
  ASSERT_TRUE(fs::exists(test::NotoCjk)) << "fonts-noto-cjk fehlt (tools/setup)";
  Ordner o;
  Kopiere(test::NotoCjk, o / "cjk.ttc");
  auto b = Neue();
  EXPECT_EQ(b->DurchsucheOrdner(o.get(), 1), 10);
  const auto s = b->Finde("Noto Sans CJK SC", 400, 5, false);
  ASSERT_TRUE(s);
  graphics::GeometryPtr vorher, nachher;
  const auto g = static_cast<std::uint32_t>(s->get_Font()->GidForCodepoint(0x6587));
  ASSERT_TRUE(s->TryGetGlyphOutline(g, vorher));
  // Touching a mapped page beyond the new end of the file would kill the process with SIGBUS. The
  // library must therefore hold its own copy of a file that others can shorten.
  fs::resize_file(o / "cjk.ttc", 4096);
  ASSERT_TRUE(s->TryGetGlyphOutline(g, nachher));
  // A second character, because the outline of the first might come from a cache and would then
  // say nothing about the font data.
  const auto g2 = static_cast<std::uint32_t>(s->get_Font()->GidForCodepoint(0x5B57));
  EXPECT_TRUE(s->TryGetGlyphOutline(g2, nachher));  // a glyph first read after the cut
  EXPECT_FALSE(s->Forme(std::vector<int>{0x6587, 0x5B57}, 0)->empty());
}

TEST(Schriftbibliothek, AFileGoneAfterTheScanGivesWayToTheNextCandidate) {
  Ordner o;
  Kopiere(Fixture("probe.ttf"), o / "a.ttf");
  Kopiere(Fixture("gewicht_250.ttf"), o / "b.ttf");
  auto b = Neue();
  EXPECT_EQ(b->DurchsucheOrdner(o.get(), 1), 2);
  // The scan has read only what names the faces, so the loss is noticed when Finde loads the file.
  // The entry is then marked as defective, a message is recorded, and the search goes on to the
  // face of weight 250.
  fs::remove(o / "a.ttf");
  const auto s = b->Finde("Ostrel Probe", 400, 5, false);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get_Gewicht(), 250);
  EXPECT_EQ(b->get_Meldungen(), (std::vector<SchriftMeldung>{{o / "a.ttf", "Datei nicht gefunden."}}));
  // Either entry may be the defective one, since the order in which a folder lists its files is
  // not fixed.
  EXPECT_TRUE(b->get_Eintraege()[0]->Defekt || b->get_Eintraege()[1]->Defekt);
  EXPECT_EQ(b->Kandidaten("Ostrel Probe", 1).size(), 1u);
}

TEST(Schriftbibliothek, TheProcessWideLibraryHasTheSystemFaces) {
  const auto& b = Schriftbibliothek::Prozessweit();
  // Both ways of access must lead to the same object, otherwise fonts registered through one would
  // be missing in the other.
  EXPECT_EQ(Projektschriften::get_Bibliothek(), b);
  EXPECT_EQ(b->get_Lesedeckel(), 134'217'728);
  EXPECT_EQ(b->get_Abbilddeckel(), 1'073'741'824);
  ASSERT_TRUE(fs::exists(test::DejaVuSans)) << "fonts-dejavu-core fehlt (tools/setup)";
  const auto s = b->Finde("DejaVu Sans", 400, 5, false);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get_Stil(), "Book");
  EXPECT_TRUE(b->Rueckfall(400, 5, false));
  if (fs::exists(test::NotoEmoji)) {
    EXPECT_EQ(b->FuerZeichen(0x1F600, s)->get_Familie(), "Noto Color Emoji");
  }
  // From a Latin face, each script goes to the first face of the Linux chain that has it.
  const auto noto = b->Finde("Noto Sans", 400, 5, false);
  ASSERT_TRUE(noto) << "fonts-noto-core fehlt (tools/setup)";
  // All rows start from Noto Sans. The letter A stays there, and each other character leaves it
  // for the family that the chain reaches first.
  const std::pair<int, const char*> faelle[] = {
      {'A', "Noto Sans"},         {0x0915, "Noto Sans Devanagari"}, {0x0E01, "Noto Sans Thai"},
      {0x6F22, "Noto Sans CJK SC"}, {0x05D0, "DejaVu Sans"},          {0x0627, "DejaVu Sans"},
      {0x1F600, "Noto Color Emoji"},
  };
  for (const auto& [cp, familie] : faelle) EXPECT_EQ(b->FuerZeichen(cp, noto)->get_Familie(), familie) << std::hex << cp;
  const auto arabisch = b->Finde("Noto Sans Arabic", 700, 5, false);
  ASSERT_TRUE(arabisch);
  EXPECT_EQ(arabisch->get_Gewicht(), 700);
  // The chain decides, not the best match by name: Hebrew goes to DejaVu Sans although Noto Sans
  // Hebrew is installed and can draw the letter, as the next line shows.
  EXPECT_EQ(b->FuerZeichen(0x05D0, arabisch)->get_Familie(), "DejaVu Sans");
  EXPECT_TRUE(b->Finde("Noto Sans Hebrew", 400, 5, false)->KannZeichnen(0x05D0));
}

}  // namespace
}  // namespace ostrel::text
