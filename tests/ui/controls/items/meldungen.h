#pragma once
// Collects what reaches the unhandled-exception event during a test, by message,
// and marks it handled unless told otherwise. Reports may come from any thread.
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "ui/core/anwendung.h"

namespace ostrel::ui::test {

struct Meldungen {
  std::mutex sperre;
  std::vector<std::string> texte;
  bool behandeln = true;
  Abo abo = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& e) {
    try {
      std::rethrow_exception(e.Exception);
    } catch (const std::exception& f) {
      std::lock_guard g(sperre);
      texte.push_back(f.what());
    }
    e.Handled = behandeln;
  });
};

}  // namespace ostrel::ui::test
