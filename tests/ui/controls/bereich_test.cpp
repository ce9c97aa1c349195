// Thumb drags, track layout, tick marks, range coercion and the progress bar, driven
// through a window root with its input manager.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/range_base.h"
#include "ui/controls/track.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Checks range controls against worked numbers: drag events of a thumb, the geometry of a track,
// tick marks, coercion and both modes of a progress bar. Two fixtures put a control into a panel
// inside a test window; pointer events and frame times go in through that window, and the results
// are read back from the control. Layout has to run before such input, since hit points, part
// positions and template parts come from it. Drawing is checked by recording one render call and
// comparing the bounds.
graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

std::shared_ptr<const graphics::DrawingList> Aufnahme(Visual& v) {
  graphics::DrawingContext dc;
  dc.Open(graphics::DrawingList::CreateReusable());
  v.OnRender(dc);
  return dc.Close();
}

std::vector<Rect> Rechtecke(Visual& v) {
  std::vector<Rect> r;
  const auto liste = Aufnahme(v);
  for (const auto& b : liste->get_Commands())
    if (b.Kind == graphics::DrawingCommandKind::DrawGeometry) r.push_back(b.Geometry->get_Bounds());
  return r;
}

// A thumb at (10, 10, 40, 20) in a window; every drag event is written down.
struct Griffbank {
  std::shared_ptr<Feld> tafel = NeuesFeld("tafel");
  std::shared_ptr<Thumb> griff = std::make_shared<Thumb>();
  std::vector<std::string> zeilen;
  // Must stay declared after tafel, because members are initialised in declaration order and the
  // window takes that panel as its root.
  Fensterbank bank{tafel, 200, 100};

  Griffbank() {
    griff->SetValue(Control::BackgroundProperty, Farbe(1, 2, 3));
    tafel->AddVisualChild(griff.get());
    tafel->lagen.push_back({10, 10, 40, 20});
    griff->AddHandler(Thumb::DragStartedEvent, [this](UIElement&, ZiehArgs& a) {
      zeilen.push_back("start " + std::to_string(a.AenderungX) + "," + std::to_string(a.AenderungY));
    });
    griff->AddHandler(Thumb::DragDeltaEvent, [this](UIElement&, ZiehArgs& a) {
      zeilen.push_back("delta " + ZahlText(a.AenderungX) + "," + ZahlText(a.AenderungY));
    });
    griff->AddHandler(Thumb::DragCompletedEvent, [this](UIElement& e, ZiehArgs& a) {
      // Adds zieht when the thumb still reports a drag inside the handler. No expected text
      // contains it, so the drag state has to be cleared before this event is raised.
      zeilen.push_back(std::string("ende ") + ZahlText(a.AenderungX) + "," + ZahlText(a.AenderungY) +
                       (a.Abgebrochen ? " abgebrochen" : "") +
                       (static_cast<Thumb&>(e).get_IsDragging() ? " zieht" : ""));
    });
    // The window was built before the thumb was added, so the panel is marked for measuring again
    // and the thumb gets its place now.
    tafel->InvalidateMeasure();
    bank.Layout();
  }
  std::string Text() const {
    std::string s;
    for (const auto& z : zeilen) s += (s.empty() ? "" : "; ") + z;
    return s;
  }
};

