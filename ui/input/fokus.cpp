// The input manager's keyboard half: focus changes, tab and arrow navigation, keys,
// text, composition, the back action and the text input state.

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "ui/core/automation_daten.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung_intern.h"
#include "ui/input/fensterwurzel.h"
#include "ui/input/focus_manager.h"

namespace ostrel::ui {

namespace {

constexpr std::int32_t Tiefe = EingabeVerwaltung::HoechsteTiefe;

// Keeps the element alive while its handlers run, even if one of them removes it from the tree;
// null for null.
std::shared_ptr<Visual> Halte(UIElement* e) noexcept { return e ? e->weak_from_this().lock() : nullptr; }

// Raises the preview and then its bubbling twin with one arguments object.
template <class T>
void Nacheinander(UIElement& ziel, T& a, const RoutedEvent<>* blase, EingabeVerwaltung::Fehler& f) {
  // Handled is not reset between the two raises, so what a preview handler set is still there for
  // the bubbling one. Source is cleared so that the second raise starts without the first one's.
  f.GemeldeterSchritt([&] { ziel.RaiseEvent(&a); });
  a.set_Source(nullptr);
  a.set_RoutedEvent(blase);
  f.GemeldeterSchritt([&] { ziel.RaiseEvent(&a); });
  a.set_Source(nullptr);
}

}  // namespace

UIElement* EingabeVerwaltung::get_Fokus() const noexcept { return i_->fokus; }
std::uint64_t EingabeVerwaltung::get_FokusGeneration() const noexcept { return i_->generation; }
bool EingabeVerwaltung::get_FokusPerTastatur() const noexcept { return i_->perTastatur; }
const TexteingabeZustand& EingabeVerwaltung::get_Texteingabe() const noexcept { return i_->texteingabe; }

bool EingabeVerwaltung::KannFokus(const UIElement* element) const {
  return element && element->GetValue(UIElement::FocusableProperty) &&
         element->GetValue(UIElement::IsEnabledProperty) && IstSichtbarImBaum(element);
}

UIElement* EingabeVerwaltung::FokusZiel(UIElement* element) const {
  std::int32_t n = 0;
  for (Visual* v = element; v && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v->get_IstElement() && KannFokus(static_cast<UIElement*>(v))) return static_cast<UIElement*>(v);
  return nullptr;
}

// Order matters: the old element is told while `fokus` is already null, then the target is chosen,
// stored and told. Errors from the steps are gathered in `f`, and the caller throws them once the
// change is complete.
bool EingabeVerwaltung::Innen::WechsleFokus(UIElement* neu, Fehler& f) {
  if (neu == fokus) return true;
  // Each change gets its own number. If this one is 5 and a LostFocus handler calls Fokussiere for
  // another element, the number rises to 7, the comparison below fails and this call stops without
  // overwriting the newer choice.
  const std::uint64_t meine = ++generation;
  UIElement* alt = std::exchange(fokus, nullptr);
  if (alt) {
    auto halt = Halte(alt);
    f.GemeldeterSchritt([&] { alt->SetzeFokussiert(false); });
    std::unique_ptr<RoutedEventArgs> frisch;
    RoutedEventArgs& a = Bereit(lostArgs, frisch, UIElement::LostFocusEvent);
    f.GemeldeterSchritt([&] { alt->RaiseEvent(&a); });
    a.set_Source(nullptr);
    // A handler asked for focus elsewhere: that request wins.
    if (generation != meine) return fokus == neu;
  }
  // Chosen only now, because a LostFocus handler may have hidden or disabled `neu`; the nearest
  // ancestor able to take focus then steps in.
  UIElement* ziel = v.FokusZiel(neu);
  fokus = ziel;
  // Reset before the new element hears of its focus, so a text field can report its own state from
  // there without losing it.
  f.GemeldeterSchritt([&] { SetzeTexteingabe(TexteingabeZustand{}); });
  // The accessibility tree of the window hears of it through the root (one load while
  // no client listens).
  AutomationBeobachtung::Geaendert(&wurzel);
  if (ziel) {
    auto halt = Halte(ziel);
    f.GemeldeterSchritt([&] { ziel->SetzeFokussiert(true); });
    f.GemeldeterSchritt([&] { FocusManager::Merke(*ziel); });
    std::unique_ptr<RoutedEventArgs> frisch;
    RoutedEventArgs& a = Bereit(gotArgs, frisch, UIElement::GotFocusEvent);
    f.GemeldeterSchritt([&] { ziel->RaiseEvent(&a); });
    a.set_Source(nullptr);
  }
  return fokus == neu;
}

bool EingabeVerwaltung::Fokussiere(UIElement* element) {
  wurzel_->PruefeZugriff();
  if (element && !KannFokus(element)) return false;
  // Counted here as well as in WechsleFokus, which returns early when the focus is unchanged: a
  // LostFocus handler asking for null, while `fokus` is null, still overrides the running change.
  ++i_->generation;
  SignalArgs::Bereich bereich;
  Fehler f;
  const bool ergebnis = i_->WechsleFokus(element, f);
  f.Wirf();
  return ergebnis;
}

// Does nothing unless the element holds the focus. The focus moves to the nearest candidate at or
// above `ersatz`, or to nothing when none is found.
void EingabeVerwaltung::GibFokusAb(UIElement& element, UIElement* ersatz) {
  if (&element != i_->fokus) return;
  SignalArgs::Bereich bereich;
  Fehler f;
  i_->WechsleFokus(FokusZiel(ersatz), f);
  f.Wirf();
}

// ----- tab order ------------------------------------------------------------------

namespace {

// Hands each element of the visible, enabled part of the tree below `start` (itself
// included) to `nimm`, in document order and within Gangbudget visuals; `gang` is the
// reused work list.
template <class Nimm>
void GeheFreigegebene(std::vector<Visual*>& gang, Visual& start, Nimm nimm) {
  gang.clear();
  gang.push_back(&start);
  std::int32_t genommen = 0;
  while (!gang.empty() && genommen < EingabeVerwaltung::Gangbudget) {
    Visual* v = gang.back();
    gang.pop_back();
    ++genommen;
    // Leaving here skips the whole subtree, since children are pushed only further down; the same
    // holds for disabled elements.
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) continue;
    if (v->get_IstElement()) {
      auto* e = static_cast<UIElement*>(v);
      if (!e->GetValue(UIElement::IsEnabledProperty)) continue;
      nimm(*e);
    }
    // Pushed last to first so that the stack gives back the first child first, with all its
    // descendants before the next child.
    for (std::int32_t k = v->get_Kinderzahl(); k-- > 0;) gang.push_back(v->GetVisualChild(k));
  }
}

}  // namespace

