/*
 * Checks how a menu tree behind the IMenue and IMenuepunkt interfaces becomes a tree of numbered
 * native entries, and how tray icons pass from one service to another. Two small fakes supply the
 * menus: NativesMenue::Aus copies them into entries, Finde looks an entry up by its number, and
 * Waehle leads back to the fake, which counts its activations. Caption parsing is tested alone
 * through Zerlege and Kuerzel, including the length limit. The tray test uses a logging service
 * and runs in a thread of its own, because the current service and the list of visible icons
 * belong to the thread.
 */
#include <gtest/gtest.h>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/input/natives_menue.h"
#include "ui/input/tray_icon.h"

namespace ostrel::ui {
namespace {

// A menu of the kind the menu controls will offer.
struct Menue final : IMenue {
  std::vector<std::shared_ptr<IMenuepunkt>> punkte;
  std::int32_t get_Anzahl() const override { return static_cast<std::int32_t>(punkte.size()); }
  // No bounds check, so a caller has to stay between 0 and get_Anzahl() - 1. An element may be
  // null, which one test uses on purpose.
  std::shared_ptr<IMenuepunkt> Punkt(std::int32_t i) const override { return punkte[static_cast<std::size_t>(i)]; }
};

// A menu item whose answers are plain fields that a test can change at any time, even after the
// native entries were built. An empty kopf means that the header is not text; druckform then
// supplies the caption.
struct Punkt final : IMenuepunkt {
  Menuepunktart art = Menuepunktart::MenuItem;
  bool sichtbar = true, aktiv = true, anhakbar = false, angehakt = false;
  std::optional<std::u16string> kopf;
  std::u16string druckform, kuerzel;
  Menue unter;
  int betaetigt = 0;

