#pragma once
// A hash of any value that agrees with its equality: texts, truth values and numbers
// by content (NaN with NaN, 0 with -0, as they compare), objects by identity, records
// by their type only (their equality is their own, so equal records must land in one
// bucket; lists of many equal-typed records are rare among items).

#include <cstddef>

#include "ui/core/wert.h"

namespace ostrel::ui {

struct WertHash {
  std::size_t operator()(const Wert& w) const noexcept;
};

}  // namespace ostrel::ui