TEST(Thumb, Ziehfolgen) {
  {
    Griffbank g;
    g.bank.Maus(EingabeArt::ZeigerGedrueckt, 20, 20, ZeigerTasten::Rechts, ZeigerTasten::Rechts);
    EXPECT_FALSE(g.griff->get_IsDragging());
    EXPECT_EQ(g.Text(), "");
  }
  {
    Griffbank g;
    g.bank.Druecke(20, 20);
    EXPECT_TRUE(g.griff->get_IsDragging());
    g.bank.Druecke(25, 25, 2);  // a second pointer during the drag
    // Deltas count from the press point, not from the previous move: from (20, 20), the moves to
    // (23, 24) and (26, 28) give 3,4 and then 6,8. Pointer 2 adds no line, neither by its press
    // nor by its far move.
    g.bank.Bewege(23, 24, 1, ZeigerArt::Maus, ZeigerTasten::Links);
    g.bank.Bewege(26, 28, 1, ZeigerArt::Maus, ZeigerTasten::Links);
    g.bank.Bewege(90, 90, 2, ZeigerArt::Maus, ZeigerTasten::Links);
    g.bank.Lasse(27, 29);
    EXPECT_EQ(g.Text(), "start 0.000000,0.000000; delta 3,4; delta 6,8; ende 7,9");
    EXPECT_FALSE(g.griff->get_IsDragging());
    EXPECT_EQ(g.bank.eingabe.Fang(1), nullptr);
  }
  {
    Griffbank g;
    g.bank.Druecke(20, 20);
    g.bank.eingabe.GibFrei(g.griff.get(), 1);  // the capture goes elsewhere
    EXPECT_EQ(g.Text(), "start 0.000000,0.000000; ende 0,0 abgebrochen");
    EXPECT_FALSE(g.griff->get_IsDragging());
    g.bank.Lasse(30, 30);
    EXPECT_EQ(g.zeilen.size(), 2u);
  }
  {
    Griffbank g;
    g.bank.Druecke(20, 20);
    g.bank.Bewege(22, 20, 1, ZeigerArt::Maus, ZeigerTasten::Links);
    g.griff->CancelDrag();
    // The second cancel finds no drag and must not raise another end event. The cancelled end
    // gives 0,0 even though the thumb had moved by 2.
    g.griff->CancelDrag();
    EXPECT_EQ(g.Text(), "start 0.000000,0.000000; delta 2,0; ende 0,0 abgebrochen");
    EXPECT_EQ(g.bank.eingabe.Fang(1), nullptr);
  }
}

TEST(Thumb, NichtFokussierbarUndVorlage) {
  Thumb t;
  EXPECT_FALSE(t.GetValue(UIElement::FocusableProperty));
  t.SetValue(Control::CornerRadiusProperty, CornerRadius(3));
  t.Measure(10, 10);
  auto* rand = dynamic_cast<Border*>(t.get_Vorlagenwurzel().get());
  ASSERT_TRUE(rand);
  EXPECT_EQ(rand->GetValue(Border::CornerRadiusProperty), CornerRadius(3));
}

// ----- Track -----------------------------------------------------------------------

std::shared_ptr<Track> Bahn(double mi, double ma, double wert, double sicht, ui::Orientation o) {
  // Builds a track with its three parts but does not lay it out. Plain panels serve as the
  // buttons, as only their positions matter here.
  auto t = std::make_shared<Track>();
  t->SetValue(Track::OrientationProperty, o);
  t->SetValue(Track::MinimumProperty, mi);
  t->SetValue(Track::MaximumProperty, ma);
  t->SetValue(Track::ValueProperty, wert);
  t->SetValue(Track::ViewportSizeProperty, sicht);
  t->set_Thumb(std::make_shared<Thumb>());
  t->set_DecreaseButton(NeuesFeld("ab"));
  t->set_IncreaseButton(NeuesFeld("auf"));
  return t;
}

