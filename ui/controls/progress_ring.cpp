/*
 * Registers the ring's switch, on by default, for styles to read.
 */
#include "ui/controls/progress_ring.h"

namespace ostrel::ui {

OstrelProperty<bool>* const ProgressRing::IsActiveProperty =
    OstrelProperty<>::Register<ProgressRing, bool>(u"IsActive", {.Standardwert = true});

}  // namespace ostrel::ui
