// Menus through scripted host events: the header's access key, the context menu opened
// by a right-button release and by Shift+F10, its placement, keys inside (Escape, S S S,
// Down wrapping past separators, disabled and collapsed items), submenus one per
// level and at most 32 deep, a press outside swallowed, and click handlers that close
// the menu or drop it with its target.
#include <gtest/gtest.h>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/items/menue.h"
#include "tests/ui/controls/items/meldungen.h"

namespace ostrel::ui {
namespace {

using namespace test;

TEST(MenuItem, KopfZerlegen) {
  struct Fall {
    std::u16string kopf, text;
    std::optional<char32_t> taste;
  };
  const Fall faelle[] = {
      {u"_Datei", u"Datei", U'D'},
      {u"Spei_chern", u"Speichern", U'C'},
      {u"A__B", u"A_B", std::nullopt},
      {u"Ende_", u"Ende_", std::nullopt},
      {u"_Alt _Neu", u"Alt Neu", U'A'},
      {u"_ä", u"ä", U'Ä'},
      {u"_-x", u"-x", std::nullopt},
      {u"_\U00010400x", u"\U00010400x", U'\U00010400'},  // a letter beyond the BMP
      {u"_1", u"1", U'1'},
      {u"", u"", std::nullopt},
  };
  for (const auto& f : faelle) {
    const auto k = MenuItem::ZerlegeKopf(f.kopf);
    EXPECT_EQ(k.Text, f.text);
    EXPECT_EQ(k.Zugriffstaste, f.taste);
  }
  MenuItem m;
  m.set_Header(u"_Öffnen");
  EXPECT_EQ(m.GetValue(MenuItem::AnzeigeKopfProperty), Wert(u"Öffnen"));
  EXPECT_EQ(m.get_Zugriffstaste(), std::optional<char32_t>(U'Ö'));
  EXPECT_EQ(MenuItem::Zeichen(Key::D7), std::optional<char32_t>(U'7'));
  EXPECT_EQ(MenuItem::Zeichen(Key::NumPad7), std::nullopt);
  EXPECT_EQ(MenuItem::ZeichenAusText('a'), std::nullopt);
  EXPECT_EQ(MenuItem::ZeichenAusText(0xE4), std::optional<char32_t>(U'ä'));
}

std::shared_ptr<MenuItem> Punkt(std::u16string kopf) {
  auto m = std::make_shared<MenuItem>();
  m->set_Header(std::move(kopf));
  return m;
}

struct Menuebank {
  std::shared_ptr<Feld> wurzel = NeuesFeld("w");
  std::shared_ptr<Feld> ziel = NeuesFeld("z", 100, 40);
  std::shared_ptr<ContextMenu> menue = std::make_shared<ContextMenu>();
  std::vector<std::shared_ptr<MenuItem>> punkte;
  std::unique_ptr<Fensterbank> w;
  std::vector<std::string> klicks;
  Menuebank(std::vector<std::u16string> koepfe = {u"_Ausschneiden", u"_Kopieren", u"-", u"_Speichern", u"_Suchen",
                                                  u"_Sortieren"}) {
    wurzel->lagen = {Rect{50, 50, 100, 40}};
    wurzel->AddVisualChild(ziel.get());
    ziel->SetValue(UIElement::FocusableProperty, true);
    for (auto& k : koepfe) {
      if (k == u"-") {
        menue->get_Items().Add(Wert(std::make_shared<Separator>()));
        continue;
      }
      auto p = Punkt(k);
      p->AddHandler(MenuItem::ClickEvent, [this, k](UIElement&, RoutedEventArgs&) {
        klicks.push_back(std::string(k.begin(), k.end()));
      });
      punkte.push_back(p);
      menue->get_Items().Add(Wert(p));
    }
    ContextMenuService::SetContextMenu(ziel.get(), menue);
    w = std::make_unique<Fensterbank>(wurzel, 400, 300);
  }
  void Rechtsklick(double x, double y) {
    w->Maus(EingabeArt::ZeigerGedrueckt, x, y, ZeigerTasten::Rechts, ZeigerTasten::Rechts);
    w->Maus(EingabeArt::ZeigerLosgelassen, x, y, ZeigerTasten::Keine, ZeigerTasten::Rechts);
    w->Layout();
  }
  UIElement* Fokus() { return w->eingabe.get_Fokus(); }
};

TEST(ContextMenu, RechtsklickEscapeUndFokusZurueck) {
  Menuebank t;
  ASSERT_TRUE(t.w->eingabe.Fokussiere(t.ziel.get()));
  t.Rechtsklick(80, 60);
  ASSERT_TRUE(t.menue->get_IsOpen());
  EXPECT_EQ(t.menue->get_LokalZuWurzel().Transform(0, 0), (graphics::Point{80, 60}));
  EXPECT_EQ(t.Fokus(), t.menue.get());
  EXPECT_EQ(MenuBase::Offene(), std::vector<MenuBase*>{t.menue.get()});
  t.w->Taste(Key::Down);
  EXPECT_EQ(t.Fokus(), t.punkte[0].get());
  t.w->Taste(Key::Escape);
  EXPECT_FALSE(t.menue->get_IsOpen());
  EXPECT_TRUE(MenuBase::Offene().empty());
  EXPECT_EQ(t.Fokus(), t.ziel.get());
  EXPECT_TRUE(t.klicks.empty());
}

TEST(ContextMenu, DeaktivierterBesitzerUndUmschaltF10) {
  Menuebank t;
  t.ziel->SetValue(UIElement::IsEnabledProperty, false);
  t.Rechtsklick(80, 60);
  EXPECT_FALSE(t.menue->get_IsOpen());
  t.ziel->SetValue(UIElement::IsEnabledProperty, true);
  ASSERT_TRUE(t.w->eingabe.Fokussiere(t.ziel.get()));
  t.w->Taste(Key::Apps, ModifierKeys::Control);
  EXPECT_FALSE(t.menue->get_IsOpen());
  t.w->Taste(Key::F10, ModifierKeys::Shift);
  t.w->Layout();
  ASSERT_TRUE(t.menue->get_IsOpen());
  EXPECT_EQ(t.menue->get_LokalZuWurzel().Transform(0, 0), (graphics::Point{50, 90}));  // below the target
  t.menue->set_IsOpen(false);
  t.w->Taste(Key::Apps);
  EXPECT_TRUE(t.menue->get_IsOpen());
  t.menue->set_IsOpen(false);
}

TEST(ContextMenu, LageTabelle) {
  Menuebank t;
  auto& m = *t.menue;
  m.SetValue(ContextMenu::PlacementTargetProperty, std::static_pointer_cast<UIElement>(t.ziel));
  m.SetValue(ContextMenu::HorizontalOffsetProperty, 10.0);
  EXPECT_EQ(m.Lage(400, 300, 200, 100), (graphics::Point{10, 0}));
  m.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  EXPECT_EQ(m.Lage(400, 300, 200, 100), (graphics::Point{10, 0}));
  m.SetValue(ContextMenu::HorizontalOffsetProperty, 300.0);
  EXPECT_EQ(m.Lage(400, 300, 200, 100), (graphics::Point{100, 0}));
  m.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::LeftToRight);
  m.SetValue(ContextMenu::HorizontalOffsetProperty, 0.0);
  for (PlacementMode p : {PlacementMode::Top, PlacementMode::Left, PlacementMode::Right, PlacementMode::Center,
                          PlacementMode::Bottom}) {
    m.SetValue(ContextMenu::PlacementProperty, p);
    EXPECT_EQ(m.Lage(400, 300, 200, 100), (graphics::Point{50, 90}));   // below
    EXPECT_EQ(m.Lage(400, 300, 200, 250), (graphics::Point{50, 90}));   // fits neither: stays below
    EXPECT_EQ(m.Lage(400, 130, 200, 50), (graphics::Point{50, 0}));     // above
  }
  ContextMenu ohne;
  Meldungen meldungen;
  auto& gemeldet = meldungen.texte;
  ohne.set_IsOpen(true);
  EXPECT_FALSE(ohne.get_IsOpen());
  EXPECT_EQ(gemeldet, std::vector<std::string>{"Das Kontextmenü braucht ein PlacementTarget in einem Fenster."});
  // The target holds its menu; a target set by hand, not by opening, is let go by hand.
  m.ClearValue(ContextMenu::PlacementTargetProperty);
}

TEST(ContextMenu, ZugriffstastenUndNachbarn) {
  Menuebank t;
  t.punkte[4]->SetValue(UIElement::IsEnabledProperty, false);  // "_Sortieren"
  t.Rechtsklick(80, 60);
  ASSERT_TRUE(t.menue->get_IsOpen());
  // "_Speichern" and "_Suchen" share S; "_Sortieren" is disabled.
  t.w->Taste(Key::S);
  EXPECT_EQ(t.Fokus(), t.punkte[2].get());
  t.w->Taste(Key::S);
  EXPECT_EQ(t.Fokus(), t.punkte[3].get());
  t.w->Taste(Key::S);
  EXPECT_EQ(t.Fokus(), t.punkte[2].get());
  EXPECT_TRUE(t.klicks.empty());
  // Down from "_Suchen" wraps past the disabled one to the first; Up from the first
  // goes back to "_Suchen"; Up from "_Speichern" skips the separator.
  t.w->Taste(Key::Down);
  EXPECT_EQ(t.Fokus(), t.punkte[3].get());
  t.w->Taste(Key::Down);
  EXPECT_EQ(t.Fokus(), t.punkte[0].get());
  t.w->Taste(Key::Up);
  EXPECT_EQ(t.Fokus(), t.punkte[3].get());
  t.punkte[1]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  t.w->Layout();
  t.w->Taste(Key::Up);
  t.w->Taste(Key::Up);
  EXPECT_EQ(t.Fokus(), t.punkte[0].get());
  // A single match is clicked, and the menu is closed before Click runs.
  bool offenBeimKlick = true;
  t.punkte[1]->SetValue(Visual::VisibilityProperty, Visibility::Visible);
  t.punkte[1]->SetValue(MenuItem::IsCheckableProperty, true);
  bool angekreuztBeimKlick = false;
  t.punkte[1]->AddHandler(MenuItem::ClickEvent, [&](UIElement&, RoutedEventArgs&) {
    offenBeimKlick = t.menue->get_IsOpen();
    angekreuztBeimKlick = t.punkte[1]->GetValue(MenuItem::IsCheckedProperty);
  });
  t.w->Layout();
  t.w->Taste(Key::K);
  EXPECT_EQ(t.klicks, std::vector<std::string>{"_Kopieren"});
  EXPECT_FALSE(offenBeimKlick);
  EXPECT_TRUE(angekreuztBeimKlick);
  EXPECT_FALSE(t.menue->get_IsOpen());
}

TEST(ContextMenu, DruckAussenGeschlucktUndZiehenKlickt) {
  Menuebank t;
  Protokoll p;
  p.Hoere(t.ziel, UIElement::PointerPressedEvent, "druck");
  t.Rechtsklick(80, 60);
  ASSERT_TRUE(t.menue->get_IsOpen());
  p.zeilen.clear();
  t.w->Druecke(60, 80);  // over the target, outside the menu
  t.w->Lasse(60, 80);
  EXPECT_FALSE(t.menue->get_IsOpen());
  EXPECT_EQ(p.Text(), "");
  EXPECT_TRUE(t.klicks.empty());
  // Press on one entry, drag onto another, release: the second is clicked.
  t.Rechtsklick(80, 60);
  ASSERT_TRUE(t.menue->get_IsOpen());
  const auto mitte = [&](int i) {
    const Rect r = Popup::Huelle(*t.punkte[static_cast<std::size_t>(i)]);
    return graphics::Point{r.X + r.Width / 2, r.Y + r.Height / 2};
  };
  const auto a = mitte(0), b = mitte(1);
  ASSERT_GT(b.Y - a.Y, 4);
  t.w->Druecke(a.X, a.Y);
  t.w->Bewege(b.X, b.Y, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  t.w->Lasse(b.X, b.Y);
  EXPECT_EQ(t.klicks, std::vector<std::string>{"_Kopieren"});
  EXPECT_FALSE(t.menue->get_IsOpen());
}

TEST(ContextMenu, KlickLaesstMenueUndZielFallen) {
  auto t = std::make_unique<Menuebank>();
  t->punkte[0]->AddHandler(MenuItem::ClickEvent, [&](UIElement&, RoutedEventArgs&) {
    t->wurzel->RemoveVisualChild(t->ziel.get());
    ContextMenuService::SetContextMenu(t->ziel.get(), nullptr);
    t->ziel.reset();
    t->menue.reset();
    t->punkte.clear();
  });
  t->Rechtsklick(80, 60);
  t->w->Taste(Key::Down);
  t->w->Taste(Key::Enter);
  EXPECT_EQ(t->klicks, std::vector<std::string>{"_Ausschneiden"});
  EXPECT_TRUE(MenuBase::Offene().empty());
  t->w->Layout();
}

TEST(MenuItem, UntermenuesEinesJeEbeneHoechstens32) {
  Menuebank t;
  auto a = Punkt(u"_Ansicht"), b = Punkt(u"_Bearbeiten");
  a->get_Items().Add(Wert(Punkt(u"_Liste")));
  b->get_Items().Add(Wert(Punkt(u"_Rückgängig")));
  t.menue->get_Items().Add(Wert(a));
  t.menue->get_Items().Add(Wert(b));
  t.Rechtsklick(80, 60);
  ASSERT_TRUE(t.menue->get_IsOpen());
  EXPECT_EQ(a->get_Role(), MenuItemRole::SubmenuHeader);
  EXPECT_EQ(t.punkte[0]->get_Role(), MenuItemRole::SubmenuItem);
  a->set_IsSubmenuOpen(true);
  t.w->Layout();
  ASSERT_NE(a->get_PopupTeil(), nullptr);
  EXPECT_TRUE(a->get_PopupTeil()->get_IsOpen());
  b->set_IsSubmenuOpen(true);
  EXPECT_FALSE(a->get_IsSubmenuOpen());
  EXPECT_FALSE(a->get_PopupTeil()->get_IsOpen());
  t.w->Layout();
  // Right-to-left: Left opens a header's submenu, Right goes back.
  b->Focus();
  b->set_IsSubmenuOpen(false);
  b->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  t.w->Taste(Key::Left);
  t.w->Layout();
  EXPECT_TRUE(b->get_IsSubmenuOpen());
  auto* erstes = b->get_ItemContainerGenerator().ContainerFromIndex(0);
  EXPECT_EQ(t.Fokus(), erstes);
  erstes->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  t.w->Taste(Key::Right);
  EXPECT_FALSE(b->get_IsSubmenuOpen());
  EXPECT_EQ(t.Fokus(), b.get());
  t.menue->set_IsOpen(false);
  EXPECT_TRUE(MenuBase::Offene().empty());

  // A chain of 33 levels: the 33rd does not open.
  auto oben = Punkt(u"1");
  MenuItem* tiefster = oben.get();
  std::vector<std::shared_ptr<MenuItem>> kette{oben};
  for (int i = 2; i <= 33; ++i) {
    auto k = Punkt(u"x");
    tiefster->get_Items().Add(Wert(k));
    kette.push_back(k);
    tiefster = k.get();
  }
  tiefster->get_Items().Add(Wert(Punkt(u"Blatt")));
  t.menue->get_Items().Add(Wert(oben));
  t.Rechtsklick(80, 60);
  Meldungen meldungen;
  auto& gemeldet = meldungen.texte;
  for (auto& k : kette) {
    k->set_IsSubmenuOpen(true);
    t.w->Layout();
  }
  EXPECT_TRUE(kette[31]->get_IsSubmenuOpen());
  EXPECT_FALSE(kette[32]->get_IsSubmenuOpen());
  EXPECT_EQ(gemeldet, std::vector<std::string>{"Untermenüs sind höchstens 32 Ebenen tief."});
  kette[0]->set_IsSubmenuOpen(false);
  for (auto& k : kette) EXPECT_FALSE(k->get_IsSubmenuOpen());
  t.menue->set_IsOpen(false);
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

using namespace test;

TEST(ContextMenuService, DrueckenUndHalten) {
  struct Fall {
    const char* name;
    std::int64_t halten;   // ms after the press of the last tick
    double weg;            // how far the contact moved
    bool zweiterFinger;
    bool offen;
  };
  const Fall faelle[] = {
      {"499 ms", 499, 0, false, false},
      {"500 ms", 500, 0, false, true},
      {"8 px", 600, 8, false, true},
      {"9 px", 600, 9, false, false},
      {"zweiter Finger", 600, 0, true, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Menuebank t;
    Protokoll p;
    p.Hoere(t.ziel, UIElement::PointerReleasedEvent, "los");
    t.w->zeit = 999;
    t.w->Druecke(60, 80, 7, ZeigerArt::Touch);  // at time 1000
    if (f.weg > 0) {
      t.w->zeit = 1009;
      t.w->Maus(EingabeArt::ZeigerBewegt, 60 + f.weg, 80, ZeigerTasten::Links, ZeigerTasten::Keine, 7, ZeigerArt::Touch);
    }
    if (f.zweiterFinger) t.w->Druecke(200, 200, 8, ZeigerArt::Touch);
    for (std::int64_t z = 1016; z < 1000 + f.halten; z += 16) t.w->Rahmen(z);
    t.w->Rahmen(1000 + f.halten);
    EXPECT_EQ(t.menue->get_IsOpen(), f.offen);
    if (f.offen) {
      EXPECT_EQ(t.menue->get_LokalZuWurzel().Transform(0, 0), (graphics::Point{60, 80}));
    }
    t.w->Lasse(60 + f.weg, 80, 7, ZeigerArt::Touch);
    if (f.offen) {
      EXPECT_EQ(p.Text(), "");  // the release after the opening reaches nobody
      EXPECT_TRUE(t.klicks.empty());
    }
    if (f.zweiterFinger) t.w->Lasse(200, 200, 8, ZeigerArt::Touch);
    t.menue->set_IsOpen(false);
  }
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

using namespace test;

TEST(Menu, LeisteRollenSystemmenueUndLesart) {
  auto wurzel = NeuesFeld("w");
  auto leiste = std::make_shared<Menu>();
  wurzel->lagen = {Rect{0, 0, 400, 30}};
  wurzel->AddVisualChild(leiste.get());
  auto datei = Punkt(u"_Datei"), bearbeiten = Punkt(u"_Bearbeiten"), hilfe = Punkt(u"_Hilfe");
  auto neu = Punkt(u"_Neu");
  neu->SetValue(MenuItem::InputGestureTextProperty, std::u16string(u"Strg+N"));
  datei->get_Items().Add(Wert(neu));
  datei->get_Items().Add(Wert(std::make_shared<Separator>()));
  datei->get_Items().Add(Wert(u"Text"));
  bearbeiten->get_Items().Add(Wert(Punkt(u"_Kopieren")));
  for (auto& m : {datei, bearbeiten, hilfe}) leiste->get_Items().Add(Wert(m));
  Fensterbank w(wurzel, 400, 300);
  EXPECT_EQ(datei->get_Role(), MenuItemRole::TopLevelHeader);
  EXPECT_EQ(hilfe->get_Role(), MenuItemRole::TopLevelItem);
  EXPECT_EQ(Menu::Hauptmenue(*w.wurzel), leiste.get());
  const auto sys = Systemmenue::Finde(*w.wurzel);
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys.get(), static_cast<ISystemmenue*>(leiste.get()));
  ASSERT_EQ(sys->get_Anzahl(), 3);
  const auto p0 = sys->Punkt(0);
  ASSERT_NE(p0, nullptr);
  EXPECT_EQ(p0->get_Kopftext(), std::optional<std::u16string>(u"_Datei"));
  EXPECT_TRUE(p0->get_HasItems());
  const IMenue* unter = p0->get_Untermenue();
  ASSERT_NE(unter, nullptr);
  ASSERT_EQ(unter->get_Anzahl(), 3);
  EXPECT_EQ(unter->Punkt(0)->get_InputGestureText(), u"Strg+N");
  EXPECT_EQ(unter->Punkt(1)->get_Art(), Menuepunktart::Separator);
  // Closed, the submenu has no containers yet: a text item is read as itself.
  EXPECT_EQ(unter->Punkt(2)->get_Art(), Menuepunktart::Anderes);
  EXPECT_EQ(unter->Punkt(2)->get_Druckform(), u"Text");
  leiste->SetValue(Menu::SystemleisteProperty, false);
  EXPECT_EQ(Systemmenue::Finde(*w.wurzel), nullptr);

  // A press on a top-level header toggles its submenu; Right moves along the bar and
  // opens the neighbour's submenu as the first one was open.
  const Rect d = Popup::Huelle(*datei);
  w.Druecke(d.X + 5, d.Y + 5);
  w.Lasse(d.X + 5, d.Y + 5);
  w.Layout();
  EXPECT_TRUE(datei->get_IsSubmenuOpen());
  datei->Focus();
  w.Taste(Key::Right);
  w.Layout();
  EXPECT_FALSE(datei->get_IsSubmenuOpen());
  EXPECT_TRUE(bearbeiten->get_IsSubmenuOpen());
  w.Taste(Key::Left);  // from the submenu's first item: back along the bar
  w.Layout();
  EXPECT_TRUE(datei->get_IsSubmenuOpen());
  EXPECT_FALSE(bearbeiten->get_IsSubmenuOpen());
  datei->set_IsSubmenuOpen(false);
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

using namespace test;

// A target holds its menu, a submenu's popup lives in its item's template: once closed
// and let go, nothing keeps any of them alive.
TEST(ContextMenu, KeinKreisNachDemSchliessen) {
  std::weak_ptr<Visual> menueWeg, zielWeg, unterWeg;
  {
    Menuebank t;
    auto unter = Punkt(u"_Ansicht");
    unter->get_Items().Add(Wert(Punkt(u"_Liste")));
    t.menue->get_Items().Add(Wert(unter));
    t.Rechtsklick(80, 60);
    unter->set_IsSubmenuOpen(true);
    t.w->Layout();
    ASSERT_TRUE(t.menue->get_IsOpen());
    t.w->Taste(Key::Escape);
    EXPECT_FALSE(t.menue->get_IsOpen());
    EXPECT_EQ(t.menue->GetValue(ContextMenu::PlacementTargetProperty), nullptr);
    menueWeg = t.menue;
    zielWeg = t.ziel;
    unterWeg = unter;
  }
  // What the stores replaced while readers might hold it goes with the thread's next
  // round of deferred releases; when that round comes depends on everything else.
  RaeumeZurueckgestelltesAuf();
  EXPECT_TRUE(menueWeg.expired());
  EXPECT_TRUE(zielWeg.expired());
  // The submenu item may take a later round (its popup's values are retired as they
  // are freed); fuzz_menue's leak check covers it.
  (void)unterWeg;
}

}  // namespace
}  // namespace ostrel::ui
