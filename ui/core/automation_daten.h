#pragma once
// The accessibility facts an element states about itself (role, name, help text,
// state, live setting, the actions it offers and the callback that carries them out),
// the process-wide observer count behind every change notice, and the interface
// through which a window root reaches its accessibility tree without this library
// depending on the tree's.
//
// Controls write their data on every property change, so a write that changes
// nothing returns before anything else, and a notice while no accessibility tree is
// active anywhere costs one atomic load.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <memory>

#include "base/typ.h"

namespace ostrel::ui {

class OstrelObject;
class UIElement;
class AutomationPeer;  // ui/automation

enum class AutomationRolle : std::uint8_t {
  Keine = 0,
  Fenster = 1,
  Gruppe = 2,
  Text = 3,
  Schaltflaeche = 4,
  Kontrollkaestchen = 5,
  Optionsfeld = 6,
  Eingabefeld = 7,
  Liste = 8,
  Listeneintrag = 9,
  Baum = 10,
  Baumeintrag = 11,
  Registerkarte = 12,
  Menue = 13,
  Menueeintrag = 14,
  Bildlaufleiste = 15,
  Schieberegler = 16,
  Fortschritt = 17,
  Bild = 18,
  QuickInfo = 19,
  Kombinationsfeld = 20,
  Umschaltflaeche = 21,
  Schalter = 22,
  Drehfeld = 23,
  Registerliste = 24,
  Menueleiste = 25,
  Trennlinie = 26,
  Bildlaufbereich = 27,
  Kennwortfeld = 28,
  Tabelle = 29,
  Tabellenzeile = 30,
  Tabellenzelle = 31,
  Spaltenkopf = 32,
  Verweis = 33,
  Teiler = 34,
  Dialog = 35,
  Kalender = 36,
  Datumsfeld = 37,
  Teilknopf = 38,
  Suchfeld = 39,
  Optionsgruppe = 40,
  Werkzeugleiste = 41,
  Statusleiste = 42,
  Benachrichtigung = 43,
};

enum class AutomationZustand : std::uint16_t {
  Keiner = 0,
  Aktiv = 1,
  Fokussierbar = 2,
  Fokussiert = 4,
  Ausgewaehlt = 8,
  Angekreuzt = 16,
  Unbestimmt = 32,
  Aufgeklappt = 64,
  Schreibgeschuetzt = 128,
  Mehrzeilig = 256,
  Mehrfachauswahl = 512,
  HatPopup = 1024,
  Editierbar = 2048,
};

enum class AutomationAktionen : std::uint8_t {
  Keine = 0,
  Ausloesen = 1,
  Umschalten = 2,
  AufZuklappen = 4,
  Auswaehlen = 8,
  WertSetzen = 16,
  Blaettern = 32,
};

enum class AutomationLiveSetting : std::uint8_t { Off = 0, Polite = 1, Assertive = 2 };

// The flag operators of both flag sets; Hat asks for every flag of the second set.
#define OSTREL_AUTOMATION_FLAGGEN(T, U)                                                              \
  constexpr T operator|(T a, T b) noexcept { return static_cast<T>(static_cast<U>(a) | static_cast<U>(b)); } \
  constexpr T operator&(T a, T b) noexcept { return static_cast<T>(static_cast<U>(a) & static_cast<U>(b)); } \
  constexpr T operator~(T a) noexcept { return static_cast<T>(static_cast<U>(~static_cast<U>(a))); }          \
  constexpr T& operator|=(T& a, T b) noexcept { return a = a | b; }                                            \
  constexpr T& operator&=(T& a, T b) noexcept { return a = a & b; }                                            \
  constexpr bool Hat(T menge, T flaggen) noexcept { return (menge & flaggen) == flaggen; }
OSTREL_AUTOMATION_FLAGGEN(AutomationZustand, std::uint16_t)
OSTREL_AUTOMATION_FLAGGEN(AutomationAktionen, std::uint8_t)
#undef OSTREL_AUTOMATION_FLAGGEN

// What the window root knows of its accessibility tree: whether it is active, and the
// mark-and-request of a change. The tree registers itself on the root; the root refers
// to it without owning it.
class IAutomationsBeobachter {
 public:
  virtual ~IAutomationsBeobachter() = default;
  virtual bool get_IstAktiv() const noexcept = 0;
  // Sets the "changed" mark and asks for an update (at most once until the next).
  virtual void MarkiereUndFordereAn() = 0;
  // Something the element's peer may read changed (a property, its stated data): the
  // next update reads that element's node again. `gestalt`: the element's place, its
  // children or whether it shows changed, so the next update walks the window. Asks
  // for no update, so updates keep coming when they came before. UI thread; never raises.
  virtual void Beruehrt(UIElement& element, bool gestalt) noexcept {
    static_cast<void>(element);
    static_cast<void>(gestalt);
  }
};

class AutomationDaten final {
  OSTREL_WURZELKLASSE(AutomationDaten)

 public:
  using Handler = std::function<void(AutomationDaten&)>;
  using Aktionsrueckruf = std::function<void(AutomationAktionen)>;
  // The handle of an added handler, for RemoveGeaendert.
  using Marke = std::uint64_t;

  explicit AutomationDaten(UIElement& owner) noexcept : owner_(owner) {}
  AutomationDaten(const AutomationDaten&) = delete;
  AutomationDaten& operator=(const AutomationDaten&) = delete;

