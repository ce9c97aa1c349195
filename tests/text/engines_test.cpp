// The GSUB and GPOS engines on fontTools-made fonts (every lookup type and format they
// apply, extensions, scripts with language systems) and on hand-made tables for limits
// and damage.

#include <gtest/gtest.h>

#include "base/fehler.h"
#define OSTREL_FONT_FIXTURES OSTREL_FORMUNG_FIXTURES  // the font tests' helpers name their own folder
#include "tests/fonts/hilfen.h"
#include "tests/text/formung_hilfen.h"
#include "text/gpos_engine_intern.h"
#include "text/gsub_engine_intern.h"
#include "text/motor_speicher_intern.h"

namespace ostrel::text {
namespace {

using fonts::test::Bytes;
using fonts::test::Probefont;
using V = std::vector<std::int32_t>;

// Glyph ids of the fixtures (baue_formung_fixtures.py).
enum : std::int32_t { a = 1, b, c, d, e, f, i, x, f_i, f_f_i, acute, grave, y };

std::shared_ptr<const fonts::TrueTypeFont> Fixture(const char* name) {
  return test::LadeSchrift(std::string(OSTREL_FORMUNG_FIXTURES) + "/" + name);
}

struct GsubFall {
  const char* name;
  std::vector<std::string_view> features;
  Script script;
  V glyphen, cluster;
  V erwartet, erwarteteCluster;
};

class GsubTabelle : public ::testing::TestWithParam<GsubFall> {};

TEST_P(GsubTabelle, Substitutes) {
  const auto& fall = GetParam();
  const auto font = Fixture("formung_gsub.ttf");
  ASSERT_TRUE(font);
  auto engine = GsubEngine::Build(*font);
  ASSERT_TRUE(engine);
  V cluster = fall.cluster;
  EXPECT_EQ(engine->ApplyTracked(fall.glyphen, &cluster, fall.features, fall.script), fall.erwartet);
  EXPECT_EQ(cluster, fall.erwarteteCluster);
}

const GsubFall GsubFaelle[] = {
    {"EinzelFormat1", {"ss01"}, Script::Latin, {a, c, e}, {0, 1, 2}, {b, d, e}, {0, 1, 2}},
    {"EinzelFormat2", {"ss02"}, Script::Latin, {a, b, c}, {0, 1, 2}, {x, e, c}, {0, 1, 2}},
    {"MehrfachTeiltDenCluster", {"ccmp"}, Script::Latin, {d}, {3}, {a, b, c}, {3, 3, 3}},
    {"MehrfachOhneGlyphenLoescht", {"ccmp"}, Script::Latin, {y, a, y}, {0, 1, 2}, {a}, {1}},
    {"LigaturNimmtDenKleinstenCluster", {"liga"}, Script::Latin, {f, i, f, f, i}, {0, 1, 2, 3, 4}, {f_i, f_f_i}, {0, 2}},
    {"EineMarkeZwischenDenTeilenVerhindertDieLigatur", {"liga"}, Script::Latin, {f, acute, i}, {0, 1, 2},
     {f, acute, i}, {0, 1, 2}},
    {"KetteFormat3", {"calt"}, Script::Latin, {c, a, d, c, a, a}, {0, 1, 2, 3, 4, 5}, {c, x, d, c, a, a}, {0, 1, 2, 3, 4, 5}},
    {"KetteFormat1", {"ss05"}, Script::Latin, {e, a, d, e, c, e, e, a, e}, {0, 1, 2, 3, 4, 5, 6, 7, 8},
     {e, b, d, e, d, e, e, a, e}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"KetteFormat2", {"ss06"}, Script::Latin, {e, a, b, a, a, b}, {0, 1, 2, 3, 4, 5}, {e, x, b, a, a, b}, {0, 1, 2, 3, 4, 5}},
    {"Erweiterung", {"ss03"}, Script::Latin, {e, a}, {0, 1}, {x, a}, {0, 1}},
    // Contexts (type 5): glyphs, classes, coverages; format 3 runs an extension lookup.
    {"KontextFormat1", {"ss07"}, Script::Latin, {a, c, a, e}, {0, 1, 2, 3}, {b, d, a, e}, {0, 1, 2, 3}},
    {"KontextFormat1AmEndeZuKurz", {"ss07"}, Script::Latin, {e, a}, {0, 1}, {e, a}, {0, 1}},
    {"KontextFormat2", {"ss08"}, Script::Latin, {a, e, c, e, a}, {0, 1, 2, 3, 4}, {b, e, d, e, a}, {0, 1, 2, 3, 4}},
    {"KontextFormat3", {"ss09"}, Script::Latin, {b, c, e, a, c}, {0, 1, 2, 3, 4}, {b, c, x, a, c}, {0, 1, 2, 3, 4}},
    // Lookups run in lookup-list order, whatever the order of the tags: a -> b (0), b -> e (1).
    {"LookupReihenfolge", {"ss02", "ss01"}, Script::Latin, {a}, {0}, {e}, {0}},
    {"FehlendesMerkmal", {"zzzz"}, Script::Latin, {a, f, i}, {0, 1, 2}, {a, f, i}, {0, 1, 2}},
    {"Leer", {"liga"}, Script::Latin, {}, {}, {}, {}},
    // A feature of another script or of a language system reaches no other run.
    {"SpracheTRKNichtImStandard", {"locl"}, Script::Latin, {i}, {0}, {i}, {0}},
    {"KyrillischNurFuerKyrillisch", {"ss04"}, Script::Latin, {a}, {0}, {a}, {0}},
    {"KyrillischerLauf", {"ss04"}, Script::Cyrillic, {a}, {0}, {c}, {0}},
    // A script the font lacks takes DFLT.
    {"OhneEigeneSchriftDFLT", {"ss01"}, Script::Greek, {a}, {0}, {b}, {0}},
    {"CommonNimmtDFLT", {"ss04"}, Script::Common, {a}, {0}, {a}, {0}},
};

INSTANTIATE_TEST_SUITE_P(Faelle, GsubTabelle, ::testing::ValuesIn(GsubFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GsubEngine, AClusterListOfAnotherLengthIsRefusedByName) {
  auto engine = GsubEngine::Build(*Fixture("formung_gsub.ttf"));
  ASSERT_TRUE(engine);
  V cluster{0};
  const std::string_view liga[] = {"liga"};
  try {
    engine->ApplyTracked(V{f, i}, &cluster, liga, Script::Latin);
    FAIL();
  } catch (const ArgumentFehler& fehler) {
    EXPECT_EQ(fehler.Meldung(), "Je Glyphe ist genau ein Cluster noetig.");
    EXPECT_EQ(fehler.Parameter(), "cluster");
  }
  EXPECT_EQ(engine->ApplyTracked(V{f, i}, nullptr, liga, Script::Latin), V{f_i});
}

TEST(GsubEngine, AMatchingRuleThatKeepsInsertingStopsAfterFourNPlusSixteenSteps) {
  auto engine = GsubEngine::Build(*Fixture("formung_schleife.ttf"));
  ASSERT_TRUE(engine);
  const std::string_view calt[] = {"calt"};
  // The rule wants an a after the a it doubles, and every doubling supplies the next one:
  // two glyphs give 4 * 2 + 16 = 24 steps, each adding one glyph.
  EXPECT_EQ(engine->ApplyTracked(V{a, a}, nullptr, calt, Script::Latin).size(), 2u + 24u);
  EXPECT_EQ(engine->ApplyTracked(V{a, a, a}, nullptr, calt, Script::Latin).size(), 3u + 28u);
  EXPECT_EQ(engine->ApplyTracked(V{a}, nullptr, calt, Script::Latin), V{a});
}

// A GSUB table of one feature "test" under DFLT with one single substitution (format 1).
std::vector<std::uint8_t> EinzelGsub(std::int32_t erstesGlyph, std::int32_t delta) {
  Bytes g;
  g.U32(0x00010000).U16(10).U16(30).U16(44);
  g.U16(1).Tag("DFLT").U16(8);                    // ScriptList at 10, Script at 18
  g.U16(4).U16(0);                                // Script: default LangSys at 22
  g.U16(0).U16(0xFFFF).U16(1).U16(0);             // LangSys: feature 0
  g.U16(1).Tag("test").U16(8);                    // FeatureList at 30, Feature at 38
  g.U16(0).U16(1).U16(0);                         // Feature: lookup 0
  g.U16(1).U16(4);                                // LookupList at 44, Lookup at 48
  g.U16(1).U16(0).U16(1).U16(8);                  // Lookup: type 1, subtable at 56
  g.U16(1).U16(6).U16(static_cast<std::uint16_t>(delta));  // SingleSubst format 1, coverage at 62
  g.U16(1).U16(1).U16(static_cast<std::uint32_t>(erstesGlyph));
  return g.b;
}

TEST(GsubEngine, ASingleDeltaWrapsAroundSixteenBits) {
  Probefont p;
  p.tabellen["GSUB"] = EinzelGsub(2, -5);
  auto engine = GsubEngine::Build(*p.Font());
  ASSERT_TRUE(engine);
  const std::string_view test[] = {"test"};
  EXPECT_EQ(engine->ApplyTracked(V{2, 3}, nullptr, test, Script::Latin), (V{65'533, 3}));
}

TEST(GsubEngine, DamagedOrMissingTablesGiveNoEngine) {
  Probefont ohne;
  EXPECT_FALSE(GsubEngine::Build(*ohne.Font()));
  struct Schaden {
    std::size_t stelle;
    std::uint16_t wert;
  };
  for (const Schaden s : {Schaden{8, 0xFFF0}, Schaden{6, 0xFFF0}, Schaden{44, 0xFFFF}, Schaden{44, 0}}) {
    Probefont p;
    p.tabellen["GSUB"] = EinzelGsub(2, 1);
    auto& t = p.tabellen["GSUB"];
    t[s.stelle] = static_cast<std::uint8_t>(s.wert >> 8);
    t[s.stelle + 1] = static_cast<std::uint8_t>(s.wert);
    EXPECT_FALSE(GsubEngine::Build(*p.Font())) << s.stelle;
  }
  // A damaged coverage offset only keeps that subtable from applying.
  Probefont p;
  p.tabellen["GSUB"] = EinzelGsub(2, 1);
  p.tabellen["GSUB"][58] = 0x7F;
  auto engine = GsubEngine::Build(*p.Font());
  ASSERT_TRUE(engine);
  const std::string_view test[] = {"test"};
  EXPECT_EQ(engine->ApplyTracked(V{2}, nullptr, test, Script::Latin), V{2});
}

TEST(GsubEngine, TooManySubtablesGiveNoEngine) {
  // Two lookup offsets naming one lookup of 32,769 subtables: 65,538 in all.
  Bytes g;
  g.U32(0x00010000).U16(0).U16(10).U16(24);
  g.U16(1).Tag("test").U16(8);
  g.U16(0).U16(1).U16(0);
  const std::uint32_t n = 32'769;
  g.U16(2).U16(6).U16(6);
  g.U16(1).U16(0).U16(n).Null(2 * n);
  Probefont p;
  p.tabellen["GSUB"] = g.b;
  EXPECT_FALSE(GsubEngine::Build(*p.Font()));
}

// GPOS

struct GposFall {
  const char* name;
  std::vector<std::string_view> features;
  bool rtl;
  std::vector<ShapedGlyph> ein, aus;
};

class GposTabelle : public ::testing::TestWithParam<GposFall> {};

TEST_P(GposTabelle, Positions) {
  const auto& fall = GetParam();
  auto engine = GposEngine::Build(*Fixture("formung_gpos.ttf"));
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->Apply(fall.ein, fall.rtl, fall.features, Script::Latin), fall.aus);
}

const GposFall GposFaelle[] = {
    // 300 - 50 - 600 left to right; 300 - 50 right to left.
    {"MarkeAufBasisLinks", {"mark"}, false, {{a, 600, 0, 0, 0}, {acute, 0, 0, 0, 0}},
     {{a, 600, 0, 0, 0}, {acute, 0, -350, 700, 0}}},
    {"MarkeAufBasisRechts", {"mark"}, true, {{a, 600, 0, 0, 0}, {acute, 0, 0, 0, 0}},
     {{a, 600, 0, 0, 0}, {acute, 0, 250, 700, 0}}},
    // The second mark finds the base past the first, the first mark's advance in the sum;
    // mark to mark, later in the list, then replaces it: 60 + (-350) - 50 - 10, 900 + 700 - 0.
    {"ZweiMarken", {"mark"}, false, {{a, 600, 0, 0, 0}, {acute, 10, 0, 0, 0}, {grave, 0, 0, 0, 0}},
     {{a, 600, 0, 0, 0}, {acute, 10, -350, 700, 0}, {grave, 0, -360, 700, 0}}},
    {"ZweiMarkenMitMkmk", {"mark", "mkmk"}, false, {{a, 600, 0, 0, 0}, {acute, 10, 0, 0, 0}, {grave, 0, 0, 0, 0}},
     {{a, 600, 0, 0, 0}, {acute, 10, -350, 700, 0}, {grave, 0, -350, 1600, 0}}},
    {"EinzelWertformat5", {"ss01"}, false, {{x, 580, 0, 0, 0}}, {{x, 620, -20, 0, 0}}},
    {"EinzelFormat2", {"ss02"}, false, {{b, 520, 0, 0, 0}, {c, 530, 0, 0, 0}}, {{b, 520, 5, 0, 0}, {c, 530, 7, 0, 0}}},
    {"PaarausgleichAendertNichts", {"kern"}, false, {{a, 600, 0, 0, 0}, {b, 520, 0, 0, 0}},
     {{a, 600, 0, 0, 0}, {b, 520, 0, 0, 0}}},
    {"KetteFormat3", {"ss03"}, false, {{a, 600, 0, 0, 0}, {x, 580, 0, 0, 0}, {b, 520, 0, 0, 0}, {x, 580, 0, 0, 0}},
     {{a, 600, 0, 0, 0}, {x, 620, -20, 0, 0}, {b, 520, 0, 0, 0}, {x, 580, 0, 0, 0}}},
    {"Erweiterung", {"ss04"}, false, {{e, 540, 0, 0, 3}}, {{e, 547, 0, 0, 3}}},
};

INSTANTIATE_TEST_SUITE_P(Faelle, GposTabelle, ::testing::ValuesIn(GposFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// GDEF with a format-2 class definition of the given ranges (start, end, class).
std::vector<std::uint8_t> Gdef(std::initializer_list<std::array<std::uint16_t, 3>> bereiche) {
  Bytes g;
  g.U32(0x00010000).U16(12).U16(0).U16(0).U16(0);
  g.U16(2).U16(static_cast<std::uint32_t>(bereiche.size()));
  for (const auto& r : bereiche) g.U16(r[0]).U16(r[1]).U16(r[2]);
  return g.b;
}

TEST(GposEngine, AClassDefinitionOverSixtyFiveThousandFiveHundredThirtySixGlyphsGivesNoMarks) {
  Probefont p;
  p.tabellen["GDEF"] = Gdef({{0, 65'535, 1}, {100, 100, 3}});
  EXPECT_TRUE(GposEngine::ReadGdefClasses(*p.Font()).empty());
  p.tabellen["GDEF"] = Gdef({{0, 65'534, 1}, {100, 100, 3}});
  const auto klassen = GposEngine::ReadGdefClasses(*p.Font());
  EXPECT_EQ(klassen.size(), 65'535u);
  EXPECT_EQ(klassen.at(100), 3);
  p.tabellen["GDEF"] = Gdef({{5, 4, 3}, {7, 7, 0}});
  EXPECT_TRUE(GposEngine::ReadGdefClasses(*p.Font()).empty());
}

TEST(MarkPositioning, AnchorsOfMarkAndMkmk) {
  const auto font = Fixture("formung_gpos.ttf");
  auto m = MarkPositioning::Build(*font, {}, Script::Latin);
  ASSERT_TRUE(m);
  std::int32_t dx = 1, dy = 1;
  EXPECT_TRUE(m->TryOffset(a, acute, dx, dy));
  EXPECT_EQ(std::pair(dx, dy), std::pair(250, 700));
  EXPECT_TRUE(m->TryMarkOffset(acute, grave, dx, dy));
  EXPECT_EQ(std::pair(dx, dy), std::pair(10, 900));
  EXPECT_FALSE(m->TryOffset(b, acute, dx, dy));
  EXPECT_EQ(std::pair(dx, dy), std::pair(0, 0));
  const std::string_view nurKern[] = {"kern"};
  EXPECT_FALSE(MarkPositioning::Build(*font, nurKern, Script::Latin));
}

TEST(MotorSpeicher, BuildsOncePerThreadAndFontAndDropsEntriesOfDeadFonts) {
  auto font = Fixture("formung_gsub.ttf");
  const std::size_t vorher = MotorSpeicher::AnzahlEintraege();
  GsubEngine* erste = MotorSpeicher::Gsub(font);
  ASSERT_TRUE(erste);
  EXPECT_EQ(MotorSpeicher::Gsub(font), erste);
  EXPECT_FALSE(MotorSpeicher::Gpos(font));  // no GPOS: remembered as none
  EXPECT_TRUE(MotorSpeicher::Hole(font).PositionierungGebaut);
  EXPECT_EQ(MotorSpeicher::AnzahlEintraege(), vorher + 1);
  font.reset();
  auto zweite = Fixture("formung_gpos.ttf");
  EXPECT_TRUE(MotorSpeicher::Gpos(zweite));
  EXPECT_EQ(MotorSpeicher::AnzahlEintraege(), vorher + 1);  // the dead font's entry is gone
  EXPECT_THROW(MotorSpeicher::Hole(nullptr), NullArgumentFehler);
}

}  // namespace
}  // namespace ostrel::text
