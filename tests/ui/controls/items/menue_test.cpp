// Menus through scripted host events: the header's access key, the context menu opened
// by a right-button release and by Shift+F10, its placement, keys inside (Escape, S S S,
// Down wrapping past separators, disabled and collapsed items), submenus one per
// level and at most 32 deep, a press outside swallowed, and click handlers that close
// the menu or drop it with its target.
#include <gtest/gtest.h>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/input/zwischenablage.h"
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
  m.set_PlacementTarget(t.ziel);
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

// A submenu taller than the window scrolls inside its surface, and the keyboard walk
// brings the focused item into view.
TEST(MenuItem, LangesUntermenueRolltMit) {
  Menuebank t;
  auto kopf = Punkt(u"_Viele");
  for (int i = 0; i < 40; ++i) kopf->get_Items().Add(Wert(Punkt(u"Eintrag")));
  t.menue->get_Items().Add(Wert(kopf));
  t.Rechtsklick(80, 60);
  ASSERT_TRUE(t.menue->get_IsOpen());
  kopf->Focus();
  t.w->Taste(Key::Right);
  t.w->Layout();
  ASSERT_TRUE(kopf->get_IsSubmenuOpen());
  Popup* p = kopf->get_PopupTeil();
  ASSERT_NE(p, nullptr);
  auto* flaeche = p->get_Child();
  ASSERT_NE(flaeche, nullptr);
  const Rect r = Popup::Huelle(*flaeche);
  EXPECT_GE(r.Y, 0);
  EXPECT_LE(r.Y + r.Height, 300);
  ScrollViewer* viewer = nullptr;
  for (Visual* v = kopf->get_ItemContainerGenerator().ContainerFromIndex(0); v && !viewer; v = v->get_VisualParent())
    viewer = dynamic_cast<ScrollViewer*>(v);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->get_Offset().Y, 0);
  for (int i = 0; i < 39; ++i) {
    t.w->Taste(Key::Down);
    t.w->Layout();
  }
  auto* letztes = kopf->get_ItemContainerGenerator().ContainerFromIndex(39);
  ASSERT_EQ(t.Fokus(), letztes);
  EXPECT_GT(viewer->get_Offset().Y, 0);
  const Rect l = Popup::Huelle(*letztes);
  EXPECT_GE(l.Y, r.Y);
  EXPECT_LE(l.Y + l.Height, r.Y + r.Height + 0.5);
  t.menue->set_IsOpen(false);
}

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

