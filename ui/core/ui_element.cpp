// UIElement: properties and events, measure and arrange with their caches, dirty
// marking and layout rounding, the enabled state, and detaching a child.

#include "ui/core/ui_element.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "ui/core/animation/animator.h"
#include "ui/core/automation_daten.h"
#include "ui/core/framework_element.h"
#include "ui/core/erster_fehler.h"
#include "ui/core/nahtstellen.h"

namespace ostrel::ui {

namespace {

template <class T>
Aenderungshandler<T> Anordnen() {
  return [](OstrelObject& o, const T&, const T&) { static_cast<UIElement&>(o).LayoutwertGeaendert(false); };
}

// Runs for both cursor properties. Without the hook or an input manager there is no cursor to
// refresh, and the property change stands alone.
void CursorNeu(OstrelObject& o) {
  auto& e = static_cast<UIElement&>(o);
  if (Nahtstellen::AktualisiereCursor)
    if (EingabeVerwaltung* v = e.get_Eingabe()) Nahtstellen::AktualisiereCursor(v);
}

bool IsEnabledBegrenzt(OstrelObject& o, bool wert) {
  // False needs no further test. True holds only while the inheritance parent is enabled and the
  // element's own get_IsEnabledCore agrees, so a disabled parent wins over a local true. Asking
  // one parent is enough, as its value went through the same test.
  if (!wert) return false;
  auto& e = static_cast<UIElement&>(o);
  // The inheritance parent of an element is its visual parent or an overlay's owner.
  if (const OstrelObject* o = e.get_VererbungsEltern())
    if (auto* eltern = dynamic_cast<const UIElement*>(o); eltern && !eltern->GetValue(UIElement::IsEnabledProperty))
      return false;
  return e.get_IsEnabledCore();
}

double SkalierungBegrenzt(double s) {
  // Values that cannot be a scale become 1, the others are limited to 0.25 to 16: NaN and -2 give
  // 1, 0.1 gives 0.25 and 20 gives 16.
  if (!std::isfinite(s) || s <= 0) return 1;
  if (s < 0.25) return 0.25;
  return s > 16 ? 16 : s;
}

template <class TArgs>
RoutedEvent<TArgs>* Ereignis(std::u16string_view name, RoutingStrategy s) {
  // UIElement is the owner type of every event registered through here.
  return EventManager::Register<TArgs>(name, s, &UIElement::KlassenTyp());
}

constexpr auto Tunnel = RoutingStrategy::Tunnel;
constexpr auto Bubble = RoutingStrategy::Bubble;
constexpr auto Direct = RoutingStrategy::Direct;

}  // namespace

// Registration order: properties and events as one list.
OstrelProperty<CursorPtr>* const UIElement::CursorProperty = OstrelProperty<>::Register<UIElement, CursorPtr>(
    u"Cursor", {.Geaendert = [](OstrelObject& o, const CursorPtr&, const CursorPtr&) { CursorNeu(o); }});
OstrelProperty<bool>* const UIElement::ForceCursorProperty = OstrelProperty<>::Register<UIElement, bool>(
    u"ForceCursor", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { CursorNeu(o); }});
OstrelProperty<bool>* const UIElement::IsEnabledProperty = OstrelProperty<>::Register<UIElement, bool>(
    u"IsEnabled", {.Standardwert = true,
                   .Erbt = true,
                   .BegrenztStandard = true,
                   .Geaendert =
                       [](OstrelObject& o, const bool&, const bool& neu) {
                         // The automation hook hears of both directions; input is taken from the
                         // subtree only on the change to disabled. Wirf comes after the last step.
                         auto& e = static_cast<UIElement&>(o);
                         ErsterFehler fehler;
                         if (Nahtstellen::AutomationGeaendert)
                           fehler.Schritt([&] { Nahtstellen::AutomationGeaendert(e); });
                         if (!neu && Nahtstellen::TeilbaumVerliertEingabe)
                           fehler.Schritt([&] { Nahtstellen::TeilbaumVerliertEingabe(e.get_Eingabe(), e, nullptr); });
                         fehler.Wirf();
                       },
                   .Begrenze = [](OstrelObject& o, const bool& w) { return IsEnabledBegrenzt(o, w); }});
OstrelProperty<bool>* const UIElement::FocusableProperty = OstrelProperty<>::Register<UIElement, bool>(
    u"Focusable", {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) {
      auto& e = static_cast<UIElement&>(o);
      ErsterFehler fehler;
      if (Nahtstellen::AutomationGeaendert) fehler.Schritt([&] { Nahtstellen::AutomationGeaendert(e); });
      // An element that stops being focusable while it has the focus gives it up; without this
      // test the hook would be called for unfocused elements too.
      if (!neu && e.GetValue(IsFocusedPropertyKey->get_Property()) &&
          Nahtstellen::GibFokusAb)
        fehler.Schritt([&] { Nahtstellen::GibFokusAb(e.get_Eingabe(), e); });
      fehler.Wirf();
    }});
