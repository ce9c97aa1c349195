#pragma once
// A test hook inside the theme build: called with the theme after its dictionary is
// filled, before the styles are registered, so a test can make a build step ask for the
// default theme or fail.

#include "ui/core/theme.h"

namespace ostrel::ui::fluent {

inline void (*NachBefuellen)(const Theme& theme) = nullptr;

}  // namespace ostrel::ui::fluent
