#pragma once
// Collects what reaches the unhandled-exception event during a test, by message,
// and marks it handled unless told otherwise.
#include <exception>
#include <string>
#include <vector>

#include "ui/core/anwendung.h"

namespace ostrel::ui::test {

struct Meldungen {
  std::vector<std::string> texte;
  bool behandeln = true;
  Abo abo = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& e) {
    try {
      std::rethrow_exception(e.Exception);
    } catch (const std::exception& f) {
      texte.push_back(f.what());
    }
    e.Handled = behandeln;
  });
};

}  // namespace ostrel::ui::test
