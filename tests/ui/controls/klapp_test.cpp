// Drop-down and split buttons (flyout ownership, opening by click and keys, the chevron's
// room), the toggle switch (value functions, label, knob size and slide), the close
// button (its zone for mouse and touch, its template and target), and pictures of all
// three drawn through the headless host, compared with goldens; the switch's knob also
// against a circle drawn straight into a list.
#include <gtest/gtest.h>

#include <cmath>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/drop_down_button.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/schliessknopf.h"
#include "ui/controls/symbole.h"
#include "ui/controls/toggle_switch.h"
#include "ui/hosts/darstellung.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/layout/stack_panel.h"
#include "tests/ui/themes/textthema.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

using namespace test;

graphics::BrushPtr Farbe(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{a, r, g, b});
}
// Only for a non-null solid brush. Where a null brush is the expected answer, as for the pill's
// border when on, the tests compare the pointer itself.
graphics::Color FarbeVon(const graphics::BrushPtr& p) {
  return static_cast<const graphics::SolidColorBrush&>(*p).get_Color();
}

// Draws a window's tree through the headless host.
struct Bildschirm {
  // Held by reference: the Fensterbank must be declared before the Bildschirm and outlive it.
  Fensterbank& w;
  Darstellung d;
  // Must stay above fenster: members are initialised in order of declaration, and the window is
  // created from this host.
  HeadlessHost host;
  std::shared_ptr<HeadlessFenster> fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  // Draws the same root that the bank lays out and sends input to, so a press made through w shows
  // in the next picture.
  explicit Bildschirm(Fensterbank& bank) : w(bank), d(bank.wurzel) {}
  // Layout runs first so that changes since the last call reach the drawing. The result is a
  // reference to the window's surface and no copy, so read it before calling Zeige again.
  const raster::PixelFlaeche& Zeige() {
    w.Layout();
    const auto bereiche = d.Zeichne(w.breite, w.hoehe, 1);
    fenster->ZeigeBereiche(bereiche, d.get_Flaeche());
    return *fenster->get_GezeigteFlaeche();
  }
};

TEST(DropDownButton, FlyoutGehoertEinemKnopf) {
  ostrel::ui::test::InstalliereTextthema();
  auto a = std::make_shared<DropDownButton>();
  auto b = std::make_shared<DropDownButton>();
  auto f = std::make_shared<FlyoutBase>();
  a->SetValue(DropDownButton::FlyoutProperty, f);
  EXPECT_EQ(Klappteil::BesitzerVon(*f), a.get());
  try {
    b->SetValue(DropDownButton::FlyoutProperty, f);
    // Reached only if the assignment above did not throw.
    FAIL();
  } catch (const UngueltigeOperation& e) {
    EXPECT_STREQ(e.what(), "Das Flyout hängt schon an einem anderen Knopf; erst dort entfernen.");
  }
  // The refused assignment left the second button's property untouched.
  EXPECT_EQ(b->GetValue(DropDownButton::FlyoutProperty), nullptr);
  EXPECT_NO_THROW(a->SetValue(DropDownButton::FlyoutProperty, f));  // its own button again
  // Taking another flyout gives the first one back.
  a->SetValue(DropDownButton::FlyoutProperty, std::make_shared<FlyoutBase>());
  EXPECT_EQ(Klappteil::BesitzerVon(*f), nullptr);
  b->SetValue(DropDownButton::FlyoutProperty, f);
  // Once the first button has let go, the same assignment that threw above goes through.
  EXPECT_EQ(Klappteil::BesitzerVon(*f), b.get());
  // A button that is gone owns nothing.
  b.reset();
  // The flyout still lives through f, but its owner does not: the answer must be null and not a
  // dangling pointer.
  EXPECT_EQ(Klappteil::BesitzerVon(*f), nullptr);
  // The destroyed button never cleared its property, yet the flyout counts as free and can be
  // taken again.
  EXPECT_NO_THROW(a->SetValue(DropDownButton::FlyoutProperty, f));
  // Button's own Flyout is another property.
  EXPECT_NE(static_cast<const OstrelProperty<>*>(Button::FlyoutProperty),
            static_cast<const OstrelProperty<>*>(DropDownButton::FlyoutProperty));
}

