#include "raster/strichzieher_intern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel::raster {

using graphics::PenLineCap;
using graphics::PenLineJoin;

namespace {
constexpr double Doppelt = 1e-9;
}

bool Strichzieher::Voll() {
  if (!voll_ && aus_->get_Punktzahl() > HoechstensPunkte) voll_ = true;
  return voll_;
}

Strichzieher::P Strichzieher::Richtung(P a, P b) noexcept {
  const double dx = b.X - a.X, dy = b.Y - a.Y, l = std::hypot(dx, dy);
  if (!(l > 0)) return {0, 0};
  return {dx / l, dy / l};
}

void Strichzieher::Entdopple(std::vector<P>& p) {
  if (p.empty()) return;
  std::size_t n = 1;
  for (std::size_t i = 1; i < p.size(); ++i) {
    const double dx = p[i].X - p[n - 1].X, dy = p[i].Y - p[n - 1].Y;
    // The length is never below the longer leg, so a long leg settles it unmeasured.
    if (std::fabs(dx) > Doppelt || std::fabs(dy) > Doppelt || !(std::hypot(dx, dy) <= Doppelt)) p[n++] = p[i];
  }
  p.resize(n);
}

void Strichzieher::Polygon(const P* e, int k) {
  if (Voll()) return;
  double flaeche = 0;
  for (int i = 0; i < k; ++i) {
    const P a = e[i], b = e[(i + 1) % k];
    flaeche += a.X * b.Y - b.X * a.Y;
  }
  const std::int32_t erster = aus_->get_Punktzahl();
  if (flaeche >= 0)
    for (int i = 0; i < k; ++i) aus_->Punkt(e[i].X, e[i].Y);
  else
    for (int i = k - 1; i >= 0; --i) aus_->Punkt(e[i].X, e[i].Y);
  aus_->BeendeKontur(erster, true);
  Voll();
}

void Strichzieher::Viereck(P a, P b) { Viereck(a, b, Richtung(a, b)); }

void Strichzieher::Viereck(P a, P b, P d) {
  const P n{-d.Y * h_, d.X * h_};
  const P e[4] = {{a.X + n.X, a.Y + n.Y}, {b.X + n.X, b.Y + n.Y}, {b.X - n.X, b.Y - n.Y}, {a.X - n.X, a.Y - n.Y}};
  Polygon(e, 4);
}

int Strichzieher::Ecken() const {
  if (!(h_ > 0.1)) return 8;
  return static_cast<int>(std::clamp(std::ceil(std::numbers::pi / std::acos(1 - 0.1 / h_)), 8.0, 256.0));
}

void Strichzieher::Kreis(P c) {
  if (Voll()) return;
  const int n = Ecken();
  kreis_.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double w = 2 * std::numbers::pi * i / n;
    kreis_[i] = {c.X + h_ * std::cos(w), c.Y + h_ * std::sin(w)};
  }
  Polygon(kreis_.data(), n);
}

bool Strichzieher::Gehrung(P b, P o, P t, P& spitze) const {
  const P v{o.X + t.X - 2 * b.X, o.Y + t.Y - 2 * b.Y};
  const double la = std::hypot(v.X, v.Y);
  if (!(la > 1e-12)) return false;
  const double cb = ((o.X - b.X) * v.X + (o.Y - b.Y) * v.Y) / (la * h_);
  if (!(cb > 1e-12 && 1 / cb <= stift_->get_MiterLimit())) return false;
  const double s = h_ / cb / la;
  spitze = {b.X + v.X * s, b.Y + v.Y * s};
  return true;
}

