// The loop filters' side of the frame state: the transform size of every 4x4 unit per
// plane, the drive of the three post filters, and the deblocking filter.
#include <algorithm>
#include <cstdlib>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/prozessor.h"
#include "imaging/av1/av1_groessen_intern.h"
#include "imaging/av1/av1_lanen_intern.h"
#include "imaging/av1/av1_pfad_intern.h"
#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "imaging/av1/av1_werkzeuge.h"

namespace ostrel::imaging {

using av1_hilfen::Z;

namespace {
thread_local Av1Pfad pfad_ = Av1Pfad::Schnell;
}  // namespace

void SetzeAv1Pfad(Av1Pfad pfad) noexcept { pfad_ = pfad; }
Av1Pfad Av1PfadJetzt() noexcept { return pfad_; }

bool Av1Avx2Lanes() noexcept {
#if OSTREL_AV1_AVX2_MOEGLICH
  return ProzessorHatAvx2() && pfad_ == Av1Pfad::Schnell;
#else
  return false;
#endif
}

void Av1FrameReconstructor::StoreLoopfilterTxSize(int plane, int row, int col, Av1TransformSize t) {
  if (plane < 0 || plane >= NumPlanes) return;
  Store(row, col, LoopfilterTxSizes[Z(plane)], t);
}

Av1TransformSize Av1FrameReconstructor::LoopfilterTxSizeAt(int plane, int row, int col) const {
  if (plane < 0 || plane >= NumPlanes) return Av1TransformSize::Tx4x4;
  return Read(std::clamp(row, 0, MiRows - 1), std::clamp(col, 0, MiCols - 1),
              LoopfilterTxSizes[Z(plane)], Av1TransformSize::Tx4x4);
}

void Av1FrameReconstructor::ApplyPostFilters() {
  if (Header.CodedLossless || Header.AllowIntrabc) return;
  ApplyDeblocking();
  const bool restauriert = std::any_of(Header.FrameRestorationType.begin(), Header.FrameRestorationType.end(),
                                       [](Av1RestorationType t) { return t != Av1RestorationType::None; });
  // Restoration reads the deblocked rows beyond each stripe, so they outlive CDEF.
  Av1MitProben(*Planes[0], [&]<class S>(S) {
    std::vector<Av1Probenvektor<S>> entblockt;
    if (restauriert)
      for (int p = 0; p < NumPlanes; ++p) entblockt.push_back(Planes[Z(p)]->Proben<S>());
    ApplyCdef();
    if (restauriert) ApplyLoopRestoration(entblockt);
  });
}

namespace {

// One edge position of a plane whose reach the caller has checked: q0 at `q`, the step
// across the edge `d`. The same masks and filters as Av1Deblocking::FiltereKante, with
// the limits already shifted to the bit depth and the wide filter's sums slid along
// instead of formed anew for every output.
template <int Len, class S>
inline void Kante(S* q, std::ptrdiff_t d, int filterSize, bool chroma, int limit, int blimit, int thresh,
                  int t, int lo, int hi, int off) {
  const int p0 = q[-d], p1 = q[-2 * d], q0 = q[0], q1 = q[d];
  const int ap = std::abs(p1 - p0), aq = std::abs(q1 - q0);
  if (ap > limit || aq > limit || std::abs(p0 - q0) * 2 + std::abs(p1 - q1) / 2 > blimit) return;
  int p2 = 0, q2 = 0, p3 = 0, q3 = 0;
  if constexpr (Len >= 6) {
    p2 = q[-3 * d];
    q2 = q[2 * d];
    if (std::abs(p2 - p1) > limit || std::abs(q2 - q1) > limit) return;
  }
  if constexpr (Len >= 8) {
    p3 = q[-4 * d];
    q3 = q[3 * d];
    if (std::abs(p3 - p2) > limit || std::abs(q3 - q2) > limit) return;
  }
  const bool hev = ap > thresh || aq > thresh;
  bool flach = false, flach2 = false;
  if constexpr (Len >= 6) {
    if (filterSize >= 8) {
      flach = ap <= t && aq <= t && std::abs(p2 - p0) <= t && std::abs(q2 - q0) <= t;
      if constexpr (Len >= 8) flach = flach && std::abs(p3 - p0) <= t && std::abs(q3 - q0) <= t;
    }
  }
  if constexpr (Len == 16) {
    if (filterSize >= 16 && flach) {
      flach2 = true;
      for (int k = 4; k <= 6 && flach2; ++k)
        flach2 = std::abs(q[-(k + 1) * d] - p0) <= t && std::abs(q[k * d] - q0) <= t;
    }
  }
  if (filterSize == 4 || !flach) {
    auto c = [lo, hi](int v) { return std::clamp(v, lo, hi); };
    const int ps1 = p1 - off, ps0 = p0 - off, qs0 = q0 - off, qs1 = q1 - off;
    int filter = hev ? c(ps1 - qs1) : 0;
    filter = c(filter + 3 * (qs0 - ps0));
    const int filter1 = c(filter + 4) >> 3, filter2 = c(filter + 3) >> 3;
    q[0] = c(qs0 - filter1) + off;
    q[-d] = c(ps0 + filter2) + off;
    if (!hev) {
      const int filter3 = (filter1 + 1) >> 1;
      q[d] = c(qs1 - filter3) + off;
      q[-2 * d] = c(ps1 + filter3) + off;
    }
    return;
  }
  const int log2Size = (filterSize == 8 || !flach2) ? 3 : 4;
  const int n = log2Size == 4 ? 6 : chroma ? 2 : 3;
  const int innen = (log2Size == 3 && !chroma) ? 0 : 1;
  // alt[j + n + 1] is the sample j (from -(n + 1) to n); the taps of output i are the
  // samples i - n .. i + n clamped into that range, those within `innen` counted twice.
  std::int32_t alt[14];
  for (int k = -(n + 1); k <= n; ++k) alt[k + n + 1] = q[k * d];
  auto a = [&](int j) { return alt[std::clamp(j, -(n + 1), n) + n + 1]; };
  int summe = 0;
  for (int k = -n; k <= n; ++k) summe += a(-n + k);
  const int rund = 1 << (log2Size - 1);
  for (int i = -n; i <= n - 1; ++i) {
    const int mitte = innen == 0 ? alt[i + n + 1] : alt[i + n] + alt[i + n + 1] + alt[i + n + 2];
    q[i * d] = (summe + mitte + rund) >> log2Size;
    summe += a(i + n + 1) - a(i - n);
  }
}

// The limits of one plane and pass, shifted to the bit depth.
struct Schwellen {
  int limit, blimit, thresh, t, lo, hi, off;
};

// Up to four positions along an edge (`entlang` apart), each as Kante<Len> filters it.
template <class S>
void AbschnittSchlicht(S* q, std::ptrdiff_t d, std::ptrdiff_t entlang, int anzahl, int, int, int len,
                       int size, bool chroma, const Schwellen& g) {
  for (int i = 0; i < anzahl; ++i, q += entlang) {
    switch (len) {
      case 4: Kante<4>(q, d, size, chroma, g.limit, g.blimit, g.thresh, g.t, g.lo, g.hi, g.off); break;
      case 6: Kante<6>(q, d, size, chroma, g.limit, g.blimit, g.thresh, g.t, g.lo, g.hi, g.off); break;
      case 8: Kante<8>(q, d, size, chroma, g.limit, g.blimit, g.thresh, g.t, g.lo, g.hi, g.off); break;
      default: Kante<16>(q, d, size, chroma, g.limit, g.blimit, g.thresh, g.t, g.lo, g.hi, g.off); break;
    }
  }
}

#if OSTREL_AV1_AVX2_MOEGLICH
using av1_lanen::LadeAcht;
using av1_lanen::LadeVier;
using av1_lanen::SpeichereAcht;
using av1_lanen::SpeichereVier;

// The four positions of a segment as the four 32-bit lanes: every mask, the narrow filter
// and each wide filter the length allows are formed for all lanes, and each lane takes
// the result Kante<Len> would have chosen for it. Samples are at most 12 bits, so no sum
// leaves 32 bits.
template <class S>
OSTREL_AV1_AVX2 inline __m128i Lade(const S* q, std::ptrdiff_t entlang, int anzahl) {
  if (entlang == 1 && anzahl == 4) return LadeVier(q);
  // Lanes past the plane repeat the first and are never stored.
  const int a = q[0], b = anzahl > 1 ? q[entlang] : a, c = anzahl > 2 ? q[2 * entlang] : a,
            e = anzahl > 3 ? q[3 * entlang] : a;
  return _mm_setr_epi32(a, b, c, e);
}

template <class S>
OSTREL_AV1_AVX2 inline void Speichere(S* q, std::ptrdiff_t entlang, int anzahl, __m128i v) {
  if (entlang == 1 && anzahl == 4) {
    SpeichereVier(q, v);
    return;
  }
  alignas(16) std::int32_t w[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(w), v);
  for (int i = 0; i < anzahl; ++i) q[i * entlang] = static_cast<S>(w[i]);
}

// Lambdas do not take the target of the function around them: these helpers carry it.
// The lane operations the edge kernel takes, for four 32-bit lanes and for eight: one
// kernel filters a segment of four positions or two segments of the same length at once.
template <int Bits>
struct Lanen;

#define OSTREL_AV1_LANEN(R, p, s)                                                                    \
  template <>                                                                                       \
  struct Lanen<sizeof(R) * 8> {                                                                     \
    OSTREL_AV1_AVX2 static R Add(R a, R b) { return p##_add_epi32(a, b); }                          \
    OSTREL_AV1_AVX2 static R Sub(R a, R b) { return p##_sub_epi32(a, b); }                          \
    OSTREL_AV1_AVX2 static R Abs(R a) { return p##_abs_epi32(a); }                                  \
    OSTREL_AV1_AVX2 static R Min(R a, R b) { return p##_min_epi32(a, b); }                          \
    OSTREL_AV1_AVX2 static R Max(R a, R b) { return p##_max_epi32(a, b); }                          \
    OSTREL_AV1_AVX2 static R Gt(R a, R b) { return p##_cmpgt_epi32(a, b); }                         \
    OSTREL_AV1_AVX2 static R And(R a, R b) { return p##_and_##s(a, b); }                            \
    OSTREL_AV1_AVX2 static R AndNot(R a, R b) { return p##_andnot_##s(a, b); }                      \
    OSTREL_AV1_AVX2 static R Or(R a, R b) { return p##_or_##s(a, b); }                              \
    OSTREL_AV1_AVX2 static R Xor(R a, R b) { return p##_xor_##s(a, b); }                            \
    OSTREL_AV1_AVX2 static R Blend(R a, R b, R m) { return p##_blendv_epi8(a, b, m); }              \
    OSTREL_AV1_AVX2 static R Set1(int v) { return p##_set1_epi32(v); }                              \
    OSTREL_AV1_AVX2 static R Null() { return p##_setzero_##s(); }                                   \
    OSTREL_AV1_AVX2 static R Slli(R a, int n) { return p##_slli_epi32(a, n); }                      \
    OSTREL_AV1_AVX2 static R Srli(R a, int n) { return p##_srli_epi32(a, n); }                      \
    OSTREL_AV1_AVX2 static R Srai(R a, int n) { return p##_srai_epi32(a, n); }                      \
    OSTREL_AV1_AVX2 static bool Leer2(R a, R b) { return p##_testz_##s(a, b) != 0; }                \
  };
OSTREL_AV1_LANEN(__m128i, _mm, si128)
OSTREL_AV1_LANEN(__m256i, _mm256, si256)
#undef OSTREL_AV1_LANEN

template <class R>
OSTREL_AV1_AVX2 inline R Abstand(R a, R b) {
  using O = Lanen<sizeof(R) * 8>;
  return O::Abs(O::Sub(a, b));
}
template <class R>
OSTREL_AV1_AVX2 inline R Klemme(R x, R lo, R hi) {
  using O = Lanen<sizeof(R) * 8>;
  return O::Min(O::Max(x, lo), hi);
}

// The wide filter of n taps each side around the edge: alt[j + N + 1] is sample j (from
// -(N + 1) to N), neu[i + N] the output for i from -N to N - 1.
template <int N, int Innen, int Log2, class R>
OSTREL_AV1_AVX2 inline void Breit(const R* alt, R* neu) {
  using O = Lanen<sizeof(R) * 8>;
  // The sum slides along as in Kante, the rounding folded into it.
  // The index, not the vector: a lambda returning a vector is not compiled for AVX2.
  auto a = [](int j) { return std::clamp(j, -(N + 1), N) + N + 1; };
  R summe = O::Set1(1 << (Log2 - 1));
#pragma GCC unroll 16
  for (int k = -N; k <= N; ++k) summe = O::Add(summe, alt[a(-N + k)]);
#pragma GCC unroll 16
  for (int i = -N; i <= N - 1; ++i) {
    R mitte = alt[i + N + 1];
    if constexpr (Innen == 1) mitte = O::Add(mitte, O::Add(alt[i + N], alt[i + N + 2]));
    neu[i + N] = O::Srai(O::Add(summe, mitte), Log2);
    summe = O::Add(summe, O::Sub(alt[a(i + N + 1)], alt[a(i - N)]));
  }
}

// The filter of four positions: v[k + 7] is the sample k across the edge (q0 at k = 0,
// p0 at k = -1), r the same where the caller set it to v; the filtered taps are blended
// into r. False where no lane passes the mask (r unchanged).
template <int Len, class R>
OSTREL_AV1_AVX2 inline bool KanteKern(const R* v, R* r, const Schwellen& g) {
  using O = Lanen<sizeof(R) * 8>;
  const R limit = O::Set1(g.limit), blimit = O::Set1(g.blimit), thresh = O::Set1(g.thresh),
                t = O::Set1(g.t);
  const R p0 = v[6], p1 = v[5], q0 = v[7], q1 = v[8];
  const R ap = Abstand(p1, p0), aq = Abstand(q1, q0);
  // Lanes that fail the mask (greater than a limit) keep their samples.
  R schlecht = O::Or(O::Gt(ap, limit), O::Gt(aq, limit));
  const R kante = O::Add(O::Slli(Abstand(p0, q0), 1), O::Srli(Abstand(p1, q1), 1));
  schlecht = O::Or(schlecht, O::Gt(kante, blimit));
  if constexpr (Len >= 6) {
    schlecht = O::Or(schlecht, O::Gt(Abstand(v[4], p1), limit));
    schlecht = O::Or(schlecht, O::Gt(Abstand(v[9], q1), limit));
  }
  if constexpr (Len >= 8) {
    schlecht = O::Or(schlecht, O::Gt(Abstand(v[3], v[4]), limit));
    schlecht = O::Or(schlecht, O::Gt(Abstand(v[10], v[9]), limit));
  }
  const R alle = O::Set1(-1);
  const R maske = O::Xor(schlecht, alle);
  if (O::Leer2(maske, maske)) return false;
  const R hev = O::Or(O::Gt(ap, thresh), O::Gt(aq, thresh));
  R flach = O::Null(), flach2 = O::Null();
  if constexpr (Len >= 6) {
    R nicht = O::Or(O::Gt(ap, t), O::Gt(aq, t));
    nicht = O::Or(nicht, O::Gt(Abstand(v[4], p0), t));
    nicht = O::Or(nicht, O::Gt(Abstand(v[9], q0), t));
    if constexpr (Len >= 8) {
      nicht = O::Or(nicht, O::Gt(Abstand(v[3], p0), t));
      nicht = O::Or(nicht, O::Gt(Abstand(v[10], q0), t));
    }
    flach = O::Xor(nicht, alle);
  }
  if constexpr (Len == 16) {
    R nicht = O::Null();
#pragma GCC unroll 16
    for (int k = 4; k <= 6; ++k) {
      nicht = O::Or(nicht, O::Gt(Abstand(v[6 - k], p0), t));
      nicht = O::Or(nicht, O::Gt(Abstand(v[7 + k], q0), t));
    }
    flach2 = O::AndNot(nicht, flach);
  }
  // The narrow filter on every lane, taken where the mask holds and the lane is not flat.
  const R lo = O::Set1(g.lo), hi = O::Set1(g.hi), off = O::Set1(g.off);
  const R ps1 = O::Sub(p1, off), ps0 = O::Sub(p0, off), qs0 = O::Sub(q0, off),
                qs1 = O::Sub(q1, off);
  R filter = O::And(Klemme(O::Sub(ps1, qs1), lo, hi), hev);
  const R d0 = O::Sub(qs0, ps0);
  filter = Klemme(O::Add(filter, O::Add(d0, O::Add(d0, d0))), lo, hi);
  const R filter1 = O::Srai(Klemme(O::Add(filter, O::Set1(4)), lo, hi), 3);
  const R filter2 = O::Srai(Klemme(O::Add(filter, O::Set1(3)), lo, hi), 3);
  const R filter3 = O::Srai(O::Add(filter1, O::Set1(1)), 1);
  const R schmal = O::AndNot(flach, maske), schmalAussen = O::AndNot(hev, schmal);
  r[7] = O::Blend(r[7], O::Add(Klemme(O::Sub(qs0, filter1), lo, hi), off), schmal);
  r[6] = O::Blend(r[6], O::Add(Klemme(O::Add(ps0, filter2), lo, hi), off), schmal);
  r[8] = O::Blend(r[8], O::Add(Klemme(O::Sub(qs1, filter3), lo, hi), off), schmalAussen);
  r[5] = O::Blend(r[5], O::Add(Klemme(O::Add(ps1, filter3), lo, hi), off), schmalAussen);
  const R breit = O::And(flach, maske);
  if constexpr (Len == 6) {
    R neu[4];
    Breit<2, 1, 3, R>(v + 4, neu);
#pragma GCC unroll 16
    for (int i = -2; i <= 1; ++i) r[i + 7] = O::Blend(r[i + 7], neu[i + 2], breit);
  } else if constexpr (Len >= 8) {
    R neu[6];
    Breit<3, 0, 3, R>(v + 3, neu);
    const R acht = O::AndNot(flach2, breit);
#pragma GCC unroll 16
    for (int i = -3; i <= 2; ++i) r[i + 7] = O::Blend(r[i + 7], neu[i + 3], acht);
    if constexpr (Len == 16) {
      const R sechzehn = O::And(flach2, breit);
      if (!O::Leer2(sechzehn, sechzehn)) {
        R neu16[12];
        Breit<6, 1, 4, R>(v, neu16);
#pragma GCC unroll 16
        for (int i = -6; i <= 5; ++i) r[i + 7] = O::Blend(r[i + 7], neu16[i + 6], sechzehn);
      }
    }
  }
  return true;
}

// Four rows of eight samples (from q, rows `zeile` apart) as eight vectors of the four
// rows' sample k in 32-bit lanes, and back.
template <class S>
OSTREL_AV1_AVX2 inline void Quer(const S* q, std::ptrdiff_t zeile, __m128i* t) {
  const __m128i r0 = LadeAcht(q), r1 = LadeAcht(q + zeile);
  const __m128i r2 = LadeAcht(q + 2 * zeile), r3 = LadeAcht(q + 3 * zeile);
  const __m128i a0 = _mm_unpacklo_epi16(r0, r1), a1 = _mm_unpackhi_epi16(r0, r1);
  const __m128i b0 = _mm_unpacklo_epi16(r2, r3), b1 = _mm_unpackhi_epi16(r2, r3);
  const __m128i c[4] = {_mm_unpacklo_epi32(a0, b0), _mm_unpackhi_epi32(a0, b0), _mm_unpacklo_epi32(a1, b1),
                        _mm_unpackhi_epi32(a1, b1)};
  for (int i = 0; i < 4; ++i) {
    t[2 * i] = _mm_cvtepu16_epi32(c[i]);
    t[2 * i + 1] = _mm_cvtepu16_epi32(_mm_srli_si128(c[i], 8));
  }
}

template <class S>
OSTREL_AV1_AVX2 inline void Zurueck(S* q, std::ptrdiff_t zeile, const __m128i* t) {
  // Every sample lies within 0..4095, so packing to 16 bits keeps it.
  const __m128i p01 = _mm_packus_epi32(t[0], t[1]), p23 = _mm_packus_epi32(t[2], t[3]);
  const __m128i p45 = _mm_packus_epi32(t[4], t[5]), p67 = _mm_packus_epi32(t[6], t[7]);
  const __m128i e0 = _mm_unpacklo_epi16(p01, p23), e1 = _mm_unpackhi_epi16(p01, p23);
  const __m128i e2 = _mm_unpacklo_epi16(p45, p67), e3 = _mm_unpackhi_epi16(p45, p67);
  const __m128i f0 = _mm_unpacklo_epi16(e0, e1), f1 = _mm_unpackhi_epi16(e0, e1);
  const __m128i f2 = _mm_unpacklo_epi16(e2, e3), f3 = _mm_unpackhi_epi16(e2, e3);
  SpeichereAcht(q, _mm_unpacklo_epi64(f0, f2));
  SpeichereAcht(q + zeile, _mm_unpackhi_epi64(f0, f2));
  SpeichereAcht(q + 2 * zeile, _mm_unpacklo_epi64(f1, f3));
  SpeichereAcht(q + 3 * zeile, _mm_unpackhi_epi64(f1, f3));
}

// One segment: across a vertical edge with four rows and room for whole rows of eight
// (sixteen for the wide filter) the taps come through Quer, else lane by lane.
// `links` and `rechts` are the samples of the row before and from q.
template <int Len, class S>
OSTREL_AV1_AVX2 void KanteVier(S* q, std::ptrdiff_t d, std::ptrdiff_t entlang, int anzahl, int links, int rechts,
                               const Schwellen& g) {
  constexpr int R = Len == 4 ? 2 : Len == 6 ? 3 : Len == 8 ? 4 : 7;
  constexpr int H = Len == 16 ? 8 : 4;  // the taps a row of Quer reaches before the edge
  // wv[k + 8] is tap k from -8 to 7; v = wv + 1 is the kernel's view.
  __m128i wv[16], wr[16];
  __m128i* const v = wv + 1;
  __m128i* const r = wr + 1;
  if (d == 1 && anzahl == 4 && links >= H && rechts >= H) {
    for (int h = 0; h < H / 4; ++h) Quer(q - H + 8 * h, entlang, wv + 8 - H + 8 * h);
    for (int k = 8 - H; k < 8 + H; ++k) wr[k] = wv[k];
    if (!KanteKern<Len>(v, r, g)) return;
    for (int h = 0; h < H / 4; ++h) Zurueck(q - H + 8 * h, entlang, wr + 8 - H + 8 * h);
    return;
  }
#pragma GCC unroll 16
  for (int k = -R; k < R; ++k) r[k + 7] = v[k + 7] = Lade(q + k * d, entlang, anzahl);
  if (!KanteKern<Len>(v, r, g)) return;
  constexpr int W = Len == 4 || Len == 6 ? 2 : Len == 8 ? 3 : 6;
#pragma GCC unroll 16
  for (int k = -W; k < W; ++k) Speichere(q + k * d, entlang, anzahl, r[k + 7]);
}

template <class S>
OSTREL_AV1_AVX2 inline __m256i LadeAchtBreit(const S* p) {
  if constexpr (sizeof(S) == 1)
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  else
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Two whole segments of the same length side by side along a horizontal edge (rows `d`
// apart) as the eight 32-bit lanes of one kernel, the samples of a tap eight in a row.
template <int Len, class S>
OSTREL_AV1_AVX2 void KanteAcht(S* q, std::ptrdiff_t d, const Schwellen& g) {
  constexpr int R = Len == 4 ? 2 : Len == 6 ? 3 : Len == 8 ? 4 : 7;
  __m256i wv[16], wr[16];
  __m256i* const v = wv + 1;
  __m256i* const r = wr + 1;
#pragma GCC unroll 16
  for (int k = -R; k < R; ++k) r[k + 7] = v[k + 7] = LadeAchtBreit(q + k * d);
  if (!KanteKern<Len>(v, r, g)) return;
  constexpr int W = Len == 4 || Len == 6 ? 2 : Len == 8 ? 3 : 6;
#pragma GCC unroll 16
  for (int k = -W; k < W; ++k) {
    // Every sample lies within 0..4095: the packs keep it.
    const __m128i w = _mm_packus_epi32(_mm256_castsi256_si128(r[k + 7]), _mm256_extracti128_si256(r[k + 7], 1));
    S* const z = q + k * d;
    if constexpr (sizeof(S) == 1)
      _mm_storel_epi64(reinterpret_cast<__m128i*>(z), _mm_packus_epi16(w, w));
    else
      _mm_storeu_si128(reinterpret_cast<__m128i*>(z), w);
  }
}
#endif

template <class S>
OSTREL_AV1_AVX2
void AbschnittAvx2(S* q, std::ptrdiff_t d, std::ptrdiff_t entlang, int anzahl, int links, int rechts, int len,
                   int size, bool chroma, const Schwellen& g) {
#if OSTREL_AV1_AVX2_MOEGLICH
  // The length decides what the size and the plane would: 4 for size 4, 6 for chroma of
  // size 8, 8 and 16 for luma of size 8 and 16.
  (void)size;
  (void)chroma;
  switch (len) {
    case 4: KanteVier<4>(q, d, entlang, anzahl, links, rechts, g); return;
    case 6: KanteVier<6>(q, d, entlang, anzahl, links, rechts, g); return;
    case 8: KanteVier<8>(q, d, entlang, anzahl, links, rechts, g); return;
    default: KanteVier<16>(q, d, entlang, anzahl, links, rechts, g); return;
  }
#else
  AbschnittSchlicht(q, d, entlang, anzahl, links, rechts, len, size, chroma, g);
#endif
}

template <class S>
OSTREL_AV1_AVX2 void ZweiAbschnitteAvx2(S* q, std::ptrdiff_t d, int len, const Schwellen& g) {
#if OSTREL_AV1_AVX2_MOEGLICH
  switch (len) {
    case 4: KanteAcht<4>(q, d, g); return;
    case 6: KanteAcht<6>(q, d, g); return;
    case 8: KanteAcht<8>(q, d, g); return;
    default: KanteAcht<16>(q, d, g); return;
  }
#else
  (void)q, (void)d, (void)len, (void)g;
#endif
}

}  // namespace

void Av1FrameReconstructor::ApplyDeblocking() {
  if (Header.LoopFilterLevel[0] == 0 && Header.LoopFilterLevel[1] == 0) return;
  for (int plane = 0; plane < NumPlanes; ++plane) {
    if (plane == 1 && Header.LoopFilterLevel[2] == 0) continue;
    if (plane == 2 && Header.LoopFilterLevel[3] == 0) continue;
    const int stepR = plane ? 1 << SubsamplingY : 1, stepC = plane ? 1 << SubsamplingX : 1;
    for (int pass = 0; pass < 2; ++pass) {
      if (Av1PfadJetzt() == Av1Pfad::Schnell && EntblockeSchnell(plane, pass)) continue;
      for (int row = 0; row < MiRows; row += stepR)
        for (int col = 0; col < MiCols; col += stepC) FilterEdge(plane, pass, row, col);
    }
  }
}

// FilterEdge over a whole plane and pass. The level depends on the plane and the pass
// only, so it and the limits are worked out once; the transform sizes are read from the
// map's rows directly. False (nothing done) where the plane is not backed whole.
bool Av1FrameReconstructor::EntblockeSchnell(int plane, int pass) {
  Av1FramePlane& e = *Planes[Z(plane)];
  const int W = e.Width(), H = e.Height();
  if (e.BackedRows() < H) return false;
  const int ssx = SubX(plane), ssy = SubY(plane);
  const int stepR = 1 << ssy, stepC = 1 << ssx;
  const bool chroma = plane > 0;
  // FilterLevel ignores the position, so the previous block's level is the same.
  const int lvl = FilterLevel(0, 0, plane, pass);
  if (lvl == 0) return true;
  const auto g = Av1Deblocking::Staerke(lvl, Header.LoopFilterSharpness);
  const int shift = std::clamp(BitDepth - 8, 0, 4);
  const int limit = g.Limit << shift, blimit = g.Blimit << shift, thresh = g.Thresh << shift, t = 1 << shift;
  const int bd = std::clamp(BitDepth, 8, 12);
  const int lo = -(1 << (bd - 1)), hi = (1 << (bd - 1)) - 1, off = 128 << (bd - 8);
  const Schwellen schwellen{limit, blimit, thresh, t, lo, hi, off};
  const bool lanes = Av1Avx2Lanes();
  const Karte<Av1TransformSize>& karte = LoopfilterTxSizes[Z(plane)];
  auto groesse = [&](int r, int c) {
    return Read(std::clamp(r, 0, MiRows - 1), std::clamp(c, 0, MiCols - 1), karte, Av1TransformSize::Tx4x4);
  };
  using Info = av1_hilfen::Groessen;
  Av1MitProben(e, [&]<class S>(S) {
    auto* const abschnitt = lanes ? AbschnittAvx2<S> : AbschnittSchlicht<S>;
    S* const s = e.Proben<S>().data();
    for (int row = 0; row < MiRows; row += stepR) {
      const int y = row * 4;
      if (y >= Header.FrameHeight || (pass == 1 && y == 0)) continue;
      const int r = row | ssy;
      const int yP = y >> ssy;
      const int prevRow = r - (pass == 1 ? stepR : 0);
      bool wartet = false;
      int wartendX = 0, wartendLen = 0, wartendSize = 0;
      auto loesen = [&] {
        if (wartet)
          abschnitt(s + static_cast<std::ptrdiff_t>(yP) * W + wartendX, W, 1, 4, wartendX, W - wartendX, wartendLen,
                    wartendSize, chroma, schwellen);
        wartet = false;
      };
      for (int col = 0; col < MiCols; col += stepC) {
        const int x = col * 4;
        if (x >= Header.FrameWidth) break;
        if (pass == 0 && x == 0) continue;
        const int c = col | ssx;
        const int xP = x >> ssx;
        const Av1TransformSize tx = groesse(r >> ssy, c >> ssx);
        if (pass == 0 ? (xP & (Info::Width(tx) - 1)) != 0 : (yP & (Info::Height(tx) - 1)) != 0) continue;
        const int prevCol = c - (pass == 0 ? stepC : 0);
        const Av1TransformSize prev = groesse(prevRow >> ssy, prevCol >> ssx);
        const int size = pass == 0 ? Av1Deblocking::Filtergroesse(Info::Width(tx), Info::Width(prev), chroma)
                                   : Av1Deblocking::Filtergroesse(Info::Height(tx), Info::Height(prev), chroma);
        const int len = Av1Deblocking::Filterlaenge(size, chroma);
        const int reach = len == 4 ? 2 : len == 6 ? 3 : len == 8 ? 4 : 7;
        const std::ptrdiff_t d = pass == 0 ? 1 : W;
        const std::ptrdiff_t entlang = pass == 0 ? W : 1;
        // Across the edge the reach must lie inside the plane; along it each sample must.
        int anzahl = 4;
        if (pass == 0) {
          if (xP - reach < 0 || xP + reach - 1 >= W) continue;
          anzahl = std::clamp(H - yP, 0, 4);
        } else {
          if (yP - reach < 0 || yP + reach - 1 >= H) continue;
          anzahl = std::clamp(W - xP, 0, 4);
        }
        if (anzahl <= 0) continue;
        // Along a horizontal edge two whole segments of one length side by side go
        // through one kernel of eight lanes; a segment waits for its right neighbour.
        // What either filters lies apart, so the order between them is free.
        if (lanes && pass == 1 && anzahl == 4) {
          if (wartet && wartendX + 4 == xP && wartendLen == len) {
            ZweiAbschnitteAvx2<S>(s + static_cast<std::ptrdiff_t>(yP) * W + wartendX, d, len, schwellen);
            wartet = false;
            continue;
          }
          loesen();
          wartet = true;
          wartendX = xP;
          wartendLen = len;
          wartendSize = size;
          continue;
        }
        loesen();
        abschnitt(s + static_cast<std::ptrdiff_t>(yP) * W + xP, d, entlang, anzahl, xP, W - xP, len, size, chroma,
                  schwellen);
      }
      loesen();
    }
  });
  return true;
}

int Av1FrameReconstructor::FilterLevel(int, int, int plane, int pass) const {
  int lvl = std::clamp(Header.LoopFilterLevel[Z(plane == 0 ? pass : plane + 1)], 0, 63);
  if (Header.LoopFilterDeltaEnabled) lvl = std::clamp(lvl + (Header.LoopFilterRefDeltas[0] * (1 << (lvl >> 5))), 0, 63);
  return lvl;
}

void Av1FrameReconstructor::FilterEdge(int plane, int pass, int row, int col) {
  const int ssx = SubX(plane), ssy = SubY(plane);
  const int x = col * 4, y = row * 4;
  if (x >= Header.FrameWidth || y >= Header.FrameHeight || (pass == 0 && x == 0) || (pass == 1 && y == 0)) return;
  row |= ssy;
  col |= ssx;
  const int xP = x >> ssx, yP = y >> ssy;
  const int prevRow = row - (pass == 1 ? 1 << ssy : 0), prevCol = col - (pass == 0 ? 1 << ssx : 0);
  const Av1TransformSize tx = LoopfilterTxSizeAt(plane, row >> ssy, col >> ssx);
  const Av1TransformSize prev = LoopfilterTxSizeAt(plane, prevRow >> ssy, prevCol >> ssx);
  using Info = av1_hilfen::Groessen;
  if (pass == 0 ? xP % Info::Width(tx) != 0 : yP % Info::Height(tx) != 0) return;
  const bool chroma = plane > 0;
  const int size = pass == 0 ? Av1Deblocking::Filtergroesse(Info::Width(tx), Info::Width(prev), chroma)
                             : Av1Deblocking::Filtergroesse(Info::Height(tx), Info::Height(prev), chroma);
  int lvl = FilterLevel(row, col, plane, pass);
  if (lvl == 0) lvl = FilterLevel(prevRow, prevCol, plane, pass);
  if (lvl == 0) return;
  const auto g = Av1Deblocking::Staerke(lvl, Header.LoopFilterSharpness);
  Av1FramePlane& e = *Planes[Z(plane)];
  Av1MitProben(e, [&]<class S>(S) {
    for (int i = 0; i < 4; ++i)
      Av1Deblocking::FiltereKante(std::span<S>(e.Proben<S>()), e.Width(), e.Height(), pass == 0 ? xP : xP + i,
                                  pass == 0 ? yP + i : yP, pass == 0 ? 1 : 0, pass == 0 ? 0 : 1, size, chroma, g,
                                  BitDepth);
  });
}

Av1Deblocking::Grenzen Av1Deblocking::Staerke(int level, int sharpness) noexcept {
  const int lvl = std::clamp(level, 0, 63), sh = std::clamp(sharpness, 0, 7);
  const int shift = sh > 4 ? 2 : sh > 0 ? 1 : 0;
  Grenzen g;
  g.Limit = sh > 0 ? std::clamp(lvl >> shift, 1, 9 - sh) : std::max(1, lvl >> shift);
  g.Blimit = 2 * (lvl + 2) + g.Limit;
  g.Thresh = lvl >> 4;
  return g;
}

int Av1Deblocking::Filtergroesse(int a, int b, bool chroma) noexcept {
  return std::min(std::max(0, std::min(a, b)), chroma ? 8 : 16);
}

int Av1Deblocking::Filterlaenge(int filterSize, bool chroma) noexcept {
  if (filterSize == 4) return 4;
  if (chroma) return 6;
  return filterSize == 8 ? 8 : 16;
}

namespace {

template <class S>
bool FiltereKanteIn(std::span<S> s, int width, int height, int x, int y, int dx, int dy, int filterSize, bool chroma,
                    const Av1Deblocking::Grenzen& grenzen, int bitDepth) {
  const int len = Av1Deblocking::Filterlaenge(filterSize, chroma);
  const int reach = len == 4 ? 2 : len == 6 ? 3 : len == 8 ? 4 : 7;
  if (x - reach * dx < 0 || y - reach * dy < 0 || x + (reach - 1) * dx >= width || y + (reach - 1) * dy >= height ||
      x < 0 || y < 0)
    return false;
  // q0 and the step across the edge; the reach check above keeps every tap inside.
  S* const q0zeiger = s.data() + static_cast<std::ptrdiff_t>(y) * width + x;
  const std::ptrdiff_t schritt = static_cast<std::ptrdiff_t>(dy) * width + dx;
  auto at = [q0zeiger, schritt](int k) -> S& { return q0zeiger[k * schritt]; };
  auto P = [&](int k) { return at(-k - 1); };
  auto Q = [&](int k) { return at(k); };
  const int shift = std::clamp(bitDepth - 8, 0, 4);
  const int limit = grenzen.Limit << shift, blimit = grenzen.Blimit << shift, thresh = grenzen.Thresh << shift;
  const int p0 = P(0), p1 = P(1), q0 = Q(0), q1 = Q(1);
  const bool hev = std::abs(p1 - p0) > thresh || std::abs(q1 - q0) > thresh;
  bool maske = std::abs(p1 - p0) <= limit && std::abs(q1 - q0) <= limit &&
               std::abs(p0 - q0) * 2 + std::abs(p1 - q1) / 2 <= blimit;
  if (len >= 6) maske = maske && std::abs(P(2) - p1) <= limit && std::abs(Q(2) - q1) <= limit;
  if (len >= 8) maske = maske && std::abs(P(3) - P(2)) <= limit && std::abs(Q(3) - Q(2)) <= limit;
  if (!maske) return false;
  const int t = 1 << shift;
  bool flach = false, flach2 = false;
  if (filterSize >= 8) {
    flach = std::abs(p1 - p0) <= t && std::abs(q1 - q0) <= t && std::abs(P(2) - p0) <= t && std::abs(Q(2) - q0) <= t;
    if (len >= 8) flach = flach && std::abs(P(3) - p0) <= t && std::abs(Q(3) - q0) <= t;
  }
  if (filterSize >= 16) {
    flach2 = true;
    for (int k = 4; k <= 6; ++k) flach2 = flach2 && std::abs(P(k) - p0) <= t && std::abs(Q(k) - q0) <= t;
  }
  if (filterSize == 4 || !flach) {
    const int bd = std::clamp(bitDepth, 8, 12);
    const int lo = -(1 << (bd - 1)), hi = (1 << (bd - 1)) - 1, off = 128 << (bd - 8);
    auto c = [&](int v) { return std::clamp(v, lo, hi); };
    const int ps1 = p1 - off, ps0 = p0 - off, qs0 = q0 - off, qs1 = q1 - off;
    int filter = hev ? c(ps1 - qs1) : 0;
    filter = c(filter + 3 * (qs0 - ps0));
    const int filter1 = c(filter + 4) >> 3, filter2 = c(filter + 3) >> 3;
    at(0) = c(qs0 - filter1) + off;
    at(-1) = c(ps0 + filter2) + off;
    if (!hev) {
      const int filter3 = (filter1 + 1) >> 1;
      at(1) = c(qs1 - filter3) + off;
      at(-2) = c(ps1 + filter3) + off;
    }
    return true;
  }
  const int log2Size = (filterSize == 8 || !flach2) ? 3 : 4;
  const int n = log2Size == 4 ? 6 : chroma ? 2 : 3;
  const int innen = (log2Size == 3 && !chroma) ? 0 : 1;
  std::int32_t alt[14];
  for (int k = -(n + 1); k <= n; ++k) alt[k + n + 1] = at(k);
  std::int32_t neu[14];
  for (int i = -n; i <= n - 1; ++i) {
    int summe = 0;
    for (int k = -n; k <= n; ++k) {
      const int w = std::abs(k) <= innen ? 2 : 1;
      summe += w * alt[std::clamp(i + k, -(n + 1), n) + n + 1];
    }
    neu[i + n] = (summe + (1 << (log2Size - 1))) >> log2Size;
  }
  for (int i = -n; i <= n - 1; ++i) at(i) = neu[i + n];
  return true;
}

}  // namespace

bool Av1Deblocking::FiltereKante(std::span<Av1Sample> s, int width, int height, int x, int y, int dx, int dy,
                                 int filterSize, bool chroma, const Grenzen& grenzen, int bitDepth) {
  return FiltereKanteIn(s, width, height, x, y, dx, dy, filterSize, chroma, grenzen, bitDepth);
}

bool Av1Deblocking::FiltereKante(std::span<std::uint8_t> s, int width, int height, int x, int y, int dx, int dy,
                                 int filterSize, bool chroma, const Grenzen& grenzen, int bitDepth) {
  return FiltereKanteIn(s, width, height, x, y, dx, dy, filterSize, chroma, grenzen, bitDepth);
}

}  // namespace ostrel::imaging
