/*
 * Presents a date or time field made of segments to automation clients, with one peer for the
 * field and one for each part. Keyboard focus sits on the field, and its active index says which
 * part has it, so the peers translate between the two. Reads and writes go to the field under the
 * part's index, as text through the part's peer or as a number through its Zahlseite. Both kinds
 * of write pass Pruefe before they change anything.
 */
#include "ui/controls/peers/segment_peers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "ui/controls/dates/segmentfeld.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {

namespace {

bool FeldHatFokus(const Segmentfeld& f) { return f.GetValue(UIElement::IsFocusedPropertyKey->get_Property()); }

}  // namespace

// ----- the field ----------------------------------------------------------------------

SegmentfeldPeer::SegmentfeldPeer(Segmentfeld* feld) : UIElementAutomationPeer(feld), feld_(feld) {}

// Gives the active part's peer while the field has focus. An active index below 0 or past the last
// cell, or a missing cell, means that no part has it.
AutomationPeer* SegmentfeldPeer::GetFokusNachfahre() const {
  if (!get_Owner() || !FeldHatFokus(*feld_)) return nullptr;
  const std::int32_t a = feld_->get_Aktiv();
  if (a < 0 || a >= feld_->get_ZellenAnzahl()) return nullptr;
  const auto zelle = feld_->Zelle(a);
  return zelle ? UIElementAutomationPeer::CreatePeerForElement(zelle.get()).get() : nullptr;
}

// ----- a part -------------------------------------------------------------------------

SegmentzellePeer::SegmentzellePeer(Segmentzelle* zelle) : UIElementAutomationPeer(zelle), zelle_(zelle) {}

// The guard for the other methods: a non-null result also proves that the owner is there, so they
// may then read zelle_.
Segmentfeld* SegmentzellePeer::Feld() const { return get_Owner() ? zelle_->get_Feld() : nullptr; }

bool SegmentzellePeer::Bearbeitbar() const { return get_Owner() && Segmente::IstBearbeitbar(zelle_->get_Art()); }

AutomationRolle SegmentzellePeer::GetRolle() const {
  if (!get_Owner()) return AutomationRolle::Keine;
  switch (zelle_->get_Art()) {
    case Segmentart::Literal: return AutomationRolle::Keine;
    case Segmentart::Wochentag: return AutomationRolle::Text;
    default: return AutomationRolle::Drehfeld;
  }
}

// An editable part is named by its kind, so the month reads the same as a number or as a word; its
// content comes from get_Value. Literals and weekdays are named by their shown text instead.
std::u16string SegmentzellePeer::GetName() const {
  if (!get_Owner()) return {};
  switch (zelle_->get_Art()) {
    case Segmentart::Tag: return Standardtexte::Text(Standardtext::Tag);
    case Segmentart::Monat:
    case Segmentart::Monatsname: return Standardtexte::Text(Standardtext::Monat);
    case Segmentart::JahrKurz:
    case Segmentart::Jahr: return Standardtexte::Text(Standardtext::Jahr);
    case Segmentart::Stunde:
    case Segmentart::Stunde12: return Standardtexte::Text(Standardtext::Stunde);
    case Segmentart::Minute: return Standardtexte::Text(Standardtext::Minute);
    case Segmentart::Sekunde: return Standardtexte::Text(Standardtext::Sekunde);
    case Segmentart::Tageszeit: return Standardtexte::Text(Standardtext::Tageszeit);
    case Segmentart::Literal:
    case Segmentart::Wochentag: return Feld() ? Feld()->TextVon(zelle_->get_Index()) : std::u16string();
  }
  return {};
}

// A part that can't be edited has position 0, though GetSizeOfSet still reports the field's count
// for it.
std::int32_t SegmentzellePeer::GetPositionInSet() const {
  Segmentfeld* f = Feld();
  return f && Bearbeitbar() ? f->Position(zelle_->get_Index()).first : 0;
}

std::int32_t SegmentzellePeer::GetSizeOfSet() const {
  Segmentfeld* f = Feld();
  return f ? f->Position(zelle_->get_Index()).second : 0;
}

