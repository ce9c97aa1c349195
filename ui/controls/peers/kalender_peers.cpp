/*
 * Turns a calendar's tables, rows, heads, buttons and cells into names, states, positions and
 * patterns for automation clients. Peers that store a typed pointer to their element use it only
 * after get_Owner() has answered, and give empty, zero or null results once the owner is gone.
 * Actions run the other way: a day's three selection calls meet in Waehle, which checks the cell
 * and hands its date to a Calendar member, while Invoke clicks the cell. Rows and columns are
 * computed from a cell's flat index, with 7 columns for days and 4 for months and years.
 */
#include "ui/controls/peers/kalender_peers.h"

#include <string>

#include "base/text.h"
#include "ui/controls/dates/calendar.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {

namespace {

const Kalenderformat& FormatVon(const Calendar& k) { return k.get_WirksamesFormat(); }

// The separator depends on what is already there, so an empty base help leaves no leading "; ".
// For example, "" and "Heute" give "Heute", and a further piece follows after "; ".
void Haenge(std::u16string& text, std::u16string_view stueck) {
  if (!text.empty()) text += u"; ";
  text += stueck;
}

}  // namespace

// ----- the calendar -------------------------------------------------------------------

CalendarAutomationPeer::CalendarAutomationPeer(Calendar* kalender) : UIElementAutomationPeer(kalender) {}

// The base is asked first, so a name set on the calendar wins over the computed range. Without an
// owner the base's answer is returned as it is.
std::u16string CalendarAutomationPeer::GetName() const {
  std::u16string eigen = UIElementAutomationPeer::GetName();
  const Calendar* k = OwnerAls<Calendar>();
  if (!eigen.empty() || !k) return eigen;
  return k->Zeitraum();
}

IMuster* CalendarAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::Selection) return static_cast<ISelectionProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

// A single range counts as multiple too, because one range can cover several days.
bool CalendarAutomationPeer::get_CanSelectMultiple() const {
  const Calendar* k = OwnerAls<Calendar>();
  if (!k) return false;
  const CalendarSelectionMode m = k->get_SelectionMode();
  return m == CalendarSelectionMode::SingleRange || m == CalendarSelectionMode::MultipleRange;
}

// SammleAuswahl fills a vector of day buttons, which doesn't convert to a vector of UIElement
// pointers, hence the second list. The pointers carry no ownership.
std::vector<UIElement*> CalendarAutomationPeer::GetSelection() const {
  std::vector<UIElement*> liste;
  const Calendar* k = OwnerAls<Calendar>();
  if (!k) return liste;
  std::vector<CalendarDayButton*> tage;
  k->SammleAuswahl(tage);
  liste.assign(tage.begin(), tage.end());
  return liste;
}

// ----- the tables ---------------------------------------------------------------------

KalendergitterPeer::KalendergitterPeer(UIElement* tabelle) : UIElementAutomationPeer(tabelle) {}

// With more than one month the grids need different names, so each asks for the title of its own
// block. A Kalenderraster fails the cast and keeps the base name, as does the grid of a single
// month.
std::u16string KalendergitterPeer::GetName() const {
  const auto* gitter = dynamic_cast<const Kalendergitter*>(get_Owner());
  if (gitter && gitter->get_Kalender() && gitter->get_Kalender()->get_Anzahl() > 1)
    return gitter->get_Kalender()->Monatstitel(gitter->get_Block());
  return UIElementAutomationPeer::GetName();
}

// The peer has two provider bases that each lead to IMuster, so the cast has to say which one is
// handed out.
IMuster* KalendergitterPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::Grid) return static_cast<IGridProvider*>(this);
  if (art == PatternInterface::Table) return static_cast<ITableProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

// Both table types are read through IKalendertabelle. A missing owner makes the cast null and the
// count 0.
std::int32_t KalendergitterPeer::get_RowCount() const {
  const auto* t = dynamic_cast<const IKalendertabelle*>(get_Owner());
  return t ? t->get_Zeilen() : 0;
}

std::int32_t KalendergitterPeer::get_ColumnCount() const {
  const auto* t = dynamic_cast<const IKalendertabelle*>(get_Owner());
  return t ? t->get_Spalten() : 0;
}

// ----- rows and heads -----------------------------------------------------------------

KalenderzeilePeer::KalenderzeilePeer(Kalenderzeile* zeile) : UIElementAutomationPeer(zeile), zeile_(zeile) {}

// Turns the zero-based row into a one-based position: row 5 is 6 of 6. The 0 stands for no
// position.
std::int32_t KalenderzeilePeer::GetPositionInSet() const { return get_Owner() ? zeile_->get_Zeile() + 1 : 0; }

KalenderkopfPeer::KalenderkopfPeer(Kalenderkopf* kopf) : UIElementAutomationPeer(kopf), kopf_(kopf) {}