void Strichzieher::Verbindung(P b, P e, P f) {
  const double kreuz = e.X * f.Y - e.Y * f.X, punkt = e.X * f.X + e.Y * f.Y;
  if (std::fabs(kreuz) < 1e-9 && punkt > 0) return;
  if (stift_->get_LineJoin() == PenLineJoin::Round) {
    Kreis(b);
    return;
  }
  const double m = kreuz > 0 ? -h_ : h_;
  const P o{b.X + m * -e.Y, b.Y + m * e.X};
  const P t{b.X + m * -f.Y, b.Y + m * f.X};
  P spitze;
  if (stift_->get_LineJoin() == PenLineJoin::Miter && Gehrung(b, o, t, spitze)) {
    const P ecken[4] = {b, o, spitze, t};
    Polygon(ecken, 4);
    return;
  }
  const P ecken[3] = {b, o, t};
  Polygon(ecken, 3);
}

void Strichzieher::Kappe(P p, P d) {
  switch (stift_->get_LineCap()) {
    case PenLineCap::Square: Viereck(p, {p.X + d.X * h_, p.Y + d.Y * h_}); break;
    case PenLineCap::Round: Kreis(p); break;
    default: break;
  }
}

void Strichzieher::Punktkappe(P p) {
  switch (stift_->get_LineCap()) {
    case PenLineCap::Square: {
      const P e[4] = {{p.X - h_, p.Y - h_}, {p.X + h_, p.Y - h_}, {p.X + h_, p.Y + h_}, {p.X - h_, p.Y + h_}};
      Polygon(e, 4);
      break;
    }
    case PenLineCap::Round: Kreis(p); break;
    default: break;
  }
}

void Strichzieher::Polylinie(const std::vector<P>& quelle, bool geschlossen) {
  kopie_.assign(quelle.begin(), quelle.end());
  Entdopple(kopie_);
  const std::vector<P>& p = kopie_;
  const std::size_t n = p.size();
  if (n == 0) return;
  if (n == 1) {
    if (!geschlossen) Punktkappe(p[0]);
    return;
  }
  const std::size_t strecken = geschlossen ? n : n - 1;
  // Each segment's direction once, for its piece and both joins at its ends.
  richtungen_.resize(strecken);
  for (std::size_t i = 0; i < strecken; ++i) richtungen_[i] = Richtung(p[i], p[(i + 1) % n]);
  const std::vector<P>& d = richtungen_;
  for (std::size_t i = 0; i < strecken && !voll_; ++i) Viereck(p[i], p[(i + 1) % n], d[i]);
  if (geschlossen) {
    for (std::size_t j = 0; j < n && !voll_; ++j) Verbindung(p[j], d[(j + n - 1) % n], d[j]);
  } else {
    for (std::size_t j = 1; j + 1 < n && !voll_; ++j) Verbindung(p[j], d[j - 1], d[j]);
    if (!voll_) Kappe(p[0], Richtung(p[1], p[0]));
    if (!voll_) Kappe(p[n - 1], Richtung(p[n - 2], p[n - 1]));
  }
}

void Strichzieher::Aussenecke(P b, P e, P f, double m) {
  const double kreuz = e.X * f.Y - e.Y * f.X, punkt = e.X * f.X + e.Y * f.Y;
  const P o{b.X + m * -e.Y, b.Y + m * e.X};
  const P t{b.X + m * -f.Y, b.Y + m * f.X};
  if (std::fabs(kreuz) < 1e-9) {
    aus_->Punkt((o.X + t.X) / 2, (o.Y + t.Y) / 2);
    return;
  }
  const PenLineJoin art = stift_->get_LineJoin();
  // The miter's test and tip without a root: cos²(θ/2) = (1 + e·f) / 2 against the
  // limit squared, the tip b + (o − b + t − b) / (1 + e·f). o and t lie on the way to
  // and from it.
  const double grenze = stift_->get_MiterLimit();
  if (art == PenLineJoin::Miter && grenze > 0 && (1 + punkt) / 2 * (grenze * grenze) >= 1) {
    const double k = 1 / (1 + punkt);
    aus_->Punkt(b.X + (o.X + t.X - 2 * b.X) * k, b.Y + (o.Y + t.Y - 2 * b.Y) * k);
    return;
  }
  aus_->Punkt(o.X, o.Y);
  if (art == PenLineJoin::Round) {
    // The arc from o to t in steps no longer than the join circle's chords.
    const int n = Ecken();
    const double winkel = std::atan2(std::fabs(kreuz), punkt);
    const int schritte = static_cast<int>(std::ceil(winkel * n / (2 * std::numbers::pi)));
    const double w = (kreuz > 0 ? winkel : -winkel) / schritte, c = std::cos(w), s = std::sin(w);
    double vx = o.X - b.X, vy = o.Y - b.Y;
    for (int i = 1; i < schritte; ++i) {
      const double x = vx * c - vy * s;
      vy = vx * s + vy * c;
      vx = x;
      aus_->Punkt(b.X + vx, b.Y + vy);
    }
  }
  aus_->Punkt(t.X, t.Y);
}

