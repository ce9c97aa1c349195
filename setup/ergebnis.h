#pragma once
// Outcome and progress of the installer operations.

#include <cstdint>
#include <string>

#include "base/druckform.h"

namespace ostrel::setup {

// Exit codes of the engine's operations; silent runs end the process with them.
inline constexpr std::int32_t CodeGut = 0;
inline constexpr std::int32_t CodeFehler = 1;
inline constexpr std::int32_t CodeInBenutzung = 3;

struct Ergebnis {
  bool Gut = false;
  std::string Meldung;
  std::int32_t Code = CodeFehler;

  static Ergebnis Erfolg(std::string meldung) { return {true, std::move(meldung), CodeGut}; }
  static Ergebnis Fehler(std::string meldung) { return {false, std::move(meldung), CodeFehler}; }

  bool operator==(const Ergebnis&) const = default;
  std::string ToString() const {
    return Druckform("Ergebnis").Feld("Gut", Gut).Feld("Meldung", Meldung).Feld("Code", Code).Fertig();
  }
};

// One progress report; Text ends in " …".
struct Fortschritt {
  std::int64_t Bytes = 0;
  std::int64_t Gesamt = 0;
  std::string Text;

  bool operator==(const Fortschritt&) const = default;
  std::string ToString() const {
    return Druckform("Fortschritt").Feld("Bytes", Bytes).Feld("Gesamt", Gesamt).Feld("Text", Text).Fertig();
  }
};

}  // namespace ostrel::setup
