// Key codes, modifier flags and characters of X keys.

#include "ui/platform/appkit/tasten_intern.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace ostrel::plattform::appkit::tasten {

namespace {

// X's evdev key codes (the kernel's plus 8) by position on the keyboard, to the Mac's key
// codes of the same position.
constexpr std::pair<unsigned, std::uint16_t> NachCode[] = {
    {9, 53},    {10, 18},   {11, 19},   {12, 20},   {13, 21},   {14, 23},   {15, 22},   {16, 26},   {17, 28},
    {18, 25},   {19, 29},   {20, 27},   {21, 24},   {22, 51},   {23, 48},   {24, 12},   {25, 13},   {26, 14},
    {27, 15},   {28, 17},   {29, 16},   {30, 32},   {31, 34},   {32, 31},   {33, 35},   {34, 33},   {35, 30},
    {36, 36},   {37, 55},   {38, 0},    {39, 1},    {40, 2},    {41, 3},    {42, 5},    {43, 4},    {44, 38},
    {45, 40},   {46, 37},   {47, 41},   {48, 39},   {49, 50},   {50, 56},   {51, 42},   {52, 6},    {53, 7},
    {54, 8},    {55, 9},    {56, 11},   {57, 45},   {58, 46},   {59, 43},   {60, 47},   {61, 44},   {62, 60},
    {63, 67},   {64, 58},   {65, 49},   {66, 57},   {67, 122},  {68, 120},  {69, 99},   {70, 118},  {71, 96},
    {72, 97},   {73, 98},   {74, 100},  {75, 101},  {76, 109},  {79, 89},   {80, 91},   {81, 92},   {82, 78},
    {83, 86},   {84, 87},   {85, 88},   {86, 69},   {87, 83},   {88, 84},   {89, 85},   {90, 82},   {91, 65},
    {94, 10},   {95, 103},  {96, 111},  {104, 76},  {105, 54},  {106, 75},  {108, 61},  {110, 115}, {111, 126},
    {112, 116}, {113, 123}, {114, 124}, {115, 119}, {116, 125}, {117, 121}, {118, 114}, {119, 117}, {133, 59},
    {134, 62},
};

// Key symbols of keys whose code is not in the table (other keyboards, remapped keys).
constexpr std::pair<unsigned long, std::uint16_t> NachSymbol[] = {
    {XK_Return, 36},   {XK_Tab, 48},       {XK_space, 49},     {XK_BackSpace, 51}, {XK_Escape, 53},
    {XK_Control_L, 55}, {XK_Control_R, 54}, {XK_Super_L, 59},  {XK_Super_R, 62},   {XK_Shift_L, 56},
    {XK_Shift_R, 60},  {XK_Alt_L, 58},     {XK_Alt_R, 61},     {XK_Caps_Lock, 57}, {XK_Left, 123},
    {XK_Right, 124},   {XK_Down, 125},     {XK_Up, 126},       {XK_Home, 115},     {XK_End, 119},
    {XK_Prior, 116},   {XK_Next, 121},     {XK_Delete, 117},   {XK_Insert, 114},   {XK_KP_Enter, 76},
    {XK_F1, 122},      {XK_F2, 120},       {XK_F3, 99},        {XK_F4, 118},       {XK_F5, 96},
    {XK_F6, 97},       {XK_F7, 98},        {XK_F8, 100},       {XK_F9, 101},       {XK_F10, 109},
    {XK_F11, 103},     {XK_F12, 111},
};
// Letters and digits by their US positions.
constexpr std::uint16_t Buchstaben[26] = {0,  11, 8,  2,  14, 3,  5,  4,  34, 38, 40, 37, 46,
                                          45, 31, 35, 12, 15, 1,  17, 32, 9,  13, 7,  16, 6};
// Indexed by the digit's value, so 0 comes first although its key lies after 9: Ziffern[0] is 29,
// the code NachCode also gives for that position.
constexpr std::uint16_t Ziffern[10] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};

// One dead key. basis and mit run in parallel: the letter at index i of one becomes the letter at
// index i of the other. Both must have the same length, and each accented letter must be a single
// UTF-16 unit, or all later pairs shift.
struct Akzent {
  unsigned long keysym;
  char16_t allein;
  const char16_t* basis;  // base letters
  const char16_t* mit;    // the same letters with the accent
};
// Pairs left out on purpose or not simply yield 0 in Verbinde: the diaeresis has a small y but no
// capital one.
constexpr Akzent Akzente[] = {
    {XK_dead_acute, u'\u00B4', u"aeiouyAEIOUYcnsz", u"áéíóúýÁÉÍÓÚÝćńśź"},
    {XK_dead_grave, u'`', u"aeiouAEIOU", u"àèìòùÀÈÌÒÙ"},
    {XK_dead_circumflex, u'^', u"aeiouAEIOU", u"âêîôûÂÊÎÔÛ"},
    {XK_dead_diaeresis, u'\u00A8', u"aeiouyAEIOU", u"äëïöüÿÄËÏÖÜ"},
    {XK_dead_tilde, u'~', u"anoANO", u"ãñõÃÑÕ"},
};

}  // namespace

