// The peer base, the default peer with its action adapter and the action guard.

#include "ui/automation/automation_peer.h"

#include <cmath>
#include <string>
#include <typeinfo>

#include "base/text.h"
#include "ui/core/anwendung.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/textformat.h"

namespace ostrel::ui {

// A friend of AutomationPeer, so that the element's side can clear the private back pointer
// through a plain function pointer. After Los, Daten() yields null and LebenderOwner() throws,
// which is how each slot below tells that its element is gone.
struct PeerLoesen {
  static void Los(AutomationPeer& peer) noexcept { peer.owner_ = nullptr; }
};

namespace {

// The three flags for enabled, focusable and focused come from the element's properties alone;
// they are masked out first, so a stale value in the data cannot show through. Data stating
// Angekreuzt and Fokussiert on an enabled, focusable element without focus gives Angekreuzt, Aktiv
// and Fokussierbar.
AutomationZustand ZustandVon(const UIElement& e, const AutomationDaten* d) {
  AutomationZustand z = d ? d->get_Zustand() : AutomationZustand::Keiner;
  z &= ~(AutomationZustand::Aktiv | AutomationZustand::Fokussierbar | AutomationZustand::Fokussiert);
  if (e.GetValue(UIElement::IsEnabledProperty)) z |= AutomationZustand::Aktiv;
  if (e.GetValue(UIElement::FocusableProperty)) z |= AutomationZustand::Fokussierbar;
  if (e.GetValue(UIElement::IsFocusedPropertyKey->get_Property())) z |= AutomationZustand::Fokussiert;
  return z;
}

}  // namespace

// ----- the action guard ------------------------------------------------------------

void ElementNotEnabledException::WennInaktiv(const UIElement* element, std::string_view verb) {
  // The message is the verb followed by Nachsatz, so Umschalten gives "Umschalten ist nicht
  // möglich: Das Element ist nicht aktiv."
  if (!element) throw NullArgumentFehler("element");
  if (element->GetValue(UIElement::IsEnabledProperty)) return;
  throw ElementNotEnabledException(std::string(verb) + Nachsatz);
}

// ----- AutomationPeer -----------------------------------------------------------------

AutomationPeer::AutomationPeer(UIElement* owner)
    : owner_(owner), id_(owner ? naechsteId_.fetch_add(1, std::memory_order_relaxed) : 0) {
  // The initialiser above draws no id for a null owner, so a refused peer leaves no gap in the
  // numbering. Relaxed order is enough there, because the counter only has to hand out distinct
  // numbers and publishes no other data.
  if (!owner) throw NullArgumentFehler("owner");
  // The first peer tells the tree how an element lets go of its peer: once, under the
  // guard of a local static, so that peers made on several UI threads at once do not
  // race on the seam, and every thread whose element has a peer has passed the guard.
  [[maybe_unused]] static const bool gesetzt = (Nahtstellen::PeerVerwaist = &PeerLoesen::Los, true);
}

UIElement& AutomationPeer::LebenderOwner() const {
  if (!owner_) throw ObjektEntsorgt("UIElement", OwnerWeg);
  return *owner_;
}

AutomationLiveSetting AutomationPeer::GetLiveSetting() const noexcept {
  const AutomationDaten* d = Daten();
  return d ? d->get_LiveSetting() : AutomationLiveSetting::Off;
}

std::u16string AutomationPeer::QuickInfoText(const UIElement& element) {
  std::u16string aus;
  QuickInfoText(element, aus);
  return aus;
}

void AutomationPeer::QuickInfoText(const UIElement& element, std::u16string& aus) {
  // Without the seam the text must still be emptied: callers pass a kept string that may hold the
  // tooltip of the element read before.
  if (Peernaht::QuickInfo) Peernaht::QuickInfo(element, aus);
  else aus.clear();
}

// Only the size of the layout box is used; the position comes from the transform, which is why the
// rectangle starts at 0,0. A box with both sides zero stays empty instead of becoming a point
// somewhere in the window, while one of 100 by 0 is still transformed.
Rect AutomationPeer::Lage(const UIElement& element) noexcept {
  const Rect& s = element.get_Lage();
  if (s.Width == 0 && s.Height == 0) return {};
  const Rect r = Visual::Transformiere(element.get_LokalZuWurzel(), Rect{0, 0, s.Width, s.Height});
  if (std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height)) return r;
  return {};
}

