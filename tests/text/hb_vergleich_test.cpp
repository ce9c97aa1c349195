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
  ASSERT_TRUE(font) << "Schrift fehlt (tools/setup): " << f.schrift;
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
const std::string Emoji = std::string(Noto) + "NotoColorEmoji.ttf";

// Base letters with marks that have no precomposed character, one and two marks deep,
// above and below.
const char* const LateinTexte[] = {"q̃", "x̂ ŋ̈", "ɛ̃ ʌ̀ ɔ̃", "b̤ r̥ m̥", "q̃̂", "x̣̂ ŋ̊̄", "wafflefish", "Ŋ̃ Ʒ̀ Q̣",
                                    // Default ignorables: hidden, no advance, their clusters kept.
                                    "a\u200Db", "f\u200Ci", "x\u00ADy", "e\uFE0Fe"};
// Pointed Hebrew in canonical order, without the presentation forms HarfBuzz would compose
// to, and without a dagesh beside a vowel: HarfBuzz moves the dagesh before the vowel,
// against canonical order, where this engine keeps the order given.
const char* const HebraeischTexte[] = {"לֶחֶם", "מֶלֶךְ", "עֲבָדִים", "חֶסֶד", "אֱלֹהִים", "עֶרֶב", "נְעָרִים"};

// Emoji sequences, each one ligature of the colour font's ccmp: joined by ZWJ (two and
// four people, a profession after another emoji), a skin tone, a flag pair, and with the
// emoji selector U+FE0F that the font lists as the default sequence of its base (the
// rainbow flag, a keycap), which takes no glyph of its own. A selector the font does not
// list for its base stays a hidden glyph.
const char* const EmojiTexte[] = {"\U0001F469\u200D\U0001F467",
                                  "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
                                  "\U0001F44D\U0001F3FD", "\U0001F1E9\U0001F1EA",
                                  "\U0001F600\U0001F469\u200D\U0001F52C",
                                  "\U0001F3F3\uFE0F\u200D\U0001F308", "1\uFE0F\u20E3",
                                  "\u2764\uFE0F\u200D\U0001F525", "\U0001F600\uFE0F", "\U0001F600\uFE0E"};

std::vector<Fall> Faelle() {
  std::vector<Fall> f;
  for (const char* t : LateinTexte) {
    f.push_back({DejaVu, t, false});
    f.push_back({NotoSans, t, false});
  }
  for (const char* t : HebraeischTexte) f.push_back({Hebraeisch, t, true});
  for (const char* t : EmojiTexte) f.push_back({Emoji, t, false});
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
  ASSERT_TRUE(font) << "Schrift fehlt (tools/setup): " << schrift;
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
                                           "مستشفى", "قلب", "ئ ء ؤ", "فلسطين", "بلاد",
                                           // A non-joiner parts, a joiner joins; neither shows.
                                           "ب\u200Cب", "ب\u200D", "\u200Dب", "ل\u200Cا"));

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
  ASSERT_TRUE(font) << "Schrift fehlt (tools/setup): " << schrift;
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

