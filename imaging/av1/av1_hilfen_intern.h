#pragma once
// The small arithmetic helpers every stage of the AV1 reconstruction writes the
// standard's formulas with. A file takes the ones it uses by using-declarations, so the
// width of Round2 stays the one its stage computes in.

#include <cstddef>
#include <cstdint>

namespace ostrel::imaging::av1_hilfen {

// An index of the standard's int arithmetic (never negative where it indexes).
constexpr std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// Round2(x, n): x / 2^n rounded half up, in 32 bits (prediction, restoration set-up) ...
namespace bits32 {
constexpr int Round2(int x, int n) { return n == 0 ? x : (x + (1 << (n - 1))) >> n; }
}  // namespace bits32

// ... and in 64 bits (the transforms and the restoration filters, whose sums outgrow 32).
namespace bits64 {
constexpr std::int64_t Round2(std::int64_t x, int n) { return n == 0 ? x : (x + (std::int64_t{1} << (n - 1))) >> n; }
}  // namespace bits64

}  // namespace ostrel::imaging::av1_hilfen
