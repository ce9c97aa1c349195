/*
 * Picks a host kind, creates the host and runs the application on it. Hostwahl only decides;
 * Starte takes that decision as an argument, connects the exception handler, builds the host and
 * blocks in Laufe until the host returns. The host calls back into Zeige, where the application
 * starts and its window appears. Headless is built here directly, macOS through an installed
 * factory, and the other kinds end in an exception.
 */
#include "ui/hosts/ostrel_app.h"

#include <cstdlib>
#include <mutex>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/core/anwendung.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui {

namespace {
std::mutex verbindungSperre;
// A function-local static is built at the first call, so a factory can be installed even during
// the static initialisation of another source file.
std::function<std::unique_ptr<IOstrelHost>()>& MacFabrik() {
  static std::function<std::unique_ptr<IOstrelHost>()> f;
  return f;
}
Abo& Verbindung() {
  static Abo abo;
  return abo;
}
}  // namespace

std::optional<HostArt> Hostwahl::get_Aktuell() {
  const char* wert = std::getenv("OSTREL_UI_HOST");
  return Waehle(PlattformMerkmale::get_Aktuell().Plattform,
                wert ? std::optional<std::string_view>(wert) : std::nullopt);
}

std::optional<HostArt> Hostwahl::Waehle(Plattformart plattform, std::optional<std::string_view> wert) {
  std::optional<HostArt> eigene;
  switch (plattform) {
    case Plattformart::Windows: eigene = HostArt::Windows; break;
    case Plattformart::MacOS: eigene = HostArt::MacOS; break;
    case Plattformart::Linux: eigene = HostArt::Linux; break;
    case Plattformart::Android: eigene = HostArt::Android; break;
    case Plattformart::IOS: eigene = HostArt::IOS; break;
    case Plattformart::Browser: eigene = HostArt::Browser; break;
    default: break;
  }
  // The length counts UTF-16 units and is tested before trimming.
  std::string text;
  // " HEADLESS " has 10 units, passes the limit and becomes "headless". An overlong, missing or
  // different value, such as "linux", falls through to the platform's own kind.
  if (wert && Utf16Laenge(*wert) <= OstrelApp::HoechsteHostwahlLaenge) text = KleinInvariant(Trimme(*wert));
  if (text == "headless") return HostArt::Headless;
  return eigene;
}

int OstrelApp::Starte(OstrelAnwendung* anwendung, std::optional<HostArt> art) {
  if (!anwendung) throw NullArgumentFehler("anwendung");
  // The controls, their peers and the theme sit above the hosts: the program's entry
  // registers them at the toolkit's start (Werkzeugkasten::Installiere) before this.
  HostArt kind;
  // An application without a main window runs headless whatever `art` says, even when it is empty;
  // the choice counts only for windowed ones.
  if (!anwendung->get_MitHauptfenster()) {
    kind = HostArt::Headless;
  } else if (art) {
    kind = *art;
  } else {
    throw NichtUnterstuetzt(
        "Ostrel.UI kennt diese Plattform nicht; mit OSTREL_UI_HOST=headless läuft die Anwendung ohne Fenster.");
  }
  // Connected before the host exists, so a start refused below leaves this handler in place until
  // the next Verbinde replaces it.
  Verbinde(*anwendung, kind);

  std::unique_ptr<IOstrelHost> host;
  switch (kind) {
    case HostArt::Headless: host = std::make_unique<HeadlessHost>(); break;
    case HostArt::Android:
      throw NichtUnterstuetzt(
          "Auf Android startet die Plattform die Anwendung über ihre eigene Einstiegsklasse OstrelAppActivity im Paket "
          "Ostrel.UI.App, nicht über diesen Start.");
    case HostArt::IOS:
      throw NichtUnterstuetzt(
          "Auf iOS startet die Plattform die Anwendung über ihre eigene Einstiegsklasse OstrelAppDelegate im Paket "
          "Ostrel.UI.App, nicht über diesen Start.");
    case HostArt::MacOS:
      if (MacFabrik()) {
        host = MacFabrik()();
        break;
      }
      // A program without the macOS host ends as when the host is switched off
      // ("Ostrel.UI.App.MacOS" false).
      [[fallthrough]];
    case HostArt::Windows:
    case HostArt::Linux:
    case HostArt::Browser:
      throw NichtUnterstuetzt("Der Host " + std::string(NameVon(kind)) +
                              " läuft nicht auf dieser Plattform (oder ist für diese RuntimeIdentifier abgeschaltet).");
  }
  Laufe(*host, *anwendung);
  return 0;
}

// Must run before Starte, which reads the factory at that moment; an empty function brings the
// refusal back.
void OstrelApp::SetzeMacHost(std::function<std::unique_ptr<IOstrelHost>()> fabrik) { MacFabrik() = std::move(fabrik); }

void OstrelApp::Verbinde(OstrelAnwendung&, HostArt) {
  // Held over both the release and the new subscription, so two starts cannot interleave and the
  // old handler goes before the new one comes.
  std::lock_guard g(verbindungSperre);
  Verbindung().Dispose();
  // The run's own handler leaves the handled flag as it is: what the application's own
  // handlers decide stays unchanged.
  Verbindung() = Anwendung::add_UnhandledException([](UnbehandelteAusnahmeEventArgs&) {});
}

void OstrelApp::Laufe(IOstrelHost& host, OstrelAnwendung& anwendung) {
  // The callback holds references only: host and application must live until its last call. Starte
  // keeps the host in its unique_ptr until Laufe is back.
  host.Starte([&host, &anwendung] { Zeige(host, anwendung); });
}

void OstrelApp::Zeige(IOstrelHost& host, OstrelAnwendung& anwendung) {
  anwendung.BeimStart(host);
  if (anwendung.get_MitHauptfenster()) {
    // This reference ends with the block, so a window that is to stay open needs another owner. A
    // null window is skipped and the host runs on without one.
    auto fenster = anwendung.ErzeugeHauptfenster();
    if (fenster) fenster->Show(host);
  }
}

}  // namespace ostrel::ui
