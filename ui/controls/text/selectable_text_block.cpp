/*
 * Lets the user select the text of a text block by pointer and keyboard, paints the highlight and
 * copies the range. The selection is two properties: the start is the anchor, the end is the side
 * that moves, and the start may lie behind the end until Bereich sorts them. Pointer and key
 * handlers turn their input into indices and pass them to Waehle, which sets both properties and
 * reports at most one change. Indices count UTF-16 units of inhalt_, a copy of the text that is
 * compared with the current text after each measure and arrange.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/core/automation_daten.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/wortgrenzen.h"
#include "ui/core/cursor.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/standardtexte.h"
#include "ui/input/zwischenablage.h"
#include "text/text_zeichner.h"

namespace ostrel::ui {

namespace {

using PinselSchluessel = TextBlock::Pinselschluessel;
const PinselSchluessel& FlaecheKey() { return SelectableTextBlock::AuswahlFlaecheSchluessel(); }
const PinselSchluessel& FlaecheOhneFokusKey() { return SelectableTextBlock::AuswahlFlaecheOhneFokusSchluessel(); }
const PinselSchluessel& TextKey() { return SelectableTextBlock::AuswahlTextSchluessel(); }

// Null for a missing or empty resource, so that the caller goes on to its next fallback.
graphics::BrushPtr ThemaPinsel(const FrameworkElement& e, const PinselSchluessel& k) {
  RessourcenWert<const graphics::Brush> wert;
  if (e.TryFindResource(k, wert) && wert) return wert;
  return nullptr;
}

std::int32_t Einheiten(const std::u16string& t) { return static_cast<std::int32_t>(t.size()); }

}  // namespace

OstrelProperty<std::int32_t>* const SelectableTextBlock::SelectionStartProperty =
    OstrelProperty<>::Register<SelectableTextBlock, std::int32_t>(
        u"SelectionStart",
        {.Geaendert = [](OstrelObject& o, const std::int32_t&,
                         const std::int32_t&) { AuswahlGeaendert(static_cast<SelectableTextBlock&>(o)); },
         .Begrenze = [](OstrelObject& o, const std::int32_t& w) {
           // The start is rounded down to a boundary and the end up, so a character touched by the
           // range is taken in whole.
           return static_cast<SelectableTextBlock&>(o).Begrenze(w, false);
         }});
OstrelProperty<std::int32_t>* const SelectableTextBlock::SelectionEndProperty =
    OstrelProperty<>::Register<SelectableTextBlock, std::int32_t>(
        u"SelectionEnd",
        {.Geaendert = [](OstrelObject& o, const std::int32_t&,
                         const std::int32_t&) { AuswahlGeaendert(static_cast<SelectableTextBlock&>(o)); },
         .Begrenze = [](OstrelObject& o, const std::int32_t& w) {
           return static_cast<SelectableTextBlock&>(o).Begrenze(w, true);
         }});
OstrelProperty<graphics::BrushPtr>* const SelectableTextBlock::SelectionBrushProperty =
    OstrelProperty<>::Register<SelectableTextBlock, graphics::BrushPtr>(
        u"SelectionBrush", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) {
          static_cast<SelectableTextBlock&>(o).InvalidateVisual();
        }});
OstrelProperty<graphics::BrushPtr>* const SelectableTextBlock::SelectionForegroundBrushProperty =
    OstrelProperty<>::Register<SelectableTextBlock, graphics::BrushPtr>(
        u"SelectionForegroundBrush",
        {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) {
          static_cast<SelectableTextBlock&>(o).InvalidateVisual();
        }});
// Raised before anything is written; a handler that marks it handled stops the copy.
RoutedEvent<RoutedEventArgs>* const SelectableTextBlock::CopyingToClipboardEvent =
    EventManager::Register<RoutedEventArgs>(u"CopyingToClipboard", RoutingStrategy::Bubble,
                                            &SelectableTextBlock::KlassenTyp());

const TextBlock::Pinselschluessel& SelectableTextBlock::AuswahlFlaecheSchluessel() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.TextauswahlFlaeche");
  return k;
}
const TextBlock::Pinselschluessel& SelectableTextBlock::AuswahlFlaecheOhneFokusSchluessel() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.TextauswahlFlaecheOhneFokus");
  return k;
}
const TextBlock::Pinselschluessel& SelectableTextBlock::AuswahlTextSchluessel() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.TextauswahlText");
  return k;
}

// The last fallback for the highlight, used when neither the property nor the theme gives a brush.
const graphics::BrushPtr& SelectableTextBlock::get_StandardAuswahlPinsel() {
  static const graphics::BrushPtr p =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0x00, 0x78, 0xD4});
  return p;
}

SelectableTextBlock::SelectableTextBlock() {
  // Class handlers belong to the type, so only the first instance registers them; registering per
  // instance would run each handler several times for one event.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent,
        [](UIElement& e, PointerEventArgs& a) { Gedrueckt(static_cast<SelectableTextBlock&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerMovedEvent,
        [](UIElement& e, PointerEventArgs& a) { Bewegt(static_cast<SelectableTextBlock&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerReleasedEvent,
        [](UIElement& e, PointerEventArgs& a) { Losgelassen(static_cast<SelectableTextBlock&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerCaptureLostEvent,
        [](UIElement& e, PointerEventArgs&) { static_cast<SelectableTextBlock&>(e).ziehen_ = false; });
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::LostFocusEvent, [](UIElement& e, RoutedEventArgs& a) {
          auto& t = static_cast<SelectableTextBlock&>(e);
          // The event can also arrive from another source; only the block's own loss of focus ends
          // the selection.
          if (a.get_Source() != &t) return;
          t.ziehen_ = false;
          // An open menu keeps the selection, so that its copy entry still has a range to work on.
          if (!t.menueOffen_) t.ClearSelection();
        });
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) { Taste(static_cast<SelectableTextBlock&>(e), a); });
    return true;
  }();
  (void)einmal;
  SetValue(UIElement::FocusableProperty, true);
  SetValue(UIElement::CursorProperty, Cursors::IBeam());
  kopieren_.Click = [this] { Copy(); };
  alles_.Click = [this] { AlleWaehlen(); };
  BeschrifteMenue();
}

// Clamps to the text, then moves an index that lies between two boundaries. With boundaries at 0,
// 2 and 3, the value 1 becomes 0 as a start and 2 as an end.
std::int32_t SelectableTextBlock::Begrenze(std::int32_t wert, bool ende) const {
  const std::int32_t n = Einheiten(inhalt_);
  wert = std::clamp(wert, 0, n);
  if (wert == 0 || wert == n) return wert;
  const auto* t = inhalt_.data();
  // Searching back from wert + 1 finds wert itself when it is a boundary. The ends of the text
  // have returned already, so wert + 1 is at most n.
  const int grenze = Wortgrenzen::VorigeGrenze(t, n, wert + 1);
  if (grenze == wert) return wert;
  return ende ? Wortgrenzen::NaechsteGrenze(t, n, grenze) : grenze;
}

void SelectableTextBlock::AuswahlGeaendert(SelectableTextBlock& t) {
  t.InvalidateVisual();
  // While Waehle sets the two properties the change is only noted; a property set on its own
  // reports at once.
  if (t.imUpdate_) t.geaendert_ = true;
  else t.MeldeAuswahl();
}

void SelectableTextBlock::MeldeAuswahl() {
  // A handler that changes the selection again comes back here. At the depth limit the report is
  // dropped, while the selection itself stays changed.
  if (meldetiefe_ >= HoechsteMeldetiefe) return;
  ++meldetiefe_;
  // Counts down also when a handler throws; otherwise the depth would stay raised and later
  // reports would be lost.
  struct Tiefe {
    std::int32_t& t;
    ~Tiefe() { --t; }
  } tiefe{meldetiefe_};
  SelectionChanged.Ausloesen(*this);
}

// Sets both ends as one change, so handlers do not see a new start with an old end. The flags of
// an enclosing call are saved and restored, which lets calls nest.
void SelectableTextBlock::Waehle(std::int32_t start, std::int32_t ende) {
  const auto selbst = shared_from_this();  // a handler may drop the last reference
  const bool warImUpdate = imUpdate_, warGeaendert = geaendert_;
  imUpdate_ = true;
  geaendert_ = false;
  SetValue(SelectionStartProperty, start);
  // Coerced explicitly, so that the limits of the current text apply even when the number set is
  // the one already held.
  CoerceValue(SelectionStartProperty);
  SetValue(SelectionEndProperty, ende);
  CoerceValue(SelectionEndProperty);
  const bool jetzt = geaendert_;
  imUpdate_ = warImUpdate;
  // A nested call hands its change on to the enclosing one, and only the outermost reports. The
  // flags are restored before that, so a handler may select again and gets its own report.
  geaendert_ = warGeaendert || jetzt;
  if (jetzt && !warImUpdate) MeldeAuswahl();
}

void SelectableTextBlock::Select(std::int32_t start, std::int32_t laenge) {
  laenge = std::max(laenge, 0);
  // Added in 64 bits, since start 5 with the largest 32-bit length would overflow; the sum is
  // capped here and cut to the text length by the coercion.
  const std::int64_t ende = static_cast<std::int64_t>(start) + laenge;
  Waehle(start, static_cast<std::int32_t>(std::min<std::int64_t>(ende, std::numeric_limits<std::int32_t>::max())));
}

// Collapses to the moving end instead of to 0, so a following Shift+arrow goes on from there.
void SelectableTextBlock::ClearSelection() {
  const auto e = get_SelectionEnd();
  Waehle(e, e);
}

void SelectableTextBlock::AlleWaehlen() { Waehle(0, Einheiten(inhalt_)); }

std::pair<std::int32_t, std::int32_t> SelectableTextBlock::Bereich() const {
  const std::int32_t n = Einheiten(inhalt_);
  // Capped again, because inhalt_ may already be shorter than the stored values until they are
  // coerced. A start of 7 and an end of 3 give {3, 7}.
  const auto a = std::min(get_SelectionStart(), n), b = std::min(get_SelectionEnd(), n);
  return {std::min(a, b), std::max(a, b)};
}

std::pair<std::int32_t, std::int32_t> SelectableTextBlock::WortBei(std::int32_t index) const {
  return Wortgrenzen::WortBei(inhalt_.data(), Einheiten(inhalt_), index);
}

void SelectableTextBlock::InhaltGeaendert() {
  // The copy must be replaced before Waehle runs, since the coercion measures against it.
  inhalt_ = Inhalt();
  Waehle(get_SelectionStart(), get_SelectionEnd());
}

void SelectableTextBlock::AbgleichNachSetzen() {
  auto jetzt = Inhalt();
  // Unchanged text ends here, so an ordinary layout pass does not touch the selection.
  if (jetzt == inhalt_) return;
  inhalt_ = std::move(jetzt);
  Waehle(get_SelectionStart(), get_SelectionEnd());
}

graphics::Size SelectableTextBlock::MeasureOverride(double width, double height) {
  const auto g = TextBlock::MeasureOverride(width, height);
  AbgleichNachSetzen();
  return g;
}

graphics::Size SelectableTextBlock::ArrangeOverride(double width, double height) {
  const auto g = TextBlock::ArrangeOverride(width, height);
  AbgleichNachSetzen();
  return g;
}

// True only if the clipboard reports the text as written. An empty range, a handled event, a
// missing clipboard or a failure that was reported and accepted gives false.
bool SelectableTextBlock::Copy() {
  const auto [lo, hi] = Bereich();
  if (lo == hi) return false;
  const auto selbst = shared_from_this();  // a handler may drop the element
  RoutedEventArgs a(CopyingToClipboardEvent);
  RaiseEvent(&a);
  if (a.get_Handled()) return false;
  EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
  if (!v || !v->get_Zwischenablage()) return false;
  const auto [l, h] = Bereich();  // a handler may have changed text or selection
  if (l == h) return false;
  try {
    return v->get_Zwischenablage()->SchreibeText(inhalt_.substr(static_cast<std::size_t>(l),
                                                                static_cast<std::size_t>(h - l)));
  } catch (...) {
    // An exception that nobody accepts is passed on to the caller.
    if (SignalArgs::MeldeAusnahme(std::current_exception())) return false;
    throw;
  }
}

graphics::Rect SelectableTextBlock::ZeichenRechteck(std::int32_t index) const {
  const auto* layout = get_Layout();
  const std::int32_t n = Einheiten(inhalt_);
  if (!layout || n == 0) return {};
  // An index at or behind the end of the text gives the rectangle of the last unit.
  index = std::clamp(index, 0, n - 1);
  const auto a = layout->Caret(index);
  const auto b = layout->Caret(Wortgrenzen::NaechsteGrenze(inhalt_.data(), n, index));
  double x = a.X, w = 1;
  // The width is the distance between the carets before and after the character. In right-to-left
  // text the second lies further left: 40 and 32 give x = 32 and width 8. If the next caret is on
  // another line the distance means nothing, and the width stays 1.
  if (a.Y == b.Y) {
    x = std::min(a.X, b.X);
    w = std::abs(b.X - a.X);
  }
  return {x, a.Y, std::max(w, 1.0), a.Height};
}

void SelectableTextBlock::OnRender(DrawingContext& kontext) {
  const auto [lo, hi] = Bereich();
  const auto* layout = get_Layout();
  if (lo == hi || !layout) {
    TextBlock::OnRender(kontext);
    return;
  }
  // The rectangles are worked out again only when the layout, its version or the range changed.
  // The pointer alone would not do, as different content can sit at the same address.
  if (layout != rechteckLayout_ || rechteckStand_ != layoutStand_ || rechteckBereich_ != std::make_pair(lo, hi)) {
    rechtecke_.clear();
    layout->Auswahl(lo, hi, &rechtecke_);
    rechteckLayout_ = layout;
    rechteckStand_ = layoutStand_;
    rechteckBereich_ = {lo, hi};
  }
  EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
  // An open menu counts as focus, so the highlight keeps its active colour while the menu is used.
  const bool aktiv = (v && v->get_Fokus() == this) || menueOffen_;
  graphics::BrushPtr flaeche = GetValue(SelectionBrushProperty);
  if (!flaeche) flaeche = ThemaPinsel(*this, aktiv ? FlaecheKey() : FlaecheOhneFokusKey());
  if (!flaeche) flaeche = get_StandardAuswahlPinsel();
  // The highlight goes beneath the text, so it is drawn before the base class draws.
  for (const auto& r : rechtecke_) kontext.DrawRectangle(flaeche, nullptr, r);
  TextBlock::OnRender(kontext);
  graphics::BrushPtr text = GetValue(SelectionForegroundBrushProperty);
  if (!text) text = ThemaPinsel(*this, TextKey());
  if (!text) return;
  // The whole layout is drawn again in the selection colour, clipped to one rectangle at a time,
  // which leaves the glyphs outside the range as they were. Each clip is popped before the next is
  // pushed.
  for (const auto& r : rechtecke_) {
    kontext.PushClip(r);
    text::TextZeichner::DrawTextLayout(&kontext, text, layout, 0, 0);
    kontext.Pop();
  }
}

std::shared_ptr<AutomationPeer> SelectableTextBlock::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

void SelectableTextBlock::BeschrifteMenue() {
  kopieren_.Header = Standardtexte::Text(Standardtext::Kopieren);
  alles_.Header = Standardtexte::Text(Standardtext::AllesAuswaehlen);
}

void SelectableTextBlock::MenueOffen() {
  // A touch that opened the menu selects the word beneath it, so that there is something to copy.
  // The point is used up, so opening the menu again does not select it once more.
  if (beruehrung_ && get_Layout()) {
    const auto p = *beruehrung_;
    beruehrung_.reset();
    const auto [a, e] = WortBei(IndexBei(p));
    Waehle(a, e);
  }
  BeschrifteMenue();
  // Asked only after the word has been selected, since that decides whether copying is possible.
  kopieren_.IsEnabled = get_CanCopy();
}

void SelectableTextBlock::set_MenueIstOffen(bool offen) {
  if (offen == menueOffen_) return;
  menueOffen_ = offen;
  // The open state takes part in choosing the highlight brush, so a change needs a repaint.
  InvalidateVisual();
}

std::int32_t SelectableTextBlock::IndexBei(graphics::Point p) const {
  const auto* layout = get_Layout();
  return layout ? layout->IndexBei(p.X, p.Y) : 0;
}

void SelectableTextBlock::Gedrueckt(SelectableTextBlock& t, PointerEventArgs& e) {
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links) return;
  const auto p = e.PositionIn(&t);
  // A press that is not from a mouse starts no drag and stays unhandled. It only drops the
  // selection and leaves its point for MenueOffen.
  if (e.ZeigerArt != ZeigerArt::Maus) {
    t.beruehrung_ = p;
    if (t.get_CanCopy()) t.ClearSelection();
    return;
  }
  e.set_Handled(true);
  const auto selbst = t.shared_from_this();
  t.Focus();
  // A press counts on only if it is close to the previous one in time and on both axes; a time
  // stamp before the previous one starts anew.
  const bool nah = t.hatKlick_ && e.Zeit - t.klickZeit_ <= Mehrfachklickzeit && e.Zeit >= t.klickZeit_ &&
                   std::abs(p.X - t.klickOrt_.X) <= Mehrfachklickabstand &&
                   std::abs(p.Y - t.klickOrt_.Y) <= Mehrfachklickabstand;
  // Stops at 3, so a fourth quick press selects everything again instead of starting over.
  t.klicks_ = nah ? std::min(t.klicks_ + 1, 3) : 1;
  t.klickZeit_ = e.Zeit;
  t.klickOrt_ = p;
  t.hatKlick_ = true;
  const auto index = t.IndexBei(p);
  t.wortModus_ = t.klicks_ == 2;
  if (t.klicks_ == 3) {
    t.AlleWaehlen();
    // Returns before the capture, so a triple click starts no drag that could shrink the
    // selection.
    return;
  }
  if (t.klicks_ == 2) {
    t.ankerWort_ = t.WortBei(index);
    t.Waehle(t.ankerWort_.first, t.ankerWort_.second);
  } else {
    const bool shift = e.Modifikatoren == ModifierKeys::Shift;
    // With Shift the old anchor stays and only the end moves to the pointer; without it both meet
    // there, which clears the selection.
    t.Waehle(shift ? t.get_SelectionStart() : index, index);
  }
  EingabeVerwaltung* v = EingabeVerwaltung::Von(&t);
  // Dragging starts only if the capture succeeds, and only for the pointer that was captured.
  if (v && v->Fange(&t, e.ZeigerId)) {
    t.ziehen_ = true;
    t.zeiger_ = e.ZeigerId;
  }
}

void SelectableTextBlock::Bewegt(SelectableTextBlock& t, PointerEventArgs& e) {
  if (!t.ziehen_ || e.ZeigerId != t.zeiger_) return;
  e.set_Handled(true);
  const auto index = t.IndexBei(e.PositionIn(&t));
  if (t.wortModus_) {
    const auto wort = t.WortBei(index);
    // The word first clicked stays selected in both directions, so the anchor changes sides. With
    // the anchor word at 6 to 11, moving into the word 0 to 5 selects from 11 to 0, and moving
    // into 12 to 17 selects from 6 to 17.
    if (index < t.ankerWort_.first) t.Waehle(t.ankerWort_.second, wort.first);
    else t.Waehle(t.ankerWort_.first, wort.second);
  } else {
    t.Waehle(t.get_SelectionStart(), index);
  }
}

void SelectableTextBlock::Losgelassen(SelectableTextBlock& t, PointerEventArgs& e) {
  // Forgotten on release, so that a menu opened later does not select at an old touch.
  if (e.ZeigerArt != ZeigerArt::Maus) t.beruehrung_.reset();
  if (!t.ziehen_ || e.ZeigerId != t.zeiger_) return;
  e.set_Handled(true);
  // The drag is over and the pointer id cleared before the capture is released, so code run by the
  // release finds no drag in progress.
  t.ziehen_ = false;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&t)) v->GibFrei(&t, std::exchange(t.zeiger_, 0));
}

// Modifiers must match exactly, so Ctrl+Shift+End, for example, is left to others. Keys that move
// the selection change only its end and keep the start as anchor.
void SelectableTextBlock::Taste(SelectableTextBlock& t, KeyEventArgs& e) {
  if (e.get_Handled()) return;
  const auto m = e.Modifikatoren;
  const auto shift = ModifierKeys::Shift;
  const auto strgShift = static_cast<ModifierKeys>(static_cast<std::uint8_t>(ModifierKeys::Shift) |
                                                   static_cast<std::uint8_t>(ModifierKeys::Control));
  const std::int32_t n = Einheiten(t.inhalt_);
  const auto* text = t.inhalt_.data();
  if (e.Key == Key::Escape && m == ModifierKeys::None) {
    // Without a selection Escape stays unhandled, so that another element can react to it.
    if (!t.get_CanCopy()) return;
    t.ClearSelection();
    e.set_Handled(true);
  } else if (e.Key == Key::End && m == shift) {
    // Goes to the end of the whole text, not of the line; Home likewise goes to 0.
    t.Waehle(t.get_SelectionStart(), n);
    e.set_Handled(true);
  } else if (e.Key == Key::Home && m == shift) {
    t.Waehle(t.get_SelectionStart(), 0);
    e.set_Handled(true);
  } else if ((e.Key == Key::Left || e.Key == Key::Right) && (m == shift || m == strgShift)) {
    const auto ende = std::min(t.get_SelectionEnd(), n);
    bool rechtsNachLinks = false;
    if (const auto* layout = t.get_Layout(); layout && !layout->Zeilen.empty()) {
      // The line is found by code point, so the unit index is translated first, clamped because
      // the layout may hold a shorter text than inhalt_.
      const auto cp = layout->CodepunktVon[static_cast<std::size_t>(std::clamp(ende, 0, layout->Textlaenge()))];
      rechtsNachLinks = layout->Zeilen[static_cast<std::size_t>(layout->ZeileVonCp(cp))].RechtsNachLinks;
    }
    // The arrow follows what is seen: in a right-to-left line Left moves forward through the text
    // and Right moves back.
    const bool rueckwaerts = (e.Key == Key::Left) != rechtsNachLinks;
    const bool wort = m == strgShift;
    const int ziel = rueckwaerts ? (wort ? Wortgrenzen::VorigesWort(text, n, ende) : Wortgrenzen::VorigeGrenze(text, n, ende))
                                 : (wort ? Wortgrenzen::NaechstesWort(text, n, ende)
                                         : Wortgrenzen::NaechsteGrenze(text, n, ende));
    t.Waehle(t.get_SelectionStart(), ziel);
    e.set_Handled(true);
  } else if ((e.Key == Key::Insert || e.Key == Key::C) && m == ModifierKeys::Control) {
    if (!t.get_CanCopy()) return;
    // Handled before copying, so the key counts as used even when a handler prevents the copy.
    e.set_Handled(true);
    t.Copy();
  } else if (e.Key == Key::A && m == ModifierKeys::Control) {
    t.AlleWaehlen();
    e.set_Handled(true);
  }
}

}  // namespace ostrel::ui
