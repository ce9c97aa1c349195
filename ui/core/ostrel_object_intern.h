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
  // The store of property `index` read at its slot (null off the class's list or before
  // the list's block), and found by the search alone (owner thread).
  static WertspeicherBasis* UeberSlot(const OstrelObject& objekt, std::int32_t index) noexcept {
    return OstrelObject::Slot(*objekt.feld_.load(std::memory_order_relaxed), index);
  }
  static WertspeicherBasis* UeberSuche(const OstrelObject& objekt, std::int32_t index) noexcept {
    const auto* f = objekt.feld_.load(std::memory_order_relaxed);
    return f->Bei(OstrelObject::Suche(*f, index));
  }
};

}  // namespace ostrel::ui::detail