TEST(Track, MasseUndAnordnung) {
  struct Fall {
    double mi, ma, wert, sicht;
    bool umgekehrt;
    double griff, versatz;
  };
  // The thumb lengths fit track × viewport / (range + viewport): 100 × 25 / 125 = 20, and 100 ×
  // 100 / 200 = 50. For 0 to 1000 with viewport 1 that is about 0.1, so the smallest length 8
  // applies. The offset is the value's fraction of the free rest: 0.5 × (100 − 50) = 25.
  const Fall faelle[] = {
      {0, 100, 0, 25, false, 20, 0},
      {0, 1000, 0, 1, false, 8, 0},
      {0, 100, 100, 25, false, 20, 80},   // Value = Maximum touches the end
      {0, 100, 100, 25, true, 20, 0},     // or, reversed, the start
      {0, 100, 50, 100, false, 50, 25},
      {5, 5, 5, 0, false, 100, 0},        // no range and no viewport: the whole track
      {0, 100, 250, 25, false, 20, 80},   // clamped fraction
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.wert);
    auto t = Bahn(f.mi, f.ma, f.wert, f.sicht, ui::Orientation::Horizontal);
    t->SetValue(Track::IsDirectionReversedProperty, f.umgekehrt);
    t->Measure(100, 10);
    t->Arrange(0, 0, 100, 10);
    EXPECT_EQ(t->Masse(100, 10).Griff, f.griff);
    EXPECT_EQ(t->get_Thumb()->get_Lage(), (Rect{f.versatz, 0, f.griff, 10}));
    // Reversing swaps the buttons as well: the increase button then lies before the thumb.
    auto* erstes = f.umgekehrt ? t->get_IncreaseButton().get() : t->get_DecreaseButton().get();
    auto* letztes = f.umgekehrt ? t->get_DecreaseButton().get() : t->get_IncreaseButton().get();
    EXPECT_EQ(erstes->get_Lage(), (Rect{0, 0, f.versatz, 10}));
    EXPECT_EQ(letztes->get_Lage(), (Rect{f.versatz + f.griff, 0, 100 - f.versatz - f.griff, 10}));
  }
  // Vertical, and a track shorter than the smallest thumb.
  auto s = Bahn(0, 10, 10, 1, ui::Orientation::Vertical);
  // Only 5 units are there, less than the smallest length 8, so the thumb takes them all and its
  // offset stays 0 although Value is at the maximum.
  s->Measure(16, 5);
  s->Arrange(0, 0, 16, 5);
  EXPECT_EQ(s->Masse(16, 5), (Bahnmasse{5, 5, 10}));
  EXPECT_EQ(s->get_Thumb()->get_Lage(), (Rect{0, 0, 16, 5}));
}

TEST(Track, TauscheHaeltDenGriffZuletzt) {
  auto t = std::make_shared<Track>();
  auto griff = std::make_shared<Thumb>();
  t->set_Thumb(griff);
  auto a = NeuesFeld("a");
  // Set after the thumb, yet it must go in before it: the thumb keeps the last child index.
  t->set_DecreaseButton(a);
  EXPECT_EQ(t->get_Kinderzahl(), 2);
  EXPECT_EQ(t->GetVisualChild(1), griff.get());
  auto b = NeuesFeld("b");
  t->set_DecreaseButton(b);
  EXPECT_EQ(a->get_VisualParent(), nullptr);
  EXPECT_EQ(t->get_Kinderzahl(), 2);
  EXPECT_EQ(t->GetVisualChild(1), griff.get());
  t->set_DecreaseButton(b);  // the same element: nothing
  EXPECT_EQ(t->get_Kinderzahl(), 2);
  // Tausche takes a plain element for a slot, so the type for the thumb slot is checked at run
  // time and a panel is refused.
  EXPECT_THROW(t->Tausche(Track::Platz::Thumb, NeuesFeld("kein Griff")), ArgumentFehler);
}

TEST(Track, WertFuerVerschiebung) {
  auto t = Bahn(0, 100, 0, 25, ui::Orientation::Horizontal);
  t->Measure(100, 10);
  t->Arrange(0, 0, 100, 10);
  // The free way is 100 − 20 = 80, so 8 units are a tenth of the range 100, which is 10. The 99 is
  // movement across the track and has no effect.
  EXPECT_EQ(t->WertFuerVerschiebung(8, 99), 10);
  t->SetValue(Track::IsDirectionReversedProperty, true);
  EXPECT_EQ(t->WertFuerVerschiebung(8, 0), -10);
  EXPECT_EQ(t->WertFuerVerschiebung(std::numeric_limits<double>::infinity(), 0), 0);
  // With an empty range the thumb fills the track, 100 × 25 / 25 = 100. The free way is 0, and the
  // result has to be 0 rather than a division by it.
  auto voll = Bahn(0, 0, 0, 25, ui::Orientation::Horizontal);
  voll->Arrange(0, 0, 100, 10);
  EXPECT_EQ(voll->WertFuerVerschiebung(8, 0), 0);
}

