/*
 * Implements an editable text box around a text buffer that holds the characters, the anchor and
 * the caret, while a view child inside the template's scroll viewer lays out and shows them. Keys,
 * typed characters, pointer presses and menu entries end in a few editing methods with one
 * pattern: finish a running composition, remember the buffer's state, change the buffer, report
 * the difference. The report refreshes the view, brings the Text property along, raises the change
 * events and restarts the caret. A composition lives in the buffer unrecorded until it is taken
 * over as one undo step or dropped. The derived box lets Text lag behind the buffer and catches up
 * when it is read or written.
 */
#include "ui/controls/text/text_box.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "graphics/stift.h"
#include "graphics/zeichenkontext.h"
#include "text/textpruefung.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/text/text_ansicht.h"
#include "ui/controls/text/wortgrenzen.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/signal_args.h"
#include "ui/core/takt_teilnehmer.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/standardtexte.h"
#include "ui/input/zwischenablage.h"
#include "ui/layout/grid.h"

namespace ostrel::ui {

namespace {

// Used as the x of a hit test, so that it lands on the outer edge of a line whatever its width.
constexpr double Unendlich = std::numeric_limits<double>::infinity();

using Schluessel = std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>;

graphics::BrushPtr Fest(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

// An unchecked cast: use it only in callbacks of properties registered on TextBoxBase.
TextBoxBase& Box(OstrelObject& o) { return static_cast<TextBoxBase&>(o); }

// Both ends are included: 0 and hoch pass, a negative number does not.
bool IstKlein(std::int32_t v, std::int32_t hoch) { return v >= 0 && v <= hoch; }

}  // namespace

// ----- caret ticker -------------------------------------------------------------------

class TextBoxBase::Taktgeber final : public ITaktTeilnehmer {
 public:
  // Holds the box weakly, because the box keeps this ticker and hands it to the input manager; a
  // strong pointer would keep the box alive through its own ticker.
  explicit Taktgeber(std::weak_ptr<Visual> box) : box_(std::move(box)) {}
  bool Takt(std::int64_t zeit) override {
    // Once the box is gone the answer is false, the same one Schritt gives when there is nothing
    // left to blink.
    auto b = box_.lock();
    return b && static_cast<TextBoxBase&>(*b).Schritt(zeit);
  }

 private:
  std::weak_ptr<Visual> box_;
};

// ----- registrations ------------------------------------------------------------------

OstrelProperty<Tastaturart>* const TextBoxBase::TastaturProperty = OstrelProperty<>::Register<TextBoxBase, Tastaturart>(
    u"Tastatur", {.Geaendert = [](OstrelObject& o, const Tastaturart&, const Tastaturart&) { Box(o).MeldeEingabezustand(); },
                  .Pruefe = [](const Tastaturart& t) { return static_cast<std::uint8_t>(t) <= 8; }});
// A change reaches the input manager at once only while the box has the focus. Otherwise
// MeldeEingabezustand returns early, and the value goes out when the focus arrives.
OstrelProperty<Eingabeaktion>* const TextBoxBase::EingabeaktionProperty =
    OstrelProperty<>::Register<TextBoxBase, Eingabeaktion>(
        u"Eingabeaktion",
        {.Geaendert = [](OstrelObject& o, const Eingabeaktion&, const Eingabeaktion&) { Box(o).MeldeEingabezustand(); },
         .Pruefe = [](const Eingabeaktion& a) { return static_cast<std::uint8_t>(a) <= 5; }});
OstrelProperty<bool>* const TextBoxBase::IsReadOnlyProperty = OstrelProperty<>::Register<TextBoxBase, bool>(
    u"IsReadOnly", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Box(o).SchreibschutzGeaendert(); }});
OstrelProperty<std::int32_t>* const TextBoxBase::MaxLengthProperty = OstrelProperty<>::Register<TextBoxBase, std::int32_t>(
    u"MaxLength", {.Geaendert = [](OstrelObject& o, const std::int32_t&, const std::int32_t& neu) {
                     // Only the buffer's limit is set; nothing here shortens text the box already
                     // holds.
                     Box(o).puffer_.MaxLaenge = neu;
                   },
                   .Pruefe = [](const std::int32_t& v) { return IstKlein(v, TextPuffer::MaxText); }});
OstrelProperty<std::int32_t>* const TextBoxBase::CaretBlinkzeitProperty =
    OstrelProperty<>::Register<TextBoxBase, std::int32_t>(
        u"CaretBlinkzeit", {.Standardwert = 530,
                            .Geaendert = [](OstrelObject& o, const std::int32_t&, const std::int32_t&) {
                              auto& b = Box(o);
                              // Minus one makes the next tick the new start of the blinking. The
                              // ticker has to be announced again as well, since it may have
                              // answered false earlier, for instance while the blink time was 0.
                              b.blinkStart_ = -1;
                              if (b.get_Fokussiert())
                                if (auto* v = EingabeVerwaltung::Von(&b)) v->MeldeAnimation(b.takt_);
                            },
                            .Pruefe = [](const std::int32_t& v) { return IstKlein(v, HoechsteBlinkzeit); }});
// The callback runs on changes only, so the constructor passes the default of 100 to the buffer
// itself.
OstrelProperty<std::int32_t>* const TextBoxBase::UndoLimitProperty = OstrelProperty<>::Register<TextBoxBase, std::int32_t>(
    u"UndoLimit", {.Standardwert = 100,
                   .Geaendert = [](OstrelObject& o, const std::int32_t&, const std::int32_t& neu) {
                     Box(o).puffer_.set_RueckgaengigGrenze(neu);
                   },
                   .Pruefe = [](const std::int32_t& v) { return IstKlein(v, TextPuffer::MaxSchritte); }});
// Goes through the scroll settings because accepting line breaks makes the box multi-line, which
// decides the vertical scroll bar when none is set.
OstrelProperty<bool>* const TextBoxBase::AcceptsReturnProperty = OstrelProperty<>::Register<TextBoxBase, bool>(
    u"AcceptsReturn", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Box(o).SchiebeEinstellungen(); }});
// Needs no callback: the value is read at each press of Tab.
OstrelProperty<bool>* const TextBoxBase::AcceptsTabProperty = OstrelProperty<>::Register<TextBoxBase, bool>(u"AcceptsTab");
OstrelProperty<TextWrapping>* const TextBoxBase::TextWrappingProperty =
    OstrelProperty<>::Register<TextBoxBase, TextWrapping>(
        u"TextWrapping",
        {.Geaendert = [](OstrelObject& o, const TextWrapping&, const TextWrapping&) { Box(o).SchiebeEinstellungen(); },
         .Pruefe = [](const TextWrapping& w) { return static_cast<std::uint8_t>(w) <= 1; }});
// Unset is a value of its own: SchiebeEinstellungen then derives the setting from TextWrapping. A
// value set here wins over that.
OstrelProperty<std::optional<ScrollBarVisibility>>* const TextBoxBase::HorizontalScrollBarVisibilityProperty =
    OstrelProperty<>::Register<TextBoxBase, std::optional<ScrollBarVisibility>>(
        u"HorizontalScrollBarVisibility",
        {.Geaendert = [](OstrelObject& o, const std::optional<ScrollBarVisibility>&,
                         const std::optional<ScrollBarVisibility>&) { Box(o).SchiebeEinstellungen(); },
         .Pruefe = [](const std::optional<ScrollBarVisibility>& s) { return !s || static_cast<std::uint8_t>(*s) <= 3; }});
// When unset, the setting follows from whether the box is multi-line.
OstrelProperty<std::optional<ScrollBarVisibility>>* const TextBoxBase::VerticalScrollBarVisibilityProperty =
    OstrelProperty<>::Register<TextBoxBase, std::optional<ScrollBarVisibility>>(
        u"VerticalScrollBarVisibility",
        {.Geaendert = [](OstrelObject& o, const std::optional<ScrollBarVisibility>&,
                         const std::optional<ScrollBarVisibility>&) { Box(o).SchiebeEinstellungen(); },
         .Pruefe = [](const std::optional<ScrollBarVisibility>& s) { return !s || static_cast<std::uint8_t>(*s) <= 3; }});
OstrelProperty<text::TextAusrichtung>* const TextBoxBase::TextAlignmentProperty =
    OstrelProperty<>::Register<TextBoxBase, text::TextAusrichtung>(
        u"TextAlignment",
        {.Standardwert = text::TextAusrichtung::Anfang,
         .Geaendert = [](OstrelObject& o, const text::TextAusrichtung&, const text::TextAusrichtung&) {
           Box(o).ansicht_->InvalidateMeasure();
         },
         .Pruefe = [](const text::TextAusrichtung& a) {
           // Only these five alignments are accepted; any other value of the enum is refused.
           return a == text::TextAusrichtung::Links || a == text::TextAusrichtung::Mitte ||
                  a == text::TextAusrichtung::Rechts || a == text::TextAusrichtung::Anfang ||
                  a == text::TextAusrichtung::Ende;
         }});
OstrelProperty<graphics::BrushPtr>* const TextBoxBase::SelectionBrushProperty =
    OstrelProperty<>::Register<TextBoxBase, graphics::BrushPtr>(
        u"SelectionBrush",
        {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) { Box(o).NeuZeichnen(); }});
