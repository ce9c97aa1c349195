// The test programs of styling run with the light default theme installed, as a host does.
#include "ui/themes/fluent.h"

namespace {
[[maybe_unused]] const bool eingerichtet = (ostrel::ui::Fluent::Installiere(), true);
}
