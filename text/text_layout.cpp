/*
 * Turns text indices into caret and selection rectangles, and points back into text indices. A
 * UTF-16 index goes through CodepunktVon to a code point, ZeileVonCp finds its line and CaretX its
 * edge; IndexBei runs the other way and leaves through Utf16Index. The methods only read the
 * layout. Without lines, Caret gives an empty rectangle, IndexBei gives 0 and Auswahl appends
 * nothing.
 */
#include "text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fehler.h"

namespace ostrel::text {

namespace {
// Edges and spans closer than this count as touching or empty.
constexpr double Beruehrung = 1e-6;
constexpr double HoechstesX = 1e12;
}  // namespace

int TextLayout::ZeileVonCp(int cp) const {
  if (Zeilen.empty()) return 0;
  int lo = 0, hi = static_cast<int>(Zeilen.size()) - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (cp < Zeilen[mid].Start) hi = mid - 1;
    else lo = mid;
  }
  return lo;
}

int TextLayout::GraphemAnfang(int cp) const {
  if (cp <= 0) return cp;
  while (cp > 0 && cp < Anzahl && !Graphemanfang[cp]) --cp;
  return cp;
}

// The leading edge of cp, which is the right one in right-to-left text. At the line's end it is
// the trailing edge of the last code point.
double TextLayout::CaretX(const TextZeile& zeile, int cp) const {
  const int ende = zeile.Start + zeile.Laenge;
  if (cp >= zeile.Start && cp < ende) return RechtsNachLinksFlags[cp] ? RechteKante[cp] : LinkeKante[cp];
  if (zeile.Laenge == 0) return zeile.X;
  const int vorher = ende - 1;
  return RechtsNachLinksFlags[vorher] ? LinkeKante[vorher] : RechteKante[vorher];
}

graphics::Rect TextLayout::Caret(int index) const {
  if (Zeilen.empty()) return {};  // a layout not made by the formatter
  index = std::clamp(index, 0, Textlaenge());
  const int cp = GraphemAnfang(CodepunktVon[index]);
  const TextZeile& z = Zeilen[ZeileVonCp(cp)];
  return {CaretX(z, cp), z.Y, 0, z.Hoehe};
}

int TextLayout::IndexBei(double x, double y) const {
  if (Zeilen.empty()) return 0;
  if (std::isnan(x)) x = 0;
  // An infinite x would make every distance below infinite, and the line start would always win.
  x = std::clamp(x, -HoechstesX, HoechstesX);
  if (std::isnan(y)) y = 0;
  std::size_t k = 0;
  while (k + 1 < Zeilen.size() && !(Zeilen[k].Y + Zeilen[k].Hoehe > y)) ++k;
  const TextZeile& z = Zeilen[k];
  int j = z.Start + z.Laenge;
  bool entfernt = false;
  while (j > z.Start && HarterUmbruch[j - 1]) {
    --j;
    entfernt = true;
  }
  // Without a break of its own the line ended by wrapping: the wrap position belongs to
  // the next line, so the last candidate is the line's last cluster.
  if (!entfernt && k + 1 < Zeilen.size() && z.Laenge > 0) j = GraphemAnfang(z.Start + z.Laenge - 1);
  int beste = z.Start;
  double abstand = std::numeric_limits<double>::infinity();
  for (int c = z.Start; c <= j; ++c) {
    if (c < Anzahl && !Graphemanfang[c]) continue;
    const double d = std::abs(CaretX(z, c) - x);
    if (d < abstand) {
      abstand = d;
      beste = c;
    }
  }
  return Utf16Index[beste];
}

void TextLayout::Auswahl(int a, int b, std::vector<graphics::Rect>* ziel) const {
  if (ziel == nullptr) throw NullArgumentFehler("ziel");
  if (Zeilen.empty()) return;
  a = std::clamp(a, 0, Textlaenge());
  b = std::clamp(b, 0, Textlaenge());
  int s = CodepunktVon[std::min(a, b)], e = CodepunktVon[std::max(a, b)];
  if (s >= e) return;
  for (int k = ZeileVonCp(s); k < static_cast<int>(Zeilen.size()) && Zeilen[k].Start < e; ++k) {
    const TextZeile& z = Zeilen[k];
    // Reset per line, so a span never merges into a rectangle of an earlier line or one the caller
    // already had in the list.
    bool angefangen = false;
    const int bis = std::min(e, z.Start + z.Laenge);
    for (int c = std::max(s, z.Start); c < bis; ++c) {
      const double l = LinkeKante[c], r = RechteKante[c];
      if (!(r - l > Beruehrung)) continue;
      if (angefangen) {
        graphics::Rect& letztes = ziel->back();
        const double ll = letztes.X, lr = letztes.X + letztes.Width;
        if (l <= lr + Beruehrung && r >= ll - Beruehrung) {
          const double nl = std::min(ll, l), nr = std::max(lr, r);
          letztes.X = nl;
          letztes.Width = nr - nl;
          continue;
        }
      }
      ziel->push_back({l, z.Y, r - l, z.Hoehe});
      angefangen = true;
    }
  }
}

}  // namespace ostrel::text
