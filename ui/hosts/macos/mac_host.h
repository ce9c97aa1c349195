#pragma once
// The macOS host: it takes over the main thread for the run, prepares the shared
// application, pumps AppKit's events and the dispatcher's work until the last window has
// closed or the application shut down, and creates the native windows. MacAdressen hands
// addresses the system opens with the application to the toolkit.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/hosts/host.h"
#include "ui/hosts/macos/objc.h"
#include "ui/hosts/macos/objc_klasse.h"

namespace ostrel::ui::macos {

class MacFenster;
class MacMenueleiste;
class MacTaskleiste;

class MacHost final : public IOstrelHost, public IHostDarstellung {
 public:
  MacHost();
  ~MacHost() override;
  MacHost(const MacHost&) = delete;
  MacHost& operator=(const MacHost&) = delete;

  // Runs the whole application on the calling (main) thread; returns when the run ended.
  // NullArgumentFehler "anwendungsStart"; off the main thread the error of
  // MacRegeln::PruefeHauptthread.
  void Starte(std::function<void()> anwendungsStart) override;
  std::shared_ptr<IHostWindow> ErzeugeFenster(const FensterOptionen& optionen) override;
  std::shared_ptr<MacFenster> ErzeugeMacFenster(const FensterOptionen& optionen);
  // Asks every open window to close, as the user would; ends the application when then
  // no window is open.
  void SchliesseAlle();
  // A window of this host has closed.
  void FensterZu(MacFenster& fenster);

  SystemDarstellung LeseSystemDarstellung();
  void PruefeSystemDarstellung();
  // Called with the new appearance when a re-read one differs from the kept one; the
  // first raises DarstellungGewechselt.
  std::vector<std::function<void(SystemDarstellung)>> DarstellungGeaendert;
  // The appearance read last, read now when none was.
  SystemDarstellung get_SystemDarstellung() override;

  std::size_t get_AnzahlFenster() const noexcept { return fenster_.size(); }
  MacFenster* get_AktivesFenster() const noexcept { return aktiv_; }
  // The status-bar service of the last run (the tray service while it runs; disposed
  // after it), null before the first run.
  MacTaskleiste* get_Taskleiste() const noexcept { return taskleiste_.get(); }

  // Makes OstrelApp::Starte create this host for a window run on macOS.
  static void MeldeAn();
  // Prepares the shared application once per process.
  static void Bereite();
  // The shared application, 0 before Bereite.
  static Handle Anwendung() noexcept;
  // The main queue's callback: one dispatcher pass.
  static void Geweckt(void* kontext);
  // Posts an application-defined event so a blocking event wait returns.
  static void StosseSchleifeAn();

 private:
  void Aktiviert(MacFenster& fenster);

  std::vector<std::shared_ptr<MacFenster>> fenster_;
  std::optional<SystemDarstellung> darstellung_;
  std::unique_ptr<MacMenueleiste> leiste_;
  std::unique_ptr<MacTaskleiste> taskleiste_;
  MacFenster* aktiv_ = nullptr;
  std::vector<Abo> abos_;
};

class MacAdressen {
 public:
  // Creates the application delegate once and makes it the application's delegate.
  static void Melde(Handle anwendung);
  static std::vector<ObjCMethode> Methoden();
  // application:openURLs:
  static void Geoeffnet(Handle self, Handle sel, Handle anwendung, Handle adressen);
  // What to report of one address: a file address by its path, another by its absolute
  // text; an empty text gives nothing.
  static std::optional<std::u16string> Text(const std::u16string& absolut, bool istDatei,
                                            const std::optional<std::u16string>& pfad);
};

}  // namespace ostrel::ui::macos
