// Asking for the default theme from inside a build step on the same thread is refused
// with the re-entry error; the failed build leaves nothing cached and the lock free, so
// a later call builds afresh. Its own program: no theme may exist before.
#include <gtest/gtest.h>

#include "base/fehler.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_intern.h"

namespace ostrel::ui {
namespace {

struct Haken {
  explicit Haken(void (*h)(const Theme&)) { fluent::NachBefuellen = h; }
  ~Haken() { fluent::NachBefuellen = nullptr; }
};

TEST(FluentWiedereintritt, AusEinemBauschrittAbgewiesenDanachFrischGebaut) {
  struct Fall {
    const char* was;
    void (*haken)(const Theme&);
    bool dunkel;
  } faelle[] = {
      {"get_Hell bei leerem Platz", [](const Theme&) { (void)Fluent::get_Hell(); }, false},
      {"Standardtheme hell", [](const Theme&) { (void)Fluent::Standardtheme(false); }, true},
      {"Standardtheme dunkel", [](const Theme&) { (void)Fluent::Standardtheme(true); }, true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    {
      Haken h(f.haken);
      try {
        (void)Fluent::Standardtheme(f.dunkel);
        FAIL() << "kein Fehler";
      } catch (const UngueltigeOperation& e) {
        EXPECT_EQ(std::string(e.what()), Fluent::MeldungWiedereintritt);
        EXPECT_STREQ(e.what(), "Fluent.Erzeuge wurde während des Aufbaus eines Fluent-Themes erneut aufgerufen.");
      }
    }
    // Not set any more outside the build.
    EXPECT_NO_THROW(Fluent::PruefeWiedereintritt());
  }
  // Nothing was cached: the next calls build, once.
  const ThemePtr& dunkel = Fluent::Standardtheme(true);
  ASSERT_NE(dunkel, nullptr);
  EXPECT_EQ(dunkel->get_Name(), u"Fluent dunkel");
  const ThemePtr& hell = Fluent::get_Hell();
  ASSERT_NE(hell, nullptr);
  EXPECT_EQ(hell->get_Name(), u"Fluent hell");
  EXPECT_EQ(hell.get(), Fluent::get_Hell().get());
  // Once the light slot is filled, reading it inside a build is a plain read.
  Haken h([](const Theme&) { EXPECT_EQ(Fluent::get_Hell()->get_Name(), u"Fluent hell"); });
  EXPECT_NO_THROW((void)Fluent::Baue(false, std::nullopt, Fluent::Schriftfamilie));
}

TEST(FluentWiedereintritt, FehlerEinesBauschrittsHinterlaesstNichts) {
  // A build step that fails for another reason: the error passes, the flag is cleared.
  Haken h([](const Theme&) { throw EAFehler("Probe"); });
  EXPECT_THROW((void)Fluent::Baue(true, std::nullopt, Fluent::Schriftfamilie), EAFehler);
  EXPECT_NO_THROW(Fluent::PruefeWiedereintritt());
}

}  // namespace
}  // namespace ostrel::ui