TEST(DropDownButton, OeffnetPerKlickUndTastenUndFolgtIsOpen) {
  ostrel::ui::test::InstalliereTextthema();
  // Static, so that the lambda below can count without a capture; the assignment after it resets
  // the count when the test runs again in the same process.
  static int gezeigt = 0;
  gezeigt = 0;
  // Replaces the shared show hook with a stub that counts and marks the flyout open, so no real
  // popup is needed. Being global, it has to be reset at the end of the test.
  Klappteil::Zeige = [](FlyoutBase& f, Control&) {
    ++gezeigt;
    f.SetValue(FlyoutBase::IsOpenPropertyKey, true);
  };
  auto d = std::make_shared<DropDownButton>();
  auto f = std::make_shared<FlyoutBase>();
  d->SetValue(DropDownButton::FlyoutProperty, f);
  Fensterbank w(d, 200, 40);
  // The keys below reach the button only while it has focus.
  ASSERT_TRUE(d->Focus());
  struct Fall {
    Key taste;
    ModifierKeys mod;
    bool oeffnet;
  };
  // Enter, F4 and Alt+Down open. Down without Alt and F4 with Shift must do nothing, so modifiers
  // count in both directions.
  for (const auto& fall : {Fall{Key::Enter, ModifierKeys::None, true}, Fall{Key::F4, ModifierKeys::None, true},
                           Fall{Key::Down, ModifierKeys::Alt, true}, Fall{Key::Down, ModifierKeys::None, false},
                           Fall{Key::F4, ModifierKeys::Shift, false}}) {
    // Closes the flyout left open by the previous case. The button's IsFlyoutOpen is never set
    // here; it has to follow the flyout's IsOpen.
    f->SetValue(FlyoutBase::IsOpenPropertyKey, false);
    EXPECT_FALSE(d->GetValue(DropDownButton::IsFlyoutOpenProperty));
    // The count grows over all cases, so each one compares against its own starting value.
    const int vorher = gezeigt;
    w.Taste(fall.taste, fall.mod);
    EXPECT_EQ(gezeigt - vorher, fall.oeffnet ? 1 : 0) << static_cast<int>(fall.taste);
    EXPECT_EQ(d->GetValue(DropDownButton::IsFlyoutOpenProperty), fall.oeffnet);
  }
  // The last case opened nothing, so the flyout is closed here and the true below stems from this
  // click.
  d->OnClick();
  EXPECT_TRUE(d->GetValue(DropDownButton::IsFlyoutOpenProperty));
  // The flyout itself is still marked open; the button must stop reporting it as soon as it no
  // longer holds it.
  d->SetValue(DropDownButton::FlyoutProperty, nullptr);
  EXPECT_FALSE(d->GetValue(DropDownButton::IsFlyoutOpenProperty));
  // Without this the stub would stay in place for later tests in the same process.
  Klappteil::Zeige = nullptr;
}

TEST(DropDownButton, MitPfeilLaesstDemInhaltDenRest) {
  ostrel::ui::test::InstalliereTextthema();
  EXPECT_THROW(DropDownButton::MitPfeil(nullptr), NullArgumentFehler);
  auto inhalt = std::make_shared<Feld>("inhalt", 50, 10);
  auto panel = DropDownButton::MitPfeil(inhalt);
  panel->Measure(200, 30);
  // The content's 50, plus 12 for the chevron and 8 of space beside it.
  EXPECT_EQ(panel->get_Wunschgroesse().Width, 50 + 12 + 8);
  panel->Arrange(0, 0, 200, 30);
  // Whatever the width, the chevron's 20 come off first and the content gets the remaining 180.
  EXPECT_EQ(inhalt->get_Lage().Width, 200 - 20);
  // The chevron must be the first child: a dock panel hands out room in child order and leaves the
  // rest to the last one. The unchecked cast relies on this place too.
  auto* pfeil = static_cast<PathIcon*>(panel->GetVisualChild(0));
  EXPECT_EQ(pfeil->GetValue(PathIcon::DataProperty), Symbole::ChevronUnten());
  EXPECT_EQ(DockPanel::GetDock(pfeil), Dock::Right);
}

