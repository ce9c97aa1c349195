#pragma once
// The accessibility view of one element: the peer base with its ten virtual slots, the
// default peer that answers from the element's AutomationDaten and turns its actions
// into providers, the action guard and the helpers several peer families share.
//
// The element owns its peer and the peer refers to its owner without owning it; when
// the element goes, its destructor tells the peer, which from then on answers its
// defaults and refuses every action ("Das Element gibt es nicht mehr."), since the
// accessibility tree may keep peers and posted actions beyond an element's life.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/fehler.h"
#include "base/typ.h"
#include "ui/automation/provider.h"
#include "ui/core/automation_daten.h"
#include "ui/core/ui_element.h"
#include "ui/core/wert.h"

namespace ostrel::ui {

// An action on a disabled element.
class ElementNotEnabledException : public UngueltigeOperation {
 public:
  static constexpr const char* Nachsatz = " ist nicht möglich: Das Element ist nicht aktiv.";
  using UngueltigeOperation::UngueltigeOperation;
  const char* Art() const noexcept override { return "ElementNotEnabledException"; }
  // Returns when the element is enabled; null: "element".
  static void WennInaktiv(const UIElement* element, std::string_view verb);
};

// The verbs of the actions; they also begin the peers' other refusals.
namespace Aktionsverb {
inline constexpr std::string_view Ausloesen = "Auslösen";
inline constexpr std::string_view Umschalten = "Umschalten";
inline constexpr std::string_view Aufklappen = "Aufklappen";
inline constexpr std::string_view Zuklappen = "Zuklappen";
inline constexpr std::string_view Waehlen = "Wählen";
inline constexpr std::string_view Auswaehlen = "Auswählen";
inline constexpr std::string_view Hinzufuegen = "Zur Auswahl hinzufügen";
inline constexpr std::string_view Entfernen = "Aus der Auswahl entfernen";
inline constexpr std::string_view WertSetzen = "Wert setzen";
inline constexpr std::string_view Verschieben = "Verschieben";
inline constexpr std::string_view Bildlauf = "Bildlauf";
}  // namespace Aktionsverb

// Every typed read a client makes of one peer, answered by one call
// (`AutomationPeer::Beantworte`). The texts keep their capacity between calls, so a
// record reused over a walk allocates only where a text outgrows it.
struct PeerAntwort {
  AutomationRolle Rolle = AutomationRolle::Keine;
  std::u16string Name;
  std::u16string Hilfetext;
  AutomationZustand Zustand = AutomationZustand::Keiner;
  AutomationLiveSetting Live = AutomationLiveSetting::Off;
  AutomationOrientation Ausrichtung = AutomationOrientation::None;
  std::int32_t PositionImSatz = 0;
  std::int32_t GroesseDesSatzes = 0;
  // GetPattern's answer for each PatternInterface.
  std::array<IMuster*, 15> MusterJeArt{};
  // With the toggle pattern; LeafNode without the expand/collapse pattern.
  ToggleState Umschalten = ToggleState::Off;
  ExpandCollapseState Klappen = ExpandCollapseState::LeafNode;
  // With the value pattern ("" and read-only without it).
  std::u16string Wert;
  bool WertNurLesen = true;
  // The element's box in window-root coordinates; empty for an empty box, a box that
  // is not finite or a peer without its element.
  Rect Rechteck;

  IMuster* MusterFuer(PatternInterface art) const noexcept { return MusterJeArt[static_cast<std::size_t>(art)]; }
};

class AutomationPeer : public std::enable_shared_from_this<AutomationPeer> {
  OSTREL_WURZELKLASSE(AutomationPeer)

 public:
  static constexpr const char* OwnerWeg = "Das Element gibt es nicht mehr.";

  // Null: "owner". Takes the next id (the first peer of the process gets 1).
  explicit AutomationPeer(UIElement* owner);
  virtual ~AutomationPeer() = default;
  AutomationPeer(const AutomationPeer&) = delete;
  AutomationPeer& operator=(const AutomationPeer&) = delete;

  // Null once the element is gone.
  UIElement* get_Owner() const noexcept { return owner_; }
  std::int32_t get_Id() const noexcept { return id_; }
  AutomationLiveSetting GetLiveSetting() const noexcept;
  // The text of the element's tooltip ("" when it has none that is text).
  static std::u16string QuickInfoText(const UIElement& element);

  // ----- the ten slots, in order
  virtual AutomationRolle GetRolle() const;
  virtual std::u16string GetName() const;
  virtual std::u16string GetHelpText() const;
  virtual AutomationOrientation GetOrientation() const { return AutomationOrientation::None; }
  virtual AutomationZustand GetZustand() const;
  virtual std::int32_t GetPositionInSet() const { return 0; }
  virtual std::int32_t GetSizeOfSet() const { return 0; }
  virtual IMuster* GetPattern(PatternInterface art) = 0;
  virtual bool SetFocus();
  virtual AutomationPeer* GetFokusNachfahre() const { return nullptr; }

