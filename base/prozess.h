#pragma once
// Child processes: started from an argument list, never through a shell, with the
// parent's standard streams (no redirection).

#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "base/aufgabe.h"

namespace ostrel {

// Environment entries that a child gets on top of (or instead of) the parent's ones.
using Umgebungszusaetze = std::vector<std::pair<std::string, std::string>>;

// Starts the program at `pfad` (not searched in PATH) with `argumente` (without the
// program itself; the child's argv[0] is `pfad`) and the parent's environment plus
// `umgebungszusaetze`, and completes with its exit code: 0–255, or 128 + the signal
// number when a signal ended it. -1 when no process could be started (missing or
// non-executable program), or when its exit status was lost to a foreign reaper. The
// child inherits no descriptors beyond standard input, output and error, and starts
// with default signal handling and an empty signal mask.
//
// The wait blocks no pool thread: a small named thread per child ("Ostrel Prozess")
// waits for the exit. Cancellation of `abbruch` kills the child (SIGKILL), waits for it
// to end and then throws Abgebrochen; a child never stays behind as a zombie.
Aufgabe<int> StarteProzessAsync(std::string pfad, std::vector<std::string> argumente,
                                Umgebungszusaetze umgebungszusaetze, std::stop_token abbruch);

}  // namespace ostrel