OstrelProperty<bool>* const UIElement::IsTabStopProperty =
    OstrelProperty<>::Register<UIElement, bool>(u"IsTabStop", {.Standardwert = true});
// The default is the largest 32-bit value, so an index set to anything smaller compares lower than
// an unset one.
OstrelProperty<std::int32_t>* const UIElement::TabIndexProperty =
    OstrelProperty<>::Register<UIElement, std::int32_t>(u"TabIndex", {.Standardwert = 2147483647});
// The keys of these two read-only properties are used by SetzeZeigerMaske and SetzeFokussiert,
// which keep a plain field in step with each.
const OstrelPropertyKey<bool>* const UIElement::IsPointerOverPropertyKey =
    OstrelProperty<>::RegisterReadOnly<UIElement, bool>(u"IsPointerOver");
const OstrelPropertyKey<bool>* const UIElement::IsFocusedPropertyKey =
    OstrelProperty<>::RegisterReadOnly<UIElement, bool>(u"IsFocused");

// The Preview events tunnel and their partners without the prefix bubble. A new pair needs both
// definitions, with the same argument type.
RoutedEvent<PointerEventArgs>* const UIElement::PreviewPointerPressedEvent =
    Ereignis<PointerEventArgs>(u"PreviewPointerPressed", Tunnel);
RoutedEvent<PointerEventArgs>* const UIElement::PreviewPointerMovedEvent =
    Ereignis<PointerEventArgs>(u"PreviewPointerMoved", Tunnel);
RoutedEvent<PointerEventArgs>* const UIElement::PreviewPointerReleasedEvent =
    Ereignis<PointerEventArgs>(u"PreviewPointerReleased", Tunnel);
RoutedEvent<PointerEventArgs>* const UIElement::PointerPressedEvent = Ereignis<PointerEventArgs>(u"PointerPressed", Bubble);
RoutedEvent<PointerEventArgs>* const UIElement::PointerMovedEvent = Ereignis<PointerEventArgs>(u"PointerMoved", Bubble);
RoutedEvent<PointerEventArgs>* const UIElement::PointerReleasedEvent =
    Ereignis<PointerEventArgs>(u"PointerReleased", Bubble);
RoutedEvent<PointerWheelEventArgs>* const UIElement::PreviewPointerWheelChangedEvent =
    Ereignis<PointerWheelEventArgs>(u"PreviewPointerWheelChanged", Tunnel);
RoutedEvent<PointerWheelEventArgs>* const UIElement::PointerWheelChangedEvent =
    Ereignis<PointerWheelEventArgs>(u"PointerWheelChanged", Bubble);
// Entering, leaving and losing the capture are Direct and have no Preview partner.
RoutedEvent<PointerEventArgs>* const UIElement::PointerEnteredEvent = Ereignis<PointerEventArgs>(u"PointerEntered", Direct);
RoutedEvent<PointerEventArgs>* const UIElement::PointerExitedEvent = Ereignis<PointerEventArgs>(u"PointerExited", Direct);
RoutedEvent<PointerEventArgs>* const UIElement::PointerCaptureLostEvent =
    Ereignis<PointerEventArgs>(u"PointerCaptureLost", Direct);
RoutedEvent<KeyEventArgs>* const UIElement::PreviewKeyDownEvent = Ereignis<KeyEventArgs>(u"PreviewKeyDown", Tunnel);
RoutedEvent<KeyEventArgs>* const UIElement::PreviewKeyUpEvent = Ereignis<KeyEventArgs>(u"PreviewKeyUp", Tunnel);
RoutedEvent<KeyEventArgs>* const UIElement::KeyDownEvent = Ereignis<KeyEventArgs>(u"KeyDown", Bubble);
RoutedEvent<KeyEventArgs>* const UIElement::KeyUpEvent = Ereignis<KeyEventArgs>(u"KeyUp", Bubble);
RoutedEvent<TextInputEventArgs>* const UIElement::PreviewTextInputEvent =
    Ereignis<TextInputEventArgs>(u"PreviewTextInput", Tunnel);
RoutedEvent<TextInputEventArgs>* const UIElement::TextInputEvent = Ereignis<TextInputEventArgs>(u"TextInput", Bubble);
RoutedEvent<TextCompositionEventArgs>* const UIElement::PreviewTextCompositionEvent =
    Ereignis<TextCompositionEventArgs>(u"PreviewTextComposition", Tunnel);
