/*
 * Table-driven checks of the ASCII character classes, the case and hex-value helpers, the hex form
 * of bytes and the SHA-256 text check. The tests share no state; within each one, a loop runs the
 * rows through the helpers and compares with the values written beside them.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel {
namespace {

TEST(Ascii, ClassesCoverExactlyTheirAsciiRanges) {
  // Each class by the characters it must hold; every other byte value is outside it.
  struct Fall {
    const char* name;
    bool (*klasse)(char);
    std::string mitglieder;
  } faelle[] = {
      {"Ziffer", IstAsciiZiffer<char>, "0123456789"},
      {"Kleinbuchstabe", IstAsciiKleinbuchstabe<char>, "abcdefghijklmnopqrstuvwxyz"},
      {"Grossbuchstabe", IstAsciiGrossbuchstabe<char>, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"Buchstabe", IstAsciiBuchstabe<char>, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"BuchstabeOderZiffer", IstAsciiBuchstabeOderZiffer<char>,
       "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"HexZiffer", IstHexZiffer<char>, "0123456789abcdefABCDEF"},
      {"KleineHexZiffer", IstKleineHexZiffer<char>, "0123456789abcdef"},
  };
  for (const auto& f : faelle) {
    // An int counter, because a char could never reach 256. The cast makes 128 to 255 the bytes
    // found in UTF-8 sequences, negative where char is signed.
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      EXPECT_EQ(f.klasse(c), f.mitglieder.find(c) != std::string::npos) << f.name << " " << b;
    }
  }
  // Wider character types: nothing above U+007F is in a class, whatever it looks like.
  EXPECT_TRUE(IstAsciiZiffer(U'7'));
  EXPECT_FALSE(IstAsciiZiffer(U'\u0667'));   // ARABIC-INDIC DIGIT SEVEN
  EXPECT_FALSE(IstAsciiBuchstabe(U'\u00E4'));  // ä
  EXPECT_FALSE(IstHexZiffer(U'\uFF21'));     // FULLWIDTH A
  // The low byte 0x61 is 'a', so a check that narrowed to char first would wrongly accept this
  // value.
  EXPECT_FALSE(IstAsciiBuchstabe(static_cast<char32_t>(0xFFFFFF61)));  // a sign-extended byte
}

TEST(Ascii, CaseAndDigitValuesTouchOnlyAscii) {
  // '@', '[', '`' and '{' stand directly beside A, Z, a and z, so a range that is off by one would
  // change them.
  struct Fall {
    char c, klein, gross;
    // -1 stands for a character that is no hex digit, such as 'g'.
    int hex;
  } faelle[] = {
      {'A', 'a', 'A', 10}, {'f', 'f', 'F', 15}, {'F', 'f', 'F', 15}, {'g', 'g', 'G', -1}, {'Z', 'z', 'Z', -1},
      {'0', '0', '0', 0},  {'9', '9', '9', 9},  {'@', '@', '@', -1}, {'[', '[', '[', -1}, {'`', '`', '`', -1},
      {'{', '{', '{', -1}, {'\xC3', '\xC3', '\xC3', -1},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(AsciiKlein(f.c), f.klein) << f.c;
    EXPECT_EQ(AsciiGross(f.c), f.gross) << f.c;
    EXPECT_EQ(HexWert(f.c), f.hex) << f.c;
  }
  // Unicode has a capital for this letter, but only ASCII letters may change.
  EXPECT_EQ(AsciiGross(U'\u00E4'), U'\u00E4');
  EXPECT_EQ(AsciiKlein(u'Q'), u'q');
}

TEST(Ascii, HexFormIsTwoLowerCaseDigitsPerByte) {
  struct Fall {
    std::vector<std::uint8_t> bytes;
    const char* text;
  } faelle[] = {
      {{}, ""},
      {{0x00}, "00"},
      {{0x0f, 0xa0, 0xff}, "0fa0ff"},
      {{0xde, 0xad, 0xbe, 0xef, 0x01}, "deadbeef01"},
  };
  // 0x0f must keep its leading zero, or the text could not be split back into bytes.
  for (const auto& f : faelle) EXPECT_EQ(HexKlein(f.bytes), f.text);
}

TEST(Ascii, Sha256HexIsExactly64LowerCaseDigits) {
  const std::string gut(64, 'a');
  // 62 letters plus the two bytes of ä make 64 bytes, so only the character check can refuse that
  // row. The NUL row also has full length.
  struct Fall {
    std::string text;
    bool gut;
  } faelle[] = {
      {gut, true},
      {"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", true},
      {std::string(63, 'a'), false},
      {std::string(65, 'a'), false},
      {"", false},
      {std::string(63, 'a') + "A", false},   // upper case is refused
      {std::string(63, 'a') + "g", false},
      {std::string(63, 'a') + " ", false},
      {std::string(62, 'a') + "\xC3\xA4", false},
      {std::string(63, 'a') + std::string(1, '\0'), false},
  };
  for (const auto& f : faelle) EXPECT_EQ(IstSha256Hex(f.text), f.gut) << f.text;
}

}  // namespace
}  // namespace ostrel