OstrelProperty<graphics::BrushPtr>* const TextBoxBase::CaretBrushProperty =
    OstrelProperty<>::Register<TextBoxBase, graphics::BrushPtr>(
        u"CaretBrush",
        {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) { Box(o).NeuZeichnen(); }});
OstrelProperty<std::optional<std::u16string>>* const TextBoxBase::PlaceholderTextProperty =
    OstrelProperty<>::Register<TextBoxBase, std::optional<std::u16string>>(
        u"PlaceholderText", {.Geaendert = [](OstrelObject& o, const std::optional<std::u16string>&,
                                             const std::optional<std::u16string>&) { Box(o).AktualisierePlatzhalter(); }});
const OstrelPropertyKey<bool>* const TextBoxBase::PlatzhalterSichtbarPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TextBoxBase, bool>(u"PlatzhalterSichtbar");
// Has to stay below the key. Statics of one file are initialised in order of definition, and this
// one already dereferences the key.
const OstrelProperty<bool>* const TextBoxBase::PlatzhalterSichtbarProperty =
    TextBoxBase::PlatzhalterSichtbarPropertyKey->get_Property();
OstrelProperty<bool>* const TextBoxBase::IsSpellCheckEnabledProperty = OstrelProperty<>::Register<TextBoxBase, bool>(
    u"IsSpellCheckEnabled", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Box(o).RechtschreibungNeu(); }});
OstrelProperty<RechtschreibprueferPtr>* const TextBoxBase::SpellCheckDictionaryProperty =
    OstrelProperty<>::Register<TextBoxBase, RechtschreibprueferPtr>(
        u"SpellCheckDictionary", {.Geaendert = [](OstrelObject& o, const RechtschreibprueferPtr&,
                                                  const RechtschreibprueferPtr&) { Box(o).RechtschreibungNeu(); }});

RoutedEvent<RoutedEventArgs>* const TextBoxBase::TextChangedEvent =
    EventManager::Register<RoutedEventArgs>(u"TextChanged", RoutingStrategy::Bubble, &TextBoxBase::KlassenTyp());
RoutedEvent<RoutedEventArgs>* const TextBoxBase::SelectionChangedEvent =
    EventManager::Register<RoutedEventArgs>(u"SelectionChanged", RoutingStrategy::Bubble, &TextBoxBase::KlassenTyp());
RoutedEvent<EingabeaktionEventArgs>* const TextBoxBase::EingabeaktionAusgeloestEvent =
    EventManager::Register<EingabeaktionEventArgs>(u"EingabeaktionAusgeloest", RoutingStrategy::Bubble,
                                                   &TextBoxBase::KlassenTyp());

// Made on the first call and returned by reference from then on, so that whoever stores the
// resource and whoever looks it up hold the same key object.
const Schluessel& TextBoxBase::AuswahlSchluessel() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"TextBoxBase.Auswahl");
  return k;
}
const Schluessel& TextBoxBase::AuswahlTextSchluessel() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"TextBoxBase.AuswahlText");
  return k;
}
const Schluessel& TextBoxBase::CaretSchluessel() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"TextBoxBase.Caret");
  return k;
}
const graphics::BrushPtr& TextBoxBase::get_StandardAuswahl() {
  static const graphics::BrushPtr p = Fest(0x00, 0x78, 0xD4);
  return p;
}
const graphics::BrushPtr& TextBoxBase::get_StandardAuswahlText() {
  static const graphics::BrushPtr p = Fest(0xFF, 0xFF, 0xFF);
  return p;
}

// Looks in three places: the box's own property, the resource, the built-in brush. A resource that
// is found but null also falls through, so the selection is not left without a brush.
graphics::BrushPtr TextBoxBase::get_AuswahlPinsel() const {
  if (graphics::BrushPtr p = GetValue(SelectionBrushProperty)) return p;
  RessourcenWert<const graphics::Brush> w;
  if (TryFindResource(AuswahlSchluessel(), w) && w) return w;
  return get_StandardAuswahl();
}

// The last resort comes from the caller here, as there is no built-in caret brush; the result is
// null if sonst is.
graphics::BrushPtr TextBoxBase::get_CaretPinsel(const graphics::BrushPtr& sonst) const {
  if (graphics::BrushPtr p = GetValue(CaretBrushProperty)) return p;
  RessourcenWert<const graphics::Brush> w;
  if (TryFindResource(CaretSchluessel(), w) && w) return w;
  return sonst;
}

// Selected text has no property of its own, so the search begins at the resource and ends at
// white.
graphics::BrushPtr TextBoxBase::get_AuswahltextPinsel() const {
  RessourcenWert<const graphics::Brush> w;
  if (TryFindResource(AuswahlTextSchluessel(), w) && w) return w;
  return get_StandardAuswahlText();
}

// ----- construction -------------------------------------------------------------------

