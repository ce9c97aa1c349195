#pragma once
// The input manager of one window root: turns the host's raw events into routed
// element events (hit-tested, captured, hovered), keeps up to 16 pointers, chooses the
// cursor, moves keyboard focus and delivers keys and text, ticks the frame
// participants, runs in-window drags and host drops, and holds the root's pending
// Loaded notifications. Everything runs on the root's owner thread; only the three
// notifications may be subscribed from any thread.
//
// Elements are referenced without ownership. Every reference (hover, capture, focus,
// pending Loaded) is to an element inside the root's tree, and the tree tells the
// manager about every removal before the element can go away, so none dangles.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ereignis.h"
#include "graphics/geometrie.h"
#include "ui/core/cursor.h"
#include "ui/core/eingabe_ereignis.h"
#include "ui/core/erster_fehler.h"
#include "ui/core/takt_teilnehmer.h"
#include "ui/input/drag_drop_effects.h"
#include "ui/input/texteingabe_zustand.h"

namespace ostrel::ui {

class UIElement;
class Visual;
class ZiehVorgang;
class DataObject;
class IHostZiehen;
class IZwischenablage;

// One pointer slot; all zero when free.
struct ZeigerPlatz {
  UIElement* Ueber = nullptr;
  UIElement* Fang = nullptr;
  std::uint32_t ZeigerId = 0;
  bool Aktiv = false;
  EingabeEreignis Letztes;
};

// A host-native view embedded in the tree.
class ISystemansicht {
 public:
  virtual ~ISystemansicht() = default;
  // Follows the layout; false when the view no longer exists.
  virtual bool FolgeLayout() = 0;
  virtual void Trenne() = 0;
};

class EingabeVerwaltung {
 public:
  static constexpr std::int32_t AnzahlPlaetze = 16;
  static constexpr std::int32_t Gangbudget = 100000;
  static constexpr std::int32_t HoechsteTiefe = 1024;
  static constexpr const char* WurzelHatEltern = "Die Wurzel darf keinen Elternteil haben.";
  static constexpr const char* WurzelHatVerwaltung = "Die Wurzel hat schon eine Eingabeverwaltung.";

  // A tab stop: the element, its tab index and its position in document order.
  struct TabStopp {
    UIElement* Element = nullptr;
    std::int32_t TabIndex = 0;
    std::int32_t Reihenfolge = 0;
    friend bool operator==(const TabStopp&, const TabStopp&) = default;
    std::string ToString() const;
  };

  // The first exception of a multi-step operation; input steps run application code
  // and are reported once (`GemeldeterSchritt`).
  using Fehler = ErsterFehler;

  // Refuses a null root ("wurzel"), a root with a parent and a root that has a manager.
  explicit EingabeVerwaltung(std::shared_ptr<UIElement> wurzel);
  ~EingabeVerwaltung();
  EingabeVerwaltung(const EingabeVerwaltung&) = delete;
  EingabeVerwaltung& operator=(const EingabeVerwaltung&) = delete;

  // The manager of the top element above the element, or null.
  static EingabeVerwaltung* Von(const Visual* element);

  UIElement& get_Wurzel() const noexcept { return *wurzel_; }

  // ----- host entry points
  bool Verarbeite(const EingabeEreignis& ereignis);
  void SetzeZurueck();
  void FuehreSystemansichtenNach();
  void TrenneSystemansichten();
  void FuegeSystemansichtHinzu(std::shared_ptr<ISystemansicht> ansicht);

  [[nodiscard]] Abo add_TexteingabeGeaendert(std::function<void(const TexteingabeZustand&)> handler);
  [[nodiscard]] Abo add_TaktAngefordert(std::function<void()> handler);
  [[nodiscard]] Abo add_CursorGeaendert(std::function<void(const CursorPtr&)> handler);

  // ----- pointers
  UIElement* ZeigerUeber(std::uint32_t zeiger) const noexcept;
  UIElement* Fang(std::uint32_t zeiger) const noexcept;
  bool Fange(UIElement* element, std::uint32_t zeiger);
  void GibFrei(UIElement* element, std::uint32_t zeiger);
  void AktualisiereCursor();
  void TeilbaumVerliertEingabe(UIElement& teilbaum, UIElement* ersatz);
  const ZeigerPlatz& get_Platz(std::int32_t i) const noexcept;
  const CursorPtr& get_Cursor() const noexcept;
  // The pointer kind of the hit test running on this thread (Maus outside one).
  static ZeigerArt get_TrefferZeigerArt() noexcept;

  // ----- drags
  // The image element, when given, follows the pointer in the overlay layer.
  std::shared_ptr<ZiehVorgang> BeginneZiehen(UIElement* quelle, std::shared_ptr<DataObject> daten,
                                             DragDropEffects erlaubt, std::shared_ptr<UIElement> abbild);
  void ZiehenBeendet(ZiehVorgang& vorgang);
  UIElement* TrefferFuerZiehen(double x, double y);
  const std::shared_ptr<ZiehVorgang>& get_Ziehen() const noexcept;
  const std::shared_ptr<ZiehVorgang>& get_HostAblage() const noexcept;
  DragDropEffects get_LetzterAblageeffekt() const noexcept;

  // ----- pending Loaded
  void MerkeLaden(UIElement& element);
  bool VergissLaden(const UIElement& element);
  // Forgets every pending element in the subtree (it left the tree).
  void VergissLadenUnter(const Visual& teilbaum);
  std::shared_ptr<std::vector<UIElement*>> NimmAusstehende();

  // ----- focus, keys, text
  UIElement* get_Fokus() const noexcept;
  std::uint64_t get_FokusGeneration() const noexcept;
  bool get_FokusPerTastatur() const noexcept;
  bool Fokussiere(UIElement* element);
  bool BewegeFokus(bool rueckwaerts, bool umlaufen);
  bool BewegeFokusRichtung(bool vorwaerts);
  void GibFokusAb(UIElement& element, UIElement* ersatz);
  bool KannFokus(const UIElement* element) const;
  UIElement* FokusZiel(UIElement* element) const;
  std::vector<TabStopp> SammleTabStopps();
  void MeldeTexteingabe(UIElement* quelle, bool imeErlaubt, double x, double y, double breite, double hoehe,
                        Tastaturart tastatur, Eingabeaktion aktion, bool mehrzeilig, bool kennwort);
  const TexteingabeZustand& get_Texteingabe() const noexcept;

  // ----- frame ticks
  void MeldeAnimation(std::shared_ptr<ITaktTeilnehmer> teilnehmer);
  bool EntferneTaktTeilnehmer(const std::shared_ptr<ITaktTeilnehmer>& teilnehmer);
  std::size_t get_TaktTeilnehmerZahl() const noexcept;
  bool Takt(std::int64_t zeit);

  // ----- host services, set by the window binding (owner thread)
  void set_Ziehdienst(IHostZiehen* dienst);
  IHostZiehen* get_Ziehdienst() const noexcept;
  void set_Zwischenablage(std::shared_ptr<IZwischenablage> ablage);
  const std::shared_ptr<IZwischenablage>& get_Zwischenablage() const noexcept;

  // Whether the element is visible from itself up to the root (and reaches the root).
  bool IstSichtbarImBaum(const UIElement* element) const;

  struct Innen;

 private:
  friend struct Innen;
  std::shared_ptr<UIElement> wurzel_;
  std::unique_ptr<Innen> i_;
};

}  // namespace ostrel::ui
