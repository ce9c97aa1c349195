#pragma once
// A folder source whose content files wait while `sperren` is on, until the operation is
// cancelled: a test reads or cancels the progress page while the store's fetch waits.
// Switched on once the load is done (the load reads content files too).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "update/quellen.h"

namespace ostrel::installer::test {

struct Wartequelle final : update::BlockierendeQuelle {
  struct Schalter {
    std::atomic<bool> sperren{false};
    std::atomic<bool> wartet{false};
  };
  Wartequelle(std::string ordner, std::shared_ptr<Schalter> s) : innen(std::move(ordner)), schalter(std::move(s)) {}
  update::ZielAntwort Ziel(const std::string& rid, const std::stop_token& abbruch) override {
    return innen.Ziel(rid, abbruch);
  }
  bool Holen(const std::string& relativ, const std::string& ziel, const std::stop_token& abbruch,
             std::optional<std::int64_t> hoechstens) override {
    if (schalter->sperren && relativ.starts_with("dateien/")) {
      schalter->wartet = true;
      const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!abbruch.stop_requested() && std::chrono::steady_clock::now() < ende)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      WirfWennAbgebrochen(abbruch);
    }
    return innen.Holen(relativ, ziel, abbruch, hoechstens);
  }
  update::OrdnerQuelle innen;
  std::shared_ptr<Schalter> schalter;
};

}  // namespace ostrel::installer::test