TextBoxBase::TextBoxBase() {
  // Class handlers belong to the type, not to the object. The static makes the first box register
  // them and each later one skip the block; registered per box, one key press would be handled
  // many times.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) { Taste(static_cast<TextBoxBase&>(e), a); });
    EventManager::RegisterClassHandler<TextInputEventArgs>(
        typ, UIElement::TextInputEvent, [](UIElement& e, TextInputEventArgs& a) { Tippen(static_cast<TextBoxBase&>(e), a); });
    EventManager::RegisterClassHandler<TextCompositionEventArgs>(
        typ, UIElement::TextCompositionEvent,
        [](UIElement& e, TextCompositionEventArgs& a) { Komposition(static_cast<TextBoxBase&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent, [](UIElement& e, PointerEventArgs& a) { Gedrueckt(static_cast<TextBoxBase&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerMovedEvent, [](UIElement& e, PointerEventArgs& a) { Bewegt(static_cast<TextBoxBase&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerReleasedEvent,
        [](UIElement& e, PointerEventArgs& a) { Losgelassen(static_cast<TextBoxBase&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerCaptureLostEvent,
        [](UIElement& e, PointerEventArgs& a) { FangVerloren(static_cast<TextBoxBase&>(e), a); });
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, [](UIElement& e, RoutedEventArgs& a) {
      // Only focus that the box itself gains or loses counts. An event from another source that
      // merely passes through must not start the caret or end a composition.
      if (a.get_Source() == &e) FokusGewonnen(static_cast<TextBoxBase&>(e));
    });
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::LostFocusEvent, [](UIElement& e, RoutedEventArgs& a) {
      if (a.get_Source() == &e) FokusVerloren(static_cast<TextBoxBase&>(e));
    });
    UIElement::FocusableProperty->OverrideMetadata(typ, true);
    return true;
  }();
  (void)einmal;
  // One argument object per event is kept and reused by Loese, which saves an allocation for each
  // typed character.
  textArgs_ = std::make_unique<RoutedEventArgs>(TextChangedEvent);
  auswahlArgs_ = std::make_unique<RoutedEventArgs>(SelectionChangedEvent);
  puffer_.set_RueckgaengigGrenze(GetValue(UndoLimitProperty));
  ansicht_ = std::make_shared<TextAnsicht>(*this);
  // The caret starts hidden; BelebeCaret shows it once the box has the focus and no selection.
  ansicht_->get_Caret().SetValue(Visual::VisibilityProperty, Visibility::Hidden);
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Eingabefeld);
}

TextBoxBase::~TextBoxBase() {
  // The scroll viewer may outlive the box, while the view was built on a reference to it, so the
  // view is taken out. Content that somebody else has put there meanwhile stays.
  if (traeger_ && traeger_->get_Content() == ansicht_.get()) traeger_->set_Content(nullptr);
}

bool TextBoxBase::get_Fokussiert() const { return GetValue(UIElement::IsFocusedPropertyKey->get_Property()); }

// ----- change notification ------------------------------------------------------------

void TextBoxBase::Loese(RoutedEvent<RoutedEventArgs>* ereignis, std::unique_ptr<RoutedEventArgs>& kept, bool& laeuft) {
  // Raises an event with the kept arguments unless the same event is being raised already. If a
  // TextChanged handler edits the text, the outer raise holds the kept object and the inner one
  // gets a fresh object, so neither overwrites the other's Handled or Source.
  std::unique_ptr<RoutedEventArgs> frisch;
  RoutedEventArgs* args;
  if (laeuft) {
    frisch = std::make_unique<RoutedEventArgs>(ereignis);
    args = frisch.get();
  } else {
    args = kept.get();
  }
  // The kept object may still carry the mark of the last raise, which would make handlers skip
  // this one.
  args->set_Handled(false);
  const bool vorher = laeuft;
  laeuft = true;
  // The handlers may drop this box: hold it for the raise.
  auto halt = shared_from_this();
  try {
    RaiseEvent(args);
  } catch (...) {
    // Clears the source and restores the flag on this path too. Left at true, the flag would make
    // each later raise allocate. In a nested raise vorher is true, so the outer raise keeps its
    // claim on the kept object.
    args->set_Source(nullptr);
    laeuft = vorher;
    throw;
  }
  args->set_Source(nullptr);
  laeuft = vorher;
}

// Compares the buffer with the state taken before an edit and announces what differs; without a
// difference nothing happens, so callers may report failed edits as well. Typing one letter at
// caret 3 raises the version and moves the caret to 4, which gives TextChanged first and
// SelectionChanged after it.
void TextBoxBase::Melde(const Stand& vorher) {
  // Both answers are fixed before any handler runs, so a nested edit, which reports itself, does
  // not change what this call announces.
  const bool text = puffer_.Version != vorher.Version;
  const bool auswahl = puffer_.Anker != vorher.Anker || puffer_.Caret != vorher.Caret;
  if (text) {
    // After an edit the remembered column for Up and Down no longer fits; NaN means that none is
    // remembered.
    spalte_ = std::nan("");
    ansicht_->InvalidateMeasure();
    AktualisierePlatzhalter();
    // Comes before the event, so that handlers which read Text find the new content.
    GleicheEigenschaftAb();
    Loese(TextChangedEvent, textArgs_, textLaeuft_);
  }
  if (text || auswahl) {
    // The view is refreshed after TextChanged but before SelectionChanged. BelebeCaret also asks
    // for the arrange that scrolls the caret into view.
    ansicht_->InvalidateArrange();
    ansicht_->AuswahlNeu();
    BelebeCaret();
  }
  if (auswahl) Loese(SelectionChangedEvent, auswahlArgs_, auswahlLaeuft_);
}

void TextBoxBase::NeuZeichnen() { ansicht_->AuswahlNeu(); }

// ----- editing ------------------------------------------------------------------------

void TextBoxBase::Select(std::int32_t start, std::int32_t laenge) {
  PruefeZugriff();
  spalte_ = std::nan("");
  // Added in 64 bits and then capped: start 2147483000 with length 1000 gives 2147484000, which no
  // longer fits and becomes 2147483647. Negative values count as 0 in this sum, so Select(-5, 3)
  // puts the caret at 3.
  const std::int64_t caret = static_cast<std::int64_t>(std::max(start, 0)) + std::max(laenge, 0);
  Waehle(start, static_cast<std::int32_t>(std::min<std::int64_t>(caret, std::numeric_limits<std::int32_t>::max())));
}

void TextBoxBase::SelectAll() {
  PruefeZugriff();
  spalte_ = std::nan("");
  Waehle(0, puffer_.Laenge);
}

bool TextBoxBase::Undo() {
  PruefeZugriff();
  if (GetValue(IsReadOnlyProperty)) return false;
  // Taking over first turns the running composition into a recorded step, and that step is then
  // the one taken back.
  UebernimmKomposition();
  const Stand s = Merke();
  const bool r = puffer_.Rueckgaengig();
  // With nothing to undo the buffer is unchanged, and Melde raises no event.
  Melde(s);
  return r;
}

bool TextBoxBase::Redo() {
  PruefeZugriff();
  if (GetValue(IsReadOnlyProperty)) return false;
  UebernimmKomposition();
  const Stand s = Merke();
  const bool r = puffer_.Wiederholen();
  Melde(s);
  return r;
}

// Works in a read-only box too. False covers several cases: no selection, no input manager, no
// clipboard, or a clipboard that refused or failed.
bool TextBoxBase::Copy() {
  PruefeZugriff();
  if (!puffer_.get_HatAuswahl()) return false;
  EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
  if (!v || !v->get_Zwischenablage()) return false;
  auto ablage = v->get_Zwischenablage();
  const std::u16string text(puffer_.get_Text().substr(puffer_.get_AuswahlAnfang(), get_SelectionLength()));
  try {
    return ablage->SchreibeText(text);
  } catch (...) {
    // A clipboard error is offered to the application first. If that takes it, the call counts as
    // not done; otherwise the exception goes on to the caller.
    if (SignalArgs::MeldeAusnahme(std::current_exception())) return false;
    throw;
  }
}

bool TextBoxBase::Cut() {
  // The selection is removed only after the copy succeeded, so a busy clipboard costs no text.
  // Replacing it with an empty string is the deletion.
  if (GetValue(IsReadOnlyProperty) || !Copy()) return false;
  return Ersetze({}, TextPuffer::Schrittart::Ersetzen);
}

bool TextBoxBase::Paste() {
  PruefeZugriff();
  if (GetValue(IsReadOnlyProperty)) return false;
  EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
  if (!v || !v->get_Zwischenablage()) return false;
  auto ablage = v->get_Zwischenablage();
  std::optional<std::u16string> text;
  try {
    text = ablage->LeseText();
  } catch (...) {
    if (SignalArgs::MeldeAusnahme(std::current_exception())) return false;
    throw;
  }
  if (!text) return false;
  std::u16string_view t = *text;
  // A box that takes no line breaks receives the text up to the first one: "ab\r\ncd" becomes
  // "ab". Wrapping does not matter here, only AcceptsReturn does.
  if (!GetValue(AcceptsReturnProperty)) {
    const auto bruch = t.find_first_of(u"\r\n");
    if (bruch != std::u16string_view::npos) t = t.substr(0, bruch);
  }
  return Ersetze(t, TextPuffer::Schrittart::Ersetzen);
}

// Wrapping alone is enough, since a single paragraph can then fill several lines and Up, Down and
// the page keys have somewhere to go.
bool TextBoxBase::get_IstMehrzeilig() const {
  return GetValue(AcceptsReturnProperty) || GetValue(TextWrappingProperty) == TextWrapping::Wrap;
}

// The common way for recorded replacements of the selection. Pass text that is held outside the
// buffer: taking over a composition edits the buffer before the text is read.
bool TextBoxBase::Ersetze(std::u16string_view text, TextPuffer::Schrittart art) {
  UebernimmKomposition();
  const Stand s = Merke();
  const bool r = puffer_.Ersetze(text, art);
  Melde(s);
  return r;
}

// The anchor may lie behind the caret; dragging to the left selects that way, and the caret stays
// at the end that moves.
void TextBoxBase::Waehle(std::int32_t anker, std::int32_t caret) {
  UebernimmKomposition();
  const Stand s = Merke();
  puffer_.Waehle(anker, caret);
  Melde(s);
}

bool TextBoxBase::Loesche(bool rueckwaerts, bool wort) {
  UebernimmKomposition();
  const Stand s = Merke();
  const bool r = rueckwaerts ? puffer_.LoescheRueckwaerts(wort) : puffer_.LoescheVorwaerts(wort);
  Melde(s);
  return r;
}

void TextBoxBase::SetzeTextVonAussen(std::u16string_view text) {
  // Dropped rather than taken over: the whole content is about to be replaced, so recording the
  // composed text would only add a pointless step.
  VerwerfeKomposition();
  Stand s = Merke();
  puffer_.SetzeText(text);
  // Text and selection both count as changed.
  s.Anker = -1;
  Melde(s);
}

// Returns the hard line around index with its line break, end exclusive. In "ab\r\ncd" index 1
// gives {0, 4}, with a lone "\n" it would be {0, 3}, and the last line, which has no break, gives
// {4, 6}. Wrapped lines play no part.
std::pair<std::int32_t, std::int32_t> TextBoxBase::ZeileBei(std::int32_t index) const {
  const std::int32_t a = puffer_.ZeilenAnfang(index);
  const std::int32_t e = puffer_.ZeilenEnde(index);
  const auto t = puffer_.get_Text();
  if (e >= puffer_.Laenge) return {a, e};
  if (t[e] == u'\r' && e + 1 < puffer_.Laenge && t[e + 1] == u'\n') return {a, e + 2};
  return {a, e + 1};
}

std::pair<std::int32_t, std::int32_t> TextBoxBase::WortBei(std::int32_t index) const {
  return Wortgrenzen::WortBei(puffer_.get_Text().data(), puffer_.Laenge, index);
}

// The result tells whether Enter was used. It is raised as an event first; a handler that marks it
// handled or moves the focus away settles it. Without that only Fertig and Weiter do something of
// their own, and other values leave the key to whoever comes next.
bool TextBoxBase::LoeseEingabeaktionAus() {
  UebernimmKomposition();
  const Eingabeaktion a = GetValue(EingabeaktionProperty);
  auto halt = shared_from_this();
  EingabeaktionEventArgs args(EingabeaktionAusgeloestEvent);
  args.Aktion = a;
  RaiseEvent(&args);
  if (args.get_Handled() || !get_Fokussiert()) return true;
  if (a != Eingabeaktion::Fertig && a != Eingabeaktion::Weiter) return false;
  EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
  if (!v) return false;
  // If there is no next element to move to, Weiter ends like Fertig: the focus is given up.
  if (a == Eingabeaktion::Weiter && v->BewegeFokus(false, false)) return true;
  v->Fokussiere(nullptr);
  return true;
}

// ----- typing -------------------------------------------------------------------------

void TextBoxBase::Tippen(TextBoxBase& b, TextInputEventArgs& e) {
  if (e.get_Handled() || b.GetValue(IsReadOnlyProperty)) return;
  e.set_Handled(true);
  b.UebernimmKomposition();
  char16_t einheiten[2];
  std::int32_t n = 1;
  std::uint32_t c = static_cast<std::uint32_t>(e.Zeichen);
  // A lone surrogate or a number beyond Unicode would leave broken UTF-16 in the buffer, so U+FFFD
  // takes its place.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c >= 0x10000) {
    // Splits a character above U+FFFF into its surrogate pair. For U+1F600 the rest is 0xF600; its
    // upper bits 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
    c -= 0x10000;
    einheiten[0] = static_cast<char16_t>(0xD800 + (c >> 10));
    einheiten[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    n = 2;
  } else {
    einheiten[0] = static_cast<char16_t>(c);
  }
  b.Ersetze(std::u16string_view(einheiten, static_cast<std::size_t>(n)), TextPuffer::Schrittart::Tippen);
}

// ----- placeholder, read-only, focus, input state -------------------------------------

void TextBoxBase::AktualisierePlatzhalter() {
  const auto& p = GetValue(PlaceholderTextProperty);
  // A running composition hides the placeholder even while the buffer is still empty, as it is
  // right after the input method has begun. A null and an empty placeholder both count as none.
  SetValue(PlatzhalterSichtbarPropertyKey, p && !p->empty() && puffer_.Laenge == 0 && !komponiert_);
}

void TextBoxBase::SchreibschutzGeaendert() {
  // The flag has already changed here; taking over does not ask for it, so the composed text is
  // kept when the box turns read-only.
  UebernimmKomposition();
  puffer_.Fortsetzbar = false;
  MeldeEingabezustand();
  auto& d = AutomationDaten::Von(this);
  const AutomationZustand z = d.get_Zustand();
  // Sets or clears this one bit and leaves the other states as they are.
  d.set_Zustand(GetValue(IsReadOnlyProperty) ? (z | AutomationZustand::Schreibgeschuetzt)
                                             : (z & ~AutomationZustand::Schreibgeschuetzt));
}

void TextBoxBase::FokusGewonnen(TextBoxBase& b) {
  b.MeldeEingabezustand();
  b.ansicht_->AuswahlNeu();
  b.BelebeCaret();
}

void TextBoxBase::FokusVerloren(TextBoxBase& b) {
  // A drag does not survive the loss of focus: without this, later moves of the same pointer would
  // go on selecting.
  b.zieht_ = false;
  b.zeiger_ = 0;
  b.UebernimmKomposition();
  b.ansicht_->AuswahlNeu();
  b.BelebeCaret();
  // Must follow BelebeCaret, which has just set the flag. A box that lost the focus should not
  // scroll to its caret at the next arrange.
  b.inSicht_ = false;
}

graphics::Point TextBoxBase::InBox(graphics::Point p) const {
  // Applies the transform of each visual from the view up to the box, which brings in the scroll
  // offset and the padding. The step limit bounds the climb, and a view outside the tree ends it
  // at the missing parent.
  const Visual* v = ansicht_.get();
  for (std::int32_t n = 0; v && v != this && n < HoechsteTransformTiefe; ++n) {
    p = v->get_LokalZuEltern().Transform(p.X, p.Y);
    v = v->get_VisualParent();
  }
  return p;
}

void TextBoxBase::MeldeEingabezustand() {
  // Called after every arrange and from several property callbacks; only the focused box may
  // speak, or boxes would overwrite each other's state.
  if (!get_Fokussiert()) return;
  EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
  if (!v) return;
  const graphics::Rect c = ansicht_->CaretBei(puffer_.Caret);
  // The caret is known in the view's coordinates, while the manager is given the box as the
  // element, so the point is converted first.
  const graphics::Point p = InBox({c.X, c.Y});
  const bool nurLesen = GetValue(IsReadOnlyProperty);
  v->MeldeTexteingabe(this, !nurLesen, p.X, p.Y, c.Width, c.Height,
                      nurLesen ? Tastaturart::Keine : GetValue(TastaturProperty), GetValue(EingabeaktionProperty),
                      GetValue(AcceptsReturnProperty), false);
}

// ----- caret --------------------------------------------------------------------------

void TextBoxBase::BelebeCaret() {
  // Restarts the caret after a change of text, selection or focus. The time is not known here, so
  // minus one asks the next tick to note it; that begins with a visible phase, and the caret does
  // not vanish while somebody types.
  blinkStart_ = -1;
  // Scrolling waits for ArrangeOverride, because after an edit the layout that gives the caret's
  // place has yet to be made.
  inSicht_ = true;
  InvalidateArrange();
  const bool fokus = get_Fokussiert();
  ansicht_->get_Caret().SetValue(Visual::VisibilityProperty,
                                 fokus && !puffer_.get_HatAuswahl() ? Visibility::Visible : Visibility::Hidden);
  if (fokus) {
    // Made at the first focus and not in the constructor, where weak_from_this would still be
    // empty. Boxes that never get the focus need no ticker.
    if (!takt_) takt_ = std::make_shared<Taktgeber>(weak_from_this());
    if (auto* v = EingabeVerwaltung::Von(this)) v->MeldeAnimation(takt_);
  }
}

// One tick of the blinking; the result says whether more ticks are needed. Without the focus, with
// a selection, or when the blinking is over it is false, and only BelebeCaret or a new blink time
// sets it going again.
bool TextBoxBase::Schritt(std::int64_t t) {
  auto& caret = ansicht_->get_Caret();
  if (!get_Fokussiert()) {
    caret.SetValue(Visual::VisibilityProperty, Visibility::Hidden);
    return false;
  }
  if (blinkStart_ < 0) blinkStart_ = t;
  const std::int64_t vergangen = t - blinkStart_;
  const std::int32_t b = GetValue(CaretBlinkzeitProperty);
  // A blink time of 0 gives a steady caret, and the test keeps the division below from dividing by
  // zero. After Blinkdauer the caret also stays on, so an idle box stops asking for frames.
  const bool blinkt = b > 0 && vergangen < Blinkdauer;
  if (puffer_.get_HatAuswahl()) {
    caret.SetValue(Visual::VisibilityProperty, Visibility::Hidden);
    return false;
  }
  if (!blinkt) {
    caret.SetValue(Visual::VisibilityProperty, Visibility::Visible);
    return false;
  }
  // Even periods show the caret, odd ones hide it. With 530 ms it is visible from 0 to 529, hidden
  // from 530 to 1059 and visible again at 1060.
  caret.SetValue(Visual::VisibilityProperty, (vergangen / b) % 2 == 0 ? Visibility::Visible : Visibility::Hidden);
  return true;
}

// ----- template -----------------------------------------------------------------------

ControlTemplatePtr TextBoxBase::get_StandardVorlage() const {
  // One template serves all boxes: what differs between them comes in through the bindings and not
  // through the closure.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<TextBoxBase>([](TextBoxBase&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
        k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
        k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
        // The name is the contract with OnApplyTemplate, which looks for a scroll viewer under it.
        // A template without that part leaves the view without a host.
        auto traeger = k.Teil(u"PART_ContentHost", std::make_shared<ScrollViewer>());
        // The padding becomes the margin of the scroll viewer, so the background reaches the
        // border while the text keeps its distance.
        k.Binde<Thickness>(traeger.get(), FrameworkElement::MarginProperty, Control::PaddingProperty);
        rand->set_Child(traeger);
        return rand;
      });
  return vorlage;
}

ControlTemplatePtr TextBoxBase::get_PlatzhalterVorlage() {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<TextBoxBase>([](TextBoxBase&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto gitter = std::make_shared<Grid>();
        auto platzhalter = k.Teil(u"PART_Platzhalter", std::make_shared<TextBlock>());
        // Keeps the hint out of hit testing, so that a press on it is a press into the box.
        platzhalter->SetValue(Visual::IsHitTestVisibleProperty, false);
        platzhalter->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::CharacterEllipsis);
        platzhalter->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        // The trailing list names the properties that this computed value depends on; an unset
        // placeholder becomes an empty string, because Text cannot be null.
        k.Binde<std::u16string>(platzhalter.get(), TextBlock::TextProperty, [](Control& c) {
          const auto& p = c.GetValue(PlaceholderTextProperty);
          return p ? *p : std::u16string();
        }, nullptr, {PlaceholderTextProperty});
        k.Binde<graphics::BrushPtr>(platzhalter.get(), TextElement::ForegroundProperty, [](Control& c) {
          static const auto schluessel = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.PlatzhalterText");
          RessourcenWert<const graphics::Brush> w;
          return c.TryFindResource(schluessel, w) ? graphics::BrushPtr(w) : graphics::BrushPtr();
        });
        k.Binde<Visibility>(platzhalter.get(), Visual::VisibilityProperty, [](Control& c) {
          return c.GetValue(PlatzhalterSichtbarProperty) ? Visibility::Visible : Visibility::Collapsed;
        }, nullptr, {PlatzhalterSichtbarProperty});
        auto traeger = k.Teil(u"PART_ContentHost", std::make_shared<ScrollViewer>());
        traeger->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        // The hint goes in first and the scroll viewer second, so the text lies above the hint in
        // the same cell.
        gitter->get_Children().Add(platzhalter.get());
        gitter->get_Children().Add(traeger.get());
        return gitter;
      });
  return vorlage;
}

void TextBoxBase::OnApplyTemplate() {
  // The view is one object that moves from template to template. It must leave the old host before
  // the new one takes it, since a visual has one parent.
  if (traeger_ && traeger_->get_Content() == ansicht_.get()) traeger_->set_Content(nullptr);
  traeger_ = GetTemplateChild<ScrollViewer>(u"PART_ContentHost", true);
  if (traeger_) traeger_->set_Content(ansicht_.get());
  // A new host knows nothing of the box's settings, so they are pushed again.
  SchiebeEinstellungen();
}

void TextBoxBase::SchiebeEinstellungen() {
  // Stands before the check for the host: wrapping changes the layout whether or not a scroll
  // viewer exists yet.
  ansicht_->InvalidateMeasure();
  if (!traeger_) return;
  const auto h = GetValue(HorizontalScrollBarVisibilityProperty);
  const auto v = GetValue(VerticalScrollBarVisibilityProperty);
  // An explicit value wins. Otherwise wrapped text disables sideways scrolling, as its lines
  // follow the width, while unwrapped text hides the bar but can still be scrolled to the caret.
  traeger_->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty,
                     h ? *h
                       : (GetValue(TextWrappingProperty) == TextWrapping::Wrap ? ScrollBarVisibility::Disabled
                                                                              : ScrollBarVisibility::Hidden));
  traeger_->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty,
                     v ? *v : (get_IstMehrzeilig() ? ScrollBarVisibility::Auto : ScrollBarVisibility::Disabled));
}

