#pragma once
// Seams into the owners that build on the element tree: the input manager, focus
// scopes, the overlay layer, loading and implicit styles, the scroll layer and the
// virtualizing panel, the animator, animated images, badges, radio groups and
// automation. Each is a plain function pointer that its owner sets once at start-up,
// before the first element exists; a null seam does nothing. The tree thereby calls
// upwards without the libraries depending on each other.

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/bild.h"
#include "graphics/geometrie.h"

namespace ostrel::graphics {
class Brush;
class DrawingContext;
}

namespace ostrel::ui {

class Visual;
class UIElement;
class FrameworkElement;
class KeyEventArgs;
class EingabeVerwaltung;  // the input manager of a window root
class Style;
class Theme;
class DataObject;
class ITaktTeilnehmer;
class AutomationPeer;
class OstrelObject;
class Wert;

// The animator's and the animated images' entries, which fill their seams below.
namespace naht {
void AnimationenAb(Visual& kind, EingabeVerwaltung* verwaltung);
graphics::ImagePtr WaehleBild(Visual& v, const graphics::BitmapPtr& quelle);
void AutomationGeaendert(UIElement& element);
void BildfolgenBeginne(Visual& v);
void BildfolgenBeende(Visual& v);
}  // namespace naht

// What SetzeLage does after a parent's seam has looked at the move.
enum class LageWeg : std::uint8_t {
  Normal = 0,        // report the old and the new area
  Gescrollt = 1,     // store, drop the parent's extents, report the parent's own area
  Verschoben = 2,    // store, drop the parent's extents, report nothing
};

struct Nahtstellen {
  // ----- tree (attach and detach)
  static inline void (*ImpliziteNachEinhaengen)(Visual& kind) = nullptr;
  static inline void (*NachEinhaengen)(Visual& kind) = nullptr;
  static inline void (*NachAushaengen)(Visual& kind, EingabeVerwaltung* verwaltung) = nullptr;
  // The scroll viewer and the virtualizing panel decide how a child's move is reported.
  // This seam and EbeneMelde are asked only about children of a visual that set
  // Visual::fragtNachKindern_; whoever fills them sets it on the visuals it answers for.
  static inline LageWeg (*LageImEltern)(Visual& kind, const graphics::Rect& alt, const graphics::Rect& neu,
                                        bool groesseGleich) = nullptr;
  // A renderer laying out its window takes a child's new place over (true): it moves the
  // pixels the subtree left or reports both places itself. Set only on the thread whose
  // renderer lays out, only while it does.
  static inline thread_local bool (*Versetzt)(Visual& kind, const graphics::Rect& alt, const graphics::Rect& neu) = nullptr;
  // A dirty rectangle passing visual v (in v's coordinates) on its way to the root; the
  // scroll layer keeps its own regions.
  static inline void (*EbeneMelde)(Visual& v, const graphics::Rect& r) = nullptr;
  // The child that v draws through its scroll layer, or null; asked only while the
  // thread's layer list is set (Visual::set_Ebenenliste).
  static inline Visual* (*EbenenInhalt)(Visual& v) = nullptr;
  // Draws inhalt's subtree through viewer's layer into ziel.
  static inline void (*ZeichneUeberEbene)(graphics::DrawingContext& ziel, Visual& viewer, Visual& inhalt,
                                          std::int32_t tiefe, bool gespiegelt) = nullptr;

  // ----- overlay layer
  static inline void (*OverlaySichtbarkeit)(Visual& v) = nullptr;
  static inline void (*OverlayTeilbaumEntfernt)(Visual& kind, Visual& eltern) = nullptr;

  // ----- input manager and focus
  static inline EingabeVerwaltung* (*EingabeVon)(const Visual& v) = nullptr;
  static inline void (*TeilbaumVerliertEingabe)(EingabeVerwaltung* v, UIElement& element,
                                                UIElement* ersatz) = nullptr;
  static inline void (*GibFokusAb)(EingabeVerwaltung* v, UIElement& element) = nullptr;
  static inline void (*AktualisiereCursor)(EingabeVerwaltung* v) = nullptr;
  static inline bool (*Fokussiere)(EingabeVerwaltung* v, UIElement& element) = nullptr;
  static inline bool (*Fang)(EingabeVerwaltung* v, UIElement& element, std::int32_t zeiger) = nullptr;
  static inline void (*FokusVergiss)(Visual& kind, Visual& eltern) = nullptr;
  static inline void (*RadioNachEntfernen)(Visual& kind, Visual& eltern) = nullptr;
  // A child was attached (after the implicit styles, before the loading bookkeeping).
  static inline void (*RadioNachEinfuegen)(Visual& kind) = nullptr;
  // The frame-tick participants of an input manager: register once and request frame
  // ticks, remove, and count.
  static inline void (*MeldeAnimation)(EingabeVerwaltung* v, std::shared_ptr<ITaktTeilnehmer> teilnehmer) = nullptr;
  static inline void (*EntferneTaktTeilnehmer)(EingabeVerwaltung* v,
                                               const std::shared_ptr<ITaktTeilnehmer>& teilnehmer) = nullptr;
  static inline std::size_t (*TaktTeilnehmerZahl)(EingabeVerwaltung* v) = nullptr;
  // The element's input bindings; true when one took the key.
  static inline bool (*Eingabebindung)(UIElement& element, KeyEventArgs& e) = nullptr;

  // The printable form of a drop event's data object.
  static inline std::string (*DatenDruckform)(const DataObject& daten) = nullptr;

  // ----- animation, images, badge, automation (the first four and the change notice are
  // filled in ui/core)
  static inline void (*AnimationenAb)(Visual& kind, EingabeVerwaltung* verwaltung) = &naht::AnimationenAb;
  static inline graphics::ImagePtr (*WaehleBild)(Visual& v, const graphics::BitmapPtr& quelle) = &naht::WaehleBild;
  static inline void (*BildfolgenBeginne)(Visual& v) = &naht::BildfolgenBeginne;
  static inline void (*BildfolgenBeende)(Visual& v) = &naht::BildfolgenBeende;
  static inline void (*BadgeAngeordnet)(UIElement& element) = nullptr;
  static inline void (*AutomationGeaendert)(UIElement& element) = &naht::AutomationGeaendert;
  // An element with a peer is destroyed: the peer (ui/automation, which fills this
  // when it makes its first peer) lets go of its owner.
  static inline void (*PeerVerwaist)(AutomationPeer& peer) noexcept = nullptr;

  // "ToolTip" changed on an object (the tooltip service, which fills this statically,
  // installs its handlers and carries the text into the help text).
  static inline void (*ToolTipGeaendert)(OstrelObject& objekt, const Wert& alt, const Wert& neu) = nullptr;

  // ----- windows
  // The element's own background (a control's Background), or null: the window
  // connection lays the native window's ground under it. Filled statically by ui/controls.
  static inline std::shared_ptr<const graphics::Brush> (*Hintergrund)(const UIElement& element) = nullptr;

  // ----- styling
  // The light default theme (the Fluent theme's provider): the theme of every element
  // without one and the last place of every resource lookup. Installed by the host's
  // start (and test mains) before the first element exists; one object every time.
  static inline const std::shared_ptr<const Theme>& (*HellesTheme)() = nullptr;
};

}  // namespace ostrel::ui
