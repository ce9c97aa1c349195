// FreeType as the oracle of glyph outlines and CFF bounds: every glyph of real fonts and
// of the fixtures, loaded unscaled and unhinted and decomposed.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <gtest/gtest.h>

#include "fonts/glyph_bounds_reader.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"
#include "tests/fonts/umriss_aufzeichner.h"

namespace ostrel::fonts {
namespace {

using test::Kontur;

struct Bibliothek {
  Bibliothek() { EXPECT_EQ(FT_Init_FreeType(&lib), 0); }
  ~Bibliothek() { FT_Done_FreeType(lib); }
  FT_Library lib = nullptr;
};

std::vector<Kontur> FreeTypeUmriss(FT_Face face, FT_UInt glyph, bool& geladen) {
  std::vector<Kontur> k;
  geladen = FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0;
  if (!geladen) return k;
  FT_Outline_Funcs f{};
  f.move_to = [](const FT_Vector* p, void* u) {
    static_cast<std::vector<Kontur>*>(u)->push_back({double(p->x), double(p->y), {}});
    return 0;
  };
  f.line_to = [](const FT_Vector* p, void* u) {
    static_cast<std::vector<Kontur>*>(u)->back().Segmente.push_back({'L', {double(p->x), double(p->y)}});
    return 0;
  };
  f.conic_to = [](const FT_Vector* c, const FT_Vector* p, void* u) {
    static_cast<std::vector<Kontur>*>(u)->back().Segmente.push_back(
        {'Q', {double(c->x), double(c->y), double(p->x), double(p->y)}});
    return 0;
  };
  f.cubic_to = [](const FT_Vector* a, const FT_Vector* b, const FT_Vector* p, void* u) {
    static_cast<std::vector<Kontur>*>(u)->back().Segmente.push_back(
        {'C', {double(a->x), double(a->y), double(b->x), double(b->y), double(p->x), double(p->y)}});
    return 0;
  };
  FT_Outline_Decompose(&face->glyph->outline, &f, &k);
  return k;
}

// FreeType moves a TrueType outline so that its first phantom point lies on the origin,
// i.e. by hmtx's left side bearing minus the header's xMin; our outlines are as stored.
double FreeTypeVerschiebung(const TrueTypeFont& font, std::int32_t glyph) {
  std::int32_t offset = 0, length = 0, hmtx = 0, hmtxLaenge = 0;
  if (!font.TryGlyphLocation(glyph, offset, length) || length < 10 || !font.TryGetTable("hmtx", hmtx, hmtxLaenge))
    return 0;
  const Lesezeiger z(font.Data().Bytes(), JenseitsDerDatei);
  const std::int32_t lang = font.NumberOfHMetrics();
  const std::int64_t stelle = glyph < lang ? hmtx + 4 * glyph + 2 : hmtx + 4 * lang + 2 * (glyph - lang);
  return z.S16(stelle) - z.S16(offset + 2);
}

void Verschiebe(std::vector<Kontur>& k, double dx) {
  for (Kontur& c : k) {
    c.StartX += dx;
    for (auto& s : c.Segmente)
      for (std::size_t i = 0; i < s.P.size(); i += 2) s.P[i] += dx;
  }
}

// FreeType keeps a loaded outline in whole font units, so the on-curve point it implies
// between two off-curve points is their sum halved in integers, truncated towards zero;
// we keep the exact middle. Only such a half is moved: every other value must be equal.
double FreeTypeMitte(double x) {
  const double ganz = std::trunc(x);
  return std::fabs(x - ganz) == 0.5 ? ganz : x;
}

// Our CFF bounds are the exact extrema rounded to the nearest unit; FT_Outline_Get_BBox
// takes a curve's extremum in whole units towards the inside. Its box therefore lies
// within ours, each side equal or one unit in.
bool Innen(long lo, long hi, long ftLo, long ftHi) {
  return (ftLo == lo || ftLo == lo + 1) && (ftHi == hi || ftHi == hi - 1);
}

// Every glyph: the same segments as FreeType (glyf up to its integer middles, CFF exactly)
// and, for CFF, the bounds of FT_Outline_Get_BBox as Innen allows.
void VergleicheAlle(const std::vector<std::uint8_t>& bytes, std::shared_ptr<const TrueTypeFont> font, int faceIndex,
                    const std::string& name) {
  Bibliothek b;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Memory_Face(b.lib, bytes.data(), static_cast<FT_Long>(bytes.size()), faceIndex, &face), 0) << name;
  const auto leser = GlyphBoundsReader::Create(font);
  const bool cff = leser.ReadsCff();
  const test::Ablage ablage = cff ? test::Unveraendert : FreeTypeMitte;
  std::size_t abweichend = 0, gezeichnet = 0;
  for (FT_UInt g = 0; g < static_cast<FT_UInt>(face->num_glyphs); ++g) {
    bool geladen = false;
    auto ft = FreeTypeUmriss(face, g, geladen);
    if (!cff) Verschiebe(ft, -FreeTypeVerschiebung(*font, static_cast<std::int32_t>(g)));
    ASSERT_TRUE(geladen) << name << " glyph " << g;
    test::Aufzeichner wir;
    const bool etwas = leser.TryGetOutline(static_cast<std::int32_t>(g), wir);
    EXPECT_EQ(wir.closes, 0);
    std::string fehler = test::Vergleiche(wir.k, ft, 0, ablage);
    if (!etwas && !test::Normalisiere(ft).empty()) fehler = "kein Umriss, FreeType hat einen";
    if (cff && etwas && face->glyph->outline.n_points > 0) {
      FT_BBox box;
      FT_Outline_Get_BBox(&face->glyph->outline, &box);
      GlyphBoundsReader::Bounds bounds;
      EXPECT_TRUE(leser.TryGetBounds(static_cast<std::int32_t>(g), bounds));
      if (!Innen(bounds.XMin, bounds.XMax, box.xMin, box.xMax) || !Innen(bounds.YMin, bounds.YMax, box.yMin, box.yMax))
        fehler += " Grenzen " + bounds.ToString() + " statt " + std::to_string(box.xMin) + " " +
                  std::to_string(box.yMin) + " " + std::to_string(box.xMax) + " " + std::to_string(box.yMax);
    }
    if (etwas) ++gezeichnet;
    if (!fehler.empty() && ++abweichend <= 5) ADD_FAILURE() << name << " glyph " << g << ": " << fehler;
  }
  EXPECT_EQ(abweichend, 0u) << name;
  EXPECT_GT(gezeichnet, 0u) << name;
  FT_Done_Face(face);
}

TEST(UmrissFreeType, EveryGlyphOfDejaVuSans) {
  const std::string pfad = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const auto bytes = test::LiesDatei(pfad);
  VergleicheAlle(bytes, TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes)), 0, pfad);
}

TEST(UmrissFreeType, EveryGlyphOfTheCjkCollectionsFirstFace) {
  const std::string pfad = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  const auto bytes = test::LiesDatei(pfad);
  VergleicheAlle(bytes, TrueTypeFont::ParseCollectionMember(Schriftdaten::Kopiere(bytes), 0), 0, pfad + " #0");
}

TEST(UmrissFreeType, EveryGlyphOfTheFixtures) {
  // Composites by offset, scale, rotation and point numbers; CFF with subroutines, seac,
  // flex and hint masks; CID-keyed CFF with FDSelect formats 0 and 3.
  for (const char* name : {"umriss_glyf.ttf", "umriss_cff.otf", "umriss_cid0.otf", "umriss_cid3.otf"}) {
    const auto bytes = test::LiesDatei(test::Fixture(name));
    VergleicheAlle(bytes, TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes)), 0, name);
  }
}

}  // namespace
}  // namespace ostrel::fonts
