#pragma once
// The installer's one window in the window run: it loads what is installed and what the
// source offers, chooses the page, runs every operation behind a progress page and can
// start the installed IDE. Each navigation builds a new page; the content host stays the
// window's content for its whole life.

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "base/aufgabe.h"
#include "installer/umgebung.h"
#include "setup/ergebnis.h"
#include "setup/quelleninhalt.h"
#include "setup/vorgaenge.h"
#include "setup/zustand.h"
#include "ui/controls/fenster/window.h"

namespace ostrel::installer {

class FortschrittSeite;

class Hauptfenster : public ui::Window {
  OSTREL_KLASSE(Hauptfenster, ui::Window)

 public:
  static constexpr double Breite = 1100;
  static constexpr double Hoehe = 720;
  // Below this the pages' texts and buttons would lie over each other.
  static constexpr double Mindestbreite = 720;
  static constexpr double Mindesthoehe = 480;
  static constexpr const char16_t* Titel = u"Ostrel Studio Installer";
  static constexpr const char16_t* TextLade = u"Lade …";
  static constexpr const char* QuelleFehlt = "Die Quelle ist nicht erreichbar.";
  // A cancelled operation where nothing was installed before: there is no previous
  // installation that could stay.
  static constexpr const char* TextAbgebrochenOhneBisher = "Abgebrochen.";

  // One operation: the engine object, the page's progress sink and its token.
  using Vorgang = std::function<Aufgabe<setup::Ergebnis>(setup::Vorgaenge&, IFortschritt<setup::Fortschritt>*,
                                                         std::stop_token)>;

  Hauptfenster(Umgebung umgebung, bool aendern);

  // Makes the window and, when the thread has a dispatcher, posts its first load at the
  // lowest priority, so it starts once the window is shown.
  static std::shared_ptr<Hauptfenster> Erzeuge(Umgebung umgebung, bool aendern);
  // Lets App build this window in the window run (the executable calls it once).
  static void MeldeAn();

  // The first load and every retry. An error that escapes the load (a refused source
  // address) counts as a failed load with its message and is still reported once.
  Aufgabe<void> LadeAsync();
  void ZeigeStart();
  void ZeigeAuswahl(bool aendern);
  // NullArgumentFehler "vorgang" for an empty one. An error that escapes the operation
  // ends the progress page as a failure with its message and is still reported once.
  Aufgabe<setup::Ergebnis> FuehreAusAsync(std::string titel, Vorgang vorgang);
  // Starts the installed starter with "--starte studio" and returns at once (the
  // process is spawned before it returns); nothing without a starter file.
  void StarteStudio();

  // Closing while an operation runs is its "Abbrechen": the close is put off, the
  // operation is cancelled as the page's button does, and once it has ended (rolled back,
  // its line logged) the window closes and the run ends with the operation's code.
  void OnClosing(ui::CancelEventArgs& e) override;
  bool get_SchliesstNachEnde() const noexcept { return schliessenNachEnde_; }

  // Starts a task nobody awaits; what escapes it is reported through the UI thread's
  // unhandled-error handling.
  static void StarteFreiGemeldet(Aufgabe<void> aufgabe);

  const Umgebung& get_Umgebung() const noexcept { return umgebung_; }
  const std::shared_ptr<const setup::Quelleninhalt>& get_Inhalt() const noexcept { return inhalt_; }
  const std::optional<setup::Zustand>& get_Zustand() const noexcept { return zustand_; }
  const std::optional<std::string>& get_Ladefehler() const noexcept { return ladefehler_; }
  bool get_Aendern() const noexcept { return aendern_; }
  bool get_Installiert() const noexcept { return zustand_ && zustand_->Aktiv.has_value(); }
  ui::ContentControl& get_Wirt() const noexcept { return *wirt_; }
  // The page now shown (the host's content).
  std::shared_ptr<ui::UIElement> get_Seite() const;
  // Gives the focus to the first tab stop inside `bereich` (tab order); false when it
  // holds none or is not in a window. Each page gets it once it is laid out, so focus
  // never stays with the page that went.
  static bool FokussiereErstes(ui::UIElement& bereich);
  // Why a window run cannot start without an X display, and what to do: `display` is
  // DISPLAY's value (null when unset).
  static std::string OhneAnzeige(const char* display);
  // The host name of the default update source.
  static std::u16string Servername();
  // The host of an address ("" when it names none).
  static std::u16string Hostname(const std::string& adresse);
  // The question while the load runs, naming the source in use: the host of its address,
  // or the --quelle folder.
  std::u16string Frage() const;
  // What the error page says the installer needs: a connection to the host of the
  // source's address, or its folder; absent when the load failed on this machine (the
  // cache folder), where the file system's error stands alone.
  std::optional<std::u16string> Quellhinweis() const;
  // The last load failed on this machine, not at the source.
  bool get_LadefehlerOertlich() const noexcept { return oertlich_; }

 private:
  void Zeige(std::shared_ptr<ui::UIElement> seite);
  Aufgabe<setup::Ergebnis> Fuehre(std::string titel, Vorgang vorgang);

  std::shared_ptr<ui::ContentControl> wirt_;
  Umgebung umgebung_;
  std::shared_ptr<const setup::Quelleninhalt> inhalt_;
  std::optional<setup::Zustand> zustand_;
  std::optional<std::string> ladefehler_;
  bool oertlich_ = false;
  bool aendern_;
  std::weak_ptr<FortschrittSeite> laufend_;  // the page of the operation under way
  bool schliessenNachEnde_ = false;
};

}  // namespace ostrel::installer
