/*
 * Works out the brushes, corner radii, sizes and margins that the Fluent templates show for a
 * control in its current state. The usual path runs from the control through Von, which reduces it
 * to one of four states, to a theme key for that state, and then through Pinsel or Groesse to a
 * value looked up for that control. The value functions keep no state of their own and read the
 * control afresh on each call, so a result holds only until the control or theme changes.
 * Fokusrahmen is different: it builds elements and binds such calculations to them. A null brush
 * is a regular result and means that no brush is supplied for that part.
 */
#include "ui/themes/fluent_vorlagen.h"

#include <algorithm>
#include <cmath>

#include "base/druckform.h"
#include "base/text.h"
#include "ui/controls/border.h"
#include "ui/controls/button_base.h"
#include "ui/controls/chips.h"
#include "ui/controls/content_control.h"
#include "ui/controls/control.h"
#include "ui/controls/drop_down_button.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/grid_splitter.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/selector.h"
#include "ui/controls/split_container.h"
#include "ui/controls/symbole.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui {

namespace fluent {

// The function-local static is built on the first call, and C++ makes that initialisation
// thread-safe, so callers on several threads share one instance.
Fehlgriffe& Fehlgriffe::Alle() {
  static Fehlgriffe alle;
  return alle;
}

// Counting happens under the lock, so simultaneous calls for the same key name don't lose a count.
void Fehlgriffe::Merke(const RessourcenSchluesselBasis& k) {
  std::lock_guard lock(sperre);
  ++je[k.get_Name()];
}

// Turns an unusable size into the fallback and caps a usable one at 1000: -3 with fallback 12
// gives 12, 5000 gives 1000, and 0 stays 0. The fallback itself is returned unchecked, so callers
// must pass a sensible one.
double Groesse(double wert, double standard) noexcept {
  if (!std::isfinite(wert) || wert < 0) return standard;
  return std::min(wert, 1000.0);
}

}  // namespace fluent

namespace {

using fluent::Groesse;
using fluent::Pinsel;

const FluentFarben& F() { return Fluent::Farben::Alle(); }
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }

const ToggleButton* AlsUmschalter(const Control& c) { return dynamic_cast<const ToggleButton*>(&c); }

// The toggle split button whose half `c` is: its template's grid lies directly in it.
const ToggleSplitButton* TeilknopfVon(const Control& c) {
  // Both steps must match: the parent has to be the split button's template root, not just some
  // element below it. A button nested deeper in the content therefore isn't taken for a half.
  const Visual* gitter = c.get_VisualParent();
  const auto* t = gitter ? dynamic_cast<const ToggleSplitButton*>(gitter->get_VisualParent()) : nullptr;
  return t && t->get_Vorlagenwurzel().get() == gitter ? t : nullptr;
}

bool IstZeigerDarueber(const Control& c) { return c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property()); }

// Replaces the alpha instead of multiplying it, and does so on a new brush because the one passed
// in may be shared. A null brush or one that isn't a solid colour gives null.
graphics::BrushPtr MitAlpha(const graphics::BrushPtr& p, std::uint8_t alpha) {
  const auto* voll = dynamic_cast<const graphics::SolidColorBrush*>(p.get());
  if (!voll) return nullptr;
  graphics::Color farbe = voll->get_Color();
  farbe.A = alpha;
  return std::make_shared<graphics::SolidColorBrush>(farbe);
}

}  // namespace

std::string FluentVorlagen::Symbolbild::ToString() const {
  return Druckform("Symbolbild")
      .Feld("Geometrie", Geometrie ? std::string("Geometrie") : std::string("null"))
      .Feld("Schluessel", Schluessel ? Utf16ZuUtf8((*Schluessel)->get_Name()) : std::string("null"))
      .Feld("Name", static_cast<int>(Name))
      .Fertig();
}

// The order of the tests is the precedence: disabled beats pressed, and pressed beats pointer
// over. A pressed button under the pointer thus counts as Gedrueckt, and a control that isn't a
// ButtonBase never does.
int FluentVorlagen::Von(const Control& c) {
  if (!c.GetValue(UIElement::IsEnabledProperty)) return Aus;
  if (const auto* b = dynamic_cast<const ButtonBase*>(&c); b && b->get_IsPressed()) return Gedrueckt;
  if (IstZeigerDarueber(c)) return Ueber;
  return Normal;
}

