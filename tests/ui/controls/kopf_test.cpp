// Headered controls: the header presenter and the automation name from a text header,
// the expander's toggling by pointer and key, its four directions, its events and
// automation state, GroupBox's defaults; and a picture of an expander open and closed.
#include <gtest/gtest.h>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/themes/textthema.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/headered_content_control.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_glyphe.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Runs the expander and its relatives through the real input, layout and drawing paths and
// compares the results. The bank builds a collapsed expander with a text header and a content
// field, and logs its events as "auf" and "zu" in the order they arrive. Tests that need pointer
// or keys put the expander into a window root, which lays it out and routes input. The others call
// Measure themselves, since the named template parts are looked up after that. The handlers hold a
// pointer to the bank, so a bank must stay where it was built and must not be copied or moved.
struct Expanderbank {
  std::shared_ptr<Expander> e = std::make_shared<Expander>();
  std::shared_ptr<Feld> inhalt = NeuesFeld("inhalt", 100, 60);
  std::vector<std::string> ereignisse;
  Expanderbank() {
    test::InstalliereTextthema();
    e->set_Header(u"Mehr");
    e->set_Content(inhalt);
    e->AddHandler(Expander::ExpandedEvent, [this](UIElement&, RoutedEventArgs&) { ereignisse.push_back("auf"); });
    e->AddHandler(Expander::CollapsedEvent, [this](UIElement&, RoutedEventArgs&) { ereignisse.push_back("zu"); });
  }
};

TEST(Expander, ZeigerAufDerKopfzeileSchaltetUm) {
  Expanderbank t;
  // Opened before the window exists, so the log already starts with "auf" before the first click.
  t.e->set_IsExpanded(true);
  Fensterbank w(t.e, 300, 200);
  auto kopf = t.e->GetTemplateChild<Border>(u"PART_Kopfzeile", true);
  // The rectangle is copied once and reused for the later clicks, so the header row has to keep
  // its place when the content below it folds away.
  const Rect k = kopf->get_Lage();
  // Without a height, the press point would lie on the row's edge and the clicks below would prove
  // nothing.
  ASSERT_GT(k.Height, 0);
  w.Druecke(150, k.Y + k.Height / 2);
  w.Lasse(150, k.Y + k.Height / 2);
  EXPECT_FALSE(t.e->get_IsExpanded());
  w.Layout();
  // The right button goes down and up on the row while the expander is closed, so a toggle by
  // mistake would show as open.
  w.Maus(EingabeArt::ZeigerGedrueckt, 150, k.Y + 1, ZeigerTasten::Rechts, ZeigerTasten::Rechts);
  w.Maus(EingabeArt::ZeigerLosgelassen, 150, k.Y + 1, ZeigerTasten::Keine, ZeigerTasten::Rechts);
  EXPECT_FALSE(t.e->get_IsExpanded());  // right button: nothing
  // Ten units from the left and one below the top: the whole row has to react, not just the spot
  // in the middle that was pressed first.
  w.Druecke(10, k.Y + 1);
  w.Lasse(10, k.Y + 1);
  EXPECT_TRUE(t.e->get_IsExpanded());
  w.Layout();
  // The content is no header.
  const Rect i = t.inhalt->get_Lage();
  w.Druecke(i.X + 5, k.Y + k.Height + 5);
  w.Lasse(i.X + 5, k.Y + k.Height + 5);
  EXPECT_TRUE(t.e->get_IsExpanded());
  // One entry from the setter and two from the left clicks on the row; the right click and the
  // press on the content add none.
  EXPECT_EQ(t.ereignisse, (std::vector<std::string>{"auf", "zu", "auf"}));
}

TEST(Expander, TastenNurAmExpanderSelbst) {
  Expanderbank t;
  Fensterbank w(t.e, 300, 200);
  // Keys go to the focused element, so without focus the presses below would reach nothing.
  ASSERT_TRUE(w.eingabe.Fokussiere(t.e.get()));
  w.Taste(Key::Space);
  EXPECT_TRUE(t.e->get_IsExpanded());
  // The expander is open at this point; if Shift+Space counted as Space, the next line would read
  // false.
  w.Taste(Key::Space, ModifierKeys::Shift);
  EXPECT_TRUE(t.e->get_IsExpanded());
  w.Taste(Key::Enter);
  EXPECT_FALSE(t.e->get_IsExpanded());
  w.Taste(Key::A);
  EXPECT_FALSE(t.e->get_IsExpanded());
}