RoutedEvent<TextCompositionEventArgs>* const UIElement::TextCompositionEvent =
    Ereignis<TextCompositionEventArgs>(u"TextComposition", Bubble);
// The focus events bubble without a Preview partner, so there is no tunnel stage in which to step
// in before them.
RoutedEvent<RoutedEventArgs>* const UIElement::GotFocusEvent = Ereignis<RoutedEventArgs>(u"GotFocus", Bubble);
RoutedEvent<RoutedEventArgs>* const UIElement::LostFocusEvent = Ereignis<RoutedEventArgs>(u"LostFocus", Bubble);

// Only the low eight bits may be set: 0x00FF passes the test, 0x0100 does not.
OstrelProperty<ManipulationModes>* const UIElement::ManipulationModeProperty =
    OstrelProperty<>::Register<UIElement, ManipulationModes>(
        u"ManipulationMode", {.Pruefe = [](const ManipulationModes& m) { return (static_cast<std::uint16_t>(m) & 0xFF00) == 0; }});

RoutedEvent<ManipulationStartedEventArgs>* const UIElement::ManipulationStartedEvent =
    Ereignis<ManipulationStartedEventArgs>(u"ManipulationStarted", Bubble);
RoutedEvent<ManipulationDeltaEventArgs>* const UIElement::ManipulationDeltaEvent =
    Ereignis<ManipulationDeltaEventArgs>(u"ManipulationDelta", Bubble);
RoutedEvent<ManipulationInertiaStartingEventArgs>* const UIElement::ManipulationInertiaStartingEvent =
    Ereignis<ManipulationInertiaStartingEventArgs>(u"ManipulationInertiaStarting", Bubble);
RoutedEvent<ManipulationCompletedEventArgs>* const UIElement::ManipulationCompletedEvent =
    Ereignis<ManipulationCompletedEventArgs>(u"ManipulationCompleted", Bubble);
RoutedEvent<TappedEventArgs>* const UIElement::TappedEvent = Ereignis<TappedEventArgs>(u"Tapped", Bubble);
RoutedEvent<TappedEventArgs>* const UIElement::DoubleTappedEvent = Ereignis<TappedEventArgs>(u"DoubleTapped", Bubble);
RoutedEvent<GewischtEventArgs>* const UIElement::GewischtEvent = Ereignis<GewischtEventArgs>(u"Gewischt", Bubble);

OstrelProperty<Objekt>* const UIElement::GestenerkennerProperty =
    OstrelProperty<>::Register<UIElement, Objekt>(u"Gestenerkenner");
OstrelProperty<bool>* const UIElement::AllowDropProperty = OstrelProperty<>::Register<UIElement, bool>(u"AllowDrop");

RoutedEvent<DragEventArgs>* const UIElement::PreviewDragEnterEvent = Ereignis<DragEventArgs>(u"PreviewDragEnter", Tunnel);
RoutedEvent<DragEventArgs>* const UIElement::PreviewDragOverEvent = Ereignis<DragEventArgs>(u"PreviewDragOver", Tunnel);
RoutedEvent<DragEventArgs>* const UIElement::PreviewDragLeaveEvent = Ereignis<DragEventArgs>(u"PreviewDragLeave", Tunnel);
RoutedEvent<DragEventArgs>* const UIElement::PreviewDropEvent = Ereignis<DragEventArgs>(u"PreviewDrop", Tunnel);
RoutedEvent<DragEventArgs>* const UIElement::DragEnterEvent = Ereignis<DragEventArgs>(u"DragEnter", Bubble);
RoutedEvent<DragEventArgs>* const UIElement::DragOverEvent = Ereignis<DragEventArgs>(u"DragOver", Bubble);
RoutedEvent<DragEventArgs>* const UIElement::DragLeaveEvent = Ereignis<DragEventArgs>(u"DragLeave", Bubble);
RoutedEvent<DragEventArgs>* const UIElement::DropEvent = Ereignis<DragEventArgs>(u"Drop", Bubble);
RoutedEvent<RoutedEventArgs>* const UIElement::PreviewZurueckEvent = Ereignis<RoutedEventArgs>(u"PreviewZurueck", Tunnel);
RoutedEvent<RoutedEventArgs>* const UIElement::ZurueckEvent = Ereignis<RoutedEventArgs>(u"Zurueck", Bubble);

