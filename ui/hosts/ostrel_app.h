#pragma once

#include <functional>
#include <memory>
// The toolkit's front door: the application base class, the host choice and the start
// sequence that hands the calling thread to a host.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/hosts/host.h"

namespace ostrel::ui {

// What a main window offers the start sequence; the toolkit's Window implements it.
class IHauptfenster {
 public:
  virtual ~IHauptfenster() = default;
  virtual void Show(IOstrelHost& host) = 0;
};

// An application run by the toolkit. The base bodies describe an application without
// a window that does nothing at start.
class OstrelAnwendung {
 public:
  virtual ~OstrelAnwendung() = default;
  virtual bool get_MitHauptfenster() const { return false; }
  // Runs on the host thread once the host has set up its dispatcher; may not return.
  virtual void BeimStart(IOstrelHost& host) { (void)host; }
  virtual std::shared_ptr<IHauptfenster> ErzeugeHauptfenster() { return nullptr; }
};

class Hostwahl {
 public:
  // From the platform kind of PlattformMerkmale and OSTREL_UI_HOST.
  static std::optional<HostArt> get_Aktuell();
  // Pure; never fails.
  static std::optional<HostArt> Waehle(Plattformart plattform, std::optional<std::string_view> wert);
};

class OstrelApp {
 public:
  // Longer OSTREL_UI_HOST values are ignored.
  static constexpr std::size_t HoechsteHostwahlLaenge = 32;

  // Chooses and creates the host, runs it, returns 0 when the host returns. Refusals
  // raise NichtUnterstuetzt with the host's German message.
  static int Starte(OstrelAnwendung* anwendung, std::optional<HostArt> art);
  // The macOS host lives in a library above this one: a program that carries it installs
  // how to make one (MacHost::MeldeAn). Without it a window run on macOS ends as when the
  // host is switched off.
  static void SetzeMacHost(std::function<std::unique_ptr<IOstrelHost>()> fabrik);
  static void Verbinde(OstrelAnwendung& anwendung, HostArt art);
  static void Laufe(IOstrelHost& host, OstrelAnwendung& anwendung);
  static void Zeige(IOstrelHost& host, OstrelAnwendung& anwendung);
};

}  // namespace ostrel::ui
