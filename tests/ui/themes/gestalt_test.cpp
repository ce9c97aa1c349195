// The family writer's own rules: design columns, brushes from words, the accent share,
// code colours chosen by the text's brightness (not the dark flag), the change markers
// kept when present, a size taken from an earlier family, the half-box circle radius;
// and the system colours' printed form.
#include <gtest/gtest.h>

#include "ui/themes/fluent.h"
#include "ui/themes/gestalt.h"
#include "ui/hosts/plattform_merkmale.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui {
namespace {

// Packs a stored brush into one 0xAARRGGBB word so expectations can be written as hex literals.
// Two marker words keep failures apart: 0x0BADF00D means the key is missing, 0xDEADBEEF means the
// entry is there but is empty or not a solid brush, since dynamic_cast on a null pointer yields
// null.
std::uint32_t Wort(const ResourceDictionary& d, const PinselSchluessel& k) {
  graphics::BrushPtr p;
  if (!d.TryGet(k, p)) return 0x0BADF00D;
  const auto* voll = dynamic_cast<const graphics::SolidColorBrush*>(p.get());
  if (!voll) return 0xDEADBEEF;
  const auto c = voll->get_Color();
  // Each channel is widened before the shift, because an alpha of 0x80 or more moved up by 24 bits
  // would not fit a signed int. Example: A=0xFF, R=0x56, G=0x9C, B=0xD6 gives 0xFF569CD6.
  return std::uint32_t(c.A) << 24 | std::uint32_t(c.R) << 16 | std::uint32_t(c.G) << 8 | c.B;
}

// Sets only the design number and the dark flag. Entries that a writer reads, such as a text or
// accent brush, have to be put in by the test before it calls that writer.
std::shared_ptr<Theme> NeuesTheme(bool dunkel, std::uint8_t designart = 1) {
  auto t = std::make_shared<Theme>(u"Probe");
  t->set_Designart(designart);
  t->set_IstDunkel(dunkel);
  return t;
}

TEST(Gestalt, SpalteJeDesignart) {
  // Designs 1 to 7 map to the column one below them, while 0, 8 and 255 fall back to column 0. The
  // pairs hold int so that a failure prints the design as a number; a std::uint8_t would be
  // streamed as a character.
  const std::pair<int, int> faelle[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 0}, {255, 0}};
  for (auto [art, spalte] : faelle) EXPECT_EQ(Gestalt::Spalte(static_cast<std::uint8_t>(art)), spalte) << art;
}

TEST(Gestalt, PinselArgbUndAkzentanteil) {
  EXPECT_EQ(Gestalt::Argb(0x80FF4020), (graphics::Color{0x80, 0xFF, 0x40, 0x20}));
  const auto p = Gestalt::Pinsel(0xFF005FB8);
  const auto a = Gestalt::Akzentanteil(p, 0x33);
  // The next lines dereference the result, so a null has to end the test here.
  ASSERT_NE(a, nullptr);
  // The share must be a new brush: the source is a shared object, and changing its alpha in place
  // would alter it for its other holders.
  EXPECT_NE(a.get(), p.get());
  // 0xFF005FB8 with a share of 0x33 becomes 0x33005FB8: the alpha comes from the share and red,
  // green and blue are carried over.
  EXPECT_EQ(static_cast<const graphics::SolidColorBrush&>(*a).get_Color(), (graphics::Color{0x33, 0x00, 0x5F, 0xB8}));
  EXPECT_EQ(Gestalt::Akzentanteil(nullptr, 0x33), nullptr);
  const graphics::GradientStop stops[] = {{0, {255, 0, 0, 0}}, {1, {255, 255, 255, 255}}};
  const graphics::BrushPtr verlauf = std::make_shared<const graphics::LinearGradientBrush>(stops, graphics::Point{0, 0},
                                                                                          graphics::Point{0, 1});
  // A gradient has no single colour to take a share of, so the answer is null, just as for a null
  // brush.
  EXPECT_EQ(Gestalt::Akzentanteil(verlauf, 0x33), nullptr);
  // A writer stores the empty share as an empty entry.
  auto t = NeuesTheme(false);
  // With a gradient as the accent, the share that the divider writer derives from it comes out
  // null.
  t->get_Woerterbuch().Setze<const graphics::Brush>(ThemeFarben::Alle().FluentAkzent, verlauf);
  Gestalt::TrageTeiler(*t, nullptr);
  // Starts out non-null on purpose: only a TryGet that finds the key and hands back its empty
  // value can turn this into null. A missing key would return false instead.
  graphics::BrushPtr gedrueckt = verlauf;
  EXPECT_TRUE(t->get_Woerterbuch().TryGet(ThemeFarben::Alle().TeilerGedrueckt, gedrueckt));
  EXPECT_EQ(gedrueckt, nullptr);
}

