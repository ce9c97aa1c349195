#pragma once
// The machinery of the tree walks: the children array, the frames kept on the
// per-thread stacks and the per-thread drawing state. Only the tree's .cpp files and
// tests include it.

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "ui/core/automation_daten.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/visual.h"
#include "ui/core/zahlenpaar.h"

namespace ostrel::ui {

// The children array and what keeps its entries alive: a snapshot holds the array (an
// aliasing pointer into this record), so a child removed while it is being walked
// lives until the walk lets the snapshot go.
// Subscribed from any thread; the lock is held only to swap the immutable list (never
// while a callback runs). A frame request is raised once per clean-to-dirty change.
// The dirty areas and the clip belong to the owner thread.
struct Visual::Selten {
  std::mutex anforderungsSperre;
  std::shared_ptr<const std::vector<Bildanforderung>> anforderungen;
  std::unique_ptr<Schmutzbereiche> bereiche;
  GeometryPtr randClip;
};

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
// a time) and the union of what they reported, in its own coordinates. Reports whose
// four edges are finite are joined as edges, the least left and top and the greatest
// right and bottom, which is exact and costs a few instructions; the union is made of
// them once, when the collection is sent. Others are joined into rest the careful way
// of Rect::Union.
struct Sammlung {
  Visual* wer = nullptr;
  double links = 0, oben = 0, rechts = 0, unten = 0;
  bool kanten = false;
  bool mitRest = false;
  Rect rest;

  bool get_Voll() const noexcept { return kanten || mitRest; }
  // The joined area, and nothing joined afterwards.
  Rect Nimm() noexcept {
    Rect R;
    if (kanten) R = {links, oben, rechts - links, unten - oben};
    if (mitRest) R = kanten ? rest.Union(R) : rest;
    kanten = mitRest = false;
    rest = {};
    return R;
  }
  // The edges of a rectangle that is not empty, all four finite. The collection's own
  // edge comes first in each comparison, as Rect::Union has it.
  [[gnu::always_inline]] void Kanten(double l, double t, double r, double b) noexcept {
    if (!kanten) {
      links = l, oben = t, rechts = r, unten = b;
      kanten = true;
      return;
    }
    links = links < l ? links : l;
    oben = oben < t ? oben : t;
    rechts = rechts > r ? rechts : r;
    unten = unten > b ? unten : b;
  }
};
inline constinit thread_local Sammlung sammlung;

// A report that reaches the collecting visual from one of its children.
[[gnu::always_inline]] inline void Sammle(Sammlung& s, const Rect& R) {
  if (R.IsEmpty()) return;
  const double r = R.Right(), b = R.Bottom();
  if (std::isfinite(R.X) && std::isfinite(R.Y) && std::isfinite(r) && std::isfinite(b)) [[likely]]
    return s.Kanten(R.X, R.Y, r, b);
  s.rest = s.mitRest ? s.rest.Union(R) : R;
  s.mitRest = true;
}
// The two reports of a subtree whose extents a (not empty) move from (ax, ay) to (nx, ny):
// false, with nothing joined, when an edge is not finite.
[[gnu::always_inline]] inline bool SammleVerschoben(Sammlung& s, const Rect& a, double ax, double ay, double nx,
                                                    double ny) {
#if defined(__SSE2__)
  using namespace zahlenpaar;
  const Paar ecke = _mm_loadu_pd(&a.X), mass = _mm_loadu_pd(&a.Width);
  const Paar altVorn = _mm_add_pd(ecke, Zwei(ax, ay)), altHinten = _mm_add_pd(altVorn, mass);
  const Paar neuVorn = _mm_add_pd(ecke, Zwei(nx, ny)), neuHinten = _mm_add_pd(neuVorn, mass);
  // Finite edges have a finite sum (or one that overflows, which only costs the
  // general way); the difference of a sum with itself is NaN otherwise.
  const Paar summe = _mm_add_pd(_mm_add_pd(altVorn, altHinten), _mm_add_pd(neuVorn, neuHinten));
  const Paar null = _mm_sub_pd(summe, summe);
  if (_mm_movemask_pd(_mm_cmpord_pd(null, null)) != 3) [[unlikely]]
    return false;
  Paar vorn = altVorn, hinten = altHinten;
  if (s.kanten) {
    vorn = _mm_min_pd(_mm_loadu_pd(&s.links), altVorn);  // the collection's edge first
    hinten = _mm_max_pd(_mm_loadu_pd(&s.rechts), altHinten);
  }
  _mm_storeu_pd(&s.links, _mm_min_pd(vorn, neuVorn));
  _mm_storeu_pd(&s.rechts, _mm_max_pd(hinten, neuHinten));
  s.kanten = true;
  return true;
#else
  const double al = a.X + ax, at = a.Y + ay, nl = a.X + nx, nt = a.Y + ny;
  const double ar = al + a.Width, ab = at + a.Height, nr = nl + a.Width, nb = nt + a.Height;
  for (const double k : {al, at, ar, ab, nl, nt, nr, nb})
    if (!std::isfinite(k)) return false;
  s.Kanten(al, at, ar, ab);
  s.Kanten(nl, nt, nr, nb);
  return true;
#endif
}
}  // namespace detail

// The move of nearly every child a pass places: same size, into the collecting parent,
// no transform, neither it nor its parent mirrored, no seam asked. What the general way
// does then, without its tests: the subtree's cached extents at the old place and at
// the new one, in this order. Inline, so that an element's arrange ends without a call.
[[gnu::always_inline]] inline bool Visual::BewegeImSammler(double x, double y, double width, double height) {
  auto& s = detail::sammlung;
  if (!(eltern_ && eltern_ == s.wer && ausGueltig_ && linksNachRechts_ && !transformGesetzt_ &&
        eltern_->linksNachRechts_ && !eltern_->fragtNachKindern_ && !Nahtstellen::Versetzt))
    return false;
  using zahlenpaar::Vergleich;
  // A NaN anywhere goes the general way, with graphics::ZahlGleich's rule for it.
  if (zahlenpaar::Vergleiche(width, height, lage_.Width, lage_.Height) != Vergleich::Gleich) return false;
  switch (zahlenpaar::Vergleiche(x, y, lage_.X, lage_.Y)) {
    case Vergleich::Gleich: return true;
    case Vergleich::NaN: return false;
    case Vergleich::Anders: break;
  }
  const Rect& a = ausGezeichnet_;
  // Both reports have the extents' size: empty, both are left out; an edge that is not
  // finite takes the general way.
  if (!a.IsEmpty() && !detail::SammleVerschoben(s, a, lage_.X, lage_.Y, x, y)) return false;
  lage_ = {x, y, width, height};
  AutomationBeobachtung::Beruehrt(*this, true);
  if (eltern_->ausGueltig_) eltern_->VerwirfAusdehnung();
  return true;
}

[[gnu::always_inline]] inline void Visual::SetzeLageGeprueft(double x, double y, double width, double height) {
  if (!BewegeImSammler(x, y, width, height)) SetzeLageAllgemein(x, y, width, height);
}

struct Visual::Zustand {
  Zustand() = default;
  Zustand(const Zustand&) = delete;
  Zustand& operator=(const Zustand&) = delete;
  // A thread's values freed late (the deferred-release round at thread end) may hold
  // element trees whose removal walks extents through this state; when this state goes
  // first, it frees them while it is still whole.
  ~Zustand();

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