graphics::Size TextBoxBase::ArrangeOverride(double width, double height) {
  // The base call comes first, since scrolling to the caret needs the sizes it hands out.
  const graphics::Size s = Control::ArrangeOverride(width, height);
  // If the view has no layout or the box no host yet, the wish stays set and is met by a later
  // arrange.
  if (inSicht_ && traeger_ && ansicht_->get_Layout()) {
    inSicht_ = false;
    const graphics::Rect c = ansicht_->CaretBei(puffer_.Caret);
    traeger_->ScrollIntoView(c.X, c.Y, c.Width, c.Height);
  }
  // Each arrange can move the caret within the box, so its place is reported anew.
  MeldeEingabezustand();
  return s;
}

graphics::Rect TextBoxBase::ZeichenRechteck(std::int32_t index) {
  // Gives the rectangle of one character in the box's coordinates. Empty text or a caret without
  // size gives an empty rectangle; an index outside the text is moved to the nearest character.
  if (puffer_.Laenge == 0) return {0, 0, 0, 0};
  index = std::clamp(index, 0, puffer_.Laenge - 1);
  const graphics::Rect c = ansicht_->CaretBei(index);
  const graphics::Rect n = ansicht_->CaretBei(index + 1);
  if (c.Width <= 0) return {0, 0, 0, 0};
  double links, breite;
  // The following caret is on another line, as after a line break, so the distance between the two
  // says nothing and the caret's own width stands in.
  if (n.Y != c.Y) {
    links = c.X;
    breite = c.Width;
  } else {
    // In right-to-left text the next caret lies to the left. Carets at 40 and 48 give left 40 and
    // width 8 in either order.
    links = std::min(c.X, n.X);
    breite = std::max(c.X, n.X) - links;
  }
  if (!(c.Height > 0)) return {0, 0, 0, 0};
  // Two carets can share one place inside a cluster; at least one pixel keeps the rectangle from
  // vanishing.
  breite = std::max(breite, 1.0);
  const graphics::Point p = InBox({links, c.Y});
  return {p.X, p.Y, breite, c.Height};
}