bool Strichzieher::Ring(const std::vector<P>& p) {
  const std::size_t n = p.size();
  if (n < 3) return false;
  richtungen_.resize(n);
  // A plain root: the points are deduplicated and at most 10^7 from the origin, so the
  // squares neither vanish nor overflow, and hypot's care costs a fifth of the ring.
  for (std::size_t i = 0; i < n; ++i) {
    const P a = p[i], b = p[(i + 1) % n];
    const double dx = b.X - a.X, dy = b.Y - a.Y, l = std::sqrt(dx * dx + dy * dy);
    richtungen_[i] = {dx / l, dy / l};
  }
  const std::vector<P>& d = richtungen_;
  // Convex: every corner turns the same way or goes straight on, and the directions
  // turn round once, their y changing sign twice (a star turns the same way but more
  // often).
  int seite = 0, wechsel = 0, letztes = 0, erstes = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const P e = d[(j + n - 1) % n], f = d[j];
    const double kreuz = e.X * f.Y - e.Y * f.X;
    if (std::fabs(kreuz) < 1e-9) {
      if (!(e.X * f.X + e.Y * f.Y > 0)) return false;
    } else {
      const int s = kreuz > 0 ? 1 : -1;
      if (seite == 0) seite = s;
      if (s != seite) return false;
    }
    const int y = f.Y > 0 ? 1 : (f.Y < 0 ? -1 : 0);
    if (y == 0) continue;
    if (letztes != 0 && y != letztes) ++wechsel;
    if (erstes == 0) erstes = y;
    letztes = y;
  }
  if (letztes != erstes) ++wechsel;
  if (seite == 0 || wechsel != 2) return false;
  // The inner outline: at each corner the point h from both sides' lines. Each side
  // must keep a length there, else the stroke swallows part of the inside and its
  // inner edge is not this polygon.
  const double m = seite > 0 ? -h_ : h_;
  innen_.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    const P e = d[(j + n - 1) % n], f = d[j];
    const double k = -m / (1 + e.X * f.X + e.Y * f.Y);
    innen_[j] = {p[j].X + k * (-e.Y - f.Y), p[j].Y + k * (e.X + f.X)};
  }
  for (std::size_t i = 0; i < n; ++i) {
    const P a = innen_[i], b = innen_[(i + 1) % n];
    if (!((b.X - a.X) * d[i].X + (b.Y - a.Y) * d[i].Y > 0)) return false;
  }
  // The outer outline turns as the contour does: in order when that is the positive
  // way, as every piece is written, and the inner one the other way round.
  const std::int32_t aussen = aus_->get_Punktzahl();
  // One turn round in all, so the round joins' arcs add up to one join circle at most.
  for (std::size_t j = 0; j < n; ++j) Aussenecke(p[j], d[(j + n - 1) % n], d[j], m);
  if (seite < 0) aus_->KehreUm(aussen);
  aus_->BeendeKontur(aussen, true);
  const std::int32_t innenErster = aus_->get_Punktzahl();
  if (seite > 0)
    for (std::size_t j = n; j-- > 0;) aus_->Punkt(innen_[j].X, innen_[j].Y);
  else
    for (std::size_t j = 0; j < n; ++j) aus_->Punkt(innen_[j].X, innen_[j].Y);
  aus_->BeendeKontur(innenErster, true);
  Voll();
  return true;
}

