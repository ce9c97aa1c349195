// Variable-font instances against fontTools' instancer (glyph by glyph: outline points,
// advances, side bearings) and FreeType's variable outlines, within one unit; every
// written font passes ots-sanitize.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/fehler.h"
#include "fonts/glyph_bounds_reader.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"
#include "fonts/variable_font.h"
#include "tests/fonts/hilfen.h"
#include "tests/fonts/umriss_aufzeichner.h"

namespace ostrel::fonts {
namespace {

using test::Kontur;

// Compares instances glyph by glyph by recording outlines from different sources into the same
// contour structure. Each test instantiates a variable font, parses the resulting bytes again and
// hands that font to the comparison helpers, so the written file is under test and not just the
// computed points. Reference fixtures are found by names built from the axis values, so a new
// coordinate needs a matching fixture. The helpers report at most five differing glyphs per font
// in detail and then check that the total is zero.
std::vector<Kontur> Umriss(const GlyphBoundsReader& leser, std::int32_t g) {
  test::Aufzeichner a;
  leser.TryGetOutline(g, a);
  return a.k;
}

// Reads the left side bearing straight from hmtx, which the font must have. Glyphs below
// NumberOfHMetrics have 4-byte records with the bearing in the second half; later ones have just a
// 2-byte bearing behind those records. With 3 full records, glyph 4 is read at 4 · 3 + 2 · 1 = 14.
std::int32_t Seitenlage(const TrueTypeFont& font, std::int32_t glyph) {
  std::int32_t hmtx = 0, laenge = 0;
  font.TryGetTable("hmtx", hmtx, laenge);
  const Lesezeiger z(font.Data().Bytes(), JenseitsDerDatei);
  const std::int32_t lang = font.NumberOfHMetrics();
  return z.S16(glyph < lang ? hmtx + 4 * glyph + 2 : hmtx + 4 * lang + 2 * (glyph - lang));
}

// ots-sanitize, when installed, accepts the font.
void OtsNimmtAn(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  // A missing tool counts as a failure. ASSERT leaves only this helper, so the calling loop goes
  // on with its next instance.
  ASSERT_EQ(std::system("command -v ots-sanitize > /dev/null 2>&1"), 0) << "ots-sanitize fehlt (opentype-sanitizer, tools/setup)";
  const std::string pfad = test::Fixture("geschrieben_" + name);
  test::SchreibeDatei(pfad, bytes);
  // The tool's rewritten font and its log stay beside the input, so a rejected font can be
  // examined afterwards.
  const std::string befehl = "ots-sanitize '" + pfad + "' '" + pfad + ".ots' > '" + pfad + ".log' 2>&1";
  EXPECT_EQ(std::system(befehl.c_str()), 0) << name << ": siehe " << pfad << ".log";
}

void VergleicheMitFontTools(const TrueTypeFont& wir, const TrueTypeFont& ft, const std::string& name) {
  // Both fonts are indexed with the same glyph number below, so unequal counts must end the
  // comparison here.
  ASSERT_EQ(wir.NumGlyphs(), ft.NumGlyphs()) << name;
  // The empty deleter makes a shared_ptr that doesn't own the font. The caller keeps it, and the
  // reader must not outlive this function's reference.
  const auto a = GlyphBoundsReader::Create(std::shared_ptr<const TrueTypeFont>(&wir, [](auto*) {}));
  const auto b = GlyphBoundsReader::Create(std::shared_ptr<const TrueTypeFont>(&ft, [](auto*) {}));
  std::size_t abweichend = 0;
  for (std::int32_t g = 0; g < wir.NumGlyphs(); ++g) {
    std::string fehler = test::Vergleiche(Umriss(a, g), Umriss(b, g), 1.0);
    if (std::abs(wir.AdvanceWidth(g) - ft.AdvanceWidth(g)) > 1)
      fehler += " Vorschub " + std::to_string(wir.AdvanceWidth(g)) + " statt " + std::to_string(ft.AdvanceWidth(g));
    if (std::abs(Seitenlage(wir, g) - Seitenlage(ft, g)) > 1)
      fehler += " Seitenlage " + std::to_string(Seitenlage(wir, g)) + " statt " + std::to_string(Seitenlage(ft, g));
    // The counter rises for each differing glyph, but only the first five print; without the limit
    // a systematic error would flood the log.
    if (!fehler.empty() && ++abweichend <= 5) ADD_FAILURE() << name << " glyph " << g << ": " << fehler;
  }
  EXPECT_EQ(abweichend, 0u) << name;
}

// Ties the FreeType library to a scope. FT_Done_FreeType also releases faces that are still open,
// which covers the early returns of the ASSERT macros in VergleicheMitFreeType.
struct Bibliothek {
  Bibliothek() { EXPECT_EQ(FT_Init_FreeType(&lib), 0); }
  ~Bibliothek() { FT_Done_FreeType(lib); }
  FT_Library lib = nullptr;
};

// Loads the glyph in unscaled, unhinted font units and replays it into the recorder that Umriss
// uses too, so the two results compare directly. The captureless lambdas convert to C callbacks
// and receive the recorder through the user pointer; returning 0 lets the decomposition go on. The
// zeroed struct leaves FreeType's shift and delta at 0, so coordinates arrive unchanged.
test::Aufzeichner FreeTypeUmriss(FT_Face face, FT_UInt g) {
  test::Aufzeichner ft;
  EXPECT_EQ(FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
  FT_Outline_Funcs f{};
  f.move_to = [](const FT_Vector* p, void* u) { static_cast<test::Aufzeichner*>(u)->MoveTo(double(p->x), double(p->y)); return 0; };
  f.line_to = [](const FT_Vector* p, void* u) { static_cast<test::Aufzeichner*>(u)->LineTo(double(p->x), double(p->y)); return 0; };
  f.conic_to = [](const FT_Vector* c, const FT_Vector* p, void* u) {
    static_cast<test::Aufzeichner*>(u)->QuadraticTo(double(c->x), double(c->y), double(p->x), double(p->y));
    return 0;
  };
  f.cubic_to = [](const FT_Vector* a, const FT_Vector* b, const FT_Vector* p, void* u) {
    static_cast<test::Aufzeichner*>(u)->CubicTo(double(a->x), double(a->y), double(b->x), double(b->y), double(p->x),
                                                double(p->y));
    return 0;
  };
  FT_Outline_Decompose(&face->glyph->outline, &f, &ft);
  return ft;
}

// FreeType's outline of a font (the variable one at design coordinates, when given) against
// our instance. FreeType moves every glyf outline by lsb − xMin of the glyph, which for the
// variable font are those of our instance.
void VergleicheMitFreeType(const std::vector<std::uint8_t>& quelle, const std::vector<FT_Fixed>& koordinaten,
                           const TrueTypeFont& wir, const std::string& name) {
  Bibliothek bib;
  FT_Face face = nullptr;
  // FreeType reads from this buffer without copying it, so quelle must stay alive until the face
  // is closed.
  ASSERT_EQ(FT_New_Memory_Face(bib.lib, quelle.data(), static_cast<FT_Long>(quelle.size()), 0, &face), 0);
  // Copied because the FreeType call takes a non-const array. An empty list means a static source,
  // for which no coordinates are set.
  std::vector<FT_Fixed> k = koordinaten;
  if (!k.empty()) {
    ASSERT_EQ(FT_Set_Var_Design_Coordinates(face, static_cast<FT_UInt>(k.size()), k.data()), 0);
  }
  const auto leser = GlyphBoundsReader::Create(std::shared_ptr<const TrueTypeFont>(&wir, [](auto*) {}));
  std::size_t abweichend = 0;
  for (FT_UInt g = 0; g < static_cast<FT_UInt>(face->num_glyphs); ++g) {
    auto ft = FreeTypeUmriss(face, g);
    std::int32_t offset = 0, laenge = 0;
    double verschiebung = 0;
    // Only glyf outlines are shifted. Glyphs without the 10-byte header have no xMin at offset + 2
    // and keep a shift of 0. With a bearing of 50 and an xMin of 40, FreeType's outline sits 10
    // units to the right and is moved back by 10.
    if (!leser.ReadsCff() && wir.TryGlyphLocation(static_cast<std::int32_t>(g), offset, laenge) && laenge >= 10)
      verschiebung = Seitenlage(wir, static_cast<std::int32_t>(g)) - Lesezeiger(wir.Data().Bytes(), JenseitsDerDatei).S16(offset + 2);
    for (Kontur& c : ft.k) {
      c.StartX -= verschiebung;
      for (auto& s : c.Segmente)
        for (std::size_t i = 0; i < s.P.size(); i += 2) s.P[i] -= verschiebung;
    }
    const std::string fehler = test::Vergleiche(Umriss(leser, static_cast<std::int32_t>(g)), ft.k, 1.0);
    if (!fehler.empty() && ++abweichend <= 5) ADD_FAILURE() << name << " glyph " << g << ": " << fehler;
  }
  EXPECT_EQ(abweichend, 0u) << name;
  FT_Done_Face(face);
}

TEST(Instanz, InterAtSeveralWeightsEqualsFontToolsAndFreeType) {
  const std::string pfad = "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf";
  ASSERT_TRUE(std::filesystem::exists(pfad)) << "fonts-inter-variable fehlt (tools/setup)";
  const auto bytes = test::LiesDatei(pfad);
  const auto font = TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes));
  for (int wght : {100, 333, 700, 900}) {
    const std::string name = "inter_" + std::to_string(wght);
    const auto instanz = VariableFont::Instantiate(font, {{"wght", wght}});
    // Copies the bytes because instanz is still needed for the sanitizer below.
    const auto wir = TrueTypeFont::Parse(Schriftdaten::Kopiere(instanz));
    EXPECT_FALSE(VariableFont::IsVariable(*wir));
    VergleicheMitFontTools(*wir, *test::LadeFixture(name + ".ttf"), name);
    // Design coordinates are 16.16 fixed point, so the whole number is shifted up by 16 bits.
    VergleicheMitFreeType(bytes, {FT_Fixed(wght) << 16}, *wir, name);
    OtsNimmtAn(instanz, name + ".ttf");
  }
}

TEST(Instanz, GlyfFixtureEqualsFontToolsAndFreeType) {
  const auto bytes = test::LiesDatei(test::Fixture("var_glyf.ttf"));
  const auto font = TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes));
  for (auto [wght, wdth] : {std::pair{100, 100}, {250, 75}, {550, 110}, {900, 125}, {400, 100}}) {
    const std::string name = "var_glyf_" + std::to_string(wght) + "_" + std::to_string(wdth);
    const auto instanz = VariableFont::Instantiate(font, {{"wdth", wdth}, {"wght", wght}});
    const auto wir = TrueTypeFont::Parse(Schriftdaten::Kopiere(instanz));
    VergleicheMitFontTools(*wir, *test::LadeFixture(name + ".ttf"), name);
    // Instantiate finds axes by tag, so the order there is free; FreeType takes plain positions in
    // fvar order, here wght before wdth.
    VergleicheMitFreeType(bytes, {FT_Fixed(wght) << 16, FT_Fixed(wdth) << 16}, *wir, name);
    OtsNimmtAn(instanz, name + ".ttf");
  }
}