// Both properties below are inherited and feed the rounding in Runde; a value set on a root
// reaches the elements under it that set none of their own.
OstrelProperty<bool>* const UIElement::UseLayoutRoundingProperty = OstrelProperty<>::Register<UIElement, bool>(
    u"UseLayoutRounding", {.Standardwert = true, .Erbt = true, .Geaendert = Anordnen<bool>()});
OstrelProperty<double>* const UIElement::SkalierungProperty = OstrelProperty<>::Register<UIElement, double>(
    u"Skalierung", {.Standardwert = 1.0,
                    .Erbt = true,
                    .Geaendert = Anordnen<double>(),
                    .Begrenze = [](OstrelObject&, const double& s) { return SkalierungBegrenzt(s); }});

namespace {
// Input bindings: the key goes to the element's bindings; one that takes it handles it.
const bool eingabebindungen = [] {
  // Runs during static initialization, through the constant's initializer. It has to stand below
  // the definition of KeyDownEvent, because objects of one source file are initialized from top to
  // bottom and the event must exist here.
  EventManager::RegisterClassHandler<KeyEventArgs>(
      &UIElement::KlassenTyp(), UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) {
        // The key is marked handled when a binding takes it, and otherwise left as it was, so an
        // earlier mark is not undone.
        if (Nahtstellen::Eingabebindung && Nahtstellen::Eingabebindung(e, a)) a.set_Handled(true);
      });
  return true;
}();
}  // namespace

// besitzerKopie_ lets Measure and Arrange test the owner thread with one comparison instead of a
// call.
UIElement::UIElement() : besitzerKopie_(get_Besitzer()) {
  istElement_ = true;
  // Starts with an empty list rather than a null pointer.
  SetzeHandler(std::make_shared<const std::vector<InstanzHandler>>());
}

UIElement::~UIElement() {
  // The peer is told that its element is going, as long as the hook is installed.
  if (peer_ && Nahtstellen::PeerVerwaist) Nahtstellen::PeerVerwaist(*peer_);
}

AutomationDaten& UIElement::get_AutomationDaten() {
  // Created on first use, so elements that automation never asks about carry just an empty
  // pointer. The animation lists below follow the same pattern.
  if (!automation_) [[unlikely]]
    automation_ = std::make_unique<AutomationDaten>(*this);
  return *automation_;
}

void naht::AutomationGeaendert(UIElement& element) { AutomationBeobachtung::Geaendert(&element); }

Animationslisten& UIElement::HoleAnimationen() {
  if (!animationen_) animationen_ = std::make_unique<Animationslisten>();
  return *animationen_;
}

EingabeVerwaltung* UIElement::get_Eingabe() const {
  // Null when no hook is installed, so callers must expect to find no input manager.
  return Nahtstellen::EingabeVon ? Nahtstellen::EingabeVon(*this) : nullptr;
}

// ----- measure and arrange ----------------------------------------------------------