AutomationZustand SegmentzellePeer::GetZustand() const {
  AutomationZustand z = UIElementAutomationPeer::GetZustand();
  // Drops the focus bits of the cell element itself, then sets them from the field: focused means
  // that the field has focus and this index is active. Without a field both stay off.
  z &= ~(AutomationZustand::Fokussierbar | AutomationZustand::Fokussiert);
  Segmentfeld* f = Feld();
  if (!f) return z;
  if (Bearbeitbar()) z |= AutomationZustand::Fokussierbar;
  if (FeldHatFokus(*f) && f->get_Aktiv() == zelle_->get_Index()) z |= AutomationZustand::Fokussiert;
  if (f->get_Gesperrt()) z |= AutomationZustand::Schreibgeschuetzt;
  return z;
}

bool SegmentzellePeer::SetFocus() {
  Segmentfeld* f = Feld();
  if (!f) return false;
  // Focus and active index must be read before Aktiviere, which may change both.
  const bool vorher = FeldHatFokus(*f);
  const std::int32_t aktiv = f->get_Aktiv();
  f->Aktiviere(zelle_->get_Index());
  // True if the field has focus and either gained it now, moved its active index or has this part
  // active. With part 0 active and part 1 asked for, staying at 0 is a failure, while landing on 2
  // counts as success.
  return FeldHatFokus(*f) && (!vorher || aktiv != f->get_Aktiv() || f->get_Aktiv() == zelle_->get_Index());
}

// The number side is a separate object because both providers have a get_Value without parameters,
// one returning text and one a double, and one class can't override both.
IMuster* SegmentzellePeer::GetPattern(PatternInterface art) {
  if (Bearbeitbar() && art == PatternInterface::Value) return static_cast<IValueProvider*>(this);
  if (Bearbeitbar() && art == PatternInterface::RangeValue) return &zahl_;
  return UIElementAutomationPeer::GetPattern(art);
}

// A part without a field counts as read-only, as does one whose field is locked or disabled.
bool SegmentzellePeer::get_IsReadOnly() const {
  Segmentfeld* f = Feld();
  return !f || f->get_Gesperrt() || !f->GetValue(UIElement::IsEnabledProperty);
}

std::u16string SegmentzellePeer::get_Value() const {
  Segmentfeld* f = Feld();
  return f ? f->TextVon(zelle_->get_Index()) : std::u16string();
}

// The disabled state is checked before the lock, so a field that is both reports being disabled.
void SegmentzellePeer::Pruefe(const Segmentfeld& feld) {
  ElementNotEnabledException::WennInaktiv(&feld, Aktionsverb::WertSetzen);
  if (feld.get_Gesperrt()) throw ElementNotEnabledException(Schreibgeschuetzt);
}

void SegmentzellePeer::SetValue(const std::u16string& wert) {
  Segmentfeld* f = Feld();
  if (!f) return;
  Pruefe(*f);
  f->SetzeSegmentText(zelle_->get_Index(), wert);
}

double SegmentzellePeer::Zahlseite::get_Value() const {
  Segmentfeld* f = peer_.Feld();
  return f ? static_cast<double>(f->Zahl(peer_.zelle_->get_Index())) : 0;
}

double SegmentzellePeer::Zahlseite::get_Minimum() const {
  Segmentfeld* f = peer_.Feld();
  return f ? static_cast<double>(f->Bereich(peer_.zelle_->get_Index()).first) : 0;
}

double SegmentzellePeer::Zahlseite::get_Maximum() const {
  Segmentfeld* f = peer_.Feld();
  return f ? static_cast<double>(f->Bereich(peer_.zelle_->get_Index()).second) : 0;
}

double SegmentzellePeer::Zahlseite::get_SmallChange() const { return peer_.Feld() ? 1 : 0; }

void SegmentzellePeer::Zahlseite::SetValue(double wert) {
  Segmentfeld* f = peer_.Feld();
  if (!f) return;
  // Runs before the number is looked at, so a locked field throws even for NaN.
  Pruefe(*f);
  // NaN would pass through the clamp below, and converting it to an integer is undefined.
  if (!std::isfinite(wert)) return;
  // So 2.5 becomes 2 and 3.5 becomes 4.
  const double r = std::nearbyint(wert);  // the default rounding mode: halves to even
  // Keeps the cast within int32: 1e12 becomes 2147483647. This is the limit of the type, not the
  // segment's own range.
  const double g = std::clamp(r, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                              static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  f->SetzeSegment(peer_.zelle_->get_Index(), static_cast<std::int32_t>(g));
}

}  // namespace ostrel::ui
