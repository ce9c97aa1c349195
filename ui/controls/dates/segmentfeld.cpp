/*
 * Shows a date as a row of cells, one per pattern part, and lets the user edit the active part by
 * keys, typing, pointer and wheel. BaueTeile cuts the pattern, BaueZellen makes the cells, Zeige
 * writes their text and Faerbe their colours. Input handlers compute a new date through Segmente
 * and pass it to Aenderung, which clamps, stores, redraws and reports it. Typed digits gather in a
 * small buffer that belongs to the active part, so SchliessePuffer has to run before another part
 * becomes active.
 */
#include "ui/controls/dates/segmentfeld.h"

#include <algorithm>

#include "base/fehler.h"
#include "base/text.h"
#include "base/unicode.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/dates/kalenderraster.h"
#include "ui/controls/dates/muster.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_element.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/routed_event.h"
#include "ui/core/signal_args.h"
#include "ui/input/focus_manager.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

namespace {

constexpr bool IstJahr(Segmentart a) { return a == Segmentart::JahrKurz || a == Segmentart::Jahr; }

// Key combinations with these modifiers are commands, so Taste and Zeichen leave them unhandled
// for others.
bool MitBefehlstaste(ModifierKeys m) {
  return Hat(m, ModifierKeys::Alt) || Hat(m, ModifierKeys::Control) || Hat(m, ModifierKeys::Windows);
}

// Compares letters by single units: where the uppercase form is not exactly one unit long, the
// letter itself is returned.
char16_t Gross(char16_t c) {
  const std::u16string g = GrossInvariant(std::u16string_view(&c, 1));
  return g.size() == 1 ? g[0] : c;
}

}  // namespace

const Segmentfeld::Pinselschluessel& Segmentfeld::AuswahlFlaecheSchluessel() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.SegmentAuswahlFlaeche");
  return k;
}
const Segmentfeld::Pinselschluessel& Segmentfeld::AuswahlTextSchluessel() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.SegmentAuswahlText");
  return k;
}
const Segmentfeld::Pinselschluessel& Segmentfeld::PlatzhalterTextSchluessel() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.SegmentPlatzhalterText");
  return k;
}

// ---------------------------------------------------------------- the cell

Segmentzelle::Segmentzelle(std::int32_t index, Segmentart art) : index_(index), art_(art) {
  // No padding: the cells stand edge to edge so that the parts read as the pattern
  // prints them ("09:00", not "09 : 00"); padding around every part, literals too,
  // added gaps a user sees as spaces that are not in the text.
  SetValue(Border::PaddingProperty, Thickness(0));
  // Editable parts are spin fields for the accessibility peers; their role lives there.
  if (art == Segmentart::Literal) AutomationDaten::Von(this).set_Rolle(AutomationRolle::Keine);
  // The weekday follows from the date and cannot be edited, so it is announced as plain text.
  if (art == Segmentart::Wochentag) AutomationDaten::Von(this).set_Rolle(AutomationRolle::Text);
  text_ = std::make_shared<Zelltext>();
  text_->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  set_Child(text_);
}

std::shared_ptr<AutomationPeer> Segmentzelle::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

// ---------------------------------------------------------------- the field

Segmentfeld::Segmentfeld() : wert_(Kalenderdienst::get_Heute()) {
  // Class handlers belong to the type, not to the instance. The static initialiser runs with the
  // first field constructed and not again, otherwise each further field would add another set of
  // handlers and one key press would step several times.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, true);
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) { Taste(static_cast<Segmentfeld&>(e), a); });
    EventManager::RegisterClassHandler<TextInputEventArgs>(
        typ, UIElement::TextInputEvent,
        [](UIElement& e, TextInputEventArgs& a) { Zeichen(static_cast<Segmentfeld&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent,
        [](UIElement& e, PointerEventArgs& a) { ZeigerGedrueckt(static_cast<Segmentfeld&>(e), a); });
    EventManager::RegisterClassHandler<PointerWheelEventArgs>(
        typ, UIElement::PointerWheelChangedEvent,
        [](UIElement& e, PointerWheelEventArgs& a) { RadGedreht(static_cast<Segmentfeld&>(e), a); });
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::GotFocusEvent,
        [](UIElement& e, RoutedEventArgs& a) { FokusGeaendert(static_cast<Segmentfeld&>(e), a); }, true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::LostFocusEvent,
        [](UIElement& e, RoutedEventArgs& a) { FokusGeaendert(static_cast<Segmentfeld&>(e), a); }, true);
    return true;
  }();
  (void)einmal;
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Gruppe);
  // weak_from_this() is still empty inside a constructor, so the field owns an anchor that points
  // back to it. The callback holds the anchor weakly and does nothing once the field has gone.
  anker_ = std::make_shared<Segmentfeld*>(this);
  std::weak_ptr<Segmentfeld*> anker = anker_;
  Kalenderformat::add_AktuellGeaendert(anker_, [anker] {
    if (auto a = anker.lock()) (*a)->FormatGeaendert();
  });
  // Disabled fields use another text colour, so the cells are recoloured when the state changes.
  aktivAbo_ = Abonniere(UIElement::IsEnabledProperty, [this] { Faerbe(); });
  // No panel exists yet, so this cuts the parts but makes no cells; those come with
  // OnApplyTemplate.
  BaueTeile();
}