// ----- TickBar ---------------------------------------------------------------------

TEST(TickBar, Striche) {
  TickBar b;
  b.SetValue(TickBar::FillProperty, Farbe(0, 0, 0));
  b.SetValue(TickBar::MaximumProperty, 10.0);
  // Half of the reserved space goes to each end, so the marks run from 6 to 106. The 100 between
  // them holds 10 steps of the default frequency 1, which puts 11 marks 10 apart.
  b.SetValue(TickBar::ReservedSpaceProperty, 12.0);
  b.Measure(112, 4);
  b.Arrange(0, 0, 112, 4);
  const auto r = Rechtecke(b);
  ASSERT_EQ(r.size(), 11u);
  for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i], (Rect{6 + 10.0 * i - 0.5, 0, 1, 4}));
  EXPECT_EQ(r.front().X + 0.5, 6);
  EXPECT_EQ(r.back().X + 0.5, 112 - 6);
  b.SetValue(TickBar::IsDirectionReversedProperty, true);
  // Reversed, the first mark in the list lies at the far end: 106 − 0.5 = 105.5.
  EXPECT_EQ(Rechtecke(b).front(), (Rect{105.5, 0, 1, 4}));
  b.SetValue(TickBar::TickFrequencyProperty, 0.005);  // 2001 marks
  EXPECT_TRUE(Rechtecke(b).empty());
  // The quotient overflows to infinity, which has to give 0 rather than be converted to a count.
  EXPECT_EQ(TickBar::Striche(0, 1e300, 1e-300), 0);
  EXPECT_EQ(TickBar::Striche(0, 10, 1), 11);
  // Without the small addition, rounding down would give 2 steps and lose the mark at 0.3.
  EXPECT_EQ(TickBar::Striche(0, 0.3, 0.1), 4);  // 2.9999999999999996 + 1e-9
  EXPECT_FALSE(b.HitTestCore(1, 1));
}

TEST(TickBar, Pruefung) {
  TickBar b;
  EXPECT_THROW(b.SetValue(TickBar::TickFrequencyProperty, -1.0), ArgumentFehler);
  EXPECT_THROW(b.SetValue(TickBar::ReservedSpaceProperty, -0.5), ArgumentFehler);
  EXPECT_THROW(b.SetValue(TickBar::MaximumProperty, std::numeric_limits<double>::quiet_NaN()), ArgumentFehler);
  EXPECT_THROW(b.SetValue(TickBar::MinimumProperty, std::numeric_limits<double>::infinity()), ArgumentFehler);
  b.SetValue(TickBar::MinimumProperty, -5.0);
  EXPECT_EQ(b.GetValue(TickBar::MinimumProperty), -5);
  EXPECT_EQ(b.GetValue(TickBar::TickFrequencyProperty), 1);
}

// ----- RangeBase -------------------------------------------------------------------

class Bereich : public RangeBase {
  OSTREL_KLASSE(Bereich, RangeBase)

 public:
  Bereich() : RangeBase(KlassenTyp()) {}
};

