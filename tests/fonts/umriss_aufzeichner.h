#pragma once
// Outlines recorded as contours of segments, from our reader and from FreeType, and the
// comparison of the two: the same segments up to each contour's start point and closing line.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "fonts/glyph_outline_sink.h"

namespace ostrel::fonts::test {

struct Segment {
  char Art;  // 'L' line, 'Q' quadratic, 'C' cubic
  std::vector<double> P;  // control points, then the end point
};

struct Kontur {
  double StartX = 0, StartY = 0;
  std::vector<Segment> Segmente;
};

class Aufzeichner final : public IQuadraticGlyphOutlineSink {
 public:
  void MoveTo(double x, double y) override { k.push_back({x, y, {}}); }
  void LineTo(double x, double y) override { Neu('L', {x, y}); }
  void QuadraticTo(double cx, double cy, double x, double y) override { Neu('Q', {cx, cy, x, y}); }
  void CubicTo(double a, double b, double c, double d, double x, double y) override { Neu('C', {a, b, c, d, x, y}); }
  void Close() override { ++closes; }
  std::vector<Kontur> k;
  int closes = 0;

 private:
  void Neu(char art, std::vector<double> p) {
    if (k.empty()) k.push_back({});
    k.back().Segmente.push_back({art, std::move(p)});
  }
};

// Every contour closed by a line to its start where it does not end there, zero-length
// lines and empty contours dropped.
inline std::vector<Kontur> Normalisiere(const std::vector<Kontur>& roh) {
  std::vector<Kontur> aus;
  for (const Kontur& k : roh) {
    Kontur n{k.StartX, k.StartY, {}};
    double x = k.StartX, y = k.StartY;
    auto neu = [&](const Segment& s) {
      const double ex = s.P[s.P.size() - 2], ey = s.P.back();
      if (s.Art == 'L' && ex == x && ey == y) return;
      n.Segmente.push_back(s);
      x = ex;
      y = ey;
    };
    for (const Segment& s : k.Segmente) neu(s);
    neu({'L', {k.StartX, k.StartY}});
    if (!n.Segmente.empty()) aus.push_back(std::move(n));
  }
  return aus;
}

// How the oracle stores a coordinate we compute exactly; the identity where it stores
// every value as it is.
using Ablage = double (*)(double);
inline double Unveraendert(double x) { return x; }

inline bool Gleich(const Segment& a, const Segment& b, double tol, Ablage ablage) {
  if (a.Art != b.Art || a.P.size() != b.P.size()) return false;
  for (std::size_t i = 0; i < a.P.size(); ++i)
    if (std::fabs(ablage(a.P[i]) - b.P[i]) > tol) return false;
  return true;
}

inline std::string Text(const std::vector<Kontur>& k) {
  std::ostringstream o;
  for (const Kontur& c : k) {
    o << "M " << c.StartX << ' ' << c.StartY;
    for (const Segment& s : c.Segmente) {
      o << " | " << s.Art;
      for (double v : s.P) o << ' ' << v;
    }
    o << '\n';
  }
  return o.str();
}

inline bool GleicheKontur(const Kontur& a, const Kontur& b, double tol, Ablage ablage) {
  const auto& x = a.Segmente;
  const auto& y = b.Segmente;
  if (x.size() != y.size()) return false;
  for (std::size_t r = 0; r < y.size(); ++r) {
    bool passt = true;
    for (std::size_t i = 0; i < x.size() && passt; ++i) passt = Gleich(x[i], y[(i + r) % y.size()], tol, ablage);
    if (passt) return true;
  }
  return false;
}

// Empty when equal, else a description of the first difference. Contours are matched in
// order, and where that fails against any contour not yet matched: FreeType draws the
// accent of a seac glyph before its base, we draw the base first.
inline std::string Vergleiche(const std::vector<Kontur>& wir, const std::vector<Kontur>& ft, double tol,
                              Ablage ablage = Unveraendert) {
  const auto a = Normalisiere(wir), b = Normalisiere(ft);
  std::ostringstream o;
  if (a.size() != b.size()) {
    o << "Konturen " << a.size() << " statt " << b.size() << ":\n" << Text(a) << "FreeType:\n" << Text(b);
    return o.str();
  }
  std::vector<bool> benutzt(b.size());
  for (std::size_t c = 0; c < a.size(); ++c) {
    std::size_t treffer = b.size();
    if (!benutzt[c] && GleicheKontur(a[c], b[c], tol, ablage)) treffer = c;
    for (std::size_t d = 0; d < b.size() && treffer == b.size(); ++d)
      if (!benutzt[d] && GleicheKontur(a[c], b[d], tol, ablage)) treffer = d;
    if (treffer == b.size()) {
      o << "Kontur " << c << " weicht ab:\n" << Text({a[c]}) << "FreeType:\n" << Text({b[c]});
      return o.str();
    }
    benutzt[treffer] = true;
  }
  return {};
}

}  // namespace ostrel::fonts::test
