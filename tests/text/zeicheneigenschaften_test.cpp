#include "text/zeicheneigenschaften.h"

#include <gtest/gtest.h>

#include "text/klammern_intern.h"

namespace ostrel::text {
namespace {

TEST(Zeicheneigenschaften, ArgumentsOutsideTheCodeSpaceGiveZero) {
  for (const int c : {-1, -0x7FFFFFFF - 1, 0x110000, 0x7FFFFFFF}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(BidiClassTable::Of(c), BidiClass::L);
    EXPECT_EQ(JoiningTypeTable::Of(c), JoiningType::U);
    EXPECT_EQ(ScriptTable::Of(c), Script::Unknown);
    EXPECT_EQ(IndicCategory::Raw(c), 0);
  }
  // Inside it, the tables' defaults: U+10FFFF is a noncharacter (BN), U+0378 unassigned.
  EXPECT_EQ(BidiClassTable::Of(0x10FFFF), BidiClass::BN);
  EXPECT_EQ(BidiClassTable::Of(0x0378), BidiClass::L);
  EXPECT_EQ(ScriptTable::Of(0x0378), Script::Unknown);
}

TEST(Zeicheneigenschaften, EnumerationsCarryTheShapersNumbers) {
  EXPECT_EQ(int(BidiClass::BN), 9);
  EXPECT_EQ(int(BidiClass::B), 10);
  EXPECT_EQ(int(BidiClass::ON), 13);
  EXPECT_EQ(int(BidiClass::LRE), 14);
  EXPECT_EQ(int(BidiClass::PDF), 18);
  EXPECT_EQ(int(BidiClass::LRI), 19);
  EXPECT_EQ(int(BidiClass::PDI), 22);
  const JoiningType arten[] = {JoiningType::U, JoiningType::R, JoiningType::L,
                               JoiningType::D, JoiningType::C, JoiningType::T};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(int(arten[i]), i);
  EXPECT_EQ(int(JoiningForm::Isolated), 1);
  EXPECT_EQ(int(JoiningForm::Final), 4);
  struct {
    Script s;
    int nummer;
  } schriften[] = {{Script::Unknown, 0}, {Script::Adlam, 1},       {Script::Anatolian_Hieroglyphs, 3},
                   {Script::Arabic, 4},  {Script::Common, 26},     {Script::Devanagari, 33},
                   {Script::Hebrew, 56}, {Script::Inherited, 59},  {Script::Latin, 75},
                   {Script::Zanabazar_Square, 174}};
  for (const auto& f : schriften) EXPECT_EQ(int(f.s), f.nummer) << NameVon(f.s);
  EXPECT_EQ(AnzahlScripts, 175);
}

TEST(Zeicheneigenschaften, PropertiesOfSingleCharacters) {
  EXPECT_EQ(JoiningTypeTable::Of(0x200D), JoiningType::C);
  EXPECT_EQ(JoiningTypeTable::Of(0x200C), JoiningType::U);
  EXPECT_EQ(JoiningTypeTable::Of(0x0640), JoiningType::C);
  EXPECT_EQ(JoiningTypeTable::Of(0x0628), JoiningType::D);
  EXPECT_EQ(JoiningTypeTable::Of(0x0627), JoiningType::R);
  EXPECT_EQ(JoiningTypeTable::Of(0x064B), JoiningType::T);  // a mark: derived transparent
  EXPECT_EQ(JoiningTypeTable::Of(0x00AD), JoiningType::T);  // a format character
  EXPECT_EQ(ScriptTable::Of(0x10940), Script::Sidetic);      // new in 17.0
  EXPECT_EQ(BidiClassTable::Of(0x10940), BidiClass::R);
}

TEST(Zeicheneigenschaften, IndicCategoriesInTheShapersNumbering) {
  constexpr int Pos = IndicCategory::PositionVerschiebung;
  struct {
    int c;
    int silbe, position;
  } faelle[] = {
      {0x0915, 1, 0},   // Consonant
      {0x094D, 17, 4},  // Virama, Bottom
      {0x093F, 16, 1},  // Vowel_Dependent, Left
      {0x0940, 16, 2},  // Vowel_Dependent, Right
      {0x0947, 16, 3},  // Vowel_Dependent, Top
      {0x0905, 15, 0},  // Vowel_Independent
      {0x093C, 20, 4},  // Nukta, Bottom
      {0x0902, 21, 3},  // Bindu, Top
      {0x0903, 22, 2},  // Visarga, Right
      {0x200D, 35, 0},  // Joiner
      {0x200C, 34, 0},  // Non_Joiner
      {0x1BF2, 36, 2},  // Reordering_Killer, Right: numbered after the shapers' classes
      {U'0', 31, 0},    // the ASCII digits are listed as Number
      {0x25CC, 3, 0},   {0x00A0, 3, 0}, {0x00D7, 3, 0}, {U'-', 3, 0},  // Consonant_Placeholder
      {U'a', 0, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << std::hex << f.c);
    const auto raw = IndicCategory::Raw(f.c);
    EXPECT_EQ(raw & 0x3F, f.silbe);
    EXPECT_EQ(raw >> Pos, f.position);
  }
}

// The run tables of the text engine as described count runs of equal value over the
// code space; the generated tables must give the same partition.
struct Laeufe {
  int anzahl = 0;
  int letzterAnfang = 0;
};
template <class F>
Laeufe ZaehleLaeufe(F wert) {
  Laeufe l;
  auto vorher = wert(0);
  l.anzahl = 1;
  for (int c = 1; c <= HoechsterCodepunkt; ++c) {
    const auto w = wert(c);
    if (w != vorher) {
      ++l.anzahl;
      l.letzterAnfang = c;
      vorher = w;
    }
  }
  return l;
}

TEST(Zeicheneigenschaften, RunCountsOfTheUnicode17Data) {
  const auto schrift = ZaehleLaeufe(ScriptTable::Of);
  EXPECT_EQ(schrift.anzahl, 1717);
  EXPECT_EQ(schrift.letzterAnfang, 0xE01F0);
  const auto bidi = ZaehleLaeufe(BidiClassTable::Of);
  EXPECT_EQ(bidi.anzahl, 1267);
  EXPECT_EQ(bidi.letzterAnfang, 0x10FFFE);
  const auto indic = ZaehleLaeufe(IndicCategory::Raw);
  EXPECT_EQ(indic.anzahl, 1464);
  EXPECT_EQ(indic.letzterAnfang, 0x16D7A);
  EXPECT_EQ(IndicCategory::Raw(0x16D7A), 0);
  // Joining_Type with the derived T of every mark and format character gives 932 runs;
  // 913, the figure given for this table, is not what the 17.0 data yield.
  const auto verbindung = ZaehleLaeufe(JoiningTypeTable::Of);
  EXPECT_EQ(verbindung.anzahl, 932);
  EXPECT_EQ(verbindung.letzterAnfang, 0xE01F0);
}

TEST(Zeicheneigenschaften, BracketNumbers) {
  EXPECT_EQ(KlammerNummer(U'('), 0);
  EXPECT_EQ(KlammerNummer(U')'), 1);
  EXPECT_EQ(KlammerNummer(U'['), 2);
  EXPECT_EQ(KlammerNummer(0xFF62), 126);
  EXPECT_EQ(KlammerNummer(0xFF63), 127);
  // U+298D pairs with U+2990 and U+298F with U+298E.
  EXPECT_EQ(KlammerNummer(0x2990), KlammerNummer(0x298D) + 1);
  EXPECT_EQ(KlammerNummer(0x298E), KlammerNummer(0x298F) + 1);
  for (const int c : {-1, 0, int(U'a'), int(U'<'), 0x3007, 0x10FFFF, 0x110000}) EXPECT_EQ(KlammerNummer(c), -1) << c;
  int anzahl = 0;
  for (int c = 0; c <= HoechsterCodepunkt; ++c) anzahl += KlammerNummer(c) >= 0;
  EXPECT_EQ(anzahl, 128);
}

}  // namespace
}  // namespace ostrel::text