  Menuepunktart get_Art() const override { return art; }
  bool get_Sichtbar() const override { return sichtbar; }
  std::optional<std::u16string> get_Kopftext() const override { return kopf; }
  std::u16string get_Druckform() const override { return druckform; }
  std::u16string get_InputGestureText() const override { return kuerzel; }
  bool get_IsEnabled() const override { return aktiv; }
  bool get_IsCheckable() const override { return anhakbar; }
  bool get_IsChecked() const override { return angehakt; }
  bool get_HasItems() const override { return !unter.punkte.empty(); }
  // Returns a pointer even when the submenu is empty, so get_HasItems is what tells whether there
  // is one. The menu is a member and lives only as long as this item.
  const IMenue* get_Untermenue() const override { return &unter; }
  void Betaetige() override { ++betaetigt; }
};

std::shared_ptr<Punkt> Eintrag(std::u16string kopf) {
  auto p = std::make_shared<Punkt>();
  p->kopf = std::move(kopf);
  return p;
}

TEST(NativesMenue, Captions) {
  // anzeige is the caption with its markers, klar the text without them, and taste the upper-cased
  // access key or 0. Only the first usable marker counts: "_Erst _Zweit" gives E and drops the
  // second underscore. A doubled underscore stands for a literal one, a trailing one is literal
  // and gets doubled for display, and one before a character that is neither letter nor digit
  // vanishes. taste is a char32_t because a key may lie outside the 16-bit range, as the Deseret
  // row does.
  struct Fall {
    std::u16string text, anzeige, klar;
    char32_t taste;
  };
  const Fall faelle[] = {
      {u"_Datei", u"_Datei", u"Datei", U'D'},
      {u"_unten", u"_unten", u"unten", U'U'},
      {u"Seite _2", u"Seite _2", u"Seite 2", U'2'},
      {u"a__b", u"a__b", u"a_b", 0},
      {u"Ende_", u"Ende__", u"Ende_", 0},
      {u"_Erst _Zweit", u"_Erst Zweit", u"Erst Zweit", U'E'},
      {u"_ä", u"_ä", u"ä", U'Ä'},
      {u"_.x", u".x", u".x", 0},
      {u"_\u0661", u"_\u0661", u"\u0661", U'\u0661'},  // an Arabic-Indic digit is a digit
      {u"_\U00010428", u"_\U00010428", u"\U00010428", U'\U00010400'},  // Deseret small → capital
      {u"", u"", u"", 0},
  };
  for (const auto& f : faelle) {
    const auto b = NativesMenue::Zerlege(f.text);
    EXPECT_EQ(b.Anzeigetext, f.anzeige) << Utf16ZuUtf8(f.text);
    EXPECT_EQ(b.Klartext, f.klar) << Utf16ZuUtf8(f.text);
    EXPECT_EQ(b.HatZugriffstaste, f.taste != 0) << Utf16ZuUtf8(f.text);
    EXPECT_EQ(b.Zugriffstaste, f.taste) << Utf16ZuUtf8(f.text);
  }
}

// The limit is 256 UTF-16 units. With 255 letters in place, a surrogate pair would reach 257, so
// the text ends at 255; the "y" behind it is not pulled forward, although it alone would fit.
// Kuerzel cuts its text by the same rule.
TEST(NativesMenue, CaptionsStopAtTheLimitWithoutSplittingAPair) {
  const std::u16string lang(300, u'x');
  EXPECT_EQ(NativesMenue::Zerlege(lang).Klartext.size(), 256u);
  const std::u16string paar = std::u16string(255, u'x') + u"\U0001F600" + u"y";
  const auto b = NativesMenue::Zerlege(paar);
  EXPECT_EQ(b.Klartext, std::u16string(255, u'x'));  // the pair would not fit whole
  EXPECT_EQ(b.Anzeigetext, std::u16string(255, u'x'));
  // The marker itself takes no place in Klartext, yet the pair behind it still does not fit.
  const auto mitMarke = NativesMenue::Zerlege(std::u16string(255, u'x') + u"_\U0001F600");
  EXPECT_EQ(mitMarke.Klartext.size(), 255u);
  EXPECT_EQ(NativesMenue::Kuerzel(paar).size(), 255u);
  EXPECT_EQ(NativesMenue::Kuerzel(lang).size(), 256u);
  EXPECT_EQ(NativesMenue::Kuerzel(u"Strg+S"), u"Strg+S");
}

TEST(NativesMenue, EntriesOfItemsSeparatorsAndOthers) {
  Menue m;
  auto datei = Eintrag(u"_Datei");
  auto neu = Eintrag(u"_Neu");
  neu->kuerzel = u"Ctrl+N";
  neu->anhakbar = true;
  neu->angehakt = true;
  datei->unter.punkte = {neu};
  auto trenner = std::make_shared<Punkt>();
  trenner->art = Menuepunktart::Separator;
  auto versteckt = Eintrag(u"Versteckt");
  versteckt->sichtbar = false;
  auto objekt = std::make_shared<Punkt>();  // a header that is no text
  // Text from druckform carries no markers, so its underscores are doubled for display and yield
  // no access key.
  objekt->druckform = u"Objekt_mit_Strich";
  auto anderes = std::make_shared<Punkt>();
  anderes->art = Menuepunktart::Anderes;
  anderes->druckform = u"_x";
  m.punkte = {datei, versteckt, trenner, objekt, anderes, nullptr};

  // Numbers are given depth first, an item before its submenu: Datei 1, Neu 2, separator 3, objekt
  // 4, anderes 5, null 6. Six items minus the hidden one leave five entries at the top level.
  const auto e = NativesMenue::Aus(&m);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0]->Id, 1);
  EXPECT_EQ(e[0]->Klartext, u"Datei");
  ASSERT_EQ(e[0]->Untermenue.size(), 1u);
  EXPECT_EQ(e[0]->Untermenue[0]->Id, 2);
  EXPECT_EQ(e[0]->Untermenue[0]->Kuerzel, u"Ctrl+N");
  EXPECT_TRUE(e[0]->Untermenue[0]->IstAnhakbar);
  EXPECT_TRUE(e[0]->Untermenue[0]->IstAngehakt);
  EXPECT_EQ(e[1]->Id, 3);  // the hidden item took no id
  EXPECT_TRUE(e[1]->IstTrenner);
  EXPECT_FALSE(e[1]->IstAktiv);
  EXPECT_EQ(e[1]->Element, nullptr);
  EXPECT_EQ(e[2]->Id, 4);
  EXPECT_EQ(e[2]->Anzeigetext, u"Objekt__mit__Strich");
  EXPECT_EQ(e[2]->Klartext, u"Objekt_mit_Strich");
  EXPECT_FALSE(e[2]->HatZugriffstaste);
  EXPECT_EQ(e[3]->Id, 5);
  EXPECT_EQ(e[3]->Klartext, u"_x");
  EXPECT_FALSE(e[3]->IstAktiv);
  // Like the separator, an item of another kind shows up disabled and without an Element, so
  // choosing it has nothing to activate.
  EXPECT_EQ(e[3]->Element, nullptr);
  EXPECT_EQ(e[4]->Id, 6);  // a null item is a plain entry
  EXPECT_TRUE(NativesMenue::Aus(nullptr).empty());
}

