/*
 * Builds and throws the two errors of VersiegelbareListe out of line, so the template itself holds
 * only the calls.
 */
#include "ui/core/versiegelbare_liste.h"

#include <string>

namespace ostrel::ui::detail {

void WirfVersiegelt() {
  throw UngueltigeOperation("Ein angewendeter Style ist versiegelt und kann nicht mehr geändert werden.");
}

void WirfListenIndex(std::int64_t index) {
  throw BereichsFehler("index", std::to_string(index), "Der Index liegt außerhalb der Liste.");
}

}  // namespace ostrel::ui::detail
