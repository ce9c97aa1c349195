#pragma once
// The 64 Bidi_Paired_Bracket pairs, shared by the script itemizer and the bidi
// algorithm: pair k gives its opening bracket the number 2k and its closing bracket
// 2k + 1, in code point order of the opening brackets (U+0028 is 0, U+0029 is 1).

namespace ostrel::text {

inline constexpr int AnzahlKlammerpaare = 64;

// The bracket's number, or -1 for any other code point (any int is accepted).
int KlammerNummer(int codePoint);

inline bool IstOeffnendeKlammer(int nummer) { return nummer >= 0 && (nummer & 1) == 0; }
inline bool IstSchliessendeKlammer(int nummer) { return nummer >= 0 && (nummer & 1) == 1; }

}  // namespace ostrel::text