TEST(Gestalt, CodefarbenFolgenDerHelligkeitDesTextes) {
  const auto& F = ThemeFarben::Alle();
  // The flag contradicts the text in the first two cases, so a choice made by flag would fail. In
  // the two grey labels, hell and dunkel describe the ground and not the text: 0x80 still selects
  // the set for a light ground, 0x81 already the one for a dark ground. A missing text also
  // selects the light set.
  struct Fall {
    const char* was;
    bool dunkelFlagge;
    std::optional<std::uint32_t> text;
    std::uint32_t schluesselwort, makro;
  } faelle[] = {
      {"weisser Text im hellen Theme", false, 0xFFFFFFFF, 0xFF569CD6, 0xFFBEB7FF},
      {"dunkler Text im dunklen Theme", true, 0xE4000000, 0xFF0000FF, 0xFF6F008A},
      {"Grau 128 ist hell", true, 0xFF808080, 0xFF0000FF, 0xFF6F008A},
      {"Grau 129 ist dunkel", false, 0xFF818181, 0xFF569CD6, 0xFFBEB7FF},
      {"kein Text", true, std::nullopt, 0xFF0000FF, 0xFF6F008A},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    auto t = NeuesTheme(f.dunkelFlagge);
    auto& d = t->get_Woerterbuch();
    // For the case without text the key stays absent instead of holding an empty brush. The text
    // must be in place before the two writers run, because the code colours are chosen from it.
    if (f.text) d.Setze<const graphics::Brush>(F.FluentTextPrimaer, Gestalt::Pinsel(*f.text));
    Gestalt::TrageCodeGrund(*t, nullptr);
    Gestalt::TrageSemantisch(*t, nullptr);
    EXPECT_EQ(Wort(d, F.CodeSchluesselwort), f.schluesselwort);
    EXPECT_EQ(Wort(d, F.CodeMakro), f.makro);
    graphics::BrushPtr text, bezeichner;
    // The identifier colour exists exactly when the primary text does.
    EXPECT_EQ(d.TryGet(F.CodeBezeichner, bezeichner), f.text.has_value());
    d.TryGet(F.FluentTextPrimaer, text);
    // Pointers are compared: the identifier entry shares the text's brush object and is no copy.
    // Without a text both sides are null.
    EXPECT_EQ(bezeichner.get(), text.get());
  }
  // A gradient text brush counts as light.
  auto t = NeuesTheme(true);
  // Both stops are white, which as a solid brush would mean a dark ground, and the theme's dark
  // flag is set too. The false below therefore comes from the brush not being solid.
  const graphics::GradientStop stops[] = {{0, {255, 255, 255, 255}}, {1, {255, 255, 255, 255}}};
  t->get_Woerterbuch().Setze<const graphics::Brush>(
      F.FluentTextPrimaer, std::make_shared<const graphics::LinearGradientBrush>(stops, graphics::Point{}, graphics::Point{1, 0}));
  EXPECT_FALSE(Gestalt::IstDunklerGrund(t->get_Woerterbuch()));
}

TEST(Gestalt, AenderungsmarkenBleibenWennSchonDa) {
  const auto& F = ThemeFarben::Alle();
  auto d = ResourceDictionary::Neu();
  const auto eigene = Gestalt::Pinsel(0xFF010203);
  const auto erfolg = Gestalt::Pinsel(0xFF0F7B0F), akzent = Gestalt::Pinsel(0xFF005FB8);
  // Present before the writer runs, next to a success brush of another colour, so overwriting this
  // entry would show up as a different pointer.
  d->Setze<const graphics::Brush>(F.Hinzugefuegt, eigene);
  d->Setze<const graphics::Brush>(F.FluentErfolg, erfolg);
  d->Setze<const graphics::Brush>(F.FluentAkzent, akzent);
  Gestalt::TrageAenderungen(*d);
  graphics::BrushPtr p;
  ASSERT_TRUE(d->TryGet(F.Hinzugefuegt, p));
  EXPECT_EQ(p.get(), eigene.get());
  ASSERT_TRUE(d->TryGet(F.Geaendert, p));
  // The missing marker is filled with the accent brush object itself, not with a brush of equal
  // colour.
  EXPECT_EQ(p.get(), akzent.get());
  EXPECT_FALSE(d->TryGet(F.Entfernt, p));  // no critical brush: nothing to copy
}

