// The golden-picture comparison itself, on files in a scratch folder of the build folder
// whose name holds a space.

#include "tests/graphics/sollbild.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "tests/graphics/png_schreiben.h"

namespace ostrel::graphics::test {
namespace {

namespace fs = std::filesystem;

// 4 x 3: opaque colours, half and nearly transparent premultiplied pixels, transparency.
const std::vector<std::uint32_t> Bild = {0xFF000000, 0xFFFFFFFF, 0xFF2080C0, 0x80400000,  //
                                         0x01010000, 0x00000000, 0xFF102030, 0x7F7F7F7F,  //
                                         0xC0102030, 0xFFFF0000, 0x40000040, 0xFF00FF00};

// Every case builds its own Ort, so no picture leaks from one case into the next, and the process
// id keeps test processes running side by side apart. Members are initialised in declaration
// order: soll and stamm are built from ordner, which therefore has to stay first.
struct Ort {
  fs::path ordner = fs::path(OSTREL_BINARY_DIR) / ("sollbild probe " + std::to_string(getpid()));
  std::string soll = (ordner / "quelle" / "bild.png").string();
  std::string stamm = (ordner / "aus" / "bild").string();
  Ort() {
    fs::remove_all(ordner);
    // Only "quelle" is made here. TheDifferencePictureMarksExactlyTheDifferingPixels reads its
    // pictures back from "aus" without creating it, so GleichBilddatei has to create the output
    // folder itself.
    fs::create_directories(ordner / "quelle");
  }
  ~Ort() { fs::remove_all(ordner); }
  bool Ist() const { return fs::exists(stamm + ".ist.png"); }
  bool Differenz() const { return fs::exists(stamm + ".differenz.png"); }
};

TEST(Sollbild, EqualPassesAndEveryDifferenceFailsNamingItsFiles) {
  struct Fall {
    const char* was;
    std::function<void(const Ort&)> vorher;  // makes the golden
    std::vector<std::uint32_t> gezeichnet;
    std::int32_t breite;
    bool gleich, ist, differenz;
    const char* meldung;
  };
  auto ab = Bild;
  // Index 6 in a picture 4 wide is column 2 of row 1, hence "(2, 1)" in the expected message. The
  // pixel is written ARGB here but reported as RGBA, so 0xFF102031 appears as #102031FF.
  ab[6] = 0xFF102031;  // one blue step
  const std::vector<std::uint32_t> breiter(16, 0xFF000000);
  // ASSERT_TRUE returns from this lambda only. The case that called it goes on and reports its own
  // mismatches as well.
  const auto golden = [](const Ort& o) { ASSERT_TRUE(SchreibePng(o.soll, 4, 3, Bild)); };
  const Fall faelle[] = {
      {"equal", golden, Bild, 4, true, false, false, ""},
      {"one pixel one step off", golden, ab, 4, false, true, true,
       "1 von 12 Bildpunkten weichen ab, der erste bei (2, 1): #102031FF statt #102030FF"},
      {"another size", golden, breiter, 4, false, true, false, "gezeichnet 4 x 4, Sollbild 4 x 3"},
      {"missing", [](const Ort&) {}, Bild, 4, false, true, false, "fehlt"},
      {"not a PNG", [](const Ort& o) { std::ofstream(o.soll) << "kein Bild"; }, Bild, 4, false, true, false,
       "unlesbar"},
      // optipng rewrites the golden as a palette image: the pixels are the same.
      {"rewritten by optipng",
       [&](const Ort& o) {
         golden(o);
         // The single quotes keep the path one argument for the shell, since the folder name holds
         // a space.
         ASSERT_EQ(std::system(("optipng -quiet -o2 '" + o.soll + "'").c_str()), 0);
       },
       Bild, 4, true, false, false, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Ort o;
    f.vorher(o);
    // A failed run before leaves its files; a passing one clears them.
    fs::create_directories(fs::path(o.stamm).parent_path());
    // Both output files exist before the call. An expected false for ist or differenz therefore
    // proves that the call removed a stale file, not merely that it wrote none. This covers
    // "another size" too, which fails but must leave no difference picture.
    std::ofstream(o.stamm + ".ist.png") << "alt";
    std::ofstream(o.stamm + ".differenz.png") << "alt";
    // The height follows from the pixel count: 12 / 4 = 3 for Bild, 16 / 4 = 4 for breiter.
    const auto r = GleichBilddatei(o.soll, o.stamm, f.breite, static_cast<std::int32_t>(f.gezeichnet.size()) / f.breite,
                                   f.gezeichnet, false);
    EXPECT_EQ(static_cast<bool>(r), f.gleich) << r.message();
    EXPECT_EQ(o.Ist(), f.ist);
    EXPECT_EQ(o.Differenz(), f.differenz);
    const std::string m = r.message();
    EXPECT_NE(m.find(f.meldung), std::string::npos) << m;
    if (f.ist) {
      EXPECT_NE(m.find("Gezeichnet: " + o.stamm + ".ist.png"), std::string::npos) << m;
    }
    if (f.differenz) {
      EXPECT_NE(m.find("Differenz: " + o.stamm + ".differenz.png"), std::string::npos) << m;
    }
    if (!f.gleich) {
      EXPECT_NE(m.find("OSTREL_SOLLBILDER_ERNEUERN=1 ctest"), std::string::npos) << m;
    }
  }
}

TEST(Sollbild, TheDifferencePictureMarksExactlyTheDifferingPixels) {
  Ort o;
  ASSERT_TRUE(SchreibePng(o.soll, 4, 3, Bild));
  auto ab = Bild;
  // Index 3 changes in alpha alone and index 11 in green alone, each by one step, so the
  // comparison has to look at every channel it is given here without tolerance.
  ab[3] = 0x81400000;
  ab[11] = 0xFF00FE00;
  EXPECT_FALSE(GleichBilddatei(o.soll, o.stamm, 4, 3, ab, false));
  // The drawn picture reads back as drawn; the difference is red where it differs.
  EXPECT_TRUE(GleichBilddatei(o.stamm + ".ist.png", o.stamm + "2", 4, 3, ab, false));
  const auto rot = 0xFFFF0000u;
  std::vector<std::uint32_t> d(12);
  // The expected picture is red at 3 and 11 and 0 elsewhere. Twelve pixels less two matches gives
  // the 10 in the message; a missing red mark would make it 11. Index 0 is among the ten, so the
  // first difference is at (0, 0).
  for (std::size_t i = 0; i < 12; ++i) d[i] = i == 3 || i == 11 ? rot : 0;
  // Red exactly where the pixels differ: only the ten faded ones differ from this.
  const auto r = GleichBilddatei(o.stamm + ".differenz.png", o.stamm + "3", 4, 3, d, false);
  const std::string m = r.message();
  EXPECT_NE(m.find("10 von 12 Bildpunkten weichen ab, der erste bei (0, 0)"), std::string::npos) << m;
}

TEST(Sollbild, RenewingWritesTheGoldenOnlyWhenItDiffers) {
  Ort o;
  EXPECT_TRUE(GleichBilddatei(o.soll, o.stamm, 4, 3, Bild, true));  // created
  EXPECT_TRUE(GleichBilddatei(o.soll, o.stamm, 4, 3, Bild, false));
  EXPECT_FALSE(o.Ist());
  // The file size is the witness for the next steps: optipng changes it while the pixels stay
  // equal, so a renewal that wrote the file regardless would undo the tool's work.
  const auto groesse = fs::file_size(o.soll);
  ASSERT_EQ(std::system(("optipng -quiet -o2 '" + o.soll + "'").c_str()), 0);
  EXPECT_TRUE(GleichBilddatei(o.soll, o.stamm, 4, 3, Bild, true));  // equal pixels: left as the tool wrote it
  EXPECT_NE(fs::file_size(o.soll), groesse);
  auto ab = Bild;
  ab[0] = 0xFF010101;
  EXPECT_TRUE(GleichBilddatei(o.soll, o.stamm, 4, 3, ab, true));  // rewritten
  EXPECT_TRUE(GleichBilddatei(o.soll, o.stamm, 4, 3, ab, false));
  // The former picture now fails, which shows that the renewal really replaced the golden.
  EXPECT_FALSE(GleichBilddatei(o.soll, o.stamm, 4, 3, Bild, false));
}

TEST(Sollbild, NamesAreAFolderAndAStem) {
  // The picture is the same valid one each time, so only the name can cause the refusal. The names
  // lack a folder, start with a slash, have an empty stem or an empty middle part, or hold
  // capitals, a space or dots.
  for (const char* name : {"absatz", "/text/absatz", "text/", "text//absatz", "Text/Absatz", "text/ab satz", "../x/y"}) {
    const auto r = GleichSollbild(name, 4, 3, Bild);
    EXPECT_FALSE(r) << name;
    EXPECT_NE(std::string(r.message()).find("ist nicht <Ordner>/<Name>"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace ostrel::graphics::test