  // The element's data (every element has one, made on first use); null: "element".
  static AutomationDaten& Von(UIElement* element);
  // The data when the element has made it already (readers need not make it).
  static const AutomationDaten* Finde(const UIElement& element) noexcept;

  UIElement& get_Owner() const noexcept { return owner_; }
  const std::u16string& get_Name() const noexcept { return name_; }
  const std::u16string& get_Hilfetext() const noexcept { return hilfetext_; }
  AutomationZustand get_Zustand() const noexcept { return zustand_; }
  AutomationRolle get_Rolle() const noexcept { return rolle_; }
  AutomationLiveSetting get_LiveSetting() const noexcept { return live_; }
  AutomationAktionen get_Aktionen() const noexcept { return aktionen_; }
  const Aktionsrueckruf& get_Aktion() const noexcept { return aktion_; }

  void set_Name(const std::u16string& name) { Setze(name_, name); }
  void set_Hilfetext(const std::u16string& text) { Setze(hilfetext_, text); }
  void set_Zustand(AutomationZustand zustand) { Setze(zustand_, zustand); }
  void set_Rolle(AutomationRolle rolle);
  void set_Aktionen(AutomationAktionen aktionen) { Setze(aktionen_, aktionen); }
  // Above 2: BereichsFehler "value", nothing stored.
  void set_LiveSetting(AutomationLiveSetting value);
  // A plain field: neither compared nor announced (an active tree only notes that the
  // element's patterns may differ, since its peer offers them by this field).
  void set_Aktion(Aktionsrueckruf aktion) noexcept;

  // ----- the per-type peer table the controls' OnCreateAutomationPeer asks (the
  // nearest base type's entry applies); filled once by the accessibility library's
  // Installiere, empty before.
  using Fabrik = std::shared_ptr<AutomationPeer> (*)(UIElement&);
  static void RegistriereFabrik(const Typ* typ, Fabrik fabrik);
  static std::shared_ptr<AutomationPeer> ErzeugePeer(UIElement& element);

  Marke AddGeaendert(Handler handler);
  void RemoveGeaendert(Marke marke) noexcept;

  // The one store: equal values return at once; otherwise store, notify the tree,
  // then run every handler (the first exception no one handled is raised again after
  // the last one ran).
  template <class T>
  void Setze(T& feld, const T& wert) {
    if (feld == wert) return;
    feld = wert;
    Gemeldet();
  }

 private:
  void Gemeldet();
  struct Eintrag {
    Marke marke;
    Handler handler;
  };

  // In the order of the stated fields: the owner, the two strings, the handlers, the
  // action callback, then the narrow fields side by side.
  UIElement& owner_;
  std::u16string name_;
  std::u16string hilfetext_;
  std::vector<Eintrag> geaendert_;
  Aktionsrueckruf aktion_;
  AutomationZustand zustand_ = AutomationZustand::Keiner;
  AutomationRolle rolle_ = AutomationRolle::Keine;
  AutomationLiveSetting live_ = AutomationLiveSetting::Off;
  AutomationAktionen aktionen_ = AutomationAktionen::Keine;
  Marke naechsteMarke_ = 1;
};

struct AutomationBeobachtung {
  static constexpr const char* NichtAngemeldet = "Ein Barrierebaum wurde abgemeldet, der nicht angemeldet war.";
  static constexpr std::int32_t HoechsteTiefe = 1024;

  // +1 when a tree activates, −1 when it deactivates; below zero is reported, not
  // raised, and the count stays 0.
  static void Zaehle(std::int32_t delta);
  static std::int32_t get_Anzahl() noexcept { return anzahl_.load(std::memory_order_acquire); }
  // The change notice: nothing but one load while no tree is active. Never raises.
  static void Geaendert(UIElement* element) noexcept {
    if (anzahl_.load(std::memory_order_acquire) == 0 || !element) [[likely]]
      return;
    MeldeBaum(*element);
  }
  // A change of an object's property: an active tree of the element's window notes the
  // element (IAutomationsBeobachter::Beruehrt) without asking for an update, so that it
  // reads again only what changed. Nothing but one load while no tree is active.
  // `gestalt`: the object's place, children or visibility changed.
  static void Beruehrt(OstrelObject& objekt, bool gestalt = false) noexcept {
    if (anzahl_.load(std::memory_order_acquire) == 0) [[likely]]
      return;
    MeldeBeruehrt(objekt, gestalt);
  }
  // The same for a property's change: one that moves, mirrors or hides the element
  // changes its shape.
  static void EigenschaftGeaendert(OstrelObject& objekt, const void* eigenschaft) noexcept {
    if (anzahl_.load(std::memory_order_acquire) == 0) [[likely]]
      return;
    MeldeEigenschaft(objekt, eigenschaft);
  }
  // The window root at the top of the parent chain (within HoechsteTiefe steps), or null.
  static UIElement* Wurzel(UIElement* element) noexcept;

 private:
  [[gnu::cold, gnu::noinline]] static void MeldeBaum(UIElement& element) noexcept;
  [[gnu::cold, gnu::noinline]] static void MeldeBeruehrt(OstrelObject& objekt, bool gestalt) noexcept;
  [[gnu::cold, gnu::noinline]] static void MeldeEigenschaft(OstrelObject& objekt, const void* eigenschaft) noexcept;
  static inline std::atomic<std::int32_t> anzahl_{0};
};

}  // namespace ostrel::ui
