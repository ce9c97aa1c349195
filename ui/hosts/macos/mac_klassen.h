#pragma once
// What every entry point of the host's run-time classes does with an exception: it never
// unwinds into AppKit's frames, it is parked for the run loop, which rethrows it at once.

#include <exception>
#include <functional>
#include <utility>

#include "ui/hosts/macos/objc.h"

namespace ostrel::ui::macos {

class MacFenster;

class MacKlassen {
 public:
  // Parks the exception (Ausnahmefalle::Merke) and wakes the run loop; whatever either
  // step throws is swallowed.
  static void Fange(std::exception_ptr ausnahme) noexcept;
  // How Fange wakes the loop: the running host's StosseSchleifeAn; none outside a run.
  static void SetzeWecker(std::function<void()> wecker);

  // The window classes "OstrelAnsicht" and "OstrelFensterDelegat", built on first use
  // (mac_fenster.cpp).
  static std::pair<Handle, Handle> Klassen();
  // The lookup from a native view or delegate back to its window (null when closed).
  static void Eintrage(Handle ansicht, Handle delegat, MacFenster* fenster);
  static void Vergiss(Handle ansicht, Handle delegat);
  static MacFenster* ZurAnsicht(Handle ansicht);
  static MacFenster* ZumDelegat(Handle delegat);
};

}  // namespace ostrel::ui::macos
