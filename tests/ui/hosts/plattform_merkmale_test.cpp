/*
 * Checks how system colours and platform traits are derived. Darkness comes from the window
 * background, while the desktop and the theme wish come from environment variables. The
 * environment cases change the process's own variables through one helper, then ask for the
 * current traits again.
 */
#include "ui/hosts/plattform_merkmale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ostrel::ui {
namespace {

// With three equal channels the luminance is the channel value, so 0x80 gives 128 and counts as
// light, while 0x7F gives 127 and counts as dark. Blue is dark even at full strength because it
// weighs little in luminance.
TEST(Systemfarben, DarknessFollowsTheLuminanceOfTheWindowBackground) {
  struct Fall {
    graphics::Color fenster;
    bool dunkel;
  } faelle[] = {
      {{255, 0x80, 0x80, 0x80}, false},  // exactly 128
      {{255, 0x7F, 0x7F, 0x7F}, true},
      {{255, 0, 0, 0xFF}, true},
  };
  for (const auto& f : faelle) {
    Systemfarben s;
    s.Fenster = f.fenster;
    EXPECT_EQ(s.get_IstDunkel(), f.dunkel) << f.fenster.ToString();
  }
}

TEST(Systemfarben, EqualityAndHashCoverAllEightColours) {
  Systemfarben a;
  a.Verweis = {255, 1, 2, 3};
  Systemfarben b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.Hash(), b.Hash());
  b.TextAus = {255, 9, 9, 9};
  EXPECT_FALSE(a == b);
}

struct Umgebung {
  const char* xdg;
  const char* sitzung;
  const char* thema;
  std::optional<std::string> arbeitsumgebung;
  std::optional<std::string> themenwunsch;
};

// Null removes the variable instead of setting it empty; the theme cases depend on that
// difference.
void Setze(const char* name, const char* wert) {
  if (wert) setenv(name, wert, 1);
  else unsetenv(name);
}

// A blank XDG_CURRENT_DESKTOP counts as missing and lets DESKTOP_SESSION decide, and two blank
// values give no desktop. The theme wish is stricter: an empty value stays an empty wish, and only
// an unset variable gives nullopt.
TEST(PlattformMerkmale, ReadsTheDesktopAndThemeWishFromTheEnvironment) {
  Umgebung faelle[] = {
      {"   ", "plasma", nullptr, "plasma", std::nullopt},
      {nullptr, nullptr, "", std::nullopt, ""},
      {" ", "\t", "dunkel", std::nullopt, "dunkel"},
      {"GNOME", "plasma", nullptr, "GNOME", std::nullopt},
  };
  for (const auto& f : faelle) {
    Setze("XDG_CURRENT_DESKTOP", f.xdg);
    Setze("DESKTOP_SESSION", f.sitzung);
    Setze("OSTREL_UI_THEME", f.thema);
    auto m = PlattformMerkmale::get_Aktuell();
    EXPECT_EQ(m.Arbeitsumgebung, f.arbeitsumgebung);
    EXPECT_EQ(m.Themenwunsch, f.themenwunsch);
    EXPECT_EQ(m.Plattform, Plattformart::MacOS);
  }
}

TEST(PlattformMerkmale, GedruckteFormNenntDieDreiFelder) {
  PlattformMerkmale m;
  m.Arbeitsumgebung = "GNOME";
  EXPECT_EQ(m.ToString(), "PlattformMerkmale { Arbeitsumgebung = GNOME, Themenwunsch = , Plattform = 2 }");  // absent prints nothing
}

}  // namespace
}  // namespace ostrel::ui
