// The menu bar through the platform's menu model and its driver: what the bar shows, the
// key equivalents, refreshing an open menu, choosing, quitting, a failing click.

#include "ui/hosts/macos/mac_menue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/fehler.h"
#include "ui/hosts/macos/mac_klassen.h"
#include "ui/hosts/weckdienst.h"
#include "ui/platform/objc/senden.h"
#include "ui/platform/testing/menuetreiber.h"

namespace ostrel::ui::macos {
namespace {

using plattform::testing::Menuepunkt;
using plattform::testing::Menuetreiber;

struct Testpunkt;
struct Menue final : IMenue {
  std::vector<std::shared_ptr<Testpunkt>> punkte;
  std::int32_t get_Anzahl() const override { return static_cast<std::int32_t>(punkte.size()); }
  std::shared_ptr<IMenuepunkt> Punkt(std::int32_t i) const override;
};
struct Testpunkt final : IMenuepunkt {
  Menuepunktart art = Menuepunktart::MenuItem;
  std::u16string kopf, kuerzel;
  bool aktiv = true, anhakbar = false, angehakt = false;
  Menue kinder;
  int betaetigt = 0;
  bool wirft = false;
  Menuepunktart get_Art() const override { return art; }
  bool get_Sichtbar() const override { return true; }
  std::optional<std::u16string> get_Kopftext() const override { return kopf; }
  std::u16string get_Druckform() const override { return kopf; }
  std::u16string get_InputGestureText() const override { return kuerzel; }
  bool get_IsEnabled() const override { return aktiv; }
  bool get_IsCheckable() const override { return anhakbar; }
  bool get_IsChecked() const override { return angehakt; }
  bool get_HasItems() const override { return !kinder.punkte.empty(); }
  const IMenue* get_Untermenue() const override { return &kinder; }
  void Betaetige() override {
    ++betaetigt;
    if (wirft) throw UngueltigeOperation("Klick gescheitert");
  }
};
std::shared_ptr<IMenuepunkt> Menue::Punkt(std::int32_t i) const { return punkte[static_cast<std::size_t>(i)]; }

std::shared_ptr<Testpunkt> Eintrag(std::u16string kopf, std::u16string kuerzel = u"") {
  auto p = std::make_shared<Testpunkt>();
  p->kopf = std::move(kopf);
  p->kuerzel = std::move(kuerzel);
  return p;
}

Handle App() { return ObjC::Id(ObjC::Klasse("NSApplication"), ObjC::Sel("sharedApplication")); }
using plattform::id;

TEST(MacMenueleiste, WithoutAMenuTheBarHoldsTheApplicationMenuOnly) {
  int beendet = 0;
  MacMenueleiste leiste(App(), u"Ostrel", [&] { ++beendet; });
  leiste.Zeige(nullptr);
  id bar = Menuetreiber::Leiste();
  auto oben = Menuetreiber::Punkte(bar);
  ASSERT_EQ(oben.size(), 1u);
  EXPECT_EQ(oben[0].Titel, u"Ostrel");
  auto punkte = Menuetreiber::Punkte(oben[0].Untermenue);
  ASSERT_EQ(punkte.size(), 5u);
  struct Erwartet {
    std::u16string titel, taste;
    std::uint64_t maske;
    const char* aktion;
  } erwartet[] = {{u"Ostrel ausblenden", u"h", MaskeCommand, "hide:"},
                  {u"Andere ausblenden", u"h", MaskeCommand | MaskeOption, "hideOtherApplications:"},
                  {u"Alle einblenden", u"", MaskeCommand, "unhideAllApplications:"},  // AppKit's default mask
                  {u"", u"", MaskeCommand, ""},
                  {u"Ostrel beenden", u"q", MaskeCommand, "ostrelBeenden:"}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(punkte[i].Titel, erwartet[i].titel) << i;
    EXPECT_EQ(punkte[i].Taste, erwartet[i].taste) << i;
    if (!punkte[i].Taste.empty()) {
      EXPECT_EQ(punkte[i].Maske, erwartet[i].maske) << i;
    }
    EXPECT_EQ(punkte[i].Aktion, erwartet[i].aktion) << i;
  }
  EXPECT_TRUE(punkte[3].Trenner);
  EXPECT_EQ(punkte[0].Ziel, nullptr);  // the responder chain: the application
  EXPECT_NE(punkte[4].Ziel, nullptr);

  // Quit runs once; hide goes to the application.
  EXPECT_TRUE(Menuetreiber::Waehle(punkte[4].Objekt));
  EXPECT_EQ(beendet, 1);
  EXPECT_TRUE(Menuetreiber::Waehle(punkte[0].Objekt));
  EXPECT_EQ(beendet, 1);
}

TEST(MacMenueleiste, BarMenusKeepTheirPositionsAndShowChangesWhenOpened) {
  Menue m;
  auto datei = Eintrag(u"_Datei");
  auto oeffnen = Eintrag(u"Ö_ffnen…", u"Ctrl+O");
  auto speichern = Eintrag(u"Speichern", u"⌘⇧S");
  auto zuletzt = Eintrag(u"Zuletzt");
  zuletzt->kinder.punkte = {Eintrag(u"a.txt")};
  auto trenner = std::make_shared<Testpunkt>();
  trenner->art = Menuepunktart::Separator;
  datei->kinder.punkte = {oeffnen, trenner, speichern, zuletzt};
  auto allein = Eintrag(u"Allein");  // no children: not in the bar
  auto ansicht = Eintrag(u"Ansicht");
  auto raster = Eintrag(u"Raster");
  raster->angehakt = true;  // checked but not checkable: off
  auto lineal = Eintrag(u"Lineal");
  lineal->anhakbar = lineal->angehakt = true;
  ansicht->kinder.punkte = {raster, lineal};
  m.punkte = {datei, allein, ansicht};

  MacMenueleiste leiste(App(), u"Ostrel", [] {});
  leiste.Zeige(&m);
  auto oben = Menuetreiber::Punkte(Menuetreiber::Leiste());
  ASSERT_EQ(oben.size(), 3u);
  EXPECT_EQ(oben[1].Titel, u"Datei");
  EXPECT_EQ(oben[2].Titel, u"Ansicht");

  id dateiMenue = oben[1].Untermenue;
  auto p = Menuetreiber::Punkte(dateiMenue);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].Titel, u"Öffnen…");
  EXPECT_EQ(p[0].Taste, u"o");
  EXPECT_EQ(p[0].Maske, MaskeCommand);
  EXPECT_TRUE(p[1].Trenner);
  EXPECT_EQ(p[2].Taste, u"s");
  EXPECT_EQ(p[2].Maske, MaskeCommand | MaskeShift);
  EXPECT_EQ(p[3].Aktion, "");  // a submenu: no action, no key
  EXPECT_EQ(p[3].Taste, u"");
  ASSERT_NE(p[3].Untermenue, nullptr);
  EXPECT_EQ(Menuetreiber::Punkte(p[3].Untermenue)[0].Titel, u"a.txt");

