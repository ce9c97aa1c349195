#pragma once
// The language-switch event itself, for tests that raise it.

#include "base/ereignis.h"

namespace ostrel::ui::detail {
Ereignis<>& SpracheGeaendertEreignis();
}
