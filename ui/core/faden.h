#pragma once
// Thread identities of the toolkit. Every object records the thread that created it and
// refuses changes from any other; messages name both threads by number. The numbers
// are small and sequential (1, 2, 3, … in the order in which threads first ask for
// one), not the operating system's thread ids, so that messages stay readable and the
// owner check is one compare against a thread-local integer.

#include <cstdint>

namespace ostrel::ui {

namespace detail {
// 0 until the thread asks for its number; constinit keeps the access free of the
// thread-local initialisation guard.
inline constinit thread_local std::int32_t aktuelleKennung = 0;
std::int32_t VergibKennung() noexcept;
}  // namespace detail

// The calling thread's managed number (never 0).
inline std::int32_t ThreadKennung() noexcept {
  std::int32_t k = detail::aktuelleKennung;
  if (k == 0) [[unlikely]]
    k = detail::aktuelleKennung = detail::VergibKennung();
  return k;
}

}  // namespace ostrel::ui
