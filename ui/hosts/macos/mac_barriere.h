#pragma once
// The accessibility bridge of the macOS host: a window's view is a container whose
// accessible children are objects of the run-time class "OstrelBarriereElement", one per
// snapshot node id and window, made when a client first needs it and dropped when its
// node leaves the snapshot, the tree is detached or the window closes. Every method of
// the element class looks its node up in the window's current snapshot and answers from
// it; actions go back to the toolkit through the tree; each batch of change events
// becomes accessibility notifications.
//
// Everything here runs on the main thread (the UI thread), so the maps take no locks.
// No exception ever crosses into AppKit: every method answers its fallback and hands the
// exception to the run loop.

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/automation/barriere_stand.h"
#include "ui/automation/mac_barriere_uebersetzung.h"
#include "ui/hosts/macos/objc.h"
#include "ui/hosts/macos/objc_klasse.h"

namespace ostrel::ui::macos {

class MacFenster;

class MacBarriere {
 public:
  static constexpr const char* Klassenname = "OstrelBarriereElement";
  static constexpr const char* Oberklasse = "NSAccessibilityElement";
  static constexpr std::size_t HoechstensElemente = 20'000;   // per window
  static constexpr std::size_t HoechstensJeFeld = 10'000;     // per array
  static constexpr std::size_t FeldAufDemStapel = 128;        // arrays without heap
  static constexpr std::int64_t HoechstensLaeufe = 100'000;   // attribute runs per string
  static constexpr std::int32_t HoechstensTextBytes = 65'536;  // a text a client sets

  // ----- what the host calls
  // The five methods of the window's view, in registration order.
  static std::vector<ObjCMethode> AnsichtMethoden();
  // The 41 methods of the element class, in registration order.
  static std::vector<ObjCMethode> ElementMethoden();
  // Posts the notifications of one event batch of the window's tree.
  static void Melde(MacFenster& fenster, const BarriereStandPtr& stand, std::span<const BarriereEreignis> ereignisse);
  // Drops every element of the window.
  static void Vergiss(MacFenster& fenster);

  // ----- the pieces (public for the bridge's tests)
  // Built on first use, then held for the life of the process.
  static Handle get_ElementKlasse();
  // The window's element of a node id, made when needed; nil once the window holds
  // 20,000. The id is not checked against the snapshot.
  static Handle Element(MacFenster& fenster, std::int32_t id);
  struct Gelesen {
    MacFenster* Fenster = nullptr;
    const BarriereKnoten* Knoten = nullptr;
    BarriereStandPtr Stand;  // keeps the node alive
  };
  // Element to window, node and snapshot; nothing when any of them is gone. Creates
  // nothing, waits for nothing.
  static std::optional<Gelesen> Lies(Handle element);
  // An NSArray of the elements of at most the first 10,000 ids (ids without an element
  // left out).
  static Handle Feld(MacFenster& fenster, std::span<const std::int32_t> ids);
  // Drops the elements whose ids the snapshot no longer holds.
  static void Raeume(MacFenster& fenster, const BarriereStand& stand);
  // Runs an action of the element's node through the tree; NO for an unresolved element.
  static bool Fuehre(Handle element, BarriereAktion aktion, std::u16string_view text = {}, double erste = 0,
                     double zweite = 0);
  // [NSNumber numberWithDouble:], a non-finite value as 0.
  static Handle Zahl(double wert);
  // An NSMutableDictionary of the pairs (nested dictionaries and sRGB colours included).
  static Handle Woerterbuch(const MacAttribute& paare);
  static std::int64_t StelleUnterGeschwistern(const BarriereStand& stand, const BarriereKnoten& knoten) noexcept;
  // Used only in fallbacks: swallow everything and answer nil.
  static Handle AnsichtVon(Handle element) noexcept;
  static Handle TextOderNull(std::u16string_view text) noexcept;
  static void Fange(std::exception_ptr ausnahme) noexcept;
  // How many elements the process-wide directory holds.
  static std::size_t get_Verzeichnisgroesse() noexcept;

  // ----- native functions of AppKit, resolved by name on first use
  static void Mitteilung(Handle element, Handle name);
  static void MitteilungMit(Handle element, Handle name, Handle info);
  static Handle StandardRollenbeschreibung(Handle rolle, Handle unterrolle);
  // The message shapes beyond the host's message layer.
  static Handle IdFeld(Handle klasse, Handle selektor, const Handle* objekte, std::uint64_t anzahl);
  static Handle IdZahl(Handle klasse, Handle selektor, double zahl);
  static Handle IdGanz(Handle klasse, Handle selektor, std::int64_t zahl);
  static Handle IdWoerter(Handle klasse, Handle selektor, const Handle* objekte, const Handle* schluessel,
                          std::uint64_t anzahl);
};

}  // namespace ostrel::ui::macos