  auto a = Menuetreiber::Punkte(oben[2].Untermenue);
  EXPECT_EQ(a[0].Zustand, 0);
  EXPECT_EQ(a[1].Zustand, 1);

  // Choosing finds the entry by its tag past the bar-less sibling.
  EXPECT_TRUE(Menuetreiber::Waehle(p[2].Objekt));
  EXPECT_EQ(speichern->betaetigt, 1);
  EXPECT_TRUE(Menuetreiber::Waehle(a[1].Objekt));
  EXPECT_EQ(lineal->betaetigt, 1);

  // The toolkit menu changes; opening the bar menu shows it.
  speichern->kopf = u"Speichern unter";
  speichern->aktiv = false;
  Menuetreiber::Oeffne(dateiMenue);
  p = Menuetreiber::Punkte(dateiMenue);
  EXPECT_EQ(p[2].Titel, u"Speichern unter");
  EXPECT_FALSE(p[2].Aktiv);
  EXPECT_FALSE(Menuetreiber::Waehle(p[2].Objekt));
  EXPECT_EQ(speichern->betaetigt, 1);
}

TEST(MacMenueleiste, AClickThatThrowsIsParkedForTheLoop) {
  Menue m;
  auto datei = Eintrag(u"Datei");
  auto kaputt = Eintrag(u"Kaputt");
  kaputt->wirft = true;
  datei->kinder.punkte = {kaputt};
  m.punkte = {datei};
  MacMenueleiste leiste(App(), u"Ostrel", [] {});
  leiste.Zeige(&m);
  int geweckt = 0;
  MacKlassen::SetzeWecker([&] { ++geweckt; });
  id menue = Menuetreiber::Punkte(Menuetreiber::Leiste())[1].Untermenue;
  Menuetreiber::Oeffne(menue);
  EXPECT_TRUE(Menuetreiber::Waehle(Menuetreiber::Punkte(menue)[0].Objekt));  // returns normally to AppKit
  MacKlassen::SetzeWecker({});
  EXPECT_EQ(geweckt, 1);
  EXPECT_THROW(Ausnahmefalle::WirfAusstehende(), UngueltigeOperation);
}