void EingabeVerwaltung::Innen::SammleTabStopps() {
  stopps.clear();
  std::int32_t nummer = 0;
  GeheFreigegebene(gang, wurzel, [&](UIElement& e) {
    if (e.GetValue(UIElement::FocusableProperty) && e.GetValue(UIElement::IsTabStopProperty))
      stopps.push_back({&e, e.GetValue(UIElement::TabIndexProperty), nummer++});
  });
  // std::sort does not keep equal elements in order, so the running number breaks ties: tab
  // indexes 0, 1, 0 come out as first, third, second.
  std::sort(stopps.begin(), stopps.end(), [](const TabStopp& a, const TabStopp& b) {
    return a.TabIndex != b.TabIndex ? a.TabIndex < b.TabIndex : a.Reihenfolge < b.Reihenfolge;
  });
}

std::vector<EingabeVerwaltung::TabStopp> EingabeVerwaltung::SammleTabStopps() {
  wurzel_->PruefeZugriff();
  i_->SammleTabStopps();
  return i_->stopps;
}

bool EingabeVerwaltung::BewegeFokus(bool rueckwaerts, bool umlaufen) {
  wurzel_->PruefeZugriff();
  // Set before the move so that focus handlers can already read it; it stays set even if no focus
  // moves.
  i_->perTastatur = true;
  i_->SammleTabStopps();
  const auto& s = i_->stopps;
  if (s.empty()) return false;
  const auto n = static_cast<std::ptrdiff_t>(s.size());
  std::ptrdiff_t pos = -1;
  for (std::ptrdiff_t k = n; k-- > 0;)
    if (s[static_cast<std::size_t>(k)].Element == i_->fokus) {
      pos = k;
      break;
    }
  if (!umlaufen && pos >= 0 && ((!rueckwaerts && pos == n - 1) || (rueckwaerts && pos == 0))) return false;
  std::ptrdiff_t naechste;
  // A focus that is not a tab stop enters at the first or last stop. Otherwise the step wraps;
  // adding n keeps the dividend from going negative, so position 0 of 4 moves back to 3.
  if (pos < 0)
    naechste = rueckwaerts ? n - 1 : 0;
  else
    naechste = rueckwaerts ? (pos - 1 + n) % n : (pos + 1) % n;
  return Fokussiere(s[static_cast<std::size_t>(naechste)].Element);
}