std::u16string KalenderkopfPeer::GetName() const {
  if (!get_Owner() || !kopf_->get_Kalender()) return {};
  const Calendar& k = *kopf_->get_Kalender();
  const auto namen = FormatVon(k).get_Wochentage();
  // Shifts the column by the first day of the week and wraps around, since the names are indexed
  // by the weekday's enum value. With a first day of value 1, column 0 takes name 1 and column 6
  // takes (6 + 1) % 7 = 0.
  return namen[static_cast<std::size_t>((kopf_->get_Spalte() + static_cast<std::int32_t>(k.get_FirstDayOfWeek())) % 7)];
}

std::int32_t KalenderkopfPeer::GetPositionInSet() const { return get_Owner() ? kopf_->get_Spalte() + 1 : 0; }

// ----- navigation buttons -------------------------------------------------------------

KalenderknopfPeer::KalenderknopfPeer(Kalenderknopf* knopf) : ButtonBaseAutomationPeer(knopf), knopf_(knopf) {}

// The calendar words the name from the button's kind and block. A button with no calendar falls
// back to its base name.
std::u16string KalenderknopfPeer::GetName() const {
  if (get_Owner() && knopf_->get_Kalender()) return knopf_->get_Kalender()->KnopfName(knopf_->get_Art(), knopf_->get_Block());
  return ButtonBaseAutomationPeer::GetName();
}

// The title button alone gets the hint about switching the view, and it needs no calendar for
// that, unlike GetName.
std::u16string KalenderknopfPeer::GetHelpText() const {
  if (get_Owner() && knopf_->get_Art() == Knopfart::Titel) return Standardtexte::Text(Standardtext::AnsichtWechseln);
  return ButtonBaseAutomationPeer::GetHelpText();
}

// ----- day cells ----------------------------------------------------------------------

CalendarDayButtonAutomationPeer::CalendarDayButtonAutomationPeer(CalendarDayButton* tag)
    : ButtonBaseAutomationPeer(tag), tag_(tag) {}

// A cell that is not in use has no date to name, so the name is empty and the base isn't asked.
std::u16string CalendarDayButtonAutomationPeer::GetName() const {
  if (!get_Owner() || !tag_->get_Kalender() || !tag_->get_InGebrauch()) return {};
  const Kalenderformat& f = FormatVon(*tag_->get_Kalender());
  return f.Formatiere(tag_->get_Datum(), f.get_LangesDatum());
}

std::u16string CalendarDayButtonAutomationPeer::GetHelpText() const {
  std::u16string text = ButtonBaseAutomationPeer::GetHelpText();
  if (!get_Owner() || !tag_->get_Kalender() || !tag_->get_InGebrauch()) return text;
  if (tag_->get_IsToday()) Haenge(text, Standardtexte::Text(Standardtext::Heute));
  if (tag_->get_IsBlackedOut()) Haenge(text, Standardtexte::Text(Standardtext::NichtVerfuegbar));
  const Calendar& k = *tag_->get_Kalender();
  // Only cells 0, 7, 14 and so on open a row. Cell 14 asks for the week of row 14 / 7 = 2 in its
  // own block.
  if (k.GetValue(Calendar::ShowWeekNumbersProperty) && tag_->get_Zelle() % 7 == 0) {
    const std::int32_t w = k.Wochennummer(tag_->get_Block(), tag_->get_Zelle() / 7);
    Haenge(text, Standardtexte::Text(Standardtext::Kalenderwoche) + u" " + Utf8ZuUtf16(std::to_string(w)));
  }
  return text;
}

// The base's selected bit is cleared before the cell's own flag is applied, so the calendar's
// selection alone decides it. A blacked-out day also loses the active bit, whatever the base
// reported.
AutomationZustand CalendarDayButtonAutomationPeer::GetZustand() const {
  AutomationZustand z = ButtonBaseAutomationPeer::GetZustand();
  if (!get_Owner()) return z;
  z &= ~AutomationZustand::Ausgewaehlt;
  if (tag_->get_IsSelected()) z |= AutomationZustand::Ausgewaehlt;
  if (tag_->get_IsBlackedOut()) z &= ~AutomationZustand::Aktiv;
  return z;
}

// Each provider base leads to its own IMuster, so every case names the one it returns. Other kinds
// go to the button's peer.
IMuster* CalendarDayButtonAutomationPeer::GetPattern(PatternInterface art) {
  switch (art) {
    case PatternInterface::Invoke: return static_cast<IInvokeProvider*>(this);
    case PatternInterface::GridItem: return static_cast<IGridItemProvider*>(this);
    case PatternInterface::SelectionItem: return static_cast<ISelectionItemProvider*>(this);
    case PatternInterface::TableItem: return static_cast<ITableItemProvider*>(this);
    default: return ButtonBaseAutomationPeer::GetPattern(art);
  }
}

// Cells count row by row through the 6 × 7 grid: cell 16 is row 2, column 2, and the last, 41, is
// row 5, column 6.
std::int32_t CalendarDayButtonAutomationPeer::get_Row() const { return get_Owner() ? tag_->get_Zelle() / 7 : 0; }
std::int32_t CalendarDayButtonAutomationPeer::get_Column() const { return get_Owner() ? tag_->get_Zelle() % 7 : 0; }