// Writes every member, also where a pattern is missing, so a reused record keeps nothing from the
// previous peer. The patterns must be filled before the toggle, expand and value reads, which look
// their provider up in that array.
void AutomationPeer::Beantworte(PeerAntwort& a) {
  a.Rolle = GetRolle();
  a.Name = GetName();
  a.Hilfetext = GetHelpText();
  a.Zustand = GetZustand();
  a.Live = GetLiveSetting();
  a.Ausrichtung = GetOrientation();
  a.PositionImSatz = GetPositionInSet();
  a.GroesseDesSatzes = GetSizeOfSet();
  // The index is the numeric value of the PatternInterface, the same mapping MusterFuer uses to
  // read it back.
  for (std::size_t k = 0; k < a.MusterJeArt.size(); ++k) a.MusterJeArt[k] = GetPattern(static_cast<PatternInterface>(k));
  const auto* umschalten = Muster<IToggleProvider>(a.MusterFuer(PatternInterface::Toggle));
  a.Umschalten = umschalten ? umschalten->get_ToggleState() : ToggleState::Off;
  const auto* klappen = Muster<IExpandCollapseProvider>(a.MusterFuer(PatternInterface::ExpandCollapse));
  a.Klappen = klappen ? klappen->get_ExpandCollapseState() : ExpandCollapseState::LeafNode;
  if (const auto* wert = Muster<IValueProvider>(a.MusterFuer(PatternInterface::Value))) {
    a.Wert = wert->get_Value();
    a.WertNurLesen = wert->get_IsReadOnly();
  } else {
    a.Wert.clear();
    a.WertNurLesen = true;
  }
  a.Rechteck = owner_ ? Lage(*owner_) : Rect{};
}

AutomationRolle AutomationPeer::GetRolle() const {
  const AutomationDaten* d = Daten();
  return d ? d->get_Rolle() : AutomationRolle::Keine;
}

std::u16string AutomationPeer::GetName() const {
  const AutomationDaten* d = Daten();
  return d ? d->get_Name() : std::u16string();
}

std::u16string AutomationPeer::GetHelpText() const {
  // The tooltip fallback needs a living element to read from, so a peer without one stops here.
  if (!owner_) return {};
  const AutomationDaten* d = Daten();
  if (d && !d->get_Hilfetext().empty()) return d->get_Hilfetext();
  return QuickInfoText(*owner_);
}

AutomationZustand AutomationPeer::GetZustand() const {
  if (!owner_) return AutomationZustand::Keiner;
  return ZustandVon(*owner_, Daten());
}

// Focusing counts as an action: on a lost element it throws rather than returning false.
bool AutomationPeer::SetFocus() { return LebenderOwner().Focus(); }

// ----- UIElementAutomationPeer --------------------------------------------------------

std::shared_ptr<AutomationPeer> UIElementAutomationPeer::CreatePeerForElement(UIElement* element) {
  if (!element) throw NullArgumentFehler("element");
  element->PruefeZugriff();
  // A stored peer is handed out again, so one element keeps one peer and one id however often it
  // is asked.
  if (const auto& da = element->get_AutomationPeer()) return da;
  std::shared_ptr<AutomationPeer> neu = element->OnCreateAutomationPeer();
  if (!neu) neu = std::make_shared<UIElementAutomationPeer>(element);
  // Checked before the peer is stored; otherwise the element would keep, and later hand out, a
  // peer that answers for another element.
  if (neu->get_Owner() != element) throw UngueltigeOperation(FremderPeer);
  element->SetzeAutomationPeer(neu);
  return neu;
}

// Offers a pattern only if the data has both a callback and the matching action flag. All three
// patterns are served by the same adapter, which is made on first need and kept as long as the
// peer, so repeated calls return the same object.
IMuster* UIElementAutomationPeer::GetPattern(PatternInterface art) {
  const AutomationDaten* d = Daten();
  if (!d || !d->get_Aktion()) return nullptr;
  AutomationAktionen noetig;
  switch (art) {
    case PatternInterface::Invoke: noetig = AutomationAktionen::Ausloesen; break;
    case PatternInterface::ExpandCollapse: noetig = AutomationAktionen::AufZuklappen; break;
    case PatternInterface::Toggle: noetig = AutomationAktionen::Umschalten; break;
    default: return nullptr;
  }
  if (!Hat(d->get_Aktionen(), noetig)) return nullptr;
  if (!muster_) muster_ = std::make_unique<DatenMuster>(*this);
  return muster_.get();
}

void UIElementAutomationPeer::Beantworte(PeerAntwort& a) {
  // A derived class may answer any slot otherwise.
  if (typeid(*this) != typeid(UIElementAutomationPeer)) return AutomationPeer::Beantworte(a);
  BeantworteAusDaten(a);
}

