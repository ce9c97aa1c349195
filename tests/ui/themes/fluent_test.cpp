// The theme builder: one light and one dark object per process, named, frozen, with
// the default accent; a given accent derived for each variant; the derivation for every
// byte against its integer form; the frozen dictionary refusing writes.
#include <gtest/gtest.h>

#include "base/fehler.h"
#include "ui/themes/fluent.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui {
namespace {

// Reads a colour out of a theme dictionary. A missing key fails the test but does not stop it, and
// then, as for a brush that is not a solid one, a default colour comes back.
graphics::Color FarbeVon(const ResourceDictionary& d, const PinselSchluessel& k) {
  graphics::BrushPtr p;
  EXPECT_TRUE(d.TryGet(k, p)) << std::string(k->get_Name().begin(), k->get_Name().end());
  const auto* voll = dynamic_cast<const graphics::SolidColorBrush*>(p.get());
  return voll ? voll->get_Color() : graphics::Color{};
}

// Splits a word into alpha, red, green and blue; each cast keeps the low eight bits. 0xE6005FB8
// gives E6, 00, 5F, B8.
graphics::Color Argb(std::uint32_t w) {
  return {std::uint8_t(w >> 24), std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w)};
}

TEST(Fluent, EinHellesUndEinDunklesThemaJeProzess) {
  struct Fall {
    bool dunkel;
    std::u16string name;
    std::uint32_t akzent, ueber, gedrueckt;
  } faelle[] = {
      {false, u"Fluent hell", 0xFF005FB8, 0xE6005FB8, 0xCC005FB8},
      {true, u"Fluent dunkel", 0xFF60CDFF, 0xE660CDFF, 0xCC60CDFF},
  };
  const auto& f = Fluent::Farben::Alle();
  for (const auto& fall : faelle) {
    const ThemePtr& t = fall.dunkel ? Fluent::Standardtheme(true) : Fluent::get_Hell();
    ASSERT_NE(t, nullptr);
    // Asking twice must give the same address; the next check adds that both ways of asking for a
    // variant lead to that one object.
    EXPECT_EQ(t.get(), (fall.dunkel ? Fluent::Standardtheme(true) : Fluent::get_Hell()).get());
    EXPECT_EQ(t.get(), Fluent::Standardtheme(fall.dunkel).get());
    EXPECT_EQ(t->get_Name(), fall.name);
    EXPECT_EQ(t->get_Designart(), 1);
    EXPECT_EQ(t->get_IstDunkel(), fall.dunkel);
    EXPECT_TRUE(t->get_IstEingefroren());
    const auto& d = t->get_Woerterbuch();
    EXPECT_EQ(FarbeVon(d, f.Akzent), Argb(fall.akzent));
    EXPECT_EQ(FarbeVon(d, f.AkzentUeber), Argb(fall.ueber));
    EXPECT_EQ(FarbeVon(d, f.AkzentGedrueckt), Argb(fall.gedrueckt));
  }
  EXPECT_NE(Fluent::get_Hell().get(), Fluent::Standardtheme(true).get());
}

