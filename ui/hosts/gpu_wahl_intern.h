#pragma once
// Which graphics interfaces a window tries for presenting, read from OSTREL_UI_GPU, and
// whether the working one is remembered for later runs.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/liste.h"
#include "gpu/gpu_typen.h"

namespace ostrel::ui {

struct GpuWahl;
using GpuWahlPtr = std::shared_ptr<const GpuWahl>;

struct GpuWahl {
  static constexpr const char* Umgebungsvariable = "OSTREL_UI_GPU";

  Liste<gpu::GpuSchnittstelle> Reihe;  // in the order to try; compared by identity
  bool Merken = false;                 // use and update the remembered interface

  friend bool operator==(const GpuWahl&, const GpuWahl&) noexcept = default;
  std::string ToString() const;

  // Trimmed and lower-cased: "0", "aus", "nein", "software" give null (no GPU); a named
  // interface gives that one alone, not remembered; anything else (absent included)
  // the platform's list, remembered.
  static GpuWahlPtr AusUmgebung(std::optional<std::string_view> wert);
  // AusUmgebung of the process environment.
  static GpuWahlPtr AusProzess();
};

}  // namespace ostrel::ui
