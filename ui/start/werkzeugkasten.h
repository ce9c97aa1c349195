#pragma once
// The toolkit's one start: what the controls, their peers and the theme register
// before the program builds its first element. Static libraries drop self-registering
// objects, and the hosts sit below all three, so the program's entry (and a test that
// runs the program's start) calls this before OstrelApp::Starte.

namespace ostrel::ui {

struct Werkzeugkasten {
  // Real scroll bars for every scroll viewer instead of the layout library's stand-in,
  // the controls' automation peers and the Fluent theme. Owner thread of the first
  // element, before it exists; later calls do nothing.
  static void Installiere();
};

}  // namespace ostrel::ui
