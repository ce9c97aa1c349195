#pragma once
// The one guard that absorbs damaged outside bytes: optional font features (kerning,
// ligatures, colour glyphs, axes), a shaping pass, an outline. A damaged table ends the
// reading and the caller's fallback stands in; what was read before the damage stays
// in use where the caller keeps it.
//
// It absorbs the damage mark (`Beschaedigung`) and nothing else: argument errors, range
// errors of the standard library, invalid operations, a disposed mapping and every
// logic error pass through, because inside a guarded read they are faults of the code,
// not of the font.

#include <type_traits>
#include <utility>

#include "base/fehler.h"

namespace ostrel {

// f's result, or ersatz() when damaged bytes stopped f.
template <class F, class G>
auto Schonend(F&& f, G&& ersatz) -> decltype(f()) {
  try {
    return std::forward<F>(f)();
  } catch (const Beschaedigung&) {
  }
  return std::forward<G>(ersatz)();
}

// True when f ran to its end, false when damaged bytes stopped it.
template <class F>
bool Schonend(F&& f) {
  return Schonend(
      [&] {
        std::forward<F>(f)();
        return true;
      },
      [] { return false; });
}

}  // namespace ostrel