// A cell may be held elsewhere and outlive the field, so its back pointer is cleared here.
Segmentfeld::~Segmentfeld() {
  for (std::int32_t i = 0; i < zellenAnzahl_; ++i) zellen_[static_cast<std::size_t>(i)]->feld_ = nullptr;
}

const Kalenderformat& Segmentfeld::get_WirksamesFormat() const {
  return format_ ? *format_ : *Kalenderformat::Aktuell();
}

void Segmentfeld::set_Wert(const DateTime& wert) { Aenderung(wert); }

// Without a pattern of its own the field goes back to the short date of the effective format.
void Segmentfeld::set_Muster(std::optional<std::u16string> muster) {
  muster_ = std::move(muster);
  BaueTeile();
}

void Segmentfeld::set_Kalenderformat(std::shared_ptr<const Kalenderformat> format) {
  format_ = std::move(format);
  BaueTeile();
}

void Segmentfeld::set_Minimum(const DateTime& minimum) {
  // Checked before anything is stored, so a rejected bound leaves the field as it was. Equal
  // bounds are allowed.
  if (minimum > maximum_) throw ArgumentFehler("Das Minimum darf nicht nach dem Maximum liegen.", "minimum");
  minimum_ = minimum;
  // The old value is passed on as it is; Aenderung clamps it to the new bound and reports the
  // change.
  if (wert_ < minimum_) Aenderung(wert_);
}

void Segmentfeld::set_Maximum(const DateTime& maximum) {
  if (maximum < minimum_) throw ArgumentFehler("Das Minimum darf nicht nach dem Maximum liegen.", "maximum");
  maximum_ = maximum;
  if (wert_ > maximum_) Aenderung(wert_);
}

// Changes just the display: wert_ keeps its date and no change is reported. The next value that
// goes through Aenderung ends the empty state.
void Segmentfeld::set_Leer(bool leer) {
  if (leer_ == leer) return;
  leer_ = leer;
  Zeige();
  Faerbe();
}

std::shared_ptr<Segmentzelle> Segmentfeld::Zelle(std::int32_t index) const {
  if (index < 0 || index >= zellenAnzahl_) return nullptr;
  return zellen_[static_cast<std::size_t>(index)];
}

void Segmentfeld::FormatGeaendert() {
  // A field with its own format does not depend on the current one.
  if (format_) return;
  try {
    BaueTeile();
  } catch (...) {
    // A rebuild during the language change must not stop the other subscribers.
  }
}

// Runs whenever the pattern or the format changes. The order matters: the kind of the active part
// is read from teile_ before Zerlege overwrites it, and the cells are made before Zeige and Faerbe
// fill them.
void Segmentfeld::BaueTeile() {
  // The active segment's kind, to find it again in the new parts (a flag beside it: GCC
  // at -O1 takes an optional's empty byte here for uninitialised).
  const bool hatte = aktiv_ >= 0 && aktiv_ < anzahl_;
  const Segmentart art = hatte ? teile_[static_cast<std::size_t>(aktiv_)].Art : Segmentart{};
  std::u16string_view muster = muster_ ? std::u16string_view(*muster_) : get_WirksamesFormat().get_KurzesDatum();
  // The parts hold offsets into the pattern, so the field keeps its own copy, cut to the longest
  // length allowed.
  wirksam_.assign(muster.substr(0, std::min<std::size_t>(muster.size(), Kalenderformat::HoechsteMusterlaenge)));
  const auto z = Segmente::Zerlege(wirksam_, teile_);
  anzahl_ = z.Anzahl;
  aktiv_ = -1;
  if (hatte) {
    // Found by kind, not by index: going from "dd.MM.yyyy" to "yyyy-MM-dd", an active day moves
    // from part 0 to part 4.
    for (std::int32_t i = 0; i < anzahl_ && aktiv_ < 0; ++i) {
      if (teile_[static_cast<std::size_t>(i)].Art == art) aktiv_ = i;
    }
  }
  // The fallback is the first editable part. If there is none, aktiv_ stays -1, which the input
  // handlers check before they use it as an index.
  if (aktiv_ < 0) aktiv_ = Naechster(-1, 1);
  // Half-typed input belonged to the old parts and is dropped, not applied.
  ziffern_ = ziffernWert_ = 0;
  buchstabenAnzahl_ = 0;
  BaueZellen();
  Zeige();
  Faerbe();
  // Reported last, when the field is already complete with the parts that fitted.
  if (z.Ueberlauf) Kalenderregeln::MeldeUeberlauf("Das Muster hat mehr als 32 Teile; gezeigt werden die ersten 32.");
}

