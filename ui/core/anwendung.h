#pragma once
// Process-wide application state of the toolkit: the unhandled-exception event that
// every error escaping a user callback reaches, the quit request to the running host,
// whether the host loop keeps running, URLs handed in by the system, and the flow
// direction of the user's UI language. Subscribing is safe from any thread; the
// handlers run on the thread that reports.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ereignis.h"
#include "ui/core/flow_direction.h"

namespace ostrel::ui {

struct UnbehandelteAusnahmeEventArgs {
  std::exception_ptr Exception;
  bool Handled = false;  // a handler sets it to mark the error handled
};

struct AdressenEventArgs {
  std::vector<std::u16string> Adressen;  // in the order received
};

class Anwendung {
 public:
  // At most this many URLs are passed on per call; longer texts are skipped.
  static constexpr std::size_t HoechstensAdressen = 64;
  static constexpr std::size_t HoechsteAdressLaenge = 32768;
  // Longer culture names are not right-to-left.
  static constexpr std::size_t HoechsteKulturLaenge = 85;

  // Handlers receive the event data (the sender is always none). Disposing the Abo
  // removes exactly that handler.
  [[nodiscard]] static Abo add_UnhandledException(std::function<void(UnbehandelteAusnahmeEventArgs&)> handler);
  [[nodiscard]] static Abo add_Beenden(std::function<void()> rueckruf);
  [[nodiscard]] static Abo add_AdressenEmpfangen(std::function<void(AdressenEventArgs&)> handler);

  // Raises UnhandledException; true when a handler marked the error handled, false
  // without handlers. Counts the report for the calling thread. A handler's exception
  // leaves it. Callers report through SignalArgs (MeldeEinmal, MeldeAusnahme), which
  // decides that an exception is reported once.
  static bool Melde(const std::exception_ptr& e);
  // Reports made on the calling thread so far.
  static std::uint64_t GemeldeteAnzahl() noexcept;

  // The application's reverse-domain identity, set once at start. A second call keeps
  // the identity set first and answers false; nothing in the toolkit reads it back.
  static bool SetzeKennung(std::string kennung);
  static std::optional<std::string> get_Kennung();

  static void Shutdown();
  // The host clears the shutdown flag when a run starts.
  static void LaufBeginnt() noexcept;
  static bool LaeuftWeiter(std::int32_t offeneFenster) noexcept;

  // Texts that are absent, empty or longer than HoechsteAdressLaenge are skipped.
  static void MeldeAdressen(std::span<const std::optional<std::u16string>> adressen);

  static FlowDirection get_WirksameFlowDirection();
  static bool RichtungDerSprache(std::u16string_view name);
  // The current UI culture's name ("de-DE"); the host sets it, the default comes from
  // the process environment (LC_ALL, LC_MESSAGES, LANG).
  static std::u16string get_UiKultur();
  static void set_UiKultur(std::u16string name);
};

}  // namespace ostrel::ui