void UIElement::Measure(double w, double h) {
  // The owner test inline: a clean child must cost no more than a few loads.
  if (besitzerKopie_ != detail::aktuelleKennung) [[unlikely]]
    PruefeZugriff();
  if (!(w >= 0)) w = 0;  // NaN too
  if (!(h >= 0)) h = 0;
  // Stands before the early returns, so a call answered from the cache passes through it as well.
  MerkeMessungImEltern(w, h);
  // The cleaned constraint is compared: after Measure(-5, 10) has stored 0 x 10, a Measure(0, 10)
  // returns here.
  if (gemessen_ && !messenNoetig_ && vorgabe_ == graphics::Size{w, h}) return;
  // Dirty because of its children, not by its own request, and asked with the same constraint: if
  // the children keep their sizes, MeasureCore can be skipped. When MissNurKinder returns false,
  // the full measure follows.
  if ((wieder_ & (NachKindgroessen | SelbstMessen)) == NachKindgroessen && gemessen_ && !misst_ &&
      vorgabe_ == graphics::Size{w, h} && MissNurKinder())
    return;
  // Entered again from below (a child measuring its own parent): running MeasureCore
  // inside itself would recurse without end, so the request waits for the next pass
  // and the caller reads the last desired size.
  if (misst_) [[unlikely]] {
    wieder_ |= MessenGefragt;
    return;
  }
  // Withdrawn until the result is stored, so an exception leaves the element unmeasured. The
  // mirror loses its constraint for the same time and is rewritten by SchreibeSpiegel.
  gemessen_ = false;
  if (spiegel_) spiegel_->Vorgabe = KeineVorgabe;
  if (get_Eingeklappt()) {
    // A collapsed element wants no room and its MeasureCore is not run, but it counts as measured
    // for this constraint.
    wunsch_ = {0, 0};
  } else {
    // While this is set, Markiere records a mark in nachmarkiert_ and a nested Measure returns at
    // the test above.
    misst_ = true;
    nachmarkiert_ = false;
    // Toggled once per run, so two successive runs differ in this bit.
    wieder_ ^= Lauf;
    graphics::Size s;
    try {
      // Every element is a FrameworkElement, whose MeasureCore is final: a direct call.
      s = istRahmenelement_ ? static_cast<FrameworkElement*>(this)->MeasureCore(w, h) : MeasureCore(w, h);
    } catch (...) {
      // A failed measure stays unmeasured, so the next pass measures it anyway.
      misst_ = nachmarkiert_ = false;
      // The nested request is dropped too, because the unmeasured element is measured again
      // anyway.
      wieder_ &= static_cast<std::uint8_t>(~MessenGefragt);
      throw;
    }
    misst_ = false;
    // NaN, infinite and negative sizes become 0 per axis, so a parent can add up desired sizes
    // without testing them: NaN x 20 is stored as 0 x 20.
    wunsch_ = {std::isfinite(s.Width) && s.Width >= 0 ? s.Width : 0,
               std::isfinite(s.Height) && s.Height >= 0 ? s.Height : 0};
  }
  vorgabe_ = {w, h};
  gemessen_ = true;
  // The request of the element itself is met by this run, including one made while it ran.
  wieder_ &= static_cast<std::uint8_t>(~SelbstMessen);
  // A mark during the measure is kept only while it still stands for a child this
  // measure already read: a mark of the element itself, or of a child measured after
  // it, is settled by the result, as the plain rule has it.
  messenNoetig_ = nachmarkiert_ && EinGemessenesKindIstSchmutzig();
  nachmarkiert_ = false;
  // Needed even when the desired size is unchanged, because the children may have changed theirs.
  // Without it Arrange would return early for an equal rectangle.
  anordnenNoetig_ = true;
  SchreibeSpiegel();
  // Comes last, since the new mark must not be overwritten by the results above.
  if (wieder_ & MessenGefragt) [[unlikely]] MissBeimNaechstenLauf();
}

// Measures the dirty children again with the constraints they had. If a child wanted 40 x 20 and
// still does, the stored desired size of this element stays valid; at 41 x 20 the answer is false
// and Measure runs MeasureCore.
bool UIElement::MissNurKinder() {
  if (get_Eingeklappt()) return false;
  // Run as this element's measure: a child that measures its parent, or a mark that
  // reaches it, ends the skip, and the element is measured itself as it would have been.
  misst_ = true;
  nachmarkiert_ = false;
  // Resets misst_ on every way out, exceptions included. Otherwise the full measure after a false
  // would take itself for a nested call and be put off.
  struct Ende {
    UIElement& e;
    ~Ende() { e.misst_ = false; }
  } ende{*this};
  for (std::int32_t i = 0, n = get_Kinderzahl(); i < n; ++i) {
    Visual* k = GetVisualChild(i);
    if (!k || !k->get_IstElement()) continue;
    auto* e = static_cast<UIElement*>(k);
    if (!e->messenNoetig_) continue;
    // A child never measured has no constraint to repeat. One flagged Mehrfach is left to the full
    // measure as well.
    if (!e->gemessen_ || (e->wieder_ & Mehrfach)) return false;
    const graphics::Size vorher = e->wunsch_;
    e->Measure(e->vorgabe_.Width, e->vorgabe_.Height);
    // A different size, a mark that arrived meanwhile or a request for this element itself each
    // end the shortcut. Children already done are clean again, so the full measure finds them
    // cached if it uses the same constraint.
    if (!(e->wunsch_ == vorher) || nachmarkiert_ || (wieder_ & (SelbstMessen | MessenGefragt))) return false;
  }
  if (EinGemessenesKindIstSchmutzig()) return false;
  // The constraint and the desired size still hold, so only the arrangement is due. The mirror is
  // written again because Markiere had cleared its constraint.
  messenNoetig_ = false;
  anordnenNoetig_ = true;
  SchreibeSpiegel();
  return true;
}

void UIElement::MissBeimNaechstenLauf() {
  wieder_ &= static_cast<std::uint8_t>(~MessenGefragt);
  // After the result is stored: the ancestors still measuring see a measured, dirty
  // child and end dirty too, and the root asks for a frame.
  Markiere(true);
}