// Old cells are cut loose from the field before they are released, so one that is still held
// elsewhere no longer points here. New cells have neither text nor colour, so a caller has to run
// Zeige and Faerbe afterwards.
void Segmentfeld::BaueZellen() {
  for (std::int32_t i = 0; i < zellenAnzahl_; ++i) {
    zellen_[static_cast<std::size_t>(i)]->feld_ = nullptr;
    zellen_[static_cast<std::size_t>(i)].reset();
  }
  zellenAnzahl_ = 0;
  if (!panel_) return;
  panel_->get_Children().Clear();
  for (std::int32_t i = 0; i < anzahl_; ++i) {
    auto zelle = std::make_shared<Segmentzelle>(i, teile_[static_cast<std::size_t>(i)].Art);
    zelle->feld_ = this;
    panel_->get_Children().Add(zelle.get());
    zellen_[static_cast<std::size_t>(i)] = std::move(zelle);
  }
  // zellenAnzahl_ is either 0 or equal to anzahl_, which lets Zeige use a cell's index for teile_
  // as well.
  zellenAnzahl_ = anzahl_;
}

// Picks the text from three sources in this order: the placeholder of an empty field, the year
// digits being typed, then the formatted value. Returns the number of characters written.
std::int32_t Segmentfeld::Schreibe(std::int32_t index, std::span<char16_t> ziel) const {
  const Segmentteil& t = teile_[static_cast<std::size_t>(index)];
  if (leer_ && t.Art != Segmentart::Literal) {
    std::copy(Platzhalter.begin(), Platzhalter.end(), ziel.begin());
    return static_cast<std::int32_t>(Platzhalter.size());
  }
  // A half-typed year is not in wert_ yet, so it is drawn from the buffer, padded with zeros:
  // after "2" and "0" a "yyyy" part shows "0020".
  if (index == aktiv_ && ziffern_ > 0 && IstJahr(t.Art)) {
    const std::int32_t breite = t.Art == Segmentart::JahrKurz ? 2 : (t.Lauf >= 5 ? t.Lauf : 4);
    const std::int32_t laenge = std::min<std::int32_t>(std::max(ziffern_, breite), static_cast<std::int32_t>(ziel.size()));
    std::int32_t w = ziffernWert_;
    for (std::int32_t i = laenge - 1; i >= 0; --i, w /= 10) ziel[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + w % 10);
    return laenge;
  }
  // The part's own slice of the pattern is formatted, quotes included, so literal text comes out
  // as it does in the whole pattern.
  const std::u16string_view teil =
      std::u16string_view(wirksam_).substr(static_cast<std::size_t>(t.Anfang), static_cast<std::size_t>(t.Ende - t.Anfang));
  const std::int32_t n = get_WirksamesFormat().Formatiere(wert_, teil, ziel, false);
  // A negative result from the formatter is shown as empty text.
  return n < 0 ? 0 : n;
}

// Checks against the parts, not the cells, so it also works before a template is applied.
std::u16string Segmentfeld::TextVon(std::int32_t index) const {
  if (index < 0 || index >= anzahl_) return {};
  char16_t puffer[Textpuffer];
  return std::u16string(puffer, static_cast<std::size_t>(Schreibe(index, puffer)));
}

