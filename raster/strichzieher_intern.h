#pragma once
// Widens flattened contours into the outline of a stroke: a union of convex pieces (one
// quadrilateral per segment, one piece per join and cap), each its own closed contour
// of non-negative orientation, so the nonzero fill never lets overlaps cancel. A solid
// closed convex contour whose inside survives the stroke (a border, a ring) becomes one
// ring instead, its outer outline with the joins and its inner one reversed: the same
// area, with a handful of edges where the pieces have four per segment, and edge pixels
// covered by the exact union rather than the sum of overlapping pieces. Works in device
// space with one width; all lists are reused from stroke to stroke.

#include <cstdint>
#include <vector>

#include "graphics/stift.h"
#include "raster/konturen_intern.h"

namespace ostrel::raster {

class Strichzieher {
 public:
  static constexpr std::int32_t HoechstensPunkte = 1'000'000;
  static constexpr std::int64_t HoechstensStriche = 1'000'000;
  static constexpr double GroessteBreite = 10'000'000;

  struct P {
    double X = 0, Y = 0;
  };

  Strichzieher() = default;

  // A stroke that passes a limit leaves the output empty.
  void Erzeuge(const Konturen& eingabe, const graphics::Pen& stift, Konturen& ausgabe, double breite);

 private:
  void Polylinie(const std::vector<P>& p, bool geschlossen);
  // The ring of a closed convex contour; false, with nothing written, for any other.
  bool Ring(const std::vector<P>& p);
  // The outer outline's points at corner b between unit directions e and f; m as in
  // Verbindung (the outer side's offset along the left normal).
  void Aussenecke(P b, P e, P f, double m);
  void Stricheln(bool geschlossen, double w);
  void Viereck(P a, P b);
  // d: the unit direction from a to b.
  void Viereck(P a, P b, P d);
  // The join at b of the segments with unit directions e (into b) and f (out of b).
  void Verbindung(P b, P e, P f);
  // The miter tip at b between the outer offset points o and t, when within the limit.
  bool Gehrung(P b, P o, P t, P& spitze) const;
  void Kappe(P p, P d);
  void Punktkappe(P p);
  void Kreis(P c);
  // The join circle's number of corners: its chords stay within 0.1 pixel.
  int Ecken() const;
  void Polygon(const P* ecken, int k);
  static void Entdopple(std::vector<P>& p);
  static P Richtung(P a, P b) noexcept;
  bool Voll();

  std::vector<P> arbeit_;
  std::vector<P> strich_;
  std::vector<P> kreis_;
  std::vector<P> kopie_;
  std::vector<P> richtungen_;
  std::vector<P> innen_;
  Konturen* aus_ = nullptr;
  const graphics::Pen* stift_ = nullptr;
  double h_ = 0;
  bool voll_ = false;
  std::int64_t striche_ = 0;
};

}  // namespace ostrel::raster