// Starts from Maximum 1 and Value 0. Coercion changes what is read, not what was stored, so limits
// that move away let the earlier values return.
TEST(RangeBase, Erzwingung) {
  Bereich r;
  std::vector<WertGeaendertArgs> gehört;
  auto abo = r.add_ValueChanged([&](RangeBase&, const WertGeaendertArgs& a) { gehört.push_back(a); });
  r.SetValue(RangeBase::ValueProperty, 0.5);
  r.SetValue(RangeBase::MinimumProperty, 3.0);  // above Maximum: pulls it up
  EXPECT_EQ(r.GetValue(RangeBase::MaximumProperty), 3);
  EXPECT_EQ(r.get_Value(), 3);
  r.SetValue(RangeBase::MinimumProperty, -1.0);  // the stored values come back
  EXPECT_EQ(r.GetValue(RangeBase::MaximumProperty), 1);
  EXPECT_EQ(r.get_Value(), 0.5);
  r.SetValue(RangeBase::MaximumProperty, 0.25);
  EXPECT_EQ(r.get_Value(), 0.25);
  // One event for each set that changes the effective value, from the old result straight to the
  // new one: raising Minimum gives {0.5, 3} without a step between.
  const std::vector<WertGeaendertArgs> erwartet = {{0, 0.5}, {0.5, 3}, {3, 0.5}, {0.5, 0.25}};
  EXPECT_EQ(gehört, erwartet);
  // NaN compares false with every number, so clamping could not bring it into range; it has to be
  // refused on entry.
  for (const auto* p : {RangeBase::MinimumProperty, RangeBase::MaximumProperty, RangeBase::ValueProperty})
    EXPECT_THROW(r.SetValue(p, std::numeric_limits<double>::quiet_NaN()), ArgumentFehler);
  for (const auto* p : {RangeBase::SmallChangeProperty, RangeBase::LargeChangeProperty}) {
    EXPECT_THROW(r.SetValue(p, -0.1), ArgumentFehler);
    EXPECT_THROW(r.SetValue(p, std::numeric_limits<double>::infinity()), ArgumentFehler);
  }
  EXPECT_EQ(r.GetValue(RangeBase::SmallChangeProperty), 0.1);
  EXPECT_EQ(r.GetValue(RangeBase::LargeChangeProperty), 1);
}

// ----- ProgressBar -----------------------------------------------------------------

struct Fortschrittsbank {
  std::shared_ptr<ProgressBar> bar = std::make_shared<ProgressBar>();
  std::shared_ptr<Feld> tafel = NeuesFeld("tafel");
  Fensterbank bank{tafel, 300, 40};
  Fortschrittsbank() {
    tafel->AddVisualChild(bar.get());
    tafel->lagen.push_back({0, 0, 200, 8});
    tafel->InvalidateMeasure();
    bank.Layout();
  }
  FrameworkElement& Anzeige() { return *bar->GetTemplateChild<FrameworkElement>(u"PART_Indicator"); }
  FrameworkElement& Spur() { return *bar->GetTemplateChild<FrameworkElement>(u"PART_Track"); }
};

TEST(ProgressBar, Bestimmt) {
  Fortschrittsbank f;
  EXPECT_EQ(f.bar->GetValue(RangeBase::MaximumProperty), 100);
  EXPECT_FALSE(f.bar->GetValue(UIElement::FocusableProperty));
  struct Fall {
    double mi, ma, wert, breite;
  };
  // The width is the fraction times 200: 37 gives 74. The value 150 is cut to the maximum and
  // fills the bar, and the empty range 50 to 50 gives 0 instead of a division by 0.
  const Fall faelle[] = {{0, 100, 0, 0}, {0, 100, 37, 74}, {0, 100, 150, 200}, {50, 50, 50, 0}, {0, 100, 100, 200}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.wert);
    f.bar->SetValue(RangeBase::MinimumProperty, fall.mi);
    f.bar->SetValue(RangeBase::MaximumProperty, fall.ma);
    f.bar->SetValue(RangeBase::ValueProperty, fall.wert);
    f.bank.Layout();
    EXPECT_EQ(f.Anzeige().get_Lage().Width, fall.breite);
  }
  EXPECT_EQ(f.bank.eingabe.get_TaktTeilnehmerZahl(), 0u);
}