void UIElement::Arrange(double x, double y, double w, double h) {
  if (besitzerKopie_ != detail::aktuelleKennung) [[unlikely]]
    PruefeZugriff();
  // An element never measured takes the arranged size as its constraint. A dirty one repeats its
  // last constraint, because its desired size must go on answering what the parent asked.
  if (!gemessen_)
    Measure(w, h);
  else if (messenNoetig_)
    Measure(vorgabe_.Width, vorgabe_.Height);
  // An infinite width or height stands for the desired size of that axis. An infinite or NaN
  // position becomes 0.
  constexpr double unendlich = std::numeric_limits<double>::infinity();
#if defined(__SSE2__)
  {
    // Both axes at once, the same tests as below.
    using namespace zahlenpaar;
    // Both branches must clean the values alike. With a desired width of 40, a width of infinity
    // becomes 40, while -3 and NaN become 0.
    const Paar ort = Zwei(x, y), masse = Zwei(w, h);
    // Clearing the sign bit gives the absolute value, and the comparison with infinity fails for
    // NaN and both infinities. The mask then turns those lanes into 0.
    const Paar endlich = _mm_cmplt_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), ort), _mm_set1_pd(unendlich));
    const Paar ortNeu = _mm_and_pd(ort, endlich);
    // Loads Width and Height as one pair, so the two must stay adjacent doubles in this order; the
    // same goes for X and Y, and for Width and Height, of the rectangle below.
    const Paar masseNeu = zahlenpaar::Waehle(_mm_cmpeq_pd(masse, _mm_set1_pd(unendlich)), _mm_loadu_pd(&wunsch_.Width),
                                 _mm_and_pd(masse, NichtNegativUndEndlich(masse)));
    // Neither side is ever NaN here, so == is graphics::ZahlGleich.
    if (!anordnenNoetig_ &&
        _mm_movemask_pd(_mm_and_pd(_mm_cmpeq_pd(ortNeu, _mm_loadu_pd(&anordnung_.X)),
                                   _mm_cmpeq_pd(masseNeu, _mm_loadu_pd(&anordnung_.Width)))) == 3)
      return;
    // ArrangeCore must receive the cleaned values, not the ones passed in.
    x = Erstes(ortNeu);
    y = Zweites(ortNeu);
    w = Erstes(masseNeu);
    h = Zweites(masseNeu);
  }
  const Rect neu{x, y, w, h};
#else
  if (!std::isfinite(x)) x = 0;
  if (!std::isfinite(y)) y = 0;
  w = w == unendlich ? wunsch_.Width : (std::isfinite(w) && w >= 0 ? w : 0);
  h = h == unendlich ? wunsch_.Height : (std::isfinite(h) && h >= 0 ? h : 0);
  const Rect neu{x, y, w, h};
  // Compared after cleaning, so an infinite width matches a stored rectangle that already has the
  // desired width.
  if (!anordnenNoetig_ && anordnung_ == neu) return;
#endif
  // Entered again from below while ArrangeCore runs: as with the measure, the request
  // waits for the next pass instead of recursing.
  if (wieder_ & OrdnetGerade) [[unlikely]] {
    wieder_ |= OrdnenGefragt;
    return;
  }
  // Cleared before ArrangeCore, so a mark made while it runs survives and leaves the element due
  // for the next pass.
  anordnenNoetig_ = false;
  // A collapsed element skips ArrangeCore but still stores its rectangle, so the same call again
  // returns early.
  if (!get_Eingeklappt()) {
    wieder_ |= OrdnetGerade;
    try {
      if (istRahmenelement_)
        static_cast<FrameworkElement*>(this)->ArrangeCore(x, y, w, h);
      else
        ArrangeCore(x, y, w, h);
    } catch (...) {
      // A failed arrangement stays due, and the old rectangle is kept because the new one is
      // stored further down.
      anordnenNoetig_ = true;
      wieder_ &= static_cast<std::uint8_t>(~(OrdnetGerade | OrdnenGefragt));
      throw;
    }
    wieder_ &= static_cast<std::uint8_t>(~OrdnetGerade);
  }
  anordnung_ = neu;
  // Told after the rectangle is stored, so the hook can read the new place.
  if (badge_ && Nahtstellen::BadgeAngeordnet) Nahtstellen::BadgeAngeordnet(*this);
  if (wieder_ & OrdnenGefragt) [[unlikely]] OrdneBeimNaechstenLauf();
}

void UIElement::OrdneBeimNaechstenLauf() {
  wieder_ &= static_cast<std::uint8_t>(~OrdnenGefragt);
  // The ancestors still arranging keep the mark after their ArrangeCore, so the root
  // stays dirty and the next iteration arranges again.
  Markiere(false);
}

