#pragma once
// Calls of the starter program, the outside component that sets up, removes and starts
// the installed product. The system relies only on its command lines and exit codes.

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "base/aufgabe.h"

namespace ostrel::setup {

class IStarterAufruf {
 public:
  virtual ~IStarterAufruf() = default;
  // Runs the starter with these arguments and returns its exit code; -1 when no process
  // could be started. Cancellation ends the wait, not the starter.
  virtual Aufgabe<std::int32_t> RufeAsync(std::vector<std::string> argumente, std::stop_token abbruch) = 0;
};

// Starts the program at the held path: each element of the list is one argument, no
// shell, no new window, the standard streams stay the installer's.
class StarterAufruf final : public IStarterAufruf {
 public:
  explicit StarterAufruf(std::string pfad) : pfad_(std::move(pfad)) {}
  Aufgabe<std::int32_t> RufeAsync(std::vector<std::string> argumente, std::stop_token abbruch) override;
  const std::string& get_Pfad() const { return pfad_; }

 private:
  std::string pfad_;
};

}  // namespace ostrel::setup
