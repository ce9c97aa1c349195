// Range controls over random inputs: coercion from the stored values, the track's
// tiling and its displacement conversion, and grid splitter moves on random grids.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/grid_splitter.h"
#include "ui/controls/range_base.h"
#include "ui/controls/track.h"

namespace ostrel::ui {
namespace {

using namespace test;

class Bereich : public RangeBase {
  OSTREL_KLASSE(Bereich, RangeBase)

 public:
  Bereich() : RangeBase(KlassenTyp()) {}
};

rc::Gen<double> Zahl() {
  return rc::gen::map(rc::gen::inRange(-2000, 2001), [](int v) { return v / 8.0; });
}

RC_GTEST_PROP(BereichEigenschaft, ErzwingungAusGespeichertenWerten, ()) {
  Bereich r;
  double mi = 0, ma = 1, wert = 0;  // the stored values
  const int schritte = *rc::gen::inRange(1, 40);
  for (int i = 0; i < schritte; ++i) {
    const int welche = *rc::gen::inRange(0, 3);
    const double z = *Zahl();
    const OstrelProperty<double>* p =
        welche == 0 ? RangeBase::MinimumProperty : welche == 1 ? RangeBase::MaximumProperty : RangeBase::ValueProperty;
    r.SetValue(p, z);
    (welche == 0 ? mi : welche == 1 ? ma : wert) = z;
    const double wirksamesMax = std::max(ma, mi);
    RC_ASSERT(r.GetValue(RangeBase::MinimumProperty) == mi);
    RC_ASSERT(r.GetValue(RangeBase::MaximumProperty) == wirksamesMax);
    RC_ASSERT(r.GetValue(RangeBase::ValueProperty) == std::clamp(wert, mi, wirksamesMax));
  }
}

RC_GTEST_PROP(TrackEigenschaft, KachelnUndVerschiebung, ()) {
  auto t = std::make_shared<Track>();
  const bool senkrecht = *rc::gen::arbitrary<bool>();
  t->SetValue(Track::OrientationProperty, senkrecht ? ui::Orientation::Vertical : ui::Orientation::Horizontal);
  const double mi = *Zahl(), bereich = *rc::gen::inRange(0, 5000) / 4.0;
  t->SetValue(Track::MinimumProperty, mi);
  t->SetValue(Track::MaximumProperty, mi + bereich);
  t->SetValue(Track::ValueProperty, mi + *rc::gen::inRange(-100, 1100) / 1000.0 * bereich);
  t->SetValue(Track::ViewportSizeProperty, *rc::gen::inRange(0, 3000) / 4.0);
  t->SetValue(Track::IsDirectionReversedProperty, *rc::gen::arbitrary<bool>());
  t->set_Thumb(std::make_shared<Thumb>());
  t->set_DecreaseButton(NeuesFeld("ab"));
  t->set_IncreaseButton(NeuesFeld("auf"));
  const double L = *rc::gen::inRange(0, 2000), quer = 16;
  const double w = senkrecht ? quer : L, h = senkrecht ? L : quer;
  t->Measure(w, h);
  t->Arrange(0, 0, w, h);
  auto spanne = [&](const FrameworkElement& e) {
    const Rect& r = e.get_Lage();
    return senkrecht ? std::pair{r.Y, r.Y + r.Height} : std::pair{r.X, r.X + r.Width};
  };
  // Decrease, thumb and increase (reversed: increase first) tile [0, L] in order.
  const bool umgekehrt = t->GetValue(Track::IsDirectionReversedProperty);
  const FrameworkElement* folge[] = {umgekehrt ? t->get_IncreaseButton().get() : t->get_DecreaseButton().get(),
                                     t->get_Thumb().get(),
                                     umgekehrt ? t->get_DecreaseButton().get() : t->get_IncreaseButton().get()};
  double ende = 0;
  for (const auto* e : folge) {
    const auto [a, b] = spanne(*e);
    RC_ASSERT(std::abs(a - ende) <= 1e-9 * std::max(1.0, L));
    ende = b;
  }
  RC_ASSERT(std::abs(ende - L) <= 1e-9 * std::max(1.0, L));

  // Moving the value by WertFuerVerschiebung(d) moves the thumb by d where unclamped.
  const Bahnmasse m = t->Masse(w, h);
  RC_PRE(m.Laenge - m.Griff > 1 && m.Bereich > 0);
  // The thumb's offset by the arrange rule, before layout rounding to whole pixels.
  auto versatz = [&](double v) {
    const double f = std::clamp((v - mi) / m.Bereich, 0.0, 1.0);
    return (m.Laenge - m.Griff) * (umgekehrt ? 1 - f : f);
  };
  const double vorher = versatz(t->GetValue(Track::ValueProperty));
  // A displacement to a random place on the track, so the value stays in range.
  const double d = (m.Laenge - m.Griff) * (*rc::gen::inRange(0, 1001) / 1000.0) - vorher;
  const double dw = t->WertFuerVerschiebung(senkrecht ? 0 : d, senkrecht ? d : 0);
  const double neu = t->GetValue(Track::ValueProperty) + dw;
  RC_PRE(neu >= mi && neu <= mi + bereich && t->GetValue(Track::ValueProperty) >= mi &&
         t->GetValue(Track::ValueProperty) <= mi + bereich);
  const double nachher = versatz(neu);
  RC_ASSERT(std::abs((nachher - vorher) - d) <= 1e-9 * std::max({1.0, std::abs(d), L}));
}

RC_GTEST_PROP(GridSplitterEigenschaft, ZufallsRaster, ()) {
  const int n = *rc::gen::inRange(2, 5);
  auto raster = std::make_shared<Grid>();
  std::vector<ColumnDefinitionPtr> spalten;
  for (int i = 0; i < n; ++i) {
    auto c = std::make_shared<ColumnDefinition>();
    switch (*rc::gen::inRange(0, 3)) {
      case 0: c->set_Length(GridLength::Star(*rc::gen::inRange(1, 9) / 2.0)); break;
      case 1: c->set_Length(GridLength::Pixel(*rc::gen::inRange(10, 200))); break;
      default: c->set_Length(GridLength::Auto); break;
    }
    if (*rc::gen::arbitrary<bool>()) c->set_MinLength(*rc::gen::inRange(0, 60));
    if (*rc::gen::arbitrary<bool>()) c->set_MaxLength(c->get_MinLength() + *rc::gen::inRange(0, 300));
    raster->get_ColumnDefinitions().Add(c);
    spalten.push_back(c);
  }
  auto teiler = std::make_shared<GridSplitter>();
  teiler->SetValue(FrameworkElement::WidthProperty, 4.0);
  // A column and alignment that name a pair: Right takes the next, Left the previous
  // track, Center both neighbours.
  const int spalte = *rc::gen::inRange(0, n);
  HorizontalAlignment a = HorizontalAlignment::Center;
  if (spalte == 0)
    a = HorizontalAlignment::Right;
  else if (spalte == n - 1)
    a = HorizontalAlignment::Left;
  else
    a = *rc::gen::element(HorizontalAlignment::Left, HorizontalAlignment::Right, HorizontalAlignment::Center);
  teiler->SetValue(Grid::ColumnProperty, spalte);
  teiler->SetValue(FrameworkElement::HorizontalAlignmentProperty, a);
  raster->get_Children().Add(teiler.get());
  Fensterbank bank(raster, 600, 100);
  bank.eingabe.Fokussiere(teiler.get());
  GridSplitter::Kontext k;
  RC_PRE(teiler->Ermittle(k));
  const GridLength start1 = k.Erste->get_Length(), start2 = k.Zweite->get_Length();
  const double gewichte = start1.Value + start2.Value;
  const int schritte = *rc::gen::inRange(1, 12);
  for (int i = 0; i < schritte; ++i) {
    switch (*rc::gen::inRange(0, 3)) {
      case 0: bank.Taste(*rc::gen::arbitrary<bool>() ? Key::Left : Key::Right); break;
      case 1: teiler->SetzeBereich(*rc::gen::inRange(-50, 700)); break;
      default: {
        const double x = teiler->get_LokalZuWurzel().Transform(2, 0).X;
        bank.Druecke(x, 50);
        bank.Bewege(x + *rc::gen::inRange(-300, 300), 50, 1, ZeigerArt::Maus, ZeigerTasten::Links);
        bank.Lasse(0, 50);
      }
    }
    bank.Layout();
    GridSplitter::Kontext jetzt;
    RC_ASSERT(teiler->Ermittle(jetzt));
    const double eigen = std::min(teiler->get_Lage().Width, teiler->get_Lage().Height);
    for (const auto& d : {jetzt.Erste, jetzt.Zweite}) {
      RC_ASSERT(d->get_ActualLength() >= d->get_MinLength() - 1e-9);
      RC_ASSERT(d->get_ActualLength() <= std::max(d->get_MaxLength(), std::max(d->get_MinLength(), eigen)) + 1e-9);
    }
    // Two star tracks keep their weight sum. (A fixed track beside a star one follows
    // its own limits only and may push the star track to nothing.)
    if (k.Art == 0) {
      RC_ASSERT(std::abs(jetzt.ErsteLaenge.Value + jetzt.ZweiteLaenge.Value - gewichte) <= 1e-9 * gewichte);
    }
  }
  // Escape in a live drag gives back exactly the lengths at its start.
  const GridLength vor1 = k.Erste->get_Length(), vor2 = k.Zweite->get_Length();
  const double x = teiler->get_LokalZuWurzel().Transform(2, 0).X;
  bank.Druecke(x, 50);
  bank.Bewege(x + *rc::gen::inRange(-300, 300), 50, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  bank.Taste(Key::Escape);
  RC_ASSERT(k.Erste->get_Length() == vor1);
  RC_ASSERT(k.Zweite->get_Length() == vor2);
  RC_ASSERT(!teiler->get_IsDragging());
  RC_ASSERT(bank.eingabe.Fang(1) == nullptr);
}

}  // namespace
}  // namespace ostrel::ui