bool FluentVorlagen::Hervorgehoben(const Control& c, bool akzent) {
  if (akzent) return true;
  // A toggle button's own state is final here, so one that is off never goes on to the split
  // button test. Indeterminate doesn't equal true and counts as off.
  if (const auto* t = AlsUmschalter(c)) return t->get_IsChecked() == true;
  // The halves of a toggle split button that is on are drawn as a checked toggle button:
  // with the plain button's fills under the pointer, pressed or disabled, the on state
  // vanished and its text on the accent colour went unreadable.
  const auto* teil = TeilknopfVon(c);
  return teil && An(*teil);
}

// Pointer over, pressed and disabled take their fill from the theme and pass over the control's
// Background. That property shows at rest, even with akzent set, so the resting accent fill has to
// come from Background. The exception is a checked toggle button without akzent.
graphics::BrushPtr FluentVorlagen::Fuellung(const Control& c, bool akzent) {
  const bool h = Hervorgehoben(c, akzent);
  switch (Von(c)) {
    case Ueber: return Pinsel(c, h ? F().AkzentUeber : F().FlaecheUeber);
    case Gedrueckt: return Pinsel(c, h ? F().AkzentGedrueckt : F().FlaecheGedrueckt);
    case Aus: return Pinsel(c, h ? F().AkzentAus : F().FlaecheAus);
    default:
      // At rest a half keeps the on fill its split button gives it.
      if (h && !akzent && AlsUmschalter(c)) return Pinsel(c, F().Akzent);
      return c.GetValue(Control::BackgroundProperty);
  }
}

const PinselSchluessel& FluentVorlagen::RandFuer(const Control& c) {
  return Von(c) == Ueber ? T().RandUeber : F().Rand;
}

// The hover border replaces the bottom edge only if the theme really sets it apart from the normal
// border. Both must be solid brushes of different colours. If they are equal, or either can't be
// compared, the bottom edge keeps RandUnten under the pointer too.
graphics::BrushPtr FluentVorlagen::UntenFuer(const Control& c) {
  if (Von(c) == Ueber) {
    const auto ueber = Pinsel(c, T().RandUeber);
    const auto* u = dynamic_cast<const graphics::SolidColorBrush*>(ueber.get());
    const auto rand = Pinsel(c, F().Rand);
    const auto* r = dynamic_cast<const graphics::SolidColorBrush*>(rand.get());
    if (u && r && !(u->get_Color() == r->get_Color())) return ueber;
  }
  return Pinsel(c, F().RandUnten);
}

graphics::BrushPtr FluentVorlagen::Textflaeche(const Control& c) {
  const int s = Von(c);
  if (s != Ueber && s != Gedrueckt) return nullptr;
  // Alpha is out of 255, so the accent tint is about 8 percent under the pointer and 12 percent
  // when pressed. An accent that isn't a solid colour gives no tint, since MitAlpha then returns
  // null.
  return MitAlpha(Pinsel(c, F().Akzent), s == Ueber ? 20 : 31);
}

graphics::BrushPtr FluentVorlagen::Leistenflaeche(const Control& c) {
  switch (Von(c)) {
    case Ueber: return Pinsel(c, F().FlaecheUeber);
    case Gedrueckt: return Pinsel(c, F().FlaecheGedrueckt);
    // A checked toggle button at rest borrows the pressed fill to stay recognisable. Pointer over
    // still wins over that, and a disabled one gets no fill even when checked.
    case Normal: {
      const auto* t = AlsUmschalter(c);
      return t && t->get_IsChecked() == true ? Pinsel(c, F().FlaecheGedrueckt) : nullptr;
    }
    default: return nullptr;
  }
}

