/*
 * Holds the properties of the safe area and the arithmetic on insets. A change of RandZuRand or
 * TastaturAnpassung on a direct child of the window root is passed to the root by EinzuegeNeu,
 * which finds it through FensterwurzelVon; on deeper elements it has no such effect. "Einzuege" is
 * registered as read-only and inherited, so a value set through its key reaches the elements
 * below. Sauber cleans single values, while Groesser and Abzug combine whole insets side by side.
 */
#include "ui/input/sicherer_bereich.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "ui/core/ui_element.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui {

namespace {

template <class T>
void EinzuegeNeu(OstrelObject& o, const T&, const T&) {
  if (Fensterwurzel* w = SichererBereich::FensterwurzelVon(&o)) w->EinzuegeGeaendert();
}

}  // namespace

std::string_view NameVon(TastaturAnpassung a) noexcept {
  static constexpr std::string_view namen[] = {"Verkleinern", "Verschieben", "Keine"};
  const auto i = static_cast<std::size_t>(a);
  // A value beyond the table gives an empty name instead of reading past its end.
  return i < std::size(namen) ? namen[i] : std::string_view();
}

std::string_view NameVon(Kanten k) noexcept {
  // Combinations other than Alle have no name: Links and Oben together, 3, give an empty view.
  switch (k) {
    case Kanten::Links: return "Links";
    case Kanten::Oben: return "Oben";
    case Kanten::Rechts: return "Rechts";
    case Kanten::Unten: return "Unten";
    case Kanten::Alle: return "Alle";
  }
  return {};
}

const OstrelPropertyKey<Thickness>* const SichererBereich::EinzuegePropertyKey =
    OstrelProperty<>::RegisterAttachedReadOnly<SichererBereich, Thickness>(u"Einzuege", {.Erbt = true});
// Every combination of the four bits passes, 0 included; 16 and above are refused.
OstrelProperty<Kanten>* const SichererBereich::KantenProperty = OstrelProperty<>::Register<SichererBereich, Kanten>(
    u"Kanten", {.Standardwert = Kanten::Alle, .Pruefe = [](const Kanten& k) { return static_cast<std::uint8_t>(k) < 16; }});
OstrelProperty<bool>* const SichererBereich::RandZuRandProperty =
    OstrelProperty<>::RegisterAttached<SichererBereich, bool>(u"RandZuRand", {.Geaendert = EinzuegeNeu<bool>});
OstrelProperty<TastaturAnpassung>* const SichererBereich::TastaturAnpassungProperty =
    OstrelProperty<>::RegisterAttached<SichererBereich, TastaturAnpassung>(
        u"TastaturAnpassung",
        {.Geaendert = EinzuegeNeu<TastaturAnpassung>,
         .Pruefe = [](const TastaturAnpassung& a) { return static_cast<std::uint8_t>(a) < 3; }});

bool SichererBereich::GetRandZuRand(const UIElement* element) {
  if (!element) throw NullArgumentFehler("element");
  return element->GetValue(RandZuRandProperty);
}

TastaturAnpassung SichererBereich::GetTastaturAnpassung(const UIElement* element) {
  if (!element) throw NullArgumentFehler("element");
  return element->GetValue(TastaturAnpassungProperty);
}

Thickness SichererBereich::GetEinzuege(const Visual* element) {
  if (!element) throw NullArgumentFehler("element");
  return element->GetValue(EinzuegeProperty());
}

double SichererBereich::Sauber(double wert) noexcept {
  // Infinity becomes 0, not the limit, while 250,000 becomes 100,000. NaN also ends up as 0.
  if (!std::isfinite(wert) || !(wert > 0)) return 0;
  return std::min(wert, GroessterEinzug);
}

Thickness SichererBereich::Saubere(const Thickness& t) noexcept {
  return {Sauber(t.Left), Sauber(t.Top), Sauber(t.Right), Sauber(t.Bottom)};
}

Thickness SichererBereich::Groesser(const Thickness& a, const Thickness& b) noexcept {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

Thickness SichererBereich::Abzug(const Thickness& a, const Thickness& b) noexcept {
  // A side never goes below 0: 50 - 30 gives 20, but 30 - 50 gives 0.
  const auto d = [](double x, double y) { return x - y > 0 ? x - y : 0.0; };
  return {d(a.Left, b.Left), d(a.Top, b.Top), d(a.Right, b.Right), d(a.Bottom, b.Bottom)};
}

Fensterwurzel* SichererBereich::FensterwurzelVon(const OstrelObject* element) noexcept {
  // Looks exactly one level up. The result is null for a null or non-visual object, for an element
  // without a parent and for one whose parent is not the window root.
  const auto* v = dynamic_cast<const Visual*>(element);
  if (!v || !v->get_VisualParent()) return nullptr;
  Visual* eltern = v->get_VisualParent();
  return &eltern->get_Typ() == &Fensterwurzel::KlassenTyp() ? static_cast<Fensterwurzel*>(eltern) : nullptr;
}

}  // namespace ostrel::ui
