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

// A saturated running sum of lengths that are finite and not negative, as desired
// sizes are. It keeps the plain sum and holds it at the largest double only where it
// is read: once the plain sum overflows it stays infinite, which reads as the largest
// double, exactly what the sum saturated at every step holds. A walk over many
// children then carries one addition from child to child, not an addition and a
// select.
class Laufsumme {
 public:
  double get_Wert() const noexcept { return Saettige(roh_); }
  // The value with x added (x finite and not negative), without adding it.
  double Mit(double x) const noexcept { return Saettige(roh_ + x); }
  void Dazu(double x) noexcept { roh_ += x; }

 private:
  double roh_ = 0;
};

inline bool IstEingeklappt(const UIElement& e) { return e.get_Eingeklappt(); }

// Arranges a child the panel leaves out.
inline void OrdneWeg(UIElement& e) { e.Arrange(0, 0, 0, 0); }

// The children snapshot of one pass; destruction gives it back. With it the panel's
// mirror of the children (ui/core/kinderspiegel.h), which serves while no child was
// added or removed since the pass began; after such a change the pass reads the
// children themselves, as the mirror's places no longer match the snapshot.
class Kinderlauf {
 public:
  explicit Kinderlauf(Visual& panel)
      : stand_(panel.NimmKinderStand()),
        kinder_(stand_.get_Kinder() ? stand_.get_Kinder()->data() : nullptr),
        anzahl_(kinder_ ? stand_.get_Count() : 0),
        panel_(panel),
        spiegel_(panel.NimmKinderspiegel()),
        wechsel_(panel.get_KinderWechsel()) {}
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

  bool get_SpiegelGilt() const noexcept { return panel_.get_KinderWechsel() == wechsel_; }
  // Child index measured with (w, h), with Measure's result: a child whose last measure
  // had this constraint and is still valid would return at once, so it is not called
  // (nor read). What the panel reads of the child afterwards is returned (valid until
  // the next call); null for a bare visual.
  const Spiegeleintrag* Miss(std::int32_t index, double w, double h) {
    return MissVorgegeben(index, Vorgabe(w), Vorgabe(h));
  }
  // A length as Measure keeps it in its constraint (NaN and negative lengths are 0), so
  // that equal constraints compare equal.
  static double Vorgabe(double laenge) noexcept { return laenge >= 0 ? laenge : 0; }
  // Miss for a constraint whose lengths have been through Vorgabe already: a panel that
  // measures many children with the same lengths makes them once.
  const Spiegeleintrag* MissVorgegeben(std::int32_t index, double w, double h) {
    if (get_SpiegelGilt()) [[likely]] {
      const Spiegeleintrag& s = spiegel_[index];
      if (Haelt(s, w, h)) return &s;
    }
    UIElement* e = Element(index);
    if (!e) return nullptr;
    e->Measure(w, h);
    return Stand(index);
  }
  // Whether a child with entry s would return from Measure(w, h) at once (w and h
  // through Vorgabe). Plain comparisons: such a constraint is never NaN, the
  // constraint of an entry without a valid measure always is.
  static bool Haelt(const Spiegeleintrag& s, double w, double h) noexcept {
    return s.Vorgabe.Width == w && s.Vorgabe.Height == h;
  }
  // The mirror while it matches the children, else null: a panel may read it directly
  // as long as no code of the children runs.
  const Spiegeleintrag* get_Spiegel() const noexcept { return get_SpiegelGilt() ? spiegel_ : nullptr; }
  // Measures every child with (w, h), both through Vorgabe already, and gives f the
  // entry of each element in child order, with the panel's running state z, which it
  // returns. A run of children whose entries hold the constraint is walked in a function
  // of its own that calls nothing, so z stays in registers there: across a call no
  // double can stay in one, and a sum kept in memory or moved through an integer
  // register costs each child the latency of the round trip. f must not run code of
  // the children.
  template <class Z, class F>
  Z MissAlle(double w, double h, Z z, const F& f) {
    std::int32_t i = 0;
    while (i < anzahl_) {
      if (const Spiegeleintrag* s = get_Spiegel()) [[likely]] {
        i = SaubererLauf(s, i, anzahl_, w, h, z, f);
        if (i == anzahl_) break;
      }
      if (const Spiegeleintrag* e = MissVorgegeben(i, w, h)) f(z, *e);
      ++i;
    }
    return z;
  }
  // Child index when Miss or Stand gave an entry for it (so it is an element).
  UIElement& Kind(std::int32_t index) const noexcept { return *static_cast<UIElement*>(kinder_[index]); }
  // The desired size of child index, for which Miss or Stand gave an entry, read anew
  // (the child's own code may have measured it since).
  const graphics::Size& Wunsch(std::int32_t index) {
    if (get_SpiegelGilt()) [[likely]]
      return spiegel_[index].Wunsch;
    return Kind(index).get_Wunschgroesse();
  }
  // What the panel reads of child index (desired size, collapsed), without measuring;
  // null for a bare visual.
  const Spiegeleintrag* Stand(std::int32_t index) {
    if (get_SpiegelGilt()) [[likely]] {
      const Spiegeleintrag& s = spiegel_[index];
      return s.IstElement ? &s : nullptr;
    }
    UIElement* e = Element(index);
    if (!e) return nullptr;
    kopie_ = {e->get_Messvorgabe(), e->get_Wunschgroesse(), e->get_Eingeklappt(), true};
    return &kopie_;
  }

 private:
  KinderStand stand_;
  OstrelObject* const* kinder_;
  std::int32_t anzahl_;
  Visual& panel_;
  const Spiegeleintrag* spiegel_;
  std::uint64_t wechsel_;
  Spiegeleintrag kopie_;

  template <class Z, class F>
  [[gnu::noinline]] static std::int32_t SaubererLauf(const Spiegeleintrag* s, std::int32_t i, std::int32_t n,
                                                     double w, double h, Z& z, const F& f) {
    Z lokal = z;
    for (; i < n && Haelt(s[i], w, h); ++i) f(lokal, s[i]);
    z = lokal;
    return i;
  }
};

}  // namespace ostrel::ui