void Segmentfeld::Zeige() {
  for (std::int32_t i = 0; i < zellenAnzahl_; ++i) {
    char16_t puffer[Textpuffer];
    const std::int32_t n = Schreibe(i, puffer);
    // A text cell leaves trailing spaces out of its width, which is right for a text
    // alone but would swallow the space of ", " between two cells: shown as no-break
    // spaces (the same advance), they keep their room.
    if (teile_[static_cast<std::size_t>(i)].Art == Segmentart::Literal)
      std::replace(puffer, puffer + n, u' ', u'\u00A0');
    zellen_[static_cast<std::size_t>(i)]->text_->SetzeText(puffer, n);
  }
}

bool Segmentfeld::HatFokus() const { return GetValue(UIElement::IsFocusedPropertyKey->get_Property()); }

// Decides each cell's brushes afresh. The active part is marked while the field has the focus;
// otherwise the text is placeholder coloured when empty, or greyed when disabled. A brush the
// theme lacks counts as none.
void Segmentfeld::Faerbe() {
  const bool fokus = HatFokus();
  const bool an = GetValue(UIElement::IsEnabledProperty);
  auto Pinsel = [this](const Pinselschluessel& schluessel) -> graphics::BrushPtr {
    RessourcenWert<const graphics::Brush> b;
    return TryFindResource(schluessel, b) ? graphics::BrushPtr(b) : nullptr;
  };
  for (std::int32_t i = 0; i < zellenAnzahl_; ++i) {
    auto& z = *zellen_[static_cast<std::size_t>(i)];
    graphics::BrushPtr hg, vg;
    if (fokus && i == aktiv_) {
      hg = Pinsel(AuswahlFlaecheSchluessel());
      vg = Pinsel(AuswahlTextSchluessel());
    } else if (an) {
      if (leer_ && z.art_ != Segmentart::Literal) vg = Pinsel(PlatzhalterTextSchluessel());
    } else {
      vg = Pinsel(TextBlock::TextAusSchluessel());
    }
    if (z.GetValue(Border::BackgroundProperty) != hg) z.SetValue(Border::BackgroundProperty, hg);
    // vordergrund_ remembers the last brush, so an unchanged cell is not touched. Without a brush
    // the local value is cleared, not set to null, so that the cell takes its normal text colour
    // again.
    if (z.vordergrund_ != vg) {
      if (vg) {
        z.text_->SetValue(TextElement::ForegroundProperty, vg);
      } else {
        z.text_->ClearValue(TextElement::ForegroundProperty);
      }
      z.vordergrund_ = vg;
    }
  }
}

// Counts editable parts from 1 and gives position 0 for any other part: in "dd.MM.yyyy" the month,
// part 2, is at {2, 3}.
std::pair<std::int32_t, std::int32_t> Segmentfeld::Position(std::int32_t index) const {
  std::int32_t position = 0, anzahl = 0;
  for (std::int32_t i = 0; i < anzahl_; ++i) {
    if (!Segmente::IstBearbeitbar(teile_[static_cast<std::size_t>(i)].Art)) continue;
    ++anzahl;
    if (i == index) position = anzahl;
  }
  return {position, anzahl};
}

std::int32_t Segmentfeld::Zahl(std::int32_t index) const {
  if (index < 0 || index >= anzahl_) return 0;
  return Segmente::Lies(teile_[static_cast<std::size_t>(index)].Art, wert_);
}

std::pair<std::int32_t, std::int32_t> Segmentfeld::Bereich(std::int32_t index) const {
  if (index < 0 || index >= anzahl_) return {0, 0};
  const Segmentart art = teile_[static_cast<std::size_t>(index)].Art;
  auto b = Segmente::Bereich(art, wert_);
  // Just the years are narrowed by the field's bounds, here to 2020..2030 for dates from 2020 to
  // 2030. Other parts keep their natural range, and Aenderung clamps the resulting date.
  if (IstJahr(art)) {
    b.first = std::max(b.first, minimum_.get_Year());
    b.second = std::min(b.second, maximum_.get_Year());
  }
  return b;
}

void Segmentfeld::SetzeSegment(std::int32_t index, std::int32_t zahl) {
  if (index < 0 || index >= anzahl_) return;
  const Segmentart art = teile_[static_cast<std::size_t>(index)].Art;
  if (!Segmente::IstBearbeitbar(art)) return;
  // Typed year digits are committed first, because they change the date that Setze starts from.
  SchliessePuffer();
  Aenderung(Segmente::Setze(art, wert_, zahl));
}

