#pragma once
// The machinery of the tree walks: the children array, the frames kept on the
// per-thread stacks and the per-thread drawing state. Only the tree's .cpp files and
// tests include it.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/core/visual.h"
#include "ui/core/zahlenpaar.h"

namespace ostrel::ui {

// The children array and what keeps its entries alive: a snapshot holds the array (an
// aliasing pointer into this record), so a child removed while it is being walked
// lives until the walk lets the snapshot go.
struct Visual::Kinderfeld {
  std::vector<OstrelObject*> roh;
  std::vector<std::shared_ptr<Visual>> halt;
};

// A stack of frames that only grows (64, then doubling); callers hold indices, since a
// nested walk may grow it while a frame below is in use.
template <class T>
class Stapel {
 public:
  static constexpr std::int32_t Anfang = 64;

  std::int32_t Neu() {
    if (hoehe_ == static_cast<std::int32_t>(rahmen_.size()))
      rahmen_.resize(rahmen_.empty() ? Anfang : rahmen_.size() * 2);
    return hoehe_++;
  }
  T& operator[](std::int32_t i) noexcept { return rahmen_[static_cast<std::size_t>(i)]; }
  std::int32_t Hoehe() const noexcept { return hoehe_; }
  std::int32_t Kapazitaet() const noexcept { return static_cast<std::int32_t>(rahmen_.size()); }
  // Clears the top frame (its references go) and pops it.
  void Weg() noexcept { rahmen_[static_cast<std::size_t>(--hoehe_)] = T{}; }

 private:
  std::vector<T> rahmen_;
  std::int32_t hoehe_ = 0;
};

struct Visual::ZeichenRahmen {
  Visual* visual = nullptr;
  std::int32_t pushes = 0;
  std::int32_t naechstes = 0;
  std::int32_t tiefe = 0;
  bool gespiegelt = false;
  KinderStand stand;
  Matrix transform;  // to the root; culling mode only
  // The child drawn through this visual's scroll layer, when it has one.
  Visual* ebenenInhalt = nullptr;
};

struct Visual::TrefferRahmen {
  Visual* visual = nullptr;
  // A snapshot, not the bare array: a self-test that changes the tree copies the array,
  // so the entries still to be tested stay alive and in place.
  KinderStand kinder;
  double x = 0;
  double y = 0;
  std::int32_t index = 0;
  std::int32_t tiefe = 0;
};

struct Visual::AusdehnungsRahmen {
  Visual* visual = nullptr;
  Liste<OstrelObject*> kinder;
  std::int32_t index = 0;
  std::int32_t anzahl = 0;
  std::int32_t tiefe = 0;
  bool vollstaendig = true;
  bool ohne = false;
  bool eigen = true;
  Rect layout;
  Rect gezeichnet;
};

namespace detail {
// The visual whose arrange collects its children's dirty reports on this thread (one at
// a time) and the union of what they reported, in its own coordinates.
struct Sammlung {
  Visual* wer = nullptr;
  Rect bereich;
  bool voll = false;
};
inline constinit thread_local Sammlung sammlung;

// A report that reaches the collecting visual from one of its children.
[[gnu::always_inline]] inline void Sammle(Sammlung& s, const Rect& R) {
  if (R.IsEmpty()) return;
  if (!s.voll) {
    s.bereich = R;
    s.voll = true;
  } else if (!zahlenpaar::Vereinige(s.bereich, R)) {
    s.bereich = s.bereich.Union(R);
  }
}
}  // namespace detail

// The move of nearly every child a pass places: same size, into the collecting parent,
// no transform, neither it nor its parent mirrored, no seam asked. What the general way
// does then, without its tests: the subtree's cached extents at the old place and at
// the new one, in this order. Inline, so that an element's arrange ends without a call.
[[gnu::always_inline]] inline bool Visual::BewegeImSammler(double x, double y, double width, double height) {
  auto& s = detail::sammlung;
  if (!(eltern_ && eltern_ == s.wer && ausGueltig_ && linksNachRechts_ && !transformGesetzt_ &&
        eltern_->linksNachRechts_ && !eltern_->fragtNachKindern_))
    return false;
  using zahlenpaar::Vergleich;
  // A NaN anywhere goes the general way, with graphics::ZahlGleich's rule for it.
  if (zahlenpaar::Vergleiche(width, height, lage_.Width, lage_.Height) != Vergleich::Gleich) return false;
  switch (zahlenpaar::Vergleiche(x, y, lage_.X, lage_.Y)) {
    case Vergleich::Gleich: return true;
    case Vergleich::NaN: return false;
    case Vergleich::Anders: break;
  }
  const Rect& a = ausLayout_;
  detail::Sammle(s, {a.X + lage_.X, a.Y + lage_.Y, a.Width, a.Height});
  lage_ = {x, y, width, height};
  if (eltern_->ausGueltig_) eltern_->VerwirfAusdehnung();
  detail::Sammle(s, {a.X + x, a.Y + y, a.Width, a.Height});
  return true;
}

struct Visual::Zustand {
  std::unique_ptr<DrawingContext> kontext;
  std::int64_t durchgang = 0;
  std::int32_t tiefe = 0;
  std::int32_t uebersprungen = 0;
  std::vector<Rect> sichtbar = std::vector<Rect>(8);
  // The walk culls against sichtbar[sichtbarAb …]; a culled subtree walk puts its own
  // rectangles behind the ones in force and moves the start while it runs.
  std::int32_t sichtbarAb = 0;
  std::int32_t sichtbarAnzahl = 0;
  // Set by the renderer: scroll layers are used, and the viewers drawn through one
  // are added here.
  std::vector<Visual*>* ebenen = nullptr;
  Stapel<ZeichenRahmen> zeichen;
  Stapel<TrefferRahmen> treffer;
  Stapel<AusdehnungsRahmen> ausdehnung;
};

}  // namespace ostrel::ui