// Marks this element and its ancestors up to the root, since a pass starting there must find a
// dirty path down to here. The walk does not stop at an element that is already dirty.
void UIElement::Markiere(bool messen) {
  PruefeZugriff();
  // Set on this element alone. The ancestors are dirty merely through a child and may still take
  // the shortcut in MissNurKinder.
  if (messen) wieder_ |= SelbstMessen;
  bool geaendert = false;
  Visual* v = this;
  Visual* oben = this;
  std::int32_t n = 0;
  for (; v && n < HoechsteBaumtiefe; oben = v, v = v->get_VisualParent(), ++n) {
    // Visuals that are not elements have no layout state, but the path leads on through them.
    if (!v->istElement_) continue;
    auto* e = static_cast<UIElement*>(v);
    // Noted before the flags below are set, since afterwards a clean element could not be told
    // from a dirty one.
    if ((messen && !e->messenNoetig_) || !e->anordnenNoetig_) geaendert = true;
    if (messen) {
      e->messenNoetig_ = true;
      // Remembers that the mark came during the element's own measure; Measure then decides
      // whether it still stands.
      e->nachmarkiert_ = e->misst_;
      if (e->spiegel_) e->spiegel_->Vorgabe = KeineVorgabe;
    }
    e->anordnenNoetig_ = true;
  }
  // One frame is enough for a path: a second mark before the next layout finds everything dirty
  // and asks for none. Nor is a frame requested when the walk ends at the depth limit instead of a
  // root.
  if (geaendert && !v && !oben->get_VisualParent()) oben->RufeBildAn();
}

bool UIElement::EinGemessenesKindIstSchmutzig() const noexcept {
  for (std::int32_t i = 0, n = get_Kinderzahl(); i < n; ++i) {
    const Visual* k = GetVisualChild(i);
    if (!k || !k->get_IstElement()) continue;
    const auto* e = static_cast<const UIElement*>(k);
    // A child not yet measured does not count, because its size cannot have entered the result.
    if (e->gemessen_ && e->messenNoetig_) return true;
  }
  return false;
}

void UIElement::LiesLayoutwerte() const {
  // Fills the cached copies from the property system, so rounding need not look the values up each
  // time.
  sichtbarkeit_ = GetValue(VisibilityProperty);
  runden_ = GetValue(UseLayoutRoundingProperty);
  skalierung_ = GetValue(SkalierungProperty);
}

Rect UIElement::Runde(double x, double y, double w, double h) const {
  // Off the owner thread the cached fields are left alone, neither read nor filled, and the values
  // come from the properties.
  if (get_Besitzer() != detail::aktuelleKennung)
    return Runde(x, y, w, h, GetValue(UseLayoutRoundingProperty), GetValue(SkalierungProperty));
  SichereLayoutwerte();
  return RundeGecacht(x, y, w, h);
}

// ----- state ----------------------------------------------------------------------

void UIElement::AktualisiereIsEnabled() {
  bool wert;
  // For use when the answer of get_IsEnabledCore may have changed. A value already set is limited
  // anew; if there is none, true is set with Theme precedence rather than as a local value.
  if (LiesGesetzt(IsEnabledProperty, wert))
    CoerceValue(IsEnabledProperty);
  else
    SetValue(IsEnabledProperty, true, Vorrang::Theme);
}

bool UIElement::Focus() {
  PruefeZugriff();
  EingabeVerwaltung* v = get_Eingabe();
  // False without an input manager or a hook, otherwise the hook's answer.
  return v && Nahtstellen::Fokussiere && Nahtstellen::Fokussiere(v, *this);
}

bool UIElement::HasPointerCapture(std::int32_t zeiger) {
  EingabeVerwaltung* v = get_Eingabe();
  return v && Nahtstellen::Fang && Nahtstellen::Fang(v, *this, zeiger);
}

void UIElement::MerkeOverlay(std::shared_ptr<OstrelObject> eintrag) {
  // The list exists from the first overlay on and shares ownership of its entries until
  // VergissOverlay removes them.
  if (!overlays_) overlays_ = std::make_unique<std::vector<std::shared_ptr<OstrelObject>>>();
  overlays_->push_back(std::move(eintrag));
}

void UIElement::VergissOverlay(const OstrelObject* eintrag) {
  if (!overlays_) return;
  // Entries are compared by address. The first match goes, and an unknown entry changes nothing.
  for (auto it = overlays_->begin(); it != overlays_->end(); ++it)
    if (it->get() == eintrag) {
      overlays_->erase(it);
      return;
    }
}

std::int32_t UIElement::OverlayAnzahl() const noexcept {
  return overlays_ ? static_cast<std::int32_t>(overlays_->size()) : 0;
}