TEST(Gestalt, GriffgroesseDesBereichsreglersAusDerEingabe) {
  const auto& M = ThemeMasse::Alle();
  // The -1 is no size but means that no earlier grip size is stored; the result is then 20. A
  // stored 30 is carried over unchanged.
  for (auto [vorher, erwartet] : {std::pair<double, double>{30, 30}, {-1, 20}}) {
    auto t = NeuesTheme(false);
    if (vorher >= 0) t->get_Woerterbuch().Setze<double>(M.GriffGroesse, vorher);
    Gestalt::TrageBereichsregler(*t, nullptr);
    double x = 0;
    ASSERT_TRUE(t->get_Woerterbuch().TryGet(M.BereichsreglerGriffGroesse, x));
    EXPECT_EQ(x, erwartet);
  }
}

TEST(Gestalt, KreisradiusIstHalbesKaestchen) {
  const auto& M = ThemeMasse::Alle();
  // Covers the fallback design 0 and designs from columns 0, 3 and 6. The test checks the ratio
  // and not fixed sizes, so box sizes can change as long as the radius follows: a box of 20 needs
  // a radius of 10.
  for (std::uint8_t art : {0, 1, 4, 7}) {
    auto d = ResourceDictionary::Neu();
    Gestalt::TrageMasse(*d, art);
    double kaestchen = 0;
    CornerRadius kreis;
    ASSERT_TRUE(d->TryGet(M.Kaestchen, kaestchen));
    ASSERT_TRUE(d->TryGet(M.KreisRadius, kreis));
    EXPECT_EQ(kreis, CornerRadius(kaestchen / 2));
  }
}

TEST(Gestalt, AssistentKreiseNurFuerDesignart5) {
  for (std::uint8_t art : {1, 5}) {
    auto t = NeuesTheme(false, art);
    Fluent::Befuelle(t->get_Woerterbuch(), false, std::nullopt, Fluent::Schriftfamilie);
    // Takes no design argument; the number reaches it through the theme that NeuesTheme prepared.
    // The base entries are filled in first.
    Gestalt::TrageFamilien(*t);
    // Preset to the opposite of the expected value, so the check passes only if TryGet really
    // wrote the stored one.
    bool kreise = art != 5;
    ASSERT_TRUE(t->get_Woerterbuch().TryGet(ThemeFarben::Alle().AssistentKreise, kreise));
    EXPECT_EQ(kreise, art == 5);
  }
}

TEST(Systemfarben, GedruckteForm) {
  // Each colour has different channels, so two swapped fields would change the printed text. The
  // window colour is black, which makes IstDunkel print as True.
  Systemfarben s{{255, 0, 0, 0}, {255, 1, 2, 3}, {255, 4, 5, 6}, {255, 7, 8, 9},
                 {255, 10, 11, 12}, {255, 13, 14, 15}, {255, 16, 17, 18}, {128, 19, 20, 21}};
  // Built from the colours' own ToString, so this pins the field names, their order and the
  // separators, but not how a single colour is printed.
  const std::string erwartet = "Systemfarben { Fenster = " + s.Fenster.ToString() + ", FensterText = " +
                               s.FensterText.ToString() + ", Hervorhebung = " + s.Hervorhebung.ToString() +
                               ", HervorhebungText = " + s.HervorhebungText.ToString() + ", Schaltflaeche = " +
                               s.Schaltflaeche.ToString() + ", SchaltflaecheText = " + s.SchaltflaecheText.ToString() +
                               ", Verweis = " + s.Verweis.ToString() + ", TextAus = " + s.TextAus.ToString() +
                               ", IstDunkel = True }";
  EXPECT_EQ(s.ToString(), erwartet);
  // Only the window colour changes, and the printed flag flips to False: it is worked out from the
  // current colours and not fixed when the object is built.
  s.Fenster = {255, 255, 255, 255};
  EXPECT_NE(s.ToString().find(", IstDunkel = False }"), std::string::npos) << s.ToString();
}

}  // namespace
}  // namespace ostrel::ui
