#pragma once
// What tests may see of a property object beyond its interface.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/core/ostrel_object.h"

namespace ostrel::ui::detail {

struct Einblick {
  // Number of value stores (owner thread).
  static std::size_t SpeicherAnzahl(const OstrelObject& objekt) noexcept {
    return objekt.feld_.load(std::memory_order_relaxed)->anzahl;
  }
  // The store array, its property indices and its stores, side by side (owner thread).
  static const OstrelObject::Speicherfeld& Feld(const OstrelObject& objekt) noexcept {
    return *objekt.feld_.load(std::memory_order_relaxed);
  }
  static std::span<const std::int32_t> Indizes(const OstrelObject& objekt) noexcept {
    return objekt.feld_.load(std::memory_order_relaxed)->Indizes();
  }
  static std::span<WertspeicherBasis* const> Eintraege(const OstrelObject& objekt) noexcept {
    return objekt.feld_.load(std::memory_order_relaxed)->Eintraege();
  }
};

}  // namespace ostrel::ui::detail