// ----- keys ---------------------------------------------------------------------------

void TextBoxBase::Taste(TextBoxBase& b, KeyEventArgs& e) {
  // Combinations with Alt are left to others, for menus and shortcuts.
  if (e.get_Handled() || Hat(e.Modifikatoren, ModifierKeys::Alt)) return;
  auto halt = b.shared_from_this();
  // Handled is set only for keys that were used; the others travel on, for example Tab to the
  // focus navigation.
  if (b.Taste_2(e.Key, Hat(e.Modifikatoren, ModifierKeys::Control), Hat(e.Modifikatoren, ModifierKeys::Shift)))
    e.set_Handled(true);
}

bool TextBoxBase::ZeileVonRechts() const {
  const AbsatzLayout* l = ansicht_->get_Layout();
  if (!l || l->ZeilenAnzahl() == 0) return false;
  // Clamped to the layout's own text length, which need not match the buffer's at this moment.
  const std::int32_t i = std::clamp(puffer_.Caret, 0, l->Textlaenge());
  const int z = l->ZeileVonCp(l->CodepunktVon(i));
  return l->ZeileBei(std::clamp(z, 0, l->ZeilenAnzahl() - 1)).RechtsNachLinks;
}

std::int32_t TextBoxBase::ZeilenRand(std::int32_t caret, bool ende) const {
  // Finds the edge of the visible line, so a wrapped paragraph has several. Without a layout the
  // hard line of the buffer is used.
  const AbsatzLayout* l = ansicht_->AktuellesLayout();
  if (l && l->ZeilenAnzahl() > 0) {
    const std::int32_t i = std::clamp(caret, 0, l->Textlaenge());
    const int z = std::clamp(l->ZeileVonCp(l->CodepunktVon(i)), 0,
                             l->ZeilenAnzahl() - 1);
    const AbsatzLayout::Zeile zeile = l->ZeileBei(z);
    // The end of a right-to-left line is on its left. So end in such a line and start in a
    // left-to-right one both look to minus infinity, the other two cases to plus infinity.
    const double x = ende == zeile.RechtsNachLinks ? -Unendlich : Unendlich;
    // Half the line height puts the point safely inside this line and not on the border to its
    // neighbour.
    return l->IndexBei(x, zeile.Y + zeile.Hoehe / 2);
  }
  return ende ? puffer_.ZeilenEnde(caret) : puffer_.ZeilenAnfang(caret);
}

void TextBoxBase::Zeilenwechsel(std::int32_t schritt, bool erweitern) {
  const AbsatzLayout* l = ansicht_->AktuellesLayout();
  if (!l || l->ZeilenAnzahl() == 0) return;
  const std::int32_t i = std::clamp(puffer_.Caret, 0, l->Textlaenge());
  const int z = l->ZeileVonCp(l->CodepunktVon(i)) + schritt;
  // On the first or last line the key changes nothing; the caret does not jump to the start or end
  // of the text.
  if (z < 0 || z >= l->ZeilenAnzahl()) return;
  // The column is taken at the first vertical step and kept for those that follow. From x 100
  // through a line only 60 wide the caret stops at that line's end, and on the next long line it
  // is back at 100.
  if (std::isnan(spalte_)) spalte_ = l->Caret(i).X;
  const AbsatzLayout::Zeile zeile = l->ZeileBei(z);
  // Moving the caret raises events, and a handler that selects something resets the column, so it
  // is put back afterwards.
  const double behalte = spalte_;
  Bewege(l->IndexBei(spalte_, zeile.Y + zeile.Hoehe / 2), erweitern);
  spalte_ = behalte;
}

void TextBoxBase::Seitenwechsel(std::int32_t schritt, bool erweitern) {
  const AbsatzLayout* l = ansicht_->AktuellesLayout();
  if (!l) return;
  double seite = traeger_ ? traeger_->get_Lage().Height : 0;
  // Without a host, or before it has a height, a page is one line. Written as a negation, the test
  // catches NaN as well.
  if (!(seite > 0)) seite = ansicht_->get_ZeilenHoehe();
  const graphics::Rect c = l->Caret(std::clamp(puffer_.Caret, 0, l->Textlaenge()));
  if (std::isnan(spalte_)) spalte_ = c.X;
  const double behalte = spalte_;
  // One page from the middle of the caret's line: with a page of 200 and the middle at 50,
  // PageDown aims at 250. The view scrolls by the same distance, so the caret keeps its place on
  // the screen where the text allows it.
  const std::int32_t ziel = l->IndexBei(spalte_, c.Y + c.Height / 2 + schritt * seite);
  if (traeger_) traeger_->ScrolleUm(0, schritt * seite);
  Bewege(ziel, erweitern);
  spalte_ = behalte;
}

