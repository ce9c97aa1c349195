#pragma once
// Argument checks that several drawing types share, so that the same refusal reads the
// same everywhere.

#include <cstdint>
#include <memory>
#include <string>

#include "base/fehler.h"

namespace ostrel::graphics {

// The standard refusal of a negative count or capacity.
[[noreturn]] inline void WirfNegativ(const std::string& parameter, std::int64_t wert) {
  throw BereichsFehler(parameter, std::to_string(wert),
                       "Der Wert darf nicht negativ sein. (Parameter „" + parameter + "“)");
}

template <class T>
void PruefeNichtNull(const std::shared_ptr<T>& zeiger, const char* parameter) {
  if (!zeiger) throw NullArgumentFehler(parameter);
}

}  // namespace ostrel::graphics