TEST(ProgressBar, Unbestimmt) {
  Fortschrittsbank f;
  f.bar->SetValue(ProgressBar::IsIndeterminateProperty, true);
  f.bank.Layout();
  EXPECT_EQ(f.bank.eingabe.get_TaktTeilnehmerZahl(), 1u);
  // The indicator travels beyond both ends of the track, so without the clip it would be drawn
  // outside the bar.
  ASSERT_TRUE(f.Spur().GetValue(Visual::ClipProperty));
  EXPECT_EQ(f.Spur().GetValue(Visual::ClipProperty)->get_Bounds(), (Rect{0, 0, 200, 8}));
  // The first tick sets the start of the cycle, so the absolute time 5000 does not matter.
  EXPECT_TRUE(f.bank.Rahmen(5000));   // the first tick: phase 0
  EXPECT_EQ(f.bar->get_Phase(), 0);
  // The indicator, 80 wide, begins just outside the left edge: (0 × 1.4 − 0.4) × 200 = −80. At
  // phase 1 the same rule gives 200, just outside the right edge.
  EXPECT_EQ(f.Anzeige().GetValue(Visual::RenderTransformProperty), Matrix::CreateTranslation(-80, 0));
  EXPECT_TRUE(f.bank.Rahmen(6000));   // 1000 ms later
  EXPECT_EQ(f.bar->get_Phase(), 0.5);
  EXPECT_EQ(f.Anzeige().get_Lage().Width, 80);  // 40 %
  // At 30 %, as the rule's doubles give it ((0.5 × 1.4 − 0.4) × 200 is a hair below 60).
  EXPECT_EQ(f.Anzeige().GetValue(Visual::RenderTransformProperty), Matrix::CreateTranslation((0.5 * 1.4 - 0.4) * 200, 0));
  // 3500 ms after the start, one whole cycle of 2000 ms has passed, and 1500 / 2000 gives 0.75.
  EXPECT_TRUE(f.bank.Rahmen(8500));
  EXPECT_EQ(f.bar->get_Phase(), 0.75);

  // Hidden: no more ticks, the cycle starts again when shown.
  f.bar->SetValue(Visual::VisibilityProperty, Visibility::Hidden);
  f.bank.Rahmen(9000);
  EXPECT_EQ(f.bank.eingabe.get_TaktTeilnehmerZahl(), 0u);
  EXPECT_EQ(f.bar->get_Start(), -1);
  f.bar->SetValue(Visual::VisibilityProperty, Visibility::Visible);
  f.bank.Layout();
  EXPECT_EQ(f.bank.eingabe.get_TaktTeilnehmerZahl(), 1u);
  // This tick is a new start. Counted on from 5000, the phase would be 1345 / 2000 = 0.6725
  // instead of 0.
  f.bank.Rahmen(12345);
  EXPECT_EQ(f.bar->get_Phase(), 0);

  // Back to determinate: clip and translation go.
  f.bar->SetValue(RangeBase::ValueProperty, 50.0);
  f.bar->SetValue(ProgressBar::IsIndeterminateProperty, false);
  f.bank.Rahmen(12400);
  EXPECT_FALSE(f.Spur().GetValue(Visual::ClipProperty));
  // The translation has to go back to identity, or the indicator for 50 %, 100 wide, would sit
  // displaced.
  EXPECT_EQ(f.Anzeige().GetValue(Visual::RenderTransformProperty), Matrix::Identity);
  EXPECT_EQ(f.Anzeige().get_Lage().Width, 100);
  EXPECT_EQ(f.bank.eingabe.get_TaktTeilnehmerZahl(), 0u);
}

TEST(ProgressBar, VerstecktUndEntferntBeimTakt) {
  {
    Fortschrittsbank f;
    f.bar->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
    // Collapsed before the mode is switched on, so the bar must not join the tick list even though
    // it is indeterminate.
    f.bar->SetValue(ProgressBar::IsIndeterminateProperty, true);
    f.bank.Layout();
    f.bank.Rahmen(10);
    EXPECT_EQ(f.bank.eingabe.get_TaktTeilnehmerZahl(), 0u);
  }
  {
    Fortschrittsbank f;
    f.bar->SetValue(ProgressBar::IsIndeterminateProperty, true);
    f.bank.Layout();
    f.bank.Rahmen(10);
    // Removed and destroyed while its participant is still listed.
    f.tafel->RemoveVisualChild(f.bar.get());
    f.bar.reset();
    // The frame has nothing left to animate and returns false, and the entry of the destroyed bar
    // drops out of the list.
    EXPECT_FALSE(f.bank.Rahmen(20));
    EXPECT_EQ(f.bank.eingabe.get_TaktTeilnehmerZahl(), 0u);
  }
}

}  // namespace
}  // namespace ostrel::ui