  // Fills every member of the record in one call. This base asks the slots one by one
  // (the first exception leaves the record half filled and propagates); the peers that
  // answer from their element's data alone fill it directly, without a call per slot.
  virtual void Beantworte(PeerAntwort& antwort);
  // The element's box in window-root coordinates, as PeerAntwort::Rechteck.
  static Rect Lage(const UIElement& element) noexcept;
  // QuickInfoText into a kept text.
  static void QuickInfoText(const UIElement& element, std::u16string& aus);

 protected:
  // The owner for an action: ObjektEntsorgt once it is gone.
  UIElement& LebenderOwner() const;
  // The owner as its control type (null once it is gone); another type is a
  // programming error and fails the cast.
  template <class T>
  const T* OwnerAls() const {
    return owner_ ? &dynamic_cast<const T&>(*owner_) : nullptr;
  }
  template <class T>
  T& LebenderOwnerAls() const {
    return dynamic_cast<T&>(LebenderOwner());
  }
  const AutomationDaten* Daten() const noexcept { return owner_ ? owner_->FindeAutomationDaten() : nullptr; }

 private:
  friend struct PeerLoesen;
  UIElement* owner_;
  const std::int32_t id_;
  static inline std::atomic<std::int32_t> naechsteId_{1};
};

class UIElementAutomationPeer : public AutomationPeer {
  OSTREL_KLASSE(UIElementAutomationPeer, AutomationPeer)

 public:
  static constexpr const char* FremderPeer = "OnCreateAutomationPeer hat einen Peer für ein anderes Element geliefert.";
  static constexpr const char* NichtMehrAngeboten = "Das Element bietet diese Aktion nicht mehr an.";

  // The turn of the element's stated actions into providers.
  class DatenMuster final : public IInvokeProvider, public IToggleProvider, public IExpandCollapseProvider {
   public:
    explicit DatenMuster(UIElementAutomationPeer& peer) noexcept : peer_(peer) {}
    ToggleState get_ToggleState() const override;
    ExpandCollapseState get_ExpandCollapseState() const override;
    void Invoke() override;
    void Toggle() override;
    void Expand() override;
    void Collapse() override;

   private:
    void Fuehre(std::string_view verb, AutomationAktionen aktion);
    UIElementAutomationPeer& peer_;
  };

  explicit UIElementAutomationPeer(UIElement* owner) : AutomationPeer(owner) {}

  // The element's peer, made by its OnCreateAutomationPeer (or this class) once and
  // kept by the element. Null: "element"; owner thread only.
  static std::shared_ptr<AutomationPeer> CreatePeerForElement(UIElement* element);

  IMuster* GetPattern(PatternInterface art) override;
  void Beantworte(PeerAntwort& antwort) override;

 protected:
  // The record as this class's slots answer it, from the element's data and properties
  // alone: role, names, state, live setting, the box and the data's action patterns.
  // Derived peers that answer the same call it and add their own patterns.
  void BeantworteAusDaten(PeerAntwort& antwort);

 private:
  std::unique_ptr<DatenMuster> muster_;
};

// What the hosts and the peer base ask of the controls' peers, which sit above them:
// filled once by the table fill (`AutomationPeers::Installiere`, ui/controls/peers). A
// null seam answers as if no control had a peer of its own.
struct Peernaht {
  // Whether a peer of exactly its class answers only from its element's automation data
  // and properties (the default peer needs no seam).
  static inline bool (*NurAusDaten)(const AutomationPeer& peer) = nullptr;
  // Whether a peer of exactly its class reports every change of what it answers through
  // its element's events (a text box's text and caret, a list's selection and items), or
  // through those of its selection container (a list item's place and its list's count).
  static inline bool (*Gemeldet)(const AutomationPeer& peer) = nullptr;
  // Whether the element's tooltip is a tooltip object, whose content changes unreported.
  static inline bool (*HatQuickInfoObjekt)(const UIElement& element) = nullptr;
  // The label of an unnamed field ("" when it has none), with the element it is read
  // from (null when the field has no label element).
  static inline std::u16string (*Beschriftung)(const UIElement& feld, const UIElement*& quelle) = nullptr;
  // The text of the element's tooltip into `aus` ("" when it has none that is text);
  // into a kept string, so that reading it allocates nothing.
  static inline void (*QuickInfo)(const UIElement& element, std::u16string& aus) = nullptr;
};

// A number in a message, in the UI culture's default form.
std::string ZahlImText(double wert);

}  // namespace ostrel::ui