// Unlike tab stops, IsTabStop and TabIndex play no part: arrows follow document order among
// focusable descendants, without the container.
void EingabeVerwaltung::Innen::SammleFokussierbare(UIElement& behaelter) {
  fokusListe.clear();
  GeheFreigegebene(gang, behaelter, [&](UIElement& e) {
    if (&e != &behaelter && e.GetValue(UIElement::FocusableProperty)) fokusListe.push_back(&e);
  });
}

bool EingabeVerwaltung::BewegeFokusRichtung(bool vorwaerts) {
  wurzel_->PruefeZugriff();
  UIElement* fokus = i_->fokus;
  if (!fokus) return false;
  UIElement* behaelter = nullptr;
  KeyboardNavigationMode modus = KeyboardNavigationMode::None;
  std::int32_t n = 0;
  for (Visual* v = fokus->get_VisualParent(); v && n < Tiefe; v = v->get_VisualParent(), ++n) {
    if (!v->get_IstElement()) continue;
    modus = v->GetValue(KeyboardNavigation::DirectionalNavigationProperty);
    if (modus != KeyboardNavigationMode::None) {
      behaelter = static_cast<UIElement*>(v);
      break;
    }
  }
  if (!behaelter) return false;
  i_->SammleFokussierbare(*behaelter);
  const auto& l = i_->fokusListe;
  const auto it = std::find(l.begin(), l.end(), fokus);
  if (it == l.end()) return false;
  auto pos = static_cast<std::ptrdiff_t>(it - l.begin()) + (vorwaerts ? 1 : -1);
  const auto anzahl = static_cast<std::ptrdiff_t>(l.size());
  // Past either end, Cycle goes round inside the container, Continue hands over to the tab order,
  // and other modes stay put. In a list of three, going on from position 2 gives 3, which Cycle
  // turns into 0.
  if (pos < 0 || pos >= anzahl) {
    if (modus == KeyboardNavigationMode::Cycle)
      pos = pos < 0 ? anzahl - 1 : 0;
    else if (modus == KeyboardNavigationMode::Continue)
      return BewegeFokus(!vorwaerts, true);
    else
      return false;
  }
  UIElement* kandidat = l[static_cast<std::size_t>(pos)];
  // Reached when Cycle wraps round a single element; false reports that nothing moved.
  if (kandidat == fokus) return false;
  const bool vorher = i_->perTastatur;
  i_->perTastatur = true;
  const bool ok = Fokussiere(kandidat);
  if (!ok) i_->perTastatur = vorher;
  return ok;
}

// ----- keys, text, composition, back ---------------------------------------------