namespace ostrel::text {
namespace {

// Devanagari, Bengali and Tamil syllables in Noto beside hb-shape, HarfBuzz limited to the
// features the Indic shapers apply (its rvrn, pref, init, liga, rlig, rclt, curs and kern
// off, abvf too for the Brahmic shaper). Each syllable that differs is listed with what
// differs and why: the glyphs (then nothing else is compared), or else the advances and
// offsets, the clusters or both. A syllable not listed must be equal in everything, a
// listed one must differ in just the listed way.
enum Unterschied : unsigned { Keiner = 0, Glyphen = 1, Lage = 2, Cluster = 4 };

std::string Name(unsigned u) {
  if (u == Keiner) return "Keiner";
  std::string s;
  for (const auto& [bit, name] : {std::pair{Glyphen, "Glyphen"}, {Lage, "Lage"}, {Cluster, "Cluster"}})
    if (u & bit) s += (s.empty() ? "" : "+") + std::string(name);
  return s;
}

unsigned ArtDes(const std::vector<ShapedGlyph>& ist, const std::vector<ShapedGlyph>& erwartet) {
  if (ist.size() != erwartet.size()) return Glyphen;
  unsigned art = Keiner;
  for (std::size_t i = 0; i < ist.size(); ++i) {
    if (ist[i].Glyph != erwartet[i].Glyph) return Glyphen;
    if (ist[i].XAdvance != erwartet[i].XAdvance || ist[i].XOffset != erwartet[i].XOffset ||
        ist[i].YOffset != erwartet[i].YOffset)
      art |= Lage;
    if (ist[i].Cluster != erwartet[i].Cluster) art |= Cluster;
  }
  return art;
}

std::string Zeile(const std::vector<ShapedGlyph>& g) {
  std::string s;
  for (const auto& x : g)
    s += "[" + std::to_string(x.Glyph) + "=" + std::to_string(x.Cluster) + " " + std::to_string(x.XOffset) + "," +
         std::to_string(x.YOffset) + "+" + std::to_string(x.XAdvance) + "]";
  return s;
}

struct IndischFall {
  const char* schrift;
  const char* text;
  unsigned art;
  const char* grund;  // empty for Keiner
};

void PrintTo(const IndischFall& f, std::ostream* os) { *os << f.text; }

constexpr const char* IndischeMerkmale = "-rvrn,-pref,-init,-liga,-rlig,-rclt,-curs,-kern";
constexpr const char* BrahmischeMerkmale = "-rvrn,-pref,-init,-liga,-rlig,-rclt,-curs,-kern,-abvf";

class HbIndisch : public ::testing::TestWithParam<IndischFall> {};

TEST_P(HbIndisch, EqualOrTheListedDifference) {
  const IndischFall& f = GetParam();
  const std::string schrift = std::string(Noto) + f.schrift;
  const auto font = test::LadeSchrift(schrift);
  ASSERT_TRUE(font) << "Schrift fehlt (tools/setup): " << schrift;
  const bool devanagari = std::string_view(f.schrift).find("Devanagari") != std::string_view::npos;
  const auto erwartet = test::HbShape(schrift, f.text, devanagari ? IndischeMerkmale : BrahmischeMerkmale, "ltr");
  ASSERT_FALSE(erwartet.empty());
  const auto ist = TextShaper::ShapeVisual(test::Codepunkte(f.text), font, 0, true);
  EXPECT_EQ(Name(ArtDes(ist, erwartet)), Name(f.art)) << f.text << " (" << f.grund << ")\n ist:      " << Zeile(ist)
                                          << "\n hb-shape: " << Zeile(erwartet);
}

constexpr const char* Dev = "NotoSansDevanagari-Regular.ttf";
constexpr const char* Bng = "NotoSansBengali-Regular.ttf";
constexpr const char* Tml = "NotoSansTamil-Regular.ttf";
constexpr unsigned K = Keiner;

// The causes.
constexpr const char* Paar = "der Paarausgleich (GPOS-Typ 2) von dist wird nicht angewandt";
constexpr const char* Silbe =
    "ein Cluster je Silbe; HarfBuzz laesst den Konsonanten eines Konjunkts eigene Cluster";
constexpr const char* PaarUndSilbe =
    "der Paarausgleich (GPOS-Typ 2) von dist wird nicht angewandt; ein Cluster je Silbe";

const IndischFall IndischeFaelle[] = {
    {Dev, "क", K, ""},
    {Dev, "कि", K, ""},
    {Dev, "की", K, ""},
    {Dev, "कु", K, ""},
    {Dev, "कू", K, ""},
    {Dev, "के", K, ""},
    {Dev, "कै", K, ""},
    {Dev, "को", K, ""},
    {Dev, "कौ", K, ""},
    {Dev, "कृ", K, ""},
    {Dev, "कं", K, ""},
    {Dev, "कः", K, ""},
    {Dev, "क़", K, ""},
    {Dev, "क्", K, ""},
    {Dev, "क्ष", K, ""},
    {Dev, "क्क", Lage | Cluster, PaarUndSilbe},
    {Dev, "स्त", Cluster, Silbe},
    {Dev, "स्ति", K, ""},
    {Dev, "द्ध", K, ""},
    {Dev, "ह्न", K, ""},
    {Dev, "श्र", K, ""},
    {Dev, "त्र", K, ""},
    {Dev, "प्र", K, ""},
    {Dev, "क्र", K, ""},
    {Dev, "र्क", K, ""},
    {Dev, "र्कि", K, ""},
    {Dev, "र्की", K, ""},
    {Dev, "र्क्ष", K, ""},
    {Dev, "र्कं", K, ""},
    {Dev, "र्कू", K, ""},
    {Dev, "र्कों", K, ""},
    {Dev, "र्क्यः", Lage, Paar},
    {Dev, "द्व", K, ""},
    {Dev, "अं", K, ""},
    {Dev, "आ", K, ""},
    {Dev, "ई", K, ""},
    {Dev, "क्\u200Cष", K, ""},   // a non-joiner keeps the halant visible
    {Dev, "क्\u200D", K, ""},    // a joiner after a final halant asks for the half form
    {Dev, "क्‍ष", K, ""},
    {Dev, "नमस्ते", Cluster, Silbe},
    {Dev, "हिन्दी", Lage | Cluster, PaarUndSilbe},
    {Dev, "भाषा", K, ""},
    {Dev, "कर्म", K, ""},
    {Dev, "धर्म", K, ""},
    {Dev, "पृथ्वी", Cluster, Silbe},
    {Dev, "ज़िन्दगी", Lage | Cluster, PaarUndSilbe},
    {Dev, "कें", K, ""},
    {Dev, "र्के", K, ""},
    {Dev, "क़ि", K, ""},
    {Dev, "कॅ", K, ""},
    {Dev, "ड़", K, ""},
    {Dev, "ॐ", K, ""},
    {Dev, "क्त्र", Cluster, Silbe},
    {Dev, "द्य", K, ""},
    {Dev, "ट्र", K, ""},
    {Dev, "संस्कृत", Cluster, Silbe},
    {Bng, "ক", K, ""},
    {Bng, "কি", K, ""},
    {Bng, "কী", K, ""},
    {Bng, "কু", K, ""},
    {Bng, "কে", K, ""},
    {Bng, "কৈ", K, ""},
    {Bng, "কো", K, ""},
    {Bng, "কৌ", K, ""},
    {Bng, "কং", K, ""},
    {Bng, "ক্", K, ""},
    {Bng, "ক্ষ", K, ""},
    {Bng, "ক্ত", K, ""},
    {Bng, "ক্র", K, ""},
    {Bng, "ক্য", K, ""},
    {Bng, "র্ক", K, ""},
    {Bng, "র্কি", K, ""},
    {Bng, "র্কো", K, ""},
    {Bng, "স্ত্র", K, ""},
    {Bng, "শ্রী", K, ""},
    {Bng, "ড়", K, ""},
    {Bng, "বাংলা", K, ""},
    {Bng, "ভাষা", K, ""},
    {Bng, "কর্ম", K, ""},
    {Bng, "কোং", K, ""},
    {Bng, "বাংলাদেশ", K, ""},
    {Bng, "প্রথম", K, ""},
    {Bng, "শিক্ষা", K, ""},
    {Bng, "ক্ষ্ম", K, ""},
    {Bng, "র্ধ", K, ""},
    {Bng, "ক্যা", K, ""},
    {Bng, "র্কী", K, ""},
    {Bng, "র্কৌ", K, ""},
    {Bng, "র্কং", K, ""},
    {Bng, "ক্\u200D", K, ""},
    {Tml, "க", K, ""},
    {Tml, "கி", K, ""},
    {Tml, "கீ", K, ""},
    {Tml, "கு", K, ""},
    {Tml, "கூ", K, ""},
    {Tml, "கெ", K, ""},
    {Tml, "கே", K, ""},
    {Tml, "கை", K, ""},
    {Tml, "கொ", K, ""},
    {Tml, "கோ", K, ""},
    {Tml, "கௌ", K, ""},
    {Tml, "க்", K, ""},
    {Tml, "க்ஷ", K, ""},
    {Tml, "ஸ்ரீ", K, ""},
    {Tml, "தமிழ்", K, ""},
    {Tml, "வணக்கம்", Cluster, Silbe},
    {Tml, "நன்றி", Cluster, Silbe},
    {Tml, "பொ", K, ""},
    {Tml, "கௌ", K, ""},
    {Tml, "ஶ்ரீ", K, ""},
    {Tml, "க்ஷ்", K, ""},
    {Tml, "ஸ்ரீநிவாசன்", K, ""},
    {Tml, "டி", K, ""},
};

INSTANTIATE_TEST_SUITE_P(Silben, HbIndisch, ::testing::ValuesIn(IndischeFaelle));

}  // namespace
}  // namespace ostrel::text