TEST(SplitButton, TeileSindFreiwillig) {
  ostrel::ui::test::InstalliereTextthema();
  auto mit = std::make_shared<SplitButton>();
  mit->SetValue(Control::TemplateProperty,
                ControlTemplate::Fuer<SplitButton>([](SplitButton&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
                  auto panel = std::make_shared<StackPanel>();
                  // The control finds its parts by these names; under another name the getter
                  // below would return null.
                  auto primaer = k.Teil(u"PART_PrimaryButton", std::make_shared<Button>());
                  // A RepeatButton is accepted as the secondary part just as a plain Button is as
                  // the primary one.
                  auto sekundaer = k.Teil(u"PART_SecondaryButton", std::make_shared<RepeatButton>());
                  panel->get_Children().Add(primaer.get());
                  panel->get_Children().Add(sekundaer.get());
                  return panel;
                }));
  // Measured before the parts are asked for, so that the template has been built by then.
  mit->Measure(200, 50);
  EXPECT_NE(mit->get_Primaer(), nullptr);
  EXPECT_NE(mit->get_Sekundaer(), nullptr);
  auto ohne = std::make_shared<SplitButton>();
  // No template is set on this one: measuring must cope without the parts, and both getters answer
  // null.
  ohne->Measure(200, 50);
  EXPECT_EQ(ohne->get_Primaer(), nullptr);
  EXPECT_EQ(ohne->get_Sekundaer(), nullptr);
}

TEST(ToggleSplitButton, EinEreignisJeAenderung) {
  ostrel::ui::test::InstalliereTextthema();
  auto s = std::make_shared<ToggleSplitButton>();
  s->SetValue(ToggleSplitButton::IsCheckedProperty, true);  // no handler yet: nothing to raise
  int n = 0;
  Abo abo = s->add_IsCheckedChanged([&](ToggleSplitButton& b) {
    EXPECT_EQ(&b, s.get());
    ++n;
  });
  s->SetValue(ToggleSplitButton::IsCheckedProperty, false);
  // Repeats the value already set and must stay silent. From true, the three assignments give one
  // event, none and one: 2 in all.
  s->SetValue(ToggleSplitButton::IsCheckedProperty, false);
  s->SetValue(ToggleSplitButton::IsCheckedProperty, true);
  EXPECT_EQ(n, 2);
}

TEST(ToggleSwitch, WerteUndBeschriftung) {
  ostrel::ui::test::InstalliereTextthema();
  auto s = std::make_shared<ToggleSwitch>();
  // A tick is 100 ns, so 1,670,000 ticks are 167 ms.
  EXPECT_EQ(ToggleSwitch::Uebergang()->get_Dauer().get_Ticks(), 1'670'000);
  // A cubic ease-out: at half time 1 − 0.5³ = 0.875 of the way is done.
  EXPECT_EQ((*ToggleSwitch::Uebergang()->get_Beschleunigung())(0.5), 1 - 0.125);
  EXPECT_EQ(FarbeVon(ToggleSwitch::AusPinsel()), (graphics::Color{158, 96, 96, 96}));
  EXPECT_EQ(AutomationDaten::Von(s.get()).get_Rolle(), AutomationRolle::Schalter);
  s->set_Content(u"Inhalt");
  s->SetValue(ToggleSwitch::OnContentProperty, Wert(u"Ein"));
  struct Fall {
    std::optional<bool> wert;
    bool an;
    double links;
    const char16_t* text;
  };
  // The indeterminate state acts as off throughout. The knob travels from 4 to 24. OffContent is
  // not set yet, so the off text falls back to Content, while OnContent replaces it when on.
  for (const auto& f : {Fall{false, false, 4, u"Inhalt"}, Fall{true, true, 24, u"Ein"},
                        Fall{std::nullopt, false, 4, u"Inhalt"}}) {
    s->set_IsChecked(f.wert);
    EXPECT_EQ(ToggleSwitch::An(*s), f.an);
    EXPECT_EQ(ToggleSwitch::KnopfRand(*s), Thickness(f.links, 0, 0, 0));
    EXPECT_EQ(ToggleSwitch::Beschriftung(*s), Wert(f.text));
    // Only a switch that is on has a fill; off, the brush is null and the pill shows just its
    // border.
    EXPECT_EQ(ToggleSwitch::PillenFuellung(*s) != nullptr, f.an);
  }
  s->SetValue(ToggleSwitch::OffContentProperty, Wert(u"Aus"));
  // The loop ended on the indeterminate state, so this also shows that OffContent serves that
  // state.
  EXPECT_EQ(ToggleSwitch::Beschriftung(*s), Wert(u"Aus"));
  // A red Background: pill border and knob red while off; on, the knob is white.
  s->SetValue(Control::BackgroundProperty, Farbe(255, 255, 0, 0));
  EXPECT_EQ(FarbeVon(ToggleSwitch::PillenRand(*s)), (graphics::Color{255, 255, 0, 0}));
  EXPECT_EQ(FarbeVon(ToggleSwitch::KnopfFuellung(*s)), (graphics::Color{255, 255, 0, 0}));
  s->set_IsChecked(true);
  // On, the fill alone draws the pill, and the red Background no longer reaches the knob either.
  EXPECT_EQ(ToggleSwitch::PillenRand(*s), nullptr);
  EXPECT_EQ(FarbeVon(ToggleSwitch::KnopfFuellung(*s)), (graphics::Color{255, 255, 255, 255}));
}

