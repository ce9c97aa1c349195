#include "ui/core/signal_args.h"

#include "base/fehler.h"
#include "ui/core/anwendung.h"

namespace ostrel::ui {

namespace {
struct Zustand {
  std::int32_t tiefe = 0;
  std::exception_ptr gemeldet;
};
thread_local Zustand zustand;
}  // namespace

void SignalArgs::Betrete() noexcept { ++zustand.tiefe; }

void SignalArgs::Verlasse() noexcept {
  if (--zustand.tiefe <= 0) {
    zustand.tiefe = 0;
    zustand.gemeldet = nullptr;
  }
}

bool SignalArgs::MeldeEinmal(const std::exception_ptr& ausnahme) {
  if (ausnahme && ausnahme == zustand.gemeldet) return false;
  if (Anwendung::Melde(ausnahme)) return true;
  zustand.gemeldet = ausnahme;
  // Our own kinds also carry the mark, for code outside any scope that asks.
  try {
    std::rethrow_exception(ausnahme);
  } catch (const Fehler& f) {
    f.MarkiereGemeldet();
  } catch (...) {
  }
  return false;
}

bool SignalArgs::MeldeAusnahme(const std::exception_ptr& ausnahme) {
  if (!ausnahme) throw NullArgumentFehler("ausnahme");
  Bereich bereich;
  return MeldeEinmal(ausnahme);
}

void SignalArgs::MerkeUnbehandelt(const std::exception_ptr& ausnahme) noexcept {
  if (zustand.tiefe > 0) zustand.gemeldet = ausnahme;
}

std::int32_t SignalArgs::Tiefe() noexcept { return zustand.tiefe; }
const std::exception_ptr& SignalArgs::Gemeldet() noexcept { return zustand.gemeldet; }

}  // namespace ostrel::ui