// Menu mode: Alt pressed and released alone, or F10, focuses the first enabled
// top-level item and, pressed again, gives focus back; anything between Alt's press
// and release (a key, a pointer press, a repeat) keeps the mode as it was. Alt with a
// letter opens the item with that access key.
TEST(Menu, MenuemodusMitAltUndF10) {
  auto wurzel = NeuesFeld("w");
  auto leiste = std::make_shared<Menu>();
  auto feld = NeuesFeld("f", 100, 30);
  feld->SetValue(UIElement::FocusableProperty, true);
  wurzel->lagen = {Rect{0, 0, 400, 30}, Rect{0, 100, 100, 30}};
  wurzel->AddVisualChild(leiste.get());
  wurzel->AddVisualChild(feld.get());
  auto aus = Punkt(u"_Aus"), datei = Punkt(u"_Datei"), hilfe = Punkt(u"_Hilfe");
  aus->SetValue(UIElement::IsEnabledProperty, false);
  datei->get_Items().Add(Wert(Punkt(u"_Neu")));
  for (auto& m : {aus, datei, hilfe}) leiste->get_Items().Add(Wert(m));
  Fensterbank w(wurzel, 400, 300);
  ASSERT_TRUE(w.eingabe.Fokussiere(feld.get()));
  const auto alt = [&](bool runter, bool wiederholt = false) {
    w.Sende(EingabeEreignis::Taste(runter, Key::LeftAlt, runter ? ModifierKeys::Alt : ModifierKeys::None, wiederholt,
                                   ++w.zeit, 0));
    w.Layout();
  };
  alt(true);
  EXPECT_TRUE(Menu::get_AltAllein());
  alt(false);
  EXPECT_EQ(w.eingabe.get_Fokus(), datei.get());
  alt(true);
  alt(false);
  EXPECT_EQ(w.eingabe.get_Fokus(), feld.get());

  alt(true);
  alt(true, true);  // a repeat: no longer alone
  alt(false);
  EXPECT_EQ(w.eingabe.get_Fokus(), feld.get());
  alt(true);
  w.Druecke(300, 200);
  w.Lasse(300, 200);
  alt(false);
  EXPECT_EQ(w.eingabe.get_Fokus(), feld.get());

  w.Taste(Key::F10);
  w.Layout();
  EXPECT_EQ(w.eingabe.get_Fokus(), datei.get());
  w.Taste(Key::Escape);  // on a top-level item: leaves menu mode
  w.Layout();
  EXPECT_EQ(w.eingabe.get_Fokus(), feld.get());
  w.Taste(Key::F10, ModifierKeys::Shift);  // not menu mode (the context-menu key)
  EXPECT_EQ(w.eingabe.get_Fokus(), feld.get());

  w.Taste(Key::D, ModifierKeys::Alt);
  w.Layout();
  EXPECT_TRUE(datei->get_IsSubmenuOpen());
  datei->set_IsSubmenuOpen(false);
  leiste->SetValue(Menu::IsMainMenuProperty, false);
  w.Taste(Key::F10);
  EXPECT_EQ(Menu::Hauptmenue(*w.wurzel), nullptr);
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
    EXPECT_EQ(t.menue->get_PlacementTarget(), nullptr);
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

// A target set by hand and never let go: the menu refers to it weakly, so a target
// holding its menu still goes, and the menu reads the target as absent afterwards.
TEST(ContextMenu, VonHandGesetztesZielMachtKeinenKreis) {
  std::weak_ptr<Visual> menueWeg, zielWeg;
  auto uebrig = std::make_shared<ContextMenu>();
  {
    auto ziel = NeuesFeld("z", 100, 40);
    auto menue = std::make_shared<ContextMenu>();
    ContextMenuService::SetContextMenu(ziel.get(), menue);
    menue->set_PlacementTarget(ziel);
    uebrig->set_PlacementTarget(ziel);
    EXPECT_EQ(menue->get_PlacementTarget(), ziel);
    EXPECT_EQ(uebrig->GetValue(ContextMenu::PlacementTargetProperty), (Platzierungsziel{ziel}));
    menueWeg = menue;
    zielWeg = ziel;
  }
  RaeumeZurueckgestelltesAuf();
  EXPECT_TRUE(menueWeg.expired());
  EXPECT_TRUE(zielWeg.expired());
  EXPECT_EQ(uebrig->get_PlacementTarget(), nullptr);
  Meldungen meldungen;
  uebrig->set_IsOpen(true);  // a target gone is no target: refused, reported, closed
  EXPECT_FALSE(uebrig->get_IsOpen());
  EXPECT_EQ(meldungen.texte, std::vector<std::string>{ContextMenu::OhneZiel});
}

class Ablage : public IZwischenablage {
 public:
  std::optional<std::u16string> LeseText() override { return text; }
  bool SchreibeText(std::u16string t) override {
    text = std::move(t);
    return true;
  }
  std::optional<std::u16string> text;
};

// A box derived from TextBox (a search field, a date field) brings its own menu.
class EigeneBox final : public TextBox {
  OSTREL_KLASSE(EigeneBox, TextBox)
};

// The text menu is a real context menu of the box: opened by a right-button release
// and by the Apps key, rebuilt at every opening, its items acting on the box.
TEST(Textmenue, OeffnetAlsKontextmenueUndBautNeu) {
  ContextMenuService::Registriere();
  auto stapel = NeuesFeld("w");
  auto box = std::make_shared<TextBox>();
  box->set_Text(u"Hallo Welt");
  stapel->lagen = {Rect{20, 20, 200, 30}};
  stapel->AddVisualChild(box.get());
  Fensterbank w(stapel, 400, 300);
  auto ablage = std::make_shared<Ablage>();
  w.eingabe.set_Zwischenablage(ablage);
  ASSERT_TRUE(box->Focus());
  w.Layout();

  const auto fund = ContextMenuService::Finde(box.get());
  ASSERT_TRUE(fund);
  EXPECT_EQ(fund->Element, box.get());
  const std::shared_ptr<ContextMenu> menue = fund->Menue;
  EXPECT_EQ(Textmenue::Von(*box).get_Menue(), menue);
  const auto zeige = [&] {
    std::vector<std::string> z;
    for (std::int32_t i = 0; i < menue->get_Items().get_Count(); ++i) {
      const Wert v = menue->get_Items().get_Item(i);
      if (const auto* p = v.Als<MenuItem>()) {
        const auto t = p->GetValue(MenuItem::AnzeigeKopfProperty).get_Text().value_or(u"");
        z.push_back(Utf16ZuUtf8(t) + (p->GetValue(UIElement::IsEnabledProperty) ? "" : " (aus)"));
      } else {
        z.push_back("-");
      }
    }
    return z;
  };

  w.Maus(EingabeArt::ZeigerGedrueckt, 60, 30, ZeigerTasten::Rechts, ZeigerTasten::Rechts);
  w.Maus(EingabeArt::ZeigerLosgelassen, 60, 30, ZeigerTasten::Keine, ZeigerTasten::Rechts);
  w.Layout();
  ASSERT_TRUE(menue->get_IsOpen());
  EXPECT_EQ(menue->get_PlacementTarget(), box);
  EXPECT_EQ(zeige(), (std::vector<std::string>{"Ausschneiden (aus)", "Kopieren (aus)", "Einfügen", "-",
                                                "Alles auswählen"}));
  // Choosing an item closes the menu and acts on the box, focus back in the box.
  auto* alles = const_cast<MenuItem*>(menue->get_Items().get_Item(4).Als<MenuItem>());
  MenuItem::OnClick(*alles);
  EXPECT_FALSE(menue->get_IsOpen());
  EXPECT_EQ(w.eingabe.get_Fokus(), box.get());
  EXPECT_EQ(box->get_Puffer().Anker, 0);
  EXPECT_EQ(box->get_Puffer().Caret, 10);

  // Reopened by the keyboard: the states are those of this moment.
  box->SetValue(TextBoxBase::IsReadOnlyProperty, true);
  w.Taste(Key::Apps);
  w.Layout();
  ASSERT_TRUE(menue->get_IsOpen());
  EXPECT_EQ(zeige(), (std::vector<std::string>{"Ausschneiden (aus)", "Kopieren", "Einfügen (aus)", "-",
                                                "Alles auswählen"}));
  MenuItem::OnClick(*const_cast<MenuItem*>(menue->get_Items().get_Item(1).Als<MenuItem>()));
  EXPECT_EQ(ablage->text, std::optional<std::u16string>(u"Hallo Welt"));

  // Disabled: no menu; a derived box: not this menu.
  box->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_FALSE(ContextMenuService::Finde(box.get()));
  auto eigene = std::make_shared<EigeneBox>();
  EXPECT_FALSE(ContextMenuService::Finde(eigene.get()));
  EXPECT_EQ(eigene->get_Textmenue(), nullptr);
}

// A selectable text block's two entries open as a real context menu: "Kopieren" only
// with a selection, "Alles auswählen" selecting the whole text; the block marks its
// selection as held while the menu is open.
TEST(Textmenue, SelectableTextBlockAlsKontextmenue) {
  ContextMenuService::Registriere();
  auto stapel = NeuesFeld("w");
  auto block = std::make_shared<SelectableTextBlock>();
  block->SetValue(TextBlock::TextProperty, std::u16string(u"Hallo Welt"));
  stapel->lagen = {Rect{20, 20, 200, 30}};
  stapel->AddVisualChild(block.get());
  Fensterbank w(stapel, 400, 300);
  w.Layout();
  const auto fund = ContextMenuService::Finde(block.get());
  ASSERT_TRUE(fund);
  const std::shared_ptr<ContextMenu> menue = fund->Menue;
  ASSERT_TRUE(menue);
  EXPECT_EQ(ContextMenuService::Finde(block.get())->Menue, menue);  // one menu per block
  w.Maus(EingabeArt::ZeigerGedrueckt, 60, 30, ZeigerTasten::Rechts, ZeigerTasten::Rechts);
  w.Maus(EingabeArt::ZeigerLosgelassen, 60, 30, ZeigerTasten::Keine, ZeigerTasten::Rechts);
  w.Layout();
  ASSERT_TRUE(menue->get_IsOpen());
  EXPECT_TRUE(block->get_MenueIstOffen());
  ASSERT_EQ(menue->get_Items().get_Count(), 2);
  const auto* kopieren = menue->get_Items().get_Item(0).Als<MenuItem>();
  ASSERT_TRUE(kopieren);
  EXPECT_EQ(kopieren->GetValue(MenuItem::AnzeigeKopfProperty).get_Text().value_or(u""), u"Kopieren");
  EXPECT_FALSE(kopieren->GetValue(UIElement::IsEnabledProperty));
  MenuItem::OnClick(*const_cast<MenuItem*>(menue->get_Items().get_Item(1).Als<MenuItem>()));
  EXPECT_FALSE(menue->get_IsOpen());
  EXPECT_FALSE(block->get_MenueIstOffen());
  EXPECT_EQ(block->get_SelectionStart(), 0);
  EXPECT_EQ(block->get_SelectionEnd(), 10);
  std::weak_ptr<ContextMenu> schwach = menue;
  std::weak_ptr<SelectableTextBlock> blockSchwach = block;
  stapel->RemoveVisualChild(block.get());
  block.reset();
  EXPECT_TRUE(blockSchwach.expired());  // the menu holds its block only weakly
}

// The box owns its menu and the menu names the box weakly: both go with the box.
TEST(Textmenue, GehtMitDerBox) {
  std::weak_ptr<Visual> boxWeg, menueWeg;
  {
    auto box = std::make_shared<TextBox>();
    menueWeg = ContextMenuService::Textmenue(*box);
    boxWeg = box;
  }
  RaeumeZurueckgestelltesAuf();
  EXPECT_TRUE(boxWeg.expired());
  EXPECT_TRUE(menueWeg.expired());
}

}  // namespace
}  // namespace ostrel::ui
