#pragma once
// The per-thread callback scope, and the one owner of reporting an escaped exception
// once (the report itself is Anwendung's event). Every place that calls code supplied by the
// application or by other parts of the toolkit (property callbacks and handlers,
// routed-event handlers, dispatcher items, layout passes, …) opens a scope around the
// calls. An exception that escapes a callback is reported to the application
// (`Anwendung::Melde`) once, however many nested scopes it passes on its way out, and
// is dropped where an application handler marks it handled.
//
// "Once" is decided by the identity of the exception object: libstdc++'s
// std::current_exception and std::rethrow_exception keep the one object, so the
// exception_ptr of a rethrow compares equal to the one recorded. The record is
// per thread and is forgotten when the thread's outermost scope closes, so the same
// object reported again later (after the scope chain ended) is reported again.

#include <cstdint>
#include <exception>

namespace ostrel::ui {

class SignalArgs {
 public:
  // Entering a scope: the depth goes up by one.
  static void Betrete() noexcept;
  // Leaving: the depth goes down by one; at 0 (never below) the record is forgotten.
  static void Verlasse() noexcept;

  // True when an application handler marked the exception handled (the caller drops
  // it); false when it was reported now or had been reported already (it travels on).
  static bool MeldeEinmal(const std::exception_ptr& ausnahme);
  // MeldeEinmal in a scope of its own, for a caller that may sit outside every scope:
  // the record does not outlive the call there. NullArgumentFehler "ausnahme" for null.
  static bool MeldeAusnahme(const std::exception_ptr& ausnahme);

  // Inside a scope, records the exception as reported so that outer scopes pass it on.
  static void MerkeUnbehandelt(const std::exception_ptr& ausnahme) noexcept;

  static std::int32_t Tiefe() noexcept;
  static const std::exception_ptr& Gemeldet() noexcept;

  // Enter on construction, leave on destruction (also when an exception leaves).
  class Bereich {
   public:
    Bereich() noexcept { Betrete(); }
    ~Bereich() { Verlasse(); }
    Bereich(const Bereich&) = delete;
    Bereich& operator=(const Bereich&) = delete;
  };
};

}  // namespace ostrel::ui
