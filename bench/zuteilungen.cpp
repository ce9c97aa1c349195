#include "bench/zuteilungen.h"

#include <cstdlib>
#include <new>

// GCC cannot see that these replacements pair malloc with free and warns at each use.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

std::atomic<long> zuteilungen{0};
std::atomic<std::size_t> zuteilungsBytes{0};
std::atomic<std::size_t> groessteZuteilung{0};

namespace {
void Zaehle(std::size_t n) noexcept {
  zuteilungen.fetch_add(1, std::memory_order_relaxed);
  zuteilungsBytes.fetch_add(n, std::memory_order_relaxed);
  std::size_t alt = groessteZuteilung.load(std::memory_order_relaxed);
  while (n > alt && !groessteZuteilung.compare_exchange_weak(alt, n, std::memory_order_relaxed)) {
  }
}
}  // namespace

void* operator new(std::size_t n) {
  Zaehle(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow form too (std::stable_sort's buffer takes it): otherwise the library's
// own would allocate what the replaced delete above frees.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  Zaehle(n);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