bool EingabeVerwaltung::Innen::VerarbeiteTaste(const EingabeEreignis& e) {
  const bool unten = e.get_Art() == EingabeArt::TasteGedrueckt;
  Fehler f;
  // A running drag takes Escape before any element sees the key, so no key event is raised.
  if (unten && e.get_Key() == Key::Escape && ziehen) {
    auto z = ziehen;
    f.GemeldeterSchritt([&] { z->Abbrechen(); });
    f.Wirf();
    return true;
  }
  UIElement* ziel = fokus ? fokus : &wurzel;
  auto halt = Halte(ziel);
  std::unique_ptr<KeyEventArgs> frisch;
  KeyEventArgs& a =
      Bereit(tastenArgs, frisch, unten ? UIElement::PreviewKeyDownEvent : UIElement::PreviewKeyUpEvent);
  a.Key = e.get_Key();
  a.Modifikatoren = e.get_Modifikatoren();
  a.Wiederholung = e.get_Wiederholung();
  a.Scancode = e.get_Scancode();
  a.Zeit = e.get_Zeit();
  Nacheinander(*ziel, a, unten ? UIElement::KeyDownEvent : UIElement::KeyUpEvent, f);
  bool behandelt = a.get_Handled();
  f.Wirf();
  if (!unten || behandelt) return behandelt;
  const ModifierKeys m = e.get_Modifikatoren();
  const Key k = e.get_Key();
  if (k == Key::Tab) {
    if ((m & (ModifierKeys::Alt | ModifierKeys::Control)) == ModifierKeys::None)
      return v.BewegeFokus(Hat(m, ModifierKeys::Shift), true);
    return false;
  }
  // Right and Down both mean forward in document order; with any modifier held the arrows do
  // nothing here.
  if ((k == Key::Left || k == Key::Up || k == Key::Right || k == Key::Down) && m == ModifierKeys::None)
    return v.BewegeFokusRichtung(k == Key::Right || k == Key::Down);
  return false;
}

namespace {

// Raises text input or composition at `ziel`, preview and then its bubbling twin, with
// the cached arguments that `fuelle` fills and `leere` empties afterwards; answers
// whether a handler took it.
template <class TArgs, class Fuelle, class Leere>
bool ReicheText(UIElement* ziel, TArgs& zwischen, const RoutedEvent<TArgs>* vorschau,
                const RoutedEvent<TArgs>* blase, Fuelle fuelle, Leere leere) {
  auto halt = Halte(ziel);
  EingabeVerwaltung::Fehler f;
  std::unique_ptr<TArgs> frisch;
  TArgs& a = Bereit(zwischen, frisch, vorschau);
  fuelle(a);
  Nacheinander(*ziel, a, blase, f);
  const bool behandelt = a.get_Handled();
  // Emptied after Handled is read and before Wirf, so the reused object holds no text even when a
  // handler failed.
  leere(a);
  f.Wirf();
  return behandelt;
}

}  // namespace

bool EingabeVerwaltung::Innen::VerarbeiteText(const EingabeEreignis& e) {
  return ReicheText(
      fokus ? fokus : &wurzel, textArgs, UIElement::PreviewTextInputEvent, UIElement::TextInputEvent,
      [&](TextInputEventArgs& a) {
        a.Zeichen = e.get_Zeichen();
        a.Modifikatoren = e.get_Modifikatoren();
        a.Zeit = e.get_Zeit();
      },
      [](TextInputEventArgs&) {});
}

