// The pure tables of AppKit's X side: key positions to Mac key codes on a US and a German
// keyboard, modifier keys with their sides, characters of key symbols, dead keys, and the
// coordinate flips between X and AppKit with their round trips.

#include "ui/platform/appkit/tasten_intern.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "ui/platform/appkit/koordinaten_intern.h"

namespace ostrel::plattform::appkit {
namespace {

using namespace tasten;

struct Taste {
  const char* name;
  unsigned xCode;
  unsigned long keysym;  // what the layout puts on the key
  std::uint16_t mac;
  std::u16string zeichen;
};

TEST(Tasten, UsKeyboardPositionsAndCharacters) {
  const Taste faelle[] = {
      {"a", 38, XK_a, 0, u"a"},           {"z", 52, XK_z, 6, u"z"},
      {"y", 29, XK_y, 16, u"y"},          {"1", 10, XK_1, 18, u"1"},
      {"0", 19, XK_0, 29, u"0"},          {"minus", 20, XK_minus, 27, u"-"},
      {"Return", 36, XK_Return, 36, u"\r"}, {"Tab", 23, XK_Tab, 48, u"\t"},
      {"BackSpace", 22, XK_BackSpace, 51, u"\x7F"}, {"Escape", 9, XK_Escape, 53, u"\x1B"},
      {"space", 65, XK_space, 49, u" "},  {"Left", 113, XK_Left, 123, u"\uF702"},
      {"Up", 111, XK_Up, 126, u"\uF700"}, {"Delete", 119, XK_Delete, 117, u"\uF728"},
      {"F1", 67, XK_F1, 122, u"\uF704"},  {"F12", 96, XK_F12, 111, u"\uF70F"},
      {"KP_Enter", 104, XK_KP_Enter, 76, u"\r"}, {"KP_5", 84, XK_KP_5, 87, u"5"},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(MacCode(f.xCode, f.keysym), f.mac);
    EXPECT_EQ(Zeichen(f.keysym), f.zeichen);
  }
}

// A German keyboard: the Mac code follows the key's position, the characters the layout.
TEST(Tasten, GermanKeyboardKeepsPositionsTypesItsLetters) {
  const Taste faelle[] = {
      {"z on the US y key", 29, XK_z, 16, u"z"},
      {"y on the US z key", 52, XK_y, 6, u"y"},
      {"ß on the US minus key", 20, XK_ssharp, 27, u"ß"},
      {"ö on the US semicolon key", 47, XK_odiaeresis, 41, u"ö"},
      {"ä on the US quote key", 48, XK_adiaeresis, 39, u"ä"},
      {"ü on the US bracket key", 34, XK_udiaeresis, 33, u"ü"},
      {"< on the ISO key", 94, XK_less, 10, u"<"},
      {"dead circumflex on the grave key", 49, XK_dead_circumflex, 50, u""},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(MacCode(f.xCode, f.keysym), f.mac);
    EXPECT_EQ(Zeichen(f.keysym), f.zeichen);
  }
}

TEST(Tasten, UnknownCodesFallBackToTheSymbol) {
  EXPECT_EQ(MacCode(250, XK_a), 0);
  EXPECT_EQ(MacCode(250, XK_Q), 12);
  EXPECT_EQ(MacCode(250, XK_7), 26);
  EXPECT_EQ(MacCode(250, XK_Return), 36);
  EXPECT_EQ(MacCode(250, XK_Hangul), KeinCode);
  EXPECT_EQ(Zeichen(0x01000000 + 0x1F600), u"\U0001F600");
  EXPECT_EQ(Zeichen(XK_Hangul), u"");
}

TEST(Tasten, ModifiersMapByWhatTheyDoWithSides) {
  struct Fall {
    const char* name;
    unsigned long keysym;
    unsigned xCode;
    std::uint64_t flagge;
    std::uint16_t mac;
  } faelle[] = {
      {"Control_L is Command", XK_Control_L, 37, FlagBefehl | SeiteBefehlLinks, 55},
      {"Control_R is right Command", XK_Control_R, 105, FlagBefehl | SeiteBefehlRechts, 54},
      {"Super_L is Control", XK_Super_L, 133, FlagControl | SeiteControlLinks, 59},
      {"Super_R is right Control", XK_Super_R, 134, FlagControl | SeiteControlRechts, 62},
      {"Alt_L is Option", XK_Alt_L, 64, FlagOption | SeiteOptionLinks, 58},
      {"Alt_R is right Option", XK_Alt_R, 108, FlagOption | SeiteOptionRechts, 61},
      {"Shift_L", XK_Shift_L, 50, FlagUmschalt | SeiteUmschaltLinks, 56},
      {"Shift_R", XK_Shift_R, 62, FlagUmschalt | SeiteUmschaltRechts, 60},
      {"Caps_Lock", XK_Caps_Lock, 66, FlagGross, 57},
      {"a letter is none", XK_a, 38, 0, 0},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(FlaggeVon(f.keysym), f.flagge);
    EXPECT_EQ(MacCode(f.xCode, f.keysym), f.mac);
  }
}

TEST(Tasten, DeadKeysComposeOrFallBack) {
  EXPECT_EQ(TotesZeichen(XK_dead_acute), u'\u00B4');
  EXPECT_EQ(TotesZeichen(XK_dead_circumflex), u'^');
  EXPECT_EQ(TotesZeichen(XK_e), 0);
  EXPECT_EQ(Verbinde(XK_dead_acute, u'e'), u'é');
  EXPECT_EQ(Verbinde(XK_dead_acute, u'E'), u'É');
  EXPECT_EQ(Verbinde(XK_dead_diaeresis, u'u'), u'ü');
  EXPECT_EQ(Verbinde(XK_dead_tilde, u'n'), u'ñ');
  EXPECT_EQ(Verbinde(XK_dead_acute, u'q'), 0);
}

TEST(Koordinaten, FlipsAndRoundTrips) {
  using namespace koordinaten;
  struct Fall {
    const char* name;
    Rechteck rahmen;
    double hoehe, skala;
    XRechteck x;
  } faelle[] = {
      {"bottom-left window", {0, 0, 200, 100}, 1024, 1, {0, 924, 200, 100}},
      {"top-left window", {0, 924, 200, 100}, 1024, 1, {0, 0, 200, 100}},
      {"middle", {540, 412, 200, 200}, 1024, 1, {540, 412, 200, 200}},
      {"scale 2", {10, 20, 100, 50}, 1024, 2, {20, 884, 200, 100}},
      {"partly off screen", {-50, -30, 100, 100}, 800, 1, {-50, 730, 100, 100}},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(XAusRahmen(f.rahmen, f.hoehe, f.skala), f.x);
    EXPECT_EQ(RahmenAusX(f.x, f.hoehe, f.skala), f.rahmen);
  }
  // A pointer at the X window's top-left pixel is at the content's top in AppKit.
  EXPECT_EQ(ImFenster(0, 0, 100, 1), (Punkt{0, 100}));
  EXPECT_EQ(ImFenster(10, 99, 100, 1), (Punkt{10, 1}));
  EXPECT_EQ(ImFenster(20, 40, 100, 2), (Punkt{10, 80}));
  // setFrameTopLeftPoint: the top-left corner of the screen is (0, screen height).
  EXPECT_EQ(XObenLinks({0, 1024}, 1024, 1), (Punkt{0, 0}));
  EXPECT_EQ(XObenLinks({100, 1000}, 1024, 1), (Punkt{100, 24}));
  // Sides never reach zero or beyond X's range.
  EXPECT_EQ(XSeite(0, 1), 1u);
  EXPECT_EQ(XSeite(1e9, 1), 32767u);
}

}  // namespace
}  // namespace ostrel::plattform::appkit
