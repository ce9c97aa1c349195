/*
 * Holds the virtual call's target, which callers reach only through the factory's base pointer.
 */
#include "plattform_anker.h"

namespace {
struct Abgeleitet final : PlattformAnker {
  std::int64_t Wert(std::int64_t x) const override { return x + 1; }
};
}  // namespace

std::unique_ptr<PlattformAnker> NeuerPlattformAnker() { return std::make_unique<Abgeleitet>(); }