// The switch pictures: off, on, pressed, indeterminate, red Background.
struct Schalterbank {
  std::shared_ptr<StackPanel> panel = std::make_shared<StackPanel>();
  // Same order as arten; the test picks switches by index: 1 is on, 2 gets pressed, 4 is red.
  std::vector<std::shared_ptr<ToggleSwitch>> s;
  Schalterbank() {
    // The third entry differs from the first only in its text; its pressed look comes from the
    // pointer in the test.
    const std::vector<std::pair<std::optional<bool>, const char16_t*>> arten = {
        {false, u"Aus"}, {true, u"An"}, {false, u"Gedrückt"}, {std::nullopt, u"Unbestimmt"}, {false, u"Rot"}};
    for (const auto& [wert, text] : arten) {
      auto t = std::make_shared<ToggleSwitch>();
      t->set_IsChecked(wert);
      t->set_Content(Wert(text));
      // A fixed height puts row i at y = i * 28, which the knob positions in the test rely on.
      // Five rows take 140 of the window's 150.
      t->SetValue(FrameworkElement::HeightProperty, 28.0);
      // These 8 are the first term in the x positions used by the test.
      t->SetValue(FrameworkElement::MarginProperty, Thickness(8, 0, 0, 0));
      panel->get_Children().Add(t.get());
      s.push_back(t);
    }
    s[4]->SetValue(Control::BackgroundProperty, Farbe(255, 220, 0, 0));
  }
};

// Pixels whose centre lies within r + 1 of the knob's centre: a straight circle.
void KnopfWieKreis(const raster::PixelFlaeche& ist, double x, double y, double d, const graphics::BrushPtr& grund,
                   const graphics::BrushPtr& knopf, const std::string& was) {
  // Same size as the shown picture, so one index addresses the same pixel in both.
  raster::PixelFlaeche soll(ist.get_Breite(), ist.get_Hoehe());
  graphics::DrawingContext dc;
  // The window's white first: the pill's fill may be translucent.
  dc.DrawRectangle(Farbe(255, 255, 255, 255), nullptr, {0, 0, double(ist.get_Breite()), double(ist.get_Hoehe())});
  // The whole area gets the pill's colour, not just the pill's shape; that is enough because only
  // pixels close to the knob are compared.
  dc.DrawRectangle(grund, nullptr, {0, 0, double(ist.get_Breite()), double(ist.get_Hoehe())});
  // A square whose corner radius is half its side is a circle.
  dc.DrawRoundedRectangle(knopf, nullptr, {x, y, d, d}, d / 2, d / 2);
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), soll, soll.get_Gesamt(), 1.0);
  const double cx = x + d / 2, cy = y + d / 2;
  int verglichen = 0, anders = 0;
  for (int py = int(y) - 1; py <= int(y + d) + 1; ++py)
    for (int px = int(x) - 1; px <= int(x + d) + 1; ++px) {
      // A pixel's centre lies at + 0.5. The extra 1 takes in the smoothed rim; the corners of the
      // box are skipped, since there the real picture may already show the pill's edge.
      if (std::hypot(px + 0.5 - cx, py + 0.5 - cy) > d / 2 + 1) continue;
      ++verglichen;
      // There is no bounds check: the caller must keep the knob and the pixels around it inside
      // the picture.
      const std::size_t i = std::size_t(py) * std::size_t(ist.get_Breite()) + std::size_t(px);
      if (ist.get_Pixel()[i] != soll.get_Pixel()[i]) ++anders;
    }
  // Guards against a loop that compared next to nothing. For d = 12 the bound is 100, while a
  // circle of radius 7 holds about 154 pixels.
  EXPECT_GT(verglichen, int(d * d * 0.7)) << was;
  // No tolerance: even the smoothed rim must match to the last bit.
  EXPECT_EQ(anders, 0) << was;
}