TEST(Expander, OhneKopfzeileUeberall) {
  Expanderbank t;
  // This template has a bare content presenter and no PART_Kopfzeile. With no header row to limit
  // the hit area, a press anywhere on the expander toggles it, already on the press and without a
  // release.
  t.e->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<Expander>([](Expander&, VorlagenKontext& k) {
    return std::static_pointer_cast<FrameworkElement>(ContentControl::Darsteller(&k));
  }));
  Fensterbank w(t.e, 300, 200);
  w.Druecke(20, 20);
  EXPECT_TRUE(t.e->get_IsExpanded());
}

TEST(Expander, RichtungenZeichenUndZustand) {
  // The glyph number expected while closed, the one expected while open, and the side of the
  // template on which the header row docks.
  struct Fall {
    ExpandDirection r;
    std::int32_t zu, auf;
    Dock seite;
  };
  // Opposite directions swap the same two numbers: Down goes from 4 to 3 on opening, Up from 3 to
  // 4. The header docks opposite the direction of growth, so Down has it at the top.
  for (const auto& f : {Fall{ExpandDirection::Down, 4, 3, Dock::Top}, Fall{ExpandDirection::Up, 3, 4, Dock::Bottom},
                        Fall{ExpandDirection::Left, 5, 6, Dock::Right}, Fall{ExpandDirection::Right, 6, 5, Dock::Left}}) {
    Expanderbank t;
    t.e->SetValue(Expander::ExpandDirectionProperty, f.r);
    // No window is needed here: measuring is enough to build the template whose parts are fetched
    // next.
    t.e->Measure(300, 200);
    // Relies on the template's shape: the header border holds a panel, and the panel's first child
    // is the glyph. The cast to Panel is unchecked, the one to the glyph is checked by the
    // assertion.
    auto glyphe = std::dynamic_pointer_cast<FluentGlyphe>(
        std::static_pointer_cast<Panel>(t.e->GetTemplateChild<Border>(u"PART_Kopfzeile", true)->get_Child())
            ->get_Children()
            .get_Item(0)
            ->shared_from_this());
    ASSERT_NE(glyphe, nullptr);
    EXPECT_EQ(Expander::Zeichen(*t.e), f.zu);
    EXPECT_EQ(static_cast<std::int32_t>(glyphe->GetValue(FluentGlyphe::FormProperty)), f.zu);
    EXPECT_EQ(t.e->GetTemplateChild<Border>(u"PART_Kopfzeile")->GetValue(DockPanel::DockProperty), f.seite);
    t.e->set_IsExpanded(true);
    // Read without another Measure: the glyph has to follow IsExpanded at once, not at the next
    // layout.
    EXPECT_EQ(static_cast<std::int32_t>(glyphe->GetValue(FluentGlyphe::FormProperty)), f.auf);
    EXPECT_TRUE(Hat(AutomationDaten::Von(t.e.get()).get_Zustand(), AutomationZustand::Aufgeklappt));
    t.e->set_IsExpanded(false);
    EXPECT_FALSE(Hat(AutomationDaten::Von(t.e.get()).get_Zustand(), AutomationZustand::Aufgeklappt));
    EXPECT_EQ(t.ereignisse, (std::vector<std::string>{"auf", "zu"}));
  }
  Expander e;
  // The value lies outside the four directions and is refused when it is set.
  EXPECT_THROW(e.SetValue(Expander::ExpandDirectionProperty, static_cast<ExpandDirection>(4)), ArgumentFehler);
  // Role and actions are there without a template, a window or a header.
  EXPECT_EQ(AutomationDaten::Von(&e).get_Rolle(), AutomationRolle::Gruppe);
  EXPECT_EQ(AutomationDaten::Von(&e).get_Aktionen(), AutomationAktionen::AufZuklappen);
}