// Gives the same answers as the slots, but with one lookup of the data instead of one per slot. A
// change to GetRolle, GetName, GetHelpText, GetZustand or GetPattern has to be repeated here. The
// defaults are set first, so that the early returns below still leave a complete record.
void UIElementAutomationPeer::BeantworteAusDaten(PeerAntwort& a) {
  a.MusterJeArt.fill(nullptr);
  a.Ausrichtung = AutomationOrientation::None;
  a.PositionImSatz = 0;
  a.GroesseDesSatzes = 0;
  a.Umschalten = ToggleState::Off;
  a.Klappen = ExpandCollapseState::LeafNode;
  a.Wert.clear();
  a.WertNurLesen = true;
  const UIElement* e = get_Owner();
  if (!e) {
    a.Rolle = AutomationRolle::Keine;
    a.Name.clear();
    a.Hilfetext.clear();
    a.Zustand = AutomationZustand::Keiner;
    a.Live = AutomationLiveSetting::Off;
    a.Rechteck = {};
    return;
  }
  const AutomationDaten* d = e->FindeAutomationDaten();
  if (d) {
    a.Rolle = d->get_Rolle();
    a.Name = d->get_Name();
    a.Live = d->get_LiveSetting();
  } else {
    a.Rolle = AutomationRolle::Keine;
    a.Name.clear();
    a.Live = AutomationLiveSetting::Off;
  }
  if (d && !d->get_Hilfetext().empty()) a.Hilfetext = d->get_Hilfetext();
  else QuickInfoText(*e, a.Hilfetext);
  a.Zustand = ZustandVon(*e, d);
  a.Rechteck = Lage(*e);
  if (!d || !d->get_Aktion()) return;
  const AutomationAktionen aktionen = d->get_Aktionen();
  if (!Hat(aktionen, AutomationAktionen::Ausloesen) && !Hat(aktionen, AutomationAktionen::AufZuklappen) &&
      !Hat(aktionen, AutomationAktionen::Umschalten))
    return;
  // Reached only when at least one of the three actions is offered. With Umschalten alone, the
  // Toggle entry and its state are set, while Klappen stays LeafNode.
  if (!muster_) muster_ = std::make_unique<DatenMuster>(*this);
  if (Hat(aktionen, AutomationAktionen::Ausloesen))
    a.MusterJeArt[static_cast<std::size_t>(PatternInterface::Invoke)] = muster_.get();
  if (Hat(aktionen, AutomationAktionen::AufZuklappen)) {
    a.MusterJeArt[static_cast<std::size_t>(PatternInterface::ExpandCollapse)] = muster_.get();
    a.Klappen = muster_->get_ExpandCollapseState();
  }
  if (Hat(aktionen, AutomationAktionen::Umschalten)) {
    a.MusterJeArt[static_cast<std::size_t>(PatternInterface::Toggle)] = muster_.get();
    a.Umschalten = muster_->get_ToggleState();
  }
}

// Angekreuzt wins when Unbestimmt is set as well. Without data, or once the element is gone, the
// answer is Off.
ToggleState UIElementAutomationPeer::DatenMuster::get_ToggleState() const {
  const AutomationDaten* d = peer_.Daten();
  const AutomationZustand z = d ? d->get_Zustand() : AutomationZustand::Keiner;
  if (Hat(z, AutomationZustand::Angekreuzt)) return ToggleState::On;
  return Hat(z, AutomationZustand::Unbestimmt) ? ToggleState::Indeterminate : ToggleState::Off;
}

// Answers Collapsed for everything that is not stated as expanded, even for a lost element;
// LeafNode is the record's value for a missing pattern and does not come from here.
ExpandCollapseState UIElementAutomationPeer::DatenMuster::get_ExpandCollapseState() const {
  const AutomationDaten* d = peer_.Daten();
  return d && Hat(d->get_Zustand(), AutomationZustand::Aufgeklappt) ? ExpandCollapseState::Expanded
                                                                      : ExpandCollapseState::Collapsed;
}

void UIElementAutomationPeer::DatenMuster::Invoke() { Fuehre(Aktionsverb::Ausloesen, AutomationAktionen::Ausloesen); }
void UIElementAutomationPeer::DatenMuster::Toggle() { Fuehre(Aktionsverb::Umschalten, AutomationAktionen::Umschalten); }

void UIElementAutomationPeer::DatenMuster::Expand() {
  peer_.LebenderOwner();
  // An element already expanded is left alone before the enabled check, so the call succeeds
  // without effect even on a disabled one.
  if (get_ExpandCollapseState() != ExpandCollapseState::Expanded)
    Fuehre(Aktionsverb::Aufklappen, AutomationAktionen::AufZuklappen);
}

void UIElementAutomationPeer::DatenMuster::Collapse() {
  // Called only for its exception. A lost element reads as Collapsed, so without this line the
  // call would return as if it had succeeded.
  peer_.LebenderOwner();
  if (get_ExpandCollapseState() == ExpandCollapseState::Expanded)
    Fuehre(Aktionsverb::Zuklappen, AutomationAktionen::AufZuklappen);
}

// Checks in order that the element lives, is enabled and still offers the action, since a client
// may hold the provider long after the data changed. The verb serves only the refusal text; the
// callback gets the flag alone, so Expand and Collapse both reach it as AufZuklappen.
void UIElementAutomationPeer::DatenMuster::Fuehre(std::string_view verb, AutomationAktionen aktion) {
  UIElement& e = peer_.LebenderOwner();
  ElementNotEnabledException::WennInaktiv(&e, verb);
  const AutomationDaten* d = e.FindeAutomationDaten();
  if (!d || !Hat(d->get_Aktionen(), aktion) || !d->get_Aktion()) throw UngueltigeOperation(NichtMehrAngeboten);
  // The callback may remove and drop its element, and with it the stored callback.
  const auto halt = e.weak_from_this().lock();
  const AutomationDaten::Aktionsrueckruf rueckruf = d->get_Aktion();
  rueckruf(aktion);
}

std::string ZahlImText(double wert) {
  return Utf16ZuUtf8(Textformat::FormatiereWert(Anwendung::get_UiKultur(), Wert(wert), u""));
}

}  // namespace ostrel::ui