bool EingabeVerwaltung::Innen::VerarbeiteKomposition(const EingabeEreignis& e) {
  UIElement* ziel = fokus ? fokus : &wurzel;
  // Kept alive also while the committed text goes out below.
  auto halt = Halte(ziel);
  // The cached arguments keep the text's capacity, not the text itself.
  const bool behandelt = ReicheText(
      ziel, kompArgs, UIElement::PreviewTextCompositionEvent, UIElement::TextCompositionEvent,
      [&](TextCompositionEventArgs& a) {
        // The kinds count up from KompositionBeginn, which gives phase 0; this relies on the
        // composition kinds being declared in a row.
        a.Phase = static_cast<std::int32_t>(e.get_Art()) - static_cast<std::int32_t>(EingabeArt::KompositionBeginn);
        a.KompositionsText.assign(e.get_KompositionsText());
        a.KompositionsCursor = e.get_KompositionsCursor();
        a.Zeit = e.get_Zeit();
      },
      [](TextCompositionEventArgs& a) { a.KompositionsText.clear(); });
  // Only an unhandled end goes on; a handler that took it has dealt with the text, and sending it
  // again would enter it twice.
  if (behandelt || e.get_Art() != EingabeArt::KompositionEnde) return behandelt;
  // The committed text arrives as text input, one scalar value at a time; an unpaired
  // surrogate is delivered as U+FFFD, like every other non-scalar value.
  const std::u16string& t = e.get_KompositionsText();
  bool irgendeins = false;
  for (std::size_t k = 0; k < t.size(); ++k) {
    std::int32_t c = t[k];
    if (c >= 0xD800 && c <= 0xDBFF && k + 1 < t.size() && t[k + 1] >= 0xDC00 && t[k + 1] <= 0xDFFF) {
      // D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600, and the second half is skipped.
      c = 0x10000 + ((c - 0xD800) << 10) + (t[k + 1] - 0xDC00);
      ++k;
    }
    // `|=` calls VerarbeiteText for each character, handled or not. Each call looks up the focus
    // anew, so a handler that moves it redirects the remaining characters.
    irgendeins |= VerarbeiteText(EingabeEreignis::Text(c, ModifierKeys::None, e.get_Zeit()));
  }
  return irgendeins;
}

bool EingabeVerwaltung::Innen::VerarbeiteZurueck(const EingabeEreignis&) {
  UIElement* ziel = fokus;
  // With no focus the event starts at the content, not the root, so that the content's handlers
  // get it as well.
  if (!ziel) {
    auto* fw = dynamic_cast<Fensterwurzel*>(&wurzel);
    ziel = fw && fw->get_Inhalt() ? fw->get_Inhalt() : &wurzel;
  }
  auto halt = Halte(ziel);
  Fehler f;
  RoutedEventArgs a(UIElement::PreviewZurueckEvent);
  Nacheinander(*ziel, a, UIElement::ZurueckEvent, f);
  f.Wirf();
  return a.get_Handled();
}

// ----- text input state -----------------------------------------------------------

void EingabeVerwaltung::Innen::SetzeTexteingabe(const TexteingabeZustand& z) {
  if (z == texteingabe) return;
  texteingabe = z;
  // Listeners get a copy, since one of them may change `texteingabe` during the call.
  const TexteingabeZustand jetzt = texteingabe;
  SignalArgs::Bereich bereich;
  try {
    texteingabeGeaendert.Ausloesen(jetzt);
  } catch (...) {
    std::exception_ptr e = std::current_exception();
    if (!SignalArgs::MeldeEinmal(e)) std::rethrow_exception(e);
  }
}

void EingabeVerwaltung::MeldeTexteingabe(UIElement* quelle, bool imeErlaubt, double x, double y, double breite,
                                         double hoehe, Tastaturart tastatur, Eingabeaktion aktion, bool mehrzeilig,
                                         bool kennwort) {
  if (!quelle) throw NullArgumentFehler("quelle");
  wurzel_->PruefeZugriff();
  // Only the focused element may describe the text input; a late report from the previous one is
  // dropped.
  if (quelle != i_->fokus) return;
  const Matrix m = quelle->get_LokalZuWurzel();
  const graphics::Point a = m.Transform(x, y);
  const graphics::Point b = m.Transform(x + breite, y + hoehe);
  // Two opposite corners are transformed and sorted, so a mirrored element still gives a positive
  // width: x from 190 to 188 becomes X 188, width 2.
  Rect caret{std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X), std::abs(b.Y - a.Y)};
  if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y)) caret = Rect{};
  TexteingabeZustand z;
  z.Aktiv = true;
  z.ImeErlaubt = imeErlaubt;
  z.Caret = caret;
  // A value past the last kind (cast from a number) falls back to the default.
  z.Tastatur = tastatur > Tastaturart::Suche ? Tastaturart::Text : tastatur;
  z.Aktion = aktion > Eingabeaktion::Senden ? Eingabeaktion::Standard : aktion;
  z.Mehrzeilig = mehrzeilig;
  z.Kennwort = kennwort;
  i_->SetzeTexteingabe(z);
}

}  // namespace ostrel::ui