// Accepts a number, a full or short month name, or a day-half marker, as the part allows. Text
// that fits none of these leaves the value unchanged.
void Segmentfeld::SetzeSegmentText(std::int32_t index, std::u16string_view text) {
  if (index < 0 || index >= anzahl_) return;
  const Segmentart art = teile_[static_cast<std::size_t>(index)].Art;
  if (!Segmente::IstBearbeitbar(art)) return;
  const std::u16string_view t = TrimmeAnsicht(text);
  if (t.empty()) return;  // nothing typed: not a number, and no name matches nothing
  if (std::all_of(t.begin(), t.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
    // Saturated at the 32-bit limit; the part's range clamps it further.
    std::int64_t n = 0;
    for (char16_t c : t) n = std::min<std::int64_t>(n * 10 + (c - u'0'), INT32_MAX);
    SetzeSegment(index, static_cast<std::int32_t>(n));
    return;
  }
  const Kalenderformat& f = get_WirksamesFormat();
  if (art == Segmentart::Monat || art == Segmentart::Monatsname) {
    for (std::int32_t m = 0; m < 12; ++m) {
      // The whole name has to match, ignoring case; SucheMonat, by contrast, accepts a beginning.
      if (GleichOhneFall(t, f.get_Monate()[static_cast<std::size_t>(m)]) ||
          GleichOhneFall(t, f.get_MonateKurz()[static_cast<std::size_t>(m)])) {
        SetzeSegment(index, m + 1);
        return;
      }
    }
  } else if (art == Segmentart::Tageszeit) {
    if (GleichOhneFall(t, f.get_Vormittag())) {
      SetzeSegment(index, 0);
    } else if (GleichOhneFall(t, f.get_Nachmittag())) {
      SetzeSegment(index, 1);
    }
  }
}

void Segmentfeld::Aktiviere(std::int32_t index) {
  if (index >= 0 && index < anzahl_ && Segmente::IstBearbeitbar(teile_[static_cast<std::size_t>(index)].Art)) {
    // The buffer is written to the part that is still active, so it is closed before the change.
    // The focus is taken even when the index names no editable part.
    SchliessePuffer();
    SetzeAktiv(index);
  }
  Focus();
}

// The search starts beside the index, so (-1, 1) finds the first editable part. A step of 0 would
// never leave the loop and is turned away.
std::int32_t Segmentfeld::Naechster(std::int32_t index, std::int32_t schritt) const {
  if (schritt == 0) return -1;
  for (std::int32_t i = index + schritt; i >= 0 && i < anzahl_; i += schritt) {
    if (Segmente::IstBearbeitbar(teile_[static_cast<std::size_t>(i)].Art)) return i;
  }
  return -1;
}

// Ends a letter search but leaves typed digits alone; callers close or clear the digit buffer
// beforehand.
void Segmentfeld::SetzeAktiv(std::int32_t index) {
  if (index == aktiv_ || index < 0 || index >= anzahl_) return;
  aktiv_ = index;
  buchstabenAnzahl_ = 0;
  Faerbe();
}

// The single way by which a new value gets into the field. The whole date is clamped, not one
// part: with a minimum of 15 March 2024, setting the day to 10 in that month gives the 15th.
void Segmentfeld::Aenderung(const DateTime& neu) {
  DateTime d = neu;
  if (d < minimum_) d = minimum_;
  if (d > maximum_) d = maximum_;
  // Equal ticks are no change, which stops a callback that sets the same value again. An empty
  // field goes on even then, since gaining a date is a change.
  if (d.get_Ticks() == wert_.get_Ticks() && !leer_) return;
  const bool warLeer = leer_;
  leer_ = false;
  wert_ = d;
  Zeige();
  if (warLeer) Faerbe();
  // Reported after value and display are up to date, because the callback may read the field or
  // set it again.
  MeldeWert();
}

void Segmentfeld::MeldeWert() {
  // A callback that sets another value comes back here through Aenderung; the depth limit ends
  // such a chain. The value itself has been stored by then, and just the report is left out.
  if (tiefe_ >= HoechsteVerschachtelung) {
    Kalenderregeln::MeldeUeberlauf(
        "WertGeaendert wurde 8-mal verschachtelt ausgelöst; die weiteren Meldungen entfallen.");
    return;
  }
  if (!wertGeaendert_) return;
  // The callback may drop the field or replace itself.
  const std::shared_ptr<Visual> halt = weak_from_this().lock();
  const auto rueckruf = wertGeaendert_;
  ++tiefe_;
  try {
    rueckruf(*this);
  } catch (...) {
    // The depth is restored on this path too, or later reports would be lost. The exception is
    // passed on as a message and does not reach the input handler.
    --tiefe_;
    SignalArgs::MeldeAusnahme(std::current_exception());
    return;
  }
  --tiefe_;
}

void Segmentfeld::Uebernimm(std::int32_t jahr) {
  // 0 is no year, so typing "0000" keeps the date.
  if (jahr == 0 || aktiv_ < 0) return;
  Aenderung(Segmente::Setze(teile_[static_cast<std::size_t>(aktiv_)].Art, wert_, std::min(jahr, 9999)));
}

void Segmentfeld::SchliessePuffer() {
  buchstabenAnzahl_ = 0;
  if (ziffern_ == 0) return;
  const std::int32_t n = ziffernWert_, anzahl = ziffern_;
  // Emptied before the year is applied, so that the redraw and a callback no longer find the typed
  // digits.
  ziffern_ = ziffernWert_ = 0;
  if (aktiv_ >= 0 && IstJahr(teile_[static_cast<std::size_t>(aktiv_)].Art)) {
    int j, m, t;
    wert_.Datum(j, m, t);
    // One or two digits are completed to a full year with the help of today's date; three or four
    // are taken as typed, so "202" means the year 202.
    Uebernimm(anzahl <= 2 ? Datumsleser::ZweistelligesJahr(n, t, m, Kalenderdienst::get_Heute()) : n);
    // Aenderung does not redraw when the date stays the same, and the typed digits would remain on
    // show.
    Zeige();
  } else {
    Zeige();
  }
}

void Segmentfeld::WeiterNach(std::int32_t index, Segmentart art) {
  // The callback may have moved the active part or changed the pattern, so the step happens only
  // if the same kind is still active at the same place. The last part simply stays active.
  if (aktiv_ == index && aktiv_ < anzahl_ && teile_[static_cast<std::size_t>(aktiv_)].Art == art) {
    const std::int32_t weiter = Naechster(index, 1);
    if (weiter >= 0) SetzeAktiv(weiter);
  }
  Zeige();
}

// Numbers other than years are applied with each digit, years when all their digits are there. A
// part is finished when it is full or when no further digit could fit: day "4" moves on at once
// because 40 is above 31, while "1" waits for a second digit.
void Segmentfeld::Ziffer(std::int32_t d) {
  if (aktiv_ < 0) return;
  const std::int32_t index = aktiv_;
  const Segmentart art = teile_[static_cast<std::size_t>(index)].Art;
  if (!Segmente::IstZahl(art)) return;
  const auto [lo, hi] = Segmente::Bereich(art, wert_);
  const bool jahr = IstJahr(art);
  const std::int32_t breite = art == Segmentart::Jahr ? 4 : 2;
  std::int32_t n = ziffern_ > 0 ? ziffernWert_ * 10 + d : d;
  std::int32_t anzahl = ziffern_ + 1;
  // A digit that no longer fits starts a new number: month "1" followed by "3" would be 13, so it
  // becomes 3.
  if (anzahl > breite || (!jahr && n > hi)) {
    n = d;
    anzahl = 1;
  }
  ziffernWert_ = n;
  ziffern_ = anzahl;
  if (!jahr) {
    // A leading zero is below the range of a day or month and just waits, so "0" and "5" give 5.
    // For hours in 24-hour form, minutes and seconds 0 is valid and is set at once.
    if (n >= lo) Aenderung(Segmente::Setze(art, wert_, n));
    const bool fertig = anzahl >= breite || static_cast<std::int64_t>(n) * 10 > hi;
    if (!fertig) {
      Zeige();
      return;
    }
    ziffern_ = ziffernWert_ = 0;
    if (n >= lo) {
      WeiterNach(index, art);
    } else {
      Zeige();
    }
    return;
  }
  // An unfinished year is not applied, since 2 or 20 would itself be a year and could be clamped
  // to the minimum in the middle of typing.
  if (anzahl < breite) {
    Zeige();
    return;
  }
  ziffern_ = ziffernWert_ = 0;
  std::int32_t volljahr = n;
  if (art == Segmentart::JahrKurz) {
    int j, m, t;
    wert_.Datum(j, m, t);
    volljahr = Datumsleser::ZweistelligesJahr(n, t, m, Kalenderdienst::get_Heute());
  }
  Uebernimm(volljahr);
  WeiterNach(index, art);
}

// The caller has to make sure that a part is active. False means that the part takes no letters,
// and the input stays unhandled.
bool Segmentfeld::Buchstabe(char16_t c) {
  const Segmentart art = teile_[static_cast<std::size_t>(aktiv_)].Art;
  if (art == Segmentart::Monatsname) {
    SucheMonat(c);
    return true;
  }
  if (art == Segmentart::Tageszeit) {
    WaehleTageszeit(c);
    return true;
  }
  return false;
}

// Finds the first month whose name begins with the letters typed so far. With English names "J"
// gives January, "Ju" June and "Jul" July. The names searched are the long or short ones, by the
// run length of the part.
void Segmentfeld::SucheMonat(char16_t c) {
  const Kalenderformat& f = get_WirksamesFormat();
  const bool lang = teile_[static_cast<std::size_t>(aktiv_)].Lauf >= 4;
  const auto namen = lang ? f.get_Monate() : f.get_MonateKurz();
  auto Suche = [&]() -> std::int32_t {
    const std::u16string_view gesucht(buchstaben_.data(), static_cast<std::size_t>(buchstabenAnzahl_));
    for (std::int32_t m = 0; m < 12; ++m) {
      const std::u16string_view name = namen[static_cast<std::size_t>(m)];
      if (name.size() >= gesucht.size() && GleichOhneFall(name.substr(0, gesucht.size()), gesucht)) return m + 1;
    }
    return 0;
  };
  if (buchstabenAnzahl_ >= HoechsteTeile) buchstabenAnzahl_ = 0;
  buchstaben_[static_cast<std::size_t>(buchstabenAnzahl_++)] = c;
  std::int32_t monat = Suche();
  // With no match the last letter starts a new search: "J" and then "M" ends at March.
  if (monat == 0) {
    buchstabenAnzahl_ = 0;
    buchstaben_[static_cast<std::size_t>(buchstabenAnzahl_++)] = c;
    monat = Suche();
  }
  if (monat > 0) Aenderung(Segmente::Setze(Segmentart::Monatsname, wert_, monat));
}

void Segmentfeld::WaehleTageszeit(char16_t c) {
  const Kalenderformat& f = get_WirksamesFormat();
  const char16_t g = Gross(c);
  const bool vm = !f.get_Vormittag().empty() && Gross(f.get_Vormittag()[0]) == g;
  const bool nm = !f.get_Nachmittag().empty() && Gross(f.get_Nachmittag()[0]) == g;
  std::int32_t wahl = -1;
  // The first letters decide if exactly one marker fits. If both or neither do, A and P still
  // choose the halves of the day; another letter changes nothing.
  if (vm != nm) {
    wahl = vm ? 0 : 1;
  } else if (g == u'A') {
    wahl = 0;
  } else if (g == u'P') {
    wahl = 1;
  }
  if (wahl >= 0) Aenderung(Segmente::Setze(Segmentart::Tageszeit, wert_, wahl));
}

void Segmentfeld::Drehe(std::int32_t schritt) {
  if (aktiv_ < 0) return;
  // Closed first, so that the step counts from the typed year: "202" and then Up gives 203 if the
  // bounds allow it.
  SchliessePuffer();
  Aenderung(Segmente::Dreh(teile_[static_cast<std::size_t>(aktiv_)].Art, wert_, schritt));
}

void Segmentfeld::Rand(bool maximum) {
  if (aktiv_ < 0) return;
  SchliessePuffer();
  const Segmentart art = teile_[static_cast<std::size_t>(aktiv_)].Art;
  // The natural range of the part is used, so End on a day in February 2024 goes to the 29th;
  // Aenderung then applies the field's bounds.
  const auto [lo, hi] = Segmente::Bereich(art, wert_);
  Aenderung(Segmente::Setze(art, wert_, maximum ? hi : lo));
}

void Segmentfeld::Taste(Segmentfeld& f, KeyEventArgs& e) {
  if (e.get_Handled() || MitBefehlstaste(e.Modifikatoren)) return;
  // Keeps the field alive to the end of the handler, as a change report can make its owner release
  // it.
  const std::shared_ptr<Visual> halt = f.weak_from_this().lock();
  switch (Schreibrichtung::Waagrecht(&f, e.Key)) {
    // Commits the typed digits but leaves the key unhandled, so that it can still act further up.
    case Key::Enter: f.SchliessePuffer(); break;
    case Key::Left:
    case Key::Right: {
      // Compared through Schreibrichtung, so where the writing direction swaps the two keys, Right
      // goes to the previous part. Both keys work in a locked field too and are handled even at
      // the first and last part.
      const std::int32_t ziel = f.Naechster(f.aktiv_, e.Key == Schreibrichtung::Waagrecht(&f, Key::Left) ? -1 : 1);
      if (ziel >= 0) {
        f.SchliessePuffer();
        f.SetzeAktiv(ziel);
      }
      e.set_Handled(true);
      break;
    }
    case Key::Up:
    case Key::Down:
      // A locked field leaves the key unhandled for its surroundings; the same goes for Home and
      // End.
      if (f.gesperrt_) break;
      f.Drehe(Schreibrichtung::Waagrecht(&f, e.Key) == Key::Up ? 1 : -1);
      e.set_Handled(true);
      break;
    case Key::Home:
    case Key::End:
      if (f.gesperrt_) break;
      f.Rand(e.Key == Key::End);
      e.set_Handled(true);
      break;
    default: break;
  }
}

// Digits are handled even when the active part takes none. Letters above 0xFFFF are left out
// because the search buffer holds single UTF-16 units.
void Segmentfeld::Zeichen(Segmentfeld& f, TextInputEventArgs& e) {
  if (e.get_Handled() || f.gesperrt_ || f.aktiv_ < 0 || MitBefehlstaste(e.Modifikatoren)) return;
  const std::shared_ptr<Visual> halt = f.weak_from_this().lock();
  const std::int32_t c = e.Zeichen;
  if (c >= '0' && c <= '9') {
    f.Ziffer(c - '0');
    e.set_Handled(true);
  } else if (c > 0 && c <= 0xFFFF && unicode::IstBuchstabe(static_cast<char32_t>(c))) {
    if (f.Buchstabe(static_cast<char16_t>(c))) e.set_Handled(true);
  }
}

void Segmentfeld::ZeigerGedrueckt(Segmentfeld& f, PointerEventArgs& e) {
  if (e.get_Handled()) return;
  f.Focus();
  auto* v = dynamic_cast<Visual*>(e.get_Source());
  // The press usually hits something inside a cell, so the search climbs through at most eight
  // visuals. A literal or weekday cell ends it without moving the active part; the field has the
  // focus by then.
  for (int schritt = 0; v && v != &f && schritt <= 7; ++schritt, v = v->get_VisualParent()) {
    if (auto* z = dynamic_cast<Segmentzelle*>(v)) {
      if (z->feld_ == &f && Segmente::IstBearbeitbar(z->art_)) {
        f.SchliessePuffer();
        f.SetzeAktiv(z->index_);
      }
      break;
    }
  }
  e.set_Handled(true);
}

void Segmentfeld::RadGedreht(Segmentfeld& f, PointerWheelEventArgs& e) {
  if (e.get_Handled() || f.gesperrt_ || f.aktiv_ < 0) return;
  // The horizontal wheel counts when there is no vertical movement. Each event makes one step,
  // whatever its size.
  const double delta = e.RadY != 0 ? e.RadY : e.RadX;
  if (delta == 0) return;
  f.Drehe(delta > 0 ? 1 : -1);
  e.set_Handled(true);
}

void Segmentfeld::FokusGeaendert(Segmentfeld& f, RoutedEventArgs&) {
  // Leaving the field commits a half-typed year, which would otherwise be lost or carried into the
  // next visit.
  if (!f.HatFokus()) f.SchliessePuffer();
  f.Faerbe();
}

ControlTemplatePtr Segmentfeld::get_StandardVorlage() const {
  // One template is shared by the fields. Its panel carries the name that OnApplyTemplate looks
  // up; without a panel BaueZellen makes no cells.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Segmentfeld>([](Segmentfeld&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto panel = k.Teil(u"PART_Segmente", std::make_shared<StackPanel>());
        panel->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
        return panel;
      });
  return vorlage;
}

void Segmentfeld::OnApplyTemplate() {
  panel_ = GetTemplateChild<Panel>(u"PART_Segmente");
  BaueZellen();
  Zeige();
  Faerbe();
}

void Segmentfeld::OnThemeChanged(const Theme* alt, const Theme* neu) {
  Control::OnThemeChanged(alt, neu);
  InvalidateMeasure();
  InvalidateVisual();
  // The cells hold brushes found in the previous theme as local values, so they have to be looked
  // up again.
  Faerbe();
}

}  // namespace ostrel::ui