// Carries out one key and tells whether it was used. Read-only boxes still move, select and copy;
// the commands that change text either return false here or refuse by themselves.
bool TextBoxBase::Taste_2(Key taste, bool strg, bool umschalt) {
  const bool nurLesen = GetValue(IsReadOnlyProperty);
  switch (taste) {
    case Key::Back:
      if (nurLesen) return false;
      Loesche(true, strg);
      return true;
    case Key::Tab:
      // When the box does not take tabs, or with Control, the key stays free to move the focus.
      if (!GetValue(AcceptsTabProperty) || nurLesen || strg) return false;
      Ersetze(u"\t", TextPuffer::Schrittart::Tippen);
      return true;
    case Key::Enter:
      if (GetValue(AcceptsReturnProperty) && !nurLesen && !strg) {
        Ersetze(u"\n", TextPuffer::Schrittart::Tippen);
        return true;
      }
      // A plain Enter in a box without line breaks triggers the input action. With Control or
      // Shift it is left to others.
      if (!strg && !umschalt && !GetValue(AcceptsReturnProperty)) return LoeseEingabeaktionAus();
      return false;
    case Key::PageUp:
    case Key::PageDown:
      if (!get_IstMehrzeilig()) return false;
      UebernimmKomposition();
      Seitenwechsel(taste == Key::PageUp ? -1 : 1, umschalt);
      return true;
    case Key::Home:
    case Key::End: {
      UebernimmKomposition();
      spalte_ = std::nan("");
      const bool ende = taste == Key::End;
      // Control goes to the ends of the whole text, otherwise to the ends of the visible line.
      const std::int32_t ziel = strg ? (ende ? puffer_.Laenge : 0) : ZeilenRand(puffer_.Caret, ende);
      Bewege(ziel, umschalt);
      spalte_ = std::nan("");
      return true;
    }
    case Key::Left:
    case Key::Right: {
      UebernimmKomposition();
      spalte_ = std::nan("");
      // Arrow keys follow the eye, not the order in memory. Left in a left-to-right line compares
      // false with false and goes backwards; Right in a right-to-left line compares true with true
      // and goes backwards too.
      const bool rueck = (taste == Key::Right) == ZeileVonRechts();
      std::int32_t ziel;
      const int n = puffer_.Laenge;
      // Read whole only here: that closes the buffer's gap, which typing opens again.
      const auto text = puffer_.get_Text();
      if (strg) {
        ziel = rueck ? Wortgrenzen::VorigesWort(text.data(), n, puffer_.Caret)
                     : Wortgrenzen::NaechstesWort(text.data(), n, puffer_.Caret);
      } else if (puffer_.get_HatAuswahl() && !umschalt) {
        // Without Shift a selection collapses to its edge on the side of the key, and the caret
        // goes no further. With Control this branch is not reached, and the word jump starts at
        // the caret.
        ziel = rueck ? puffer_.get_AuswahlAnfang() : puffer_.get_AuswahlEnde();
      } else {
        ziel = rueck ? Wortgrenzen::VorigeGrenze(text.data(), n, puffer_.Caret)
                     : Wortgrenzen::NaechsteGrenze(text.data(), n, puffer_.Caret);
      }
      Bewege(ziel, umschalt);
      spalte_ = std::nan("");
      return true;
    }
    case Key::Up:
    case Key::Down:
      if (!get_IstMehrzeilig()) return false;
      UebernimmKomposition();
      Zeilenwechsel(taste == Key::Up ? -1 : 1, umschalt);
      return true;
    case Key::Insert:
      // The older clipboard keys: Shift+Insert pastes, Control+Insert copies, Shift+Delete cuts.
      // They count as used even when nothing could be done.
      if (umschalt && !strg) {
        Paste();
        return true;
      }
      if (strg && !umschalt) {
        Copy();
        return true;
      }
      return false;
    case Key::Delete:
      if (umschalt && !strg) {
        Cut();
        return true;
      }
      // Stands after the cut on purpose of order: Cut makes its own check for read-only, while the
      // plain deletion relies on this one.
      if (nurLesen) return false;
      Loesche(false, strg);
      return true;
    case Key::A:
      if (!strg || umschalt) return false;
      SelectAll();
      return true;
    case Key::C:
      if (!strg || umschalt) return false;
      Copy();
      return true;
    case Key::V:
      if (!strg || umschalt) return false;
      Paste();
      return true;
    case Key::X:
      if (!strg || umschalt) return false;
      Cut();
      return true;
    case Key::Y:
      if (!strg || umschalt) return false;
      Redo();
      return true;
    case Key::Z:
      if (!strg) return false;
      // Control+Shift+Z is a second way to redo beside Control+Y.
      if (umschalt) Redo(); else Undo();
      return true;
    default:
      return false;
  }
}

// ----- pointer ------------------------------------------------------------------------

std::int32_t TextBoxBase::IndexBei(const PointerEventArgs& e) const {
  const AbsatzLayout* l = ansicht_->AktuellesLayout();
  // Before the first layout there is nothing to hit, and index 0 is valid in any text.
  if (!l) return 0;
  const graphics::Point p = e.PositionIn(ansicht_.get());
  return l->IndexBei(p.X, p.Y);
}

void TextBoxBase::Gedrueckt(TextBoxBase& b, PointerEventArgs& e) {
  if (e.get_Handled()) return;
  auto halt = b.shared_from_this();
  if (e.GeaenderteTaste == ZeigerTasten::Rechts) {
    const std::int32_t i = b.IndexBei(e);
    b.UebernimmKomposition();
    // A right press inside the selection, edges included, leaves it alone so that a menu can act
    // on it; elsewhere the caret moves there. The event is not marked handled, so others still
    // receive it.
    if (!(b.puffer_.get_HatAuswahl() && b.puffer_.get_AuswahlAnfang() <= i && i <= b.puffer_.get_AuswahlEnde()))
      b.Waehle(i, i);
    b.Focus();
    return;
  }
  if (e.GeaenderteTaste != ZeigerTasten::Links) return;
  e.set_Handled(true);
  b.UebernimmKomposition();
  const std::int64_t dt = e.Zeit - b.vorigeZeit_;
  // A press continues the series when it follows the previous one soon enough and near enough on
  // both axes. A negative gap, from a clock that went back, starts anew. The count stops at 3, so
  // a fourth quick press selects the line again.
  if (b.vorigerDruck_ && dt >= 0 && dt <= Mehrfachklickzeit && std::abs(e.Position.X - b.vorigerOrt_.X) <= Mehrfachklickabstand &&
      std::abs(e.Position.Y - b.vorigerOrt_.Y) <= Mehrfachklickabstand)
    b.klicks_ = std::min(b.klicks_ + 1, 3);
  else
    b.klicks_ = 1;
  b.spalte_ = std::nan("");
  b.vorigeZeit_ = e.Zeit;
  b.vorigerOrt_ = e.Position;
  b.vorigerDruck_ = true;
  const std::int32_t i = b.IndexBei(e);
  b.wortModus_ = b.klicks_ == 2;
  b.zeilenModus_ = b.klicks_ == 3;
  if (b.klicks_ >= 2) {
    const auto [a, z] = b.klicks_ == 3 ? b.ZeileBei(i) : b.WortBei(i);
    // The start of the word or line pressed first; Bewegt works out that unit from it again while
    // dragging.
    b.ursprung_ = a;
    b.Waehle(a, z);
  } else if (Hat(e.Modifikatoren, ModifierKeys::Shift)) {
    // Shift keeps the anchor, so the selection grows or shrinks from where it began.
    b.Waehle(b.puffer_.Anker, i);
  } else {
    b.Waehle(i, i);
  }
  b.PruefeZugriff();
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&b)) {
    // Dragging starts only when the pointer was captured; otherwise the release might never
    // arrive, and the box would select for ever.
    if (v->Fange(&b, e.ZeigerId)) {
      b.zieht_ = true;
      b.zeiger_ = e.ZeigerId;
    }
  }
}

void TextBoxBase::Bewegt(TextBoxBase& b, PointerEventArgs& e) {
  // Moves without a drag, and those of a second finger, are ignored.
  if (!b.zieht_ || e.ZeigerId != b.zeiger_) return;
  e.set_Handled(true);
  b.spalte_ = std::nan("");
  const std::int32_t i = b.IndexBei(e);
  if (!b.wortModus_ && !b.zeilenModus_) {
    b.Waehle(b.puffer_.Anker, i);
    return;
  }
  // Dragging after a double or triple press selects whole units, and the first one stays selected.
  // In "ab\ncd\nef" a triple press on the middle line gives {3, 6}; dragged up to index 1 the
  // selection runs from 6 to 0, dragged down to index 7 from 3 to 8. The anchor changes sides for
  // this.
  const auto u = b.zeilenModus_ ? b.ZeileBei(i) : b.WortBei(i);
  const auto o = b.zeilenModus_ ? b.ZeileBei(b.ursprung_) : b.WortBei(b.ursprung_);
  if (i < b.ursprung_)
    b.Waehle(o.second, u.first);
  else
    b.Waehle(o.first, u.second);
}

void TextBoxBase::Losgelassen(TextBoxBase& b, PointerEventArgs& e) {
  if (!b.zieht_ || e.ZeigerId != b.zeiger_) return;
  e.set_Handled(true);
  // Cleared before the capture is released, so that a loss-of-capture event raised by it finds the
  // drag already over.
  b.zieht_ = false;
  b.zeiger_ = 0;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&b)) v->GibFrei(&b, e.ZeigerId);
}

void TextBoxBase::FangVerloren(TextBoxBase& b, PointerEventArgs&) {
  // Capture can end without a release, for instance when something else takes it; the drag must
  // end here as well.
  b.zieht_ = false;
  b.zeiger_ = 0;
}

// ----- composition --------------------------------------------------------------------

std::pair<std::int32_t, std::int32_t> TextBoxBase::get_KompositionsBereich() const noexcept {
  return komponiert_ ? std::pair{kompStart_, kompLaenge_} : std::pair{0, 0};
}

bool TextBoxBase::PruefeKomposition() {
  // Tells whether the noted composition still fits the buffer. The version must be the one of its
  // own last write: if anyone else has edited since, start and length point at other text, and the
  // composition is dropped.
  if (!komponiert_) return false;
  if (puffer_.Version == kompVersion_ && kompStart_ >= 0 && kompLaenge_ >= 0 &&
      static_cast<std::int64_t>(kompStart_) + kompLaenge_ <= puffer_.Laenge &&
      static_cast<std::int32_t>(ersetzt_.size()) >= ersetztLaenge_)
    return true;
  VerwerfeKomposition();
  return false;
}

