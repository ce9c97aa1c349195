#pragma once
// Ties one host window to one element tree: it owns the tree's window root, the root's
// input manager, the per-window renderer and, on demand, the accessibility tree. Input
// goes to the input manager, window changes adjust the binding, and each frame tick runs
// ticks, renderer and presentation. A new frame is requested only while work remains; a
// layout that does not settle on two frames in a row is reported once and stops the
// requests until something changes. A window that takes a menu is handed the system
// menu bar of the content whenever a frame's layout may have changed which one that is.
// UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/ereignis.h"
#include "graphics/geometrie.h"
#include "ui/hosts/host.h"

namespace ostrel::ui {

class Darstellung;
class EingabeVerwaltung;
class Fensterwurzel;
class ISystemmenue;
class UIElement;

// A window that answers the platform from its tree's decisions (a drop's accepted effect
// is the input manager's): the binding hands it the manager while bound and takes it back
// (null) when it unbinds.
class IHostEingabeverwaltung {
 public:
  virtual ~IHostEingabeverwaltung() = default;
  virtual void SetzeEingabeverwaltung(EingabeVerwaltung* verwaltung) = 0;
};

class Fensterbindung {
 public:
  static constexpr const char* MeldungStillstand =
      "Der Baum bleibt nach dem Layout ungültig (Layout-Schleife oder behandelte Ausnahme); es werden keine "
      "weiteren Bilder angefordert, bis sich etwas ändert.";

  // The window must outlive the binding. NullArgumentFehler "wurzel" for no content.
  // When a step of the construction fails, everything done so far is undone.
  Fensterbindung(IHostWindow& fenster, std::shared_ptr<UIElement> wurzel,
                 std::optional<graphics::Color> loeschfarbe = std::nullopt);
  ~Fensterbindung();
  Fensterbindung(const Fensterbindung&) = delete;
  Fensterbindung& operator=(const Fensterbindung&) = delete;

  // Raised once after the binding disposed itself because its window closed.
  Ereignis<> Geschlossen;

  Fensterwurzel& get_Fensterwurzel() const noexcept { return *wurzel_; }
  EingabeVerwaltung& get_Eingabe() const noexcept { return *eingabe_; }
  Darstellung& get_Darstellung() const noexcept { return *darstellung_; }
  // Made on the first call; its update requests ask for frames. After each frame an
  // active tree is marked for a rebuild when the frame presented something, then updated.
  const std::shared_ptr<Barrierebaum>& get_Barriere();
  // The system menu bar handed to the window, or null.
  const std::shared_ptr<ISystemmenue>& get_Systemmenue() const noexcept { return systemmenue_; }
  bool get_Entsorgt() const noexcept { return entsorgt_; }
  bool get_Angehalten() const noexcept { return angehalten_; }
  bool get_Verborgen() const noexcept { return verborgen_; }

  // Idempotent.
  void Dispose();
  // Asks for a frame unless one runs, the binding is disposed or the window hidden;
  // ends a stall.
  void FordereBildAn();
  void UebernimmEinzuege();
  // Only for a window that takes a menu now: finds the content's system menu bar and,
  // when it is another than the one held, tells the old one it is no longer shown
  // natively, the new one that it is, and hands it (null included) to the window.
  void PruefeSystemmenue();

 private:
  void BeiEingabe(const EingabeEreignis& e);
  void BeiAenderung(const FensterAenderung& a);
  void BeiBildTakt(std::int64_t zeit);
  void BeiTexteingabe(const TexteingabeZustand& zustand);
  void BeendeStillstand() noexcept {
    angehalten_ = false;
    unruhig_ = 0;
  }
  void Anfordern() {
    if (!verborgen_) fenster_.FordereBildAn();
  }
  void Loese() noexcept;

  IHostWindow& fenster_;
  std::shared_ptr<UIElement> inhalt_;
  std::shared_ptr<Fensterwurzel> wurzel_;
  std::unique_ptr<EingabeVerwaltung> eingabe_;
  std::unique_ptr<Darstellung> darstellung_;
  std::shared_ptr<Barrierebaum> barriere_;
  Abo barriereAbo_;
  std::vector<Abo> abos_;
  std::shared_ptr<ISystemmenue> systemmenue_;
  // A Visual::Bildanforderung.
  std::shared_ptr<const std::function<void()>> bildanforderung_;
  int unruhig_ = 0;
  bool imBild_ = false;
  bool entsorgt_ = false;
  bool angehalten_ = false;
  bool gemeldet_ = false;
  bool verborgen_ = false;
};

}  // namespace ostrel::ui