graphics::BrushPtr FluentVorlagen::KaestchenFarbe(const Control& c, bool fuellung) {
  const auto* t = AlsUmschalter(c);
  // Comparing with != false makes indeterminate count as marked, unlike Hervorgehoben, where only
  // true counts.
  const bool markiert = t && t->get_IsChecked() != false;
  const int s = Von(c);
  if (markiert) {
    if (!fuellung) return nullptr;
    // The result of Von is the index, so the entries must stay in the numeric order of the states:
    // normal, pointer over, pressed, disabled. Reordering either side would silently pick wrong
    // colours.
    const PinselSchluessel* k[] = {&F().Akzent, &F().AkzentUeber, &F().AkzentGedrueckt, &F().AkzentAus};
    return Pinsel(c, *k[s]);
  }
  if (!fuellung) return Pinsel(c, s == Aus ? F().RandStarkAus : F().RandStark);
  // Uses the same index order; the null entry leaves a disabled, unmarked box without a fill and
  // must be tested before it is dereferenced.
  const PinselSchluessel* k[] = {&F().AltFlaeche, &F().AltUeber, &F().AltGedrueckt, nullptr};
  return k[s] ? Pinsel(c, *k[s]) : nullptr;
}

// A dot of 12 grows to 14 under the pointer and shrinks to 10 when pressed. The lower bound keeps
// a size below 2 from turning negative.
double FluentVorlagen::Punkt(const Control& c) {
  const double d = Groesse(c, M().Punkt, 12);
  switch (Von(c)) {
    case Ueber: return d + 2;
    case Gedrueckt: return std::max(0.0, d - 2);
    default: return d;
  }
}

// A negative d shrinks the corners, and each stops at zero: 4 with d = -6 gives 0. A square corner
// does grow with a positive d, so 0 with d = 3 becomes 3.
CornerRadius FluentVorlagen::Plus(const CornerRadius& r, double d) noexcept {
  return {std::max(0.0, r.TopLeft + d), std::max(0.0, r.TopRight + d), std::max(0.0, r.BottomRight + d),
          std::max(0.0, r.BottomLeft + d)};
}

CornerRadius FluentVorlagen::Teilecken(const Control& c, bool links) {
  const CornerRadius r = c.GetValue(Control::CornerRadiusProperty);
  double i = 0;
  // Inner corners are rounded only when there is a gap between the halves, and by no more than 4
  // or the outer top radius. With radius 8 and a gap of 2 the left half gets 8, 4, 4, 8 clockwise
  // from the top left; without a gap it gets 8, 0, 0, 8.
  if (Groesse(c, M().KlappknopfTrennerAbstand, 0) > 0) i = std::min(4.0, links ? r.TopLeft : r.TopRight);
  if (links) return {r.TopLeft, i, i, r.BottomLeft};
  return {i, r.TopRight, r.BottomRight, i};
}

graphics::BrushPtr FluentVorlagen::VerweisFarbe(const Control& c) {
  graphics::BrushPtr eigene;
  // A foreground set directly on the control wins in every state, disabled included. Only the
  // local value is asked for, and a local null falls through to the theme colours.
  if (c.TryReadLocalValue(Control::ForegroundProperty, eigene) && eigene) return eigene;
  const int s = Von(c);
  const PinselSchluessel* k = &T().Verweis;
  if (s == Aus)
    k = &F().TextAus;
  else if (s == Gedrueckt)
    k = &T().VerweisGedrueckt;
  else if (s == Ueber)
    k = &T().VerweisUeber;
  // Falls back to the primary text colour when the lookup of the state's key yields no brush.
  if (auto p = Pinsel(c, *k)) return p;
  return Pinsel(c, F().TextPrimaer);
}

graphics::BrushPtr FluentVorlagen::Kennfarbe(const Control& c, int art) {
  switch (art) {
    case 1: return Pinsel(c, F().Erfolg);
    case 2: return Pinsel(c, F().Warnung);
    case 3: return Pinsel(c, F().Kritisch);
    default: return Pinsel(c, F().Akzent);
  }
}

const PinselSchluessel& FluentVorlagen::Kopfband(std::uint8_t art) {
  switch (art) {
    case 6: return T().DialogKopfbandGrau;
    case 7: return T().DialogKopfbandGelb;
    case 8: return T().DialogKopfbandRot;
    case 9: return T().DialogKopfbandGruen;
    default: return T().DialogKopfbandBlau;
  }
}