TEST(Instanz, Cff2FixtureEqualsFontToolsMutatorAndFreeType) {
  // fontTools' mutator keeps a static CFF2 table, which FreeType reads; our instance is a
  // CFF font, which our reader reads. Advances follow HVAR in both.
  const auto bytes = test::LiesDatei(test::Fixture("var_cff2.otf"));
  const auto font = TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes));
  for (auto [wght, wdth] : {std::pair{100, 100}, {650, 110}, {900, 125}, {400, 100}}) {
    const std::string name = "var_cff2_" + std::to_string(wght) + "_" + std::to_string(wdth);
    const auto instanz = VariableFont::Instantiate(font, {{"wdth", wdth}, {"wght", wght}});
    const auto wir = TrueTypeFont::Parse(Schriftdaten::Kopiere(instanz));
    EXPECT_TRUE(wir->get_HasCffOutlines());
    const auto mutator = test::LiesDatei(test::Fixture(name + ".otf"));
    // The mutator font is already static, so it gets no coordinates; the next call checks the same
    // instance against the variable source.
    VergleicheMitFreeType(mutator, {}, *wir, name + " mutator");
    VergleicheMitFreeType(bytes, {FT_Fixed(wght) << 16, FT_Fixed(wdth) << 16}, *wir, name);
    const auto ref = TrueTypeFont::Parse(Schriftdaten::Kopiere(mutator));
    // VergleicheMitFreeType looks at outlines only, so advances and bearings need their own
    // comparison with the mutator font.
    for (std::int32_t g = 0; g < wir->NumGlyphs(); ++g) {
      EXPECT_NEAR(wir->AdvanceWidth(g), ref->AdvanceWidth(g), 1) << name << " glyph " << g;
      EXPECT_NEAR(Seitenlage(*wir, g), Seitenlage(*ref, g), 1) << name << " glyph " << g;
    }
    OtsNimmtAn(instanz, name + ".otf");
  }
}

}  // namespace
}  // namespace ostrel::fonts
