#pragma once
// The rules every panel follows when it walks its children: one snapshot per pass,
// given back at its end (also when an error leaves the pass); bare visuals are
// neither measured nor arranged; sums that overflow are held at the largest double.

#include <cmath>
#include <cstdint>
#include <limits>

#include "ui/core/kinder_stand.h"
#include "ui/core/ui_element.h"

namespace ostrel::ui {

// Where a sum of lengths is infinite or NaN, layout goes on with this one.
inline constexpr double GroessteLaenge = std::numeric_limits<double>::max();

inline double Saettige(double laenge) noexcept { return std::isfinite(laenge) ? laenge : GroessteLaenge; }
inline double SaettigeSumme(double a, double b) noexcept { return Saettige(a + b); }

inline bool IstEingeklappt(const UIElement& e) { return e.get_Eingeklappt(); }

// Arranges a child the panel leaves out.
inline void OrdneWeg(UIElement& e) { e.Arrange(0, 0, 0, 0); }

// The children snapshot of one pass; destruction gives it back.
class Kinderlauf {
 public:
  explicit Kinderlauf(Visual& panel)
      : stand_(panel.NimmKinderStand()),
        kinder_(stand_.get_Kinder() ? stand_.get_Kinder()->data() : nullptr),
        anzahl_(kinder_ ? stand_.get_Count() : 0) {}
  std::int32_t get_Count() const noexcept { return anzahl_; }
  // The child at index (0 to get_Count() - 1) when it is a UIElement, else null (a
  // bare visual). The snapshot's count never exceeds its array, so the walk reads
  // the array directly.
  UIElement* Element(std::int32_t index) const noexcept {
    auto* v = static_cast<Visual*>(kinder_[index]);
    return v && v->get_IstElement() ? static_cast<UIElement*>(v) : nullptr;
  }
  // The entry itself, element or not, without reading it.
  const ui::Visual* Roh(std::int32_t index) const noexcept { return static_cast<const ui::Visual*>(kinder_[index]); }
  template <class F>
  void FuerJedes(F&& f) const {
    for (std::int32_t i = 0; i < get_Count(); ++i)
      if (UIElement* e = Element(i)) f(*e);
  }

 private:
  KinderStand stand_;
  OstrelObject* const* kinder_;
  std::int32_t anzahl_;
};

}  // namespace ostrel::ui
