// Properties of random grids: every track within its limits, offsets the running
// sums of the lengths, free positive stars filling a finite length.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "tests/ui/layout/kasten.h"
#include "ui/layout/grid.h"

namespace ostrel::ui::test {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// The drawn description of one row or column, kept beside the real definition so that the results
// can be checked against the input. A free track has minimum 0 and no maximum.
struct Track {
  int art;  // 0 auto, 1 pixel, 2 star
  double wert, min, max;
  bool frei;
};

rc::Gen<Track> Spur() {
  return rc::gen::apply(
      [](int art, int wert, int min, int max, bool unbegrenzt, bool frei) {
        // Minimum and maximum are drawn independently, so a limited track can have a maximum below
        // its minimum, such as 80 and 30.
        Track t{art, static_cast<double>(wert), frei ? 0.0 : static_cast<double>(min),
                unbegrenzt || frei ? Inf : static_cast<double>(max), frei};
        if (art == 2) t.wert = wert % 6;
        // A free star gets a weight of 1 to 5, never 0, because a weightless star could not take
        // up the remaining space. Limited stars may have weight 0.
        if (art == 2 && frei) t.wert = 1 + wert % 5;
        return t;
      },
      rc::gen::inRange(0, 3), rc::gen::inRange(0, 200), rc::gen::inRange(0, 100), rc::gen::inRange(0, 300),
      rc::gen::arbitrary<bool>(), rc::gen::arbitrary<bool>());
}

GridLength Laenge(const Track& t) {
  return t.art == 0 ? GridLength::Auto : t.art == 1 ? GridLength::Pixel(t.wert) : GridLength::Star(t.wert);
}

// Checks one direction, columns or rows. Both vectors must have the same order and length, as they
// are read by one index.
template <class D>
void Pruefe(const std::vector<Track>& spuren, const std::vector<std::shared_ptr<D>>& defs, double laenge,
            bool unendlichGemessen) {
  double p = 0;
  double stern = 0, sonst = 0;
  bool alleFrei = true, sterne = false;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const Track& t = spuren[i];
    const double a = defs[i]->get_ActualLength();
    RC_ASSERT(a >= t.min);
    // The minimum wins over a smaller maximum: with 80 and 30 the length must be exactly 80.
    RC_ASSERT(a <= std::max(t.max, t.min));
    // Compared exactly, with p still the sum of the tracks before this one.
    RC_ASSERT(defs[i]->get_Offset() == p);
    p += a;
    if (t.art == 2) {
      sterne = true;
      stern += a;
      alleFrei = alleFrei && t.frei;
    } else {
      sonst += a;
    }
  }
  // Filling is demanded only if no star is limited, the measured length was finite and the other
  // tracks fit. With length 500 and 200 for the others, the stars must add up to 300.
  if (sterne && alleFrei && !unendlichGemessen && sonst <= laenge) {
    RC_ASSERT(std::abs(stern + sonst - laenge) <= 1e-9 * laenge);
  }
}

RC_GTEST_PROP(GridEigenschaft, TracksStayInTheirLimits, ()) {
  const auto spalten = *rc::gen::container<std::vector<Track>>(*rc::gen::inRange(1, 7), Spur());
  const auto zeilen = *rc::gen::container<std::vector<Track>>(*rc::gen::inRange(1, 5), Spur());
  const int kinderzahl = *rc::gen::inRange(0, 10);
  const bool breiteUnendlich = *rc::gen::arbitrary<bool>();
  const bool hoeheUnendlich = *rc::gen::arbitrary<bool>();
  const double breite = *rc::gen::inRange(0, 1000);
  const double hoehe = *rc::gen::inRange(0, 1000);

  Grid g;
  std::vector<std::shared_ptr<ColumnDefinition>> sp;
  std::vector<std::shared_ptr<RowDefinition>> ze;
  for (const Track& t : spalten)
    sp.push_back(Definiere<ColumnDefinition>(g.get_ColumnDefinitions(), Laenge(t), t.min, t.max));
  for (const Track& t : zeilen)
    ze.push_back(Definiere<RowDefinition>(g.get_RowDefinitions(), Laenge(t), t.min, t.max));
  std::vector<std::shared_ptr<Kasten>> kinder;
  for (int i = 0; i < kinderzahl; ++i) {
    kinder.push_back(Box(*rc::gen::inRange(0, 400), *rc::gen::inRange(0, 400)));
    // Columns reach 7 although there are at most six, so children beyond the last track are tried
    // too.
    kinder.back()->SetValue(Grid::ColumnProperty, *rc::gen::inRange(0, 8));
    kinder.back()->SetValue(Grid::RowProperty, *rc::gen::inRange(0, 6));
    kinder.back()->SetValue(Grid::ColumnSpanProperty, *rc::gen::inRange(1, 4));
    kinder.back()->SetValue(Grid::RowSpanProperty, *rc::gen::inRange(1, 4));
    g.get_Children().Add(kinder.back().get());
  }
  // Measuring may be unbounded while arranging always gets the finite size, so Pruefe is told
  // which case applied.
  g.Measure(breiteUnendlich ? Inf : breite, hoeheUnendlich ? Inf : hoehe);
  g.ArrangeOverride(breite, hoehe);
  Pruefe(spalten, sp, breite, breiteUnendlich);
  Pruefe(zeilen, ze, hoehe, hoeheUnendlich);
  // Children lie on their tracks.
  for (auto& k : kinder) {
    // The cell is asked of the grid instead of taken from the set values, which may lie outside
    // the tracks.
    const Grid::Zellort z = g.Zelle(*k);
    RC_ASSERT(k->get_Anordnung().X == sp[static_cast<std::size_t>(z.Column)]->get_Offset());
    RC_ASSERT(k->get_Anordnung().Y == ze[static_cast<std::size_t>(z.Row)]->get_Offset());
  }
}

}  // namespace
}  // namespace ostrel::ui::test