TEST(Fluent, GegebenerAkzentWirdFuerDieVarianteAbgeleitet) {
  struct Fall {
    bool dunkel;
    std::uint32_t akzent, ueber, gedrueckt, teilerGedrueckt, kalenderBereich;
  } faelle[] = {
      {false, 0xFF004C93, 0xE6004C93, 0xCC004C93, 0x99004C93, 0x33004C93},
      {true, 0xFF99BFE3, 0xE699BFE3, 0xCC99BFE3, 0x9999BFE3, 0x3399BFE3},
  };
  const auto& F = ThemeFarben::Alle();
  for (const auto& fall : faelle) {
    // The given alpha is ignored.
    const ThemePtr t = Fluent::Baue(fall.dunkel, graphics::Color{0x40, 0x00, 0x5F, 0xB8}, u"Noto Sans");
    const auto& d = t->get_Woerterbuch();
    EXPECT_EQ(FarbeVon(d, F.FluentAkzent), Argb(fall.akzent));
    EXPECT_EQ(FarbeVon(d, F.FluentAkzentUeber), Argb(fall.ueber));
    EXPECT_EQ(FarbeVon(d, F.FluentAkzentGedrueckt), Argb(fall.gedrueckt));
    EXPECT_EQ(FarbeVon(d, F.TeilerGedrueckt), Argb(fall.teilerGedrueckt));
    EXPECT_EQ(FarbeVon(d, F.KalenderBereichFlaeche), Argb(fall.kalenderBereich));
    std::shared_ptr<const std::u16string> familie;
    ASSERT_TRUE(d.TryGet(Theme::Schriftfamilie(), familie));
    EXPECT_EQ(*familie, u"Noto Sans");
    // A built theme is a separate object and does not take the place of the shared one.
    EXPECT_NE(t.get(), Fluent::Standardtheme(fall.dunkel).get());
  }
}

TEST(Fluent, AbleitungFuerJedenBytewert) {
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<std::uint8_t>(c);
    // round((765 + 2c) / 5) and round(4c / 5): the fractions are fifths, so no ties.
    const auto dunkel = static_cast<std::uint8_t>((765 + 2 * c + 2) / 5);
    // Adding 2 before the division by 5 rounds to the nearest whole number. For 184 that is 738 /
    // 5 = 147, where the exact value is 147.2.
    const auto hell = static_cast<std::uint8_t>((4 * c + 2) / 5);
    // The input alphas 0 and 17 both come out as 255. The zero green channel in the light check
    // shows that channels are derived independently.
    EXPECT_EQ(Fluent::Abgeleitet({0, b, b, b}, true), (graphics::Color{255, dunkel, dunkel, dunkel})) << c;
    EXPECT_EQ(Fluent::Abgeleitet({17, b, 0, b}, false), (graphics::Color{255, hell, 0, hell})) << c;
  }
  EXPECT_EQ(Fluent::Abgeleitet({255, 0x00, 0x5F, 0xB8}, false), (graphics::Color{255, 0x00, 0x4C, 0x93}));
  EXPECT_EQ(Fluent::Abgeleitet({255, 0x00, 0x5F, 0xB8}, true), (graphics::Color{255, 0x99, 0xBF, 0xE3}));
}

TEST(Fluent, PinselNimmtDieBytesAusDemWort) {
  const auto p = Fluent::Pinsel(0x12345678);
  EXPECT_EQ(static_cast<const graphics::SolidColorBrush&>(*p).get_Color(), (graphics::Color{0x12, 0x34, 0x56, 0x78}));
  // Each call makes a new brush even for the same word, so brush pointers can serve as identities
  // in tests.
  EXPECT_NE(p.get(), Fluent::Pinsel(0x12345678).get());
}

TEST(Fluent, EingefrorenesWoerterbuchWeistSchreibenAb) {
  auto& d = Fluent::get_Hell()->get_Woerterbuch();
  const auto& k = Fluent::Farben::Alle().Akzent;
  graphics::BrushPtr vorher;
  ASSERT_TRUE(d.TryGet(k, vorher));
  try {
    d.Setze<const graphics::Brush>(k, Fluent::Pinsel(0xFF000000));
    // Reached only if the write went through. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "kein Fehler";
  } catch (const UngueltigeOperation& e) {
    EXPECT_STREQ(e.what(), "Das Wörterbuch ist eingefroren und kann nicht geändert werden.");
  }
  graphics::BrushPtr nachher;
  ASSERT_TRUE(d.TryGet(k, nachher));
  // The refusal must come before any change: the entry is still the same brush object afterwards.
  EXPECT_EQ(vorher.get(), nachher.get());
}

}  // namespace
}  // namespace ostrel::ui
