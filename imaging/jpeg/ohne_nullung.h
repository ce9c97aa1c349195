#pragma once
// Storage every decode overwrites whole before it is read (sample planes, pixel words):
// allocated without the zero fill a std::vector would write first. Only for buffers
// whose every element is written before anything reads it or the decode fails.

#include <memory>
#include <new>
#include <utility>

namespace ostrel::imaging {

template <typename T>
struct OhneNullung : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = OhneNullung<U>;
  };
  OhneNullung() = default;
  template <typename U>
  OhneNullung(const OhneNullung<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

}  // namespace ostrel::imaging