// Disposing takes the bar's menu out of the application before releasing it and the
// target its items send to: the application shows no menu whose target is gone.
TEST(MacMenueleiste, AfterDisposeTheTargetIsGoneAndTheOldMenuAnswersNothing) {
  int beendet = 0;
  auto leiste = std::make_unique<MacMenueleiste>(App(), u"Ostrel", [&] { ++beendet; });
  leiste->Zeige(nullptr);
  auto app = Menuetreiber::Punkte(Menuetreiber::Punkte(Menuetreiber::Leiste())[0].Untermenue);
  // Keep the quit item alive past the bar, as AppKit might while it tracks a menu.
  id quit = plattform::objc::Behalte(app[4].Objekt);
  leiste.reset();
  EXPECT_EQ(Menuetreiber::Leiste(), nullptr);
  plattform::objc::Gib(quit);
  EXPECT_EQ(beendet, 0);
  // A bar whose menu the application no longer shows leaves the one it shows alone.
  auto erste = std::make_unique<MacMenueleiste>(App(), u"Ostrel", [] {});
  erste->Zeige(nullptr);
  ObjC::V(App(), ObjC::Sel("setMainMenu:"), 0);
  MacMenueleiste zweite(App(), u"Andere", [] {});
  zweite.Zeige(nullptr);
  const id gezeigt = Menuetreiber::Leiste();
  erste.reset();
  EXPECT_EQ(Menuetreiber::Leiste(), gezeigt);
  zweite.Dispose();
  EXPECT_EQ(Menuetreiber::Leiste(), nullptr);
}

TEST(MacTaskleistenplan, KeyEquivalentsOfShortcutTexts) {
  using T = MacTaskleistenplan::Tastenkombination;
  struct Fall {
    std::u16string text;
    T erwartet;
  } faelle[] = {
      {u"⌘⇧S", {true, u"s", MaskeCommand | MaskeShift}},
      {u"Ctrl+Shift+S", {true, u"s", MaskeCommand | MaskeShift}},
      {u"Ctrl + S", {}},
      {u"F5", {true, u"\uF708", 0}},
      {u"F24", {true, u"\uF71B", 0}},
      {u"F25", {}},
      {u"F0", {}},
      {std::u16string(65, u'a'), {}},
      {u"", {}},
      {u"   ", {}},
      {u" ⌥← ", {true, u"\uF702", MaskeOption}},
      {u"⌃⌘", {}},  // symbols without a key
      {u"⌘ S", {}},
      {u"A", {true, u"a", 0}},
      {u"Leertaste", {true, u" ", 0}},
      {u"Eingabe", {true, u"\r", 0}},
      {u"Win+Alt+Del", {true, u"\uF728", MaskeControl | MaskeOption}},
      {u"Ctrl+F4", {true, u"\uF707", MaskeCommand}},
      {u"Ctrl+Insert", {}},  // a key with no key string
      {u"\u0301", {}},       // a combining mark is no key
  };
  for (const auto& f : faelle) {
    T t = MacTaskleistenplan::AusKuerzel(f.text);
    EXPECT_EQ(t.Gefunden, f.erwartet.Gefunden) << std::string(f.text.begin(), f.text.end());
    EXPECT_EQ(t.Taste, f.erwartet.Taste);
    EXPECT_EQ(t.Maske, f.erwartet.Maske);
  }
  NativerMenueeintrag mitKindern;
  mitKindern.Kuerzel = u"Ctrl+S";
  mitKindern.Untermenue.push_back(std::make_shared<NativerMenueeintrag>());
  EXPECT_FALSE(MacTaskleistenplan::Tastenaequivalent(mitKindern).Gefunden);
  EXPECT_EQ(MacTaskleistenplan::TasteZeichen(Key::D7), u"7");
  EXPECT_EQ(MacTaskleistenplan::TasteZeichen(Key::Insert), std::nullopt);
}

