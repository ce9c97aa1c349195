#include "ui/start/werkzeugkasten.h"

#include "ui/controls/peers/automation_peers.h"
#include "ui/controls/scroll_bar.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {

// In the order the entry and the host's start ran them before the start had a library
// of its own: the theme, then the scroll bars and the peers.
void Werkzeugkasten::Installiere() {
  Fluent::Installiere();
  ScrollBar::Anmelden();
  AutomationPeers::Installiere();
}

}  // namespace ostrel::ui
