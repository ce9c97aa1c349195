#pragma once
// The small arithmetic helpers every stage of the AV1 reconstruction writes the
// standard's formulas with. A file takes the ones it uses by using-declarations, so the
// width of Round2 stays the one its stage computes in.

#include <cstddef>
#include <cstdint>

namespace ostrel::imaging::av1_hilfen {

// An index of the standard's int arithmetic (never negative where it indexes).
constexpr std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// FloorLog2(x) for x > 0; -1 for x <= 0, which no caller asks but a damaged count might.
constexpr int FloorLog2(std::int64_t x) {
  return x <= 0 ? -1 : 63 - __builtin_clzll(static_cast<unsigned long long>(x));
}

// CeilLog2(x): the smallest k with 2^k >= x (0 for x <= 1), capped at 31.
constexpr int CeilLog2(std::int64_t x) { return x <= 1 ? 0 : x > (std::int64_t{1} << 31) ? 31 : FloorLog2(x - 1) + 1; }

// A transform or edge length: a power of two from 4 to 64.
constexpr bool VierBis64(int n) { return n == 4 || n == 8 || n == 16 || n == 32 || n == 64; }

// Round2(x, n): x / 2^n rounded half up, in 32 bits (prediction, restoration set-up) ...
namespace bits32 {
constexpr int Round2(int x, int n) { return n == 0 ? x : (x + (1 << (n - 1))) >> n; }
}  // namespace bits32

// ... and in 64 bits (the transforms and the restoration filters, whose sums outgrow 32).
namespace bits64 {
constexpr std::int64_t Round2(std::int64_t x, int n) { return n == 0 ? x : (x + (std::int64_t{1} << (n - 1))) >> n; }
}  // namespace bits64

}  // namespace ostrel::imaging::av1_hilfen