// The key strings, row by row: every symbol of the one-character table, the key names,
// the function keys at and beyond their ends, the character classes that count as a key,
// and every toolkit key that has a key string, with neighbours that have none.
TEST(MacTaskleistenplan, KeyStringTables) {
  const auto eins = [](char16_t c) { return std::optional<std::u16string>(std::u16string(1, c)); };
  const std::optional<std::u16string> keins;
  const struct {
    std::u16string text;
    std::optional<std::u16string> taste;
  } zeichen[] = {
      {u"←", eins(0xF702)}, {u"↑", eins(0xF700)}, {u"→", eins(0xF703)}, {u"↓", eins(0xF701)},
      {u"↖", eins(0xF729)}, {u"↘", eins(0xF72B)}, {u"⇞", eins(0xF72C)}, {u"⇟", eins(0xF72D)},
      {u"⌦", eins(0xF728)}, {u"↩", eins(0x000D)}, {u"⇥", eins(0x0009)}, {u"⌫", eins(0x0008)},
      {u"⎋", eins(0x001B)},
      // Letters of every kind lower-cased, digits, punctuation and symbols as they are.
      {u"S", u"s"}, {u"Ä", u"ä"}, {u"ǅ", u"ǆ"}, {u"ʰ", u"ʰ"}, {u"あ", u"あ"}, {u"7", u"7"},
      {u"_", u"_"}, {u"-", u"-"}, {u"(", u"("}, {u")", u")"}, {u"«", u"«"}, {u"»", u"»"}, {u",", u","},
      {u"+", u"+"}, {u"€", u"€"}, {u"^", u"^"}, {u"©", u"©"}, {u"😀", u"😀"},
      // No key: a blank, a control character, a mark, a letter number, an unassigned code point.
      {u" ", keins}, {u"\t", keins}, {u"\u0301", keins}, {u"Ⅻ", keins}, {u"\u0378", keins},
      {u"Leertaste", u" "}, {u"Space", u" "}, {u"Eingabe", eins(0x000D)}, {u"Enter", eins(0x000D)},
      {u"Tab", eins(0x0009)}, {u"leertaste", keins}, {u"TAB", keins}, {u"Esc", keins},
      {u"F1", eins(0xF704)}, {u"F9", eins(0xF70C)}, {u"F10", eins(0xF70D)}, {u"F24", eins(0xF71B)},
      {u"F05", eins(0xF708)}, {u"F0", keins}, {u"F00", keins}, {u"F25", keins}, {u"F100", keins},
      {u"f5", keins}, {u"F", u"f"}, {u"F5a", keins}, {u"", keins},
  };
  for (const auto& z : zeichen)
    EXPECT_EQ(MacTaskleistenplan::Zeichen(z.text), z.taste) << std::string(z.text.begin(), z.text.end());

  const struct {
    Key taste;
    std::optional<std::u16string> zeichen;
  } tasten[] = {
      {Key::Back, eins(0x0008)},   {Key::Tab, eins(0x0009)},      {Key::Enter, eins(0x000D)},
      {Key::Escape, eins(0x001B)}, {Key::Space, u" "},            {Key::PageUp, eins(0xF72C)},
      {Key::PageDown, eins(0xF72D)}, {Key::End, eins(0xF72B)},    {Key::Home, eins(0xF729)},
      {Key::Left, eins(0xF702)},   {Key::Up, eins(0xF700)},       {Key::Right, eins(0xF703)},
      {Key::Down, eins(0xF701)},   {Key::Delete, eins(0xF728)},   {Key::D0, u"0"},
      {Key::D9, u"9"},             {Key::A, u"a"},                {Key::M, u"m"},
      {Key::Z, u"z"},              {Key::F1, eins(0xF704)},       {Key::F12, eins(0xF70F)},
      {Key::F24, eins(0xF71B)},    {Key::Insert, keins},          {Key::None, keins},
      {Key::NumPad0, keins},       {Key::LeftShift, keins},       {Key::CapsLock, keins},
      {Key::OemPlus, keins},       {Key::Multiply, keins},
  };
  for (const auto& t : tasten)
    EXPECT_EQ(MacTaskleistenplan::TasteZeichen(t.taste), t.zeichen) << static_cast<int>(t.taste);
  // Every letter, digit and function key between the ends.
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(MacTaskleistenplan::TasteZeichen(static_cast<Key>(static_cast<int>(Key::A) + i)), eins(u'a' + i));
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(MacTaskleistenplan::TasteZeichen(static_cast<Key>(static_cast<int>(Key::D0) + i)), eins(u'0' + i));
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(MacTaskleistenplan::TasteZeichen(static_cast<Key>(static_cast<int>(Key::F1) + i)), eins(0xF704 + i));
}

TEST(MacTaskleistenplan, ApplicationMenuRecord) {
  auto m = MacTaskleistenplan::Anwendungsmenue(u"Ostrel");
  EXPECT_EQ(m[0].ToString(), "Anwendungseintrag { Titel = Ostrel ausblenden, Selektor = hide:, Taste = h, Umschalter = 1048576 }");
  EXPECT_EQ(m[3], (MacTaskleistenplan::Anwendungseintrag{}));
}

}  // namespace
}  // namespace ostrel::ui::macos
