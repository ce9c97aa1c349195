// Tooltips through scripted pointer events and frame times: the 400/5000/100 ms
// delays, click, moves within, leave and re-enter, above the pointer near the bottom,
// right-to-left, touch, delay 0, the help text, and a target removed while shown.
#include <gtest/gtest.h>

#include "tests/ui/input/fensterbank.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/tool_tip.h"

namespace ostrel::ui {
namespace {

using namespace test;

struct Tippbank {
  std::shared_ptr<Feld> wurzel = NeuesFeld("w");
  std::shared_ptr<Feld> a = NeuesFeld("a", 40, 20);
  std::shared_ptr<Feld> b = NeuesFeld("b", 40, 20);
  std::unique_ptr<Fensterbank> w;
  Tippbank() {
    wurzel->lagen = {Rect{100, 50, 40, 20}, Rect{200, 50, 40, 20}};
    wurzel->AddVisualChild(a.get());
    wurzel->AddVisualChild(b.get());
    ToolTipService::SetToolTip(a.get(), u"Erster");
    ToolTipService::SetToolTip(b.get(), u"Zweiter");
    w = std::make_unique<Fensterbank>(wurzel, 400, 300);
    w->zeit = 1000;
  }
  ToolTipService::Dienst& Dienst() { return *ToolTipService::Von(w->wurzel.get()); }
  bool Offen() { return Dienst().get_Gezeigt() != nullptr; }
  // Moves at time t (the bench adds one per event).
  void Bewege(std::int64_t t, double x, double y, ZeigerArt art = ZeigerArt::Maus) {
    w->zeit = t - 1;
    w->Bewege(x, y, 1, art);
  }
  graphics::Point Lage() {
    return Dienst().get_EigenerToolTip().get_LokalZuWurzel().Transform(0, 0);
  }
};

TEST(ToolTip, ZeitenUndLage) {
  Tippbank t;
  t.Bewege(1000, 110, 55);
  EXPECT_TRUE(t.Dienst().get_Wartet());
  EXPECT_TRUE(t.Dienst().get_Angemeldet());
  t.w->Rahmen(1399);
  EXPECT_FALSE(t.Offen());
  t.w->Rahmen(1400);
  ASSERT_TRUE(t.Offen());
  EXPECT_EQ(t.Dienst().get_EigenerToolTip().get_Content(), Wert(u"Erster"));
  EXPECT_EQ(t.Lage(), (graphics::Point{110, 75}));  // 20 below the pointer
  t.Bewege(1500, 115, 58);                           // within the element: nothing
  EXPECT_TRUE(t.Offen());
  t.w->Rahmen(6399);
  EXPECT_TRUE(t.Offen());
  t.w->Rahmen(6400);
  EXPECT_FALSE(t.Offen());  // resting
  EXPECT_FALSE(t.w->Rahmen(6500) && t.Dienst().get_Angemeldet());
  t.Bewege(6600, 118, 60);
  t.w->Rahmen(8000);
  EXPECT_FALSE(t.Offen());  // no reopening within the element
  // Leaving and coming back waits again.
  t.Bewege(8100, 300, 200);
  EXPECT_EQ(t.Dienst().get_Ziel(), nullptr);
  t.Bewege(8200, 110, 55);
  t.w->Rahmen(8599);
  EXPECT_FALSE(t.Offen());
  t.w->Rahmen(8600);
  EXPECT_TRUE(t.Offen());
}

TEST(ToolTip, KlickSchliesstUndNaechsterSofort) {
  Tippbank t;
  t.Bewege(1000, 110, 55);
  t.w->Rahmen(1400);
  ASSERT_TRUE(t.Offen());
  // Straight on to the second within 100 ms of the first closing: at the next tick.
  t.Bewege(1450, 210, 55);
  EXPECT_FALSE(t.Offen());
  t.w->Rahmen(1451);
  ASSERT_TRUE(t.Offen());
  EXPECT_EQ(t.Dienst().get_EigenerToolTip().get_Content(), Wert(u"Zweiter"));
  t.w->zeit = 1500;
  t.w->Druecke(210, 55);
  EXPECT_FALSE(t.Offen());
  t.w->Lasse(210, 55);
  t.w->Rahmen(3000);
  EXPECT_FALSE(t.Offen());
  // Long after the close, moving to the first waits the whole delay.
  t.Bewege(5000, 110, 55);
  t.w->Rahmen(5001);
  EXPECT_FALSE(t.Offen());
  t.w->Rahmen(5400);
  EXPECT_TRUE(t.Offen());
  t.w->Taste(Key::A);
  EXPECT_FALSE(t.Offen());
}

TEST(ToolTip, UntenObenRechtsNachLinksBeruehrungVerzoegerungNull) {
  Tippbank t;
  t.wurzel->lagen[0] = Rect{100, 270, 40, 30};
  t.wurzel->InvalidateArrange();
  t.w->Layout();
  t.Bewege(1000, 110, 290);
  t.w->Rahmen(1400);
  ASSERT_TRUE(t.Offen());
  const double h = t.Dienst().get_EigenerToolTip().get_Lage().Height;
  ASSERT_GT(h, 0);
  EXPECT_EQ(t.Lage(), (graphics::Point{110, 290 - h - 4}));
  t.Bewege(1500, 300, 200);

  t.b->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  t.b->SetValue(ToolTipService::InitialShowDelayProperty, 0);
  t.Bewege(3000, 230, 55);
  t.w->Rahmen(3001);
  ASSERT_TRUE(t.Offen());
  const double breite = t.Dienst().get_EigenerToolTip().get_Lage().Width;
  ASSERT_GT(breite, 0);
  ASSERT_LT(breite, 230);
  EXPECT_EQ(t.Dienst().get_Eintrag()->Platziere(400, 300, breite, h), (graphics::Point{230 - breite, 75}));
  EXPECT_EQ(t.Dienst().get_Eintrag()->Platziere(400, 300, 500, h), (graphics::Point{230, 75}));
  t.Bewege(3100, 300, 200);

  t.Bewege(4000, 110, 55, ZeigerArt::Touch);
  t.w->Rahmen(5000);
  EXPECT_FALSE(t.Offen());
  EXPECT_EQ(t.Dienst().get_Ziel(), nullptr);
}

TEST(ToolTip, Hilfetext) {
  auto e = NeuesFeld("e");
  ToolTipService::SetToolTip(e.get(), u"Eins");
  EXPECT_EQ(AutomationDaten::Von(e.get()).get_Hilfetext(), u"Eins");
  ToolTipService::SetToolTip(e.get(), u"Zwei");
  EXPECT_EQ(AutomationDaten::Von(e.get()).get_Hilfetext(), u"Zwei");
  AutomationDaten::Von(e.get()).set_Hilfetext(u"Eigen");
  ToolTipService::SetToolTip(e.get(), u"Drei");
  EXPECT_EQ(AutomationDaten::Von(e.get()).get_Hilfetext(), u"Eigen");
  EXPECT_THROW(ToolTipService::SetToolTip(nullptr, u"x"), NullArgumentFehler);
  EXPECT_THROW(e->SetValue(ToolTipService::ShowDurationProperty, 60001), std::exception);
  EXPECT_EQ(ToolTipService::Lies(e.get(), ToolTipService::InitialShowDelayProperty), 400);
  EXPECT_EQ(ToolTipService::Lies(e.get(), ToolTipService::ShowDurationProperty), 5000);
  EXPECT_EQ(ToolTipService::Lies(e.get(), ToolTipService::BetweenShowDelayProperty), 100);
}

// "ToolTip" is the element's own property and the service's at once: a value written
// either way is the one the service shows and the help text follows, and clearing it
// leaves nothing to show.
TEST(ToolTip, EigenschaftDesElements) {
  EXPECT_EQ(FrameworkElement::ToolTipProperty, ToolTipService::ToolTipProperty);
  EXPECT_EQ(FrameworkElement::ToolTipProperty->ToString(), "ToolTipService.ToolTip");
  EXPECT_EQ(&FrameworkElement::ToolTipProperty->get_OwnerType(), &ToolTipService::KlassenTyp());
  EXPECT_TRUE(FrameworkElement::ToolTipProperty->get_IsAttached());
  struct Fall {
    const char* name;
    void (*setze)(UIElement& e, const char16_t* text);
  };
  for (const Fall f : {Fall{"am Element", [](UIElement& e, const char16_t* text) {
                              e.SetValue(FrameworkElement::ToolTipProperty, Wert(text));
                            }},
                       Fall{"beim Dienst", [](UIElement& e, const char16_t* text) {
                              ToolTipService::SetToolTip(&e, Wert(text));
                            }}}) {
    SCOPED_TRACE(f.name);
    Tippbank t;
    f.setze(*t.b, u"Dritter");
    EXPECT_EQ(t.b->GetValue(FrameworkElement::ToolTipProperty), Wert(u"Dritter"));
    EXPECT_EQ(AutomationDaten::Von(t.b.get()).get_Hilfetext(), u"Dritter");
    t.Bewege(1000, 210, 55);
    t.w->Rahmen(1400);
    ASSERT_TRUE(t.Offen());
    EXPECT_EQ(t.Dienst().get_EigenerToolTip().get_Content(), Wert(u"Dritter"));
    t.Bewege(1500, 300, 200);
    t.b->ClearValue(FrameworkElement::ToolTipProperty);
    EXPECT_EQ(AutomationDaten::Von(t.b.get()).get_Hilfetext(), u"");
    t.Bewege(3000, 210, 55);
    t.w->Rahmen(4000);
    EXPECT_FALSE(t.Offen());
    EXPECT_EQ(t.Dienst().get_Ziel(), nullptr);
  }
}

TEST(ToolTip, ZielEntferntWaehrendGezeigt) {
  Tippbank t;
  auto eigener = std::make_shared<ToolTip>();
  eigener->set_Content(u"Eigen");
  ToolTipService::SetToolTip(t.a.get(), Wert(eigener));
  t.Bewege(1000, 110, 55);
  t.w->Rahmen(1400);
  ASSERT_EQ(t.Dienst().get_Gezeigt(), eigener.get());
  t.wurzel->RemoveVisualChild(t.a.get());
  t.a.reset();  // the target goes while shown
  t.w->Rahmen(1401);
  EXPECT_FALSE(t.Offen());
  EXPECT_EQ(t.Dienst().get_Ziel(), nullptr);
  EXPECT_EQ(eigener->get_VisualParent(), nullptr);
  EXPECT_FALSE(t.w->Rahmen(1402));
}

// Pointer input goes to the first enabled element, so a disabled element is never a
// move's source: its tooltip (why a choice is locked) is still found from what the
// pointer is over, and an enabled ancestor's exit ends it.
TEST(ToolTip, GesperrtesElement) {
  struct Fall {
    const char* name;
    bool kindAktiv;
    bool kindTipp;
    const char16_t* erwartet;
  };
  for (const Fall f : {Fall{"gesperrt mit Tipp", false, true, u"Gesperrt"},
                       Fall{"aktiv mit Tipp", true, true, u"Gesperrt"},
                       Fall{"gesperrt ohne Tipp", false, false, u"Erster"}}) {
    SCOPED_TRACE(f.name);
    Tippbank t;
    auto k = NeuesFeld("k", 20, 20);
    t.a->lagen = {Rect{0, 0, 20, 20}};
    t.a->AddVisualChild(k.get());
    if (f.kindTipp) ToolTipService::SetToolTip(k.get(), u"Gesperrt");
    k->SetValue(UIElement::IsEnabledProperty, f.kindAktiv);
    t.a->InvalidateMeasure();
    t.w->Layout();
    ASSERT_EQ(k->get_Lage().Width, 20);
    t.Bewege(1000, 105, 55);
    t.w->Rahmen(1400);
    ASSERT_TRUE(t.Offen());
    EXPECT_EQ(t.Dienst().get_EigenerToolTip().get_Content(), Wert(f.erwartet));
    EXPECT_EQ(t.Dienst().get_Ziel(), f.kindTipp ? k.get() : t.a.get());
    // Over the rest of the parent: its own tooltip, at once (just closed).
    t.Bewege(1500, 130, 55);
    t.w->Rahmen(1501);
    EXPECT_EQ(t.Dienst().get_Ziel(), t.a.get());
    ASSERT_TRUE(t.Offen());
    EXPECT_EQ(t.Dienst().get_EigenerToolTip().get_Content(), Wert(u"Erster"));
    // Back onto the child, then the pointer leaves the window.
    t.Bewege(1600, 105, 55);
    t.w->Rahmen(1601);
    EXPECT_TRUE(t.Offen());
    t.w->zeit = 1700;
    t.w->Maus(EingabeArt::ZeigerVerlassen, 105, 55);
    EXPECT_FALSE(t.Offen());
    EXPECT_EQ(t.Dienst().get_Ziel(), nullptr);
    t.a->RemoveVisualChild(k.get());
  }
  // A disabled element inside a captured one: the capture's own walk.
  Tippbank t;
  auto k = NeuesFeld("k", 20, 20);
  t.a->lagen = {Rect{0, 0, 20, 20}};
  t.a->AddVisualChild(k.get());
  ToolTipService::SetToolTip(k.get(), u"Gesperrt");
  k->SetValue(UIElement::IsEnabledProperty, false);
  t.a->InvalidateMeasure();
  t.w->Layout();
  t.w->zeit = 900;
  t.w->Druecke(215, 55);
  ASSERT_TRUE(t.w->eingabe.Fange(t.b.get(), 1));
  t.Bewege(1000, 105, 55);
  EXPECT_EQ(t.Dienst().get_Ziel(), t.b.get());
  t.w->Lasse(105, 55);
  t.a->RemoveVisualChild(k.get());
}

}  // namespace
}  // namespace ostrel::ui