void TextBoxBase::BeginneKomposition() {
  // Notes the selection as the part being composed, without touching the buffer. With 1 to 3
  // selected in "hello" the start is 1, the length 2 and "el" is saved; the first update then
  // replaces these two characters.
  const std::int32_t s = puffer_.get_AuswahlAnfang(), e = puffer_.get_AuswahlEnde();
  if (static_cast<std::int32_t>(ersetzt_.size()) < e - s) {
    // The array only grows. Its old characters are overwritten before the memory is given back.
    std::fill(ersetzt_.begin(), ersetzt_.end(), u'\0');
    ersetzt_ = std::vector<char16_t>(static_cast<std::size_t>(e - s));
  }
  std::copy_n(puffer_.get_Text().data() + s, e - s, ersetzt_.data());
  komponiert_ = true;
  kompStart_ = s;
  kompLaenge_ = ersetztLaenge_ = e - s;
  kompVersion_ = puffer_.Version;
}

// Puts back the text that the composition replaced and selects it again, as though nothing had
// been composed. The recorded replacement that follows thus starts from the state the undo history
// knows.
void TextBoxBase::StelleErsetztesHer() {
  const std::int32_t max = puffer_.MaxLaenge;
  // The length limit is suspended for this, because the restored text may already be longer than
  // the limit, and a cut here would lose text the user had before.
  puffer_.MaxLaenge = 0;
  try {
    puffer_.ErsetzeOhneProtokoll(kompStart_, kompStart_ + kompLaenge_,
                                 std::u16string_view(ersetzt_.data(), static_cast<std::size_t>(ersetztLaenge_)));
    puffer_.Waehle(kompStart_, kompStart_ + ersetztLaenge_);
  } catch (...) {
    // The limit has to return on failure as well, or the box would stay unlimited.
    puffer_.MaxLaenge = std::clamp(max, 0, TextPuffer::MaxText);
    throw;
  }
  puffer_.MaxLaenge = std::clamp(max, 0, TextPuffer::MaxText);
}

void TextBoxBase::LeereErsetzt() {
  // Only the used part needs wiping; a large array is wiped in full and given back below. Swapping
  // with an empty vector does free the memory, which clear would not.
  std::fill_n(ersetzt_.begin(), std::min<std::size_t>(ersetzt_.size(), static_cast<std::size_t>(ersetztLaenge_)), u'\0');
  ersetztLaenge_ = 0;
  if (ersetzt_.capacity() > static_cast<std::size_t>(FreigabeAb)) {
    std::fill(ersetzt_.begin(), ersetzt_.end(), u'\0');
    std::vector<char16_t>().swap(ersetzt_);
  }
}

void TextBoxBase::VerwerfeKomposition() {
  // Forgets the composition but leaves its characters in the buffer. Callers either replace the
  // text anyway or found that the noted range no longer holds.
  if (!komponiert_) return;
  komponiert_ = false;
  LeereErsetzt();
  AktualisierePlatzhalter();
  NeuZeichnen();
}

// Makes the composed text permanent and undoable in one step. With "el" of "hello" composed to
// "ni", the buffer holds "hnilo"; "ni" is copied aside, "hello" restored with "el" selected, and
// "ni" put in as a recorded edit. Undo then gives "hello" and not the stages in between.
void TextBoxBase::UebernimmKomposition() {
  if (!komponiert_ || !PruefeKomposition()) return;
  const Stand s = Merke();
  // Cleared before any event is raised: handlers may call editing methods, which come back here
  // and must find nothing left to do.
  komponiert_ = false;
  if (notiz_.size() < static_cast<std::size_t>(kompLaenge_)) {
    std::fill(notiz_.begin(), notiz_.end(), u'\0');
    notiz_ = std::vector<char16_t>(static_cast<std::size_t>(kompLaenge_));
  }
  const std::int32_t laenge = kompLaenge_;
  std::copy_n(puffer_.get_Text().data() + kompStart_, laenge, notiz_.data());
  StelleErsetztesHer();
  // An empty composition inserts nothing, so the replaced text stays restored.
  if (laenge > 0)
    puffer_.Ersetze(std::u16string_view(notiz_.data(), static_cast<std::size_t>(laenge)), TextPuffer::Schrittart::Komposition);
  std::fill_n(notiz_.begin(), laenge, u'\0');
  LeereErsetzt();
  Melde(s);
  // Melde updates the placeholder only when the text changed, but the end of the composition can
  // change its visibility by itself.
  AktualisierePlatzhalter();
  NeuZeichnen();
}

void TextBoxBase::Komposition(TextBoxBase& b, TextCompositionEventArgs& e) {
  if (e.get_Handled() || b.GetValue(IsReadOnlyProperty)) return;
  e.set_Handled(true);
  auto halt = b.shared_from_this();
  // Drops a composition that an outside edit has invalidated, so the phases below work either on a
  // valid one or on none.
  b.PruefeKomposition();
  Stand s = b.Merke();
  switch (e.Phase) {
    // Begins. A composition still running is taken over first; that reports its own change, so the
    // state is taken anew or the same change would be announced twice.
    case 0:
      b.UebernimmKomposition();
      s = b.Merke();
      b.BeginneKomposition();
      break;
    case 1: {
      // An update may come without a beginning; the current selection then becomes the composed
      // part.
      if (!b.komponiert_) b.BeginneKomposition();
      const std::int32_t n = b.puffer_.ErsetzeOhneProtokoll(b.kompStart_, b.kompStart_ + b.kompLaenge_, e.KompositionsText);
      // The length is what the buffer reports as inserted, not the length of the text sent, so the
      // range matches what really stands there.
      b.kompLaenge_ = n;
      // The cursor counts from the start of the composition and is held inside it: start 5, length
      // 3 and cursor 10 give 8, a negative one gives 5.
      const std::int32_t caret = b.kompStart_ + std::min(n, std::max(0, e.KompositionsCursor));
      b.puffer_.Waehle(caret, caret);
      // Notes the version of this own write, so that the next check accepts it and only foreign
      // edits are noticed.
      b.kompVersion_ = b.puffer_.Version;
      break;
    }
    // Ends. The replaced text returns first, and the final text then goes in as one recorded edit.
    // An empty final text is a cancellation: the former selection is back and nothing is recorded.
    default:
      if (!b.komponiert_) b.BeginneKomposition();
      b.komponiert_ = false;
      b.StelleErsetztesHer();
      if (!e.KompositionsText.empty()) b.puffer_.Ersetze(e.KompositionsText, TextPuffer::Schrittart::Komposition);
      b.LeereErsetzt();
      break;
  }
  b.Melde(s);
  b.AktualisierePlatzhalter();
  b.NeuZeichnen();
}

// ----- spelling -----------------------------------------------------------------------

RechtschreibprueferPtr TextBoxBase::get_Pruefer() const {
  // The box's own dictionary goes before the shared standard one.
  RechtschreibprueferPtr p = GetValue(SpellCheckDictionaryProperty);
  return p ? p : SpellCheck::get_Standard();
}

const std::vector<rechtschreibung::Rechtschreibfehler>& TextBoxBase::PruefeAlles() {
  // The result is a reference, so the empty answer needs an object that outlives the call.
  static const std::vector<rechtschreibung::Rechtschreibfehler> leer;
  const RechtschreibprueferPtr p = get_Pruefer();
  if (!p || puffer_.Laenge > HoechstePruefLaenge) return leer;
  const std::int32_t stand = p->get_Stand();
  // The errors stay valid while the text, the checker and the checker's own state are the same.
  // The last one matters when a word is ignored or added: the text is unchanged, yet the errors
  // are not.
  if (cacheGueltig_ && cacheVersion_ == puffer_.Version && cachePruefer_ == p.get() && cacheStand_ == stand) return fehler_;
  cacheGueltig_ = true;
  cacheVersion_ = puffer_.Version;
  cachePruefer_ = p.get();
  cacheStand_ = stand;
  fehler_ = rechtschreibung::Textpruefung::PruefeText(p.get(), puffer_.get_Text(), HoechsteFehler);
  return fehler_;
}

void TextBoxBase::RechtschreibungNeu() {
  // Drops the cached errors and redraws each text view below the box. The walk uses its own stack
  // with a limit on visits instead of recursion; children are pushed from last to first so that
  // the first is visited first.
  cacheGueltig_ = false;
  InvalidateVisual();
  std::vector<Visual*> stapel{this};
  for (std::int32_t besucht = 0; !stapel.empty() && besucht < HoechsteBesuche; ++besucht) {
    Visual* v = stapel.back();
    stapel.pop_back();
    if (auto* a = dynamic_cast<TextAnsicht*>(v)) a->InvalidateVisual();
    for (std::int32_t i = v->get_Kinderzahl() - 1; i >= 0; --i) stapel.push_back(v->GetVisualChild(i));
  }
}

ITextmenueZiel::Fund TextBoxBase::FehlerAmCaret() {
  // Finds the error that covers the whole selection, or touches the caret when nothing is
  // selected: for a word from 4 to 8 the caret at 8 still counts. A read-only box reports none,
  // since it could not be corrected.
  if (!GetValue(IsSpellCheckEnabledProperty) || GetValue(IsReadOnlyProperty)) return {};
  const std::int32_t s = puffer_.get_AuswahlAnfang(), e = puffer_.get_AuswahlEnde();
  for (const auto& f : PruefeAlles())
    if (f.Start <= s && e <= f.Start + f.Laenge) return {true, f.Wort, f.Start, f.Laenge};
  return {};
}