TEST(ToggleSwitch, BilderUndKnopfGleichKreis) {
  ostrel::ui::test::InstalliereTextthema();
  Schalterbank b;
  Fensterbank w(b.panel, 160, 150);
  Bildschirm bs(w);
  // The first pass lays out the tree, so the press below finds the switches in their places.
  bs.Zeige();
  // Press the third switch on its knob; it grows to 14 and stays at left 4.
  w.Druecke(8 + 4 + 6, 2 * 28 + 4 + 4 + 6);
  EXPECT_TRUE(b.s[2]->get_IsPressed());
  // Drawn while the button is still held; the golden and the circles below need the pressed look,
  // so the release has to wait until after them.
  const auto& bild = bs.Zeige();
  EXPECT_TRUE(GezeigtWieSollbild(*bs.fenster, "ui/controls/schalter"));
  auto knopf2 = b.s[2]->GetTemplateChild<Border>(u"PART_Knopf", true);
  EXPECT_EQ(knopf2->get_Lage().Width, 14);
  // Half of the new width 14, so the grown knob is still a circle and not a rounded square.
  EXPECT_EQ(knopf2->GetValue(Border::CornerRadiusProperty), CornerRadius(7));
  const auto weiss = Farbe(255, 255, 255, 255);
  // The fill of a switch that is on is its effective foreground, which thus forms the ground
  // around the white knob.
  const auto vorder = TextElement::WirksamerVordergrund(b.s[1].get());
  // A knob of 12 centred in a row of 28 starts at (28 − 12) / 2 = 8.
  KnopfWieKreis(bild, 8 + 4, 0 * 28 + 8, 12, weiss, ToggleSwitch::AusPinsel(), "aus");
  KnopfWieKreis(bild, 8 + 24, 1 * 28 + 8, 12, vorder, weiss, "an");
  // The pressed knob of 14 starts one higher, at (28 − 14) / 2 = 7, and keeps its left edge.
  KnopfWieKreis(bild, 8 + 4, 2 * 28 + 7, 14, weiss, ToggleSwitch::AusPinsel(), "gedrueckt");
  KnopfWieKreis(bild, 8 + 4, 3 * 28 + 8, 12, weiss, ToggleSwitch::AusPinsel(), "unbestimmt");
  KnopfWieKreis(bild, 8 + 4, 4 * 28 + 8, 12, weiss, b.s[4]->GetValue(Control::BackgroundProperty), "rot");
  // Released over the same switch, so the press completes as a click and turns it from off to on.
  w.Lasse(8 + 4 + 6, 2 * 28 + 14);
  EXPECT_EQ(b.s[2]->get_IsChecked(), std::optional<bool>(true));
  EXPECT_FALSE(b.s[2]->get_IsPressed());
}

TEST(ToggleSwitch, KnopfGleitetNachDemErstenMal) {
  ostrel::ui::test::InstalliereTextthema();
  auto s = std::make_shared<ToggleSwitch>();
  Fensterbank w(s, 100, 30);
  // The bank has laid the switch out by now, so the template and its knob exist.
  auto knopf = s->GetTemplateChild<Border>(u"PART_Knopf", true);
  EXPECT_EQ(knopf->GetValue(FrameworkElement::MarginProperty), Thickness(4, 0, 0, 0));  // the first value at once
  s->set_IsChecked(true);
  // The first frame after the change starts the clock; the times passed are absolute milliseconds.
  w.Rahmen(0);
  w.Rahmen(84);  // half the time: eased 1 − 0.5³ of the way, about 21.4
  const double mitte = knopf->GetValue(FrameworkElement::MarginProperty).Left;
  // The bounds tell the easing from a linear slide, which would stand near 14 at this time.
  EXPECT_GT(mitte, 20);
  EXPECT_LT(mitte, 23);
  s->set_IsChecked(false);  // back from where it is
  w.Rahmen(100);  // the new run starts here
  w.Rahmen(150);
  // 50 ms into the way back the knob is left of where it turned. A run that started again from 24
  // is not told apart here.
  EXPECT_LT(knopf->GetValue(FrameworkElement::MarginProperty).Left, mitte);
  // 300 ms after the new start, well past the 167 ms, so the knob must rest exactly at 4.
  w.Rahmen(400);
  EXPECT_EQ(knopf->GetValue(FrameworkElement::MarginProperty), Thickness(4, 0, 0, 0));
}

