#pragma once
// What the tests read of a text view's work beyond its public counters.

#include <cstdint>

#include "ui/controls/text/text_ansicht.h"

namespace ostrel::ui {

struct TextAnsichtZaehler {
  // Lines laid out since the view was made (every line of each paragraph formatted).
  static std::int64_t ZeilenFormatiert(const TextAnsicht& ansicht) noexcept;
};

}  // namespace ostrel::ui