TEST(NativesMenue, LimitsOfCountAndDepth) {
  Menue gross;
  for (int i = 0; i < 5000; ++i) gross.punkte.push_back(Eintrag(u"x"));
  const auto e = NativesMenue::Aus(&gross);
  ASSERT_EQ(e.size(), 4096u);
  EXPECT_EQ(e.front()->Id, 1);
  EXPECT_EQ(e.back()->Id, 4096);

  // A chain 40 levels deep: level 32 has no submenu.
  Menue wurzel;
  auto oben = Eintrag(u"1");
  wurzel.punkte = {oben};
  Punkt* p = oben.get();
  for (int tiefe = 2; tiefe <= 40; ++tiefe) {
    auto k = Eintrag(Utf8ZuUtf16(std::to_string(tiefe)));
    p->unter.punkte = {k};
    // k ends with this pass, but the parent's punkte now owns the item, so the raw pointer stays
    // valid.
    p = k.get();
  }
  auto tief = NativesMenue::Aus(&wurzel);
  int ebenen = 0;
  // Follows the first entry of each level until a list is empty. With one entry per level the
  // numbers equal the levels, so 32 is found below and 33 is not.
  for (const NativeEintraege* l = &tief; !l->empty(); l = &(*l)[0]->Untermenue) ++ebenen;
  EXPECT_EQ(ebenen, 32);
  EXPECT_NE(NativesMenue::Finde(tief, 32), nullptr);
  EXPECT_EQ(NativesMenue::Finde(tief, 33), nullptr);
}

TEST(NativesMenue, FindAndChoose) {
  Menue m;
  auto a = Eintrag(u"a"), b = Eintrag(u"b"), b1 = Eintrag(u"b1"), b2 = Eintrag(u"b2"), aus = Eintrag(u"aus");
  aus->aktiv = false;
  b->unter.punkte = {b1, b2};
  m.punkte = {a, b, aus};
  const auto e = NativesMenue::Aus(&m);
  // Numbers here are a 1, b 2, b1 3, b2 4 and aus 5.
  EXPECT_EQ(NativesMenue::Finde(e, 4)->Element, b2);
  EXPECT_EQ(NativesMenue::Finde(e, 5)->Element, aus);
  EXPECT_EQ(NativesMenue::Finde(e, 0), nullptr);
  EXPECT_EQ(NativesMenue::Finde(e, 99), nullptr);

  NativesMenue::Finde(e, 4)->Waehle();
  EXPECT_EQ(b2->betaetigt, 1);
  NativesMenue::Finde(e, 2)->Waehle();  // has a submenu
  NativesMenue::Finde(e, 5)->Waehle();  // disabled
  EXPECT_EQ(b->betaetigt, 0);
  EXPECT_EQ(aus->betaetigt, 0);
  // The entries are not rebuilt after this change, so Waehle must ask the item itself and not rely
  // on the state copied by Aus.
  aus->aktiv = true;  // the item is asked again when chosen
  NativesMenue::Finde(e, 5)->Waehle();
  EXPECT_EQ(aus->betaetigt, 1);
  NativerMenueeintrag ohne;
  // An entry with no item behind it has to ignore being chosen; the check is that the call
  // returns.
  ohne.Waehle();
}

// Logs each call as its name plus "+" for show or "-" for remove, without noting which icon was
// meant.
struct Dienst final : ITaskleistendienst {
  std::vector<std::string> log;
  std::string name;
  explicit Dienst(std::string n) : name(std::move(n)) {}
  void Zeige(TrayIcon*) override { log.push_back(name + "+"); }
  void Entferne(TrayIcon*) override { log.push_back(name + "-"); }
};

TEST(TrayIcon, ServiceHandOverMovesTheIconsOfThisThread) {
  std::thread([] {
    Dienst a("a"), b("b");
    auto& sichtbar = TrayIcon::get_Sichtbare();
    sichtbar.push_back(std::make_shared<TrayIcon>());
    sichtbar.push_back(std::make_shared<TrayIcon>());
    TrayIcon::set_Dienst(&a);
    EXPECT_EQ(a.log, (std::vector<std::string>{"a+", "a+"}));
    TrayIcon::set_Dienst(&a);  // the same service again moves nothing
    EXPECT_EQ(a.log.size(), 2u);
    TrayIcon::set_Dienst(&b);
    // The old service removes both icons and the new one shows both. Each service has its own log,
    // so the order between the two is not checked.
    EXPECT_EQ(a.log, (std::vector<std::string>{"a+", "a+", "a-", "a-"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"b+", "b+"}));
    std::thread([] {
      EXPECT_EQ(TrayIcon::get_Dienst(), nullptr);  // each thread has its own
      EXPECT_TRUE(TrayIcon::get_Sichtbare().empty());
    }).join();
    // Setting no service removes the icons from the last one, and the thread lets go of b before
    // that local object is destroyed.
    TrayIcon::set_Dienst(nullptr);
    EXPECT_EQ(b.log, (std::vector<std::string>{"b+", "b+", "b-", "b-"}));
  }).join();
}

}  // namespace
}  // namespace ostrel::ui