TEST(Schliessknopf, ZoneVorlageUndZiel) {
  ostrel::ui::test::InstalliereTextthema();
  auto k = std::make_shared<Schliessknopf>();
  // Neither a click nor the Tab key should take the focus away from the content beside it.
  EXPECT_FALSE(k->GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(k->GetValue(UIElement::IsTabStopProperty));
  EXPECT_EQ(k->GetValue(Control::TemplateProperty), Schliessknopf::Vorlage());
  EXPECT_EQ(k->GetValue(Control::PaddingProperty), Thickness(2));
  // Without padding the button is just the cross of 12, its centre at (6, 6). Aligned left and
  // top, it makes window and button coordinates the same.
  k->SetValue(Control::PaddingProperty, Thickness(0));
  k->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  k->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
  Fensterbank w(k, 100, 100);
  ASSERT_EQ(k->get_Lage().Width, 12);
  struct Fall {
    ZeigerArt art;
    double dx;
    bool drin;
  };
  // dx is the distance from the centre. Mouse and pen reach 11 but the mouse not 13; touch reaches
  // 23 but not 25. Both zones go beyond the button's own half width of 6.
  for (const auto& f : {Fall{ZeigerArt::Maus, 11, true}, Fall{ZeigerArt::Maus, 13, false},
                        Fall{ZeigerArt::Stift, 11, true}, Fall{ZeigerArt::Touch, 23, true},
                        Fall{ZeigerArt::Touch, 25, false}}) {
    EXPECT_EQ(Schliessknopf::InZone(*k, f.art, 6 + f.dx, 6), f.drin) << int(f.art) << " " << f.dx;
    // The same distance to the left: touch at 6 − 23 = −17 still counts, although the point lies
    // outside the button and the window.
    EXPECT_EQ(k->ImKlickbereich(f.art, 6 - f.dx, 6), f.drin) << int(f.art) << " " << f.dx;
  }
  EXPECT_TRUE(k->HitTestCore(6 + 11, 6));  // outside a hit test: mouse
  EXPECT_FALSE(k->HitTestCore(6 + 13, 6));
  // A touch press beside the cross still clicks it.
  int klicks = 0;
  k->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  w.Druecke(6, 6, 1, ZeigerArt::Touch);
  // 20 from the centre is outside the button and beyond the mouse's zone, but within the one for
  // touch, so the press holds and the release clicks.
  w.Bewege(6 + 20, 6, 1, ZeigerArt::Touch);
  EXPECT_TRUE(k->get_IsPressed());
  w.Lasse(6 + 20, 6, 1, ZeigerArt::Touch);
  EXPECT_EQ(klicks, 1);
  auto ziel = std::make_shared<Border>();
  k->set_Ziel(ziel);
  EXPECT_EQ(k->get_Ziel(), ziel);
  // The button does not keep its target alive: once the last outside reference is gone, get_Ziel
  // returns null, so callers must check for it.
  ziel.reset();
  EXPECT_EQ(k->get_Ziel(), nullptr);
}

TEST(Knoepfe, BilderVonKlappknopfUndSchliessknopf) {
  ostrel::ui::test::InstalliereTextthema();
  auto panel = std::make_shared<StackPanel>();
  auto d = std::make_shared<DropDownButton>();
  d->set_Content(u"Optionen");
  d->SetValue(Control::BackgroundProperty, Farbe(255, 235, 235, 235));
  d->SetValue(Control::BorderBrushProperty, Farbe(255, 120, 120, 120));
  d->SetValue(Control::BorderThicknessProperty, Thickness(1));
  d->SetValue(Control::CornerRadiusProperty, CornerRadius(4));
  d->SetValue(Control::PaddingProperty, Thickness(6, 3, 6, 3));
  // Keeps the button as wide as its content needs instead of stretching it across the panel.
  d->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  d->SetValue(FrameworkElement::MarginProperty, Thickness(8));
  // Padding stays at its default of 2 here, unlike in the zone test, which is why the width below
  // is 20 and not 12.
  auto k = std::make_shared<Schliessknopf>();
  k->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  k->SetValue(FrameworkElement::MarginProperty, Thickness(8));
  panel->get_Children().Add(d.get());
  panel->get_Children().Add(k.get());
  Fensterbank w(panel, 160, 80);
  Bildschirm bs(w);
  bs.Zeige();
  EXPECT_TRUE(GezeigtWieSollbild(*bs.fenster, "ui/controls/knoepfe"));
  EXPECT_EQ(k->get_Lage().Width, 20);  // 12, the border's padding and the presenter's margin, 2 each side
}

}  // namespace
}  // namespace ostrel::ui