// The colour key is kept as a pointer into the theme's key table, not as a finished brush, so the
// lookup is left to the user of the result. Any other symbol value gives an empty optional.
std::optional<FluentVorlagen::Symbolbild> FluentVorlagen::Symbol(const Meldungskarte& karte) {
  switch (karte.get_Symbol()) {
    case MessageBoxImage::Error: return Symbolbild{Symbole::Fehler(), &T().SymbolFehler, Standardtext::Fehler};
    case MessageBoxImage::Question: return Symbolbild{Symbole::Frage(), &T().SymbolFrage, Standardtext::Frage};
    case MessageBoxImage::Warning: return Symbolbild{Symbole::Warnung(), &T().SymbolWarnung, Standardtext::Warnung};
    case MessageBoxImage::Information:
      return Symbolbild{Symbole::Info(), &T().SymbolInfo, Standardtext::Information};
    default: return std::nullopt;
  }
}

namespace {
double GriffSeite(const Control& c, bool gleich) {
  // The 4 is both fallback and upper limit: a theme width of 3 stays 3, while 6 becomes 4.
  if (gleich) return std::min(Groesse(c, M().TeilerBreite, 4), 4.0);
  return Groesse(c, M().TeilerGriffLaenge, 0);
}
}  // namespace

// When richtung matches the splitter's own orientation the result is the grip's thickness,
// otherwise its length. The reference cast throws std::bad_cast for a control that isn't a
// GridSplitter.
double FluentVorlagen::Griff(const Control& splitter, bool richtung) {
  const auto& g = dynamic_cast<const GridSplitter&>(splitter);
  return GriffSeite(g, richtung == g.GetValue(GridSplitter::IstSpaltenTeilerProperty));
}

double FluentVorlagen::SplitterGriff(const Control& splitter, bool richtung) {
  const auto& s = dynamic_cast<const Splitter&>(splitter);
  return GriffSeite(s, richtung == s.Waagrecht());
}

CornerRadius FluentVorlagen::DatumRadius(const Control& c) {
  CornerRadius r(8, 8, 8, 8);
  if (!fluent::Suche(c, M().DatumsklappeRadius, r)) return CornerRadius(8, 8, 8, 8);
  // One negative or non-finite corner discards the whole set in favour of 8 all round, while
  // corners that are merely too large are capped one by one.
  for (double v : {r.TopLeft, r.TopRight, r.BottomRight, r.BottomLeft})
    if (!std::isfinite(v) || v < 0) return CornerRadius(8, 8, 8, 8);
  return {std::min(r.TopLeft, 1000.0), std::min(r.TopRight, 1000.0), std::min(r.BottomRight, 1000.0),
          std::min(r.BottomLeft, 1000.0)};
}

Thickness FluentVorlagen::DatumFeldAbstand(const Control& c) {
  Thickness t(10, 5, 6, 6);
  if (!fluent::Suche(c, M().FeldAbstand, t)) t = Thickness(10, 5, 6, 6);
  // An invalid side becomes 0 here, not the default for that side.
  const auto seite = [](double v) { return Groesse(v, 0); };
  Thickness r(seite(t.Left), seite(t.Top), seite(t.Right), seite(t.Bottom));
  // The button's width is added after the sides are cleaned up, so it always counts in full. With
  // a right side of 6 and a button of 32 the margin is 38, and 60 with a validation error.
  r.Right += Groesse(c, M().DatumsfeldKnopfBreite, 32);
  if (c.GetValue(Validation::HasErrorProperty)) r.Right += 22;
  return r;
}

// Doesn't go through Von, because selection has to beat the pressed and pointer states. With
// SegmentSchieber set, an unselected segment that isn't pressed gets no fill, not even under the
// pointer.
graphics::BrushPtr FluentVorlagen::SegmentFuellung(const Control& segment) {
  const auto& s = dynamic_cast<const SegmentedControlItem&>(segment);
  if (s.GetValue(Selector::IsSelectedProperty)) return Pinsel(s, T().SegmentFlaecheGewaehlt);
  if (s.get_IsPressed()) return Pinsel(s, F().FlaecheGedrueckt);
  if (fluent::Flagge(s, M().SegmentSchieber, false)) return nullptr;
  if (IstZeigerDarueber(s) && s.GetValue(UIElement::IsEnabledProperty)) return Pinsel(s, F().FlaecheUeber);
  return Pinsel(s, T().SegmentFlaeche);
}