TEST(HeaderedContentControl, KopfGibtDenNamen) {
  auto h = std::make_shared<HeaderedContentControl>();
  h->set_Content(u"Inhalt");
  EXPECT_EQ(AutomationDaten::Von(h.get()).get_Name(), u"");  // content names nothing here
  h->set_Header(u"Kopf");
  EXPECT_TRUE(h->get_HasHeader());
  EXPECT_EQ(AutomationDaten::Von(h.get()).get_Name(), u"Kopf");
  // A header that is no text cannot serve as a name, so the earlier "Kopf" has to be cleared
  // rather than left stale.
  h->set_Header(3.0);
  EXPECT_EQ(AutomationDaten::Von(h.get()).get_Name(), u"");
  // A name given from outside wins: the header set next must not overwrite it.
  AutomationDaten::Von(h.get()).set_Name(u"von aussen");
  h->set_Header(u"Neu");
  EXPECT_EQ(AutomationDaten::Von(h.get()).get_Name(), u"von aussen");
  // An empty value counts as no header, just as if none had been set.
  h->set_Header(Wert());
  EXPECT_FALSE(h->get_HasHeader());
  EXPECT_THROW(HeaderedContentControl::Kopfdarsteller(nullptr), NullArgumentFehler);
  try {
    Expander::Aufbau(nullptr, nullptr);
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "k");
  }

  auto g = std::make_shared<GroupBox>();
  EXPECT_FALSE(g->GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(g->GetValue(UIElement::IsTabStopProperty));
  g->set_Header(u"Gruppe");
  g->set_Content(NeuesFeld("x", 40, 20));
  g->SetValue(Control::BorderThicknessProperty, Thickness(1));
  // The header presenter is looked up after this pass, which builds the template.
  g->Measure(200, 200);
  EXPECT_NE(g->GetTemplateChild<ContentPresenter>(u"PART_Kopf"), nullptr);
  EXPECT_EQ(g->GetTemplateChild<ContentPresenter>(u"PART_Kopf")->GetValue(FrameworkElement::MarginProperty),
            Thickness(0, 0, 0, 4));
}

TEST(Expander, BildOffenUndZu) {
  raster::PixelFlaeche bild(440, 120);
  // The checks below compare with opaque white, so the bitmap must be filled before anything is
  // drawn.
  for (auto& p : bild.get_Pixel()) p = 0xFFFFFFFFu;
  raster::Rasterisierer r;
  for (int offen = 0; offen < 2; ++offen) {
    Expanderbank t;
    auto rand = std::make_shared<Border>();
    rand->SetValue(Border::BackgroundProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                                   graphics::Color{255, 200, 225, 250})));
    rand->SetValue(FrameworkElement::HeightProperty, 60.0);
    t.e->set_Content(rand);
    t.e->SetValue(Control::BackgroundProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                                   graphics::Color{255, 235, 235, 235})));
    t.e->SetValue(Control::PaddingProperty, Thickness(6));
    t.e->SetValue(Control::ForegroundProperty, graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(
                                                   graphics::Color{255, 20, 20, 20})));
    t.e->set_IsExpanded(offen == 1);
    t.e->Measure(200, 110);
    t.e->Arrange(0, 0, 200, 110);
    graphics::DrawingContext dc;
    // Places the two 200 wide pictures side by side: closed from x = 10 to 210, open from 230 to
    // 430, both from y = 5 to 115.
    dc.PushTransform(graphics::Matrix::CreateTranslation(10 + offen * 220, 5));
    t.e->Zeichne(&dc);
    dc.Pop();
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  }
  // Closed: below the header row is white; open: the content's blue.
  EXPECT_EQ(bild.get_Pixel()[80 * 440 + 100], 0xFFFFFFFFu);
  // Row 80, column 320, which is 90 units into the open picture. The bitmap holds premultiplied
  // colours, so the expected one is converted first.
  EXPECT_EQ(bild.get_Pixel()[80 * 440 + 320], raster::PixelFlaeche::Vormultipliziert({255, 200, 225, 250}));
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/expander", 440, 120, bild.get_Pixel()));
}

}  // namespace
}  // namespace ostrel::ui
