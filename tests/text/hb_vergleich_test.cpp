// ShapeVisual beside hb-shape (HarfBuzz's command line), with HarfBuzz's features
// limited to the ones this engine applies on the path in question. Pair adjustment is
// not one of them (the positioning engine leaves GPOS kerning out), so "kern" is off too.

#include <gtest/gtest.h>

#include "tests/text/formung_hilfen.h"
#include "text/text_shaper.h"

namespace ostrel::text {
namespace {

constexpr const char* Noto = "/usr/share/fonts/truetype/noto/";
// HarfBuzz's default features that neither the default nor the Hebrew path applies.
constexpr const char* NichtStandard = "-locl,-rlig,-rvrn,-calt,-curs,-dist,-abvm,-blwm,-kern";
constexpr const char* NichtHebraeisch = "-locl,-rvrn,-liga,-clig,-curs,-mkmk,-abvm,-blwm,-kern";

struct Fall {
  std::string schrift;
  std::string text;
  bool hebraeisch;
};

class HbGleich : public ::testing::TestWithParam<Fall> {};

TEST_P(HbGleich, GlyphsAdvancesOffsetsAndClusters) {
  const Fall& f = GetParam();
  const auto font = test::LadeSchrift(f.schrift);
  if (!font) GTEST_SKIP() << "Schrift fehlt: " << f.schrift;
  const auto erwartet =
      test::HbShape(f.schrift, f.text, f.hebraeisch ? NichtHebraeisch : NichtStandard, f.hebraeisch ? "rtl" : "ltr");
  ASSERT_FALSE(erwartet.empty()) << "hb-shape gab nichts aus";
  const auto cp = test::Codepunkte(f.text);
  const auto ist = TextShaper::ShapeVisual(cp, font, f.hebraeisch ? 1 : 0, true);
  ASSERT_EQ(ist.size(), erwartet.size()) << f.text;
  for (std::size_t i = 0; i < ist.size(); ++i) EXPECT_EQ(ist[i], erwartet[i]) << f.text << " Glyphe " << i;
}

const std::string DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string NotoSans = std::string(Noto) + "NotoSans-Regular.ttf";
const std::string Hebraeisch = std::string(Noto) + "NotoSansHebrew-Regular.ttf";

// Base letters with marks that have no precomposed character, one and two marks deep,
// above and below.
const char* const LateinTexte[] = {"q̃", "x̂ ŋ̈", "ɛ̃ ʌ̀ ɔ̃", "b̤ r̥ m̥", "q̃̂", "x̣̂ ŋ̊̄", "wafflefish", "Ŋ̃ Ʒ̀ Q̣"};
// Pointed Hebrew in canonical order, without the presentation forms HarfBuzz would compose
// to, and without a dagesh beside a vowel: HarfBuzz moves the dagesh before the vowel,
// against canonical order, where this engine keeps the order given.
const char* const HebraeischTexte[] = {"לֶחֶם", "מֶלֶךְ", "עֲבָדִים", "חֶסֶד", "אֱלֹהִים", "עֶרֶב", "נְעָרִים"};

std::vector<Fall> Faelle() {
  std::vector<Fall> f;
  for (const char* t : LateinTexte) {
    f.push_back({DejaVu, t, false});
    f.push_back({NotoSans, t, false});
  }
  for (const char* t : HebraeischTexte) f.push_back({Hebraeisch, t, true});
  return f;
}

INSTANTIATE_TEST_SUITE_P(Schriften, HbGleich, ::testing::ValuesIn(Faelle()));

// Arabic: the joining forms and rlig of Noto Naskh Arabic, glyphs equal. HarfBuzz's other
// Arabic features are switched off; marks are placed by this engine's own rule (against
// the base, mark to mark unused), so offsets are not compared.
constexpr const char* NichtArabisch =
    "-stch,-ccmp,-locl,-fin2,-fin3,-med2,-calt,-liga,-clig,-mset,-curs,-kern,-mark,-mkmk,-rclt,-dlig";

class HbArabisch : public ::testing::TestWithParam<const char*> {};

TEST_P(HbArabisch, GlyphsEqual) {
  const std::string schrift = std::string(Noto) + "NotoNaskhArabic-Regular.ttf";
  const auto font = test::LadeSchrift(schrift);
  if (!font) GTEST_SKIP() << "Schrift fehlt: " << schrift;
  const auto erwartet = test::HbShape(schrift, GetParam(), NichtArabisch, "rtl");
  ASSERT_FALSE(erwartet.empty());
  const auto ist = TextShaper::ShapeVisual(test::Codepunkte(GetParam()), font, 1, true);
  ASSERT_EQ(ist.size(), erwartet.size()) << GetParam();
  for (std::size_t i = 0; i < ist.size(); ++i) {
    EXPECT_EQ(ist[i].Glyph, erwartet[i].Glyph) << GetParam() << " Glyphe " << i;
    EXPECT_EQ(ist[i].Cluster, erwartet[i].Cluster) << GetParam() << " Glyphe " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Woerter, HbArabisch,
                         ::testing::Values("مرحبا", "السلام", "كتاب", "محمد", "لا", "بيت", "سلام عليكم", "الله",
                                           "مستشفى", "قلب", "ئ ء ؤ", "فلسطين", "بلاد"));

// Thai syllables in Noto Sans Thai beside hb-shape without its substitution features:
// glyphs, advances, offsets and clusters. Each difference is listed with its cause; a
// syllable not listed must be equal.
struct ThaiFall {
  const char* text;
  const char* unterschied;  // empty: equal
};

class HbThai : public ::testing::TestWithParam<ThaiFall> {};

TEST_P(HbThai, EqualOrTheListedDifference) {
  const std::string schrift = std::string(Noto) + "NotoSansThai-Regular.ttf";
  const auto font = test::LadeSchrift(schrift);
  if (!font) GTEST_SKIP() << "Schrift fehlt: " << schrift;
  const auto erwartet =
      test::HbShape(schrift, GetParam().text, "-ccmp,-locl,-liga,-clig,-calt,-rlig,-kern,-rvrn,-dist,-curs,-abvm,-blwm", "ltr");
  const auto ist = TextShaper::ShapeVisual(test::Codepunkte(GetParam().text), font, 0, true);
  const bool gleich = ist == erwartet;
  if (*GetParam().unterschied == 0) {
    ASSERT_EQ(ist.size(), erwartet.size()) << GetParam().text;
    for (std::size_t i = 0; i < ist.size(); ++i) EXPECT_EQ(ist[i], erwartet[i]) << GetParam().text << " Glyphe " << i;
  } else {
    EXPECT_FALSE(gleich) << GetParam().text << ": als Unterschied gelistet, aber gleich";
  }
}

const ThaiFall ThaiFaelle[] = {
    {"กิ่", ""},
    {"ปุ่", ""},
    {"ญุ", ""},
    {"ฐู", ""},
    {"ป่", ""},
    {"ปิ่", ""},
    {"นี้", ""},
    {"ที่", ""},
    {"สั้น", ""},
    // SARA AM is a letter (Lo): its two parts keep SARA AM's own index, where HarfBuzz
    // merges them into the base's cluster.
    {"กำ", "Cluster von SARA AM"},
    // HarfBuzz moves NIKHAHIT before a tone mark already on the base; this shaper keeps
    // the order of the text, so the tone mark and nikhahit stand the other way round.
    {"ก่ำ", "NIKHAHIT vor dem Tonzeichen"},
};

INSTANTIATE_TEST_SUITE_P(Silben, HbThai, ::testing::ValuesIn(ThaiFaelle));

}  // namespace
}  // namespace ostrel::text