CornerRadius FluentVorlagen::SegmentEcken(const Control& segment) {
  const auto& s = dynamic_cast<const SegmentedControlItem&>(segment);
  const ItemsControl* besitzer = ItemsControl::ItemsControlFromItemContainer(&s);
  // Only the owner's top left radius is read and used for all corners; a segment without an owner
  // ends up square.
  const double r = besitzer ? besitzer->GetValue(Control::CornerRadiusProperty).TopLeft : 0;
  const bool schieber = fluent::Flagge(s, M().SegmentSchieber, false);
  // The segment's radius is the owner's less an inset. An owner radius of 8 gives 5 on all corners
  // with SegmentSchieber, otherwise 7 on the outer corners only, so the first segment gets 7, 0,
  // 0, 7 and a middle one 0.
  const double v = std::max(0.0, r - (schieber ? 3 : 1));
  if (schieber) return CornerRadius(v);
  switch (s.get_Segmentlage()) {
    case SegmentLage::Einzeln: return CornerRadius(v);
    case SegmentLage::Erstes: return {v, 0, 0, v};
    case SegmentLage::Letztes: return {0, v, v, 0};
    default: return CornerRadius(0);
  }
}

// A chip is selected while checked (indeterminate is not); a toggle split button is on
// while checked. Both take the theme's selected keys then, as a checked toggle button
// takes the accent.
bool FluentVorlagen::Gewaehlt(const Control& c) noexcept {
  const auto* chip = dynamic_cast<const Chip*>(&c);
  return chip && chip->get_IsChecked() == true;
}
bool FluentVorlagen::An(const Control& c) noexcept {
  const auto* t = dynamic_cast<const ToggleSplitButton*>(&c);
  return t && t->GetValue(ToggleSplitButton::IsCheckedProperty);
}

// Builds two nested borders, the outer ring around the inner one. The bound functions capture the
// helpers by copy, so they hold no reference to locals that end when this function returns.
std::shared_ptr<FrameworkElement> FluentVorlagen::Fokusrahmen(VorlagenKontext& k) {
  const auto dicke = [](const Control& c) { return Groesse(c, M().FokusDicke, 2); };
  const auto innen = [](const Control& c) { return Groesse(c, M().FokusInnenDicke, 1); };
  const auto abstand = [](const Control& c) { return Groesse(c, M().FokusAbstand, 3); };

  auto drin = std::make_shared<Border>();
  k.Binde<Thickness>(drin.get(), Border::BorderThicknessProperty, [innen](Control& c) { return Thickness(innen(c)); });
  k.Binde<graphics::BrushPtr>(drin.get(), Border::BorderBrushProperty,
                              [](Control& c) { return Pinsel(c, T().FluentFokusInnen); });
  k.Binde<CornerRadius>(
      drin.get(), Border::CornerRadiusProperty,
      [=](Control& c) { return Plus(c.GetValue(Control::CornerRadiusProperty), abstand(c) - dicke(c)); }, nullptr,
      {Control::CornerRadiusProperty});

  auto rahmen = k.Teil(u"PART_Fokus", std::make_shared<Border>());
  rahmen->set_Child(drin);
  k.Binde<Thickness>(rahmen.get(), Border::BorderThicknessProperty, [dicke](Control& c) { return Thickness(dicke(c)); });
  // The negative margin pushes the ring outside the control's edge by the same distance that is
  // added to its radius below; the two must change together.
  k.Binde<Thickness>(rahmen.get(), FrameworkElement::MarginProperty,
                     [abstand](Control& c) { return Thickness(-abstand(c)); });
  k.Binde<graphics::BrushPtr>(rahmen.get(), Border::BorderBrushProperty,
                              [](Control& c) { return Pinsel(c, T().FluentFokusAussen); });
  k.Binde<CornerRadius>(
      rahmen.get(), Border::CornerRadiusProperty,
      [abstand](Control& c) { return Plus(c.GetValue(Control::CornerRadiusProperty), abstand(c)); }, nullptr,
      {Control::CornerRadiusProperty});
  k.Binde<Visibility>(
      rahmen.get(), Visual::VisibilityProperty,
      [](Control& c) { return c.get_IsFocusVisible() ? Visibility::Visible : Visibility::Hidden; }, nullptr,
      {Control::IsFocusVisibleProperty});
  return rahmen;
}

}  // namespace ostrel::ui