void Strichzieher::Stricheln(bool geschlossen, double w) {
  const auto& muster = stift_->get_DashArray();
  const std::size_t zahl = muster.size();
  double l = 0;
  for (double d : muster) l += d * w;
  if (zahl % 2 == 1) l = 2 * l;
  double o = std::fmod(stift_->get_DashOffset() * w, l);
  if (o < 0) o += l;
  auto laenge = [&](std::size_t k) { return muster[k % zahl] * w; };
  std::size_t k = 0;
  std::size_t vorbei = 0;
  for (std::size_t i = 0; i < 2 * zahl; ++i) {
    if (laenge(k) > o) break;
    o -= laenge(k);
    k = (k + 1) % zahl;
    ++vorbei;
  }
  bool unten = vorbei % 2 == 0;
  double r = laenge(k) - o;
  const std::vector<P>& p = arbeit_;
  const std::size_t n = p.size();
  strich_.clear();
  if (n == 0) return;
  if (unten) strich_.push_back(p[0]);
  const std::size_t strecken = geschlossen ? n : n - 1;
  for (std::size_t i = 0; i < strecken && !voll_; ++i) {
    const P a = p[i], b = p[(i + 1) % n];
    const double sl = std::hypot(b.X - a.X, b.Y - a.Y);
    double pos = 0;
    while (!voll_ && r < sl - pos) {
      if (++striche_ > HoechstensStriche) {
        voll_ = true;
        return;
      }
      pos += r;
      const P q{a.X + (b.X - a.X) * pos / sl, a.Y + (b.Y - a.Y) * pos / sl};
      if (unten) {
        strich_.push_back(q);
        Polylinie(strich_, false);
        strich_.clear();
      } else {
        strich_.clear();
        strich_.push_back(q);
      }
      k = (k + 1) % zahl;
      unten = !unten;
      r = laenge(k);
    }
    r -= sl - pos;
    if (unten) strich_.push_back(b);
  }
  if (!voll_ && unten && !strich_.empty()) Polylinie(strich_, false);
}

void Strichzieher::Erzeuge(const Konturen& eingabe, const graphics::Pen& stift, Konturen& ausgabe, double breite) {
  ausgabe.Leere();
  aus_ = &ausgabe;
  stift_ = &stift;
  voll_ = false;
  striche_ = 0;
  h_ = std::min(breite, GroessteBreite) / 2;
  if (!(h_ > 0)) return;
  double summe = 0;
  for (double d : stift.get_DashArray()) summe += d;
  const bool gestrichelt = !stift.get_DashArray().empty() && summe * breite >= 0.1;
  const float* x = eingabe.X();
  const float* y = eingabe.Y();
  for (const Konturen::Kontur& k : eingabe.get_Konturen()) {
    arbeit_.clear();
    for (std::int32_t i = k.Erster; i < k.Erster + k.Anzahl; ++i) arbeit_.push_back({x[i], y[i]});
    Entdopple(arbeit_);
    if (k.Geschlossen && arbeit_.size() > 1 &&
        std::hypot(arbeit_.back().X - arbeit_.front().X, arbeit_.back().Y - arbeit_.front().Y) <= Doppelt)
      arbeit_.pop_back();
    if (gestrichelt)
      Stricheln(k.Geschlossen, breite);
    else if (!k.Geschlossen || !Ring(arbeit_))
      Polylinie(arbeit_, k.Geschlossen);
    if (voll_) break;
  }
  if (voll_) ausgabe.Leere();
}

}  // namespace ostrel::raster
