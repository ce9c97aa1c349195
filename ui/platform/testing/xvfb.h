#pragma once
// A private X server for a test or benchmark program: Xvfb on a display it picks itself
// (-displayfd), reachable only through its socket (-nolisten tcp), dying with the program
// that started it and stopped by its pid. Every wait is bounded; nothing sleeps.

#include <sys/types.h>

#include <string>

namespace ostrel::plattform::testing {

class Xvfb {
 public:
  // Starts the server with one screen of this size (24 bits) and sets DISPLAY to it; an
  // empty answer means it started, otherwise the German reason.
  std::string Starte(int breite = 1280, int hoehe = 1024);
  // Stops the server (SIGTERM, SIGKILL after 10 s) and waits for it. Idempotent.
  void Stoppe();
  ~Xvfb() { Stoppe(); }
  const std::string& Anzeige() const { return anzeige_; }

 private:
  pid_t pid_ = -1;
  std::string anzeige_;
};

}  // namespace ostrel::plattform::testing