void UIElement::SetzeZeigerMaske(std::uint16_t maske) {
  // The field is written first, so code run by the property change already reads the new mask. The
  // property is true while at least one bit is left: from 5 to 4 it stays true, at 0 it becomes
  // false.
  zeigerMaske_ = maske;
  SetValue(IsPointerOverPropertyKey, maske != 0);
}

void UIElement::SetzeFokussiert(bool wert) {
  fokussiert_ = wert;
  SetValue(IsFocusedPropertyKey, wert);
}

std::int32_t UIElement::get_VererbungsKinderAnzahl() const {
  // This sum and the order of NimmVererbungsStand and VererbungsKind belong together: visual
  // children first, then overlays.
  return get_Kinderzahl() + OverlayAnzahl();
}

KinderStand UIElement::NimmVererbungsStand() {
  // Without overlays the visual snapshot already is the whole list, and nothing is copied.
  if (OverlayAnzahl() == 0) return NimmKinderStand();
  std::vector<OstrelObject*> alle;
  {
    KinderStand stand = NimmKinderStand();
    for (std::int32_t i = 0; i < stand.get_Count(); ++i) alle.push_back(stand.get_Item(i));
  }
  for (const auto& o : *overlays_) alle.push_back(o.get());
  // Counted before the vector is moved into the list, after which its size could no longer be
  // relied on.
  const auto n = static_cast<std::int32_t>(alle.size());
  return KinderStand(this, MacheListe(std::move(alle)), 0, 0, n);
}

OstrelObject* UIElement::VererbungsKind(std::int32_t index) const {
  if (index >= 0 && index < get_Kinderzahl()) return GetVisualChild(index);
  // With 3 visual children and 2 overlays, index 4 gives overlay 1. An index outside both ranges,
  // a negative one included, goes to the base class.
  const std::int32_t o = index - get_Kinderzahl();
  if (o >= 0 && o < OverlayAnzahl()) return (*overlays_)[static_cast<std::size_t>(o)].get();
  return OstrelObject::VererbungsKind(index);
}

void UIElement::SichtbarkeitGeaendert(Visibility alt, Visibility neu) {
  ErsterFehler fehler;
  fehler.Schritt([&] { Visual::SichtbarkeitGeaendert(alt, neu); });
  // A change between visible and hidden without Collapsed on either side leaves the layout as it
  // is.
  if (alt == Visibility::Collapsed || neu == Visibility::Collapsed) {
    // The parent counts or skips collapsed children: its own measure changes even when
    // this element's desired size stays 0.
    if (Visual* p = get_VisualParent(); p && p->get_IstElement()) static_cast<UIElement*>(p)->wieder_ |= SelbstMessen;
    // The walk marks the parent as well, and its own request set above keeps it from taking the
    // shortcut over unchanged child sizes.
    fehler.Schritt([&] { Markiere(true); });
  }
  // Hidden elements lose the input just as collapsed ones do.
  if (neu != Visibility::Visible && Nahtstellen::TeilbaumVerliertEingabe)
    fehler.Schritt([&] { Nahtstellen::TeilbaumVerliertEingabe(get_Eingabe(), *this, nullptr); });
  fehler.Wirf();
}

void UIElement::KindEntfernt(Visual& kind) {
  ErsterFehler fehler;
  // Looked up on this element, not on the removed child, and used for all the steps below.
  EingabeVerwaltung* verwaltung = get_Eingabe();
  if (Nahtstellen::FokusVergiss) fehler.Schritt([&] { Nahtstellen::FokusVergiss(kind, *this); });
  if (Nahtstellen::RadioNachEntfernen) fehler.Schritt([&] { Nahtstellen::RadioNachEntfernen(kind, *this); });
  // Unlike the calls for disabling and hiding, this one passes the former parent as the last
  // argument. The test of istElement_ makes the cast valid.
  if (verwaltung && kind.istElement_ && Nahtstellen::TeilbaumVerliertEingabe)
    fehler.Schritt([&] { Nahtstellen::TeilbaumVerliertEingabe(verwaltung, static_cast<UIElement&>(kind), this); });
  // Called even without an input manager, as are the focus, radio and overlay steps; the subtree
  // and the final step need one.
  if (Nahtstellen::AnimationenAb) fehler.Schritt([&] { Nahtstellen::AnimationenAb(kind, verwaltung); });
  if (Nahtstellen::OverlayTeilbaumEntfernt) fehler.Schritt([&] { Nahtstellen::OverlayTeilbaumEntfernt(kind, *this); });
  if (verwaltung && Nahtstellen::NachAushaengen) fehler.Schritt([&] { Nahtstellen::NachAushaengen(kind, verwaltung); });
  fehler.Wirf();
}

}  // namespace ostrel::ui
