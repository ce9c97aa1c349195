#pragma once
// Two doubles at once for the arrange of a moved child: the tests of its slot, the
// layout rounding of its corner pair and the comparisons of its place. Every operation here is the exact IEEE
// one the scalar rules name (the same additions, comparisons and selections lane by
// lane), so results are bit for bit those of UIElement::AufPixel at scale 1; with SSE2
// each pair costs one instruction where the scalar form costs two and a branch.

#include <cmath>

#include "graphics/geometrie.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrel::ui::zahlenpaar {

#if defined(__SSE2__)

// A pair (first, second): x and y, or width and height.
using Paar = __m128d;
[[gnu::always_inline]] inline Paar Zwei(double erstes, double zweites) noexcept { return _mm_set_pd(zweites, erstes); }
[[gnu::always_inline]] inline double Erstes(Paar p) noexcept { return _mm_cvtsd_f64(p); }
[[gnu::always_inline]] inline double Zweites(Paar p) noexcept { return _mm_cvtsd_f64(_mm_unpackhi_pd(p, p)); }
// Lanes that are finite and not negative, as an all-ones mask.
[[gnu::always_inline]] inline Paar NichtNegativUndEndlich(Paar v) noexcept {
  return _mm_and_pd(_mm_cmpge_pd(v, _mm_setzero_pd()), _mm_cmplt_pd(v, _mm_set1_pd(INFINITY)));
}
[[gnu::always_inline]] inline Paar Waehle(Paar maske, Paar ja, Paar nein) noexcept {
  return _mm_or_pd(_mm_and_pd(maske, ja), _mm_andnot_pd(maske, nein));
}

// Half away from zero on both lanes: below 2^52, adding and taking away 2^52 rounds
// the magnitude to the nearest integer with ties to even, and a tie that went down is
// raised; magnitudes from 2^52 on (integral already) and what is not finite stay.
[[gnu::always_inline]] inline __m128d RundeHalbWeg(__m128d x) noexcept {
  const __m128d zeichen = _mm_set1_pd(-0.0);
  const __m128d grenze = _mm_set1_pd(0x1p52);
  const __m128d a = _mm_andnot_pd(zeichen, x);
  const __m128d klein = _mm_cmplt_pd(a, grenze);
  __m128d r = _mm_sub_pd(_mm_add_pd(a, grenze), grenze);
  r = _mm_add_pd(r, _mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(r, a), _mm_set1_pd(-0.5)), _mm_set1_pd(1.0)));
  r = _mm_or_pd(r, _mm_and_pd(x, zeichen));  // r has no sign of its own: copysign
  return _mm_or_pd(_mm_and_pd(klein, r), _mm_andnot_pd(klein, x));
}

// Lanes that are whole numbers of magnitude below 2^31 (which NaN, infinities and
// larger magnitudes are not): they survive the way through a 32-bit integer unchanged.
[[gnu::always_inline]] inline bool BeideGanz(Paar v) noexcept {
  return _mm_movemask_pd(_mm_cmpeq_pd(_mm_cvtepi32_pd(_mm_cvttpd_epi32(v)), v)) == 3;
}

// The rounded slot at scale 1: corners rounded, width and height their difference,
// a difference that is negative or not finite 0.
[[gnu::always_inline]] inline graphics::Rect RundeBeiEins(double x, double y, double w, double h) noexcept {
  const Paar ort = Zwei(x, y), ende = _mm_add_pd(ort, Zwei(w, h));
  // Whole corners round to themselves (-0 included), so the common slot of whole
  // pixels skips the rounding; everything else takes it.
  Paar ecke = ort, gegen = ende;
  if (!(BeideGanz(ort) && BeideGanz(ende))) [[unlikely]] {
    ecke = RundeHalbWeg(ort);
    gegen = RundeHalbWeg(ende);
  }
  __m128d masse = _mm_sub_pd(gegen, ecke);
  masse = _mm_and_pd(masse, NichtNegativUndEndlich(masse));
  graphics::Rect r;
  _mm_storeu_pd(&r.X, ecke);
  _mm_storeu_pd(&r.Width, masse);
  return r;
}

// (a0, a1) against (b0, b1): Gleich when both pairs are equal by ==, Anders when not,
// NaN when any of the four is NaN (where graphics::ZahlGleich has its own rule).
enum class Vergleich { Gleich, Anders, NaN };
[[gnu::always_inline]] inline Vergleich Vergleiche(double a0, double a1, double b0, double b1) noexcept {
  const __m128d a = Zwei(a0, a1), b = Zwei(b0, b1);
  if (_mm_movemask_pd(_mm_cmpunord_pd(a, b)) != 0) [[unlikely]]
    return Vergleich::NaN;
  return _mm_movemask_pd(_mm_cmpeq_pd(a, b)) == 3 ? Vergleich::Gleich : Vergleich::Anders;
}

#else

enum class Vergleich { Gleich, Anders, NaN };
[[gnu::always_inline]] inline Vergleich Vergleiche(double a0, double a1, double b0, double b1) noexcept {
  if (a0 != a0 || a1 != a1 || b0 != b0 || b1 != b1) return Vergleich::NaN;
  return a0 == b0 && a1 == b1 ? Vergleich::Gleich : Vergleich::Anders;
}

#endif

}  // namespace ostrel::ui::zahlenpaar
