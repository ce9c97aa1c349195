#pragma once
// The anchor of the message benchmark: a virtual call whose target the compiler cannot see,
// so it stays a call through the table (with the class in view, GCC would compare the
// table pointer and inline the body instead).

#include <cstdint>
#include <memory>

struct PlattformAnker {
  virtual ~PlattformAnker() = default;
  virtual std::int64_t Wert(std::int64_t x) const = 0;
};
std::unique_ptr<PlattformAnker> NeuerPlattformAnker();