// Position wins over symbol. X code 29 gives 16 even on a layout where that key types z, because
// the table is asked before the symbol is looked at.
std::uint16_t MacCode(unsigned xCode, unsigned long ks) {
  for (auto [x, m] : NachCode)
    if (x == xCode) return m;
  // Reached only for a code missing from the position table, so the symbol now decides.
  for (auto [s, m] : NachSymbol)
    if (s == ks) return m;
  // The symbols for a to z are consecutive, so the difference is the index: c minus a is 2, and
  // Buchstaben[2] is 8, as NachCode has for that key. Capitals use the same table because Shift
  // does not change the key.
  if (ks >= XK_a && ks <= XK_z) return Buchstaben[ks - XK_a];
  if (ks >= XK_A && ks <= XK_Z) return Buchstaben[ks - XK_A];
  if (ks >= XK_0 && ks <= XK_9) return Ziffern[ks - XK_0];
  // Zero could not serve as "unknown", since it is the real code of the A key.
  return KeinCode;
}

// Joins the general flag with the bit for the side: the left Control key gives 0x100000 | 0x8 =
// 0x100008. Caps Lock has no side bit.
std::uint64_t FlaggeVon(unsigned long ks) {
  switch (ks) {
    case XK_Shift_L: return FlagUmschalt | SeiteUmschaltLinks;
    case XK_Shift_R: return FlagUmschalt | SeiteUmschaltRechts;
    case XK_Control_L: return FlagBefehl | SeiteBefehlLinks;
    case XK_Control_R: return FlagBefehl | SeiteBefehlRechts;
    case XK_Super_L: return FlagControl | SeiteControlLinks;
    case XK_Super_R: return FlagControl | SeiteControlRechts;
    case XK_Alt_L: case XK_Meta_L: return FlagOption | SeiteOptionLinks;
    // The AltGr key of many layouts sends ISO_Level3_Shift and so counts as the right Option key.
    case XK_Alt_R: case XK_Meta_R: case XK_ISO_Level3_Shift: return FlagOption | SeiteOptionRechts;
    case XK_Caps_Lock: return FlagGross;
    default: return 0;
  }
}

// Keys with fixed characters are settled first, then ranges of symbols are converted by
// arithmetic. Symbols that type nothing, such as modifiers and dead keys, fall through to the
// empty string.
std::u16string Zeichen(unsigned long ks) {
  switch (ks) {
    case XK_Return: case XK_KP_Enter: return u"\r";
    // With Shift held, X commonly reports Tab as ISO_Left_Tab; both type the same character, so
    // Shift has to be read from the flags.
    case XK_Tab: case XK_ISO_Left_Tab: return u"\t";
    case XK_BackSpace: return u"\x7F";
    case XK_Escape: return u"\x1B";
    case XK_Up: return u"\uF700";
    case XK_Down: return u"\uF701";
    case XK_Left: return u"\uF702";
    case XK_Right: return u"\uF703";
    case XK_Insert: return u"\uF727";
    case XK_Delete: return u"\uF728";
    case XK_Home: return u"\uF729";
    case XK_End: return u"\uF72B";
    case XK_Prior: return u"\uF72C";
    case XK_Next: return u"\uF72D";
    default: break;
  }
  // Consecutive on both sides: F1 gives 0xF704 and F5 gives 0xF708.
  if (ks >= XK_F1 && ks <= XK_F12) return std::u16string(1, static_cast<char16_t>(0xF704 + (ks - XK_F1)));
  if (ks >= XK_KP_0 && ks <= XK_KP_9) return std::u16string(1, static_cast<char16_t>(u'0' + (ks - XK_KP_0)));
  // Latin-1 symbols equal their code points. The gap from 0x7F to 0x9F keeps control characters
  // out.
  if ((ks >= 0x20 && ks <= 0x7E) || (ks >= 0xA0 && ks <= 0xFF)) return std::u16string(1, static_cast<char16_t>(ks));
  // X writes other Unicode characters as 0x01000000 plus the code point; the upper bound is
  // U+10FFFF.
  if (ks >= 0x01000000 && ks <= 0x0110FFFF) {
    char32_t c = static_cast<char32_t>(ks - 0x01000000);
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    // Above U+FFFF a surrogate pair is needed. For U+1F600 the rest is 0xF600: the upper ten bits
    // are 0x3D and the lower ten 0x200, giving 0xD83D 0xDE00.
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
  }
  // The euro has an older symbol of its own, outside the ranges above.
  if (ks == XK_EuroSign) return u"\u20AC";
  return {};
}

// A result other than 0 also tells the caller that the symbol is a dead key from the table.
char16_t TotesZeichen(unsigned long ks) {
  for (auto& a : Akzente)
    if (a.keysym == ks) return a.allein;
  return 0;
}

char16_t Verbinde(unsigned long tot, char16_t basis) {
  for (auto& a : Akzente) {
    if (a.keysym != tot) continue;
    // Stops at the end of basis, which also bounds the index into mit. The circumflex with o
    // matches at index 3 and gives ô; the tilde with e matches nothing and ends in 0.
    for (std::size_t i = 0; a.basis[i]; ++i)
      if (a.basis[i] == basis) return a.mit[i];
  }
  return 0;
}

}  // namespace ostrel::plattform::appkit::tasten
