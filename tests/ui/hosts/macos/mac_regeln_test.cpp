// Accent colour, the coordinate flips, the shortcut rule, the text cuts, the window role,
// the wheel deltas.

#include "ui/hosts/macos/mac_regeln.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <thread>

#include "base/fehler.h"
#include "ui/hosts/macos/mac_eingabe.h"
#include "ui/hosts/macos/mac_menue.h"

namespace ostrel::ui::macos {
namespace {

// Both constants stand in for bad platform values in the wheel, accent and geometry tests below,
// where the result must still be finite.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A precise delta counts 48 points as one detent: 96 gives 2 and 24 gives 0.5. A notched wheel's
// delta is already in detents and passes through unscaled. Only the horizontal axis changes sign,
// and a non-finite component becomes 0 on either path.
TEST(MacEingabe, WheelDeltasInDetentsWithTheHorizontalTurned) {
  struct Fall {
    const char* was;
    bool praezise;
    double dx, dy;
    std::pair<double, double> rad;
  } faelle[] = {
      {"trackpad, 96 points sideways", true, 96, 0, {-2, 0}},
      {"trackpad, half a detent up", true, 0, 24, {0, 0.5}},
      {"notched wheel, 3 lines", false, 0, 3, {0, 3}},
      {"notched wheel, one notch sideways", false, 1, 0, {-1, 0}},
      {"trackpad, not finite", true, NaN, Inf, {0, 0}},
      {"notched wheel, not finite", false, -Inf, NaN, {0, 0}},
  };
  for (const auto& f : faelle) EXPECT_EQ(MacEingabe::Rad(f.praezise, f.dx, f.dy), f.rad) << f.was;
}

// The three buttons fold into one kind for press and one for release, so the kind alone does not
// tell which button it was. Drags and entering count as plain movement; only leaving has a kind of
// its own.
TEST(MacEingabe, MouseEventTypesAsPointerKinds) {
  struct Fall {
    NSEventTyp typ;
    EingabeArt art;
  } faelle[] = {
      {NSEventTyp::LeftMouseDown, EingabeArt::ZeigerGedrueckt},
      {NSEventTyp::RightMouseDown, EingabeArt::ZeigerGedrueckt},
      {NSEventTyp::OtherMouseDown, EingabeArt::ZeigerGedrueckt},
      {NSEventTyp::LeftMouseUp, EingabeArt::ZeigerLosgelassen},
      {NSEventTyp::RightMouseUp, EingabeArt::ZeigerLosgelassen},
      {NSEventTyp::OtherMouseUp, EingabeArt::ZeigerLosgelassen},
      {NSEventTyp::MouseExited, EingabeArt::ZeigerVerlassen},
      {NSEventTyp::MouseMoved, EingabeArt::ZeigerBewegt},
      {NSEventTyp::LeftMouseDragged, EingabeArt::ZeigerBewegt},
      {NSEventTyp::OtherMouseDragged, EingabeArt::ZeigerBewegt},
      {NSEventTyp::MouseEntered, EingabeArt::ZeigerBewegt},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(MacEingabe::Zeigerart(static_cast<std::uint64_t>(f.typ)), f.art) << static_cast<int>(f.typ);
}

TEST(MacEingabe, CommandIsControlAndControlIsWindows) {
  // Ors the bits into the raw 64-bit mask that Modifikatoren takes, so a case can hold several
  // keys at once.
  const auto flags = [](std::initializer_list<NSModifierBit> b) {
    std::uint64_t f = 0;
    for (auto x : b) f |= static_cast<std::uint64_t>(x);
    return f;
  };
  EXPECT_EQ(MacEingabe::Modifikatoren(flags({NSModifierBit::Command})), ModifierKeys::Control);
  EXPECT_EQ(MacEingabe::Modifikatoren(flags({NSModifierBit::Control})), ModifierKeys::Windows);
  EXPECT_EQ(MacEingabe::Modifikatoren(flags({NSModifierBit::Option, NSModifierBit::Shift})),
            ModifierKeys::Alt | ModifierKeys::Shift);
  // Caps lock has no counterpart among the modifiers and must drop out; otherwise a shortcut
  // compared for equality would fail while it is on.
  EXPECT_EQ(MacEingabe::Modifikatoren(flags({NSModifierBit::CapsLock})), ModifierKeys::None);
}

// Components run from 0 to 1 and are scaled by 255. A value out of range is clamped on its own, so
// 1.2 gives 255 and -0.1 gives 0. One non-finite component discards the whole colour for the fixed
// blue {255, 0, 122, 255}, even when the other two are usable.
TEST(MacDarstellung, AccentRoundsHalfToEvenAndClamps) {
  struct Fall {
    double r, g, b;
    graphics::Color farbe;
  } faelle[] = {
      {0.5, 0.25, 1, {255, 128, 64, 255}},  // 127.5 → 128, 63.75 → 64
      {1.2, -0.1, 0, {255, 255, 0, 0}},
      {NaN, 0, 0, {255, 0, 122, 255}},
      {0, Inf, 0, {255, 0, 122, 255}},
      {0, 0, -Inf, {255, 0, 122, 255}},
      {0.5 / 255 * 1, 2.5 / 255, 0, {255, 0, 2, 0}},  // 0.5 → 0, 2.5 → 2: halves go to even
  };
  for (const auto& f : faelle) {
    auto c = MacDarstellung::Akzent(f.r, f.g, f.b);
    EXPECT_EQ(c.A, f.farbe.A);
    EXPECT_EQ(c.R, f.farbe.R) << f.r;
    EXPECT_EQ(c.G, f.farbe.G) << f.g;
    EXPECT_EQ(c.B, f.farbe.B) << f.b;
  }
}

TEST(MacGeometrie, FlipsRoundTripAndNonFiniteCountsAsZero) {
  // AppKit measures y upwards from the bottom of the screen, the toolkit downwards from the top:
  // 1000 - 100 - 500 = 400.
  EXPECT_EQ(MacGeometrie::LageAusRahmen(10, 100, 500, 1000), (graphics::Point{10, 400}));
  // The way back adds the title bar, frame height less content height: 1000 - 400 + (528 - 500) =
  // 628.
  EXPECT_EQ(MacGeometrie::RahmenObenLinks(10, 400, 528, 500, 1000), (graphics::Point{10, 628}));
  // The frame whose top-left is that point has its bottom at 628 - 528 = 100: back to (10, 400).
  struct Fall {
    // The second row lies at negative coordinates, which must survive the round trip. The last has
    // a frame smaller than its content, so its title bar height would be -100.
    double x, y, rahmen, inhalt, schirm;
  } faelle[] = {{10, 400, 528, 500, 1000}, {-300, -20, 622, 600, 1440}, {0, 0, 300, 300, 900}, {5, 7, 100, 200, 800}};
  for (const auto& f : faelle) {
    auto oben = MacGeometrie::RahmenObenLinks(f.x, f.y, f.rahmen, f.inhalt, f.schirm);
    // The frame whose top-left is that point has its bottom edge one frame height lower.
    auto zurueck = MacGeometrie::LageAusRahmen(oben.X, oben.Y - f.rahmen, f.inhalt, f.schirm);
    if (f.rahmen >= f.inhalt) {
      EXPECT_EQ(zurueck, (graphics::Point{f.x, f.y})) << f.x;
    } else {
      // The title bar is held at 0 here, so the round trip misses by the difference: 7 + 100 - 200
      // = -93.
      EXPECT_EQ(zurueck.Y, f.y + f.rahmen - f.inhalt) << "no title bar below zero";
    }
  }
  // Each bad input is replaced by 0 before the flip, hence y = 1000 - 0 - 500 = 500.
  EXPECT_EQ(MacGeometrie::LageAusRahmen(NaN, Inf, 500, 1000), (graphics::Point{0, 500}));
  EXPECT_EQ(MacGeometrie::Endlich(-Inf), 0);
  EXPECT_EQ(MacGeometrie::Endlich(2.5), 2.5);
}

TEST(MacGeometrie, CaretIsAtLeastOneByOneWithItsTopAtTheCaretsY) {
  // A frame at (100, 200) with content 500 high; a caret of height 0 at y 40.
  auto r = MacGeometrie::CaretAufBildschirm(100, 200, 500, 30, 40, 0, 0);
  EXPECT_EQ(r, (MacRechteck{130, 200 + 500 - 41, 1, 1}));
  // Its top edge in AppKit's coordinates is y + height: the content top minus the caret's y.
  EXPECT_EQ(r.Y + r.Hoehe, 200 + 500 - 40);
  // The rectangle's origin is its bottom edge: 0 + 100 - 10 - 18 = 72.
  EXPECT_EQ(MacGeometrie::CaretAufBildschirm(0, 0, 100, 5, 10, 2, 18), (MacRechteck{5, 72, 2, 18}));
  // A NaN width first becomes 0 and is then raised to the minimum of 1.
  EXPECT_EQ(MacGeometrie::CaretAufBildschirm(NaN, 0, 100, 5, 10, NaN, 18), (MacRechteck{5, 72, 1, 18}));
}

// The toolkit takes a key when its view has the focus and Command or Control is held, except for
// Command+H, Command+Option+H and Command+Q, which the application menu owns. The modifiers must
// match exactly for an exception, so adding Shift lifts it, while caps lock is ignored.
TEST(MacRegeln, ShortcutsTheToolkitTakes) {
  struct Fall {
    std::uint64_t flags;
    std::u16string zeichen;
    bool erster;
    bool selbst;
  } faelle[] = {
      {MaskeCommand | MaskeShift, u"H", true, true},  // Command+Shift+H goes to the toolkit
      {MaskeCommand, u"h", true, false},               // Command+H hides
      {MaskeCommand, u"H", true, false},               // compared in lower case
      {MaskeCommand | MaskeOption, u"h", true, false},
      {MaskeCommand, u"q", true, false},
      {MaskeControl, u"c", true, true},                // Control+C
      {MaskeCommand, u"c", false, false},              // not while another view has the focus
      {MaskeShift, u"a", true, false},                 // neither Command nor Control
      {MaskeCommand | 0x10000 /* caps lock */, u"h", true, false},
      {MaskeCommand, u"", true, true},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(MacRegeln::KuerzelSelbst(f.flags, f.zeichen, f.erster), f.selbst) << std::hex << f.flags;
}

TEST(MacRegeln, TextCutsNeverSplitAPair) {
  std::u16string titel(4095, u'a');
  titel += u'\xD83D';
  titel += u'\xDE00';
  EXPECT_EQ(titel.size(), 4097u);
  // A cut at 4096 would fall between the two halves of the emoji, so the high surrogate goes as
  // well and 4095 units stay.
  EXPECT_EQ(MacRegeln::KuerzeText(titel, 4096).size(), 4095u);
  EXPECT_EQ(MacRegeln::KuerzeText(u"kurz", 4096), u"kurz");
  // A negative limit counts as zero instead of wrapping to a huge length.
  EXPECT_EQ(MacRegeln::KuerzeText(u"abc", -1), u"");

  // 1, 2, 3 and 4 bytes: "a", "ä", "€", "😀" in five units.
  std::u16string t = u"aä€\U0001F600";
  // The limit is in UTF-8 bytes, the result in UTF-16 units. The running byte totals are 1, 3, 6
  // and 10, so a limit of 9 keeps three units: the emoji needs all four of its bytes and then adds
  // two units at once.
  struct Fall {
    std::int32_t most, behalten;
  } faelle[] = {{6, 3}, {5, 2}, {10, 5}, {9, 3}, {0, 0}, {1, 1}, {15, 5}};
  for (const auto& f : faelle)
    EXPECT_EQ(MacRegeln::KuerzeUtf8(t.data(), static_cast<std::int32_t>(t.size()), f.most), f.behalten) << f.most;
  std::u16string einsam = u"\xD800x";  // a lone surrogate counts 3
  // Three bytes just hold the lone surrogate; with two, nothing fits.
  EXPECT_EQ(MacRegeln::KuerzeUtf8(einsam.data(), 2, 3), 1);
  EXPECT_EQ(MacRegeln::KuerzeUtf8(einsam.data(), 2, 2), 0);
}

TEST(MacRegeln, AppKitOnlyOnTheMainThread) {
  EXPECT_NO_THROW(MacRegeln::PruefeHauptthread());
  std::string meldung;
  // The exception has to be caught inside the thread, since one leaving a thread's function
  // terminates the process. The join comes before the message is read, so the two threads never
  // touch the string together.
  std::thread([&] {
    try {
      MacRegeln::PruefeHauptthread();
    } catch (const UngueltigeOperation& e) {
      meldung = e.what();
    }
  }).join();
  EXPECT_EQ(meldung, "AppKit läuft nur auf dem Hauptthread des Prozesses.");
}

// The role remembers what it last sent. Each change sends two messages, the subrole and then the
// modal flag, so the list grows by two per change and stays as it is on a repeat.
TEST(MacFensterrolle, SendsOnlyWhenTheRoleChanges) {
  MacFensterrolle rolle;
  std::vector<std::u16string> gesendet;
  // The view is copied into an owned string, as the list outlives the call.
  auto unter = [&](std::u16string_view s) { gesendet.emplace_back(s); };
  auto modal = [&](bool m) { gesendet.push_back(m ? u"modal" : u"nicht modal"); };
  rolle.Gleiche(false, unter, modal);  // an ordinary window sends nothing
  EXPECT_TRUE(gesendet.empty());
  rolle.Gleiche(true, unter, modal);
  rolle.Gleiche(true, unter, modal);
  EXPECT_EQ(gesendet, (std::vector<std::u16string>{u"AXDialog", u"modal"}));
  rolle.Gleiche(false, unter, modal);
  EXPECT_EQ(gesendet.size(), 4u);
  EXPECT_EQ(gesendet[2], u"AXStandardWindow");
  rolle.Gleiche(true, unter, modal);
  // Without this call the following true would be a repeat and the count would stay at 6;
  // forgetting makes it send both messages again, giving 8.
  rolle.Vergiss();  // the tree went; the next one sets the subrole again
  rolle.Gleiche(true, unter, modal);
  EXPECT_EQ(gesendet.size(), 8u);
  EXPECT_EQ(MacFensterrolle::Selektoren[0], "setAccessibilitySubrole:");
}

}  // namespace
}  // namespace ostrel::ui::macos
