#pragma once
// What tests may see of a property object beyond its interface.

#include <atomic>
#include <cstddef>

#include "ui/core/ostrel_object.h"

namespace ostrel::ui::detail {

struct Einblick {
  // Number of value stores (owner thread).
  static std::size_t SpeicherAnzahl(const OstrelObject& objekt) noexcept {
    return objekt.feld_.load(std::memory_order_relaxed)->anzahl;
  }
};

}  // namespace ostrel::ui::detail
