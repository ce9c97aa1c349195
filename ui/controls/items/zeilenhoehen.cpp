/*
 * Keeps two sorted records side by side: the rows whose height deviates from the base, and the
 * half-open ranges of rows measured at all. Setze feeds both; Hoehe, Oben and IndexBei read them
 * and use the estimate for unmeasured rows. Oben extends the prefix sums as far as it needs and
 * Setze cuts them back to the changed entry. A new row count or base height drops all
 * measurements.
 */
#include "ui/controls/items/zeilenhoehen.h"

#include <algorithm>
#include <cmath>

namespace ostrel::ui {

Zeilenhoehen::Zeilenhoehen() = default;

void Zeilenhoehen::set_Anzahl(std::int32_t wert) {
  if (wert < 0) wert = 0;
  if (wert == anzahl_) return;
  anzahl_ = wert;
  Leere();
}

// Deviations are relative to the base, so a new base makes them meaningless. The fallback to 1
// keeps the division in IndexBei defined.
void Zeilenhoehen::set_Grundhoehe(double wert) {
  if (!std::isfinite(wert) || !(wert > 0)) wert = 1;
  if (wert == grund_) return;
  grund_ = wert;
  Leere();
}

// With base 20 and rows measured at 20, 26 and 29, the deviations sum to 15 over three rows, so
// the estimate is 25.
double Zeilenhoehen::get_Schaetzung() const noexcept {
  if (gemessen_ > 0 && summe_ != 0) return grund_ + summe_ / static_cast<double>(gemessen_);
  return grund_;
}

void Zeilenhoehen::Leere() {
  zeilen_.clear();
  abweichungen_.clear();
  bereiche_.clear();
  praefix_.assign(1, 0.0);
  gueltig_ = 0;
  summe_ = 0;
  gemessen_ = 0;
}

std::int32_t Zeilenhoehen::BereichBei(std::int32_t zeile) const {
  auto it = std::upper_bound(bereiche_.begin(), bereiche_.end(), zeile,
                             [](std::int32_t z, const auto& b) { return z < b.first; });
  // Only the last range starting at or before the row can hold it. With ranges 3 to 6 and 8 to 9,
  // row 5 gives 0 and row 6, past the open end, gives -1.
  if (it == bereiche_.begin()) return -1;
  --it;
  return zeile < it->second ? static_cast<std::int32_t>(it - bereiche_.begin()) : -1;
}

std::int64_t Zeilenhoehen::GemesseneVor(std::int32_t zeile) const {
  std::int64_t n = 0;
  for (const auto& [von, bis] : bereiche_) {
    if (von >= zeile) break;
    n += std::min(zeile, bis) - von;
  }
  return n;
}

void Zeilenhoehen::Gemessen(std::int32_t zeile) {
  if (BereichBei(zeile) >= 0) return;
  const auto it = std::upper_bound(bereiche_.begin(), bereiche_.end(), zeile,
                                   [](std::int32_t z, const auto& b) { return z < b.first; });
  const std::size_t i = static_cast<std::size_t>(it - bereiche_.begin());
  const bool links = i > 0 && bereiche_[i - 1].second == zeile;
  const bool rechts = i < bereiche_.size() && bereiche_[i].first == zeile + 1;
  gemessen_ += 1;
  // Touching ranges are merged so that they stay sorted, disjoint and few: row 5 between 3 to 5
  // and 6 to 8 leaves the single range 3 to 8.
  if (links && rechts) {
    bereiche_[i - 1].second = bereiche_[i].second;
    bereiche_.erase(bereiche_.begin() + static_cast<std::ptrdiff_t>(i));
  } else if (links) {
    bereiche_[i - 1].second = zeile + 1;
  } else if (rechts) {
    bereiche_[i].first = zeile;
  } else if (bereiche_.size() < static_cast<std::size_t>(HoechsteBereiche)) {
    bereiche_.insert(bereiche_.begin() + static_cast<std::ptrdiff_t>(i), {zeile, zeile + 1});
  } else {
    // Leere also resets the count raised above, so it is set again for this row.
    Leere();
    gemessen_ = 1;
    bereiche_.push_back({zeile, zeile + 1});
  }
}

double Zeilenhoehen::SummeVor(std::int32_t k) {
  // Entry k holds the sum of the first k deviations: 4, -2 and 5 give 0, 4, 2, 7. Entries beyond
  // gueltig_ are stale and recomputed here.
  while (gueltig_ < k) {
    const double s = praefix_[static_cast<std::size_t>(gueltig_)] + abweichungen_[static_cast<std::size_t>(gueltig_)];
    ++gueltig_;
    if (praefix_.size() <= static_cast<std::size_t>(gueltig_))
      praefix_.push_back(s);
    else
      praefix_[static_cast<std::size_t>(gueltig_)] = s;
  }
  return praefix_[static_cast<std::size_t>(k)];
}

void Zeilenhoehen::Verwerfe(std::int32_t k) {
  // Entry k sums only what lies before deviation k, so it survives a change at k itself.
  gueltig_ = std::min(gueltig_, k);
  if (praefix_.size() > zeilen_.size() + 1) praefix_.resize(zeilen_.size() + 1);
}

void Zeilenhoehen::Setze(std::int32_t zeile, double hoehe) {
  if (zeile < 0 || zeile >= anzahl_) return;
  if (!std::isfinite(hoehe) || !(hoehe > 0)) hoehe = 0;
  // Must precede the search below, because it may empty the store and would invalidate the
  // iterator.
  Gemessen(zeile);
  const double d = hoehe - grund_;
  auto it = std::lower_bound(zeilen_.begin(), zeilen_.end(), zeile);
  std::int32_t k = static_cast<std::int32_t>(it - zeilen_.begin());
  if (it == zeilen_.end() || *it != zeile) {
    if (d == 0) return;
    if (zeilen_.size() >= static_cast<std::size_t>(HoechsteAbweichungen)) {
      Leere();
      Gemessen(zeile);
      k = 0;
    }
    zeilen_.insert(zeilen_.begin() + k, zeile);
    abweichungen_.insert(abweichungen_.begin() + k, d);
    summe_ += d;
    Verwerfe(k);
    return;
  }
  double& alt = abweichungen_[static_cast<std::size_t>(k)];
  if (alt == d) return;
  summe_ -= alt;
  if (d == 0) {
    zeilen_.erase(zeilen_.begin() + k);
    abweichungen_.erase(abweichungen_.begin() + k);
    // Sets an exact zero, since rounding left over from adding and subtracting would keep the
    // estimate off the base.
    if (zeilen_.empty()) summe_ = 0;
  } else {
    alt = d;
    summe_ += d;
  }
  Verwerfe(k);
}

double Zeilenhoehen::Hoehe(std::int32_t zeile) const {
  auto it = std::lower_bound(zeilen_.begin(), zeilen_.end(), zeile);
  if (it != zeilen_.end() && *it == zeile) return grund_ + abweichungen_[static_cast<std::size_t>(it - zeilen_.begin())];
  if (BereichBei(zeile) >= 0) return grund_;
  return get_Schaetzung();
}

double Zeilenhoehen::Oben(std::int32_t zeile) {
  zeile = std::clamp(zeile, 0, anzahl_);
  // Starts with all rows at base height, then adds the estimated surplus of unmeasured rows and
  // the known deviations. With base 20, row 0 at 30 and row 1 at 20, the estimate is 25 and the
  // top of row 4 is 80 + 2 × 5 + 10 = 100.
  double y = zeile * grund_;
  if (gemessen_ > 0 && summe_ != 0)
    y += static_cast<double>(zeile - GemesseneVor(zeile)) * (get_Schaetzung() - grund_);
  if (!zeilen_.empty()) {
    const auto k = static_cast<std::int32_t>(std::lower_bound(zeilen_.begin(), zeilen_.end(), zeile) - zeilen_.begin());
    y += SummeVor(k);
  }
  return std::min(y, HoechsteLage);
}

std::int32_t Zeilenhoehen::IndexBei(double y) {
  if (anzahl_ == 0) return -1;
  if (!zeilen_.empty()) {
    std::int32_t lo = 0, hi = anzahl_ - 1;
    while (lo < hi) {
      // Rounding the middle up lets lo = mid always advance. The search ends at the last row whose
      // top is not below y, or at row 0 when y is negative or NaN.
      const auto mid = static_cast<std::int32_t>((static_cast<std::int64_t>(lo) + hi + 1) / 2);
      if (y >= Oben(mid))
        lo = mid;
      else
        hi = mid - 1;
    }
    return lo;
  }
  const double z = std::floor(y / grund_);
  if (!(z >= 0)) return 0;  // NaN as well
  // Compared as a double before the cast, because converting a value outside the integer's range
  // is undefined.
  if (z >= anzahl_ - 1) return anzahl_ - 1;
  return static_cast<std::int32_t>(z);
}

}  // namespace ostrel::ui