bool TextBoxBase::CorrectSpellingError(std::u16string_view wort, std::int32_t start, std::int32_t laenge,
                                       const std::optional<std::u16string>& ersatz) {
  // A missing replacement is refused, while an empty one is allowed and deletes the word.
  if (!ersatz || start < 0 || laenge < 0 || GetValue(IsReadOnlyProperty)) return false;
  if (static_cast<std::int64_t>(puffer_.Laenge) < static_cast<std::int64_t>(start) + laenge) return false;
  // The menu entry may run after the text has changed, so the word must still stand at this place
  // before it is overwritten.
  if (puffer_.get_Text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(laenge)) != wort) return false;
  Select(start, laenge);
  return Ersetze(*ersatz, TextPuffer::Schrittart::Ersetzen);
}

// ----- the text menu ------------------------------------------------------------------

bool TextBoxBase::KannAusschneiden() const { return !GetValue(IsReadOnlyProperty) && puffer_.get_HatAuswahl(); }
bool TextBoxBase::KannKopieren() const { return puffer_.get_HatAuswahl(); }
bool TextBoxBase::KannEinfuegen() const {
  if (GetValue(IsReadOnlyProperty)) return false;
  EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
  // Asks only whether there is a clipboard, not whether it holds text; Paste finds that out.
  return v && v->get_Zwischenablage();
}

Textmenue& Textmenue::Von(TextBoxBase& box) {
  // Made at the first request and owned by the box. The hook runs once, after the menu is stored,
  // so it may call Von itself without making a second one.
  if (!box.menue_) {
    box.menue_ = std::make_unique<Textmenue>(box);
    if (MenueNaht) MenueNaht(box, *box.menue_);
  }
  return *box.menue_;
}

void Textmenue::Eintrag_(std::u16string header, bool an, std::function<void()> aktion) {
  eintraege_.push_back({std::move(header), an, false, std::move(aktion)});
}

// Enabled but without an action, which is why Waehle refuses it.
void Textmenue::Trenner() { eintraege_.push_back({{}, true, true, nullptr}); }

// Builds the entries from the box's present state. Whether cut, copy and paste are enabled is
// fixed here, so build again before each showing. The spelling part appears only when an error
// lies at the caret and a checker exists.
void Textmenue::Baue() {
  eintraege_.clear();
  ITextmenueZiel& z = ziel_;
  const ITextmenueZiel::Fund f = z.FehlerAmCaret();
  if (f.Gefunden) {
    if (RechtschreibprueferPtr p = ziel_.get_Pruefer()) {
      const std::vector<std::u16string> vorschlaege = p->Vorschlaege(f.Wort);
      TextBoxBase* box = &ziel_;
      for (std::size_t i = 0; i < vorschlaege.size() && i < HoechsteVorschlaege; ++i) {
        // Word, place and suggestion are copied into the action, because the list of suggestions
        // ends with this method. The box is held by plain pointer, since it owns the menu.
        Eintrag_(vorschlaege[i], true, [box, f, v = vorschlaege[i]] { box->CorrectSpellingError(f.Wort, f.Start, f.Laenge, v); });
      }
      if (vorschlaege.empty()) Eintrag_(Standardtexte::Text(Standardtext::KeineVorschlaege), false, nullptr);
      Trenner();
      Eintrag_(Standardtexte::Text(Standardtext::AlleIgnorieren), true, [box, p, w = f.Wort] {
        p->Ignoriere(w);
        // Ignoring or adding a word changes no text, so the box has to be told to check and draw
        // again.
        box->RechtschreibungNeu();
      });
      Eintrag_(Standardtexte::Text(Standardtext::ZumWoerterbuch), true, [box, p, w = f.Wort] {
        p->Hinzufuegen(w);
        box->RechtschreibungNeu();
      });
      Trenner();
    }
  }
  Eintrag_(Standardtexte::Text(Standardtext::Ausschneiden), z.KannAusschneiden(), [&z] { z.Cut(); });
  Eintrag_(Standardtexte::Text(Standardtext::Kopieren), z.KannKopieren(), [&z] { z.Copy(); });
  Eintrag_(Standardtexte::Text(Standardtext::Einfuegen), z.KannEinfuegen(), [&z] { z.Paste(); });
  Trenner();
  Eintrag_(Standardtexte::Text(Standardtext::AllesAuswaehlen), true, [&z] { z.SelectAll(); });
}

bool Textmenue::Waehle(std::size_t index) {
  // Separators, disabled lines and an index past the end are turned down without an effect.
  if (index >= eintraege_.size() || !eintraege_[index].IsEnabled || !eintraege_[index].Click) return false;
  // The action may rebuild the entries: run a copy.
  auto aktion = eintraege_[index].Click;
  aktion();
  return true;
}

// ----- TextBox ------------------------------------------------------------------------

OstrelProperty<std::u16string>* const TextBox::TextProperty = OstrelProperty<>::Register<TextBox, std::u16string>(
    u"Text", {.BegrenztStandard = true,
              .Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string& neu) {
                static_cast<TextBox&>(o).TextGesetzt(neu);
              },
              // Not a correction of the value: the store compares what is written with
              // Text as it stands, so Text must have caught up with the buffer first.
              .Begrenze = [](OstrelObject& o, const std::u16string& wert) {
                static_cast<TextBox&>(o).HoleNach();
                return wert;
              }});

TextBox::TextBox() = default;

// Text can be older than the buffer, so it is caught up before it is returned. The cast is needed
// because that write, though invisible to the caller, changes the object.
std::u16string TextBox::get_Text() const {
  // Only the owner writes; another thread reads Text as it stands.
  if (gleichBei_ != puffer_.Version && get_Besitzer() == ThreadKennung()) const_cast<TextBox*>(this)->HoleNach();
  return GetValue(TextProperty);
}

// Tells whether Text may stay behind for now. This spares a copy of the whole text for each typed
// character.
bool TextBox::DarfNachhinken() const {
  // Without a local value a later write at another level would be compared with the
  // default, not with the text; a watcher must see every change as it happens.
  const auto* s = Finde(TextProperty);
  return s && s->Hat(HoechsteStufe) && !s->Handler_();
}

void TextBox::HoleNach() {
  // The second condition stops a loop: writing Text runs its coercion, which calls this method
  // again while the versions still differ.
  if (gleichBei_ == puffer_.Version || vomPuffer_) return;
  SchreibeAusPuffer();
}

void TextBox::GleicheEigenschaftAb() {
  // Text was last seen equal to the buffer at gleichBei_: no copy to compare then.
  if (gleichBei_ == puffer_.Version || DarfNachhinken()) return;
  SchreibeAusPuffer();
}

void TextBox::SchreibeAusPuffer() {
  // Two marks with different lifetimes: ausPuffer_ holds through the whole write, handlers
  // included, while vomPuffer_ is used up by the first callback. TextGesetzt can thus tell the
  // buffer's own text from a handler's answer to it.
  const bool vorher = ausPuffer_;
  ausPuffer_ = true;
  // Text's class callback runs before any handler: the first callback of this write is
  // the one for the buffer's text. An equal Text calls none.
  vomPuffer_ = true;
  try {
    SetValue(TextProperty, puffer_.ToString());
  } catch (...) {
    ausPuffer_ = vorher;
    vomPuffer_ = false;
    throw;
  }
  ausPuffer_ = vorher;
  // Needed although the callback clears it: with an equal Text no callback ran, and a mark left
  // behind would make the next foreign write look like the buffer's.
  vomPuffer_ = false;
  gleichBei_ = puffer_.Version;
}

void TextBox::TextGesetzt(const std::u16string& neu) {
  // Read and cleared in one step, so that a further write from inside this one is treated as
  // foreign.
  const bool vomPuffer = std::exchange(vomPuffer_, false);
  if (vomPuffer || PasstZumPuffer(neu)) {
    gleichBei_ = puffer_.Version;
    return;
  }
  // The highest number stands for "not known to be equal"; until the texts are compared again,
  // Text counts as outdated.
  gleichBei_ = ~std::uint64_t{0};
  // Handlers that answer each change with another one would recurse without end; past this depth
  // the buffer no longer follows.
  if (tiefe_ > HoechsteTiefe) return;
  const std::int32_t caret = puffer_.Caret;
  ++tiefe_;
  try {
    SetzeTextVonAussen(neu);
    // Somebody changed Text in answer to typing, say to capitals. The caret then stays where it
    // was, "abc" with caret 3 becoming "ABC" with caret 3; a shorter text holds it at its end.
    if (ausPuffer_) {
      const std::int32_t c = std::min(caret, puffer_.Laenge);
      Waehle(c, c);
    }
  } catch (...) {
    --tiefe_;
    throw;
  }
  --tiefe_;
  // Only the outermost call checks whether the buffer took the value as given. If it holds
  // something else, Text is set to the buffer's content, and the mark keeps this from starting
  // another round.
  if (tiefe_ == 0 && !zurueck_ && !PasstZumPuffer(get_Text())) {
    zurueck_ = true;
    try {
      SetValue(TextProperty, puffer_.ToString());
    } catch (...) {
      zurueck_ = false;
      throw;
    }
    zurueck_ = false;
  }
}

std::shared_ptr<AutomationPeer> TextBox::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

}  // namespace ostrel::ui