// The block index is checked against the current list before use, and a block outside it gives
// null. The grid stays owned by its block; the caller gets a plain pointer.
UIElement* CalendarDayButtonAutomationPeer::get_ContainingGrid() const {
  if (!get_Owner() || !tag_->get_Kalender()) return nullptr;
  const auto& bloecke = tag_->get_Kalender()->get_Monatsbloecke();
  const std::int32_t b = tag_->get_Block();
  if (b < 0 || b >= static_cast<std::int32_t>(bloecke.size())) return nullptr;
  return bloecke[static_cast<std::size_t>(b)].Gitter.get();
}

UIElement* CalendarDayButtonAutomationPeer::get_SelectionContainer() const {
  return get_Owner() ? tag_->get_Kalender() : nullptr;
}

// A blacked-out day is ignored silently here, as a click without effect, whereas the selection
// actions throw for it.
void CalendarDayButtonAutomationPeer::Invoke() {
  auto& t = LebenderOwnerAls<CalendarDayButton>();
  ElementNotEnabledException::WennInaktiv(&t, Aktionsverb::Ausloesen);
  if (!t.get_Kalender() || t.get_IsBlackedOut()) return;
  if (t.GetValue(UIElement::IsEnabledProperty)) t.OnClick();
}

// The shared path of the three selection actions; verb goes into the error text and tue is the
// Calendar member to call. No calendar or an unused cell ends quietly, while a blacked-out day
// throws. The check for use must come before the date is read, since an unused cell has none to
// pass on.
void CalendarDayButtonAutomationPeer::Waehle(std::string_view verb, void (Calendar::*tue)(const DateTime&)) {
  auto& t = LebenderOwnerAls<CalendarDayButton>();
  if (!t.get_Kalender()) return;
  ElementNotEnabledException::WennInaktiv(&t, verb);
  if (!t.get_InGebrauch()) return;
  if (t.get_IsBlackedOut())
    throw ElementNotEnabledException(std::string(verb) + " ist nicht möglich: " +
                                     Utf16ZuUtf8(Standardtexte::Text(Standardtext::NichtVerfuegbar)) + ".");
  (t.get_Kalender()->*tue)(t.get_Datum());
}

void CalendarDayButtonAutomationPeer::Select() { Waehle(Aktionsverb::Auswaehlen, &Calendar::PeerWaehle); }
void CalendarDayButtonAutomationPeer::AddToSelection() { Waehle(Aktionsverb::Hinzufuegen, &Calendar::PeerFuegeHinzu); }
void CalendarDayButtonAutomationPeer::RemoveFromSelection() { Waehle(Aktionsverb::Entfernen, &Calendar::PeerEntferne); }

// ----- month and year cells -----------------------------------------------------------

CalendarButtonAutomationPeer::CalendarButtonAutomationPeer(CalendarButton* knopf)
    : ButtonBaseAutomationPeer(knopf), knopf_(knopf) {}

// Both arms are made string views so that the conditional has one type. Outside the year view the
// pattern is the year alone.
std::u16string CalendarButtonAutomationPeer::GetName() const {
  if (!get_Owner() || !knopf_->get_Kalender() || !knopf_->get_InGebrauch()) return {};
  const Calendar& k = *knopf_->get_Kalender();
  const Kalenderformat& f = FormatVon(k);
  return f.Formatiere(knopf_->get_Datum(), k.get_DisplayMode() == CalendarMode::Year ? std::u16string_view(f.get_MonatJahr())
                                                                                    : std::u16string_view(u"yyyy"));
}

// The selected bit mirrors get_HasSelectedDays(), replacing the base's answer. It is a report
// only: this peer implements no selection-item provider.
AutomationZustand CalendarButtonAutomationPeer::GetZustand() const {
  AutomationZustand z = ButtonBaseAutomationPeer::GetZustand();
  if (!get_Owner()) return z;
  z &= ~AutomationZustand::Ausgewaehlt;
  if (knopf_->get_HasSelectedDays()) z |= AutomationZustand::Ausgewaehlt;
  return z;
}

// Only the table patterns are added here; every other kind, Invoke included, is left to the
// button's peer.
IMuster* CalendarButtonAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::GridItem) return static_cast<IGridItemProvider*>(this);
  if (art == PatternInterface::TableItem) return static_cast<ITableItemProvider*>(this);
  return ButtonBaseAutomationPeer::GetPattern(art);
}

// Twelve cells in rows of four: index 7 is row 1, column 3, and index 11 is row 2, column 3.
std::int32_t CalendarButtonAutomationPeer::get_Row() const { return get_Owner() ? knopf_->get_Index() / 4 : 0; }
std::int32_t CalendarButtonAutomationPeer::get_Column() const { return get_Owner() ? knopf_->get_Index() % 4 : 0; }

// Unlike a day cell, which looks in the month blocks, this one asks for the calendar's table and
// casts it to its element. A null table stays null.
UIElement* CalendarButtonAutomationPeer::get_ContainingGrid() const {
  if (!get_Owner() || !knopf_->get_Kalender()) return nullptr;
  return dynamic_cast<UIElement*>(knopf_->get_Kalender()->get_Tabelle());
}

}  // namespace ostrel::ui
