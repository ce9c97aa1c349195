// UniformGrid: row and column counts, the cell cap and its one report.

#include "ui/layout/uniform_grid.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "base/fehler.h"
#include "ui/core/anwendung.h"
#include "ui/layout/layout_regeln.h"

namespace ostrel::ui {

namespace {

// A new configuration may be capped again: its report comes once more.
void NeueAufteilung(OstrelObject& o, const std::int32_t&, const std::int32_t&) {
  auto& g = static_cast<UniformGrid&>(o);
  g.VergissBegrenzung();
  g.InvalidateMeasure();
}

// Shared rule for the three counts: 0 is the default, negative values are refused, and the upper
// bound is the caller's. For rows and columns, 0 means "compute it".
PropertyMetadata<std::int32_t> Spur(std::int32_t hoechstens) {
  return {.Standardwert = 0,
          .Geaendert = NeueAufteilung,
          .Pruefe = [hoechstens](const std::int32_t& n) { return n >= 0 && n <= hoechstens; }};
}

// The integer square root, exact for every int32 (the double estimate is corrected).
std::int64_t Wurzel(std::int64_t n) noexcept {
  // The double estimate can be off by one after rounding, so the loops below step it down or up
  // until r² <= n < (r + 1)².
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

}  // namespace

OstrelProperty<std::int32_t>* const UniformGrid::RowsProperty =
    OstrelProperty<>::Register<UniformGrid, std::int32_t>(u"Rows", Spur(HoechsteSpuren));
OstrelProperty<std::int32_t>* const UniformGrid::ColumnsProperty =
    OstrelProperty<>::Register<UniformGrid, std::int32_t>(u"Columns", Spur(HoechsteSpuren));
OstrelProperty<std::int32_t>* const UniformGrid::FirstColumnProperty =
    OstrelProperty<>::Register<UniformGrid, std::int32_t>(u"FirstColumn",
                                                          Spur(std::numeric_limits<std::int32_t>::max()));

std::string UniformGrid::ZellenBegrenzt() {
  return "Das Raster hätte mehr als " + std::to_string(HoechsteZellen) +
         " Zellen (Rows × Columns); die Zeilen werden begrenzt.";
}

double UniformGrid::Mal(std::int64_t n, double x) noexcept { return Saettige(x * static_cast<double>(n)); }

// Fills in whichever count is 0 from the number of children that are not collapsed, then applies
// the cap. Measure and arrange both call it, so they agree as long as children and properties stay
// the same.
UniformGrid::Aufteilung UniformGrid::Berechne() {
  std::int64_t rows = GetValue(RowsProperty);
  std::int64_t columns = GetValue(ColumnsProperty);
  const std::int32_t firstColumn = GetValue(FirstColumnProperty);
  // An offset outside the given columns counts as 0; with Columns = 0 that is the case for every
  // offset.
  std::int64_t first = firstColumn < columns ? firstColumn : 0;
  if (rows == 0 || columns == 0) {
    std::int64_t n = 0;
    Kinderlauf lauf(*this);
    lauf.FuerJedes([&](UIElement& kind) {
      if (!IstEingeklappt(kind)) ++n;
    });
    // An empty grid counts as one child, which keeps both counts at least 1 and the later
    // divisions valid.
    n = std::max<std::int64_t>(n, 1);
    if (rows != 0) {
      // Rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      columns = (n + rows - 1) / rows;
    } else if (columns > 0) {
      // The skipped cells of the first row count too: 7 children, offset 2 and 4 columns give (7 +
      // 2 + 3) / 4 = 3 rows.
      rows = (n + first + columns - 1) / columns;
    } else {
      std::int64_t r = Wurzel(n);
      // The smallest square that holds all: 10 children have root 3, and 9 < 10 makes it 4 × 4.
      if (r * r < n) ++r;
      rows = columns = r;
    }
  }
  const bool begrenzt = rows * columns > HoechsteZellen;
  if (begrenzt) {
    // Columns are kept and rows give way: 5000 × 1000 becomes 1000 × 1000.
    columns = std::min(columns, HoechsteZellen);
    rows = std::max<std::int64_t>(HoechsteZellen / columns, 1);
  }
  if (first >= columns) first = 0;
  return {static_cast<std::int32_t>(rows), static_cast<std::int32_t>(columns), static_cast<std::int32_t>(first),
          begrenzt};
}

graphics::Size UniformGrid::MeasureOverride(double width, double height) {
  const Aufteilung a = Berechne();
  const double zw = width / a.Columns;
  const double zh = height / a.Rows;
  double breiteste = 0, hoechste = 0;
  Kinderlauf lauf(*this);
  lauf.FuerJedes([&](UIElement& kind) {
    kind.Measure(zw, zh);
    breiteste = std::max(breiteste, kind.get_Wunschgroesse().Width);
    hoechste = std::max(hoechste, kind.get_Wunschgroesse().Height);
  });
  // Cells are equal, so the largest child on each axis sets the size of all.
  return {Mal(a.Columns, breiteste), Mal(a.Rows, hoechste)};
}

graphics::Size UniformGrid::ArrangeOverride(double width, double height) {
  const Aufteilung a = Berechne();
  const double cw = width / a.Columns;
  const double ch = height / a.Rows;
  std::int64_t i = a.First;
  {
    // The block ends the child walk before the report below is made.
    Kinderlauf lauf(*this);
    lauf.FuerJedes([&](UIElement& kind) {
      if (IstEingeklappt(kind)) return OrdneWeg(kind);
      // Cells fill row by row: with 3 columns, i = 4 lands in column 1, row 1.
      kind.Arrange(Mal(i % a.Columns, cw), Mal(i / a.Columns, ch), cw, ch);
      ++i;
    });
  }
  if (!a.Begrenzt) {
    gemeldet_ = false;
  } else if (!gemeldet_) {
    // Set before reporting, so an arrange started by the report does not report again.
    gemeldet_ = true;
    Anwendung::Melde(std::make_exception_ptr(UngueltigeOperation(ZellenBegrenzt())));
  }
  return {width, height};
}

}  // namespace ostrel::ui
