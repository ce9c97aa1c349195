#pragma once
// The decoder's sample loops in two forms: plain C++ and AVX2 lanes (hevc_vektor.cpp),
// chosen once per process by the processor's features. Both give the same samples; a
// test decodes every fixture both ways in one process (`NurSkalar`).

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace ostrel::imaging::hevc_intern {

// Set by the tests to take the plain loops although the processor has AVX2.
extern std::atomic<bool> NurSkalar;

// True when the AVX2 lanes are taken.
bool MitVektoren() noexcept;

// The levels of one n x n block (n = 1 << log2), row-major, after scaling: zero outside
// columns 0..maxX and rows 0..maxY. The inverse transform (DST when `dst`, 4 x 4 only)
// is added to the n x n prediction at `ziel` (row stride `stride`), each sample clipped
// to 0..hoechst; `bdEnd` is the second stage's shift.
struct Transformblock {
  const std::int16_t* Stufen;
  int Log2, MaxX, MaxY, BdEnd, Hoechst;
  bool Dst;
};
void TransformiereAddiere(const Transformblock& b, std::uint16_t* ziel, std::ptrdiff_t stride) noexcept;
void TransformiereAddiereSkalar(const Transformblock& b, std::uint16_t* ziel, std::ptrdiff_t stride) noexcept;
void TransformiereAddiereAvx2(const Transformblock& b, std::uint16_t* ziel, std::ptrdiff_t stride) noexcept;

// One row of an angular prediction: aus[i] = ((32 - fakt) r[i] + fakt r[i + 1] + 16) >> 5
// for i < n (r[i] when fakt is 0); r holds at least 16 readable samples past n.
void WinkelZeile(const std::int16_t* r, int fakt, int n, std::uint16_t* aus) noexcept;
void WinkelZeileSkalar(const std::int16_t* r, int fakt, int n, std::uint16_t* aus) noexcept;
void WinkelZeileAvx2(const std::int16_t* r, int fakt, int n, std::uint16_t* aus) noexcept;

}  // namespace ostrel::imaging::hevc_intern
